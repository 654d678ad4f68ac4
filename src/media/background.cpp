#include "media/background.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace vantorel::media {
namespace {

// Every picture is drawn on a 1280x720 canvas and scaled to the requested size.
constexpr double kW = 1280.0;
constexpr double kH = 720.0;
constexpr double kPi = std::numbers::pi;

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(std::uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

void set(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// A vertical gradient through evenly spaced colours, filling a band of the canvas.
void vgradient(cairo_t* cr, double y0, double y1, std::initializer_list<Rgb> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  double n = double(stops.size() - 1), i = 0;
  for (Rgb c : stops) cairo_pattern_add_color_stop_rgb(p, i++ / n, c.r, c.g, c.b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, y0, kW, y1 - y0);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Seeded so every picture comes out the same.
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed) {}
  double next() {  // 0 .. 1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return double(s) / 4294967296.0;
  }
  double range(double a, double b) { return a + (b - a) * next(); }
};

// A soft round glow, for the sun, the moon and lamps.
void glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
  set(cr, hex(0xffffff), alpha);
  const double blobs[][3] = {{0, 0, 38}, {42, -14, 46}, {90, -2, 36}, {124, 8, 26}, {-36, 10, 26}};
  for (auto& b : blobs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + b[0] * s, y + b[1] * s, b[2] * s, 0, 2 * kPi);
  }
  cairo_rectangle(cr, x - 36 * s, y + 4 * s, 160 * s, 32 * s);
  cairo_fill(cr);
}

// A rolling silhouette along the horizon from layered sines.
void hills(cairo_t* cr, double base, double height, double phase, Rgb c, double alpha = 1.0) {
  cairo_move_to(cr, 0, kH);
  for (double x = 0; x <= kW; x += 8) {
    double y = base - height * (0.55 + 0.3 * std::sin(x / 170.0 + phase) + 0.15 * std::sin(x / 61.0 + 2.0 * phase));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  set(cr, c, alpha);
  cairo_fill(cr);
}

// 1: a quiet grey stage: pale sky, soft far hills, a smooth grey floor.
void paint_gray_ground(cairo_t* cr) {
  const double horizon = 470;
  vgradient(cr, 0, horizon, {hex(0xdcdde2), hex(0xeeeeef), hex(0xf6f6f5)});
  hills(cr, horizon, 60, 0.4, hex(0xd3d4d8));
  hills(cr, horizon + 4, 34, 2.1, hex(0xc4c5c9));
  vgradient(cr, horizon, kH, {hex(0xbdbdbd), hex(0xaaaaaa), hex(0x969696)});
  // Faint streaks that get wider towards the viewer give the floor depth.
  Rng rng(7);
  for (int i = 0; i < 26; ++i) {
    double t = rng.next();
    double y = horizon + 8 + t * t * (kH - horizon - 10);
    double len = 30 + 140 * t;
    double x = rng.range(-40, kW);
    set(cr, hex(i % 2 ? 0xcfcfcf : 0x8a8a8a), 0.35);
    cairo_set_line_width(cr, 1 + 2.5 * t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len, y);
    cairo_stroke(cr);
  }
  set(cr, hex(0xe9e9e9), 0.8);
  cairo_rectangle(cr, 0, horizon - 1, kW, 2);
  cairo_fill(cr);
}

// 2: a clear blue day: sky with clouds, a blue-tinted floor with a faint stage grid.
void paint_blue_ground(cairo_t* cr) {
  const double horizon = 480;
  vgradient(cr, 0, horizon, {hex(0x7fb8ea), hex(0xa9d2f3), hex(0xdcefff)});
  glow(cr, 1060, 110, 160, hex(0xffffff), 0.55);
  cloud(cr, 140, 110, 1.0, 0.9);
  cloud(cr, 560, 70, 0.7, 0.8);
  cloud(cr, 930, 170, 0.85, 0.85);
  cloud(cr, 360, 230, 0.5, 0.6);
  hills(cr, horizon, 40, 1.3, hex(0xa8c8e6));
  vgradient(cr, horizon, kH, {hex(0xa3c4e6), hex(0x86acd8), hex(0x6d96c8)});
  // Lines to a vanishing point at the horizon centre, and across, like a painted stage floor.
  set(cr, hex(0xffffff), 0.22);
  cairo_set_line_width(cr, 1.5);
  for (int i = -10; i <= 10; ++i) {
    cairo_move_to(cr, kW / 2 + i * 40, horizon);
    cairo_line_to(cr, kW / 2 + i * 260, kH);
  }
  for (int i = 1; i <= 6; ++i) {
    double t = double(i) / 6.0;
    double y = horizon + (kH - horizon) * t * t;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kW, y);
  }
  cairo_stroke(cr);
  set(cr, hex(0xeaf5ff), 0.9);
  cairo_rectangle(cr, 0, horizon - 1.5, kW, 3);
  cairo_fill(cr);
}

void rock(cairo_t* cr, double x, double y, double w, double h, Rng& rng, Rgb light, Rgb dark) {
  // An irregular lump: a lit top face and a shaded lower half.
  const int n = 9;
  std::array<double, n> jitter;
  for (double& j : jitter) j = rng.range(0.8, 1.1);
  cairo_move_to(cr, x - w / 2, y);
  for (int i = 0; i < n; ++i) {
    double a = kPi + kPi * (i + 0.5) / n;
    cairo_line_to(cr, x + std::cos(a) * w / 2 * jitter[std::size_t(i)], y + std::sin(a) * h * jitter[std::size_t(i)]);
  }
  cairo_line_to(cr, x + w / 2, y);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, y - h, x + w / 2, y);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A shadow where it sits on the ground.
  set(cr, hex(0x6b5a48), 0.25);
  cairo_save(cr);
  cairo_translate(cr, x + w * 0.1, y + 2);
  cairo_scale(cr, w * 0.6, h * 0.12 + 3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
}

// A cliff face rising from the ground at one edge, with ledges drawn as lighter strata.
void cliff(cairo_t* cr, bool left, double ground, Rng& rng) {
  std::array<std::array<double, 2>, 8> pts;
  const double tops[] = {120, 150, 175, 240, 330, 420, 460};
  const double xs[] = {0, 120, 170, 230, 250, 300, 330};
  cairo_move_to(cr, left ? 0 : kW, ground + 20);
  cairo_line_to(cr, left ? 0 : kW, tops[0]);
  for (int i = 1; i < 7; ++i) {
    double x = xs[i] + rng.range(-10, 10);
    pts[std::size_t(i)] = {x, tops[i]};
    cairo_line_to(cr, left ? x : kW - x, tops[i]);
  }
  cairo_line_to(cr, left ? 360 : kW - 360, ground + 20);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(left ? 0 : kW, 0, left ? 360 : kW - 360, 0);
  Rgb a = hex(0xc9a98a), b = hex(0xa78a70);
  cairo_pattern_add_color_stop_rgb(p, 0, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(p, 1, a.r, a.g, a.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 9; ++i) {
    double y = 150 + i * 36 + rng.range(-6, 6);
    set(cr, i % 2 ? hex(0xdcc2a6) : hex(0x98795f), 0.45);
    cairo_move_to(cr, left ? 0 : kW, y);
    cairo_curve_to(cr, left ? 120 : kW - 120, y + 10, left ? 220 : kW - 220, y - 8, left ? 380 : kW - 380, y + 6);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// 3: a rocky canyon floor: cliffs at both edges, mesas far off, rocks along the front.
void paint_rocky_area(cairo_t* cr) {
  const double horizon = 455;
  vgradient(cr, 0, horizon, {hex(0xa9cbe3), hex(0xd9e4e6), hex(0xf5e6cf)});
  // Far mesas, pale with distance.
  set(cr, hex(0xdcc3a8));
  cairo_move_to(cr, 300, horizon);
  cairo_line_to(cr, 350, 395);
  cairo_line_to(cr, 520, 390);
  cairo_line_to(cr, 560, horizon);
  cairo_move_to(cr, 700, horizon);
  cairo_line_to(cr, 740, 410);
  cairo_line_to(cr, 820, 405);
  cairo_line_to(cr, 870, 360);
  cairo_line_to(cr, 960, 362);
  cairo_line_to(cr, 1000, horizon);
  cairo_fill(cr);
  vgradient(cr, horizon, kH, {hex(0xe3cba9), hex(0xd4b58e), hex(0xc3a078)});
  Rng rng(31);
  cliff(cr, true, horizon, rng);
  cliff(cr, false, horizon, rng);
  // Pebbles scattered over the floor, fewer in the middle where the fighters stand.
  for (int i = 0; i < 70; ++i) {
    double x = rng.range(0, kW), y = rng.range(horizon + 10, kH);
    if (std::fabs(x - kW / 2) < 260 && y < 640) continue;
    double r = 1.5 + 4 * (y - horizon) / (kH - horizon);
    set(cr, hex(rng.next() < 0.5 ? 0xa58465 : 0xeedcc4), 0.7);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, r * 1.6, r);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  rock(cr, 80, 690, 220, 110, rng, hex(0xcdb194), hex(0x9a7d63));
  rock(cr, 250, 705, 120, 60, rng, hex(0xd4bb9f), hex(0xa4886d));
  rock(cr, 1170, 700, 260, 130, rng, hex(0xcdb194), hex(0x957860));
  rock(cr, 990, 712, 110, 50, rng, hex(0xd7c0a4), hex(0xa88c70));
  rock(cr, 430, 492, 60, 26, rng, hex(0xd6bfa3), hex(0xae9276));
  rock(cr, 860, 488, 80, 30, rng, hex(0xd6bfa3), hex(0xae9276));
}

// 4: temple steps: a broad stone staircase rising to a gate between two columns.
void paint_stairs(cairo_t* cr) {
  vgradient(cr, 0, kH, {hex(0xbcd7ea), hex(0xe7eef0), hex(0xf4ead9)});
  glow(cr, 640, 150, 420, hex(0xfff6e0), 0.6);
  hills(cr, 420, 50, 0.9, hex(0xcfdcd6));
  // Grassy slopes beside the stairs, with round bushes.
  set(cr, hex(0xc9dcb8));
  cairo_move_to(cr, 0, 330);
  cairo_curve_to(cr, 200, 300, 380, 230, 520, 190);
  cairo_line_to(cr, 760, 190);
  cairo_curve_to(cr, 900, 230, 1080, 300, kW, 330);
  cairo_line_to(cr, kW, 600);
  cairo_line_to(cr, 0, 600);
  cairo_close_path(cr);
  cairo_fill(cr);
  Rng rng(13);
  for (int i = 0; i < 14; ++i) {
    bool left = i % 2 == 0;
    double t = rng.next();
    double y = 230 + t * 300;
    double edge = 150 + (430 - 150) * (y - 190) / (585 - 190);
    double x = left ? kW / 2 - edge - rng.range(80, 420) : kW / 2 + edge + rng.range(80, 420);
    double r = 14 + 26 * t;
    set(cr, hex(0xa9c79a));
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    set(cr, hex(0xbfd8ad));
    cairo_arc(cr, x - r * 0.25, y - r * 0.3, r * 0.6, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // The hall at the top of the stairs, behind the gate.
  set(cr, hex(0xeadfcf));
  cairo_rectangle(cr, 500, 110, 280, 80);
  cairo_fill(cr);
  set(cr, hex(0xd9c7b0));
  for (int i = 0; i < 5; ++i) cairo_rectangle(cr, 515 + i * 56, 120, 26, 70);
  cairo_fill(cr);
  set(cr, hex(0xa9a4a8));
  cairo_move_to(cr, 470, 112);
  cairo_curve_to(cr, 540, 100, 580, 70, 600, 50);
  cairo_line_to(cr, 680, 50);
  cairo_curve_to(cr, 700, 70, 740, 100, 810, 112);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The staircase narrows with height; each step has a lit tread and a shaded riser.
  const int steps = 12;
  const double top = 190, bottom = 585;
  const double half_top = 150, half_bottom = 430;
  for (int i = 0; i < steps; ++i) {
    double t0 = double(i) / steps, t1 = double(i + 1) / steps;
    double y0 = top + (bottom - top) * t0, y1 = top + (bottom - top) * t1;
    double h0 = half_top + (half_bottom - half_top) * t0, h1 = half_top + (half_bottom - half_top) * t1;
    double ym = y0 + (y1 - y0) * 0.45;
    double hm = h0 + (h1 - h0) * 0.45;
    // tread
    cairo_move_to(cr, kW / 2 - h0, y0);
    cairo_line_to(cr, kW / 2 + h0, y0);
    cairo_line_to(cr, kW / 2 + hm, ym);
    cairo_line_to(cr, kW / 2 - hm, ym);
    cairo_close_path(cr);
    set(cr, hex(0xefe6d6));
    cairo_fill(cr);
    // riser
    cairo_move_to(cr, kW / 2 - hm, ym);
    cairo_line_to(cr, kW / 2 + hm, ym);
    cairo_line_to(cr, kW / 2 + h1, y1);
    cairo_line_to(cr, kW / 2 - h1, y1);
    cairo_close_path(cr);
    set(cr, hex(0xdccfb8));
    cairo_fill(cr);
    set(cr, hex(0xc4b498), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, kW / 2 - hm, ym);
    cairo_line_to(cr, kW / 2 + hm, ym);
    cairo_stroke(cr);
  }
  // Side walls of the stairs.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, kW / 2 + side * half_top, top);
    cairo_line_to(cr, kW / 2 + side * (half_top + 26), top);
    cairo_line_to(cr, kW / 2 + side * (half_bottom + 50), bottom);
    cairo_line_to(cr, kW / 2 + side * half_bottom, bottom);
    cairo_close_path(cr);
    set(cr, hex(0xc8b79b));
    cairo_fill(cr);
  }
  // The plaza in front.
  vgradient(cr, bottom, kH, {hex(0xdccdb3), hex(0xcdbc9f)});
  set(cr, hex(0xb9a88c), 0.5);
  cairo_set_line_width(cr, 1.5);
  for (int i = -8; i <= 8; ++i) {
    cairo_move_to(cr, kW / 2 + i * 80, bottom);
    cairo_line_to(cr, kW / 2 + i * 120, kH);
  }
  cairo_move_to(cr, 0, 640);
  cairo_line_to(cr, kW, 640);
  cairo_stroke(cr);
  // The gate at the top: two columns and a lintel with a curved roof.
  const double gx = kW / 2, gy = top;
  set(cr, hex(0xd9a590));
  for (int side : {-1, 1}) cairo_rectangle(cr, gx + side * 120 - 11, gy - 120, 22, 120);
  cairo_fill(cr);
  set(cr, hex(0xc98c78));
  cairo_rectangle(cr, gx - 150, gy - 110, 300, 14);
  cairo_fill(cr);
  cairo_move_to(cr, gx - 175, gy - 128);
  cairo_curve_to(cr, gx - 80, gy - 138, gx + 80, gy - 138, gx + 175, gy - 128);
  cairo_line_to(cr, gx + 185, gy - 146);
  cairo_curve_to(cr, gx + 80, gy - 156, gx - 80, gy - 156, gx - 185, gy - 146);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Stone columns framing the picture at both edges.
  for (double x : {70.0, kW - 70.0}) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 36, 0, x + 36, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.74, 0.67);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.93, 0.90, 0.84);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.67, 0.60);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x - 36, 60, 72, 600);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    set(cr, hex(0xcfc3ae));
    cairo_rectangle(cr, x - 50, 40, 100, 24);
    cairo_rectangle(cr, x - 50, 652, 100, 26);
    cairo_fill(cr);
  }
}

// 5: a clear night: deep blue sky with stars, a full moon, dark rolling hills.
void paint_night_sky(cairo_t* cr) {
  const double horizon = 480;
  vgradient(cr, 0, horizon, {hex(0x34427a), hex(0x56609c), hex(0x9893c2)});
  Rng rng(5);
  for (int i = 0; i < 220; ++i) {
    double x = rng.range(0, kW), y = rng.range(0, horizon - 40);
    double r = rng.next() < 0.92 ? rng.range(0.6, 1.5) : rng.range(1.8, 2.6);
    double a = 0.5 + 0.5 * rng.next() * (1.0 - y / horizon);
    set(cr, hex(0xfdf8e6), a);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    if (r > 2.0) glow(cr, x, y, r * 5, hex(0xfdf8e6), 0.25);
  }
  // The moon with a halo and a few soft craters.
  const double mx = 1010, my = 130, mr = 56;
  glow(cr, mx, my, mr * 3.2, hex(0xf6f0d0), 0.35);
  set(cr, hex(0xf8f3dc));
  cairo_arc(cr, mx, my, mr, 0, 2 * kPi);
  cairo_fill(cr);
  set(cr, hex(0xe0d8b8), 0.7);
  const double craters[][3] = {{-18, -12, 11}, {16, 8, 15}, {-10, 24, 7}, {24, -22, 6}};
  for (auto& c : craters) {
    cairo_arc(cr, mx + c[0], my + c[1], c[2], 0, 2 * kPi);
    cairo_fill(cr);
  }
  hills(cr, horizon, 90, 0.2, hex(0x666da2));
  hills(cr, horizon + 20, 60, 3.0, hex(0x585f94));
  vgradient(cr, horizon + 10, kH, {hex(0x787bab), hex(0x8a8cb8), hex(0x9c9dc4)});
  // Moonlight lying on the ground.
  glow(cr, 900, 560, 360, hex(0xc8c8e8), 0.25);
  // A few grass tufts in the front corners.
  set(cr, hex(0x65699a));
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 40; ++i) {
    double x = i < 20 ? rng.range(10, 240) : rng.range(1040, 1270);
    double y = rng.range(650, 715);
    double h = rng.range(10, 26);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-6, 6), y - h);
  }
  cairo_stroke(cr);
}

// 6: a cosy room: papered wall, a window on the sky, a shelf and a plant at the sides, a wooden
// floor.
void paint_room(cairo_t* cr) {
  const double floor_y = 500;
  vgradient(cr, 0, floor_y, {hex(0xf1e4cf), hex(0xf6ecdc)});
  // Faint vertical stripes on the wallpaper.
  set(cr, hex(0xe8d6bb), 0.5);
  for (double x = 20; x < kW; x += 64) cairo_rectangle(cr, x, 0, 18, floor_y);
  cairo_fill(cr);
  // Wainscot and skirting board.
  set(cr, hex(0xe0c9a6));
  cairo_rectangle(cr, 0, 400, kW, floor_y - 400);
  cairo_fill(cr);
  set(cr, hex(0xc9ab84));
  cairo_rectangle(cr, 0, 396, kW, 8);
  cairo_rectangle(cr, 0, floor_y - 14, kW, 14);
  cairo_fill(cr);
  // The window, upper left: sky, a cloud, cross bars, curtains.
  const double wx = 150, wy = 80, ww = 250, wh = 220;
  cairo_save(cr);
  cairo_rectangle(cr, wx, wy, ww, wh);
  cairo_clip(cr);
  vgradient(cr, wy, wy + wh, {hex(0x9fcdf0), hex(0xd9eefb)});
  cloud(cr, wx + 60, wy + 80, 0.5, 0.95);
  hills(cr, wy + wh + 10, 40, 1.0, hex(0xb6d8b0));
  cairo_restore(cr);
  set(cr, hex(0xffffff));
  cairo_set_line_width(cr, 10);
  cairo_rectangle(cr, wx, wy, ww, wh);
  cairo_move_to(cr, wx + ww / 2, wy);
  cairo_line_to(cr, wx + ww / 2, wy + wh);
  cairo_move_to(cr, wx, wy + wh / 2);
  cairo_line_to(cr, wx + ww, wy + wh / 2);
  cairo_stroke(cr);
  set(cr, hex(0xe7a9a0));
  for (int side : {0, 1}) {
    double x = side ? wx + ww - 10 : wx - 40;
    cairo_move_to(cr, x, wy - 20);
    cairo_line_to(cr, x + 50, wy - 20);
    cairo_curve_to(cr, x + 30, wy + 100, x + 60, wy + 200, x + 50, wy + wh + 40);
    cairo_line_to(cr, x, wy + wh + 40);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  set(cr, hex(0xb88a60));
  cairo_rectangle(cr, wx - 60, wy - 28, ww + 120, 10);
  cairo_fill(cr);
  // A framed picture, upper right.
  set(cr, hex(0xb8875a));
  cairo_rectangle(cr, 880, 110, 190, 140);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 892, 122, 166, 116);
  cairo_clip(cr);
  vgradient(cr, 122, 238, {hex(0xf7d9b0), hex(0xf2c39a)});
  set(cr, hex(0xe6a07a));
  cairo_arc(cr, 1010, 180, 22, 0, 2 * kPi);
  cairo_fill(cr);
  hills(cr, 240, 40, 2.0, hex(0xc4b38a));
  cairo_restore(cr);
  // The floor: planks converging towards the back wall.
  vgradient(cr, floor_y, kH, {hex(0xd3ab7e), hex(0xc69a6a), hex(0xb98c5d)});
  set(cr, hex(0x9f754b), 0.45);
  cairo_set_line_width(cr, 1.5);
  for (int i = -12; i <= 12; ++i) {
    cairo_move_to(cr, kW / 2 + i * 70, floor_y);
    cairo_line_to(cr, kW / 2 + i * 150, kH);
  }
  cairo_stroke(cr);
  // A soft rug under the middle of the stage.
  cairo_save(cr);
  cairo_translate(cr, kW / 2, 615);
  cairo_scale(cr, 380, 60);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  set(cr, hex(0xd9b7b0), 0.55);
  cairo_fill(cr);
  // A bookshelf at the right edge.
  const double bx = 1110, by = 230, bw = 160, bh = 300;
  set(cr, hex(0xa8794e));
  cairo_rectangle(cr, bx, by, bw, bh);
  cairo_fill(cr);
  set(cr, hex(0xc99d70));
  cairo_rectangle(cr, bx + 10, by + 10, bw - 20, bh - 20);
  cairo_fill(cr);
  Rng rng(17);
  const std::uint32_t spines[] = {0x8fb3d9, 0xe7a9a0, 0xa9cf9a, 0xf1d48a, 0xb9a3d6, 0xe9c09a};
  for (int shelf = 0; shelf < 3; ++shelf) {
    double sy = by + 10 + shelf * 93;
    set(cr, hex(0xa8794e));
    cairo_rectangle(cr, bx + 10, sy + 83, bw - 20, 8);
    cairo_fill(cr);
    double x = bx + 14;
    while (x < bx + bw - 30) {
      double w = rng.range(10, 20), h = rng.range(52, 78);
      set(cr, hex(spines[std::size_t(rng.next() * 6) % 6]));
      cairo_rectangle(cr, x, sy + 83 - h, w, h);
      cairo_fill(cr);
      x += w + 2;
    }
  }
  // A potted plant at the left edge.
  set(cr, hex(0xd98c6a));
  cairo_move_to(cr, 40, 470);
  cairo_line_to(cr, 130, 470);
  cairo_line_to(cr, 118, 560);
  cairo_line_to(cr, 52, 560);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    double a = kPi * (1.05 + 0.9 * i / 8.0);
    double len = 110 + 40 * std::sin(i * 1.7);
    double ex = 85 + std::cos(a) * len, ey = 470 + std::sin(a) * len;
    set(cr, hex(i % 2 ? 0x8fbf7f : 0x7aae6c));
    cairo_move_to(cr, 85, 470);
    cairo_curve_to(cr, 85 + std::cos(a) * len * 0.5 - 20, 470 + std::sin(a) * len * 0.5, ex - 10, ey + 12, ex, ey);
    cairo_curve_to(cr, ex + 14, ey + 10, 85 + std::cos(a) * len * 0.5 + 16, 470 + std::sin(a) * len * 0.5 + 8, 85, 470);
    cairo_fill(cr);
  }
}

struct Backdrop {
  const char* name;
  void (*paint)(cairo_t*);
};

constexpr std::array<Backdrop, 6> kBackdrops = {{
    {"GrayGround", paint_gray_ground},
    {"BlueGround", paint_blue_ground},
    {"RockyArea", paint_rocky_area},
    {"Stairs", paint_stairs},
    {"NightSky", paint_night_sky},
    {"Room", paint_room},
}};

bool valid(int index) { return index >= 1 && index <= int(kBackdrops.size()); }

}  // namespace

int background_count() { return int(kBackdrops.size()); }

std::string background_name(int index) { return valid(index) ? kBackdrops[std::size_t(index - 1)].name : std::string(); }

std::string background_resource_path(int index) {
  if (!valid(index)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "Img/Bg_img/bg_%04d", index);
  return buf;
}

scene::Image paint_background(int index, int width, int height) {
  if (!valid(index) || width <= 0 || height <= 0) return {};
  scene::Image img(width, height, 0);
  // Cairo draws straight into the image's pixels: the two share one byte layout.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.data()),
                                                                 CAIRO_FORMAT_ARGB32, width, height, img.stride_bytes());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, width / kW, height / kH);
  set(cr, hex(0xffffff));
  cairo_paint(cr);
  kBackdrops[std::size_t(index - 1)].paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return img;
}

scene::Image make_blank_picture(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  return scene::Image(width, height, 0x00000000u);
}

}  // namespace vantorel::media
