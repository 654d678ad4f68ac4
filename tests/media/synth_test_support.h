#pragma once
// What the synthesizer tests share: the real catalogue, rows made up for a case, and the
// geometry of the plan's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_draw_parts.h"
#include "media/synth/synth_plan.h"

namespace vantorel::media::synth::testing {

// The catalogue the app ships, read once; a test fails at once when it cannot be read.
inline const catalogue::CatalogueTable& table() {
  static catalogue::CatalogueTable t = [] {
    catalogue::CatalogueTable out;
    std::string error;
    const bool ok = catalogue::load_catalogue(catalogue::catalogue_path(VANTOREL_ASSET_DIR), out, error);
    EXPECT_TRUE(ok) << error;
    return out;
  }();
  return t;
}

// A catalogue row made up for one case.
inline catalogue::CatalogueRow make_row(int n, const char* range, const char* kind, const char* en, const char* ja,
                                        const char* file = "s0000", int my_x = 0, int tgt_x = 0) {
  catalogue::CatalogueRow r;
  r.row = n;
  r.video_range = range;
  r.video_acttype = kind;
  r.video_name_En = en;
  r.video_name = ja;
  r.video_filename = file;
  r.video_My_x = std::int8_t(my_x);
  r.video_Tgt_x = std::int8_t(tgt_x);
  return r;
}

// Where picture i of a plan lies in the clip, 0 to 1.
inline double picture_time(const Plan& p, int i) { return double(i) / double(p.frames - 1); }

// Distance from p to the segment a-b.
inline double seg_dist(drawing::P p, drawing::P a, drawing::P b) {
  double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  double u = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - dx * u, p.y - a.y - dy * u);
}

}  // namespace vantorel::media::synth::testing
