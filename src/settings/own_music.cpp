/*
 * Builds the texts about the user's own music file, in Japanese or English according to the
 * language at the moment of the call. A text already shown does not follow a later language
 * change.
 */
#include "settings/own_music.h"

#include <filesystem>

#include "ui/lang_change.h"

namespace vantorel::settings {

namespace {
bool ja() { return ui::LangChange::japanese(); }
}  // namespace

std::string music_file_name(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // A path ending in a separator has no file name: "music/" comes back whole.
  return name.empty() ? path : name;
}

std::string music_file_line(const std::string* path) {
  if (!path) return ja() ? "自分の曲: ファイルをウィンドウにドロップ" : "Own music: drop an audio file on the window";
  return (ja() ? "自分の曲: " : "Your music: ") + music_file_name(*path);
}

std::string music_file_taken_notice(const std::string& path) {
  return (ja() ? "音楽に使います: " : "Music: ") + music_file_name(path);
}

std::string music_file_refused_notice(const std::string& error) {
  return (ja() ? "このファイルは音楽に使えません: " : "This file cannot be the music: ") + error;
}

std::string music_file_failed_notice(const std::string& error) {
  return (ja() ? "音楽を再生できません（" + error + "）。音楽なしで再生します"
               : "The music cannot play (" + error + "); the movie plays without it");
}

}  // namespace vantorel::settings
