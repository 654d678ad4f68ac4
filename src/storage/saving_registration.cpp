/*
 * Passes one registry to three registration functions, so the reward-gated save and its ad
 * components are registered together.
 */
#include "storage/saving_registration.h"

#include "ads/ad_broker.h"
#include "ads/reward_win.h"
#include "storage/save_system.h"

namespace vantorel::storage {

void register_saving_and_ads(scene::ComponentRegistry& registry) {
  register_save_system(registry);
  ads::register_ad_broker(registry);
  ads::register_reward_win(registry);
}

}  // namespace vantorel::storage
