// Arbitrary bytes typed into the speech text window of the editor: set, appended, typed as
// committed and composing text, erased, then saved to the newest frame (by Return or the button). Invalid UTF-8 must be
// refused, the field and the saved speech must never hold more than the window's 18 characters,
// and the saved speech must be what the window showed, with what was still being composed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/movie.h"
#include "editor/select_bt.h"
#include "fuzz_app.h"
#include "scene/engine.h"
#include "scene/input_event.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "script_runner.h"
#include "scripted_input.h"
#include "settings/inpun_f_sc.h"

using namespace vantorel;
using editor::SelectBt;

namespace {

constexpr int kSpeechRow = 409;  // the catalogue's speech-text clip
constexpr int kLimit = settings::InpunF_Sc::kCharacterLimit;

// Code points of valid UTF-8 (RFC 3629), written apart from the engine's own reader.
std::optional<std::vector<std::string>> characters(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    std::size_t len;
    std::uint32_t cp, min;
    if (c <= 0x7F) len = 1, cp = c, min = 0;
    else if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07, min = 0x10000;
    else return std::nullopt;
    if (i + len > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string first(const std::vector<std::string>& chars, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < chars.size() && i < n; ++i) s += chars[i];
  return s;
}

std::string escaped(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') out += char(c);
    else out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
  }
  return out + "\"";
}

app::App*& the_app() {
  static app::App* a = nullptr;
  return a;
}

void run(app::App& a, const std::string& line) { fuzz::run_line(a, line); }

scene::InputField& field(app::App& a) {
  scene::Object* w = a.engine().find("InputFWin");
  scene::Object* o = w ? w->find("InputField") : nullptr;
  scene::InputField* f = o ? o->get_component<scene::InputField>() : nullptr;
  if (!f) fuzz::fail("the speech window has no input field");
  return *f;
}

std::string& mirror(app::App& a) {
  scene::Object* w = a.engine().find("InputFWin");
  scene::Object* o = w ? w->find("MirrorText") : nullptr;
  scene::TextLabel* l = o ? o->get_component<scene::TextLabel>() : nullptr;
  if (!l) fuzz::fail("the speech window has no mirror label");
  return l->text;
}

// The field must hold valid UTF-8 within the limit, and the window must show it.
void check_field(app::App& a, const std::string& after) {
  const std::string& t = field(a).text;
  auto chars = characters(t);
  fuzz::check(chars.has_value(), "after " + after + " the field holds invalid UTF-8: " + escaped(t));
  fuzz::check(chars->size() <= std::size_t(kLimit),
              "after " + after + " the field holds " + std::to_string(chars->size()) + " characters: " + escaped(t));
  fuzz::check(scene::utf8_length(t) == int(chars->size()), "utf8_length miscounts " + escaped(t));
  fuzz::check(mirror(a) == t, "after " + after + " the window shows " + escaped(mirror(a)) + " for " + escaped(t));
}

// What set_text must make of `in`, given what the field held.
void expect_set(app::App& a, bool ok, const std::string& in, const std::string& before, const std::string& what) {
  auto chars = characters(in);
  fuzz::check(ok == chars.has_value(), what + (ok ? " took invalid UTF-8 " : " refused valid UTF-8 ") + escaped(in));
  const std::string& now = field(a).text;
  if (ok) fuzz::check(now == first(*chars, kLimit), what + " of " + escaped(in) + " left " + escaped(now));
  else fuzz::check(now == before, what + " of refused " + escaped(in) + " changed the text to " + escaped(now));
}

}  // namespace

// One app lives across inputs, with its worker threads: see leak_check_at_exit_only.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::leak_check_at_exit_only(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& a = the_app();
  // As a person starts: the title, then the editor.
  if (!a) fuzz::shared_editor(a);
  scene::Engine& e = a->engine();

  // A timeline whose newest frame is a speech frame, with its window open and the field focused.
  if (editor::Movie::of(e).size() >= 80 || e.scene_name() != "SelectMovie") {
    std::string error;
    fuzz::check(e.load_scene_now("SelectMovie", error), error);
    a->step();
    run(*a, "click DeleteButton");
    run(*a, "click DeleteWin/YesBt1");
  }
  run(*a, "add " + std::to_string(kSpeechRow) + " L");
  run(*a, "click InputFWin/InputField");
  check_field(*a, "opening the window");

  std::size_t i = 0;
  while (i < size) {
    int op = data[i++] % 7;
    std::size_t len = i < size ? data[i++] % 48 : 0;
    std::string piece(reinterpret_cast<const char*>(data + i), std::min(len, size - i));
    i += piece.size();
    std::string before = field(*a).text;
    // The window opens with its last line selected: what is typed then takes its place.
    const std::string kept = field(*a).selected_all ? "" : before;
    switch (op) {
      case 0: {
        bool ok = field(*a).set_text(piece);
        expect_set(*a, ok, piece, before, "set_text");
        break;
      }
      case 1: {
        bool ok = field(*a).append(piece);
        auto whole = characters(kept + piece);
        fuzz::check(ok == characters(piece).has_value(), std::string("append ") + (ok ? "took" : "refused") + " " + escaped(piece));
        if (ok) fuzz::check(whole && field(*a).text == first(*whole, kLimit), "append of " + escaped(piece) + " left " + escaped(field(*a).text));
        break;
      }
      case 2: {
        const bool selected = field(*a).selected_all;
        field(*a).backspace();
        auto was = characters(before);
        if (selected) fuzz::check(field(*a).text.empty(), "backspace over the selected line left " + escaped(field(*a).text));
        else if (was && !was->empty()) fuzz::check(field(*a).text == first(*was, was->size() - 1), "backspace left " + escaped(field(*a).text));
        break;
      }
      case 3:
      case 4: {
        scene::InputEvent ev;
        ev.type = op == 3 ? scene::InputEvent::Type::TextInput : scene::InputEvent::Type::TextEditing;
        ev.text = piece;
        e.step({ev});
        break;
      }
      case 5: {
        // The script's `type`: text input events to the focused field, appended.
        std::string error;
        bool ok = app::type_text(*a, piece, error);
        auto chars = characters(piece);
        fuzz::check(ok == (chars && !chars->empty()), "type " + std::string(ok ? "took " : "refused ") + escaped(piece) + ": " + error);
        auto whole = characters(kept + piece);
        if (ok) fuzz::check(whole && field(*a).text == first(*whole, kLimit), "typing " + escaped(piece) + " left " + escaped(field(*a).text));
        else fuzz::check(field(*a).text == before, "refused typing changed the text to " + escaped(field(*a).text));
        break;
      }
      case 6: {
        scene::InputEvent ev;
        ev.type = scene::InputEvent::Type::Key;
        ev.key = piece.size() % 2 ? "Backspace" : "Return";
        const bool composing = !field(*a).composing.empty();
        std::string shown = mirror(*a);
        e.step({ev});
        if (ev.key == "Return" && !composing) {
          // Return saves like the confirm button and closes the window: this input ends here.
          fuzz::check(e.find("InputFWin")->local_position().y == -2500, "Return left the speech window open");
          const std::string saved = editor::Movie::of(e).back().text.value_or("<absent>");
          fuzz::check(saved == shown, "Return saved " + escaped(saved) + " while the window showed " + escaped(shown));
          return 0;
        }
        break;
      }
    }
    check_field(*a, "op " + std::to_string(op) + " with " + escaped(piece));
  }

  // The save path: the newest frame takes the window's text, with what was still being composed
  // (a press on the button keeps it, as typed).
  std::string shown = mirror(*a);
  // A composition committed over the selected line takes its place, as typing does.
  const std::string under = field(*a).selected_all ? "" : shown;
  if (auto with = characters(under + field(*a).composing); with && !field(*a).composing.empty()) shown = first(*with, kLimit);
  run(*a, "click InputFWin/YesBt1");
  a->step();
  fuzz::check(!editor::Movie::of(e).empty(), "the timeline lost its frames");
  const std::string saved = editor::Movie::of(e).back().text.value_or("<absent>");
  fuzz::check(saved == shown, "saved " + escaped(saved) + " while the window showed " + escaped(shown));
  auto chars = characters(saved);
  fuzz::check(chars && chars->size() <= std::size_t(kLimit), "saved speech " + escaped(saved) + " breaks the limit");
  return 0;
}
