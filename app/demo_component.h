#pragma once
// The demo scene's component: counts presses, shows a picked number, echoes typed text and
// plays a built-in clip in a loop. It exercises the engine until the system's scenes exist, and
// stays as a small check of the engine.
#include <string>

#include "scene/component.h"
#include "scene/component_registry.h"
#include "scene/texture.h"

namespace vantorel::app {

class DemoSc : public scene::Component {
 public:
  int count = 0;
  int picked = -1;
  std::string said;
  std::string clip_name = "s0005";
  int clip_index = 0;

  void Click();
  void Pick(int n);
  void Say(const std::string& text);
  void NextClip();

  void on_start() override;

 private:
  void refresh();
  void play_clip();
  scene::RenderTargetPtr target_;
};

void register_demo_components(scene::ComponentRegistry& registry);

}  // namespace vantorel::app
