/*
 * Turns one catalogue row into a finished Plan, without drawing anything. The row is first
 * flattened into a Ctx, whose kind then selects a single planner through a function pointer. That
 * planner fills in the Plan, and four shared passes work on the result in a fixed order.
 */
#include "media/synth/synth_plan.h"

#include <cctype>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth {
namespace {

using planning::Ctx;

// ---------------------------------------------------------------------------------------------
// Reading the row

std::string lower(std::string s) {
  // The cast matters: bytes of 0x80 and up may be negative as char, and tolower is undefined for
  // those.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::uint32_t hash(int row) {
  // Unsigned wraparound is intended. The added constant keeps row 0 from hashing to 0.
  std::uint32_t h = std::uint32_t(row) * 2654435761u + 12345u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

Ctx read_row(const catalogue::CatalogueRow& row, bool japanese) {
  Ctx c;
  // Only a pointer is kept, so the Ctx must not outlive the row.
  c.row = &row;
  c.name = lower(row.video_name_En.value_or(""));
  c.ja = row.video_name.value_or("");
  c.kind = row.kind;
  c.range = row.distance;
  c.action = row.action;
  c.phase = row.phase;
  // Shifts the size to count from one: size value 0 gives strength 1, value 2 gives 3.
  c.strength = 1 + static_cast<int>(row.size);
  c.height = static_cast<int>(row.height);
  c.japanese = japanese;
  c.close = c.range == catalogue::DistanceClass::Short;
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
  // Reached only by a value outside the listed kinds, so the caller always gets a callable
  // planner.
  return planning::plan_fight;
}

}  // namespace

Plan plan_for_row(const catalogue::CatalogueRow& row, bool japanese) {
  const Ctx c = read_row(row, japanese);
  Plan p;
  p.seed = hash(row.row);
  // Undoes the shift made in read_row, so strength 3 is variant 2.
  p.variant = c.strength - 1;
  p.frames = 45;
  // Must precede the planner, since planners compute fixed stage points from actor_x0 and
  // target_x0.
  planning::set_places(p, c.close, c.close);
  planner_for(c.kind)(p, c);
  planning::dress_firearm(p, c);
  planning::dress_energy(p, c);
  planning::settle_contacts(p);
  planning::keep_in_picture(p, c);
  return p;
}

}  // namespace vantorel::media::synth
