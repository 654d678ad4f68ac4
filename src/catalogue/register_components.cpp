/*
 * Registers the Videoclips component with a dump and a reset for its static state, which is shared
 * by the whole process and not held per engine.
 */
#include "catalogue/register_components.h"

#include "catalogue/videoclips.h"
#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::catalogue {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  reg.add<Videoclips>(Videoclips::kType);
  reg.add_static_dump("Videoclips", [] {
    nlohmann::json j;
    // An unset Pos_Cha is dumped as null instead of being dereferenced.
    j["Pos_Cha"] = Videoclips::Pos_Cha ? nlohmann::json(*Videoclips::Pos_Cha) : nlohmann::json();
    j["Sc_X"] = int(Videoclips::Sc_X);
    j["V_SetNum"] = Videoclips::V_SetNum;
    j["V_AllNum"] = Videoclips::V_AllNum;
    j["all_video"] = Videoclips::all_video;
    return j;
  });
  reg.add_static_reset(&Videoclips::reset);
}

}  // namespace vantorel::catalogue
