// Close-up faces: the outline, eyes and mouth of the look, and its extra marks.
#include <cmath>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// One eye, side -1 (left) or 1 (right), in the face's ink.
void eye(cairo_t* cr, const FaceLook& f, int side, bool blink, int frame) {
  // Coordinates are relative to the face's centre with y down. An offset multiplied by side is
  // mirrored between the eyes, while a plain one points the same way in both.
  double ex = side * 100, ey = -50;
  // Happy, Closed, Tears and Spiral eyes ignore the blink flag and keep their shape for the whole
  // clip.
  const bool can_blink = f.eyes == FaceLook::Dots || f.eyes == FaceLook::Wide || f.eyes == FaceLook::Narrow ||
                         f.eyes == FaceLook::Angry || f.eyes == FaceLook::Sad;
  if (blink && can_blink) {
    line(cr, {ex - 30, ey}, {ex + 30, ey});
    cairo_stroke(cr);
    return;
  }
  switch (f.eyes) {
    case FaceLook::Dots:
      cairo_arc(cr, ex, ey, 24, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case FaceLook::Happy:
      // With y down, angles grow clockwise, so 1.1 pi to 1.9 pi passes over the top of the circle
      // and gives an upward arch.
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
      // The angle falls from 0.9 pi to 0.1 pi through 0.5 pi, the bottom of the circle, so the eye
      // is a hanging curve. Tears eyes draw nothing more here; running tears depend on f.tears in
      // marks.
      cairo_arc_negative(cr, ex, ey - 20, 34, kPi * 0.9, kPi * 0.1);
      cairo_stroke(cr);
      if (f.eyes == FaceLook::Sad) {
        line(cr, {ex - side * 50, ey - 50}, {ex + side * 30, ey - 75});
        cairo_stroke(cr);
      }
      break;
    case FaceLook::Spiral:
      // The radius grows by 1.7 a point and a turn takes about 11.4 points, so neighbouring turns
      // lie some 19 units apart. The thinner line keeps a clear gap between them. The frame term
      // in the angle spins the whole coil.
      cairo_set_line_width(cr, 8);
      for (int i = 0; i < 24; ++i) {
        double a = i * 0.55 + frame * 0.3, r = 4 + i * 1.7;
        if (i == 0) cairo_move_to(cr, ex + std::cos(a) * r, ey + std::sin(a) * r);
        else cairo_line_to(cr, ex + std::cos(a) * r, ey + std::sin(a) * r);
      }
      cairo_stroke(cr);
      // The width goes back to the 16 set by draw_face, because the other eye, the brows and the
      // mouth stroke with whatever width is current.
      cairo_set_line_width(cr, 16);
      break;
    case FaceLook::Narrow:
      line(cr, {ex - 40, ey}, {ex + 40, ey});
      cairo_stroke(cr);
      // An arc from 0 to pi is the lower half of the circle, and the fill closes it with a
      // straight edge, so the pupil hangs under the lid.
      cairo_arc(cr, ex + 10, ey + 4, 10, 0, kPi);
      cairo_fill(cr);
      break;
  }
}

void mouth(cairo_t* cr, const FaceLook& f, double t, int frame) {
  double my = 110;
  // The mouth settles into the look over the first half of the clip.
  const double grow = ease(clamp01(t / 0.5));
  switch (f.mouth) {
    case FaceLook::Line: line(cr, {-70, my}, {70, my}); cairo_stroke(cr); break;
    // The arc is centred on 0.5 pi, the bottom of the circle. It widens from 0.35-0.65 pi at grow
    // 0 to 0.2-0.8 pi at grow 1, doubling the smile's length.
    case FaceLook::Smile: cairo_arc(cr, 0, my - 60, 100, kPi * (0.35 - 0.15 * grow), kPi * (0.65 + 0.15 * grow)); cairo_stroke(cr); break;
    case FaceLook::Grin:
      cairo_move_to(cr, -110, my - 20);
      cairo_curve_to(cr, -60, my + 70, 60, my + 70, 110, my - 20);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case FaceLook::Open: {
      // The half height swings between 18 and 42 while the half width stays 50, so the mouth opens
      // and shuts about every eight frames.
      double o = 30 + 12 * std::sin(frame * 0.8);
      cairo_save(cr);
      cairo_translate(cr, 0, my);
      cairo_scale(cr, 1, o / 50);
      cairo_arc(cr, 0, 0, 50, 0, 2 * kPi);
      // Cairo stores path points already transformed, so the ellipse keeps its squashed shape
      // after the restore and can be filled afterwards.
      cairo_restore(cr);
      cairo_fill(cr);
      break;
    }
    // Negative angles put this arc over the top of a circle centred below the mouth. It widens
    // from that top point as grow rises, like the smile turned over.
    case FaceLook::Frown: cairo_arc_negative(cr, 0, my + 80, 90, -kPi * (0.35 - 0.15 * grow), -kPi * (0.65 + 0.15 * grow)); cairo_stroke(cr); break;
    case FaceLook::Wavy:
      cairo_move_to(cr, -90, my);
      // The integer division holds each zigzag for four frames, then swaps its peaks and dips. The
      // first point stays at the middle height.
      for (int i = 1; i <= 6; ++i) cairo_line_to(cr, -90 + i * 30, my + ((i + frame / 4) % 2 ? -18 : 18));
      cairo_stroke(cr);
      break;
    case FaceLook::Teeth:
      cairo_rectangle(cr, -100, my - 30, 200, 60);
      cairo_stroke(cr);
      // The thin width is not put back here. The brows are already drawn by now, and draw_face
      // restores the state right after the mouth; the same restore undoes the tongue's colour
      // below.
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
    case FaceLook::Small: cairo_arc(cr, 0, my, 12 + 10 * grow, 0, 2 * kPi); cairo_fill(cr); break;
  }
}

// Blush, tears, sweat and shine over the face.
void marks(cairo_t* cr, const FaceLook& f, double t) {
  if (f.blush) {
    cairo_set_source_rgba(cr, 1, 0.4, 0.5, 0.5);
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, side * 170, 40);
      // Scaling inside its own save and restore turns the circle of radius 28 into an oval about
      // 45 by 28 without stretching what is drawn later.
      cairo_scale(cr, 1.6, 1);
      cairo_arc(cr, 0, 0, 28, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
  if (f.tears) {
    cairo_set_source_rgba(cr, 0.3, 0.6, 1, 0.85);
    for (int side = -1; side <= 1; side += 2) {
      // Each streak grows from 60 to 220 units long and starts again, three times over a clip as t
      // runs from 0 to 1.
      double v = std::fmod(t * 3, 1.0);
      cairo_rectangle(cr, side * 100 - 14, -20, 28, 60 + v * 160);
      cairo_fill(cr);
    }
  }
  if (f.sweat) {
    cairo_set_source_rgba(cr, 0.3, 0.6, 1, 0.9);
    double v = std::fmod(t * 2, 1.0);
    // The drop slides from y -150 to -70 twice a clip. Its tip is 40 above this point and its
    // round end 24 below.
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

// Brows over both eyes; angry eyes carry their own.
void brows(cairo_t* cr, const FaceLook& f, double t) {
  if (f.brows == FaceLook::NoBrows || f.eyes == FaceLook::Angry) return;
  const double lift = f.brows == FaceLook::Raised ? 25 * ease(clamp01(t / 0.3)) : 0;
  for (int side = -1; side <= 1; side += 2) {
    const double ex = side * 100, ey = -140 - lift;
    switch (f.brows) {
      case FaceLook::Raised: cairo_arc(cr, ex, ey + 30, 50, kPi * 1.2, kPi * 1.8); break;
      // For side 1 this runs from (145, -160) to (60, -125), so the inner end is the low one.
      // Worried swaps the heights, which raises the inner end.
      case FaceLook::Frowning: line(cr, {ex + side * 45, ey - 20}, {ex - side * 40, ey + 15}); break;
      case FaceLook::Worried: line(cr, {ex + side * 45, ey + 15}, {ex - side * 40, ey - 20}); break;
      default: line(cr, {ex - 45, ey}, {ex + 45, ey}); break;
    }
    cairo_stroke(cr);
  }
}

// How far the features slide inside the face when it looks aside.
double aside(const FaceLook& f, double t) { return f.motion == FaceLook::LookAside ? -90 * ease(clamp01((t - 0.1) / 0.4)) : 0; }

// Moves the whole head by its look's motion.
void move_head(cairo_t* cr, const FaceLook& f, double t) {
  // These calls change the current transform, so they affect only what is drawn after them and
  // last until the caller's restore.
  switch (f.motion) {
    case FaceLook::Nod: cairo_translate(cr, 0, 40 * std::sin(t * 4 * kPi)); break;
    case FaceLook::Tilt: cairo_rotate(cr, 0.35 * ease(clamp01(t / 0.35)) + 0.04 * std::sin(t * 6 * kPi)); break;
    case FaceLook::Shrink: {
      const double k = 1 - 0.25 * ease(clamp01(t / 0.25));
      // At full shrink k is 0.75, so the head rises by 60 * 0.25 * 4 = 60 units. Translating
      // before scaling keeps that distance from being shrunk too.
      cairo_translate(cr, 0, -60 * (1 - k) * 4);
      cairo_scale(cr, k, k);
      break;
    }
    case FaceLook::Zoom: {
      const double k = 1 + 0.3 * ease(clamp01(t / 0.4));
      cairo_scale(cr, k, k);
      break;
    }
    case FaceLook::Droop: cairo_translate(cr, 0, 90 * ease(clamp01(t / 0.6))); cairo_rotate(cr, -0.12 * ease(clamp01(t / 0.6))); break;
    case FaceLook::LookAside: cairo_rotate(cr, -0.08 * ease(clamp01(t / 0.5))); break;
    // The absolute value makes every half wave an upward hop, three in a clip, with no dip below
    // the resting place.
    case FaceLook::Bounce: cairo_translate(cr, 0, -70 * std::fabs(std::sin(t * 3 * kPi))); break;
    case FaceLook::Sob: cairo_translate(cr, 0, 50 * ease(clamp01(t / 0.3)) + 14 * std::sin(t * 16 * kPi)); break;
    default: break;
  }
}

// A hand pointing at the viewer from below.
void pointing_hand(cairo_t* cr, double t) {
  // Coordinates here are stage points, not face ones, so the face's transform must be gone. The
  // arm starts at y 760, below the 720 high picture, and at v 1 the finger reaches from (920, 460)
  // to (840, 350).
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
  // The origin moves to the head's centre first, so the pop and the head motion scale and turn
  // about that point.
  cairo_translate(cr, kCentreX + shake, 380);
  cairo_scale(cr, pop, pop);
  move_head(cr, f, t);
  const double R = 270;
  // The dark disc is filled before the outline and features, as it would cover them if it came
  // later.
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
  // Two blinks a clip, at their own times for each seed.
  const double b0 = 0.25 + 0.1 * noise(p.seed, 1), b1 = 0.65 + 0.1 * noise(p.seed, 2);
  // Each blink lasts 0.05 of the clip, about two frames out of 45.
  const bool blink = (t > b0 && t < b0 + 0.05) || (t > b1 && t < b1 + 0.05);
  cairo_save(cr);
  // Only the eyes, brows and mouth slide aside. The restore below removes the shift, so blush,
  // tears, sweat and shine stay fixed to the head.
  cairo_translate(cr, aside(f, t), 0);
  for (int side = -1; side <= 1; side += 2) eye(cr, f, side, blink, frame);
  brows(cr, f, t);
  mouth(cr, f, t, frame);
  cairo_restore(cr);
  marks(cr, f, t);
  cairo_restore(cr);
  if (f.point) pointing_hand(cr, t);
}

}  // namespace vantorel::media::synth::drawing
