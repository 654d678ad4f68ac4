/*
 * Turns the real catalogue table into JSON and checks the result from four sides: the shape of the
 * row objects, the split between absent and empty text, the value types, and the serialised text.
 * The tests share one table, loaded on first use by testing::real_catalogue(), and each builds its
 * own JSON from it. Expected values are tied to fixed rows of the real file, so an edit to those
 * rows has to be followed here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/table/catalogue_json.h"
#include "catalogue_test_support.h"

namespace vantorel::catalogue {
namespace {

TEST(CatalogueJson, OneObjectPerRowWithEveryColumn) {
  const nlohmann::json json = catalogue_to_json(testing::real_catalogue());
  ASSERT_TRUE(json.is_array());
  ASSERT_EQ(json.size(), static_cast<std::size_t>(kRowCount));
  const std::set<std::string> keys = {
      "row",               "video_range_arr",   "video_name_arr",    "video_name_En_arr",
      "video_filename_arr", "video_acttype_arr", "video_onoff_arr",   "video_posmov_arr",
      "video_My_x_arr",    "video_My_y_arr",    "video_Tgt_x_arr",   "video_Tgt_y_arr",
      "video_LcX_Big_arr", "video_LcY_Big_arr", "video_X_dist_arr",  "video_Y_dist_arr"};
  for (std::size_t n = 0; n < json.size(); ++n) {
    std::set<std::string> got;
    for (const auto& [key, value] : json[n].items()) got.insert(key);
    // Comparing whole sets catches a surplus column as well as a missing one, whatever order the
    // keys come in.
    ASSERT_EQ(got, keys) << "row " << n;
    // The position in the array has to equal the row number, which lets the other tests address
    // row n as json[n].
    ASSERT_EQ(json[n]["row"], n);
  }
}

TEST(CatalogueJson, AbsentIsNullAndEmptyIsEmptyString) {
  const nlohmann::json json = catalogue_to_json(testing::real_catalogue());
  EXPECT_TRUE(json[0]["video_posmov_arr"].is_null());
  EXPECT_TRUE(json[0]["video_onoff_arr"].is_null());
  EXPECT_EQ(json[325]["video_posmov_arr"], "");
  EXPECT_EQ(json[8]["video_name_En_arr"], "");
  EXPECT_EQ(json[8]["video_onoff_arr"], "Off");
}

TEST(CatalogueJson, NumbersAndFlagsKeepTheirTypes) {
  const nlohmann::json json = catalogue_to_json(testing::real_catalogue());
  const nlohmann::json& r = json[285];  // -1, +1, flag true and both distances on one row
  EXPECT_TRUE(r["video_My_x_arr"].is_number_integer());
  EXPECT_EQ(r["video_My_x_arr"].get<int>(), 1);
  EXPECT_EQ(r["video_My_y_arr"].get<int>(), -1);
  EXPECT_EQ(r["video_X_dist_arr"].get<int>(), 1);
  EXPECT_TRUE(r["video_LcY_Big_arr"].is_boolean());
  EXPECT_TRUE(r["video_LcY_Big_arr"].get<bool>());
  // dump() shows the bare number text, so a quoted "3" or a fractional 3.0 would fail here.
  EXPECT_EQ(json[0]["video_Tgt_x_arr"].dump(), "3");
  EXPECT_EQ(json[0]["video_My_x_arr"].dump(), "-3");
}

TEST(CatalogueJson, DumpsAsValidUtf8) {
  // dump() throws on invalid UTF-8, so this also checks every name the loader produced.
  const std::string text = catalogue_to_json(testing::real_catalogue()).dump();
  // By default dump() leaves non-ASCII characters unescaped, so the name can be searched for as
  // raw UTF-8 with its quotes.
  EXPECT_NE(text.find("\"隠れる\u3000穴\u3000爆発\""), std::string::npos);
}

}  // namespace
}  // namespace vantorel::catalogue
