// Words: fitting a plan's words into lines once per stream, and showing them.
#include <string>
#include <vector>

#include "media/synth/synth_draw_parts.h"

namespace vantorel::media::synth::drawing {
namespace {

// Splits UTF-8 text into characters (for wrapping Japanese) or words.
std::vector<std::string> pieces(const std::string& s, bool words) {
  std::vector<std::string> out;
  if (words) {
    std::size_t i = 0;
    // Two spaces in a row yield an empty piece, so joining the pieces with single spaces brings
    // the double space back.
    while (i < s.size()) {
      std::size_t j = s.find(' ', i);
      if (j == std::string::npos) j = s.size();
      out.push_back(s.substr(i, j - i));
      i = j + 1;
    }
    return out;
  }
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The first byte tells how long the character is: "あ" starts with 0xE3 and takes 3 bytes. This
    // expects valid UTF-8.
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string ch = s.substr(i, n);
    // Closing marks never start a line: they stay with the character before them.
    static const std::string closing = "。、！？」』）…ー!?";
    if (!out.empty() && closing.find(ch) != std::string::npos) out.back() += ch;
    else out.push_back(ch);
    i += n;
  }
  return out;
}

// Measures at the font size currently set on cr, so set the size first. The advance also counts
// trailing spaces.
double text_width(cairo_t* cr, const std::string& s) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

}  // namespace

void fit_text(cairo_t* cr, const Plan& p, TextLayout& out) {
  out = TextLayout{};
  // Set before the early return, so empty words also count as fitted.
  out.ready = true;
  std::string words = p.text;
  if (words.empty()) return;
  double max_w = 1000, start = 150, min = 56;
  std::size_t max_lines = 2;
  if (p.layout == Layout::Lines) max_w = 860, start = 120;
  if (p.layout == Layout::TextCard && p.variant == 1) start = 190, max_w = 460;
  // Story cards share the card with a picture.
  if (p.layout == Layout::TextCard && p.variant == 0) start = 64, max_w = 600, min = 40, max_lines = 3;
  if (p.layout == Layout::End) start = 120;
  const bool spaced = words.find(' ') != std::string::npos;
  // Shrinks by 8 until the lines fit. From 150 with a minimum of 56 the last size tried is 62, and
  // it is accepted even with too many lines.
  for (double size = start; size >= min; size -= 8) {
    cairo_set_font_size(cr, size);
    // Greedy wrap into lines no wider than max_w.
    std::vector<std::string> lines;
    std::string cur;
    for (const std::string& piece : pieces(words, spaced)) {
      std::string next = cur.empty() ? piece : cur + (spaced ? " " : "") + piece;
      // A piece wider than max_w still gets a line of its own; without the empty check a blank
      // line would come before it.
      if (!cur.empty() && text_width(cr, next) > max_w) {
        lines.push_back(cur);
        cur = piece;
      } else {
        cur = next;
      }
    }
    if (!cur.empty()) lines.push_back(cur);
    if (lines.size() <= max_lines || size - 8 < min) {
      out.size = size;
      out.lines = lines;
      // Widths run parallel to lines, and show_lines reads both by the same index.
      for (const auto& l : lines) out.widths.push_back(text_width(cr, l));
      break;
    }
  }
  if (!p.caption.empty()) {
    out.caption_size = 64;
    cairo_set_font_size(cr, out.caption_size);
    out.caption_width = text_width(cr, p.caption);
  }
}


void show_lines(cairo_t* cr, const TextLayout& text, double cx, double cy, double alpha, std::uint32_t colour) {
  // Also protects the unsigned size() - 1 below, which would wrap around at zero.
  if (text.lines.empty()) return;
  cairo_set_font_size(cr, text.size);
  const double lh = text.size * 1.25;
  // This is the first baseline. Two lines at size 100 sit at cy - 27.5 and cy + 97.5.
  double y0 = cy - lh * (text.lines.size() - 1) / 2 + text.size * 0.35;
  rgba(cr, colour, alpha);
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    cairo_move_to(cr, cx - text.widths[i] / 2, y0 + lh * i);
    cairo_show_text(cr, text.lines[i].c_str());
  }
}

}  // namespace vantorel::media::synth::drawing
