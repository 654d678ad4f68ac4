#pragma once
// The three save slots in the preferences store, the save window with its reward gate, and the
// save and load notices. Lives on "SaveManager" in the editor. A save through the window shows
// the notice saying which slot was saved ("Saved to data1") for a second.
//
// A slot is one key per field per frame plus a frame count and a music number:
//   bgm_<S>_num_0, clips_<S>_length, clips_<S>_{num,lr,name,text,cpos,scx,lcx,lcy,rcx,rcy}_<K>
// with S the slot number and K the frame number from 1, and saved_<S>_at, when it was saved (UTC,
// "2026-12-23T18:40:00Z"; slots written before it have none). A save writes all of its keys in
// one transaction, so a slot holds either the old movie or the new one, never a mix.
//
// Slot 0 is the working copy: the same keys, written quietly after every edit, read back when the
// editor first opens, so a closed window or a crash loses at most the edit in progress.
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

// What a slot holds: the ten timeline columns and the music.
struct SlotMovie {
  std::vector<std::uint16_t> num;
  std::vector<std::int8_t> lr;
  Strings name, text, cpos;
  std::vector<std::int8_t> scx, lcx, lcy, rcx, rcy;
  std::int8_t bgm = -1;
  bool operator==(const SlotMovie&) const = default;
  // The editor's movie now.
  static SlotMovie current();
  // As it reads back from a slot (an absent text is stored as an empty one).
  SlotMovie as_stored() const;
};

class SaveSystem : public scene::Component {
 public:
  static constexpr const char* kType = "SaveSystem";
  static constexpr scene::Vec2 kWinShown{0, 0}, kWinHidden{0, -1300};
  static constexpr scene::Vec2 kNoticeShown{0, -265}, kNoticeHidden{0, -600};
  static constexpr double kNoticeSeconds = 1;
  static constexpr double kFailedNoticeSeconds = 3;
  static constexpr double kStoreNoticeSeconds = 12;
  static constexpr int kMaxClip = 660;
  static constexpr int kWorkingCopy = 0;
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
  // Saves the current timeline into `SlotNum` without any check.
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
  // The background colour and picture, as kept with a movie.
  struct Background {
    int color = 0, picture = 0;
    bool operator==(const Background&) const = default;
  };
  // Writes `movie` into slot `slot` of `store` in one transaction, with the background (the one
  // given, else the editor's) and, for slots 1 to 3, the save date; slots 1 to 3 also into the
  // store's main file. False (logged) when the store refused a write (the slot unchanged) or
  // the save could not reach the main file (it stands only in the store's log).
  static bool write_slot(scene::Engine& engine, scene::Preferences& store, const SlotMovie& movie, int slot,
                         const Background* background = nullptr);
  // Reads slot `slot`; none when it holds no movie. Damaged values are mended and logged.
  static std::optional<SlotMovie> read_slot(scene::Engine& engine, int slot);

  // Key names.
  static std::string saved_at_key(int slot);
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

// The working copy and the window title follow every change of the movie (installed by
// register_components). The first entry into the editor opens the working copy.
void follow_edits(scene::Engine& engine);
// For tools that drive the editor (render): the user's working copy is neither opened nor
// overwritten. Call before the editor scene is entered.
void leave_working_copy_alone(scene::Engine& engine);
// "Vantorel — 24 frames, not saved" or "... saved in data1": whether the movie differs from the
// slot it was last saved to or loaded from.
std::string window_title(scene::Engine& engine);
// The slot the movie was last saved to or loaded from, and that it now equals.
void remember_slot(scene::Engine& engine, int slot);

}  // namespace vantorel::storage
