#pragma once
// What the save and load windows and the window title say, in the person's language.
#include <optional>
#include <string>

#include "scene/preferences.h"

namespace vantorel::storage {

// "Saving failed".
std::string failed_text(bool ja);
// "Saved to data1": the slot as its button names it.
std::string saved_text(int slot, bool ja);
// After the saved text, on the same line: the save went through without an ad.
std::string offline_text(bool ja);
// Why saves cannot be kept (SQLite's own words go to the log).
std::string trouble_text(scene::Preferences::Trouble t, const std::string& problem, bool ja);
// The question before a save over a slot that holds a movie.
std::string overwrite_question(int slot, bool ja);
// "12 frames", "1 frame", "12コマ".
std::string frames_text(int n, bool ja);
// "23 Dec 18:40" (or "12月23日 18:40") in local time for a stored UTC save date; none for a value
// that is not one.
std::optional<std::string> date_text(const std::string& stored, bool ja);

}  // namespace vantorel::storage
