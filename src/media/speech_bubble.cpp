/*
 * Strokes a rounded box with a tail into a blank image through a cairo surface that borrows the
 * image's own pixels. Shapes are laid out in 1280 x 720 units, and each axis is scaled separately,
 * so another aspect ratio stretches the bubble.
 */
#include "media/speech_bubble.h"

#include <cairo.h>

#include <cmath>

namespace vantorel::media {

scene::Image paint_speech_bubble(int width, int height) {
  scene::Image img(width, height, 0);
  if (width <= 0 || height <= 0) return img;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.data()),
                                                                 CAIRO_FORMAT_ARGB32, width, height, img.stride_bytes());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, width / 1280.0, height / 720.0);
  const double pi = 3.14159265358979;
  // Around the words of a speech clip (centred at 640, 300), the tail towards the left figure.
  const double x = 200, y = 150, w = 880, h = 300, r = 70;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  // The tail leaves the bottom edge at x = 499.2, dips to its tip and returns at x = 376.
  cairo_line_to(cr, x + w * 0.34, y + h);
  cairo_line_to(cr, 250, 600);
  cairo_line_to(cr, x + w * 0.20, y + h);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 1.5 * pi);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A light halo keeps the outline readable on dark backgrounds.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, 22);
  // Keeping the path lets the narrower dark stroke reuse it, leaving 6 units of halo on each side.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_destroy(cr);
  // Pending drawing must reach img's pixels before the surface goes.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return img;
}

}  // namespace vantorel::media
