// Weapons: each machine shows the weapon it fires, and each gun's hit is taken its own way.
// Checked from the clip plans' own geometry (the 1280x720 design space).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_draw_parts.h"
#include "media/synth/synth_plan.h"
#include "synth_test_support.h"

namespace vantorel::media::synth {
namespace {

using testing::picture_time;
using testing::table;

// A fighter's machine gun, its two missiles, a tank's two guns and a truck's two loads all used
// to draw the same machine; the firing clip and the hit clip of one weapon must agree.
TEST(SynthWeapon, EachMachineCarriesTheWeaponItsRowNames) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  const struct {
    int row;
    Rig rig;
    Arm arm;
  } cases[] = {
      {540, Rig::Cannon, Arm::Gun},        {133, Rig::Cannon, Arm::Plain},       {542, Rig::Fighter, Arm::Gun},
      {543, Rig::Fighter, Arm::Gun},       {544, Rig::Fighter, Arm::Missile},    {546, Rig::Fighter, Arm::DiveMissile},
      {547, Rig::Fighter, Arm::DiveMissile}, {548, Rig::Tank, Arm::Gun},         {550, Rig::Tank, Arm::Cannon},
      {554, Rig::Helicopter, Arm::Gun},    {556, Rig::Helicopter, Arm::Missile}, {566, Rig::Buggy, Arm::Board},
      {567, Rig::Buggy, Arm::Ram},         {568, Rig::Buggy, Arm::Ram},          {569, Rig::Buggy, Arm::Gun},
      {570, Rig::Truck, Arm::Troops},      {571, Rig::Truck, Arm::Crates},
  };
  for (const auto& k : cases) {
    const Plan p = plan_for_row(table().rows[k.row], false);
    EXPECT_EQ(p.rig, k.rig) << "row " << k.row;
    EXPECT_EQ(p.rig_arm, k.arm) << "row " << k.row;
  }
}

// A rammed figure is reached by the buggy: at the first spark the front of the buggy is within a
// body's width of the struck figure (it used to stop 430 px short and hit from afar).
TEST(SynthWeapon, ARammingBuggyReachesWhatItRams) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  for (int row : {567, 568}) {
    const Plan p = plan_for_row(table().rows[row], false);
    float hit = 1;
    for (const Fx& f : p.fx)
      if (f.kind == FxKind::Spark) hit = std::min(hit, f.t0);
    const drawing::Stage s = drawing::stage_at(p, hit);
    const drawing::Figure& struck = p.rig_by_target ? s.actor : s.target;
    // The buggy's gun post stands over its front; its muzzle sits 110 px ahead of its middle.
    const double gap = std::fabs(s.muzzle.x - struck.world(struck.j.hip).x);
    EXPECT_LT(gap, 90) << "row " << row;
  }
}

// Weapon and hit clips start and end with both figures in the stance at their places, so they
// join the clips before and after them without a jump (a boarding driver once started 190 px
// behind its place).
TEST(SynthWeapon, WeaponAndHitClipsStartAndEndInTheStance) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  const Pose rest = stance();
  int checked = 0;
  for (const catalogue::CatalogueRow& row : table().rows) {
    const std::string kind = row.video_acttype.value_or("");
    if (kind != "Weapon" && kind != "Hit") continue;
    const Plan p = plan_for_row(row, false);
    for (float t : {0.f, 1.f})
      for (const Track* tr : {&p.actor, &p.target}) {
        const Pose q = tr->sample(t);
        for (int part : {int(X), int(Y), int(Alpha), int(Rot), int(Lean)})
          EXPECT_NEAR(q[part], rest[part], 0.5) << "row " << row.row << " at " << t << " part " << part;
      }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

// How far the struck figure's hip goes back from where it stood, and how low it gets.
struct Taken {
  double back = 0, lowest = 0;
};

Taken taken(int row) {
  const Plan p = plan_for_row(table().rows[row], false);
  const drawing::Figure first = drawing::stage_at(p, 0).actor;
  const drawing::P start = first.world(first.j.hip);
  Taken out;
  for (int i = 0; i < p.frames; ++i) {
    const drawing::Figure a = drawing::stage_at(p, picture_time(p, i)).actor;
    const drawing::P hip = a.world(a.j.hip);
    out.back = std::max(out.back, start.x - hip.x);
    out.lowest = std::max(out.lowest, hip.y - start.y);
  }
  return out;
}

// A pistol round makes the figure flinch on the spot, an assault rifle's burst jolts it back
// three times (20 px each), a gatling's stream drives it back four steps (45 px each), and a
// heavy machine gun knocks it 150 px back onto the ground. The struck figure stands near the left
// edge, which keeps the far-driven ones inside the picture: for them only a floor is checked.
TEST(SynthWeapon, EachGunsHitIsTakenItsOwnWay) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  const struct {
    int row;
    double back_min, back_max;
    bool down;
  } cases[] = {
      {272, 0, 30, false},    // hit Pistol
      {535, 45, 80, false},   // weapon_Assault_rifle_hit
      {263, 100, 200, false}, // hit GatlingGun
      {533, 90, 170, true},   // weapon__Heavy_machine_gun_hit
  };
  for (const auto& k : cases) {
    const Taken t = taken(k.row);
    EXPECT_GE(t.back, k.back_min) << "row " << k.row;
    EXPECT_LE(t.back, k.back_max) << "row " << k.row;
    EXPECT_EQ(t.lowest > 60, k.down) << "row " << k.row << " hip lowered by " << t.lowest;
  }
}

}  // namespace
}  // namespace vantorel::media::synth
