#include "device/record_sc.h"

#include "scene/engine.h"
#include "scene/screen_recorder.h"

namespace vantorel::device {

namespace {
scene::ScreenRecorder* recorder_on(scene::Engine& engine, scene::Object* o) {
  auto* r = o ? o->get_component<scene::ScreenRecorder>() : nullptr;
  if (!r) engine.log().write("record: no recorder on \"ScreenRecorder\"");
  return r;
}
}  // namespace

void RecordSc::RecStart_Click() {
  if (auto* r = recorder_on(engine(), engine().find("ScreenRecorder"))) r->StartRecording();
}

void RecordSc::RecStop_Click() {
  if (auto* r = recorder_on(engine(), engine().find("ScreenRecorder"))) r->StopRecordingAndSave();
}

void RecordTest::StartVid() {
  if (auto* r = recorder_on(engine(), recordManager.get())) r->StartRecording();
}

void RecordTest::SaveVid() {
  if (auto* r = recorder_on(engine(), recordManager.get())) r->StopRecordingAndSave();
}

}  // namespace vantorel::device
