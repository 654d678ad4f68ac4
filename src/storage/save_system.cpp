#include "storage/save_system.h"

#include <algorithm>
#include <filesystem>

#include "ads/ad_broker.h"
#include "ads/reward_win.h"
#include "editor/edit_history.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/preferences.h"
#include "scene/toast.h"
#include "scene/widgets.h"
#include "settings/bg_color.h"
#include "settings/own_music.h"
#include "storage/save_notices.h"
#include "storage/slots.h"
#include "storage/working_copy.h"
#include "ui/lang_change.h"

namespace vantorel::storage {

using editor::SelectBt;

namespace {

// Stored ints are 32-bit; the timeline keeps the low 8 or 16 bits of what was stored.
std::int8_t low8(std::int32_t v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); }
std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

void place(scene::Object* o, scene::Vec2 p) {
  if (!o) return;
  auto z = o->local_position().z;
  o->set_local_position({p.x, p.y, z});
}

}  // namespace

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
  asked_overwrite_.reset();
  place(engine().find("SaveWin"), kWinHidden);
}

scene::TextLabel* SaveSystem::notice_label() {
  scene::Object* t = SaveLog_obj ? SaveLog_obj->find("NowSaveTxt") : nullptr;
  return t ? t->get_component<scene::TextLabel>() : nullptr;
}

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
  notice_text_.reset();
  notice_font_.reset();
}

void SaveSystem::SaveDown() {
  SaveLog_obj = engine().find("NowSaveLog");
  // What the notice said last time gives way to its own text.
  restore_notice_text();
  place(SaveLog_obj.get(), kNoticeShown);
}

void SaveSystem::SaveDown_Reward(int SlotNum2) {
  scene::Engine& e = engine();
  if (e.platform().is_development_environment()) return;
  // A save the store cannot keep is not worth an ad: it fails at once, and says so.
  if (scene::Preferences* p = e.preferences(); p && !p->persistent()) {
    SaveDown();
    save_current(SlotNum2);  // logs why
    say_on_notice(failed_text(ui::LangChange::japanese()));
    // Also among the notices about the store, which cover the save notice while they show.
    scene::Toasts::of(e).show(ui::LangChange::japanese() ? "セーブに失敗しました：このセーブは残せません"
                                                         : "Saving failed: this save cannot be kept",
                              kFailedNoticeSeconds);
    invoke("SaveFailedHide", kFailedNoticeSeconds);
    return;
  }
  // A movie in the slot is not overwritten without asking (an empty timeline writes no frames).
  if (asked_overwrite_ != SlotNum2 && !editor::Movie::of(e).empty() && stored_frames(SlotNum2)) {
    asked_overwrite_ = SlotNum2;
    if (scene::Object* w = e.find("OverwriteWin")) {
      if (scene::Object* t = w->find("Text"))
        if (auto* l = t->get_component<scene::TextLabel>()) l->text = overwrite_question(SlotNum2, ui::LangChange::japanese());
      place(w, kWinShown);
      return;
    }
    e.log().write("SaveSystem: no \"OverwriteWin\" to ask before saving over slot " + std::to_string(SlotNum2));
  }
  scene::Object* o = e.find("AdBrokerSystem");
  ads::AdBroker* broker = o ? o->get_component<ads::AdBroker>() : nullptr;
  // With no rewarded ad to be had (offline, or no ad layer) a reward cannot be earned: the save
  // goes through without one rather than never.
  const bool offline = !broker || broker->rewarded_unavailable();
  if (!broker) e.log().write("SaveSystem: no AdBroker on \"AdBrokerSystem\"; saving without a reward");
  if (!offline && broker->Reward_point == 0) {
    // The answer to the question holds for the press after the video.
    if (auto* w = scene::component_on<ads::RewardWin>(e, "RewardWin", kType)) w->RewardWinOpen();
    return;
  }
  asked_overwrite_.reset();
  SaveDown();
  notice_seconds_ = offline ? kOfflineNoticeSeconds : kNoticeSeconds;
  const bool saved = save_current(SlotNum2);
  notice_seconds_ = kNoticeSeconds;
  if (!saved) {
    // The reward stays for the next try; the notice says what happened instead of "saving".
    say_on_notice(failed_text(ui::LangChange::japanese()));
    invoke("SaveFailedHide", kFailedNoticeSeconds);
    return;
  }
  // The slot is written by now, within this frame: the notice says it is done.
  if (offline) {
    say_on_notice(saved_text(SlotNum2, ui::LangChange::japanese()) + offline_text(ui::LangChange::japanese()), true);
    e.log().write("SaveSystem: no rewarded ad can be loaded; slot " + std::to_string(SlotNum2) + " saved without one");
  } else {
    say_on_notice(saved_text(SlotNum2, ui::LangChange::japanese()));
    broker->Reward_point -= 1;
  }
  show_slot_contents();
}

void SaveSystem::OverwriteYes() {
  place(engine().find("OverwriteWin"), kWinHidden);
  if (asked_overwrite_) SaveDown_Reward(*asked_overwrite_);
}

void SaveSystem::OverwriteNo() {
  place(engine().find("OverwriteWin"), kWinHidden);
  asked_overwrite_.reset();
}

std::optional<int> SaveSystem::stored_frames(int slot) {
  scene::Preferences* p = engine().preferences();
  if (!p || !p->has(length_key(slot))) return std::nullopt;
  std::int32_t n = p->get_int(length_key(slot), 0);
  if (n < 1) return std::nullopt;
  return std::min<std::int32_t>(n, std::int32_t(editor::Movie::kMaxFrames));
}

std::string SaveSystem::describe_slot(int slot) {
  const bool ja = ui::LangChange::japanese();
  std::optional<int> n = stored_frames(slot);
  if (!n) return ja ? "空き" : "empty";
  std::string text = frames_text(*n, ja);
  scene::Preferences* p = engine().preferences();
  if (p && p->has(saved_at_key(slot)))
    if (std::optional<std::string> when = date_text(p->get_string(saved_at_key(slot)), ja)) text += " · " + *when;
  return text;
}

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

bool SaveSystem::save_current(int slot) { return SaveOn_1(slot); }

bool SaveSystem::copy_movie_to(scene::Preferences& other, int slot) {
  copy_target_ = &other;
  const bool ok = save_current(slot);
  copy_target_ = nullptr;
  return ok;
}

void SaveSystem::SaveAction() {
  place(SaveLog_obj.get(), kNoticeHidden);
  restore_notice_text();
}
void SaveSystem::LoadAction() {
  place(LoadLog_obj.get(), kNoticeHidden);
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

bool SaveSystem::SaveOn_1(int slot_num) {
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
  const editor::Movie& movie = editor::Movie::of(e);
  const bool wrote = write(e, *p, slot_num, movie, {settings::BgColor::Bgcolor_Num, int(SelectBt::Bg_img_Num)}, SelectBt::BgmFile);
  // A store that found its file damaged on the way has set it aside: the user hears of it.
  tell_store_news();
  if (!wrote) return false;
  // A copy for an export is no save of the person's: their notice and title are left alone.
  if (slot_num != kWorkingCopy && !copy_target_) {
    if (!movie.empty()) remember_slot(e, slot_num);
    invoke("SaveAction", notice_seconds_);
  }
  return true;
}

void SaveSystem::read_music_file(int slot_num) {
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  std::optional<std::string> music_file;
  if (p->has(music_file_key(slot_num)))
    if (std::string file = p->get_string(music_file_key(slot_num)); !file.empty()) music_file = std::move(file);
  SelectBt::BgmFile = music_file;
  if (music_file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*music_file, ec)) {
      const std::string why = *music_file + ": the file is gone";
      e.log().write("SaveSystem: slot " + std::to_string(slot_num) + ": music " + why);
      scene::Toasts::of(e).show(settings::music_file_failed_notice(why), 5.0);
    }
  }
}

void SaveSystem::LoadOn_1(int slot_num) {
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  if (!p) {
    invoke("LoadAction", kNoticeSeconds);
    return;
  }
  editor::Movie& movie = editor::Movie::of(e);
  if (std::optional<editor::Movie> m = read(e, *p, slot_num)) {
    movie.replace(std::move(*m));
    read_music_file(slot_num);
    // Slots saved before the background was kept have white and no picture.
    const std::string slot = "slot " + std::to_string(slot_num);
    std::int32_t colour = p->get_int(bg_color_key(slot_num), 1);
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
    if (p->get_int(length_key(slot_num), 0) < 0) {
      const std::int8_t bgm = low8(p->get_int(bgm_key(slot_num), -1));
      movie.set_music(bgm >= -1 && bgm <= 8 ? bgm : std::int8_t(-1));
    }
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " holds no movie; the timeline is left as it was");
  }
  invoke("LoadAction", kNoticeSeconds);
}

void SaveSystem::Savedate_view(bool flg, int slot_num) {
  if (!flg) return;
  scene::Engine& e = engine();
  scene::Preferences* p = store();
  if (!p) return;
  std::int32_t n = p->get_int(length_key(slot_num), 0);
  if (n < 1) return;
  // A diagnostic must not flood the log with a count the app never writes.
  std::int32_t shown = std::min<std::int32_t>(n, std::int32_t(editor::Movie::kMaxFrames));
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
