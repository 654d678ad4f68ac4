#pragma once
// Keeps one interstitial and one rewarded ad loading or loaded, shows them on request and counts
// the rewards earned, which the save flow spends one per save. Lives on "AdBrokerSystem", which
// the title's start button keeps across every later scene load.
#include <cstdint>
#include <memory>

#include "scene/component.h"
#include "scene/routine.h"

namespace vantorel::scene {
class ComponentRegistry;
class FullScreenAd;
struct AdReward;
}  // namespace vantorel::scene

namespace vantorel::ads {

class AdBroker : public scene::Component {
 public:
  static constexpr const char* kType = "AdBroker";
  static constexpr double kReconnectWait = 30;

  std::shared_ptr<scene::FullScreenAd> interstitial;
  std::shared_ptr<scene::FullScreenAd> rewardedAd;
  std::uint8_t Reward_point = 0;  // earned and not yet spent; never stored
  bool is_close_interstitial = false;

  void on_created() override;
  void on_destroyed() override;

  void Request_Inters();
  void Request_Reward();
  void Show_Reward();
  void ShowInterstitialAd();
  void HandleUserEarnedReward(const scene::AdReward& reward);
  void HandleRewardedAdClosed();
  void HandleAdClosed();
  // Connected to no event: starts waiting for the network to ask for an interstitial again.
  void HandleAdReLoad();

  // No rewarded ad is loaded or on its way (offline, or the ad layer failed): a save cannot be
  // paid for with one.
  bool rewarded_unavailable() const;

  // The broker created last in `engine`, for the state dump (null when there is none).
  static AdBroker* live(scene::Engine& engine);

 private:
  scene::Routine _waitConnect();
};

}  // namespace vantorel::ads
