#pragma once
// Built-in clips one by one: the media of a single catalogue row, for tools that walk rows.
#include "catalogue/table/catalogue_table.h"
#include "scene/clip_media.h"

namespace vantorel::media {

// The synthesized clip of `row`; its words are Japanese when `japanese` is true.
scene::ClipMediaPtr make_synth_clip(const catalogue::CatalogueRow& row, bool japanese);

}  // namespace vantorel::media
