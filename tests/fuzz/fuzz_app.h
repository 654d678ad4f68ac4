#pragma once
// Shared pieces of the fuzz targets: a private temp folder per process, a headless app on the
// real scenes and media, and a check that stops the run with a message.
#include <memory>
#include <string>

#include "app.h"

namespace vantorel::fuzz {

// A fresh folder under the system temp folder, removed when the process exits.
const std::string& temp_dir();

// A headless app with its data folder inside temp_dir(); aborts when it does not start.
std::unique_ptr<app::App> make_app(const std::string& first_scene);

// The one app of a fuzzing process, made anew in `holder` (the old one is destroyed). It is
// never destroyed at exit: process-wide registries it uses may already be gone by then.
app::App& shared_app(app::App*& holder, const std::string& first_scene);

// Prints the message and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const std::string& what);
inline void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

}  // namespace vantorel::fuzz
