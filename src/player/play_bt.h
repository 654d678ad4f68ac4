#pragma once
// The editor's play button: hands the timeline to the player scene. The timeline itself is
// process-wide; the hand-over keeps the palette alive across the change, carries the clip
// list over and gives the player scene's music and movie players what they need before they
// start.
#include <string>

#include "scene/component.h"

namespace vantorel::scene {
class ComponentRegistry;
class Engine;
}

namespace vantorel::player {

class PlayBt : public scene::Component {
 public:
  static constexpr const char* kType = "PlayBt";
  void PlayClick();
  // Runs once the player scene exists, before any of its start hooks.
  static void GameSceneLoaded(scene::Engine& engine);

  // Times the scene-loaded handler ran in `engine` (tests check it runs once per press).
  static int loaded_calls(scene::Engine& engine);
};

}  // namespace vantorel::player
