#pragma once
// The registry of component types: a type name, a factory, the methods a control may bind to
// (no argument, one int or one string) and the fields a scene document may set.
//
//   registry.add<DemoSc>("DemoSc")
//       .method("Click", &DemoSc::Click)
//       .method_int("Pick", &DemoSc::Pick)
//       .field("speed", &DemoSc::speed);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/component.h"
#include "scene/field_codec.h"

namespace vantorel::scene {

struct MethodInfo {
  enum class Arg { None, Int, String };
  Arg arg = Arg::None;
  std::function<void(Component&)> call0;
  std::function<void(Component&, int)> call_int;
  std::function<void(Component&, const std::string&)> call_string;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> set;
  std::function<nlohmann::json(const Component&)> get;
  bool dumped = true;  // plain-valued fields appear in state dumps
};

struct ComponentType {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::function<void(Component& to, const Component& from)> copy;  // for object copies
  std::map<std::string, MethodInfo, std::less<>> methods;
  std::vector<FieldInfo> fields;
  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(t) {}
  TypeBuilder& method(const std::string& n, void (T::*m)()) {
    MethodInfo mi;
    mi.call0 = [m](Component& c) { (static_cast<T&>(c).*m)(); };
    t_.methods[n] = std::move(mi);
    return *this;
  }
  TypeBuilder& method_int(const std::string& n, void (T::*m)(int)) {
    MethodInfo mi;
    mi.arg = MethodInfo::Arg::Int;
    mi.call_int = [m](Component& c, int v) { (static_cast<T&>(c).*m)(v); };
    t_.methods[n] = std::move(mi);
    return *this;
  }
  TypeBuilder& method_string(const std::string& n, void (T::*m)(const std::string&)) {
    MethodInfo mi;
    mi.arg = MethodInfo::Arg::String;
    mi.call_string = [m](Component& c, const std::string& v) { (static_cast<T&>(c).*m)(v); };
    t_.methods[n] = std::move(mi);
    return *this;
  }
  // A scene-settable field; `dumped` false keeps object and texture fields out of dumps.
  template <class F, class C>
  TypeBuilder& field(const std::string& n, F C::*member, bool dumped = true) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the component or a base of it");
    FieldInfo fi;
    fi.name = n;
    fi.dumped = dumped;
    fi.set = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx);
    };
    fi.get = [member](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*member); };
    t_.fields.push_back(std::move(fi));
    return *this;
  }

 private:
  ComponentType& t_;
};

class ComponentRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(const std::string& name) {
    auto& t = types_[name];
    t.name = name;
    by_class_[std::type_index(typeid(T))] = &t;
    t.create = [] { return std::make_shared<T>(); };
    t.copy = [](Component& to, const Component& from) {
      if constexpr (std::is_copy_assignable_v<T>) static_cast<T&>(to) = static_cast<const T&>(from);
    };
    return TypeBuilder<T>(t);
  }
  const ComponentType* find(std::string_view name) const;
  // Creates a registered component; null for an unknown name.
  std::shared_ptr<Component> create(std::string_view name) const;
  // Registers the type of a component made in code (add_component<T>) by its class.
  void tag_instance(Component& c) const;

  // State that a component type keeps outside its instances, for the whole process or for one
  // engine, for state dumps (`{"SelectBt": {...}}`).
  using StaticDump = std::function<nlohmann::json(Engine&)>;
  void add_static_dump(const std::string& owner, StaticDump fn);
  void add_static_dump(const std::string& owner, std::function<nlohmann::json()> fn) {
    add_static_dump(owner, [fn = std::move(fn)](Engine&) { return fn(); });
  }
  const std::vector<std::pair<std::string, StaticDump>>& static_dumps() const { return static_dumps_; }
  // Puts process-wide state back to its start values (a fresh process, for tests).
  void add_static_reset(std::function<void()> fn) { static_resets_.push_back(std::move(fn)); }
  void reset_statics() const {
    for (auto& f : static_resets_) f();
  }

 private:
  std::map<std::string, ComponentType, std::less<>> types_;
  std::map<std::type_index, const ComponentType*> by_class_;
  std::vector<std::pair<std::string, StaticDump>> static_dumps_;
  std::vector<std::function<void()>> static_resets_;
};

}  // namespace vantorel::scene
