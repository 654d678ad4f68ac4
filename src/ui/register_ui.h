#pragma once
// Registers every component of the editor's UI side: previews, settings windows, language,
// title and info, banners.
namespace vantorel::scene {
class ComponentRegistry;
}
namespace vantorel::ui {
void register_ui_components(scene::ComponentRegistry& registry);
}
