/*
 * Runs a screen recording from start to gallery copy, as two coroutines launched by the two
 * registered methods. Starting captures into a private Record.mp4; stopping ends the capture, then
 * copies that file to the gallery folder under a dated name. A start is refused while a capture
 * runs, another start is under way or a save is unfinished, and a stop needs a running capture.
 * Settings live in an engine service, so the recorders of one engine share them, the temporary
 * path included.
 */
#include "scene/screen_recorder.h"

#include <filesystem>

#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/renderer.h"
#include "scene/toast.h"
#include "scene/ui_system.h"

namespace vantorel::scene {

namespace fs = std::filesystem;

// tm counts years from 1900 and months from 0, hence the two offsets: tm_year 124, tm_mon 2, day 5
// at 09:07:03 gives "Video_2024_3_5_9_7_3.mp4".
std::string video_file_name(const std::tm& t) {
  return "Video_" + std::to_string(t.tm_year + 1900) + "_" + std::to_string(t.tm_mon + 1) + "_" + std::to_string(t.tm_mday) +
         "_" + std::to_string(t.tm_hour) + "_" + std::to_string(t.tm_min) + "_" + std::to_string(t.tm_sec) + ".mp4";
}

namespace {
struct RecorderService {
  RecorderSettings settings;
};
}  // namespace

void ScreenRecorder::install(Engine& engine, RecorderSettings s) {
  engine.set_service(std::make_shared<RecorderService>(RecorderService{std::move(s)}));
}

RecorderSettings* ScreenRecorder::settings_of(Engine& engine) {
  auto* s = engine.service<RecorderService>();
  return s ? &s->settings : nullptr;
}

// Installs default settings on first use, so callers always get a valid reference; settings_of()
// alone may return null.
RecorderSettings& ScreenRecorder::settings() {
  if (!settings_of(engine())) install(engine(), RecorderSettings{});
  return *settings_of(engine());
}

std::string ScreenRecorder::temp_path() { return (fs::path(settings().private_dir) / "Record.mp4").string(); }

void ScreenRecorder::StartRecording() {
  if (IsRecording() || starting_ || saving_) return;
  RecorderSettings& s = settings();
  if (!s.permissions->granted(Permission::Microphone) && !s.permissions->request(Permission::Microphone)) {
    Toasts::of(engine()).show("Need microphone to record voice");
    return;
  }
  // Set before the routine runs, because the capture starts only after a short wait; a second call
  // in that gap would otherwise replace capture_.
  starting_ = true;
  start_routine(start_flow());
}

Routine ScreenRecorder::start_flow() {
  RecorderSettings& s = settings();
  std::error_code ec;
  fs::create_directories(s.private_dir, ec);
  capture_ = std::make_unique<FrameCapture>(engine(), s.sink ? s.sink() : nullptr);
  co_await wait_seconds(0.1);
  starting_ = false;
  std::string error;
  if (!capture_->start(temp_path(), s.width, s.height, true, error)) {
    engine().log().write("recorder: cannot record: " + error);
    capture_.reset();
    co_return;
  }
  engine().log().write("recorder: recording to " + temp_path());
  // A small red mark while it records. One overlay waits for the next drawn frame at a time,
  // and it looks at the recorder when it is drawn: a screenshot after the stop shows no mark.
  indicator_sub_ = engine().step_finished.subscribe([this] {
    if (!IsRecording() || indicator_pending_) return;
    indicator_pending_ = true;
    std::weak_ptr<Component> self = weak_from_this();
    engine().ui().add_overlay([this, self](Renderer& r) {
      if (self.expired()) return;
      // Cleared before the recording check, so an overlay drawn after the stop still lets the next
      // recording queue its mark.
      indicator_pending_ = false;
      if (!IsRecording()) return;
      // Thirty frames on, thirty off: frame 29 gives 0 and shows the dot, frame 45 gives 1 and
      // hides it.
      bool on = (engine().frame() / 30) % 2 == 0;
      TextStyle st;
      st.font_px = 18;
      st.color = Color::white();
      st.halign = HAlign::Center;
      st.valign = VAlign::Middle;
      r.fill_rect({44, 698, 64, 28, 0, false, false}, Color{20, 20, 24, 200});
      if (on) r.fill_rect({24, 698, 12, 12, 0, false, false}, Color{230, 40, 40, 255});
      r.draw_text("REC", st, {52, 698, 40, 28, 0, false, false});
    });
  });
}

void ScreenRecorder::StopRecordingAndSave() {
  if (!IsRecording() || saving_) return;
  saving_ = true;
  start_routine(save_flow());
}

Routine ScreenRecorder::save_flow() {
  std::string error;
  engine().step_finished.unsubscribe(indicator_sub_);
  if (!capture_->stop(error)) engine().log().write("recorder: " + error);
  // From here IsRecording() is false, and saving_ alone keeps a new start from writing to
  // Record.mp4 before it is copied. Each exit below must clear it, or this recorder could never
  // start again.
  capture_.reset();
  co_await wait_seconds(1.0);
  RecorderSettings& s = settings();
  if (!s.permissions->granted(Permission::SharedStorage) && !s.permissions->request(Permission::SharedStorage)) {
    Toasts::of(engine()).show("Need WRITE_EXTERNAL_STORAGE to save video");
    saving_ = false;
    co_return;
  }
  co_await wait_frames(1);
  std::tm now{};
  if (s.local_time) {
    now = s.local_time();
  } else {
    std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  std::string name = video_file_name(now);
  // The file is complete once the encoder has finished; wait for it, but not for ever.
  for (int i = 0; i < 600 && !fs::exists(temp_path()); ++i) co_await wait_frames(1);
  std::error_code ec;
  if (!fs::exists(temp_path())) {
    engine().log().write("recorder: " + temp_path() + " never appeared; nothing saved");
    saving_ = false;
    co_return;
  }
  fs::create_directories(s.gallery_dir, ec);
  fs::path target = fs::path(s.gallery_dir) / name;
  // Never replace an existing video, nor drop the new one: two saves within one second get
  // "Video_..._3_2.mp4" and so on, as exports do.
  const std::string stem = fs::path(name).stem().string();
  for (int n = 2; fs::exists(target) && n < 1000; ++n)
    target = fs::path(s.gallery_dir) / (stem + "_" + std::to_string(n) + ".mp4");
  // The loop above ends on a free name or after trying suffix 999, so the target is tested once
  // more. With copy_options::none an existing file makes the copy fail rather than be overwritten.
  if (fs::exists(target) || !fs::copy_file(temp_path(), target, fs::copy_options::none, ec)) {
    engine().log().write("recorder: cannot copy to " + target.string() + ": " +
                         (ec ? ec.message() : std::string("the name is taken")));
    saving_ = false;
    co_return;
  }
  saved_ = target.string();
  // Where to look for it: the folder as an absolute path.
  const std::string folder = fs::absolute(target, ec).parent_path().string();
  Toasts::of(engine()).show(saved_notice ? saved_notice(folder) : "Video saved to " + folder);
  co_await wait_frames(1);
  engine().log().write("recorder: saved " + saved_);
  saving_ = false;
}

// Destroying the recorder ends a running capture but saves nothing to the gallery. The
// subscription goes too, since its callback holds this object's address.
void ScreenRecorder::on_destroyed() {
  engine().step_finished.unsubscribe(indicator_sub_);
  if (capture_) {
    std::string error;
    capture_->stop(error);
  }
}

void register_recorder_components(ComponentRegistry& reg) {
  reg.add<ScreenRecorder>(ScreenRecorder::kType)
      .method("StartRecording", &ScreenRecorder::StartRecording)
      .method("StopRecordingAndSave", &ScreenRecorder::StopRecordingAndSave);
}

}  // namespace vantorel::scene
