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
// scrolls the newest one into view; then marks the current frame and shows how full it is.
void layout_strip(scene::Engine& engine, bool show_last);

// Outlines the button of the current frame (the one "Delete one" removes) and colours its name;
// no button is marked when there is no current frame.
void mark_current_frame(scene::Engine& engine);

// The frame count, and with the timeline full the notice that says so and add buttons that
// cannot be pressed.
void show_capacity(scene::Engine& engine);

// Where the full-timeline notice sits on screen and away from it.
inline constexpr float kFullNoticeX = -275, kFullNoticeShownY = -216, kFullNoticeHiddenY = -1216;
// The current frame's name under its button; the others keep the template's colour.
inline constexpr scene::Color kCurrentLabel{255, 190, 60, 255}, kOtherLabel{236, 238, 242, 255};

constexpr float kFrameStep = 84;
constexpr float kFrameFirstX = 40;

}  // namespace vantorel::editor
