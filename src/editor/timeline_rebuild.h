#pragma once
// Builds the frame buttons of the timeline strip from the movie: on entering the editor and
// after a slot was read. A movie read back from elsewhere is brought into shape first.
namespace vantorel::scene {
class Engine;
class Object;
}  // namespace vantorel::scene

namespace vantorel::editor {

// Destroys the frame buttons and builds them again from the movie.
void rebuild_frame_buttons(scene::Engine& engine, scene::Object* frame_template);
// Adds one frame button per frame of the movie (after repairing it).
void add_frame_buttons(scene::Engine& engine, scene::Object* frame_template);

}  // namespace vantorel::editor
