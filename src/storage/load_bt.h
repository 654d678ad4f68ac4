#pragma once
// The load flow's component on "LoadManager". For now: rebuilding the frame buttons of the
// timeline strip from the process-wide timeline, which the editor does every time it starts.
#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::storage {

class LoadBt : public scene::Component {
 public:
  static constexpr const char* kType = "LoadBt";

  scene::ObjectRef MovPre;  // the frame-button template of the scene

  void on_start() override;
  // Drops the buttons the arrays still point to and builds them again from the timeline.
  void LoadMovie();
  // Builds the frame buttons of the whole timeline.
  void PieceCopy();
};

void register_load_bt(scene::ComponentRegistry& registry);

}  // namespace vantorel::storage
