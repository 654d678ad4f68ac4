#pragma once
// Registers the ui subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::ui {
void register_components(scene::Engine& engine);
}
