/*
 * Turns the engine's live state into JSON. dump_state() gathers the registered static values, the
 * scene name and the frame, then calls dump_object() for each object the engine visits. Both only
 * read the scene, and component fields go through the getters of their registered type, so a new
 * field appears once it is registered as dumped.
 */
#include "scene/state_dump.h"

#include "scene/engine.h"
#include "scene/field_codec.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene {

static nlohmann::json color_json(Color c) { return {c.r, c.g, c.b, c.a}; }

nlohmann::json dump_object(const Object& o) {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.active_self();
  auto p = o.local_position();
  j["local_position"] = {p.x, p.y, p.z};
  auto a = o.anchored_position();
  j["anchored_position"] = {a.x, a.y};
  j["size"] = {o.size().x, o.size().y};
  j["scale"] = {o.scale().x, o.scale().y, o.scale().z};
  j["sibling_index"] = o.sibling_index();
  // Where a click lands on it, in canvas pixels: what outside tools aim the real pointer at.
  RectI r = o.engine().ui().screen_rect(o);
  j["screen_rect"] = {r.x, r.y, r.w, r.h};
  // A label wins over an image for "color" when an object has both. An input field's own text,
  // written afterwards, replaces the label's "text".
  if (auto* t = o.get_component<TextLabel>()) {
    j["text"] = t->text;
    j["font_size"] = t->font_size;
    j["color"] = color_json(t->color);
  } else if (auto* img = o.get_component<ImageView>()) {
    j["color"] = color_json(img->color);
  }
  if (auto* f = o.get_component<InputField>()) j["text"] = f->text;
  if (auto* b = o.get_component<Button>()) {
    j["normal_color"] = color_json(b->normal_color);
    j["selected_color"] = color_json(b->selected_color);
  }
  // Starting from an explicit object makes an object without components dump as {} rather than
  // null.
  nlohmann::json comps = nlohmann::json::object();
  for (auto& c : o.components()) {
    if (c->destroyed() || !c->type()) continue;
    nlohmann::json fields = nlohmann::json::object();
    for (auto& f : c->type()->fields)
      if (f.dumped) fields[f.name] = f.get(*c);
    comps[c->type()->name] = std::move(fields);
  }
  j["components"] = std::move(comps);
  return j;
}

nlohmann::json dump_state(Engine& engine) {
  nlohmann::json j = nlohmann::json::object();
  // Written first, so an owner called "scene", "frame" or "objects" would be replaced by the
  // entries below.
  for (auto& [owner, fn] : engine.registry().static_dumps()) j[owner] = fn(engine);
  j["scene"] = engine.scene_name();
  j["frame"] = engine.frame();
  nlohmann::json objects = nlohmann::json::array();
  engine.for_each_object([&](Object& o) { objects.push_back(dump_object(o)); });
  j["objects"] = std::move(objects);
  return j;
}

}  // namespace vantorel::scene
