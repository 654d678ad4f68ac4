#pragma once
// Small helpers the editor's UI components share.
#include <string>

#include "scene/color.h"
#include "scene/geometry.h"

namespace vantorel::scene {
class Engine;
class Object;
class TextLabel;
}

namespace vantorel::ui {

inline constexpr scene::Color kChosenTint{60, 255, 255, 255};

// The object `name` (active ones first, then any root path), or null with a log line.
scene::Object* find_logged(scene::Engine& engine, const std::string& name, const char* who);
// The text label at `path` below `o` ("" for `o` itself); null when there is none.
scene::TextLabel* label_at(scene::Object* o, const std::string& path);
// Moves a window by its anchored position; false when it is missing.
bool move_window(scene::Engine& engine, const std::string& name, scene::Vec2 place, const char* who);
// Normal colour of a button, and its selected colour when `also_selected`.
void tint_button(scene::Engine& engine, const std::string& name, scene::Color c, bool also_selected, const char* who);

}  // namespace vantorel::ui
