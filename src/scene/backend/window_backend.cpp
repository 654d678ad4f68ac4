// The desktop backend: a resizable SDL window showing the canvas letterboxed, mouse and keyboard
// input (touch arrives as SDL's emulated mouse), IME text entry and the sound device.
#include <algorithm>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>

#include "scene/backend/backend.h"
#include "scene/backend/sdl_renderer.h"
#include "scene/backend/window_fit.h"
#include "scene/backend/x11_errors.h"

namespace vantorel::scene {
namespace {

class WindowBackend final : public Backend {
 public:
  // `windowed`: the size it opened at, before any full screen.
  WindowBackend(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, WindowState windowed)
      : window_(window), renderer_(std::move(renderer)), windowed_(windowed) {
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_->sdl(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    wake_event_ = SDL_RegisterEvents(1);
  }
  ~WindowBackend() override {
    close_audio();
    if (scene::window_lost()) {
      // Destroyed under us: what SDL would still send it can only fail, so it is left as it is.
      renderer_.reset();
      settle_lost_window();
      return;
    }
    stop_watching_window();
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Renderer& renderer() override { return *renderer_; }
  bool has_window() const override { return true; }

  void poll_events(std::vector<InputEvent>& out) override {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_SYSWMEVENT) {
        note_window_event(e.syswm.msg);
        continue;
      }
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Not every window manager holds the minimum size, and a program may set any size.
        keep_on_screen();
        remember_size();
      }
      InputEvent ev;
      if (!translate(e, ev)) continue;
      // Closing the only window sends both a window close and SDL_QUIT.
      if (ev.type == InputEvent::Type::Quit) {
        if (quit) continue;
        quit = true;
      }
      out.push_back(std::move(ev));
    }
  }

  bool wait_events(double seconds) override {
    // Whole milliseconds, rounded up: a wait cut short would only wake to wait again.
    const int ms = seconds > 0 ? int(std::min(seconds, 10.0) * 1000.0 + 0.999) : 0;
    if (ms <= 0) {
      SDL_PumpEvents();
      return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    }
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
  }
  void wake() override {
    // SDL's queue takes events from any thread and ends the wait; poll_events passes it by.
    if (wake_event_ == Uint32(-1)) return;
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }
  double refresh_rate() const override {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
  }
  bool vsync_requested() const override { return vsync_; }
  double last_present_seconds() const override { return renderer_->last_present_seconds(); }

  void start_text_input(const RectI& area) override {
    // The IME wants window coordinates (screen points); the canvas is letterboxed into the window.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float scale = std::min(float(ww) / kCanvasWidth, float(wh) / kCanvasHeight);
    const float ox = (float(ww) - kCanvasWidth * scale) / 2, oy = (float(wh) - kCanvasHeight * scale) / 2;
    SDL_Rect r{int(ox + area.x * scale), int(oy + area.y * scale), std::max(1, int(area.w * scale)),
               std::max(1, int(area.h * scale))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }
  void stop_text_input() override { SDL_StopTextInput(); }

  int screen_width() const override { return output_size().first; }
  int screen_height() const override { return output_size().second; }

  bool open_audio(AudioPull pull, std::string& error) override;
  void close_audio() override;

  bool set_fullscreen(bool on) override {
    remember_size();
    const bool was = is_fullscreen();
    // The desktop's own mode: no mode switch, and the canvas letterboxes into the whole screen.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "full screen %s: %s", on ? "on" : "off", SDL_GetError());
    // Not every video driver gives the old size back by itself.
    if (was && !is_fullscreen()) SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    return is_fullscreen();
  }
  void set_title(const std::string& title) override {
    // X converts the title by the C library's character set, which is plain ASCII until a locale
    // is chosen: a title with a dash or Japanese would then keep the old title. UTF-8 for the
    // call only, so nothing else of the program sees another locale.
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = was ? was : "C";
    const bool switched = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr || std::setlocale(LC_CTYPE, "en_US.UTF-8") != nullptr;
    SDL_SetWindowTitle(window_, title.c_str());
    if (switched) std::setlocale(LC_CTYPE, before.c_str());
  }
  bool window_lost() const override { return scene::window_lost(); }
  WindowState window_state() const override {
    WindowState s = windowed_;
    s.fullscreen = is_fullscreen();
    if (!s.fullscreen && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
      SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
  }

 private:
  bool is_fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  // The size to come back to: a full-screen, maximized or minimized window's size is not the one
  // the person chose.
  void remember_size() {
    if (is_fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  }

  // A window resized below the minimum or past the screen gets a size that fits.
  void keep_on_screen() {
    if (is_fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0) bounds = {};
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    RectI now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.w, &now.h);
    const RectI kept = keep_window(now, {bounds.x, bounds.y, bounds.w, bounds.h}, frame, kMinWindowWidth, kMinWindowHeight);
    if (kept.w != now.w || kept.h != now.h) SDL_SetWindowSize(window_, kept.w, kept.h);
    if (kept.x != now.x || kept.y != now.y) SDL_SetWindowPosition(window_, kept.x, kept.y);
  }

  enum class AudioInit { None, Subsystem, DummyDriver };

  bool translate(const SDL_Event& e, InputEvent& ev);
  static void audio_callback(void* self, Uint8* stream, int len);
  std::pair<int, int> output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
    return {w, h};
  }
  SDL_AudioDeviceID open_device(std::string& error);

  SDL_Window* window_;
  std::unique_ptr<SdlRenderer> renderer_;
  AudioPull pull_;
  SDL_AudioDeviceID device_ = 0;
  AudioInit audio_init_ = AudioInit::None;
  Vec2 last_pointer_;  // canvas pixels, for wheel events
  WindowState windowed_;
  bool vsync_ = false;
  Uint32 wake_event_ = Uint32(-1);  // our own event type: a wake-up and nothing else
};

bool WindowBackend::translate(const SDL_Event& e, InputEvent& ev) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the main button: InputEvent has no button field, and touches arrive as the left one.
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp;
      ev.pos = last_pointer_ = {float(e.button.x), float(e.button.y)};
      return true;
    case SDL_MOUSEMOTION:
      ev.type = Type::PointerMove;
      ev.pos = last_pointer_ = {float(e.motion.x), float(e.motion.y)};
      return true;
    case SDL_MOUSEWHEEL: {
      ev.type = Type::Wheel;
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      ev.wheel = {e.wheel.preciseX * sign, e.wheel.preciseY * sign};
      ev.pos = last_pointer_;  // SDL_GetMouseState would give window points, not canvas pixels
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (!name || !*name) return false;
      ev.type = e.type == SDL_KEYDOWN ? Type::Key : Type::KeyUp;
      ev.key = name;
      const Uint16 m = e.key.keysym.mod;
      ev.mods = ((m & KMOD_SHIFT) ? kModShift : 0u) | ((m & KMOD_CTRL) ? kModCtrl : 0u) |
                ((m & KMOD_ALT) ? kModAlt : 0u) | ((m & KMOD_GUI) ? kModGui : 0u);
      ev.repeat = e.key.repeat != 0;
      return true;
    }
    case SDL_TEXTINPUT:
      ev.type = Type::TextInput;
      ev.text = e.text.text;
      return true;
    case SDL_TEXTEDITING:
      ev.type = Type::TextEditing;
      ev.text = e.edit.text;
      return true;
    case SDL_TEXTEDITING_EXT:
      // Long compositions (the hint set at start-up) come here; SDL leaves freeing the text to us.
      ev.type = Type::TextEditing;
      if (e.editExt.text) {
        ev.text = e.editExt.text;
        SDL_free(e.editExt.text);
      }
      return true;
    case SDL_QUIT:
      ev.type = Type::Quit;
      return true;
    case SDL_DROPFILE:
      // SDL leaves freeing the path to us.
      if (!e.drop.file) return false;
      ev.type = Type::FileDrop;
      ev.text = e.drop.file;
      SDL_free(e.drop.file);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
      ev.type = Type::Quit;
      return true;
    default:
      return false;
  }
}

void WindowBackend::audio_callback(void* self, Uint8* stream, int len) {
  auto* backend = static_cast<WindowBackend*>(self);
  std::memset(stream, 0, std::size_t(len));
  // An exception must not cross SDL's C audio thread: the block stays silent instead.
  try {
    backend->pull_(reinterpret_cast<std::int16_t*>(stream), len / int(sizeof(std::int16_t) * 2));
  } catch (...) {
    std::memset(stream, 0, std::size_t(len));
  }
}

SDL_AudioDeviceID WindowBackend::open_device(std::string& error) {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = audio_callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device really takes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) error = SDL_GetError();
  return id;
}

bool WindowBackend::open_audio(AudioPull pull, std::string& error) {
  close_audio();
  if (!pull) {
    error = "no sound source given";
    return false;
  }
  pull_ = std::move(pull);
  std::string first_error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audio_init_ = AudioInit::Subsystem;
    device_ = open_device(first_error);
  } else {
    first_error = SDL_GetError();
  }
  if (device_ == 0) {
    // No sound card (or no driver): the dummy driver keeps the engine's clock and mixing alive.
    if (audio_init_ == AudioInit::Subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_init_ = AudioInit::None;
    if (SDL_AudioInit("dummy") != 0) {
      error = "could not open sound (" + first_error + ") nor the dummy driver: " + SDL_GetError();
      pull_ = nullptr;
      return false;
    }
    audio_init_ = AudioInit::DummyDriver;
    std::string dummy_error;
    device_ = open_device(dummy_error);
    if (device_ == 0) {
      error = "could not open sound (" + first_error + ") nor the dummy driver: " + dummy_error;
      close_audio();
      return false;
    }
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBackend::close_audio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  if (audio_init_ == AudioInit::Subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (audio_init_ == AudioInit::DummyDriver) SDL_AudioQuit();
  audio_init_ = AudioInit::None;
  pull_ = nullptr;
}

// Opens the window inside the display's usable area (panels and docks left free), frame included.
SDL_Window* open_window(const WindowOptions& options, WindowState& windowed) {
  SDL_Rect bounds{};
  const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
  const RectI usable{bounds.x, bounds.y, bounds.w, bounds.h};
  RectI place = fit_window(options.width, options.height, usable, {}, kMinWindowWidth, kMinWindowHeight);
  const int x = known ? place.x : int(SDL_WINDOWPOS_CENTERED), y = known ? place.y : int(SDL_WINDOWPOS_CENTERED);
  // Hidden until placed: the frame's size is only known once the window manager has it.
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, place.w, place.h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
  SDL_ShowWindow(window);
  WindowFrame frame;
  if (known && SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
      (frame.top | frame.left | frame.bottom | frame.right) != 0) {
    const RectI framed = fit_window(options.width, options.height, usable, frame, kMinWindowWidth, kMinWindowHeight);
    if (framed.w != place.w || framed.h != place.h) SDL_SetWindowSize(window, framed.w, framed.h);
    SDL_SetWindowPosition(window, framed.x, framed.y);
    place = framed;
  }
  windowed = {place.w, place.h, false};
  if (options.fullscreen && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "full screen: %s", SDL_GetError());
  return window;
}

// Whether `renderer` draws through an OpenGL that the processor itself runs (Mesa's llvmpipe,
// softpipe or swrast, as on virtual displays and machines without a graphics driver): there
// SDL's own software renderer draws the same pictures with far less work.
bool gl_drawn_by_processor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string gl = reinterpret_cast<const char*>(name);
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

// Without a graphics device node OpenGL can only be drawn by the processor: then there is no
// need to start one only to find that out (it takes a good part of the start-up).
bool no_graphics_device() {
  std::error_code ec;
  for (const char* dev : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(dev, ec)) return false;
  return true;
}

}  // namespace

std::unique_ptr<Backend> make_window_backend(const WindowOptions& options, std::string& error) {
  // Japanese IME compositions are often longer than SDL's fixed 32-byte editing event.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("could not start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  WindowState windowed;
  SDL_Window* window = open_window(options, windowed);
  if (!window) {
    error = std::string("could not open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // A renderer asked for by name (SDL_RENDER_DRIVER) is kept whatever draws it.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* sdl = nullptr;
  if (chosen || !no_graphics_device())
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  if (sdl && !chosen && gl_drawn_by_processor(sdl)) {
    SDL_DestroyRenderer(sdl);
    sdl = nullptr;
  }
  // The software renderer's window surface would otherwise be shown through OpenGL again.
  if (!sdl && !chosen) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (sdl) SDL_RenderSetLogicalSize(sdl, kCanvasWidth, kCanvasHeight);
  auto renderer = SdlRenderer::create(sdl, true, error);
  if (!renderer) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // SDL starts text entry by default; keys should not go to the IME until a text field asks.
  SDL_StopTextInput();
  // Now that the renderer is made: an accelerated one may have made the X window anew.
  watch_for_lost_window(window);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return std::make_unique<WindowBackend>(window, std::move(renderer), windowed);
}

}  // namespace vantorel::scene
