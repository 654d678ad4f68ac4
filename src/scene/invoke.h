#pragma once
// Calls a registered method of a component on a named object, the way a press binding does.
// Subsystems use it to reach each other's components by object name at the moment of use.
// A missing object, component or method is logged and reported as false.
#include <string>
#include <string_view>

#include "scene/engine.h"

namespace vantorel::scene {

bool call_method(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method);
bool call_method(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method, int arg);
bool call_method(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method,
                 const std::string& arg);


// The component T on the active object `object_name`, the typed way for one part to reach
// another; null, with a log line naming `who`, when the object or the component is missing.
template <class T>
T* component_on(Engine& engine, std::string_view object_name, std::string_view who) {
  Object* o = engine.find(object_name);
  T* c = o ? o->get_component<T>() : nullptr;
  if (!c)
    engine.log().write(std::string(who) + ": no " + T::kType + " on \"" + std::string(object_name) + "\"");
  return c;
}

}  // namespace vantorel::scene
