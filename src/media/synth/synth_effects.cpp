// Effects: one drawing function per effect kind, chosen by a switch on the kind.
#include <algorithm>
#include <cmath>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// Where an effect is at this frame: its anchors placed on the stage and how far through it is.
struct FxFrame {
  // Both references are borrowed from the caller of draw_fx, so an FxFrame must not outlive that
  // call.
  const Fx& f;
  const Stage& s;
  P a, b;      // where it starts and ends
  double u;    // 0..1 through the effect
  double dir;  // which way the actor faces
  std::uint32_t seed;
  // Drives pulsing and flicker at a rate per frame, whatever the length of the effect.
  int frame;
};

// Resolves an anchor against the figures as placed for this frame, so an effect follows a moving
// hand or head. A value that matches no case gives the origin.
P anchor(const Stage& s, const Fx& f, Anchor a) {
  switch (a) {
    case Anchor::ActorHand: return s.actor.hand(0);
    case Anchor::ActorBackHand: return s.actor.hand(1);
    case Anchor::ActorHead: {
      P h = s.actor.head();
      // One head radius forward of the centre, which is the front edge of the face.
      return {h.x + s.actor.facing * s.actor.j.head_r, h.y};
    }
    case Anchor::ActorChest: return s.actor.chest();
    case Anchor::ActorFeet: return s.actor.feet();
    case Anchor::TargetHand: return s.target.hand(0);
    case Anchor::TargetHead: return s.target.head();
    case Anchor::TargetChest: return s.target.chest();
    case Anchor::TargetFeet: return s.target.feet();
    case Anchor::Sky: return {s.target.base_x, -60};
    // 1400 units is more than the stage width, so a shot with no target flies out of view: from x
    // = 300 facing right it aims at 1700.
    case Anchor::Ahead: return {s.actor.base_x + s.actor.facing * 1400, s.actor.chest().y};
    case Anchor::ActorGuard: return guard_point(s.actor);
    case Anchor::Spot: return {f.at.x, f.at.y};
    case Anchor::Muzzle: return s.muzzle;
    case Anchor::ActorMouth: {
      P h = s.actor.head();
      // y grows downward, so the mouth sits below the head centre and the eyes, with a minus sign,
      // above it.
      return {h.x + s.actor.facing * s.actor.j.head_r * 0.8, h.y + s.actor.j.head_r * 0.4};
    }
    case Anchor::ActorEyes: {
      P h = s.actor.head();
      return {h.x + s.actor.facing * s.actor.j.head_r * 0.45, h.y - s.actor.j.head_r * 0.15};
    }
  }
  return {};
}

// One jagged bolt from `from` to `to`.
void lightning(cairo_t* cr, P from, P to, std::uint32_t colour, double width, std::uint32_t seed) {
  // Seven segments have six inner corners, each pushed sideways by up to 45 units; both ends stay
  // exact so the bolt still meets its anchors.
  const int n = 7;
  cairo_move_to(cr, from.x, from.y);
  for (int i = 1; i < n; ++i) {
    P q = lerp(from, to, double(i) / n);
    cairo_line_to(cr, q.x + (noise(seed, i) - 0.5) * 90, q.y);
  }
  cairo_line_to(cr, to.x, to.y);
  // The same path is stroked twice: a wide tinted glow first, then a pale core on top.
  rgba(cr, colour, 0.45);
  cairo_set_line_width(cr, width * 2.4);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 0.85);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Impact star at the target point, growing and fading.
void spark(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P b = now.b;
  const double u = now.u;
  // At size 1 the outer radius grows from 40 to 90 while the star turns. The pale inner star fades
  // out fully, the coloured one only down to a fifth.
  double r = (40 + 50 * u) * f.size;
  rgba(cr, f.colour, 1 - u * 0.8);
  star(cr, b, r, r * 0.4, 8, u * 0.8);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 1 - u);
  star(cr, b, r * 0.5, r * 0.2, 8, u * 0.8 + 0.2);
  cairo_fill(cr);
}

// Curved cut mark at the target point.
void slash(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P b = now.b;
  const double u = now.u;
  const double dir = now.dir;
  // This shift is not undone here; the save and restore in draw_fx keep it from reaching the next
  // effect.
  cairo_translate(cr, b.x, b.y);
  rgba(cr, f.colour, 1 - u);
  double r = 110 * f.size;
  cairo_set_line_width(cr, 16 * (1 - u) + 3);
  // The sweep opens from 1.2 to 2 radians as the stroke thins from 19 to 3, so the cut seems to
  // race along its curve.
  cairo_arc(cr, -dir * 40, 20, r, -kPi / 2 - 0.6, -kPi / 2 + 0.6 + u * 0.8);
  cairo_stroke(cr);
}

// Projectiles flying from the start point to the target point, on an arc when thrown.
void shots(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P a = now.a;
  const P b = now.b;
  const double u = now.u;
  const std::uint32_t seed = now.seed;
  double ang = std::atan2(b.y - a.y, b.x - a.x);
  for (int i = 0; i < f.count; ++i) {
    // Shots leave one after another and each flies for half the span (all of it when alone).
    double lead = f.count > 1 ? 0.5 * i / (f.count - 1) : 0;
    double w = f.count > 1 ? 0.5 : 1.0;
    // Progress of this one shot. With three shots the leads are 0, 0.25 and 0.5, so at u = 0.4
    // they are at 0.8, 0.3 and -0.2, and the third is not drawn yet.
    double v = (u - lead) / w;
    if (v < 0 || v > 1) continue;
    P q = lerp(a, b, v);
    double spread = f.count > 1 && f.shape == Shape::Bullet ? (noise(seed, i) - 0.5) * 40 : 0;
    // The parabola is zero at both ends and lifts the shot by exactly f.arc halfway. Bullet spread
    // stays constant along the flight because its noise depends on the shot, not the frame.
    q.y += spread - f.arc * 4 * v * (1 - v);
    double slope = ang;
    // This is the derivative of the curved path, so a thrown object points along its flight:
    // tilted upward early, along the straight line at v = 0.5, downward late.
    if (f.arc > 0) slope = std::atan2((b.y - a.y) - f.arc * 4 * (1 - 2 * v), b.x - a.x);
    projectile(cr, f.shape, q, slope, f.size, f.colour);
  }
}

// A thick ray growing from the start point. A dark "beam" is a stretched arm: it ends in a fist.
void beam(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P a = now.a;
  const P b = now.b;
  const double u = now.u;
  // Full length is reached at 35% of the effect, and fading starts at 80%.
  double grow = ease(clamp01(u / 0.35));
  double fade = 1 - clamp01((u - 0.8) / 0.2);
  P e = lerp(a, b, grow);
  double w = 50 * f.size;
  rgba(cr, f.colour, 0.35 * fade);
  cairo_set_line_width(cr, w * 1.8);
  line(cr, a, e);
  cairo_stroke(cr);
  rgba(cr, f.colour, 0.9 * fade);
  cairo_set_line_width(cr, w);
  line(cr, a, e);
  cairo_stroke(cr);
  // The test is for this exact colour. Any other shade, however dark, gets the white core instead
  // of the fist.
  if (f.colour != 0xFF202020) {
    cairo_set_source_rgba(cr, 1, 1, 1, fade);
    cairo_set_line_width(cr, w * 0.35);
    line(cr, a, e);
    cairo_stroke(cr);
  } else {
    cairo_arc(cr, e.x, e.y, w * 0.9, 0, 2 * kPi);
    rgba(cr, f.colour, fade);
    cairo_fill(cr);
  }
}

// Glow around the figure the effect names, drawn behind the figures.
void aura(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const Stage& s = now.s;
  const double u = now.u;
  const int frame = now.frame;
  // Only the actor's chest or head selects the actor; any other f.to puts the glow around the
  // target.
  const Figure& fig = f.to == Anchor::ActorChest || f.to == Anchor::ActorHead ? s.actor : s.target;
  P c = fig.chest();
  // The radius swings by 8%, with one pulse about every five frames.
  double pulse = 1 + 0.08 * std::sin(frame * 1.3);
  double r = 190 * f.size * pulse * fig.pose[Size];
  double fade = std::min(clamp01(u / 0.15), 1 - clamp01((u - 0.85) / 0.15));
  rgba(cr, f.colour, 0.28 * fade);
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y - 20);
  cairo_scale(cr, 0.7, 1.1);
  star(cr, {0, 0}, r, r * 0.8, 14, frame * 0.2);
  // Cairo keeps path points already transformed, so the scale can be dropped before the fill
  // without changing the shape.
  cairo_restore(cr);
  cairo_fill(cr);
  rgba(cr, f.colour, 0.35 * fade);
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y - 20);
  cairo_scale(cr, 0.55, 0.9);
  cairo_arc(cr, 0, 0, r * 0.8, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
}

// Cone of fire (or water) puffs reaching from the start point toward the target.
void flame(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P a = now.a;
  const P b = now.b;
  const double u = now.u;
  const std::uint32_t seed = now.seed;
  const int frame = now.frame;
  double reach_u = ease(clamp01(u / 0.3));
  double fade = 1 - clamp01((u - 0.85) / 0.15);
  P e = lerp(a, b, reach_u);
  for (int i = 0; i < 12; ++i) {
    // Twelve evenly spaced puffs advance 7% of the reach per frame and wrap back to the nozzle.
    // Puff 6 at frame 10 is at 0.5 + 0.7 = 1.2, which becomes 0.2.
    double v = std::fmod(i / 12.0 + frame * 0.07, 1.0);
    P q = lerp(a, e, v);
    // The frame is part of the seed, so puffs shake anew each frame, more strongly with distance:
    // none at the nozzle, up to 20 units either way near the tip.
    q.y += (noise(seed + frame, i) - 0.5) * 40 * v;
    double r = (12 + 50 * v) * f.size;
    rgba(cr, f.colour, 0.75 * fade * (1 - 0.5 * v));
    cairo_arc(cr, q.x, q.y, r, 0, 2 * kPi);
    cairo_fill(cr);
    // The hot core shows near the nozzle only; farther out it would be too faint to see.
    if (f.colour == 0xFFFF6010 && v < 0.6) {
      // Only the exact fire orange tested above gets a core, so water and other colours stay
      // plain.
      cairo_set_source_rgba(cr, 1, 0.9, 0.3, 0.7 * fade * (1 - v));
      cairo_arc(cr, q.x, q.y, r * 0.5, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
}

// Lightning from the sky, flickering on and off.
void bolts(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P b = now.b;
  const double u = now.u;
  const std::uint32_t seed = now.seed;
  const int frame = now.frame;
  for (int k = 0; k < f.count; ++k) {
    // A cycle runs from 0 to 2 and the bolt is lit up to 1.2, about 60% of the time. Neighbours
    // are half a cycle apart: with two bolts at u = 0.35, the first is at 1.4 and dark, the second
    // at 0.4 and lit.
    double on = std::fmod(u * f.count * 2 + k, 2.0);
    if (on > 1.2) continue;
    P top{b.x + (noise(seed, 50 + k) - 0.5) * 160, -20};
    // Integer division holds a jagged shape for three frames before it changes; k * 7 gives
    // simultaneous bolts different shapes.
    lightning(cr, top, b, f.colour, 14 * f.size, seed + k * 7 + frame / 3);
  }
}

// A water wave rolling along the ground toward the target.
void wave(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P a = now.a;
  const P b = now.b;
  const double u = now.u;
  const double dir = now.dir;
  P q = lerp(a, b, ease(u));
  // At size 1 the crest starts near 47 units, peaks at 160 around u = 0.42 and sinks to about 52,
  // so the wave never appears or ends completely flat.
  double h = 160 * f.size * std::sin(clamp01(u * 1.2) * kPi * 0.8 + 0.3);
  rgba(cr, f.colour, 0.75);
  cairo_move_to(cr, q.x - dir * 220, kGroundY);
  // Offsets are multiplied by dir so the crest leans the way the actor faces, with a long back and
  // a steep front.
  cairo_curve_to(cr, q.x - dir * 100, kGroundY - h * 0.6, q.x - dir * 40, kGroundY - h, q.x + dir * 30, kGroundY - h * 0.9);
  cairo_curve_to(cr, q.x + dir * 60, kGroundY - h * 0.7, q.x + dir * 20, kGroundY - h * 0.5, q.x + dir * 70, kGroundY);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 6);
  cairo_arc(cr, q.x + dir * 10, kGroundY - h * 0.75, 26, 0, kPi * 1.2);
  cairo_stroke(cr);
}

// A magic wall rising in front of the actor.
void barrier(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const Stage& s = now.s;
  const double u = now.u;
  const double dir = now.dir;
  // The wall stands at a fixed distance from the actor and ignores the effect's anchors.
  double x = s.actor.base_x + dir * 170;
  double grow = ease(clamp01(u / 0.25));
  rgba(cr, f.colour, 0.35);
  cairo_rectangle(cr, x - 22, kGroundY - 380 * grow, 44, 380 * grow);
  cairo_fill_preserve(cr);
  rgba(cr, f.colour, 0.9);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    // The three slanted marks sit at 20%, 50% and 80% of the current height, so they climb with
    // the wall as it grows.
    double y = kGroundY - 380 * grow * (0.2 + 0.3 * i);
    cairo_move_to(cr, x - 15, y);
    cairo_line_to(cr, x + 15, y - 30);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// Rising sparkles (healing, power).
void sparkles(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P b = now.b;
  const double u = now.u;
  const std::uint32_t seed = now.seed;
  for (int i = 0; i < 9; ++i) {
    // Noise gives each star its own starting phase, and each makes one and a half climbs during
    // the effect. The opacity 1 - v is near zero at the top, which hides the jump back to the
    // bottom.
    double v = std::fmod(noise(seed, i) + u * 1.5, 1.0);
    P q{b.x + (noise(seed, i + 20) - 0.5) * 220 * f.size, b.y + 80 - v * 260 * f.size};
    rgba(cr, f.colour, 1 - v);
    star(cr, q, 18 * f.size, 5 * f.size, 4, 0);
    cairo_fill(cr);
  }
}

// Speed lines behind the start point.
void speed_lines(cairo_t* cr, const FxFrame& now) {
  const P a = now.a;
  const double u = now.u;
  const double dir = now.dir;
  const std::uint32_t seed = now.seed;
  cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 0.7 * (1 - u));
  cairo_set_line_width(cr, 5);
  for (int i = 0; i < 5; ++i) {
    double y = a.y - 110 + i * 55;
    // The noise does not use the frame, so lines keep their gaps and lengths while they fade.
    // Multiplying by dir puts them behind the actor's direction of travel.
    double x0 = a.x - dir * (70 + noise(seed, i) * 40);
    line(cr, {x0, y}, {x0 - dir * (120 + 60 * noise(seed, i + 9)), y});
  }
  cairo_stroke(cr);
}

// Guard bubble with a bright arc on the side the blow comes from.
void shield(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P b = now.b;
  const double u = now.u;
  const double dir = now.dir;
  const P c = b;
  double fade = 1 - clamp01((u - 0.7) / 0.3);
  rgba(cr, f.colour, 0.3 * fade);
  // Uses the same lift and radius as guard_point. When the effect ends at the actor's chest, the
  // ActorGuard anchor therefore lies exactly on this rim, and the two must change together.
  cairo_arc(cr, c.x, c.y - kGuardLift, kGuardR, 0, 2 * kPi);
  cairo_fill(cr);
  rgba(cr, f.colour, 0.9 * fade);
  cairo_set_line_width(cr, 10);
  // Angle of the side the actor faces; the bright arc covers 0.9 radians either way, about 103
  // degrees in all.
  double m = dir > 0 ? 0 : kPi;
  cairo_arc(cr, c.x, c.y - kGuardLift, kGuardR, m - 0.9, m + 0.9);
  cairo_stroke(cr);
}

// Grey puffs at the target point, or drifting toward it.
void smoke(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P a = now.a;
  const P b = now.b;
  const double u = now.u;
  const std::uint32_t seed = now.seed;
  for (int i = 0; i < 7; ++i) {
    // Each puff trails the one before by 0.03. The first arrives at u = 0.83 and the seventh at
    // about 0.98, so all finish within the effect.
    double v = clamp01(u * 1.2 - i * 0.03);
    // With equal anchors the cloud stays in place, but v still makes it grow and rise.
    P q = f.from == f.to ? b : lerp(a, b, v);
    double ang = i * 0.9 + seed;
    double r = (50 + 60 * v) * f.size;
    rgba(cr, f.colour, 0.6 * (1 - u * 0.8));
    cairo_arc(cr, q.x + std::cos(ang) * r * 0.8, q.y + std::sin(ang) * r * 0.5 - v * 30, r * 0.7, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// Time stop: a clock over the stage and a rim around it.
void clock_face(cairo_t* cr, const FxFrame& now) {
  const double u = now.u;
  double fade = std::min(clamp01(u / 0.1), 1 - clamp01((u - 0.9) / 0.1));
  // The clock has a fixed place on the stage; the effect's anchors play no part.
  P c{kCentreX, 130};
  cairo_set_source_rgba(cr, 0.35, 0.35, 0.6, fade);
  cairo_set_line_width(cr, 10);
  cairo_arc(cr, c.x, c.y, 80, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 8);
  line(cr, c, {c.x, c.y - 55});
  line(cr, c, {c.x + 40, c.y + 10});
  cairo_stroke(cr);
  // Grey rim lines at the stage edges say "frozen time" without greying the ground.
  cairo_set_source_rgba(cr, 0.4, 0.4, 0.6, 0.6 * fade);
  cairo_set_line_width(cr, 14);
  cairo_rectangle(cr, 10, 10, 1260, 700);
  cairo_stroke(cr);
}

// Spinning funnel moving along the ground toward the target.
void tornado(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P a = now.a;
  const P b = now.b;
  const double u = now.u;
  const int frame = now.frame;
  P q = lerp(a, b, ease(u));
  // Anchors may be at chest or hand height, so the funnel is pinned to the ground and only x
  // travels.
  q.y = kGroundY;
  rgba(cr, f.colour, 0.8);
  cairo_set_line_width(cr, 7);
  for (int i = 0; i < 6; ++i) {
    double y = q.y - 30 - i * 50 * f.size;
    double w = (30 + i * 22) * f.size;
    // Each ring is one radian ahead of the ring below, so the sway runs along the funnel instead
    // of moving it as a block.
    double off = std::sin(frame * 0.6 + i) * 15;
    cairo_save(cr);
    cairo_translate(cr, q.x + off, y);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, w, 0, 2 * kPi);
    // Restoring before the stroke matters: the ellipse stays squashed, but the pen does not, so
    // the line keeps an even width.
    cairo_restore(cr);
    cairo_stroke(cr);
  }
}

// Dust puffs kicked up at the feet of the target point.
void dust(cairo_t* cr, const FxFrame& now) {
  const Fx& f = now.f;
  const P b = now.b;
  const double u = now.u;
  for (int i = 0; i < 6; ++i) {
    double side = i % 2 ? 1 : -1;
    double r = (16 + 30 * u) * f.size;
    cairo_set_source_rgba(cr, 0.7, 0.63, 0.5, 0.7 * (1 - u));
    // i / 2 is integer division, so puffs form left and right pairs with speeds 1, 2 and 3. At u =
    // 1 the pairs are 120, 210 and 300 units from the anchor.
    cairo_arc(cr, b.x + side * (30 + 90 * u * (1 + i / 2)), kGroundY - r * 0.8 - i * 4, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// Small signs that float up over one head, or two when the effect names two.
using Sign = void (*)(cairo_t* cr, const Fx& f, P base, P q, int i, double v);

// Later letters are larger, with half-widths of 16, 26 and 36 for the three that signs requests.
void zzz_sign(cairo_t* cr, const Fx&, P, P q, int i, double) {
  cairo_set_line_width(cr, 7);
  double z = 16 + 10 * i;
  cairo_move_to(cr, q.x - z, q.y - z);
  cairo_line_to(cr, q.x + z, q.y - z);
  cairo_line_to(cr, q.x - z, q.y + z);
  cairo_line_to(cr, q.x + z, q.y + z);
  cairo_stroke(cr);
}

// The added 6 keeps small hearts visible: the radius is 22 at size 1 and 14 at size 0.5.
void heart_sign(cairo_t* cr, const Fx& f, P, P q, int, double) {
  double r = 16 * f.size + 6;
  cairo_move_to(cr, q.x, q.y + r);
  cairo_curve_to(cr, q.x - 2.2 * r, q.y - 0.4 * r, q.x - 0.8 * r, q.y - 1.6 * r, q.x, q.y - 0.5 * r);
  cairo_curve_to(cr, q.x + 0.8 * r, q.y - 1.6 * r, q.x + 2.2 * r, q.y - 0.4 * r, q.x, q.y + r);
  cairo_fill(cr);
}

void note_sign(cairo_t* cr, const Fx&, P, P q, int, double) {
  cairo_arc(cr, q.x, q.y, 12, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_line_width(cr, 5);
  line(cr, {q.x + 10, q.y}, {q.x + 10, q.y - 45});
  line(cr, {q.x + 10, q.y - 45}, {q.x + 28, q.y - 35});
  cairo_stroke(cr);
}

// Sweat runs down beside the head instead of floating up.
void sweat_sign(cairo_t* cr, const Fx&, P base, P, int i, double v) {
  // Works from base and ignores the floating point q: the first drop is right of the head, the
  // other left, and both slide down 60 units.
  P d{base.x + (i == 0 ? 50 : -50), base.y - 30 + v * 60};
  cairo_move_to(cr, d.x, d.y - 22);
  cairo_curve_to(cr, d.x + 14, d.y, d.x + 12, d.y + 12, d.x, d.y + 12);
  cairo_curve_to(cr, d.x - 12, d.y + 12, d.x - 14, d.y, d.x, d.y - 22);
  cairo_fill(cr);
}

// Runs the shared motion and sets the fading colour before each callback, so the sign functions
// only build and paint their shape. Every copy loops twice, evenly staggered: three copies at u =
// 0.25 are at 0.5, 0.83 and 0.17.
void signs(cairo_t* cr, const FxFrame& now, int n, Sign sign) {
  const Fx& f = now.f;
  // Different anchors mean two heads; equal ones are drawn once so signs do not double up.
  for (int k = 0; k < (f.from != f.to ? 2 : 1); ++k) {
    P base = k == 0 ? now.a : now.b;
    for (int i = 0; i < n; ++i) {
      double v = std::fmod(now.u * 2 + i / double(n), 1.0);
      P q{base.x + (i - 1) * 40 + 30, base.y - 60 - v * 120};
      rgba(cr, f.colour, 1 - v);
      sign(cr, f, base, q, i, v);
    }
  }
}

}  // namespace

// The burst reaches full radius, 200 at size 1, by u = 0.625 and starts fading at 0.5. Three
// layers are painted from large to small, so the pale centre stays on top.
void blast(cairo_t* cr, P c, double u, double size, std::uint32_t seed, std::uint32_t tint) {
  double r = (60 + 140 * ease(clamp01(u * 1.6))) * size;
  double fade = 1 - clamp01((u - 0.5) / 0.5);
  // Fire burns orange and yellow; other elements (dark magic, energy) burst in their own colour.
  const double tr = ((tint >> 16) & 255) / 255.0, tg = ((tint >> 8) & 255) / 255.0, tb = (tint & 255) / 255.0;
  // Strong red with little blue counts as fire, which includes the default tint. Other tints use
  // their own colour outside and a mix halfway to white inside.
  const bool fire = tr > 0.8 && tb < 0.4;
  if (fire) cairo_set_source_rgba(cr, 1.0, 0.55, 0.1, 0.85 * fade);
  else cairo_set_source_rgba(cr, tr, tg, tb, 0.85 * fade);
  star(cr, c, r, r * 0.62, 11, seed * 0.37);
  cairo_fill(cr);
  if (fire) cairo_set_source_rgba(cr, 1.0, 0.85, 0.2, 0.95 * fade);
  else cairo_set_source_rgba(cr, 0.5 + tr * 0.5, 0.5 + tg * 0.5, 0.5 + tb * 0.5, 0.95 * fade);
  star(cr, c, r * 0.68, r * 0.42, 9, seed * 0.11 + 0.3);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.85, fade);
  cairo_arc(cr, c.x, c.y, r * 0.3, 0, 2 * kPi);
  cairo_fill(cr);
  // Grey smoke joins after 30% and drifts upward, painted over the flash; the seed turns the ring
  // of puffs so blasts differ.
  if (u > 0.3) {
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.5 * (1 - clamp01((u - 0.6) / 0.4)));
    for (int i = 0; i < 5; ++i) {
      double a = i * 1.3 + seed;
      cairo_arc(cr, c.x + std::cos(a) * r * 0.8, c.y + std::sin(a) * r * 0.5 - u * 60, r * 0.28, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
}

void draw_fx(cairo_t* cr, const Fx& f, const Stage& s, double t, std::uint32_t seed, int frame) {
  // The small slack keeps an effect on its final frame when rounding puts t just past t1, so u can
  // exceed 1 by a trace.
  if (t < f.t0 || t > f.t1 + 0.0001) return;
  // An effect with no duration is shown finished, which also avoids dividing by zero.
  double u = f.t1 > f.t0 ? (t - f.t0) / (f.t1 - f.t0) : 1;
  // The direction is the actor's even for effects on the target.
  const FxFrame now{f, s, anchor(s, f, f.from), anchor(s, f, f.to), u, s.actor.facing, seed, frame};
  // Effects change transforms, colours and line widths freely; the matching restore stops these
  // from leaking into later drawing.
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (f.kind) {
    case FxKind::Spark: spark(cr, now); break;
    case FxKind::Shot: shots(cr, now); break;
    case FxKind::Beam: beam(cr, now); break;
    case FxKind::Blast: blast(cr, now.b, u, f.size, seed, f.colour); break;
    case FxKind::Aura: aura(cr, now); break;
    case FxKind::Flame: flame(cr, now); break;
    case FxKind::Bolt: bolts(cr, now); break;
    case FxKind::Wave: wave(cr, now); break;
    case FxKind::Barrier: barrier(cr, now); break;
    case FxKind::Sparkles: sparkles(cr, now); break;
    case FxKind::Speed: speed_lines(cr, now); break;
    case FxKind::Shield: shield(cr, now); break;
    case FxKind::Smoke: smoke(cr, now); break;
    case FxKind::Clock: clock_face(cr, now); break;
    case FxKind::Tornado: tornado(cr, now); break;
    case FxKind::Zzz: signs(cr, now, 3, zzz_sign); break;
    case FxKind::Hearts: signs(cr, now, 3, heart_sign); break;
    case FxKind::Notes: signs(cr, now, 3, note_sign); break;
    case FxKind::Slash: slash(cr, now); break;
    case FxKind::Sweat: signs(cr, now, 2, sweat_sign); break;
    case FxKind::Dust: dust(cr, now); break;
  }
  cairo_restore(cr);
}

}  // namespace vantorel::media::synth::drawing
