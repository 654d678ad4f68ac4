// Runs on whatever video driver the environment picks (the dummy driver under CTest, a real
// window under xvfb-run); skipped when no window can be opened.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <SDL.h>

#include "pixel_helpers.h"
#include "scene/backend/backend.h"
#include "scene/backend/window_fit.h"

namespace vantorel::scene {
namespace {

// Checks the window backend against real SDL and the placement arithmetic behind it. The first
// fixture opens one 640x360 window for each test; its tests push raw SDL events and read them back
// through poll_events, compare drawn pixels, or wait for the audio callback. The table tests for
// fit_window and keep_window need no window at all. The second fixture lets a test open windows of
// its own choosing and compares SDL's view of them with window_state. SDL's event queue, window
// ids and audio driver setting are shared by the whole process, so only one backend may be alive
// at a time.
class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    std::string error;
    backend_ = make_window_backend(options, error);
    // GTEST_SKIP returns from SetUp here and keeps the test body from running, so no test sees a
    // null backend_.
    if (!backend_) GTEST_SKIP() << "no window: " << error;
    // The backend's window is the only one alive; SDL numbers windows upwards from 1.
    for (Uint32 id = 1; id < 10000 && !window_id_; ++id)
      if (SDL_GetWindowFromID(id)) window_id_ = id;
    // Opening a window queues events of its own. They are thrown away here, because the tests
    // count exactly one event for each push.
    std::vector<InputEvent> drain;
    backend_->poll_events(drain);
  }
  // Returns everything waiting in the queue, not just the translation of e. SDL copies the pushed
  // event, so the caller can change a field or two of its own e and push it again.
  std::vector<InputEvent> push_and_poll(SDL_Event e) {
    SDL_PushEvent(&e);
    std::vector<InputEvent> out;
    backend_->poll_events(out);
    return out;
  }
  std::unique_ptr<Backend> backend_;
  // Zero means not found: SDL never gives out that id, and the search in SetUp runs while it is
  // still zero.
  Uint32 window_id_ = 0;
};

TEST_F(WindowBackendTest, DrawsTheCanvasAndReadsItBack) {
  EXPECT_TRUE(backend_->has_window());
  EXPECT_GT(backend_->screen_width(), 0);
  EXPECT_GT(backend_->screen_height(), 0);
  Renderer& r = backend_->renderer();
  r.begin_frame({0, 0, 80, 255});
  // The box spans x 1200 to 1280 and y 650 to 720, so it touches the canvas's right and bottom
  // edges. A picture read back at the wrong scale or offset would miss it at (1240, 700).
  r.fill_rect(testing::box(1200, 650, 80, 70), {255, 255, 0, 255});
  r.end_frame();
  const Image img = r.read_pixels();
  // The picture read back has the size of the canvas, although the window was asked for at half
  // that size.
  ASSERT_EQ(img.width(), kCanvasWidth);
  ASSERT_EQ(img.height(), kCanvasHeight);
  EXPECT_TRUE(testing::near_rgb(img, 1240, 700, {255, 255, 0}));
  EXPECT_TRUE(testing::near_rgb(img, 100, 100, {0, 0, 80}));
  // The white frame is begun but not ended, so reading must still give the last finished frame
  // with its yellow box.
  r.begin_frame(Color::white());
  EXPECT_TRUE(testing::near_rgb(r.read_pixels(), 1240, 700, {255, 255, 0})) << "after present, before the next end";
  r.end_frame();
}

TEST_F(WindowBackendTest, TranslatesSdlEvents) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  auto out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Key);
  EXPECT_EQ(out[0].key, "Escape");
  EXPECT_EQ(out[0].mods, 0u);

  // Modifiers and held keys come along; a release is its own event.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_z;
  // Left Ctrl and right Shift are mixed on purpose: the result names only the modifier, not the
  // side of the keyboard.
  e.key.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT;
  e.key.repeat = 1;
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, "Z");
  EXPECT_EQ(out[0].mods, kModCtrl | kModShift);
  EXPECT_TRUE(out[0].repeat);
  // Only the type and the repeat flag change, so the release carries the same key and modifiers as
  // the press.
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::KeyUp);

  e = {};
  e.type = SDL_TEXTINPUT;
  // SDL holds this text in a small fixed array inside the event. The two characters take six bytes
  // in UTF-8 plus the terminator, which fits.
  std::strcpy(e.text.text, "日本");
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::TextInput);
  EXPECT_EQ(out[0].text, "日本");

  e = {};
  e.type = SDL_TEXTEDITING;
  std::strcpy(e.edit.text, "にほ");
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::TextEditing);
  EXPECT_EQ(out[0].text, "にほ");

  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.preciseY = 1.0f;
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Wheel);
  EXPECT_GT(out[0].wheel.y, 0);

  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  EXPECT_TRUE(push_and_poll(e).empty()) << "only the main button";

  // A dropped file: SDL hands over a path it allocated, which the backend frees.
  e = {};
  e.type = SDL_DROPFILE;
  // The copy must come from SDL's own allocator, since a string literal or a std::string buffer
  // could not be freed by the receiver.
  e.drop.file = SDL_strdup("/home/me/Music/fight song.mp3");
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::FileDrop);
  EXPECT_EQ(out[0].text, "/home/me/Music/fight song.mp3");

  e = {};
  e.type = SDL_QUIT;
  // Pushed without polling, so that the quit and the window's close event wait in the queue
  // together and one poll has to merge them.
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u) << "closing gives one Quit";
  EXPECT_EQ(out[0].type, InputEvent::Type::Quit);
}

TEST_F(WindowBackendTest, MousePositionsArriveInCanvasPixels) {
  // The window is half the canvas size: window point (320, 180) is the canvas centre.
  SDL_Window* window = SDL_GetWindowFromID(window_id_);
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // The expected positions rest on a factor of exactly two, 1280 / 640 and 720 / 360, so any other
  // window size makes them meaningless.
  if (w != 640 || h != 360) GTEST_SKIP() << "the window manager chose " << w << "x" << h;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = window_id_;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 320;
  e.button.y = 180;
  auto out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
  EXPECT_NEAR(out[0].pos.x, 640, 2);
  EXPECT_NEAR(out[0].pos.y, 360, 2);

  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window_id_;
  // Window point (160, 90) doubles to (320, 180). This motion must come before the wheel event
  // below, which carries no position of its own and is expected at this point.
  e.motion.x = 160;
  e.motion.y = 90;
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::PointerMove);
  EXPECT_NEAR(out[0].pos.x, 320, 2);
  EXPECT_NEAR(out[0].pos.y, 180, 2);

  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window_id_;
  // Only the fractional amount is set and the whole-step field stays 0, so a negative result can
  // come from nowhere else.
  e.wheel.preciseY = -1.0f;
  out = push_and_poll(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LT(out[0].wheel.y, 0);
  EXPECT_NEAR(out[0].pos.x, 320, 2) << "the wheel acts where the pointer is, in canvas pixels";

  backend_->start_text_input({100, 100, 200, 40});
  EXPECT_TRUE(SDL_IsTextInputActive());
  backend_->stop_text_input();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowBackendTest, AudioPullsStereoBlocksEvenWithoutASoundCard) {
  // ALSA has no card here, so this also goes through the fall-back to the dummy driver.
  const char* before = SDL_getenv("SDL_AUDIODRIVER");
  // Copied at once, because the pointer from SDL_getenv need not survive the SDL_setenv calls in
  // the loop. Later, before is used only to tell unset from set.
  const std::string saved = before ? before : "";
  for (const char* driver : {"dummy", "alsa"}) {
    SCOPED_TRACE(driver);
    // Must be set before open_audio, as SDL chooses the driver when audio is initialised.
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    std::mutex m;
    std::condition_variable cv;
    int calls = 0, frames = 0;
    std::string error;
    ASSERT_TRUE(backend_->open_audio(
        [&](std::int16_t* out, int n) {
          // n counts stereo frames, so the block holds 2 * n samples: 512 frames are 1024 values.
          // The lock below guards only the two counters shared with the test.
          for (int i = 0; i < 2 * n; ++i) out[i] = 1000;  // touches the whole block
          std::lock_guard lock(m);
          ++calls;
          frames = n;
          cv.notify_all();
        },
        error))
        << error;
    {
      std::unique_lock lock(m);
      // Returns as soon as the second block is pulled; 20 seconds is only the limit, after which
      // the check below fails instead of the test hanging. Two calls show that pulling goes on
      // after the first block.
      cv.wait_for(lock, std::chrono::seconds(20), [&] { return calls >= 2; });
      EXPECT_GE(calls, 2);
      EXPECT_GT(frames, 0);
    }
    // Closed after the lock is released, since a callback waiting for it could hold up the
    // closing, and before the mutex and counters that the callback refers to go out of scope.
    backend_->close_audio();
  }
  // An unset variable is removed again rather than set to an empty string, so later tests find the
  // environment as it was.
  if (before)
    SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vantorel::scene

namespace vantorel::scene {
namespace {

TEST(WindowPlacement, TheWindowAndItsFrameFitTheUsableAreaKeepingTheirShape) {
  struct Case {
    const char* what;
    int want_w, want_h;
    RectI usable;
    WindowFrame frame;
    RectI expected;
  };
  // Second case: the title bar leaves 728 - 30 = 698 px of height, so the width is 698 x 16 / 9 =
  // 1240, and x is (1366 - 1240) / 2 = 63. Third case: the frame leaves 1278x668, which gives
  // 1187x668 at x = 1 + 45 and y = 27 + 24. The minimum outranks both shape and screen: 500x200
  // becomes 640x360, and on a 600x300 screen the window starts at the corner and overhangs.
  const Case cases[] = {
      {"1280x720 screen, no panel", 1280, 720, {0, 0, 1280, 720}, {}, {0, 0, 1280, 720}},
      {"1366x768 screen, 40 px panel below, 30 px title bar", 1280, 720, {0, 0, 1366, 728}, {30, 0, 0, 0},
       {63, 30, 1240, 698}},
      {"1280x720 screen, 27 px panel above, framed window", 1280, 720, {0, 27, 1280, 693}, {24, 1, 1, 1},
       {46, 51, 1187, 668}},
      {"the last run's size fits beside a dock", 1000, 700, {64, 0, 1856, 1080}, {}, {492, 190, 1000, 700}},
      {"a portrait screen: the width limits", 1280, 720, {0, 0, 800, 1280}, {}, {0, 415, 800, 450}},
      {"a screen smaller than the minimum", 1280, 720, {0, 0, 600, 300}, {}, {0, 0, 640, 360}},
      {"a remembered size below the minimum", 500, 200, {0, 0, 1920, 1080}, {}, {640, 360, 640, 360}},
  };
  for (const Case& c : cases) {
    const RectI got = fit_window(c.want_w, c.want_h, c.usable, c.frame, kMinWindowWidth, kMinWindowHeight);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h
                               << ", expected " << c.expected.x << "," << c.expected.y << " " << c.expected.w << "x"
                               << c.expected.h;
  }
}

TEST(WindowPlacement, AResizedWindowStaysWithinTheMinimumAndTheScreen) {
  struct Case {
    const char* what;
    RectI now, usable;
    WindowFrame frame;
    RectI expected;
  };
  // Unlike fit_window, each axis is treated alone and the shape may change: 2000x100 becomes
  // 1920x360. Only the axis that was too large moves, so x goes from 10 to 0 while y stays 10.
  // With a frame, 3840x2160 is cut to 1920 - 2 = 1918 by 1053 - 25 = 1028, placed at y = 27 + 24 =
  // 51.
  const Case cases[] = {
      {"a size that fits stays as it is, even partly off screen", {900, 500, 800, 450}, {0, 0, 1920, 1080}, {}, {900, 500, 800, 450}},
      {"dragged below the minimum", {100, 100, 581, 277}, {0, 0, 1920, 1080}, {}, {100, 100, 640, 360}},
      {"set to 160x90 by another program", {0, 0, 160, 90}, {0, 0, 1920, 1080}, {}, {0, 0, 640, 360}},
      {"taller than wide below the minimum", {10, 10, 2000, 100}, {0, 0, 1920, 1080}, {}, {0, 10, 1920, 360}},
      {"3840x2160 on a 1920x1080 screen", {320, 180, 3840, 2160}, {0, 0, 1920, 1080}, {}, {0, 0, 1920, 1080}},
      {"too large beside a panel and under a title bar", {1, 20, 3840, 2160}, {0, 27, 1920, 1053}, {24, 1, 1, 1},
       {1, 51, 1918, 1028}},
      {"grown past the right edge but no larger than the screen stays", {1500, 100, 1000, 700}, {0, 0, 1920, 1080}, {}, {1500, 100, 1000, 700}},
      {"a screen smaller than the minimum: the minimum wins", {0, 0, 300, 200}, {0, 0, 600, 300}, {}, {0, 0, 640, 360}},
  };
  for (const Case& c : cases) {
    const RectI got = keep_window(c.now, c.usable, c.frame, kMinWindowWidth, kMinWindowHeight);
    EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h
                               << ", expected " << c.expected.x << "," << c.expected.y << " " << c.expected.w << "x"
                               << c.expected.h;
  }
}

class OpenedWindow : public ::testing::Test {
 protected:
  std::unique_ptr<Backend> open(int w, int h, bool fullscreen = false) {
    WindowOptions options;
    options.width = w;
    options.height = h;
    options.fullscreen = fullscreen;
    options.vsync = false;
    std::string error;
    auto backend = make_window_backend(options, error);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the caller's ASSERT_TRUE stops the test on the null backend.
    if (!backend) ADD_FAILURE() << "no window: " << error;
    return backend;
  }
  // Returns the window with the lowest id. Ids are not reused, so after earlier tests it is rarely
  // 1, and the answer is clear only while a single backend is alive.
  static SDL_Window* only_window() {
    for (Uint32 id = 1; id < 10000; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }
};

TEST_F(OpenedWindow, ALargeFirstWindowIsMadeToFitAndCannotShrinkBelowTheMinimum) {
  auto backend = open(1920, 1080);
  ASSERT_TRUE(backend);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "the sizes below are those of the dummy display";
  SDL_Window* window = only_window();
  ASSERT_NE(window, nullptr);
  // The dummy display is 1024x768 and has no panels.
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // The width limits: 1920x1080 is reduced to 1024 wide, and 1024 x 9 / 16 = 576.
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 576);
  int min_w = 0, min_h = 0;
  SDL_GetWindowMinimumSize(window, &min_w, &min_h);
  EXPECT_EQ(min_w, 640);
  EXPECT_EQ(min_h, 360);
  // SDL holds a size set by the program to the window's minimum, so 300x200 comes out as 640x360.
  SDL_SetWindowSize(window, 300, 200);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(backend->window_state(), (WindowState{640, 360, false}));
}

TEST_F(OpenedWindow, FullScreenComesAndGoesAndTheWindowedSizeIsKept) {
  auto backend = open(800, 450);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->window_state(), (WindowState{800, 450, false}));
  EXPECT_TRUE(backend->set_fullscreen(true));
  EXPECT_EQ(backend->window_state(), (WindowState{800, 450, true})) << "the size to come back to";
  // The result is the state after the call, so false means windowed again, not that the switch
  // failed.
  EXPECT_FALSE(backend->set_fullscreen(false));
  std::vector<InputEvent> events;
  // Lets the backend take in the window events queued by the switch before its state is compared;
  // the translated events themselves are ignored.
  backend->poll_events(events);
  EXPECT_EQ(backend->window_state(), (WindowState{800, 450, false}));

  EXPECT_TRUE(backend->toggle_fullscreen());
  EXPECT_FALSE(backend->toggle_fullscreen());
  backend->poll_events(events);
  EXPECT_EQ(backend->window_state(), (WindowState{800, 450, false})) << "F11 twice";

  // Without this the new window would be opened while the old one still lived, because the right
  // side of the assignment runs first.
  backend.reset();
  backend = open(800, 450, true);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->window_state(), (WindowState{800, 450, true})) << "opened full screen";
}

}  // namespace
}  // namespace vantorel::scene
