#pragma once
// How a component field is read from a scene document and written to a state dump.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/audio_clip.h"
#include "scene/color.h"
#include "scene/geometry.h"
#include "scene/object.h"
#include "scene/texture.h"

namespace vantorel::scene {

class Engine;
struct Material;
using MaterialPtr = std::shared_ptr<const Material>;

// Thrown while loading a document; the loader adds the file and the object path.
struct DocumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field reader may need: the engine (resources) and a way to resolve object paths once
// every object of the document exists.
struct LoadContext {
  Engine* engine = nullptr;
  std::vector<std::shared_ptr<Object>>* roots = nullptr;  // the document's new roots
  std::vector<std::function<void()>>* deferred = nullptr;
  Object* resolve(const std::string& path) const;
  TexturePtr texture(const std::string& path) const;
  MaterialPtr material(const std::string& path) const;
};

template <class T, class = void>
struct FieldCodec {
  static void read(const nlohmann::json& j, T& v, LoadContext&) { v = j.get<T>(); }
  static nlohmann::json write(const T& v) { return nlohmann::json(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const nlohmann::json& j, T& v, LoadContext&) {
    if (!j.is_number_integer()) throw DocumentError("expected an integer");
    // Past the range of long long the value would wrap around into range.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)std::numeric_limits<long long>::max())
      throw DocumentError("integer " + std::to_string(j.get<unsigned long long>()) + " out of range");
    auto x = j.get<long long>();
    if (x < (long long)std::numeric_limits<T>::min() || x > (long long)std::numeric_limits<T>::max())
      throw DocumentError("integer " + std::to_string(x) + " out of range");
    v = T(x);
  }
  static nlohmann::json write(const T& v) {
    if constexpr (std::is_signed_v<T>)
      return nlohmann::json(static_cast<long long>(v));
    else
      return nlohmann::json(static_cast<unsigned long long>(v));
  }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static void read(const nlohmann::json& j, std::optional<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    T x{};
    FieldCodec<T>::read(j, x, ctx);
    v = std::move(x);
  }
  static nlohmann::json write(const std::optional<T>& v) { return v ? FieldCodec<T>::write(*v) : nlohmann::json(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) throw DocumentError("expected an array");
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], ctx);
  }
  static nlohmann::json write(const std::vector<T>& v) {
    auto out = nlohmann::json::array();
    for (auto& x : v) out.push_back(FieldCodec<T>::write(x));
    return out;
  }
};

template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& c, LoadContext&);
  static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& v, LoadContext&);
  static nlohmann::json write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<RectF> {
  static void read(const nlohmann::json& j, RectF& v, LoadContext&);
  static nlohmann::json write(const RectF& v) { return {v.x, v.y, v.w, v.h}; }
};

// An object field holds the path of an object of the same document.
template <>
struct FieldCodec<ObjectRef> {
  static void read(const nlohmann::json& j, ObjectRef& v, LoadContext& ctx);
  static nlohmann::json write(const ObjectRef& v);
};

// A texture field holds a resource path ("Img/Bg_img/bg_0001").
template <>
struct FieldCodec<TexturePtr> {
  static void read(const nlohmann::json& j, TexturePtr& v, LoadContext& ctx);
  static nlohmann::json write(const TexturePtr& v);
};

// A sound field holds a resource path ("Audio/Bgm/bgm_01").
template <>
struct FieldCodec<AudioClipPtr> {
  static void read(const nlohmann::json& j, AudioClipPtr& v, LoadContext& ctx);
  static nlohmann::json write(const AudioClipPtr& v);
};

template <>
struct FieldCodec<MaterialPtr> {
  static void read(const nlohmann::json& j, MaterialPtr& v, LoadContext& ctx);
  static nlohmann::json write(const MaterialPtr& v);
};

}  // namespace vantorel::scene
