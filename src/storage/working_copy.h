#pragma once
// The working copy: slot 0, the same keys as a saved slot, written quietly after every change of
// the movie and read back when the editor first opens, so a closed window or a crash loses at
// most the edit in progress. Also which slot the movie last came from or went to.
#include <optional>

namespace vantorel::scene {
class Engine;
}

namespace vantorel::storage {

// The working copy and the window title follow every change of the movie (installed by
// register_components). The first entry into the editor opens the working copy.
void follow_edits(scene::Engine& engine);
// For tools that drive the editor (render): the user's working copy is neither opened nor
// overwritten. Call before the editor scene is entered.
void leave_working_copy_alone(scene::Engine& engine);
// The slot the movie was last saved to or loaded from, and that it now equals; the window title
// follows.
void remember_slot(scene::Engine& engine, int slot);
// The slot the movie was last saved to or loaded from, while the movie still equals what that
// slot holds.
std::optional<int> slot_holding_movie(scene::Engine& engine);

}  // namespace vantorel::storage
