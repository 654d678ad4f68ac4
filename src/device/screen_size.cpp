/*
 * Enlarges an orthographic view to fit narrow screens, and mirrors an object while reversing face
 * culling around the render.
 */
#include "device/screen_size.h"

#include "scene/camera.h"
#include "scene/engine.h"
#include "scene/renderer.h"

namespace vantorel::device {

float ScreenSize::fit_factor(float w, float h, float bw, float bh) {
  if (w <= 0 || bh <= 0) return 1;
  // A 1024 x 768 screen with base 16 x 9 gives (768 / 9) * (16 / 1024) = 1.33; 1920 x 1080 gives
  // 1.
  float f = (h / bh) * (bw / w);
  return f < 1 ? 1 : f;
}

void ScreenSize::on_created() {
  auto& p = engine().platform();
  float f = fit_factor(float(p.screen_width()), float(p.screen_height()), baseWidth, baseHeight);
  if (scene::Object* o = camera_01.get())
    if (auto* c = o->get_component<scene::Camera>()) c->orthographic_size *= f;
}

void Cameras::on_start() {
  scene::Object* o = cam.get();
  if (!o) return;
  scene::Vec3 own = object().scale();
  o->set_scale({-1, own.y, own.z});
  // Our canvas turns only about the view axis; the turn about z is the part that shows.
  o->set_rotation(o->rotation() + 90);
}

void Cameras::on_pre_render() {
  // Mirroring reverses the winding of faces; on_post_render restores normal culling for later
  // rendering.
  if (auto* r = engine().renderer()) r->set_invert_culling(true);
}

void Cameras::on_post_render() {
  if (auto* r = engine().renderer()) r->set_invert_culling(false);
}

}  // namespace vantorel::device
