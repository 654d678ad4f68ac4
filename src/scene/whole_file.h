#pragma once
// Files that automation and tests read (state dumps, screenshots) are written whole or not at
// all: into a temporary file beside the target, flushed to the disk, then renamed over it. A full
// disk leaves no cut-off file and an older one as it was.
#include <functional>
#include <string>

namespace vantorel::scene {

// Fills a file given by name; false with a message.
using FileWriter = std::function<bool(const std::string& file, std::string& error)>;

// Writes `path` through `write`: whole, or not at all (the temporary file goes, `path` stays as
// it was). A path that is a device or a pipe is written directly, as there is nothing to rename
// (a pipe nobody reads is an error, never waited on); a link is followed. False with the
// writer's message (naming `path`) or "cannot write PATH (why)".
bool write_file_whole(const std::string& path, const FileWriter& write, std::string& error);

}  // namespace vantorel::scene
