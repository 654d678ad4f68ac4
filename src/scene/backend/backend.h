#pragma once
// A backend is where the engine draws and where input and sound come from: an SDL2 window or
// the headless offscreen surface. Main thread only, except the audio pull callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/input_event.h"
#include "scene/renderer.h"

namespace vantorel::scene {

// The smallest window in screen points: below it the 1280x720 canvas is too small to use.
constexpr int kMinWindowWidth = 640;
constexpr int kMinWindowHeight = 360;

struct WindowOptions {
  std::string title = "Vantorel";
  // The size asked for in screen points (the last run's, or the canvas size). The window opens
  // at it, or smaller with the same shape where the display's usable area (without panels) is
  // smaller, never below the minimum.
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// What a window run leaves for the next start: the size when not full screen (screen points)
// and whether it is full screen.
struct WindowState {
  int width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// Fills `frames` stereo frames (2 * frames int16 values) of mixed sound. Called on the audio thread.
using AudioPull = std::function<void(std::int16_t* out, int frames)>;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Renderer& renderer() = 0;
  virtual bool has_window() const = 0;
  // Appends the input that arrived since the last call.
  virtual void poll_events(std::vector<InputEvent>& out) = 0;
  // Text entry with the IME candidate window near `area` (canvas pixels); stop ends it.
  virtual void start_text_input(const RectI& area) = 0;
  virtual void stop_text_input() = 0;
  // Size of the drawable area in real pixels (the headless screen is 1280x720).
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  // Opens the sound device and starts pulling. With no usable device the dummy driver is used.
  // Headless backends do not pull in real time: the engine mixes each step itself.
  virtual bool open_audio(AudioPull pull, std::string& error) = 0;
  virtual void close_audio() = 0;
  // Full screen on the window's display (the canvas stays letterboxed); returns the state
  // afterwards. Without a window nothing changes and it returns false.
  virtual bool set_fullscreen(bool on) {
    (void)on;
    return false;
  }
  // The window's title bar; nothing without a window.
  virtual void set_title(const std::string& title) { (void)title; }
  // Headless: all zero.
  virtual WindowState window_state() const { return {}; }
  // Whether the window was destroyed under the program (by another program); it cannot be
  // shown again, so the app closes. Headless: never.
  virtual bool window_lost() const { return false; }
  // Waits up to `seconds` for input or a window event; true when one is waiting (it stays
  // queued for poll_events). Headless: false at once.
  virtual bool wait_events(double seconds) {
    (void)seconds;
    return false;
  }
  // Ends a wait_events() now; callable from any thread.
  virtual void wake() {}
  // The display's refresh rate in Hz; 0 when unknown or without a window.
  virtual double refresh_rate() const { return 0; }
  // Whether the renderer presents in step with the display's refresh (asked for and granted);
  // whether that really waits shows in last_present_seconds().
  virtual bool vsync_requested() const { return false; }
  // Seconds the last frame's present took; 0 without a window.
  virtual double last_present_seconds() const { return 0; }
  // F11: full screen on when off, off when on; returns the state afterwards.
  bool toggle_fullscreen() { return set_fullscreen(!window_state().fullscreen); }
};

// Text needs a font with Japanese glyphs. Finds one through fontconfig; false with a message
// naming the Debian package to install when there is none.
struct FontFile {
  std::string path;
  int face_index = 0;
};
bool find_cjk_font(FontFile& out, std::string& error);

std::unique_ptr<Backend> make_window_backend(const WindowOptions& options, std::string& error);
std::unique_ptr<Backend> make_headless_backend(std::string& error);

// PNG files through SDL2_image, for screenshots and background pictures.
bool save_png(const Image& image, const std::string& path, std::string& error);
bool load_png(const std::string& path, Image& out, std::string& error);

}  // namespace vantorel::scene
