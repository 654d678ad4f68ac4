// vantorel-clips similar: pairs of built-in clips that look nearly the same.
//
// Each clip becomes 8 small grey pictures spread over its length, each with its backdrop taken
// away and its ink scaled to one, so a lighter or darker copy still counts. Two clips are compared
// picture by picture as the mean absolute difference, taking the best of the plain and the mirrored copy and
// of small shifts, so a clip played from the other side or a step aside is still "the same".
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "commands.h"
#include "row_range.h"
#include "media/synth/synth_clips.h"
#include "scene/asset_dir.h"

namespace vantorel::tools {
namespace {

// Drawn at 128x72, averaged down 4x4 to 32x18: small enough to ignore line detail, large enough
// to tell a crouch from a kick.
constexpr int kPictures = 8, kDrawW = 128, kDrawH = 72, kScale = 4, kW = kDrawW / kScale, kH = kDrawH / kScale;
constexpr int kShift = 1;  // tolerated shift in small pixels, each way
constexpr float kDefaultThreshold = 0.10f;

void similar_usage(std::FILE* out) {
  std::fputs(
      "usage: vantorel-clips similar [--rows A-B] [--threshold T]\n"
      "  Lists pairs of built-in clips whose pictures are nearly the same, most alike first:\n"
      "  both rows, their English names and the distance (0 = the same pictures; a mirrored or\n"
      "  slightly shifted copy counts as the same). Ends with a summary line.\n"
      "  --rows A-B     clip numbers to compare (default 0-660)\n"
      "  --threshold T  largest distance listed (default 0.10)\n",
      out);
}

// One clip's small pictures, plain and mirrored, kPictures * kW * kH values each.
struct Print {
  std::vector<float> plain, mirrored;
  bool ok = false;
};

// The picture's most common grey (its backdrop) becomes 0 and what stands out of it sums to 1,
// so a figure counts the same on any backdrop and in any contrast.
void normalise(float* pic) {
  std::vector<float> sorted(pic, pic + kW * kH);
  std::nth_element(sorted.begin(), sorted.begin() + kW * kH / 2, sorted.end());
  const float backdrop = sorted[kW * kH / 2];
  float ink = 0;
  for (int i = 0; i < kW * kH; ++i) ink += std::fabs(pic[i] - backdrop);
  // A nearly empty picture keeps its little ink instead of blowing noise up.
  const float scale = 1.f / std::max(ink, 2.f);
  for (int i = 0; i < kW * kH; ++i) pic[i] = (pic[i] - backdrop) * scale;
}

Print make_print(const catalogue::CatalogueRow& row, std::string& error) {
  Print p;
  auto stream = media::make_synth_clip(row, false)->open();
  if (!stream->prepare(kDrawW, kDrawH, error)) return p;
  std::vector<std::uint32_t> px(std::size_t(kDrawW) * kDrawH);
  p.plain.assign(std::size_t(kPictures) * kW * kH, 0.f);
  const int n = stream->frame_count();
  for (int k = 0; k < kPictures; ++k) {
    if (!stream->read_frame(std::max(0, k * (n - 1) / (kPictures - 1)), px.data(), kDrawW * 4, error)) return p;
    float* pic = p.plain.data() + std::size_t(k) * kW * kH;
    for (int y = 0; y < kDrawH; ++y)
      for (int x = 0; x < kDrawW; ++x) {
        const std::uint32_t c = px[std::size_t(y) * kDrawW + x];
        const float grey = (0.299f * float((c >> 16) & 255) + 0.587f * float((c >> 8) & 255) + 0.114f * float(c & 255)) / 255.f;
        pic[(y / kScale) * kW + x / kScale] += grey / (kScale * kScale);
      }
    normalise(pic);
  }
  p.mirrored = p.plain;
  for (int k = 0; k < kPictures; ++k)
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        p.mirrored[(std::size_t(k) * kH + y) * kW + x] = p.plain[(std::size_t(k) * kH + y) * kW + (kW - 1 - x)];
  p.ok = true;
  return p;
}

// Mean absolute difference of a's inner part against b moved by (dx, dy); gives up early once
// the sum passes `limit`, returning a value above it.
float shifted_distance(const std::vector<float>& a, const std::vector<float>& b, int dx, int dy, float limit) {
  // Each picture's ink sums to 1, so two pictures differ by at most 2.
  constexpr float whole = 2.f * kPictures;
  const float stop = limit * whole;
  float sum = 0;
  for (int k = 0; k < kPictures; ++k) {
    for (int y = kShift; y < kH - kShift; ++y) {
      const float* ra = a.data() + (std::size_t(k) * kH + y) * kW;
      const float* rb = b.data() + (std::size_t(k) * kH + y + dy) * kW + dx;
      for (int x = kShift; x < kW - kShift; ++x) sum += std::fabs(ra[x] - rb[x]);
    }
    if (sum > stop) return sum / whole;
  }
  return sum / whole;
}

float distance(const Print& a, const Print& b, float limit) {
  float best = limit + 1;
  for (const auto* other : {&b.plain, &b.mirrored})
    for (int dy = -kShift; dy <= kShift; ++dy)
      for (int dx = -kShift; dx <= kShift; ++dx) best = std::min(best, shifted_distance(a.plain, *other, dx, dy, std::min(best, limit)));
  return best;
}

struct Pair {
  int a, b;
  float d;
};

std::string english(const catalogue::CatalogueRow& row) {
  if (row.video_name_En && !row.video_name_En->empty()) return *row.video_name_En;
  std::string ja = "(";
  ja += row.video_name.value_or("");
  ja += ')';
  return ja;
}

// Runs job(i) for i in [0, n) on a few threads.
template <class Job>
void parallel(int n, Job job) {
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int i = next++; i < n; i = next++) job(i);
    });
  for (auto& th : pool) th.join();
}

}  // namespace

int run_similar(int argc, char** argv) {
  int first = 0, last = catalogue::kRowCount - 1;
  float threshold = kDefaultThreshold;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      similar_usage(stdout);
      return 0;
    }
    if (a == "--rows" && i + 1 < argc) {
      if (!parse_range(argv[++i], first, last)) {
        std::fprintf(stderr, "vantorel-clips similar: bad --rows '%s': want A-B within 0-%d\n", argv[i], catalogue::kRowCount - 1);
        return 2;
      }
    } else if (a == "--threshold" && i + 1 < argc) {
      std::string v = argv[++i];
      char* end = nullptr;
      threshold = std::strtof(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(threshold >= 0)) {
        std::fprintf(stderr, "vantorel-clips similar: bad --threshold '%s': want a number from 0\n", v.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr, "vantorel-clips similar: unexpected argument '%s'\n", a.c_str());
      similar_usage(stderr);
      return 2;
    }
  }

  catalogue::CatalogueTable table;
  std::string assets, error;
  if (!scene::find_asset_dir(assets, error) || !catalogue::load_catalogue(catalogue::catalogue_path(assets), table, error)) {
    std::fprintf(stderr, "vantorel-clips similar: %s\n", error.c_str());
    return 1;
  }

  const int count = last - first + 1;
  std::vector<Print> prints(static_cast<std::size_t>(count));
  std::vector<std::string> errors(static_cast<std::size_t>(count));
  parallel(count, [&](int i) { prints[std::size_t(i)] = make_print(table.rows[std::size_t(first + i)], errors[std::size_t(i)]); });
  int failures = 0;
  for (int i = 0; i < count; ++i)
    if (!prints[std::size_t(i)].ok) {
      std::fprintf(stderr, "vantorel-clips similar: row %d: %s\n", first + i, errors[std::size_t(i)].c_str());
      ++failures;
    }

  std::vector<std::vector<Pair>> found(static_cast<std::size_t>(count));
  parallel(count, [&](int i) {
    if (!prints[std::size_t(i)].ok) return;
    for (int j = i + 1; j < count; ++j) {
      if (!prints[std::size_t(j)].ok) continue;
      const float d = distance(prints[std::size_t(i)], prints[std::size_t(j)], threshold);
      if (d <= threshold) found[std::size_t(i)].push_back({first + i, first + j, d});
    }
  });
  std::vector<Pair> pairs;
  for (auto& f : found) pairs.insert(pairs.end(), f.begin(), f.end());
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return x.d != y.d ? x.d < y.d : x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  for (const Pair& p : pairs)
    std::printf("%.3f  %3d \"%s\"  %3d \"%s\"\n", double(p.d), p.a, english(table.rows[std::size_t(p.a)]).c_str(), p.b,
                english(table.rows[std::size_t(p.b)]).c_str());
  std::printf("similar: %zu pairs within %.2f among rows %d-%d (%d clips, %d pictures each)\n", pairs.size(), double(threshold),
              first, last, count, kPictures);
  return failures == 0 ? 0 : 1;
}

}  // namespace vantorel::tools
