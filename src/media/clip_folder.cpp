/*
 * Builds, in one pass over a folder, a table of playable files by clip name and a list of what was
 * turned down. Entries go through cheap checks before their header is read, and the best-ranked
 * file for a name is kept. The report is worded after the table is filled, because it says what
 * plays instead. Lookups try the table first and the fallback library second.
 */
#include "media/clip_folder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "media/ffmpeg_decoder.h"
#include "media/file_clip.h"

namespace vantorel::media {
namespace {

// In order of preference.
constexpr std::array<std::string_view, 4> kExtensions = {".mp4", ".webm", ".mkv", ".mov"};

// A lower rank is preferred: ".MKV" gives 2, and -1 marks an extension that is not in the list.
int extension_rank(std::string ext) {
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (std::size_t i = 0; i < kExtensions.size(); ++i)
    if (ext == kExtensions[i]) return int(i);
  return -1;
}

bool safe_name(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// What keeps the entry at `p` from being a clip file; "" when nothing. Never opens it, so a
// pipe cannot block the scan.
std::string unusable_entry(const std::filesystem::path& p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(p, ec);
  // status follows the link and overwrites ec, so from here on ec tells of the target.
  const fs::file_status st = fs::status(p, ec);
  if (fs::is_symlink(link)) {
    if (ec.value() == ELOOP) return "is a link that loops";
    if (st.type() == fs::file_type::not_found) {
      std::error_code read_ec;
      return "is a link to " + fs::read_symlink(p, read_ec).string() + ", which does not exist";
    }
  }
  if (ec) return "cannot be read (" + ec.message() + ")";
  switch (st.type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::directory:
      return "is a folder, not a video file";
    case fs::file_type::fifo:
      return "is a named pipe, not a video file";
    default:
      return "is not a regular file";
  }
  if (::access(p.c_str(), R_OK) != 0) return "cannot be read (" + std::string(std::strerror(errno)) + ")";
  return "";
}

}  // namespace

ClipFolder::ClipFolder(std::string dir, std::shared_ptr<scene::ClipLibrary> fallback)
    : dir_(std::move(dir)), fallback_(std::move(fallback)) {
  namespace fs = std::filesystem;
  struct Problem {
    std::string stem, path, what;
  };
  std::vector<Problem> found;
  std::map<std::string, std::pair<int, fs::path>, std::less<>> best;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const int rank = extension_rank(p.extension().string());
    const std::string stem = p.stem().string();
    // Other files, such as notes.txt, are passed over without a report line.
    if (rank < 0 || !safe_name(stem)) continue;
    if (std::string why = unusable_entry(p); !why.empty()) {
      found.push_back({stem, p.string(), why});
      continue;
    }
    if (fallback_ && !fallback_->find(stem)) {
      found.push_back({stem, p.string(), "is named after no clip"});
      continue;
    }
    int w = 0, h = 0;
    std::string header_error;
    // The message opens with the path and ": ", which the report adds itself. For "clips/a.mp4: no
    // video stream" the cut is 11 + 2 = 13 characters; min keeps substr from throwing on a shorter
    // message.
    if (!read_picture_size(p.string(), w, h, header_error)) {
      // A file that is no video would leave its frames out of the movie: the built-in clip plays.
      found.push_back({stem, p.string(), header_error.substr(std::min(header_error.size(), p.string().size() + 2))});
      continue;
    }
    if (std::string why = clip_size_problem(w, h); !why.empty()) {
      found.push_back({stem, p.string(), why});
      continue;
    }
    // Directory order is unspecified, so rank decides: a.webm (1) gives way to a later a.mp4 (0),
    // but not to a.mov (3). Only usable files get here, so a broken a.mp4 does not hide a.webm.
    auto known = best.find(stem);
    if (known == best.end() || rank < known->second.first) best[stem] = {rank, p};
  }
  // ec is set when the scan stopped early; files found before that still count.
  if (ec && ec != std::errc::no_such_file_or_directory) problems_.push_back(dir_ + " cannot be read (" + ec.message() + ")");
  for (auto& [stem, entry] : best) files_.emplace(stem, std::make_shared<FileClipMedia>(stem, entry.second.string()));

  std::sort(found.begin(), found.end(), [](const Problem& a, const Problem& b) { return a.path < b.path; });
  for (const Problem& f : found) {
    // "is a folder" reads on as a sentence, while "no video stream" follows a colon.
    std::string line = f.path + (f.what.rfind("is ", 0) == 0 ? " " : ": ") + f.what;
    if (auto file = files_.find(f.stem); file != files_.end()) line += "; " + file->second->origin() + " plays instead";
    else if (fallback_ && fallback_->find(f.stem)) line += "; the built-in clip plays instead";
    else line += "; it is not used";
    problems_.push_back(std::move(line));
  }
}

scene::ClipMediaPtr ClipFolder::find(const std::string& file_name) const {
  // Only the file table is guarded; a refused name still goes to the fallback.
  if (safe_name(file_name)) {
    if (auto it = files_.find(file_name); it != files_.end()) return it->second;
  }
  return fallback_ ? fallback_->find(file_name) : nullptr;
}

}  // namespace vantorel::media
