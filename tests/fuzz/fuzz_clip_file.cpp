// Arbitrary bytes as a clip file in a `--clips` folder, standing in for a built-in clip: the
// folder's scan reads its header, then the player's path opens it, prepares it at a picture
// size and draws its pictures, and its sound is made. The first byte picks the extension and
// the picture size. The file plays, or is named in what the scan or the stream says; every
// picture the stream counts can be drawn, again after a loop.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_app.h"
#include "media/clip_folder.h"
#include "media/ffmpeg_logging.h"
#include "scene/audio_clip.h"

using namespace vantorel;

namespace {

const char* const kExtensions[] = {".mp4", ".webm", ".mkv", ".mov"};
struct Size {
  int w, h;
};
// The player's own size without a target, the stage's clip size, and a small one.
const Size kSizes[] = {{320, 180}, {640, 360}, {64, 36}};
// Pictures drawn at most: enough to pass the first ones the stream keeps ready.
constexpr int kMaxPictures = 12;

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (media::quiet_ffmpeg_logs(), true);  // as the app keeps FFmpeg's log
  (void)quiet;
  if (size == 0) return 0;
  const std::string dir = fuzz::temp_dir() + "/clips";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string name = fuzz::catalogue().rows.front().video_filename.value_or("s0001");
  const std::string path = dir + "/" + name + kExtensions[data[0] % std::size(kExtensions)];
  const Size at = kSizes[(data[0] / std::size(kExtensions)) % std::size(kSizes)];
  fuzz::write_file(path, data + 1, size - 1);

  const media::ClipFolder folder(dir, fuzz::builtin_clips());
  for (const std::string& problem : folder.problems())
    fuzz::check(starts_with(problem, path), "a problem of the scan does not name the file: " + problem);
  const scene::ClipMediaPtr media = folder.find(name);
  fuzz::check(media != nullptr, "no clip for " + name);
  if (media->origin() != path) {
    // Refused at the scan: said, and the built-in clip plays.
    fuzz::check(media->origin() == "built-in", "the clip comes from " + media->origin());
    fuzz::check(folder.problems().size() == 1, "a refused file is not said once");
    return 0;
  }

  auto stream = media->open();
  fuzz::check(stream != nullptr, "a clip file does not open");
  std::string error;
  if (!stream->prepare(at.w, at.h, error)) {
    fuzz::check(starts_with(error, path), "the stream's message does not name the file: " + error);
    return 0;
  }
  const double fps = stream->frame_rate();
  fuzz::check(std::isfinite(fps) && fps >= 0, "frame rate " + std::to_string(fps));
  const int count = stream->frame_count();
  fuzz::check(count >= 0, "frame count " + std::to_string(count));
  std::vector<std::uint32_t> pixels(std::size_t(at.w) * at.h);
  const int drawn = std::min(count, kMaxPictures);
  for (int i = 0; i < drawn; ++i)
    fuzz::check(stream->read_frame(i, pixels.data(), at.w * 4, error), "picture " + std::to_string(i) + " of " +
                                                                            std::to_string(count) + ": " + error);
  if (drawn > 0)
    fuzz::check(stream->read_frame(0, pixels.data(), at.w * 4, error), "the first picture after a loop: " + error);

  if (scene::AudioClipPtr sound = media->sound())
    fuzz::check(sound->samples().size() % scene::kAudioChannels == 0, "the clip's sound has half a frame");
  return 0;
}
