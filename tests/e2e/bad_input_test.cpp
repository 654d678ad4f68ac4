// Bad flags, settings files and clip folders, as people give them: each one gets a short message
// naming the flag or file and what is wrong, and the exit status the README names (2 for a bad
// flag or value, 1 when the program cannot start, 0 when it goes on without the bad part).
// Nothing blocks: every run has a time limit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "media/ffmpeg_logging.h"
#include "media/mp4_writer.h"
#include "process.h"
#include "scene/image.h"

namespace {

namespace fs = std::filesystem;
using vantorel::testing::Process;
using vantorel::testing::read_text;
using namespace std::chrono_literals;

// A real clip file of w x h pictures.
void write_clip(const fs::path& path, int w, int h) {
  // Makes a finished MP4 of two flat pictures. A failed ASSERT returns from this function alone,
  // with the writer's error text in the report.
  vantorel::media::quiet_ffmpeg_logs();
  vantorel::media::Mp4Writer writer;
  std::string error;
  ASSERT_TRUE(writer.open(path.string(), w, h, 30, false, error)) << error;
  // The same opaque picture is written twice. The caller asks for 4112x16: one side is over the
  // 4096 limit, while the area, 65,792 pixels, is far below 4096x2160 (8,847,360), so the side
  // limit alone must refuse it.
  const vantorel::scene::Image img(w, h, vantorel::scene::Image::argb(255, 200, 60, 60));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes()));
  // The file has to be finished properly, or the clip case could be refused as a broken file and
  // not for its size.
  ASSERT_TRUE(writer.finish(error)) << error;
}

// One row of the table. The loop below writes s.txt, calls setup, runs the program with args and
// then compares its exit status and error output with the last two fields.
struct Case {
  std::string what;
  std::vector<std::string> args;                 // run in a fresh folder holding s.txt, a short script
  // Gets the case's own folder as a full path. It runs before the program starts, so what it makes
  // is already there when the flags are checked.
  std::function<void(const fs::path&)> setup;    // makes the bad thing in that folder
  // Zero also switches off the check that no usage text was printed.
  int status;
  // Looked for as text followed by a line end, in no fixed order. Other output around these lines
  // is accepted.
  std::vector<std::string> says;                 // on standard error, each line as given
};

// A headless run of the short script with `more` flags.
std::vector<std::string> script_run(std::vector<std::string> more, bool data = true) {
  // s.txt is a relative name, so it is found because the program runs inside the case's folder.
  std::vector<std::string> args{"--headless", "--script", "s.txt"};
  // Cases about --data-dir itself pass false, so the flag appears once: script_run({"--data-dir",
  // ""}, false) gives --headless --script s.txt --data-dir "".
  if (data) args.insert(args.end(), {"--data-dir", "data"});
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Has no switch for leaving out --data-dir. The empty data folder case therefore gives the flag
// twice, first "data" and then "", and expects the later, empty value to be refused.
std::vector<std::string> render_run(std::vector<std::string> more) {
  std::vector<std::string> args{"render", "--demo", "--data-dir", "data"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Makes the data folder but leaves settings.json to the callback, which can then put a folder, a
// pipe, a link or a text file under that name. Relative link targets such as gone.json are looked
// up inside data.
void settings(const fs::path& d, const std::function<void(const fs::path&)>& make) {
  fs::create_directories(d / "data");
  make(d / "data" / "settings.json");
}

// The clips folder itself has to exist. Without it the run would end with status 2 for a missing
// folder and not reach the entry that the case is about.
void clip_folder(const fs::path& d, const std::function<void(const fs::path&)>& make) {
  fs::create_directories(d / "clips");
  make(d / "clips");
}

// Does nothing, for cases where the flags alone are wrong. The loop calls setup without checking
// it, and an empty std::function would throw there.
auto none = [](const fs::path&) {};

// Runs the real program once per table row and checks its exit status, its messages and what it
// left on disk. A new case needs just a new row, as long as its paths are relative to the case's
// folder.
TEST(BadInput, EachGetsAClearMessageAndItsExitStatus) {
  // Ends just before the refused value, which the cases add in quotes so that spaces and signs
  // show. The upper end is 2^64 - 1, the largest 64-bit unsigned number.
  const std::string seed_range = "--seed needs a whole number from 0 to 18446744073709551615, not ";
  const std::string ad_range = "--ad-seconds needs a number of seconds from 0 to 600, such as 5 or 2.5, not ";
  // A std::string and not a literal, because two plain literals cannot be joined with +. The case
  // of a clip named after no clip leaves this ending out.
  const std::string builtin = "; the built-in clip plays instead";
  // s.txt exists in every case, so it also serves as the plain file where a folder is wanted. The
  // playback log and render cases that call data a folder have no setup: that name comes from the
  // --data-dir data the helpers add.
  const Case cases[] = {
      // Numbers: plain decimal and in range, or refused.
      {"huge seed", script_run({"--seed", "99999999999999999999999"}), none, 2,
       {"vantorel: " + seed_range + "\"99999999999999999999999\""}},
      {"seed with a space", script_run({"--seed", " 5"}), none, 2, {"vantorel: " + seed_range + "\" 5\""}},
      {"seed with a sign", script_run({"--seed", "+5"}), none, 2, {"vantorel: " + seed_range + "\"+5\""}},
      {"hexadecimal seed", script_run({"--seed", "0x10"}), none, 2, {"vantorel: " + seed_range + "\"0x10\""}},
      {"hexadecimal ad seconds", script_run({"--ad-seconds", "0x10"}), none, 2, {"vantorel: " + ad_range + "\"0x10\""}},
      {"ad seconds with a space", script_run({"--ad-seconds", " 5"}), none, 2, {"vantorel: " + ad_range + "\" 5\""}},
      {"ad seconds as an exponent", script_run({"--ad-seconds", "1e2"}), none, 2, {"vantorel: " + ad_range + "\"1e2\""}},
      {"ad seconds too many", script_run({"--ad-seconds", "600.5"}), none, 2, {"vantorel: " + ad_range + "\"600.5\""}},
      {"render frames with a space", render_run({"--out", "m.mp4", "--frames", " 5"}), none, 2,
       {"vantorel render: --frames is 1 to 88, not \" 5\""}},
      {"render size with a tail", render_run({"--out", "m.mp4", "--resolution", "320x180p"}), none, 2,
       {"vantorel render: --resolution needs even WxH between 16x16 and 3840x2160, not \"320x180p\""}},
      {"render size with a space", render_run({"--out", "m.mp4", "--resolution", " 320x180"}), none, 2,
       {"vantorel render: --resolution needs even WxH between 16x16 and 3840x2160, not \" 320x180\""}},

      // Empty values: never "the current folder".
      {"scene as a path", script_run({"--scene", "../../etc/passwd"}), none, 2,
       {"vantorel: --scene needs a scene name such as Title, not \"../../etc/passwd\""}},
      {"empty data folder", script_run({"--data-dir", ""}, false), none, 2,
       {"vantorel: --data-dir needs a folder name, not \"\""}},
      {"empty clips folder", script_run({"--clips", ""}), none, 2, {"vantorel: --clips needs a folder name, not \"\""}},
      {"empty language", script_run({"--lang", ""}), none, 2, {"vantorel: --lang needs a language code, not \"\""}},
      {"empty script", {"--headless", "--script", ""}, none, 2, {"vantorel: --script needs a file name, not \"\""}},
      {"render into an empty data folder", render_run({"--out", "m.mp4", "--data-dir", ""}), none, 2,
       {"vantorel render: --data-dir needs a value, not \"\""}},

      // Files and folders the flags name, checked before anything starts.
      {"script is a folder", {"--headless", "--script", "data"}, [](const fs::path& d) { fs::create_directories(d / "data"); },
       2, {"vantorel: --script data is a folder, not a file"}},
      {"script is missing", {"--headless", "--script", "nothing.txt"}, none, 2,
       {"vantorel: --script nothing.txt: no such file"}},
      {"clips folder is missing", script_run({"--clips", "no-clips"}), none, 2,
       {"vantorel: --clips no-clips: no such folder"}},
      {"clips folder is a file", script_run({"--clips", "s.txt"}), none, 2,
       {"vantorel: --clips s.txt is a file, not a folder"}},
      {"data folder is a file", script_run({"--data-dir", "s.txt"}, false), none, 2,
       {"vantorel: --data-dir s.txt is a file, not a folder"}},
      {"playback log in no folder", script_run({"--playback-log", "logs/play.log"}), none, 2,
       {"vantorel: --playback-log logs/play.log: there is no folder logs"}},
      {"playback log is a folder", script_run({"--playback-log", "data"}), none, 2,
       {"vantorel: --playback-log data is a folder, not a file"}},
      {"gallery is a file", script_run({"--gallery", "s.txt"}), none, 2, {"vantorel: --gallery s.txt is a file, not a folder"}},
      {"signal dump in a headless run", script_run({"--dump-on-signal", "d.json"}), none, 2,
       {"vantorel: --dump-on-signal is for the window; a script writes dumps with `dump FILE`"}},
      {"signal dump in no folder", {"--dump-on-signal", "dumps/d.json"}, none, 2,
       {"vantorel: --dump-on-signal dumps/d.json: there is no folder dumps"}},
      {"signal dump is a folder", {"--dump-on-signal", "data"}, [](const fs::path& d) { fs::create_directories(d / "data"); },
       2, {"vantorel: --dump-on-signal data is a folder, not a file"}},
      {"render into a folder", render_run({"--out", "data"}), none, 2,
       {"vantorel render: --out data is a folder; give a file name such as data/movie.mp4"}},
      {"render into a device", render_run({"--out", "/dev/null"}), none, 2,
       {"vantorel render: --out /dev/null is not a regular file (an MP4 file is written in place, it cannot go to a "
        "pipe or a device)"}},
      {"render with a missing clips folder", render_run({"--out", "m.mp4", "--clips", "no-clips"}), none, 2,
       {"vantorel render: --clips no-clips: no such folder"}},

      // Settings files: the program cannot start with one it cannot use.
      {"settings file is a folder", script_run({}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { fs::create_directories(f); }); }, 1,
       {"vantorel: data/settings.json is a folder, not a settings file"}},
      {"settings file is a pipe", script_run({}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }); }, 1,
       {"vantorel: data/settings.json is not a regular file"}},
      {"settings file is a dangling link", script_run({}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { fs::create_symlink("gone.json", f); }); }, 1,
       {"vantorel: data/settings.json is a link to gone.json, which does not exist"}},
      {"settings file is a link loop", script_run({}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { fs::create_symlink("settings.json", f); }); }, 1,
       {"vantorel: data/settings.json cannot be read (Too many levels of symbolic links)"}},
      {"settings file is no JSON", script_run({}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { std::ofstream(f) << "{\n  ads = offline\n}\n"; }); }, 1,
       {"vantorel: data/settings.json is not valid JSON (line 2, column 3)"}},
      {"settings file is a list", script_run({}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { std::ofstream(f) << "[\"offline\"]\n"; }); }, 1,
       {"vantorel: data/settings.json: not a JSON object"}},

      // Clip folders: each entry that cannot play is named; the run goes on with the built-in clip.
      {"clip named folder", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { fs::create_directories(c / "s0077.mp4"); }); }, 0,
       {"vantorel: clips: clips/s0077.mp4 is a folder, not a video file" + builtin}},
      {"clip link loop", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { fs::create_symlink("s0077.mp4", c / "s0077.mp4"); }); },
       0, {"vantorel: clips: clips/s0077.mp4 is a link that loops" + builtin}},
      {"dangling clip link", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { fs::create_symlink("/nowhere/x.mp4", c / "s0077.mp4"); }); },
       0, {"vantorel: clips: clips/s0077.mp4 is a link to /nowhere/x.mp4, which does not exist" + builtin}},
      {"clip pipe", script_run({"--clips", "clips"}),
       [](const fs::path& d) {
         // Opening a pipe for reading normally waits until someone opens it for writing, and
         // nobody does here. A program that opened the entry before checking its type would hang
         // until the wait below gives up.
         clip_folder(d, [](const fs::path& c) { ASSERT_EQ(::mkfifo((c / "s0077.mp4").c_str(), 0644), 0); });
       },
       0, {"vantorel: clips: clips/s0077.mp4 is a named pipe, not a video file" + builtin}},
      {"clip too large", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { write_clip(c / "s0077.mp4", 4112, 16); }); }, 0,
       {"vantorel: clips: clips/s0077.mp4: pictures of 4112x16 are too large to play (at most 4096 pixels on a side and "
        "4096x2160 in all)" + builtin}},
      {"clip named after no clip", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { std::ofstream(c / "s9999.mp4") << "x"; }); }, 0,
       {"vantorel: clips: clips/s9999.mp4 is named after no clip; it is not used"}},
  };
  std::random_device rd;
  for (const Case& c : cases) {
    // The cases share the same lines of checks, so a failure needs the case's name to be told
    // apart.
    SCOPED_TRACE(c.what);
    // A new random number per case keeps leftovers of one case, or of another test run at the same
    // time, out of this one.
    const fs::path dir = fs::temp_directory_path() / ("vantorel-bad-input-" + std::to_string(rd()));
    fs::create_directories(dir);
    // Through the editor to the preview of row 75, whose clip the clip folders replace.
    std::ofstream(dir / "s.txt") << "click StartBut\nframes 4\nadd 75 L\nwait 1\nexpect-scene SelectMovie\n";
    // Has to come after the folder is made and before the program starts.
    c.setup(dir);
    // Both outputs go to files in the case's folder, which can be read once the program has ended.
    Process p(VANTOREL_BIN, c.args, dir, dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(p.started());
    // The wait comes before err.txt is read for the checks, since the messages may not be complete
    // while the program is still running.
    EXPECT_EQ(p.wait_exit(60s), c.status) << read_text(dir / "err.txt");
    const std::string err = read_text(dir / "err.txt");
    // The added line end means the message must stop where the case says. For the seed " 5", a
    // line that goes on after the closing quote does not match, while text in front of the message
    // would.
    for (const std::string& line : c.says) EXPECT_NE(err.find(line + "\n"), std::string::npos) << err;
    if (c.status != 0) {
      EXPECT_EQ(err.find("usage:"), std::string::npos) << "the message, not the whole usage";
    }
    // Checked for accepted runs too. With an empty --data-dir it shows that the value was not
    // taken as the current folder.
    EXPECT_FALSE(fs::exists(dir / "preferences.sqlite")) << "nothing is stored in the working folder";
    // Means something for the render cases that name m.mp4; the others do not ask for a movie.
    EXPECT_FALSE(fs::exists(dir / "m.mp4")) << "no movie from a refused render";
    // Removes links themselves and does not follow them, so looping and dangling ones go like
    // other entries.
    fs::remove_all(dir);
  }
}

}  // namespace
