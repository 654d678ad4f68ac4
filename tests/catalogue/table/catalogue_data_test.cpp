// Checks the shipped catalogue file against the catalogue's documented rules and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue_test_support.h"

namespace vantorel::catalogue {
namespace {

using testing::real_catalogue;

// Both ends are included, so {119, 119} is a single row and {8, 14} is seven.
struct Span {
  int first, last;
};

// An empty list matches no row. The x-shift rules use an empty list for the whole class, so their
// test has to check for that before calling this.
bool in_spans(int row, const std::vector<Span>& spans) {
  for (const Span& s : spans)
    if (row >= s.first && row <= s.last) return true;
  return false;
}

// An absent on/off value counts as listed, because an empty optional compares unequal to "Off".
// That makes 467 absent plus 16 "On", 483 listed rows, which is also the sum of the listed counts
// per class and per kind.
bool listed(const CatalogueRow& r) { return r.video_onoff != "Off"; }

// Shares the loaded catalogue among the tests. row(n) goes through at(), so a number outside the
// table throws instead of reading past the end.
class RealCatalogue : public ::testing::Test {
 protected:
  const std::vector<CatalogueRow>& rows = real_catalogue().rows;
  const CatalogueRow& row(int n) const { return rows.at(static_cast<std::size_t>(n)); }
};

// The other tests use a clip number as an index, which works only while each row's own number
// equals its place. The size is asserted first so that the loop stays in range.
TEST_F(RealCatalogue, HasEveryRowInClipNumberOrder) {
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRowCount));
  for (int n = 0; n < kRowCount; ++n) EXPECT_EQ(row(n).row, n);
}

TEST_F(RealCatalogue, RowsAndListedRowsPerDistanceClass) {
  struct Count {
    int rows, listed;
  };
  const std::map<std::string, Count> expected = {
      {"Long", {300, 144}}, {"Short", {220, 206}},  {"Text", {89, 89}},
      {"Other", {44, 44}},  {"LongShort", {8, 0}},
  };
  std::map<std::string, Count> actual;
  for (const CatalogueRow& r : rows) {
    // The value is dereferenced on the next line, so an absent one has to end the test here.
    ASSERT_TRUE(r.video_range) << "row " << r.row;
    Count& c = actual[*r.video_range];
    ++c.rows;
    if (listed(r)) ++c.listed;
  }
  // Catches a class that is in the file but not in the table, which the loop over the expected
  // classes would never visit. A missing class shows there as a count of zero.
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [cls, want] : expected) {
    SCOPED_TRACE(cls);
    EXPECT_EQ(actual[cls].rows, want.rows);
    EXPECT_EQ(actual[cls].listed, want.listed);
  }
}

// Counts the same rows as the class test, split by kind. Both tables add up to 661 rows and 483
// listed ones, so a row that changes kind has to be moved from one entry to another here.
TEST_F(RealCatalogue, RowsAndListedRowsPerKind) {
  struct Count {
    int rows, listed;
  };
  const std::map<std::string, Count> expected = {
      {"Combat", {153, 137}}, {"Weapon", {98, 97}},  {"Hit", {64, 0}},
      {"Move", {56, 38}},     {"Lines", {46, 46}},   {"Text", {42, 42}},
      {"Show", {41, 30}},     {"Beam", {32, 31}},    {"Avo", {31, 1}},
      {"Defense", {29, 1}},   {"Face", {29, 29}},    {"Damage", {10, 3}},
      {"Move-Map", {9, 9}},   {"Combo", {7, 6}},     {"Magic", {6, 6}},
      {"End", {3, 3}},        {"Bomb", {3, 3}},      {"Defense-Beam", {1, 0}},
      {"Input_Text", {1, 1}},
  };
  std::map<std::string, Count> actual;
  for (const CatalogueRow& r : rows) {
    ASSERT_TRUE(r.video_acttype) << "row " << r.row;
    Count& c = actual[*r.video_acttype];
    ++c.rows;
    if (listed(r)) ++c.listed;
  }
  // As with the classes, the sizes are compared first so that a new or misspelt kind in the file
  // is noticed.
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [kind, want] : expected) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(actual[kind].rows, want.rows);
    EXPECT_EQ(actual[kind].listed, want.listed);
  }
}

TEST_F(RealCatalogue, SingleRowKindsAndTheOneListedDefenceAndAvoid) {
  // The add rules name these rows directly, so they must sit exactly here.
  const std::map<std::string, std::vector<int>> listed_rows_of_kind = {
      {"Avo", {16}}, {"Defense", {6}}, {"Input_Text", {409}}};
  for (const auto& [kind, want] : listed_rows_of_kind) {
    // Collected in table order and compared as a whole, so a second listed row of the kind fails
    // just as a moved one does.
    std::vector<int> got;
    for (const CatalogueRow& r : rows)
      if (r.video_acttype == kind && listed(r)) got.push_back(r.row);
    EXPECT_EQ(got, want) << kind;
  }
  EXPECT_EQ(row(23).video_acttype, "Defense-Beam");
  EXPECT_EQ(row(16).video_name_En, "Avoidance");
  EXPECT_EQ(row(6).video_name_En, "Defense");
}

// Keeps "Off", "On" and absent apart, and any other text is a failure. The three totals add up to
// the whole table: 178 + 16 + 467 = 661.
TEST_F(RealCatalogue, OnOffValues) {
  int off = 0, on = 0, absent = 0;
  for (const CatalogueRow& r : rows) {
    if (!r.video_onoff)
      ++absent;
    else if (*r.video_onoff == "Off")
      ++off;
    else if (*r.video_onoff == "On")
      ++on;
    else
      ADD_FAILURE() << "row " << r.row << " on/off '" << *r.video_onoff << "'";
  }
  EXPECT_EQ(off, 178);
  EXPECT_EQ(on, 16);
  EXPECT_EQ(absent, 467);
}

TEST_F(RealCatalogue, UnreachableRowsAreOff) {
  const std::vector<Span> unreachable = {{8, 14},    {17, 23},   {119, 119}, {121, 121},
                                         {128, 130}, {280, 280}, {283, 285}, {290, 294}};
  int count = 0;
  for (const CatalogueRow& r : rows) {
    if (!in_spans(r.row, unreachable)) continue;
    ++count;
    EXPECT_EQ(r.video_onoff, "Off") << "row " << r.row;
  }
  // The spans hold 7 + 7 + 1 + 1 + 3 + 1 + 3 + 5 = 28 rows. Without this count the loop would also
  // pass if some of them were not found.
  EXPECT_EQ(count, 28);
}

TEST_F(RealCatalogue, ApproachMovesAreNeverListed) {
  for (const CatalogueRow& r : rows)
    if (r.video_range == "LongShort") {
      EXPECT_EQ(r.video_onoff, "Off") << "row " << r.row;
      EXPECT_EQ(r.video_acttype, "Move") << "row " << r.row;
    }
}

// The x-shift rule table: exceptions first, then the per-class default.
struct XShiftRule {
  const char* cls;
  std::vector<Span> rows;  // empty: every row of the class
  // Shifts expected in video_My_x and video_Tgt_x, in that order.
  int actor, target;
};

// Order matters, because the first matching rule wins. The "Long" rule with no rows matches the
// whole class, so it has to stay below the "Long" exceptions or they would never be reached.
const std::vector<XShiftRule>& x_shift_rules() {
  static const std::vector<XShiftRule> rules = {
      {"Long", {{9, 14}, {17, 23}, {128, 130}}, 0, 0},
      {"Long", {{572, 572}}, +2, -2},
      {"Long", {}, -3, +3},
      {"LongShort", {}, +2, -2},
      {"Short", {{650, 654}}, -3, +3},
      {"Short", {{283, 283}}, 0, +1},
      {"Short", {{280, 280}, {284, 285}}, +1, 0},
  };
  return rules;
}

// A rule is skipped for rows of another class, so an exception row with the wrong class would
// silently lose its rule. Rules without rows have nothing to check here.
TEST_F(RealCatalogue, ExceptionRowsHaveTheClassTheirRuleNames) {
  for (const XShiftRule& rule : x_shift_rules())
    for (const Span& s : rule.rows)
      for (int n = s.first; n <= s.last; ++n) EXPECT_EQ(row(n).video_range, rule.cls) << "row " << n;
}

// Row 572 is "Long" but outside the first rule's spans, so it takes the second rule and must have
// +2 and -2. Row 0 falls through to the class default, -3 and +3.
TEST_F(RealCatalogue, HorizontalShiftsFollowTheRuleTable) {
  for (const CatalogueRow& r : rows) {
    int actor = 0, target = 0;  // "Short", "Other" and "Text" rows not named below
    for (const XShiftRule& rule : x_shift_rules()) {
      if (r.video_range != rule.cls) continue;
      // An empty list skips the span check, which is how a class default matches every row of its
      // class.
      if (!rule.rows.empty() && !in_spans(r.row, rule.rows)) continue;
      actor = rule.actor;
      target = rule.target;
      // Stops at the first match so that a class default further down cannot overwrite an
      // exception.
      break;
    }
    EXPECT_EQ(r.video_My_x, actor) << "row " << r.row;
    EXPECT_EQ(r.video_Tgt_x, target) << "row " << r.row;
  }
}

// A row missing from a map is expected to be 0 on that side. Row 285 must have -1 for the actor
// and 0 for the target, row 283 the reverse with 0 and +1.
TEST_F(RealCatalogue, VerticalShiftsAreZeroExceptTheListedRows) {
  const std::map<int, int> actor_y = {{285, -1}, {287, -1}, {292, -1},
                                      {284, +1}, {286, +1}, {291, +1}};
  const std::map<int, int> target_y = {{283, +1}, {290, +1}};
  for (const CatalogueRow& r : rows) {
    const auto a = actor_y.find(r.row);
    const auto t = target_y.find(r.row);
    EXPECT_EQ(r.video_My_y, a == actor_y.end() ? 0 : a->second) << "row " << r.row;
    EXPECT_EQ(r.video_Tgt_y, t == target_y.end() ? 0 : t->second) << "row " << r.row;
  }
}

TEST_F(RealCatalogue, PositionMoveCodes) {
  for (const CatalogueRow& r : rows) {
    // Starts empty, so a row outside 280 to 342 must have no code at all. Rows 295 to 342 must
    // have one that is present but is the empty string.
    std::optional<std::string> want;
    if (r.row == 280) want = "My_Fwd_1";
    else if (r.row == 281) want = "My_Stop_x0y0";
    else if (r.row == 282) want = "My_Stop_Long";
    else if (r.row >= 283 && r.row <= 294) want = "x";
    else if (r.row >= 295 && r.row <= 342) want = "";
    // optional comparison keeps absent and "" apart
    EXPECT_EQ(r.video_posmov, want) << "row " << r.row;
  }
}

// Row 288 shows the tables together: it is in lcy_big, inside the span 286 to 289 for an x
// distance of 4, and in y_dist_1 for a y distance of 1.
TEST_F(RealCatalogue, AnnotationFlagsAndDistances) {
  const std::set<int> lcy_big = {285, 288, 292, 294};
  const std::vector<Span> x_dist_4 = {
      {0, 7},     {15, 16},   {24, 32},   {39, 43},   {47, 49},   {53, 67},   {116, 118},
      {122, 127}, {131, 133}, {143, 145}, {152, 158}, {162, 170}, {255, 262}, {264, 265},
      {267, 268}, {270, 271}, {273, 274}, {276, 277}, {286, 289}, {293, 342}};
  const std::set<int> x_dist_1 = {280, 284, 285};
  const std::set<int> y_dist_1 = {284, 285, 288, 289, 291, 292, 293, 294};
  for (const CatalogueRow& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    EXPECT_FALSE(r.video_LcX_Big);
    EXPECT_EQ(r.video_LcY_Big, lcy_big.count(r.row) == 1);
    // The set for 1 is looked up before the spans for 4, and a row in neither must have 0.
    const int x_dist = x_dist_1.count(r.row) ? 1 : in_spans(r.row, x_dist_4) ? 4 : 0;
    EXPECT_EQ(r.video_X_dist, x_dist);
    EXPECT_EQ(r.video_Y_dist, y_dist_1.count(r.row) ? 1 : 0);
  }
}

TEST_F(RealCatalogue, FirstLastAndCursorRows) {
  const CatalogueRow& first = row(0);
  EXPECT_EQ(first.video_range, "Long");
  EXPECT_EQ(first.video_acttype, "Combo");
  // Absent, not "On": this row is listed only because a missing value counts as listed.
  EXPECT_EQ(first.video_onoff, std::nullopt);
  EXPECT_EQ(first.video_name_En, "Combo1");
  EXPECT_EQ(first.video_name, "連続打撃コンボ");
  EXPECT_EQ(first.video_filename, "s0001");
  EXPECT_EQ(first.video_My_x, -3);
  EXPECT_EQ(first.video_Tgt_x, +3);

  // Rows count from 0, so the last of the 661 is 660.
  const CatalogueRow& last = row(660);
  EXPECT_EQ(last.video_range, "Short");
  EXPECT_EQ(last.video_acttype, "Weapon");
  EXPECT_EQ(last.video_name_En, "Tub_drop");
  EXPECT_EQ(last.video_name, "たらい-落とす");
  EXPECT_EQ(last.video_filename, "s0544");
  EXPECT_EQ(last.video_My_x, 0);
  EXPECT_EQ(last.video_My_y, 0);
  EXPECT_EQ(last.video_Tgt_x, 0);
  EXPECT_EQ(last.video_Tgt_y, 0);

  const CatalogueRow& cursor = row(325);
  EXPECT_EQ(cursor.video_range, "Long");
  EXPECT_EQ(cursor.video_acttype, "Avo");
  EXPECT_EQ(cursor.video_onoff, "Off");
  EXPECT_EQ(cursor.video_filename, "s0127b-Avo");
  // Wrapped in an optional to say that the value is present and empty, which differs from the
  // absent code of most other rows.
  EXPECT_EQ(cursor.video_posmov, std::optional<std::string>(""));
}

// A video name does not identify a row: these two have the same one, yet only row 15 is listed.
TEST_F(RealCatalogue, RowsThirteenAndFifteenShareAVideo) {
  EXPECT_EQ(row(13).video_filename, "s0016");
  EXPECT_EQ(row(15).video_filename, "s0016");
  EXPECT_EQ(row(13).video_onoff, "Off");
  EXPECT_TRUE(listed(row(15)));
}

TEST_F(RealCatalogue, NamesInBothLanguages) {
  EXPECT_EQ(row(213).video_name, "テキスト ありがとう");
  EXPECT_EQ(row(213).video_name_En, "Thank you");
  // Ideographic spaces are part of the name and must survive loading untouched; row 42 has
  // an ordinary space in the same position, so neither kind may be normalised.
  EXPECT_EQ(row(21).video_name, "隠れる\u3000穴\u3000爆発");
  EXPECT_EQ(row(42).video_name, "近代武器 サブマシンガン");
  // Counts rows, not characters: row 21 has two such spaces and adds one.
  int with_ideographic_space = 0;
  for (const CatalogueRow& r : rows)
    if (r.video_name && r.video_name->find("\u3000") != std::string::npos) ++with_ideographic_space;
  EXPECT_EQ(with_ideographic_space, 16);
}

TEST_F(RealCatalogue, OnlyTheUnusedRowsHaveAnEmptyEnglishName) {
  // These 14 rows are all among the unreachable ones, so none of them is listed.
  const std::vector<Span> empty_en = {{8, 14}, {17, 23}};
  for (const CatalogueRow& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    ASSERT_TRUE(r.video_name_En);  // present on every row, even where empty
    EXPECT_EQ(r.video_name_En->empty(), in_spans(r.row, empty_en));
    ASSERT_TRUE(r.video_name);
    EXPECT_FALSE(r.video_name->empty());
  }
}

// "s" + digits + optional lower-case letter + optional follow-up suffix.
struct FileName {
  // Kept as text because the length is checked later: "s0023" has four digits and "s43-Hit" two,
  // which a number would not show.
  std::string digits;
  // Zero means that the name has no letter.
  char letter = 0;
  std::string suffix;
};

// Reads the name from left to right. "s0010f-Hit" gives digits "0010", letter 'f' and suffix
// "-Hit". No leading 's', no digits or an unknown ending gives an empty result.
std::optional<FileName> parse_file_name(const std::string& name) {
  if (name.size() < 2 || name[0] != 's') return std::nullopt;
  FileName f;
  std::size_t i = 1;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') f.digits.push_back(name[i++]);
  if (f.digits.empty()) return std::nullopt;
  if (i < name.size() && name[i] >= 'a' && name[i] <= 'z') f.letter = name[i++];
  // Whatever is left must be a known suffix or nothing, so a second letter or an upper-case one
  // makes the whole name invalid.
  f.suffix = name.substr(i);
  if (!f.suffix.empty() && f.suffix != "-Hit" && f.suffix != "-Def" && f.suffix != "-Avo")
    return std::nullopt;
  return f;
}

TEST_F(RealCatalogue, FileNamesFollowTheVideoNumberPattern) {
  // The short number form only occurs on follow-up clips, and a letter alone only on rows 279
  // and 280.
  int max_number = 0;
  for (const CatalogueRow& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    ASSERT_TRUE(r.video_filename);
    const std::optional<FileName> f = parse_file_name(*r.video_filename);
    ASSERT_TRUE(f) << *r.video_filename;
    const bool follow_up = !f->suffix.empty();
    // Two to four digits are accepted only with a suffix: "s43-Hit" passes, while a plain "s43"
    // would fail the branch below.
    if (follow_up) {
      EXPECT_TRUE(f->digits.size() >= 2 && f->digits.size() <= 4) << *r.video_filename;
    } else {
      EXPECT_EQ(f->digits.size(), 4u) << *r.video_filename;
    }
    if (f->letter && !follow_up) {
      EXPECT_TRUE(r.row == 279 || r.row == 280);
    }
    // Leading zeros do not matter to stoi, so "0544" gives 544, the largest number expected at the
    // end.
    const int number = std::stoi(f->digits);
    EXPECT_GE(number, 1);
    max_number = std::max(max_number, number);
  }
  EXPECT_EQ(max_number, 544);
  EXPECT_EQ(row(279).video_filename, "s0257c");
  EXPECT_EQ(row(280).video_filename, "s0258a");
  // the listed variants, one of each form
  for (const char* name : {"s0023-Hit", "s43-Hit", "s133-Def", "s170-Avo", "s0010f-Hit",
                           "s0127b-Avo"}) {
    bool found = false;
    // Looks through the whole table because only the name is given. This makes sure each form of
    // name really occurs and is not just allowed by the parser.
    for (const CatalogueRow& r : rows) found = found || r.video_filename == name;
    EXPECT_TRUE(found) << name;
  }
}

// Row 5 and its three follow-ups share the number 0023 and differ only in the suffix. The
// follow-ups are "Off", so they are not listed themselves.
TEST_F(RealCatalogue, FollowUpsCarryTheirAttacksNumber) {
  EXPECT_EQ(row(5).video_filename, "s0023");
  EXPECT_EQ(row(5).video_name_En, "Weapon Sword");
  EXPECT_EQ(row(295).video_filename, "s0023-Avo");
  EXPECT_EQ(row(296).video_filename, "s0023-Def");
  EXPECT_EQ(row(297).video_filename, "s0023-Hit");
  for (int n : {295, 296, 297}) EXPECT_EQ(row(n).video_onoff, "Off") << "row " << n;
}

}  // namespace
}  // namespace vantorel::catalogue
