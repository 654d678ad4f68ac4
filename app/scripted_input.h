#pragma once
// A person's input for scripts and tests: pointer presses, drags, the wheel, keys and typed
// text go into the engine's input queue as the window's events do, with the same hit testing
// and focus. What a person could not press (covered, off screen, in a hidden window, disabled)
// is refused with a message saying why. Each call runs the engine steps the input takes.
#include <string>

#include "scene/geometry.h"

namespace vantorel::scene {
class Engine;
class Object;
class ScrollView;
}  // namespace vantorel::scene

namespace vantorel::app {

class App;

// The active object a script names: a name, then an optional /child/path. Null when none.
scene::Object* resolve_path(scene::Engine& engine, const std::string& path);

// Why a press at the centre of `o` would not reach its control, in words naming `what` (the
// path the script gave); empty when it would. `at` gets the point a press would use.
std::string press_blocker(scene::Engine& engine, scene::Object& o, const std::string& what, scene::Vec2* at = nullptr);

// A pointer press and release at the centre of the object's on-screen rectangle.
bool click_object(App& app, scene::Object& o, const std::string& what, std::string& error);
bool click_path(App& app, const std::string& path, std::string& error);
// Presses on `o` and moves the pointer by dx, dy canvas pixels before letting go.
bool drag_object(App& app, scene::Object& o, const std::string& what, float dx, float dy, std::string& error);
// Turns the mouse wheel over the scroll view until `o` (inside it) is wholly in view.
bool scroll_into_view(App& app, scene::ScrollView& view, scene::Object& o, const std::string& what, std::string& error);
// Text input events of `utf8` to the focused field, one per character.
bool type_text(App& app, const std::string& utf8, std::string& error);
// A key press and release; `combo` is a key name with modifiers before it: "Escape", "ctrl+s",
// "ctrl+shift+z".
bool press_key(App& app, const std::string& combo, std::string& error);

// A file dropped on the window, as the window reports one: its absolute path.
bool drop_file(App& app, const std::string& path, std::string& error);

// Script numbers: plain decimal, finite and within [lo, hi]; false otherwise.
bool parse_whole(const std::string& s, long lo, long hi, long& out);
bool parse_decimal(const std::string& s, double lo, double hi, double& out);

}  // namespace vantorel::app
