#include "render_command.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "piece_budget.h"
#include "editor/select_bt.h"
#include "player/video_play_sys_1.h"
#include "media/mp4_writer.h"
#include "scene/audio_mixer.h"
#include "scene/claimed_folder.h"
#include "scene/widgets.h"
#include "scene/frame_capture.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"
#include "storage/load_bt.h"
#include "storage/save_system.h"
#include "storage/working_copy.h"
#include "script_runner.h"
#include "stop_signal.h"
#include "video_sink_adapter.h"

namespace vantorel::app {

namespace {

const char* kUsage =
    "usage: vantorel render (--slot N | --demo [--frames N]) --out FILE [--format mp4|gif]\n"
    "                       [--resolution WxH] [--jobs N] [--data-dir DIR] [--clips DIR]\n"
    "                       [--music FILE] [--lang ja|en] [--effects on|off]\n"
    "  Plays a saved movie (slot 1, 2 or 3) or a built-in demo movie through the player\n"
    "  and writes the movie alone, over its background, to FILE.\n"
    "  --format mp4     H.264 + AAC with the music and the clips' sound effects, 30 pictures a\n"
    "                   second (the default)\n"
    "  --format gif     an animated GIF that loops: 15 pictures a second, one palette, no sound\n"
    "  --resolution WxH even sizes up to 3840x2160, e.g. 640x360, 1280x720, 1920x1080\n"
    "                   (default 1280x720 for MP4, 480x270 for GIF)\n"
    "  --effects on|off the clips' sound effects (default: settings.json, else on)\n"
    "  --frames N repeats the demo's actions until the timeline holds N frames (at most 88).\n"
    "  --jobs N         draws and encodes an MP4 in N pieces side by side (1 to 32; default:\n"
    "                   one piece for every three cores, at most 8) and joins them without\n"
    "                   encoding them again; never more pieces than cores, nor than the\n"
    "                   memory available holds (said when a request is lowered); a GIF is\n"
    "                   drawn in one piece\n"
    "  --music FILE     your own audio file (MP3, OGG, FLAC, WAV, M4A...) as the music\n";

constexpr int kMaxJobs = 32;
// A piece shorter than this many timeline frames is not worth a process of its own.
constexpr long kMinPieceFrames = 3;
// The slot of the copied data folder that hands the movie to the pieces.
constexpr int kPieceSlot = 1;

// A short fight: an entrance, words, an exchange of blows, magic and an ending.
const char* const kDemo[] = {"add 143 L", "add 222 L", "add 75 L",  "add 78 R", "add 28 L",
                             "add 1 R",   "add 409 L", "type Is that all you've got?", "key Return",
                             "add 415 R", "add 204 L", "add 59 R",  "add 37 L"};

// Set for pieces drawn for another render: their progress goes to the parent, not the terminal.
int g_progress_fd = -1;

// The bar on the terminal, and what the export window reads: "frame D/T" while the movie is
// drawn, then "GIF picture D/T" while a GIF's pictures are written with its palette.
void progress(const char* what, long done, long total) {
  if (g_progress_fd >= 0) return;
  const long width = 30;
  const int filled = int(total > 0 ? done * width / total : width);
  const bool failed = std::fprintf(stderr, "\r[%.*s%.*s] %s %ld/%ld", filled, "##############################",
                                   int(width) - filled, "..............................", what, done, total) < 0;
  // Whoever read the progress is gone (the app that started this render was killed): stop and
  // clean up, as for a stop signal.
  if (failed && errno == EPIPE) stop_for(SIGPIPE);
  std::fflush(stderr);
}
void progress(int done, int total) { progress("frame", done, total); }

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
// or fails leaves no half-written movie, and an older FILE stays as it was; one that is killed
// leaves it noted in its work folder, for the next start to remove.
class PartFile {
 public:
  explicit PartFile(std::string out) : out_(std::move(out)), part_(out_ + ".part") {}
  ~PartFile() {
    std::error_code ec;
    if (!kept_) fs::remove(part_, ec);
  }
  // Makes the (empty) file and notes it in `work`. False with a message.
  bool make(scene::ClaimedFolder& work, std::string& error) {
    if (!std::ofstream(part_)) {
      error = "cannot write " + part_;
      return false;
    }
    return work.note_file(part_, error);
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

// A folder of our own (the pieces' files, the note of the movie's .part), gone with this object
// or, when the render is killed, at the next start.
bool make_work_folder(scene::ClaimedFolder& work, std::string& error) {
  std::error_code ec;
  return work.make(fs::temp_directory_path(ec).string(), kRenderWorkPrefix, error);
}

int stopped() {
  std::fprintf(stderr, "\nvantorel render: stopped by %s; no movie was written\n", stop_signal_name());
  return stop_exit_status();
}


// Everything one render is asked for.
struct RenderJob {
  Options o;
  int slot = 0;
  bool demo = false;
  int demo_frames = 0;
  std::string out;
  int w = 1280, h = 720;
  bool gif = false;
  int jobs = 0;     // pieces side by side; 0 until chosen
  int threads = 0;  // encoder threads of each piece; 0 until chosen
  // A piece of another render: pictures first .. end-1 without sound, into `out` as it is.
  bool piece = false;
  long first = 0, end = 0;
};

// The movie the editor is to play: the demo's actions, or a saved slot. 0, or an exit status.
int build_movie(App& app, const RenderJob& job) {
  std::string error;
  scene::Engine& e = app.engine();
  // The flag's music wins over the one a slot or the demo chooses.
  const std::optional<std::string> own_music = editor::SelectBt::BgmFile;
  if (job.demo) {
    ScriptRunner runner(app);
    // Once through the demo, then again while more frames are wanted.
    for (int pass = 0; pass == 0 || (editor::FrameStrip::of(app.engine()).button_count < job.demo_frames && editor::FrameStrip::of(app.engine()).free_places > 0); ++pass)
      for (const char* line : kDemo) {
        if (stop_signal()) return stopped();
        if (pass > 0 && (editor::FrameStrip::of(app.engine()).button_count >= job.demo_frames || editor::FrameStrip::of(app.engine()).free_places == 0)) break;
        if (pass > 0 && std::string(line).rfind("add 409", 0) == 0) continue;  // one speech window is enough
        if (pass > 0 && (std::string(line).rfind("type ", 0) == 0 || std::string(line) == "key Return")) continue;
        if (!runner.run_line(line, error)) {
          if (stop_signal()) return stopped();
          std::fprintf(stderr, "vantorel render: building the demo failed at \"%s\": %s\n", line, error.c_str());
          return 1;
        }
      }
    editor::Movie::of(e).set_music(0);
    app.step();
  } else {
    auto* load = scene::component_on<storage::LoadBt>(e, "LoadManager", "vantorel render");
    if (!load) {
      std::fprintf(stderr, "vantorel render: cannot load slot %d\n", job.slot);
      return 1;
    }
    load->LoadClick(job.slot);
    for (int i = 0; i < 3; ++i) app.step();
    if (stop_signal()) return stopped();
    if (editor::FrameStrip::of(app.engine()).button_count == 0) {
      std::fprintf(stderr, "vantorel render: slot %d holds no movie (data folder %s)\n", job.slot, app.data_dir().c_str());
      return 1;
    }
  }
  if (job.o.music_file) editor::SelectBt::BgmFile = own_music;
  if (const auto& file = editor::SelectBt::BgmFile; file && !job.o.music_file && !job.piece) {
    // A slot's own music that is gone or spoiled: said here too, as the player's notice is not.
    std::string why;
    if (!e.resources().load_audio_file(*file, why))
      std::fprintf(stderr, "vantorel render: the slot's music cannot play (%s); the movie is written without it\n", why.c_str());
  }
  return 0;
}

// Whether the movie has sound: the clips' effects, or music that plays (its own file when it
// names one, else a chosen track).
bool has_sound(scene::Engine& e) {
  std::string why;
  const bool music = editor::SelectBt::BgmFile ? e.resources().load_audio_file(*editor::SelectBt::BgmFile, why) != nullptr
                                               : editor::Movie::of(e).music() >= 0;
  return music || e.mixer().effects_on();
}

// Each picture holds the movie alone, no buttons, marks, ads or notices; none is taken before
// the player shows it.
void movie_pictures_only(scene::Engine& e, scene::FrameCapture& capture) {
  capture.set_picture([&e] { return e.scene_name() == "PlayMovie"; },
                      [&e](scene::Renderer& r) { return player::draw_movie_picture(e, r); });
}

// Starts the app and builds or loads the movie. 0, or an exit status.
int start_with_movie(App& app, const RenderJob& job, bool silent = false) {
  std::string error;
  if (!app.init(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // A render builds or loads its own movie: the user's working copy stays as it is.
  storage::leave_working_copy_alone(app.engine());
  // A piece's sound is never used (the whole movie's is made once): neither made nor mixed.
  if (job.piece || silent) app.engine().mixer().set_silent(true);
  app.step();
  app.step();
  return build_movie(app, job);
}

// Plays the movie into `capture` until the player hands back to the editor. A piece keeps the
// pictures from the start of its first timeline frame up to the start of the frame after its
// last, and stops there: the next piece starts at that very picture. 0, or an exit status.
int play(App& app, scene::FrameCapture& capture, const RenderJob* piece, bool quiet = false) {
  std::string error;
  scene::Engine& e = app.engine();
  const int total = editor::FrameStrip::of(app.engine()).button_count;
  const int first = piece ? int(piece->first) : 0;
  const int end = piece ? int(piece->end) : total;
  bool keeping = first == 0;
  if (!keeping) capture.keep_pictures(LONG_MAX, -1);
  if (!press_object(app, "PlayButton", error)) {
    if (stop_signal()) return stopped();
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // Until the player hands back to the editor (bounded: 88 clips of at most a few seconds), or
  // a stop signal comes.
  int shown = -1, told = 0;
  bool reached_end = false;
  for (long i = 0; i < 60L * 60 * 20 && e.scene_name() == "PlayMovie" && !stop_signal(); ++i) {
    int started = 0;  // timeline frames whose clip has started
    if (scene::Object* p = e.find_with_tag("PlayRimg"))
      if (auto* m = p->get_component<player::VideoPlay_Sys_1>()) started = m->Play_Count1;
    if (!keeping && started > first) {
      capture.keep_pictures(capture.pictures(), -1);
      keeping = true;
    }
    if (end < total && started > end) {
      reached_end = true;
      break;
    }
    if (g_progress_fd >= 0 && keeping && started - first > told) {
      told = started - first;
      const std::string line = std::to_string(told) + "\n";
      if (::write(g_progress_fd, line.data(), line.size()) < 0) {
      }  // a parent that stopped listening does not stop the piece
    }
    if (!quiet && started != shown) progress(shown = started, total);
    app.step();
  }
  if (stop_signal()) {
    // The part file goes with its owner; finishing it first lets the encoder thread end cleanly.
    capture.stop(error);
    return stopped();
  }
  if (end < total && !reached_end) {
    std::fprintf(stderr, "vantorel render: the movie ended before frame %d, the end of this piece\n", end + 1);
    return 1;
  }
  if (quiet) return 0;
  progress(total, total);
  if (g_progress_fd < 0) std::fprintf(stderr, "\n");
  return 0;
}

// Draws and encodes the whole movie in this process (one piece, or a piece of another render).
int render_here(const RenderJob& job) {
  std::string error;
  App app(job.o);
  if (int status = start_with_movie(app, job)) return status;
  scene::Engine& e = app.engine();
  // The clips play into pictures of the offered size nearest the video's.
  editor::SelectBt::TexWidth_Num = job.w <= 320 ? 320 : job.w <= 640 ? 640 : job.w <= 1280 ? 1280 : 1920;
  editor::SelectBt::TexHeight_Num = job.w <= 320 ? 180 : job.w <= 640 ? 360 : job.w <= 1280 ? 720 : 1080;

  // Draw at the video's size: the pixels that are thrown away cost nothing.
  e.renderer()->set_output_size(job.w, job.h);
  // Declared before the part file, so that it goes after it.
  scene::ClaimedFolder work;
  std::unique_ptr<PartFile> part;
  if (!job.piece) {
    part = std::make_unique<PartFile>(job.out);
    if (!make_work_folder(work, error) || !part->make(work, error)) {
      std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
      return 1;
    }
  }
  media::Mp4Settings settings;
  settings.encoder_threads = job.threads;
  settings.index_first = !job.piece;
  // A few pictures between drawing and encoding are enough to keep both busy.
  auto gif_progress = [](std::int64_t written, std::int64_t all) {
    progress("GIF picture", long(written), long(all));
    if (written == all && g_progress_fd < 0) std::fprintf(stderr, "\n");
  };
  scene::FrameCapture capture(e, job.gif ? gif_sink(gif_progress) : mp4_sink(settings, 3));
  movie_pictures_only(e, capture);
  const bool sound = !job.piece && !job.gif && has_sound(e);
  if (!capture.start(part ? part->path() : job.out, job.w, job.h, sound, error)) {
    // The writer's message names the file it tried.
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  if (int status = play(app, capture, job.piece ? &job : nullptr)) return status;
  if (!capture.stop(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  if (job.piece) return 0;
  if (!part->keep(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // A GIF keeps every other picture.
  std::fprintf(stderr, "vantorel render: wrote %s (%ld pictures, %.1f s)\n", job.out.c_str(),
               job.gif ? (capture.pictures() + 1) / 2 : capture.pictures(), capture.pictures() / 30.0);
  return 0;
}

// Keeps the sound of a movie played without drawing it.
class SoundTrack : public scene::VideoSink {
 public:
  explicit SoundTrack(std::vector<std::int16_t>& pcm) : pcm_(pcm) {}
  bool open(const std::string&, int, int, int, bool, std::string&) override { return true; }
  bool add_video(const std::uint32_t*, int) override { return true; }
  bool add_audio(const std::int16_t* s, int frames) override {
    pcm_.insert(pcm_.end(), s, s + std::size_t(frames) * 2);
    return true;
  }
  bool finish(std::string&) override { return true; }

 private:
  std::vector<std::int16_t>& pcm_;
};

// The saved state a piece starts from: the data folder's files, copied, so that no two
// processes write the same files. Recordings are left behind.
bool copy_data(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) {
    error = "cannot make " + to.string() + ": " + ec.message();
    return false;
  }
  if (!fs::is_directory(from, ec)) return true;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().filename() == scene::ClaimedFolder::kMark) continue;
    const std::string ext = entry.path().extension().string();
    if (ext == ".mp4" || ext == ".part") continue;
    fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "cannot copy " + entry.path().string() + " to " + to.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

struct Piece {
  long first = 0, end = 0;
  fs::path file, log;
  pid_t pid = -1;
  int progress_fd = -1;
  long done = 0;
  std::string pending;
  int status = -1;
  double seconds = 0;  // when it ended, from the start of the render
};

// The timeline frames where the pieces start. Each piece also plays through the frames before
// its own without drawing them, at about `preroll` of the cost of a drawn and encoded frame, so
// later pieces are shorter and all end at about the same time. Each has kMinPieceFrames or more.
std::vector<long> piece_starts(long frames, int n, double preroll) {
  std::vector<double> f(std::size_t(n), 0.0);
  double sum = 0;
  for (int k = 0; k < n; ++k) {
    if (k > 0) f[k] = f[k - 1] + 1 - preroll * f[k - 1];
    sum += 1 - preroll * f[k];
  }
  const double c = double(frames) / sum;
  std::vector<long> starts{0};
  for (int k = 1; k < n; ++k)
    starts.push_back(std::clamp(std::lround(c * f[k]), starts.back() + kMinPieceFrames, frames - kMinPieceFrames * (n - k)));
  return starts;
}

std::string self_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

void end_pieces(std::vector<Piece>& pieces) {
  for (Piece& p : pieces)
    if (p.pid > 0 && p.status < 0) ::kill(p.pid, SIGTERM);
  for (Piece& p : pieces)
    if (p.pid > 0 && p.status < 0) {
      int st = 0;
      ::waitpid(p.pid, &st, 0);
      p.status = 1;
    }
}

std::string last_line_of(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) {
    // Progress bars end in carriage returns, not lines.
    if (auto r = line.rfind('\r'); r != std::string::npos) line = line.substr(r + 1);
    if (!line.empty()) last = line;
  }
  return last;
}

// Starts one piece: this program again, rendering only its pictures, its progress on fd 3. It
// keeps the work folder's lock open on fd 4: the folder stays claimed while any piece lives.
bool start_piece(const RenderJob& job, Piece& piece, const fs::path& data, int index, int lock_fd, std::string& error) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // Above 3, so that the child's fd 3 is always a fresh copy.
  const int write_end = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
  ::close(fds[1]);
  piece.progress_fd = fds[0];
  ::fcntl(piece.progress_fd, F_SETFL, O_NONBLOCK);
  std::vector<std::string> args = {"vantorel", "render"};
  if (job.demo) {
    args.push_back("--demo");
    if (job.demo_frames > 0) {
      args.push_back("--frames");
      args.push_back(std::to_string(job.demo_frames));
    }
  } else {
    args.push_back("--slot");
    args.push_back(std::to_string(job.slot));
  }
  for (const std::string& a : {std::string("--out"), piece.file.string(), std::string("--resolution"),
                               std::to_string(job.w) + "x" + std::to_string(job.h), std::string("--data-dir"), data.string(),
                               std::string("--lang"), job.o.lang ? *job.o.lang : std::string("en"), std::string("--piece"),
                               std::to_string(piece.first) + "-" + std::to_string(piece.end), std::string("--threads"),
                               std::to_string(job.threads), std::string("--progress-fd"), std::string("3")})
    args.push_back(a);
  // Whatever else the render was given; the slot's own keys come with the copied data.
  if (job.o.clips_dir) {
    args.push_back("--clips");
    args.push_back(*job.o.clips_dir);
  }
  if (job.o.music_file) {
    args.push_back("--music");
    args.push_back(*job.o.music_file);
  }
  if (job.o.effects) {
    args.push_back("--effects");
    args.push_back(*job.o.effects ? "on" : "off");
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, piece.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The lock first: it may be fd 3 here.
  posix_spawn_file_actions_adddup2(&actions, lock_fd, 4);
  posix_spawn_file_actions_adddup2(&actions, write_end, 3);
  const std::string exe = self_path();
  const int ret = exe.empty() ? ENOENT : ::posix_spawn(&piece.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(write_end);
  if (ret != 0) {
    piece.pid = -1;
    error = "cannot start piece " + std::to_string(index + 1) + " (" + (exe.empty() ? "/proc/self/exe" : exe) + "): " + std::strerror(ret);
    return false;
  }
  return true;
}

void read_progress(Piece& p) {
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(p.progress_fd, buf, sizeof buf);
    if (n <= 0) return;
    p.pending.append(buf, std::size_t(n));
    for (std::size_t nl; (nl = p.pending.find('\n')) != std::string::npos;) {
      p.done = std::atol(p.pending.substr(0, nl).c_str());
      p.pending.erase(0, nl + 1);
    }
  }
}

// The movie in pieces side by side, one process each, split at timeline frames; meanwhile this
// process plays the movie once without drawing it, for its sound and its length. The pieces'
// pictures are joined as they were encoded and the sound is encoded once for the whole movie,
// so nothing changes at a join.
int render_in_pieces(RenderJob job) {
  std::string error;
  const auto t0 = std::chrono::steady_clock::now();
  auto since = [&](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  };
  scene::ClaimedFolder work;
  if (!make_work_folder(work, error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  const fs::path work_path = work.path();
  const fs::path data = work_path / "data";
  // Copied before this process starts its own app, which may write to its data folder.
  if (!copy_data(job.o.data_dir ? fs::path(*job.o.data_dir) : fs::path(default_data_dir()), data, error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  // Gone once the sound is made: the pieces have their own, and this one's memory is theirs.
  auto app = std::make_unique<App>(job.o);
  // Built without sound, so that the pieces start sooner: the editor's previews would make
  // each clip's sound on the way. The sound is made where it is used, in the listen below.
  if (int status = start_with_movie(*app, job, true)) return status;
  const int frames = editor::FrameStrip::of(app->engine()).button_count;
  const bool sound = has_sound(app->engine());
  const int n = int(std::clamp<long>(frames / kMinPieceFrames, 1, job.jobs));
  // The pieces play the very movie built here, from a slot of the copied data: it loads at once,
  // where building the demo again would cost each piece most of a second.
  RenderJob piece_job = job;
  piece_job.demo = false;
  piece_job.slot = kPieceSlot;
  {
    auto* save = scene::component_on<storage::SaveSystem>(app->engine(), "SaveManager", "vantorel render");
    scene::Preferences copy((data / "preferences.sqlite").string(), &app->engine().log());
    if (!save || !save->copy_movie_to(copy, kPieceSlot) || copy.in_memory()) {
      std::fprintf(stderr, "vantorel render: cannot hand the movie to the pieces in %s\n", data.c_str());
      return 1;
    }
  }
  // Playing on without drawing costs a small part of drawing and encoding.
  const std::vector<long> starts = piece_starts(frames, n, 0.05);

  // The movie file is under way from here (its .part name until it is whole).
  PartFile part(job.out);
  if (!part.make(work, error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  std::vector<Piece> pieces(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    Piece& p = pieces[k];
    p.first = starts[k];
    p.end = k + 1 < n ? starts[k + 1] : frames;
    p.file = work_path / ("piece-" + std::to_string(k + 1) + ".mp4");
    p.log = work_path / ("piece-" + std::to_string(k + 1) + ".log");
    const fs::path own = work_path / ("data-" + std::to_string(k + 1));
    if (!copy_data(data, own, error) || !start_piece(piece_job, p, own, k, work.lock_fd(), error)) {
      std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
      end_pieces(pieces);
      return 1;
    }
  }

  // Meanwhile: the sound and the number of pictures, the clips keeping time without drawing.
  app->engine().mixer().set_silent(false);
  std::vector<std::int16_t> pcm;
  long pictures = 0;
  {
    scene::FrameCapture listen(app->engine(), std::make_unique<SoundTrack>(pcm));
    listen.sound_only(true);
    // Counted as the pieces count theirs: from the player's first picture.
    movie_pictures_only(app->engine(), listen);
    if (!listen.start("", job.w, job.h, sound, error)) {
      std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
      end_pieces(pieces);
      return 1;
    }
    if (int status = play(*app, listen, nullptr, true)) {
      end_pieces(pieces);
      return status;
    }
    listen.stop(error);
    pictures = listen.pictures();
  }
  app.reset();
  ::malloc_trim(0);  // hand the freed memory back now, while the pieces need it
  const double listen_seconds = since(t0);
  // The sound is encoded once, for the whole movie, while the pieces are drawn.
  const fs::path sound_file = work_path / "sound.mp4";
  std::string sound_error;
  std::thread encode_sound;
  if (sound && !pcm.empty())
    encode_sound = std::thread([&] {
      media::Mp4Writer w;
      if (w.open_sound_only(sound_file.string(), sound_error)) {
        w.add_audio(pcm.data(), int(pcm.size() / 2));
        w.finish(sound_error);
      }
    });
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join_sound{encode_sound};

  // Until every piece has ended; the first failure ends the others.
  int shown = -1;
  for (;;) {
    long done = 0;
    int running = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      Piece& p = pieces[k];
      read_progress(p);
      if (p.status < 0) {
        int st = 0;
        if (::waitpid(p.pid, &st, WNOHANG) == p.pid) {
          p.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
          if (p.status == 0) p.done = p.end - p.first;
          p.seconds = since(t0);
        } else {
          ++running;
        }
      }
      if (p.status > 0 && !stop_signal()) {
        std::string why = last_line_of(p.log);
        std::fprintf(stderr, "\nvantorel render: piece %zu of %d (frames %ld to %ld) failed: %s\n", k + 1, n, p.first + 1,
                     p.end, why.empty() ? ("exit status " + std::to_string(p.status)).c_str() : why.c_str());
        end_pieces(pieces);
        return 1;
      }
      done += std::min(p.done, p.end - p.first);
    }
    if (stop_signal()) {
      end_pieces(pieces);
      return stopped();
    }
    // Every frame number in turn, as the bar of one piece shows them.
    for (const int f = int(done); shown < f;) progress(++shown, frames);
    if (running == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (Piece& p : pieces) ::close(p.progress_fd);
  std::fprintf(stderr, "\n");
  const auto t1 = std::chrono::steady_clock::now();

  if (encode_sound.joinable()) encode_sound.join();
  if (!sound_error.empty()) {
    std::fprintf(stderr, "vantorel render: %s\n", sound_error.c_str());
    return 1;
  }
  media::Mp4Writer writer;
  const std::string sound_piece = sound && !pcm.empty() ? sound_file.string() : "";
  if (!writer.open_joined(part.path(), pieces[0].file.string(), sound_piece, error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  std::string joins_text;  // the picture each piece starts at
  if (sound_piece.empty() || writer.append_sound_of(sound_piece))
    for (const Piece& p : pieces) {
      joins_text += (joins_text.empty() ? "" : ", ") + std::to_string(writer.video_frames());
      if (!writer.append_video_of(p.file.string())) break;
    }
  if (!writer.finish(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  if (writer.video_frames() != pictures) {
    std::fprintf(stderr, "vantorel render: the pieces hold %lld pictures, the movie %ld; nothing was written\n",
                 static_cast<long long>(writer.video_frames()), pictures);
    return 1;
  }
  if (!part.keep(error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 1;
  }
  std::string starts_text;
  for (long st : starts) starts_text += (starts_text.empty() ? "" : ", ") + std::to_string(st + 1);
  std::string ends_text;
  for (const Piece& p : pieces) {
    char t[32];
    std::snprintf(t, sizeof t, "%s%.1f", ends_text.empty() ? "" : ", ", p.seconds);
    ends_text += t;
  }
  std::fprintf(stderr,
               "vantorel render: wrote %s (%ld pictures, %.1f s; %d pieces side by side from frames %s, pictures %s; "
               "sound and length after %.1f s, pieces drawn after %s s, joined in %.1f s)\n",
               job.out.c_str(), pictures, pictures / 30.0, n, starts_text.c_str(), joins_text.c_str(), listen_seconds, ends_text.c_str(), since(t1));
  return 0;
}

}  // namespace

const char* render_usage() { return kUsage; }

int run_render(int argc, char** argv) {
  // Every picture goes through buffers of a megabyte or more: keep them in the heap rather than
  // mapping fresh pages for each one.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Each thread that allocates (encoder, decoders, sound) would otherwise get a heap of its own
  // that keeps its freed pages: two heaps hold a render's memory with less left over.
  mallopt(M_ARENA_MAX, 2);
  // A write to a reader that is gone (the app that started this render) fails instead of
  // killing the render before it removes its unfinished movie.
  ::signal(SIGPIPE, SIG_IGN);
  RenderJob job;
  Options& o = job.o;
  o.headless = true;
  o.lang = "en";
  o.first_scene = "SelectMovie";
  bool jobs_given = false, sized = false;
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
      job.demo = true;
    } else if (a == "--slot") {
      if (!value(v)) return 2;
      if (v != "1" && v != "2" && v != "3") {
        std::fprintf(stderr, "vantorel render: --slot is 1, 2 or 3, not \"%s\"\n", v.c_str());
        return 2;
      }
      job.slot = std::stoi(v);
    } else if (a == "--frames") {
      if (!value(v)) return 2;
      std::uint64_t n = 0;
      if (!parse_whole_number(v, 88, n) || n < 1) {
        std::fprintf(stderr, "vantorel render: --frames is 1 to 88, not \"%s\"\n", v.c_str());
        return 2;
      }
      job.demo_frames = int(n);
    } else if (a == "--jobs") {
      if (!value(v)) return 2;
      std::uint64_t n = 0;
      if (!parse_whole_number(v, kMaxJobs, n) || n < 1) {
        std::fprintf(stderr, "vantorel render: --jobs is a whole number from 1 to %d, not \"%s\"\n", kMaxJobs, v.c_str());
        return 2;
      }
      job.jobs = int(n);
      jobs_given = true;
    } else if (a == "--piece" || a == "--threads" || a == "--progress-fd") {
      // Between a render and the pieces it starts; not for people.
      if (!value(v)) return 2;
      std::uint64_t x = 0, y = 0;
      const auto dash = v.find('-');
      if (a == "--piece" ? dash == std::string::npos || !parse_whole_number(v.substr(0, dash), LONG_MAX, x) ||
                               !parse_whole_number(v.substr(dash + 1), LONG_MAX, y) || y <= x
                         : !parse_whole_number(v, 1024, x)) {
        std::fprintf(stderr, "vantorel render: bad %s \"%s\"\n", a.c_str(), v.c_str());
        return 2;
      }
      if (a == "--piece") {
        job.piece = true;
        job.first = long(x);
        job.end = long(y);
      } else if (a == "--threads") {
        job.threads = int(x);
      } else {
        g_progress_fd = int(x);
      }
    } else if (a == "--out") {
      if (!value(job.out)) return 2;
    } else if (a == "--format") {
      if (!value(v)) return 2;
      if (v != "mp4" && v != "gif") {
        std::fprintf(stderr, "vantorel render: --format is mp4 or gif, not \"%s\"\n", v.c_str());
        return 2;
      }
      job.gif = v == "gif";
    } else if (a == "--resolution") {
      if (!value(v)) return 2;
      const auto x = v.find('x');
      std::uint64_t vw = 0, vh = 0;
      if (x == std::string::npos || !parse_whole_number(v.substr(0, x), 3840, vw) ||
          !parse_whole_number(v.substr(x + 1), 2160, vh) || vw < 16 || vh < 16 || vw % 2 || vh % 2) {
        std::fprintf(stderr, "vantorel render: --resolution needs even WxH between 16x16 and 3840x2160, not \"%s\"\n", v.c_str());
        return 2;
      }
      job.w = int(vw);
      job.h = int(vh);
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
  if (job.demo == (job.slot != 0) || job.out.empty()) {
    std::fprintf(stderr, "vantorel render: give --demo or --slot N, and --out FILE\n%s", kUsage);
    return 2;
  }
  if (job.gif && !sized) {
    job.w = 480;
    job.h = 270;
  }
  std::string error;
  // The data folder first: it is made when missing, and --out must not name it.
  if (!check_option_paths(o, error)) {
    std::fprintf(stderr, "vantorel render: %s\n", error.c_str());
    return 2;
  }
  if (std::string why = unusable_out(job.out); !why.empty()) {
    std::fprintf(stderr, "vantorel render: --out %s%s\n", job.out.c_str(), why.c_str());
    return 2;
  }
  if (g_progress_fd >= 0) {
    // Only ever the write end of the pipe a render hands its piece: anything else open under that
    // number (a store, a log) must not be written into.
    struct stat st {};
    const int mode = ::fcntl(g_progress_fd, F_GETFL);
    if (!job.piece || ::fstat(g_progress_fd, &st) != 0 || !S_ISFIFO(st.st_mode) || mode < 0 || (mode & O_ACCMODE) != O_WRONLY) {
      std::fprintf(stderr,
                   "vantorel render: --progress-fd %d is not a pipe from the render that started this piece "
                   "(the flag is for render's own pieces)\n",
                   g_progress_fd);
      return 2;
    }
  }
  if (job.piece) {
    // A piece goes when the render that started it goes, even when that one is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() == 1) {
      std::fprintf(stderr, "vantorel render: the render this piece was for has ended\n");
      return 1;
    }
  }
  const int cores = media::usable_cores();
  // x264 gains little past three threads a picture stream here; more streams use the rest.
  if (!jobs_given) job.jobs = std::clamp(cores / 3, 1, 8);
  // The GIF's one palette is made from all its pictures: it is drawn in one piece.
  if (job.gif) job.jobs = 1;
  if (!job.piece && job.jobs > 1) {
    const PieceBound bound = bound_pieces(job.jobs, cores, available_memory(), job.w, job.h);
    if (bound.pieces < job.jobs && jobs_given)
      std::fprintf(stderr, "vantorel render: --jobs %d lowered to %d: %s\n", job.jobs, bound.pieces, bound.why.c_str());
    job.jobs = bound.pieces;
  }
  // One encoder past four threads waits for the drawing and only holds more memory.
  if (job.threads == 0) job.threads = job.jobs == 1 ? std::min(cores, 4) : std::max(1, cores / job.jobs);
  if (job.piece || job.jobs == 1) return render_here(job);
  return render_in_pieces(job);
}

}  // namespace vantorel::app
