// Every row its own: what the built-in clips of words, faces and performances show.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_clips.h"
#include "media/synth/synth_plan.h"
#include "synth_test_support.h"

namespace vantorel::media::synth {
namespace {

// Leaves the file name and the remaining arguments of make_row at their defaults, since these
// tests look at plans and pixels and never find a clip by file name.
catalogue::CatalogueRow row_of(int n, const char* range, const char* kind, const char* en, const char* ja) {
  return testing::make_row(n, range, kind, en, ja);
}

// Checks that a card's text is a story line chosen for the row in each language, while the
// catalogue name serves only to identify it.
TEST(SynthRows, StoryCardsTellTheirOwnLineNeverTheirName) {
  struct Case {
    int row;
    const char *en_name, *ja_name, *en, *ja;
    // For the lettered names, the letter gives the chapter counted from 1 and the digit gives the
    // part counted from 0: storyE3 is chapter 5, part 2. The plain "Text story1" has 0 for both.
    int chapter, part;
  } cases[] = {
      {33, "Text story1", "ストーリーテキスト導入1", "Long ago, two stick fighters were born on the same day.",
       "むかしむかし、同じ日に二人の棒人間が生まれた。", 0, 0},
      {343, "storyA1", "ストーリー導入A1", "Two rivals meet again in the city at dusk.", "夕暮れの街で、二人のライバルが再び出会った。", 1, 0},
      {369, "storyE3", "ストーリー導入E3", "A ghost? No, a rival under a white sheet!", "幽霊？いや、白い布をかぶったライバルだ！", 5, 2},
      {378, "storyF6", "ストーリー導入F6", "The sky clears. Until the next adventure!", "空が晴れた。次の冒険まで、またね！", 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en_name);
    const auto row = row_of(c.row, "Text", "Text", c.en_name, c.ja_name);
    const Plan en = plan_for_row(row, false), ja = plan_for_row(row, true);
    EXPECT_EQ(en.layout, Layout::TextCard);
    EXPECT_EQ(en.text, c.en);
    EXPECT_EQ(ja.text, c.ja);
    EXPECT_EQ(ja.chapter, c.chapter);
    EXPECT_EQ(ja.part, c.part);
  }
}

// Pixels of frame `index` of a row's clip at 160x90.
std::vector<std::uint32_t> frame_of(const catalogue::CatalogueRow& row, int index) {
  std::vector<std::uint32_t> px(160 * 90);
  // The clip handle is a temporary that is gone after this statement, so the stream has to work
  // without the caller keeping the clip.
  auto s = make_synth_clip(row, false)->open();
  std::string error;
  EXPECT_TRUE(s->prepare(160, 90, error)) << error;
  EXPECT_TRUE(s->read_frame(index, px.data(), 160 * 4, error)) << error;
  return px;
}

// Counts positions whose pixels differ at all, however slightly. Both buffers must have the same
// length, because b is indexed by the size of a.
int changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST(SynthRows, FacesMoveEachByItsOwnLook) {
  using F = FaceLook;
  struct Case {
    int row;
    const char* name;
    F::Motion motion;
    F::Brows brows;
  } cases[] = {
      {45, "Face Smile", F::Nod, F::Raised},        {46, "Face Gaze", F::Zoom, F::Frowning},
      {204, "face surprise", F::Shrink, F::Raised}, {208, "face Crying", F::Sob, F::Worried},
      {209, "face Puzzled", F::Tilt, F::Worried},   {243, "face True face", F::Still, F::Flat},
      {245, "face Embarrassed", F::LookAside, F::Worried}, {250, "face Disgust", F::Shrink, F::Frowning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Japanese name is the same for all cases, so the expected look can come only from the row
    // number or the English name. Of 14400 pixels, more than 100 must change by mid-clip, which
    // even the Still face has to meet.
    const auto row = row_of(c.row, "Other", "Face", c.name, "表情");
    const Plan p = plan_for_row(row, false);
    EXPECT_EQ(p.face.motion, c.motion);
    EXPECT_EQ(p.face.brows, c.brows);
    // The face is not a still picture: the start and the middle differ.
    EXPECT_GT(changed(frame_of(row, 0), frame_of(row, p.frames / 2)), 100);
  }
}

TEST(SynthRows, WinLoseAndDrawShowTheirOutcome) {
  struct Case {
    int row;
    const char* name;
    int field;
    float value;  // of the actor's pose in the middle of the clip
  } cases[] = {{59, "Winorlose win", ShA, 175}, {60, "Winorlose Lose", Lean, 40}, {61, "Winorlose draw", Lean, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan p = plan_for_row(row_of(c.row, "Long", "Show", c.name, "勝敗"), false);
    EXPECT_FLOAT_EQ(p.actor.sample(0.6f)[c.field], c.value);
  }
}

TEST(SynthRows, DistanceChangeVariantsGrowFromWalkToDash) {
  struct Case {
    int row;
    const char* range;
    const char* name;
    // Whether the plan holds at least one Speed effect. Of these variants only DistanceChange3 has
    // it, so adding speed lines to a slower one fails the test.
    bool speed_lines;
    float rot_mid;  // whole-body turn of the actor at 45% of the clip
    float lean_mid; // and its torso lean then
  } cases[] = {
      {119, "LongShort", "DistanceChange1", false, 0, 0},
      {120, "LongShort", "DistanceChange2", false, 0, 18},
      {121, "LongShort", "DistanceChange3", true, 0, 34},
      {128, "Long", "DistanceChange far1", false, 0, -6},
      {130, "Long", "DistanceChange far3", false, -180, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan p = plan_for_row(row_of(c.row, c.range, "Move", c.name, "距離変更"), false);
    // Collected over the whole effect list, since the position of a speed effect in it doesn't
    // matter.
    bool speed = false;
    for (const Fx& f : p.fx) speed = speed || f.kind == FxKind::Speed;
    EXPECT_EQ(speed, c.speed_lines);
    // Half a degree of slack around the expected pose. The approaching variants lean 0, 18 and
    // then 34 without turning, while far3 is caught half way round at -180.
    EXPECT_NEAR(p.actor.sample(0.45f)[Rot], c.rot_mid, 0.5f);
    EXPECT_NEAR(p.actor.sample(0.45f)[Lean], c.lean_mid, 0.5f);
  }
}


// Two plans alike in everything a picture or a sound is made from, apart from the words shown.
void expect_same_plan(const Plan& a, const Plan& b) {
  EXPECT_EQ(a.layout, b.layout);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.variant, b.variant);
  EXPECT_EQ(a.rig, b.rig);
  EXPECT_EQ(a.rig_arm, b.rig_arm);
  EXPECT_EQ(a.actor_prop, b.actor_prop);
  EXPECT_EQ(a.target_prop, b.target_prop);
  ASSERT_EQ(a.fx.size(), b.fx.size());
  for (std::size_t i = 0; i < a.fx.size(); ++i) {
    EXPECT_EQ(a.fx[i].kind, b.fx[i].kind) << "effect " << i;
    EXPECT_FLOAT_EQ(a.fx[i].t0, b.fx[i].t0) << "effect " << i;
    EXPECT_EQ(a.fx[i].shape, b.fx[i].shape) << "effect " << i;
    EXPECT_EQ(a.fx[i].count, b.fx[i].count) << "effect " << i;
  }
  for (float t : {0.f, 0.2f, 0.4f, 0.5f, 0.6f, 0.8f, 1.f})
    for (int f : {X, Y, Lean, Rot, ShA, HpA, Size, Alpha}) {
      EXPECT_FLOAT_EQ(a.actor.sample(t)[f], b.actor.sample(t)[f]) << "actor at " << t << ", field " << f;
      EXPECT_FLOAT_EQ(a.target.sample(t)[f], b.target.sample(t)[f]) << "target at " << t << ", field " << f;
    }
}

// What a clip does comes from the row's action, size, height and phase: a row whose names say
// something else entirely still plans the same clip. Rows that show their own words (cards,
// speech, maps, story and damage cards) are left out, since their words are their names.
TEST(SynthRows, PlansFollowTheRowsActionNotItsNames) {
  ASSERT_EQ(testing::table().rows.size(), std::size_t(catalogue::kRowCount));
  for (const catalogue::CatalogueRow& real : testing::table().rows) {
    using catalogue::Kind;
    if (real.kind == Kind::Lines || real.kind == Kind::Text || real.kind == Kind::MoveMap || real.kind == Kind::InputText)
      continue;
    SCOPED_TRACE("row " + std::to_string(real.row) + " " + real.video_name_En.value_or(""));
    catalogue::CatalogueRow renamed = real;
    renamed.video_name_En = "Pistol kick upper 3 hit";
    renamed.video_name = "気弾バリア 大ダメージ ジャンプ";
    expect_same_plan(plan_for_row(renamed, false), plan_for_row(real, false));
  }
}

// And the other way round: the same names with another action plan another clip.
TEST(SynthRows, AnotherActionPlansAnotherClip) {
  catalogue::CatalogueRow gatling = testing::table().rows.at(131);
  ASSERT_EQ(gatling.action, catalogue::Action::GatlingGun);
  catalogue::CatalogueRow sniper = gatling;
  sniper.action = catalogue::Action::SniperRifle;
  const Plan a = plan_for_row(gatling, false), b = plan_for_row(sniper, false);
  int rounds_a = 0, rounds_b = 0;
  for (const Fx& f : a.fx) rounds_a += f.kind == FxKind::Shot ? f.count : 0;
  for (const Fx& f : b.fx) rounds_b += f.kind == FxKind::Shot ? f.count : 0;
  EXPECT_GT(rounds_a, rounds_b) << "a gatling gun fires more rounds than a sniper rifle";
  EXPECT_EQ(rounds_b, 1);
}

}  // namespace
}  // namespace vantorel::media::synth
