#pragma once
// A camera: an orthographic view of the canvas. Cameras render in ascending depth; the
// components on a camera's object get their before/after-render hooks around that camera's
// turn only. The camera that shows the canvas sets the view's orthographic size.
#include "scene/component.h"

namespace vantorel::scene {

class Camera : public Component {
 public:
  static constexpr const char* kType = "Camera";
  float orthographic_size = 360;  // half the view height in canvas units
  float depth = 0;
  bool shows_canvas = true;       // false: a camera that draws no canvas (a mirror camera)
};

}  // namespace vantorel::scene
