/*
 * Turns the tab-separated catalogue file into rows, all or nothing. load_catalogue checks the
 * header, then hands each data line to parse_row, which splits it into cells and sends every cell
 * to the parser for its type. Each helper returns false and words the trouble in `problem`;
 * load_catalogue alone adds the path and line number. Rows collect in a local table that replaces
 * the caller's only after the last check, so a failed load leaves the caller's table as it was.
 * parse_vocabulary gives rows built in code the same parsed kind, distance and listing.
 */
#include "catalogue/table/catalogue_table.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>

namespace vantorel::catalogue {
namespace {

// Header names double as the column order; a file written for another layout fails on its
// first line instead of loading shifted columns.
constexpr std::string_view kColumns[] = {
    "row",         "video_range",   "video_name",    "video_name_En", "video_filename",
    "video_acttype", "video_onoff", "video_posmov",  "video_My_x",    "video_My_y",
    "video_Tgt_x", "video_Tgt_y",   "video_LcX_Big", "video_LcY_Big", "video_X_dist",
    "video_Y_dist", "action",       "size",          "height",        "phase"};
// Follows the array, but parse_row addresses cells by fixed index, so a column inserted in the
// middle means shifting those indexes too.
constexpr std::size_t kColumnCount = std::size(kColumns);

// A lone \N is "no value"; it cannot collide with text because a literal backslash is doubled.
constexpr std::string_view kAbsent = "\\N";

// Keeps empty cells: n tabs always give n + 1 cells, so an empty line gives one empty cell. The
// cells are views into `line` and hold only while its buffer is unchanged.
std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Undoes the file's escapes, for example the four characters a\tb become three with a real tab. \N
// counts as absent only when it is the whole cell; inside longer text it is an unknown escape. The
// text is built aside, so `out` keeps its old value on failure.
bool parse_text(std::string_view cell, std::optional<std::string>& out, std::string& problem) {
  if (cell == kAbsent) {
    out.reset();
    return true;
  }
  std::string text;
  text.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      text.push_back(cell[i]);
      continue;
    }
    if (i + 1 == cell.size()) {
      problem = "text ends in a lone backslash";
      return false;
    }
    // The increment steps onto the escaped character and the loop's own increment then passes it,
    // so the second half of a doubled backslash never starts a new escape.
    switch (cell[++i]) {
      case '\\': text.push_back('\\'); break;
      case 't': text.push_back('\t'); break;
      case 'n': text.push_back('\n'); break;
      case 'r': text.push_back('\r'); break;
      default:
        problem = "unknown escape \\" + std::string(1, cell[i]) + " in text";
        return false;
    }
  }
  out = std::move(text);
  return true;
}

// Accepts a whole decimal cell within min..max, both ends included. from_chars takes a minus sign
// but no plus sign or leading space, so "+5" and " 5" are refused.
bool parse_int(std::string_view cell, long min, long max, long& out, std::string& problem) {
  long value = 0;
  const char* end = cell.data() + cell.size();
  const auto [ptr, ec] = std::from_chars(cell.data(), end, value);
  // An overflowing number is still consumed to its end, so it passes this test and is reported as
  // out of range below. "12x" stops at the x and is reported here.
  if (cell.empty() || ec == std::errc::invalid_argument || ptr != end) {
    problem = "not a number: '" + std::string(cell) + "'";
    return false;
  }
  // The overflow code must be tested as well as the bounds: from_chars leaves `value` at 0 on
  // overflow, which could lie inside the range.
  if (ec == std::errc::result_out_of_range || value < min || value > max) {
    problem = "number out of range " + std::to_string(min) + ".." + std::to_string(max) + ": " +
              std::string(cell);
    return false;
  }
  out = value;
  return true;
}

// Parses into a long first, so 200 is refused as outside -128..127 instead of wrapping to -56 in
// the cast.
bool parse_int8(std::string_view cell, std::int8_t& out, std::string& problem) {
  long value = 0;
  if (!parse_int(cell, std::numeric_limits<std::int8_t>::min(),
                 std::numeric_limits<std::int8_t>::max(), value, problem))
    return false;
  out = static_cast<std::int8_t>(value);
  return true;
}

bool parse_flag(std::string_view cell, bool& out, std::string& problem) {
  if (cell == "0" || cell == "1") {
    out = cell == "1";
    return true;
  }
  problem = "not a flag (0 or 1): '" + std::string(cell) + "'";
  return false;
}

// One cell of a closed vocabulary: "unknown <what> '<cell>'" for any name outside it.
template <class Enum>
bool parse_named(std::string_view cell, const char* what, std::optional<Enum> (*named)(std::string_view), Enum& out,
                 std::string& problem) {
  const std::optional<Enum> value = named(cell);
  if (!value) {
    problem = std::string("unknown ") + what + " '" + std::string(cell) + "'";
    return false;
  }
  out = *value;
  return true;
}

// Fills `row` as it goes, so after a failure it may be half written and the caller must discard
// it.
bool parse_row(std::string_view line, int expected_row, CatalogueRow& row, std::string& problem) {
  const auto cells = split_tabs(line);
  if (cells.size() != kColumnCount) {
    problem = "expected " + std::to_string(kColumnCount) + " columns, found " +
              std::to_string(cells.size());
    return false;
  }
  long number = 0;
  if (!parse_int(cells[0], 0, kRowCount - 1, number, problem)) return false;
  // The number must equal the count of rows already loaded, which makes a row's position in the
  // table its clip number. A duplicate or a gap fails here: after rows 0 to 4, only 5 is accepted.
  if (number != expected_row) {
    problem = "row " + std::to_string(number) + " out of order, expected row " +
              std::to_string(expected_row);
    return false;
  }
  row.row = static_cast<int>(number);

  // In the order of columns 1 to 7; the loop pairs them by position, so both orders must change
  // together.
  std::optional<std::string>* texts[] = {&row.video_range,    &row.video_name,
                                         &row.video_name_En,  &row.video_filename,
                                         &row.video_acttype,  &row.video_onoff,
                                         &row.video_posmov};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    if (!parse_text(cells[1 + i], *texts[i], problem)) {
      problem = std::string(kColumns[1 + i]) + ": " + problem;
      return false;
    }
  }
  // An absent cell and an unknown name both end as nullopt. The message quotes the raw cell, so an
  // absent one shows as \N.
  const auto distance = row.video_range ? distance_class_named(*row.video_range) : std::nullopt;
  if (!distance) {
    problem = "unknown distance class '" + std::string(cells[1]) + "'";
    return false;
  }
  row.distance = *distance;
  const auto kind = row.video_acttype ? kind_named(*row.video_acttype) : std::nullopt;
  if (!kind) {
    problem = "unknown kind '" + std::string(cells[5]) + "'";
    return false;
  }
  row.kind = *kind;
  // Without a file name the row has no video, and a movie holding it would wait for it forever.
  if (!row.video_filename || row.video_filename->empty()) {
    problem = std::string("video_filename: ") + (row.video_filename ? "empty" : "absent") +
              "; every row needs the file name of its video";
    return false;
  }
  // Only an absent cell means Unmarked. A present but empty cell goes to listing_named, which has
  // no value for "", and so fails the row.
  const auto listing = row.video_onoff ? listing_named(*row.video_onoff) : Listing::Unmarked;
  if (!listing) {
    problem = "unknown on/off value '" + std::string(cells[6]) + "'";
    return false;
  }
  row.listing = *listing;

  // Columns 8 to 11, paired by position like the texts above.
  std::int8_t* shifts[] = {&row.video_My_x, &row.video_My_y, &row.video_Tgt_x, &row.video_Tgt_y};
  for (std::size_t i = 0; i < std::size(shifts); ++i) {
    if (!parse_int8(cells[8 + i], *shifts[i], problem)) {
      problem = std::string(kColumns[8 + i]) + ": " + problem;
      return false;
    }
  }
  if (!parse_flag(cells[12], row.video_LcX_Big, problem) ||
      !parse_flag(cells[13], row.video_LcY_Big, problem) ||
      !parse_int8(cells[14], row.video_X_dist, problem) ||
      !parse_int8(cells[15], row.video_Y_dist, problem)) {
    return false;
  }
  return parse_named(cells[16], "action", action_named, row.action, problem) &&
         parse_named(cells[17], "size", size_named, row.size, problem) &&
         parse_named(cells[18], "height", height_named, row.height, problem) &&
         parse_named(cells[19], "phase", phase_named, row.phase, problem);
}

}  // namespace

// Looks up all three values before assigning any, which is what leaves the row untouched on
// failure. An absent range or kind fails, while an absent on/off text gives Unmarked. The file
// name is not checked here.
bool parse_vocabulary(CatalogueRow& row) {
  const auto distance = row.video_range ? distance_class_named(*row.video_range) : std::nullopt;
  const auto kind = row.video_acttype ? kind_named(*row.video_acttype) : std::nullopt;
  const auto listing = row.video_onoff ? listing_named(*row.video_onoff) : Listing::Unmarked;
  if (!distance || !kind || !listing) return false;
  row.distance = *distance;
  row.kind = *kind;
  row.listing = *listing;
  return true;
}

bool load_catalogue(const std::string& path, CatalogueTable& out, std::string& error) {
  // Binary mode keeps line endings as stored on every platform; the loop strips a trailing
  // carriage return itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ":0: cannot open the catalogue file";
    return false;
  }
  auto fail = [&](int line, const std::string& problem) {
    error = path + ":" + std::to_string(line) + ": " + problem;
    return false;
  };

  CatalogueTable table;
  table.rows.reserve(kRowCount);
  bool header_seen = false;
  int line_number = 0;
  std::string line;
  while (std::getline(in, line)) {
    // Counted before comments are skipped, so the number in an error matches the line in a text
    // editor.
    ++line_number;
    // Tolerate files that went through a CRLF checkout.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comments may stand anywhere, even before the header. Blank lines are not skipped: after the
    // header one fails as a row with 1 column instead of 20.
    if (!line.empty() && line.front() == '#') continue;
    if (!header_seen) {
      const auto names = split_tabs(line);
      // The four-iterator form of std::equal also compares lengths, so a missing or additional
      // column name fails too.
      if (!std::equal(names.begin(), names.end(), std::begin(kColumns), std::end(kColumns)))
        return fail(line_number, "header line does not name the catalogue columns in order");
      header_seen = true;
      continue;
    }
    // Tested before parsing, so a 662nd data line is reported as extra, not as a row number out of
    // range.
    if (table.rows.size() == static_cast<std::size_t>(kRowCount))
      return fail(line_number, "extra line after row " + std::to_string(kRowCount - 1));
    CatalogueRow row;
    std::string problem;
    if (!parse_row(line, static_cast<int>(table.rows.size()), row, problem))
      return fail(line_number, problem);
    table.rows.push_back(std::move(row));
  }
  if (!header_seen) return fail(line_number, "no header line");
  // Extra rows have already failed inside the loop, so only a file that ends early gets here.
  if (table.rows.size() != static_cast<std::size_t>(kRowCount))
    return fail(line_number, "expected " + std::to_string(kRowCount) + " rows, found " +
                                 std::to_string(table.rows.size()));
  out = std::move(table);
  return true;
}

std::string catalogue_path(const std::string& asset_dir) {
  return asset_dir + "/catalogue/catalogue.tsv";
}

}  // namespace vantorel::catalogue
