#include "scene/ui_system.h"

#include <algorithm>
#include <cmath>

#include "scene/engine.h"
#include "scene/widgets.h"

namespace vantorel::scene {

namespace {
// Over a selected text: see-through, so the words stay readable under it.
constexpr Color kSelection{70, 130, 255, 110};
constexpr long kCaretBlinkSteps = 30;
}  // namespace

Vec2 UiSystem::to_screen(Vec2 c) const {
  float k = 360.0f / ortho_size_;
  return {kCanvasWidth / 2.0f + c.x * k, kCanvasHeight / 2.0f - c.y * k};
}

Vec2 UiSystem::to_canvas(Vec2 s) const {
  float k = 360.0f / ortho_size_;
  return {(s.x - kCanvasWidth / 2.0f) / k, (kCanvasHeight / 2.0f - s.y) / k};
}

DrawQuad UiSystem::screen_quad(const Object& o) const { return screen_quad(o, o.world_transform()); }

DrawQuad UiSystem::screen_quad(const Object& o, const Transform2D& t) const {
  RectF r = o.local_rect();
  Vec2 centre_local{r.x + r.w / 2, r.y + r.h / 2};
  Vec2 c = to_screen(t.apply(centre_local));
  float k = 360.0f / ortho_size_;
  float sx = t.scale_x(), sy = t.scale_y();
  DrawQuad q;
  q.cx = c.x;
  q.cy = c.y;
  q.w = std::fabs(r.w * sx) * k;
  q.h = std::fabs(r.h * sy) * k;
  q.angle_deg = -t.rotation_deg();
  q.flip_x = sx < 0;
  return q;
}

static RectI quad_bounds(const DrawQuad& q) {
  // Axis-aligned bounds of a possibly rotated quad.
  float a = q.angle_deg * 3.14159265f / 180.0f;
  float hw = (std::fabs(q.w * std::cos(a)) + std::fabs(q.h * std::sin(a))) / 2;
  float hh = (std::fabs(q.w * std::sin(a)) + std::fabs(q.h * std::cos(a))) / 2;
  int x0 = int(std::floor(q.cx - hw)), y0 = int(std::floor(q.cy - hh));
  int x1 = int(std::ceil(q.cx + hw)), y1 = int(std::ceil(q.cy + hh));
  return {x0, y0, x1 - x0, y1 - y0};
}

static RectI intersect(const RectI& a, const RectI& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

static bool clips_children(const Object& o) {
  for (auto& c : o.components())
    if (c->clips_children()) return true;
  return false;
}

RectI UiSystem::screen_rect(const Object& o) const {
  if (o.destroyed() || !o.active_in_hierarchy()) return {};
  const Object* root = &o;
  while (root->parent()) root = root->parent();
  if (root->hidden_as_root()) return {};
  RectI r = intersect(quad_bounds(screen_quad(o)), {0, 0, kCanvasWidth, kCanvasHeight});
  for (const Object* a = o.parent(); a; a = a->parent())
    if (clips_children(*a)) r = intersect(r, quad_bounds(screen_quad(*a)));
  if (r.w <= 0 || r.h <= 0) return {};
  return r;
}

void UiSystem::draw_object(Renderer& r, Object& o, const RectI* clip) {
  if (o.destroyed() || !o.active_self()) return;
  DrawQuad q = screen_quad(o);
  draw_graphics(r, o, q);
  RectI child_clip;
  const RectI* cc = clip;
  if (clips_children(o)) {
    child_clip = quad_bounds(q);
    if (clip) child_clip = intersect(child_clip, *clip);
    cc = &child_clip;
    r.set_clip(cc);
  }
  for (auto& ch : std::vector<ObjectPtr>(o.children())) draw_object(r, *ch, cc);
  if (cc != clip) r.set_clip(clip);
}

void UiSystem::draw_graphics(Renderer& r, Object& o, const DrawQuad& q) {
  Color tint = Color::white();
  if (auto* b = o.get_component<Button>()) tint = b->current_color();
  Mask* mask = o.get_component<Mask>();
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || c->destroyed()) continue;
    if (mask && !mask->show_graphic && dynamic_cast<ImageView*>(g)) continue;
    g->draw(r, q, tint);
  }
}

void UiSystem::draw_only(Renderer& r, const std::vector<Part>& parts) {
  r.begin_frame(clear_color);
  r.set_clip(nullptr);
  for (const Part& p : parts) {
    if (!p.object || p.object->destroyed() || !p.object->active_in_hierarchy()) continue;
    if (p.with_children) draw_object(r, *p.object, nullptr);
    else draw_graphics(r, *p.object, screen_quad(*p.object));
  }
  r.set_clip(nullptr);
  // What was queued for this frame belongs to the screen, not to this picture.
  labels_.clear();
  overlays_.clear();
  r.end_frame();
}

void UiSystem::draw(Renderer& r) {
  r.begin_frame(clear_color);
  r.set_clip(nullptr);
  for (Object* root : engine_.roots())
    if (!root->hidden_as_root()) draw_object(r, *root, nullptr);
  r.set_clip(nullptr);
  for (auto& l : labels_) {
    TextStyle st;
    st.font_px = l.px;
    st.color = l.color;
    st.wrap = true;
    DrawQuad q{l.rect.x + l.rect.w / 2, l.rect.y + l.rect.h / 2, l.rect.w, l.rect.h, 0, false, false};
    r.draw_text(l.text, st, q);
  }
  labels_.clear();
  draw_caret(r);
  for (auto& f : overlays_) f(r);
  overlays_.clear();
  r.end_frame();
}

void UiSystem::draw_caret(Renderer& r) {
  InputField* f = focused_field();
  Object* label_obj = f ? f->object().find(f->text_object) : nullptr;
  auto* label = label_obj ? label_obj->get_component<TextLabel>() : nullptr;
  if (!label || !label_obj->active_in_hierarchy()) return;
  DrawQuad q = screen_quad(*label_obj);
  TextStyle st = label->style();
  st.font_px = label->font_size * label_obj->world_transform().scale_y() * (360.0f / ortho_size_);
  st.wrap = false;
  const float typed = f->text.empty() ? 0 : r.measure_text(f->text, st, 0).x;
  const float whole = label->text.empty() ? 0 : r.measure_text(label->text, st, 0).x;
  float x0 = q.cx - q.w / 2;
  if (st.halign == HAlign::Center) x0 = q.cx - whole / 2;
  if (st.halign == HAlign::Right) x0 = q.cx + q.w / 2 - whole;
  const float line = std::max(2.0f, st.font_px * 0.08f);
  // The composition is underlined, as input methods mark text that is not committed yet.
  if (!f->composing.empty() && whole > typed)
    r.fill_rect({x0 + (typed + whole) / 2, q.cy + st.font_px * 0.6f, whole - typed, line, 0, false, false}, label->color);
  // A selected text is marked over its whole width, as text fields do.
  if (f->selected_all && typed > 0)
    r.fill_rect({x0 + typed / 2, q.cy, typed + line, st.font_px * 1.2f, 0, false, false}, kSelection);
  // The caret blinks at the end of the text, twice a second.
  if ((engine_.frame() / kCaretBlinkSteps) % 2 == 0)
    r.fill_rect({x0 + whole + line, q.cy, line, st.font_px * 1.1f, 0, false, false}, label->color);
}

double UiSystem::next_change() const {
  if (!focused_field()) return kNoChange;
  // A frame drawn after the step numbered f shows frame() == f + 1: the blink turns in the
  // step before each whole period.
  const long turn = (engine_.frame() / kCaretBlinkSteps + 1) * kCaretBlinkSteps - 1;
  return double(turn) * kStepSeconds;
}

void UiSystem::gui_label(RectF rect, const std::string& text, float px, Color color) { labels_.push_back({rect, text, px, color}); }

static bool point_in_quad(const DrawQuad& q, Vec2 p) {
  float a = -q.angle_deg * 3.14159265f / 180.0f;
  float dx = p.x - q.cx, dy = p.y - q.cy;
  float lx = dx * std::cos(a) - dy * std::sin(a);
  float ly = dx * std::sin(a) + dy * std::cos(a);
  return std::fabs(lx) <= q.w / 2 && std::fabs(ly) <= q.h / 2;
}

static bool is_control(const Object& o) {
  if (auto* b = o.get_component<Button>()) return b->interactable;
  return o.get_component<InputField>() || o.get_component<ScrollView>();
}

Object* UiSystem::topmost_at(Vec2 p) const {
  // Walk in drawing order; the last hit drawn is the topmost.
  Object* top = nullptr;
  // Each object's world transform from its parent's, rather than from the root again.
  std::function<void(Object&, bool, const Transform2D&)> walk = [&](Object& o, bool inside_clip, const Transform2D& above) {
    if (o.destroyed() || !o.active_self() || !inside_clip) return;
    const Transform2D world = above * o.local_transform();
    DrawQuad q = screen_quad(o, world);
    const bool hit = point_in_quad(q, p);
    // Components are looked at only where they matter: a click walks every object of the scene.
    if (hit) {
      bool graphic_hit = false;
      for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycast_target) graphic_hit = true;
      if (graphic_hit || is_control(o)) top = &o;
    }
    const bool child_inside = hit || !clips_children(o);
    for (auto& ch : o.children()) walk(*ch, child_inside, world);
  };
  for (Object* r : engine_.roots())
    if (!r->hidden_as_root()) walk(*r, true, Transform2D{});
  return top;
}

Object* UiSystem::hit_test(Vec2 p) const {
  // The press goes to the nearest control at or above what was hit.
  for (Object* o = topmost_at(p); o; o = o->parent())
    if (is_control(*o)) return o;
  return nullptr;
}

static ScrollView* scroll_ancestor(Object* o) {
  for (; o; o = o->parent())
    if (auto* s = o->get_component<ScrollView>()) return s;
  return nullptr;
}

InputField* UiSystem::focused_field() const {
  if (Object* s = selected_.get())
    if (auto* f = s->get_component<InputField>()) {
      RectI r = screen_rect(*s);
      if (r.w > 0 && r.h > 0) return f;
    }
  return nullptr;
}

void UiSystem::focus(Object& o) {
  auto* f = o.get_component<InputField>();
  if (!f) return;
  if (selected_.get() == &o) return;
  blur();
  selected_ = ObjectRef(&o);
  f->begin_edit();
}

void UiSystem::blur() {
  if (Object* s = selected_.get())
    if (auto* f = s->get_component<InputField>()) {
      // What the input method was still composing is kept, as typed: a press on the window's
      // save button must not lose it.
      std::string composed = std::move(f->composing);
      f->composing.clear();
      selected_ = ObjectRef();
      if (!composed.empty()) f->append(composed);
    }
}

void UiSystem::end_step() {
  // A field whose window has gone (moved away, switched off, another scene) types no more.
  if (Object* s = selected_.get(); s && s->get_component<InputField>() && !focused_field()) blur();
  TextInputState now;
  if (InputField* f = focused_field()) {
    now.active = true;
    now.area = screen_rect(f->object());
  }
  if (now == text_input_) return;
  text_input_ = now;
  text_input_changed.emit(text_input_);
}

bool UiSystem::click(Object& o) {
  if (o.destroyed() || !o.active_in_hierarchy()) return false;
  // What is not drawn cannot be pressed, as it cannot be hit (the palette the player keeps hidden).
  Object* root = &o;
  while (root->parent()) root = root->parent();
  if (root->hidden_as_root()) return false;
  if (auto* b = o.get_component<Button>()) {
    if (!b->interactable) return false;
    blur();
    selected_ = ObjectRef(&o);
    b->press();
    return true;
  }
  if (o.get_component<InputField>()) {
    focus(o);
    return true;
  }
  return false;
}

static bool is_function_key(const std::string& k) {
  return k.size() >= 2 && k[0] == 'F' && k[1] >= '1' && k[1] <= '9';
}

bool UiSystem::field_takes_key(const InputEvent& e) {
  InputField* f = focused_field();
  if (!f) return false;
  // While the input method composes, these keys are its own.
  if (!f->composing.empty() && !(e.mods & (kModCtrl | kModAlt | kModGui))) return true;
  if (e.mods == kModCtrl && e.key == "A") {
    if (f->composing.empty()) f->select_all();
    return true;
  }
  // Shortcuts with Ctrl, Alt or the system key, and the function keys, pass by the field.
  if ((e.mods & (kModCtrl | kModAlt | kModGui)) || is_function_key(e.key)) return false;
  // The caret keys end a selection: the caret stays at the end of the text.
  if (e.key == "Left" || e.key == "Right" || e.key == "Home" || e.key == "End") f->selected_all = false;
  if (e.key == "Backspace") {
    f->backspace();
  } else if (e.key == "Return" || e.key == "Keypad Enter") {
    if (!e.repeat) {
      blur();
      f->submit();
    }
  } else if (e.key == "Escape") {
    if (!e.repeat) {
      blur();
      f->cancel();
    }
  }
  // Any other key types: its text arrives as text input.
  return true;
}

void UiSystem::handle_input(const std::vector<InputEvent>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    switch (e.type) {
      case InputEvent::Type::PointerMove: {
        last_pos_ = e.pos;
        hovered_ = ObjectRef(hit_test(e.pos));
        if (Object* d = dragging_.get()) {
          if (!drag_started_ && std::hypot(e.pos.x - press_pos_.x, e.pos.y - press_pos_.y) > 8) drag_started_ = true;
          // Once the drag starts, the content follows the pointer from where it was pressed.
          if (drag_started_) {
            if (auto* s = d->get_component<ScrollView>()) s->scroll_by(to_canvas(e.pos) - to_canvas(last_drag_));
            pressed_ = ObjectRef();
            last_drag_ = e.pos;
          }
        }
        break;
      }
      case InputEvent::Type::PointerDown: {
        press_pos_ = last_drag_ = e.pos;
        drag_started_ = false;
        Object* hit = hit_test(e.pos);
        pressed_ = ObjectRef(hit);
        ScrollView* sv = scroll_ancestor(hit);
        dragging_ = ObjectRef(sv ? &sv->object() : nullptr);
        // Pressing a field gives it the keyboard; pressing anything else takes it away.
        if (hit && hit->get_component<InputField>()) focus(*hit);
        else if (focused_field()) blur();
        break;
      }
      case InputEvent::Type::PointerUp: {
        Object* hit = hit_test(e.pos);
        Object* p = pressed_.get();
        if (p && p == hit && !drag_started_ && click(*p)) clicked.emit(*p);
        pressed_ = ObjectRef();
        dragging_ = ObjectRef();
        break;
      }
      case InputEvent::Type::Wheel: {
        // Notches in a row scroll the list under the pointer as one turn: one hit test for all.
        Vec2 wheel = e.wheel;
        // (Only turns one way: a list stopped at its end would move back on the other.)
        auto same_way = [&wheel](const InputEvent& n) {
          return n.type == InputEvent::Type::Wheel && n.wheel.x * wheel.x >= 0 && n.wheel.y * wheel.y >= 0;
        };
        while (i + 1 < events.size() && same_way(events[i + 1])) wheel = wheel + events[++i].wheel;
        if (ScrollView* s = scroll_ancestor(hit_test(last_pos_))) {
          Vec2 d{0, 0};
          // Wheel up shows what is above (content moves down) or, horizontally, what is left.
          if (s->vertical) d.y = -wheel.y * s->wheel_step;
          else if (s->horizontal) d.x = wheel.y * s->wheel_step;
          if (s->horizontal && wheel.x != 0) d.x = -wheel.x * s->wheel_step;
          s->scroll_by(d);
        }
        break;
      }
      case InputEvent::Type::TextInput:
        if (auto* f = focused_field()) {
          f->composing.clear();
          f->append(e.text);
        }
        break;
      case InputEvent::Type::TextEditing:
        if (auto* f = focused_field()) f->composing = e.text;
        break;
      case InputEvent::Type::Key: {
        if (field_takes_key(e)) break;
        KeyPress k{e.key, e.mods, e.repeat, false};
        key_down.emit(k);
        if (!k.handled && !e.repeat) key_pressed.emit(e.key);
        break;
      }
      case InputEvent::Type::KeyUp:
        break;
      case InputEvent::Type::Quit:
        if (engine_.quit_guard && !engine_.quit_guard()) break;
        engine_.request_quit();
        break;
      case InputEvent::Type::FileDrop:
        file_dropped.emit(e.text);
        break;
    }
  }
}

}  // namespace vantorel::scene
