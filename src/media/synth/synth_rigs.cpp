// Rigs: vehicles, guns on stands and set pieces beside the actor, one drawing function per rig.
#include <cmath>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// What a rig is drawn with at one frame.
struct RigPen {
  cairo_t* cr;
  const Plan& plan;
  const Figure& a;  // the actor the rig stands by
  double t;         // 0..1 through the clip
  double in;        // how far the rig has faded in
  double f, x, g;   // actor's facing, actor's base x, ground line
  void ink() const { cairo_set_source_rgba(cr, 0.12, 0.12, 0.12, in); }
  void fill_stroke(double r, double gg, double b) const {
    cairo_set_source_rgba(cr, r, gg, b, in);
    cairo_fill_preserve(cr);
    ink();
    cairo_stroke(cr);
  }
};

// Tank: hull, turret, gun and wheels.
void tank(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  cairo_rectangle(cr, x - 150, g - 90, 300, 60);
  pen.fill_stroke(0.35, 0.45, 0.3);
  cairo_rectangle(cr, x - 70, g - 150, 130, 60);
  pen.fill_stroke(0.35, 0.45, 0.3);
  cairo_rectangle(cr, f > 0 ? x + 60 : x - 250, g - 132, 190, 22);
  pen.fill_stroke(0.3, 0.38, 0.26);
  for (int i = 0; i < 5; ++i) {
    cairo_arc(cr, x - 120 + i * 60, g - 22, 22, 0, 2 * kPi);
    pen.fill_stroke(0.25, 0.25, 0.25);
  }
}

// Buggy (driving past) or truck (parked).
void car(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const Plan& plan = pen.plan;
  const double t = pen.t;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  double dx = plan.rig == Rig::Buggy ? std::sin(t * kPi) * 300 * f : 0;
  double w = plan.rig == Rig::Truck ? 340 : 220;
  cairo_rectangle(cr, x + dx - w / 2, g - 120, w, 70);
  pen.fill_stroke(plan.rig == Rig::Truck ? 0.45 : 0.9, plan.rig == Rig::Truck ? 0.5 : 0.6, 0.3);
  cairo_rectangle(cr, x + dx + f * w * 0.15 - 40, g - 180, 80, 60);
  pen.fill_stroke(0.7, 0.85, 0.95);
  for (int i = -1; i <= 1; i += 2) {
    cairo_arc(cr, x + dx + i * w * 0.33, g - 40, 38, 0, 2 * kPi);
    pen.fill_stroke(0.2, 0.2, 0.2);
  }
}

// Helicopter hovering with its rotor turning.
void helicopter(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double t = pen.t;
  const double f = pen.f;
  const double x = pen.x;
  double bob = std::sin(t * 20) * 4;
  double y = 200 + bob;
  cairo_save(cr);
  cairo_translate(cr, x + f * 60, y);
  cairo_scale(cr, 1.6, 1);
  cairo_arc(cr, 0, 0, 60, 0, 2 * kPi);
  cairo_restore(cr);
  pen.fill_stroke(0.3, 0.4, 0.3);
  cairo_rectangle(cr, x - f * 220, y - 10, f * 160, 20);
  pen.fill_stroke(0.3, 0.4, 0.3);
  double blade = 170 * std::cos(t * 60);
  pen.ink();
  cairo_set_line_width(cr, 8);
  line(cr, {x + f * 60 - blade, y - 72}, {x + f * 60 + blade, y - 72});
  cairo_stroke(cr);
  line(cr, {x + f * 60, y - 60}, {x + f * 60, y - 72});
  cairo_stroke(cr);
}

// Fighter plane flying across.
void fighter(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double t = pen.t;
  const double f = pen.f;
  const double x = pen.x;
  double px = x - f * 300 + f * 900 * t, y = 150;
  cairo_move_to(cr, px + f * 130, y);
  cairo_line_to(cr, px - f * 110, y - 24);
  cairo_line_to(cr, px - f * 130, y - 70);
  cairo_line_to(cr, px - f * 150, y - 20);
  cairo_line_to(cr, px - f * 150, y + 16);
  cairo_close_path(cr);
  pen.fill_stroke(0.6, 0.65, 0.7);
  cairo_move_to(cr, px, y);
  cairo_line_to(cr, px - f * 60, y + 60);
  cairo_line_to(cr, px - f * 20, y + 4);
  cairo_close_path(cr);
  pen.fill_stroke(0.5, 0.55, 0.6);
}

// Cannon or missile pod on a wheel in front of the actor.
void gun_stand(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const Plan& plan = pen.plan;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  double cx = x + f * 120;
  cairo_arc(cr, cx, g - 40, 40, 0, 2 * kPi);
  pen.fill_stroke(0.45, 0.3, 0.15);
  cairo_save(cr);
  cairo_translate(cr, cx, g - 60);
  cairo_rotate(cr, f > 0 ? -0.35 : kPi + 0.35);
  if (plan.rig == Rig::MissilePod) {
    cairo_rectangle(cr, -30, -50, 110, 100);
  } else {
    cairo_rectangle(cr, -20, -18, 170, 36);
  }
  cairo_restore(cr);
  pen.fill_stroke(0.35, 0.4, 0.35);
}

// Cannon worn on the back.
void back_cannon(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const Figure& a = pen.a;
  const double f = pen.f;
  P n = a.world(a.j.neck);
  cairo_save(cr);
  cairo_translate(cr, n.x - f * 20, n.y - 10);
  cairo_rotate(cr, f > 0 ? -0.15 : kPi + 0.15);
  cairo_rectangle(cr, -50, -20, 150, 34);
  cairo_restore(cr);
  pen.fill_stroke(0.4, 0.45, 0.5);
}

// Brick wall to hide behind.
void wall(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  cairo_rectangle(cr, x + f * 60 - 70, g - 210, 140, 210);
  pen.fill_stroke(0.75, 0.6, 0.45);
  pen.ink();
  cairo_set_line_width(cr, 3);
  for (int i = 1; i < 5; ++i) {
    line(cr, {x + f * 60 - 70, g - 42.0 * i}, {x + f * 60 + 70, g - 42.0 * i});
  }
  cairo_stroke(cr);
}

// Cloak of invisibility, fading to the background while worn.
void cloak(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double t = pen.t;
  const double in = pen.in;
  const double x = pen.x;
  const double g = pen.g;
  double r = 1 - clamp01((t - 0.2) / 0.1) * clamp01((0.85 - t) / 0.1);
  cairo_move_to(cr, x - 40, g - 330);
  cairo_curve_to(cr, x - 160, g - 200, x - 120, g - 50, x - 110, g);
  cairo_line_to(cr, x + 110, g);
  cairo_curve_to(cr, x + 120, g - 50, x + 160, g - 200, x + 40, g - 330);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.55 + 0.4 * r, 0.15 + 0.8 * r, 0.2 + 0.75 * r, in * (1 - 0.6 * r));
  cairo_fill(cr);
}

// Hole in the ground; a manhole has its lid beside it.
void hole(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const Plan& plan = pen.plan;
  const double in = pen.in;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  cairo_save(cr);
  cairo_translate(cr, x, g);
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
    pen.fill_stroke(0.5, 0.5, 0.55);
  }
}

// Door the actor walks through.
void door(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double x = pen.x;
  const double g = pen.g;
  cairo_rectangle(cr, x - 80, g - 380, 160, 380);
  pen.fill_stroke(0.65, 0.45, 0.25);
  cairo_arc(cr, x + 50, g - 190, 9, 0, 2 * kPi);
  pen.ink();
  cairo_fill(cr);
}

// Pipe coming out of the ground.
void pipe(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double x = pen.x;
  const double g = pen.g;
  cairo_rectangle(cr, x - 90, g - 170, 180, 170);
  pen.fill_stroke(0.2, 0.65, 0.25);
  cairo_rectangle(cr, x - 110, g - 210, 220, 50);
  pen.fill_stroke(0.25, 0.75, 0.3);
}

// Stairs going up or down.
void stairs(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const Plan& plan = pen.plan;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  const bool up = plan.rig == Rig::Stairs;
  cairo_move_to(cr, x - 40, g);
  for (int i = 0; i < 6; ++i) {
    double sx = x - 40 + i * 50 * f, sy = up ? g - i * 26 : g - 160 + i * 26;
    cairo_line_to(cr, sx, sy);
    cairo_line_to(cr, sx + 50 * f, sy);
  }
  pen.ink();
  cairo_stroke(cr);
}

// Stepping stones of a cliff path.
void cliff(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  for (int i = 0; i < 4; ++i) {
    double px = x + f * (i * 120 - 10);
    cairo_rectangle(cr, px - 40, g - 10, 80, 30);
    pen.fill_stroke(0.55, 0.45, 0.35);
  }
}

// Lift platform rising with the actor.
void elevator(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double t = pen.t;
  const double x = pen.x;
  const double g = pen.g;
  double rise = clamp01((t - 0.1) / 0.5) * 260;
  cairo_rectangle(cr, x - 90, g - rise - 4, 180, 20);
  pen.fill_stroke(0.5, 0.5, 0.6);
}

// Slope of a hill.
void hill(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  cairo_move_to(cr, x - 200, g);
  cairo_curve_to(cr, x, g, x + f * 150, g - 130, x + f * 300, g - 130);
  pen.ink();
  cairo_stroke(cr);
}

// Chair to sit on.
void chair(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double f = pen.f;
  const double x = pen.x;
  const double g = pen.g;
  pen.ink();
  cairo_set_line_width(cr, 10);
  line(cr, {x - f * 110, g - 160}, {x - f * 10, g - 160});
  line(cr, {x - f * 110, g - 160}, {x - f * 110, g});
  line(cr, {x - f * 10, g - 160}, {x - f * 10, g});
  line(cr, {x - f * 110, g - 160}, {x - f * 120, g - 320});
  cairo_stroke(cr);
}

// Bed to sleep in.
void bed(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double x = pen.x;
  const double g = pen.g;
  cairo_rectangle(cr, x - 170, g - 60, 420, 40);
  pen.fill_stroke(0.6, 0.75, 0.95);
}

// How a rig is drawn, and whether in front of the figures or behind them.
struct RigLook {
  void (*draw)(const RigPen& pen) = nullptr;
  bool front = true;
};

RigLook look_of(Rig rig) {
  switch (rig) {
    case Rig::Tank: return {tank, true};
    case Rig::Buggy: return {car, true};
    case Rig::Truck: return {car, true};
    case Rig::Helicopter: return {helicopter, true};
    case Rig::Fighter: return {fighter, true};
    case Rig::Cannon: return {gun_stand, true};
    case Rig::MissilePod: return {gun_stand, true};
    case Rig::BackCannon: return {back_cannon, true};
    case Rig::Wall: return {wall, true};
    case Rig::Cloak: return {cloak, true};
    case Rig::Hole: return {hole, false};
    case Rig::Manhole: return {hole, false};
    case Rig::Door: return {door, false};
    case Rig::Pipe: return {pipe, true};
    case Rig::Stairs: return {stairs, false};
    case Rig::StairsDown: return {stairs, false};
    case Rig::Cliff: return {cliff, false};
    case Rig::Elevator: return {elevator, true};
    case Rig::Hill: return {hill, false};
    case Rig::Chair: return {chair, false};
    case Rig::Bed: return {bed, false};
    case Rig::Mat:
    case Rig::None: break;
  }
  return {};
}

}  // namespace

P rig_muzzle(const Plan& plan, const Figure& a, double t) {
  const double f = a.facing, x = a.base_x, g = kGroundY;
  const double c = std::cos(0.35), s = std::sin(0.35);
  switch (plan.rig) {
    case Rig::Tank: return {x + f * 250, g - 121};
    case Rig::Helicopter: return {x + f * 150, 220 + std::sin(t * 20) * 4};
    case Rig::Fighter: return {x - f * 300 + f * 900 * t + f * 130, 150};
    case Rig::Buggy: return {x + std::sin(t * kPi) * 300 * f + f * 110, g - 85};
    case Rig::Cannon: return {x + f * (120 + 150 * c), g - 60 - 150 * s};
    case Rig::MissilePod: return {x + f * (120 + 80 * c), g - 60 - 80 * s};
    case Rig::BackCannon: {
      P n = a.world(a.j.neck);
      return {n.x - f * 20 + f * 100 * std::cos(0.15), n.y - 10 - 100 * std::sin(0.15)};
    }
    default: return a.hand(0);
  }
}

bool rises(Rig r) {
  switch (r) {
    case Rig::Tank: case Rig::Helicopter: case Rig::Fighter: case Rig::Buggy: case Rig::Truck: case Rig::Cloak:
    case Rig::BackCannon: case Rig::Hole: case Rig::Manhole: case Rig::None: case Rig::Mat: return false;
    default: return true;
  }
}

void draw_rig(cairo_t* cr, const Plan& plan, const Figure& a, double t, bool front) {
  const RigLook look = look_of(plan.rig);
  if (!look.draw || look.front != front) return;
  double in = clamp01((t - plan.rig_t0) / kRigArrive) * clamp01((plan.rig_t1 - t) / kRigArrive);
  if (in <= 0) return;
  cairo_save(cr);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Set pieces rise out of the ground in a puff of dust and sink back into it; only machines
  // (which come in smoke) and the cloak fade.
  if (rises(plan.rig)) {
    cairo_translate(cr, 0, kGroundY);
    cairo_scale(cr, 1, std::max(0.02, ease(in)));
    cairo_translate(cr, 0, -kGroundY);
    in = 1;
  }
  look.draw(RigPen{cr, plan, a, t, in, a.facing, a.base_x, kGroundY});
  cairo_restore(cr);
}

}  // namespace vantorel::media::synth::drawing
