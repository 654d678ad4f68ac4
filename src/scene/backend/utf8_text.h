#pragma once
// Text from users and files may hold broken UTF-8 and control characters; SDL_ttf gets only
// well-formed text with '\n' as the one line break.
#include <string>
#include <string_view>

namespace vantorel::scene {

// Invalid bytes become '?', "\r\n" and '\r' become '\n', tabs become spaces, other control
// characters are dropped.
std::string clean_utf8(std::string_view text);

// Byte length of the well-formed code point starting at text[i] (1 for a lone byte).
std::size_t utf8_length_at(std::string_view text, std::size_t i);

// The code points of text that went through clean_utf8.
std::u32string code_points(std::string_view clean);

}  // namespace vantorel::scene
