#include "render_command.h"

#include <cstdio>
#include <malloc.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app.h"
#include "editor/select_bt.h"
#include "player/video_play_sys_1.h"
#include "scene/widgets.h"
#include "scene/frame_capture.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"
#include "storage/load_bt.h"
#include "script_runner.h"
#include "video_sink_adapter.h"

namespace vantorel::app {

namespace {

const char* kUsage =
    "usage: vantorel render (--slot N | --demo [--frames N]) --out FILE.mp4 [--resolution WxH]\n"
    "                       [--data-dir DIR] [--clips DIR] [--lang ja|en]\n"
    "  Plays a saved movie (slot 1, 2 or 3) or a built-in demo movie through the player\n"
    "  and writes it with its music to FILE.mp4 (H.264 + AAC). Default size 1280x720.\n"
    "  --frames N repeats the demo's actions until the timeline holds N frames (at most 88).\n";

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

}  // namespace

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
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantorel render: %s needs a value\n", a.c_str());
        return false;
      }
      v = argv[++i];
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
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 1 || n > 88) {
        std::fprintf(stderr, "vantorel render: --frames is 1 to 88, not \"%s\"\n", v.c_str());
        return 2;
      }
      demo_frames = int(n);
    } else if (a == "--out") {
      if (!value(out)) return 2;
    } else if (a == "--resolution") {
      if (!value(v)) return 2;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 3840 || h > 2160 || w % 2 || h % 2) {
        std::fprintf(stderr, "vantorel render: --resolution needs even WxH between 16x16 and 3840x2160, not \"%s\"\n", v.c_str());
        return 2;
      }
    } else if (a == "--data-dir") {
      if (!value(v)) return 2;
      o.data_dir = v;
    } else if (a == "--clips") {
      if (!value(v)) return 2;
      o.clips_dir = v;
    } else if (a == "--lang") {
      if (!value(v)) return 2;
      o.lang = v;
    } else {
      std::fprintf(stderr, "vantorel render: unknown option \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (demo == (slot != 0) || out.empty()) {
    std::fprintf(stderr, "vantorel render: give --demo or --slot N, and --out FILE.mp4\n%s", kUsage);
    return 2;
  }

  App app(o);
  std::string error;
  if (!app.init(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  app.step();
  app.step();
  scene::Engine& e = app.engine();
  if (demo) {
    ScriptRunner runner(app);
    // Once through the demo, then again while more frames are wanted.
    for (int pass = 0; pass == 0 || (editor::SelectBt::movnum < demo_frames && editor::SelectBt::MaxMovie > 0); ++pass)
      for (const char* line : kDemo) {
        if (pass > 0 && (editor::SelectBt::movnum >= demo_frames || editor::SelectBt::MaxMovie == 0)) break;
        if (pass > 0 && std::string(line).rfind("add 409", 0) == 0) continue;  // one speech window is enough
        if (pass > 0 && (std::string(line).rfind("type ", 0) == 0 || std::string(line) == "key Return")) continue;
        if (!runner.run_line(line, error)) {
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
    if (editor::SelectBt::movnum == 0) {
      std::fprintf(stderr, "vantorel render: slot %d holds no movie (data folder %s)\n", slot, app.data_dir().c_str());
      return 1;
    }
  }
  int total = editor::SelectBt::movnum;
  // The clips play into pictures of the offered size nearest the video's.
  editor::SelectBt::TexWidth_Num = w <= 320 ? 320 : w <= 640 ? 640 : 1280;
  editor::SelectBt::TexHeight_Num = w <= 320 ? 180 : w <= 640 ? 360 : 720;

  // Draw at the video's size: the pixels that are thrown away cost nothing.
  e.renderer()->set_output_size(w, h);
  scene::FrameCapture capture(e, mp4_sink_factory()());
  if (!capture.start(out, w, h, editor::SelectBt::BgmNum >= 0, error)) {
    std::fprintf(stderr, "vantorel render: cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  if (!press_object(app, "PlayButton", error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // Until the player hands back to the editor (bounded: 88 clips of at most a few seconds).
  int shown = -1;
  for (long i = 0; i < 60L * 60 * 20 && e.scene_name() == "PlayMovie"; ++i) {
    app.step();
    if (scene::Object* p = e.find_with_tag("PlayRimg"))
      if (auto* m = p->get_component<player::VideoPlay_Sys_1>(); m && m->Play_Count1 != shown) progress(shown = m->Play_Count1, total);
  }
  progress(total, total);
  std::fprintf(stderr, "\n");
  if (!capture.stop(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "vantorel render: wrote %s (%ld pictures, %.1f s)\n", out.c_str(), capture.pictures(), capture.pictures() / 30.0);
  return 0;
}

}  // namespace vantorel::app
