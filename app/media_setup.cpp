// Wires src/media into the engine: the clip library, the painted pictures, the see-through
// material and the music tracks.
#include <cstdio>
#include <memory>
#include <vector>

#include "app.h"
#include "media/audio_file.h"
#include "media/background.h"
#include "media/builtin_clips.h"
#include "media/clip_folder.h"
#include "media/ffmpeg_logging.h"
#include "media/music.h"
#include "media/speech_bubble.h"
#include "scene/platform.h"

namespace vantorel::app {

void App::setup_media() {
  scene::Engine& e = *engine_;
  media::quiet_ffmpeg_logs();
  bool japanese = e.platform().system_language() == scene::SystemLanguage::Japanese;
  std::shared_ptr<scene::ClipLibrary> clips = media::make_builtin_clip_library(catalogue_, japanese);
  if (options_.clips_dir) {
    auto folder = std::make_shared<media::ClipFolder>(*options_.clips_dir, clips);
    e.log().write("clips: " + std::to_string(folder->file_count()) + " clip files in " + *options_.clips_dir);
    // Said at start, also in headless runs whose log stays quiet: the user chose these files.
    for (const std::string& problem : folder->problems()) {
      e.log().write("clips: " + problem);
      if (!log_echo_) std::fprintf(stderr, "vantorel: clips: %s\n", problem.c_str());
    }
    clips = folder;
  }
  e.set_clip_library(clips);

  auto& res = e.resources();
  res.set_png_loader([](const std::string& file, scene::Image& out, std::string& error) {
    return scene::load_png(file, out, error);
  });
  // "Img/Bg_img/bg_0001" .. "bg_0006", painted at 1280x720 on first use: only the one the stage
  // shows. The picture window's buttons show "..._small" ones, painted at twice their size.
  res.add_texture_provider("Img/Bg_img/", [](const std::string& path) -> scene::TexturePtr {
    for (int i = 1; i <= media::background_count(); ++i) {
      if (media::background_resource_path(i) == path)
        return std::make_shared<scene::Texture>(path, media::paint_background(i, 1280, 720));
      if (media::background_resource_path(i) + "_small" == path)
        return std::make_shared<scene::Texture>(path, media::paint_background(i, 384, 216));
    }
    return nullptr;
  });
  res.add_texture_provider("Img/Blank", [](const std::string& path) -> scene::TexturePtr {
    return std::make_shared<scene::Texture>(path, media::make_blank_picture(16, 16));
  });
  res.add_texture_provider("Img/Fukidasi", [](const std::string& path) -> scene::TexturePtr {
    return std::make_shared<scene::Texture>(path, media::paint_speech_bubble(1280, 720));
  });
  // The picture behind shows through the white of a clip.
  res.add_material("Shader/AlphaMat1", scene::Material{"Shader/AlphaMat1", scene::BlendMode::Multiply});
  // "Audio/Bgm/bgm_0" .. "bgm_8": the nine music tracks. The engine keeps each track it asked
  // for; the sound is synthesized when the track first plays and goes with the engine.
  res.add_audio_provider("Audio/Bgm/bgm_", [](const std::string& path) -> scene::AudioClipPtr {
    int n = -1;
    if (std::sscanf(path.c_str(), "Audio/Bgm/bgm_%d", &n) != 1 || n < 0 || n >= media::music_track_count()) return nullptr;
    return std::make_shared<scene::AudioClip>(media::music_track_name(n), [n] {
      auto track = media::make_music_track(n);
      return track ? track->samples() : std::vector<std::int16_t>{};
    });
  });
  // The user's own music files.
  res.set_audio_file_loader([](const std::string& file, std::string& error) { return media::decode_audio_file(file, error); });
}

}  // namespace vantorel::app
