// Screen fitting, the mirror camera's culling switch and the diagnostics.
#include <gtest/gtest.h>

#include "device/diagnostics.h"
#include "device/screen_size.h"
#include "scene/camera.h"
#include "scene/renderer.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "support/app_fixture.h"

namespace vantorel {
namespace {

// The factor is the wanted aspect ratio divided by the screen's, but at least 1. For 1024x768 that
// is (16/9) / (4/3) = 4/3, so the view grows until its full width fits. For 2340x1080 the division
// gives about 0.82, which is raised to 1.
TEST(ScreenSize, FitsNarrowScreensAndNeverNarrowsTheView) {
  struct Case {
    float w, h, factor;
  } cases[] = {{1280, 720, 1.0f}, {1024, 768, 4.0f / 3.0f}, {2340, 1080, 1.0f}, {1920, 1080, 1.0f}, {800, 600, 4.0f / 3.0f}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(device::ScreenSize::fit_factor(c.w, c.h, 16, 9), c.factor) << c.w << "x" << c.h;
}

// Records the culling switch whenever its camera's turn begins and ends.
struct CullProbe : scene::Component {
  // Has to be set right after add_component() and before the first render, as both hooks write
  // through it. The vector belongs to the test.
  std::vector<bool>* seen;
  void on_pre_render() override { seen->push_back(engine().renderer()->invert_culling()); }
  void on_post_render() override { seen->push_back(engine().renderer()->invert_culling()); }
};

TEST(MirrorCamera, CullingIsInvertedOnlyDuringItsOwnRender) {
  testing::AppFixture::Config c;
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  scene::Engine& e = app.engine();
  app.engine().platform().set_screen_size(1024, 768);
  scene::Object* main_cam = e.create_object("MainCamera");
  main_cam->add_component<scene::Camera>();
  auto* fit = main_cam->add_component<device::ScreenSize>();
  (void)fit;
  scene::Object* mirror = e.create_object("MirrorCamera");
  auto* cam = mirror->add_component<scene::Camera>();
  cam->depth = 1;
  cam->shows_canvas = false;
  // Cameras gives this object an x scale of -1. Mirroring on one axis reverses the winding of
  // triangles, so front faces would be culled as back faces unless the renderer's switch is
  // inverted as well.
  scene::Object* flipped = e.create_object("Flipped");
  auto* cams = mirror->add_component<device::Cameras>();
  cams->cam = scene::ObjectRef(flipped);
  std::vector<bool> main_seen, mirror_seen;
  main_cam->add_component<CullProbe>()->seen = &main_seen;
  mirror->add_component<CullProbe>()->seen = &mirror_seen;  // after Cameras: sees its switch
  app.step();
  app.app().render();
  EXPECT_EQ(flipped->scale().x, -1);
  EXPECT_EQ(main_seen, (std::vector<bool>{false, false})) << "another camera draws with normal culling";
  // The first entry is taken before the camera renders and the second after it. The probe was
  // added after Cameras, so it sees true once Cameras has set the switch, and false once Cameras
  // has put it back.
  EXPECT_EQ(mirror_seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(e.renderer()->invert_culling());
}

TEST(ScreenSize, MultipliesTheCameraSizeWhenLoaded) {
  testing::AppFixture::Config c;
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  scene::Engine& e = app.engine();
  // The screen size has to be in place first, since the factor is worked out as the component is
  // attached.
  e.platform().set_screen_size(1024, 768);
  scene::Object* cam_obj = e.create_object("Cam");
  auto* cam = cam_obj->add_component<scene::Camera>();
  // Built on its own and attached only once camera_01 is set. The size changes during
  // attach_component() itself, with no frame stepped, so a reference filled in later would come
  // too late.
  auto fit = std::make_shared<device::ScreenSize>();
  fit->camera_01 = scene::ObjectRef(cam_obj);
  cam_obj->attach_component(fit);
  // 1024x768 gives a factor of 4/3, which takes a size of 360 to 480.
  EXPECT_FLOAT_EQ(cam->orthographic_size, 480.0f);
}

TEST(Diagnostics, ArrayDumpsWriteOneLinePerElement) {
  testing::AppFixture::Config c;
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  std::vector<std::string> lines;
  app.engine().log().subscribe([&](const std::string& l) { lines.push_back(l); });
  device::DebugLog::Chack_Arr_Debug(app.engine(), {std::string("a"), std::string("b")}, "L");
  // A heading with the label comes first, then a line for each element: the label, the index
  // counted from 0, and the value.
  EXPECT_EQ(lines, (std::vector<std::string>{"L配列の中身確認", "L配列0番目a", "L配列1番目b"}));
  lines.clear();
  // An int8_t is a character type to C++ streams, so the dump has to convert it to show "-1" and
  // "1" and not control characters.
  device::DebugLog::Chack_Arr_Debug_sbyte(app.engine(), {std::int8_t(-1), std::int8_t(1)}, "LR");
  EXPECT_EQ(lines, (std::vector<std::string>{"LR配列の中身確認", "LR配列0番目-1", "LR配列1番目1"}));
}

TEST(Diagnostics, LogWindowShowsEachMessageOnItsOwnLine) {
  testing::AppFixture::Config c;
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  scene::Engine& e = app.engine();
  scene::Object* window = e.create_object("DebugWindow");
  window->set_size({400, 100});
  scene::Object* text = e.create_object("DebugText", window);
  text->set_size({380, 80});
  auto* label = text->add_component<scene::TextLabel>();
  label->font_size = 16;
  auto* sv = window->add_component<scene::ScrollView>();
  sv->content = scene::ObjectRef(text);
  // The references are filled in before attaching, so the display has its label and window from
  // the moment it joins the object.
  auto ld = std::make_shared<device::LogDisplay>();
  ld->DebugText = scene::ObjectRef(text);
  ld->DebugWindow = scene::ObjectRef(window);
  window->attach_component(ld);
  e.log().write("first");
  e.log().write("second");
  // Each message ends with a newline, the last one included, so counting newlines further down
  // counts messages.
  EXPECT_EQ(label->text, "first\nsecond\n");
  // Only the newest lines stay (a load of a damaged slot logs a line per frame, every time).
  for (int i = 0; i < 3 * device::LogDisplay::kMaxLines; ++i) e.log().write("line " + std::to_string(i));
  EXPECT_EQ(std::count(label->text.begin(), label->text.end(), '\n'), device::LogDisplay::kMaxLines);
  EXPECT_EQ(label->text.rfind("line " + std::to_string(3 * device::LogDisplay::kMaxLines - 1) + "\n"),
            label->text.size() - std::string("line 599\n").size());
  EXPECT_EQ(label->text.find("line " + std::to_string(2 * device::LogDisplay::kMaxLines) + "\n"), 0u) << "oldest kept line first";
}

// The log window of the editor (F12) after a few hundred lines, some of them long enough to wrap:
// its last line, a row of solid squares, is drawn inside the window.
TEST(Diagnostics, TheNewestLogLineIsInTheWindowAfterManyLines) {
  testing::AppFixture::Config c;
  c.first_scene = "SelectMovie";
  testing::AppFixture app(c);
  scene::Engine& e = app.engine();
  app.step(2);
  scene::InputEvent f12;
  f12.type = scene::InputEvent::Type::Key;
  f12.key = "F12";
  // The key press reaches the app as the input of a single frame and opens the window before
  // anything is logged.
  e.step({f12});
  for (int i = 0; i < 300; ++i) {
    std::string line = "line " + std::to_string(i);
    // Every tenth line is too long for the window and wraps onto a second line.
    if (i % 10 == 0) line += ": " + std::string(30, 'w') + " " + std::string(30, 'w') + " " + std::string(30, 'w');
    e.log().write(line);
  }
  std::string squares;
  // 45 solid squares in a row form a band of text colour that ordinary letters don't produce, so
  // the newest line can be recognised from pixels alone.
  for (int i = 0; i < 45; ++i) squares += "\u25A0";
  e.log().write(squares);
  app.step();
  app.app().render();
  const scene::Image shot = e.renderer()->read_pixels();
  // The quad gives the centre and the size, so the edges lie half a size to either side.
  const scene::DrawQuad win = e.ui().screen_quad(*app.object("LogWindowRoot/DebugWindow"));
  const int top = int(win.cy - win.h / 2), bottom = int(win.cy + win.h / 2);
  const int left = int(win.cx - win.w / 2), right = int(win.cx + win.w / 2);
  // Keeps the pixel rows read below within the height of the screenshot.
  ASSERT_GE(top, 0);
  ASSERT_LE(bottom, shot.height());
  // Rows inside the window whose pixels are mostly the text colour (200, 230, 200): the squares.
  int solid_rows = 0;
  for (int y = top; y < bottom; ++y) {
    int n = 0;
    for (int x = left; x < right; ++x) {
      const std::uint32_t p = shot.at(x, y);
      // Red, green and blue sit in the low 24 bits, with red highest.
      const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
      // The tolerance of 12 for each channel admits slight blending but not the darker edge pixels
      // of glyphs.
      if (std::abs(r - 200) < 12 && std::abs(g - 230) < 12 && std::abs(b - 200) < 12) ++n;
    }
    // 450 pixels over 45 squares is ten for each, so a row counts only if it runs through the
    // bodies of nearly all the squares.
    if (n > 450) ++solid_rows;
  }
  EXPECT_GE(solid_rows, 8) << "the newest line is shown inside the log window";
}

TEST(Diagnostics, OnlyOneSingleObjectSurvivesReloads) {
  testing::AppFixture::Config c;
  c.first_scene = "Demo";
  testing::AppFixture app(c);
  scene::Engine& e = app.engine();
  auto make = [&] {
    scene::Object* o = e.create_object("Single");
    o->add_component<device::DontDestroySingleObject>();
  };
  // No frame is stepped between making the copies and counting them, so the second has to be gone
  // by the time make() returns.
  make();
  make();  // a second copy removes itself at once
  int count = 0;
  e.for_each_object([&](scene::Object& o) { count += o.name() == "Single"; });
  EXPECT_EQ(count, 1);
  std::string error;
  // An ordinary object goes away with its scene. This one has to outlast the load, so the copy
  // made next meets it and removes itself.
  ASSERT_TRUE(e.load_scene_now("Demo", error)) << error;
  make();
  // The counter adds up over the visited objects, so it starts again from zero for the second
  // pass.
  count = 0;
  e.for_each_object([&](scene::Object& o) { count += o.name() == "Single"; });
  EXPECT_EQ(count, 1) << "the survivor stays, the new copy goes";
}

}  // namespace
}  // namespace vantorel
