// vantorel-clips sheet: one middle frame of each built-in clip in a labelled grid.
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "commands.h"
#include "row_range.h"
#include "media/synth/synth_clips.h"
#include "scene/asset_dir.h"

namespace vantorel::tools {
namespace {

constexpr int kCellW = 320, kCellH = 180, kLabelH = 22, kColumns = 8, kGap = 4;

void sheet_usage(std::FILE* out) {
  std::fputs(
      "usage: vantorel-clips sheet OUT.png [--rows A-B] [--lang ja|en]\n"
      "  Draws the middle frame of each built-in clip at 320x180 with its row, kind and English name.\n"
      "  --rows A-B   clip numbers to show (default 0-119, within 0-660)\n"
      "  --lang ja|en language of the words the clips show (default en)\n",
      out);
}

}  // namespace

int run_sheet(int argc, char** argv) {
  std::string out;
  int first = 0, last = 119;
  bool japanese = false;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      sheet_usage(stdout);
      return 0;
    }
    // An option given last, without its value, fails this test and ends up in the final else as an
    // unexpected argument.
    if (a == "--rows" && i + 1 < argc) {
      if (!parse_range(argv[++i], first, last)) {
        std::fprintf(stderr, "vantorel-clips sheet: bad --rows '%s': want A-B within 0-%d\n", argv[i], catalogue::kRowCount - 1);
        return 2;
      }
    } else if (a == "--lang" && i + 1 < argc) {
      std::string l = argv[++i];
      if (l != "ja" && l != "en") {
        std::fprintf(stderr, "vantorel-clips sheet: bad --lang '%s': want ja or en\n", l.c_str());
        return 2;
      }
      japanese = l == "ja";
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      std::fprintf(stderr, "vantorel-clips sheet: unexpected argument '%s'\n", a.c_str());
      sheet_usage(stderr);
      return 2;
    }
  }
  if (out.empty()) {
    sheet_usage(stderr);
    return 2;
  }

  catalogue::CatalogueTable table;
  std::string assets, error;
  if (!scene::find_asset_dir(assets, error) || !catalogue::load_catalogue(catalogue::catalogue_path(assets), table, error)) {
    std::fprintf(stderr, "vantorel-clips sheet: %s\n", error.c_str());
    return 1;
  }

  // At least 1, since parse_range lets through only A <= B; that keeps cols from being 0 in the
  // division below. Fewer than 8 clips make a narrower sheet, and a part-filled last row is
  // rounded up: 10 clips in 8 columns need 17 / 8 = 2 rows.
  const int count = last - first + 1;
  const int cols = std::min(kColumns, count);
  const int rows = (count + cols - 1) / cols;
  // One gap before each cell and one more at the far edge. The default 120 clips make 8 * 324 + 4
  // = 2596 pixels across and 15 * 206 + 4 = 3094 down.
  const int sheet_w = cols * (kCellW + kGap) + kGap;
  const int sheet_h = rows * (kCellH + kLabelH + kGap) + kGap;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet_w, sheet_h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.58);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Noto Sans CJK JP", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13);

  // One buffer serves every clip in turn, so each picture must be on the sheet before the next is
  // read.
  std::vector<std::uint32_t> pixels(std::size_t(kCellW) * kCellH);
  int failures = 0;
  for (int n = first; n <= last; ++n) {
    // Looks up by position, so the table has to hold its rows in number order and reach as far as
    // last.
    const auto& row = table.rows[std::size_t(n)];
    const int i = n - first;
    // Cells fill left to right, then down. With 8 columns, i = 10 is column 2 of row 1: x = 4 + 2
    // * 324 = 652 and y = 4 + 206 = 210.
    const int x = kGap + (i % cols) * (kCellW + kGap);
    const int y = kGap + (i / cols) * (kCellH + kLabelH + kGap);
    auto stream = media::make_synth_clip(row, japanese)->open();
    bool ok = stream->prepare(kCellW, kCellH, error);
    if (ok) ok = stream->read_frame(stream->frame_count() / 2, pixels.data(), kCellW * 4, error);
    // A clip that fails leaves its cell in the background grey and the others keep their places;
    // the sheet is still written, but the exit code becomes 1.
    if (!ok) {
      std::fprintf(stderr, "vantorel-clips sheet: row %d: %s\n", n, error.c_str());
      ++failures;
      continue;
    }
    // This surface borrows the buffer instead of copying it, and the paint below copies the
    // picture onto the sheet. The context holds the surface as its source until the next colour is
    // set, so pixels must outlive that.
    cairo_surface_t* cell = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                CAIRO_FORMAT_ARGB32, kCellW, kCellH, kCellW * 4);
    cairo_set_source_surface(cr, cell, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(cell);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_rectangle(cr, x, y + kCellH, kCellW, kLabelH);
    cairo_fill(cr);
    std::string label = std::to_string(n) + " " + row.video_acttype.value_or("?") + " " +
                        (row.video_name_En && !row.video_name_En->empty() ? *row.video_name_En : row.video_name.value_or(""));
    // The clip cuts a long name off at the cell's edge. It has to be undone by the restore, or the
    // following cells would be drawn only inside this strip.
    cairo_save(cr);
    cairo_rectangle(cr, x, y + kCellH, kCellW, kLabelH);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Cairo places text by its baseline, here 16 pixels down the 22 pixel strip, which leaves room
    // for descenders.
    cairo_move_to(cr, x + 5, y + kCellH + 16);
    cairo_show_text(cr, label.c_str());
    cairo_restore(cr);
    if ((i + 1) % 40 == 0 || n == last) std::printf("sheet: %d/%d clips drawn\n", i + 1, count);
  }
  cairo_destroy(cr);
  // Cairo keeps an error on the surface and ignores later drawing, so a sheet that could not be
  // created, for instance one too large, is also reported here.
  cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "vantorel-clips sheet: cannot write %s: %s\n", out.c_str(), cairo_status_to_string(st));
    return 1;
  }
  std::printf("sheet: wrote %s (%d clips)\n", out.c_str(), count);
  return failures == 0 ? 0 : 1;
}

}  // namespace vantorel::tools
