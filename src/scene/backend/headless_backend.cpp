// The offscreen backend: a software renderer drawing into its canvas, no window, no input, and
// no real-time sound (the engine mixes each step itself).
#include <cstdlib>

#include "scene/backend/backend.h"
#include "scene/backend/sdl_renderer.h"

namespace vantorel::scene {
namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(SDL_Surface* surface, std::unique_ptr<SdlRenderer> renderer)
      : surface_(surface), renderer_(std::move(renderer)) {}
  ~HeadlessBackend() override {
    renderer_.reset();  // the renderer draws into the surface
    surface_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Renderer& renderer() override { return *renderer_; }
  bool has_window() const override { return false; }
  void poll_events(std::vector<InputEvent>&) override {}
  void start_text_input(const RectI&) override {}
  void stop_text_input() override {}
  int screen_width() const override { return kCanvasWidth; }
  int screen_height() const override { return kCanvasHeight; }
  bool open_audio(AudioPull, std::string&) override { return true; }
  void close_audio() override {}

 private:
  SdlSurfaceHandle surface_;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(std::string& error) {
  // Without a display SDL would otherwise try X11 and then offscreen OpenGL. The variable is
  // removed again so that a window opened later in this process still gets the real driver.
  const bool set_driver = !SDL_WasInit(SDL_INIT_VIDEO) && !SDL_getenv("SDL_VIDEODRIVER");
  if (set_driver) SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (set_driver) unsetenv("SDL_VIDEODRIVER");
  if (init != 0) {
    error = std::string("could not start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Frames are drawn into the renderer's canvas and read from there; nothing is ever shown on
  // this surface, so it need not be the canvas's size.
  SdlSurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = std::string("could not create the offscreen surface: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto renderer = SdlRenderer::create(SDL_CreateSoftwareRenderer(surface.get()), false, error);
  if (!renderer) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(surface.release(), std::move(renderer));
}

}  // namespace vantorel::scene
