#pragma once
// The catalogue as JSON, named after the Videoclips columns, for tools and for comparing tables.
#include <nlohmann/json.hpp>

#include "catalogue/table/catalogue_table.h"

namespace vantorel::catalogue {

// An array in row order; each object holds "row" and one "<column>_arr" key per Videoclips
// column (what the clip does, the planners' last four columns, is left out: the dump keeps the
// scenes' fields).
// Absent strings become null, so they stay apart from "".
nlohmann::json catalogue_to_json(const CatalogueTable& table);

}  // namespace vantorel::catalogue
