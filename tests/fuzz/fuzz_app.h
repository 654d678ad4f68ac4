#pragma once
// Shared pieces of the fuzz targets: a private temp folder per process, a headless app on the
// real scenes and media, and a check that stops the run with a message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app.h"
#include "catalogue/table/catalogue_table.h"
#include "scene/clip_media.h"

namespace vantorel::fuzz {

// A fresh folder under the system temp folder, removed when the process exits.
const std::string& temp_dir();

// The app's clip catalogue, read once; aborts when it cannot be read.
const catalogue::CatalogueTable& catalogue();
// The built-in clips as the app makes them (English words), made once.
std::shared_ptr<scene::ClipLibrary> builtin_clips();

// A headless app with its data folder inside temp_dir(); aborts when it does not start.
std::unique_ptr<app::App> make_app(const std::string& first_scene);

// The one app of a fuzzing process, made anew in `holder` (the old one is destroyed). It is
// never destroyed at exit: process-wide registries it uses may already be gone by then.
app::App& shared_app(app::App*& holder, const std::string& first_scene);

// shared_app() on the title, then into the editor as a person starts: its START button. Aborts
// when the editor does not open.
app::App& shared_editor(app::App*& holder);
// Runs one automation line on `a` as a script would; aborts with the line's error.
void run_line(app::App& a, const std::string& line);

// For targets that keep one app across inputs, called from LLVMFuzzerInitialize: libFuzzer's
// leak check after single inputs is turned off (a -detect_leaks=1 given by hand still wins), and
// LeakSanitizer checks the whole process when it exits instead. Between inputs the app's worker
// threads may still be busy (the next clip picture drawn ahead, the recorder's encoder), and what
// they hold at that moment can be reported as leaked inside cairo or x264, with a stack that ends
// in the library: no suppression could tell that from a leak of ours.
void leak_check_at_exit_only(int* argc, char*** argv);

// Writes `size` bytes to `path` whole (replacing the file); aborts when it cannot.
void write_file(const std::string& path, const std::uint8_t* data, std::size_t size);
// The whole file as bytes; aborts when it cannot be read.
std::string read_file(const std::string& path);

// Prints the message and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const std::string& what);
inline void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

}  // namespace vantorel::fuzz
