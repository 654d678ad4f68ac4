#include "storage/export_win.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/audio_mixer.h"
#include "scene/child_process.h"
#include "scene/claimed_folder.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/log.h"
#include "scene/preferences.h"
#include "scene/widgets.h"
#include "storage/save_system.h"
#include "storage/slots.h"
#include "ui/lang_change.h"
#include "ui/ui_util.h"

namespace vantorel::storage {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWho = "ExportWin";
constexpr scene::Vec2 kShown{0, 0}, kAway{0, 5000};
constexpr scene::Vec2 kQuitShown{0, 0}, kQuitAway{0, -5000};
// The slot used inside the temporary data folder, not one of the user's; the copy, the deleted
// music keys and the --slot argument must all use the same number.
constexpr int kSlot = 1;

bool ja() { return ui::LangChange::japanese(); }

// Wraps the job so that it can be stored as an engine service and found again by ExportJob::of.
struct JobService {
  std::unique_ptr<ExportJob> job;
};

// The render's last progress: "frame D/T" while it draws, "GIF picture D/T" while a GIF's
// pictures are written with the palette (which takes longer than the drawing).
bool last_progress(const std::string& text, ExportJob::Phase& phase, int& done, int& total) {
  const auto drawing = text.rfind("frame "), writing = text.rfind("GIF picture ");
  const bool gif = writing != std::string::npos && (drawing == std::string::npos || writing > drawing);
  if (!gif && drawing == std::string::npos) return false;
  int d = 0, t = 0;
  if (std::sscanf(text.c_str() + (gif ? writing : drawing), gif ? "GIF picture %d/%d" : "frame %d/%d", &d, &t) != 2) return false;
  phase = gif ? ExportJob::Phase::WritingGif : ExportJob::Phase::Drawing;
  done = d;
  total = t;
  return true;
}

// The render's own message for what went wrong: its last "vantorel render: ..." line.
std::string render_message(const std::string& text) {
  const std::string tag = "vantorel render: ";
  std::string found;
  std::size_t at = 0;
  while ((at = text.find(tag, at)) != std::string::npos) {
    const std::size_t end = text.find_first_of("\r\n", at);
    // The length leaves out the tag: with the tag at 10 and the line end at 40, its 17 characters
    // leave 13 for the message. Without a line end the rest of the text is taken.
    found = text.substr(at + tag.size(), end == std::string::npos ? std::string::npos : end - at - tag.size());
    at += tag.size();
  }
  return found;
}

}  // namespace

std::string export_file_name(const std::tm& t, bool gif) {
  // Zero-padded, so that the gallery sorted by name is sorted by time.
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d_%02d_%02d_%02d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
  return std::string("Vantorel_") + stamp + (gif ? ".gif" : ".mp4");
}

ExportJob::ExportJob(scene::Engine& engine, ExportSettings settings) : engine_(engine), settings_(std::move(settings)) {
  step_sub_ = engine_.step_finished.subscribe([this] { poll(); });
  // A running render is looked at every step.
  change_source_ = engine_.add_change_source([this] { return busy() ? 0.0 : scene::kNoChange; });
  // Closing the window while an export runs asks first (the export window holds the question).
  engine_.quit_guard = [this] {
    if (!busy()) return true;
    if (scene::Object* q = engine_.find("ExportQuitWin")) q->set_anchored_position(kQuitShown);
    else return true;
    return false;
  };
}

ExportJob::~ExportJob() {
  engine_.step_finished.unsubscribe(step_sub_);
  engine_.remove_change_source(change_source_);
  engine_.quit_guard = nullptr;
  stop_now();
}

ExportJob* ExportJob::of(scene::Engine& engine) {
  // Null when no job has been installed; callers check for it.
  auto* s = engine.service<JobService>();
  return s ? s->job.get() : nullptr;
}

void ExportJob::install(scene::Engine& engine, ExportSettings settings) {
  // The old job must go before the new one is made, because its destructor clears quit_guard and
  // would otherwise wipe the guard the new job has just set.
  engine.remove_service<JobService>();
  auto s = std::make_shared<JobService>();
  s->job = std::make_unique<ExportJob>(engine, std::move(settings));
  engine.set_service(std::move(s));
}

std::string ExportJob::next_file(bool gif) const {
  std::tm now{};
  if (settings_.local_time) {
    now = settings_.local_time();
  } else {
    std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  const std::string name = export_file_name(now, gif);
  const std::string stem = name.substr(0, name.size() - 4), ext = name.substr(name.size() - 4);
  std::error_code ec;
  // Two exports in one second, or a file of that name already there: the next free number.
  for (int n = 1;; ++n) {
    // The plain name is tried first, then "_2", "_3" and so on before the extension. A ".part"
    // file also counts as taken. The name is only looked up, not reserved.
    fs::path p = fs::path(settings_.gallery_dir) / (n == 1 ? name : stem + "_" + std::to_string(n) + ext);
    if (!fs::exists(p, ec) && !fs::exists(p.string() + ".part", ec)) return p.string();
  }
}

void ExportJob::remember(const ExportChoice& choice) {
  if (choice.size == settings_.choice.size && choice.gif == settings_.choice.gif) return;
  settings_.choice = choice;
  std::string error;
  if (settings_.keep_choice && !settings_.keep_choice(choice, error)) engine_.log().write("export: " + error);
}

bool ExportJob::start(const ExportRequest& r, std::string& error) {
  if (busy()) {
    error = ja() ? "書き出し中です" : "An export is already running";
    return false;
  }
  if (editor::FrameStrip::of(engine_).button_count == 0) {
    error = ja() ? "書き出すコマがありません。先にコマを追加してください" : "There is nothing to export yet: add a frame first";
    return false;
  }
  auto* save = scene::component_on<SaveSystem>(engine_, "SaveManager", kWho);
  if (!save) {
    error = "no SaveSystem on \"SaveManager\"";
    return false;
  }
  std::error_code ec;
  const fs::path gallery = settings_.gallery_dir;
  fs::create_directories(gallery, ec);
  if (!fs::is_directory(gallery, ec)) {
    error = (ja() ? "フォルダを作れません: " : "Cannot make the folder ") + gallery.string();
    return false;
  }
  if (::access(gallery.c_str(), W_OK | X_OK) != 0) {
    error = (ja() ? "フォルダに書き込めません: " : "Cannot write to the folder ") + gallery.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (auto space = fs::space(gallery, ec); !ec && space.available < settings_.min_free_bytes) {
    error = (ja() ? "空き容量が足りません: " : "Not enough free space in ") + gallery.string() + " (" +
            std::to_string(space.available >> 20) + " MB)";
    return false;
  }
  // The movie as it is now goes into a data folder of its own, as slot 1.
  fs::path work = settings_.work_dir.empty() ? fs::temp_directory_path(ec) : fs::path(settings_.work_dir);
  // Claimed for as long as this app lives: a later start removes it if the app is killed.
  work_folder_ = std::make_unique<scene::ClaimedFolder>();
  if (!work_folder_->make(work.string(), kWorkPrefix, error)) {
    work_folder_.reset();
    return false;
  }
  {
    scene::Preferences copy((fs::path(work_folder_->path()) / "preferences.sqlite").string(), &engine_.log());
    bool ok = save->copy_movie_to(copy, kSlot);
    if (ok && !r.music) ok = copy.delete_key(bgm_key(kSlot)) && copy.delete_key(music_file_key(kSlot));
    if (!ok || copy.in_memory()) {
      error = "cannot copy the movie into " + work_folder_->path();
      clean_up();
      return false;
    }
  }
  file_ = next_file(r.gif);
  std::vector<std::string> argv = {settings_.program, "render", "--data-dir", work_folder_->path(), "--slot", std::to_string(kSlot),
                                   "--out", file_, "--format", r.gif ? "gif" : "mp4",
                                   "--resolution", std::to_string(r.width) + "x" + std::to_string(r.height),
                                   // The export sounds as the editor's effects switch says.
                                   "--effects", engine_.mixer().effects_on() ? "on" : "off"};
  argv.insert(argv.end(), settings_.extra_args.begin(), settings_.extra_args.end());
  child_ = std::make_unique<scene::ChildProcess>();
  // The render shares the folder's lock: a later start leaves the folder alone while it runs.
  if (!child_->start(argv, settings_.env, error, work_folder_->lock_fd())) {
    child_.reset();
    clean_up();
    return false;
  }
  engine_.log().write("export: writing " + file_);
  state_ = State::Running;
  phase_ = Phase::Drawing;
  done_ = 0;
  total_ = 0;
  gif_ = r.gif;
  output_.clear();
  message_.clear();
  return true;
}

void ExportJob::poll() {
  if (!child_) return;
  output_ += child_->read_output();
  // Only the tail matters: the progress and the last message.
  if (output_.size() > 16384) output_.erase(0, output_.size() - 8192);
  last_progress(output_, phase_, done_, total_);
  if (!child_->running()) finish_child(child_->exit_status());
}

void ExportJob::finish_child(int status) {
  // Picks up what the child printed between the last read and its end, often the very message
  // render_message looks for. It has to happen before child_ is reset.
  output_ += child_->read_output();
  child_.reset();
  std::error_code ec;
  // A requested cancel wins over the exit status, so a render that ended with 0 just after the
  // request is still reported as cancelled.
  if (state_ == State::Cancelling) {
    state_ = State::Cancelled;
    message_ = ja() ? "書き出しを中止しました" : "The export was cancelled";
  } else if (status == 0 && fs::is_regular_file(file_, ec)) {
    state_ = State::Done;
    message_.clear();
    engine_.log().write("export: wrote " + file_);
  } else {
    state_ = State::Failed;
    std::string why = render_message(output_);
    if (why.empty()) why = "vantorel render ended with status " + std::to_string(status);
    message_ = why;
    engine_.log().write("export: failed: " + why);
  }
  // What a cancelled or failed render left half-written goes.
  if (state_ != State::Done) {
    fs::remove(file_ + ".part", ec);
    // The render may have completed its file before the cancel reached it, so that file goes too.
    // After a failure only the ".part" file is removed.
    if (state_ == State::Cancelled) fs::remove(file_, ec);
  }
  clean_up();
}

float ExportJob::fraction() const {
  if (state_ == State::Done) return 1.0f;
  if (total_ <= 0) return 0.0f;
  // The frame named is the one being drawn: only those before it are done.
  const float drawn = float(std::max(0, done_ - 1)) / float(total_);
  if (!gif_) return drawn;
  // Writing a GIF's pictures with its palette takes longer than drawing them (measured on the
  // demo: about 3 to 2 at 480x270 and at 1280x720).
  constexpr float kDrawShare = 0.4f;
  if (phase_ == Phase::Drawing) return kDrawShare * drawn;
  return kDrawShare + (1.0f - kDrawShare) * float(std::min(done_, total_)) / float(total_);
}

void ExportJob::cancel() {
  // Only asks the child to end and returns at once; a later poll sees the end and finishes the
  // job. A second cancel does nothing, since the state is no longer Running.
  if (state_ != State::Running || !child_) return;
  state_ = State::Cancelling;
  child_->terminate();
}

void ExportJob::stop_now() {
  if (!child_) return;
  // Set before finish_child so that the stop counts as a cancel and not as a failed render.
  if (state_ == State::Running) state_ = State::Cancelling;
  finish_child(child_->stop());
}

void ExportJob::clean_up() { work_folder_.reset(); }

// ---------------------------------------------------------------- the window

void ExportWin::on_start() {
  // Each editor starts with the last choice, of this run or an earlier one.
  if (ExportJob* job = ExportJob::of(engine())) {
    Res_Num = job->settings().choice.size;
    Fmt_Num = job->settings().choice.gif ? 2 : 1;
  }
  show_choices();
}

void ExportWin::on_destroyed() {}

void ExportWin::set_text(const std::string& path, const std::string& text) {
  if (auto* l = ui::label_at(&object(), path)) l->text = text;
}

void ExportWin::ExportWinOpen() {
  ui::move_window(engine(), "ExportWin", kShown, kType);
  // The music may have been changed elsewhere since the last opening, so the choices are drawn
  // again.
  show_choices();
  show_job();
}

void ExportWin::ExportWinClose() { ui::move_window(engine(), "ExportWin", kAway, kType); }

void ExportWin::Res_Click(int num) {
  if (num >= 1 && num <= int(kExportSizes.size())) Res_Num = num;
  remember_choice();
  show_choices();
}

void ExportWin::Fmt_Click(int num) {
  if (num == 1 || num == 2) Fmt_Num = num;
  remember_choice();
  show_choices();
}

void ExportWin::remember_choice() {
  if (ExportJob* job = ExportJob::of(engine())) job->remember(ExportChoice{Res_Num, Fmt_Num == 2});
}

void ExportWin::Music_Click() {
  // Greyed out (a GIF, or no music chosen): a press changes nothing that is not shown.
  if (Fmt_Num == 2 || (editor::Movie::of(engine()).music() < 0 && !editor::SelectBt::BgmFile)) return;
  Music_Flg = !Music_Flg;
  show_choices();
}

void ExportWin::show_choices() {
  scene::Engine& e = engine();
  for (int i = 1; i <= 3; ++i)
    ui::tint_button(e, "ExportRes" + std::to_string(i), i == Res_Num ? ui::kChosenTint : scene::Color{183, 183, 183, 255}, true, kType);
  for (int i = 1; i <= 2; ++i)
    ui::tint_button(e, "ExportFmt" + std::to_string(i), i == Fmt_Num ? ui::kChosenTint : scene::Color{183, 183, 183, 255}, true, kType);
  // A GIF has no sound: the music choice is for MP4 only.
  const bool gif = Fmt_Num == 2;
  const bool chosen = editor::Movie::of(e).music() >= 0 || editor::SelectBt::BgmFile.has_value();  // a track or own music
  const std::string music = gif       ? (ja() ? "音楽: なし (GIF)" : "Music: none (GIF)")
                            : !chosen ? (ja() ? "音楽: 選ばれていません" : "Music: none chosen")
                            : Music_Flg ? (ja() ? "音楽: あり" : "Music: on")
                                        : (ja() ? "音楽: なし" : "Music: off");
  set_text("ExportMusic/Text", music);
  ui::tint_button(e, "ExportMusic", !gif && chosen && Music_Flg ? ui::kChosenTint : scene::Color{183, 183, 183, 255}, true, kType);
}

void ExportWin::Export_Click() {
  ExportJob* job = ExportJob::of(engine());
  if (!job) {
    engine().log().write("ExportWin: no export is set up in this app");
    return;
  }
  ExportRequest r;
  r.width = kExportSizes[std::size_t(Res_Num - 1)].width;
  r.height = kExportSizes[std::size_t(Res_Num - 1)].height;
  r.gif = Fmt_Num == 2;
  r.music = Music_Flg && !r.gif;
  std::string error;
  if (!job->start(r, error)) {
    shown_text_ = (ja() ? "書き出せません: " : "Cannot export: ") + error;
    set_text("ExportStatus", shown_text_);
    engine().log().write("ExportWin: " + error);
    return;
  }
  show_job();
}

void ExportWin::Cancel_Click() {
  ExportJob* job = ExportJob::of(engine());
  // While a cancel is under way the job is still busy, so another press does not close the window.
  if (job && job->busy()) job->cancel();
  else ExportWinClose();
}

void ExportWin::OpenFolder_Click() {
  ExportJob* job = ExportJob::of(engine());
  if (!job) return;
  std::string error;
  if (!scene::open_folder(job->settings().gallery_dir, error, &opening_)) {
    set_text("ExportStatus", error);
    engine().log().write("ExportWin: " + error);
  }
}

void ExportWin::watch_opening() {
  const std::optional<int> status = opening_.poll();
  if (!status || *status == 0) return;
  // Where no file manager answers, xdg-open gives up at once: say where the file is instead.
  const std::string text = ja() ? "フォルダを開けませんでした (ファイルマネージャーが応答しません): " + opening_.folder()
                                : "No file manager opened the folder: " + opening_.folder();
  set_text("ExportStatus", text);
  engine().log().write("ExportWin: xdg-open " + opening_.folder() + " ended with status " + std::to_string(*status));
}

void ExportQuit::on_start() {
  // The player has no label table of its own: the question says itself in the language.
  auto text = [this](const std::string& path, const char* en, const char* jp) {
    if (auto* l = ui::label_at(&object(), path)) l->text = ja() ? jp : en;
  };
  text("Text", "An export is running. Stop it and quit?", "書き出し中です。中止して終了しますか？");
  text("YesBt1/Text", "Stop and quit", "中止して終了");
  text("NoBt1/Text", "Keep exporting", "書き出しを続ける");
}

void ExportQuit::QuitYes_Click() {
  // The job must be stopped before the quit is requested, or the guard would find it busy and ask
  // again. If the export has ended by itself meanwhile, stop_now does nothing.
  if (ExportJob* job = ExportJob::of(engine())) job->stop_now();
  ui::move_window(engine(), "ExportQuitWin", kQuitAway, kType);
  engine().request_quit();
}

void ExportQuit::QuitNo_Click() { ui::move_window(engine(), "ExportQuitWin", kQuitAway, kType); }

void ExportWin::on_update() {
  show_job();
  if (opening_.pending()) watch_opening();
}

double ExportWin::next_change() const {
  // Whether the file manager's opener failed is looked at a few times a second.
  const double opener = opening_.pending() ? engine().time() + 0.1 : scene::kNoChange;
  const ExportJob* job = ExportJob::of(engine());
  if (!job || job->state() == ExportJob::State::Idle) return opener;
  return job->state() != shown_state_ || job->done() != shown_done_ ? 0.0 : opener;
}

void ExportWin::show_job() {
  ExportJob* job = ExportJob::of(engine());
  if (!job) return;
  // The button stops a running export; otherwise it only closes the window, as the label
  // table's text for it says.
  if (job->busy() != shown_busy_) {
    if (!shown_busy_)
      if (auto* l = ui::label_at(&object(), "CancelBt/Text")) close_text_ = l->text;
    shown_busy_ = job->busy();
    set_text("CancelBt/Text", *shown_busy_ ? (ja() ? "キャンセル" : "Cancel") : close_text_);
  }
  const ExportJob::State st = job->state();
  // Progress as one number that grows through both phases: drawing, then writing a GIF.
  const int progress = (job->phase() == ExportJob::Phase::WritingGif ? 1 << 16 : 0) + job->done();
  if (st == shown_state_ && progress == shown_done_ && st != ExportJob::State::Idle) return;
  const bool finished_now = st != shown_state_ && (st == ExportJob::State::Done || st == ExportJob::State::Failed);
  shown_state_ = st;
  shown_done_ = progress;
  scene::Object* fill = object().find("ExportBar/Fill");
  const std::string done = std::to_string(job->done()), total = std::to_string(job->total());
  std::string text;
  using S = ExportJob::State;
  switch (st) {
    case S::Idle: return;
    case S::Running:
      if (job->total() <= 0) text = ja() ? "書き出しの準備中…" : "Getting ready…";
      else if (job->phase() == ExportJob::Phase::WritingGif)
        text = ja() ? "GIFを書いています… " + done + " / " + total + " 枚" : "Writing the GIF… picture " + done + " of " + total;
      else text = ja() ? "書き出し中… " + done + " / " + total + " コマ" : "Exporting… frame " + done + " of " + total;
      break;
    case S::Cancelling: text = ja() ? "中止しています…" : "Cancelling…"; break;
    case S::Done: text = (ja() ? "保存しました: " : "Saved: ") + job->file(); break;
    case S::Failed: text = (ja() ? "書き出せませんでした: " : "Export failed: ") + job->message(); break;
    case S::Cancelled: text = job->message(); break;
  }
  if (fill) {
    const float w = st == S::Done || st == S::Running ? float(kBarWidth) * job->fraction() : 0.0f;
    fill->set_size({w, fill->size().y});
    fill->set_local_position({-kBarWidth / 2.0f + w / 2.0f, 0, fill->local_position().z});
  }
  shown_text_ = text;
  set_text("ExportStatus", text);
  // The folder button shows once there is a file to find.
  if (scene::Object* open = object().find("OpenFolderBt"))
    open->set_local_position(st == S::Done ? scene::Vec3{0, -170, 0} : scene::Vec3{5000, 5000, 0});
  // The window comes back with the news when it was put away meanwhile.
  if (finished_now) ui::move_window(engine(), "ExportWin", kShown, kType);
}

}  // namespace vantorel::storage
