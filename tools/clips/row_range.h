#pragma once
// The number arguments the clip commands share.
#include <string>

namespace vantorel::tools {

// A whole decimal number, nothing before or after it.
bool parse_int(const std::string& s, int& out);
// "A-B" or "A": clip numbers within the catalogue, A <= B.
bool parse_range(const std::string& s, int& a, int& b);

}  // namespace vantorel::tools
