// Bad flags, settings files and clip folders, as people give them: each one gets a short message
// naming the flag or file and what is wrong, and the exit status the README names (2 for a bad
// flag or value, 1 when the program cannot start, 0 when it goes on without the bad part).
// Nothing blocks: every run has a time limit.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "media/ffmpeg_logging.h"
#include "media/mp4_writer.h"
#include "process.h"
#include "support/codec_clip.h"
#include "support/store_files.h"
#include "scene/image.h"

namespace {

namespace fs = std::filesystem;
using vantorel::testing::Process;
using vantorel::testing::read_text;
using namespace std::chrono_literals;

// A real clip file of w x h pictures.
void write_clip(const fs::path& path, int w, int h) {
  vantorel::media::quiet_ffmpeg_logs();
  vantorel::media::Mp4Writer writer;
  std::string error;
  // A failed ASSERT returns from this function only; the failure is recorded, and the caller
  // carries on with its case.
  ASSERT_TRUE(writer.open(path.string(), w, h, 30, false, error)) << error;
  const vantorel::scene::Image img(w, h, vantorel::scene::Image::argb(255, 200, 60, 60));
  // The same single-coloured picture goes in twice. What the clip shows does not matter to the
  // cases, only its size and that it is a real video.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes()));
  ASSERT_TRUE(writer.finish(error)) << error;
}

// One run of the program: setup prepares the folder, the program runs with args, then status, says
// and after are checked in that order. The last two fields have defaults, so most cases leave them
// out.
struct Case {
  std::string what;
  std::vector<std::string> args;                 // run in a fresh folder holding s.txt, a short script
  std::function<void(const fs::path&)> setup;    // makes the bad thing in that folder
  int status;
  std::vector<std::string> says;                 // on standard error, each line as given
  vantorel::testing::Surroundings around = {};   // open files (paths in that folder), a file size limit
  std::function<void(const fs::path&)> after = [](const fs::path&) {};  // checks what is left in the folder
};

// The short script, padded with comment lines to exactly `bytes`.
std::string padded_script(std::size_t bytes) {
  // These commands take 65 bytes, so `bytes` has to be at least 67 to leave room for the shortest
  // closing line.
  std::string text = "click StartBut\nframes 4\nadd 75 L\nwait 1\nexpect-scene SelectMovie\n";
  // Lines of 64 bytes, leaving room for a last one of at least two.
  while (text.size() + 66 <= bytes) text += "# " + std::string(61, '-') + "\n";
  // The loop stops with 2 to 65 bytes to go; the "#" and the newline take two and dashes fill the
  // rest. For 1048576 bytes, 16382 full lines bring the text to 1048513, and 61 dashes make up the
  // last 63 bytes. For 1048577 there are 62 dashes. Fewer than two bytes left would wrap the
  // unsigned subtraction.
  text += "#" + std::string(bytes - text.size() - 2, '-') + "\n";
  return text;
}

// A store's bytes that a refused flag must leave as they are.
constexpr const char* kStoreBytes = "the movies someone saved";

// A headless run of the short script with `more` flags.
std::vector<std::string> script_run(std::vector<std::string> more, bool data = true) {
  // Pass false for `data` when the case gives its own --data-dir, so that the flag stands on the
  // command line once.
  std::vector<std::string> args{"--headless", "--script", "s.txt"};
  if (data) args.insert(args.end(), {"--data-dir", "data"});
  // The case's flags come last, after the ones that each run shares.
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> render_run(std::vector<std::string> more) {
  // A case may repeat --data-dir in `more`: the one with an empty folder name does so, and the
  // empty value must be refused although a good one came before it.
  std::vector<std::string> args{"render", "--demo", "--data-dir", "data"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Makes the data folder but not the settings file: `make` gets the path and decides what stands
// there, be it a file, a folder, a pipe or a link. The cases with an open store use the path's
// parent to put preferences.sqlite in the same folder.
void settings(const fs::path& d, const std::function<void(const fs::path&)>& make) {
  fs::create_directories(d / "data");
  make(d / "data" / "settings.json");
}

// Hands over the clips folder itself, since the cases differ in the name of the entry as well as
// in what it is.
void clip_folder(const fs::path& d, const std::function<void(const fs::path&)>& make) {
  fs::create_directories(d / "clips");
  make(d / "clips");
}

// For cases where the flag alone is wrong and the folder needs nothing but the script.
auto none = [](const fs::path&) {};

TEST(BadInput, EachGetsAClearMessageAndItsExitStatus) {
  // The upper end is the largest unsigned 64-bit number, 2^64 - 1. The refused value follows in
  // quotes, which keeps the space in \" 5\" visible.
  const std::string seed_range = "--seed needs a whole number from 0 to 18446744073709551615, not ";
  const std::string ad_range = "--ad-seconds needs a number of seconds from 0 to 600, such as 5 or 2.5, not ";
  // Ends the message for a clip file that is recognised by its name but cannot play. A file named
  // after no clip has nothing to replace, so its message goes without this ending.
  const std::string builtin = "; the built-in clip plays instead";
  // Each text in `says` is a message up to the end of its line. Paths are relative to the case's
  // own folder, so messages can be written out without the random folder name. The script with a
  // NUL byte gives its length, 26, because a plain literal would end at the NUL: 15 bytes for the
  // first line, 9 for the second, then the NUL and a newline.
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
      {"playback log is a pipe nobody reads", script_run({"--playback-log", "log.fifo"}),
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "log.fifo").c_str(), 0644), 0); }, 2,
       {"vantorel: --playback-log log.fifo is a pipe that nobody reads"}},

      // Scripts: a regular file of text, of at most a megabyte; never waited on.
      {"script is a pipe", {"--headless", "--script", "s.fifo"},
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "s.fifo").c_str(), 0644), 0); }, 2,
       {"vantorel: --script s.fifo is not a regular file (a script is read from a file, not a pipe or a device)"}},
      {"script is a device", {"--headless", "--script", "/dev/zero"}, none, 2,
       {"vantorel: --script /dev/zero is not a regular file (a script is read from a file, not a pipe or a device)"}},
      {"script of the largest size", {"--headless", "--script", "big.txt", "--data-dir", "data"},
       [](const fs::path& d) { std::ofstream(d / "big.txt", std::ios::binary) << padded_script(1048576); }, 0, {}},
      {"script a byte too large", {"--headless", "--script", "big.txt"},
       [](const fs::path& d) { std::ofstream(d / "big.txt", std::ios::binary) << padded_script(1048577); }, 2,
       {"vantorel: --script big.txt is larger than a script may be (at most 1048576 bytes)"}},
      {"script with a NUL byte", {"--headless", "--script", "nul.txt"},
       [](const fs::path& d) { std::ofstream(d / "nul.txt", std::ios::binary) << std::string("click StartBut\nframes 4\n\0\n", 26); },
       2, {"vantorel: --script nul.txt is not a text file (a NUL byte on line 3)"}},

      // The pieces' progress flag writes only into the pipe of the render that started the piece.
      {"progress into an open store", render_run({"--out", "m.mp4", "--piece", "0-3", "--progress-fd", "4"}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { std::ofstream(f.parent_path() / "preferences.sqlite") << kStoreBytes; }); },
       2,
       {"vantorel render: --progress-fd 4 is not a pipe from the render that started this piece (the flag is for render's "
        "own pieces)"},
       {{{4, "data/preferences.sqlite"}}},
       [](const fs::path& d) { EXPECT_EQ(read_text(d / "data" / "preferences.sqlite"), kStoreBytes); }},
      {"progress into an open store, not a piece", render_run({"--out", "m.mp4", "--progress-fd", "4"}),
       [](const fs::path& d) { settings(d, [](const fs::path& f) { std::ofstream(f.parent_path() / "preferences.sqlite") << kStoreBytes; }); },
       2,
       {"vantorel render: --progress-fd 4 is not a pipe from the render that started this piece (the flag is for render's "
        "own pieces)"},
       {{{4, "data/preferences.sqlite"}}},
       [](const fs::path& d) { EXPECT_EQ(read_text(d / "data" / "preferences.sqlite"), kStoreBytes); }},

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
         // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
         // does here, so a program that opened it like an ordinary file would hang until the time
         // limit.
         clip_folder(d, [](const fs::path& c) { ASSERT_EQ(::mkfifo((c / "s0077.mp4").c_str(), 0644), 0); });
       },
       0, {"vantorel: clips: clips/s0077.mp4 is a named pipe, not a video file" + builtin}},
      {"clip too large", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { write_clip(c / "s0077.mp4", 4112, 16); }); }, 0,
       {"vantorel: clips: clips/s0077.mp4: pictures of 4112x16 are too large to play (at most 4096 pixels on a side and "
        "4096x2160 in all)" + builtin}},
      {"clip too large in MPEG-4 Part 2", script_run({"--clips", "clips"}),
       [](const fs::path& d) {
         // The same picture size as in the case before, but in another codec: the limit and its
         // message must not depend on how the clip is encoded.
         clip_folder(d, [](const fs::path& c) {
           std::string error;
           // 4112 is over the 4096 allowed on a side, while 4112 x 16 is 65792 pixels, far below
           // the 8847360 of 4096x2160. So it is the limit on the side that refuses this clip, not
           // the one on the area.
           ASSERT_TRUE(vantorel::clip_files::write_codec_clip((c / "s0077.mp4").string(), "mpeg4", 4112, 16, 1, error)) << error;
         });
       },
       0,
       {"vantorel: clips: clips/s0077.mp4: pictures of 4112x16 are too large to play (at most 4096 pixels on a side and "
        "4096x2160 in all)" + builtin}},
      {"clip that is no video", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { std::ofstream(c / "s0077.mp4") << "not a movie"; }); }, 0,
       {"vantorel: clips: clips/s0077.mp4: not a video file (Invalid data found when processing input)" + builtin}},
      {"clip named after no clip", script_run({"--clips", "clips"}),
       [](const fs::path& d) { clip_folder(d, [](const fs::path& c) { std::ofstream(c / "s9999.mp4") << "x"; }); }, 0,
       {"vantorel: clips: clips/s9999.mp4 is named after no clip; it is not used"}},
  };
  std::random_device rd;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new folder, so a store, pipe or link made for one cannot change the outcome
    // of the next.
    const fs::path dir = fs::temp_directory_path() / ("vantorel-bad-input-" + std::to_string(rd()));
    fs::create_directories(dir);
    // Through the editor to the preview of row 75, whose clip the clip folders replace.
    std::ofstream(dir / "s.txt") << "click StartBut\nframes 4\nadd 75 L\nwait 1\nexpect-scene SelectMovie\n";
    // Has to come before the program starts, and before the paths below are used: the store that a
    // case wants held open is made here.
    c.setup(dir);
    // A copy, because the case is const and its paths are still relative to a folder that did not
    // exist when the table was built.
    vantorel::testing::Surroundings around = c.around;
    // Turns data/preferences.sqlite into a path inside this case's folder; the descriptor number
    // stays as the case gave it, such as the 4 that --progress-fd 4 names.
    for (auto& [fd, path] : around.open_files) path = dir / path;
    Process p(VANTOREL_BIN, c.args, dir, dir / "out.txt", dir / "err.txt", around);
    ASSERT_TRUE(p.started());
    // The time limit is part of the test: a program that waits on a pipe or reads a device without
    // end fails its case and does not hold up the whole run. The program's own messages are
    // printed if the status differs.
    EXPECT_EQ(p.wait_exit(60s), c.status) << read_text(dir / "err.txt");
    const std::string err = read_text(dir / "err.txt");
    // The added newline makes the message reach the end of its line, so extra words after it fail
    // the case. Other lines may stand around it, and a case with nothing in `says` leaves the
    // output unchecked here.
    for (const std::string& line : c.says) EXPECT_NE(err.find(line + "\n"), std::string::npos) << err;
    if (c.status != 0) {
      EXPECT_EQ(err.find("usage:"), std::string::npos) << "the message, not the whole usage";
    }
    // Stores belong in the data folder. One in the working folder would mean that an empty or
    // refused --data-dir had been taken for the current folder.
    EXPECT_FALSE(fs::exists(dir / "preferences.sqlite")) << "nothing is stored in the working folder";
    // Holds for script runs too, which never ask for m.mp4, so it needs no condition.
    EXPECT_FALSE(fs::exists(dir / "m.mp4")) << "no movie from a refused render";
    // Runs while the folder is still there; the --progress-fd cases use it to compare the store's
    // bytes with the ones they wrote.
    c.after(dir);
    fs::remove_all(dir);
  }
}

// A data folder that cannot be written is used as it is (the README: the store opens read-only,
// the editor says that saves cannot be kept): the run goes on and nothing in the folder changes.
// As root only a read-only mount keeps a folder from being written.
TEST(BadInput, AnUnwritableDataFolderOpensReadOnly) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("vantorel-bad-input-" + std::to_string(rd()));
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // A real database with one row, not an empty file, so the program has a store to open and the
  // test has contents to compare.
  vantorel::testing::run_sql((data / "preferences.sqlite").string(),
                             std::string(vantorel::testing::prefs_table()) + "INSERT INTO prefs VALUES ('clips_1_length', 0, 0, NULL);");
  // Taken before the folder is locked and the program runs, as the state that must come out
  // unchanged.
  const std::string store = read_text(data / "preferences.sqlite");
  // Remembers how the folder was locked, since a mount and changed permissions are undone in
  // different ways at the end.
  bool mounted = false;
  // Root may write regardless of permission bits, so taking away write permission would prove
  // nothing there.
  if (::geteuid() == 0) {
    // Binds the folder onto itself, which gives it a mount of its own that can be made read-only
    // without touching the file system around it.
    mounted = ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0;
    // Read-only takes a second call, because Linux ignores MS_RDONLY when a bind mount is first
    // made. If this call fails, the writable mount is taken off again and the test counts as
    // having no mount.
    if (mounted && ::mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      ::umount(data.c_str());
      mounted = false;
    }
    if (!mounted) {
      // GTEST_SKIP returns from the test, so the folder has to go first. Root without the right to
      // mount, as in many containers, ends up here.
      fs::remove_all(dir);
      GTEST_SKIP() << "running as root, and no read-only mount can be made here";
    }
  } else {
    // Execute permission stays so that files inside can still be opened by name; without write
    // permission nothing can be created, renamed or deleted in the folder. The store file keeps
    // its own permissions.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  }
  // The script and the two output files lie beside the data folder, not in it, so they can still
  // be written.
  std::ofstream(dir / "s.txt") << "click StartBut\nframes 4\nadd 75 L\nwait 1\nexpect-scene SelectMovie\n";
  {
    // The inner block ends the Process object before the folder is compared and unlocked.
    Process p(VANTOREL_BIN, script_run({}), dir, dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(p.started());
    // Being unable to save is no reason to stop: the script must run through to its last check and
    // the program must exit with 0.
    EXPECT_EQ(p.wait_exit(60s), 0) << read_text(dir / "err.txt");
  }
  // Compares the whole file, so a change in the database header would show as well as one in the
  // rows.
  EXPECT_EQ(read_text(data / "preferences.sqlite"), store);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(data)) files.push_back(e.path().filename().string());
  // The store must be the only entry: a journal left by SQLite or a newly written settings file
  // would appear in this list.
  EXPECT_EQ(files, std::vector<std::string>{"preferences.sqlite"});
  // Comes before remove_all, which can neither delete a folder that is a mount point nor remove
  // entries from one without write permission.
  if (mounted) ::umount(data.c_str());
  else fs::permissions(data, fs::perms::owner_all);
  fs::remove_all(dir);
}

}  // namespace
