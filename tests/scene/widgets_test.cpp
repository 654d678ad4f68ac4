// Widgets: the input field's limit, pointer routing to the topmost control, scrolling, a
// headless picture with Japanese text, and pictures that go in one of two engines.
#include <cmath>

#include "engine_fixture.h"
#include "scene/backend/backend.h"
#include "scene/backend/sdl_renderer.h"
#include "scene/platform.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene::testing {
namespace {

using nlohmann::json;

TEST(Utf8, LengthCountsCharactersAndRefusesInvalidBytes) {
  struct Case {
    std::string s;
    int n;
  };
  std::vector<Case> cases = {{"", 0},           {"abc", 3},       {"こんにちは", 5}, {"a日b", 3},
                             {"\xE3\x81", -1},  {"\xFF", -1},     {"\xC0\xAF", -1},  {"\xED\xA0\x80", -1},
                             {"😀", 1}};
  for (auto& c : cases) EXPECT_EQ(utf8_length(c.s), c.n) << c.s;
  EXPECT_EQ(utf8_prefix("日本語テキスト", 3), "日本語");
}

class Widgets : public EngineTest {};

TEST_F(Widgets, InputFieldLimitCountsJapaneseCharactersAsOne) {
  Object* o = engine->create_object("Field");
  auto* f = o->add_component<InputField>();
  f->character_limit = 18;
  std::vector<std::string> changes;
  f->value_changed.subscribe([&](const std::string& t) { changes.push_back(t); });
  std::string twenty = "あいうえおかきくけこさしすせそたちつてと";  // 20 characters, 60 bytes
  ASSERT_TRUE(f->set_text(twenty));
  EXPECT_EQ(utf8_length(f->text), 18);
  EXPECT_EQ(f->text, utf8_prefix(twenty, 18));
  EXPECT_FALSE(f->set_text("bad \xFF bytes")) << "invalid UTF-8 is refused";
  EXPECT_EQ(utf8_length(f->text), 18) << "and leaves the text as it was";
  f->set_text("");
  EXPECT_TRUE(f->append("日本"));
  f->backspace();
  EXPECT_EQ(f->text, "日");
  EXPECT_EQ(changes.back(), "日");
}

TEST_F(Widgets, TypedTextReachesABoundMethod) {
  write_scene("S", {{"objects",
                     {{{"name", "Field"},
                       {"components",
                        {{{"type", "Image"}},
                         {{"type", "InputField"},
                          {"character_limit", 4},
                          {"on_end_edit", {{{"target", "M"}, {"component", "Probe"}, {"method", "SetText"}}}}}}}},
                      {{"name", "M"}, {"components", {{{"type", "Probe"}, {"label", "m"}}}}}}}});
  load("S");
  EXPECT_TRUE(engine->ui().type_text("こんにちは"));
  EXPECT_TRUE(journal().has("m.SetText こんにち"));
}

TEST_F(Widgets, PointerPressGoesToTheTopmostControl) {
  auto bind = [](int n) { return json{{{"target", "M"}, {"component", "Probe"}, {"method", "SetNumber"}, {"int", n}}}; };
  write_scene("S", {{"objects",
                     {{{"name", "Under"}, {"size", {400, 400}}, {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"on_press", bind(1)}}}}},
                      {{"name", "Over"},
                       {"position", {100, 0}},
                       {"size", {200, 200}},
                       {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"on_press", bind(2)}}}},
                       {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "x"}}}}}}}},
                      {{"name", "M"}, {"components", {{{"type", "Probe"}, {"label", "m"}}}}}}}});
  load("S");
  auto click_at = [&](float canvas_x, float canvas_y) {
    Vec2 s = engine->ui().to_screen({canvas_x, canvas_y});
    InputEvent down{InputEvent::Type::PointerDown, s, {}, {}, {}};
    InputEvent up{InputEvent::Type::PointerUp, s, {}, {}, {}};
    engine->step({down, up});
  };
  auto* m = engine->find("M")->get_component<Probe>();
  click_at(100, 0);  // on the label of Over: the press goes to its button
  EXPECT_EQ(m->number, 2);
  click_at(-150, 0);
  EXPECT_EQ(m->number, 1);
  engine->find("Over")->set_active(false);
  click_at(100, 0);
  EXPECT_EQ(m->number, 1) << "an inactive control takes no press";
  m->number = 0;
  click_at(500, 300);
  EXPECT_EQ(m->number, 0) << "a press on nothing does nothing";
}

TEST_F(Widgets, ControlUnderAHiddenRootTakesNoPress) {
  json bind = json::array({{{"target", "M"}, {"component", "Probe"}, {"method", "SetNumber"}, {"int", 5}}});
  json button = {{"name", "Bt"}, {"size", {100, 100}}, {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}, {"on_press", bind}}})}};
  json kept = {{"name", "Kept"}, {"children", json::array({button})}};
  json manager = {{"name", "M"}, {"components", json::array({{{"type", "Probe"}, {"label", "m"}}})}};
  write_scene("S", {{"objects", json::array({kept, manager})}});
  load("S");
  Object* bt = engine->find("Kept/Bt");
  ASSERT_NE(bt, nullptr);
  auto* m = engine->find("M")->get_component<Probe>();
  engine->find("Kept")->set_hidden_as_root(true);
  EXPECT_FALSE(engine->ui().click(*bt)) << "not drawn, so not pressable";
  EXPECT_EQ(m->number, 0);
  engine->find("Kept")->set_hidden_as_root(false);
  EXPECT_TRUE(engine->ui().click(*bt));
  EXPECT_EQ(m->number, 5);
}

TEST_F(Widgets, ScrollViewMovesContentWithinBounds) {
  Object* view = engine->create_object("View");
  view->set_size({400, 100});
  Object* content = engine->create_object("Content", view);
  content->set_size({1000, 100});
  content->set_local_position({300, 0, 0});  // left edges aligned
  auto* sv = view->add_component<ScrollView>();
  sv->content = ObjectRef(content);
  sv->horizontal = true;
  sv->vertical = false;
  sv->scroll_by({-250, 0});
  EXPECT_EQ(content->local_position().x, 50);
  sv->scroll_by({-10000, 0});
  EXPECT_EQ(content->local_position().x, -300) << "the far edge stops at the view's edge";
  sv->scroll_by({10000, 0});
  EXPECT_EQ(content->local_position().x, 300);
  Object* last = engine->create_object("Last", content);
  last->set_size({100, 100});
  last->set_local_position({450, 0, 0});
  sv->scroll_into_view(*last);
  Vec2 right = (view->world_transform().inverse() * last->world_transform()).apply({50, 0});
  EXPECT_LE(right.x, 200.5f);
}

TEST(PlatformRandom, ClosedRangeIsSeededAndInRange) {
  PlatformOptions o;
  o.seed = 42;
  Platform a(o), b(o);
  double lo = 10, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    double x = a.random_range(1.0, 5.0);
    EXPECT_EQ(x, b.random_range(1.0, 5.0));
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    ASSERT_GE(x, 1.0);
    ASSERT_LE(x, 5.0);
  }
  EXPECT_LT(lo, 1.01);
  EXPECT_GT(hi, 4.99);
  EXPECT_EQ(Platform::parse_language("ja_JP.UTF-8"), SystemLanguage::Japanese);
  EXPECT_EQ(Platform::parse_language("en_US"), SystemLanguage::English);
  EXPECT_EQ(Platform::parse_language("de_DE"), SystemLanguage::Other);
}

TEST_F(Widgets, HeadlessScreenshotDrawsJapaneseGlyphs) {
  std::string error;
  auto backend = make_headless_backend(error);
  ASSERT_TRUE(backend) << error;
  engine->set_renderer(&backend->renderer());
  engine->ui().clear_color = Color::white();
  auto label = [&](const std::string& name, const std::string& text, float y) {
    Object* o = engine->create_object(name);
    o->set_size({600, 80});
    o->set_local_position({0, y, 0});
    auto* t = o->add_component<TextLabel>();
    t->text = text;
    t->font_size = 48;
  };
  label("A", "日本語のテキスト", 150);
  label("B", "スタート画面です", -150);
  engine->step();
  engine->render();
  Image shot = backend->renderer().read_pixels();
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  auto dark_in = [&](int y0, int y1, std::vector<int>* columns) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 340; x < 940; ++x) {
        std::uint32_t p = shot.at(x, y);
        int g = (p >> 8) & 0xFF;
        if (g < 100) {
          ++n;
          if (columns) (*columns)[x - 340]++;
        }
      }
    return n;
  };
  std::vector<int> ca(600), cb(600);
  int a = dark_in(170, 250, &ca), b = dark_in(470, 550, &cb);
  EXPECT_GT(a, 1500) << "the first label drew";
  EXPECT_GT(b, 1500) << "the second label drew";
  // Empty boxes would give the same column profile for any text of the same length.
  int differ = 0;
  for (int i = 0; i < 600; ++i) differ += std::abs(ca[i] - cb[i]);
  EXPECT_GT(differ, 600) << "the two texts show different glyphs";
}

// Each renderer hears only of its own pictures going. Two engines in one process used to share
// one list: whichever drew next took the other's ids, and the other renderer kept its copies.
TEST_F(Widgets, APictureThatGoesIsDroppedByTheRendererThatDrewIt) {
  std::string error;
  std::unique_ptr<Backend> backends[2];
  for (auto& b : backends) {
    b = make_headless_backend(error);
    ASSERT_TRUE(b) << error;
  }
  EngineOptions options;
  options.asset_dir = dir.path.string();
  Engine second(options);
  Engine* engines[] = {engine.get(), &second};
  ImageView* views[2] = {};
  for (int i = 0; i < 2; ++i) {
    engines[i]->set_renderer(&backends[i]->renderer());
    Object* o = engines[i]->create_object("Picture");
    o->set_size({100, 100});
    views[i] = o->add_component<ImageView>();
    views[i]->texture = std::make_shared<Texture>("picture", Image(8, 8, Image::argb(255, 255, 0, 0)));
    engines[i]->step();
    engines[i]->render();
  }
  auto copies = [&](int i) { return dynamic_cast<SdlRenderer&>(backends[i]->renderer()).cached_textures(); };
  ASSERT_EQ(copies(0), 1u);
  ASSERT_EQ(copies(1), 1u);

  for (ImageView* v : views) v->texture = nullptr;
  engines[0]->render();
  EXPECT_EQ(copies(0), 0u);
  EXPECT_EQ(copies(1), 1u) << "the second renderer has not drawn since";
  engines[1]->render();
  EXPECT_EQ(copies(1), 0u) << "the second renderer drops its own copy when it draws next";
  engine->set_renderer(nullptr);
}

}  // namespace
}  // namespace vantorel::scene::testing
