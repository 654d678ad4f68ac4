#include "device/record_sc.h"

#include "scene/engine.h"
#include "scene/platform.h"
#include "scene/screen_recorder.h"

namespace vantorel::device {

namespace {
scene::ScreenRecorder* recorder_on(scene::Engine& engine, scene::Object* o) {
  auto* r = o ? o->get_component<scene::ScreenRecorder>() : nullptr;
  if (!r) engine.log().write("record: no recorder on \"ScreenRecorder\"");
  return r;
}

// The notice after a save names the folder, so a person knows where to find the video. The
// editor's texts are Japanese on a Japanese system, English otherwise; so is this one.
void word_saved_notice(scene::Engine& engine, scene::ScreenRecorder& r) {
  const bool japanese = engine.platform().system_language() == scene::SystemLanguage::Japanese;
  r.saved_notice = [japanese](const std::string& folder) {
    return japanese ? "動画を " + folder + " に保存しました" : "Video saved to " + folder;
  };
}
}  // namespace

void RecordSc::RecStart_Click() {
  if (auto* r = recorder_on(engine(), engine().find("ScreenRecorder"))) r->StartRecording();
}

void RecordSc::RecStop_Click() {
  if (auto* r = recorder_on(engine(), engine().find("ScreenRecorder"))) {
    word_saved_notice(engine(), *r);
    r->StopRecordingAndSave();
  }
}

void RecordTest::StartVid() {
  if (auto* r = recorder_on(engine(), recordManager.get())) r->StartRecording();
}

void RecordTest::SaveVid() {
  if (auto* r = recorder_on(engine(), recordManager.get())) {
    word_saved_notice(engine(), *r);
    r->StopRecordingAndSave();
  }
}

}  // namespace vantorel::device
