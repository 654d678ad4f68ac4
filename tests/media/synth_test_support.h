#pragma once
// What the synthesizer tests share: the real catalogue, rows made up for a case, and the
// geometry of the plan's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

// A catalogue row made up for one case: the given cells, with what the shipped row n does (its
// action, size, height and phase), which is what the clip planners read.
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
  EXPECT_TRUE(catalogue::parse_vocabulary(r)) << "made-up row " << n << " names no known kind or distance class";
  const catalogue::CatalogueRow& shipped = table().rows.at(static_cast<std::size_t>(n));
  r.action = shipped.action;
  r.size = shipped.size;
  r.height = shipped.height;
  r.phase = shipped.phase;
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

struct Line {
  drawing::P a, b;
};

// The figure's torso and limbs as segments of its ink.
inline std::vector<Line> body_lines(const drawing::Figure& f) {
  const auto& j = f.j;
  std::vector<Line> out{{f.world(j.hip), f.world(j.neck)}};
  for (int i = 0; i < 2; ++i) {
    out.push_back({f.world(j.neck), f.world(j.elbow[i])});
    out.push_back({f.world(j.elbow[i]), f.world(j.hand[i])});
    out.push_back({f.world(j.hip), f.world(j.knee[i])});
    out.push_back({f.world(j.knee[i]), f.world(j.foot[i])});
  }
  return out;
}

// Distance from a point to the surface of the figure's ink (0 on the outline, negative inside).
inline double to_body(drawing::P q, const drawing::Figure& f) {
  double best = std::hypot(q.x - f.head().x, q.y - f.head().y) - f.j.head_r;
  for (const Line& l : body_lines(f)) best = std::min(best, seg_dist(q, l.a, l.b) - kLine * 0.5 * f.pose[Size]);
  return best;
}

}  // namespace vantorel::media::synth::testing
