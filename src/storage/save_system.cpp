/*
 * Keeps movies in numbered slots of the preferences store and drives the notices, the overwrite
 * question and the ad reward around a save. A save runs from SaveDown_Reward through save_current
 * and SaveOn_1 to write_slot, which writes in one transaction; a load runs from LoadOn_1 through
 * read_slot, which repairs or drops bad values. The movie being edited lives in arrays of SelectBt
 * and CharPos, and SlotMovie carries copies of it. A SlotRecord per engine serves the rest: edits
 * go to a working copy, and the window title compares the movie with its slot.
 */
#include "storage/save_system.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <type_traits>

#include "ads/ad_broker.h"
#include "ads/reward_win.h"
#include "editor/edit_history.h"
#include "editor/char_pos.h"
#include "editor/select_bt.h"
#include "editor/timeline.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/preferences.h"
#include "scene/toast.h"
#include "scene/widgets.h"
#include "settings/bg_color.h"
#include "settings/own_music.h"
#include "ui/lang_change.h"

namespace vantorel::storage {

using editor::CharPos;
using editor::SelectBt;

namespace {

// Stored ints are 32-bit; the timeline keeps the low 8 or 16 bits of what was stored.
std::int8_t low8(std::int32_t v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); }
// Wraps and does not clamp: 70000 becomes 4464 and -1 becomes 65535. read_slot checks the result
// against kMaxClip afterwards.
std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// A missing object is ignored, so a scene without that window still works; z is left as it was.
void place(scene::Object* o, scene::Vec2 p) {
  if (!o) return;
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
  const char* words = nullptr;
  switch (t) {
    case T::read_only: words = "ファイルかフォルダーが読み取り専用です"; break;
    case T::cannot_open: words = "ファイルを開けません"; break;
    case T::not_a_file: words = "フォルダーなどがファイルの名前を使っています"; break;
    case T::no_permission: words = "アクセスが許可されていません"; break;
    case T::disk_full: words = "ディスクがいっぱいです"; break;
    case T::disk_error: words = "ディスクのエラーです"; break;
    case T::busy: words = "ほかのプログラムが使用中です"; break;
    case T::none: case T::other: break;
  }
  // No words means the cause was none or other, and the store's own text is all there is to show.
  if (!words) return (ja ? "原因：" : "Reason: ") + problem;
  return ja ? std::string("原因：") + words : std::string("Reason: ") + scene::Preferences::plain_words(t);
}

// After the saved text, on the same line: the notice has room for one.
constexpr const char* kOfflineEn = "\nOffline: saved without an ad";
constexpr const char* kOfflineJa = "\nオフラインのため広告なしでセーブしました";

std::string overwrite_question(int slot) {
  return ui::LangChange::japanese() ? "データ" + std::to_string(slot) + "のムービーを上書きしますか？"
                                    : "Save over the movie in data" + std::to_string(slot) + "?";
}

std::string frames_text(int n, bool ja) {
  if (ja) return std::to_string(n) + "コマ";
  return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

// Now, as the save date key keeps it.
std::string now_utc() {
  // Written in UTC so that a stored date does not depend on the zone of the machine. date_text
  // parses exactly this pattern, so the two have to change together.
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// "23 Dec 18:40" (or "12月23日 18:40") in local time; none for a value that is not a UTC date.
std::optional<std::string> date_text(const std::string& stored, bool ja) {
  std::tm tm{};
  int y, mo, d, h, mi, sec;
  char z = 0;
  // Six numbers and the closing Z have to be read, seven items in all. The widths hold the year to
  // four characters and the other parts to two.
  if (std::sscanf(stored.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &z) != 7 || z != 'Z') return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return std::nullopt;
  // tm counts years from 1900 and months from 0: month 12 is stored as 11, which picks "Dec" from
  // kMonths below.
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = sec;
  // timegm reads the fields as UTC and localtime_r then moves them to the local zone: 09:40 UTC
  // shows as 18:40 nine hours ahead.
  std::time_t t = timegm(&tm);
  std::tm local{};
  localtime_r(&t, &local);
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char hm[8];
  std::snprintf(hm, sizeof hm, "%02d:%02d", local.tm_hour, local.tm_min);
  if (ja) return std::to_string(local.tm_mon + 1) + "月" + std::to_string(local.tm_mday) + "日 " + hm;
  return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " + hm;
}

}  // namespace

// Splits the salvaged entries in two. Those that belong to no slot are passed on as they are;
// those of a slot are passed on only if its length and every field of every frame up to that
// length could be read. If clips_2_length is 3 and one field of frame 3 is lost, all of slot 2 is
// dropped, its music and date included, so a load never meets half a movie.
std::map<std::string, scene::Preferences::Entry> SaveSystem::rescue_whole_slots(const scene::Preferences::Salvage& found) {
  using Read = scene::Preferences::Salvage::Read;
  // The slot a key belongs to: <family>_<N>_... for the families slots are written with.
  auto slot_of = [](const std::string& key) -> std::optional<int> {
    // The underscore is part of each family name, so "bgm_2_num_0" is not mistaken for a "bg_"
    // key.
    for (const char* family : {"clips_", "bgm_", "bg_", "saved_", "music_"}) {
      const std::size_t f = std::strlen(family);
      if (key.compare(0, f, family) != 0) continue;
      std::size_t end = key.find('_', f);
      // The number must have one to three digits, which also keeps n below 1000 and free of
      // overflow. A key that fails here counts as belonging to no slot and is kept.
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
  // Holds pointers to the entries of found; they are copied into out only once their slot has
  // proved whole.
  std::map<int, std::vector<const std::pair<const std::string, scene::Preferences::Entry>*>> by_slot;
  for (auto& kv : found.entries()) {
    if (auto n = slot_of(kv.first)) by_slot[*n].push_back(&kv);
    else out.insert(kv);
  }
  for (auto& [slot, keys] : by_slot) {
    const scene::Preferences::Entry* length = nullptr;
    // Without a usable length nobody can tell how many frames to expect, so the slot's keys are
    // all left behind.
    if (found.read(length_key(slot), &length) != Read::found || length->is_text || length->int_value < 1) continue;
    // Frames past MaxMovieReset are not asked for, as read_slot would not read them either.
    const std::int64_t n = std::min<std::int64_t>(length->int_value, SelectBt::MaxMovieReset);
    bool whole = true;
    for (std::int64_t k = 1; k <= n && whole; ++k)
      for (const editor::ColumnInfo& c : editor::Timeline::kInfo)
        if (found.read(frame_key(slot, c.slot_field, int(k))) != Read::found) whole = false;
    // The music, date and background keys are not required: a slot may have none, and one lost
    // on a damaged page leaves the movie itself whole.
    if (!whole) continue;
    for (auto* kv : keys) out.insert(*kv);
  }
  return out;
}

// These builders fix the form of the stored keys, <family>_<slot>_<rest>. Changing one makes
// existing slots unreadable, and the families must stay in step with the list in
// rescue_whole_slots.
std::string SaveSystem::saved_at_key(int slot) { return "saved_" + std::to_string(slot) + "_at"; }
std::string SaveSystem::bg_color_key(int slot) { return "bg_" + std::to_string(slot) + "_color"; }
std::string SaveSystem::bg_picture_key(int slot) { return "bg_" + std::to_string(slot) + "_picture"; }
std::string SaveSystem::bgm_key(int slot) { return "bgm_" + std::to_string(slot) + "_num_0"; }
std::string SaveSystem::length_key(int slot) { return "clips_" + std::to_string(slot) + "_length"; }
std::string SaveSystem::music_file_key(int slot) { return "music_" + std::to_string(slot) + "_file"; }
// Frames count from 1, not 0: slot 2, field "lr", frame 5 gives "clips_2_lr_5".
std::string SaveSystem::frame_key(int slot, const char* field, int frame) {
  return "clips_" + std::to_string(slot) + "_" + field + "_" + std::to_string(frame);
}

// During copy_movie_to the other store takes the place of the engine's, so the ordinary save path
// writes there. The result is null when no store is open, and callers have to check.
scene::Preferences* SaveSystem::store() {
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

// Tells two things: that the store cannot keep saves, with its path and the reason, and that
// damaged files were set aside. The store itself remembers what was told, so this can be called at
// the start and again after each save attempt without repeating itself.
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
    // Rescued movies are known only for the file this run set aside; for an older one the notice
    // ends with its path.
    if (p->set_aside_path() != aside) continue;
    // Set aside by this run: which movies came across (not one saved since).
    std::string slots;
    for (int slot = 1; slot <= 3; ++slot) {
      // The length key stands for the whole slot, since rescue_whole_slots keeps it only together
      // with all its frames.
      if (!p->rescued_keys().count(length_key(slot))) continue;
      if (!slots.empty()) slots += ja ? "、" : ", ";
      slots += (ja ? "データ" : "data") + std::to_string(slot);
    }
    if (slots.empty())
      toasts.show(ja ? "取り出せたムービーはありません" : "No movie could be rescued from it", kStoreNoticeSeconds);
    else
      toasts.show((ja ? "取り出せたムービー：" : "Movies rescued: ") + slots, kStoreNoticeSeconds);
  }
  p->mark_set_asides_told();
}

void SaveSystem::SaveWinOpen() {
  show_slot_contents();
  place(engine().find("SaveWin"), kWinShown);
}
void SaveSystem::SaveWinClose() {
  // Closing the window withdraws a yes given to the overwrite question, so the next press on that
  // slot asks again.
  asked_overwrite_.reset();
  place(engine().find("SaveWin"), kWinHidden);
}

scene::TextLabel* SaveSystem::notice_label() {
  scene::Object* t = SaveLog_obj ? SaveLog_obj->find("NowSaveTxt") : nullptr;
  return t ? t->get_component<scene::TextLabel>() : nullptr;
}

// The first message stores the label's own text and size, and later ones leave the stored values
// alone, so restore_notice_text brings back the original and not an earlier message. The smaller
// size is taken from the stored one: a label of size 40 becomes 28 however often this is called.
void SaveSystem::say_on_notice(const std::string& text, bool smaller) {
  if (auto* l = notice_label()) {
    if (!notice_text_) notice_text_ = l->text;
    if (!notice_font_) notice_font_ = l->font_size;
    l->text = text;
    l->font_size = smaller ? *notice_font_ * 0.7f : *notice_font_;
  }
}

void SaveSystem::restore_notice_text() {
  if (auto* l = notice_label()) {
    if (notice_text_) l->text = *notice_text_;
    if (notice_font_) l->font_size = *notice_font_;
  }
  // Forgotten after the restore, so that the next message stores the label as it is then.
  notice_text_.reset();
  notice_font_.reset();
}

void SaveSystem::SaveDown() {
  SaveLog_obj = engine().find("NowSaveLog");
  // What the notice said last time gives way to its own text.
  restore_notice_text();
  place(SaveLog_obj.get(), kNoticeShown);
}

// Handles the press on a slot button through a row of gates: a store that keeps nothing, the
// overwrite question, the ad reward, then the save. One save can pass through here several times,
// for the press, for the yes to the question and for the press after the video; asked_overwrite_
// carries the yes from one pass to the next.
void SaveSystem::SaveDown_Reward(int SlotNum2) {
  scene::Engine& e = engine();
  if (e.platform().is_development_environment()) return;
  // A save the store cannot keep is not worth an ad: it fails at once, and says so.
  if (scene::Preferences* p = e.preferences(); p && !p->persistent()) {
    // SaveDown puts the label's own text back, so the failure message has to come after it.
    SaveDown();
    save_current(SlotNum2);  // logs why
    say_on_notice(ui::LangChange::japanese() ? kFailedJa : kFailedEn);
    // Also among the notices about the store, which cover the save notice while they show.
    scene::Toasts::of(e).show(ui::LangChange::japanese() ? "セーブに失敗しました：このセーブは残せません"
                                                         : "Saving failed: this save cannot be kept",
                              kFailedNoticeSeconds);
    invoke("SaveFailedHide", kFailedNoticeSeconds);
    return;
  }
  // A movie in the slot is not overwritten without asking (an empty timeline writes no frames).
  if (asked_overwrite_ != SlotNum2 && !SelectBt::Num_Arr.empty() && stored_frames(SlotNum2)) {
    // Remembers which slot the question is about. When OverwriteYes calls in with the same number
    // the test above fails and the save goes on; a press on another slot differs and asks anew.
    asked_overwrite_ = SlotNum2;
    if (scene::Object* w = e.find("OverwriteWin")) {
      if (scene::Object* t = w->find("Text"))
        if (auto* l = t->get_component<scene::TextLabel>()) l->text = overwrite_question(SlotNum2);
      place(w, kWinShown);
      return;
    }
    // With no window to ask in, the save goes on to the next gate.
    e.log().write("SaveSystem: no \"OverwriteWin\" to ask before saving over slot " + std::to_string(SlotNum2));
  }
  scene::Object* o = e.find("AdBrokerSystem");
  ads::AdBroker* broker = o ? o->get_component<ads::AdBroker>() : nullptr;
  // With no rewarded ad to be had (offline, or no ad layer) a reward cannot be earned: the save
  // goes through without one rather than never.
  const bool offline = !broker || broker->rewarded_unavailable();
  if (!broker) e.log().write("SaveSystem: no AdBroker on \"AdBrokerSystem\"; saving without a reward");
  // A missing broker makes offline true, so broker is not null here, nor where the point is taken
  // off below.
  if (!offline && broker->Reward_point == 0) {
    // The answer to the question holds for the press after the video.
    if (auto* w = scene::component_on<ads::RewardWin>(e, "RewardWin", kType)) w->RewardWinOpen();
    return;
  }
  // The yes is used up by this attempt; another save over the slot asks again.
  asked_overwrite_.reset();
  SaveDown();
  // SaveOn_1 reads notice_seconds_ when it schedules the hiding of the notice, so the longer time
  // must be set before the save and put back after it.
  notice_seconds_ = offline ? kOfflineNoticeSeconds : kNoticeSeconds;
  const bool saved = save_current(SlotNum2);
  notice_seconds_ = kNoticeSeconds;
  if (!saved) {
    // The reward stays for the next try; the notice says what happened instead of "saving".
    say_on_notice(ui::LangChange::japanese() ? kFailedJa : kFailedEn);
    invoke("SaveFailedHide", kFailedNoticeSeconds);
    return;
  }
  // The slot is written by now, within this frame: the notice says it is done.
  if (offline) {
    say_on_notice(saved_text(SlotNum2) + (ui::LangChange::japanese() ? kOfflineJa : kOfflineEn), true);
    e.log().write("SaveSystem: no rewarded ad can be loaded; slot " + std::to_string(SlotNum2) + " saved without one");
  } else {
    say_on_notice(saved_text(SlotNum2));
    // Only a save that succeeded and was not offline costs a point, so 2 becomes 1 here while a
    // failed save returned earlier with both left.
    broker->Reward_point -= 1;
  }
  // The buttons still show what the slots held before this save.
  show_slot_contents();
}

// Repeats the press for the slot that was asked about. The number is passed by value, so
// SaveDown_Reward may reset asked_overwrite_ while it runs.
void SaveSystem::OverwriteYes() {
  place(engine().find("OverwriteWin"), kWinHidden);
  if (asked_overwrite_) SaveDown_Reward(*asked_overwrite_);
}

void SaveSystem::OverwriteNo() {
  place(engine().find("OverwriteWin"), kWinHidden);
  asked_overwrite_.reset();
}

// None covers a missing store, a missing length key and a count below 1, so callers can test the
// result as "holds a movie". The count is capped at MaxMovieReset, the most that read_slot reads.
std::optional<int> SaveSystem::stored_frames(int slot) {
  scene::Preferences* p = engine().preferences();
  if (!p || !p->has(length_key(slot))) return std::nullopt;
  std::int32_t n = p->get_int(length_key(slot), 0);
  if (n < 1) return std::nullopt;
  return std::min<std::int32_t>(n, SelectBt::MaxMovieReset);
}

std::string SaveSystem::describe_slot(int slot) {
  const bool ja = ui::LangChange::japanese();
  std::optional<int> n = stored_frames(slot);
  if (!n) return ja ? "空き" : "empty";
  std::string text = frames_text(*n, ja);
  scene::Preferences* p = engine().preferences();
  // The date is optional: with it the text reads "12 frames · 23 Dec 18:40", and without a key or
  // with an unreadable value just "12 frames".
  if (p && p->has(saved_at_key(slot)))
    if (std::optional<std::string> when = date_text(p->get_string(saved_at_key(slot)), ja)) text += " · " + *when;
  return text;
}

// Fills the labels of both windows together, as a save changes what the load window should say as
// well. Slot 2 is SaveWin/S1Bt2 and LoadWin/YesBt2; a button or label the scene lacks is skipped.
void SaveSystem::show_slot_contents() {
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string held = describe_slot(slot);
    for (const std::string& button : {"SaveWin/S1Bt" + std::to_string(slot), "LoadWin/YesBt" + std::to_string(slot)})
      if (scene::Object* b = engine().find_path(button))
        if (scene::Object* t = b->find("Held"))
          if (auto* l = t->get_component<scene::TextLabel>()) l->text = held;
  }
}

void SaveSystem::say_slot_empty() {
  LoadLog_obj = engine().find("NowLoadLog");
  scene::Object* t = LoadLog_obj ? LoadLog_obj->find("NowLoadTxt") : nullptr;
  if (auto* l = t ? t->get_component<scene::TextLabel>() : nullptr) {
    // Stored only once, so a second press while the notice shows does not take the message for the
    // label's own text. LoadAction puts the text back.
    if (!load_notice_text_) load_notice_text_ = l->text;
    l->text = ui::LangChange::japanese() ? "このスロットは空です" : "This slot is empty";
  }
  place(LoadLog_obj.get(), kNoticeShown);
  invoke("LoadAction", kEmptyNoticeSeconds);
}

void SaveSystem::SaveFailedHide() {
  place(SaveLog_obj.get(), kNoticeHidden);
  restore_notice_text();
}

void SaveSystem::SaveClick(int SlotNum) { save_current(SlotNum); }

bool SaveSystem::save_current(int slot) {
  return SaveOn_1(SelectBt::Num_Arr, int(SelectBt::Num_Arr.size()), SelectBt::LR_arr, SelectBt::Cname_arr,
                  SelectBt::Input_Text_arr, SelectBt::Chara_Pos_arr, SelectBt::Sc_X_arr, slot);
}

// Points store() at the other store for the length of one save. While copy_target_ is set,
// SaveOn_1 leaves the title and the notice alone; it is cleared before returning, so no pointer to
// other is kept.
bool SaveSystem::copy_movie_to(scene::Preferences& other, int slot) {
  copy_target_ = &other;
  const bool ok = save_current(slot);
  copy_target_ = nullptr;
  return ok;
}

// Runs by delay after a save that SaveOn_1 completed, through invoke and the name "SaveAction".
void SaveSystem::SaveAction() {
  place(SaveLog_obj.get(), kNoticeHidden);
  restore_notice_text();
}
void SaveSystem::LoadAction() {
  place(LoadLog_obj.get(), kNoticeHidden);
  // Set only after say_slot_empty; after an ordinary load the label was never changed.
  if (load_notice_text_) {
    scene::Object* t = LoadLog_obj ? LoadLog_obj->find("NowLoadTxt") : nullptr;
    if (auto* l = t ? t->get_component<scene::TextLabel>() : nullptr) l->text = *load_notice_text_;
    load_notice_text_.reset();
  }
}

void SaveSystem::SaveDelete() {
  scene::Preferences* p = store();
  if (p && !p->delete_all()) engine().log().write("SaveSystem: erasing the save slots failed");
}

// Gathers the given arrays, the figure positions and the music number into one SlotMovie, cuts it
// to the given length and hands it to write_slot. Returns true only if the slot was written; the
// refusals before that leave the store untouched.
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
  // A negative length counts as zero, since the cast alone would turn it into a huge size.
  const std::size_t need = n > 0 ? std::size_t(n) : 0;
  // The six arrays given and the four positions of CharPos (copies: a few hundred bytes).
  SlotMovie m{clips_num_A, clips_lr_A, clips_name_A, clips_text_A, clips_cpos_A, clips_scx_A,
              CharPos::Lc_X_arr, CharPos::Lc_Y_arr, CharPos::Rc_X_arr, CharPos::Rc_Y_arr, SelectBt::BgmNum};
  const editor::Timeline timeline(m.num, m.lr, m.name, m.text, m.cpos, m.scx, m.lcx, m.lcy, m.rcx, m.rcy);
  // A column that is too short would leave a frame without one of its values, so the save is
  // refused: 5 clips with only 4 sides give 4 < 5. Longer columns are accepted and cut next.
  if (timeline.shortest() < need) {
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " not saved: the timeline arrays hold fewer than " +
                  std::to_string(n) + " frames");
    return false;
  }
  // Timeline works on the columns of m it is given, so this resize cuts m itself.
  editor::Timeline(m.num, m.lr, m.name, m.text, m.cpos, m.scx, m.lcx, m.lcy, m.rcx, m.rcy).resize(need);
  const bool wrote = write_slot(e, *store(), m, slot_num);
  // A store that found its file damaged on the way has set it aside: the user hears of it.
  tell_store_news();
  if (!wrote) return false;
  // A copy for an export is no save of the person's: their notice and title are left alone.
  if (slot_num != kWorkingCopy && !copy_target_) {
    // With no frames write_slot leaves the slot's old length in place, so the title must not claim
    // that the slot holds the movie on screen.
    if (n >= 1) remember_slot(e, slot_num);
    invoke("SaveAction", notice_seconds_);
  }
  return true;
}

// Writes all keys of a movie into one slot of the given store, taking the frame count from m.num.
// Without a background the editor's current one is written. The own music file is not part of m:
// it comes from SelectBt::BgmFile at the time of the call.
bool SaveSystem::write_slot(scene::Engine& e, scene::Preferences& store, const SlotMovie& m, int slot_num,
                            const Background* background) {
  scene::Preferences* p = &store;
  const int n = int(m.num.size());
  SlotMovie copy = m;
  const editor::Timeline timeline(copy.num, copy.lr, copy.name, copy.text, copy.cpos, copy.scx, copy.lcx, copy.lcy,
                                  copy.rcx, copy.rcy);
  if (timeline.shortest() < std::size_t(n)) {
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " not saved: its columns differ in length");
    return false;
  }
  const std::int8_t bgm = m.bgm;
  const Background bg = background ? *background : Background{settings::BgColor::Bgcolor_Num, int(SelectBt::Bg_img_Num)};
  // The working copy must say when it holds nothing; a slot saved empty keeps its movie.
  const bool write_empty = slot_num == kWorkingCopy;
  // Stays empty for the working copy and for a save without frames, and then no date key is
  // written.
  const std::string when = slot_num != kWorkingCopy && n >= 1 ? now_utc() : std::string();
  // Every key of the slot in one transaction: the slot keeps its old movie unless all land.
  bool ok = p->transaction([&] {
    if (bgm >= 0 && !p->set_int(bgm_key(slot_num), bgm)) return false;
    // The background goes with the movie.
    if (!p->set_int(bg_color_key(slot_num), bg.color) || !p->set_int(bg_picture_key(slot_num), bg.picture)) return false;
    // A movie without own music writes no key, except to clear an earlier movie's file: a slot
    // never brings back music that its movie did not have.
    const std::string music_key = music_file_key(slot_num);
    if ((SelectBt::BgmFile || p->has(music_key)) && !p->set_string(music_key, SelectBt::BgmFile.value_or(""))) return false;
    for (int k = 1; k <= n; ++k) {
      const std::size_t i = std::size_t(k - 1);
      bool wrote = true;
      timeline.each([&](const editor::ColumnInfo& c, const auto& column) {
        // each() goes on to the remaining columns after a failure, so they have to be skipped here
        // and the failure handed out through wrote.
        if (!wrote) return;
        const std::string key = frame_key(slot_num, c.slot_field, k);
        // The columns differ in type, and set_int would not compile for optional strings, so the
        // choice is made at compile time.
        if constexpr (std::is_same_v<std::decay_t<decltype(column)>, Strings>)
          wrote = p->set_string(key, column[i].value_or(""));
        else
          wrote = p->set_int(key, column[i]);
      });
      if (!wrote) return false;
    }
    // The length decides how much of the slot counts. Saving 5 frames over 12 leaves the keys of
    // frames 6 to 12 behind, but with the length at 5 they are not read.
    if ((n >= 1 || write_empty) && !p->set_int(length_key(slot_num), n)) return false;
    if (!when.empty() && !p->set_string(saved_at_key(slot_num), when)) return false;
    return true;
  });
  if (!ok) {
    e.log().write("SaveSystem: saving slot " + std::to_string(slot_num) +
                  " failed; the store refused a write and the slot keeps its previous movie");
    return false;
  }
  // A save is done once it is in the main file: damage to the log cannot take it back there.
  if (slot_num != kWorkingCopy && !p->write_into_main_file()) {
    // The transaction has gone through by now, so the slot's keys can already hold the new movie
    // although the caller is told that the save failed.
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " is written but not yet in the main file; not counted as saved");
    return false;
  }
  return true;
}

// Reads a slot into a fresh SlotMovie without touching the editor, so it also serves for
// comparing. None means no store, no length key or a negative count; a count of 0 gives a movie
// without frames, which callers have to tell apart. It reads the engine's store, never the target
// of copy_movie_to.
std::optional<SlotMovie> SaveSystem::read_slot(scene::Engine& e, int slot_num) {
  scene::Preferences* p = e.preferences();
  if (!p) return std::nullopt;
  const std::string slot = "slot " + std::to_string(slot_num);
  auto read_int = [p](const std::string& key, std::int32_t fallback) { return p->get_int(key, fallback); };
  auto read_string = [p](const std::string& key) -> std::optional<std::string> {
    if (!p->has(key)) return std::nullopt;
    return p->get_string(key);
  };
  if (!p->has(length_key(slot_num))) return std::nullopt;
  std::int32_t n = read_int(length_key(slot_num), 0);
  if (n < 0) {
    e.log().write("SaveSystem: " + slot + " has the frame count " + std::to_string(n) + "; it is read as holding no movie");
    return std::nullopt;
  }
  SlotMovie m;
  // A missing key gives -1, no music. The value is cut to 8 bits before the check: 300 becomes 44,
  // is above 8 and reads as no music.
  std::int8_t bgm = low8(read_int(bgm_key(slot_num), -1));
  if (bgm < -1 || bgm > 8) {
    e.log().write("SaveSystem: " + slot + ": music number " + std::to_string(int(bgm)) + " is not a track; reading no music");
    bgm = -1;
  }
  m.bgm = bgm;
  if (n > int(SelectBt::MaxMovieReset)) {
    e.log().write("SaveSystem: " + slot + " holds " + std::to_string(n) + " frames; reading the first " +
                  std::to_string(SelectBt::MaxMovieReset));
    n = SelectBt::MaxMovieReset;
  }
  // Refers to the columns of m, so what is pushed through it below lands in m.
  editor::Timeline read(m.num, m.lr, m.name, m.text, m.cpos, m.scx, m.lcx, m.lcy, m.rcx, m.rcy);
  for (int k = 1; k <= n; ++k) {
    const std::string frame = slot + " frame " + std::to_string(k);
    // The index this frame gets, which is not k - 1 once a frame was left out: if frame 3 is
    // dropped, frame 4 goes to index 2.
    const std::size_t before = m.num.size();
    read.each([&](const editor::ColumnInfo& c, auto& column) {
      const std::string key = frame_key(slot_num, c.slot_field, k);
      using Column = std::decay_t<decltype(column)>;
      if constexpr (std::is_same_v<Column, Strings>) {
        std::optional<std::string> v = read_string(key);
        // A column with missing_text takes that text when the key is absent. One without it reads
        // an empty stored text as none, the same rule as in as_stored.
        if (!v && c.missing_text) v = c.missing_text;
        if (v && v->empty() && !c.missing_text) v.reset();
        column.push_back(std::move(v));
      } else if constexpr (std::is_same_v<Column, std::vector<std::uint16_t>>) {
        column.push_back(low16(read_int(key, 0)));
      } else {
        column.push_back(low8(read_int(key, 0)));
      }
    });
    const std::uint16_t clip = m.num[before];
    if (clip > kMaxClip) {
      e.log().write("SaveSystem: " + frame + ": clip number " + std::to_string(clip) +
                    " is outside the catalogue; the frame is left out");
      // The frame was already added to every column, so it is taken back through the Timeline;
      // removing it from num alone would pair later clips with the wrong sides and texts.
      read.pop_back();
      continue;
    }
    // A reference, so the correction below changes the movie and not a copy.
    std::int8_t& side = m.lr[before];
    if (side != 1 && side != -1) {
      e.log().write("SaveSystem: " + frame + ": side value " + std::to_string(int(side)) + " is not +1 or -1; reading +1");
      side = 1;
    }
  }
  return m;
}

// Sets the own music file to what the slot names, or to none, so that no file of the earlier movie
// stays behind. LoadOn_1 has checked that a store is open; this function does not. A file that is
// gone is still kept as the choice, with a log line and a notice.
void SaveSystem::read_music_file(int slot_num) {
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  std::optional<std::string> music_file;
  if (p->has(music_file_key(slot_num))) music_file = p->get_string(music_file_key(slot_num));
  if (music_file && music_file->empty()) music_file.reset();
  SelectBt::BgmFile = music_file;
  if (music_file) {
    std::error_code ec;
    // The form with an error code returns false for a path that cannot be examined, where the
    // other would throw.
    if (!std::filesystem::is_regular_file(*music_file, ec)) {
      const std::string why = *music_file + ": the file is gone";
      e.log().write("SaveSystem: slot " + std::to_string(slot_num) + ": music " + why);
      scene::Toasts::of(e).show(settings::music_file_failed_notice(why), 5.0);
    }
  }
}

// Replaces the given arrays, and also the figure positions, music and background that are not
// among the parameters, but only when read_slot found a movie. On each path it schedules
// LoadAction, which takes the load notice away again.
void SaveSystem::LoadOn_1(std::vector<std::uint16_t>& clips_num_A, std::vector<std::int8_t>& clips_lr_A,
                          Strings& clips_name_A, Strings& clips_text_A, Strings& clips_cpos_A,
                          std::vector<std::int8_t>& clips_scx_A, int slot_num) {
  scene::Engine& e = engine();
  if (!store()) {
    invoke("LoadAction", kNoticeSeconds);
    return;
  }
  std::optional<SlotMovie> m = read_slot(e, slot_num);
  if (m) {
    SelectBt::BgmNum = m->bgm;
    clips_num_A = std::move(m->num);
    clips_lr_A = std::move(m->lr);
    clips_name_A = std::move(m->name);
    clips_text_A = std::move(m->text);
    clips_cpos_A = std::move(m->cpos);
    clips_scx_A = std::move(m->scx);
    CharPos::Lc_X_arr = std::move(m->lcx);
    CharPos::Lc_Y_arr = std::move(m->lcy);
    CharPos::Rc_X_arr = std::move(m->rcx);
    CharPos::Rc_Y_arr = std::move(m->rcy);
    read_music_file(slot_num);
    // Slots saved before the background was kept have white and no picture.
    const std::string slot = "slot " + std::to_string(slot_num);
    scene::Preferences* p = store();
    std::int32_t colour = p->get_int(bg_color_key(slot_num), 1);
    // Checked while still 32 bits wide: cast first, 257 would become 1 and pass for a colour.
    if (colour < -1 || colour > 8) {
      e.log().write("SaveSystem: " + slot + ": background colour " + std::to_string(colour) + " is not a colour; reading white");
      colour = 1;
    }
    std::int32_t picture = p->get_int(bg_picture_key(slot_num), 0);
    if (picture < 0 || picture > 6) {
      e.log().write("SaveSystem: " + slot + ": background picture " + std::to_string(picture) + " is not a picture; reading none");
      picture = 0;
    }
    settings::BgColor::Bgcolor_Num = std::int8_t(colour);
    SelectBt::Bg_img_Num = std::uint8_t(picture);
  } else {
    // A negative frame count holds no movie, but its music is still read.
    scene::Preferences* p = store();
    // A missing key reads as 0 here, so only a count stored as negative gets its music read.
    if (p->get_int(length_key(slot_num), 0) < 0) {
      const std::int8_t bgm = low8(p->get_int(bgm_key(slot_num), -1));
      SelectBt::BgmNum = bgm >= -1 && bgm <= 8 ? bgm : std::int8_t(-1);
    }
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " holds no movie; the timeline is left as it was");
  }
  invoke("LoadAction", kNoticeSeconds);
}

// Writes the stored frames of a slot to the log, one line for each field, for diagnosis. The
// numbers are narrowed as read_slot does it, but its repairs are not applied, so a bad side value
// or clip number shows as it is.
void SaveSystem::Savedate_view(bool flg, int slot_num) {
  if (!flg) return;
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  if (!p) return;
  std::int32_t n = p->get_int(length_key(slot_num), 0);
  if (n < 1) return;
  // A diagnostic must not flood the log with a count the app never writes.
  std::int32_t shown = std::min<std::int32_t>(n, SelectBt::MaxMovieReset);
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

// ---------------------------------------------------------------- the movie and its slots

SlotMovie SlotMovie::current() {
  // The values follow the order of SlotMovie's fields. Several neighbours have the same type, so
  // two of them swapped would still compile. The arrays are copied and the editor keeps its own.
  return {SelectBt::Num_Arr, SelectBt::LR_arr, SelectBt::Cname_arr, SelectBt::Input_Text_arr, SelectBt::Chara_Pos_arr,
          SelectBt::Sc_X_arr, CharPos::Lc_X_arr, CharPos::Lc_Y_arr, CharPos::Rc_X_arr, CharPos::Rc_Y_arr,
          SelectBt::BgmNum};
}

// Gives the movie the form it would have after being written and read back, with columns of one
// length and texts normalised. Comparisons with a slot need this form, or a text that is none on
// one side and empty on the other would make equal movies differ.
SlotMovie SlotMovie::as_stored() const {
  SlotMovie m = *this;
  editor::Timeline t(m.num, m.lr, m.name, m.text, m.cpos, m.scx, m.lcx, m.lcy, m.rcx, m.rcy);
  t.resize(t.shortest());
  t.each([](const editor::ColumnInfo& c, auto& column) {
    if constexpr (std::is_same_v<std::decay_t<decltype(column)>, Strings>)
      for (auto& v : column) {
        // First none becomes empty, then empty becomes none again unless the column has a
        // missing_text. So both spellings end as none in one kind of column and as empty in the
        // other.
        if (!v) v = "";
        if (v->empty() && !c.missing_text) v.reset();
      }
  });
  return m;
}

namespace {

// Per engine: which slot the movie came from or went to, and what that slot holds.
struct SlotRecord {
  std::optional<int> slot;
  // Kept in as_stored form, the one window_title compares with.
  SlotMovie held;
  bool opened = false;  // the working copy was read into the editor
  bool off = false;     // a tool's run: the working copy is neither read nor written
  // What the working copy holds now, so that a change that is none writes nothing.
  std::optional<std::pair<SlotMovie, SaveSystem::Background>> written;
  std::optional<std::string> written_file;  // and its own music file
};

SaveSystem::Background background_now() {
  return {settings::BgColor::Bgcolor_Num, int(SelectBt::Bg_img_Num)};
}

// Creates the record on first use. The engine holds it as a service, so each engine has its own.
SlotRecord& record(scene::Engine& e) {
  if (auto* r = e.service<SlotRecord>()) return *r;
  return e.set_service(std::make_shared<SlotRecord>());
}

// While no language is set in Lang_Now, the language of the system decides.
bool japanese_title(scene::Engine& e) {
  if (ui::LangChange::Lang_Now) return ui::LangChange::japanese();
  return e.platform().system_language() == scene::SystemLanguage::Japanese;
}

// Called whenever the edit history reports a change. It writes only if the movie, the background
// or the own music file differs from what was written last, so repeated reports cost no
// transaction.
void write_working_copy(scene::Engine& e) {
  SlotRecord& r = record(e);
  if (!e.preferences() || r.off) return;
  SlotMovie m = SlotMovie::current();
  // Brings the other columns to the length of num, which write_slot takes as the frame count.
  editor::Timeline(m.num, m.lr, m.name, m.text, m.cpos, m.scx, m.lcx, m.lcy, m.rcx, m.rcy).resize(m.num.size());
  const SaveSystem::Background bg = background_now();
  // The file is compared apart because SlotMovie carries only the music number.
  if (r.written && r.written->first == m && r.written->second == bg && r.written_file == SelectBt::BgmFile) return;
  // An empty timeline over a working copy that holds no frames either: the next start is fresh
  // both ways (the music and background of an empty working copy are not read back).
  if (m.num.empty() && r.written && r.written->first.num.empty()) return;
  if (!SaveSystem::write_slot(e, *e.preferences(), m, SaveSystem::kWorkingCopy, &bg)) {
    e.log().write("SaveSystem: the working copy could not be written; the last edit is kept only until the app closes");
    // With nothing recorded as written, the next change cannot be taken for already saved and is
    // tried again.
    r.written.reset();
    return;
  }
  r.written = std::make_pair(std::move(m), bg);
  r.written_file = SelectBt::BgmFile;
}

// The first entry into the editor: the working copy becomes the timeline, and the slot it equals
// (if any) is where it came from.
void open_working_copy(scene::Engine& e) {
  SlotRecord& r = record(e);
  if (r.opened || r.off) return;
  // Set before the read, so that a later return to the editor does not put the working copy over
  // the timeline, even when there was none to read.
  r.opened = true;
  if (std::optional<SlotMovie> m = SaveSystem::read_slot(e, SaveSystem::kWorkingCopy); m && !m->num.empty()) {
    SelectBt::Num_Arr = std::move(m->num);
    SelectBt::LR_arr = std::move(m->lr);
    SelectBt::Cname_arr = std::move(m->name);
    SelectBt::Input_Text_arr = std::move(m->text);
    SelectBt::Chara_Pos_arr = std::move(m->cpos);
    SelectBt::Sc_X_arr = std::move(m->scx);
    CharPos::Lc_X_arr = std::move(m->lcx);
    CharPos::Lc_Y_arr = std::move(m->lcy);
    CharPos::Rc_X_arr = std::move(m->rcx);
    CharPos::Rc_Y_arr = std::move(m->rcy);
    SelectBt::BgmNum = m->bgm;
    // The next frame continues from where the last one left the figures.
    CharPos::Lc_X = CharPos::Lc_X_arr.back();
    // back() needs a column that is not empty. The test on num above is enough, as read_slot adds
    // and removes frames in all columns together.
    CharPos::Lc_Y = CharPos::Lc_Y_arr.back();
    CharPos::Rc_X = CharPos::Rc_X_arr.back();
    CharPos::Rc_Y = CharPos::Rc_Y_arr.back();
    // The background goes with it; the editor's start applies it. Values the app never writes
    // leave the background as it is.
    if (scene::Preferences* p = e.preferences()) {
      const std::string color_key = SaveSystem::bg_color_key(SaveSystem::kWorkingCopy);
      const std::string picture_key = SaveSystem::bg_picture_key(SaveSystem::kWorkingCopy);
      const std::int32_t color = p->get_int(color_key, 0), picture = p->get_int(picture_key, 0);
      // The key must exist as well as hold a valid number: the fallback for a missing key says
      // nothing about the colour. The picture below needs this check more, since its fallback 0 is
      // a valid value.
      if (p->has(color_key) && (color == -1 || (color >= 1 && color <= 8)))
        settings::BgColor::Bgcolor_Num = std::int8_t(color);
      if (p->has(picture_key) && picture >= 0 && picture <= 6) SelectBt::Bg_img_Num = std::uint8_t(picture);
      const std::string file_key = SaveSystem::music_file_key(SaveSystem::kWorkingCopy);
      if (p->has(file_key) && !p->get_string(file_key).empty()) SelectBt::BgmFile = p->get_string(file_key);
    }
    e.log().write("SaveSystem: opened the working copy (" + std::to_string(SelectBt::Num_Arr.size()) + " frames)");
  }
  {
    // Records the state at the start as already written, whether or not a working copy was found,
    // so that opening the editor alone writes nothing.
    SlotMovie m = SlotMovie::current();
    editor::Timeline(m.num, m.lr, m.name, m.text, m.cpos, m.scx, m.lcx, m.lcy, m.rcx, m.rcy).resize(m.num.size());
    r.written = std::make_pair(std::move(m), background_now());
    r.written_file = SelectBt::BgmFile;
  }
  // Looks for a slot that holds this same movie, in the form read_slot returns. The lowest number
  // wins: if slots 1 and 3 are equal, the title names data1. An empty timeline is matched to no
  // slot.
  const SlotMovie now = SlotMovie::current().as_stored();
  for (int slot = 1; slot <= SaveSystem::kSlots && !now.num.empty(); ++slot)
    if (std::optional<SlotMovie> m = SaveSystem::read_slot(e, slot); m && *m == now) {
      r.slot = slot;
      r.held = *m;
      break;
    }
}

}  // namespace

// Has to be called before the scene "SelectMovie" first loads, as by then the working copy would
// have been read.
void leave_working_copy_alone(scene::Engine& engine) { record(engine).off = true; }

// Takes the movie on screen as what the slot holds, without reading the slot. So it must be called
// after the arrays match it: LoadClick calls it after the read, SaveOn_1 after the write.
void remember_slot(scene::Engine& engine, int slot) {
  SlotRecord& r = record(engine);
  r.slot = slot;
  r.held = SlotMovie::current().as_stored();
  engine.platform().set_window_title(window_title(engine));
}

// Compares contents and keeps no "changed" flag, so undoing back to the saved movie makes the
// title say saved again. Twelve frames equal to slot 2 give "12 frames, saved in data2"; after an
// edit the same title ends in "not saved", or says "no frames" when the timeline is empty.
std::string window_title(scene::Engine& engine) {
  const SlotRecord& r = record(engine);
  const bool ja = japanese_title(engine);
  const SlotMovie now = SlotMovie::current().as_stored();
  const std::string head = "Vantorel — ";
  if (r.slot && r.held == now)
    return head + frames_text(int(now.num.size()), ja) +
           (ja ? "、データ" + std::to_string(*r.slot) + "にセーブ済み" : ", saved in data" + std::to_string(*r.slot));
  if (now.num.empty()) return head + (ja ? "コマなし" : "no frames");
  return head + frames_text(int(now.num.size()), ja) + (ja ? "、未セーブ" : ", not saved");
}

// Subscribes to edits, which write the working copy and renew the title, and to scene loads, which
// open the working copy on the first entry into the editor.
void follow_edits(scene::Engine& engine) {
  editor::EditHistory::of(engine).changed.subscribe([](scene::Engine& e) {
    write_working_copy(e);
    e.platform().set_window_title(window_title(e));
  });
  engine.scene_loaded.subscribe([&engine](const std::string& name) {
    if (name != "SelectMovie") return;
    // Comes before the title, since it finds the slot that the title names.
    open_working_copy(engine);
    engine.platform().set_window_title(window_title(engine));
  });
}

}  // namespace vantorel::storage
