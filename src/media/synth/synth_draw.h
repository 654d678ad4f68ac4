#pragma once
// Draws one frame of a plan with cairo into a surface of any size.
#include <cairo.h>

#include <string>
#include <vector>

#include "media/synth/synth_plan.h"

namespace vantorel::media::synth {

// Words of a plan broken into lines at a fitting size, measured once per stream.
struct TextLayout {
  bool ready = false;
  double size = 0;  // font size in design units
  std::vector<std::string> lines;
  std::vector<double> widths;
  double caption_size = 0, caption_width = 0;
};

inline constexpr const char* kFontFamily = "Noto Sans CJK JP";

// Fills the whole surface white and draws frame `index` of `plan`. `cr` targets a width x height
// surface; `text` is filled on first use.
void draw_frame(cairo_t* cr, int width, int height, const Plan& plan, int index, TextLayout& text);

}  // namespace vantorel::media::synth
