#pragma once
// The record buttons: start and stop-and-save through the recorder on "ScreenRecorder".
#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::device {

class RecordSc : public scene::Component {
 public:
  static constexpr const char* kType = "RecordSc";
  void RecStart_Click();
  void RecStop_Click();
};

// The same two requests through a recorder set in the scene.
class RecordTest : public scene::Component {
 public:
  static constexpr const char* kType = "RecordTest";
  scene::ObjectRef recordManager;  // the object that carries the recorder
  void StartVid();
  void SaveVid();
};

class ScrecordBt : public scene::Component {
 public:
  static constexpr const char* kType = "ScrecordBt";
};

}  // namespace vantorel::device
