// Blows meet bodies: checked picture by picture from the clip plans' own geometry (figure joints
// as placed on the stage, in the 1280x720 design space).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_draw_parts.h"
#include "media/synth/synth_plan.h"

namespace vantorel::media::synth {
namespace {

using drawing::Figure;
using drawing::P;

const catalogue::CatalogueTable& table() {
  static catalogue::CatalogueTable t = [] {
    catalogue::CatalogueTable out;
    std::string error;
    catalogue::load_catalogue(catalogue::catalogue_path(VANTOREL_ASSET_DIR), out, error);
    return out;
  }();
  return t;
}

double picture_time(const Plan& p, int i) { return double(i) / double(p.frames - 1); }

double seg_dist(P p, P a, P b) {
  double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  double u = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - dx * u, p.y - a.y - dy * u);
}

struct Line {
  P a, b;
};

// The struck figure's torso, head centre and limbs.
std::vector<Line> body_lines(const Figure& f) {
  const auto& j = f.j;
  std::vector<Line> out{{f.world(j.hip), f.world(j.neck)}};
  for (int i = 0; i < 2; ++i) {
    out.push_back({f.world(j.neck), f.world(j.elbow[i])});
    out.push_back({f.world(j.elbow[i]), f.world(j.hand[i])});
    out.push_back({f.world(j.hip), f.world(j.knee[i])});
    out.push_back({f.world(j.knee[i]), f.world(j.foot[i])});
  }
  return out;
}

// Distance from a point to the surface of the body's ink (0 on the outline, negative inside).
double to_body(P q, const Figure& f) {
  double best = std::hypot(q.x - f.head().x, q.y - f.head().y) - f.j.head_r;
  for (const Line& l : body_lines(f)) best = std::min(best, seg_dist(q, l.a, l.b) - kLine * 0.5 * f.pose[Size]);
  return best;
}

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
  if (t <= 1) out.picture = int(std::lround(t * (p.frames - 1)));
  return out;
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
    // The mark sits on the struck body.
    EXPECT_LT(to_body(hit.at, now.target), 4.0);
    // The struck figure gives way in that very picture, away from the blow.
    EXPECT_GT(now.target.world(now.target.j.hip).x - before.target.world(before.target.j.hip).x, 0.0) << "not pushed back";
  }
}

}  // namespace
}  // namespace vantorel::media::synth
