#include "storage/slots.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <type_traits>
#include <vector>

#include "scene/engine.h"

namespace vantorel::storage {

namespace {

// Stored ints are 32-bit; a frame keeps the low 8 or 16 bits of what was stored.
std::int8_t low8(std::int32_t v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); }
std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// Each frame field's key part, and for text fields what a frame reads when its key is missing:
// null reads as absent, and then an empty stored text reads as absent too.
struct FieldKey {
  const char* key;
  const char* missing_text;
};
constexpr FieldKey kFieldKeys[editor::kFrameFields] = {
    {"num", nullptr}, {"lr", nullptr},  {"name", "0"},  {"text", "0"},  {"cpos", nullptr},
    {"scx", nullptr}, {"lcx", nullptr}, {"lcy", nullptr}, {"rcx", nullptr}, {"rcy", nullptr}};

using Text = std::optional<std::string>;

// Now, as the save date key keeps it.
std::string now_utc() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

std::string saved_at_key(int slot) { return "saved_" + std::to_string(slot) + "_at"; }
std::string bg_color_key(int slot) { return "bg_" + std::to_string(slot) + "_color"; }
std::string bg_picture_key(int slot) { return "bg_" + std::to_string(slot) + "_picture"; }
std::string bgm_key(int slot) { return "bgm_" + std::to_string(slot) + "_num_0"; }
std::string length_key(int slot) { return "clips_" + std::to_string(slot) + "_length"; }
std::string music_file_key(int slot) { return "music_" + std::to_string(slot) + "_file"; }
std::string frame_key(int slot, const char* field, int frame) {
  return "clips_" + std::to_string(slot) + "_" + field + "_" + std::to_string(frame);
}
const char* frame_field_key(std::size_t field) { return kFieldKeys[field].key; }

bool write(scene::Engine& e, scene::Preferences& store, int slot_num, const editor::Movie& m, const Background& bg,
           const std::optional<std::string>& music_file) {
  scene::Preferences* p = &store;
  const int n = int(m.size());
  const std::int8_t bgm = m.music();
  // The working copy must say when it holds nothing; a slot saved empty keeps its movie.
  const bool write_empty = slot_num == kWorkingCopySlot;
  const std::string when = slot_num != kWorkingCopySlot && n >= 1 ? now_utc() : std::string();
  // Every key of the slot in one transaction: the slot keeps its old movie unless all land.
  bool ok = p->transaction([&] {
    if (bgm >= 0 && !p->set_int(bgm_key(slot_num), bgm)) return false;
    // The background goes with the movie.
    if (!p->set_int(bg_color_key(slot_num), bg.color) || !p->set_int(bg_picture_key(slot_num), bg.picture)) return false;
    // A movie without own music writes no key, except to clear an earlier movie's file: a slot
    // never brings back music that its movie did not have.
    const std::string music_key = music_file_key(slot_num);
    if ((music_file || p->has(music_key)) && !p->set_string(music_key, music_file.value_or(""))) return false;
    for (int k = 1; k <= n; ++k) {
      const editor::Frame& f = m[std::size_t(k - 1)];
      bool wrote = true;
      editor::each_frame_field([&](std::size_t c, auto member) {
        if (!wrote) return;
        const std::string key = frame_key(slot_num, kFieldKeys[c].key, k);
        const auto& v = f.*member;
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Text>)
          wrote = p->set_string(key, v.value_or(""));
        else
          wrote = p->set_int(key, v);
      });
      if (!wrote) return false;
    }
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
  if (slot_num != kWorkingCopySlot && !p->write_into_main_file()) {
    e.log().write("SaveSystem: slot " + std::to_string(slot_num) + " is written but not yet in the main file; not counted as saved");
    return false;
  }
  return true;
}

std::optional<editor::Movie> read(scene::Engine& e, scene::Preferences& store, int slot_num) {
  scene::Preferences* p = &store;
  const std::string slot = "slot " + std::to_string(slot_num);
  auto read_string = [p](const std::string& key) -> Text {
    if (!p->has(key)) return std::nullopt;
    return p->get_string(key);
  };
  if (!p->has(length_key(slot_num))) return std::nullopt;
  std::int32_t n = p->get_int(length_key(slot_num), 0);
  if (n < 0) {
    e.log().write("SaveSystem: " + slot + " has the frame count " + std::to_string(n) + "; it is read as holding no movie");
    return std::nullopt;
  }
  editor::Movie m;
  std::int8_t bgm = low8(p->get_int(bgm_key(slot_num), -1));
  if (bgm < -1 || bgm > 8) {
    e.log().write("SaveSystem: " + slot + ": music number " + std::to_string(int(bgm)) + " is not a track; reading no music");
    bgm = -1;
  }
  m.set_music(bgm);
  if (n > int(editor::Movie::kMaxFrames)) {
    e.log().write("SaveSystem: " + slot + " holds " + std::to_string(n) + " frames; reading the first " +
                  std::to_string(editor::Movie::kMaxFrames));
    n = int(editor::Movie::kMaxFrames);
  }
  for (int k = 1; k <= n; ++k) {
    const std::string frame = slot + " frame " + std::to_string(k);
    editor::Frame f;
    editor::each_frame_field([&](std::size_t c, auto member) {
      const std::string key = frame_key(slot_num, kFieldKeys[c].key, k);
      auto& v = f.*member;
      using Field = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<Field, Text>) {
        Text t = read_string(key);
        if (!t && kFieldKeys[c].missing_text) t = kFieldKeys[c].missing_text;
        if (t && t->empty() && !kFieldKeys[c].missing_text) t.reset();
        v = std::move(t);
      } else if constexpr (std::is_same_v<Field, std::uint16_t>) {
        v = low16(p->get_int(key, 0));
      } else {
        v = low8(p->get_int(key, 0));
      }
    });
    if (f.clip > kMaxStoredClip) {
      e.log().write("SaveSystem: " + frame + ": clip number " + std::to_string(f.clip) +
                    " is outside the catalogue; the frame is left out");
      continue;
    }
    if (f.side != 1 && f.side != -1) {
      e.log().write("SaveSystem: " + frame + ": side value " + std::to_string(int(f.side)) + " is not +1 or -1; reading +1");
      f.side = 1;
    }
    m.append(std::move(f));
  }
  return m;
}

std::map<std::string, scene::Preferences::Entry> rescue_whole_slots(const scene::Preferences::Salvage& found) {
  using Read = scene::Preferences::Salvage::Read;
  // The slot a key belongs to: <family>_<N>_... for the families slots are written with.
  auto slot_of = [](const std::string& key) -> std::optional<int> {
    for (const char* family : {"clips_", "bgm_", "bg_", "saved_", "music_"}) {
      const std::size_t f = std::strlen(family);
      if (key.compare(0, f, family) != 0) continue;
      std::size_t end = key.find('_', f);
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
    if (found.read(length_key(slot), &length) != Read::found || length->is_text || length->int_value < 1) continue;
    const std::int64_t n = std::min<std::int64_t>(length->int_value, std::int64_t(editor::Movie::kMaxFrames));
    bool whole = true;
    for (std::int64_t k = 1; k <= n && whole; ++k)
      for (const FieldKey& c : kFieldKeys)
        if (found.read(frame_key(slot, c.key, int(k))) != Read::found) whole = false;
    // The music, date and background keys are not required: a slot may have none, and one lost
    // on a damaged page leaves the movie itself whole.
    if (!whole) continue;
    for (auto* kv : keys) out.insert(*kv);
  }
  return out;
}

}  // namespace vantorel::storage
