#pragma once
// Clips from a folder of video files, each standing in for the built-in clip of the same name;
// names without a file go to the fallback library.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/clip_media.h"

namespace vantorel::media {

class ClipFolder : public scene::ClipLibrary {
 public:
  // Scans `dir` once, now: files added later are not seen. A missing folder is just empty.
  // `fallback` may be null. Each file's header is read; only a file whose header does not give
  // its picture size has its first packets read (and one picture decoded) to find it.
  ClipFolder(std::string dir, std::shared_ptr<scene::ClipLibrary> fallback);

  // DIR/<name>.mp4, .webm, .mkv or .mov (the first of these that exists), else the fallback's.
  // Names with a path separator or ".." never match a file.
  scene::ClipMediaPtr find(const std::string& file_name) const override;

  // How many clip names have a file.
  std::size_t file_count() const { return files_.size(); }
  // What the scan found wrong, one line for each entry in file-name order, naming it and saying
  // what plays instead: folders, pipes, links that loop or lead nowhere, unreadable files, files
  // that are no video or have no video stream, pictures too large to play (in any codec) and
  // files named after no clip are not used.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::string dir_;
  std::shared_ptr<scene::ClipLibrary> fallback_;
  std::map<std::string, scene::ClipMediaPtr, std::less<>> files_;
  std::vector<std::string> problems_;
};

}  // namespace vantorel::media
