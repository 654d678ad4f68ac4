/*
 * Ties the device components' type names, and the method and field names given as text, to the C++
 * members behind them in one engine's registry. Renaming a member leaves its text name unchanged,
 * so data that uses the text name is unaffected.
 */
#include "device/register_components.h"

#include "device/diagnostics.h"
#include "device/record_sc.h"
#include "device/screen_size.h"
#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::device {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  reg.add<RecordSc>(RecordSc::kType).method("RecStart_Click", &RecordSc::RecStart_Click).method("RecStop_Click", &RecordSc::RecStop_Click);
  reg.add<RecordTest>(RecordTest::kType)
      .method("StartVid", &RecordTest::StartVid)
      .method("SaveVid", &RecordTest::SaveVid)
      .field("recordManager", &RecordTest::recordManager, false);
  reg.add<ScrecordBt>(ScrecordBt::kType);
  reg.add<ScreenSize>(ScreenSize::kType)
      .field("camera_01", &ScreenSize::camera_01, false)
      .field("baseWidth", &ScreenSize::baseWidth)
      .field("baseHeight", &ScreenSize::baseHeight);
  reg.add<Cameras>(Cameras::kType).field("cam", &Cameras::cam, false);
  reg.add<DebugLog>(DebugLog::kType);
  reg.add<LogDisplay>(LogDisplay::kType)
      .method("Toggle", &LogDisplay::Toggle)
      .field("DebugText", &LogDisplay::DebugText, false)
      .field("DebugWindow", &LogDisplay::DebugWindow, false);
  reg.add<DontDestroySingleObject>(DontDestroySingleObject::kType);
  // Instance is static and not tied to one engine, so the registry also gets the function that
  // empties it; while it refers to another copy, a newly created one destroys itself.
  reg.add_static_reset(&DontDestroySingleObject::reset);
  reg.add<ButtonTest>(ButtonTest::kType);
}

}  // namespace vantorel::device
