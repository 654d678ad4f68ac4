/*
 * Checks picture sizes and supplies a file clip's streams and sound.
 */
#include "media/file_clip.h"

#include "media/file_clip_sound.h"
#include "media/file_clip_stream.h"

namespace vantorel::media {

std::string clip_size_problem(int width, int height) {
  // Both limits matter: 4096x4096 passes the sides but exceeds the pixel total, while 2160x4096
  // passes both.
  if (width <= kMaxClipSide && height <= kMaxClipSide && long(width) * height <= kMaxClipPixels) return "";
  return "pictures of " + std::to_string(width) + "x" + std::to_string(height) + " are too large to play (at most " +
         std::to_string(kMaxClipSide) + " pixels on a side and 4096x2160 in all)";
}

std::unique_ptr<scene::ClipStream> FileClipMedia::open() const { return std::make_unique<FileClipStream>(path_); }

scene::AudioClipPtr FileClipMedia::sound() const {
  // Decodes once, on first use; a failure leaves null and is not retried.
  std::call_once(sound_once_, [this] {
    std::vector<std::int16_t> pcm;
    std::string why;
    if (decode_clip_sound(path_, pcm, why)) sound_ = std::make_shared<const scene::AudioClip>(name_, std::move(pcm));
  });
  return sound_;
}

}  // namespace vantorel::media
