/*
 * Copies a loaded catalogue table into process-wide columns and pairs clip numbers with clip
 * media. The app hands over a table through set_source, which keeps it as a service of one engine,
 * so it has to be in place before the component is created and started. Creation reads file names
 * straight from the table to fill video_arr2, which belongs to the instance; the start then runs
 * Fill, which writes the static columns that all instances share.
 */
#include "catalogue/videoclips.h"

#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::catalogue {

std::uint16_t Videoclips::V_AllNum = kRowCount;
std::uint16_t Videoclips::V_SetNum = 0;
std::int32_t Videoclips::all_video = kRowCount;
std::vector<std::optional<std::string>> Videoclips::video_range_arr(kRowCount), Videoclips::video_name_arr(kRowCount),
    Videoclips::video_name_En_arr(kRowCount), Videoclips::video_filename_arr(kRowCount),
    Videoclips::video_acttype_arr(kRowCount), Videoclips::video_onoff_arr(kRowCount), Videoclips::video_posmov_arr(kRowCount);
std::vector<std::int8_t> Videoclips::video_My_x_arr(kRowCount), Videoclips::video_My_y_arr(kRowCount),
    Videoclips::video_Tgt_x_arr(kRowCount), Videoclips::video_Tgt_y_arr(kRowCount);
std::vector<bool> Videoclips::video_LcX_Big_arr(kRowCount), Videoclips::video_LcY_Big_arr(kRowCount);
std::vector<std::int8_t> Videoclips::video_X_dist_arr(kRowCount), Videoclips::video_Y_dist_arr(kRowCount);
std::optional<std::string> Videoclips::Pos_Cha;
std::int8_t Videoclips::Sc_X = 0;

namespace {
struct CatalogueSource {
  const CatalogueTable* table = nullptr;
};
}  // namespace

// The service holds a bare pointer, not a copy, so the table has to outlive its use through this
// engine.
void Videoclips::set_source(scene::Engine& engine, const CatalogueTable* table) {
  engine.set_service(std::make_shared<CatalogueSource>(CatalogueSource{table}));
}

const CatalogueTable* Videoclips::source(scene::Engine& engine) {
  auto* s = engine.service<CatalogueSource>();
  return s ? s->table : nullptr;
}

Videoclips::Videoclips() : video_arr2(V_AllNum) {}

void Videoclips::reset() {
  // V_AllNum is restored first because it sets the length of each column below; they end up full
  // length with absent or zero cells.
  V_AllNum = kRowCount;
  V_SetNum = 0;
  all_video = V_AllNum;
  for (auto* col : {&video_range_arr, &video_name_arr, &video_name_En_arr, &video_filename_arr, &video_acttype_arr,
                    &video_onoff_arr, &video_posmov_arr})
    col->assign(V_AllNum, std::nullopt);
  for (auto* col : {&video_My_x_arr, &video_My_y_arr, &video_Tgt_x_arr, &video_Tgt_y_arr, &video_X_dist_arr, &video_Y_dist_arr})
    col->assign(V_AllNum, 0);
  video_LcX_Big_arr.assign(V_AllNum, false);
  video_LcY_Big_arr.assign(V_AllNum, false);
  Pos_Cha.reset();
  Sc_X = 0;
}

void Videoclips::write_row(int at, const CatalogueRow& r) {
  video_range_arr[at] = r.video_range;
  video_name_arr[at] = r.video_name;
  video_name_En_arr[at] = r.video_name_En;
  video_filename_arr[at] = r.video_filename;
  video_acttype_arr[at] = r.video_acttype;
  video_onoff_arr[at] = r.video_onoff;
  video_posmov_arr[at] = r.video_posmov;
  video_My_x_arr[at] = r.video_My_x;
  video_My_y_arr[at] = r.video_My_y;
  video_Tgt_x_arr[at] = r.video_Tgt_x;
  video_Tgt_y_arr[at] = r.video_Tgt_y;
  video_LcX_Big_arr[at] = r.video_LcX_Big;
  video_LcY_Big_arr[at] = r.video_LcY_Big;
  video_X_dist_arr[at] = r.video_X_dist;
  video_Y_dist_arr[at] = r.video_Y_dist;
}

void Videoclips::Fill(const CatalogueTable* table) {
  // A table of any other length is ignored as a whole, so the columns keep their former values.
  if (!table || int(table->rows.size()) != V_AllNum) return;
  // The first 325 rows have fixed places; the rest are written at the cursor, which ends on the
  // last row (660) and is set again by the next fill, so nothing drifts.
  for (int i = 0; i < 325; ++i) write_row(i, table->rows[i]);
  V_SetNum = 325;
  for (int i = 325; i < V_AllNum; ++i) {
    write_row(V_SetNum, table->rows[i]);
    // Holding back the last step keeps V_SetNum a valid index: i = 659 moves it to 660, and at i =
    // 660 the test 661 < 661 fails.
    if (i + 1 < V_AllNum) ++V_SetNum;
  }
}

std::string Videoclips::display_name(int n, const std::string& lang_now) {
  if (n < 0 || n >= V_AllNum) return "";
  // An absent name gives "", and an empty English name stays empty instead of falling back to the
  // Japanese one.
  const auto& v = lang_now == "Japanese" ? video_name_arr[n] : video_name_En_arr[n];
  return v.value_or("");
}

void Videoclips::on_created() {
  // The scene supplies the clip media: entry n is the video that row n's file name names.
  auto lib = engine().clip_library();
  const CatalogueTable* table = source(engine());
  if (!lib || !table) return;
  // Rows without a file name keep this null, so readers of video_arr2 have to expect empty
  // entries.
  video_arr2.assign(V_AllNum, nullptr);
  for (int n = 0; n < V_AllNum && n < int(table->rows.size()); ++n)
    if (table->rows[n].video_filename) video_arr2[n] = lib->find(*table->rows[n].video_filename);
}

void Videoclips::on_start() { Fill(source(engine())); }

}  // namespace vantorel::catalogue
