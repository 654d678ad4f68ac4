#include <gtest/gtest.h>

#include "ads/ad_broker.h"
#include "scene/ad_sdk.h"
#include "support/app_fixture.h"

namespace vantorel::testing {
namespace {
TEST(Debug, Loads) {
  AppFixture app;
  auto* o = app.engine().find("AdBrokerSystem");
  ASSERT_NE(o, nullptr);
  auto* b = o->get_component<ads::AdBroker>();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->rewardedAd, nullptr);
  app.press("StartBut");
  app.step(3);
  app.wait(1);
  EXPECT_EQ(app.engine().scene_name(), "SelectMovie");
  o = app.engine().find("AdBrokerSystem");
  ASSERT_NE(o, nullptr);
  b = o->get_component<ads::AdBroker>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->rewardedAd->is_loaded());
  app.press("SaveButton");
  app.press("S1Bt1");
  EXPECT_TRUE(b->rewardedAd->is_loaded());
  app.press("RewardWin/YesBt1");
  EXPECT_TRUE(scene::AdSdk::of(app.engine())->is_showing());
  for (auto& l : app.engine().log().recent()) std::cout << l << "\n";
}
}  // namespace
}  // namespace vantorel::testing
