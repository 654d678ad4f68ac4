/*
 * Checks, cleans and decodes UTF-8, with one strict validity test behind all three functions. Raw
 * text goes through clean_utf8 first, so that code_points can then unpack each sequence by its
 * length alone. Stepping by utf8_length_at moves at least one byte even on a broken one, so loops
 * over text always end.
 */
#include "scene/backend/utf8_text.h"

#include <cstdint>

namespace vantorel::scene {
namespace {

// Not U+FFFD: the CJK fonts have no glyph for it, so it would draw as a missing-glyph box.
constexpr std::string_view kReplacement = "?";

// Length of a valid sequence at text[i], 0 when it is not valid (overlong, surrogate, too big).
std::size_t valid_length(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(text[i]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  std::uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which would read past the end when the text stops inside a
  // sequence.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point that needs each length, indexed by len: C0 80 unpacks to 0, below 0x80, so
  // it is refused.
  static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::size_t utf8_length_at(std::string_view text, std::size_t i) {
  const std::size_t n = valid_length(text, i);
  return n == 0 ? 1 : n;
}

std::u32string code_points(std::string_view clean) {
  std::u32string out;
  for (std::size_t i = 0; i < clean.size();) {
    const std::size_t len = utf8_length_at(clean, i);
    const auto b = [&](std::size_t k) { return char32_t(static_cast<std::uint8_t>(clean[i + k])); };
    char32_t c = b(0);
    if (len == 2) c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    else if (len == 3) c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    else if (len == 4) c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    out += c;
    i += len;
  }
  return out;
}

std::string clean_utf8(std::string_view text) {
  std::string out;
  // Enough for the whole result, as no step writes more bytes than it reads.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = valid_length(text, i);
    if (n == 0) {
      out += kReplacement;
      // Moves on by a single byte, so E3 81 cut off at the end gives two '?', and a valid
      // character after a bad byte is kept.
      ++i;
      continue;
    }
    const char c = text[i];
    if (n == 1) {
      if (c == '\r') {
        out += '\n';
        // Skips the '\n' of a pair; the step at the loop's end passes the '\r'.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else if (c == '\t') {
        out += ' ';
      } else if (c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) {
        out += c;
      }
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace vantorel::scene
