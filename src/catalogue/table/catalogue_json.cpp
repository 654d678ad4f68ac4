/*
 * Turns each catalogue row into one JSON object, with two small helpers that settle how optional
 * strings and 8-bit integers are written. The keys are spelled out by hand, so a new column shows
 * up in the output only once it is added here.
 */
#include "catalogue/table/catalogue_json.h"

namespace vantorel::catalogue {
namespace {

nlohmann::json text(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// int8_t is a character type; widen it so no JSON library path can write it as a character.
nlohmann::json number(std::int8_t value) { return static_cast<int>(value); }

}  // namespace

// Starting from array() makes an empty table come out as [] and not as null.
nlohmann::json catalogue_to_json(const CatalogueTable& table) {
  nlohmann::json rows = nlohmann::json::array();
  for (const CatalogueRow& r : table.rows) {
    // The two Big columns are bool and come out as true or false, not as the 0 and 1 of the table
    // file.
    rows.push_back({
        {"row", r.row},
        {"video_range_arr", text(r.video_range)},
        {"video_name_arr", text(r.video_name)},
        {"video_name_En_arr", text(r.video_name_En)},
        {"video_filename_arr", text(r.video_filename)},
        {"video_acttype_arr", text(r.video_acttype)},
        {"video_onoff_arr", text(r.video_onoff)},
        {"video_posmov_arr", text(r.video_posmov)},
        {"video_My_x_arr", number(r.video_My_x)},
        {"video_My_y_arr", number(r.video_My_y)},
        {"video_Tgt_x_arr", number(r.video_Tgt_x)},
        {"video_Tgt_y_arr", number(r.video_Tgt_y)},
        {"video_LcX_Big_arr", r.video_LcX_Big},
        {"video_LcY_Big_arr", r.video_LcY_Big},
        {"video_X_dist_arr", number(r.video_X_dist)},
        {"video_Y_dist_arr", number(r.video_Y_dist)},
    });
  }
  return rows;
}

}  // namespace vantorel::catalogue
