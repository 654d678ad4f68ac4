// Close-up faces: the outline, eyes and mouth of the look, and its extra marks.
#include <cmath>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// One eye, side -1 (left) or 1 (right), in the face's ink.
void eye(cairo_t* cr, const FaceLook& f, int side, bool blink, int frame) {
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

void mouth(cairo_t* cr, const FaceLook& f, int frame) {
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
}

// Blush, tears, sweat and shine over the face.
void marks(cairo_t* cr, const FaceLook& f, double t) {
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
}

// A hand pointing at the viewer from below.
void pointing_hand(cairo_t* cr, double t) {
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

}  // namespace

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
  // A dark face has glowing red features.
  if (f.dark) cairo_set_source_rgb(cr, 1, 0.2, 0.2);
  else cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 16);
  const bool blink = f.eyes == FaceLook::Dots && std::fmod(t, 0.5) > 0.46;
  for (int side = -1; side <= 1; side += 2) eye(cr, f, side, blink, frame);
  mouth(cr, f, frame);
  marks(cr, f, t);
  cairo_restore(cr);
  if (f.point) pointing_hand(cr, t);
}

}  // namespace vantorel::media::synth::drawing
