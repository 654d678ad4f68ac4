// The catalogue's process-wide columns as the editor scene fills them.
#include <gtest/gtest.h>

#include "catalogue/videoclips.h"
#include "support/app_fixture.h"

namespace vantorel {
namespace {

using catalogue::Videoclips;

// The Demo scene doesn't run the fill, so the columns hold no values and the cursor V_SetNum
// stands at 0. The row count all_video is already 661 by then.
TEST(Videoclips, ColumnsAreEmptyUntilTheEditorFillsThem) {
  testing::AppFixture::Config c;
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  EXPECT_EQ(Videoclips::V_SetNum, 0);
  EXPECT_EQ(Videoclips::all_video, 661);
  EXPECT_FALSE(Videoclips::video_range_arr[0].has_value());
  EXPECT_FALSE(Videoclips::Pos_Cha.has_value());
  EXPECT_EQ(Videoclips::Sc_X, 0);
}

TEST(Videoclips, FillWritesEveryRowOnceAndARefillChangesNothing) {
  testing::AppFixture::Config c;
  c.first_scene = "SelectMovie";
  testing::AppFixture app(c);
  app.step();
  // Rows count from 0, so the last of the 661 is 660.
  EXPECT_EQ(Videoclips::V_SetNum, 660) << "the cursor ends on the last row";
  EXPECT_EQ(Videoclips::video_range_arr[0], "Long");
  EXPECT_EQ(Videoclips::video_name_En_arr[660], "Tub_drop");
  EXPECT_EQ(Videoclips::video_posmov_arr[325], "") << "the first row written at the cursor";
  // An absent code stays without a value, unlike the empty text in row 325; the fill has to carry
  // both states over from the table.
  EXPECT_FALSE(Videoclips::video_posmov_arr[343].has_value());
  EXPECT_EQ(Videoclips::video_posmov_arr[294], "x");
  EXPECT_EQ(Videoclips::video_My_x_arr[0], -3);
  // Three columns are kept from the first fill, to be compared once the scene has been loaded a
  // second time and has run the fill again.
  auto names = Videoclips::video_name_arr;
  auto files = Videoclips::video_filename_arr;
  auto shifts = Videoclips::video_Tgt_x_arr;
  std::string error;
  ASSERT_TRUE(app.engine().load_scene_now("SelectMovie", error)) << error;
  app.step();
  EXPECT_EQ(Videoclips::V_SetNum, 660);
  EXPECT_EQ(Videoclips::video_name_arr, names);
  EXPECT_EQ(Videoclips::video_filename_arr, files);
  EXPECT_EQ(Videoclips::video_Tgt_x_arr, shifts);
  EXPECT_EQ(Videoclips::display_name(213, "Japanese"), "テキスト ありがとう");
  EXPECT_EQ(Videoclips::display_name(213, "English"), "Thank you");
  // A language other than Japanese gets the English name, even one that isn't known.
  EXPECT_EQ(Videoclips::display_name(213, "Other"), "Thank you");
}

TEST(Videoclips, ClipMediaFollowTheFileNames) {
  testing::AppFixture::Config c;
  c.first_scene = "SelectMovie";
  testing::AppFixture app(c);
  app.step();
  scene::Object* o = app.engine().find_with_tag("VcManager");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name(), "VideoclipManager");
  auto* v = o->get_component<Videoclips>();
  ASSERT_NE(v, nullptr);
  // Asserted before the indexing below, which goes up to element 660.
  ASSERT_EQ(v->video_arr2.size(), 661u);
  // A sample of rows that includes the first, the last and the pair 13 and 15. Both of that pair
  // are checked for a clip here, before their names are compared after the loop.
  for (int n : {0, 13, 15, 279, 325, 660}) {
    ASSERT_TRUE(v->video_arr2[n]) << n;
    // The file name can be dereferenced because the loader refuses rows where it is absent or
    // empty.
    EXPECT_EQ(v->video_arr2[n]->name(), *Videoclips::video_filename_arr[n]) << n;
  }
  EXPECT_EQ(v->video_arr2[13]->name(), v->video_arr2[15]->name()) << "rows 13 and 15 share s0016";
}

// The fill and the clip media come from the catalogue of their own app. They used to come from
// that of the app made last, which was freed when that app went.
TEST(Videoclips, AnotherAppThatComesAndGoesLeavesTheCatalogueAlone) {
  testing::AppFixture::Config c;
  // Starting in Demo leaves the columns unfilled while the other app lives and dies. The fill runs
  // only when SelectMovie is loaded below, after the other app's catalogue is gone.
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  { testing::AppFixture other(c); }
  std::string error;
  ASSERT_TRUE(app.engine().load_scene_now("SelectMovie", error)) << error;
  app.step();
  EXPECT_EQ(Videoclips::V_SetNum, 660);
  EXPECT_EQ(Videoclips::video_range_arr[0], "Long");
  EXPECT_EQ(Videoclips::video_name_En_arr[660], "Tub_drop");
  scene::Object* o = app.engine().find_with_tag("VcManager");
  ASSERT_NE(o, nullptr);
  auto* v = o->get_component<Videoclips>();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->video_arr2.size(), 661u);
  // The last row's clip is fetched through the catalogue too, so the media are covered as well as
  // the text columns.
  ASSERT_TRUE(v->video_arr2[660]);
  EXPECT_EQ(v->video_arr2[660]->name(), "s0544");
}

}  // namespace
}  // namespace vantorel
