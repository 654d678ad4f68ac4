#pragma once
// Calls a registered method of a component on a named object, the way a press binding does.
// Subsystems use it to reach each other's components by object name at the moment of use.
// A missing object, component or method is logged and reported as false.
#include <string>

namespace vantorel::scene {

class Engine;
class Object;

bool call_method(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method);
bool call_method(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method, int arg);
bool call_method(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method,
                 const std::string& arg);

}  // namespace vantorel::scene
