// Whole-screen scenes without the stage: the travel map, the big explosion, the endings, word
// cards and lines of speech.
#include <cmath>
#include <iterator>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// ---------------------------------------------------------------------------------------------
// Travel map

void outline(cairo_t* cr, double r, double g, double b) {
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  cairo_stroke(cr);
}

// City: a row of tall blocks.
void city(cairo_t* cr, P c, int, int) {
  for (int i = 0; i < 4; ++i) {
    double hgt = 80 + 50 * ((i * 7) % 3);
    cairo_rectangle(cr, c.x - 120 + i * 60, c.y + 60 - hgt, 50, hgt);
    outline(cr, 0.7, 0.75, 0.85);
  }
}

// Tower with a pointed roof.
void tower(cairo_t* cr, P c, int, int) {
  cairo_rectangle(cr, c.x - 35, c.y - 150, 70, 210);
  outline(cr, 0.75, 0.7, 0.65);
  cairo_move_to(cr, c.x - 50, c.y - 150);
  cairo_line_to(cr, c.x, c.y - 220);
  cairo_line_to(cr, c.x + 50, c.y - 150);
  cairo_close_path(cr);
  outline(cr, 0.7, 0.25, 0.2);
}

// Mountain with a snowy top, or with a cave mouth at its foot.
void peak(cairo_t* cr, P c, int variant, int frame) {
  cairo_move_to(cr, c.x - 150, c.y + 60);
  cairo_line_to(cr, c.x - 20, c.y - 130);
  cairo_line_to(cr, c.x + 150, c.y + 60);
  cairo_close_path(cr);
  outline(cr, 0.55, 0.5, 0.45);
  if (variant == 2) {
    cairo_arc(cr, c.x, c.y + 60, 45, kPi, 2 * kPi);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
    // A torch by the cave mouth.
    cairo_set_source_rgb(cr, 1, 0.55, 0.1);
    star(cr, {c.x + 80, c.y - 10}, 26, 10, 6, frame * 0.2);
    cairo_fill(cr);
  } else {
    // The mountain stands in a range.
    cairo_move_to(cr, c.x + 40, c.y + 60);
    cairo_line_to(cr, c.x + 150, c.y - 70);
    cairo_line_to(cr, c.x + 250, c.y + 60);
    cairo_close_path(cr);
    outline(cr, 0.5, 0.45, 0.4);
    cairo_move_to(cr, c.x - 60, c.y - 45);
    cairo_line_to(cr, c.x - 20, c.y - 130);
    cairo_line_to(cr, c.x + 25, c.y - 60);
    cairo_close_path(cr);
    outline(cr, 1, 1, 1);
  }
}

// House, or a school with a clock under the roof.
void house(cairo_t* cr, P c, int variant, int) {
  cairo_rectangle(cr, c.x - 110, c.y - 40, 220, 110);
  outline(cr, variant == 3 ? 0.95 : 0.9, variant == 3 ? 0.85 : 0.75, 0.6);
  cairo_move_to(cr, c.x - 130, c.y - 40);
  cairo_line_to(cr, c.x, c.y - 130);
  cairo_line_to(cr, c.x + 130, c.y - 40);
  cairo_close_path(cr);
  outline(cr, 0.75, 0.3, 0.25);
  if (variant == 3) {
    // The school: a clock, rows of windows and a flag.
    cairo_arc(cr, c.x, c.y - 70, 20, 0, 2 * kPi);
    outline(cr, 1, 1, 1);
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, c.x - 95 + i * 50, c.y - 20, 30, 30);
      outline(cr, 0.6, 0.8, 1);
    }
    line(cr, {c.x + 150, c.y + 70}, {c.x + 150, c.y - 170});
    cairo_stroke(cr);
    cairo_rectangle(cr, c.x + 150, c.y - 170, 60, 36);
    outline(cr, 0.9, 0.2, 0.2);
  } else {
    // The home: a door, a chimney and a tree beside it.
    cairo_rectangle(cr, c.x - 25, c.y + 10, 50, 60);
    outline(cr, 0.5, 0.3, 0.15);
    cairo_rectangle(cr, c.x + 60, c.y - 130, 30, 60);
    outline(cr, 0.6, 0.3, 0.25);
    cairo_arc(cr, c.x - 190, c.y - 30, 55, 0, 2 * kPi);
    outline(cr, 0.3, 0.65, 0.3);
  }
}

// Castle wall with battlements.
void castle(cairo_t* cr, P c, int, int) {
  cairo_rectangle(cr, c.x - 130, c.y - 60, 260, 130);
  outline(cr, 0.75, 0.75, 0.78);
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, c.x - 130 + i * 56, c.y - 90, 36, 30);
    outline(cr, 0.75, 0.75, 0.78);
  }
}

// Factory with a smoking chimney.
void plant(cairo_t* cr, P c, int, int frame) {
  cairo_rectangle(cr, c.x - 130, c.y - 20, 260, 90);
  outline(cr, 0.65, 0.65, 0.7);
  cairo_rectangle(cr, c.x + 60, c.y - 150, 40, 130);
  outline(cr, 0.55, 0.5, 0.5);
  cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 0.6);
  cairo_arc(cr, c.x + 80 + std::sin(frame * 0.2) * 10, c.y - 190, 30, 0, 2 * kPi);
  cairo_fill(cr);
}

// Gravestone with a cross.
void tomb(cairo_t* cr, P c, int, int) {
  cairo_move_to(cr, c.x - 60, c.y + 60);
  cairo_line_to(cr, c.x - 60, c.y - 60);
  cairo_arc(cr, c.x, c.y - 60, 60, kPi, 2 * kPi);
  cairo_line_to(cr, c.x + 60, c.y + 60);
  cairo_close_path(cr);
  outline(cr, 0.7, 0.7, 0.72);
  cairo_set_line_width(cr, 10);
  line(cr, {c.x, c.y - 70}, {c.x, c.y + 10});
  line(cr, {c.x - 30, c.y - 40}, {c.x + 30, c.y - 40});
  cairo_stroke(cr);
}

using PlaceDraw = void (*)(cairo_t* cr, P c, int variant, int frame);

// Places by map variant, in the order the planner reads them from the name.
constexpr PlaceDraw kPlaces[] = {city, tower, peak, house, castle, plant, tomb, house, peak};

// The dotted path from a start mark to the place.
constexpr P kPath[4] = {{220, 560}, {420, 300}, {720, 560}, {930, 330}};

// Paper map: coast and path.
void paper(cairo_t* cr) {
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
  const P* pts = kPath;
  cairo_set_source_rgb(cr, 0.8, 0.2, 0.2);
  cairo_set_line_width(cr, 10);
  const double dash[] = {2, 26};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  cairo_curve_to(cr, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The traveller: a small figure walking along the path.
void traveller(cairo_t* cr, double t, int frame) {
  const P* pts = kPath;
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
  cairo_save(cr);
  cairo_translate(cr, q.x, q.y);
  cairo_scale(cr, 0.32, 0.32);
  cairo_translate(cr, 0, -kGroundY);
  draw_figure(cr, place(walker, 0, 0, 1), kActorInk);
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Endings

// The earth with two small figures on top.
void earth_ending(cairo_t* cr, const Plan&, double, int frame) {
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
}

// Two figures side by side with hearts over them.
void couple_ending(cairo_t* cr, const Plan& p, double t, int frame) {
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
}

// Both figures down, smoke rising between them.
void fallen_ending(cairo_t* cr, const Plan&, double t, int) {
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

// ---------------------------------------------------------------------------------------------
// Story cards

// Sea with an island and a palm tree.
void island(cairo_t* cr, P c, int, int frame) {
  cairo_arc(cr, c.x, c.y + 60, 110, kPi, 2 * kPi);
  outline(cr, 0.9, 0.8, 0.5);
  cairo_set_line_width(cr, 12);
  cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
  cairo_move_to(cr, c.x, c.y - 40);
  cairo_curve_to(cr, c.x + 10, c.y - 100, c.x + 30, c.y - 140, c.x + 20, c.y - 180);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.25, 0.6, 0.3);
  for (int i = 0; i < 4; ++i) {
    double a = kPi * (0.15 + 0.23 * i);
    line(cr, {c.x + 20, c.y - 180}, {c.x + 20 - std::cos(a) * 90, c.y - 180 + std::sin(a) * 20 - 30});
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.3, 0.5, 0.9);
  cairo_set_line_width(cr, 8);
  for (int i = 0; i < 3; ++i) {
    double y = c.y + 70 + i * 22, sway = std::sin(frame * 0.25 + i) * 12;
    cairo_move_to(cr, c.x - 170 + sway, y);
    for (int k = 1; k <= 6; ++k) cairo_line_to(cr, c.x - 170 + sway + k * 56, y + (k % 2 ? -10 : 10));
    cairo_stroke(cr);
  }
}

// The old school at night under a moon.
void night_school(cairo_t* cr, P c, int, int frame) {
  house(cr, {c.x, c.y + 10}, 3, frame);
  cairo_set_source_rgb(cr, 0.95, 0.85, 0.3);
  cairo_arc(cr, c.x + 120, c.y - 170, 40, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, c.x + 138, c.y - 182, 34, 0, 2 * kPi);
  cairo_fill(cr);
}

// A light falling into a forest.
void falling_star(cairo_t* cr, P c, int, int frame) {
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, c.x - 150 + i * 70, c.y + 70);
    cairo_line_to(cr, c.x - 120 + i * 70, c.y - 20 - (i % 2) * 30);
    cairo_line_to(cr, c.x - 90 + i * 70, c.y + 70);
    cairo_close_path(cr);
    outline(cr, 0.25, 0.55, 0.3);
  }
  const double fall = std::fmod(frame * 0.02, 1.0);
  P s{c.x + 140 - 200 * fall, c.y - 230 + 200 * fall};
  cairo_set_source_rgba(cr, 1, 0.8, 0.2, 0.6);
  cairo_set_line_width(cr, 14);
  line(cr, {s.x + 90, s.y - 90}, s);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 1, 0.9, 0.3);
  star(cr, s, 36, 14, 5, frame * 0.1);
  cairo_fill(cr);
}

// Two small figures side by side: the prologue's heroes.
void two_heroes(cairo_t* cr, P c, int, int frame) {
  for (int side = -1; side <= 1; side += 2) {
    Pose w = relaxed();
    w[ShA] = float(side > 0 ? 40 + 30 * std::sin(frame * 0.3) : 150);
    Figure f = place(w, 0, 0, -side);
    cairo_save(cr);
    cairo_translate(cr, c.x + side * 70, c.y + 70);
    cairo_scale(cr, 0.45, 0.45);
    cairo_translate(cr, 0, -kGroundY);
    draw_figure(cr, f, side < 0 ? kActorInk : kTargetInk);
    cairo_restore(cr);
  }
}

// The picture of each chapter: prologue, city, mountains, castle, island, school, forest.
constexpr PlaceDraw kChapterPictures[] = {two_heroes, city, peak, castle, island, night_school, falling_star};

// Framed words with the chapter's picture beside them. The picture sits left or right and high,
// middle or low by the card's part, and the words take the rest of the card.
void story_card(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text) {
  // Never fully faded, so the first and last frames still show the card.
  double in = 0.35 + 0.65 * ease(clamp01(t / 0.2));
  cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, in);
  cairo_set_line_width(cr, 8);
  cairo_rectangle(cr, 80, 110, 1120, 500);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 3);
  cairo_rectangle(cr, 100, 130, 1080, 460);
  cairo_stroke(cr);
  const int chapter = p.chapter >= 0 && p.chapter < int(std::size(kChapterPictures)) ? p.chapter : 0;
  const bool left = p.part % 2 == 0;
  const double pic_x = left ? 310 : 970, pic_y = 360 + 28 * p.part - 80 * (1 - in);
  cairo_save(cr);
  cairo_rectangle(cr, 100, 130, 1080, 460);
  cairo_clip(cr);
  cairo_translate(cr, pic_x, pic_y);
  cairo_scale(cr, 0.75 + 0.06 * p.part, 0.75 + 0.06 * p.part);
  cairo_set_line_width(cr, 6);
  kChapterPictures[chapter](cr, {0, 0}, chapter == 2 ? 8 : 0, frame);
  cairo_restore(cr);
  const double text_x = left ? 840 : 440, text_y = 260 + 36 * p.part;
  show_lines(cr, text, text_x, text_y + 40 * (1 - in), in, 0xFF1E1E1E);
}

}  // namespace

void draw_map(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text) {
  paper(cr);
  // The place.
  cairo_set_line_width(cr, 6);
  if (p.variant >= 0 && p.variant < int(std::size(kPlaces))) kPlaces[p.variant](cr, {980, 300}, p.variant, frame);
  traveller(cr, t, frame);
  // Its name under it.
  if (text.caption_size > 0) {
    cairo_set_font_size(cr, text.caption_size);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_move_to(cr, 980 - text.caption_width / 2, 470);
    cairo_show_text(cr, p.caption.c_str());
  }
}

void draw_bomb(cairo_t* cr, const Plan& p, double t) {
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
}

void draw_end(cairo_t* cr, const Plan& p, double t, int frame, const TextLayout& text) {
  if (p.variant == 0) earth_ending(cr, p, t, frame);
  else if (p.variant == 1) couple_ending(cr, p, t, frame);
  else fallen_ending(cr, p, t, frame);
  // The closing words fade in.
  double a = clamp01((t - 0.3) / 0.3);
  if (a > 0 && !text.lines.empty()) {
    cairo_set_font_size(cr, text.size);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.12, a);
    cairo_move_to(cr, kCentreX - text.widths[0] / 2, 150 + text.size * 0.35);
    cairo_show_text(cr, text.lines[0].c_str());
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
  story_card(cr, p, t, frame, text);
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

}  // namespace vantorel::media::synth::drawing
