/*
 * Turns the clip commands' number arguments into ints: parse_range cuts the text at its first
 * dash, has parse_int read each side whole, and checks the result against the catalogue size. Both
 * can change their outputs and still return false, so use those only after true.
 */
#include "row_range.h"

#include <charconv>

#include "catalogue/table/catalogue_table.h"

namespace vantorel::tools {

bool parse_int(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parse_range(const std::string& s, int& a, int& b) {
  auto dash = s.find('-');
  if (dash == std::string::npos) {
    if (!parse_int(s, a)) return false;
    b = a;
  } else if (!parse_int(s.substr(0, dash), a) || !parse_int(s.substr(dash + 1), b)) {
    return false;
  }
  return a >= 0 && b < catalogue::kRowCount && a <= b;
}

}  // namespace vantorel::tools
