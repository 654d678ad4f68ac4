#include "media/clip_folder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "media/file_clip.h"

namespace vantorel::media {
namespace {

// In order of preference.
constexpr std::array<std::string_view, 4> kExtensions = {".mp4", ".webm", ".mkv", ".mov"};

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

}  // namespace

ClipFolder::ClipFolder(std::string dir, std::shared_ptr<scene::ClipLibrary> fallback)
    : dir_(std::move(dir)), fallback_(std::move(fallback)) {
  namespace fs = std::filesystem;
  std::map<std::string, std::pair<int, fs::path>, std::less<>> best;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const fs::path& p = it->path();
    const int rank = extension_rank(p.extension().string());
    const std::string stem = p.stem().string();
    if (rank < 0 || !safe_name(stem)) continue;
    auto found = best.find(stem);
    if (found == best.end() || rank < found->second.first) best[stem] = {rank, p};
  }
  for (auto& [stem, entry] : best) files_.emplace(stem, std::make_shared<FileClipMedia>(stem, entry.second.string()));
}

scene::ClipMediaPtr ClipFolder::find(const std::string& file_name) const {
  if (safe_name(file_name)) {
    if (auto it = files_.find(file_name); it != files_.end()) return it->second;
  }
  return fallback_ ? fallback_->find(file_name) : nullptr;
}

}  // namespace vantorel::media
