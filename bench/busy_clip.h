#pragma once
// The busy built-in clip the drawing and decoding benchmarks share: a gun firing, with the hit
// effects, so that both measure the same pictures.
#include "catalogue/table/catalogue_table.h"

namespace vantorel::bench {

inline catalogue::CatalogueRow busy_row() {
  catalogue::CatalogueRow r;
  r.row = 131;
  r.video_range = "Long";
  r.video_acttype = "Weapon";
  r.video_name_En = "weapon GatlingGun";
  r.video_name = "ガトリングガン";
  r.video_filename = "s0133";
  r.video_My_x = -3;
  r.video_Tgt_x = 3;
  r.kind = catalogue::Kind::Weapon;
  r.distance = catalogue::DistanceClass::Long;
  r.action = catalogue::Action::GatlingGun;
  return r;
}

}  // namespace vantorel::bench
