/*
 * Drives one banner through the BannerSdk as a chain of callbacks: ShowAd clears the hide flag and
 * starts a load, the finished load shows the banner, and the shown callback decides whether it may
 * stay. Hide_flg ties the steps together, because HideBannerAd can run between any two of them.
 */
#include "ads/banner_ads.h"

#include "scene/banner_sdk.h"
#include "scene/engine.h"

namespace vantorel::ads {

namespace {
scene::BannerSdk* sdk(scene::Engine& e) { return scene::BannerSdk::of(e); }
}  // namespace

void BannerAds::on_start() {
  auto& e = engine();
  scene::BannerSdk* s = sdk(e);
  if (!s) {
    e.log().write("BannerAds: no banner layer; banners are off");
    return;
  }
  // A gameId already set on the component wins over the app's setting.
  if (gameId.empty()) gameId = s->settings().game_id;
  scene::ComponentRef<BannerAds> self(this);
  s->initialize(
      gameId, testMode, *this, [self] { if (self) self->engine().log().write("Banner ads initialisation complete."); },
      [self](const std::string& kind, const std::string& message) {
        if (self) self->engine().log().write("Banner ads initialisation failed: " + kind + " - " + message);
      });
}

void BannerAds::ShowAd() {
  Hide_flg = false;
  Show1();
}

void BannerAds::HideBannerAd() {
  Hide_flg = true;
  if (auto* s = sdk(engine())) s->hide();
}

void BannerAds::Show1() {
  scene::BannerSdk* s = sdk(engine());
  if (!s) return;
  s->set_position(scene::BannerPosition::TopCenter);
  scene::ComponentRef<BannerAds> self(this);
  s->load(
      surfacingId, *this, [self] { if (self) self->OnBannerLoaded(); },
      [self](const std::string& m) { if (self) self->OnBannerError(m); });
}

void BannerAds::OnBannerLoaded() {
  scene::BannerSdk* s = sdk(engine());
  if (!s) return;
  scene::ComponentRef<BannerAds> self(this);
  s->show(
      surfacingId, *this, [self] { if (self) self->OnBannerClicked(); }, [self] { if (self) self->OnBannerHidden(); },
      [self] { if (self) self->ShowNow(); });
  // HideBannerAd may have run during the load, when there was no banner up to hide.
  if (Hide_flg) s->hide();
  start_routine(Bannerhide());
}

void BannerAds::OnBannerError(const std::string&) {}

void BannerAds::ShowNow() {
  scene::BannerSdk* s = sdk(engine());
  if (!s) return;
  if (Hide_flg) s->hide();
  // A full-screen ad also takes the banner down, but Hide_flg keeps its value.
  if (s->is_showing_fullscreen_ad()) s->hide();
}

// Eight waits of 0.1 seconds put the single check about 0.8 seconds after the load. The flag is
// read only then, so a ShowAd during the wait keeps the banner up.
scene::Routine BannerAds::Bannerhide() {
  std::uint8_t count = kHideCheckCount;
  while (count > 0) {
    --count;
    co_await scene::wait_seconds(kHideCheckStep);
  }
  if (Hide_flg)
    if (auto* s = sdk(engine())) s->hide();
}

scene::Routine BannerAds::ShowBannerWhenInitialized() {
  for (;;) {
    scene::BannerSdk* s = sdk(engine());
    if (s && s->is_initialized()) break;
    co_await scene::wait_seconds(0.5);
  }
  Show1();
}

}  // namespace vantorel::ads
