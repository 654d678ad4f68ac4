#include "render_command.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "editor/select_bt.h"
#include "player/video_play_sys_1.h"
#include "scene/audio_mixer.h"
#include "scene/widgets.h"
#include "scene/frame_capture.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"
#include "storage/load_bt.h"
#include "storage/save_system.h"
#include "script_runner.h"
#include "stop_signal.h"
#include "video_sink_adapter.h"

namespace vantorel::app {

namespace {

const char* kUsage =
    "usage: vantorel render (--slot N | --demo [--frames N]) --out FILE [--format mp4|gif]\n"
    "                       [--resolution WxH] [--data-dir DIR] [--clips DIR] [--music FILE]\n"
    "                       [--lang ja|en] [--effects on|off]\n"
    "  Plays a saved movie (slot 1, 2 or 3) or a built-in demo movie through the player\n"
    "  and writes the movie alone, over its background, to FILE.\n"
    "  --format mp4     H.264 + AAC with the music and the clips' sound effects, 30 pictures a\n"
    "                   second (the default)\n"
    "  --format gif     an animated GIF that loops: 15 pictures a second, one palette, no sound\n"
    "  --resolution WxH even sizes up to 3840x2160, e.g. 640x360, 1280x720, 1920x1080\n"
    "                   (default 1280x720 for MP4, 480x270 for GIF)\n"
    "  --effects on|off the clips' sound effects (default: settings.json, else on)\n"
    "  --frames N repeats the demo's actions until the timeline holds N frames (at most 88).\n"
    "  --music FILE     your own audio file (MP3, OGG, FLAC, WAV, M4A...) as the music\n";

// A short fight: an entrance, words, an exchange of blows, magic and an ending.
const char* const kDemo[] = {"add 143 L", "add 222 L", "add 75 L",  "add 78 R", "add 28 L",
                             "add 1 R",   "add 409 L", "type Is that all you've got?", "key Return",
                             "add 415 R", "add 204 L", "add 59 R",  "add 37 L"};

void progress(int done, int total) {
  const int width = 30;
  int filled = total > 0 ? done * width / total : width;
  std::fprintf(stderr, "\r[%.*s%.*s] frame %d/%d", filled, "##############################", width - filled,
               "..............................", done, total);
  std::fflush(stderr);
}

namespace fs = std::filesystem;

// What is wrong with `out` as the movie file to write; "" when nothing.
std::string unusable_out(const std::string& out) {
  std::error_code ec;
  const fs::file_status st = fs::status(out, ec);
  if (st.type() == fs::file_type::directory) return " is a folder; give a file name such as " + (fs::path(out) / "movie.mp4").string();
  if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular)
    return " is not a regular file (an MP4 file is written in place, it cannot go to a pipe or a device)";
  fs::path folder = fs::path(out).parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return ": there is no folder " + folder.string();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return ": the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  return "";
}

// The movie goes to FILE.part until it is whole; then it takes FILE's name. A render that stops
// or fails leaves no half-written movie, and an older FILE stays as it was.
class PartFile {
 public:
  explicit PartFile(std::string out) : out_(std::move(out)), part_(out_ + ".part") {}
  ~PartFile() {
    std::error_code ec;
    if (!kept_) fs::remove(part_, ec);
  }
  const std::string& path() const { return part_; }
  bool keep(std::string& error) {
    std::error_code ec;
    fs::rename(part_, out_, ec);
    if (ec) {
      error = "cannot rename " + part_ + " to " + out_ + ": " + ec.message();
      return false;
    }
    kept_ = true;
    return true;
  }

 private:
  std::string out_, part_;
  bool kept_ = false;
};

int stopped() {
  std::fprintf(stderr, "\nvantorel render: stopped by %s; no movie was written\n", stop_signal_name());
  return stop_exit_status();
}

}  // namespace

const char* render_usage() { return kUsage; }

int run_render(int argc, char** argv) {
  // Every picture goes through buffers of a megabyte or more: keep them in the heap rather than
  // mapping fresh pages for each one.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  Options o;
  o.headless = true;
  o.lang = "en";
  o.first_scene = "SelectMovie";
  int slot = 0;
  bool demo = false;
  int demo_frames = 0;
  std::string out;
  int w = 1280, h = 720;
  bool gif = false, sized = false;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantorel render: %s needs a value\n", a.c_str());
        return false;
      }
      v = argv[++i];
      if (v.empty()) {
        std::fprintf(stderr, "vantorel render: %s needs a value, not \"\"\n", a.c_str());
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--slot") {
      if (!value(v)) return 2;
      if (v != "1" && v != "2" && v != "3") {
        std::fprintf(stderr, "vantorel render: --slot is 1, 2 or 3, not \"%s\"\n", v.c_str());
        return 2;
      }
      slot = std::stoi(v);
    } else if (a == "--frames") {
      if (!value(v)) return 2;
      std::uint64_t n = 0;
      if (!parse_whole_number(v, 88, n) || n < 1) {
        std::fprintf(stderr, "vantorel render: --frames is 1 to 88, not \"%s\"\n", v.c_str());
        return 2;
      }
      demo_frames = int(n);
    } else if (a == "--out") {
      if (!value(out)) return 2;
    } else if (a == "--format") {
      if (!value(v)) return 2;
      if (v != "mp4" && v != "gif") {
        std::fprintf(stderr, "vantorel render: --format is mp4 or gif, not \"%s\"\n", v.c_str());
        return 2;
      }
      gif = v == "gif";
    } else if (a == "--resolution") {
      if (!value(v)) return 2;
      const auto x = v.find('x');
      std::uint64_t vw = 0, vh = 0;
      if (x == std::string::npos || !parse_whole_number(v.substr(0, x), 3840, vw) ||
          !parse_whole_number(v.substr(x + 1), 2160, vh) || vw < 16 || vh < 16 || vw % 2 || vh % 2) {
        std::fprintf(stderr, "vantorel render: --resolution needs even WxH between 16x16 and 3840x2160, not \"%s\"\n", v.c_str());
        return 2;
      }
      w = int(vw);
      h = int(vh);
      sized = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return 2;
      o.data_dir = v;
    } else if (a == "--clips") {
      if (!value(v)) return 2;
      o.clips_dir = v;
    } else if (a == "--music") {
      if (!value(v)) return 2;
      o.music_file = v;
    } else if (a == "--lang") {
      if (!value(v)) return 2;
      o.lang = v;
    } else if (a == "--effects") {
      if (!value(v)) return 2;
      bool on = true;
      if (!parse_on_off(v, on)) {
        std::fprintf(stderr, "vantorel render: --effects is on or off, not \"%s\"\n", v.c_str());
        return 2;
      }
      o.effects = on;
    } else {
      std::fprintf(stderr, "vantorel render: unknown option \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (demo == (slot != 0) || out.empty()) {
    std::fprintf(stderr, "vantorel render: give --demo or --slot N, and --out FILE\n%s", kUsage);
    return 2;
  }
  if (gif && !sized) {
    w = 480;
    h = 270;
  }
  std::string error;
  // The data folder first: it is made when missing, and --out must not name it.
  if (!check_option_paths(o, error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 2;
  }
  if (std::string why = unusable_out(out); !why.empty()) {
    std::fprintf(stderr, "vantorel render: --out %s%s\n", out.c_str(), why.c_str());
    return 2;
  }

  App app(o);
  if (!app.init(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // A render builds or loads its own movie: the user's working copy stays as it is.
  storage::leave_working_copy_alone(app.engine());
  app.step();
  app.step();
  scene::Engine& e = app.engine();
  // The flag's music wins over the one a slot or the demo chooses.
  const std::optional<std::string> own_music = editor::SelectBt::BgmFile;
  if (demo) {
    ScriptRunner runner(app);
    // Once through the demo, then again while more frames are wanted.
    for (int pass = 0; pass == 0 || (editor::SelectBt::movnum < demo_frames && editor::SelectBt::MaxMovie > 0); ++pass)
      for (const char* line : kDemo) {
        if (stop_signal()) return stopped();
        if (pass > 0 && (editor::SelectBt::movnum >= demo_frames || editor::SelectBt::MaxMovie == 0)) break;
        if (pass > 0 && std::string(line).rfind("add 409", 0) == 0) continue;  // one speech window is enough
        if (pass > 0 && (std::string(line).rfind("type ", 0) == 0 || std::string(line) == "key Return")) continue;
        if (!runner.run_line(line, error)) {
          if (stop_signal()) return stopped();
          std::fprintf(stderr, "vantorel render: building the demo failed at \"%s\": %s\n", line, error.c_str());
          return 1;
        }
      }
    editor::SelectBt::BgmNum = 0;
    app.step();
  } else {
    auto* load = scene::component_on<storage::LoadBt>(e, "LoadManager", "vantorel render");
    if (!load) {
      std::fprintf(stderr, "vantorel render: cannot load slot %d\n", slot);
      return 1;
    }
    load->LoadClick(slot);
    for (int i = 0; i < 3; ++i) app.step();
    if (stop_signal()) return stopped();
    if (editor::SelectBt::movnum == 0) {
      std::fprintf(stderr, "vantorel render: slot %d holds no movie (data folder %s)\n", slot, app.data_dir().c_str());
      return 1;
    }
  }
  if (o.music_file) editor::SelectBt::BgmFile = own_music;
  if (const auto& file = editor::SelectBt::BgmFile; file && !o.music_file) {
    // A slot's own music that is gone or spoiled: said here too, as the player's notice is not.
    std::string why;
    if (!e.resources().load_audio_file(*file, why))
      std::fprintf(stderr, "vantorel render: the slot's music cannot play (%s); the movie is written without it\n", why.c_str());
  }
  int total = editor::SelectBt::movnum;
  // The clips play into pictures of the offered size nearest the video's.
  editor::SelectBt::TexWidth_Num = w <= 320 ? 320 : w <= 640 ? 640 : w <= 1280 ? 1280 : 1920;
  editor::SelectBt::TexHeight_Num = w <= 320 ? 180 : w <= 640 ? 360 : w <= 1280 ? 720 : 1080;

  // Draw at the video's size: the pixels that are thrown away cost nothing.
  e.renderer()->set_output_size(w, h);
  PartFile part(out);
  scene::FrameCapture capture(e, (gif ? gif_sink_factory() : mp4_sink_factory())());
  // The pictures hold the movie alone: no buttons, marks, ads or notices.
  capture.set_picture([&e](scene::Renderer& r) { return player::draw_movie_picture(e, r); });
  std::string no_music;
  const bool music = editor::SelectBt::BgmFile ? e.resources().load_audio_file(*editor::SelectBt::BgmFile, no_music) != nullptr
                                               : editor::SelectBt::BgmNum >= 0;
  const bool with_sound = !gif && (music || e.mixer().effects_on());
  if (!capture.start(part.path(), w, h, with_sound, error)) {
    // The writer's message names the file it tried.
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  if (!press_object(app, "PlayButton", error)) {
    if (stop_signal()) return stopped();
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // Until the player hands back to the editor (bounded: 88 clips of at most a few seconds), or
  // a stop signal comes.
  int shown = -1;
  for (long i = 0; i < 60L * 60 * 20 && e.scene_name() == "PlayMovie" && !stop_signal(); ++i) {
    app.step();
    if (scene::Object* p = e.find_with_tag("PlayRimg"))
      if (auto* m = p->get_component<player::VideoPlay_Sys_1>(); m && m->Play_Count1 != shown) progress(shown = m->Play_Count1, total);
  }
  if (stop_signal()) {
    // The part file goes with `part`; finishing it first lets the encoder thread end cleanly.
    capture.stop(error);
    return stopped();
  }
  progress(total, total);
  std::fprintf(stderr, "\n");
  if (!capture.stop(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  if (!part.keep(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "vantorel render: wrote %s (%ld pictures, %.1f s)\n", out.c_str(), gif ? (capture.pictures() + 1) / 2 : capture.pictures(),
               capture.pictures() / 30.0);
  return 0;
}

}  // namespace vantorel::app
