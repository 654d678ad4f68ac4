#pragma once
// Our screen-recorder "plugin": records what the screen shows, with the sound, into a
// temporary "Record.mp4" in the app's private data folder, and on stop copies it into the
// gallery folder under a name made from the local date and time, with short notices (the last
// one names the folder the video went to).
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "scene/component.h"
#include "scene/frame_capture.h"
#include "scene/permissions.h"
#include "scene/video_sink.h"

namespace vantorel::scene {

class ComponentRegistry;

struct RecorderSettings {
  std::string private_dir;   // where "Record.mp4" is written
  std::string gallery_dir;   // the gallery's "VideoRecorders" folder
  int width = 1280, height = 720;
  VideoSinkFactory sink;
  std::shared_ptr<Permissions> permissions = std::make_shared<DesktopPermissions>();
  std::function<std::tm()> local_time;  // default: the system's local time
};

// "Video_" + year, month, day, hour, minute, second without leading zeros + ".mp4".
std::string video_file_name(const std::tm& t);

class ScreenRecorder : public Component {
 public:
  static constexpr const char* kType = "ScreenRecorder";
  // Settings shared by every recorder of an engine (the app installs them).
  static void install(Engine& engine, RecorderSettings settings);
  static RecorderSettings* settings_of(Engine& engine);

  void StartRecording();
  void StopRecordingAndSave();
  bool IsRecording() const { return capture_ && capture_->running(); }
  // The last gallery file written, if any.
  const std::string& saved_path() const { return saved_; }
  // What the notice says once a video is in `folder` (the app words it in the user's language);
  // when unset, an English line that names the folder.
  std::function<std::string(const std::string& folder)> saved_notice;

  void on_destroyed() override;

 private:
  Routine start_flow();
  Routine save_flow();
  RecorderSettings& settings();
  std::string temp_path();

  std::unique_ptr<FrameCapture> capture_;
  bool starting_ = false, saving_ = false;
  std::string saved_;
  int indicator_sub_ = 0;
  bool indicator_pending_ = false;
};

void register_recorder_components(ComponentRegistry& registry);

}  // namespace vantorel::scene
