#pragma once
// A size probe for an adaptive banner at the bottom of the screen; no scene carries it.
#include <memory>

#include "scene/component.h"

namespace vantorel::scene {
class BannerView;
}

namespace vantorel::ads {

class BannerProbe : public scene::Component {
 public:
  static constexpr const char* kType = "BannerProbe";
  std::shared_ptr<scene::BannerView> bannerView;

  void on_start() override;
  void on_update() override;
  void on_destroyed() override;
  void RequestBanner();

 private:
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpening();
  void HandleAdClosed();
};

}  // namespace vantorel::ads
