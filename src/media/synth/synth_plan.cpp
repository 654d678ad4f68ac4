#include "media/synth/synth_plan.h"

#include <cctype>
#include <cstring>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth {
namespace {

using planning::Ctx;

// ---------------------------------------------------------------------------------------------
// Reading the row

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ends_with(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A word that starts at the front of the name or after a non-letter ("blow" is not "low").
bool has_word(const std::string& n, const char* w) {
  for (std::size_t at = n.find(w); at != std::string::npos; at = n.find(w, at + 1))
    if (at == 0 || !std::isalpha(static_cast<unsigned char>(n[at - 1]))) return true;
  return false;
}

int read_strength(const std::string& n) {
  // A size letter at the end decides first.
  for (const char* t : {"_s", " s", "-s"})
    if (ends_with(n, t)) return 1;
  for (const char* t : {"_m", " m", "-m"})
    if (ends_with(n, t)) return 2;
  for (const char* t : {"_l", " l", "-l"})
    if (ends_with(n, t)) return 3;
  if (ends_with(n, "1") || has_word(n, "low") || n.find("small") != std::string::npos) return 1;
  if (ends_with(n, "3") || has_word(n, "high") || n.find("big") != std::string::npos || n.find(" l-") != std::string::npos)
    return 3;
  return 2;
}

int read_height(const std::string& n) {
  if (has_word(n, "low") || n.find("under") != std::string::npos || n.find("down") != std::string::npos)
    return 0;
  if (n.find("upper") != std::string::npos || n.find("high") != std::string::npos || n.find("up") != std::string::npos)
    return 2;
  return 1;
}

std::uint32_t hash(int row) {
  std::uint32_t h = std::uint32_t(row) * 2654435761u + 12345u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

Ctx read_row(const catalogue::CatalogueRow& row, bool japanese) {
  Ctx c;
  c.row = &row;
  c.name = lower(row.video_name_En.value_or(""));
  c.ja = row.video_name.value_or("");
  c.kind = row.kind;
  c.range = row.distance;
  c.japanese = japanese;
  c.close = c.range == catalogue::DistanceClass::Short;
  // Rows without an English name: their Japanese name still tells what they are.
  if (c.name.empty()) {
    struct { const char* ja; const char* en; } hints[] = {
        {"気弾", "energy bullets"}, {"バリア", "energy barrier"}, {"壁", "wall"}, {"ジャンプ", "jump"}, {"飛び跳ね", "jump"},
        {"隠れる", "hide hole"}, {"連撃", "combo"}, {"瓦礫", "rubble beam"}, {"ビーム", "energy beam"}, {"大ダメージ", "damage big"}};
    for (auto& h : hints)
      if (c.ja.find(h.ja) != std::string::npos) {
        c.name = h.en;
        break;
      }
  }
  c.strength = read_strength(c.name);
  c.height = read_height(c.name);
  return c;
}

// ---------------------------------------------------------------------------------------------
// Which planner plans which kind

using Planner = void (*)(Plan&, const Ctx&);

Planner planner_for(catalogue::Kind kind) {
  using catalogue::Kind;
  switch (kind) {
    case Kind::Face: return planning::plan_face;
    case Kind::MoveMap: return planning::plan_map;
    case Kind::Bomb: return planning::plan_bomb;
    case Kind::End: return planning::plan_end;
    case Kind::Text: return planning::plan_text;
    case Kind::Lines: return planning::plan_lines;
    case Kind::InputText: return planning::plan_input_text;
    case Kind::Hit: return planning::plan_hit;
    case Kind::Defense: return planning::plan_defense;
    case Kind::DefenseBeam: return planning::plan_defense;
    case Kind::Avoid: return planning::plan_avoid;
    case Kind::Damage: return planning::plan_damage;
    case Kind::Move: return planning::plan_move;
    case Kind::Show: return planning::plan_show;
    case Kind::Magic: return planning::plan_magic;
    case Kind::Beam: return planning::plan_beam;
    case Kind::Weapon: return planning::plan_weapon;
    case Kind::Combat: return planning::plan_combat;
    case Kind::Combo: return planning::plan_fight;
  }
  return planning::plan_fight;
}

}  // namespace

Plan plan_for_row(const catalogue::CatalogueRow& row, bool japanese) {
  const Ctx c = read_row(row, japanese);
  Plan p;
  p.seed = hash(row.row);
  p.variant = c.strength - 1;
  p.frames = 45;
  planning::set_places(p, c.close, c.close);
  planner_for(c.kind)(p, c);
  planning::dress_firearm(p, c);
  planning::dress_energy(p, c);
  planning::settle_contacts(p);
  planning::keep_in_picture(p, c);
  return p;
}

}  // namespace vantorel::media::synth
