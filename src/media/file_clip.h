#pragma once
// A clip played from a video file (mp4, webm, mkv, mov) instead of a synthesized one.
#include <mutex>
#include <string>

#include "scene/clip_media.h"

namespace vantorel::media {

// Clip files with larger pictures are refused: decoding them takes memory no clip is worth (one
// play of an 8000x8000 clip took gigabytes). The limits let every 4K format through, upright or
// on its side.
constexpr int kMaxClipSide = 4096;
constexpr long kMaxClipPixels = 4096L * 2160;
// "" when pictures of width x height may play, else what is wrong with them.
std::string clip_size_problem(int width, int height);

class FileClipMedia : public scene::ClipMedia {
 public:
  FileClipMedia(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
  const std::string& name() const override { return name_; }
  std::string origin() const override { return path_; }
  // Cheap: the file is only touched by the stream's prepare.
  std::unique_ptr<scene::ClipStream> open() const override;
  // The file's own sound track; null when it has none.
  scene::AudioClipPtr sound() const override;

 private:
  std::string name_;
  std::string path_;
  mutable std::once_flag sound_once_;
  mutable scene::AudioClipPtr sound_;
};

}  // namespace vantorel::media
