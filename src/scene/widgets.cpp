/*
 * Draws pictures and labels, runs the behaviour of buttons, text fields and scroll views, and
 * registers the built-in component types by name. A button press or a text change runs the
 * document's bindings first and then the code listeners; bindings reach their methods through the
 * names registered at the end. Edits to a text field go through one setter, which validates, cuts
 * and reports, while the visible label and placeholder catch up on the next update. Scrolling is
 * measured from a resting position remembered before the content first moves, and is clamped
 * against it.
 */
#include "scene/widgets.h"

#include <algorithm>
#include <cmath>

#include "scene/audio_source.h"
#include "scene/camera.h"
#include "scene/screen_recorder.h"
#include "scene/engine.h"
#include "scene/video_player.h"
#include "scene/ui_system.h"

namespace vantorel::scene {

// ---------------------------------------------------------------- UTF-8

int utf8_length(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte gives the sequence length: 0xE3 shifted right by 4 is 0xE, so 3 bytes. A
    // continuation byte in lead position (0x80 to 0xBF) matches none of the patterns and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the string is rejected here, before the loop below reads
    // its continuation bytes.
    if (len == 0 || i + len > s.size()) return -1;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E3
    // 81 82 starts as 3, becomes 0xC1 after the second byte and 0x3042 after the third.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return -1;
    i += len;
    ++n;
  }
  return n;
}

std::string utf8_prefix(const std::string& s, int n) {
  // Steps by lead bytes without validating, so the text should already have passed utf8_length, as
  // it has in set_text and backspace. A count of zero or less gives an empty string, and one past
  // the end gives the whole text.
  std::size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    unsigned char c = s[i];
    i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
  }
  return s.substr(0, std::min(i, s.size()));
}

// ---------------------------------------------------------------- bindings

void fire_bindings(Engine& engine, const std::vector<Binding>& bindings, const std::string& text) {
  // Iterates over a copy because a called method may replace the very list being fired, for
  // instance through set_bindings.
  for (const Binding& b : std::vector<Binding>(bindings)) {
    // The path lookup goes first, and a plain name is the fallback. Looking up right before the
    // call lets a binding see what the earlier ones changed.
    Object* o = engine.find_path(b.target);
    if (!o) o = engine.find(b.target);
    if (!o) {
      engine.log().write("binding: no object \"" + b.target + "\" for " + b.component + "." + b.method);
      continue;
    }
    Component* c = o->get_component(b.component);
    if (!c || !c->type()) {
      engine.log().write("binding: object \"" + b.target + "\" has no component " + b.component);
      continue;
    }
    auto m = c->type()->methods.find(b.method);
    // An unknown method is skipped without a log line, unlike a missing object or component.
    if (m == c->type()->methods.end()) continue;
    // The registered method's own argument kind picks the call, not the binding's arg field. The
    // event's text reaches only string methods, and only with dynamic_string set.
    switch (m->second.arg) {
      case MethodInfo::Arg::None: m->second.call0(*c); break;
      case MethodInfo::Arg::Int: m->second.call_int(*c, b.int_arg); break;
      case MethodInfo::Arg::String: m->second.call_string(*c, b.dynamic_string ? text : b.string_arg); break;
    }
  }
}

// ---------------------------------------------------------------- graphics

void ImageView::draw(Renderer& r, const DrawQuad& quad, Color tint) {
  if (!visible) return;
  Color c = color * tint;
  if (c.a == 0) return;
  BlendMode blend = material ? material->blend : BlendMode::Alpha;
  if (!texture) {
    r.fill_rect(quad, c);
    return;
  }
  if (texture->width() == 0 || texture->height() == 0) return;
  // uv_rect counts y from the bottom while pixel rows count from the top, hence the flip. With a
  // height of 256, y 0 and h 0.25 give row 192 and 64 rows, the bottom quarter. Adding 0.5 rounds
  // to the nearest pixel.
  RectI src{int(uv_rect.x * texture->width() + 0.5f), int((1 - uv_rect.y - uv_rect.h) * texture->height() + 0.5f),
            int(uv_rect.w * texture->width() + 0.5f), int(uv_rect.h * texture->height() + 0.5f)};
  bool whole = src.x == 0 && src.y == 0 && src.w == texture->width() && src.h == texture->height();
  r.draw_texture(*texture, whole ? nullptr : &src, quad, c, blend);
}

TextStyle TextLabel::style() const {
  TextStyle st;
  st.font_px = font_size;
  st.color = color;
  st.wrap = wrap;
  st.max_lines = max_lines;
  auto has = [&](const char* w) { return alignment.find(w) != std::string::npos; };
  // Matches by substring, so "UpperLeft" gives Left and Top; a word that is absent or unknown
  // falls back to the centre or middle.
  st.halign = has("Left") ? HAlign::Left : has("Right") ? HAlign::Right : HAlign::Center;
  st.valign = has("Upper") ? VAlign::Top : has("Lower") ? VAlign::Bottom : VAlign::Middle;
  return st;
}

void TextLabel::draw(Renderer& r, const DrawQuad& quad, Color tint) {
  if (text.empty()) return;
  TextStyle st = style();
  st.color = color * tint;
  if (st.color.a == 0) return;
  // Text scales with its object (the font size is in canvas units).
  float k = object().world_transform().scale_y() * (360.0f / engine().ui().orthographic_size());
  // style() leaves the size in canvas units, and here it becomes pixels. At scale 1 and an
  // orthographic size of 540, k is 2/3 and a 24 unit font is drawn at 16 pixels.
  st.font_px = font_size * k;
  if (plate.a > 0) {
    // Measured with the same style and width as the drawing below, so that the plate matches the
    // wrapped lines.
    const Vec2 m = r.measure_text(text, st, quad.w);
    const float pad = plate_margin * k;
    const float w = std::min(quad.w, m.x + 2 * pad), h = std::min(quad.h, m.y + 2 * pad);
    float cx = quad.cx, cy = quad.cy;
    // The shrunken plate moves to the edge the text is aligned to. In a quad 300 wide, text of 100
    // with a pad of 12 gives a plate of 124, whose centre lies 88 left of the quad's centre.
    if (st.halign == HAlign::Left) cx = quad.cx - quad.w / 2 + w / 2;
    if (st.halign == HAlign::Right) cx = quad.cx + quad.w / 2 - w / 2;
    if (st.valign == VAlign::Top) cy = quad.cy - quad.h / 2 + h / 2;
    if (st.valign == VAlign::Bottom) cy = quad.cy + quad.h / 2 - h / 2;
    // Filled before the text is drawn so that it lies behind it; text that measures to nothing
    // gets no plate.
    if (m.x > 0 && m.y > 0) r.fill_rect({cx, cy, w, h, 0, false, false}, plate * tint);
  }
  r.draw_text(text, st, quad);
}

Vec2 TextLabel::measured_size() const {
  Renderer* r = engine().renderer();
  if (!r || text.empty()) return {};
  // Pixels per unit of this label, as drawing scales it.
  const float k = std::fabs(object().world_transform().scale_y()) * (360.0f / engine().ui().orthographic_size());
  // Guards the divisions below against a zero scale, and the negated test also catches NaN.
  if (!(k > 0)) return {};
  TextStyle st = style();
  st.font_px = font_size * k;
  const Vec2 px = r->measure_text(text, st, engine().ui().screen_quad(object()).w);
  return {px.x / k, px.y / k};
}

// ---------------------------------------------------------------- button

void Button::set_bindings(const std::string& event, std::vector<Binding> b) {
  if (event != "on_press") throw DocumentError("a button has only on_press");
  on_press = std::move(b);
}

void Button::press() {
  // Checked once, before the bindings: one that turns interactable off does not hold back the
  // listeners of this same press.
  if (!interactable) return;
  fire_bindings(engine(), on_press);
  pressed.emit();
}

Color Button::current_color() const {
  if (!interactable) return disabled_color;
  UiSystem& ui = engine().ui();
  const Object* self = &object();
  // The order is the priority: a button that is pressed, hovered and selected at once shows the
  // pressed colour.
  if (ui.pressed() == self) return pressed_color;
  if (ui.hovered() == self) return highlighted_color;
  if (ui.selected() == self) return selected_color;
  return normal_color;
}

// ---------------------------------------------------------------- input field

void InputField::set_bindings(const std::string& event, std::vector<Binding> b) {
  if (event == "on_value_changed")
    on_value_changed = std::move(b);
  else if (event == "on_end_edit")
    on_end_edit = std::move(b);
  else
    throw DocumentError("an input field has on_value_changed and on_end_edit");
}

bool InputField::set_text(const std::string& utf8) {
  // Validation comes before any change, so a refused string leaves the text and the selection as
  // they were.
  int n = utf8_length(utf8);
  if (n < 0) return false;
  selected_all = false;
  const bool cut = character_limit > 0 && n > character_limit;
  std::string t = cut ? utf8_prefix(utf8, character_limit) : utf8;
  // The text is stored before the events so that listeners reading the field see the new value.
  // Setting an equal text fires no change event.
  if (t != text) {
    text = std::move(t);
    fire_bindings(engine(), on_value_changed, text);
    value_changed.emit(text);
  }
  // Independent of the change events: with a limit of 3 and "abc" in the field, setting "abcd"
  // changes nothing but still fires refused.
  if (cut) refused.emit();
  return true;
}

bool InputField::append(const std::string& utf8) {
  if (utf8_length(utf8) < 0) return false;
  return set_text(selected_all ? utf8 : text + utf8);
}

void InputField::backspace() {
  if (selected_all) {
    set_text("");
    return;
  }
  // Removes one whole character, however many bytes it has. Empty text counts 0 and invalid text
  // -1, and both are left alone.
  int n = utf8_length(text);
  if (n > 0) set_text(utf8_prefix(text, n - 1));
}

void InputField::submit() {
  fire_bindings(engine(), on_end_edit, text);
  end_edit.emit(text);
}

void InputField::cancel() {
  // Cleared first, so that listeners run by the restore no longer see a composition. If the text
  // differs, the change events fire before cancelled.
  composing.clear();
  set_text(edit_start_);
  cancelled.emit();
}

void InputField::on_update() {
  // The composition is added only to the label; it stays out of the stored text, the limit and the
  // change events.
  if (Object* t = object().find(text_object))
    if (auto* label = t->get_component<TextLabel>()) label->text = text + composing;
  if (Object* p = object().find(placeholder_object)) p->set_active(text.empty() && composing.empty());
}

// ---------------------------------------------------------------- scroll view

void ScrollView::clamp() {
  Object* c = content.get();
  if (!c) return;
  Vec2 view = object().size(), size = c->size();
  Vec2 p = c->anchored_position();
  // The content may move until its far edge meets the view's edge.
  float max_x = std::max(0.0f, size.x - view.x), max_y = std::max(0.0f, size.y - view.y);
  // The first position seen becomes the resting place, so this must run before the content is
  // moved.
  if (!have_base_) {
    base_ = p;
    have_base_ = true;
  }
  // Content scrolls towards negative x and positive y from its resting place. Content 900 tall in
  // a view 600 tall may rise by up to 300; content smaller than the view has no range and returns
  // to rest.
  p.x = std::clamp(p.x, base_.x - max_x, base_.x);
  p.y = std::clamp(p.y, base_.y, base_.y + max_y);
  c->set_anchored_position(p);
}

void ScrollView::scroll_by(Vec2 delta) {
  Object* c = content.get();
  if (!c) return;
  // Taken before the delta is added; otherwise clamp() would adopt the scrolled position as the
  // resting place.
  if (!have_base_) {
    base_ = c->anchored_position();
    have_base_ = true;
  }
  Vec2 p = c->anchored_position();
  if (horizontal) p.x += delta.x;
  if (vertical) p.y += delta.y;
  c->set_anchored_position(p);
  clamp();
}

void ScrollView::scroll_into_view(Object& o) {
  // Maps the object's own coordinates through the world into the view's, where its corners can be
  // compared with the view's rectangle.
  Transform2D to_view = object().world_transform().inverse() * o.world_transform();
  RectF r = o.local_rect();
  Vec2 lo = to_view.apply({r.x, r.y}), hi = to_view.apply({r.x + r.w, r.y + r.h});
  RectF v = object().local_rect();
  Vec2 d{0, 0};
  if (horizontal) {
    if (hi.x > v.x + v.w) d.x = (v.x + v.w) - hi.x;
    else if (lo.x < v.x) d.x = v.x - lo.x;
  }
  if (vertical) {
    // The shift is just enough to bring the hidden edge in: with a view from 0 to 600 and a child
    // from -50 to 30, it is 50. A child already inside gives 0.
    if (lo.y < v.y) d.y = v.y - lo.y;
    else if (hi.y > v.y + v.h) d.y = (v.y + v.h) - hi.y;
  }
  // Goes through the clamp, so a child close to the end of the content may move less than asked.
  scroll_by(d);
}

// ---------------------------------------------------------------- registry

void register_builtin_components(ComponentRegistry& reg) {
  reg.add<ImageView>(ImageView::kType)
      .field("texture", &ImageView::texture, false)
      .field("uv_rect", &ImageView::uv_rect, false)
      .field("color", &ImageView::color)
      .field("material", &ImageView::material, false)
      .field("visible", &ImageView::visible, false)
      .field("raycast_target", &ImageView::raycast_target, false);
  reg.add<TextLabel>(TextLabel::kType)
      .field("text", &TextLabel::text)
      .field("font_size", &TextLabel::font_size)
      .field("color", &TextLabel::color)
      .field("alignment", &TextLabel::alignment, false)
      .field("wrap", &TextLabel::wrap, false)
      .field("max_lines", &TextLabel::max_lines, false)
      .field("plate", &TextLabel::plate, false)
      .field("plate_margin", &TextLabel::plate_margin, false)
      .field("raycast_target", &TextLabel::raycast_target, false);
  // Bindings find methods by these strings, so renaming one disconnects the documents that use it.
  reg.add<Button>(Button::kType)
      .method("Press", &Button::press)
      .field("interactable", &Button::interactable, false)
      .field("normal_color", &Button::normal_color)
      .field("highlighted_color", &Button::highlighted_color, false)
      .field("pressed_color", &Button::pressed_color, false)
      .field("selected_color", &Button::selected_color)
      .field("disabled_color", &Button::disabled_color, false);
  reg.add<InputField>(InputField::kType)
      .field("text", &InputField::text)
      .field("character_limit", &InputField::character_limit)
      .field("text_object", &InputField::text_object, false)
      .field("placeholder_object", &InputField::placeholder_object, false);
  reg.add<ScrollView>(ScrollView::kType)
      .field("content", &ScrollView::content, false)
      .field("horizontal", &ScrollView::horizontal, false)
      .field("vertical", &ScrollView::vertical, false)
      .field("wheel_step", &ScrollView::wheel_step, false);
  reg.add<Mask>(Mask::kType).field("show_graphic", &Mask::show_graphic, false);
  reg.add<Camera>(Camera::kType)
      .field("orthographic_size", &Camera::orthographic_size)
      .field("depth", &Camera::depth, false)
      .field("shows_canvas", &Camera::shows_canvas, false);
  register_recorder_components(reg);
  reg.add<AudioSource>(AudioSource::kType)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .field("clip", &AudioSource::clip, false)
      .field("loop", &AudioSource::loop)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .field("volume", &AudioSource::volume);
  // The clip is not a plain field here: it changes through set_clip, which also stops and
  // unprepares the player.
  reg.add<VideoPlayer>(VideoPlayer::kType)
      .method("Play", &VideoPlayer::play)
      .method("Stop", &VideoPlayer::stop)
      .method("Prepare", &VideoPlayer::prepare)
      .field("is_looping", &VideoPlayer::is_looping)
      .field("play_on_awake", &VideoPlayer::play_on_awake)
      .field("wait_for_first_frame", &VideoPlayer::wait_for_first_frame);
}

}  // namespace vantorel::scene
