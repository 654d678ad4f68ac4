#pragma once
// The three save slots in the preferences store, the save window with its reward gate, and the
// save and load notices. Lives on "SaveManager" in the editor. A save through the window shows
// the notice saying which slot was saved ("Saved to data1") for a second.
//
// A slot is one key per field per frame plus a frame count and a music number:
//   bgm_<S>_num_0, clips_<S>_length, clips_<S>_{num,lr,name,text,cpos,scx,lcx,lcy,rcx,rcy}_<K>
// with S the slot number and K the frame number from 1. A save writes all of its keys in one
// transaction, so a slot holds either the old movie or the new one, never a mix.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/geometry.h"
#include "scene/object.h"
#include "scene/preferences.h"

namespace vantorel::scene {
class ComponentRegistry;
class TextLabel;
}  // namespace vantorel::scene

namespace vantorel::storage {

using Strings = std::vector<std::optional<std::string>>;

class SaveSystem : public scene::Component {
 public:
  static constexpr const char* kType = "SaveSystem";
  static constexpr scene::Vec2 kWinShown{0, 0}, kWinHidden{0, -1300};
  static constexpr scene::Vec2 kNoticeShown{0, -265}, kNoticeHidden{0, -600};
  static constexpr double kNoticeSeconds = 1;
  static constexpr double kFailedNoticeSeconds = 3;
  static constexpr double kStoreNoticeSeconds = 12;
  static constexpr int kMaxClip = 660;

  scene::ObjectRef SaveLog_obj;  // "NowSaveLog"
  scene::ObjectRef LoadLog_obj;  // "NowLoadLog"

  void on_start() override;

  void SaveWinOpen();
  void SaveWinClose();
  // The gated save: spends one earned reward, or opens the reward window when there is none.
  void SaveDown_Reward(int SlotNum2);
  void SaveDown();
  // Saves the current timeline into `SlotNum` without any check.
  void SaveClick(int SlotNum);
  void SaveAction();
  void LoadAction();
  // Erases every slot.
  void SaveDelete();
  // Hides the save notice after a failed save and puts its text back.
  void SaveFailedHide();

  // Writes slot `slot_num`; the four position arrays come from CharPos. False (logged, store
  // unchanged) when the store refused a write; then the save notice's end is not scheduled.
  bool SaveOn_1(const std::vector<std::uint16_t>& clips_num_A, int clips_num_A_length,
                const std::vector<std::int8_t>& clips_lr_A, const Strings& clips_name_A, const Strings& clips_text_A,
                const Strings& clips_cpos_A, const std::vector<std::int8_t>& clips_scx_A, int slot_num);
  // Reads slot `slot_num` into the six arrays, CharPos's four position arrays and BgmNum.
  void LoadOn_1(std::vector<std::uint16_t>& clips_num_A, std::vector<std::int8_t>& clips_lr_A, Strings& clips_name_A,
                Strings& clips_text_A, Strings& clips_cpos_A, std::vector<std::int8_t>& clips_scx_A, int slot_num);
  // Writes the current movie (timeline, music, background) as slot `slot` of another store,
  // such as the one an export reads; the app's own slots are not touched.
  bool copy_movie_to(scene::Preferences& other, int slot);
  // Prints slot `slot_num` to the log when `flg` is set.
  void Savedate_view(bool flg, int slot_num);

  // From a damaged store, the slots (the working copy too) whose frame count and every frame
  // key read, with whatever else of theirs reads, and the keys that belong to no slot: what the
  // fresh store starts with.
  static std::map<std::string, scene::Preferences::Entry> rescue_whole_slots(const scene::Preferences::Salvage& found);

  // Key names.
  static std::string bgm_key(int slot);
  static std::string length_key(int slot);
  // The movie's background: colour number (-1..8) and picture number (0 none, 1..6). A slot
  // without them is white with no picture.
  static std::string bg_color_key(int slot);
  static std::string bg_picture_key(int slot);
  // The user's own music file; "" (or no key, in slots saved before it existed) for none.
  static std::string music_file_key(int slot);
  static std::string frame_key(int slot, const char* field, int frame);

 private:
  bool save_current(int slot);
  // Tells, once, what the user must know about the store: that saves cannot be kept, or that a
  // damaged file was set aside (and where).
  void tell_store_news();
  scene::Preferences* store();
  scene::Preferences* copy_target_ = nullptr;  // set only while copy_movie_to writes
  // The save notice's label; what it says instead of its own text ("Saved to data1", a
  // failure), and its own text back.
  scene::TextLabel* notice_label();
  void say_on_notice(const std::string& text);
  void restore_notice_text();
  std::optional<std::string> notice_text_;  // the notice's own text while it says something else
};

}  // namespace vantorel::storage
