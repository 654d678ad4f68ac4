#pragma once
// Registers the device subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::device {
void register_components(scene::Engine& engine);
}
