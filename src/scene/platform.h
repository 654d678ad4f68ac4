#pragma once
// Platform queries: the system language, the development-environment test, network
// reachability, the screen, and a seedable random source.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace vantorel::scene {

struct PlatformOptions {
  std::optional<std::string> language;  // "ja", "en", ... ; from the locale when unset
  std::uint64_t seed = 1;
  bool network_reachable = true;
  bool development_environment = false;
};

enum class SystemLanguage { Japanese, English, Other };

class Platform {
 public:
  explicit Platform(const PlatformOptions& o = {});

  // From --lang, else LC_ALL / LC_MESSAGES / LANG: "ja..." Japanese, "en..." English.
  SystemLanguage system_language() const { return language_; }
  void set_system_language(SystemLanguage l) { language_ = l; }
  static SystemLanguage parse_language(const std::string& code);

  bool is_development_environment() const { return dev_; }
  bool network_reachable() const { return network_; }
  void set_network_reachable(bool on) { network_ = on; }

  int screen_width() const { return screen_w_; }
  int screen_height() const { return screen_h_; }
  void set_screen_size(int w, int h) {
    screen_w_ = w;
    screen_h_ = h;
  }
  bool landscape() const { return screen_w_ >= screen_h_; }

  // Full screen (F11). The app installs the window's switch, which returns the state the window
  // really took; without one (headless) the state is only recorded, so scripts can still see it.
  using FullscreenSwitch = std::function<bool(bool on)>;
  void set_fullscreen_switch(FullscreenSwitch fn) { fullscreen_switch_ = std::move(fn); }
  bool fullscreen() const { return fullscreen_; }
  // Returns the state afterwards.
  bool set_fullscreen(bool on);
  bool toggle_fullscreen() { return set_fullscreen(!fullscreen_); }

  // The window's title. The app installs what sets it on the window; without one (headless) the
  // title is only recorded, so scripts and tests can still read it.
  using TitleSwitch = std::function<void(const std::string& title)>;
  void set_title_switch(TitleSwitch fn) { title_switch_ = std::move(fn); }
  const std::string& window_title() const { return title_; }
  void set_window_title(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    if (title_switch_) title_switch_(title_);
  }

  // Uniform real in [lo, hi], both ends included.
  double random_range(double lo, double hi);
  void seed(std::uint64_t s) { rng_.seed(s); }

 private:
  SystemLanguage language_;
  bool dev_;
  bool network_;
  int screen_w_ = 1280, screen_h_ = 720;
  bool fullscreen_ = false;
  FullscreenSwitch fullscreen_switch_;
  std::string title_ = "Vantorel";
  TitleSwitch title_switch_;
  std::mt19937_64 rng_;
};

}  // namespace vantorel::scene
