#pragma once
// The sound-effects switch beside the music button: turns the clips' sound effects on or off
// for playing, previews, recordings and exports, and remembers the choice.
#include <functional>

#include "scene/component.h"

namespace vantorel::scene {
class Engine;
}

namespace vantorel::settings {

class EffectsBt : public scene::Component {
 public:
  static constexpr const char* kType = "EffectsBt";

  void on_start() override;
  // Flips the switch, shows the new state and keeps it.
  void EffectsClick();
  // Shows the mixer's state: "ON" or "OFF" and the button's colour.
  void Show_State();

  // Where the app keeps the choice (its settings file); the editor knows no files. A message
  // comes back when it could not be kept.
  using Keeper = std::function<bool(bool on, std::string& error)>;
  static void install_keeper(scene::Engine& engine, Keeper keep);
};

}  // namespace vantorel::settings
