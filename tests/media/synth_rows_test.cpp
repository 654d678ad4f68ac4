// Every row its own: what the built-in clips of words, faces and performances show.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_plan.h"

namespace vantorel::media::synth {
namespace {

catalogue::CatalogueRow row_of(int n, const char* range, const char* kind, const char* en, const char* ja) {
  catalogue::CatalogueRow r;
  r.row = n;
  r.video_range = range;
  r.video_acttype = kind;
  r.video_name_En = en;
  r.video_name = ja;
  r.video_filename = "s0000";
  return r;
}

TEST(SynthRows, StoryCardsTellTheirOwnLineNeverTheirName) {
  struct Case {
    int row;
    const char *en_name, *ja_name, *en, *ja;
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

}  // namespace
}  // namespace vantorel::media::synth
