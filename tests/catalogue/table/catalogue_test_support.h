#pragma once
// Shared by the catalogue tests: the real table, loaded once.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/table/catalogue_table.h"

namespace vantorel::catalogue::testing {

inline std::string real_catalogue_path() { return catalogue_path(VANTOREL_ASSET_DIR); }

inline const CatalogueTable& real_catalogue() {
  static const CatalogueTable table = [] {
    CatalogueTable t;
    std::string error;
    if (!load_catalogue(real_catalogue_path(), t, error)) ADD_FAILURE() << error;
    return t;
  }();
  return table;
}

}  // namespace vantorel::catalogue::testing
