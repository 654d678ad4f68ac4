// Objects a figure holds in its front hand, one drawing function per object. Each is drawn along
// the forearm: +x points out of the hand.
#include <cmath>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// metal() and wood() only set the current source, so a later rgba() for an outline replaces it,
// and they must be called before the fill or stroke they colour.
void metal(cairo_t* cr) { cairo_set_source_rgb(cr, 0.55, 0.6, 0.68); }
void wood(cairo_t* cr) { cairo_set_source_rgb(cr, 0.5, 0.33, 0.18); }

// Swords and daggers: a pointed blade, a guard and a grip.
void blade(cairo_t* cr, std::uint32_t ink, double len, double wid) {
  // Tilts the blade off the forearm line. prop_tip() repeats this angle as its turn, so the two
  // must change together.
  cairo_rotate(cr, -0.35);
  metal(cr);
  cairo_move_to(cr, 14, -wid / 2);
  cairo_line_to(cr, 14 + len, -wid / 4);
  // The point lies at 14 + len + 18, which is 202 for len 170, 262 for 230 and 102 for 70: the x
  // values prop_tip() uses.
  cairo_line_to(cr, 14 + len + 18, 0);
  cairo_line_to(cr, 14 + len, wid / 4);
  cairo_line_to(cr, 14, wid / 2);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  rgba(cr, ink);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 8, -wid, 10, wid * 2);
  cairo_fill(cr);
  cairo_set_line_width(cr, 12);
  line(cr, {-14, 0}, {8, 0});
  cairo_stroke(cr);
}

void sword(cairo_t* cr, std::uint32_t ink) { blade(cr, ink, 170, 16); }
void big_sword(cairo_t* cr, std::uint32_t ink) { blade(cr, ink, 230, 30); }
void dagger(cairo_t* cr, std::uint32_t ink) { blade(cr, ink, 70, 16); }

// The wooden shaft of axes and hammers.
void shaft(cairo_t* cr) {
  // This turn is still in force on return, so hammer() and axe() draw their heads in line with the
  // tilted shaft. The restore in draw_prop() ends it.
  cairo_rotate(cr, -0.3);
  wood(cr);
  cairo_set_line_width(cr, 12);
  line(cr, {-20, 0}, {150, 0});
  cairo_stroke(cr);
}

void hammer(cairo_t* cr, std::uint32_t ink) {
  shaft(cr);
  metal(cr);
  cairo_rectangle(cr, 130, -45, 60, 90);
  cairo_fill_preserve(cr);
  rgba(cr, ink);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void axe(cairo_t* cr, std::uint32_t ink) {
  shaft(cr);
  metal(cr);
  cairo_move_to(cr, 120, 0);
  cairo_line_to(cr, 160, -10);
  // This is the cutting edge. Halfway along, the curve passes near (181, -53), close to the (180,
  // -45) that prop_tip() takes as the axe's tip.
  cairo_curve_to(cr, 190, -40, 190, -70, 150, -80);
  cairo_line_to(cr, 130, -10);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  rgba(cr, ink);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void stick(cairo_t* cr, std::uint32_t) {
  wood(cr);
  cairo_set_line_width(cr, 12);
  line(cr, {-110, 0}, {170, 0});
  cairo_stroke(cr);
}

void whip(cairo_t* cr, std::uint32_t) {
  cairo_set_source_rgb(cr, 0.4, 0.25, 0.12);
  cairo_set_line_width(cr, 8);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, 120, -50, 200, 60, 330, 10);
  cairo_stroke(cr);
}

void slipper(cairo_t* cr, std::uint32_t) {
  cairo_rotate(cr, -0.4);
  cairo_set_source_rgb(cr, 0.95, 0.45, 0.6);
  // The stretch applies only while the path is built. Restoring drops the scale but keeps the
  // path, which leaves an ellipse from about x 7 to 103.
  cairo_save(cr);
  cairo_translate(cr, 55, 0);
  cairo_scale(cr, 2.2, 1);
  cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
}

void tub(cairo_t* cr, std::uint32_t ink) {
  cairo_set_source_rgb(cr, 0.75, 0.76, 0.8);
  cairo_move_to(cr, 10, -60);
  cairo_line_to(cr, 70, -45);
  cairo_line_to(cr, 70, 45);
  cairo_line_to(cr, 10, 60);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  rgba(cr, ink);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

void bow(cairo_t* cr, std::uint32_t ink) {
  wood(cr);
  cairo_set_line_width(cr, 9);
  cairo_arc(cr, -30, 0, 90, -1.1, 1.1);
  cairo_stroke(cr);
  rgba(cr, ink);
  cairo_set_line_width(cr, 2);
  // The string joins the ends of the wooden arc, so it repeats the arc's centre, radius and
  // angles: it runs from about (10.8, -80) to (10.8, 80).
  line(cr, {-30 + 90 * std::cos(-1.1), 90 * std::sin(-1.1)}, {-30 + 90 * std::cos(1.1), 90 * std::sin(1.1)});
  cairo_stroke(cr);
}

void pistol(cairo_t* cr, std::uint32_t ink) {
  rgba(cr, ink);
  // The barrel ends at x 50 and spans y -14 to 2; held_muzzle() uses the middle of that end, (50,
  // -6), so a change here must be matched there.
  cairo_rectangle(cr, -6, -14, 56, 16);
  cairo_rectangle(cr, -6, -6, 16, 34);
  cairo_fill(cr);
}

void rifle(cairo_t* cr, std::uint32_t ink) {
  rgba(cr, ink);
  // The same tie to held_muzzle() holds here: -50 + 200 gives x 150, and the middle of y -16 to 2
  // is -7.
  cairo_rectangle(cr, -50, -16, 200, 18);
  cairo_rectangle(cr, -70, -12, 30, 30);
  cairo_rectangle(cr, 20, 0, 16, 30);
  cairo_fill(cr);
}

void bazooka(cairo_t* cr, std::uint32_t ink) {
  cairo_set_source_rgb(cr, 0.25, 0.35, 0.22);
  cairo_rectangle(cr, -90, -40, 220, 34);
  cairo_fill(cr);
  rgba(cr, ink);
  cairo_rectangle(cr, -4, -10, 14, 30);
  cairo_fill(cr);
}

void launcher(cairo_t* cr, std::uint32_t ink) {
  cairo_set_source_rgb(cr, 0.25, 0.35, 0.22);
  cairo_rectangle(cr, -40, -24, 150, 28);
  cairo_fill(cr);
  rgba(cr, ink);
  cairo_rectangle(cr, -60, -16, 30, 26);
  cairo_rectangle(cr, 10, 0, 14, 26);
  cairo_fill(cr);
}

void flamer(cairo_t* cr, std::uint32_t ink) {
  cairo_set_source_rgb(cr, 0.7, 0.2, 0.1);
  cairo_rectangle(cr, -50, -18, 160, 20);
  cairo_fill(cr);
  rgba(cr, ink);
  cairo_rectangle(cr, -10, 0, 14, 26);
  cairo_fill(cr);
}

void spray(cairo_t* cr, std::uint32_t ink) {
  cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
  cairo_rectangle(cr, -10, -40, 30, 60);
  cairo_fill(cr);
  rgba(cr, ink);
  cairo_rectangle(cr, 0, -52, 14, 12);
  cairo_fill(cr);
}

void ball(cairo_t* cr, std::uint32_t ink) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, 24, 0, 22, 0, 2 * kPi);
  cairo_fill_preserve(cr);
  rgba(cr, ink);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void grenade(cairo_t* cr, std::uint32_t) {
  cairo_set_source_rgb(cr, 0.3, 0.4, 0.25);
  cairo_arc(cr, 22, 0, 20, 0, 2 * kPi);
  cairo_fill(cr);
}

void knife(cairo_t* cr, std::uint32_t) {
  metal(cr);
  cairo_rectangle(cr, 10, -4, 60, 8);
  cairo_fill(cr);
}

void cup(cairo_t* cr, std::uint32_t) {
  cairo_set_source_rgb(cr, 1.0, 0.6, 0.1);
  cairo_rectangle(cr, 6, -30, 34, 50);
  cairo_fill(cr);
}

void burger(cairo_t* cr, std::uint32_t) {
  cairo_set_source_rgb(cr, 0.85, 0.55, 0.2);
  // With y pointing down in this frame, pi to 2 pi is the upper half circle. The fill closes it
  // along y -4, where the next layer begins.
  cairo_arc(cr, 30, -4, 28, kPi, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.45, 0.25, 0.1);
  cairo_rectangle(cr, 2, -4, 56, 10);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.85, 0.55, 0.2);
  cairo_rectangle(cr, 2, 6, 56, 10);
  cairo_fill(cr);
}

void herb(cairo_t* cr, std::uint32_t) {
  cairo_set_source_rgb(cr, 0.2, 0.65, 0.25);
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 20, 0);
    // The angles come out as -0.6, 0 and 0.6. Each leaf starts at the turning point (20, 0) and is
    // stretched to 48 long, so the three fan out from one spot.
    cairo_rotate(cr, -0.6 + 0.6 * i);
    cairo_scale(cr, 2.4, 1);
    cairo_arc(cr, 10, 0, 10, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
}

using PropDraw = void (*)(cairo_t* cr, std::uint32_t ink);

// None, or a value without a case, gives a null pointer, which draw_prop() checks before calling.
PropDraw drawing_of(Prop prop) {
  switch (prop) {
    case Prop::Sword: return sword;
    case Prop::BigSword: return big_sword;
    case Prop::Dagger: return dagger;
    case Prop::Axe: return axe;
    case Prop::Hammer: return hammer;
    case Prop::Stick: return stick;
    case Prop::Whip: return whip;
    case Prop::Slipper: return slipper;
    case Prop::Tub: return tub;
    case Prop::Bow: return bow;
    case Prop::Pistol: return pistol;
    case Prop::Rifle: return rifle;
    case Prop::Bazooka: return bazooka;
    case Prop::Launcher: return launcher;
    case Prop::Flamer: return flamer;
    case Prop::Spray: return spray;
    case Prop::Ball: return ball;
    case Prop::Grenade: return grenade;
    case Prop::Knife: return knife;
    case Prop::Cup: return cup;
    case Prop::Burger: return burger;
    case Prop::Herb: return herb;
    case Prop::None: break;
  }
  return nullptr;
}

}  // namespace

// Props without a case below, guns included, have no tip of their own and give the front hand.
P prop_tip(const Figure& f, Prop prop) {
  // Tip in the prop's own drawing frame: x along the forearm, turned as the drawing turns it.
  double x = 0, y = 0, turn = 0;
  switch (prop) {
    case Prop::Sword: x = 202, turn = -0.35; break;
    case Prop::BigSword: x = 262, turn = -0.35; break;
    case Prop::Dagger: x = 102, turn = -0.35; break;
    case Prop::Axe: x = 180, y = -45, turn = -0.3; break;
    case Prop::Hammer: x = 190, turn = -0.3; break;
    case Prop::Stick: x = 170; break;
    case Prop::Whip: x = 330, y = 10; break;
    default: return f.hand(0);
  }
  const double c = std::cos(turn), s = std::sin(turn);
  // Repeats the transforms of draw_prop() by hand: the drawing's own turn, then the size, with
  // facing flipping y. A sword at size 1 gives about (190, -69), or (190, 69) when facing is -1.
  double lx = (x * c - y * s) * f.pose[Size], ly = (x * s + y * c) * f.pose[Size] * f.facing;
  const double a = f.fore(0);
  P h = f.hand(0);
  return {h.x + lx * std::cos(a) - ly * std::sin(a), h.y + lx * std::sin(a) + ly * std::cos(a)};
}

void draw_prop(cairo_t* cr, const Figure& f, Prop prop, std::uint32_t ink) {
  PropDraw draw = drawing_of(prop);
  // Returns before the save, so there is nothing to undo. Alpha decides here only whether the prop
  // is drawn, not how faint it looks.
  if (!draw || f.pose[Alpha] < 0.05f) return;
  P h = f.hand(0);
  cairo_save(cr);
  cairo_translate(cr, h.x, h.y);
  cairo_rotate(cr, f.fore(0));
  // A facing of -1 mirrors y, so parts off the forearm line, such as a pistol's grip, stay on the
  // matching side when the figure turns round.
  cairo_scale(cr, f.pose[Size], f.pose[Size] * f.facing);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  draw(cr, ink);
  cairo_restore(cr);
}

}  // namespace vantorel::media::synth::drawing
