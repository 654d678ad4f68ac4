#pragma once
// The state as JSON for automation: the process-wide fields each component type registered,
// the loaded scene's name, and every object in tree order with its layout, widget values and
// the plain-valued fields of its components.
#include <nlohmann/json.hpp>

namespace vantorel::scene {

class Engine;
class Object;

nlohmann::json dump_state(Engine& engine);
nlohmann::json dump_object(const Object& o);

}  // namespace vantorel::scene
