// Rewarded and interstitial house ads through the real scenes: the sponsor card above
// everything, a reward only for a video watched to the end, the failure question when no ad has
// loaded, a save without an ad when none can load, and fresh ads after every close.
#include "support/saving_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ads/reward_win.h"
#include "scene/banner_sdk.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"

namespace vantorel::testing {
namespace {

using ads::RewardWin;

TEST(RewardedAd, WatchedToTheEndItPaysForExactlyOneSave) {
  SavingApp app;
  app.add(74, 'L');
  int loads = app.ads().loads_started();
  app.press("SaveButton");
  app.press("S1Bt1");
  app.press("RewardWin/YesBt1");

  scene::Object* overlay = app.engine().find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(app.engine().is_kept_across_loads(overlay));
  for (scene::Object* r : app.engine().roots()) EXPECT_LE(r->sort_order(), overlay->sort_order()) << r->name();
  EXPECT_EQ(app.engine().roots().back(), overlay);
  EXPECT_NE(app.engine().find("AdCloseBt"), nullptr);
  EXPECT_TRUE(scene::BannerSdk::of(app.engine())->is_showing_fullscreen_ad());
  app.wait(4);
  EXPECT_EQ(app.broker().Reward_point, 0) << "no reward before the end";

  app.wait(2);
  EXPECT_EQ(app.engine().find("AdOverlay"), nullptr);
  EXPECT_FALSE(scene::BannerSdk::of(app.engine())->is_showing_fullscreen_ad());
  EXPECT_EQ(app.broker().Reward_point, 1);
  EXPECT_EQ(app.ads().loads_started(), loads + 1) << "the next rewarded video is loading";

  app.press("RewardWin/NoBt1");
  app.press("S1Bt1");
  EXPECT_EQ(app.broker().Reward_point, 0);
  EXPECT_EQ(app.store().count("clips_1_length"), 1u);
  app.press("S1Bt2");
  EXPECT_FLOAT_EQ(app.y("RewardWin"), 0) << "a second save asks for another video";
  EXPECT_EQ(app.store().count("clips_2_length"), 0u);
}

TEST(RewardedAd, ClosedEarlyItEarnsNothing) {
  struct Case {
    const char* how;
    double watched;
  };
  for (auto c : {Case{"close button", 2}, Case{"close button at once", 0}, Case{"Escape key", 4.5}}) {
    SCOPED_TRACE(c.how);
    SavingApp app;
    app.press("SaveButton");
    app.press("S1Bt1");
    int loads = app.ads().loads_started();
    app.press("RewardWin/YesBt1");
    app.wait(c.watched);
    if (std::string(c.how) == "Escape key") app.run("key Escape");  // closes the ad, not the window under it
    else app.press("AdCloseBt");
    app.step();
    EXPECT_EQ(app.engine().find("AdOverlay"), nullptr);
    app.wait(6);
    EXPECT_EQ(app.broker().Reward_point, 0);
    EXPECT_EQ(app.ads().loads_started(), loads + 1) << "a new rewarded video starts loading";
    app.press("RewardWin/NoBt1");
    app.press("S1Bt1");
    EXPECT_FLOAT_EQ(app.y("RewardWin"), 0);
    EXPECT_EQ(app.store().count("clips_1_length"), 0u);
  }
}

// No ad can load: the question changes to the failure wording (in the editor's language) and a
// new load starts; reopening the window shows the default question again.
// While a rewarded ad is still loading the gate stays and a failed show brings the failure
// question; once no rewarded ad can load at all (offline), the save goes through without a reward
// and says so; back online, the gate is there again.
TEST(RewardedAd, OfflineAdsLetTheSaveThroughAndSaySo) {
  struct Case {
    const char* lang;
    const char* question;
    const char* failure;
    const char* saved;
  };
  for (auto c : {Case{"en", RewardWin::kDefaultEn, RewardWin::kFailedEn, "Saved to data1\nOffline: saved without an ad"},
                 Case{"ja", RewardWin::kDefaultJa, RewardWin::kFailedJa,
                      "データ1にセーブしました\nオフラインのため広告なしでセーブしました"},
                 Case{"fr", RewardWin::kDefaultEn, RewardWin::kFailedEn, "Saved to data1\nOffline: saved without an ad"}}) {
    SCOPED_TRACE(c.lang);
    AppFixture::Config cfg;
    cfg.lang = c.lang;
    SavingApp app(cfg);
    app.add(74, 'L');
    app.ads().set_online(false);
    app.broker().Request_Reward();  // the one asked for on the title was online; this one is on its way
    app.press("SaveButton");
    app.press("S1Bt1");
    EXPECT_EQ(app.text("RewardWin/Text"), c.question);
    int loads = app.ads().loads_started();
    app.press("RewardWin/YesBt1");
    EXPECT_EQ(app.text("RewardWin/Text"), c.failure);
    EXPECT_EQ(app.engine().find("AdOverlay"), nullptr);
    EXPECT_EQ(app.ads().loads_started(), loads + 1);
    EXPECT_EQ(app.store().count("clips_1_length"), 0u);
    app.wait(1);  // that load has failed too: no rewarded ad can be had
    app.press("RewardWin/NoBt1");
    app.press("S1Bt1");
    EXPECT_FLOAT_EQ(app.y("RewardWin"), -1300);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), c.saved);
    EXPECT_EQ(app.broker().Reward_point, 0);
    EXPECT_EQ(app.store()["clips_1_length"].int_value, 1);
    EXPECT_EQ(app.store()["clips_1_num_1"].int_value, 74);

    app.ads().set_online(true);
    app.broker().Request_Reward();
    app.wait(3.5);
    app.press("S1Bt2");
    EXPECT_FLOAT_EQ(app.y("RewardWin"), 0);
    EXPECT_EQ(app.text("RewardWin/Text"), c.question);
    EXPECT_EQ(app.store().count("clips_2_length"), 0u);
  }
}

// The real program with --ads offline: every load fails, so a save goes through without an ad.
TEST(RewardedAd, TheOfflineFlagReachesTheAdLayer) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vantorel-ads-offline-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "wait 2\nclick StartBut\nframes 3\nadd 74 L\nclick SaveButton\nclick S1Bt1\n"
                                       "frames 2\ndump "
                                    << (dir / "state.json").string() << "\n";
  std::string cmd = std::string(VANTOREL_BIN) + " --headless --lang en --ads offline --data-dir " + (dir / "data").string() +
                    " --script " + (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  nlohmann::json d = nlohmann::json::parse(std::ifstream(dir / "state.json"));
  EXPECT_EQ(d["AdBroker"]["Reward_point"], 0);
  bool found = false;
  for (auto& o : d["objects"]) {
    EXPECT_NE(o["name"], "AdOverlay");
    if (o["path"] == "NowSaveLog/NowSaveTxt") {
      found = true;
      EXPECT_EQ(o["text"], "Saved to data1\nOffline: saved without an ad");
    }
  }
  EXPECT_TRUE(found);
  StoreRows rows = read_store_file((dir / "data" / "preferences.sqlite").string());
  EXPECT_EQ(rows["clips_1_length"].int_value, 1);
  fs::remove_all(dir);
}

// The interstitial at the end of a movie: it survives the return to the editor, closes by
// itself, and a fresh one is ready for the next movie.
TEST(InterstitialAd, ShowsOverTheSceneChangeAndIsRenewed) {
  SavingApp app;
  auto show = [&app] { return scene::call_method(app.engine(), "AdBrokerSystem", "AdBroker", "ShowInterstitialAd"); };
  std::shared_ptr<scene::FullScreenAd> first = app.broker().interstitial;
  ASSERT_TRUE(first && first->is_loaded());
  EXPECT_EQ(first->unit_id(), scene::kDefaultInterstitialUnitId);
  app.engine().post_input_action([&] {
    EXPECT_TRUE(show());
    app.engine().load_scene("SelectMovie");
  });
  app.step(2);
  EXPECT_EQ(app.engine().scene_name(), "SelectMovie");
  EXPECT_NE(app.engine().find("AdOverlay"), nullptr);
  app.wait(5.1);
  EXPECT_EQ(app.engine().find("AdOverlay"), nullptr);
  EXPECT_EQ(app.broker().Reward_point, 0) << "an interstitial earns nothing";
  EXPECT_TRUE(first->destroyed()) << "the closed one is destroyed before the next is made";
  ASSERT_NE(app.broker().interstitial, first);
  app.wait(1);
  ASSERT_TRUE(app.broker().interstitial->is_loaded());
  show();
  EXPECT_NE(app.engine().find("AdOverlay"), nullptr);
  app.press("AdCloseBt");
  EXPECT_EQ(app.engine().find("AdOverlay"), nullptr);

  // With no ad loaded, the end of a movie shows nothing.
  app.ads().set_online(false);
  app.step();
  app.broker().interstitial = app.ads().create_interstitial("x");
  show();
  EXPECT_EQ(app.engine().find("AdOverlay"), nullptr);
}

TEST(RewardedAd, TheRewardCountStopsAtItsTop) {
  SavingApp app;
  app.broker().Reward_point = 254;
  app.press("SaveButton");
  for (int i = 0; i < 2; ++i) {
    app.broker().Show_Reward();
    app.wait(6);
  }
  EXPECT_EQ(app.broker().Reward_point, 255) << "a full count must not wrap round to 0";
  EXPECT_TRUE(app.log_has("the reward count is full"));
}

// The state dump shows the reward count of its own app. A second app in the process, with a
// title and a broker of its own, used to take the first one's place there.
TEST(RewardedAd, TheDumpShowsTheRewardsOfItsOwnApp) {
  SavingApp app;
  app.press("SaveButton");
  app.press("S1Bt1");
  app.press("RewardWin/YesBt1");
  app.wait(6);
  ASSERT_EQ(app.broker().Reward_point, 1);
  AppFixture other;
  other.step();
  EXPECT_EQ(other.dump()["AdBroker"]["Reward_point"], 0);
  EXPECT_EQ(app.dump()["AdBroker"]["Reward_point"], 1);
}

// Unit ids and the length of an ad come from the program's settings.
TEST(AdSettings, UnitIdsAndSecondsComeFromTheOptions) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / ("vantorel-ad-ids-" + std::to_string(::getpid()))).string();
  app::Options o;
  o.headless = true;
  o.data_dir = dir;
  o.asset_dir = VANTOREL_ASSET_DIR;
  o.ads_interstitial_id = "inter-unit";
  o.ads_rewarded_id = "reward-unit";
  o.ad_seconds = 2;
  {
    app::App a(o);
    std::string error;
    ASSERT_TRUE(a.init(error)) << error;
    scene::Object* broker = a.engine().find("AdBrokerSystem");
    ASSERT_NE(broker, nullptr);
    auto* b = broker->get_component<ads::AdBroker>();
    EXPECT_EQ(b->interstitial->unit_id(), "inter-unit");
    EXPECT_EQ(b->rewardedAd->unit_id(), "reward-unit");
    for (int i = 0; i < 60; ++i) a.step();
    b->Show_Reward();
    for (int i = 0; i < 2 * 60 + 2; ++i) a.step();
    EXPECT_EQ(b->Reward_point, 1);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorel::testing
