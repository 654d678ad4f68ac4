/*
 * Checks the generated music tracks on their 16-bit stereo samples, with no reference recordings.
 * The parameterized tests take each track through length, loudness, loop seam and repeatability,
 * and share clips through a cache because rendering is slow. The catalogue tests then compare the
 * tracks with each other by hash and name, and try indexes outside the range.
 */
#include "media/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace vantorel::media {
namespace {

using scene::kAudioChannels;
using scene::kAudioRate;

// Depends on sample order as well as values, and the multiplication wraps at 64 bits by design.
// The cast to 16 unsigned bits keeps a negative sample from setting the upper bits: -1 goes in as
// 65535.
std::uint64_t fnv_hash(const std::vector<std::int16_t>& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int16_t v : s) {
    h ^= std::uint16_t(v);
    h *= 1099511628211ull;
  }
  return h;
}

// Rendering takes a while; each track is made once for the whole test program.
const scene::AudioClip& track(int index) {
  // A new index gets a null entry that is filled at once. The reference stays valid because the
  // cache keeps the clip; the index must be one that make_music_track() accepts, as the result is
  // dereferenced.
  static std::map<int, scene::AudioClipPtr> cache;
  auto& clip = cache[index];
  if (!clip) clip = make_music_track(index);
  return *clip;
}

class MusicTrack : public testing::TestWithParam<int> {};

TEST_P(MusicTrack, HasANameAndALoopLengthOfTenToThirtySeconds) {
  const auto& clip = track(GetParam());
  EXPECT_EQ(clip.name(), music_track_name(GetParam()));
  EXPECT_FALSE(clip.name().empty());
  EXPECT_EQ(clip.samples().size() % kAudioChannels, 0u);
  // Between 10 and 30 seconds of sound.
  EXPECT_GE(clip.frames(), std::size_t(10 * kAudioRate));
  EXPECT_LE(clip.frames(), std::size_t(30 * kAudioRate));
}

TEST_P(MusicTrack, IsAudibleUnclippedPeakNearMinus3dBAndHasNoDcOffset) {
  const auto& s = track(GetParam()).samples();
  double sum[2] = {0, 0}, sq = 0;
  int peak = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum[i % 2] += s[i];
    sq += double(s[i]) * s[i];
    peak = std::max(peak, std::abs(int(s[i])));
  }
  const double frames = double(s.size() / 2);
  EXPECT_GT(std::sqrt(sq / double(s.size())), 1500.0) << "too quiet";
  EXPECT_LT(peak, 32767) << "clipped";
  const double peak_db = 20.0 * std::log10(peak / 32767.0);
  // Allows peaks from about 21900 to 24570. A silent track gives minus infinity and fails here
  // too.
  EXPECT_NEAR(peak_db, -3.0, 0.5);
  for (double channel_sum : sum) EXPECT_LT(std::fabs(channel_sum / frames), 0.002 * 32767) << "DC offset";
}

// Played on repeat, the step from the last frame to the first must look like any other step
// around it. A loop without its wrapped-around tails jumps there.
TEST_P(MusicTrack, LoopsWithoutAJumpAtTheSeam) {
  const auto& s = track(GetParam()).samples();
  const std::size_t frames = s.size() / 2;
  constexpr std::size_t kNear = 48;
  for (std::size_t ch = 0; ch < 2; ++ch) {
    auto at = [&](std::size_t frame) { return int(s[(frame % frames) * 2 + ch]); };
    int largest_near = 0;
    for (std::size_t k = 1; k <= kNear; ++k) {
      // These steps lie on both sides of the seam but leave out the seam itself, which would
      // otherwise raise its own limit. If the largest is 300, the seam may be up to 616; the 16
      // helps where the music is nearly silent.
      largest_near = std::max(largest_near, std::abs(at(frames - k) - at(frames - k - 1)));
      largest_near = std::max(largest_near, std::abs(at(k) - at(k - 1)));
    }
    const int seam = std::abs(at(0) - at(frames - 1));
    EXPECT_LE(seam, 2 * largest_near + 16) << "channel " << ch;
  }
}

TEST_P(MusicTrack, IsTheSameEveryTimeItIsMade) {
  // Rendered afresh, since track() would hand back the cached clip and compare it with itself.
  auto again = make_music_track(GetParam());
  ASSERT_TRUE(again);
  EXPECT_EQ(fnv_hash(again->samples()), fnv_hash(track(GetParam()).samples()));
}

// The end is exclusive, giving 0 to 8. Keep it in step with the count of 9 checked below, or added
// tracks go untested.
INSTANTIATE_TEST_SUITE_P(AllTracks, MusicTrack, testing::Range(0, 9));

TEST(MusicCatalog, NineDistinctTracksWithDistinctNames) {
  ASSERT_EQ(music_track_count(), 9);
  std::set<std::string> names;
  std::set<std::uint64_t> hashes;
  for (int i = 0; i < music_track_count(); ++i) {
    names.insert(music_track_name(i));
    hashes.insert(fnv_hash(track(i).samples()));
  }
  EXPECT_EQ(names.size(), 9u);
  EXPECT_EQ(hashes.size(), 9u);
  EXPECT_EQ(music_track_name(0), "Battle March");
}

TEST(MusicCatalog, IndexOutsideTheRangeGivesNothing) {
  for (int bad : {-1, 9, 100}) {
    EXPECT_EQ(make_music_track(bad), nullptr) << bad;
    EXPECT_EQ(music_track_name(bad), "") << bad;
  }
}

}  // namespace
}  // namespace vantorel::media
