// Blows meet bodies: checked picture by picture from the clip plans' own geometry (figure joints
// as placed on the stage, in the 1280x720 design space).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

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

using testing::body_lines;
using testing::Line;
using testing::to_body;

struct Impact {
  int picture = -1;
  P at;
};

// The first impact mark of a clip and the picture it appears in.
Impact first_impact(const Plan& p) {
  Impact out;
  double t = 2;
  for (const Fx& f : p.fx)
    if ((f.kind == FxKind::Spark || f.kind == FxKind::Slash) && f.to == Anchor::Spot && f.t0 < t) {
      t = f.t0;
      out.at = {f.at.x, f.at.y};
    }
  // The first picture that shows it.
  if (t <= 1) out.picture = int(std::ceil(t * (p.frames - 1)));
  return out;
}

// Whether the drawn picture shows the warm colour of a spark (not ink, white, or the blue guard) near the mark.
bool marked(const catalogue::CatalogueRow& row, const Impact& hit) {
  auto media = make_synth_clip(row, false);
  auto s = media->open();
  std::string error;
  std::vector<std::uint32_t> px(640 * 360);
  if (!s->prepare(640, 360, error) || !s->read_frame(hit.picture, px.data(), 640 * 4, error)) return false;
  const int cx = int(hit.at.x / 2), cy = int(hit.at.y / 2);
  // A spark is bright in the middle and coloured around it: look within a few pixels.
  for (int y = std::max(0, cy - 10); y <= std::min(359, cy + 10); ++y)
    for (int x = std::max(0, cx - 10); x <= std::min(639, cx + 10); ++x) {
      std::uint32_t c = px[std::size_t(y) * 640 + x];
      int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      if (r - b > 120 && g > 80) return true;
    }
  return false;
}

enum class Striker { Hand, Foot, Weapon };

// Where the striking hand, foot or weapon is nearest the struck body.
double strike_gap(const Figure& hitter, Prop prop, Striker what, const Figure& struck) {
  std::vector<P> points;
  for (int i = 0; i < 2; ++i) {
    if (what == Striker::Hand) points.push_back(hitter.hand(i));
    if (what == Striker::Foot) points.push_back(hitter.world(hitter.j.foot[i]));
  }
  if (what == Striker::Weapon)
    for (int k = 0; k <= 20; ++k) points.push_back(drawing::lerp(hitter.hand(0), drawing::prop_tip(hitter, prop), k / 20.0));
  // A fist or foot is as thick as the limb; a blade is drawn as a thin edge.
  const double own = what == Striker::Weapon ? 0 : kLine * 0.5 * hitter.pose[Size];
  double best = 1e9;
  for (P q : points) best = std::min(best, to_body(q, struck) - own);
  return best;
}

struct ContactCase {
  int row;
  Striker what;
};

TEST(SynthContact, StrikingPointMeetsTheStruckBodyInTheImpactPicture) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  const ContactCase cases[] = {
      {74, Striker::Hand},     // punch Low
      {76, Striker::Hand},     // punch high
      {78, Striker::Foot},     // kick middle
      {146, Striker::Weapon},  // sword, under
      {180, Striker::Weapon},  // continuous slashing
      {172, Striker::Weapon},  // forward rotation slash
      {137, Striker::Weapon},  // axe
      {151, Striker::Weapon},  // stick thrust
  };
  for (const ContactCase& c : cases) {
    const Plan p = plan_for_row(table().rows[c.row], false);
    SCOPED_TRACE("row " + std::to_string(c.row));
    Impact hit = first_impact(p);
    ASSERT_GT(hit.picture, 0);
    drawing::Stage now = drawing::stage_at(p, picture_time(p, hit.picture));
    drawing::Stage before = drawing::stage_at(p, picture_time(p, hit.picture - 1));
    double g = strike_gap(now.actor, p.actor_prop, c.what, now.target);
    // Touching: within a few pixels of the outline, not sunk into the body.
    EXPECT_LT(g, 4.0);
    EXPECT_GT(g, -kLine);
    // The mark sits on the struck body, and the drawn picture shows it there.
    EXPECT_LT(to_body(hit.at, now.target), 4.0);
    EXPECT_TRUE(marked(table().rows[c.row], hit));
    // The struck figure gives way in that very picture, away from the blow.
    EXPECT_GT(now.target.world(now.target.j.hip).x - before.target.world(before.target.j.hip).x, 0.0) << "not pushed back";
  }
}

}  // namespace
}  // namespace vantorel::media::synth

namespace vantorel::media::synth {
namespace {

// Shots, beams and shells: they leave from the attacker's side (its hand, or its machine's gun),
// the impact mark lands on the struck body and the struck figure gives way in that picture.
struct ShotCase {
  int row;
  bool struck_left;  // answer clips: the figure on the left is hit
  Rig machine;
};

TEST(SynthContact, ShotsLeaveTheAttackerAndLandOnTheStruckBody) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  const ShotCase cases[] = {
      {40, false, Rig::None},   // handgun
      {1, false, Rig::None},    // energy bullet
      {122, false, Rig::None},  // energy release (a beam)
      {550, false, Rig::Tank},  // tank gun
      {551, true, Rig::Tank},   // its hit clip: the tank is there too
      {342, true, Rig::None},   // hit by big bullets
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    const Plan p = plan_for_row(table().rows[c.row], false);
    EXPECT_EQ(p.rig, c.machine);
    const Fx* shot = nullptr;
    const Fx* mark = nullptr;
    for (const Fx& f : p.fx) {
      if (!shot && (f.kind == FxKind::Shot || f.kind == FxKind::Beam)) shot = &f;
      const bool on_struck = c.struck_left ? (f.to == Anchor::ActorChest || f.to == Anchor::ActorHead)
                                           : (f.to == Anchor::TargetChest || f.to == Anchor::TargetHead);
      if (!mark && (f.kind == FxKind::Spark || f.kind == FxKind::Blast) && on_struck) mark = &f;
    }
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(mark, nullptr);
    drawing::Stage first = drawing::stage_at(p, shot->t0 + 1e-3);
    const double from_x = shot->from == Anchor::Muzzle ? first.muzzle.x
                          : shot->from == Anchor::ActorHead ? first.actor.head().x
                          : c.struck_left ? first.target.hand(0).x : first.actor.hand(0).x;
    EXPECT_TRUE(c.struck_left ? from_x > 640 : from_x < 640) << from_x;
    if (c.machine != Rig::None) {
      EXPECT_EQ(shot->from, Anchor::Muzzle);
    }
    const int picture = int(std::ceil(mark->t0 * (p.frames - 1)));
    drawing::Stage now = drawing::stage_at(p, picture_time(p, picture));
    drawing::Stage before = drawing::stage_at(p, picture_time(p, picture - 1));
    const Figure& struck = c.struck_left ? now.actor : now.target;
    const Figure& was = c.struck_left ? before.actor : before.target;
    const P at = mark->to == Anchor::ActorHead || mark->to == Anchor::TargetHead ? struck.head() : struck.chest();
    EXPECT_LT(to_body(at, struck), 4.0);
    // Driven away from the attacker: the left figure goes left, the right one right.
    const double moved = struck.world(struck.j.hip).x - was.world(was.j.hip).x;
    EXPECT_TRUE(c.struck_left ? moved < 0 : moved > 0) << moved;
  }
}

// Breath comes out of the mouth and eye beams out of the eyes, and everything the attack shows
// (the glow while charging, the stream, the flash where it lands) is in its element's colour.
TEST(SynthContact, ElementsKeepTheirColourAndComeFromTheNamedPlace) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  enum Hue { Red, Blue, Purple };
  struct Case {
    int row;
    Anchor from;  // where the stream starts; Anchor::Sky: not checked
    Hue hue;
  };
  const Case cases[] = {
      {613, Anchor::ActorMouth, Red},   // blow fire
      {619, Anchor::ActorMouth, Blue},  // blow water
      {616, Anchor::ActorEyes, Red},    // eye beam
      {300, Anchor::Sky, Purple},       // hit by dark magic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    const Plan p = plan_for_row(table().rows[c.row], false);
    int checked = 0;
    for (const Fx& f : p.fx) {
      if (f.kind != FxKind::Aura && f.kind != FxKind::Flame && f.kind != FxKind::Beam && f.kind != FxKind::Spark &&
          f.kind != FxKind::Blast && f.kind != FxKind::Shot)
        continue;
      if (c.from != Anchor::Sky && (f.kind == FxKind::Flame || f.kind == FxKind::Beam)) {
        EXPECT_EQ(f.from, c.from);
      }
      const int r = (f.colour >> 16) & 255, g = (f.colour >> 8) & 255, b = f.colour & 255;
      ++checked;
      switch (c.hue) {
        case Red: EXPECT_GT(r, b + 100) << std::hex << f.colour; break;
        case Blue: EXPECT_GT(b, r + 100) << std::hex << f.colour; break;
        case Purple: EXPECT_TRUE(r > g && b > g && b > 120) << std::hex << f.colour; break;
      }
    }
    EXPECT_GE(checked, 2);
  }
}

// A guarded blow or beam sparks on the guard bubble in front of the defender (the figure on the
// left) and leaves the defender standing.
TEST(SynthContact, BlocksSparkOnTheGuardAndLeaveTheDefenderUnharmed) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  for (int row : {255, 296, 314, 317}) {  // energy, sword, arrow, small rush
    SCOPED_TRACE("row " + std::to_string(row));
    const Plan p = plan_for_row(table().rows[row], false);
    double t = 2;
    P mark;
    for (const Fx& f : p.fx)
      if (f.kind == FxKind::Spark && f.t0 < t) {
        t = f.t0;
        drawing::Stage s = drawing::stage_at(p, f.t0 + 1e-3);
        mark = f.to == Anchor::Spot ? P{f.at.x, f.at.y} : drawing::guard_point(s.actor);
      }
    ASSERT_LE(t, 1.0);
    const int picture = int(std::ceil(t * (p.frames - 1)));
    drawing::Stage s = drawing::stage_at(p, picture_time(p, picture));
    P centre = s.actor.chest();
    centre.y -= drawing::kGuardLift;
    // On the bubble's edge, toward the attacker, well away from the defender's body.
    EXPECT_NEAR(std::hypot(mark.x - centre.x, mark.y - centre.y), drawing::kGuardR, 6.0);
    EXPECT_GT(mark.x, centre.x);
    EXPECT_GT(to_body(mark, s.actor), 100.0);
    EXPECT_TRUE(marked(table().rows[row], {picture, mark}));
    for (int i = 0; i < p.frames; ++i) {
      const Pose q = drawing::stage_at(p, picture_time(p, i)).actor.pose;
      EXPECT_GT(q[Lean], -15.f) << "picture " << i;  // never thrown back in pain
      EXPECT_EQ(q[Rot], 0.f) << "picture " << i;
    }
  }
}

struct Consequence {
  double back = 0;  // farthest the struck hip is driven from where it stood
  int hurt = 0;     // pictures it spends more than 10 px from there
  bool down = false;
  double end_off = 0;
};

Consequence consequence_of(int row) {
  const Plan p = plan_for_row(table().rows[row], false);
  Consequence c;
  const double x0 = drawing::stage_at(p, 0).target.world(drawing::stage_at(p, 0).target.j.hip).x;
  for (int i = 0; i < p.frames; ++i) {
    drawing::Stage s = drawing::stage_at(p, picture_time(p, i));
    double d = s.target.world(s.target.j.hip).x - x0;
    c.back = std::max(c.back, d);
    c.hurt += d > 10;
    c.down = c.down || s.target.pose[Rot] < -60;
    if (i == p.frames - 1) c.end_off = std::fabs(d);
  }
  return c;
}

TEST(SynthContact, BiggerVariantsDriveTheTargetFartherAndLonger) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  struct Family {
    int small, medium, large;
    bool large_knocks_down;
  };
  const Family families[] = {
      {74, 75, 76, true},      // punch
      {189, 190, 191, true},   // jump kick
      {137, 138, 139, true},   // axe
      {180, 181, 182, false},  // continuous slashing: the last of five cuts comes late
      {279, 430, 431, false},  // knock back: thrown off, lands on the feet
      {92, 93, 94, true},      // bomb lobbed onto the target
  };
  for (const Family& f : families) {
    SCOPED_TRACE("rows " + std::to_string(f.small) + ", " + std::to_string(f.medium) + ", " + std::to_string(f.large));
    const Consequence s = consequence_of(f.small), m = consequence_of(f.medium), l = consequence_of(f.large);
    EXPECT_LT(s.back + 20, m.back);
    EXPECT_LT(m.back + 20, l.back);
    EXPECT_LT(s.hurt, m.hurt);
    EXPECT_LT(m.hurt, l.hurt);
    EXPECT_FALSE(s.down);
    EXPECT_EQ(l.down, f.large_knocks_down);
    // Up again and back where it stood, so the next clip joins.
    for (const Consequence& c : {s, m, l}) EXPECT_LT(c.end_off, 1.0);
  }
}

}  // namespace
}  // namespace vantorel::media::synth

namespace vantorel::media::synth {
namespace {

struct Extent {
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  void add(P q, double r) {
    left = std::min(left, q.x - r), right = std::max(right, q.x + r);
    top = std::min(top, q.y - r), bottom = std::max(bottom, q.y + r);
  }
};

// Every point of a visible figure and what it holds, with the stroke's half width.
void add_figure(Extent& e, const Figure& f, Prop prop) {
  if (f.pose[Alpha] < 0.05f) return;
  const auto& j = f.j;
  const double r = kLine * 0.5 * f.pose[Size];
  for (Vec2 v : {j.hip, j.neck, j.elbow[0], j.elbow[1], j.hand[0], j.hand[1], j.knee[0], j.knee[1], j.foot[0], j.foot[1]})
    e.add(f.world(v), r);
  e.add(f.head(), j.head_r);
  if (prop != Prop::None) e.add(drawing::prop_tip(f, prop), 2);
}

TEST(SynthContact, FiguresStayInsideThePicture) {
  if (table().rows.empty()) GTEST_SKIP() << "no catalogue";
  int out = 0;
  for (const auto& row : table().rows) {
    const Plan p = plan_for_row(row, false);
    if (p.layout != Layout::Stage) continue;
    Extent worst;
    for (int i = 0; i < p.frames; ++i) {
      drawing::Stage s = drawing::stage_at(p, picture_time(p, i));
      add_figure(worst, s.actor, p.actor_prop);
      add_figure(worst, s.target, p.target_prop);
    }
    // Entrances and exits cross the edge on purpose; figures in holes are hidden below the ground.
    const std::string name = row.video_name_En.value_or("");
    bool exit = false;
    for (const char* w : {"entry", "Appearance", "Hide", "hole", "elevator"}) exit = exit || name.find(w) != std::string::npos;
    if (exit) continue;
    if (p.clip_ground) worst.bottom = std::min(worst.bottom, double(kGroundY));
    if (worst.left < 0 || worst.right > 1280 || worst.top < 0 || worst.bottom > 720) {
      ++out;
      std::printf("%d\t%s\t%s\t%.0f %.0f %.0f %.0f\n", row.row, row.video_acttype.value_or("").c_str(), row.video_name_En.value_or("").c_str(),
                  worst.left, worst.right, worst.top, worst.bottom);
    }
  }
  EXPECT_EQ(out, 0);
}

}  // namespace
}  // namespace vantorel::media::synth
