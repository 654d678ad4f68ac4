// Stick figures: placing a pose on the stage and drawing it, with the extras of transformed
// figures (big arm, belly, cat ears and tail).
#include <cmath>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// Shoulders sit a little below the neck.
P shoulder(const Figure& f) {
  const Joints& j = f.j;
  return f.world({j.neck.x - (j.neck.x - j.hip.x) * 0.07f, j.neck.y - (j.neck.y - j.hip.y) * 0.07f});
}

// Torso, arms and legs in one stroke. A big front arm is drawn on its own afterwards; with one,
// this stroke skips the whole front side, leg included.
void limbs(cairo_t* cr, const Figure& f, P hip, P neck) {
  const Pose& p = f.pose;
  const Joints& j = f.j;
  line(cr, hip, neck);
  for (int i = 0; i < 2; ++i) {
    P sh = shoulder(f);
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
}

void big_arm(cairo_t* cr, const Figure& f, double s) {
  const Pose& p = f.pose;
  const Joints& j = f.j;
  P sh = shoulder(f);
  P e = f.world(j.elbow[0]), h = f.world(j.hand[0]);
  cairo_set_line_width(cr, kLine * s * (1 + 1.6 * p[ArmBig]));
  cairo_move_to(cr, sh.x, sh.y);
  cairo_line_to(cr, e.x, e.y);
  cairo_line_to(cr, h.x, h.y);
  cairo_stroke(cr);
  cairo_arc(cr, h.x, h.y, kLine * s * (0.9 + 1.2 * p[ArmBig]), 0, 2 * kPi);
  cairo_fill(cr);
}

// An oval along the torso.
void belly(cairo_t* cr, const Figure& f, P hip, P neck, double s) {
  const Pose& p = f.pose;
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

// Ears on the head and a tail curling up from the hip.
void cat_parts(cairo_t* cr, const Figure& f, P hd, P hip, double s) {
  double r = f.j.head_r, c = f.pose[Cat];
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

}  // namespace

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

void draw_figure(cairo_t* cr, const Figure& f, std::uint32_t ink) {
  const Pose& p = f.pose;
  const double alpha = clamp01(p[Alpha]);
  if (alpha <= 0.01) return;
  const double s = p[Size];
  const Joints& j = f.j;
  rgba(cr, ink, alpha);
  cairo_set_line_width(cr, kLine * s);
  P hip = f.world(j.hip), neck = f.world(j.neck);
  limbs(cr, f, hip, neck);
  if (p[ArmBig] > 0.01f) big_arm(cr, f, s);
  if (p[Fat] > 0.01f) belly(cr, f, hip, neck, s);
  P hd = f.head();
  cairo_arc(cr, hd.x, hd.y, j.head_r, 0, 2 * kPi);
  cairo_fill(cr);
  if (p[Cat] > 0.01f) cat_parts(cr, f, hd, hip, s);
  // A small eye shows which way the figure faces.
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_arc(cr, hd.x + f.facing * j.head_r * 0.45, hd.y - j.head_r * 0.15, j.head_r * 0.16, 0, 2 * kPi);
  cairo_fill(cr);
}

}  // namespace vantorel::media::synth::drawing
