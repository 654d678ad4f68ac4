#pragma once
// The catalogue as the system's components see it: process-wide columns indexed by clip
// number, written by the fill when the editor scene starts, and the clip media by clip number.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "scene/clip_media.h"
#include "scene/component.h"

namespace vantorel::scene {
class ComponentRegistry;
class Engine;
}

namespace vantorel::catalogue {

class Videoclips : public scene::Component {
 public:
  static constexpr const char* kType = "Videoclips";

  // A second clip list the scene may fill; nothing reads it.
  std::vector<scene::ClipMediaPtr> video_arr;
  // The clip media by clip number, filled from the engine's clip library when created.
  std::vector<scene::ClipMediaPtr> video_arr2;

  static std::uint16_t V_AllNum;
  static std::uint16_t V_SetNum;
  static std::int32_t all_video;
  static std::vector<std::optional<std::string>> video_range_arr, video_name_arr, video_name_En_arr,
      video_filename_arr, video_acttype_arr, video_onoff_arr, video_posmov_arr;
  static std::vector<std::int8_t> video_My_x_arr, video_My_y_arr, video_Tgt_x_arr, video_Tgt_y_arr;
  static std::vector<bool> video_LcX_Big_arr, video_LcY_Big_arr;
  static std::vector<std::int8_t> video_X_dist_arr, video_Y_dist_arr;
  static std::optional<std::string> Pos_Cha;
  static std::int8_t Sc_X;

  Videoclips();
  void on_created() override;
  void on_start() override;

  // Writes every row of `table` into the columns (the same values each time); nothing without
  // a table.
  static void Fill(const CatalogueTable* table);
  // Back to the values at class set-up: empty columns, V_SetNum 0.
  static void reset();
  // The table the fill copies, one per engine (the app owns it); set once by the app.
  static void set_source(scene::Engine& engine, const CatalogueTable* table);
  static const CatalogueTable* source(scene::Engine& engine);

  // Display name of clip n for the language value ("Japanese" or anything else).
  static std::string display_name(int n, const std::string& lang_now);

 private:
  static void write_row(int at, const CatalogueRow& row);
};

}  // namespace vantorel::catalogue
