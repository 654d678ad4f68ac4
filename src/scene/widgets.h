#pragma once
// The built-in widgets, registered as components: Image, Text, Button, InputField, ScrollView,
// Mask. Graphics draw in tree order; a Mask or ScrollView clips its children.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/color.h"
#include "scene/component.h"
#include "scene/component_registry.h"
#include "scene/event.h"
#include "scene/material.h"
#include "scene/object.h"
#include "scene/renderer.h"
#include "scene/texture.h"

namespace vantorel::scene {

void register_builtin_components(ComponentRegistry& registry);

// A bound call: one method of one component of one object, with at most one argument.
struct Binding {
  std::string target;     // object path or name, looked up when the event fires
  std::string component;  // registered type name
  std::string method;
  MethodInfo::Arg arg = MethodInfo::Arg::None;
  int int_arg = 0;
  std::string string_arg;
  bool dynamic_string = false;  // pass the event's text
};

// Components whose events a document can bind.
class BindingHost {
 public:
  virtual ~BindingHost() = default;
  virtual void set_bindings(const std::string& event, std::vector<Binding> bindings) = 0;
};

// Calls the bindings in order. A missing target is a programming error: logged, skipped.
void fire_bindings(Engine& engine, const std::vector<Binding>& bindings, const std::string& text = {});

// Something that draws itself inside its object's rectangle.
class Graphic : public Component {
 public:
  // `quad` is the object's rectangle on screen; `tint` comes from a button on the object.
  virtual void draw(Renderer& r, const DrawQuad& quad, Color tint) = 0;
  bool raycast_target = true;  // takes pointer presses (and blocks those behind it)
};

class ImageView : public Graphic {
 public:
  static constexpr const char* kType = "Image";
  TexturePtr texture;             // none: a plain rectangle of `color`
  RectF uv_rect{0, 0, 1, 1};      // texture rectangle, normalized
  Color color = Color::white();   // tint, multiplied with every pixel
  MaterialPtr material;           // none: ordinary blending
  bool visible = true;            // draw at all (a mask that only clips sets this false)
  void draw(Renderer& r, const DrawQuad& quad, Color tint) override;
};

class TextLabel : public Graphic {
 public:
  static constexpr const char* kType = "Text";
  TextLabel() { raycast_target = false; }
  std::string text;
  float font_size = 24;
  Color color = Color::black();
  std::string alignment = "MiddleCenter";  // Upper/Middle/Lower + Left/Center/Right
  bool wrap = true;
  int max_lines = 0;  // with wrap: at most this many lines, set smaller or cut beyond (0: any)
  // A plate fitted behind the laid-out text only (alpha 0: none), `plate_margin` units wider on
  // every side: the text stays readable over a picture without hiding the rest of it.
  Color plate{0, 0, 0, 0};
  float plate_margin = 12;
  void draw(Renderer& r, const DrawQuad& quad, Color tint) override;
  TextStyle style() const;
  // The size of the text laid out in this label's box width, in the label's own units, as the
  // renderer will draw it (measured with the real font); zero without a renderer.
  Vec2 measured_size() const;
};

class Button : public Component, public BindingHost {
 public:
  static constexpr const char* kType = "Button";
  bool interactable = true;
  Color normal_color{255, 255, 255, 255};
  Color highlighted_color{245, 245, 245, 255};
  Color pressed_color{200, 200, 200, 255};
  Color selected_color{245, 245, 245, 255};
  Color disabled_color{200, 200, 200, 128};
  std::vector<Binding> on_press;
  // Code listeners, called after the document's bindings.
  Event<> pressed;

  void set_bindings(const std::string& event, std::vector<Binding> b) override;
  // What a press does: bindings, then listeners.
  void press();
  // The tint for the current state (the UI system knows hover, press and focus).
  Color current_color() const;
};

class InputField : public Component, public BindingHost {
 public:
  static constexpr const char* kType = "InputField";
  std::string text;
  int character_limit = 0;         // characters (a Japanese character is one); 0: no limit
  std::string text_object = "Text";               // child path of the label showing the text
  std::string placeholder_object = "Placeholder";  // child shown while the text is empty
  std::vector<Binding> on_value_changed, on_end_edit;
  // end_edit: Return confirmed the text; cancelled: Escape put back the text from before;
  // refused: typed text went past the character limit and its end was left out.
  Event<const std::string&> value_changed, end_edit;
  Event<> cancelled, refused;
  // The whole text is selected: what is typed next replaces it, Backspace clears it.
  bool selected_all = false;

  void set_bindings(const std::string& event, std::vector<Binding> b) override;
  // Sets the text as if typed: refused (false) for invalid UTF-8, cut to the limit. Ends a
  // selection.
  bool set_text(const std::string& utf8);
  // Appends typed text at the end, or puts it in place of the selected text.
  bool append(const std::string& utf8);
  void backspace();
  // Selects the whole text (Ctrl+A); nothing when it is empty.
  void select_all() { selected_all = !text.empty(); }
  // Fires the end-of-editing event.
  void submit();
  // The field got the keyboard: cancel() goes back to the text it had now, which starts
  // selected, so that typing replaces it.
  void begin_edit() {
    edit_start_ = text;
    select_all();
  }
  // Puts back the text from the start of editing, drops the composition, fires cancelled.
  void cancel();
  void on_update() override;  // keeps the label and the placeholder in step

  std::string composing;  // IME composition shown after the text while typing

 private:
  std::string edit_start_;
};

class ScrollView : public Component {
 public:
  static constexpr const char* kType = "ScrollView";
  bool clips_children() const override { return true; }
  ObjectRef content;          // the object that moves
  bool horizontal = false;
  bool vertical = true;
  float wheel_step = 60;      // canvas units per wheel notch
  // Moves the content by `delta` canvas units, kept inside its bounds.
  void scroll_by(Vec2 delta);
  // Brings the child rectangle of `o` (a descendant of content) into view.
  void scroll_into_view(Object& o);
  void clamp();

 private:
  // The content's resting place (scrolled to the start), taken on the first scroll.
  Vec2 base_;
  bool have_base_ = false;
};

class Mask : public Component {
 public:
  static constexpr const char* kType = "Mask";
  bool show_graphic = true;
  bool clips_children() const override { return true; }
};

// Characters in a UTF-8 string; -1 when it is not valid UTF-8.
int utf8_length(const std::string& s);
// The first `n` characters.
std::string utf8_prefix(const std::string& s, int n);

}  // namespace vantorel::scene
