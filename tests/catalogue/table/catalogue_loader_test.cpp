// Loader behaviour on broken files: each case damages one spot of a copy of the real file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_test_support.h"

namespace vantorel::catalogue {
namespace {

namespace fs = std::filesystem;

// Damages copies of the real catalogue in memory, writes them to a temporary folder and checks
// what load_catalogue makes of them. The fixture's SetUp fills lines_ from the real file; a test
// edits lines_ directly or through row_line and set_cell, and write() then turns the lines into
// the file that the loader reads. Rows are found by the number in their first cell, so a line
// number has to be looked up before an edit changes or removes that cell. The case table further
// down pairs each kind of damage with the line and the message the loader must report.
std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits at tabs and keeps empty cells, so that join(split(line)) gives the same line back. An
// empty line gives no cells at all.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
  // getline yields no cell after a final tab: "a\tb\t" comes out as "a" and "b". The empty third
  // cell is added here; without it, set_cell on a row that ends in an empty cell would drop a
  // column.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

std::string join(const std::vector<std::string>& cells) {
  std::string line;
  // The tab goes before each cell but the first, so n cells get n - 1 tabs and no trailing one
  // that would read as an extra column.
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line;
}

// Members are public so the damage lambdas of the case table can reach them.
class CatalogueLoader : public ::testing::Test {
 public:
  void SetUp() override {
    // The process id keeps parallel test processes apart and the test name keeps the tests of one
    // process apart. For a parameterised test the name holds a slash, as in
    // FailsWithFileLineAndProblem/bad_flag, so the path gains a level and needs
    // create_directories.
    dir_ = fs::temp_directory_path() /
           ("vantorel_catalogue_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run may still be here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    lines_ = read_lines(testing::real_catalogue_path());
    // The header comes on top of the rows, so a whole file has more than kRowCount lines. A fatal
    // failure in SetUp also keeps the test body from running on a missing or short file.
    ASSERT_GT(lines_.size(), static_cast<std::size_t>(kRowCount));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // 1-based line number of clip row n in the real file.
  int line_of_row(int n) const {
    // The tab belongs to the prefix: without it, looking for row 1 could also match row 10 or row
    // 100.
    const std::string prefix = std::to_string(n) + "\t";
    for (std::size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].rfind(prefix, 0) == 0) return static_cast<int>(i) + 1;
    ADD_FAILURE() << "row " << n << " not in the real file";
    return -1;
  }
  // The reference points into lines_, so it must not be kept across a push_back, pop_back or
  // clear.
  std::string& row_line(int n) { return lines_[static_cast<std::size_t>(line_of_row(n) - 1)]; }
  void set_cell(int n, std::size_t column, const std::string& value) {
    // The value goes into the file as it stands, without escaping, so callers write the file's own
    // spelling, such as a backslash and N for an absent cell. A column beyond the last one makes
    // at() throw.
    auto cells = split(row_line(n));
    cells.at(column) = value;
    row_line(n) = join(cells);
  }

  // Ends each line with a newline, the last one too; with lines_ empty the file exists but holds
  // no bytes. The stream closes on return, so the contents are on disk before the caller hands the
  // path to the loader.
  std::string write(const std::string& file_name) const {
    const std::string path = (dir_ / file_name).string();
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines_) out << line << '\n';
    return path;
  }

  fs::path dir_;
  std::vector<std::string> lines_;
};

// The baseline for the broken cases: the copy loads when nothing is damaged, so a failure there
// comes from the damage and not from reading and writing the lines.
TEST_F(CatalogueLoader, UnchangedCopyLoads) {
  CatalogueTable table;
  std::string error;
  ASSERT_TRUE(load_catalogue(write("copy.tsv"), table, error)) << error;
  EXPECT_EQ(table.rows.size(), static_cast<std::size_t>(kRowCount));
}

TEST_F(CatalogueLoader, DecodesEscapesAndKeepsAbsentApartFromEmpty) {
  // In a raw string \t stays two characters, a backslash and a t, which is what the file must hold
  // for the loader to decode.
  set_cell(0, 3, R"(tab\there back\\slash\nnext)");
  set_cell(0, 7, "");       // empty position-move code
  set_cell(1, 3, R"(\\N)");  // a literal backslash-N, not "absent"
  set_cell(2, 3, R"(\N)");
  CatalogueTable table;
  std::string error;
  ASSERT_TRUE(load_catalogue(write("escapes.tsv"), table, error)) << error;
  EXPECT_EQ(table.rows[0].video_name_En, "tab\there back\\slash\nnext");
  // Comparing with an optional that holds "" tells a present, empty cell from std::nullopt; a
  // value_or("") would let both pass.
  EXPECT_EQ(table.rows[0].video_posmov, std::optional<std::string>(""));
  EXPECT_EQ(table.rows[1].video_name_En, "\\N");
  EXPECT_EQ(table.rows[2].video_name_En, std::nullopt);
}

// Clip rows count from 0, so negative values cannot be mistaken for a row.
constexpr int kLastLine = -1;
constexpr int kHeaderLine = -2;

// One way to damage the file and the error it must give. The name becomes part of the GoogleTest
// name and of the file name, so it must be unique and made of letters, digits and underscores.
struct BrokenCase {
  const char* name;
  std::function<void(CatalogueLoader&)> damage;
  int row;  // clip row whose line the error names, or kLastLine / kHeaderLine
  const char* problem;
};

// Adds the case parameter to the fixture; being a CatalogueLoader, the running test can pass
// itself to the damage function.
class BrokenCatalogue : public CatalogueLoader,
                        public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCatalogue, FailsWithFileLineAndProblem) {
  const BrokenCase& c = GetParam();
  // Line numbers are looked up before the damage, which may move or remove lines.
  int line = c.row >= 0 ? line_of_row(c.row) : c.row == kHeaderLine ? line_of_row(0) - 1 : 0;
  c.damage(*this);
  // Counted after the damage, since these cases change the number of lines: too_few_rows expects
  // the error on the line that is last once one has been removed, extra_row on the line just
  // added.
  if (c.row == kLastLine) line = static_cast<int>(lines_.size());
  const std::string path = write(std::string(c.name) + ".tsv");

  CatalogueTable table;
  table.rows.resize(3);  // a failed load must leave the caller's table alone
  std::string error;
  EXPECT_FALSE(load_catalogue(path, table, error));
  EXPECT_EQ(table.rows.size(), 3u);

  EXPECT_EQ(error.rfind(path + ":" + std::to_string(line) + ": ", 0), 0u) << error;
  // The problem may stand anywhere in the message, so a case can give just a part of it, such as
  // "unknown kind".
  EXPECT_NE(error.find(c.problem), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogue,
    ::testing::Values(
        BrokenCase{"too_few_columns",
                   [](CatalogueLoader& t) {
                     auto& l = t.row_line(10);
                     // Erasing from the last tab takes the final cell and its separator, leaving
                     // 19 of the 20 columns.
                     l.erase(l.rfind('\t'));
                   },
                   10, "expected 20 columns, found 19"},
        BrokenCase{"too_many_columns", [](CatalogueLoader& t) { t.row_line(10) += "\t0"; }, 10,
                   "expected 20 columns, found 21"},
        BrokenCase{"unknown_class", [](CatalogueLoader& t) { t.set_cell(40, 1, "Middle"); }, 40,
                   "unknown distance class 'Middle'"},
        BrokenCase{"absent_class", [](CatalogueLoader& t) { t.set_cell(40, 1, "\\N"); }, 40,
                   "unknown distance class"},
        BrokenCase{"lower_case_class", [](CatalogueLoader& t) { t.set_cell(40, 1, "long"); },
                   40, "unknown distance class"},
        // named by the palette's kind order, yet no row may carry it
        BrokenCase{"kind_no_row_has",
                   [](CatalogueLoader& t) { t.set_cell(200, 5, "Change-Dist"); }, 200,
                   "unknown kind 'Change-Dist'"},
        BrokenCase{"unknown_kind", [](CatalogueLoader& t) { t.set_cell(200, 5, "Punch"); }, 200,
                   "unknown kind"},
        // a row without its video: a movie holding it could never play that frame
        BrokenCase{"absent_file_name", [](CatalogueLoader& t) { t.set_cell(212, 4, "\\N"); }, 212,
                   "video_filename: absent"},
        BrokenCase{"empty_file_name", [](CatalogueLoader& t) { t.set_cell(0, 4, ""); }, 0,
                   "video_filename: empty"},
        BrokenCase{"unknown_onoff", [](CatalogueLoader& t) { t.set_cell(8, 6, "off"); }, 8,
                   "unknown on/off value"},
        // what the clip does: each of the last four columns takes only its own names
        BrokenCase{"unknown_action", [](CatalogueLoader& t) { t.set_cell(131, 16, "gatling"); }, 131,
                   "unknown action 'gatling'"},
        BrokenCase{"empty_action", [](CatalogueLoader& t) { t.set_cell(131, 16, ""); }, 131,
                   "unknown action ''"},
        BrokenCase{"action_spelled_as_enumerator",
                   [](CatalogueLoader& t) { t.set_cell(131, 16, "GatlingGun"); }, 131,
                   "unknown action 'GatlingGun'"},
        BrokenCase{"unknown_size", [](CatalogueLoader& t) { t.set_cell(74, 17, "huge"); }, 74,
                   "unknown size 'huge'"},
        BrokenCase{"size_letter", [](CatalogueLoader& t) { t.set_cell(74, 17, "S"); }, 74,
                   "unknown size 'S'"},
        BrokenCase{"unknown_height", [](CatalogueLoader& t) { t.set_cell(74, 18, "medium"); }, 74,
                   "unknown height 'medium'"},
        BrokenCase{"unknown_phase", [](CatalogueLoader& t) { t.set_cell(422, 19, "hit"); }, 422,
                   "unknown phase 'hit'"},
        BrokenCase{"absent_phase", [](CatalogueLoader& t) { t.set_cell(422, 19, "\\N"); }, 422,
                   "unknown phase"},
        BrokenCase{"word_for_number", [](CatalogueLoader& t) { t.set_cell(300, 8, "minus3"); },
                   300, "not a number"},
        BrokenCase{"fraction", [](CatalogueLoader& t) { t.set_cell(300, 10, "1.5"); }, 300,
                   "not a number"},
        BrokenCase{"plus_sign", [](CatalogueLoader& t) { t.set_cell(300, 10, "+3"); }, 300,
                   "not a number"},
        BrokenCase{"empty_number", [](CatalogueLoader& t) { t.set_cell(300, 14, ""); }, 300,
                   "not a number"},
        BrokenCase{"above_int8", [](CatalogueLoader& t) { t.set_cell(300, 9, "128"); }, 300,
                   "out of range"},
        BrokenCase{"below_int8", [](CatalogueLoader& t) { t.set_cell(300, 15, "-129"); }, 300,
                   "out of range"},
        BrokenCase{"huge_number",
                   [](CatalogueLoader& t) { t.set_cell(300, 11, "99999999999999999999"); }, 300,
                   "out of range"},
        BrokenCase{"bad_flag", [](CatalogueLoader& t) { t.set_cell(285, 13, "true"); }, 285,
                   "not a flag"},
        BrokenCase{"bad_escape", [](CatalogueLoader& t) { t.set_cell(50, 2, "a\\qb"); }, 50,
                   "unknown escape"},
        BrokenCase{"swapped_rows",
                   [](CatalogueLoader& t) { std::swap(t.row_line(5), t.row_line(6)); }, 5,
                   "row 6 out of order, expected row 5"},
        BrokenCase{"repeated_row",
                   [](CatalogueLoader& t) { t.row_line(326) = t.row_line(325); }, 326,
                   "row 325 out of order, expected row 326"},
        BrokenCase{"row_not_a_number", [](CatalogueLoader& t) { t.set_cell(7, 0, "seven"); }, 7,
                   "not a number"},
        BrokenCase{"blank_line_between_rows", [](CatalogueLoader& t) { t.row_line(99) = ""; }, 99,
                   "expected 20 columns, found 1"},
        BrokenCase{"too_few_rows", [](CatalogueLoader& t) { t.lines_.pop_back(); }, kLastLine,
                   "expected 661 rows, found 660"},
        BrokenCase{"extra_row",
                   [](CatalogueLoader& t) {
                     auto cells = split(t.lines_.back());
                     // Rows run from 0 to 660, so 661 is the next number in order: the line is
                     // wrong only in being one too many.
                     cells[0] = "661";
                     t.lines_.push_back(join(cells));
                   },
                   kLastLine, "extra line"},
        BrokenCase{"wrong_header",
                   [](CatalogueLoader& t) {
                     t.lines_[static_cast<std::size_t>(t.line_of_row(0) - 2)] =
                         "row\tvideo_name\tvideo_range";
                   },
                   kHeaderLine, "header line"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(CatalogueLoader, MissingFileNamesThePath) {
  const std::string path = (dir_ / "no_such_catalogue.tsv").string();
  CatalogueTable table;
  std::string error;
  EXPECT_FALSE(load_catalogue(path, table, error));
  EXPECT_EQ(error.rfind(path + ":0: ", 0), 0u) << error;
  EXPECT_TRUE(table.rows.empty());
}

// Unlike a missing file, this one opens and turns out to have no lines; the message must say so.
TEST_F(CatalogueLoader, EmptyFileHasNoHeader) {
  lines_.clear();
  const std::string path = write("empty.tsv");
  CatalogueTable table;
  std::string error;
  EXPECT_FALSE(load_catalogue(path, table, error));
  EXPECT_NE(error.find(path + ":0: no header line"), std::string::npos) << error;
}

TEST(CataloguePath, SitsBelowTheAssetFolder) {
  EXPECT_EQ(catalogue_path("/opt/vantorel/assets"), "/opt/vantorel/assets/catalogue/catalogue.tsv");
}

}  // namespace
}  // namespace vantorel::catalogue
