#pragma once
// The editor's settings windows and their off-screen places. Opening one moves the others away
// so that two windows never overlap.
#include "scene/geometry.h"

namespace vantorel::scene {
class Engine;
}

namespace vantorel::settings {

inline constexpr scene::Vec2 kBgmWinAway{5000, 0};
inline constexpr scene::Vec2 kColorWinAway{357, -4426};
inline constexpr scene::Vec2 kImgWinAway{-5000, 0};
inline constexpr scene::Vec2 kResWinAway{0, 5000};
inline constexpr scene::Vec2 kInputWinAway{0, -2500};
inline constexpr scene::Vec2 kOnScreen{0, 0};

enum class SettingsWindow { Bgm, Color, Image, Resolution };
// Moves every settings window except `keep` to its off-screen place and clears its flag.
void close_other_windows(scene::Engine& engine, SettingsWindow keep);

}  // namespace vantorel::settings
