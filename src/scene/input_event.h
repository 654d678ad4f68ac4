#pragma once
// Input as the engine sees it, already in canvas pixels (see renderer.h).
#include <string>

#include "scene/geometry.h"

namespace vantorel::scene {

// Modifier keys held with a key press (bits of InputEvent::mods).
enum KeyMod : unsigned { kModShift = 1u << 0, kModCtrl = 1u << 1, kModAlt = 1u << 2, kModGui = 1u << 3 };

struct InputEvent {
  enum class Type {
    PointerDown,  // mouse button or finger pressed at `pos`
    PointerUp,
    PointerMove,
    Wheel,        // `wheel.y` > 0 scrolls up
    Key,          // key pressed: `key` is SDL's key name ("Escape", "F12", "Return", "Backspace", "S")
    KeyUp,        // key released
    TextInput,    // committed text (after IME composition), UTF-8 in `text`
    TextEditing,  // IME composition in progress, UTF-8 in `text`
    Quit,         // window closed
    FileDrop,     // a file dropped on the window: its path in `text`
  };
  Type type = Type::PointerMove;
  Vec2 pos;     // canvas pixels, (0, 0) top-left
  Vec2 wheel;
  std::string key;
  std::string text;
  unsigned mods = 0;    // KeyMod bits, for key events
  bool repeat = false;  // a key event of a key held down
};

}  // namespace vantorel::scene
