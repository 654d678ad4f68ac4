/*
 * Fills a component registry for the whole UI: the preview and settings groups add theirs through
 * their own functions, and the rest are listed here one by one. Each class goes in under its
 * kType, followed by the methods and fields that can be looked up by string.
 */
#include "ui/register_ui.h"

#include "ads/banner_ads.h"
#include "ads/banner_probe.h"
#include "preview/preview_click.h"
#include "preview/preview_main.h"
#include "scene/component_registry.h"
#include "settings/settings_components.h"
#include "ui/lang_change.h"
#include "ui/start_bt.h"
#include "ui/ui_layer.h"

namespace vantorel::ui {

void register_ui_components(scene::ComponentRegistry& reg) {
  preview::register_preview_main(reg);
  preview::register_preview_click(reg);
  settings::register_settings_components(reg);

  // The quoted names are separate from the C++ identifiers, so renaming a member leaves its
  // registered name as it was.
  reg.add<LangChange>(LangChange::kType)
      .method("LangsChange", &LangChange::LangsChange)
      .field("Info_Txt", &LangChange::Info_Txt);
  // The language is a static of the class, not a field of one instance, hence a dump for the type.
  reg.add_static_dump(LangChange::kType, [] {
    return nlohmann::json{{"Lang_Now", LangChange::Lang_Now ? nlohmann::json(*LangChange::Lang_Now) : nlohmann::json()}};
  });
  // Reset goes with the dump above: both deal with state that outlives single components.
  reg.add_static_reset(&LangChange::reset);

  reg.add<UiLayer>(UiLayer::kType);
  reg.add<StartBt>(StartBt::kType).method("OnStart", &StartBt::OnStart);
  reg.add<InfoBt>(InfoBt::kType).method("InfoWinOpen", &InfoBt::InfoWinOpen).method("InfoWinClose", &InfoBt::InfoWinClose);

  reg.add<ads::BannerAds>(ads::BannerAds::kType)
      .method("ShowAd", &ads::BannerAds::ShowAd)
      .method("HideBannerAd", &ads::BannerAds::HideBannerAd)
      .method("Show1", &ads::BannerAds::Show1)
      .method("OnBannerLoaded", &ads::BannerAds::OnBannerLoaded)
      .method_string("OnBannerError", &ads::BannerAds::OnBannerError)
      .method("OnBannerClicked", &ads::BannerAds::OnBannerClicked)
      .method("OnBannerHidden", &ads::BannerAds::OnBannerHidden)
      .method("ShowNow", &ads::BannerAds::ShowNow)
      .field("gameId", &ads::BannerAds::gameId)
      .field("surfacingId", &ads::BannerAds::surfacingId)
      .field("testMode", &ads::BannerAds::testMode)
      .field("Hide_flg", &ads::BannerAds::Hide_flg);
  reg.add<ads::BannerProbe>(ads::BannerProbe::kType).method("RequestBanner", &ads::BannerProbe::RequestBanner);
}

}  // namespace vantorel::ui
