// vantorel-icon: draws the program's icon, two stick figures facing off, as an SVG and as PNGs
// of the sizes a desktop looks up (hicolor/<size>x<size>/apps/<name>.png).
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const int kSizes[] = {16, 32, 48, 64, 128, 256, 512};

struct Rgb {
  double r, g, b;
};
const Rgb kNight{0.11, 0.15, 0.31};     // background, top
const Rgb kDusk{0.24, 0.17, 0.42};      // background, bottom
const Rgb kLeft{0.96, 0.97, 1.00};      // the left fighter
const Rgb kRight{1.00, 0.56, 0.20};     // the right fighter
const Rgb kSpark{1.00, 0.86, 0.30};     // where the blows meet

void set(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void rounded_square(cairo_t* cr, double x, double y, double s, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + s - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + s - r, y + s - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + s - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

// One fighter in a unit square, facing right (the right one is drawn mirrored). `small` keeps
// only what reads at 16 and 32 pixels: a big head, one straight punch, legs wide apart.
void fighter(cairo_t* cr, Rgb colour, double stroke, bool small, bool punching) {
  set(cr, colour);
  cairo_set_line_width(cr, stroke);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double head_r = small ? 0.1 : 0.08;
  const double hx = 0.29, hy = small ? 0.24 : 0.30;
  cairo_arc(cr, hx, hy, head_r, 0, 2 * M_PI);
  cairo_fill(cr);
  // A clear gap under the head: at 16 pixels a head touching the body reads as one blob.
  const double nx = 0.30, ny = hy + head_r + stroke * (small ? 0.9 : 0.2);  // neck
  const double px = 0.27, py = small ? 0.58 : 0.62;                          // hips
  line(cr, nx, ny, px, py);
  const double sx = 0.295, sy = ny + 0.06;  // shoulder
  if (punching) {
    line(cr, sx, sy, 0.47, sy - 0.01);  // the straight punch
  } else {
    line(cr, sx, sy, 0.40, sy - 0.08);  // a guard held high
    line(cr, 0.40, sy - 0.08, 0.45, sy - 0.14);
  }
  if (!small) {
    line(cr, sx, sy, 0.22, sy + 0.09);  // the rear arm, bent to the chin
    line(cr, 0.22, sy + 0.09, 0.28, sy + 0.13);
  }
  // Legs: a wide stance.
  line(cr, px, py, small ? 0.16 : 0.19, small ? 0.84 : 0.74);
  if (!small) line(cr, 0.19, 0.74, 0.15, 0.85);
  line(cr, px, py, small ? 0.40 : 0.37, small ? 0.84 : 0.73);
  if (!small) line(cr, 0.37, 0.73, 0.42, 0.85);
  cairo_stroke(cr);
}

// A burst of short rays where the punch meets the guard.
void spark(cairo_t* cr, double cx, double cy, double r, double stroke) {
  set(cr, kSpark);
  cairo_set_line_width(cr, stroke);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 + M_PI / 8;
    const double inner = (i % 2 ? 0.45 : 0.35) * r;
    line(cr, cx + inner * std::cos(a), cy + inner * std::sin(a), cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_stroke(cr);
}

// The icon at `size` pixels (the SVG is drawn at 512). Small sizes get thicker lines, in pixels,
// and fewer parts so that each line still covers whole pixels.
void draw(cairo_t* cr, double size) {
  const bool small = size <= 32;
  cairo_save(cr);
  cairo_scale(cr, size, size);
  const double margin = small ? 0.0 : 1.0 / 32;
  rounded_square(cr, margin, margin, 1 - 2 * margin, small ? 0.16 : 0.18);
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(bg, 0, kNight.r, kNight.g, kNight.b);
  cairo_pattern_add_color_stop_rgb(bg, 1, kDusk.r, kDusk.g, kDusk.b);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);

  // Lines of at least two pixels at 16 and 32, a fifteenth of the icon above.
  const double stroke = small ? 2.0 / size * (size >= 32 ? 1.6 : 1.0) : 1.0 / 15;
  if (!small) {
    // The ground they stand on.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, stroke * 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, 0.12, 0.86, 0.88, 0.86);
    cairo_stroke(cr);
    spark(cr, 0.5, 0.43, 0.09, stroke * 0.55);
  }
  const double shift = small ? -0.04 : 0.0;  // the pair a little apart at small sizes
  cairo_save(cr);
  cairo_translate(cr, shift, 0);
  fighter(cr, kLeft, stroke, small, true);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 1 - shift, 0);
  cairo_scale(cr, -1, 1);
  fighter(cr, kRight, stroke, small, false);
  cairo_restore(cr);
  cairo_restore(cr);
}

bool write_png(const fs::path& file, int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  draw(cr, size);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool write_svg(const fs::path& file) {
  cairo_surface_t* s = cairo_svg_surface_create(file.c_str(), 512, 512);
  cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(s);
  draw(cr, 512);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vantorel-icon HICOLOR_DIR NAME\n"
                         "  writes HICOLOR_DIR/<size>x<size>/apps/NAME.png and HICOLOR_DIR/scalable/apps/NAME.svg\n");
    return 2;
  }
  const fs::path root = argv[1];
  const std::string name = argv[2];
  std::error_code ec;
  for (int size : kSizes) {
    const fs::path dir = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(dir, ec);
    if (!write_png(dir / (name + ".png"), size)) {
      std::fprintf(stderr, "vantorel-icon: cannot write %s\n", (dir / (name + ".png")).c_str());
      return 1;
    }
  }
  const fs::path svg_dir = root / "scalable" / "apps";
  fs::create_directories(svg_dir, ec);
  if (!write_svg(svg_dir / (name + ".svg"))) {
    std::fprintf(stderr, "vantorel-icon: cannot write %s\n", (svg_dir / (name + ".svg")).c_str());
    return 1;
  }
  cairo_debug_reset_static_data();
  return 0;
}
