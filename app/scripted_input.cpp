/*
 * Checks that an input can land where a script wants it, then posts input events to the engine and
 * steps the app so that they are handled. resolve_path turns a path into an object; clicks, drags
 * and scrolls then go through blocker, which hit-tests the object's centre and puts a refusal into
 * words. Functions that return bool leave the reason in error, and a refused first check means
 * that nothing was posted. Events are queued in the order of the gesture, and app.step() follows
 * once a stage of it is complete.
 */
#include "scripted_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app.h"
#include "options.h"
#include "scene/engine.h"
#include "scene/input_event.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::app {

using scene::InputEvent;
using scene::Object;
using scene::RectI;
using scene::Vec2;

namespace {

InputEvent pointer(InputEvent::Type type, Vec2 at) {
  InputEvent e;
  e.type = type;
  e.pos = at;
  return e;
}

// The control a press on `o` is meant for: `o`, or the nearest button or field above it (a
// click on a button's label presses the button).
Object* control_of(Object& o) {
  for (Object* a = &o; a; a = a->parent())
    if (a->get_component<scene::Button>() || a->get_component<scene::InputField>()) return a;
  return nullptr;
}

// An object counts as inside itself, and a null o, as from a hit test that found nothing, is
// inside nothing.
bool inside(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Finds the nearest scroll view, starting with o itself, so with nested lists the inner one wins.
scene::ScrollView* scroll_view_at(Object* o) {
  for (; o; o = o->parent())
    if (auto* s = o->get_component<scene::ScrollView>()) return s;
  return nullptr;
}

// Turns the quad's centre and size into a corner and size in whole pixels: centre 100 and width 40
// give x 80. It is used where a position is needed even for an object out of sight, for which
// blocker expects screen_rect to be empty.
RectI bounds(const scene::UiSystem& ui, const Object& o) {
  scene::DrawQuad q = ui.screen_quad(o);
  return {int(std::lround(q.cx - q.w / 2)), int(std::lround(q.cy - q.h / 2)), int(std::lround(q.w)), int(std::lround(q.h))};
}

std::string rect_text(const RectI& r) {
  return std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " + std::to_string(r.h);
}

// Why a press at the centre of `o` would not be taken by `accepts`; empty when it would.
template <class Accepts>
std::string blocker(scene::Engine& engine, Object& o, const std::string& what, Vec2* at, Accepts accepts) {
  scene::UiSystem& ui = engine.ui();
  RectI r = ui.screen_rect(o);
  // An empty rectangle leaves no point to press. The root is looked at first, because a hidden
  // window says more than a position does.
  if (r.w <= 0 || r.h <= 0) {
    const Object* root = &o;
    while (root->parent()) root = root->parent();
    if (root->hidden_as_root()) return what + " is in a hidden window (" + root->name() + ")";
    return what + " is off screen (its rectangle is at " + rect_text(bounds(ui, o)) + ", the canvas is 1280 x 720)";
  }
  // A rectangle at 100, 200 of 50 x 30 gives the point 125, 215. It is handed out even when the
  // object proves to be covered, but not when it is out of sight, so callers use it only after an
  // empty answer.
  Vec2 c{float(r.x) + float(r.w) / 2, float(r.y) + float(r.h) / 2};
  if (at) *at = c;
  // hit_test alone decides; topmost_at serves to name what is in the way and may find nothing.
  if (accepts(ui.hit_test(c))) return "";
  Object* top = ui.topmost_at(c);
  return what + " is covered by " + (top ? top->path() : std::string("something that takes no presses"));
}

std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the character: 0xC3 shifted right by 5 is 6, so two bytes.
    // Continuation bytes are not checked here, which is why type_text refuses invalid UTF-8 before
    // calling this.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    out.push_back(utf8.substr(i, len));
    i += len;
  }
  return out;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A key as the window backend names it (SDL's names), from a script's spelling; "" when unknown.
std::string key_name(const std::string& word) {
  if (word.size() == 1) {
    unsigned char c = static_cast<unsigned char>(word[0]);
    // Letters are named in upper case whatever the script wrote, so "a" and "A" are the same key;
    // Shift has to be given as a modifier.
    if (std::isalpha(c)) return std::string(1, char(std::toupper(c)));
    if (std::isgraph(c)) return word;
    return "";
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"escape", "Escape"}, {"esc", "Escape"},       {"return", "Return"},     {"enter", "Return"},
      {"space", "Space"},   {"delete", "Delete"},    {"del", "Delete"},        {"backspace", "Backspace"},
      {"tab", "Tab"},       {"left", "Left"},        {"right", "Right"},       {"up", "Up"},
      {"down", "Down"},     {"home", "Home"},        {"end", "End"},           {"pageup", "PageUp"},
      {"pagedown", "PageDown"}, {"insert", "Insert"}, {"kp_enter", "Keypad Enter"},
  };
  std::string w = lower(word);
  for (auto& [from, to] : kNames)
    if (w == from) return to;
  // At most three characters, so "f1" to "f12" fit; "f0" and "f13" fail the range. A lone "f" was
  // already taken as a letter above.
  if (w.size() <= 3 && w[0] == 'f') {
    long n = 0;
    if (parse_whole(w.substr(1), 1, 12, n)) return "F" + std::to_string(n);
  }
  return "";
}

}  // namespace

// Takes an optional minus sign and digits, nothing else: no plus sign, no blanks. out is written
// only on success, so a caller's default survives a refusal.
bool parse_whole(const std::string& s, long lo, long hi, long& out) {
  std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (i == s.size() || s.size() - i > 18) return false;  // also keeps the value from overflowing
  long v = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    v = v * 10 + (s[k] - '0');
  }
  if (i) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// The sign is taken off first and put back after: "-300" in the range -5000 to 5000 is read as 300
// and becomes -300. When lo is 0 or more, the sign stays in the string passed on. out changes only
// on success.
bool parse_decimal(const std::string& s, double lo, double hi, double& out) {
  // Plain decimal as the flags take it ("5", "2.5"), with a minus sign where the range allows
  // one: no exponent, no ".5" or "5.", no hex, inf, nan or blanks.
  const bool minus = lo < 0 && !s.empty() && s[0] == '-';
  double v = 0;
  if (!app::parse_decimal(minus ? s.substr(1) : s, v)) return false;
  if (minus) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// The part before the first slash is looked up in the engine and the rest below that object:
// "A/B/C" finds A, then "B/C" under it. An object that exists but is inactive, itself or through a
// parent, gives null just as a missing one does.
scene::Object* resolve_path(scene::Engine& engine, const std::string& path) {
  auto slash = path.find('/');
  Object* o = engine.find(path.substr(0, slash));
  if (o && slash != std::string::npos) o = o->find(path.substr(slash + 1));
  return o && o->active_in_hierarchy() ? o : nullptr;
}

// Empty when a press would reach the control. The point tested is the centre of o, not of its
// control, so a button's label must itself be visible and uncovered. Only buttons are checked for
// being disabled.
std::string press_blocker(scene::Engine& engine, Object& o, const std::string& what, Vec2* at) {
  Object* control = control_of(o);
  if (!control) return "\"" + what + "\" has no active control to press";
  if (auto* b = control->get_component<scene::Button>(); b && !b->interactable) return what + " is disabled";
  // The hit must be the control itself; another control nested inside it counts as covering it.
  return blocker(engine, o, what, at, [control](Object* hit) { return hit == control; });
}

bool click_object(App& app, Object& o, const std::string& what, std::string& error) {
  scene::Engine& e = app.engine();
  Vec2 c;
  error = press_blocker(e, o, what, &c);
  if (!error.empty()) return false;
  Object* control = control_of(o);
  bool reached = false;
  // Subscribed before the events are posted, so the click raised during the step is seen. The
  // handler refers to locals of this function, so it must be unsubscribed before returning, as
  // happens right after the step.
  int sub = e.ui().clicked.subscribe([&](Object& x) { reached = reached || &x == control; });
  // Move, press and release are handled in a single step, all at the same point, so the gesture
  // has no travel that could make it a drag.
  e.post_input(pointer(InputEvent::Type::PointerMove, c));
  e.post_input(pointer(InputEvent::Type::PointerDown, c));
  e.post_input(pointer(InputEvent::Type::PointerUp, c));
  app.step();
  e.ui().clicked.unsubscribe(sub);
  if (!reached) {
    error = "the press on " + what + " did not reach it";
    return false;
  }
  return true;
}

bool click_path(App& app, const std::string& path, std::string& error) {
  Object* o = resolve_path(app.engine(), path);
  if (!o) {
    error = "no active object at \"" + path + "\"";
    return false;
  }
  return click_object(app, *o, path, error);
}

// The press gets a step of its own before any movement. True means that the gesture was played,
// not that anything moved in response.
bool drag_object(App& app, Object& o, const std::string& what, float dx, float dy, std::string& error) {
  scene::Engine& e = app.engine();
  Vec2 from;
  // The press may land on anything inside `o` (a scroll view is grabbed by its content).
  error = blocker(e, o, what, &from, [&o](Object* hit) { return inside(hit, &o); });
  if (!error.empty()) return false;
  e.post_input(pointer(InputEvent::Type::PointerMove, from));
  e.post_input(pointer(InputEvent::Type::PointerDown, from));
  app.step();
  // The pointer travels over a few steps, as a hand does.
  int n = std::clamp(int(std::ceil(std::hypot(dx, dy) / 24)), 1, 30);
  Vec2 to = from;
  // The distance sets the number of steps, about one for every 24 pixels: a move of 0, -300 gives
  // 12.5, rounded up to 13 steps of some 23 pixels. A zero move still takes one step, so the
  // release is posted, and 30 is the most. Each point is computed from the start, so rounding does
  // not add up.
  for (int k = 1; k <= n; ++k) {
    to = {from.x + dx * float(k) / float(n), from.y + dy * float(k) / float(n)};
    e.post_input(pointer(InputEvent::Type::PointerMove, to));
    // The release shares the step of the last move and its position, so the pointer is let go
    // exactly at the target.
    if (k == n) e.post_input(pointer(InputEvent::Type::PointerUp, to));
    app.step();
  }
  return true;
}

// Turns the wheel over the view until o lies within it, measuring again after each round since the
// content may stop at an end or overshoot. True with no events posted when o is already in view.
// Only the directions the view scrolls in are considered.
bool scroll_into_view(App& app, scene::ScrollView& view, Object& o, const std::string& what, std::string& error) {
  scene::Engine& e = app.engine();
  scene::UiSystem& ui = e.ui();
  Object& vo = view.object();
  const float px_per_notch = view.wheel_step * 360.0f / ui.orthographic_size();
  // The limit keeps a list that never settles from holding the script for ever.
  for (int round = 0; round < 8; ++round) {
    RectI v = ui.screen_rect(vo);
    RectI b = bounds(ui, o);
    if (v.w <= 0 || v.h <= 0) {
      // The list itself is out of sight, and so is what is in it.
      error = blocker(e, o, what, nullptr, [](Object*) { return false; });
      return false;
    }
    // Screen pixels the content has to move: positive is right or down.
    auto need = [](int lo, int len, int vlo, int vlen) {
      // Something before the view, or longer than it, is lined up with the view's start; something
      // past the end is lined up with the end. With a view from 100 to 400, an item at 450 of
      // length 40 gives 400 - 490 = -90, so the content moves up by 90.
      if (lo < vlo || len > vlen) return vlo - lo;
      if (lo + len > vlo + vlen) return (vlo + vlen) - (lo + len);
      return 0;
    };
    int move_x = view.horizontal ? need(b.x, b.w, v.x, v.w) : 0;
    int move_y = view.vertical ? need(b.y, b.h, v.y, v.h) : 0;
    if (move_x == 0 && move_y == 0) return true;
    Vec2 at;
    // The wheel must land on this very view: if a nested scroll view lies at its centre, that one
    // would take the notches, so the scroll is refused.
    error = blocker(e, vo, vo.path(), &at, [&view](Object* hit) { return scroll_view_at(hit) == &view; });
    if (!error.empty()) {
      error = what + " cannot be scrolled to: " + error;
      return false;
    }
    e.post_input(pointer(InputEvent::Type::PointerMove, at));
    // Rounded up so that a distance smaller than a notch still turns the wheel: 90 pixels at 40 a
    // notch make 3. The overshoot is seen in the next round, and the cap bounds the events posted
    // at once.
    auto notches = [&](int px) { return std::min(2000, int(std::ceil(std::abs(float(px)) / px_per_notch))); };
    // A wheel notch up shows what is above; on a list that only scrolls sideways it shows the left.
    if (move_y != 0)
      for (int k = notches(move_y); k > 0; --k) {
        InputEvent w = pointer(InputEvent::Type::Wheel, at);
        w.wheel.y = move_y > 0 ? 1.0f : -1.0f;
        e.post_input(w);
      }
    if (move_x != 0)
      for (int k = notches(move_x); k > 0; --k) {
        InputEvent w = pointer(InputEvent::Type::Wheel, at);
        // Sideways the sign is the reverse of the vertical one: content that has to move right
        // takes a negative x. A view that scrolls only sideways is driven by the ordinary wheel
        // instead.
        if (view.vertical) w.wheel.x = move_x > 0 ? -1.0f : 1.0f;
        else w.wheel.y = move_x > 0 ? 1.0f : -1.0f;
        e.post_input(w);
      }
    Vec2 before = view.content ? view.content->anchored_position() : Vec2{};
    app.step();
    Vec2 after = view.content ? view.content->anchored_position() : Vec2{};
    // Content that did not move will not move in another round either, as at the end of a list. A
    // view without content compares two equal defaults and so stops here after one round.
    if (after == before) break;
  }
  error = what + " cannot be scrolled into view in " + vo.path();
  return false;
}

bool type_text(App& app, const std::string& utf8, std::string& error) {
  if (utf8.empty()) {
    error = "type needs the text to type";
    return false;
  }
  if (scene::utf8_length(utf8) < 0) {
    error = "the text to type is not valid UTF-8";
    return false;
  }
  scene::Engine& e = app.engine();
  if (!e.ui().focused_field()) {
    error = "no input field has focus to type into (click one first)";
    return false;
  }
  // One event for each character, as if typed one by one; all are queued first and handled in the
  // single step below.
  for (const std::string& ch : characters(utf8)) {
    InputEvent t;
    t.type = InputEvent::Type::TextInput;
    t.text = ch;
    e.post_input(std::move(t));
  }
  app.step();
  return true;
}

bool drop_file(App& app, const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "drop needs a file name";
    return false;
  }
  std::error_code ec;
  InputEvent d;
  d.type = InputEvent::Type::FileDrop;
  // The window names dropped files by their absolute paths; a file that is not there is dropped
  // all the same (what becomes of it is the app's to say).
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  // Normalising is purely textual, so "a/../b" loses its detour without the disk being looked at.
  // If the absolute path cannot be formed, the path is dropped as given.
  d.text = ec ? path : full.lexically_normal().string();
  app.engine().post_input(std::move(d));
  app.step();
  return true;
}

bool press_key(App& app, const std::string& combo, std::string& error) {
  unsigned mods = 0;
  std::string rest = combo, key;
  // "ctrl+shift+z": modifiers, then the key ("ctrl++" is Ctrl with the plus key).
  while (true) {
    // The search starts at the second character, so a plus in first place is the key itself:
    // "ctrl++" gives the modifier "ctrl" and leaves "+", where no further plus is found.
    auto plus = rest.find('+', 1);
    if (plus == std::string::npos) break;
    std::string m = lower(rest.substr(0, plus));
    if (m == "ctrl" || m == "control") mods |= scene::kModCtrl;
    else if (m == "shift") mods |= scene::kModShift;
    else if (m == "alt") mods |= scene::kModAlt;
    else if (m == "super" || m == "gui" || m == "meta") mods |= scene::kModGui;
    else {
      error = "unknown modifier \"" + rest.substr(0, plus) + "\" in \"" + combo + "\" (ctrl, shift, alt or super)";
      return false;
    }
    rest = rest.substr(plus + 1);
  }
  key = key_name(rest);
  // "ctrl+" leaves nothing after the modifier and is refused here, before any event is posted.
  if (rest.empty() || key.empty()) {
    error = "unknown key \"" + rest + "\" (a name such as Escape, Return, Space, Delete, Backspace, Tab, F1 to F12, "
            "a letter or a digit, with ctrl+, shift+ or alt+ before it)";
    return false;
  }
  scene::Engine& e = app.engine();
  // Press and release carry the same key and modifiers and are handled in the same step, so no key
  // stays held for the next command. The modifiers travel only as flags, without key events of
  // their own.
  for (auto type : {InputEvent::Type::Key, InputEvent::Type::KeyUp}) {
    InputEvent k;
    k.type = type;
    k.key = key;
    k.mods = mods;
    e.post_input(std::move(k));
  }
  app.step();
  return true;
}

}  // namespace vantorel::app
