#pragma once
// Line breaking done here rather than by SDL_ttf, so that measuring and drawing agree and each
// line can be aligned on its own.
#include <functional>
#include <string>
#include <vector>

#include <SDL_ttf.h>

namespace vantorel::scene {

// How a text has to fit its box.
struct TextFit {
  int wrap_width = 0;  // break lines before they pass this width; 0: only at '\n'
  int max_lines = 0;   // 0: any number
};

struct TextLayout {
  struct Line {
    std::string text;  // without the break; may be empty
    int width = 0;
  };
  std::vector<Line> lines;
  int width = 0;      // widest line
  int height = 0;     // lines * line_skip
  int line_skip = 0;
  int px = 0;         // the font size the lines are meant for (smaller than asked when shrunk)

  // The font of a size, or null.
  using Fonts = std::function<TTF_Font*(int px)>;

  // `clean` must have gone through clean_utf8. Breaks at '\n' and, with a wrap width, between
  // words: after spaces, '_' and '-', and between Japanese characters (except before closing
  // marks and small kana, and after opening brackets); never inside a word. When a word is wider
  // than the wrap width, or there are more lines than max_lines, the whole text is set smaller,
  // down to min_px(px); what still does not fit then ends in an ellipsis.
  static TextLayout make(const Fonts& fonts, int px, const std::string& clean, const TextFit& fit);
  // The smallest size a text of `px` shrinks to: smaller is no longer readable.
  static int min_px(int px);
};

}  // namespace vantorel::scene
