// The editor's start-up and the action palette: one palette root in its place, the four tabs'
// contents and order, the add buttons, tab switching and the labels' language.
#include <algorithm>
#include <fstream>
#include <set>

#include "editor/frame_strip.h"
#include "editor/palette.h"
#include "editor/pending_press.h"
#include "scene/scene_document.h"
#include "support/editor_fixture.h"
#include "support/movie_columns.h"

namespace vantorel::testing {
namespace {

using catalogue::Videoclips;
using editor::ActBt;
using editor::SelectBt;

// Visits all objects instead of using find, which returns a single match and would hide a second
// palette.
int count_named(scene::Engine& e, const std::string& name) {
  int n = 0;
  e.for_each_object([&](scene::Object& o) { n += o.name() == name; });
  return n;
}

TEST(EditorStartup, FirstEntryKeepsOnePaletteInItsPlace) {
  EditorApp app;
  scene::Object* root = app.palette();
  ASSERT_NE(root, nullptr);
  // The loaded scene calls this root "ActBts1". After start-up there must be one root under the
  // new name and none left under the old one.
  EXPECT_EQ(count_named(app.engine(), "ActBts1_A"), 1);
  EXPECT_EQ(count_named(app.engine(), "ActBts1"), 0);
  ASSERT_NE(root->parent(), nullptr);
  EXPECT_EQ(root->parent()->name(), "Canvas");
  // The place among Canvas's children matters as well as the parent, since siblings are drawn in
  // order.
  EXPECT_EQ(root->sibling_index(), 3);
  EXPECT_FLOAT_EQ(root->size().x, 480);
  EXPECT_FLOAT_EQ(root->size().y, 415);
  EXPECT_FLOAT_EQ(root->local_position().x, -318);
  EXPECT_FLOAT_EQ(root->local_position().y, 20);
  EXPECT_TRUE(editor::Palette::of(app.engine()).built);
  EXPECT_EQ(editor::Palette::of(app.engine()).kept_name, std::optional<std::string>("ActBts1_A"));
  // Tab 1 is shown and is the scroll content.
  EXPECT_TRUE(editor::Palette::of(app.engine()).tabs[0]->active_self());
  EXPECT_FALSE(editor::Palette::of(app.engine()).tabs[1]->active_self());
  EXPECT_FALSE(editor::Palette::of(app.engine()).tabs[2]->active_self());
  EXPECT_FALSE(editor::Palette::of(app.engine()).tabs[3]->active_self());
  // The scroll view must point at the container that is visible; otherwise it would scroll a
  // hidden tab.
  EXPECT_EQ(root->get_component<scene::ScrollView>()->content.get(), editor::Palette::of(app.engine()).tabs[0].get());
  EXPECT_NE(app.engine().find("PClick_Manager"), nullptr);
  // An empty timeline: nothing to rebuild.
  EditorApp::expect_consistent(app.engine(), 0);
  // The dump shows the same empty state from outside: room for 88 frames, nothing waiting for
  // deletion and -1 as the music number.
  auto d = app.dump();
  EXPECT_EQ(d["SelectBt"]["MaxMovie"], 88);
  EXPECT_TRUE(d["SelectBt"]["DeleteMovs"].empty());
  EXPECT_EQ(d["SelectBt"]["BgmNum"], -1);
  EXPECT_EQ(d["SelectBt"]["Video_Cut_Num_Now"], 0);
}

// A tab's container, the distance class its rows must have in the catalogue, and how many rows
// that makes.
struct TabCase {
  const char* container;
  const char* range;
  std::size_t count;
};

class PaletteTabs : public ::testing::TestWithParam<TabCase> {};

// Counts, kind order, catalogue order within a kind, the rows left out and R-Act presence.
TEST_P(PaletteTabs, HoldTheListedRowsInKindOrder) {
  const TabCase& tc = GetParam();
  EditorApp app;
  scene::Object* cont = app.palette()->find(tc.container);
  ASSERT_NE(cont, nullptr);
  // Row numbers in the order of the tab's children; the count, order and content checks below all
  // use this list.
  std::vector<int> rows;
  for (auto& b : cont->children()) {
    // A destroyed child can still be in the list and must not be counted as a row.
    if (b->destroyed()) continue;
    auto* a = b->get_component<ActBt>();
    ASSERT_NE(a, nullptr);
    rows.push_back(a->arr_num);
    // arr_num is the index into the catalogue's parallel arrays. The kind may be missing, so it is
    // tested before it is read.
    const auto& kind = Videoclips::video_acttype_arr[a->arr_num];
    // Short and Long rows can be added for either side. In Other, just the Face and Lines kinds
    // can, and Text rows have the left button alone.
    bool both = std::string(tc.range) == "Short" || std::string(tc.range) == "Long" ||
                (std::string(tc.range) == "Other" && kind && (*kind == "Face" || *kind == "Lines"));
    EXPECT_NE(b->find("L-Act"), nullptr) << "row " << a->arr_num;
    EXPECT_EQ(b->find("R-Act") != nullptr, both) << "row " << a->arr_num;
    // The default configuration shows the English names; a row without a name gets an empty label.
    EXPECT_EQ(b->find("ActBtText")->get_component<scene::TextLabel>()->text, Videoclips::video_name_En_arr[a->arr_num].value_or(""));
  }
  EXPECT_EQ(rows.size(), tc.count);

  const auto& order = ActBt::kind_order();
  // A kind that is missing or not in kind_order gets the rank one past the end, which places it
  // after all the listed kinds.
  auto rank = [&](int r) {
    const auto& k = Videoclips::video_acttype_arr[r];
    auto it = k ? std::find(order.begin(), order.end(), *k) : order.end();
    return int(it - order.begin());
  };
  for (std::size_t i = 1; i < rows.size(); ++i) {
    int a = rank(rows[i - 1]), b = rank(rows[i]);
    // Within one kind the row numbers must rise strictly, so this check also fails if a row
    // appears twice.
    EXPECT_TRUE(a < b || (a == b && rows[i - 1] < rows[i])) << "row " << rows[i - 1] << " before row " << rows[i];
  }
  // Exactly the rows of this distance class that are not switched off.
  std::set<int> expected;
  // Worked out from the catalogue itself. A row with no on/off value counts as switched on,
  // because nullopt differs from "Off".
  for (int r = 0; r < Videoclips::all_video; ++r)
    if (Videoclips::video_range_arr[r] == std::optional<std::string>(tc.range) &&
        Videoclips::video_onoff_arr[r] != std::optional<std::string>("Off"))
      expected.insert(r);
  // A set hides repeated rows; the strict order check above covers those.
  EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Tabs, PaletteTabs,
                         ::testing::Values(TabCase{"ActBts1Cont", "Short", 206}, TabCase{"ActBts1Cont2", "Long", 144},
                                           TabCase{"ActBts1Cont3", "Other", 44}, TabCase{"ActBts1Cont4", "Text", 89}),
                         [](const auto& info) { return std::string(info.param.range); });

TEST(Palette, OtherTabPutsFacesFirstAndUnlistedKindsAfter) {
  EditorApp app;
  scene::Object* cont = app.palette()->find("ActBts1Cont3");
  // Stays true once a row of another kind, or of no kind, has been seen, so a Face row after that
  // point fails.
  bool seen_other = false;
  for (auto& b : cont->children()) {
    const auto& k = Videoclips::video_acttype_arr[b->get_component<ActBt>()->arr_num];
    bool face = k && *k == "Face";
    if (!face) seen_other = true;
    EXPECT_FALSE(face && seen_other) << "a Face row after another kind";
  }
  // No "LongShort" row is listed anywhere.
  for (int r = 0; r < Videoclips::all_video; ++r)
    if (Videoclips::video_range_arr[r] == std::optional<std::string>("LongShort")) {
      // The command has to fail because no tab offers a button for the row.
      std::string err;
      EXPECT_FALSE(app.try_run("add " + std::to_string(r) + " L", err)) << "row " << r;
    }
}

TEST(Palette, AddButtonsPassTheirRowAndSide) {
  EditorApp app;
  app.add(74, 'L');
  EXPECT_EQ(EditorApp::frames(app.engine()), (Frames{{74, 1}}));
  app.add(74, 'R');
  EXPECT_EQ(EditorApp::since(app.engine(), 1), (Frames{{74, -1}}));
  // The side stays recorded after the frame has been added: 1 for L, -1 for R.
  EXPECT_EQ(editor::PendingPress::of(app.engine()).side, -1);
}

TEST(Palette, TabButtonsShowOneTabAtATime) {
  EditorApp app;
  auto* sv = app.palette()->get_component<scene::ScrollView>();
  app.press("TextBt");
  // Content and visibility have to change together: the scroll view takes the new container and
  // the other three are hidden.
  EXPECT_EQ(sv->content.get(), editor::Palette::of(app.engine()).tabs[3].get());
  EXPECT_TRUE(editor::Palette::of(app.engine()).tabs[3]->active_self());
  for (auto* c : {&editor::Palette::of(app.engine()).tabs[0], &editor::Palette::of(app.engine()).tabs[1], &editor::Palette::of(app.engine()).tabs[2]}) EXPECT_FALSE((*c)->active_self());

  // A name that is no container changes nothing.
  app.engine().find("ActBtsManager")->get_component<ActBt>()->ActBt_Select("ActBts1Cont5");
  EXPECT_EQ(sv->content.get(), editor::Palette::of(app.engine()).tabs[3].get());
  EXPECT_TRUE(editor::Palette::of(app.engine()).tabs[3]->active_self());

  // Starts from the Text tab, so this also shows that the tab open before is hidden, not just the
  // first one.
  app.press("FarBt");
  EXPECT_EQ(sv->content.get(), editor::Palette::of(app.engine()).tabs[1].get());
  EXPECT_TRUE(editor::Palette::of(app.engine()).tabs[1]->active_self());
  EXPECT_FALSE(editor::Palette::of(app.engine()).tabs[3]->active_self());
}

TEST(Palette, JapaneseLabelsOnAJapaneseSystem) {
  EditorApp app(editor_config("ja"));
  // Found by row number, because the label is the thing under test. It stays null if the tab lacks
  // the row, and the assertion stops the test before it is used.
  scene::Object* b = nullptr;
  for (auto& ch : app.palette()->find("ActBts1Cont")->children())
    if (ch->get_component<ActBt>()->arr_num == 74) b = ch.get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->find("ActBtText")->get_component<scene::TextLabel>()->text, Videoclips::video_name_arr[74].value_or(""));
  // The language must also reach the timeline: the label stored with the frame and the text on its
  // button.
  app.add(74, 'L');
  EXPECT_EQ(labels(app.engine()).back(), Videoclips::video_name_arr[74]);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).buttons.back()->find("TextFirst")->get_component<scene::TextLabel>()->text,
            Videoclips::video_name_arr[74].value_or(""));
}

// Every object, child path and tag that the editor's parts quote is in the scene as loaded.
TEST(EditorScene, HoldsEveryQuotedObject) {
  // The plain fixture is used instead of EditorApp, whose start-up has already renamed "ActBts1",
  // so the paths below would not match there.
  AppFixture app(editor_config());
  for (const char* path :
       {"LoadManager", "ActBtsManager", "ActBts1", "Canvas", "DelAllManager", "SaveManager", "VideoclipManager",
        "ActBts1/ActBts1Cont", "ActBts1/ActBts1Cont2", "ActBts1/ActBts1Cont3", "ActBts1/ActBts1Cont4", "NearBt/Text",
        "FarBt/Text", "OtherBt/Text", "TextBt/Text", "MovPre/TextFirst", "B_View_Text", "DeleteWin/Text",
        "DeleteWin/YesBt1/Text", "DeleteWin/NoBt1/Text", "SaveWin/Text", "SaveWin/S1Bt1/Text", "SaveWin/S1Bt2/Text",
        "SaveWin/S1Bt3/Text", "SaveWin/NoBt1/Text", "LoadWin/Text", "LoadWin/YesBt1/Text", "LoadWin/YesBt2/Text",
        "LoadWin/YesBt3/Text", "LoadWin/NoBt1/Text", "RewardWin/Text", "RewardWin/YesBt1/Text", "RewardWin/NoBt1/Text",
        "NowSaveLog/NowSaveTxt", "NowLoadLog/NowLoadTxt", "PlayButton/Text", "SaveButton/Text", "LoadButton/Text",
        "DeleteOneButton/Text", "DeleteButton/Text"})
    EXPECT_NE(app.object(path), nullptr) << path;
  // This manager is looked up by tag, so the tag and the object's name must both hold.
  ASSERT_NE(app.engine().find_with_tag("VcManager"), nullptr);
  EXPECT_EQ(app.engine().find_with_tag("VcManager")->name(), "VideoclipManager");
  EXPECT_NE(app.object("MovPre")->get_component<editor::PieceSc>(), nullptr);
  // The template carries PieceSc but no Button of its own.
  EXPECT_EQ(app.object("MovPre")->get_component<scene::Button>(), nullptr);
  // Windows and notices start in their off-screen places.
  for (auto [name, y] : {std::pair{"DeleteWin", -2300.f}, {"SaveWin", -1300.f}, {"LoadWin", -2000.f}, {"RewardWin", -1300.f},
                         {"NowSaveLog", -600.f}, {"NowLoadLog", -600.f}})
    EXPECT_FLOAT_EQ(app.object(name)->local_position().y, y) << name;
  // The action-button template has its three parts and no add buttons of its own.
  scene::Object* t = app.engine().instantiate("Prefabs/ActBt1", nullptr);
  // The palette's L-Act objects do have a Button, so it has to be attached after the template is
  // instantiated. One already in the template would be a second.
  for (const char* c : {"ActBtText", "L-Act", "R-Act"}) {
    ASSERT_NE(t->find(c), nullptr) << c;
    EXPECT_EQ(t->find(c)->get_component<scene::Button>(), nullptr) << c;
  }
}

}  // namespace
}  // namespace vantorel::testing
