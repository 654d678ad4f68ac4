#pragma once
// Registers the player subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::player {
void register_components(scene::Engine& engine);
}
