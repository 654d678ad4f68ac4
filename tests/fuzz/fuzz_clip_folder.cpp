// A `--clips` folder built from arbitrary bytes: up to eight entries, each named after a clip
// (or after none, or oddly), with one of the four extensions or another, and each a real clip,
// an empty or damaged one, bytes of the input, a folder, a named pipe, or a link (to another
// entry, to nowhere, to itself). The folder's scan, as the app runs it at start, must never
// block or crash, must name every entry it leaves out, and each clip name must then come from
// a regular file of that name in the folder, or from the built-in clips; what the scan kept
// must open and prepare without waiting on a pipe.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz_app.h"
#include "media/clip_folder.h"
#include "media/ffmpeg_logging.h"
#include "media/mp4_writer.h"
#include "scene/image.h"

using namespace vantorel;
namespace fs = std::filesystem;

namespace {

// Reads the input front to back; past its end every read gives zeros.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  std::string bytes(std::size_t most) {
    std::size_t len = std::min<std::size_t>(most, n);
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return s;
  }
};

const char* const kExtensions[] = {".mp4", ".webm", ".mkv", ".mov", ".MP4", ".avi", ""};

// A real clip of a few small pictures with sound, written once by the app's own encoder.
const std::string& good_clip() {
  static const std::string bytes = [] {
    const std::string path = fuzz::temp_dir() + "/good.mp4";
    media::Mp4Writer writer;
    std::string error;
    if (!writer.open(path, 32, 18, 30, true, error)) fuzz::fail(error);
    std::vector<std::int16_t> sound(1600 * 2, 1000);
    for (int i = 0; i < 3; ++i) {
      const scene::Image img(32, 18, scene::Image::argb(255, 40 * i, 200, 90));
      if (!writer.add_video_frame(img.data(), img.stride_bytes()) || !writer.add_audio(sound.data(), 1600))
        fuzz::fail("the good clip cannot be written: " + writer.error());
    }
    if (!writer.finish(error)) fuzz::fail(error);
    return fuzz::read_file(path);
  }();
  return bytes;
}

std::string clip_name(Reader& r) {
  const auto& rows = fuzz::catalogue().rows;
  switch (r.byte() % 6) {
    case 0: return rows[0].video_filename.value_or("s0001");
    case 1: return rows[1].video_filename.value_or("s0002");
    case 2: return rows[rows.size() - 1].video_filename.value_or("s0660");
    case 3: return "no-such-clip";
    case 4: return "S0001";  // a clip's name, but not its case
    default: {
      std::string s = r.bytes(r.byte() % 12);
      for (char& c : s)
        if (c == '/' || c == '\0') c = '_';
      return s.empty() ? "x" : s;
    }
  }
}

struct Entry {
  std::string stem;
  fs::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (media::quiet_ffmpeg_logs(), true);  // as the app keeps FFmpeg's log
  (void)quiet;
  Reader r{data, size};
  const fs::path dir = fs::path(fuzz::temp_dir()) / "folder";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string& good = good_clip();

  std::vector<Entry> entries;
  const int count = r.byte() % 8 + 1;
  for (int i = 0; i < count; ++i) {
    Entry e;
    e.path = dir / (clip_name(r) + kExtensions[r.byte() % std::size(kExtensions)]);
    e.stem = e.path.stem().string();  // "a.mp4" with no extension added is "a"
    std::error_code ec;
    if (fs::symlink_status(e.path, ec).type() != fs::file_type::not_found) continue;  // the name is taken
    std::string content;
    switch (r.byte() % 8) {
      case 0: content = good; break;
      case 1: break;  // empty
      case 2: content = good.substr(0, good.size() * r.byte() / 256); break;  // cut off
      case 3: content = r.bytes(r.byte() * 4); break;
      case 4: fs::create_directory(e.path, ec); break;
      case 5: ::mkfifo(e.path.c_str(), 0600); break;
      case 6: fs::create_symlink(entries.empty() ? dir / "nowhere" : entries.back().path, e.path, ec); break;
      case 7: fs::create_symlink(e.path.filename(), e.path, ec); break;  // to itself
    }
    if (fs::symlink_status(e.path, ec).type() == fs::file_type::not_found)
      fuzz::write_file(e.path.string(), reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    entries.push_back(e);
  }

  const media::ClipFolder folder(dir.string(), fuzz::builtin_clips());
  for (const std::string& problem : folder.problems())
    fuzz::check(problem.rfind(dir.string() + "/", 0) == 0, "a problem of the scan names no entry: " + problem);

  std::set<std::string> from_files;
  for (const Entry& e : entries) {
    const scene::ClipMediaPtr media = folder.find(e.stem);
    const bool known = fuzz::builtin_clips()->find(e.stem) != nullptr;
    fuzz::check(known == (media != nullptr), "\"" + e.stem + "\" is found against the built-in clips' word");
    if (!media || media->origin() == "built-in") continue;
    const fs::path origin = media->origin();
    std::error_code ec;
    fuzz::check(origin.parent_path() == dir && origin.stem() == e.stem, e.stem + " plays " + origin.string());
    fuzz::check(fs::is_regular_file(origin, ec), e.stem + " plays " + origin.string() + ", which is no regular file");
    from_files.insert(e.stem);
    // Never blocks: whatever the scan kept is a regular file.
    std::string error;
    auto stream = media->open();
    if (stream && !stream->prepare(64, 36, error))
      fuzz::check(error.rfind(origin.string(), 0) == 0, "the stream's message does not name the file: " + error);
  }
  fuzz::check(folder.file_count() == from_files.size(),
              std::to_string(folder.file_count()) + " clip files counted, " + std::to_string(from_files.size()) + " found");
  // Names reaching out of the folder never match a file.
  for (const char* odd : {"../folder/s0001", "./s0001", "s0001/", ""}) {
    const scene::ClipMediaPtr media = folder.find(odd);
    if (media) fuzz::check(media->origin() == "built-in", std::string("\"") + odd + "\" plays " + media->origin());
  }
  return 0;
}
