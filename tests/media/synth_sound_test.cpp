// The sound of the built-in clips, synthesized from the plans that draw them: heard on the
// picture where it is seen, silent where nothing happens, panned to the figure that makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "media/builtin_clips.h"
#include "media/synth/synth_plan.h"
#include "media/synth/synth_sound.h"
#include "synth_test_support.h"

namespace vantorel::media::synth {
namespace {

using testing::table;

const catalogue::CatalogueRow& row(int n) {
  for (const auto& r : table().rows)
    if (r.row == n) return r;
  throw std::runtime_error("no catalogue row " + std::to_string(n));
}

// Milliseconds from the clip's start to the first millisecond whose loudest sample reaches half
// of the clip's loudest: the front of its strongest sound.
double strongest_onset_ms(const std::vector<std::int16_t>& s) {
  const std::size_t per_ms = 48, frames = s.size() / 2;
  std::vector<int> peak(frames / per_ms, 0);
  for (std::size_t i = 0; i < peak.size() * per_ms; ++i)
    peak[i / per_ms] = std::max({peak[i / per_ms], std::abs(int(s[2 * i])), std::abs(int(s[2 * i + 1]))});
  const int top = *std::max_element(peak.begin(), peak.end());
  for (std::size_t m = 0; m < peak.size(); ++m)
    if (peak[m] * 2 >= top) return double(m);
  return -1;
}

struct Onset {
  int row;
  const char* what;
  int impact_picture;  // the first picture that shows the blow, shot, blast or beam
};

TEST(SynthSound, TheImpactIsHeardOnThePictureThatShowsIt) {
  // The pictures were looked at: the spark of the punch and of the sword, the gun's muzzle flash,
  // the bomb's blast and the beam's front first appear on these pictures.
  const Onset cases[] = {
      {75, "punch medium", 21},
      {5, "sword", 23},
      {40, "handgun", 11},
      {50, "bomb blast", 0},
      {288, "ground beam", 23},
  };
  for (const Onset& c : cases) {
    SCOPED_TRACE(c.what);
    const Plan p = plan_for_row(row(c.row), false);
    const auto sound = render_sounds(plan_sounds(p, row(c.row).action), p.frames);
    ASSERT_EQ(sound.size(), std::size_t(p.frames) * 1600 * 2) << "as long as the pictures, 48000 a second, stereo";
    const double onset = strongest_onset_ms(sound), picture_ms = c.impact_picture * 1000.0 / 30.0;
    EXPECT_NEAR(onset, picture_ms, 33.0) << "heard at " << onset << " ms, seen at " << picture_ms << " ms";
  }
}

TEST(SynthSound, AClipWhereNothingHappensIsSilent) {
  EXPECT_TRUE(plan_sounds(Plan{}, catalogue::Action::Punch).empty()) << "a plan without effects or moves";
  const auto quiet = render_sounds({}, 45);
  ASSERT_EQ(quiet.size(), 144000u);
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](std::int16_t v) { return v == 0; }));
  // Crouching where it stands: the clip makes no sound at all, while a punch does.
  auto library = make_builtin_clip_library(table(), false);
  ASSERT_NE(library->find("s0403"), nullptr);
  EXPECT_EQ(library->find("s0403")->sound(), nullptr);
  EXPECT_NE(library->find("s0077")->sound(), nullptr);
}

TEST(SynthSound, TheSameClipAlwaysSoundsTheSameAndIsMadeOnce) {
  auto a = make_builtin_clip_library(table(), false), b = make_builtin_clip_library(table(), false);
  auto first = a->find("s0077")->sound();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(a->find("s0077")->sound(), first) << "kept, not made again";
  EXPECT_EQ(b->find("s0077")->sound()->samples(), first->samples()) << "deterministic";
}

TEST(SynthSound, EachFigureIsHeardOnItsOwnSide) {
  // The handgun: the left figure fires (from 367 ms), the round knocks the right one (1167 ms).
  const Plan p = plan_for_row(row(40), false);
  const auto s = render_sounds(plan_sounds(p, catalogue::Action::Handgun), p.frames);
  auto loudness = [&](double from_ms, double to_ms, int channel) {
    double sum = 0;
    for (std::size_t f = std::size_t(from_ms * 48); f < std::size_t(to_ms * 48) && 2 * f + 1 < s.size(); ++f)
      sum += std::abs(s[2 * f + std::size_t(channel)]);
    return sum;
  };
  EXPECT_GT(loudness(367, 500, 0), 2 * loudness(367, 500, 1)) << "the shot, on the left";
  EXPECT_GT(loudness(1167, 1300, 1), 2 * loudness(1167, 1300, 0)) << "the hit, on the right";
}

TEST(SynthSound, GunsSoundEachTheirOwnWay) {
  // Every weapon's sound is its own: no two of them give the same samples.
  struct Gun {
    Sound kind;
    const char* name;
  };
  const Gun guns[] = {{Sound::Pistol, "pistol"}, {Sound::Rifle, "rifle"}, {Sound::Shotgun, "shotgun"},
                      {Sound::MachineGun, "machine gun"}, {Sound::Bazooka, "bazooka"}, {Sound::Launcher, "grenade launcher"}};
  std::vector<std::vector<std::int16_t>> heard;
  for (const Gun& g : guns) {
    SoundEvent e;
    e.kind = g.kind;
    e.length = 0.5f;
    heard.push_back(render_sounds({e}, 30));
    EXPECT_NE(strongest_onset_ms(heard.back()), -1) << g.name;
    EXPECT_LE(strongest_onset_ms(heard.back()), 10) << g.name << " is heard at once";
  }
  for (std::size_t i = 0; i < heard.size(); ++i)
    for (std::size_t j = i + 1; j < heard.size(); ++j) EXPECT_NE(heard[i], heard[j]) << guns[i].name << " / " << guns[j].name;
}

}  // namespace
}  // namespace vantorel::media::synth
