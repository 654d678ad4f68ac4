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

// A key press that no focused input field took. A handler that acts on it sets `handled`, and
// the key goes no further.
struct KeyPress {
  std::string key;    // SDL key name: "Escape", "Return", "Space", "S", "F11"
  unsigned mods = 0;  // KeyMod bits
  bool repeat = false;
  bool handled = false;
  // No Ctrl, Alt or system key held (Shift may be).
  bool plain() const { return (mods & (kModCtrl | kModAlt | kModGui)) == 0; }
};

// Whether keyboard text entry is on, and where the focused field is (canvas pixels): the window
// backend starts and stops the system's text input (and places the IME window) from it.
struct TextInputState {
  bool active = false;
  RectI area;
  bool operator==(const TextInputState&) const = default;
};

class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  void handle_input(const std::vector<InputEvent>& events);
  // At the end of each step: a focused field that can no longer be seen loses focus, and
  // text_input_changed tells when text entry starts, moves or stops.
  void end_step();
  void draw(Renderer& r);
  // The engine time of the next step after which the screen shows something new by itself
  // (the caret's blink); kNoChange while nothing here blinks.
  double next_change() const;
  // Draws only these objects, each alone or with what it holds, over the clear colour: no other
  // roots, labels, caret or overlays (the pictures of a movie file).
  struct Part {
    Object* object = nullptr;
    bool with_children = true;
  };
  void draw_only(Renderer& r, const std::vector<Part>& parts);

  // What a pointer release over `o` does: a button fires, an input field takes focus. No hit
  // testing here (automation goes through the input queue instead). False when `o` has no
  // active, interactable control.
  bool click(Object& o);
  // A pointer release pressed this control (after it acted; the object may be on its way out).
  Event<Object&> clicked;

  // The selected (focused) control: the last one pressed.
  Object* selected() const { return selected_.get(); }
  Object* hovered() const { return hovered_.get(); }
  Object* pressed() const { return pressed_.get(); }
  void set_selected(Object* o) { selected_ = ObjectRef(o); }
  // Gives the input field on `o` the keyboard (a window that opens with its field ready).
  void focus(Object& o);
  // The field that takes typed text: focused, active and on screen. Null when none has focus.
  InputField* focused_field() const;
  const TextInputState& text_input() const { return text_input_; }
  Event<const TextInputState&> text_input_changed;

  // Camera: the canvas shows 2 * orthographic_size units vertically (360 shows 720).
  float orthographic_size() const { return ortho_size_; }
  void set_orthographic_size(float s) { ortho_size_ = s > 0 ? s : 360; }
  Color clear_color = Color::black();

  // Canvas units (centre origin, y up) to screen pixels and back.
  Vec2 to_screen(Vec2 canvas) const;
  Vec2 to_canvas(Vec2 screen) const;
  // The object's rectangle on screen.
  DrawQuad screen_quad(const Object& o) const;
  // The same, for an object whose world transform is known already.
  DrawQuad screen_quad(const Object& o, const Transform2D& world) const;
  // The part of the object a press can hit, in canvas pixels (top left origin): its bounds cut
  // by the masks and scroll views above it and by the canvas. Empty (all zero) when it is
  // inactive, under a hidden root or out of sight.
  RectI screen_rect(const Object& o) const;
  // Immediate-mode label: drawn on top for this frame only (screen pixels).
  void gui_label(RectF screen_rect, const std::string& text, float font_px = 18, Color color = Color::white());
  // Extra drawing after the tree (on-screen notices of the engine's own layers).
  void add_overlay(std::function<void(Renderer&)> fn) { overlays_.push_back(std::move(fn)); }

  // Key presses, after the focused input field saw them: first key_down with the modifiers
  // (keyboard shortcuts), then, unless a handler took it, key_pressed with the SDL key name
  // ("Escape", "F12"). Held keys repeat only on key_down.
  Event<KeyPress&> key_down;
  Event<const std::string&> key_pressed;
  // A file dropped on the window (its path), wherever it lands.
  Event<const std::string&> file_dropped;

  // Topmost control under a screen point, or null.
  Object* hit_test(Vec2 screen) const;
  // Topmost object under a screen point that takes presses (what a press lands on), or null.
  Object* topmost_at(Vec2 screen) const;

 private:
  void draw_object(Renderer& r, Object& o, const RectI* clip);
  void draw_graphics(Renderer& r, Object& o, const DrawQuad& q);
  // The focused field's caret, and a line under the IME composition.
  void draw_caret(Renderer& r);
  // The focused field takes the key (typing keys, Backspace, Return, Escape): true when it did.
  bool field_takes_key(const InputEvent& e);
  void blur();

  Engine& engine_;
  ObjectRef selected_, hovered_, pressed_;
  TextInputState text_input_;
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
