#pragma once
// Export from the editor: the window "ExportWin" (size, format, music, Export, Cancel, a
// progress bar) and the job behind it. The job copies the current movie into a slot of a
// temporary data folder and runs `vantorel render` on it as a child process, so the editor's
// own state is never touched and it stays responsive; progress comes from the child's output.
// The file goes to the gallery as Vantorel_<year>_<month>_<day>_<hour>_<minute>_<second>.mp4
// (or .gif), never over a file that exists. The job belongs to the engine, not the scene:
// playing the movie meanwhile does not stop it.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/child_process.h"
#include "scene/component.h"

namespace vantorel::scene {
class ChildProcess;
class ClaimedFolder;
class Engine;
}  // namespace vantorel::scene

namespace vantorel::storage {

// The sizes the window offers, by button (ExportRes1..3).
struct ExportSize {
  int width, height;
};
inline constexpr std::array<ExportSize, 3> kExportSizes{{{640, 360}, {1280, 720}, {1920, 1080}}};

// What the window has chosen: a size button (1 to 3) and the format.
struct ExportChoice {
  int size = 2;
  bool gif = false;
};

struct ExportSettings {
  std::string program;      // the vantorel program that renders
  std::string gallery_dir;  // where exported files go
  std::string work_dir;     // where the temporary data folders are made
  std::vector<std::string> extra_args;                       // given to every render (--clips DIR)
  std::vector<std::pair<std::string, std::string>> env;      // and its environment (the assets)
  std::function<std::tm()> local_time;                       // the clock of the file names (tests)
  // Less free room in the gallery than this is refused before anything starts: a short movie
  // at 1920x1080 takes about this much.
  std::uintmax_t min_free_bytes = 64ull << 20;
  // The choice the window starts with, and where a new one is kept (none: nowhere).
  ExportChoice choice;
  std::function<bool(const ExportChoice&, std::string& error)> keep_choice;
};

struct ExportRequest {
  int width = 1280, height = 720;
  bool gif = false;
  // One switch per kind of sound the movie has, each with its button in the window's Sound row
  // (today the music only; a GIF has no sound at all).
  bool music = true;
};

class ExportJob {
 public:
  enum class State { Idle, Running, Cancelling, Done, Failed, Cancelled };
  // What a running render does: draws the movie's frames, then (a GIF) writes its pictures.
  enum class Phase { Drawing, WritingGif };
  // The temporary data folders in ExportSettings::work_dir: <prefix>XXXXXX.
  static constexpr const char* kWorkPrefix = "export-";

  ExportJob(scene::Engine& engine, ExportSettings settings);
  ~ExportJob();
  static ExportJob* of(scene::Engine& engine);
  static void install(scene::Engine& engine, ExportSettings settings);

  // Starts an export of the movie as it is now; false with a message (nothing started).
  bool start(const ExportRequest& request, std::string& error);
  // Reads the child's progress and sees whether it ended (called every step).
  void poll();
  void cancel();
  // Cancels and waits for the child to end (app exit).
  void stop_now();
  bool busy() const { return state_ == State::Running || state_ == State::Cancelling; }
  State state() const { return state_; }
  Phase phase() const { return phase_; }
  // Progress in the phase: timeline frames drawn, or GIF pictures written, of `total()`.
  int done() const { return done_; }
  int total() const { return total_; }
  // Whether the export running (or last run) makes a GIF.
  bool gif() const { return gif_; }
  // How much of the whole export is done, 0 to 1, moving through every phase.
  float fraction() const;
  const std::string& file() const { return file_; }
  const std::string& message() const { return message_; }
  const ExportSettings& settings() const { return settings_; }
  // The window's choice changed: the next window starts with it, and it is kept for the next run.
  void remember(const ExportChoice& choice);
  // Where the next export of this kind would go (a name no file has).
  std::string next_file(bool gif) const;

 private:
  void finish_child(int status);
  void clean_up();

  scene::Engine& engine_;
  ExportSettings settings_;
  State state_ = State::Idle;
  std::unique_ptr<scene::ChildProcess> child_;
  std::unique_ptr<scene::ClaimedFolder> work_folder_;
  std::string file_, message_, output_;
  Phase phase_ = Phase::Drawing;
  int done_ = 0, total_ = 0;
  bool gif_ = false;
  int change_source_ = 0;
  int step_sub_ = -1;
};

// The file name of an export made at `t`.
std::string export_file_name(const std::tm& t, bool gif);

class ExportWin : public scene::Component {
 public:
  static constexpr const char* kType = "ExportWin";
  static constexpr int kBarWidth = 560;

  void on_start() override;
  void on_update() override;
  // While the job's state or progress differs from what the window shows.
  double next_change() const override;
  void on_destroyed() override;

  void ExportWinOpen();
  // Hides the window; an export that runs goes on.
  void ExportWinClose();
  void Res_Click(int num);  // 1: 640x360, 2: 1280x720, 3: 1920x1080
  void Fmt_Click(int num);  // 1: MP4, 2: GIF
  void Music_Click();
  void Export_Click();
  // Stops a running export, else closes the window.
  void Cancel_Click();
  void OpenFolder_Click();

  int Res_Num = 2;
  int Fmt_Num = 1;
  bool Music_Flg = true;

 private:
  void show_choices();
  void show_job();
  // Hands the window's choice to the job, which keeps it.
  void remember_choice();
  // Says so when the file manager could not be started for "Open folder".
  void watch_opening();
  void set_text(const std::string& path, const std::string& text);
  ExportJob::State shown_state_ = ExportJob::State::Idle;
  std::string shown_text_;
  int shown_done_ = -1;
  std::optional<bool> shown_busy_;
  std::string close_text_;  // the Cancel button's words while nothing runs
  scene::FolderOpening opening_;
};

// The question asked when the app's window is closed while an export runs ("ExportQuitWin", in
// the editor and in the player): stop the export and quit, or keep exporting.
class ExportQuit : public scene::Component {
 public:
  static constexpr const char* kType = "ExportQuit";
  void on_start() override;
  void QuitYes_Click();
  void QuitNo_Click();
};

}  // namespace vantorel::storage
