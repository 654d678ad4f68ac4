#pragma once
// Helpers the editor and the load flow share: the language value, the frame buttons of the
// timeline strip "B_View_Text" and their layout.
#include <cstdint>
#include <string>

#include "scene/color.h"

namespace vantorel::scene {
class ComponentRegistry;
class Engine;
class Object;
}  // namespace vantorel::scene

namespace vantorel::editor {

// LangChange.Lang_Now as the editor reads it: "Japanese", "English" or "Other". Read through the
// language component's registered state; before it exists, from the system language.
std::string lang_now(scene::Engine& engine);

// The label of clip `clip` in the current language.
std::string clip_label(scene::Engine& engine, int clip);

// A frame button: a copy of `tmpl` under "B_View_Text" with its PieceSc, a button bound to its
// own PreviewClick, the tint and the label. Null (logged) when the strip or template is missing.
scene::Object* make_frame_button(scene::Engine& engine, scene::Object* tmpl, std::uint16_t index, std::uint16_t clip,
                                 std::int8_t side, const std::string& label, scene::Color tint);

// Places frame button i at (40 + 84 i, 15), sizes the strip to hold them all and, when asked,
// scrolls the newest one into view.
void layout_strip(scene::Engine& engine, bool show_last);

constexpr float kFrameStep = 84;
constexpr float kFrameFirstX = 40;

}  // namespace vantorel::editor
