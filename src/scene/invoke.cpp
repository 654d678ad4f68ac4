/*
 * Finds a method by object, component and method name, then calls it through the component's type
 * record. The three public overloads differ only in the argument kind they pass to one shared
 * helper, which logs the first lookup that fails.
 */
#include "scene/invoke.h"

#include "scene/engine.h"
#include "scene/widgets.h"

namespace vantorel::scene {

static bool call(Engine& engine, const std::string& object_name, const std::string& component, const std::string& method,
                 MethodInfo::Arg arg, int i, const std::string& s) {
  Object* o = engine.find(object_name);
  if (!o) {
    engine.log().write("call " + component + "." + method + ": no active object \"" + object_name + "\"");
    return false;
  }
  Component* c = o->get_component(component);
  if (!c || !c->type()) {
    engine.log().write("call " + component + "." + method + ": \"" + object_name + "\" has no " + component);
    return false;
  }
  auto m = c->type()->methods.find(method);
  // The registered argument kind must match exactly, so calling an Int method with a string fails
  // with the same message as an unknown name.
  if (m == c->type()->methods.end() || m->second.arg != arg) {
    engine.log().write("call: " + component + " has no method " + method + " with that argument");
    return false;
  }
  switch (arg) {
    case MethodInfo::Arg::None: m->second.call0(*c); break;
    case MethodInfo::Arg::Int: m->second.call_int(*c, i); break;
    case MethodInfo::Arg::String: m->second.call_string(*c, s); break;
  }
  // True means the method was called; it says nothing about what the method achieved.
  return true;
}

bool call_method(Engine& e, const std::string& o, const std::string& c, const std::string& m) {
  // The 0 and the empty string are fillers that the None case never reads.
  return call(e, o, c, m, MethodInfo::Arg::None, 0, {});
}
bool call_method(Engine& e, const std::string& o, const std::string& c, const std::string& m, int arg) {
  return call(e, o, c, m, MethodInfo::Arg::Int, arg, {});
}
bool call_method(Engine& e, const std::string& o, const std::string& c, const std::string& m, const std::string& arg) {
  return call(e, o, c, m, MethodInfo::Arg::String, 0, arg);
}

}  // namespace vantorel::scene
