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

// How far a buggy has driven from its place: past and back, or parked until it is boarded and
// then away.
double buggy_shift(const Plan& plan, double t) {
  if (plan.rig != Rig::Buggy) return 0;
  if (plan.rig_arm == Arm::Board) return t < 0.5 ? 0 : std::sin((t - 0.5) / 0.45 * kPi) * 320 * (t < 0.95);
  if (plan.rig_arm == Arm::Ram) {
    // A ram drives right up to the other figure by the first spark, then backs off.
    double hit = 1;
    for (const Fx& f : plan.fx)
      if (f.kind == FxKind::Spark) hit = std::min(hit, double(f.t0));
    if (hit > 0.8) hit = 0.45;
    const double reach = std::fabs(plan.target_x0 - plan.actor_x0) - 170;
    return t < hit ? reach * ease(t / hit) : reach * (1 - ease(clamp01((t - hit) / (0.9 - hit))));
  }
  return std::sin(t * kPi) * 300;
}

// The angle a gun on a stand is raised: anti-aircraft guns point at the sky.
double stand_lift(const Plan& plan) { return plan.rig_arm == Arm::Gun ? 1.0 : 0.35; }

// A small soldier in a helmet running at time u (0..1 of the run).
void soldier(const RigPen& pen, P at, double u) {
  cairo_t* cr = pen.cr;
  const double step = std::sin(u * 24) * 14;
  pen.ink();
  cairo_set_line_width(cr, 7);
  line(cr, {at.x, at.y - 90}, {at.x + pen.f * 6, at.y - 40});
  line(cr, {at.x + pen.f * 6, at.y - 40}, {at.x + step, at.y});
  line(cr, {at.x + pen.f * 6, at.y - 40}, {at.x - step, at.y});
  line(cr, {at.x, at.y - 80}, {at.x + pen.f * 34, at.y - 70});
  cairo_stroke(cr);
  cairo_arc(cr, at.x, at.y - 104, 14, 0, 2 * kPi);
  pen.fill_stroke(0.3, 0.4, 0.25);
}

// What a truck carries: soldiers who jump off the back and run forward, or crates on the bed.
void car_load(const RigPen& pen, double cx, double w) {
  if (pen.plan.rig_arm == Arm::Troops) {
    for (int i = 0; i < 3; ++i) {
      double u = clamp01((pen.t - 0.22 - 0.1 * i) / 0.4);
      if (u <= 0) continue;
      soldier(pen, {cx - pen.f * (w / 2 - 20) + pen.f * u * (w + 60 - 70 * i), pen.g}, u);
    }
  } else if (pen.plan.rig_arm == Arm::Gun) {
    // A gun on a post over the cab.
    cairo_rectangle(pen.cr, cx - 6, pen.g - 216, 12, 36);
    cairo_rectangle(pen.cr, pen.f > 0 ? cx - 20 : cx - 110, pen.g - 228, 130, 14);
    pen.fill_stroke(0.2, 0.2, 0.2);
  } else if (pen.plan.rig_arm == Arm::Crates) {
    for (int i = 0; i < 2; ++i) {
      cairo_rectangle(pen.cr, cx - pen.f * (w / 2 - 10) + (pen.f > 0 ? 0 : -70) + pen.f * 80 * i, pen.g - 190, 70, 70);
      pen.fill_stroke(0.55, 0.42, 0.25);
    }
  }
}

// Where a fighter is and how its nose points: level for its gun, climbing at aircraft, diving
// at the ground and pulling out.
struct Flight {
  double x, y, pitch;
};

Flight flight(const Plan& plan, double f, double x, double t) {
  const double px = x - f * 300 + f * 900 * t;
  double y = 150, dy = 0;
  if (plan.rig_arm == Arm::Missile) y = 260 - 190 * t, dy = -190;
  if (plan.rig_arm == Arm::DiveMissile) y = 90 + 210 * std::sin(kPi * t), dy = 210 * kPi * std::cos(kPi * t);
  return {px, y, std::atan2(f * dy, 900)};
}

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
  // A machine gun rides on the turret; the main gun ends in a heavy muzzle brake.
  if (pen.plan.rig_arm == Arm::Gun) {
    cairo_rectangle(cr, x - 20, g - 176, 40, 26);
    pen.fill_stroke(0.3, 0.38, 0.26);
    cairo_rectangle(cr, f > 0 ? x + 20 : x - 120, g - 170, 100, 10);
    pen.fill_stroke(0.2, 0.2, 0.2);
  } else if (pen.plan.rig_arm == Arm::Cannon) {
    cairo_rectangle(cr, f > 0 ? x + 225 : x - 265, g - 140, 40, 38);
    pen.fill_stroke(0.25, 0.3, 0.22);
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
  double dx = buggy_shift(plan, t) * f;
  double w = plan.rig == Rig::Truck ? 340 : 220;
  cairo_rectangle(cr, x + dx - w / 2, g - 120, w, 70);
  pen.fill_stroke(plan.rig == Rig::Truck ? 0.45 : 0.9, plan.rig == Rig::Truck ? 0.5 : 0.6, 0.3);
  cairo_rectangle(cr, x + dx + f * w * 0.15 - 40, g - 180, 80, 60);
  pen.fill_stroke(0.7, 0.85, 0.95);
  for (int i = -1; i <= 1; i += 2) {
    cairo_arc(cr, x + dx + i * w * 0.33, g - 40, 38, 0, 2 * kPi);
    pen.fill_stroke(0.2, 0.2, 0.2);
  }
  car_load(pen, x + dx, w);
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
  // A gun under the chin, or a pod of rockets on the side.
  if (pen.plan.rig_arm == Arm::Gun) {
    cairo_rectangle(cr, f > 0 ? x + 120 : x - 200, y + 36, 80, 14);
    pen.fill_stroke(0.2, 0.2, 0.2);
  } else if (pen.plan.rig_arm == Arm::Missile) {
    cairo_rectangle(cr, f > 0 ? x + 10 : x - 130, y + 48, 120, 28);
    pen.fill_stroke(0.45, 0.45, 0.4);
  }
}

// Fighter plane flying across, nose along its path, missiles under the wing until they are fired.
void fighter(const RigPen& pen) {
  cairo_t* cr = pen.cr;
  const double f = pen.f;
  const Flight fl = flight(pen.plan, f, pen.x, pen.t);
  cairo_save(cr);
  cairo_translate(cr, fl.x, fl.y);
  cairo_rotate(cr, fl.pitch);
  const bool loaded = (pen.plan.rig_arm == Arm::Missile || pen.plan.rig_arm == Arm::DiveMissile) && pen.t < 0.3;
  if (loaded) {
    for (double dy : {22.0, 34.0}) cairo_rectangle(cr, f > 0 ? -70 : 0, dy, 70, 10);
    pen.fill_stroke(0.85, 0.85, 0.8);
  }
  cairo_move_to(cr, f * 130, 0);
  cairo_line_to(cr, -f * 110, -24);
  cairo_line_to(cr, -f * 130, -70);
  cairo_line_to(cr, -f * 150, -20);
  cairo_line_to(cr, -f * 150, 16);
  cairo_close_path(cr);
  pen.fill_stroke(0.6, 0.65, 0.7);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, -f * 60, 60);
  cairo_line_to(cr, -f * 20, 4);
  cairo_close_path(cr);
  pen.fill_stroke(0.5, 0.55, 0.6);
  cairo_restore(cr);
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
  const double lift = stand_lift(plan);
  cairo_rotate(cr, f > 0 ? -lift : kPi + lift);
  if (plan.rig == Rig::MissilePod) {
    cairo_rectangle(cr, -30, -50, 110, 100);
  } else if (plan.rig_arm == Arm::Gun) {
    // Twin thin barrels pointed at the sky.
    cairo_rectangle(cr, -20, -26, 170, 14);
    cairo_rectangle(cr, -20, 12, 170, 14);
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

// The end of the barrel of a gun held in the hand, in the gun drawing's own frame turned along
// the forearm; the hand itself for anything else.
P held_muzzle(Prop prop, const Figure& a) {
  double x = 0, y = 0;
  switch (prop) {
    case Prop::Pistol: x = 50, y = -6; break;
    case Prop::Rifle: x = 150, y = -7; break;
    case Prop::Launcher: x = 110, y = -10; break;
    default: return a.hand(0);
  }
  const double lx = x * a.pose[Size], ly = y * a.pose[Size] * a.facing, ang = a.fore(0);
  const P h = a.hand(0);
  return {h.x + lx * std::cos(ang) - ly * std::sin(ang), h.y + lx * std::sin(ang) + ly * std::cos(ang)};
}

}  // namespace

P rig_muzzle(const Plan& plan, const Figure& a, double t) {
  const double f = a.facing, x = a.base_x, g = kGroundY;
  const double c = std::cos(0.35), s = std::sin(0.35);
  switch (plan.rig) {
    case Rig::Tank: return plan.rig_arm == Arm::Gun ? P{x + f * 120, g - 165} : P{x + f * 265, g - 121};
    case Rig::Helicopter: {
      const double y = 200 + std::sin(t * 20) * 4;
      if (plan.rig_arm == Arm::Gun) return {x + f * 200, y + 43};
      if (plan.rig_arm == Arm::Missile) return {x + f * 130, y + 62};
      return {x + f * 150, y + 20};
    }
    case Rig::Fighter: {
      const Flight fl = flight(plan, f, x, t);
      return {fl.x + f * 130 * std::cos(fl.pitch), fl.y + f * 130 * std::sin(fl.pitch)};
    }
    case Rig::Buggy:
      if (plan.rig_arm == Arm::Gun) return {x + buggy_shift(plan, t) * f + f * 110, g - 222};
      return {x + buggy_shift(plan, t) * f + f * 110, g - 85};
    case Rig::Cannon: {
      const double l = stand_lift(plan);
      return {x + f * (120 + 150 * std::cos(l)), g - 60 - 150 * std::sin(l)};
    }
    case Rig::MissilePod: return {x + f * (120 + 80 * c), g - 60 - 80 * s};
    case Rig::BackCannon: {
      P n = a.world(a.j.neck);
      return {n.x - f * 20 + f * 100 * std::cos(0.15), n.y - 10 - 100 * std::sin(0.15)};
    }
    default: return held_muzzle(plan.rig_by_target ? plan.target_prop : plan.actor_prop, a);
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
