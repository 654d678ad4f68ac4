#include "scene/backend/text_layout.h"

#include <algorithm>
#include <string_view>

#include "scene/backend/utf8_text.h"

namespace vantorel::scene {
namespace {

int text_width(TTF_Font* font, std::string_view s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h) != 0) return 0;
  return w;
}

std::string_view trim_trailing_spaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Japanese and Chinese script, where a line may break between any two characters.
bool breaks_anywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks that never begin a line: closing brackets and punctuation, small kana, the long vowel.
bool no_line_start(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！ー〜～」』）］｝〕〉》】〙〗ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U"!),.:;?]}";
  return kMarks.find(c) != std::u32string_view::npos;
}

// Opening brackets, which stay with what follows.
bool no_line_end(char32_t c) {
  static constexpr std::u32string_view kMarks = U"「『（［｛〔〈《【〘〖([{";
  return kMarks.find(c) != std::u32string_view::npos;
}

// Byte offsets inside `para` where a line may end (and the next begin, after any spaces).
std::vector<std::size_t> break_points(std::string_view para) {
  std::vector<std::size_t> out;
  char32_t before_prev = U' ', prev = 0;
  for (std::size_t i = 0; i < para.size();) {
    const std::size_t len = utf8_length_at(para, i);
    const char32_t c = code_points(para.substr(i, len))[0];
    if (i > 0 && c != U' ') {
      bool can = false;
      if (prev == U' ') can = true;
      // Names written with '_' or '-' between their words ("weapon_Tank_hit") break after them.
      else if ((prev == U'_' || prev == U'-') && c != U'_' && c != U'-' && before_prev != U' ') can = true;
      else if ((breaks_anywhere(prev) || breaks_anywhere(c)) && !no_line_start(c) && !no_line_end(prev)) can = true;
      if (can) out.push_back(i);
    }
    before_prev = prev;
    prev = c;
    i += len;
  }
  return out;
}

struct Broken {
  std::vector<TextLayout::Line> lines;
  std::vector<bool> overlong;  // per line: one word wider than the wrap width
  int widest_word = 0;         // the widest such word
};

void break_paragraph(TTF_Font* font, std::string_view para, int wrap_width, Broken& out) {
  auto add = [&](std::string_view line, bool overlong) {
    const int w = text_width(font, line);
    out.lines.push_back({std::string(line), w});
    out.overlong.push_back(overlong);
    if (overlong) out.widest_word = std::max(out.widest_word, w);
  };
  if (wrap_width <= 0 || text_width(font, trim_trailing_spaces(para)) <= wrap_width) {
    add(wrap_width <= 0 ? para : trim_trailing_spaces(para), false);
    return;
  }
  std::vector<std::size_t> ends = break_points(para);
  ends.push_back(para.size());
  std::size_t start = 0;
  auto first_end = ends.begin();
  while (start < para.size()) {
    first_end = std::upper_bound(first_end, ends.end(), start);
    // The last break point whose line fits; the lines grow with each break point.
    auto lo = first_end, hi = ends.end();
    while (hi - lo > 1) {
      auto mid = lo + (hi - lo) / 2;
      if (text_width(font, trim_trailing_spaces(para.substr(start, *mid - start))) <= wrap_width) lo = mid;
      else hi = mid;
    }
    const std::string_view line = trim_trailing_spaces(para.substr(start, *lo - start));
    add(line, text_width(font, line) > wrap_width);
    start = *lo;
    while (start < para.size() && para[start] == ' ') ++start;
  }
}

Broken break_text(TTF_Font* font, std::string_view text, int wrap_width) {
  Broken out;
  while (true) {
    const std::size_t nl = text.find('\n');
    break_paragraph(font, text.substr(0, nl), wrap_width, out);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// `line` cut at a code point and ended with an ellipsis, as long as it fits `width`.
void ellipsize(TTF_Font* font, TextLayout::Line& line, int width) {
  const char32_t kEllipsis = 0x2026;
  const std::string mark = TTF_GlyphIsProvided32(font, kEllipsis) ? "\xE2\x80\xA6" : "...";
  std::vector<std::size_t> ends{0};
  for (std::size_t i = 0; i < line.text.size(); i += utf8_length_at(line.text, i))
    ends.push_back(i + utf8_length_at(line.text, i));
  // The longest prefix that fits together with the mark (the mark alone when none does).
  std::size_t lo = 0, hi = ends.size();
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    const std::string candidate = std::string(trim_trailing_spaces(std::string_view(line.text).substr(0, ends[mid]))) + mark;
    if (text_width(font, candidate) <= width) lo = mid;
    else hi = mid;
  }
  line.text = std::string(trim_trailing_spaces(std::string_view(line.text).substr(0, ends[lo]))) + mark;
  line.width = text_width(font, line.text);
}

}  // namespace

int TextLayout::min_px(int px) { return px <= 8 ? px : std::max(8, (3 * px + 2) / 5); }

TextLayout TextLayout::make(const Fonts& fonts, int px, const std::string& clean, const TextFit& fit) {
  TextLayout layout;
  TTF_Font* font = fonts(px);
  if (!font) return layout;
  Broken broken;
  const int floor_px = min_px(px);
  while (true) {
    broken = clean.empty() ? Broken{} : break_text(font, clean, fit.wrap_width);
    const bool too_many = fit.max_lines > 0 && int(broken.lines.size()) > fit.max_lines;
    if ((broken.widest_word == 0 && !too_many) || px <= floor_px) break;
    // A word too wide: straight to the size at which it fits; too many lines: a step smaller.
    int next = px - 1;
    if (broken.widest_word > 0) next = std::min(next, int(px * double(fit.wrap_width) / broken.widest_word));
    next = std::max(next, floor_px);
    TTF_Font* smaller = fonts(next);
    if (!smaller) break;
    font = smaller;
    px = next;
  }
  layout.px = px;
  layout.line_skip = TTF_FontLineSkip(font);
  if (fit.max_lines > 0 && int(broken.lines.size()) > fit.max_lines) {
    broken.lines.resize(std::size_t(fit.max_lines));
    broken.overlong.resize(std::size_t(fit.max_lines));
    broken.overlong.back() = true;  // the cut shows on the last line kept
  }
  for (std::size_t i = 0; i < broken.lines.size(); ++i)
    if (broken.overlong[i] && fit.wrap_width > 0) ellipsize(font, broken.lines[i], fit.wrap_width);
  layout.lines = std::move(broken.lines);
  for (const Line& line : layout.lines) layout.width = std::max(layout.width, line.width);
  layout.height = int(layout.lines.size()) * layout.line_skip;
  return layout;
}

}  // namespace vantorel::scene
