/*
 * Turns JSON values from a scene document into component fields and back again. Pictures, sounds
 * and materials are loaded at once through the engine's resources, while an object path is only
 * queued in the context's deferred list and becomes a reference when that list is run. Input of
 * the wrong shape raises DocumentError, and null stands for an empty reference in both directions.
 */
#include "scene/field_codec.h"

#include "scene/engine.h"
#include "scene/material.h"

namespace vantorel::scene {

// The document's new roots are searched before the engine, so a path prefers an object being
// loaded over one of the same name elsewhere. "A/B/C" splits into root "A" and the rest "B/C"; if
// that root lacks the rest, a later root named "A" is tried, then the engine.
Object* LoadContext::resolve(const std::string& path) const {
  if (roots) {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : *roots)
      if (r->name() == head) {
        if (slash == std::string::npos) return r.get();
        if (Object* o = r->find(path.substr(slash + 1))) return o;
      }
  }
  return engine ? engine->find_path(path) : nullptr;
}

// Needs `engine` to be set, unlike resolve, which accepts null.
TexturePtr LoadContext::texture(const std::string& path) const {
  std::string error;
  auto t = engine->resources().load_texture(path, &error);
  if (!t) throw DocumentError(error);
  return t;
}

MaterialPtr LoadContext::material(const std::string& path) const {
  auto m = engine->resources().load_material(path);
  if (!m) throw DocumentError("no material at resource path \"" + path + "\"");
  return m;
}

static float num(const nlohmann::json& j) {
  // Checked first because get<float> also accepts a boolean and would read true as 1.
  if (!j.is_number()) throw DocumentError("expected a number");
  return j.get<float>();
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& c, LoadContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw DocumentError("a colour is [r, g, b] or [r, g, b, a] in 0..255");
  // Refuses 256 and also 1.0, which JSON holds as a float. It throws before `c` is assigned, so a
  // bad component leaves the colour unchanged.
  auto ch = [&](std::size_t i) {
    if (!j[i].is_number_integer() || j[i].get<int>() < 0 || j[i].get<int>() > 255)
      throw DocumentError("colour components are integers 0..255");
    return std::uint8_t(j[i].get<int>());
  };
  c = {ch(0), ch(1), ch(2), j.size() == 4 ? ch(3) : std::uint8_t(255)};
}

void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& v, LoadContext&) {
  if (!j.is_array() || j.size() != 2) throw DocumentError("expected [x, y]");
  v = {num(j[0]), num(j[1])};
}

void FieldCodec<RectF>::read(const nlohmann::json& j, RectF& v, LoadContext&) {
  if (!j.is_array() || j.size() != 4) throw DocumentError("expected [x, y, w, h]");
  v = {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
}

// The queued function writes through a reference to `v`, so the field must stay at the same
// address until the list has run. The path and the context are copied, but the roots the context
// points to must also last that long.
void FieldCodec<ObjectRef>::read(const nlohmann::json& j, ObjectRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = ObjectRef();
    return;
  }
  if (!j.is_string()) throw DocumentError("an object field holds an object path");
  std::string path = j.get<std::string>();
  if (!ctx.deferred) throw DocumentError("object paths cannot be resolved here");
  // Resolved once every object of the document exists.
  ctx.deferred->push_back([&v, path, ctx] {
    Object* o = ctx.resolve(path);
    // A path that names nothing is therefore reported when the list runs, not when the field is
    // read.
    if (!o) throw DocumentError("no object at path \"" + path + "\"");
    v = ObjectRef(o);
  });
}

nlohmann::json FieldCodec<ObjectRef>::write(const ObjectRef& v) {
  // A destroyed object gives null here, so it is written like an unset reference.
  Object* o = v.get();
  return o ? nlohmann::json(o->path()) : nlohmann::json();
}

void FieldCodec<TexturePtr>::read(const nlohmann::json& j, TexturePtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) throw DocumentError("a picture field holds a resource path");
  v = ctx.texture(j.get<std::string>());
}

nlohmann::json FieldCodec<TexturePtr>::write(const TexturePtr& v) { return v ? nlohmann::json(v->name()) : nlohmann::json(); }

void FieldCodec<AudioClipPtr>::read(const nlohmann::json& j, AudioClipPtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) throw DocumentError("a sound field holds a resource path");
  // Assigned before the check, so a failed load leaves the field empty.
  v = ctx.engine->resources().load_audio(j.get<std::string>());
  if (!v) throw DocumentError("no sound at resource path \"" + j.get<std::string>() + "\"");
}

nlohmann::json FieldCodec<AudioClipPtr>::write(const AudioClipPtr& v) { return v ? nlohmann::json(v->name()) : nlohmann::json(); }

void FieldCodec<MaterialPtr>::read(const nlohmann::json& j, MaterialPtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) throw DocumentError("a material field holds a resource path");
  v = ctx.material(j.get<std::string>());
}

nlohmann::json FieldCodec<MaterialPtr>::write(const MaterialPtr& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }

}  // namespace vantorel::scene
