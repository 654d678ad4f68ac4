#include "media/synth/synth_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantorel::media::synth {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDeg = kPi / 180.0;
constexpr std::uint32_t kActorInk = 0xFF1E1E1E;
constexpr std::uint32_t kTargetInk = 0xFF27304A;

void rgba(cairo_t* cr, std::uint32_t argb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                        ((argb >> 24) & 255) / 255.0 * alpha);
}

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
double ease(double u) { return u * u * (3 - 2 * u); }

// Deterministic noise from integers.
double noise(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return double(h & 0xFFFF) / 65535.0;
}

struct P {
  double x = 0, y = 0;
};
P lerp(P a, P b, double u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }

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

Figure place(const Pose& pose, double base_x, double base_y, double facing) {
  Figure f;
  f.pose = pose;
  f.j = solve(pose);
  f.base_x = base_x;
  f.base_y = base_y;
  f.facing = facing;
  f.lift = -f.j.lowest + pose[Y] + base_y;
  return f;
}

void line(cairo_t* cr, P a, P b) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
}

void draw_figure(cairo_t* cr, const Figure& f, std::uint32_t ink) {
  const Pose& p = f.pose;
  const double alpha = clamp01(p[Alpha]);
  if (alpha <= 0.01) return;
  const double s = p[Size];
  const Joints& j = f.j;
  rgba(cr, ink, alpha);
  cairo_set_line_width(cr, kLine * s);
  // Limbs and torso in one stroke.
  P hip = f.world(j.hip), neck = f.world(j.neck);
  line(cr, hip, neck);
  for (int i = 0; i < 2; ++i) {
    P sh = f.world({j.neck.x - (j.neck.x - j.hip.x) * 0.07f, j.neck.y - (j.neck.y - j.hip.y) * 0.07f});
    if (i == 0 && p[ArmBig] > 0.01f) continue;
    cairo_move_to(cr, sh.x, sh.y);
    P e = f.world(j.elbow[i]), h = f.world(j.hand[i]);
    cairo_line_to(cr, e.x, e.y);
    cairo_line_to(cr, h.x, h.y);
    P k = f.world(j.knee[i]), ft = f.world(j.foot[i]);
    cairo_move_to(cr, hip.x, hip.y);
    cairo_line_to(cr, k.x, k.y);
    cairo_line_to(cr, ft.x, ft.y);
  }
  cairo_stroke(cr);
  if (p[ArmBig] > 0.01f) {
    P sh = f.world({j.neck.x - (j.neck.x - j.hip.x) * 0.07f, j.neck.y - (j.neck.y - j.hip.y) * 0.07f});
    P e = f.world(j.elbow[0]), h = f.world(j.hand[0]);
    cairo_set_line_width(cr, kLine * s * (1 + 1.6 * p[ArmBig]));
    cairo_move_to(cr, sh.x, sh.y);
    cairo_line_to(cr, e.x, e.y);
    cairo_line_to(cr, h.x, h.y);
    cairo_stroke(cr);
    cairo_arc(cr, h.x, h.y, kLine * s * (0.9 + 1.2 * p[ArmBig]), 0, 2 * kPi);
    cairo_fill(cr);
  }
  if (p[Fat] > 0.01f) {
    P c = lerp(hip, neck, 0.45);
    double rx = (30 + 70 * p[Fat]) * s, ry = kTorso * s * 0.45;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, std::atan2(neck.y - hip.y, neck.x - hip.x) + kPi / 2);
    cairo_scale(cr, rx / ry, 1);
    cairo_arc(cr, 0, 0, ry, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  P hd = f.head();
  cairo_arc(cr, hd.x, hd.y, j.head_r, 0, 2 * kPi);
  cairo_fill(cr);
  if (p[Cat] > 0.01f) {
    double r = j.head_r, c = p[Cat];
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, hd.x + side * r * 0.9, hd.y - r * 0.3);
      cairo_line_to(cr, hd.x + side * r * 0.75, hd.y - r * (0.9 + 0.7 * c));
      cairo_line_to(cr, hd.x + side * r * 0.15, hd.y - r * 0.85);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_set_line_width(cr, kLine * 0.6 * s);
    cairo_move_to(cr, hip.x, hip.y);
    cairo_curve_to(cr, hip.x - f.facing * 60 * c, hip.y, hip.x - f.facing * 90 * c, hip.y - 40 * c, hip.x - f.facing * 70 * c,
                   hip.y - 100 * c);
    cairo_stroke(cr);
  }
  // A small eye shows which way the figure faces.
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_arc(cr, hd.x + f.facing * j.head_r * 0.45, hd.y - j.head_r * 0.15, j.head_r * 0.16, 0, 2 * kPi);
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------
// Props held in the front hand, drawn along the forearm.

void draw_prop(cairo_t* cr, const Figure& f, Prop prop, std::uint32_t ink) {
  if (prop == Prop::None || f.pose[Alpha] < 0.05f) return;
  P h = f.hand(0);
  cairo_save(cr);
  cairo_translate(cr, h.x, h.y);
  cairo_rotate(cr, f.fore(0));
  cairo_scale(cr, f.pose[Size], f.pose[Size] * f.facing);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto metal = [&] { cairo_set_source_rgb(cr, 0.55, 0.6, 0.68); };
  auto dark = [&] { rgba(cr, ink); };
  auto rect = [&](double x, double y, double w, double hh) { cairo_rectangle(cr, x, y, w, hh); };
  switch (prop) {
    case Prop::Sword:
    case Prop::BigSword:
    case Prop::Dagger: {
      double len = prop == Prop::BigSword ? 230 : prop == Prop::Dagger ? 70 : 170;
      double wid = prop == Prop::BigSword ? 30 : 16;
      cairo_rotate(cr, -0.35);
      metal();
      cairo_move_to(cr, 14, -wid / 2);
      cairo_line_to(cr, 14 + len, -wid / 4);
      cairo_line_to(cr, 14 + len + 18, 0);
      cairo_line_to(cr, 14 + len, wid / 4);
      cairo_line_to(cr, 14, wid / 2);
      cairo_close_path(cr);
      cairo_fill_preserve(cr);
      dark();
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      rect(8, -wid, 10, wid * 2);
      cairo_fill(cr);
      cairo_set_line_width(cr, 12);
      line(cr, {-14, 0}, {8, 0});
      cairo_stroke(cr);
      break;
    }
    case Prop::Axe:
    case Prop::Hammer: {
      cairo_rotate(cr, -0.3);
      cairo_set_source_rgb(cr, 0.5, 0.33, 0.18);
      cairo_set_line_width(cr, 12);
      line(cr, {-20, 0}, {150, 0});
      cairo_stroke(cr);
      if (prop == Prop::Hammer) {
        metal();
        rect(130, -45, 60, 90);
        cairo_fill_preserve(cr);
        dark();
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
      } else {
        metal();
        cairo_move_to(cr, 120, 0);
        cairo_line_to(cr, 160, -10);
        cairo_curve_to(cr, 190, -40, 190, -70, 150, -80);
        cairo_line_to(cr, 130, -10);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        dark();
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
      }
      break;
    }
    case Prop::Stick:
      cairo_set_source_rgb(cr, 0.5, 0.33, 0.18);
      cairo_set_line_width(cr, 12);
      line(cr, {-110, 0}, {170, 0});
      cairo_stroke(cr);
      break;
    case Prop::Whip:
      cairo_set_source_rgb(cr, 0.4, 0.25, 0.12);
      cairo_set_line_width(cr, 8);
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, 120, -50, 200, 60, 330, 10);
      cairo_stroke(cr);
      break;
    case Prop::Slipper:
      cairo_rotate(cr, -0.4);
      cairo_set_source_rgb(cr, 0.95, 0.45, 0.6);
      cairo_save(cr);
      cairo_translate(cr, 55, 0);
      cairo_scale(cr, 2.2, 1);
      cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_fill(cr);
      break;
    case Prop::Tub:
      cairo_set_source_rgb(cr, 0.75, 0.76, 0.8);
      cairo_move_to(cr, 10, -60);
      cairo_line_to(cr, 70, -45);
      cairo_line_to(cr, 70, 45);
      cairo_line_to(cr, 10, 60);
      cairo_close_path(cr);
      cairo_fill_preserve(cr);
      dark();
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
    case Prop::Bow:
      cairo_set_source_rgb(cr, 0.5, 0.33, 0.18);
      cairo_set_line_width(cr, 9);
      cairo_arc(cr, -30, 0, 90, -1.1, 1.1);
      cairo_stroke(cr);
      dark();
      cairo_set_line_width(cr, 2);
      line(cr, {-30 + 90 * std::cos(-1.1), 90 * std::sin(-1.1)}, {-30 + 90 * std::cos(1.1), 90 * std::sin(1.1)});
      cairo_stroke(cr);
      break;
    case Prop::Pistol:
      dark();
      rect(-6, -14, 56, 16);
      rect(-6, -6, 16, 34);
      cairo_fill(cr);
      break;
    case Prop::Rifle:
      dark();
      rect(-50, -16, 200, 18);
      rect(-70, -12, 30, 30);
      rect(20, 0, 16, 30);
      cairo_fill(cr);
      break;
    case Prop::Bazooka:
      cairo_set_source_rgb(cr, 0.25, 0.35, 0.22);
      rect(-90, -40, 220, 34);
      cairo_fill(cr);
      dark();
      rect(-4, -10, 14, 30);
      cairo_fill(cr);
      break;
    case Prop::Launcher:
      cairo_set_source_rgb(cr, 0.25, 0.35, 0.22);
      rect(-40, -24, 150, 28);
      cairo_fill(cr);
      dark();
      rect(-60, -16, 30, 26);
      rect(10, 0, 14, 26);
      cairo_fill(cr);
      break;
    case Prop::Flamer:
      cairo_set_source_rgb(cr, 0.7, 0.2, 0.1);
      rect(-50, -18, 160, 20);
      cairo_fill(cr);
      dark();
      rect(-10, 0, 14, 26);
      cairo_fill(cr);
      break;
    case Prop::Spray:
      cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
      rect(-10, -40, 30, 60);
      cairo_fill(cr);
      dark();
      rect(0, -52, 14, 12);
      cairo_fill(cr);
      break;
    case Prop::Ball:
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_arc(cr, 24, 0, 22, 0, 2 * kPi);
      cairo_fill_preserve(cr);
      dark();
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      break;
    case Prop::Grenade:
      cairo_set_source_rgb(cr, 0.3, 0.4, 0.25);
      cairo_arc(cr, 22, 0, 20, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Prop::Knife:
      metal();
      rect(10, -4, 60, 8);
      cairo_fill(cr);
      break;
    case Prop::Cup:
      cairo_set_source_rgb(cr, 1.0, 0.6, 0.1);
      rect(6, -30, 34, 50);
      cairo_fill(cr);
      break;
    case Prop::Burger:
      cairo_set_source_rgb(cr, 0.85, 0.55, 0.2);
      cairo_arc(cr, 30, -4, 28, kPi, 2 * kPi);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.45, 0.25, 0.1);
      rect(2, -4, 56, 10);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.85, 0.55, 0.2);
      rect(2, 6, 56, 10);
      cairo_fill(cr);
      break;
    case Prop::Herb:
      cairo_set_source_rgb(cr, 0.2, 0.65, 0.25);
      for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 20, 0);
        cairo_rotate(cr, -0.6 + 0.6 * i);
        cairo_scale(cr, 2.4, 1);
        cairo_arc(cr, 10, 0, 10, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_fill(cr);
      }
      break;
    case Prop::None:
      break;
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Rigs: vehicles, guns on stands and set pieces beside the actor.

void draw_rig(cairo_t* cr, const Plan& plan, const Figure& a, double t, bool front) {
  if (plan.rig == Rig::None) return;
  double in = clamp01((t - plan.rig_t0) / 0.08) * clamp01((plan.rig_t1 - t) / 0.08);
  if (in <= 0) return;
  const double f = a.facing;
  const double x = a.base_x, g = kGroundY;
  cairo_save(cr);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto ink = [&] { cairo_set_source_rgba(cr, 0.12, 0.12, 0.12, in); };
  auto fill_stroke = [&](double r, double gg, double b) {
    cairo_set_source_rgba(cr, r, gg, b, in);
    cairo_fill_preserve(cr);
    ink();
    cairo_stroke(cr);
  };
  double bob = std::sin(t * 20) * 4;
  switch (plan.rig) {
    case Rig::Tank:
      if (!front) break;
      cairo_rectangle(cr, x - 150, g - 90, 300, 60);
      fill_stroke(0.35, 0.45, 0.3);
      cairo_rectangle(cr, x - 70, g - 150, 130, 60);
      fill_stroke(0.35, 0.45, 0.3);
      cairo_rectangle(cr, f > 0 ? x + 60 : x - 250, g - 132, 190, 22);
      fill_stroke(0.3, 0.38, 0.26);
      for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, x - 120 + i * 60, g - 22, 22, 0, 2 * kPi);
        fill_stroke(0.25, 0.25, 0.25);
      }
      break;
    case Rig::Buggy:
    case Rig::Truck: {
      if (!front) break;
      double dx = plan.rig == Rig::Buggy ? std::sin(t * kPi) * 300 * f : 0;
      double w = plan.rig == Rig::Truck ? 340 : 220;
      cairo_rectangle(cr, x + dx - w / 2, g - 120, w, 70);
      fill_stroke(plan.rig == Rig::Truck ? 0.45 : 0.9, plan.rig == Rig::Truck ? 0.5 : 0.6, 0.3);
      cairo_rectangle(cr, x + dx + f * w * 0.15 - 40, g - 180, 80, 60);
      fill_stroke(0.7, 0.85, 0.95);
      for (int i = -1; i <= 1; i += 2) {
        cairo_arc(cr, x + dx + i * w * 0.33, g - 40, 38, 0, 2 * kPi);
        fill_stroke(0.2, 0.2, 0.2);
      }
      break;
    }
    case Rig::Helicopter: {
      if (!front) break;
      double y = 200 + bob;
      cairo_save(cr);
      cairo_translate(cr, x + f * 60, y);
      cairo_scale(cr, 1.6, 1);
      cairo_arc(cr, 0, 0, 60, 0, 2 * kPi);
      cairo_restore(cr);
      fill_stroke(0.3, 0.4, 0.3);
      cairo_rectangle(cr, x - f * 220 - (f < 0 ? 0 : 0), y - 10, f * 160, 20);
      fill_stroke(0.3, 0.4, 0.3);
      double blade = 170 * std::cos(t * 60);
      ink();
      cairo_set_line_width(cr, 8);
      line(cr, {x + f * 60 - blade, y - 72}, {x + f * 60 + blade, y - 72});
      cairo_stroke(cr);
      line(cr, {x + f * 60, y - 60}, {x + f * 60, y - 72});
      cairo_stroke(cr);
      break;
    }
    case Rig::Fighter: {
      if (!front) break;
      double px = x - f * 300 + f * 900 * t, y = 150;
      cairo_move_to(cr, px + f * 130, y);
      cairo_line_to(cr, px - f * 110, y - 24);
      cairo_line_to(cr, px - f * 130, y - 70);
      cairo_line_to(cr, px - f * 150, y - 20);
      cairo_line_to(cr, px - f * 150, y + 16);
      cairo_close_path(cr);
      fill_stroke(0.6, 0.65, 0.7);
      cairo_move_to(cr, px, y);
      cairo_line_to(cr, px - f * 60, y + 60);
      cairo_line_to(cr, px - f * 20, y + 4);
      cairo_close_path(cr);
      fill_stroke(0.5, 0.55, 0.6);
      break;
    }
    case Rig::Cannon:
    case Rig::MissilePod: {
      if (!front) break;
      double cx = x + f * 120;
      cairo_arc(cr, cx, g - 40, 40, 0, 2 * kPi);
      fill_stroke(0.45, 0.3, 0.15);
      cairo_save(cr);
      cairo_translate(cr, cx, g - 60);
      cairo_rotate(cr, f > 0 ? -0.35 : kPi + 0.35);
      if (plan.rig == Rig::MissilePod) {
        cairo_rectangle(cr, -30, -50, 110, 100);
      } else {
        cairo_rectangle(cr, -20, -18, 170, 36);
      }
      cairo_restore(cr);
      fill_stroke(0.35, 0.4, 0.35);
      break;
    }
    case Rig::BackCannon: {
      if (!front) break;
      P n = a.world(a.j.neck);
      cairo_save(cr);
      cairo_translate(cr, n.x - f * 20, n.y - 10);
      cairo_rotate(cr, f > 0 ? -0.15 : kPi + 0.15);
      cairo_rectangle(cr, -50, -20, 150, 34);
      cairo_restore(cr);
      fill_stroke(0.4, 0.45, 0.5);
      break;
    }
    case Rig::Wall:
      if (!front) break;
      cairo_rectangle(cr, x + f * 60 - 70, g - 210, 140, 210);
      fill_stroke(0.75, 0.6, 0.45);
      ink();
      cairo_set_line_width(cr, 3);
      for (int i = 1; i < 5; ++i) {
        line(cr, {x + f * 60 - 70, g - 42.0 * i}, {x + f * 60 + 70, g - 42.0 * i});
      }
      cairo_stroke(cr);
      break;
    case Rig::Cloak: {
      if (!front) break;
      double r = 1 - clamp01((t - 0.2) / 0.1) * clamp01((0.85 - t) / 0.1);
      cairo_move_to(cr, x - 40, g - 330);
      cairo_curve_to(cr, x - 160, g - 200, x - 120, g - 50, x - 110, g);
      cairo_line_to(cr, x + 110, g);
      cairo_curve_to(cr, x + 120, g - 50, x + 160, g - 200, x + 40, g - 330);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 0.55 + 0.4 * r, 0.15 + 0.8 * r, 0.2 + 0.75 * r, in * (1 - 0.6 * r));
      cairo_fill(cr);
      break;
    }
    case Rig::Hole:
    case Rig::Manhole:
      if (front) break;
      cairo_save(cr);
      cairo_translate(cr, x + (plan.rig == Rig::Hole && plan.layout == Layout::Stage ? f * 100 * 0 : 0), g);
      cairo_scale(cr, 3.2, 1);
      cairo_arc(cr, 0, 0, 40, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, in);
      cairo_fill(cr);
      if (plan.rig == Rig::Manhole) {
        cairo_save(cr);
        cairo_translate(cr, x - f * 190, g - 8);
        cairo_scale(cr, 3.2, 1);
        cairo_arc(cr, 0, 0, 40, 0, 2 * kPi);
        cairo_restore(cr);
        fill_stroke(0.5, 0.5, 0.55);
      }
      break;
    case Rig::Door:
      if (front) break;
      cairo_rectangle(cr, x - 80, g - 380, 160, 380);
      fill_stroke(0.65, 0.45, 0.25);
      cairo_arc(cr, x + 50, g - 190, 9, 0, 2 * kPi);
      ink();
      cairo_fill(cr);
      break;
    case Rig::Pipe:
      if (!front) break;
      cairo_rectangle(cr, x - 90, g - 170, 180, 170);
      fill_stroke(0.2, 0.65, 0.25);
      cairo_rectangle(cr, x - 110, g - 210, 220, 50);
      fill_stroke(0.25, 0.75, 0.3);
      break;
    case Rig::Stairs:
    case Rig::StairsDown: {
      if (front) break;
      double up = plan.rig == Rig::Stairs ? 1 : -1;
      cairo_move_to(cr, x - 40, g);
      for (int i = 0; i < 6; ++i) {
        double sx = x - 40 + i * 50 * f, sy = g - (plan.rig == Rig::Stairs ? i * 26 : 0);
        if (up < 0) sy = g - 160 + i * 26;
        cairo_line_to(cr, sx, sy);
        cairo_line_to(cr, sx + 50 * f, sy);
      }
      ink();
      cairo_stroke(cr);
      break;
    }
    case Rig::Cliff:
      if (front) break;
      for (int i = 0; i < 4; ++i) {
        double px = x + f * (i * 120 - 10);
        cairo_rectangle(cr, px - 40, g - 10, 80, 30);
        fill_stroke(0.55, 0.45, 0.35);
      }
      break;
    case Rig::Elevator: {
      if (!front) break;
      double rise = clamp01((t - 0.1) / 0.5) * 260;
      cairo_rectangle(cr, x - 90, g - rise - 4, 180, 20);
      fill_stroke(0.5, 0.5, 0.6);
      break;
    }
    case Rig::Hill:
      if (front) break;
      cairo_move_to(cr, x - 200, g);
      cairo_curve_to(cr, x, g, x + f * 150, g - 130, x + f * 300, g - 130);
      ink();
      cairo_stroke(cr);
      break;
    case Rig::Chair:
      if (front) break;
      ink();
      cairo_set_line_width(cr, 10);
      line(cr, {x - f * 110, g - 160}, {x - f * 10, g - 160});
      line(cr, {x - f * 110, g - 160}, {x - f * 110, g});
      line(cr, {x - f * 10, g - 160}, {x - f * 10, g});
      line(cr, {x - f * 110, g - 160}, {x - f * 120, g - 320});
      cairo_stroke(cr);
      break;
    case Rig::Bed:
      if (front) break;
      cairo_rectangle(cr, x - 170, g - 60, 420, 40);
      fill_stroke(0.6, 0.75, 0.95);
      break;
    case Rig::Mat:
    case Rig::None:
      break;
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Effects

struct Stage {
  Figure actor, target;
  double sky_x = 0;
};

P anchor(const Stage& s, Anchor a) {
  switch (a) {
    case Anchor::ActorHand: return s.actor.hand(0);
    case Anchor::ActorBackHand: return s.actor.hand(1);
    case Anchor::ActorHead: {
      P h = s.actor.head();
      return {h.x + s.actor.facing * s.actor.j.head_r, h.y};
    }
    case Anchor::ActorChest: return s.actor.chest();
    case Anchor::ActorFeet: return s.actor.feet();
    case Anchor::TargetHand: return s.target.hand(0);
    case Anchor::TargetHead: return s.target.head();
    case Anchor::TargetChest: return s.target.chest();
    case Anchor::TargetFeet: return s.target.feet();
    case Anchor::Sky: return {s.target.base_x, -60};
    case Anchor::Ahead: return {s.actor.base_x + s.actor.facing * 1400, s.actor.chest().y};
  }
  return {};
}

void star(cairo_t* cr, P c, double r_out, double r_in, int points, double turn) {
  for (int i = 0; i < points * 2; ++i) {
    double a = turn + kPi * i / points;
    double r = (i % 2 == 0) ? r_out : r_in;
    if (i == 0) cairo_move_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    else cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

void projectile(cairo_t* cr, Shape shape, P at, double angle, double size, std::uint32_t colour) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, size, size);
  switch (shape) {
    case Shape::Orb:
      rgba(cr, colour, 0.35);
      cairo_arc(cr, 0, 0, 34, 0, 2 * kPi);
      cairo_fill(cr);
      rgba(cr, colour);
      cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_arc(cr, 4, -4, 9, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Shape::Bullet:
      rgba(cr, colour, 0.5);
      cairo_rectangle(cr, -60, -3, 60, 6);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.3, 0.25, 0.1);
      cairo_rectangle(cr, -8, -5, 16, 10);
      cairo_fill(cr);
      break;
    case Shape::Arrow:
      cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
      cairo_set_line_width(cr, 6);
      line(cr, {-70, 0}, {30, 0});
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
      cairo_move_to(cr, 46, 0);
      cairo_line_to(cr, 26, -12);
      cairo_line_to(cr, 26, 12);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Shape::Missile:
      cairo_set_source_rgba(cr, 0.7, 0.7, 0.7, 0.5);
      cairo_arc(cr, -60, 0, 16, 0, 2 * kPi);
      cairo_arc(cr, -90, 0, 12, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 0.6, 0.1);
      cairo_arc(cr, -40, 0, 10, 0, 2 * kPi);
      cairo_fill(cr);
      rgba(cr, colour);
      cairo_rectangle(cr, -36, -10, 56, 20);
      cairo_fill(cr);
      cairo_move_to(cr, 20, -10);
      cairo_line_to(cr, 38, 0);
      cairo_line_to(cr, 20, 10);
      cairo_fill(cr);
      break;
    case Shape::Rock:
      rgba(cr, colour);
      cairo_move_to(cr, -18, -8);
      cairo_line_to(cr, 0, -20);
      cairo_line_to(cr, 20, -6);
      cairo_line_to(cr, 14, 16);
      cairo_line_to(cr, -12, 16);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Shape::Knife:
      cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
      cairo_move_to(cr, 40, 0);
      cairo_line_to(cr, 0, -7);
      cairo_line_to(cr, 0, 7);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
      cairo_rectangle(cr, -24, -4, 24, 8);
      cairo_fill(cr);
      break;
    case Shape::Ball:
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_arc(cr, 0, 0, 24, 0, 2 * kPi);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
      cairo_arc(cr, 0, 0, 12, 0.3, 2.6);
      cairo_stroke(cr);
      break;
    case Shape::Grenade:
      rgba(cr, colour);
      cairo_arc(cr, 0, 0, 20, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_rectangle(cr, -6, -28, 12, 10);
      cairo_fill(cr);
      break;
    case Shape::Drop:
      rgba(cr, colour);
      cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Shape::Tub:
    case Shape::Slipper:
      cairo_rotate(cr, -angle);
      cairo_set_source_rgb(cr, 0.75, 0.76, 0.8);
      cairo_move_to(cr, -70, -34);
      cairo_line_to(cr, 70, -34);
      cairo_line_to(cr, 54, 30);
      cairo_line_to(cr, -54, 30);
      cairo_close_path(cr);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

void blast(cairo_t* cr, P c, double u, double size, std::uint32_t seed) {
  double r = (60 + 140 * ease(clamp01(u * 1.6))) * size;
  double fade = 1 - clamp01((u - 0.5) / 0.5);
  cairo_set_source_rgba(cr, 1.0, 0.55, 0.1, 0.85 * fade);
  star(cr, c, r, r * 0.62, 11, seed * 0.37);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1.0, 0.85, 0.2, 0.95 * fade);
  star(cr, c, r * 0.68, r * 0.42, 9, seed * 0.11 + 0.3);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.85, fade);
  cairo_arc(cr, c.x, c.y, r * 0.3, 0, 2 * kPi);
  cairo_fill(cr);
  if (u > 0.3) {
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.5 * (1 - clamp01((u - 0.6) / 0.4)));
    for (int i = 0; i < 5; ++i) {
      double a = i * 1.3 + seed;
      cairo_arc(cr, c.x + std::cos(a) * r * 0.8, c.y + std::sin(a) * r * 0.5 - u * 60, r * 0.28, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
}

void bolt(cairo_t* cr, P from, P to, std::uint32_t colour, double width, std::uint32_t seed) {
  const int n = 7;
  cairo_move_to(cr, from.x, from.y);
  for (int i = 1; i < n; ++i) {
    P q = lerp(from, to, double(i) / n);
    cairo_line_to(cr, q.x + (noise(seed, i) - 0.5) * 90, q.y);
  }
  cairo_line_to(cr, to.x, to.y);
  rgba(cr, colour, 0.45);
  cairo_set_line_width(cr, width * 2.4);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 0.85);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void draw_fx(cairo_t* cr, const Fx& f, const Stage& s, double t, std::uint32_t seed, int frame) {
  if (t < f.t0 || t > f.t1 + 0.0001) return;
  double u = f.t1 > f.t0 ? (t - f.t0) / (f.t1 - f.t0) : 1;
  P a = anchor(s, f.from), b = anchor(s, f.to);
  const double dir = s.actor.facing;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (f.kind) {
    case FxKind::Spark: {
      double r = (40 + 50 * u) * f.size;
      rgba(cr, f.colour, 1 - u * 0.8);
      star(cr, b, r, r * 0.4, 8, u * 0.8);
      cairo_fill(cr);
      cairo_set_source_rgba(cr, 1, 1, 0.9, 1 - u);
      star(cr, b, r * 0.5, r * 0.2, 8, u * 0.8 + 0.2);
      cairo_fill(cr);
      break;
    }
    case FxKind::Slash: {
      cairo_translate(cr, b.x, b.y);
      rgba(cr, f.colour, 1 - u);
      double r = 110 * f.size;
      cairo_set_line_width(cr, 16 * (1 - u) + 3);
      cairo_arc(cr, -dir * 40, 20, r, -kPi / 2 - 0.6, -kPi / 2 + 0.6 + u * 0.8);
      cairo_stroke(cr);
      break;
    }
    case FxKind::Shot: {
      double ang = std::atan2(b.y - a.y, b.x - a.x);
      for (int i = 0; i < f.count; ++i) {
        // Shots leave one after another and each flies for half the span (all of it when alone).
        double lead = f.count > 1 ? 0.5 * i / (f.count - 1) : 0;
        double w = f.count > 1 ? 0.5 : 1.0;
        double v = (u - lead) / w;
        if (v < 0 || v > 1) continue;
        P q = lerp(a, b, v);
        double spread = f.count > 1 && f.shape == Shape::Bullet ? (noise(seed, i) - 0.5) * 40 : 0;
        q.y += spread - f.arc * 4 * v * (1 - v);
        double slope = ang;
        if (f.arc > 0) slope = std::atan2((b.y - a.y) - f.arc * 4 * (1 - 2 * v), b.x - a.x);
        projectile(cr, f.shape, q, slope, f.size, f.colour);
      }
      break;
    }
    case FxKind::Beam: {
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
      break;
    }
    case FxKind::Blast:
      blast(cr, b, u, f.size, seed);
      break;
    case FxKind::Aura: {
      const Figure& fig = f.to == Anchor::ActorChest || f.to == Anchor::ActorHead ? s.actor : s.target;
      P c = fig.chest();
      double pulse = 1 + 0.08 * std::sin(frame * 1.3);
      double r = 190 * f.size * pulse * fig.pose[Size];
      double fade = std::min(clamp01(u / 0.15), 1 - clamp01((u - 0.85) / 0.15));
      rgba(cr, f.colour, 0.28 * fade);
      cairo_save(cr);
      cairo_translate(cr, c.x, c.y - 20);
      cairo_scale(cr, 0.7, 1.1);
      star(cr, {0, 0}, r, r * 0.8, 14, frame * 0.2);
      cairo_restore(cr);
      cairo_fill(cr);
      rgba(cr, f.colour, 0.35 * fade);
      cairo_save(cr);
      cairo_translate(cr, c.x, c.y - 20);
      cairo_scale(cr, 0.55, 0.9);
      cairo_arc(cr, 0, 0, r * 0.8, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_fill(cr);
      break;
    }
    case FxKind::Flame: {
      double reach_u = ease(clamp01(u / 0.3));
      double fade = 1 - clamp01((u - 0.85) / 0.15);
      P e = lerp(a, b, reach_u);
      for (int i = 0; i < 12; ++i) {
        double v = std::fmod(i / 12.0 + frame * 0.07, 1.0);
        P q = lerp(a, e, v);
        q.y += (noise(seed + frame, i) - 0.5) * 40 * v;
        double r = (12 + 50 * v) * f.size;
        std::uint32_t col = f.colour;
        rgba(cr, col, 0.75 * fade * (1 - 0.5 * v));
        cairo_arc(cr, q.x, q.y, r, 0, 2 * kPi);
        cairo_fill(cr);
        if (f.colour == 0xFFFF6010) {
          cairo_set_source_rgba(cr, 1, 0.9, 0.3, 0.7 * fade * (1 - v));
          cairo_arc(cr, q.x, q.y, r * 0.5, 0, 2 * kPi);
          cairo_fill(cr);
        }
      }
      break;
    }
    case FxKind::Bolt: {
      for (int k = 0; k < f.count; ++k) {
        double on = std::fmod(u * f.count * 2 + k, 2.0);
        if (on > 1.2) continue;
        P top{b.x + (noise(seed, 50 + k) - 0.5) * 160, -20};
        bolt(cr, top, b, f.colour, 14 * f.size, seed + k * 7 + frame / 3);
      }
      break;
    }
    case FxKind::Wave: {
      P q = lerp(a, b, ease(u));
      double h = 160 * f.size * std::sin(clamp01(u * 1.2) * kPi * 0.8 + 0.3);
      rgba(cr, f.colour, 0.75);
      cairo_move_to(cr, q.x - dir * 220, kGroundY);
      cairo_curve_to(cr, q.x - dir * 100, kGroundY - h * 0.6, q.x - dir * 40, kGroundY - h, q.x + dir * 30, kGroundY - h * 0.9);
      cairo_curve_to(cr, q.x + dir * 60, kGroundY - h * 0.7, q.x + dir * 20, kGroundY - h * 0.5, q.x + dir * 70, kGroundY);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_set_line_width(cr, 6);
      cairo_arc(cr, q.x + dir * 10, kGroundY - h * 0.75, 26, 0, kPi * 1.2);
      cairo_stroke(cr);
      break;
    }
    case FxKind::Barrier: {
      double x = s.actor.base_x + dir * 170;
      double grow = ease(clamp01(u / 0.25));
      rgba(cr, f.colour, 0.35);
      cairo_rectangle(cr, x - 22, kGroundY - 380 * grow, 44, 380 * grow);
      cairo_fill_preserve(cr);
      rgba(cr, f.colour, 0.9);
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
      for (int i = 0; i < 3; ++i) {
        double y = kGroundY - 380 * grow * (0.2 + 0.3 * i);
        cairo_move_to(cr, x - 15, y);
        cairo_line_to(cr, x + 15, y - 30);
      }
      cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      break;
    }
    case FxKind::Sparkles: {
      for (int i = 0; i < 9; ++i) {
        double v = std::fmod(noise(seed, i) + u * 1.5, 1.0);
        P q{b.x + (noise(seed, i + 20) - 0.5) * 220 * f.size, b.y + 80 - v * 260 * f.size};
        rgba(cr, f.colour, 1 - v);
        star(cr, q, 18 * f.size, 5 * f.size, 4, 0);
        cairo_fill(cr);
      }
      break;
    }
    case FxKind::Speed: {
      cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 0.7 * (1 - u));
      cairo_set_line_width(cr, 5);
      for (int i = 0; i < 5; ++i) {
        double y = a.y - 110 + i * 55;
        double x0 = a.x - dir * (70 + noise(seed, i) * 40);
        line(cr, {x0, y}, {x0 - dir * (120 + 60 * noise(seed, i + 9)), y});
      }
      cairo_stroke(cr);
      break;
    }
    case FxKind::Shield: {
      P c = anchor(s, f.to);
      double fade = 1 - clamp01((u - 0.7) / 0.3);
      rgba(cr, f.colour, 0.3 * fade);
      cairo_arc(cr, c.x, c.y - 40, 210, 0, 2 * kPi);
      cairo_fill(cr);
      rgba(cr, f.colour, 0.9 * fade);
      cairo_set_line_width(cr, 10);
      double m = dir > 0 ? 0 : kPi;
      cairo_arc(cr, c.x, c.y - 40, 210, m - 0.9, m + 0.9);
      cairo_stroke(cr);
      break;
    }
    case FxKind::Smoke: {
      for (int i = 0; i < 7; ++i) {
        double v = clamp01(u * 1.2 - i * 0.03);
        P q = f.from == f.to ? b : lerp(a, b, v);
        double ang = i * 0.9 + seed;
        double r = (50 + 60 * v) * f.size;
        rgba(cr, f.colour, 0.6 * (1 - u * 0.8));
        cairo_arc(cr, q.x + std::cos(ang) * r * 0.8, q.y + std::sin(ang) * r * 0.5 - v * 30, r * 0.7, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
    }
    case FxKind::Clock: {
      double fade = std::min(clamp01(u / 0.1), 1 - clamp01((u - 0.9) / 0.1));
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
      break;
    }
    case FxKind::Tornado: {
      P q = lerp(a, b, ease(u));
      q.y = kGroundY;
      rgba(cr, f.colour, 0.8);
      cairo_set_line_width(cr, 7);
      for (int i = 0; i < 6; ++i) {
        double y = q.y - 30 - i * 50 * f.size;
        double w = (30 + i * 22) * f.size;
        double off = std::sin(frame * 0.6 + i) * 15;
        cairo_save(cr);
        cairo_translate(cr, q.x + off, y);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, w, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_stroke(cr);
      }
      break;
    }
    case FxKind::Zzz:
    case FxKind::Notes:
    case FxKind::Hearts:
    case FxKind::Sweat: {
      int n = f.kind == FxKind::Sweat ? 2 : 3;
      for (int k = 0; k < (f.from != f.to ? 2 : 1); ++k) {
        P base = k == 0 ? a : b;
        for (int i = 0; i < n; ++i) {
          double v = std::fmod(u * 2 + i / double(n), 1.0);
          P q{base.x + (i - 1) * 40 + 30, base.y - 60 - v * 120};
          rgba(cr, f.colour, 1 - v);
          if (f.kind == FxKind::Zzz) {
            cairo_set_line_width(cr, 7);
            double z = 16 + 10 * i;
            cairo_move_to(cr, q.x - z, q.y - z);
            cairo_line_to(cr, q.x + z, q.y - z);
            cairo_line_to(cr, q.x - z, q.y + z);
            cairo_line_to(cr, q.x + z, q.y + z);
            cairo_stroke(cr);
          } else if (f.kind == FxKind::Hearts) {
            double r = 16 * f.size + 6;
            cairo_move_to(cr, q.x, q.y + r);
            cairo_curve_to(cr, q.x - 2.2 * r, q.y - 0.4 * r, q.x - 0.8 * r, q.y - 1.6 * r, q.x, q.y - 0.5 * r);
            cairo_curve_to(cr, q.x + 0.8 * r, q.y - 1.6 * r, q.x + 2.2 * r, q.y - 0.4 * r, q.x, q.y + r);
            cairo_fill(cr);
          } else if (f.kind == FxKind::Notes) {
            cairo_arc(cr, q.x, q.y, 12, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_set_line_width(cr, 5);
            line(cr, {q.x + 10, q.y}, {q.x + 10, q.y - 45});
            line(cr, {q.x + 10, q.y - 45}, {q.x + 28, q.y - 35});
            cairo_stroke(cr);
          } else {
            P d{base.x + (i == 0 ? 50 : -50), base.y - 30 + v * 60};
            cairo_move_to(cr, d.x, d.y - 22);
            cairo_curve_to(cr, d.x + 14, d.y, d.x + 12, d.y + 12, d.x, d.y + 12);
            cairo_curve_to(cr, d.x - 12, d.y + 12, d.x - 14, d.y, d.x, d.y - 22);
            cairo_fill(cr);
          }
        }
      }
      break;
    }
    case FxKind::Dust: {
      for (int i = 0; i < 6; ++i) {
        double side = i % 2 ? 1 : -1;
        double r = (16 + 30 * u) * f.size;
        cairo_set_source_rgba(cr, 0.7, 0.63, 0.5, 0.7 * (1 - u));
        cairo_arc(cr, b.x + side * (30 + 90 * u * (1 + i / 2)), kGroundY - r * 0.8 - i * 4, r, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
    }
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Whole-screen scenes

void draw_face(cairo_t* cr, const Plan& p, double t, int frame) {
  const FaceLook& f = p.face;
  double shake = f.tremble ? std::sin(frame * 2.1) * 6 : 0;
  double pop = 0.9 + 0.1 * ease(clamp01(t / 0.2));
  cairo_save(cr);
  cairo_translate(cr, kCentreX + shake, 380);
  cairo_scale(cr, pop, pop);
  const double R = 270;
  if (f.dark) {
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.3);
    cairo_arc(cr, 0, 0, R, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
  cairo_set_line_width(cr, 18);
  cairo_arc(cr, 0, 0, R, 0, 2 * kPi);
  cairo_stroke(cr);
  const bool blink = f.eyes == FaceLook::Dots && std::fmod(t, 0.5) > 0.46;
  auto ink = [&] {
    if (f.dark) cairo_set_source_rgb(cr, 1, 0.2, 0.2);
    else cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
  };
  ink();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 16);
  for (int side = -1; side <= 1; side += 2) {
    double ex = side * 100, ey = -50;
    switch (f.eyes) {
      case FaceLook::Dots:
        if (blink) { line(cr, {ex - 25, ey}, {ex + 25, ey}); cairo_stroke(cr); }
        else { cairo_arc(cr, ex, ey, 24, 0, 2 * kPi); cairo_fill(cr); }
        break;
      case FaceLook::Happy:
        cairo_arc(cr, ex, ey + 10, 34, kPi * 1.1, kPi * 1.9);
        cairo_stroke(cr);
        break;
      case FaceLook::Wide:
        cairo_arc(cr, ex, ey, 46, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, ex, ey, 14, 0, 2 * kPi);
        cairo_fill(cr);
        break;
      case FaceLook::Angry:
        line(cr, {ex - side * 55, ey - 60}, {ex + side * 40, ey - 30});
        cairo_stroke(cr);
        cairo_arc(cr, ex, ey, 22, 0, 2 * kPi);
        cairo_fill(cr);
        break;
      case FaceLook::Closed:
        line(cr, {ex - 36, ey - 16}, {ex + 30, ey});
        line(cr, {ex - 36, ey + 16}, {ex + 30, ey});
        cairo_stroke(cr);
        break;
      case FaceLook::Tears:
      case FaceLook::Sad:
        cairo_arc_negative(cr, ex, ey - 20, 34, kPi * 0.9, kPi * 0.1);
        cairo_stroke(cr);
        if (f.eyes == FaceLook::Sad) {
          line(cr, {ex - side * 50, ey - 50}, {ex + side * 30, ey - 75});
          cairo_stroke(cr);
        }
        break;
      case FaceLook::Spiral:
        cairo_set_line_width(cr, 8);
        for (int i = 0; i < 24; ++i) {
          double a = i * 0.55 + frame * 0.3, r = 4 + i * 1.7;
          if (i == 0) cairo_move_to(cr, ex + std::cos(a) * r, ey + std::sin(a) * r);
          else cairo_line_to(cr, ex + std::cos(a) * r, ey + std::sin(a) * r);
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, 16);
        break;
      case FaceLook::Narrow:
        line(cr, {ex - 40, ey}, {ex + 40, ey});
        cairo_stroke(cr);
        cairo_arc(cr, ex + 10, ey + 4, 10, 0, kPi);
        cairo_fill(cr);
        break;
    }
  }
  double my = 110;
  switch (f.mouth) {
    case FaceLook::Line: line(cr, {-70, my}, {70, my}); cairo_stroke(cr); break;
    case FaceLook::Smile: cairo_arc(cr, 0, my - 60, 100, kPi * 0.2, kPi * 0.8); cairo_stroke(cr); break;
    case FaceLook::Grin:
      cairo_move_to(cr, -110, my - 20);
      cairo_curve_to(cr, -60, my + 70, 60, my + 70, 110, my - 20);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case FaceLook::Open: {
      double o = 30 + 12 * std::sin(frame * 0.8);
      cairo_save(cr);
      cairo_translate(cr, 0, my);
      cairo_scale(cr, 1, o / 50);
      cairo_arc(cr, 0, 0, 50, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_fill(cr);
      break;
    }
    case FaceLook::Frown: cairo_arc_negative(cr, 0, my + 80, 90, -kPi * 0.2, -kPi * 0.8); cairo_stroke(cr); break;
    case FaceLook::Wavy:
      cairo_move_to(cr, -90, my);
      for (int i = 1; i <= 6; ++i) cairo_line_to(cr, -90 + i * 30, my + (i % 2 ? -18 : 18));
      cairo_stroke(cr);
      break;
    case FaceLook::Teeth:
      cairo_rectangle(cr, -100, my - 30, 200, 60);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 8);
      line(cr, {-100, my}, {100, my});
      for (int i = -2; i <= 2; ++i) line(cr, {i * 33.0, my - 30}, {i * 33.0, my + 30});
      cairo_stroke(cr);
      break;
    case FaceLook::Tongue:
      cairo_arc(cr, 0, my - 40, 90, kPi * 0.15, kPi * 0.85);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0.9, 0.3, 0.4);
      cairo_arc(cr, 20, my + 55, 30, 0, kPi);
      cairo_fill(cr);
      break;
    case FaceLook::Small: cairo_arc(cr, 0, my, 16, 0, 2 * kPi); cairo_fill(cr); break;
  }
  if (f.blush) {
    cairo_set_source_rgba(cr, 1, 0.4, 0.5, 0.5);
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, side * 170, 40);
      cairo_scale(cr, 1.6, 1);
      cairo_arc(cr, 0, 0, 28, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
  if (f.tears) {
    cairo_set_source_rgba(cr, 0.3, 0.6, 1, 0.85);
    for (int side = -1; side <= 1; side += 2) {
      double v = std::fmod(t * 3, 1.0);
      cairo_rectangle(cr, side * 100 - 14, -20, 28, 60 + v * 160);
      cairo_fill(cr);
    }
  }
  if (f.sweat) {
    cairo_set_source_rgba(cr, 0.3, 0.6, 1, 0.9);
    double v = std::fmod(t * 2, 1.0);
    P d{220, -150 + v * 80};
    cairo_move_to(cr, d.x, d.y - 40);
    cairo_curve_to(cr, d.x + 26, d.y, d.x + 22, d.y + 24, d.x, d.y + 24);
    cairo_curve_to(cr, d.x - 22, d.y + 24, d.x - 26, d.y, d.x, d.y - 40);
    cairo_fill(cr);
  }
  if (f.shine) {
    cairo_set_source_rgba(cr, 1, 0.8, 0.1, 0.9);
    for (int i = 0; i < 4; ++i) {
      double a = i * kPi / 2 + 0.5 + t;
      star(cr, {std::cos(a) * 350, std::sin(a) * 250}, 40, 10, 4, 0);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  if (f.point) {
    // A hand pointing at the viewer from below.
    double v = ease(clamp01(t / 0.3));
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    cairo_set_line_width(cr, 40);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, {1100, 760}, {1100 - 180 * v, 520 - 60 * v});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 22);
    line(cr, {1100 - 180 * v, 520 - 60 * v}, {1100 - 260 * v, 430 - 80 * v});
    cairo_stroke(cr);
  }
}

void draw_map(cairo_t* cr, const Plan& p, double t, int frame) {
  // Paper map: coast, path, place.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgb(cr, 0.55, 0.45, 0.3);
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, 120, 120);
  cairo_curve_to(cr, 400, 60, 800, 160, 1160, 100);
  cairo_curve_to(cr, 1220, 300, 1140, 500, 1180, 640);
  cairo_curve_to(cr, 800, 680, 400, 600, 100, 650);
  cairo_curve_to(cr, 60, 450, 140, 300, 120, 120);
  cairo_stroke(cr);
  // Dotted path from a start mark to the place.
  P pts[4] = {{220, 560}, {420, 300}, {720, 560}, {930, 330}};
  cairo_set_source_rgb(cr, 0.8, 0.2, 0.2);
  cairo_set_line_width(cr, 10);
  const double dash[] = {2, 26};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  cairo_curve_to(cr, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // The place.
  P c{980, 300};
  cairo_set_line_width(cr, 6);
  auto outline = [&](double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_stroke(cr);
  };
  switch (p.variant) {
    case 0:  // city
      for (int i = 0; i < 4; ++i) {
        double hgt = 80 + 50 * ((i * 7) % 3);
        cairo_rectangle(cr, c.x - 120 + i * 60, c.y + 60 - hgt, 50, hgt);
        outline(0.7, 0.75, 0.85);
      }
      break;
    case 1:  // tower
      cairo_rectangle(cr, c.x - 35, c.y - 150, 70, 210);
      outline(0.75, 0.7, 0.65);
      cairo_move_to(cr, c.x - 50, c.y - 150);
      cairo_line_to(cr, c.x, c.y - 220);
      cairo_line_to(cr, c.x + 50, c.y - 150);
      cairo_close_path(cr);
      outline(0.7, 0.25, 0.2);
      break;
    case 2:  // cave
    case 8:  // mountain
      cairo_move_to(cr, c.x - 150, c.y + 60);
      cairo_line_to(cr, c.x - 20, c.y - 130);
      cairo_line_to(cr, c.x + 150, c.y + 60);
      cairo_close_path(cr);
      outline(0.55, 0.5, 0.45);
      if (p.variant == 2) {
        cairo_arc(cr, c.x, c.y + 60, 45, kPi, 2 * kPi);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_fill(cr);
      } else {
        cairo_move_to(cr, c.x - 60, c.y - 45);
        cairo_line_to(cr, c.x - 20, c.y - 130);
        cairo_line_to(cr, c.x + 25, c.y - 60);
        cairo_close_path(cr);
        outline(1, 1, 1);
      }
      break;
    case 3:  // school
    case 7:  // house
      cairo_rectangle(cr, c.x - 110, c.y - 40, 220, 110);
      outline(p.variant == 3 ? 0.95 : 0.9, p.variant == 3 ? 0.85 : 0.75, 0.6);
      cairo_move_to(cr, c.x - 130, c.y - 40);
      cairo_line_to(cr, c.x, c.y - 130);
      cairo_line_to(cr, c.x + 130, c.y - 40);
      cairo_close_path(cr);
      outline(0.75, 0.3, 0.25);
      if (p.variant == 3) {
        cairo_arc(cr, c.x, c.y - 70, 20, 0, 2 * kPi);
        outline(1, 1, 1);
      }
      break;
    case 4:  // castle
      cairo_rectangle(cr, c.x - 130, c.y - 60, 260, 130);
      outline(0.75, 0.75, 0.78);
      for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, c.x - 130 + i * 56, c.y - 90, 36, 30);
        outline(0.75, 0.75, 0.78);
      }
      break;
    case 5:  // plant
      cairo_rectangle(cr, c.x - 130, c.y - 20, 260, 90);
      outline(0.65, 0.65, 0.7);
      cairo_rectangle(cr, c.x + 60, c.y - 150, 40, 130);
      outline(0.55, 0.5, 0.5);
      cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 0.6);
      cairo_arc(cr, c.x + 80 + std::sin(frame * 0.2) * 10, c.y - 190, 30, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case 6:  // tomb
      cairo_move_to(cr, c.x - 60, c.y + 60);
      cairo_line_to(cr, c.x - 60, c.y - 60);
      cairo_arc(cr, c.x, c.y - 60, 60, kPi, 2 * kPi);
      cairo_line_to(cr, c.x + 60, c.y + 60);
      cairo_close_path(cr);
      outline(0.7, 0.7, 0.72);
      cairo_set_line_width(cr, 10);
      line(cr, {c.x, c.y - 70}, {c.x, c.y + 10});
      line(cr, {c.x - 30, c.y - 40}, {c.x + 30, c.y - 40});
      cairo_stroke(cr);
      break;
  }
  // The traveller: a small figure walking along the path.
  double v = ease(clamp01(t / 0.85));
  double w = 1 - v;
  P q{w * w * w * pts[0].x + 3 * w * w * v * pts[1].x + 3 * w * v * v * pts[2].x + v * v * v * pts[3].x,
      w * w * w * pts[0].y + 3 * w * w * v * pts[1].y + 3 * w * v * v * pts[2].y + v * v * v * pts[3].y};
  Pose walker = relaxed();
  double sw = std::sin(frame * 0.7);
  walker[HpA] = float(25 * sw);
  walker[HpB] = float(-25 * sw);
  walker[ShA] = float(-20 * sw);
  walker[ShB] = float(20 * sw);
  Joints j = solve(walker);
  cairo_save(cr);
  cairo_translate(cr, q.x, q.y);
  cairo_scale(cr, 0.32, 0.32);
  Figure f;
  f.pose = walker;
  f.j = j;
  f.base_x = 0;
  f.facing = 1;
  f.lift = -j.lowest;
  cairo_translate(cr, 0, -kGroundY);
  draw_figure(cr, f, kActorInk);
  cairo_restore(cr);
}

void draw_bomb(cairo_t* cr, const Plan& p, double t, int frame) {
  P c{kCentreX, 420};
  double size = 1.2 + 0.3 * p.variant;
  if (p.variant == 2) {
    // Mushroom cloud rising.
    double rise = ease(clamp01(t / 0.7));
    cairo_set_source_rgba(cr, 0.55, 0.5, 0.45, 0.85);
    cairo_rectangle(cr, c.x - 50, kGroundY - 320 * rise, 100, 320 * rise);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
      double a = i * kPi / 3.5;
      cairo_arc(cr, c.x + std::cos(a) * 140 * rise, kGroundY - 330 * rise + std::sin(a) * 50 * rise, 90 * rise, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  double u = clamp01(t / 0.8);
  blast(cr, c, u, size, p.seed);
  // Debris flying out.
  cairo_set_source_rgb(cr, 0.3, 0.25, 0.2);
  for (int i = 0; i < 10; ++i) {
    double a = noise(p.seed, i) * 2 * kPi;
    double r = 80 + 700 * u * (0.5 + noise(p.seed, i + 40));
    P d{c.x + std::cos(a) * r, c.y + std::sin(a) * r * 0.6 + 400 * u * u};
    cairo_rectangle(cr, d.x - 10, d.y - 10, 20, 20);
    cairo_fill(cr);
  }
  if (p.variant == 1) {
    // Two figures blown away.
    for (int side = -1; side <= 1; side += 2) {
      Pose fly = relaxed();
      fly[Rot] = float(-200 * u);
      fly[ShA] = 150; fly[ShB] = -150; fly[HpA] = 40; fly[HpB] = -40;
      Figure f = place(fly, c.x + side * (200 + 500 * u), 0, side);
      f.lift += 300 * std::sin(u * kPi);
      draw_figure(cr, f, kActorInk);
    }
  }
  (void)frame;
}

void draw_end(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text) {
  if (p.variant == 0) {
    // The earth with two small figures on top.
    P c{kCentreX, 760};
    cairo_set_source_rgb(cr, 0.35, 0.6, 0.95);
    cairo_arc(cr, c.x, c.y, 420, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.35, 0.75, 0.35);
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, c.x - 250 + i * 170, c.y - 300 + (i % 2) * 90, 80, 0, 2 * kPi);
      cairo_fill(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
      Pose w = relaxed();
      w[ShA] = float(side > 0 ? 150 + 20 * std::sin(frame * 0.5) : 20);
      Figure f = place(w, c.x + side * 70, 0, -side);
      cairo_save(cr);
      cairo_translate(cr, f.base_x, 340);
      cairo_scale(cr, 0.5, 0.5);
      cairo_translate(cr, -f.base_x, -kGroundY);
      draw_figure(cr, f, kActorInk);
      cairo_restore(cr);
    }
  } else if (p.variant == 1) {
    for (int side = -1; side <= 1; side += 2) {
      Pose w = relaxed();
      w[ShA] = 60; w[ElA] = 0;
      w[ShB] = float(150 + 15 * std::sin(frame * 0.4 + side));
      Figure f = place(w, kCentreX + side * 90, 0, -side);
      draw_figure(cr, f, side < 0 ? kActorInk : kTargetInk);
    }
    Fx hearts;
    hearts.kind = FxKind::Hearts;
    hearts.colour = 0xFFFF6080;
    hearts.size = 1.2f;
    Stage s;
    s.actor = place(relaxed(), kCentreX - 90, 0, 1);
    s.target = place(relaxed(), kCentreX + 90, 0, -1);
    hearts.from = Anchor::ActorHead;
    hearts.to = Anchor::TargetHead;
    draw_fx(cr, hearts, s, t, p.seed, frame);
  } else {
    for (int side = -1; side <= 1; side += 2) {
      Pose down = relaxed();
      down[Rot] = -88; down[ShA] = 150; down[ShB] = 170; down[HpA] = 10; down[KnA] = 20;
      Figure f = place(down, kCentreX + side * 200, 0, -side);
      draw_figure(cr, f, side < 0 ? kActorInk : kTargetInk);
    }
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.6);
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, kCentreX - 60 + i * 60, kGroundY - 30 - std::fmod(t * 200 + i * 40, 120), 22, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  // The closing words fade in.
  double a = clamp01((t - 0.3) / 0.3);
  if (a > 0 && !text.lines.empty()) {
    cairo_set_font_size(cr, text.size);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.12, a);
    cairo_move_to(cr, kCentreX - text.widths[0] / 2, 150 + text.size * 0.35);
    cairo_show_text(cr, text.lines[0].c_str());
  }
}

void show_lines(cairo_t* cr, const TextLayout& text, double cx, double cy, double alpha, std::uint32_t colour) {
  if (text.lines.empty()) return;
  cairo_set_font_size(cr, text.size);
  const double lh = text.size * 1.25;
  double y0 = cy - lh * (text.lines.size() - 1) / 2 + text.size * 0.35;
  rgba(cr, colour, alpha);
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    cairo_move_to(cr, cx - text.widths[i] / 2, y0 + lh * i);
    cairo_show_text(cr, text.lines[i].c_str());
  }
}

void draw_card(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text) {
  if (p.variant == 1) {
    // Damage number: a burst with the number shaking on it.
    double pop = 0.6 + 0.5 * ease(clamp01(t / 0.15)) - 0.1 * clamp01((t - 0.15) / 0.2);
    double shake = t < 0.4 ? std::sin(frame * 2.5) * 10 : 0;
    cairo_save(cr);
    cairo_translate(cr, kCentreX + shake, 330);
    cairo_scale(cr, pop, pop);
    cairo_set_source_rgb(cr, 1, 0.85, 0.2);
    star(cr, {0, 0}, 300, 200, 12, 0.2);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.1);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    show_lines(cr, text, 0, -10, 1, 0xFFC01010);
    if (text.caption_size > 0) {
      cairo_set_font_size(cr, text.caption_size);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_move_to(cr, -text.caption_width / 2, 150);
      cairo_show_text(cr, p.caption.c_str());
    }
    cairo_restore(cr);
    return;
  }
  // Story card: framed words sliding up into place.
  // Never fully faded, so the first and last frames still show the card.
  double in = 0.35 + 0.65 * ease(clamp01(t / 0.2));
  double out = 1;
  cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, in * out);
  cairo_set_line_width(cr, 8);
  cairo_rectangle(cr, 80, 110, 1120, 500);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 3);
  cairo_rectangle(cr, 100, 130, 1080, 460);
  cairo_stroke(cr);
  show_lines(cr, text, kCentreX, 360 + 40 * (1 - in), in * out, 0xFF1E1E1E);
}

void draw_speech(cairo_t* cr, const Plan& p, double t, const TextLayout& text) {
  // The player lays its own speech bubble over these clips, turned to the speaking figure, so
  // the clip holds only the words (and nothing for the user's own text, which the player and
  // the frame preview draw themselves).
  if (p.layout != Layout::Lines) return;
  double pop = 0.7 + 0.3 * ease(clamp01(t / 0.12));
  cairo_save(cr);
  cairo_translate(cr, 640, 300);
  cairo_scale(cr, pop, pop);
  cairo_translate(cr, -640, -300);
  show_lines(cr, text, 640, 300, 1, 0xFF1E1E1E);
  cairo_restore(cr);
}

// Splits UTF-8 text into characters (for wrapping Japanese) or words.
std::vector<std::string> pieces(const std::string& s, bool words) {
  std::vector<std::string> out;
  if (words) {
    std::size_t i = 0;
    while (i < s.size()) {
      std::size_t j = s.find(' ', i);
      if (j == std::string::npos) j = s.size();
      out.push_back(s.substr(i, j - i));
      i = j + 1;
    }
    return out;
  }
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

double text_width(cairo_t* cr, const std::string& s) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

void fit_text(cairo_t* cr, const Plan& p, TextLayout& out) {
  out = TextLayout{};
  out.ready = true;
  std::string words = p.text;
  if (words.empty()) return;
  double max_w = 1000, start = 150, min = 56;
  if (p.layout == Layout::Lines) max_w = 860, start = 120;
  if (p.layout == Layout::TextCard && p.variant == 1) start = 190, max_w = 460;
  if (p.layout == Layout::End) start = 120;
  const bool spaced = words.find(' ') != std::string::npos;
  for (double size = start; size >= min; size -= 8) {
    cairo_set_font_size(cr, size);
    // Greedy wrap into lines no wider than max_w.
    std::vector<std::string> lines;
    std::string cur;
    for (const std::string& piece : pieces(words, spaced)) {
      std::string next = cur.empty() ? piece : cur + (spaced ? " " : "") + piece;
      if (!cur.empty() && text_width(cr, next) > max_w) {
        lines.push_back(cur);
        cur = piece;
      } else {
        cur = next;
      }
    }
    if (!cur.empty()) lines.push_back(cur);
    if (lines.size() <= 2 || size - 8 < min) {
      out.size = size;
      out.lines = lines;
      for (const auto& l : lines) out.widths.push_back(text_width(cr, l));
      break;
    }
  }
  if (!p.caption.empty()) {
    out.caption_size = 64;
    cairo_set_font_size(cr, out.caption_size);
    out.caption_width = text_width(cr, p.caption);
  }
}

}  // namespace

void draw_frame(cairo_t* cr, int width, int height, const Plan& plan, int index, TextLayout& text) {
  cairo_save(cr);
  // Pure white ground everywhere, letterbox included.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const double scale = std::min(width / 1280.0, height / 720.0);
  cairo_translate(cr, (width - 1280 * scale) / 2, (height - 720 * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  if (!text.ready) fit_text(cr, plan, text);

  const double t = plan.frames > 1 ? double(index) / double(plan.frames - 1) : 0;
  switch (plan.layout) {
    case Layout::Face: draw_face(cr, plan, t, index); break;
    case Layout::Map: {
      draw_map(cr, plan, t, index);
      if (text.caption_size > 0) {
        cairo_set_font_size(cr, text.caption_size);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_move_to(cr, 980 - text.caption_width / 2, 470);
        cairo_show_text(cr, plan.caption.c_str());
      }
      break;
    }
    case Layout::Bomb: draw_bomb(cr, plan, t, index); break;
    case Layout::End: draw_end(cr, plan, t, index, text); break;
    case Layout::TextCard: draw_card(cr, plan, t, index, text); break;
    case Layout::Lines:
    case Layout::InputText: draw_speech(cr, plan, t, text); break;
    case Layout::Stage: {
      const double m = ease(clamp01((t - plan.move_t0) / std::max(1e-3f, plan.move_t1 - plan.move_t0)));
      Stage s;
      s.actor = place(plan.actor.sample(float(t)), plan.actor_x0 + (plan.actor_x1 - plan.actor_x0) * m,
                      plan.actor_y0 + (plan.actor_y1 - plan.actor_y0) * m, 1);
      s.target = place(plan.target.sample(float(t)), plan.target_x0 + (plan.target_x1 - plan.target_x0) * m,
                       plan.target_y0 + (plan.target_y1 - plan.target_y0) * m, -1);
      draw_rig(cr, plan, s.actor, t, false);
      for (const Fx& f : plan.fx)
        if (f.kind == FxKind::Aura) draw_fx(cr, f, s, t, plan.seed, index);
      if (plan.clip_ground) {
        cairo_save(cr);
        cairo_rectangle(cr, -2000, -2000, 5280, 2000 + kGroundY);
        cairo_clip(cr);
      }
      if (plan.show_target) {
        draw_figure(cr, s.target, kTargetInk);
        draw_prop(cr, s.target, plan.target_prop, kTargetInk);
      }
      draw_figure(cr, s.actor, kActorInk);
      draw_prop(cr, s.actor, plan.actor_prop, kActorInk);
      if (plan.clip_ground) cairo_restore(cr);
      draw_rig(cr, plan, s.actor, t, true);
      for (const Fx& f : plan.fx)
        if (f.kind != FxKind::Aura) draw_fx(cr, f, s, t, plan.seed, index);
      break;
    }
  }
  cairo_restore(cr);
}

}  // namespace vantorel::media::synth
