// Blows that meet: after a planner has keyed the figures, each impact is moved onto a picture,
// the striking limb or weapon is brought to the struck body's surface (never through it), the
// spark is pinned where they meet and the struck figure starts to give way in that same picture.
#include <algorithm>
#include <cmath>

#include "media/synth/synth_draw_parts.h"
#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

using drawing::Figure;
using drawing::P;

struct Seg {
  P a, b;
  double r = 0;  // half the stroke width (or the head's radius)
};

double dist_point_seg(P p, P a, P b, P* at) {
  double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  double u = l > 1e-9 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0.0;
  P q{a.x + dx * u, a.y + dy * u};
  if (at) *at = q;
  return std::hypot(p.x - q.x, p.y - q.y);
}

bool crosses(P a, P b, P c, P d) {
  auto side = [](P o, P p, P q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Gap between two thick segments (negative: they overlap); `where` is the point of t's outline
// facing s.
double gap(const Seg& s, const Seg& t, P* where) {
  if (crosses(s.a, s.b, t.a, t.b)) {
    if (where) *where = lerp(t.a, t.b, 0.5);
    return -(s.r + t.r) - 20;
  }
  double best = 1e9;
  P on_s, on_t;
  const P ends[4] = {s.a, s.b, t.a, t.b};
  for (int k = 0; k < 4; ++k) {
    P q;
    double d = k < 2 ? dist_point_seg(ends[k], t.a, t.b, &q) : dist_point_seg(ends[k], s.a, s.b, &q);
    if (d < best) {
      best = d;
      on_s = k < 2 ? ends[k] : q;
      on_t = k < 2 ? q : ends[k];
    }
  }
  if (where) {
    double l = std::max(1e-6, best);
    *where = {on_t.x + (on_s.x - on_t.x) / l * t.r, on_t.y + (on_s.y - on_t.y) / l * t.r};
  }
  return best - s.r - t.r;
}

// The body a blow can land on.
int body(const Figure& f, Seg* out) {
  const double r = kLine * 0.5 * f.pose[Size];
  const auto& j = f.j;
  int n = 0;
  P hip = f.world(j.hip), neck = f.world(j.neck);
  out[n++] = {hip, neck, r};
  out[n++] = {f.head(), f.head(), j.head_r};
  for (int i = 0; i < 2; ++i) {
    out[n++] = {neck, f.world(j.elbow[i]), r};
    out[n++] = {f.world(j.elbow[i]), f.world(j.hand[i]), r};
    out[n++] = {hip, f.world(j.knee[i]), r};
    out[n++] = {f.world(j.knee[i]), f.world(j.foot[i]), r};
  }
  return n;
}

// What a figure strikes with: forearms, shins, head, and a held weapon.
int strikers(const Figure& f, Prop prop, Seg* out) {
  const double r = kLine * 0.5 * f.pose[Size];
  const auto& j = f.j;
  int n = 0;
  for (int i = 0; i < 2; ++i) {
    out[n++] = {f.world(j.elbow[i]), f.world(j.hand[i]), r};
    out[n++] = {f.world(j.knee[i]), f.world(j.foot[i]), r};
  }
  out[n++] = {f.head(), f.head(), j.head_r};
  P tip = drawing::prop_tip(f, prop);
  if (prop != Prop::None && std::hypot(tip.x - f.hand(0).x, tip.y - f.hand(0).y) > 1) out[n++] = {f.hand(0), tip, 3};
  return n;
}

// Smallest gap between what strikes and what is struck, and the meeting point.
double contact_gap(const Figure& hitter, Prop prop, const Figure& struck, bool guard_only, P* where) {
  Seg hs[8], bs[12];
  int nh = strikers(hitter, prop, hs);
  int nb = guard_only ? 1 : body(struck, bs);
  if (guard_only) {
    // The guard bubble: nothing gets inside it.
    P c = struck.chest();
    c.y -= drawing::kGuardLift;
    bs[0] = {c, c, drawing::kGuardR};
  }
  double best = 1e9;
  for (int a = 0; a < nh; ++a)
    for (int b = 0; b < nb; ++b) {
      P w;
      double g = gap(hs[a], bs[b], &w);
      if (g < best) best = g, *where = w;
    }
  return best;
}

bool on_actor(Anchor a) {
  return a == Anchor::ActorHand || a == Anchor::ActorBackHand || a == Anchor::ActorHead || a == Anchor::ActorChest ||
         a == Anchor::ActorFeet || a == Anchor::ActorGuard;
}

bool is_hand(Anchor a) { return a == Anchor::ActorHand || a == Anchor::ActorBackHand || a == Anchor::TargetHand; }

bool travels(FxKind k) {
  return k == FxKind::Shot || k == FxKind::Beam || k == FxKind::Flame || k == FxKind::Wave || k == FxKind::Bolt ||
         k == FxKind::Tornado;
}

// A key at t holding the sampled pose changed by `edit`, so the motion elsewhere stays as planned.
template <class Edit>
void key_at(Track& tr, float t, Edit edit) {
  Pose p = tr.sample(t);
  Ease e = Ease::Smooth;
  for (const Key& k : tr.keys)
    if (k.t > t) { e = k.ease; break; }
  std::erase_if(tr.keys, [&](const Key& k) { return std::fabs(k.t - t) < 1e-5f; });
  edit(p);
  tr.at(t, p, e);
}

constexpr double kTouch = -3;  // the inks just overlap

void settle_blow(Plan& p, Fx& f, float ti) {
  const bool struck_actor = on_actor(f.to);
  const bool blocked = f.to == Anchor::ActorGuard;
  Track& struck = struck_actor ? p.actor : p.target;
  Track& hitter = struck_actor ? p.target : p.actor;
  const Prop prop = struck_actor ? p.target_prop : p.actor_prop;
  bool thrown = p.rig != Rig::None;
  for (const Fx& o : p.fx)
    if (travels(o.kind) && f.t0 >= o.t0 && f.t0 <= o.t1 + 0.05f) thrown = true;
  // The struck figure gives way from this picture on; a guard only slides.
  if (!blocked) key_at(struck, ti, [](Pose& q) { q[X] -= 10; q[Lean] -= 6; });
  if (thrown) return;
  auto figures = [&](float dx, Figure& h, Figure& s) {
    drawing::Stage st = drawing::stage_at(p, ti);
    Figure& hh = struck_actor ? st.target : st.actor;
    Pose q = hh.pose;
    q[X] += dx;
    h = drawing::place(q, hh.base_x, hh.base_y, hh.facing);
    s = struck_actor ? st.actor : st.target;
  };
  Figure h, s;
  P where;
  figures(0, h, s);
  if (h.pose[Alpha] < 0.5f) return;
  double g = contact_gap(h, prop, s, blocked, &where);
  float dx = 0;
  const float step = g > kTouch ? 1.f : -1.f;
  for (int n = 0; n < 700 && (step > 0 ? g > kTouch : g < kTouch); ++n) {
    dx += step;
    figures(dx, h, s);
    g = contact_gap(h, prop, s, blocked, &where);
  }
  // Move the blow and the keys that hold it.
  const float hit_x = hitter.sample(ti)[X];
  const float frame = 1.f / float(std::max(2, p.frames - 1));
  for (Key& k : hitter.keys)
    if (k.t > ti - 1.5f * frame && k.t < ti + 0.15f && std::fabs(k.p[X] - hit_x) < 1.f) k.p[X] += dx;
  key_at(hitter, ti, [&](Pose& q) { q[X] = hit_x + dx; });
  f.to = Anchor::Spot;
  f.at = {float(where.x), float(where.y)};
}

// Gap between a held weapon and the other figure's body at time t, with the holder moved by dx.
double weapon_gap(const Plan& p, bool actor_holds, float t, float dx) {
  drawing::Stage st = drawing::stage_at(p, t);
  Figure& h = actor_holds ? st.actor : st.target;
  const Figure& s = actor_holds ? st.target : st.actor;
  if (h.pose[Alpha] < 0.5f || s.pose[Alpha] < 0.5f) return 1e9;
  Pose q = h.pose;
  q[X] += dx;
  h = drawing::place(q, h.base_x, h.base_y, h.facing);
  Seg blade{h.hand(0), drawing::prop_tip(h, actor_holds ? p.actor_prop : p.target_prop), 3};
  if (std::hypot(blade.b.x - blade.a.x, blade.b.y - blade.a.y) < 1) return 1e9;
  Seg bs[12];
  int n = body(s, bs);
  double best = 1e9;
  for (int k = 0; k < n; ++k) best = std::min(best, gap(blade, bs[k], nullptr));
  return best;
}

// A weapon stops at the body it meets: in any picture where it would sink in, its holder stands
// back just enough.
void keep_weapons_out(Plan& p) {
  const float last = float(p.frames - 1);
  for (bool actor_holds : {true, false}) {
    Track& tr = actor_holds ? p.actor : p.target;
    for (int i = 0; i < p.frames; ++i) {
      const float t = float(i) / last;
      if (weapon_gap(p, actor_holds, t, 0) >= kTouch - 2) continue;
      float dx = 0;
      while (dx > -400 && weapon_gap(p, actor_holds, t, dx) < kTouch) dx -= 2;
      key_at(tr, t, [&](Pose& q) { q[X] += dx; });
    }
  }
}

}  // namespace

void settle_contacts(Plan& p) {
  if (p.layout != Layout::Stage || p.frames < 2) return;
  const float last = float(p.frames - 1);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < p.fx.size(); ++i) {
    const Fx& f = p.fx[i];
    if ((f.kind == FxKind::Spark || f.kind == FxKind::Slash) && !is_hand(f.to) && f.to != Anchor::Sky && f.to != Anchor::Ahead &&
        f.to != Anchor::Muzzle)
      order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p.fx[a].t0 < p.fx[b].t0; });
  std::vector<bool> settled(p.fx.size(), false);
  for (std::size_t i : order) {
    if (settled[i]) continue;
    Fx& f = p.fx[i];
    const float t0 = f.t0;
    const Anchor before = f.to;
    const float ti = std::ceil(t0 * last - 1e-3f) / last;
    // A hair early, so the picture at ti shows it whatever the rounding.
    f.t1 += ti - t0;
    f.t0 = ti - 1e-4f;
    settle_blow(p, f, ti);
    settled[i] = true;
    // A slash or spark drawn with this one lands where it does.
    for (std::size_t k : order)
      if (!settled[k] && std::fabs(p.fx[k].t0 - t0) < 1e-5f && p.fx[k].to == before) {
        Fx& o = p.fx[k];
        o.t1 += ti - t0;
        o.t0 = ti - 1e-4f;
        o.to = f.to, o.at = f.at;
        settled[k] = true;
      }
  }
  keep_weapons_out(p);
  // Set pieces come up and go down in a puff of dust where they stand.
  if (drawing::rises(p.rig)) {
    for (float t : {p.rig_t0, p.rig_t1 - float(drawing::kRigArrive)}) {
      if (t < -0.01f || t > 1.f) continue;
      drawing::Stage st = drawing::stage_at(p, std::clamp(t, 0.f, 1.f));
      Fx d = fx(FxKind::Dust, std::max(0.f, t - 0.02f), std::min(1.f, t + 0.16f), Anchor::Spot, Anchor::Spot, 0xFFB0A080, 1.6f);
      d.at = {float(st.actor.base_x + st.actor.facing * 60), float(kGroundY)};
      p.fx.push_back(d);
    }
  }
}

}  // namespace vantorel::media::synth::planning

namespace vantorel::media::synth::planning {
namespace {

struct Box {
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
};

Box extent(const drawing::Figure& f, Prop prop) {
  Box b;
  auto add = [&](drawing::P q, double r) {
    b.left = std::min(b.left, q.x - r), b.right = std::max(b.right, q.x + r);
    b.top = std::min(b.top, q.y - r), b.bottom = std::max(b.bottom, q.y + r);
  };
  const auto& j = f.j;
  const double r = kLine * 0.5 * f.pose[Size];
  for (Vec2 v : {j.hip, j.neck, j.elbow[0], j.elbow[1], j.hand[0], j.hand[1], j.knee[0], j.knee[1], j.foot[0], j.foot[1]})
    add(f.world(v), r);
  add(f.head(), j.head_r);
  if (prop != Prop::None) add(drawing::prop_tip(f, prop), 2);
  return b;
}

constexpr double kMargin = 6;

// How far the figure reaches out of the picture: sideways (signed, world x) and over the top.
void overflow(const Plan& p, const drawing::Figure& f, Prop prop, double& side, double& over_top, double& under) {
  Box b = extent(f, prop);
  side = b.left < kMargin ? kMargin - b.left : b.right > 1280 - kMargin ? (1280 - kMargin) - b.right : 0;
  over_top = b.top < kMargin ? kMargin - b.top : 0;
  under = !p.clip_ground && b.bottom > 720 - kMargin ? b.bottom - (720 - kMargin) : 0;
}

}  // namespace

void keep_in_picture(Plan& p, const Ctx& c) {
  if (p.layout != Layout::Stage || p.frames < 2) return;
  // Entrances and exits come in or go out through the edge on purpose.
  if (c.is(Action::AppearanceManhole, Action::AppearancePipe, Action::AppearanceRoom, Action::Entry, Action::HideCloak, Action::HideHole, Action::HideWall, Action::PlatformDownHole, Action::PlatformElevator, Action::PlatformSideHole, Action::PlatformSlidingHole, Action::PlatformUpHole)) return;
  const float last = float(p.frames - 1);
  for (bool actor : {true, false}) {
    Track& tr = actor ? p.actor : p.target;
    const Prop prop = actor ? p.actor_prop : p.target_prop;
    for (int i = 0; i < p.frames; ++i) {
      const float t = float(i) / last;
      drawing::Stage st = drawing::stage_at(p, t);
      drawing::Figure f = actor ? st.actor : st.target;
      if (f.pose[Alpha] < 0.05f) continue;
      double side, top, under;
      overflow(p, f, prop, side, top, under);
      if (side == 0 && top == 0 && under == 0) continue;
      Pose q = f.pose;
      // Sideways: step in. Over the top: fly lower, then bring raised arms forward.
      for (int n = 0; n < 200 && (side != 0 || top > 0 || under > 0); ++n) {
        q[X] += float(side * f.facing);
        if (top > 0 && q[Y] > 0) q[Y] = std::max(0.f, q[Y] - float(top));
        else if (top > 0 || under > 0) {
          for (int sh : {ShA, ShB}) {
            float a = std::fmod(q[sh] - q[Rot], 360.f);
            if (a < 0) a += 360;
            // Arms pointing up come toward forward; arms pointing down come up toward it.
            float to = 100.f;
            q[sh] += a > to && a < 280 ? -4.f : a < to ? 4.f : 0.f;
          }
          if (under > 0) q[Y] += 2;
          if (top > 0 && q[ElA] > 0) q[ElA] = std::max(0.f, q[ElA] - 4.f);
        }
        drawing::Figure g = drawing::place(q, f.base_x, f.base_y, f.facing);
        overflow(p, g, prop, side, top, under);
      }
      key_at(tr, t, [&](Pose& k) { k = q; });
    }
  }
}

}  // namespace vantorel::media::synth::planning
