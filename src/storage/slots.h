#pragma once
// How a movie is kept in the preferences store: the key schema of a slot, writing and reading
// one, and which slots of a damaged store are whole enough to keep.
//
// A slot is one key per field per frame plus a frame count and a music number:
//   bgm_<S>_num_0, clips_<S>_length, clips_<S>_{num,lr,name,text,cpos,scx,lcx,lcy,rcx,rcy}_<K>
// with S the slot number and K the frame number from 1; bg_<S>_color and bg_<S>_picture, the
// background; music_<S>_file, the user's own music; and saved_<S>_at, when it was saved (UTC,
// "2026-12-23T18:40:00Z"; slots written before it have none). Slot 0 is the working copy.
// Changing a key name orphans every saved movie.
#include <map>
#include <optional>
#include <string>

#include "editor/movie.h"
#include "scene/preferences.h"

namespace vantorel::scene {
class Engine;
}

namespace vantorel::storage {

// The working copy's slot number; slots 1 to 3 are the person's.
inline constexpr int kWorkingCopySlot = 0;
// The highest clip number a slot may name.
inline constexpr int kMaxStoredClip = 660;

// The background colour and picture, as kept with a movie.
struct Background {
  int color = 0, picture = 0;
  bool operator==(const Background&) const = default;
};

// ---- the key schema
// When slot `slot` was saved.
std::string saved_at_key(int slot);
// Its built-in music number.
std::string bgm_key(int slot);
// Its frame count.
std::string length_key(int slot);
// The movie's background: colour number (-1..8) and picture number (0 none, 1..6). A slot
// without them is white with no picture.
std::string bg_color_key(int slot);
std::string bg_picture_key(int slot);
// The user's own music file; "" (or no key, in slots saved before it existed) for none.
std::string music_file_key(int slot);
// Field `field` ("num", "lr", ...) of frame `frame` (from 1).
std::string frame_key(int slot, const char* field, int frame);
// The key part of each frame field, by editor::each_frame_field's index.
const char* frame_field_key(std::size_t field);

// Writes `movie` into slot `slot` of `store` in one transaction, with `background`, the own music
// file `music_file` and, for slots 1 to 3 with frames, the save date; slots 1 to 3 also into the
// store's main file. False (logged through `engine`) when the store refused a write (the slot
// unchanged) or the save could not reach the main file (it stands only in the store's log).
bool write(scene::Engine& engine, scene::Preferences& store, int slot, const editor::Movie& movie,
           const Background& background, const std::optional<std::string>& music_file);
// Reads the frames and the music of slot `slot`; none when it holds no movie. Damaged values are
// mended and logged through `engine`.
std::optional<editor::Movie> read(scene::Engine& engine, scene::Preferences& store, int slot);

// From a damaged store, the slots (the working copy too) whose frame count and every frame key
// read, with whatever else of theirs reads, and the keys that belong to no slot: what the fresh
// store starts with.
std::map<std::string, scene::Preferences::Entry> rescue_whole_slots(const scene::Preferences::Salvage& found);

}  // namespace vantorel::storage
