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

// Rings the chosen background in the colour and the picture window: the picture when one is
// chosen, else the colour. Their buttons show the colours and pictures themselves, so the
// choice is marked around them rather than by tinting them. Scenes without the windows (the
// player) are left alone.
void mark_background_choice(scene::Engine& engine);
inline constexpr scene::Vec2 kChoiceMarkAway{5000, 5000};

}  // namespace vantorel::settings
