#pragma once
// Line breaking done here rather than by SDL_ttf, so that measuring and drawing agree and each
// line can be aligned on its own.
#include <string>
#include <vector>

#include <SDL_ttf.h>

namespace vantorel::scene {

struct TextLayout {
  struct Line {
    std::string text;  // without the break; may be empty
    int width = 0;
  };
  std::vector<Line> lines;
  int width = 0;      // widest line
  int height = 0;     // lines * line_skip
  int line_skip = 0;

  // `clean` must have gone through clean_utf8. Breaks at '\n' and, when wrap_width > 0, before
  // a word or character that would pass wrap_width (Japanese breaks between any characters).
  static TextLayout make(TTF_Font* font, const std::string& clean, int wrap_width);
};

}  // namespace vantorel::scene
