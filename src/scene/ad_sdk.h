#pragma once
// Our own full-screen ad layer ("first ad SDK": interstitial and rewarded formats, and banner
// views) serving house ads for Vantorel itself. The app installs one per engine; components
// reach it through AdSdk::of(engine()).
//
// Main thread only. A load finishes after `load_seconds` of engine time; every event of an ad
// (loaded, failed to load, opening, reward earned, closed) is a deferred call owned by the
// component that loaded the ad, so it is dropped when that component goes.
//
// Showing an ad puts a full-screen sponsor card above everything: the survivor root "AdOverlay"
// (high sort order) with its close control "AdCloseBt". A countdown of `ad_seconds` runs; when
// it ends a rewarded ad earns its reward, then the ad closes by itself. Closing it earlier
// earns nothing. While an ad shows, the banner layer is told that a full-screen ad is showing.
#include <functional>
#include <memory>
#include <string>

#include "scene/banner_sdk.h"
#include "scene/event.h"
#include "scene/object.h"

namespace vantorel::scene {

class Component;
class Engine;

// House unit ids; the app's settings replace them.
inline constexpr const char* kDefaultInterstitialUnitId = "vantorel-house-interstitial";
inline constexpr const char* kDefaultRewardedUnitId = "vantorel-house-rewarded";

struct AdSettings {
  std::string interstitial_unit_id = kDefaultInterstitialUnitId;
  std::string rewarded_unit_id = kDefaultRewardedUnitId;
  bool online = true;         // offline: every load fails
  double load_seconds = 0.5;  // engine time from load() to loaded or failed
  double ad_seconds = 5;      // how long the sponsor card runs
};

enum class AdFormat { Interstitial, Rewarded };

// An ad request; house ads take no options.
struct AdRequest {};

struct AdReward {
  std::string type = "save";
  double amount = 1;
};

// One interstitial or rewarded ad: created for a unit id, loaded once, shown once.
class FullScreenAd {
 public:
  FullScreenAd(AdFormat format, std::string unit_id) : format_(format), unit_id_(std::move(unit_id)) {}
  AdFormat format() const { return format_; }
  const std::string& unit_id() const { return unit_id_; }
  bool is_loaded() const { return loaded_ && !destroyed_; }
  bool is_loading() const { return loading_ && !destroyed_; }
  bool is_showing() const { return showing_; }
  bool destroyed() const { return destroyed_; }
  const std::string& sponsor() const { return sponsor_; }

  Event<> loaded;
  Event<const std::string&> failed_to_load;
  Event<> opening;
  Event<const AdReward&> reward_earned;  // rewarded ads only
  Event<> closed;

 private:
  friend class AdSdk;
  AdFormat format_;
  std::string unit_id_;
  std::string sponsor_;
  bool loading_ = false, loaded_ = false, showing_ = false, destroyed_ = false;
  std::weak_ptr<Component> owner_;  // receives the events
};

class AdSdk {
 public:
  AdSdk(Engine& engine, AdSettings settings);
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // The layer of `engine`; installing again replaces it. of() is null when none is installed.
  static AdSdk& install(Engine& engine, AdSettings settings);
  static void uninstall(Engine& engine);
  static AdSdk* of(Engine& engine);

  const AdSettings& settings() const { return settings_; }
  void set_online(bool on) { settings_.online = on; }
  void set_ad_seconds(double s) { settings_.ad_seconds = s > 0 ? s : 0; }

  // `completed` comes as a deferred call of `owner`. Calling it again is harmless.
  void initialize(Component& owner, std::function<void()> completed);
  bool is_initialized() const { return initialized_; }

  std::shared_ptr<FullScreenAd> create_interstitial(const std::string& unit_id);
  std::shared_ptr<FullScreenAd> create_rewarded(const std::string& unit_id);
  // Starts loading; its events go to `owner`. Nothing for a destroyed, loading or loaded ad.
  void load(const std::shared_ptr<FullScreenAd>& ad, const AdRequest& request, Component& owner);
  // Shows a loaded ad over everything. False (logged) when it is not loaded or another ad is
  // showing.
  bool show(const std::shared_ptr<FullScreenAd>& ad);
  // The ad can no longer load or show; a showing one goes without events.
  void destroy(const std::shared_ptr<FullScreenAd>& ad);

  bool is_showing() const { return bool(showing_); }
  const FullScreenAd* showing() const { return showing_.get(); }
  // Whole seconds left on the countdown of the showing ad (0 when none shows).
  int seconds_left() const;
  // What the close control does: closes the showing ad now (a rewarded one earns nothing).
  void close_showing();
  int loads_started() const { return loads_; }

  // Anchored adaptive banner views. The banner layer draws them, so they come from it.
  std::shared_ptr<BannerView> create_adaptive_banner(BannerPosition position);
  void load_banner(const std::shared_ptr<BannerView>& view, Component& owner);

  // Called once per step by the overlay: runs the countdown.
  void tick();
  // The engine time at which the countdown next changes what it shows (kNoChange: no ad).
  double next_tick() const;

 private:
  void deliver(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> fn);
  void build_overlay(const FullScreenAd& ad);
  void finish(bool watched_to_end);
  std::string next_sponsor();

  Engine& engine_;
  AdSettings settings_;
  bool initialized_ = false;
  int loads_ = 0;
  std::shared_ptr<FullScreenAd> showing_;
  double ends_at_ = 0;
  int shown_left_ = 0;  // the seconds the countdown shows
  ObjectRef overlay_;
  int key_listener_ = 0;
};

}  // namespace vantorel::scene
