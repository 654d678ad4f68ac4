#pragma once
// The built-in clips: one synthesized stick-figure animation per catalogue row, resolved by the
// row's file name.
#include <memory>

#include "catalogue/table/catalogue_table.h"
#include "scene/clip_media.h"

namespace vantorel::media {

// A library of the 661 synthesized clips. Clips that show words (text cards, lines of speech)
// draw them in Japanese when `japanese` is true, in English otherwise.
std::shared_ptr<scene::ClipLibrary> make_builtin_clip_library(const catalogue::CatalogueTable& table, bool japanese);

}  // namespace vantorel::media
