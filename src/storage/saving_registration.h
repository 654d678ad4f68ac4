#pragma once
// Registers the save and load flow's SaveSystem and the ad components AdBroker and RewardWin.
namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::storage {
void register_saving_and_ads(scene::ComponentRegistry& registry);
}
