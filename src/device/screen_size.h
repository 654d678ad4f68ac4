#pragma once
// Camera helpers: fitting the view to screens narrower than 16:9, and a mirror camera.
#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::device {

// Widens the camera's view on screens narrower than the design aspect so the full design width
// stays visible; runs once when its object is loaded.
class ScreenSize : public scene::Component {
 public:
  static constexpr const char* kType = "ScreenSize";
  scene::ObjectRef camera_01;  // the object with the camera to fit
  float baseWidth = 16;
  float baseHeight = 9;
  void on_created() override;
  // (h / baseHeight) * (baseWidth / w), never below 1.
  static float fit_factor(float w, float h, float base_width, float base_height);
};

// Flips and turns `cam` when the scene starts, and inverts face culling only while the camera
// on its own object renders.
class Cameras : public scene::Component {
 public:
  static constexpr const char* kType = "Cameras";
  scene::ObjectRef cam;
  void on_start() override;
  void on_pre_render() override;
  void on_post_render() override;
};

}  // namespace vantorel::device
