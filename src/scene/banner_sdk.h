#pragma once
// Our own banner ad layer ("second ad SDK", banners only) with house ads for Vantorel itself.
// The app installs one per engine as an engine service; components reach it through
// BannerSdk::of(engine()).
//
// Everything runs on the main thread: a load finishes after `load_seconds` of engine time and
// its callback is a deferred call owned by the component that asked, so it is dropped when that
// component goes. Banners draw as a strip above everything through UiSystem::add_overlay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/color.h"
#include "scene/engine.h"
#include "scene/geometry.h"

namespace vantorel::scene {

class Renderer;

inline constexpr const char* kDefaultBannerGameId = "vantorel-house";
inline constexpr const char* kTestBannerUnitId = "vantorel-test-banner";

struct BannerSettings {
  std::string game_id = kDefaultBannerGameId;
  bool online = true;        // offline: every load fails
  double load_seconds = 0.5;
};

enum class BannerPosition { TopCenter, BottomCenter };

// A banner of the first kind (a view with a size, anchored to a screen edge).
class BannerView {
 public:
  std::function<void()> on_loaded, on_opening, on_closed;
  std::function<void(const std::string&)> on_failed_to_load;
  float width_px() const { return w_; }
  float height_px() const { return h_; }
  BannerPosition position() const { return pos_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  void destroy() { destroyed_ = true; loaded_ = false; }

 private:
  friend class BannerSdk;
  float w_ = 0, h_ = 0;
  BannerPosition pos_ = BannerPosition::BottomCenter;
  bool loaded_ = false, destroyed_ = false;
  std::string sponsor_;
};

class BannerSdk : public MediaClient {
 public:
  BannerSdk(Engine& engine, BannerSettings settings);
  ~BannerSdk() override;
  BannerSdk(const BannerSdk&) = delete;
  BannerSdk& operator=(const BannerSdk&) = delete;

  // The layer of `engine`; installing again replaces it. of() is null when none is installed.
  static BannerSdk& install(Engine& engine, BannerSettings settings);
  static void uninstall(Engine& engine);
  static BannerSdk* of(Engine& engine);

  const BannerSettings& settings() const { return settings_; }
  void set_online(bool on) { settings_.online = on; }

  // Completed or failed(kind, message) come as deferred calls of `owner`.
  void initialize(const std::string& game_id, bool test_mode, Component& owner, std::function<void()> completed,
                  std::function<void(const std::string& kind, const std::string& message)> failed);
  bool is_initialized() const { return initialized_; }
  bool test_mode() const { return test_mode_; }

  // A full-screen ad of this layer is showing (none exist yet; settable for the app and tests).
  bool is_showing_fullscreen_ad() const { return fullscreen_; }
  void set_showing_fullscreen_ad(bool on) { fullscreen_ = on; }

  // The placement banner.
  void set_position(BannerPosition p) { position_ = p; }
  BannerPosition position() const { return position_; }
  void load(const std::string& placement, Component& owner, std::function<void()> loaded,
            std::function<void(const std::string& message)> error);
  // Shows the loaded banner; `shown` comes as a deferred call of `owner`. Nothing when not loaded.
  void show(const std::string& placement, Component& owner, std::function<void()> clicked, std::function<void()> hidden,
            std::function<void()> shown);
  // Hides the banner and keeps it loaded.
  void hide();
  bool banner_loaded() const { return loaded_; }
  bool banner_visible() const { return visible_; }
  const std::string& sponsor_text() const { return sponsor_; }
  int loads_started() const { return loads_; }
  // The banner's place on screen (canvas pixels, top-left origin).
  RectF banner_rect() const;

  // An anchored adaptive banner view for the full screen width.
  std::shared_ptr<BannerView> create_adaptive_view(BannerPosition p);
  void load_view(const std::shared_ptr<BannerView>& view, Component& owner);

  void draw(Renderer& r) const;
  // Once per step: asks for the next drawing pass (overlays last one pass).
  void advance_media(double dt) override;
  // The strip is still: it changes only when asked to.
  double next_change() const override { return kNoChange; }

 private:
  bool can_serve(std::string& why) const;
  std::string next_sponsor();

  Engine& engine_;
  BannerSettings settings_;
  bool initialized_ = false, test_mode_ = false, fullscreen_ = false;
  BannerPosition position_ = BannerPosition::TopCenter;
  bool loaded_ = false, visible_ = false;
  std::string sponsor_;
  int loads_ = 0;
  std::vector<std::weak_ptr<BannerView>> views_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for the overlay
  bool overlay_pending_ = false;
};

}  // namespace vantorel::scene
