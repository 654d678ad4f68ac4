// Deleting frames: the current one, the last one, all of them through the confirmation window;
// every deletion keeps the arrays and buttons together and renumbers the buttons.
#include "editor/figure_positions.h"
#include "editor/frame_strip.h"
#include "editor/pending_press.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"

namespace vantorel::testing {
namespace {

using catalogue::Videoclips;
using editor::CharPos;
using editor::DelOneBt;
using editor::SelectBt;

// Four frames A B C D = 1, 336, 409, 6 (no distance change comes in between).
void build_abcd(EditorApp& app) {
  // One press can append two frames: row 1 from the left gives 1 on side 1 and 336 on side -1, so
  // three adds build four frames.
  app.add(1, 'L');
  app.add(409, 'L');
  app.press("InputFWin/NoBt1");  // the speech window opened for 409: closed without a text
  app.add(6, 'R');
  // A fatal assertion leaves only this helper; the calling test runs on.
  ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{1, 1}, {336, -1}, {409, 1}, {6, -1}}));
}

// Calling DeleteOneClick on this component drops the last frame, whereas pressing the button that
// holds it deletes the current one. The tests need both routes.
DelOneBt& del_one(EditorApp& app) { return *app.engine().find("DeleteOneButton")->get_component<DelOneBt>(); }

// The positions and stage offset recorded for one frame, compared as a whole so that a column that
// failed to shift with the others shows up.
struct Stored {
  std::int8_t lx, ly, rx, ry, sc;
  bool operator==(const Stored&) const = default;
};
Stored stored(EditorApp& app, std::size_t i) {
  return {left_xs(app.engine())[i], left_ys(app.engine())[i], right_xs(app.engine())[i], right_ys(app.engine())[i], stage_offsets(app.engine())[i]};
}

// The parameter is the index of the current frame at the moment of the press.
class DeleteCurrent : public ::testing::TestWithParam<int> {};

TEST_P(DeleteCurrent, RemovesThatFrameAndRenumbers) {
  const int current = GetParam();
  EditorApp app;
  build_abcd(app);
  Frames all = EditorApp::frames(app.engine());
  std::vector<Stored> before;
  // Kept for comparing addresses. The removed frame's pointer is skipped in the loop below and
  // never dereferenced.
  std::vector<scene::Object*> buttons;
  for (std::size_t i = 0; i < 4; ++i) {
    before.push_back(stored(app, i));
    buttons.push_back(editor::FrameStrip::of(app.engine()).buttons[i].get());
  }
  // Marks the last frame, so its text has to move from index 3 to 2 when an earlier frame goes.
  change_frame(app.engine(), 3, [](editor::Frame& f) { f.text = "hello"; });
  editor::FrameStrip::of(app.engine()).current = std::uint16_t(current);  // as closing that frame's preview leaves it
  app.press("DeleteOneButton");

  // Frames holds rows and sides, so the text set above does not matter here. With current 2,
  // erasing 409 leaves 1, 336, 6.
  Frames left = all;
  left.erase(left.begin() + current);
  EXPECT_EQ(EditorApp::frames(app.engine()), left);
  EditorApp::expect_consistent(app.engine(), 3);
  // k counts the surviving frames while i runs over the old indexes: with current 0, old frames 1,
  // 2, 3 are compared with new places 0, 1, 2.
  std::size_t k = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (int(i) == current) continue;
    EXPECT_EQ(stored(app, k), before[i]) << "frame " << i << " keeps its stored positions";
    // The same button object moves down with its frame; it is not rebuilt.
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).buttons[k].get(), buttons[i]);
    ++k;
  }
  EXPECT_EQ(texts(app.engine()).back(), std::optional<std::string>(current == 3 ? "" : "hello"));
  EXPECT_EQ(app.object("B_View_Text")->child_count(), 3);
  // Whichever frame went, the new last one becomes current: 3 frames left, so index 2.
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 2);
  // The live figure positions go back to those stored with the last remaining frame, also when the
  // removed frame was an earlier one.
  EXPECT_EQ((Stored{editor::FigurePositions::of(app.engine()).left_x, editor::FigurePositions::of(app.engine()).left_y, editor::FigurePositions::of(app.engine()).right_x, editor::FigurePositions::of(app.engine()).right_y, stage_offsets(app.engine())[2]}), stored(app, 2));
}

INSTANTIATE_TEST_SUITE_P(Frames, DeleteCurrent, ::testing::Values(0, 2, 3));

TEST(DeleteFrames, DeletingTheLastFrameKeepsTheOthers) {
  EditorApp app;
  build_abcd(app);
  del_one(app).DeleteOneClick();
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{1, 1}, {336, -1}, {409, 1}}));
  EditorApp::expect_consistent(app.engine(), 3);
  // The current frame (the one just removed) now points past the end: delete-current waits.
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 3);
  // Index 3 now equals the number of frames, so the press removes nothing.
  app.press("DeleteOneButton");
  EditorApp::expect_consistent(app.engine(), 3);
  EXPECT_EQ(editor::FigurePositions::of(app.engine()).left_x, left_xs(app.engine()).back());
  EXPECT_EQ(editor::FigurePositions::of(app.engine()).right_x, right_xs(app.engine()).back());
}

TEST(DeleteFrames, NothingToDeleteOnAnEmptyTimeline) {
  EditorApp app;
  // current is 0 here, just as it is for a valid first frame, so the index alone cannot tell that
  // there is nothing to delete.
  app.press("DeleteOneButton");
  del_one(app).DeleteOneClick();
  EditorApp::expect_consistent(app.engine(), 0);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 0);
}

// Removing the only frame leaves the state of a cleared timeline.
TEST(DeleteFrames, TheOnlyFrameByEitherOperation) {
  // Both operations must end in the same cleared state, except for the value of current checked
  // below.
  for (bool current : {true, false}) {
    EditorApp app;
    app.add(1, 'L');
    del_one(app).DeleteOneClick();  // leaves frame 1 alone, apart
    ASSERT_EQ(EditorApp::frames(app.engine()), (Frames{{1, 1}}));
    // The removal above took index 1 and does not move current, so it is set to the remaining
    // frame; otherwise delete-current would do nothing.
    editor::FrameStrip::of(app.engine()).current = 0;
    // Given a value first, so that the reset to nullopt can be seen.
    Videoclips::Pos_Cha = "MM";
    if (current) app.press("DeleteOneButton");
    else del_one(app).DeleteOneClick();
    EditorApp::expect_consistent(app.engine(), 0);
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).free_places, 88);
    EXPECT_EQ((std::vector<int>{editor::FigurePositions::of(app.engine()).left_x, editor::FigurePositions::of(app.engine()).left_y, editor::FigurePositions::of(app.engine()).right_x, editor::FigurePositions::of(app.engine()).right_y}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Videoclips::Pos_Cha, std::nullopt);
    // Delete-current selects the new last index, and 0 - 1 wraps to 65535 in the 16-bit field.
    // Dropping the last frame leaves current at 0.
    EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, current ? 65535 : 0);
    EXPECT_EQ(app.object("B_View_Text")->child_count(), 0);
  }
}

TEST(DeleteFrames, DeleteAllThroughTheConfirmationWindow) {
  EditorApp app;
  build_abcd(app);
  // Set before the deletion to show that clearing the timeline does not touch the side of the last
  // press.
  editor::PendingPress::of(app.engine()).side = -1;
  app.press("DeleteButton");
  scene::Object* win = app.object("DeleteWin");
  EXPECT_FLOAT_EQ(win->local_position().y, 0);
  // Closing does not delete.
  app.press("DeleteWin/NoBt1");
  EXPECT_FLOAT_EQ(win->local_position().y, -2300);
  EditorApp::expect_consistent(app.engine(), 4);

  app.press("DeleteButton");
  app.press("DeleteWin/YesBt1");
  EditorApp::expect_consistent(app.engine(), 0);
  EXPECT_FLOAT_EQ(win->local_position().y, -2300);
  EXPECT_EQ(app.object("B_View_Text")->child_count(), 0);
  EXPECT_EQ(Videoclips::Pos_Cha, std::nullopt);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).current, 3);  // left as it was
  EXPECT_EQ(editor::PendingPress::of(app.engine()).side, -1);
  EXPECT_EQ((std::vector<int>{editor::FigurePositions::of(app.engine()).left_x, editor::FigurePositions::of(app.engine()).left_y, editor::FigurePositions::of(app.engine()).right_x, editor::FigurePositions::of(app.engine()).right_y}), (std::vector<int>{0, 0, 0, 0}));

  // The next frame starts from the middle again: a punch needs no approach.
  app.add(74, 'L');
  app.add(74, 'L');
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}, {74, 1}}));
  EditorApp::expect_consistent(app.engine(), 2);
  // Button numbering starts from 0 again, although current was still 3 after the clearing.
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).buttons[0]->name(), "movs0");
}

TEST(DeleteFrames, RemovalStepLeavesTheLengthAndIgnoresBadIndexes) {
  std::vector<std::uint16_t> a{1, 2, 3, 4};
  // Removing index 1 shifts 3 and 4 down one place and leaves the old 4 in the last slot. The
  // vector keeps its length, so shortening it is up to the caller.
  DelOneBt::Del_Ushort_Arr(a, 1);
  EXPECT_EQ(a, (std::vector<std::uint16_t>{1, 3, 4, 4}));
  // Index 4 equals the size and is the first one out of range.
  DelOneBt::Del_Ushort_Arr(a, 4);
  EXPECT_EQ(a, (std::vector<std::uint16_t>{1, 3, 4, 4}));
  std::vector<std::optional<std::string>> s{"a", std::nullopt, "c"};
  DelOneBt::Del_String_Arr(s, 0);
  // A missing value is shifted like any other element: nullopt moves from index 1 to 0.
  EXPECT_EQ(s[0], std::nullopt);
  EXPECT_EQ(s[1], std::optional<std::string>("c"));
}

}  // namespace
}  // namespace vantorel::testing
