/*
 * Looks up registered component types by name or by exact class, and builds instances stamped with
 * their type entry, which later copying relies on.
 */
#include "scene/component_registry.h"

namespace vantorel::scene {

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::shared_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  const ComponentType* t = find(name);
  if (!t) return nullptr;
  auto c = t->create();
  c->type_ = t;
  return c;
}

void ComponentRegistry::tag_instance(Component& c) const {
  // typeid gives the dynamic class, so an unregistered subclass of a registered type finds no
  // entry and keeps its type_ unchanged.
  auto it = by_class_.find(std::type_index(typeid(c)));
  if (it != by_class_.end()) c.type_ = it->second;
}

void ComponentRegistry::add_static_dump(const std::string& owner, StaticDump fn) {
  for (auto& [name, f] : static_dumps_)
    if (name == owner) {
      f = std::move(fn);
      return;
    }
  static_dumps_.emplace_back(owner, std::move(fn));
}

}  // namespace vantorel::scene
