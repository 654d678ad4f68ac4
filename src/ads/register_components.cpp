/*
 * Enters the ads components in the engine's registry under their kType names, together with the
 * methods and fields offered by name, and adds a dump of the reward count. The name strings are
 * separate from the C++ identifiers, so renaming a member does not change its registered name.
 */
#include "ads/register_components.h"

#include "ads/ad_broker.h"
#include "ads/banner_ads.h"
#include "ads/banner_probe.h"
#include "ads/reward_win.h"
#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::ads {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  // HandleUserEarnedReward is not in this list; rewards are counted through the ad's own event.
  reg.add<AdBroker>(AdBroker::kType)
      .method("Request_Inters", &AdBroker::Request_Inters)
      .method("Request_Reward", &AdBroker::Request_Reward)
      .method("Show_Reward", &AdBroker::Show_Reward)
      .method("ShowInterstitialAd", &AdBroker::ShowInterstitialAd)
      .method("HandleRewardedAdClosed", &AdBroker::HandleRewardedAdClosed)
      .method("HandleAdClosed", &AdBroker::HandleAdClosed)
      .method("HandleAdReLoad", &AdBroker::HandleAdReLoad)
      .field("Reward_point", &AdBroker::Reward_point)
      .field("is_close_interstitial", &AdBroker::is_close_interstitial);
  // The broker is looked up at each dump, so the result follows a replacement. With no broker the
  // count reads 0, the same as for a broker with nothing earned.
  reg.add_static_dump("AdBroker", [](scene::Engine& e) {
    AdBroker* b = AdBroker::live(e);
    return nlohmann::json{{"Reward_point", b ? int(b->Reward_point) : 0}};
  });
  reg.add<RewardWin>(RewardWin::kType)
      .method("RewardWinOpen", &RewardWin::RewardWinOpen)
      .method("RewardWinClose", &RewardWin::RewardWinClose)
      .method("Reward_Reset_txt", &RewardWin::Reward_Reset_txt)
      .method("Reward_Failed_txt", &RewardWin::Reward_Failed_txt)
      .method("Click_Reward", &RewardWin::Click_Reward);
  // OnBannerError goes through method_string because it takes a string; the other banner methods
  // listed here take no argument.
  reg.add<BannerAds>(BannerAds::kType)
      .method("ShowAd", &BannerAds::ShowAd)
      .method("HideBannerAd", &BannerAds::HideBannerAd)
      .method("Show1", &BannerAds::Show1)
      .method("OnBannerLoaded", &BannerAds::OnBannerLoaded)
      .method_string("OnBannerError", &BannerAds::OnBannerError)
      .method("OnBannerClicked", &BannerAds::OnBannerClicked)
      .method("OnBannerHidden", &BannerAds::OnBannerHidden)
      .method("ShowNow", &BannerAds::ShowNow)
      .field("gameId", &BannerAds::gameId)
      .field("surfacingId", &BannerAds::surfacingId)
      .field("testMode", &BannerAds::testMode)
      .field("Hide_flg", &BannerAds::Hide_flg);
  // Calling RequestBanner by name again is allowed for, since it destroys the earlier view first.
  reg.add<BannerProbe>(BannerProbe::kType).method("RequestBanner", &BannerProbe::RequestBanner);
}

}  // namespace vantorel::ads
