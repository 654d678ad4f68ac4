#pragma once
// Pointer and keyboard input for the widgets, focus, and drawing the object tree through the
// renderer with the camera. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "scene/color.h"
#include "scene/event.h"
#include "scene/geometry.h"
#include "scene/input_event.h"
#include "scene/object.h"
#include "scene/renderer.h"
#include "scene/transform2d.h"

namespace vantorel::scene {

class Engine;
class Button;
class InputField;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  void handle_input(const std::vector<InputEvent>& events);
  void draw(Renderer& r);

  // Presses the control on `o` as a click would: a button fires, an input field takes focus.
  // False when `o` has no active, interactable control.
  bool click(Object& o);
  // Types into the focused input field (or the only one on screen): false when there is none
  // or the text is refused.
  bool type_text(const std::string& utf8);

  // The selected (focused) control: the last one pressed.
  Object* selected() const { return selected_.get(); }
  Object* hovered() const { return hovered_.get(); }
  Object* pressed() const { return pressed_.get(); }
  void set_selected(Object* o) { selected_ = ObjectRef(o); }

  // Camera: the canvas shows 2 * orthographic_size units vertically (360 shows 720).
  float orthographic_size() const { return ortho_size_; }
  void set_orthographic_size(float s) { ortho_size_ = s > 0 ? s : 360; }
  Color clear_color = Color::black();

  // Canvas units (centre origin, y up) to screen pixels and back.
  Vec2 to_screen(Vec2 canvas) const;
  Vec2 to_canvas(Vec2 screen) const;
  // The object's rectangle on screen.
  DrawQuad screen_quad(const Object& o) const;
  // Immediate-mode label: drawn on top for this frame only (screen pixels).
  void gui_label(RectF screen_rect, const std::string& text, float font_px = 18, Color color = Color::white());
  // Extra drawing after the tree (on-screen notices of the engine's own layers).
  void add_overlay(std::function<void(Renderer&)> fn) { overlays_.push_back(std::move(fn)); }

  // Every key press (SDL key names: "Escape", "F12"), after the focused input field saw it.
  Event<const std::string&> key_pressed;

  // Topmost control under a screen point, or null.
  Object* hit_test(Vec2 screen) const;

 private:
  void draw_object(Renderer& r, Object& o, const RectI* clip);
  InputField* focused_field() const;

  Engine& engine_;
  ObjectRef selected_, hovered_, pressed_;
  ObjectRef dragging_;  // scroll view being dragged
  Vec2 press_pos_, last_pos_, last_drag_;
  bool drag_started_ = false;
  float ortho_size_ = 360;
  struct Label {
    RectF rect;
    std::string text;
    float px;
    Color color;
  };
  std::vector<Label> labels_;
  std::vector<std::function<void(Renderer&)>> overlays_;
};

}  // namespace vantorel::scene
