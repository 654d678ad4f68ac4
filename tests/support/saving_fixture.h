#pragma once
// The editor reached from the title as a person would (so "AdBrokerSystem" has come along), with
// short ways to read the timeline, the save slots in the store file and the reward count.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_broker.h"
#include "editor/char_pos.h"
#include "editor/del_bt.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/ad_sdk.h"
#include "scene/engine.h"
#include "scene/preferences.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "storage/save_system.h"
#include "support/app_fixture.h"

namespace vantorel::testing {

// The movie as columns, one element per frame, and the music number: what a save slot holds.
struct Movie {
  std::vector<std::uint16_t> num;
  std::vector<std::int8_t> lr;
  std::vector<std::optional<std::string>> name, text, cpos;
  std::vector<std::int8_t> scx, lcx, lcy, rcx, rcy;
  std::int8_t bgm = -1;

  bool operator==(const Movie&) const = default;
  std::size_t size() const { return num.size(); }

  // `engine`'s movie.
  static Movie current(scene::Engine& engine) {
    Movie m;
    const editor::Movie& movie = editor::Movie::of(engine);
    for (const editor::Frame& f : movie.frames()) {
      m.num.push_back(f.clip), m.lr.push_back(f.side), m.name.push_back(f.label), m.text.push_back(f.text);
      m.cpos.push_back(f.position), m.scx.push_back(f.stage_offset), m.lcx.push_back(f.left_x);
      m.lcy.push_back(f.left_y), m.rcx.push_back(f.right_x), m.rcy.push_back(f.right_y);
    }
    m.bgm = movie.music();
    return m;
  }
  // The same as the editor's type (every column as long as `num`).
  editor::Movie typed() const {
    editor::Movie movie;
    for (std::size_t i = 0; i < num.size(); ++i)
      movie.append({num[i], lr[i], name[i], text[i], cpos[i], scx[i], lcx[i], lcy[i], rcx[i], rcy[i]});
    movie.set_music(bgm);
    return movie;
  }
  // Becomes `engine`'s movie (no frame buttons).
  void make_current(scene::Engine& engine) const { editor::Movie::of(engine).replace(typed()); }
  // The first `n` frames (music unchanged).
  Movie first(std::size_t n) const {
    Movie m = *this;
    auto cut = [n](auto& v) { v.resize(std::min(n, v.size())); };
    cut(m.num), cut(m.lr), cut(m.name), cut(m.text), cut(m.cpos), cut(m.scx), cut(m.lcx), cut(m.lcy), cut(m.rcx), cut(m.rcy);
    return m;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Movie& m) {
  os << "{bgm " << int(m.bgm) << ";";
  for (std::size_t i = 0; i < m.num.size(); ++i)
    os << " (" << m.num[i] << (m.lr[i] > 0 ? " L" : " R") << " " << m.cpos[i].value_or("<absent>") << ")";
  return os << "}";
}

// A movie of `n` frames with distinct values in every field.
inline Movie sample_movie(std::size_t n, int seed = 0) {
  Movie m;
  for (std::size_t i = 0; i < n; ++i) {
    int v = int(i) + seed;
    m.num.push_back(std::uint16_t((v * 37) % 661));
    m.lr.push_back(v % 2 ? -1 : 1);
    m.name.push_back("name " + std::to_string(v));
    m.text.push_back(v % 3 ? std::string() : "line " + std::to_string(v));
    m.cpos.push_back(v % 4 ? std::optional<std::string>("p" + std::to_string(v % 5)) : std::nullopt);
    m.scx.push_back(std::int8_t(v % 3 - 1));
    m.lcx.push_back(std::int8_t(-(v % 4)));
    m.lcy.push_back(std::int8_t(v % 2));
    m.rcx.push_back(std::int8_t(v % 5));
    m.rcy.push_back(std::int8_t(-(v % 2)));
  }
  m.bgm = std::int8_t(seed % 9);
  return m;
}

struct StoredValue {
  int kind;  // 0 int, 1 string
  long long int_value;
  std::optional<std::string> text_value;
  bool operator==(const StoredValue&) const = default;
};
using StoreRows = std::map<std::string, StoredValue>;

// Every row of the store, read straight from its SQLite file.
inline StoreRows read_store_file(const std::string& path) {
  StoreRows rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path;
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    ADD_FAILURE() << "no prefs table in " << path << ": " << sqlite3_errmsg(db);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    StoredValue v{sqlite3_column_int(st, 1), sqlite3_column_int64(st, 2), std::nullopt};
    if (sqlite3_column_type(st, 3) != SQLITE_NULL)
      v.text_value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), std::size_t(sqlite3_column_bytes(st, 3)));
    rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

class SavingApp : public AppFixture {
 public:
  // On the title long enough for the first ads to load, then into the editor by its start button.
  explicit SavingApp(Config c = {}) : AppFixture(std::move(c)) {
    wait(1);
    press("StartBut");
    step(3);
    EXPECT_EQ(engine().scene_name(), "SelectMovie");
  }

  storage::SaveSystem& save() {
    scene::Object* o = engine().find("SaveManager");
    storage::SaveSystem* s = o ? o->get_component<storage::SaveSystem>() : nullptr;
    if (!s) throw std::runtime_error("no SaveSystem on SaveManager");
    return *s;
  }
  ads::AdBroker& broker() {
    scene::Object* o = engine().find("AdBrokerSystem");
    ads::AdBroker* b = o ? o->get_component<ads::AdBroker>() : nullptr;
    if (!b) throw std::runtime_error("no AdBroker on AdBrokerSystem");
    return *b;
  }
  scene::AdSdk& ads() { return *scene::AdSdk::of(engine()); }
  scene::Preferences& prefs() { return *engine().preferences(); }
  std::string store_path() const { return data_dir() + "/preferences.sqlite"; }
  StoreRows store() { return read_store_file(store_path()); }

  void add(int row, char side) { run("add " + std::to_string(row) + " " + side); }
  float y(const std::string& name) { return object(name)->local_position().y; }
  bool on_screen(const std::string& name) {
    scene::Object* o = object(name);
    return o && engine().ui().screen_rect(*o).w > 0;
  }
  std::string text(const std::string& path) { return object(path)->get_component<scene::TextLabel>()->text; }
  bool log_has(const std::string& part) {
    for (auto& l : engine().log().recent())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // The reward window's button, then the whole video.
  void watch_rewarded_ad() {
    press("RewardWin/YesBt1");
    wait(6);
  }
  // Load slot `slot` through the load window, as a person would: an open save window is closed
  // first, as it covers the load button; a load window that is open already is used as it is.
  void load_slot(int slot) {
    if (on_screen("SaveWin")) press("SaveWin/NoBt1");
    if (!on_screen("LoadWin")) press("LoadButton");
    press("LoadWin/YesBt" + std::to_string(slot));
  }
};

}  // namespace vantorel::testing
