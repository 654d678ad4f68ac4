/*
 * Declares the function that takes a component registry for the settings subsystem.
 */
#pragma once
namespace vantorel::scene {
class ComponentRegistry;
}
namespace vantorel::settings {
void register_settings_components(scene::ComponentRegistry& registry);
}
