// Widgets: the input field's limit and input path, pointer routing to the topmost control, scrolling, a
// headless picture with Japanese text, and pictures that go in one of two engines.
#include <cmath>

#include "backend/pixel_helpers.h"
#include "engine_fixture.h"
#include "scene/backend/backend.h"
#include "scene/backend/sdl_renderer.h"
#include "scene/platform.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene::testing {
namespace {

using nlohmann::json;

// A count of -1 stands apart from every real length, so a caller can tell refused bytes from a
// short text.
TEST(Utf8, LengthCountsCharactersAndRefusesInvalidBytes) {
  struct Case {
    std::string s;
    int n;
  };
  // The refused strings each break UTF-8 differently: a three-byte sequence cut after two bytes, a
  // byte that never occurs, an overlong form of "/", and an encoded surrogate. The emoji takes
  // four bytes and still counts as one.
  std::vector<Case> cases = {{"", 0},           {"abc", 3},       {"こんにちは", 5}, {"a日b", 3},
                             {"\xE3\x81", -1},  {"\xFF", -1},     {"\xC0\xAF", -1},  {"\xED\xA0\x80", -1},
                             {"😀", 1}};
  for (auto& c : cases) EXPECT_EQ(utf8_length(c.s), c.n) << c.s;
  // The prefix length is in characters too: 3 here keeps nine bytes, so a cut never lands inside a
  // character.
  EXPECT_EQ(utf8_prefix("日本語テキスト", 3), "日本語");
}

class Widgets : public EngineTest {};

TEST_F(Widgets, InputFieldLimitCountsJapaneseCharactersAsOne) {
  Object* o = engine->create_object("Field");
  auto* f = o->add_component<InputField>();
  f->character_limit = 18;
  std::vector<std::string> changes;
  // Collects each text the field announces; only the last entry is checked, at the end of the
  // test.
  f->value_changed.subscribe([&](const std::string& t) { changes.push_back(t); });
  std::string twenty = "あいうえおかきくけこさしすせそたちつてと";  // 20 characters, 60 bytes
  // Text over the limit is accepted and cut, not refused: set_text returns true and keeps the
  // first 18 of 20 characters, 54 of the 60 bytes. Only invalid UTF-8 makes it return false.
  ASSERT_TRUE(f->set_text(twenty));
  EXPECT_EQ(utf8_length(f->text), 18);
  EXPECT_EQ(f->text, utf8_prefix(twenty, 18));
  EXPECT_FALSE(f->set_text("bad \xFF bytes")) << "invalid UTF-8 is refused";
  EXPECT_EQ(utf8_length(f->text), 18) << "and leaves the text as it was";
  f->set_text("");
  EXPECT_TRUE(f->append("日本"));
  // Backspace takes off a whole character, here three bytes of six. Removing a single byte would
  // leave invalid UTF-8 behind.
  f->backspace();
  EXPECT_EQ(f->text, "日");
  EXPECT_EQ(changes.back(), "日");
}

// The input path of a field, from the window's events on: focus by a press, typed text,
// Backspace, Return, Escape, the limit in characters, the IME composition, and text entry
// turned on and off for the backend.
TEST_F(Widgets, InputFieldTakesTheWindowsEventsWhileItHasFocus) {
  auto text_child = [](const char* name, const char* text) {
    return json{{"name", name}, {"size", {380, 50}}, {"components", {{{"type", "Text"}, {"text", text}}}}};
  };
  // Field lies at the centre and Other 200 units below it, so their areas do not overlap and a
  // press on one cannot land on the other. The end-edit action writes into the Probe on M, which
  // is how the test sees what was submitted.
  write_scene("S", {{"objects",
                     {{{"name", "Field"},
                       {"size", {400, 60}},
                       {"components",
                        {{{"type", "Image"}},
                         {{"type", "InputField"},
                          {"character_limit", 5},
                          {"on_end_edit", {{{"target", "M"}, {"component", "Probe"}, {"method", "SetText"}}}}}}},
                       {"children", {text_child("Text", ""), text_child("Placeholder", "Type here")}}},
                      {{"name", "Other"},
                       {"position", {0, -200}},
                       {"size", {200, 60}},
                       {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}},
                      {{"name", "M"}, {"components", {{{"type", "Probe"}, {"label", "m"}}}}}}}});
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "press OBJ", "text T", "compose T", "key K", "away"
    const char* text;                // the field's text afterwards
    const char* shown;               // what its label shows
    const char* submitted;           // what Return handed on ("" when nothing)
    bool typing;                     // text entry still on
    std::vector<std::string> keys;   // keys that reached the key handlers
  };
  // Each row is a script run on a freshly loaded scene. In the Escape row the first Return commits
  // "ab", the second press selects it, "cd" replaces it, and Escape goes back to "ab". In the
  // limit row seven typed characters are cut to five.
  const std::vector<Case> cases = {
      {"typed text", {"press Field", "text H", "text i"}, "Hi", "Hi", "", true, {}},
      {"Backspace removes a character", {"press Field", "text 日本語", "key Backspace"}, "日本", "日本", "", true, {}},
      {"Return submits and ends typing", {"press Field", "text abc", "key Return"}, "abc", "abc", "abc", false, {}},
      {"Escape puts back the text and ends typing", {"press Field", "text ab", "key Return", "press Field", "text cd", "key Escape"},
       "ab", "ab", "ab", false, {}},
      {"the limit counts characters", {"press Field", "text あいうえおかき"}, "あいうえお", "あいうえお", "", true, {}},
      {"the composition shows before it is committed", {"press Field", "text a", "compose にほ"}, "a", "aにほ", "", true, {}},
      {"the committed composition becomes text", {"press Field", "compose にほ", "text 日本"}, "日本", "日本", "", true, {}},
      {"keys while composing are the input method's", {"press Field", "text a", "compose に", "key Backspace", "key Return"},
       "a", "aに", "", true, {}},
      {"typing keys do not reach the shortcuts, function keys do", {"press Field", "key Space", "key Delete", "key F12"}, "",
       "Type here", "", true, {"F12"}},
      {"without focus keys reach the shortcuts and text goes nowhere", {"text x", "key Space", "key Escape"}, "", "Type here",
       "", false, {"Space", "Escape"}},
      {"pressing elsewhere ends typing", {"press Field", "press Other", "text x"}, "", "Type here", "", false, {}},
      {"pressing elsewhere keeps what was being composed", {"press Field", "text a", "compose にほ", "press Other"}, "aにほ", "aにほ",
       "", false, {}},
      {"a field pressed again with its text selects it: typing replaces it",
       {"press Field", "text ab", "press Other", "press Field", "text c"}, "c", "c", "", true, {}},
      {"a field that moves out of sight ends typing", {"press Field", "away", "text x"}, "", "Type here", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Journal and scene are renewed for each case, so no text, focus or submitted value carries
    // over from the row before.
    journal().lines.clear();
    load("S");
    engine->step();
    Object* field = engine->find("Field");
    std::vector<TextInputState> signals;
    // Subscribed after the load and the first step, so the lists hold just what the script causes.
    // The callbacks refer to vectors local to this pass, which is why the ids are kept for
    // unsubscribing at its end.
    int sub = engine->ui().text_input_changed.subscribe([&](const TextInputState& s) { signals.push_back(s); });
    std::vector<std::string> keys;
    int key_sub = engine->ui().key_down.subscribe([&](KeyPress& k) { keys.push_back(k.key); });
    for (const std::string& step : c.steps) {
      // Splits at the first space: "text x" gives "text" and "x". "away" has no space, so find
      // returns npos, the verb is the whole step and the argument stays empty.
      auto sp = step.find(' ');
      std::string verb = step.substr(0, sp), arg = sp == std::string::npos ? "" : step.substr(sp + 1);
      InputEvent e;
      std::vector<InputEvent> events;
      if (verb == "press") {
        // Presses go to the middle of the object's rectangle on screen. For Field, at 440,330 with
        // size 400x60, that is (640, 360).
        RectI r = engine->ui().screen_rect(*engine->find(arg));
        e.pos = {float(r.x + r.w / 2), float(r.y + r.h / 2)};
        e.type = InputEvent::Type::PointerDown;
        events.push_back(e);
        e.type = InputEvent::Type::PointerUp;
        events.push_back(e);
      } else if (verb == "away") {
        // No event goes with this step: the field is moved far above the picture, and the engine
        // step that follows has to notice by itself that it is out of sight.
        field->set_local_position({0, 3000, 0});
      } else {
        // The three verbs differ only in event type and in the member that carries the argument:
        // key names go into key, typed and composed text into text.
        e.type = verb == "text" ? InputEvent::Type::TextInput : verb == "compose" ? InputEvent::Type::TextEditing : InputEvent::Type::Key;
        (verb == "key" ? e.key : e.text) = arg;
        events.push_back(e);
      }
      // One engine step for each script step, so focus, selection or composition left by one is in
      // force when the next arrives.
      engine->step(events);
    }
    auto* f = field->get_component<InputField>();
    EXPECT_EQ(f->text, c.text);
    auto* label = field->find("Text")->get_component<TextLabel>();
    // An active placeholder stands for what the user sees, whatever the label holds. A composition
    // must therefore hide it even while the field's own text is still empty.
    std::string shown = field->find("Placeholder")->active_self() ? "Type here" : label->text;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(engine->find("M")->get_component<Probe>()->text, c.submitted);
    EXPECT_EQ(engine->ui().text_input().active, c.typing);
    EXPECT_EQ(keys, c.keys);
    // The backend hears of every start and stop, with the field's place for the IME window.
    bool pressed_field = c.steps.front() == "press Field";
    // Scripts that never press the field must send no signal at all. The assertion also guards
    // front() and back() below, which need a non-empty list.
    ASSERT_EQ(signals.empty(), !pressed_field);
    if (pressed_field) {
      EXPECT_TRUE(signals.front().active);
      // The field is centred on a 1280x720 screen: (1280 - 400) / 2 = 440 and (720 - 60) / 2 =
      // 330.
      EXPECT_EQ(signals.front().area, (RectI{440, 330, 400, 60}));
      EXPECT_EQ(signals.back().active, c.typing);
    }
    engine->ui().text_input_changed.unsubscribe(sub);
    engine->ui().key_down.unsubscribe(key_sub);
  }
}

TEST_F(Widgets, PointerPressGoesToTheTopmostControl) {
  // The number handed to the Probe tells which button took the press: 1 for Under, 2 for Over.
  auto bind = [](int n) { return json{{{"target", "M"}, {"component", "Probe"}, {"method", "SetNumber"}, {"int", n}}}; };
  // Under spans -200 to 200 on both axes; Over spans 0 to 200 across and -100 to 100 upwards, so
  // it lies wholly within Under. Over comes later in the list and is therefore on top.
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
    // Events carry screen positions, while the test thinks in canvas units with the origin at the
    // centre, hence the conversion.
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
  // The same point now falls through to Under, which sets 1 again; a press still taken by Over
  // would show as 2.
  click_at(100, 0);
  EXPECT_EQ(m->number, 1) << "an inactive control takes no press";
  // Neither button hands on 0, so any press that got through would change it.
  m->number = 0;
  click_at(500, 300);
  EXPECT_EQ(m->number, 0) << "a press on nothing does nothing";
}

TEST_F(Widgets, ControlUnderAHiddenRootTakesNoPress) {
  // json::array states outright that this is a list. In nlohmann's brace syntax a list of name and
  // value pairs becomes an object, and a list with one element can be read in two ways.
  json bind = json::array({{{"target", "M"}, {"component", "Probe"}, {"method", "SetNumber"}, {"int", 5}}});
  json button = {{"name", "Bt"}, {"size", {100, 100}}, {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}, {"on_press", bind}}})}};
  json kept = {{"name", "Kept"}, {"children", json::array({button})}};
  json manager = {{"name", "M"}, {"components", json::array({{{"type", "Probe"}, {"label", "m"}}})}};
  write_scene("S", {{"objects", json::array({kept, manager})}});
  load("S");
  Object* bt = engine->find("Kept/Bt");
  ASSERT_NE(bt, nullptr);
  auto* m = engine->find("M")->get_component<Probe>();
  // The flag is set on the root and not on the button, so refusing the click depends on the state
  // of an ancestor.
  engine->find("Kept")->set_hidden_as_root(true);
  EXPECT_FALSE(engine->ui().click(*bt)) << "not drawn, so not pressable";
  EXPECT_EQ(m->number, 0);
  engine->find("Kept")->set_hidden_as_root(false);
  // The same click works once the root is shown again, which proves that the hiding, not a broken
  // binding, stopped the first one.
  EXPECT_TRUE(engine->ui().click(*bt));
  EXPECT_EQ(m->number, 5);
}

TEST_F(Widgets, ScrollViewMovesContentWithinBounds) {
  Object* view = engine->create_object("View");
  view->set_size({400, 100});
  Object* content = engine->create_object("Content", view);
  content->set_size({1000, 100});
  // Positions are those of centres: content 1000 wide in a view 400 wide has its left edges
  // aligned at (1000 - 400) / 2 = 300 and its right edges at -300. Those are the two bounds
  // checked below.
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
  // The centre at 450 plus half the width puts the right edge of Last at 500, exactly the
  // content's edge. With the content at 300 that edge is at 800 in the view, so the content must
  // move by -600 to show it.
  last->set_local_position({450, 0, 0});
  sv->scroll_into_view(*last);
  // Takes the middle of Last's right edge from its own coordinates to the world and then into the
  // view's. The view's right edge is at 200; the extra half unit in the check allows for rounding.
  Vec2 right = (view->world_transform().inverse() * last->world_transform()).apply({50, 0});
  EXPECT_LE(right.x, 200.5f);
}

TEST_F(Widgets, WheelNotchesOfOneStepScrollAsFarAsTheSameNotchesOneByOne) {
  auto make_list = [&](const std::string& name) {
    Object* view = engine->create_object(name);
    view->set_size({400, 100});
    view->add_component<ImageView>();
    Object* content = engine->create_object("Content", view);
    content->set_size({400, 1000});
    auto* sv = view->add_component<ScrollView>();
    sv->content = ObjectRef(content);
    sv->vertical = true;
    sv->horizontal = false;
    return content;
  };
  Object* content = make_list("List");
  const float top = content->local_position().y;
  const Vec2 at = engine->ui().to_screen({0, 0});
  // A negative notch is a turn downwards and raises the content's y, since y grows upwards and the
  // lower part has to come into view.
  auto notch = [&](float y) {
    InputEvent w{InputEvent::Type::Wheel, at, {}, {}, {}};
    w.wheel.y = y;
    return w;
  };
  engine->step({InputEvent{InputEvent::Type::PointerMove, at, {}, {}, {}}});
  for (int k = 0; k < 3; ++k) engine->step({notch(-1)});
  const float one_by_one = content->local_position().y;
  EXPECT_FLOAT_EQ(one_by_one, top + 180) << "three notches down at 60 units each";
  // Every wheel event of a step has to count. If only the last one did, the content would move
  // back by 60 and stop at top + 120.
  engine->step({notch(1), notch(1), notch(1)});
  EXPECT_FLOAT_EQ(content->local_position().y, top) << "three notches in one step: as far, back to the top";
  // At the top, up-up-down in one step: the ups stop at the edge and the down still moves it,
  // as the same notches one by one do.
  engine->step({notch(1), notch(1), notch(-1)});
  // Adding the notches up first would give one notch up, which the edge swallows, leaving the
  // content at the top. Applied in order they end 60 below it.
  EXPECT_FLOAT_EQ(content->local_position().y, top + 60);
}

TEST(PlatformRandom, ClosedRangeIsSeededAndInRange) {
  PlatformOptions o;
  o.seed = 42;
  Platform a(o), b(o);
  // Both start outside the range on the wrong side, so the first draw replaces them.
  double lo = 10, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    double x = a.random_range(1.0, 5.0);
    // Exact equality is intended: equal seeds must give the same sequence. Each pass draws once
    // from both, which keeps them in step.
    EXPECT_EQ(x, b.random_range(1.0, 5.0));
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    ASSERT_GE(x, 1.0);
    ASSERT_LE(x, 5.0);
  }
  // Shows that the draws reach both ends of the range. With 10000 even draws, about 25 fall in the
  // lowest hundredth of a range 4 wide, and the fixed seed makes the outcome repeatable.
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
  // White behind the text lets the count below take any dark pixel for part of a glyph.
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
  // Counts dark pixels in the given rows, within the 600 columns the labels cover (1280 / 2 ±
  // 300). When given, columns also receives the count of each column, shifted so that x = 340 is
  // index 0.
  auto dark_in = [&](int y0, int y1, std::vector<int>* columns) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 340; x < 940; ++x) {
        std::uint32_t p = shot.at(x, y);
        // Green alone, bits 8 to 15 of the ARGB value, is enough to tell dark text from white.
        int g = (p >> 8) & 0xFF;
        if (g < 100) {
          ++n;
          if (columns) (*columns)[x - 340]++;
        }
      }
    return n;
  };
  std::vector<int> ca(600), cb(600);
  // y grows upwards on the canvas and downwards in the picture: a label at y = 150 is centred on
  // row 360 - 150 = 210 and, being 80 high, covers rows 170 to 250. The one at -150 covers 470 to
  // 550.
  int a = dark_in(170, 250, &ca), b = dark_in(470, 550, &cb);
  EXPECT_GT(a, 1500) << "the first label drew";
  EXPECT_GT(b, 1500) << "the second label drew";
  // Empty boxes would give the same column profile for any text of the same length.
  int differ = 0;
  // Both texts have eight characters, so boxes in place of glyphs would sum to about 0. The bound
  // asks for more than one differing pixel per column on average.
  for (int i = 0; i < 600; ++i) differ += std::abs(ca[i] - cb[i]);
  EXPECT_GT(differ, 600) << "the two texts show different glyphs";
}

// Each renderer hears only of its own pictures going. Two engines in one process used to share
// one list: whichever drew next took the other's ids, and the other renderer kept its copies.
TEST_F(Widgets, APictureThatGoesIsDroppedByTheRendererThatDrewIt) {
  std::string error;
  // Declared before the second engine and so destroyed after it, which keeps its renderer alive as
  // long as that engine can use it.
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
    // Each engine gets a texture object of its own, and the view holds the only reference to it,
    // so clearing the view's pointer later destroys the picture.
    views[i]->texture = std::make_shared<Texture>("picture", Image(8, 8, Image::argb(255, 255, 0, 0)));
    engines[i]->step();
    engines[i]->render();
  }
  // The cast to a reference throws if the headless renderer is of another type, so a wrong backend
  // cannot pass as a count of zero.
  auto copies = [&](int i) { return dynamic_cast<SdlRenderer&>(backends[i]->renderer()).cached_textures(); };
  ASSERT_EQ(copies(0), 1u);
  ASSERT_EQ(copies(1), 1u);

  // Both pictures go before either engine draws. The first render then meets a texture of the
  // other engine that has also just gone, and must leave that one for its own renderer.
  for (ImageView* v : views) v->texture = nullptr;
  engines[0]->render();
  EXPECT_EQ(copies(0), 0u);
  EXPECT_EQ(copies(1), 1u) << "the second renderer has not drawn since";
  engines[1]->render();
  EXPECT_EQ(copies(1), 0u) << "the second renderer drops its own copy when it draws next";
  // The fixture's engine outlives the backends of this test, so it has to let go of the renderer
  // before they are destroyed.
  engine->set_renderer(nullptr);
}

TEST_F(Widgets, AReleasedRenderTargetLeavesNoCopyInTheRendererAndShowsItsNextPicture) {
  std::string error;
  auto backend = make_headless_backend(error);
  ASSERT_TRUE(backend) << error;
  engine->set_renderer(&backend->renderer());
  auto& renderer = dynamic_cast<SdlRenderer&>(backend->renderer());
  Object* o = engine->create_object("Video");
  o->set_size({1280, 720});
  engine->ui().clear_color = Color::black();
  auto* view = o->add_component<ImageView>();
  // The test keeps its own reference next to the view's, so release() below ends the pixels while
  // the target itself stays assigned to the view.
  auto target = std::make_shared<RenderTarget>(64, 36);
  target->pixels().fill(Image::argb(255, 255, 0, 0));
  view->texture = target;
  engine->step();
  engine->render();
  ASSERT_EQ(renderer.cached_textures(), 1u);
  // The view fills the whole screen, so its middle pixel shows the target's colour, or the black
  // behind it when nothing is drawn.
  EXPECT_TRUE(near_rgb(renderer.read_pixels(), 640, 360, {255, 0, 0}));

  target->release();
  EXPECT_FALSE(target->created());
  engine->render();
  EXPECT_EQ(renderer.cached_textures(), 0u) << "the released picture's copy goes with it";
  EXPECT_TRUE(near_rgb(renderer.read_pixels(), 640, 360, {0, 0, 0})) << "a target without pixels draws nothing";

  // Asking for pixels() after a release gives the target a picture again. Blue instead of red
  // tells it from a stale copy, which the count of one texture could not.
  target->pixels().fill(Image::argb(255, 0, 0, 255));
  engine->render();
  EXPECT_EQ(renderer.cached_textures(), 1u);
  EXPECT_TRUE(near_rgb(renderer.read_pixels(), 640, 360, {0, 0, 255})) << "the next picture, not the old copy";
  engine->set_renderer(nullptr);
}

}  // namespace
}  // namespace vantorel::scene::testing
