#pragma once
// What the editor asks of the parts built above it: the clip preview, the frame preview and the
// settings windows. Those parts install the callbacks when they register; the editor calls them
// without knowing their types. A callback that nobody installed does nothing.
#include <functional>

namespace vantorel::scene {
class Engine;
class Object;
}  // namespace vantorel::scene

namespace vantorel::editor {

struct EditorLinks {
  // Shows the current frame in the clip preview (after an add or a delete).
  std::function<void(scene::Engine&)> preview_current_frame;
  // Gives a new frame button what opens the frame preview when it is pressed.
  std::function<void(scene::Engine&, scene::Object& frame_button)> attach_frame_preview;
  // Gives "PClick_Manager" the frame preview's component.
  std::function<void(scene::Engine&, scene::Object& manager)> attach_preview_manager;
  // Applies the editor-wide settings (music, render-target size) to their windows on entry.
  std::function<void(scene::Engine&)> apply_settings;
};

// The engine's links, made on first use.
EditorLinks& links(scene::Engine& engine);

}  // namespace vantorel::editor
