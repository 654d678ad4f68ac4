#pragma once
// The banner shown while a frame is previewed. Loading takes time and the preview may close
// first, so the wish to stay hidden is remembered and applied whenever the banner could come up.
#include <string>

#include "scene/component.h"
#include "scene/routine.h"

namespace vantorel::ads {

class BannerAds : public scene::Component {
 public:
  static constexpr const char* kType = "BannerAds";
  static constexpr double kHideCheckStep = 0.1;
  static constexpr int kHideCheckCount = 8;

  std::string gameId;  // empty: the app's setting
  std::string surfacingId = "Banner_Android";
  bool testMode = false;
  bool Hide_flg = false;

  void on_start() override;
  void ShowAd();
  void HideBannerAd();
  void Show1();
  void OnBannerLoaded();
  void OnBannerError(const std::string& message);
  void OnBannerClicked() {}
  void OnBannerHidden() {}
  void ShowNow();

 private:
  scene::Routine Bannerhide();
  scene::Routine ShowBannerWhenInitialized();
};

}  // namespace vantorel::ads
