#pragma once
// The window that asks for a watched rewarded video before a save. It never saves and never
// closes by itself.
#include <string>

#include "scene/component.h"

namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::ads {

class RewardWin : public scene::Component {
 public:
  static constexpr const char* kType = "RewardWin";

  static constexpr const char* kDefaultJa = "セーブするには広告視聴が必要です。広告を見ますか？";
  static constexpr const char* kDefaultEn = "Ad viewing required to save. do you see ads?";
  static constexpr const char* kFailedJa = "広告の読み込みに失敗しました。セーブするには広告視聴が必要です。広告を見ますか？";
  static constexpr const char* kFailedEn = "Failed to load ad. Ad viewing required to save. do you see ads?";

  void RewardWinOpen();
  void RewardWinClose();
  void Reward_Reset_txt();
  void Reward_Failed_txt();
  void Click_Reward();

 private:
  void set_question(const std::string& text);
};

}  // namespace vantorel::ads
