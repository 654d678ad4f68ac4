/*
 * Requests one adaptive banner view at start, logs its events and the pixel size it received, and
 * draws a caption on every update. The view pointer is the shared state: RequestBanner replaces
 * it, the loaded handler reads the size from it, and on_destroyed gives it up.
 */
#include "ads/banner_probe.h"

#include <sstream>

#include "scene/banner_sdk.h"
#include "scene/engine.h"
#include "scene/ui_system.h"

namespace vantorel::ads {

namespace {
// Stream output drops trailing zeros: 50 prints as "50", where std::to_string would give
// "50.000000".
std::string real_text(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

void BannerProbe::on_start() { RequestBanner(); }

void BannerProbe::RequestBanner() {
  // The old view is destroyed before its pointer is dropped, so a repeated request does not leave
  // it behind.
  if (bannerView) bannerView->destroy();
  bannerView.reset();
  scene::BannerSdk* s = scene::BannerSdk::of(engine());
  if (!s) return;
  bannerView = s->create_adaptive_view(scene::BannerPosition::BottomCenter);
  scene::ComponentRef<BannerProbe> self(this);
  // The callbacks must be in place before load_view starts the work that fires them.
  bannerView->on_loaded = [self] { if (self) self->HandleAdLoaded(); };
  bannerView->on_failed_to_load = [self](const std::string& m) { if (self) self->HandleAdFailedToLoad(m); };
  bannerView->on_opening = [self] { if (self) self->HandleAdOpening(); };
  bannerView->on_closed = [self] { if (self) self->HandleAdClosed(); };
  s->load_view(bannerView, *this);
}

void BannerProbe::HandleAdLoaded() {
  engine().log().write("HandleAdLoaded event received");
  engine().log().write("Ad Height: " + real_text(bannerView->height_px()) + ", width: " + real_text(bannerView->width_px()));
}

void BannerProbe::HandleAdFailedToLoad(const std::string&) {
  engine().log().write("HandleFailedToReceiveAd event received with message: ");
}

void BannerProbe::HandleAdOpening() { engine().log().write("HandleAdOpening event received"); }
void BannerProbe::HandleAdClosed() { engine().log().write("HandleAdClosed event received"); }

void BannerProbe::on_update() {
  auto& p = engine().platform();
  float w = float(p.screen_width()), h = float(p.screen_height());
  // The rectangle is a share of the current screen size: 1000 by 2000 pixels gives 150, 500, 700
  // and 600.
  engine().ui().gui_label({w * 0.15f, h * 0.25f, w * 0.7f, h * 0.3f}, "Adaptive Banner Example", 60);
}

void BannerProbe::on_destroyed() {
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

}  // namespace vantorel::ads
