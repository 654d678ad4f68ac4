#include "media/file_clip.h"

#include "media/file_clip_stream.h"

namespace vantorel::media {

std::string clip_size_problem(int width, int height) {
  if (width <= kMaxClipSide && height <= kMaxClipSide && long(width) * height <= kMaxClipPixels) return "";
  return "pictures of " + std::to_string(width) + "x" + std::to_string(height) + " are too large to play (at most " +
         std::to_string(kMaxClipSide) + " pixels on a side and 4096x2160 in all)";
}

std::unique_ptr<scene::ClipStream> FileClipMedia::open() const { return std::make_unique<FileClipStream>(path_); }

}  // namespace vantorel::media
