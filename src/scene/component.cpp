/*
 * Passes a component's timed calls and routines to the engine with the component as their owner.
 * Method names are resolved through type_, which is null for an unregistered class.
 */
#include "scene/component.h"

#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/object.h"

namespace vantorel::scene {

Engine& Component::engine() const { return object_->engine(); }

const std::string& Component::type_name() const {
  static const std::string unknown = "?";
  return type_ ? type_->name : unknown;
}

void Component::invoke(const std::string& method, double seconds) {
  auto it = type_ ? type_->methods.find(method) : decltype(type_->methods.end()){};
  // The null type is tested first, so the placeholder iterator is not compared. A method that
  // takes an argument counts as missing: it is logged and nothing is scheduled.
  if (!type_ || it == type_->methods.end() || it->second.arg != MethodInfo::Arg::None) {
    engine().log().write("invoke: " + type_name() + " has no method " + method);
    return;
  }
  auto call = it->second.call0;
  engine().schedule(*this, [this, call] { call(*this); }, seconds);
}

void Component::invoke(std::function<void()> fn, double seconds) { engine().schedule(*this, std::move(fn), seconds); }
void Component::cancel_invokes() { engine().cancel_scheduled(*this); }
void Component::start_routine(Routine routine) { engine().start_routine(*this, std::move(routine)); }
void Component::stop_routines() { engine().stop_routines(*this); }

}  // namespace vantorel::scene
