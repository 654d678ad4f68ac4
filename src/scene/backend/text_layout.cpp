#include "scene/backend/text_layout.h"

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

void break_paragraph(TTF_Font* font, std::string_view para, int wrap_width, std::vector<TextLayout::Line>& out) {
  if (wrap_width <= 0 || text_width(font, para) <= wrap_width) {
    out.push_back({std::string(para), text_width(font, para)});
    return;
  }
  std::string_view rest = para;
  while (!rest.empty()) {
    const std::string_view trimmed = trim_trailing_spaces(rest);
    const int whole = text_width(font, trimmed);
    if (whole <= wrap_width) {
      out.push_back({std::string(trimmed), whole});
      return;
    }
    std::vector<std::size_t> ends;  // byte offset after each code point
    for (std::size_t i = 0; i < rest.size(); i += utf8_length_at(rest, i))
      ends.push_back(i + utf8_length_at(rest, i));
    // Widest prefix that fits; at least one code point so that every line makes progress.
    std::size_t lo = 0, hi = ends.size() - 1;
    while (lo < hi) {
      const std::size_t mid = (lo + hi + 1) / 2;
      if (text_width(font, trim_trailing_spaces(rest.substr(0, ends[mid]))) <= wrap_width)
        lo = mid;
      else
        hi = mid - 1;
    }
    std::size_t cut = ends[lo], next = cut;
    if (cut < rest.size() && rest[cut] != ' ') {
      // Break after the last space when the prefix ends inside a word.
      const std::size_t space = rest.substr(0, cut).rfind(' ');
      if (space != std::string_view::npos && space > 0) cut = next = space;
    }
    const std::string_view line = trim_trailing_spaces(rest.substr(0, cut));
    out.push_back({std::string(line), text_width(font, line)});
    rest.remove_prefix(next);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
}

}  // namespace

TextLayout TextLayout::make(TTF_Font* font, const std::string& clean, int wrap_width) {
  TextLayout layout;
  layout.line_skip = TTF_FontLineSkip(font);
  if (clean.empty()) return layout;
  std::string_view rest = clean;
  while (true) {
    const std::size_t nl = rest.find('\n');
    break_paragraph(font, rest.substr(0, nl), wrap_width, layout.lines);
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  for (const Line& line : layout.lines)
    if (line.width > layout.width) layout.width = line.width;
  layout.height = int(layout.lines.size()) * layout.line_skip;
  return layout;
}

}  // namespace vantorel::scene
