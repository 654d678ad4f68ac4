// The things shots carry, one drawing function per shape, each drawn pointing along +x.
#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// Glowing ball of energy.
void orb(cairo_t* cr, double, std::uint32_t colour) {
  // Each fill paints over the one before, so the discs go from large and faint to small and white.
  // The highlight sits off centre at (4, -4), so it turns with the flight angle.
  rgba(cr, colour, 0.35);
  cairo_arc(cr, 0, 0, 34, 0, 2 * kPi);
  cairo_fill(cr);
  rgba(cr, colour);
  cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, 4, -4, 9, 0, 2 * kPi);
  cairo_fill(cr);
}

// Bullet with a streak behind it.
void bullet(cairo_t* cr, double, std::uint32_t colour) {
  rgba(cr, colour, 0.5);
  cairo_rectangle(cr, -60, -3, 60, 6);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.25, 0.1);
  cairo_rectangle(cr, -8, -5, 16, 10);
  cairo_fill(cr);
}

// Arrow, point first.
void arrow(cairo_t* cr, double, std::uint32_t) {
  cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
  cairo_set_line_width(cr, 6);
  // The shaft runs on to x 30, past the back of the head at 26, so the head painted over it leaves
  // no gap.
  line(cr, {-70, 0}, {30, 0});
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_move_to(cr, 46, 0);
  cairo_line_to(cr, 26, -12);
  cairo_line_to(cr, 26, 12);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Missile with its exhaust and smoke trail.
void missile(cairo_t* cr, double, std::uint32_t colour) {
  cairo_set_source_rgba(cr, 0.7, 0.7, 0.7, 0.5);
  cairo_arc(cr, -60, 0, 16, 0, 2 * kPi);
  // Both puffs share one path, so cairo joins them with a segment from (-44, 0) to (-78, 0); it
  // lies on the axis and adds no area to the fill.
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
}

// Rough stone.
void rock(cairo_t* cr, double, std::uint32_t colour) {
  rgba(cr, colour);
  cairo_move_to(cr, -18, -8);
  cairo_line_to(cr, 0, -20);
  cairo_line_to(cr, 20, -6);
  cairo_line_to(cr, 14, 16);
  cairo_line_to(cr, -12, 16);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Thrown knife, blade first.
void knife(cairo_t* cr, double, std::uint32_t) {
  cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
  cairo_move_to(cr, 40, 0);
  cairo_line_to(cr, 0, -7);
  cairo_line_to(cr, 0, 7);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_rectangle(cr, -24, -4, 24, 8);
  cairo_fill(cr);
}

// White ball with a red seam.
void ball(cairo_t* cr, double, std::uint32_t) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, 0, 0, 24, 0, 2 * kPi);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
  // The outline's stroke has emptied the path, so this open arc starts fresh; it keeps the line
  // width of 4.
  cairo_arc(cr, 0, 0, 12, 0.3, 2.6);
  cairo_stroke(cr);
}

// Round grenade with its cap.
void grenade(cairo_t* cr, double, std::uint32_t colour) {
  rgba(cr, colour);
  cairo_arc(cr, 0, 0, 20, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_rectangle(cr, -6, -28, 12, 10);
  cairo_fill(cr);
}

// Drop of liquid.
void drop(cairo_t* cr, double, std::uint32_t colour) {
  rgba(cr, colour);
  cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
  cairo_fill(cr);
}

// Metal tub (and thrown slippers), kept upright while it flies.
void tub(cairo_t* cr, double angle, std::uint32_t) {
  // Undoes the turn made by projectile(). The two cancel exactly because the scale between them is
  // the same in x and y; an uneven scale would skew the tub.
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
}

}  // namespace

// The save and restore keep a shape's transform, colour and line width from reaching later
// drawing. The size must not be 0, since cairo refuses a matrix it cannot invert and leaves the
// context in an error state.
void projectile(cairo_t* cr, Shape shape, P at, double angle, double size, std::uint32_t colour) {
  cairo_save(cr);
  // Cairo applies the last transform first, so a shape is scaled, turned and then moved. The
  // missile's nose at (38, 0), with size 2 and a quarter turn, lands at (at.x, at.y + 76).
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, size, size);
  // There is no default: a shape without a case draws nothing and still reaches the restore.
  switch (shape) {
    case Shape::Orb: orb(cr, angle, colour); break;
    case Shape::Bullet: bullet(cr, angle, colour); break;
    case Shape::Arrow: arrow(cr, angle, colour); break;
    case Shape::Missile: missile(cr, angle, colour); break;
    case Shape::Rock: rock(cr, angle, colour); break;
    case Shape::Knife: knife(cr, angle, colour); break;
    case Shape::Ball: ball(cr, angle, colour); break;
    case Shape::Grenade: grenade(cr, angle, colour); break;
    case Shape::Drop: drop(cr, angle, colour); break;
    case Shape::Tub: tub(cr, angle, colour); break;
    case Shape::Slipper: tub(cr, angle, colour); break;
  }
  cairo_restore(cr);
}

}  // namespace vantorel::media::synth::drawing
