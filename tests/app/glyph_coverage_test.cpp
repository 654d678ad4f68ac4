// Every text the app can show has glyphs in the font the app draws with (SDL_ttf draws a box
// for a missing one and has no fallback font): the scene documents and templates, the label
// table and the info texts in both languages, the catalogue names, the texts written in the code,
// and what the loaded scenes really show in English and Japanese.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/backend/sdl_renderer.h"
#include "support/app_fixture.h"

namespace vantorel::testing {
namespace {

namespace fs = std::filesystem;

// A text to check, with its origin in words; the origin is used only in failure messages.
struct Shown {
  std::string where;
  std::string text;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the size checks in the tests below would notice.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every string under a "text" key, named by file and object path.
void document_texts(const nlohmann::json& j, const std::string& where, std::vector<Shown>& out) {
  if (j.is_array()) {
    for (const auto& v : j) document_texts(v, where, out);
  } else if (j.is_object()) {
    // Only an object with a string name lengthens the path: below "scenes/a.json", an object named
    // "Title" reports its texts as "scenes/a.json/Title". Unnamed objects and arrays pass on the
    // path they were given.
    const std::string here = j.contains("name") && j["name"].is_string() ? where + "/" + j["name"].get<std::string>() : where;
    for (const auto& [key, v] : j.items()) {
      // A "text" key that holds something other than a string is searched like any other value.
      if (key == "text" && v.is_string()) out.push_back({here, v.get<std::string>()});
      else document_texts(v, here, out);
    }
  }
}

// Appends one code point as one to four UTF-8 bytes, the first carrying the top bits and each
// later one six more. U+00E9 is below 0x800 and becomes C3 A9; U+30B9 is below 0x10000 and becomes
// E3 82 B9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The narrow string literals of a C++ source file with their escapes resolved. Comments,
// character literals and UTF-16/32 or wide literals (tables, never drawn) are passed over.
std::vector<std::pair<int, std::string>> string_literals(const std::string& src) {
  // Each entry is the line on which a literal opens, counted from 1, and its text.
  std::vector<std::pair<int, std::string>> out;
  int line = 1;
  auto is_ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    // Sees only the newlines the loop itself stops on; branches that jump over block comments and
    // raw strings count theirs separately.
    if (c == '\n') ++line;
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      // Steps back so that the loop's own increment lands on the newline and the line is counted.
      --i;
      continue;
    }
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      const std::size_t end = src.find("*/", i + 2);
      // An unclosed comment gives npos, the largest size_t, so the minimum ends the count at the
      // end of the source.
      for (std::size_t k = i; k < std::min(end, src.size()); ++k) line += src[k] == '\n';
      i = end == std::string::npos ? src.size() : end + 1;
      continue;
    }
    // A quote straight after a digit is a digit separator, as in 1'000, and must not open a
    // character literal, or the code up to the next quote would be swallowed.
    if (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(src[i - 1])))) {
      // Skipping the character after a backslash keeps an escaped quote from ending the literal
      // early.
      for (++i; i < src.size() && src[i] != '\''; ++i)
        if (src[i] == '\\') ++i;
      continue;
    }
    if (c != '"') continue;
    // The prefix before the quote: R, u8, u8R keep UTF-8; u, U, L make other literals.
    std::size_t p = i;
    while (p > 0 && is_ident(src[p - 1])) --p;
    const std::string prefix = src.substr(p, i - p);
    const bool raw = prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR";
    // Dropping the final R leaves the encoding: "u8R" gives "u8", "LR" gives "L", and a plain "R"
    // gives an empty string, which counts as narrow.
    const std::string enc = raw ? prefix.substr(0, prefix.size() - 1) : prefix;
    const bool narrow = enc != "u" && enc != "U" && enc != "L";
    std::string text;
    // Saved now because a raw string may move the line count on before the entry is stored.
    const int at = line;
    if (raw) {
      const std::size_t open = src.find('(', i);
      // The delimiter stands between the quote and the parenthesis. For R"x( the closing mark is
      // )x", so quotes and other parentheses in the body do not end it.
      const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
      const std::size_t end = src.find(close, open);
      text = src.substr(open + 1, end - open - 1);
      for (char k : text) line += k == '\n';
      // Leaves i on the closing quote, and the loop's increment moves past it.
      i = end + close.size() - 1;
    } else {
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] != '\\') {
          text += src[i];
          continue;
        }
        const char e = src[++i];
        // Reads at most max hex digits and leaves i on the last one used, so the enclosing loop
        // carries on with the character after the escape. For \x41 the value goes from 4 to 4 * 16
        // + 1 = 65, the letter A.
        auto hex_run = [&](std::size_t max) {
          std::uint32_t v = 0;
          std::size_t n = 0;
          while (n < max && i + 1 < src.size() && std::isxdigit(static_cast<unsigned char>(src[i + 1]))) {
            v = v * 16 + std::uint32_t(std::stoi(std::string(1, src[++i]), nullptr, 16));
            ++n;
          }
          return v;
        };
        switch (e) {
          case 'n': text += '\n'; break;
          case 't': text += '\t'; break;
          case 'r': text += '\r'; break;
          case 'x': text += char(hex_run(2)); break;
          case 'u': append_utf8(text, hex_run(4)); break;
          case 'U': append_utf8(text, hex_run(8)); break;
          // The first octal digit is already in e and up to two more follow: \101 runs through 1
          // and 8 to 65.
          case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            std::uint32_t v = std::uint32_t(e - '0');
            for (int n = 0; n < 2 && i + 1 < src.size() && src[i + 1] >= '0' && src[i + 1] <= '7'; ++n)
              v = v * 8 + std::uint32_t(src[++i] - '0');
            text += char(v);
            break;
          }
          default: text += e;  // \\ \" \' \? and the rest stand for themselves here
        }
      }
    }
    // Literals of the other encodings are read to their end as well, so that their contents are
    // not taken for code, and are dropped only here.
    if (narrow) out.emplace_back(at, text);
  }
  return out;
}

// Gives the number and the character itself, as in U+00E9 'é'; the number helps where the
// character cannot be seen.
std::string code_point_name(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
  std::string out = buf;
  out += " '";
  append_utf8(out, c);
  return out + "'";
}

class GlyphCoverage : public ::testing::Test {
 protected:
  // Fails once per text that has a code point the app's font cannot draw, naming both.
  void expect_drawable(AppFixture& app, const std::vector<Shown>& texts) {
    // The cast gives null for another kind of renderer. The assertion then leaves only this
    // function, not the test that called it.
    auto* renderer = dynamic_cast<scene::SdlRenderer*>(&app.app().backend().renderer());
    ASSERT_NE(renderer, nullptr) << "the app draws through SDL_ttf";
    for (const Shown& s : texts) {
      const std::u32string missing = renderer->missing_glyphs(s.text);
      if (missing.empty()) continue;
      std::string names;
      for (char32_t c : missing) names += (names.empty() ? "" : ", ") + code_point_name(c);
      ADD_FAILURE() << s.where << ": \"" << s.text << "\" has no glyph for " << names;
    }
  }
  static fs::path assets() { return VANTOREL_ASSET_DIR; }
};

TEST_F(GlyphCoverage, DocumentsTemplatesLabelTableAndInfoTexts) {
  AppFixture app;
  std::vector<Shown> texts;
  for (const char* dir : {"scenes", "resources"})
    for (const auto& entry : fs::recursive_directory_iterator(assets() / dir)) {
      if (entry.path().extension() != ".json") continue;
      const auto doc = nlohmann::json::parse(read_file(entry.path()));
      document_texts(doc, fs::relative(entry.path(), assets()).string(), texts);
    }
  // The count so far serves as the base for the label table's own minimum below. Such minimums
  // keep the test from passing because nothing was found to check.
  const std::size_t documents = texts.size();
  EXPECT_GT(documents, 50u) << "the documents' texts were found";
  const auto labels = nlohmann::json::parse(read_file(assets() / "text" / "labels.json"));
  for (const char* table : {"labels", "extra_labels"})
    for (const auto& row : labels.at(table)) {
      // The first two columns name the row; the next two hold the English and Japanese texts, and
      // a cell that is not a string is skipped.
      const std::string where = std::string("text/labels.json ") + table + " " + row[0].get<std::string>() + "/" +
                                row[1].get<std::string>();
      if (row[2].is_string()) texts.push_back({where + " (English)", row[2].get<std::string>()});
      if (row[3].is_string()) texts.push_back({where + " (Japanese)", row[3].get<std::string>()});
    }
  EXPECT_GT(texts.size(), documents + 100) << "both languages of the label table";
  for (const char* info : {"info_en.txt", "info_ja.txt"}) {
    texts.push_back({std::string("text/") + info, read_file(assets() / "text" / info)});
    // The size is in bytes, not characters.
    EXPECT_GT(texts.back().text.size(), 500u) << info;
  }
  expect_drawable(app, texts);
}

TEST_F(GlyphCoverage, EveryCatalogueNameInBothLanguages) {
  AppFixture app;
  std::vector<Shown> texts;
  for (const auto& row : app.app().catalogue().rows) {
    // Either name may be absent, so a row adds up to two texts.
    if (row.video_name) texts.push_back({"catalogue row " + std::to_string(row.row) + " (Japanese)", *row.video_name});
    if (row.video_name_En) texts.push_back({"catalogue row " + std::to_string(row.row) + " (English)", *row.video_name_En});
  }
  EXPECT_GT(texts.size(), 1300u);
  expect_drawable(app, texts);
}

// Notices, questions and house-ad texts live in the code: every narrow string literal of the
// program, log lines included (the log window shows them).
TEST_F(GlyphCoverage, TextsWrittenInTheCode) {
  AppFixture app;
  std::vector<Shown> texts;
  // The sources are looked for beside the asset directory, so the test needs the source tree.
  const fs::path root = assets().parent_path();
  bool saw_start = false;
  for (const char* dir : {"src", "app"})
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      for (const auto& [line, text] : string_literals(read_file(entry.path()))) {
        texts.push_back({fs::relative(entry.path(), root).string() + ":" + std::to_string(line), text});
        // Only src and app are scanned, so the literal in this test cannot satisfy its own check.
        saw_start = saw_start || text == "スタート";
      }
    }
  EXPECT_TRUE(saw_start) << "the start button's Japanese label, set in src/ui, was among the literals";
  expect_drawable(app, texts);
}

TEST(GlyphCoverageLexer, FindsTheLiteralsAPersonWouldRead) {
  // Holds one trap for each rule: quotes inside both kinds of comment, a quote as a character
  // literal, a raw string with quotes in it, a literal to be dropped and a digit separator. The
  // last string is found only if the separator did not open a character literal.
  const std::string src = "// \"not this\"\n"
                          "const char* a = \"one\\n\\x41\\u00e9\"; /* \"nor this\" */ char c = '\"';\n"
                          "auto b = R\"x(raw \"quoted\")x\" ; auto u = U\"\\u2715\"; int n = 1'000; auto s = u8\"\\U0001F600\";\n";
  const auto got = string_literals(src);
  const std::vector<std::pair<int, std::string>> expected{
      {2, "one\nA\xC3\xA9"}, {3, "raw \"quoted\""}, {3, "\xF0\x9F\x98\x80"}};
  EXPECT_EQ(got, expected);
}

// What the scenes really show, labels applied, in both languages: the title, the editor with a
// frame, and the player.
TEST_F(GlyphCoverage, WhatTheScenesShowOnTheWayToAMovie) {
  for (const char* lang : {"en", "ja"}) {
    SCOPED_TRACE(lang);
    AppFixture::Config config;
    config.lang = lang;
    AppFixture app(config);
    std::vector<Shown> texts;
    // Collects the texts of the scene now loaded, after a few frames for the change to take
    // effect. A wrong scene name ends only this lambda, though the test is still marked as failed.
    auto collect = [&](const std::string& scene) {
      app.step(3);
      const nlohmann::json state = app.dump();
      ASSERT_EQ(state["scene"], scene);
      std::size_t before = texts.size();
      for (const auto& o : state["objects"])
        if (o.contains("text") && o["text"].is_string())
          texts.push_back({scene + " (" + lang + ") " + o["path"].get<std::string>(), o["text"].get<std::string>()});
      EXPECT_GT(texts.size(), before) << scene;
    };
    collect("Title");
    app.press("StartBut");
    collect("SelectMovie");
    // Gives the editor a frame, so that there is a movie for the play button to start.
    app.run("add 0 L");
    app.press("PlayButton");
    collect("PlayMovie");
    expect_drawable(app, texts);
  }
}

}  // namespace
}  // namespace vantorel::testing
