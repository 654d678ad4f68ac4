// Title screen, language switch and info window, driven through the real scenes.
#include <gtest/gtest.h>

#include "scene/widgets.h"
#include "support/app_fixture.h"
#include "ui/lang_change.h"

namespace vantorel::testing {
namespace {

// A missing object, or one without a TextLabel, comes back as marker text with its path, so a
// comparison fails with a readable message instead of a null dereference. LabelTable also looks
// for the "<no label" prefix, so the two must change together.
std::string label(AppFixture& f, const std::string& path) {
  scene::Object* o = f.object(path);
  auto* t = o ? o->get_component<scene::TextLabel>() : nullptr;
  return t ? t->text : "<no label at " + path + ">";
}

AppFixture::Config config(const char* lang) {
  AppFixture::Config c;
  c.lang = lang;
  return c;
}

// Has to return void, as ASSERT_EQ leaves through a bare return. That return ends this helper
// only, not the test that called it.
void enter_editor(AppFixture& f) {
  f.step(2);
  f.press("StartBut");
  f.step(3);
  ASSERT_EQ(f.engine().scene_name(), "SelectMovie");
}

struct TitleCase {
  const char* lang;
  const char* start;
  float start_size;  // 0: as the scene has it
};

class TitleScreen : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleScreen, ShowsTitleAndStartInTheSystemLanguage) {
  AppFixture f(config(GetParam().lang));
  f.step(2);
  ASSERT_EQ(f.engine().scene_name(), "Title");
  EXPECT_EQ(label(f, "Title"), "Vantorel");
  EXPECT_EQ(f.object("Title")->get_component<scene::TextLabel>()->font_size, 80);
  EXPECT_EQ(label(f, "StartBut/Text"), GetParam().start);
  // Only the "ja" case gives a size, so スタート must be at 50 while the two START cases skip this
  // check.
  if (GetParam().start_size > 0) {
    EXPECT_EQ(f.object("StartBut/Text")->get_component<scene::TextLabel>()->font_size, GetParam().start_size);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleScreen,
                         ::testing::Values(TitleCase{"en", "START", 0}, TitleCase{"fr", "START", 0},
                                           TitleCase{"ja", "スタート", 50}));

TEST(TitleStart, LoadsTheEditorAndKeepsTheAdObjectAcrossLaterLoads) {
  AppFixture f;
  f.step(2);
  scene::Object* ads = f.engine().find("AdBrokerSystem");
  ASSERT_NE(ads, nullptr);
  // Taken on the title, before any load. A later load that made a new object of the same name
  // would pass a lookup by name but not the comparison with this reference.
  scene::ObjectRef ref(ads);
  f.press("StartBut");
  f.step(3);
  EXPECT_EQ(f.engine().scene_name(), "SelectMovie");
  EXPECT_TRUE(f.engine().is_kept_across_loads(ads));
  f.engine().load_scene("SelectMovie");
  f.step(3);
  EXPECT_EQ(ref.get(), f.engine().find("AdBrokerSystem"));
}

struct LangCase {
  const char* lang;
  const char* lang_now;
};

class LabelTable : public ::testing::TestWithParam<LangCase> {};

// The expected words come from the app's own label table, so this checks that the table reaches
// the labels, not that its wording is right. Under Japanese, ordinary rows only have to lead to an
// existing label.
TEST_P(LabelTable, EnglishUnlessJapanese) {
  AppFixture f(config(GetParam().lang));
  enter_editor(f);
  f.step(2);
  auto lang_now = f.dump()["LangChange"]["Lang_Now"];
  EXPECT_EQ(lang_now, GetParam().lang_now);
  // Follows the expected Lang_Now, not the language code: "fr" gives "Other", which is not
  // "Japanese", so its labels are compared with the English column.
  bool jp = std::string(GetParam().lang_now) == "Japanese";
  const auto& texts = ui::label_texts(f.engine());
  ASSERT_TRUE(texts.error.empty()) << texts.error;
  // Pins the table's length, so an empty table can't pass by skipping the loop. Adding or removing
  // a row means changing this number.
  ASSERT_EQ(texts.rows.size(), 53u);
  for (const auto& row : texts.rows) {
    // An empty path means the label sits on the object itself; otherwise PlayButton and Text join
    // to "PlayButton/Text".
    std::string path = row.object + (row.path.empty() ? "" : "/" + row.path);
    // A row without English text stands for the long info text, which is held apart from the rows.
    // The continue also keeps the code below from dereferencing the empty value.
    if (!row.en) {
      EXPECT_EQ(label(f, path), jp ? texts.info_ja : texts.info_en) << path;
      continue;
    }
    // Japanese keeps the scene's texts: the editor is laid out with them.
    if (!jp) EXPECT_EQ(label(f, path), *row.en) << path;
    else EXPECT_NE(label(f, path).find("<no label"), 0u) << path;
  }
  // Unlike the rows above, these are compared word for word in Japanese too.
  for (const auto& row : texts.extra_rows) {
    std::string path = row.object + (row.path.empty() ? "" : "/" + row.path);
    EXPECT_EQ(label(f, path), jp ? *row.ja : *row.en) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelTable,
                         ::testing::Values(LangCase{"en", "English"}, LangCase{"fr", "Other"}, LangCase{"ja", "Japanese"}));

// The title and the editor's main buttons as a person reads them, in both languages (any other
// language reads English).
TEST(LabelTable, TitleAndMainButtonsInBothLanguages) {
  struct Text {
    const char* path;
    const char* en;
    const char* ja;
  };
  const Text title[] = {{"Title", "Vantorel", "Vantorel"}, {"StartBut/Text", "START", "スタート"}};
  const Text editor[] = {
      {"PlayButton/Text", "play", "再生"},
      {"SaveButton/Text", "save", "セーブ"},
      {"LoadButton/Text", "load", "ロード"},
      {"DeleteOneButton/Text", "Delete\none", "1コマ\n削除"},
      {"DeleteButton/Text", "Delete\nall", "全て\n削除"},
      {"BgmBt/Text", "music", "音楽"},
      {"BgColorBt/Text", "BgColor", "背景色"},
      {"BgImgBt/Text", "BgImage", "背景画像"},
      {"VidResBt/Text", "quality", "画質"},
      {"ScRecBt/Text", "RecStart", "録画開始"},
      {"ScRecStopBt/Text", "RecStop", "録画停止"},
      {"InfoBt/Text", "manual", "説明"},
      {"NearBt/Text", "near", "近距離"},
      {"FarBt/Text", "far", "遠距離"},
      {"OtherBt/Text", "other", "その他"},
      {"TextBt/Text", "text", "テキスト"},
      {"PreviewTitle", "Newest frame", "最新のコマ"},
  };
  for (const char* lang : {"en", "ja", "fr"}) {
    SCOPED_TRACE(lang);
    const bool ja = std::string(lang) == "ja";
    // A new app for each language, since the language is part of the start configuration.
    AppFixture f(config(lang));
    f.step(2);
    // Has to come before enter_editor, which leaves the title scene.
    for (const Text& t : title) EXPECT_EQ(label(f, t.path), ja ? t.ja : t.en) << t.path;
    enter_editor(f);
    f.step(2);
    for (const Text& t : editor) EXPECT_EQ(label(f, t.path), ja ? t.ja : t.en) << t.path;
  }
}

TEST(LabelTable, EnglishWordsAsTheUserSeesThem) {
  AppFixture f;
  enter_editor(f);
  f.step(2);
  EXPECT_EQ(label(f, "ScreenBt1/Text"), "lowimg");
  EXPECT_EQ(label(f, "ScreenBt2/Text"), "Highimg");
  EXPECT_EQ(label(f, "DeleteButton/Text"), "Delete\nall");
  EXPECT_EQ(label(f, "DeleteOneButton/Text"), "Delete\none");
  EXPECT_EQ(label(f, "BgImgTitle"), "Background pictures");
  EXPECT_EQ(label(f, "BgColorTitle"), "Background colours");
  std::string info = label(f, "InfoWin/info_Txt_Box/info_txt_Cont/Text");
  // rfind from position 0 can match only at the very start, so this means "begins with".
  EXPECT_EQ(info.rfind("Let's fight stick figures and make a battle movie.", 0), 0u);
  EXPECT_NE(info.find("--Operation explanation--"), std::string::npos);
  EXPECT_NE(info.find("Submachine gun, bow, pistol "), std::string::npos);
}

// Reads the table straight from the assets, without an app. The sections may stand in any order
// after the opening sentence.
TEST(LabelTable, JapaneseInfoTextFollowsTheOutline) {
  const auto t = ui::read_label_texts(VANTOREL_ASSET_DIR);
  EXPECT_EQ(t.info_ja.rfind("棒人間を戦わせバトルムービーを作ろう。", 0), 0u);
  for (const char* s : {"--操作説明--", "--録画方法--", "--更新情報--", "2022 / 7 / 30", "9 / 22 /"})
    EXPECT_NE(t.info_ja.find(s), std::string::npos) << s;
}

TEST(InfoWindow, OpensAndClosesByItsButtons) {
  AppFixture f;
  enter_editor(f);
  // Looks the window up afresh on each call, so every check sees the position after the latest
  // step.
  auto pos = [&] { return f.object("InfoWin")->local_position(); };
  // Closed means parked far off at y = -3800, and opening brings the window to the origin.
  EXPECT_FLOAT_EQ(pos().y, -3800);
  f.press("InfoBt");
  f.step();
  EXPECT_FLOAT_EQ(pos().x, 0);
  EXPECT_FLOAT_EQ(pos().y, 0);
  f.press("InfoWin/NoBt1");
  f.step();
  EXPECT_FLOAT_EQ(pos().y, -3800);
}

}  // namespace
}  // namespace vantorel::testing
