/*
 * Turns a JSON document into live engine objects. build_document opens an engine batch and has a
 * Builder walk the "objects" array depth first, making each object, then its layout, children and
 * components. Work queued in the deferred list runs once the whole tree exists. New roots stay
 * detached until everything has succeeded and are then adopted; a DocumentError instead ends the
 * batch as failed and becomes the caller's error text. Helpers throw short messages, and the
 * callers that know the object's path add it together with the file name.
 */
#include "scene/scene_document.h"

#include <fstream>
#include <set>
#include <sstream>

#include "scene/engine.h"
#include "scene/field_codec.h"
#include "scene/widgets.h"

namespace vantorel::scene {

// The parsed value is assigned only after parsing succeeds, so `out` keeps its old content when
// this returns false.
bool read_document_file(const std::string& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot open the document";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = file + ": malformed JSON: " + e.what();
    return false;
  }
  return true;
}

namespace {

// A key outside this set fails the load, so a misspelled one is reported rather than ignored.
// "comment" is accepted but has no effect.
const std::set<std::string> kObjectKeys = {"name",   "tag",    "active", "position",   "anchored_position",
                                           "size",   "scale",  "rotation", "anchor",   "pivot",
                                           "sort_order", "template", "components", "children", "comment", "__file"};

struct Builder {
  Engine& engine;
  std::string file;
  std::vector<std::shared_ptr<Object>> roots;
  std::vector<std::function<void()>> deferred;
  LoadContext ctx{&engine, &roots, &deferred};

  // Gives every message the same shape, for example "menu.json: Panel/Title: expected a number".
  // An empty path is shown as "document".
  [[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw DocumentError(file + ": " + (path.empty() ? std::string("document") : path) + ": " + what);
  }

  static float number(const nlohmann::json& j) {
    if (!j.is_number()) throw DocumentError("expected a number");
    return j.get<float>();
  }
  // Accepts lo to hi elements, both included. With 2 and 3, a one-element array fails with
  // "expected an array of 2 to 3 numbers". The error carries no path; apply_layout catches it and
  // adds one.
  static std::vector<float> numbers(const nlohmann::json& j, std::size_t lo, std::size_t hi) {
    if (!j.is_array() || j.size() < lo || j.size() > hi) throw DocumentError("expected an array of " + std::to_string(lo) + (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
    std::vector<float> v;
    for (auto& x : j) v.push_back(number(x));
    return v;
  }

  // Only keys present in the entry are applied, so an object made from a template keeps its other
  // values. Both kinds of exception leave through fail, which gives them the file and object path.
  void apply_layout(Object& o, const nlohmann::json& j, const std::string& path) {
    try {
      if (j.contains("tag")) o.set_tag(j.at("tag").get<std::string>());
      if (j.contains("active")) o.set_active(j.at("active").get<bool>());
      if (j.contains("size")) {
        auto v = numbers(j["size"], 2, 2);
        o.set_size({v[0], v[1]});
      }
      if (j.contains("anchor")) {
        auto v = numbers(j["anchor"], 2, 2);
        o.set_anchor({v[0], v[1]});
      }
      if (j.contains("pivot")) {
        auto v = numbers(j["pivot"], 2, 2);
        o.set_pivot({v[0], v[1]});
      }
      if (j.contains("scale")) {
        auto v = numbers(j["scale"], 2, 3);
        // The third number is optional: [2, 3] becomes (2, 3, 1), leaving depth unscaled. For
        // position the missing number is 0 instead.
        o.set_scale({v[0], v[1], v.size() > 2 ? v[2] : 1.0f});
      }
      if (j.contains("rotation")) o.set_rotation(number(j["rotation"]));
      if (j.contains("sort_order")) {
        int v = 0;
        FieldCodec<int>::read(j["sort_order"], v, ctx);
        o.set_sort_order(v);
      }
      if (j.contains("position")) {
        auto v = numbers(j["position"], 2, 3);
        o.set_local_position({v[0], v[1], v.size() > 2 ? v[2] : 0.0f});
      }
      // Comes after "position", so when an entry has both, the anchored position is the one set
      // last.
      if (j.contains("anchored_position")) {
        auto v = numbers(j["anchored_position"], 2, 2);
        o.set_anchored_position({v[0], v[1]});
      }
    } catch (const DocumentError& e) {
      fail(path, e.what());
    } catch (const nlohmann::json::exception& e) {
      fail(path, std::string("bad value: ") + e.what());
    }
  }

  // Each entry either changes a component the object already has, in place, or fills in a new one.
  // The type is looked up in the registry first, because its field table decides which keys are
  // allowed.
  void add_components(Object& o, const nlohmann::json& list, const std::string& path) {
    if (!list.is_array()) fail(path, "\"components\" must be an array");
    for (auto& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) fail(path, "a component needs a \"type\" name");
      std::string type = cj["type"].get<std::string>();
      const ComponentType* t = engine.registry().find(type);
      if (!t) fail(path, "unknown component \"" + type + "\"");
      // A template's object may already carry this component: then the values override it.
      Component* existing = o.get_component(type);
      std::shared_ptr<Component> made;
      Component* target = existing;
      if (!target) {
        made = engine.registry().create(type);
        target = made.get();
      }
      for (auto& [key, value] : cj.items()) {
        if (key == "type" || key == "comment") continue;
        // These event keys hold binding lists and are handled before the field lookup, so they
        // never reach the type's field table.
        if (key == "on_press" || key == "on_value_changed" || key == "on_end_edit") {
          // The cast gives null when the component is not a BindingHost, which turns an event key
          // on such a component into a load error.
          auto* bindable = dynamic_cast<BindingHost*>(target);
          if (!bindable) fail(path, type + " has no event \"" + key + "\"");
          try {
            bindable->set_bindings(key, parse_bindings(value));
          } catch (const DocumentError& e) {
            fail(path, type + "." + key + ": " + e.what());
          }
          continue;
        }
        const FieldInfo* f = t->field(key);
        if (!f) fail(path, "unknown field \"" + key + "\" of component " + type);
        try {
          f->set(*target, value, ctx);
        } catch (const DocumentError& e) {
          fail(path, type + "." + key + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          fail(path, type + "." + key + ": bad value: " + e.what());
        }
      }
      // A new component is attached only after its fields and bindings are all set. If one of them
      // fails, `made` releases it and the object never receives it.
      if (made) o.attach_component(std::move(made));
    }
  }

  // Checks component and method names against the registry at load time, so a wrong name fails
  // here and not when the event fires. The target is only checked to be a string; it is not looked
  // up here.
  std::vector<Binding> parse_bindings(const nlohmann::json& j) {
    if (!j.is_array()) throw DocumentError("bindings are an array");
    std::vector<Binding> out;
    for (auto& b : j) {
      if (!b.is_object()) throw DocumentError("a binding is an object");
      Binding x;
      for (auto& [k, v] : b.items())
        if (k != "target" && k != "component" && k != "method" && k != "int" && k != "string")
          throw DocumentError("unknown binding key \"" + k + "\"");
      if (!b.contains("target") || !b.contains("component") || !b.contains("method"))
        throw DocumentError("a binding needs \"target\", \"component\" and \"method\"");
      for (const char* k : {"target", "component", "method"})
        if (!b[k].is_string()) throw DocumentError(std::string("\"") + k + "\" must be a string");
      x.target = b["target"].get<std::string>();
      x.component = b["component"].get<std::string>();
      x.method = b["method"].get<std::string>();
      const ComponentType* t = engine.registry().find(x.component);
      if (!t) throw DocumentError("unknown component \"" + x.component + "\"");
      auto m = t->methods.find(x.method);
      if (m == t->methods.end()) throw DocumentError("component " + x.component + " has no method \"" + x.method + "\"");
      // The argument given must match what the method takes: an int method with no "int" fails
      // with "takes an int", while a string method with no "string" is marked dynamic. If both
      // keys are present, "int" is used.
      if (b.contains("int")) {
        if (!b["int"].is_number_integer()) throw DocumentError("\"int\" must be an integer");
        x.arg = MethodInfo::Arg::Int;
        FieldCodec<int>::read(b["int"], x.int_arg, ctx);
      } else if (b.contains("string")) {
        if (!b["string"].is_string()) throw DocumentError("\"string\" must be a string");
        x.arg = MethodInfo::Arg::String;
        x.string_arg = b["string"].get<std::string>();
      }
      // A string method bound without a fixed string gets the event's text (typed text).
      if (x.arg == MethodInfo::Arg::None && m->second.arg == MethodInfo::Arg::String) x.dynamic_string = true;
      else if (x.arg != m->second.arg)
        throw DocumentError("method " + x.component + "." + x.method + " takes " +
                            (m->second.arg == MethodInfo::Arg::None ? "no argument" : m->second.arg == MethodInfo::Arg::Int ? "an int" : "a string"));
      out.push_back(std::move(x));
    }
    return out;
  }

  // Builds one entry and, by recursion, everything below it. The path grows with each level, so
  // "Title" under "Canvas" reports its errors as "Canvas/Title".
  Object* build(const nlohmann::json& j, Object* parent, const std::string& parent_path) {
    if (!j.is_object()) fail(parent_path, "an object entry must be a JSON object");
    // Objects merged in from a scene part say which file they came from.
    if (j.contains("__file") && j["__file"].is_string()) file = j["__file"].get<std::string>();
    if (!j.contains("name") || !j["name"].is_string()) fail(parent_path, "an object needs a \"name\"");
    std::string name = j["name"].get<std::string>();
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    for (auto& [k, v] : j.items())
      if (!kObjectKeys.count(k)) fail(path, "unknown key \"" + k + "\"");
    Object* o = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) fail(path, "\"template\" must be a resource path");
      try {
        o = engine.instantiate(j["template"].get<std::string>(), parent);
      } catch (const DocumentError& e) {
        fail(path, std::string("template: ") + e.what());
      }
      // The instantiated object takes the entry's own name. Layout, children and components from
      // the entry are then applied on top of what the template made.
      o->set_name(name);
    } else {
      o = engine.create_object(name, parent);
    }
    if (!parent) {
      // Keep the new root out of the scene until the whole document is good.
      auto self = o->shared_from_this();
      // `self` is taken before detaching, so the object still has an owner while it is outside the
      // scene; `roots` then holds it until it is adopted or destroyed.
      engine.detach(o);
      roots.push_back(self);
    }
    apply_layout(*o, j, path);
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail(path, "\"children\" must be an array");
      // Children come before components, so all descendants listed in the entry exist when this
      // object's component fields are set. They are built as new objects, without a search for a
      // template child of the same name.
      for (auto& c : j["children"]) build(c, o, path);
    }
    if (j.contains("components")) add_components(*o, j["components"], path);
    return o;
  }
};

}  // namespace

bool build_document(Engine& engine, const nlohmann::json& doc, const std::string& file, Object* parent,
                    std::vector<Object*>* roots_out, std::string& error, const std::function<void()>& before_commit) {
  Builder b{engine, file, {}, {}, {}};
  // The empty braces above replace ctx's default initializer, so it is filled here. It points at
  // b's own lists, so b must stay where it is while ctx is in use.
  b.ctx = LoadContext{&engine, &b.roots, &b.deferred};
  std::vector<Object*> children_made;
  engine.begin_batch();
  try {
    if (!doc.is_object()) b.fail("", "a document is a JSON object");
    for (auto& [k, v] : doc.items())
      if (k != "objects" && k != "comment" && k != "name") b.fail("", "unknown key \"" + k + "\"");
    if (!doc.contains("objects") || !doc["objects"].is_array()) b.fail("", "a document needs an \"objects\" array");
    for (auto& oj : doc["objects"]) {
      // Under a parent, error paths start with the parent's own path; otherwise they start at the
      // root's name.
      Object* o = b.build(oj, parent, parent ? parent->path() : "");
      if (parent) children_made.push_back(o);
    }
    // Runs after the last object is built, so queued work can rely on objects that appear later in
    // the document than the one that queued it.
    for (auto& d : b.deferred) {
      try {
        d();
      } catch (const DocumentError& e) {
        b.fail("", e.what());
      }
    }
  } catch (const DocumentError& e) {
    error = e.what();
    for (Object* o : children_made) engine.destroy(o);
    for (auto& r : b.roots) engine.destroy(r.get());
    engine.end_batch(false);
    return false;
  }
  // Called once the document has built and the deferred work has passed, while new roots are still
  // outside the scene. It is not called on failure.
  if (before_commit) before_commit();
  if (parent) {
    // With a parent the caller's list is replaced; without one, the adopted roots are appended to
    // it.
    if (roots_out) *roots_out = children_made;
  } else {
    for (auto& r : b.roots) {
      engine.adopt_root(r);
      if (roots_out) roots_out->push_back(r.get());
    }
  }
  // Closes the batch opened at the start, after the roots are adopted. The failure path closes it
  // with false, so each begin_batch needs its end_batch on both ways out.
  engine.end_batch(true);
  return true;
}

}  // namespace vantorel::scene
