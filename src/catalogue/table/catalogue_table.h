#pragma once
// The clip catalogue: 661 rows, one per clip number, read from assets/catalogue/catalogue.tsv by
// a strict loader. Plain data; the Videoclips component copies it into its process-wide columns.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/table/catalogue_actions.h"
#include "catalogue/table/catalogue_vocabulary.h"

namespace vantorel::catalogue {

constexpr int kRowCount = 661;

// One row with every column. Absent strings are std::nullopt, distinct from "". The loader also
// parses the kind, distance class and on/off cells into `kind`, `distance` and `listing`; the
// text cells stay as read for the components that show or store them. The last four columns
// say what the clip does, for the clip planners: its action, size, height and phase.
struct CatalogueRow {
  int row = 0;
  Kind kind = Kind::Combat;                      // video_acttype, parsed
  DistanceClass distance = DistanceClass::Long;  // video_range, parsed
  Listing listing = Listing::Unmarked;           // video_onoff, parsed
  std::optional<std::string> video_range;     // "Long", "Short", "Text", "Other", "LongShort"
  std::optional<std::string> video_name;      // Japanese name
  std::optional<std::string> video_name_En;   // English name ("" on a few rows)
  std::optional<std::string> video_filename;  // "s0001", "s0023-Hit"
  std::optional<std::string> video_acttype;   // kind: "Combat", "Hit", "Lines", ...
  std::optional<std::string> video_onoff;     // "Off", "On" or absent
  std::optional<std::string> video_posmov;    // annotation
  std::int8_t video_My_x = 0, video_My_y = 0, video_Tgt_x = 0, video_Tgt_y = 0;
  bool video_LcX_Big = false, video_LcY_Big = false;
  std::int8_t video_X_dist = 0, video_Y_dist = 0;
  Action action = Action::Punch;   // the move the clip shows
  Size size = Size::Medium;        // its strength, or which of three variants
  Height height = Height::Middle;  // where it is aimed or which way it goes
  Phase phase = Phase::Whole;      // which part of a move in several clips
};

struct CatalogueTable {
  std::vector<CatalogueRow> rows;  // kRowCount rows in clip-number order
};

// Reads the catalogue file. On any problem (wrong column count, unknown distance class, kind,
// on/off value, action, size, height or phase, absent or empty file name, bad number, row out of
// order, wrong row count) returns false and sets `error` to
// "<file>:<line>: <problem>"; `out` is only replaced by a complete, valid table.
// File format: a header line of column names, then one tab-separated line per row; lines
// starting with '#' are comments. A lone \N is an absent text, an empty cell is "", and
// backslash, tab, newline and carriage return are written \\, \t, \n and \r.
bool load_catalogue(const std::string& path, CatalogueTable& out, std::string& error);

// assets/catalogue/catalogue.tsv below the given asset folder.
std::string catalogue_path(const std::string& asset_dir);

// Sets `kind`, `distance` and `listing` of a row made in code from its text cells, as the loader
// does; false (the row unchanged) when a cell holds no known name.
bool parse_vocabulary(CatalogueRow& row);

}  // namespace vantorel::catalogue
