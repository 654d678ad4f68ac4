#pragma once
// The resource loader: templates, pictures and materials by path ("Prefabs/ActBt1",
// "Img/Bg_img/bg_0001", "Shader/AlphaMat1"). Pictures come from registered providers (the
// painted backgrounds) or from PNG files under assets/resources/. Loaded pictures are cached
// until unload_unused finds that nothing else refers to them.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/audio_clip.h"
#include "scene/material.h"
#include "scene/texture.h"

namespace vantorel::scene {

class Renderer;

class Resources {
 public:
  using TextureProvider = std::function<TexturePtr(const std::string& path)>;
  using PngLoader = std::function<bool(const std::string& file, Image& out, std::string& error)>;

  explicit Resources(std::string asset_dir) : asset_dir_(std::move(asset_dir)) {}
  const std::string& asset_dir() const { return asset_dir_; }
  void set_asset_dir(std::string d) { asset_dir_ = std::move(d); }

  // A provider answers every path that starts with `prefix`.
  void add_texture_provider(const std::string& prefix, TextureProvider p);
  void set_png_loader(PngLoader l) { png_loader_ = std::move(l); }
  void add_material(const std::string& path, Material m);
  void add_texture(const std::string& path, TexturePtr t);

  // Sounds by path ("Audio/Bgm/bgm_01"), made on first use and kept.
  using AudioProvider = std::function<AudioClipPtr(const std::string& path)>;
  void add_audio_provider(const std::string& prefix, AudioProvider p);
  AudioClipPtr load_audio(const std::string& path);
  // Sound decoded from a file of the user's (own music). The loader is installed by the app
  // (src/media decodes); null with `error` naming the file and the problem when the file is gone
  // or does not decode. The last file decoded is kept while it stays unchanged on disk.
  using AudioFileLoader = std::function<AudioClipPtr(const std::string& file, std::string& error)>;
  void set_audio_file_loader(AudioFileLoader l) { audio_file_loader_ = std::move(l); }
  AudioClipPtr load_audio_file(const std::string& file, std::string& error);

  // Null (and `error` set) when nothing provides the path.
  TexturePtr load_texture(const std::string& path, std::string* error = nullptr);
  MaterialPtr load_material(const std::string& path) const;
  // A template document: assets/resources/<path>.json. Throws DocumentError when missing or
  // malformed. Cached.
  const nlohmann::json& load_template(const std::string& path);
  std::string template_file(const std::string& path) const;

  // Drops cached pictures that nothing else holds, and the renderer's copies of them.
  // Returns how many went.
  int unload_unused(Renderer* renderer);
  std::size_t cached_textures() const { return textures_.size(); }

 private:
  std::string asset_dir_;
  std::vector<std::pair<std::string, TextureProvider>> providers_;
  PngLoader png_loader_;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, TexturePtr> pinned_;
  std::map<std::string, MaterialPtr> materials_;
  std::vector<std::pair<std::string, AudioProvider>> audio_providers_;
  std::map<std::string, AudioClipPtr> audio_;
  AudioFileLoader audio_file_loader_;
  struct AudioFile {
    std::string path, stamp;  // stamp: size and modification time when it was decoded
    AudioClipPtr clip;
  } audio_file_;
  std::map<std::string, nlohmann::json> templates_;
};

}  // namespace vantorel::scene
