#pragma once
// The window title: how many frames the movie has and whether a slot holds it as it is.
#include <string>

namespace vantorel::scene {
class Engine;
}

namespace vantorel::storage {

// "Vantorel — 24 frames, not saved" or "... saved in data1": whether the movie differs from the
// slot it was last saved to or loaded from.
std::string window_title(scene::Engine& engine);

}  // namespace vantorel::storage
