// vantorel-clips export: writes every built-in clip as an MP4, so it can be looked at in any
// player or replaced by a real video of the same name.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "commands.h"
#include "media/builtin_clips.h"
#include "media/mp4_writer.h"
#include "scene/asset_dir.h"
#include "scene/image.h"

extern "C" {
#include <libavutil/log.h>
}

namespace vantorel::tools {
namespace {

namespace fs = std::filesystem;

constexpr int kExportFps = 30;

constexpr const char* kUsage =
    "usage: vantorel-clips export DIR [--size WxH] [--rows A-B] [--lang ja|en]\n"
    "  Writes each built-in clip as DIR/<file name>.mp4 (H.264, 30 fps, no sound).\n"
    "  --size WxH   picture size, even numbers (default 640x360)\n"
    "  --rows A-B   catalogue rows A to B, inclusive (default all: 0-660); one number for one row\n"
    "  --lang ja|en language of words drawn in clips (default ja)\n";

struct Options {
  std::string dir;
  int width = 640, height = 360;
  int first = 0, last = catalogue::kRowCount - 1;
  bool japanese = true;
};

// from_chars takes a minus sign but no leading blank or plus. The end check makes the whole text
// count: "12a" is refused, though out already holds 12 by then, so callers must not use out after
// a false return.
bool parse_int(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Returns -1 to go on, else the exit code.
int parse(int argc, char** argv, Options& o) {
  std::vector<std::string_view> args(argv, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const bool takes_value = a == "--size" || a == "--rows" || a == "--lang";
    // Checked before the branches below, so their args[++i] always has a value to step onto.
    if (takes_value && i + 1 >= args.size()) {
      std::fprintf(stderr, "vantorel-clips export: %.*s needs a value\n%s", int(a.size()), a.data(), kUsage);
      return 2;
    }
    if (a == "--size") {
      const std::string_view v = args[++i];
      const auto x = v.find('x');
      // Cut at the first x: "640x360" gives 640 and 360, while "640x360x2" fails because "360x2"
      // is no whole number. The sizes are written straight into o, which does not matter as a
      // failure ends the command.
      if (x == std::string_view::npos || !parse_int(v.substr(0, x), o.width) || !parse_int(v.substr(x + 1), o.height) ||
          o.width <= 0 || o.height <= 0 || o.width % 2 || o.height % 2 || o.width > 7680 || o.height > 4320) {
        std::fprintf(stderr, "vantorel-clips export: bad --size '%.*s' (want even WxH, such as 640x360)\n",
                     int(v.size()), v.data());
        return 2;
      }
    } else if (a == "--rows") {
      const std::string_view v = args[++i];
      const auto dash = v.find('-');
      // A single number is copied to both ends, so "12" means 12 to 12; the comma expression does
      // the copy and then yields true. "-5" has its dash at position 0, which leaves an empty
      // first number and fails.
      const bool ok = dash == std::string_view::npos
                          ? parse_int(v, o.first) && (o.last = o.first, true)
                          : parse_int(v.substr(0, dash), o.first) && parse_int(v.substr(dash + 1), o.last);
      if (!ok || o.first < 0 || o.last >= catalogue::kRowCount || o.first > o.last) {
        std::fprintf(stderr, "vantorel-clips export: bad --rows '%.*s' (want A-B within 0-%d)\n", int(v.size()),
                     v.data(), catalogue::kRowCount - 1);
        return 2;
      }
    } else if (a == "--lang") {
      const std::string_view v = args[++i];
      if (v != "ja" && v != "en") {
        std::fprintf(stderr, "vantorel-clips export: bad --lang '%.*s' (ja or en)\n", int(v.size()), v.data());
        return 2;
      }
      o.japanese = v == "ja";
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "vantorel-clips export: unknown option %.*s\n%s", int(a.size()), a.data(), kUsage);
      return 2;
    } else if (o.dir.empty()) {
      o.dir = a;
    } else {
      std::fprintf(stderr, "vantorel-clips export: more than one folder given\n%s", kUsage);
      return 2;
    }
  }
  if (o.dir.empty()) {
    std::fprintf(stderr, "vantorel-clips export: no folder given\n%s", kUsage);
    return 2;
  }
  return -1;
}

// Redraws one line on stderr: the carriage return goes back to its start, and padding the name to
// 16 columns wipes out what a longer name left there. With done 331 of 661, 331 * 30 / 661 gives
// 15 of the 30 marks. A total of 0 shows a full bar instead of dividing by zero.
void progress(int done, int total, const std::string& name) {
  constexpr int kWidth = 30;
  const int filled = total ? done * kWidth / total : kWidth;
  std::string bar(std::size_t(filled), '#');
  bar.resize(kWidth, '.');
  std::fprintf(stderr, "\r[%s] %d/%d %-16s", bar.c_str(), done, total, name.c_str());
  std::fflush(stderr);
}

// One clip to `path` (written beside it first, so a stopped export leaves no half file that
// would later be taken for a clip).
bool export_clip(const scene::ClipMedia& media, const Options& o, const std::string& path, std::string& error) {
  auto stream = media.open();
  if (!stream) {
    error = media.name() + ": cannot open the clip";
    return false;
  }
  if (!stream->prepare(o.width, o.height, error)) return false;
  const int count = stream->frame_count();
  // A clip without a usable rate is taken as 30 fps, which also keeps the division below from
  // meeting a zero.
  const double fps = stream->frame_rate() > 0 ? stream->frame_rate() : kExportFps;
  if (count <= 0) {
    error = media.name() + ": the clip has no pictures";
    return false;
  }
  // Keep the clip's length when its own rate is not 30 fps.
  const int out_frames = std::max(1, int(std::lround(count * kExportFps / fps)));

  const std::string part = path + ".part";
  media::Mp4Writer writer;
  if (!writer.open(part, o.width, o.height, kExportFps, false, error)) return false;
  scene::Image img(o.width, o.height);
  // No picture has index -1, so the first pass always reads one.
  int shown = -1;
  for (int j = 0; j < out_frames; ++j) {
    // Each output picture takes the source picture showing at its time. At 24 fps, outputs 0 to 5
    // take 0, 0, 1, 2, 3, 4, so one in five is shown twice. The tiny addend keeps a quotient that
    // rounding left just under a whole number from dropping to the picture before, and min holds
    // the end inside the clip.
    const int index = std::min(count - 1, int(std::floor(j * fps / kExportFps + 1e-9)));
    // img keeps the last picture read, so a repeated index is written again without another read.
    // The index never goes down, so the stream is read in forward order.
    if (index != shown) {
      if (!stream->read_frame(index, img.data(), img.stride_bytes(), error)) {
        error = media.name() + ": " + error;
        return false;
      }
      shown = index;
    }
    // A refused picture only ends the loop; finish() below still runs and decides the result and
    // the error text.
    if (!writer.add_video_frame(img.data(), img.stride_bytes())) break;
  }
  if (!writer.finish(error)) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
  }
  std::error_code ec;
  // The part file lies in the same folder, so this is a move within one file system, and it
  // replaces a clip left by an earlier export.
  fs::rename(part, path, ec);
  if (ec) {
    error = path + ": cannot write (" + ec.message() + ")";
    return false;
  }
  return true;
}

}  // namespace

int run_export(int argc, char** argv) {
  Options o;
  // Help gives 0 and bad arguments give 2; both end the command before anything is loaded or
  // written.
  if (const int code = parse(argc, argv, o); code >= 0) return code;
  av_log_set_level(AV_LOG_ERROR);  // libx264 reports every file at the info level

  catalogue::CatalogueTable table;
  std::string assets, error;
  // The order matters: catalogue_path needs the folder that find_asset_dir puts in assets.
  // Whichever step fails, the message is taken from error.
  if (!scene::find_asset_dir(assets, error) || !catalogue::load_catalogue(catalogue::catalogue_path(assets), table, error)) {
    std::fprintf(stderr, "vantorel-clips export: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  // The return value is no test here, since create_directories also returns false for a folder
  // that already exists.
  fs::create_directories(o.dir, ec);
  if (ec || !fs::is_directory(o.dir)) {
    std::fprintf(stderr, "vantorel-clips export: cannot make folder %s (%s)\n", o.dir.c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return 1;
  }
  const auto library = media::make_builtin_clip_library(table, o.japanese);

  // These point into table.rows, so the table must stay unchanged until the loop below is done.
  // Rows are chosen by their own row number, not by their place in the table.
  std::vector<const catalogue::CatalogueRow*> rows;
  for (const auto& row : table.rows)
    if (row.row >= o.first && row.row <= o.last) rows.push_back(&row);

  // Names already tried, failed ones included, so a clip shared by several rows is exported and
  // counted at most once. Its size is the total in the closing message.
  std::set<std::string> written;
  int failed = 0;
  const int total = int(rows.size());
  for (int i = 0; i < total; ++i) {
    const auto& row = *rows[i];
    const std::string name = row.video_filename.value_or("");
    progress(i, total, name);
    // Several rows can share a clip; an absent name has nothing to export.
    if (name.empty() || !written.insert(name).second) continue;
    std::string problem;
    // The name becomes part of the output path, and a separator or ".." could lead out of the
    // chosen folder. The test is broad: "a..b" is refused as well.
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
      problem = name + ": not a plain file name";
    } else if (const auto media = library ? library->find(name) : nullptr; !media) {
      problem = name + ": no built-in clip of that name";
    } else {
      // Failures are counted by a non-empty problem, so one that comes back without a message is
      // given a text here.
      if (!export_clip(*media, o, (fs::path(o.dir) / (name + ".mp4")).string(), problem) && problem.empty())
        problem = name + ": export failed";
    }
    if (!problem.empty()) {
      ++failed;
      // The leading newline leaves the progress bar's line, so the message does not overwrite it.
      std::fprintf(stderr, "\nvantorel-clips export: row %d: %s\n", row.row, problem.c_str());
    }
  }
  // The loop draws the bar before each row's work, so it stops at total - 1; this call fills it
  // and blanks the last name.
  progress(total, total, "");
  std::fputc('\n', stderr);
  if (failed) {
    std::fprintf(stderr, "vantorel-clips export: %d of %zu clips failed\n", failed, written.size());
    return 1;
  }
  return 0;
}

}  // namespace vantorel::tools
