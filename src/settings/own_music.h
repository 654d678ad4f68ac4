#pragma once
// The user's own music file: what the music window and the notices say about it, in the
// editor's language.
#include <string>

namespace vantorel::settings {

// The file's name without its folder ("fight.mp3").
std::string music_file_name(const std::string& path);
// The music window's line for the music now chosen: the own file's name, or how to choose one.
std::string music_file_line(const std::string* path);
// Notices: a dropped file taken as the music; a dropped file refused (it is gone or does not
// decode), with the reason; the music of a movie that cannot play (its file is gone or spoiled).
std::string music_file_taken_notice(const std::string& path);
std::string music_file_refused_notice(const std::string& error);
std::string music_file_failed_notice(const std::string& error);

}  // namespace vantorel::settings
