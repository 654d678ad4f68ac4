#pragma once
// Small drawing helpers every part of a frame uses: colours, easing, noise, points, and the
// figures as placed on the stage for one frame. Inline, since they run many times per frame.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "media/synth/synth_plan.h"

namespace vantorel::media::synth::drawing {

constexpr double kPi = 3.14159265358979;
constexpr double kDeg = kPi / 180.0;
constexpr std::uint32_t kActorInk = 0xFF1E1E1E;
constexpr std::uint32_t kTargetInk = 0xFF27304A;

inline void rgba(cairo_t* cr, std::uint32_t argb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                        ((argb >> 24) & 255) / 255.0 * alpha);
}

inline double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline double ease(double u) { return u * u * (3 - 2 * u); }

// Deterministic noise from integers.
inline double noise(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return double(h & 0xFFFF) / 65535.0;
}

struct P {
  double x = 0, y = 0;
};
inline P lerp(P a, P b, double u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }

inline void line(cairo_t* cr, P a, P b) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
}

// A star path of `points` tips around c.
inline void star(cairo_t* cr, P c, double r_out, double r_in, int points, double turn) {
  for (int i = 0; i < points * 2; ++i) {
    double a = turn + kPi * i / points;
    double r = (i % 2 == 0) ? r_out : r_in;
    if (i == 0) cairo_move_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    else cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// A figure placed on the stage for one frame.
struct Figure {
  Pose pose;
  Joints j;
  double base_x = 0, base_y = 0;  // base_y: height of the base above the ground
  double facing = 1;
  double lift = 0;  // hip height above ground
  P world(Vec2 v) const { return {base_x + facing * (pose[X] + v.x), kGroundY - (lift + v.y)}; }
  P hand(int i) const { return world(j.hand[i]); }
  P head() const { return world(j.head); }
  P chest() const { return world({(j.hip.x + j.neck.x) * 0.55f, (j.hip.y + j.neck.y) * 0.55f}); }
  P feet() const {
    P a = world(j.foot[0]), b = world(j.foot[1]);
    return {(a.x + b.x) / 2, std::max(a.y, b.y)};
  }
  // Forearm direction in world space (radians, cairo orientation).
  double fore(int i) const {
    double a = j.fore_angle[i] * kDeg;
    return std::atan2(std::cos(a), facing * std::sin(a));
  }
};

// The guard bubble around a figure's chest, and the point of it that meets a blow.
constexpr double kGuardR = 210, kGuardLift = 40;
inline P guard_point(const Figure& f) {
  P c = f.chest();
  return {c.x + f.facing * kGuardR, c.y - kGuardLift};
}

// Both figures of a stage frame.
struct Stage {
  Figure actor, target;
  P muzzle;  // where the rig's gun fires from
};

}  // namespace vantorel::media::synth::drawing
