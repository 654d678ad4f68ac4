/*
 * Resolves resource paths to pictures, sounds, materials and templates, and remembers what it
 * finds. A picture is looked for among the added ones, then in the cache, then from providers with
 * a matching prefix, then as a PNG file. Failures are not stored, so a later call tries again.
 * Only the picture cache is trimmed by unload_unused.
 */
#include "scene/resources.h"

#include <filesystem>
#include <fstream>

#include "scene/field_codec.h"
#include "scene/renderer.h"

namespace vantorel::scene {

void Resources::add_texture_provider(const std::string& prefix, TextureProvider p) {
  providers_.emplace_back(prefix, std::move(p));
}

// Adding a path again swaps the map entry; a pointer handed out earlier keeps the previous
// material alive.
void Resources::add_material(const std::string& path, Material m) {
  materials_[path] = std::make_shared<const Material>(std::move(m));
}

// Kept apart from the cache: load_texture looks here first, and unload_unused does not touch
// these.
void Resources::add_texture(const std::string& path, TexturePtr t) { pinned_[path] = std::move(t); }

TexturePtr Resources::load_texture(const std::string& path, std::string* error) {
  if (auto it = pinned_.find(path); it != pinned_.end()) return it->second;
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  TexturePtr t;
  for (auto& [prefix, provider] : providers_) {
    // A match at position 0 is a starts-with test: prefix "Img/" takes "Img/Bg_img/bg_0001" but
    // not "Old/Img/a".
    if (path.rfind(prefix, 0) == 0) {
      t = provider(path);
      // A null answer passes the path on to the next matching provider, in the order they were
      // added.
      if (t) break;
    }
  }
  if (!t && png_loader_) {
    std::string file = asset_dir_ + "/resources/" + path + ".png";
    if (std::filesystem::exists(file)) {
      Image img;
      std::string err;
      if (png_loader_(file, img, err))
        t = std::make_shared<Texture>(path, std::move(img));
      else if (error) {
        *error = err;
        // Returning here keeps the loader's message, which the general "no picture" text below
        // would overwrite.
        return nullptr;
      }
    }
  }
  if (!t) {
    if (error) *error = "no picture at resource path \"" + path + "\"";
    return nullptr;
  }
  textures_[path] = t;
  return t;
}

void Resources::add_audio_provider(const std::string& prefix, AudioProvider p) {
  audio_providers_.emplace_back(prefix, std::move(p));
}

AudioClipPtr Resources::load_audio(const std::string& path) {
  if (auto it = audio_.find(path); it != audio_.end()) return it->second;
  for (auto& [prefix, provider] : audio_providers_)
    if (path.rfind(prefix, 0) == 0)
      if (auto a = provider(path)) return audio_[path] = a;
  return nullptr;
}

AudioClipPtr Resources::load_audio_file(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (st.type() == fs::file_type::not_found) {
    error = file + ": the file is gone";
    return nullptr;
  }
  if (st.type() != fs::file_type::regular) {
    error = file + ": not a file";
    return nullptr;
  }
  const auto size = fs::file_size(file, ec);
  const auto when = fs::last_write_time(file, ec).time_since_epoch().count();
  const std::string stamp = std::to_string(size) + "/" + std::to_string(when);
  // The stamp joins size and time, as in "1000/5", so a change in either one forces a new decode.
  if (audio_file_.clip && audio_file_.path == file && audio_file_.stamp == stamp) return audio_file_.clip;
  if (!audio_file_loader_) {
    error = file + ": no audio decoder in this program";
    return nullptr;
  }
  AudioClipPtr clip = audio_file_loader_(file, error);
  // There is one slot: a success replaces the last clip, a failed decode leaves it in place.
  if (clip) audio_file_ = {file, stamp, clip};
  return clip;
}

MaterialPtr Resources::load_material(const std::string& path) const {
  auto it = materials_.find(path);
  return it == materials_.end() ? nullptr : it->second;
}

std::string Resources::template_file(const std::string& path) const {
  return asset_dir_ + "/resources/" + path + ".json";
}

// The reference points into a std::map, where later insertions do not move entries, so it stays
// valid while other templates load.
const nlohmann::json& Resources::load_template(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::string file = template_file(path);
  std::ifstream in(file);
  if (!in) throw DocumentError(file + ": no template at resource path \"" + path + "\"");
  // The false turns parse exceptions off; malformed text comes back as a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) throw DocumentError(file + ": malformed JSON");
  return templates_[path] = std::move(j);
}

int Resources::unload_unused(Renderer* renderer) {
  int n = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of one means the cache is the sole owner. The renderer is told first, because the id
    // is read from the texture that erase may destroy.
    if (it->second.use_count() == 1) {
      if (renderer) renderer->forget_texture(it->second->id());
      it = textures_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace vantorel::scene
