/*
 * Runs two ad slots through the engine's AdSdk and refills each from its own events: when an ad
 * closes, its handler requests the next one. The SDK reports through subscriptions made on each ad
 * object. Those handlers change the broker's shared state, which is the reward count and the flag
 * that lets Request_Inters destroy the old interstitial. A point comes from the earned event and
 * not from closing, so an ad closed without that event adds nothing.
 */
#include "ads/ad_broker.h"

#include <limits>

#include "ads/reward_win.h"
#include "scene/ad_sdk.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"

namespace vantorel::ads {

namespace {
// Per engine: another app's broker in the same process is not ours.
struct LiveBroker {
  scene::ComponentRef<AdBroker> broker;
};

// Logs each time it finds no layer, so rewarded_unavailable and ShowInterstitialAd ask AdSdk::of
// directly and stay quiet.
scene::AdSdk* sdk(scene::Engine& e) {
  scene::AdSdk* s = scene::AdSdk::of(e);
  if (!s) e.log().write("AdBroker: no ad layer is installed; no ads");
  return s;
}
}  // namespace

AdBroker* AdBroker::live(scene::Engine& engine) {
  auto* live = engine.service<LiveBroker>();
  return live ? live->broker.get() : nullptr;
}

void AdBroker::on_created() {
  // The holder is made once per engine and reused, so a broker created later takes the place of
  // the earlier one.
  auto* live = engine().service<LiveBroker>();
  if (!live) live = &engine().set_service(std::make_shared<LiveBroker>());
  live->broker = this;
  Request_Inters();
  Request_Reward();
}

void AdBroker::on_destroyed() {
  // An ad of ours on screen would otherwise outlive its listener.
  if (scene::AdSdk* s = scene::AdSdk::of(engine())) {
    if (interstitial && interstitial->is_showing()) s->destroy(interstitial);
    if (rewardedAd && rewardedAd->is_showing()) s->destroy(rewardedAd);
  }
}

void AdBroker::Request_Inters() {
  scene::AdSdk* s = sdk(engine());
  if (!s) return;
  // On the first call the flag is false and the pointer null, so nothing is destroyed.
  if (is_close_interstitial && interstitial) s->destroy(interstitial);
  interstitial = s->create_interstitial(s->settings().interstitial_unit_id);
  s->load(interstitial, scene::AdRequest{}, *this);
  // A subscription belongs to one ad object, so every new ad needs its own.
  scene::ComponentRef<AdBroker> self(this);
  interstitial->closed.subscribe([self] {
    if (self) self->HandleAdClosed();
  });
  is_close_interstitial = false;
}

void AdBroker::Request_Reward() {
  scene::AdSdk* s = sdk(engine());
  if (!s) return;
  s->initialize(*this, [] {});
  rewardedAd = s->create_rewarded(s->settings().rewarded_unit_id);
  // Both handlers are attached before load, so no event of this ad can come ahead of them.
  scene::ComponentRef<AdBroker> self(this);
  rewardedAd->reward_earned.subscribe([self](const scene::AdReward& r) {
    if (self) self->HandleUserEarnedReward(r);
  });
  rewardedAd->closed.subscribe([self] {
    if (self) self->HandleRewardedAdClosed();
  });
  s->load(rewardedAd, scene::AdRequest{}, *this);
}

void AdBroker::Show_Reward() {
  scene::AdSdk* s = sdk(engine());
  // A second press while the video runs must not count as a failed attempt.
  if (s && s->is_showing()) return;
  if (s && rewardedAd && rewardedAd->is_loaded()) {
    s->show(rewardedAd);
    return;
  }
  // Reached with no layer, no ad or an ad that is not loaded; the new request gives a later press
  // its chance.
  if (auto* w = scene::component_on<RewardWin>(engine(), "RewardWin", kType)) w->Reward_Failed_txt();
  Request_Reward();
}

bool AdBroker::rewarded_unavailable() const {
  const scene::AdSdk* s = scene::AdSdk::of(engine());
  if (!s) return true;
  return !rewardedAd || !(rewardedAd->is_loaded() || rewardedAd->is_loading() || rewardedAd->is_showing());
}

void AdBroker::ShowInterstitialAd() {
  scene::AdSdk* s = scene::AdSdk::of(engine());
  if (s && interstitial && interstitial->is_loaded()) s->show(interstitial);
}

void AdBroker::HandleUserEarnedReward(const scene::AdReward&) {
  // One byte: stop at the top rather than wrap round to no reward at all.
  if (Reward_point == std::numeric_limits<std::uint8_t>::max()) {
    engine().log().write("AdBroker: the reward count is full (255); this reward is not counted");
    return;
  }
  Reward_point += 1;
}

void AdBroker::HandleRewardedAdClosed() { Request_Reward(); }

void AdBroker::HandleAdClosed() {
  is_close_interstitial = true;
  Request_Inters();
}

void AdBroker::HandleAdReLoad() {
  is_close_interstitial = true;
  start_routine(_waitConnect());
}

scene::Routine AdBroker::_waitConnect() {
  // The wait comes before the first check. If the network returns after 40 seconds, the check at
  // 60 sees it.
  co_await scene::wait_seconds(kReconnectWait);
  while (!engine().platform().network_reachable()) co_await scene::wait_seconds(kReconnectWait);
  Request_Inters();
}

}  // namespace vantorel::ads
