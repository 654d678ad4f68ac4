// Typing in the window as SDL delivers it: the app opens SDL's text input while the speech field
// has the keyboard (text events are dropped by SDL otherwise), and text, Return and Escape come
// as SDL events through the window backend, the input queue and the field.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "app.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "script_runner.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using editor::SelectBt;

void push_text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void push_key(SDL_Keycode key) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

TEST(WindowTyping, SdlTextReturnAndEscapeReachTheSpeechField) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    const char* saved;  // the new speech frame's text afterwards
  } cases[] = {
      {"Return saves the typed line", SDLK_RETURN, "Hi やあ"},
      {"Escape closes without saving", SDLK_ESCAPE, ""},
  };
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("vantorel-window-typing-" + std::to_string(rd()));
  app::Options o;
  o.headless = false;  // the window backend, on SDL's dummy display in the test run
  o.lang = "en";
  o.data_dir = dir.string();
  o.asset_dir = VANTOREL_ASSET_DIR;
  o.first_scene = "SelectMovie";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::App a(o);
    std::string error;
    ASSERT_TRUE(a.init(error)) << error;
    app::ScriptRunner run(a);
    ASSERT_TRUE(run.run_line("frames 2", error)) << error;
    push_text("x");
    ASSERT_TRUE(run.run_line("frames 2", error)) << error;
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has the keyboard";
    ASSERT_TRUE(run.run_line("add 409 L", error)) << error;  // the speech row opens its window
    ASSERT_TRUE(run.run_line("frames 2", error)) << error;
    ASSERT_TRUE(SDL_IsTextInputActive()) << "the open speech field takes typing";
    ASSERT_FALSE(vantorel::editor::Movie::of(a.engine()).empty());
    EXPECT_EQ(vantorel::editor::Movie::of(a.engine()).back().text, "") << "the x typed before went nowhere";
    push_text("Hi");
    push_text(" ");
    push_text("やあ");
    push_key(c.key);
    ASSERT_TRUE(run.run_line("frames 3", error)) << error;
    EXPECT_EQ(vantorel::editor::Movie::of(a.engine()).back().text, c.saved);
    EXPECT_FLOAT_EQ(a.engine().find("InputFWin")->local_position().y, -2500) << "the window closed";
    EXPECT_FALSE(SDL_IsTextInputActive()) << "typing ends with the window";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorel
