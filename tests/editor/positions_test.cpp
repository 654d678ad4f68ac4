// Stage positions: how one frame moves the figures, the clamp, the stage offset, and the
// latest usable position code.
#include "editor/figure_positions.h"
#include "editor/pending_press.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"

namespace vantorel::testing {
namespace {

using catalogue::Videoclips;
using editor::ActBt;
using editor::CharPos;
using editor::SelectBt;

// Left and right figure x and the stage offset before one frame of the given row and side, then
// the same three values expected after it.
struct MoveCase {
  const char* name;
  int lc_x, rc_x;
  int row, side;
  int sc_before;
  int lc_x_after, rc_x_after, sc_after;
};

class PositionUpdate : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PositionUpdate, MovesClampsAndOffsets) {
  const MoveCase& mc = GetParam();
  EditorApp app;  // the catalogue is filled
  // The state is set directly and no frame is added, so each case tests a single step from a
  // chosen start.
  editor::FigurePositions::of(app.engine()).left_x = std::int8_t(mc.lc_x);
  editor::FigurePositions::of(app.engine()).right_x = std::int8_t(mc.rc_x);
  // Check_Act_Position2 is passed just the row; the side has to be in PendingPress before the
  // call.
  editor::PendingPress::of(app.engine()).side = std::int8_t(mc.side);
  Videoclips::Sc_X = std::int8_t(mc.sc_before);
  ActBt::Check_Act_Position2(app.engine(), mc.row);
  EXPECT_EQ(editor::FigurePositions::of(app.engine()).left_x, mc.lc_x_after);
  EXPECT_EQ(editor::FigurePositions::of(app.engine()).right_x, mc.rc_x_after);
  EXPECT_EQ(Videoclips::Sc_X, mc.sc_after);
}

// Row 1 takes the figures from 2 and -2 to -1 and 1, three steps each. From 0 and 0 that would
// give -3 and 3, so the clamp stops them at -2 and 2. For row 74 with the figures at 0 and 1, the
// offset follows the acting figure: 1 for the right one, 0 for the left.
INSTANTIATE_TEST_SUITE_P(
    Rules, PositionUpdate,
    ::testing::Values(
        MoveCase{"LongLeftClamped", 0, 0, 1, 1, 1, -2, 2, 0},
        MoveCase{"LongRightClampedAlike", 0, 0, 1, -1, 1, -2, 2, 0},
        MoveCase{"ApproachLeft", -2, 2, 120, 1, 1, 0, 0, 0},
        MoveCase{"ApproachRight", -2, 2, 120, -1, 1, 0, 0, 0},
        MoveCase{"CrossedOver", 0, 0, 572, -1, 1, 2, -2, 0},
        MoveCase{"NoRowMatchesKeepsOffset", 2, -2, 1, 1, 1, -1, 1, 1},
        MoveCase{"RightFigureShiftsRight", 0, 1, 74, -1, 0, 0, 1, 1},
        MoveCase{"LeftFigureKeepsCentre", 0, 1, 74, 1, 1, 0, 1, 0},
        MoveCase{"LeftFigureShiftsLeft", -1, 0, 74, 1, 0, -1, 0, -1},
        MoveCase{"BothRight", 1, 1, 74, 1, 0, 1, 1, 1},
        MoveCase{"BothLeft", -1, -1, 74, -1, 0, -1, -1, -1},
        MoveCase{"TextFrameIsWholeScreen", 1, 1, 409, 1, 0, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Positions, GroundBeamRecordsTheJumpAndNoClampOnY) {
  EditorApp app;
  app.add(6, 'L');
  ASSERT_EQ(editor::FigurePositions::of(app.engine()).left_x, -2);
  ASSERT_EQ(editor::FigurePositions::of(app.engine()).right_x, 2);
  app.add(288, 'L');
  // One press of 288 adds four frames, which start at index 1 after the frame for row 6.
  ASSERT_EQ(EditorApp::since(app.engine(), 1), (Frames{{286, 1}, {288, 1}, {289, -1}, {287, 1}}));
  // The left figure goes up with 286, stays up through 288 and 289, and is down again with 287;
  // index 0 belongs to row 6.
  EXPECT_EQ(left_ys(app.engine()), (std::vector<std::int8_t>{0, 1, 1, 1, 0}));
  EXPECT_EQ(left_xs(app.engine()), (std::vector<std::int8_t>{-2, -2, -2, -2, -2}));
  EXPECT_EQ(right_xs(app.engine()), (std::vector<std::int8_t>{2, 2, 2, 2, 2}));
  EXPECT_EQ(editor::FigurePositions::of(app.engine()).left_y, left_ys(app.engine()).back());
}

TEST(Positions, EveryFrameIsMovedFromTheSideOfThePress) {
  EditorApp app;
  app.add(1, 'R');  // the hit is played by the left figure but moved as the right one acts
  // Pressing from the right mirrors the sides of the pair: -1 for the hit and 1 for the answer.
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{1, -1}, {336, 1}}));
  std::int8_t lx = left_xs(app.engine())[0], rx = right_xs(app.engine())[0];
  EXPECT_EQ(lx, -2);
  EXPECT_EQ(rx, 2);
  // The frame's stage offset is recorded with it.
  EXPECT_EQ(stage_offsets(app.engine()), (std::vector<std::int8_t>{0, 0}));
}

// The value of Pos_Cha before the call, the position codes of the frames in order, and the code
// the search should return.
struct CodeCase {
  std::optional<std::string> pos_cha;
  std::vector<std::optional<std::string>> codes;
  std::optional<std::string> expected;
};

TEST(Positions, LatestUsablePositionCode) {
  // The search runs from the newest frame back, passing over missing codes, "Long" and "Other": in
  // the first case it skips two frames and returns "NN". With no usable code the result is
  // nullopt, not the old "MM", and a missing Pos_Cha gives nullopt even though "NN" is there.
  const CodeCase cases[] = {{"MM", {"NN", "Long", std::nullopt}, "NN"},
                            {"MM", {"NN", ""}, std::nullopt},
                            {"MM", {"Other", "Long"}, std::nullopt},
                            {"MM", {}, std::nullopt},
                            {"MM", {"AB", "Other", "CD", std::nullopt}, "CD"},
                            {std::nullopt, {"NN"}, std::nullopt}};
  for (auto& c : cases) {
    Videoclips::Pos_Cha = c.pos_cha;
    // A movie on its own is enough here: the check works from its argument and the static Pos_Cha,
    // without a running editor.
    editor::Movie movie;
    for (const auto& code : c.codes) {
      editor::Frame f;
      f.position = code;
      movie.append(f);
    }
    EXPECT_EQ(CharPos::Check_Pos_Back(movie), c.expected) << c.codes.size() << " codes";
  }
  // Pos_Cha is static and would carry the last case's value into later tests in the same process.
  Videoclips::Pos_Cha.reset();
}

}  // namespace
}  // namespace vantorel::testing
