// Answers to an attack: guards that grow with the attack they meet, and dodges the attack misses.
// Checked from the clip plans' own geometry (the 1280x720 design space).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_clips.h"
#include "media/synth/synth_draw_parts.h"
#include "media/synth/synth_plan.h"
#include "synth_test_support.h"

namespace vantorel::media::synth {
namespace {

using drawing::Figure;
using drawing::P;

using testing::picture_time;
using testing::seg_dist;
using testing::table;

using testing::to_body;

struct Block {
  double back = 0;    // farthest the defender's hip is driven back from where the attack met it
  double spark = 0;   // size of the biggest spark
  int guarded = 0;    // pictures with a guard (bubble or wall) up
};

Block block_of(int row) {
  const Plan p = plan_for_row(table().rows[row], false);
  Block out;
  double first = 2;
  for (const Fx& f : p.fx)
    if (f.kind == FxKind::Spark) first = std::min(first, double(f.t0));
  const Figure at_hit = drawing::stage_at(p, first).actor;
  const double x0 = at_hit.world(at_hit.j.hip).x;
  for (int i = 0; i < p.frames; ++i) {
    const double t = picture_time(p, i);
    const Figure a = drawing::stage_at(p, t).actor;
    if (t >= first) out.back = std::max(out.back, x0 - a.world(a.j.hip).x);
    for (const Fx& f : p.fx)
      if ((f.kind == FxKind::Shield || f.kind == FxKind::Barrier) && t >= f.t0 && t <= f.t1) {
        ++out.guarded;
        break;
      }
  }
  for (const Fx& f : p.fx)
    if (f.kind == FxKind::Spark) out.spark = std::max(out.spark, double(f.size));
  return out;
}

// Small, medium and large answers to one attack: driven back farther, a bigger spark, the guard
// held longer.
TEST(SynthAnswer, GuardsGrowWithTheAttackTheyMeet) {
  ASSERT_FALSE(table().rows.empty()) << "the catalogue cannot be read";
  struct Family {
    int small, medium, large;
    double small_back_max, large_back_min;
  } families[] = {
      {255, 257, 259, 30, 130},  // energy
      {317, 320, 323, 30, 130},  // rush
      {326, 329, 332, 30, 130},  // ramming
  };
  for (const Family& f : families) {
    SCOPED_TRACE("rows " + std::to_string(f.small) + ", " + std::to_string(f.medium) + ", " + std::to_string(f.large));
    const Block s = block_of(f.small), m = block_of(f.medium), l = block_of(f.large);
    EXPECT_LT(s.back, f.small_back_max);
    EXPECT_GT(m.back, s.back + 20);
    EXPECT_GT(l.back, f.large_back_min);
    EXPECT_GT(l.back, m.back + 40);
    EXPECT_LT(s.spark, m.spark);
    EXPECT_LT(m.spark, l.spark);
    EXPECT_LT(s.guarded, l.guarded);
  }
}

// Where the attack's path crosses the spot the dodger stood on, the dodger is not there: over a
// duck, under a jump, past a figure that stepped or rolled away or vanished.
TEST(SynthAnswer, EachDodgeLetsTheAttackMiss) {
  ASSERT_FALSE(table().rows.empty()) << "the catalogue cannot be read";
  struct Case {
    int row;
    const char* how;
    double clear;  // least gap between the attack's path and the body, px
  } cases[] = {
      {17, "jumps over the ki bullet", 30}, {18, "jumps", 30},          {19, "kicks off the wall over it", 20},          {256, "bends back under", 20},
      {258, "slides under", 20},            {260, "rolls away", 20},    {268, "drops flat", 40},
      {271, "slips the head aside", 10},    {298, "teleports", 1e9},    {301, "ducks the flame", 20},
      {334, "leaps over", 30},              {340, "drops flat", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.how);
    const Plan p = plan_for_row(table().rows[c.row], false);
    const Fx* attack = nullptr;
    for (const Fx& f : p.fx)
      if ((f.kind == FxKind::Shot || f.kind == FxKind::Beam || f.kind == FxKind::Flame) && f.to == Anchor::Spot) attack = &f;
    ASSERT_NE(attack, nullptr);
    // The attack passes at its own height all across the figure's place.
    const Figure start = drawing::stage_at(p, 0).actor;
    const double y = attack->at.y;
    // A ray fills its line at once; a shot crosses the figure's place part way along its flight.
    double when = 0.5 * (attack->t0 + attack->t1);
    if (attack->kind == FxKind::Shot) {
      const drawing::Stage s0 = drawing::stage_at(p, attack->t0);
      const double from = attack->from == Anchor::Muzzle ? s0.muzzle.x : s0.target.hand(0).x;
      when = attack->t0 + (from - start.base_x) / (from - attack->at.x) * (attack->t1 - attack->t0);
    }
    const int picture = int(std::round(when * (p.frames - 1)));
    const Figure a = drawing::stage_at(p, picture_time(p, picture)).actor;
    double gap = 1e9;
    if (a.pose[Alpha] > 0.05f)
      for (double x = start.base_x - 120; x <= start.base_x + 120; x += 4) gap = std::min(gap, to_body({x, y}, a));
    EXPECT_GE(gap, c.clear) << "picture " << picture << " path y " << y;
  }
}

}  // namespace
}  // namespace vantorel::media::synth
