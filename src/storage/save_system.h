#pragma once
// The save and load windows' flow: the three save slots with the reward gate and the overwrite
// question, and the save and load notices. Lives on "SaveManager" in the editor. A save through
// the window shows the notice saying which slot was saved ("Saved to data1") for a second. How a
// slot is stored: storage/slots.h; the working copy: storage/working_copy.h.
#include <cstdint>
#include <optional>
#include <string>

#include "scene/component.h"
#include "scene/geometry.h"
#include "scene/object.h"
#include "scene/preferences.h"
#include "storage/slots.h"

namespace vantorel::scene {
class ComponentRegistry;
class TextLabel;
}  // namespace vantorel::scene

namespace vantorel::storage {

class SaveSystem : public scene::Component {
 public:
  static constexpr const char* kType = "SaveSystem";
  static constexpr scene::Vec2 kWinShown{0, 0}, kWinHidden{0, -1300};
  static constexpr scene::Vec2 kNoticeShown{0, -265}, kNoticeHidden{0, -600};
  static constexpr double kNoticeSeconds = 1;
  static constexpr double kFailedNoticeSeconds = 3;
  static constexpr double kStoreNoticeSeconds = 12;
  static constexpr int kWorkingCopy = kWorkingCopySlot;
  static constexpr int kSlots = 3;
  static constexpr double kEmptyNoticeSeconds = 2;
  static constexpr double kOfflineNoticeSeconds = 3;

  scene::ObjectRef SaveLog_obj;  // "NowSaveLog"
  scene::ObjectRef LoadLog_obj;  // "NowLoadLog"

  void on_start() override;

  void SaveWinOpen();
  void SaveWinClose();
  // The gated save: spends one earned reward, or opens the reward window when there is none.
  void SaveDown_Reward(int SlotNum2);
  void SaveDown();
  // Saves the movie into `SlotNum` without any check.
  void SaveClick(int SlotNum);
  void SaveAction();
  void LoadAction();
  // Erases every slot.
  void SaveDelete();
  // Hides the save notice after a failed save and puts its text back.
  void SaveFailedHide();
  // The question before a save over a slot that holds a movie ("OverwriteWin").
  void OverwriteYes();
  void OverwriteNo();

  // The frames slot `slot` holds; none when it holds no movie.
  std::optional<int> stored_frames(int slot);
  // What a slot button says under the slot's name: "12 frames · 23 Dec 18:40", "12 frames"
  // (saved before dates were kept) or "empty".
  std::string describe_slot(int slot);
  // Puts what each slot holds on the slot buttons of the save and load windows.
  void show_slot_contents();
  // Says "This slot is empty" on the load notice.
  void say_slot_empty();

  // Writes the movie into slot `slot_num`. False (logged, store unchanged) when the store
  // refused a write; then the save notice's end is not scheduled.
  bool SaveOn_1(int slot_num);
  // Reads slot `slot_num` into the movie, with its own music file and background; a slot that
  // holds no movie leaves the movie as it is.
  void LoadOn_1(int slot_num);
  // Writes the current movie (timeline, music, background) as slot `slot` of another store,
  // such as the one an export reads; the app's own slots are not touched.
  bool copy_movie_to(scene::Preferences& other, int slot);
  // Prints slot `slot_num` to the log when `flg` is set.
  void Savedate_view(bool flg, int slot_num);

 private:
  bool save_current(int slot);
  // Tells, once, what the user must know about the store: that saves cannot be kept, or that a
  // damaged file was set aside (and where).
  void tell_store_news();
  // The slot's own music file into SelectBt::BgmFile (none when it has none); a file that is
  // gone is said on screen.
  void read_music_file(int slot_num);
  scene::Preferences* store();
  scene::Preferences* copy_target_ = nullptr;  // set only while copy_movie_to writes
  // The save notice's label; what it says instead of its own text ("Saved to data1", a
  // failure), and its own text back.
  scene::TextLabel* notice_label();
  // `smaller`: a text of two lines, in a smaller font so that both fit the notice.
  void say_on_notice(const std::string& text, bool smaller = false);
  void restore_notice_text();
  std::optional<std::string> notice_text_;  // the notice's own text while it says something else
  std::optional<float> notice_font_;        // and its own font size
  std::optional<std::string> load_notice_text_;
  std::optional<int> asked_overwrite_;  // the slot the overwrite question is about
  double notice_seconds_ = kNoticeSeconds;
};

}  // namespace vantorel::storage
