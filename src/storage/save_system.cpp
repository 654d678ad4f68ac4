/*
 * Moves a movie between the editor's in-memory arrays and the numbered slots of a key-value store,
 * and drives the window and notices around it. Saves end in SaveOn_1, which checks the store and
 * the arrays before it writes; SaveDown_Reward adds a reward check and sets the notice text.
 * LoadOn_1 reads the same key layout back and replaces values out of range. Both ask store() for
 * their target, which copy_movie_to redirects for one save. Notices are hidden by delayed calls
 * that name a method as a string, so renaming one means changing its invoke too.
 */
#include "storage/save_system.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "ads/ad_broker.h"
#include "ads/reward_win.h"
#include "editor/char_pos.h"
#include "editor/select_bt.h"
#include "editor/timeline.h"
#include "settings/bg_color.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/preferences.h"
#include "scene/toast.h"
#include "scene/widgets.h"
#include "settings/own_music.h"
#include "ui/lang_change.h"

namespace vantorel::storage {

using editor::CharPos;
using editor::SelectBt;

namespace {

// Stored ints are 32-bit; the timeline keeps the low 8 or 16 bits of what was stored.
std::int8_t low8(std::int32_t v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); }
// Wraps modulo 65536 instead of clamping: a stored -1 reads as 65535, which LoadOn_1 then drops as
// a clip number above kMaxClip.
std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// Windows and notices are shown and hidden by moving them, not by switching them off. A null
// object is skipped, so a missing window is no error.
void place(scene::Object* o, scene::Vec2 p) {
  if (!o) return;
  // Only x and y are given, so z is carried over; a fixed z would change the object's depth.
  auto z = o->local_position().z;
  o->set_local_position({p.x, p.y, z});
}

constexpr const char* kFailedEn = "Saving failed";
constexpr const char* kFailedJa = "セーブに失敗しました";
// The slot as its button names it ("data1", "データ1").
std::string saved_text(int slot) {
  return ui::LangChange::japanese() ? "データ" + std::to_string(slot) + "にセーブしました" : "Saved to data" + std::to_string(slot);
}

// Why saves cannot be kept, in the user's language (SQLite's own words go to the log).
std::string trouble_text(scene::Preferences::Trouble t, const std::string& problem, bool ja) {
  using T = scene::Preferences::Trouble;
  // Stays null for none and other, which have no fixed sentence; the store's own problem text is
  // then shown in both languages.
  const char* words = nullptr;
  switch (t) {
    case T::read_only: words = "ファイルかフォルダーが読み取り専用です"; break;
    case T::cannot_open: words = "ファイルを開けません"; break;
    case T::no_permission: words = "アクセスが許可されていません"; break;
    case T::disk_full: words = "ディスクがいっぱいです"; break;
    case T::disk_error: words = "ディスクのエラーです"; break;
    case T::busy: words = "ほかのプログラムが使用中です"; break;
    case T::none: case T::other: break;
  }
  if (!words) return (ja ? "原因：" : "Reason: ") + problem;
  return ja ? std::string("原因：") + words : std::string("Reason: ") + scene::Preferences::plain_words(t);
}

}  // namespace

// Works in two passes. The first groups readable entries by slot and passes keys of no slot
// straight through; the second admits a slot's entries together or not at all, so the result holds
// no frame count whose frames, up to the limit, are missing.
std::map<std::string, scene::Preferences::Entry> SaveSystem::rescue_whole_slots(const scene::Preferences::Salvage& found) {
  using Read = scene::Preferences::Salvage::Read;
  // The slot a key belongs to: <family>_<N>_... for the families slots are written with.
  auto slot_of = [](const std::string& key) -> std::optional<int> {
    // Each family ends in an underscore, so "bg_" does not match "bgm_1_num_0" and the order of
    // this list does not matter.
    for (const char* family : {"clips_", "bgm_", "bg_", "saved_", "music_"}) {
      const std::size_t f = std::strlen(family);
      if (key.compare(0, f, family) != 0) continue;
      std::size_t end = key.find('_', f);
      // The number must have one to three digits: "clips_12_num_3" gives f = 6, end = 8 and slot
      // 12, while "clips__x" and "clips_1234_x" count as keys of no slot and are carried over. The
      // cap also keeps n from overflowing.
      if (end == std::string::npos || end == f || end - f > 3) return std::nullopt;
      int n = 0;
      for (std::size_t i = f; i < end; ++i) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
        n = n * 10 + (key[i] - '0');
      }
      return n;
    }
    return std::nullopt;
  };
  std::map<std::string, scene::Preferences::Entry> out;
  std::map<int, std::vector<const std::pair<const std::string, scene::Preferences::Entry>*>> by_slot;
  for (auto& kv : found.entries()) {
    if (auto n = slot_of(kv.first)) by_slot[*n].push_back(&kv);
    else out.insert(kv);
  }
  for (auto& [slot, keys] : by_slot) {
    const scene::Preferences::Entry* length = nullptr;
    // Without a readable integer count of at least 1 there is nothing to check the frames against,
    // so the slot is dropped with its background and music keys.
    if (found.read(length_key(slot), &length) != Read::found || length->is_text || length->int_value < 1) continue;
    // LoadOn_1 reads no frame past this limit, so a key lost beyond it does not cost the movie. It
    // also bounds the loop when the count itself is damaged.
    const std::int64_t n = std::min<std::int64_t>(length->int_value, SelectBt::MaxMovieReset);
    bool whole = true;
    for (std::int64_t k = 1; k <= n && whole; ++k)
      for (const editor::ColumnInfo& c : editor::Timeline::kInfo)
        if (found.read(frame_key(slot, c.slot_field, int(k))) != Read::found) whole = false;
    // The music, date and background keys are not required: a slot may have none, and one lost
    // on a damaged page leaves the movie itself whole.
    if (!whole) continue;
    // Copies the grouped entries rather than the keys just checked, so music, background and
    // frames past the limit come along if they were readable.
    for (auto* kv : keys) out.insert(*kv);
  }
  return out;
}

// The prefixes used by these key functions must be among the families in rescue_whole_slots. Keys
// with a prefix missing there would look slotless and be kept even when their slot is dropped.
std::string SaveSystem::bgm_key(int slot) { return "bgm_" + std::to_string(slot) + "_num_0"; }
std::string SaveSystem::length_key(int slot) { return "clips_" + std::to_string(slot) + "_length"; }
std::string SaveSystem::bg_color_key(int slot) { return "bg_" + std::to_string(slot) + "_color"; }
std::string SaveSystem::bg_picture_key(int slot) { return "bg_" + std::to_string(slot) + "_picture"; }
std::string SaveSystem::music_file_key(int slot) { return "music_" + std::to_string(slot) + "_file"; }
// Frames count from 1: frame_key(2, "num", 7) gives "clips_2_num_7". Changing this form makes
// frames already saved read as missing.
std::string SaveSystem::frame_key(int slot, const char* field, int frame) {
  return "clips_" + std::to_string(slot) + "_" + field + "_" + std::to_string(frame);
}

scene::Preferences* SaveSystem::store() {
  // While copy_movie_to runs, the other store takes the place of the app's own, which is not even
  // a fallback.
  if (copy_target_) return copy_target_;
  scene::Preferences* p = engine().preferences();
  if (!p) engine().log().write("SaveSystem: no preferences store is open");
  return p;
}

void SaveSystem::on_start() {
  SaveLog_obj = engine().find("NowSaveLog");
  LoadLog_obj = engine().find("NowLoadLog");
  tell_store_news();
}

// Called at start and again during saves, so each kind of news has a told mark in the store that
// keeps repeat calls quiet. It asks the engine's store directly instead of store(), so during
// copy_movie_to it still speaks about the app's own file.
void SaveSystem::tell_store_news() {
  scene::Preferences* p = engine().preferences();
  if (!p) return;
  const bool ja = ui::LangChange::japanese();
  scene::Toasts& toasts = scene::Toasts::of(engine());
  if (!p->persistent() && !p->problem_told()) {
    p->mark_problem_told();
    if (p->state() == scene::Preferences::State::read_only)
      toasts.show(ja ? "セーブできません：セーブファイルに書き込めません" : "Saves cannot be kept: the save file cannot be written",
                  kStoreNoticeSeconds);
    else
      toasts.show(ja ? "セーブできません：セーブファイルを開けません" : "Saves cannot be kept: the save file cannot be opened",
                  kStoreNoticeSeconds);
    toasts.show(p->path(), kStoreNoticeSeconds);
    toasts.show(trouble_text(p->trouble(), p->problem(), ja), kStoreNoticeSeconds);
  }
  if (p->untold_set_asides().empty()) return;
  for (const std::string& aside : p->untold_set_asides()) {
    toasts.show(ja ? "壊れたセーブファイルを別名で残し、新しいファイルで始めました"
                   : "A damaged save file was set aside; a fresh one was started",
                kStoreNoticeSeconds);
    toasts.show(aside, kStoreNoticeSeconds);
    if (p->set_aside_path() != aside) continue;
    // Set aside by this run: which movies came across (not one saved since).
    std::string slots;
    for (int slot = 1; slot <= 3; ++slot) {
      // rescue_whole_slots lets a count key through only with its whole slot, so this one key
      // vouches for the movie.
      if (!p->rescued_keys().count(length_key(slot))) continue;
      if (!slots.empty()) slots += ja ? "、" : ", ";
      slots += (ja ? "データ" : "data") + std::to_string(slot);
    }
    if (slots.empty())
      toasts.show(ja ? "取り出せたムービーはありません" : "No movie could be rescued from it", kStoreNoticeSeconds);
    else
      toasts.show((ja ? "取り出せたムービー：" : "Movies rescued: ") + slots, kStoreNoticeSeconds);
  }
  // Comes last because the loop above still walks the untold list.
  p->mark_set_asides_told();
}

void SaveSystem::SaveWinOpen() { place(engine().find("SaveWin"), kWinShown); }
void SaveSystem::SaveWinClose() { place(engine().find("SaveWin"), kWinHidden); }

// Null when the notice, its child or the label is missing; callers then leave the text alone.
scene::TextLabel* SaveSystem::notice_label() {
  scene::Object* t = SaveLog_obj ? SaveLog_obj->find("NowSaveTxt") : nullptr;
  return t ? t->get_component<scene::TextLabel>() : nullptr;
}

void SaveSystem::say_on_notice(const std::string& text) {
  if (auto* l = notice_label()) {
    // Only the first message records the label's text. Otherwise a second message before the
    // notice closes would record "Saved to data1" as the notice's own text, and
    // restore_notice_text would bring that back.
    if (!notice_text_) notice_text_ = l->text;
    l->text = text;
  }
}

void SaveSystem::restore_notice_text() {
  if (notice_text_)
    if (auto* l = notice_label()) l->text = *notice_text_;
  // Cleared even when the label is gone, so that the next message records the text afresh.
  notice_text_.reset();
}

void SaveSystem::SaveDown() {
  SaveLog_obj = engine().find("NowSaveLog");
  // What the notice said last time gives way to its own text.
  restore_notice_text();
  place(SaveLog_obj.get(), kNoticeShown);
}

// Does nothing in a development environment. Otherwise it ends in one of four ways: a failure
// notice for a store that cannot persist, the reward window when no point is available, a failure
// notice with the point kept, or a written slot with one point spent.
void SaveSystem::SaveDown_Reward(int SlotNum2) {
  scene::Engine& e = engine();
  if (e.platform().is_development_environment()) return;
  // A save the store cannot keep is not worth an ad: it fails at once, and says so.
  if (scene::Preferences* p = e.preferences(); p && !p->persistent()) {
    SaveDown();
    save_current(SlotNum2);  // logs why
    say_on_notice(ui::LangChange::japanese() ? kFailedJa : kFailedEn);
    // Also among the notices about the store, which cover the save notice while they show.
    scene::Toasts::of(e).show(ui::LangChange::japanese() ? "セーブに失敗しました：このセーブは残せません"
                                                         : "Saving failed: this save cannot be kept",
                              kFailedNoticeSeconds);
    // SaveOn_1 schedules SaveAction only after a success, so a failed save has to arrange the
    // hiding itself.
    invoke("SaveFailedHide", kFailedNoticeSeconds);
    return;
  }
  scene::Object* o = e.find("AdBrokerSystem");
  ads::AdBroker* broker = o ? o->get_component<ads::AdBroker>() : nullptr;
  if (!broker) e.log().write("SaveSystem: no AdBroker on \"AdBrokerSystem\"; no reward can be spent");
  // A missing broker is treated like zero points: the reward window opens and nothing is saved.
  if (!broker || broker->Reward_point == 0) {
    if (auto* w = scene::component_on<ads::RewardWin>(e, "RewardWin", kType)) w->RewardWinOpen();
    return;
  }
  // Has to run before say_on_notice, because SaveDown restores the notice's own text and would
  // wipe the result.
  SaveDown();
  if (!save_current(SlotNum2)) {
    // The reward stays for the next try; the notice says what happened instead of "saving".
    say_on_notice(ui::LangChange::japanese() ? kFailedJa : kFailedEn);
    invoke("SaveFailedHide", kFailedNoticeSeconds);
    return;
  }
  // The slot is written by now, within this frame: the notice says it is done.
  say_on_notice(saved_text(SlotNum2));
  // Spent only once the slot is written. Hiding the notice is left to the SaveAction that SaveOn_1
  // has scheduled.
  broker->Reward_point -= 1;
}

void SaveSystem::SaveFailedHide() {
  place(SaveLog_obj.get(), kNoticeHidden);
  restore_notice_text();
}

void SaveSystem::SaveClick(int SlotNum) { save_current(SlotNum); }

bool SaveSystem::save_current(int slot) {
  // The frame count comes from Num_Arr alone; SaveOn_1 refuses the save when another column is
  // shorter.
  return SaveOn_1(SelectBt::Num_Arr, int(SelectBt::Num_Arr.size()), SelectBt::LR_arr, SelectBt::Cname_arr,
                  SelectBt::Input_Text_arr, SelectBt::Chara_Pos_arr, SelectBt::Sc_X_arr, slot);
}

bool SaveSystem::copy_movie_to(scene::Preferences& other, int slot) {
  // Besides redirecting store(), this keeps SaveOn_1 from scheduling SaveAction. It is cleared
  // right after the save so that later ones go to the app's store again.
  copy_target_ = &other;
  const bool ok = save_current(slot);
  copy_target_ = nullptr;
  return ok;
}

// Runs one second after a successful save and does what SaveFailedHide does three seconds after a
// failed one.
void SaveSystem::SaveAction() {
  place(SaveLog_obj.get(), kNoticeHidden);
  restore_notice_text();
}
void SaveSystem::LoadAction() { place(LoadLog_obj.get(), kNoticeHidden); }

void SaveSystem::SaveDelete() {
  scene::Preferences* p = store();
  if (p && !p->delete_all()) engine().log().write("SaveSystem: erasing the save slots failed");
}

// The checks come first and write nothing: a store must be open, it must persist, and the columns
// must be long enough. Only then does the transaction start.
bool SaveSystem::SaveOn_1(const std::vector<std::uint16_t>& clips_num_A, int clips_num_A_length,
                          const std::vector<std::int8_t>& clips_lr_A, const Strings& clips_name_A,
                          const Strings& clips_text_A, const Strings& clips_cpos_A,
                          const std::vector<std::int8_t>& clips_scx_A, int slot_num) {
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  if (!p) return false;
  if (!p->persistent()) {
    // A store in memory or read-only would take the save and keep nothing.
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " not saved: " + p->path() + " cannot keep it (" +
                  p->problem() + ")");
    tell_store_news();
    return false;
  }
  const int n = clips_num_A_length;
  // A negative length counts as zero frames; cast directly, -1 would become the largest size_t.
  const std::size_t need = n > 0 ? std::size_t(n) : 0;
  // The six arrays given and the four positions of CharPos (copies: a few hundred bytes).
  auto num = clips_num_A;
  auto lr = clips_lr_A;
  auto name = clips_name_A, text = clips_text_A, cpos = clips_cpos_A;
  auto scx = clips_scx_A;
  auto lcx = CharPos::Lc_X_arr, lcy = CharPos::Lc_Y_arr, rcx = CharPos::Rc_X_arr, rcy = CharPos::Rc_Y_arr;
  // A Timeline refers to the vectors it is given, as LoadOn_1 shows by filling its own through
  // one, so these copies must outlive it.
  const editor::Timeline timeline(num, lr, name, text, cpos, scx, lcx, lcy, rcx, rcy);
  // Guards column[i] below: with n = 5 and a column of 4 entries, frame 5 would read column[4],
  // past the end. Longer columns pass, and their extra entries are not saved.
  if (timeline.shortest() < need) {
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " not saved: the timeline arrays hold fewer than " +
                  std::to_string(n) + " frames");
    return false;
  }

  const std::int8_t bgm = SelectBt::BgmNum;
  // Every key of the slot in one transaction: the slot keeps its old movie unless all land.
  bool ok = p->transaction([&] {
    if (bgm >= 0 && !p->set_int(bgm_key(slot_num), bgm)) return false;
    // The background goes with the movie.
    if (!p->set_int(bg_color_key(slot_num), settings::BgColor::Bgcolor_Num) ||
        !p->set_int(bg_picture_key(slot_num), SelectBt::Bg_img_Num))
      return false;
    // A movie without own music writes no key, except to clear an earlier movie's file: a slot
    // never brings back music that its movie did not have.
    const std::string music_key = music_file_key(slot_num);
    // The empty string stands for no file; LoadOn_1 turns it back into none.
    if ((SelectBt::BgmFile || p->has(music_key)) && !p->set_string(music_key, SelectBt::BgmFile.value_or(""))) return false;
    // Keys count from 1 and columns from 0, so frame 1 is column[0]. Saving 3 frames over a movie
    // of 5 leaves the keys of frames 4 and 5 in the store; the count of 3 keeps readers away from
    // them.
    for (int k = 1; k <= n; ++k) {
      const std::size_t i = std::size_t(k - 1);
      // The callback cannot break out of each, so this flag makes the remaining columns skip after
      // a refused write, and the transaction then gets false.
      bool wrote = true;
      timeline.each([&](const editor::ColumnInfo& c, const auto& column) {
        if (!wrote) return;
        const std::string key = frame_key(slot_num, c.slot_field, k);
        // The lambda is instantiated for each column type, so the choice is made at compile time;
        // an integer write would not compile for optional strings. An absent text is stored as "".
        if constexpr (std::is_same_v<std::decay_t<decltype(column)>, Strings>)
          wrote = p->set_string(key, column[i].value_or(""));
        else
          wrote = p->set_int(key, column[i]);
      });
      if (!wrote) return false;
    }
    if (n >= 1 && !p->set_int(length_key(slot_num), n)) return false;
    return true;
  });
  // A store that found its file damaged on the way has set it aside: the user hears of it.
  tell_store_news();
  if (!ok) {
    e.log().write("SaveSystem: saving slot " + std::to_string(slot_num) +
                  " failed; the store refused a write and the slot keeps its previous movie");
    return false;
  }
  // A copy for an export is no save of the person's: their notice is left alone.
  if (!copy_target_) invoke("SaveAction", kNoticeSeconds);
  return true;
}

// Music and background are set first, even when a negative frame count then leaves the timeline
// alone. With no store open each key reads as its fallback: no music, white, no picture and an
// empty timeline.
void SaveSystem::LoadOn_1(std::vector<std::uint16_t>& clips_num_A, std::vector<std::int8_t>& clips_lr_A,
                          Strings& clips_name_A, Strings& clips_text_A, Strings& clips_cpos_A,
                          std::vector<std::int8_t>& clips_scx_A, int slot_num) {
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  const std::string slot = "slot " + std::to_string(slot_num);
  auto read_int = [p](const std::string& key, std::int32_t fallback) { return p ? p->get_int(key, fallback) : fallback; };
  // Keeps a missing key apart from a stored "", because the text columns below can treat the two
  // differently.
  auto read_string = [p](const std::string& key) -> std::optional<std::string> {
    if (!p || !p->has(key)) return std::nullopt;
    return p->get_string(key);
  };

  // Narrowed before the range check: 255 reads as -1, no music, and passes, while 200 becomes -56
  // and is rejected.
  std::int8_t bgm = low8(read_int(bgm_key(slot_num), -1));
  if (bgm < -1 || bgm > 8) {
    e.log().write("SaveSystem: " + slot + ": music number " + std::to_string(int(bgm)) + " is not a track; reading no music");
    bgm = -1;
  }
  SelectBt::BgmNum = bgm;
  std::optional<std::string> music_file = read_string(music_file_key(slot_num));
  if (music_file && music_file->empty()) music_file.reset();
  SelectBt::BgmFile = music_file;
  if (music_file) {
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined counts as gone.
    // BgmFile keeps the path all the same; the user is only told.
    if (!std::filesystem::is_regular_file(*music_file, ec)) {
      const std::string why = *music_file + ": the file is gone";
      e.log().write("SaveSystem: " + slot + ": music " + why);
      scene::Toasts::of(e).show(settings::music_file_failed_notice(why), 5.0);
    }
  }

  // Slots saved before the background was kept have white and no picture.
  std::int32_t colour = read_int(bg_color_key(slot_num), 1);
  // Checked at full width before the cast: 257 is rejected here, whereas narrowing first would
  // turn it into a valid 1.
  if (colour < -1 || colour > 8) {
    e.log().write("SaveSystem: " + slot + ": background colour " + std::to_string(colour) + " is not a colour; reading white");
    colour = 1;
  }
  std::int32_t picture = read_int(bg_picture_key(slot_num), 0);
  if (picture < 0 || picture > 6) {
    e.log().write("SaveSystem: " + slot + ": background picture " + std::to_string(picture) + " is not a picture; reading none");
    picture = 0;
  }
  settings::BgColor::Bgcolor_Num = std::int8_t(colour);
  SelectBt::Bg_img_Num = std::uint8_t(picture);

  std::int32_t n = read_int(length_key(slot_num), 0);
  // Zero is accepted: a slot without a count key replaces the timeline with an empty one.
  if (n >= 0) {
    if (n > int(SelectBt::MaxMovieReset)) {
      e.log().write("SaveSystem: " + slot + " holds " + std::to_string(n) + " frames; reading the first " +
                    std::to_string(SelectBt::MaxMovieReset));
      n = SelectBt::MaxMovieReset;
    }
    std::vector<std::uint16_t> num;
    std::vector<std::int8_t> lr, scx, lcx, lcy, rcx, rcy;
    Strings name, text, cpos;
    // Frames are gathered in local columns, so the caller's arrays and CharPos change only after
    // the whole slot has been read.
    editor::Timeline read(num, lr, name, text, cpos, scx, lcx, lcy, rcx, rcy);
    for (int k = 1; k <= n; ++k) {
      const std::string frame = slot + " frame " + std::to_string(k);
      // The index this frame will get, which is not always k - 1: once frame 2 is left out, frame
      // 3 lands at index 1.
      const std::size_t before = num.size();
      read.each([&](const editor::ColumnInfo& c, auto& column) {
        const std::string key = frame_key(slot_num, c.slot_field, k);
        using Column = std::decay_t<decltype(column)>;
        if constexpr (std::is_same_v<Column, Strings>) {
          std::optional<std::string> v = read_string(key);
          // A column with missing_text takes that text when the key is absent and keeps a stored
          // "" as it is. A column without one reads both as no text, which undoes the "" that
          // SaveOn_1 writes for an absent value.
          if (!v && c.missing_text) v = c.missing_text;
          if (v && v->empty() && !c.missing_text) v.reset();
          column.push_back(std::move(v));
        } else if constexpr (std::is_same_v<Column, std::vector<std::uint16_t>>) {
          column.push_back(low16(read_int(key, 0)));
        } else {
          column.push_back(low8(read_int(key, 0)));
        }
      });
      const std::uint16_t clip = num[before];
      if (clip > kMaxClip) {
        e.log().write("SaveSystem: " + frame + ": clip number " + std::to_string(clip) +
                      " is outside the catalogue; the frame is left out");
        // The frame is already in the columns when its clip number is checked, so it has to be
        // taken out again before moving on.
        read.pop_back();
        continue;
      }
      std::int8_t& side = lr[before];
      // A missing key reads as 0 and so becomes +1 here.
      if (side != 1 && side != -1) {
        e.log().write("SaveSystem: " + frame + ": side value " + std::to_string(int(side)) + " is not +1 or -1; reading +1");
        side = 1;
      }
    }
    // All ten columns are replaced together, since one frame is spread over the same index of
    // each.
    clips_num_A = std::move(num);
    clips_lr_A = std::move(lr);
    clips_name_A = std::move(name);
    clips_text_A = std::move(text);
    clips_cpos_A = std::move(cpos);
    clips_scx_A = std::move(scx);
    CharPos::Lc_X_arr = std::move(lcx);
    CharPos::Lc_Y_arr = std::move(lcy);
    CharPos::Rc_X_arr = std::move(rcx);
    CharPos::Rc_Y_arr = std::move(rcy);
  } else {
    e.log().write("SaveSystem: " + slot + " has the frame count " + std::to_string(n) + "; the timeline is left as it was");
  }
  // Scheduled whatever the slot held, so the load notice also goes away when the timeline was left
  // as it was.
  invoke("LoadAction", kNoticeSeconds);
}

// Logs six of the ten fields, without the four position arrays. Numbers are narrowed as in
// LoadOn_1 but not range-checked, so values that a load would replace show up here.
void SaveSystem::Savedate_view(bool flg, int slot_num) {
  if (!flg) return;
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  if (!p) return;
  std::int32_t n = p->get_int(length_key(slot_num), 0);
  if (n < 1) return;
  // A diagnostic must not flood the log with a count the app never writes.
  std::int32_t shown = std::min<std::int32_t>(n, SelectBt::MaxMovieReset);
  // A missing name or text prints as "0", while a missing cpos prints as nothing.
  auto str = [p](const std::string& key) { return p->has(key) ? p->get_string(key) : std::string("0"); };
  for (int k = 1; k <= shown; ++k) {
    auto line = [&](const char* field, const std::string& value) { e.log().write(frame_key(slot_num, field, k) + " = " + value); };
    line("num", std::to_string(low16(p->get_int(frame_key(slot_num, "num", k), 0))));
    line("lr", std::to_string(int(low8(p->get_int(frame_key(slot_num, "lr", k), 0)))));
    line("name", str(frame_key(slot_num, "name", k)));
    line("text", str(frame_key(slot_num, "text", k)));
    line("cpos", p->get_string(frame_key(slot_num, "cpos", k), ""));
    line("scx", std::to_string(int(low8(p->get_int(frame_key(slot_num, "scx", k), 0)))));
  }
  e.log().write(length_key(slot_num) + std::to_string(n));
}

}  // namespace vantorel::storage
