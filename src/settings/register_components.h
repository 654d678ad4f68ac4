#pragma once
// Registers the settings subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::settings {
void register_components(scene::Engine& engine);
}
