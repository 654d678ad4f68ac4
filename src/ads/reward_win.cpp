/*
 * Slides a question window in and out of view and passes the button press on to the ad broker.
 * When the broker has no ad ready it calls Reward_Failed_txt, and that text stays until
 * Reward_Reset_txt runs, which opening the window also does.
 */
#include "ads/reward_win.h"

#include "ads/ad_broker.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/widgets.h"
#include "ui/lang_change.h"

namespace vantorel::ads {

namespace {
// Hidden is only a position, so closing does not deactivate the object.
constexpr scene::Vec2 kShown{0, 0}, kHidden{0, -1300};

void place(scene::Object& o, scene::Vec2 p) {
  // Only x and y move; z is read back and kept.
  auto z = o.local_position().z;
  o.set_local_position({p.x, p.y, z});
}
}  // namespace

void RewardWin::RewardWinOpen() {
  place(object(), kShown);
  Reward_Reset_txt();
}

void RewardWin::RewardWinClose() { place(object(), kHidden); }

void RewardWin::set_question(const std::string& text) {
  scene::Object* t = object().find("Text");
  auto* label = t ? t->get_component<scene::TextLabel>() : nullptr;
  if (!label) {
    engine().log().write("RewardWin: the window has no question label \"Text\"");
    return;
  }
  label->text = text;
}

void RewardWin::Reward_Reset_txt() { set_question(ui::LangChange::japanese() ? kDefaultJa : kDefaultEn); }

void RewardWin::Reward_Failed_txt() { set_question(ui::LangChange::japanese() ? kFailedJa : kFailedEn); }

void RewardWin::Click_Reward() {
  if (engine().platform().is_development_environment()) return;
  if (auto* b = scene::component_on<AdBroker>(engine(), "AdBrokerSystem", kType)) b->Show_Reward();
}

}  // namespace vantorel::ads
