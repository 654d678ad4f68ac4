#pragma once
// The load flow's component on "LoadManager": the load window, loading a save slot into the
// editor, and rebuilding the frame buttons of the timeline strip from the process-wide timeline,
// which the editor also does every time it starts.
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
  void LoadWinOpen();
  void LoadWinClose();
  // Shows the load notice "NowLoadLog".
  void LoadDown();
  // Replaces the timeline with the movie of slot `Slot_Num`: clears, reads, picks its music,
  // rebuilds the frame buttons.
  void LoadClick(int Slot_Num);
  // Drops the buttons the arrays still point to and builds them again from the timeline.
  void LoadMovie();
  // Builds the frame buttons of the whole timeline.
  void PieceCopy();
};

}  // namespace vantorel::storage
