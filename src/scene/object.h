#pragma once
// A scene object: name, tag, active flag, parent and ordered children (the order is the sibling
// index and the drawing order), a 2D layout and components. Objects are owned by their parent
// (or by their scene when they are roots); everything else holds an ObjectRef.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/geometry.h"
#include "scene/transform2d.h"

namespace vantorel::scene {

class Component;
class Engine;
class Object;

// A weak handle: reads as null once the object is destroyed, also across scene changes.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const Object* o);  // NOLINT: implicit on purpose, like a pointer
  Object* get() const;
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }

 private:
  std::weak_ptr<Object> ptr_;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  // Use Engine::create_object; objects are always held by shared_ptr.
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }

  bool active_self() const { return active_; }
  // Active and all parents active.
  bool active_in_hierarchy() const;
  void set_active(bool on) { active_ = on; }
  // Destroyed objects are gone from every look-up at once; the memory goes at the frame's end.
  bool destroyed() const { return destroyed_; }

  // Hierarchy. A root object belongs to its scene (or to the survivors).
  Object* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  int child_count() const { return int(children_.size()); }
  Object* child(int index) const;
  int sibling_index() const;
  // Moves the object among its siblings; clamps to the valid range.
  void set_sibling_index(int index);
  // New parent (null: a root of the current scene), appended as last child. With keep_world
  // the position, rotation and scale on screen stay; otherwise the local values stay.
  void set_parent(Object* new_parent, bool keep_world);
  // Child path "a/b/c" below this object; inactive objects included. Null when not found.
  Object* find(std::string_view path) const;
  // Path from the root, names joined by '/'.
  std::string path() const;

  // Layout. local_position is relative to the parent's pivot (z is depth); the anchored
  // position is the same offset measured from the anchor point in the parent's rectangle.
  Vec3 local_position() const { return position_; }
  void set_local_position(Vec3 p) { position_ = p; }
  Vec2 anchored_position() const;
  void set_anchored_position(Vec2 p);
  Vec2 size() const { return size_; }
  void set_size(Vec2 s) { size_ = s; }
  Vec3 scale() const { return scale_; }
  void set_scale(Vec3 s) { scale_ = s; }
  float rotation() const { return rotation_; }  // degrees, counter-clockwise
  void set_rotation(float deg) { rotation_ = deg; }
  Vec2 anchor() const { return anchor_; }
  void set_anchor(Vec2 a) { anchor_ = a; }
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 p) { pivot_ = p; }
  // A root kept outside any scene (the palette while the player runs) is neither drawn nor
  // pressed while it is a root; once it has a parent again it shows as usual.
  bool hidden_as_root() const { return hidden_as_root_ && !parent_; }
  void set_hidden_as_root(bool on) { hidden_as_root_ = on; }
  // Root objects draw in ascending sort order (then in scene order): overlays use a high one.
  int sort_order() const { return sort_order_; }
  void set_sort_order(int s) { sort_order_ = s; }

  // Local-to-canvas transform (canvas units, centre origin, y up).
  Transform2D world_transform() const;
  Transform2D local_transform() const;
  // The object's rectangle in its own space (pivot at 0, 0).
  RectF local_rect() const;

  // Components, in the order they were added.
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // By registered type name.
  Component* get_component(std::string_view type_name) const;
  // Adds a component; its created hook runs at once, its start hook before its first update.
  template <class T, class... A>
  T* add_component(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach_component(std::move(c));
    return raw;
  }
  void attach_component(std::shared_ptr<Component> c);

 private:
  friend class Engine;
  friend class SceneManager;
  void mark_destroyed();

  Engine* engine_;
  std::string name_, tag_;
  bool active_ = true;
  bool destroyed_ = false;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 position_;
  Vec2 size_{100, 100};
  Vec3 scale_{1, 1, 1};
  float rotation_ = 0;
  Vec2 anchor_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  int sort_order_ = 0;
  bool hidden_as_root_ = false;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace vantorel::scene
