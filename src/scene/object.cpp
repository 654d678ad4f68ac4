/*
 * Implements the object tree: placement, ordering, reparenting, path lookup and components.
 * Parents own their children through shared pointers, while parent_ is a plain pointer used to
 * walk upwards; root objects are kept by the engine instead. Destruction is a mark first: the
 * lookups by path, by component name and through ObjectRef skip marked items though the memory
 * still exists.
 */
#include "scene/object.h"

#include <algorithm>

#include "scene/component.h"
#include "scene/component_registry.h"
#include "scene/engine.h"

namespace vantorel::scene {

ObjectRef::ObjectRef(const Object* o) {
  if (o) ptr_ = const_cast<Object*>(o)->weak_from_this();
}

Object* ObjectRef::get() const {
  auto p = ptr_.lock();
  // An object marked destroyed can still be held by a shared pointer, so a successful lock alone
  // is not enough.
  if (!p || p->destroyed()) return nullptr;
  return p.get();
}

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
Object::~Object() = default;

// One inactive or destroyed ancestor is enough to make the whole branch below it inactive.
bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

Object* Object::child(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[index].get();
}

int Object::sibling_index() const {
  if (!parent_) {
    auto roots = engine_->roots();
    // Roots count in their scene order (survivors after the scene's own roots).
    for (int i = 0; i < int(roots.size()); ++i)
      if (roots[i] == this) return i;
    return 0;
  }
  auto& sib = parent_->children_;
  for (int i = 0; i < int(sib.size()); ++i)
    if (sib[i].get() == this) return i;
  return 0;
}

// The index counts places after the object has been taken out: in [A, B, C], moving A to 2 gives
// [B, C, A], and 99 is clamped to the same place. Roots are left where they are.
void Object::set_sibling_index(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  if (it == sib.end()) return;
  // Holds a reference so that erasing the entry cannot free the object.
  ObjectPtr self = *it;
  sib.erase(it);
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, std::move(self));
}

Transform2D Object::local_transform() const {
  return Transform2D::make({position_.x, position_.y}, rotation_, {scale_.x, scale_.y});
}

Transform2D Object::world_transform() const {
  Transform2D t = local_transform();
  // Each parent multiplies from the left, so a point goes through the object's own transform first
  // and the root's last.
  for (const Object* p = parent_; p; p = p->parent_) t = p->local_transform() * t;
  return t;
}

// The pivot is the origin: size 100 x 40 with pivot (0.5, 0.5) gives x -50, y -20.
RectF Object::local_rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

Vec2 Object::anchored_position() const {
  if (!parent_) return {position_.x, position_.y};
  // The anchor is a fraction of the parent's size, measured from its pivot. With anchor 1, pivot
  // 0.5 and parent width 200 the point is at 100, so position 130 reads as 30.
  // set_anchored_position reverses this.
  Vec2 anchor_point{(anchor_.x - parent_->pivot_.x) * parent_->size_.x, (anchor_.y - parent_->pivot_.y) * parent_->size_.y};
  return Vec2{position_.x, position_.y} - anchor_point;
}

void Object::set_anchored_position(Vec2 p) {
  Vec2 anchor_point{0, 0};
  if (parent_)
    anchor_point = {(anchor_.x - parent_->pivot_.x) * parent_->size_.x, (anchor_.y - parent_->pivot_.y) * parent_->size_.y};
  position_.x = p.x + anchor_point.x;
  position_.y = p.y + anchor_point.y;
}

// The object must be owned by a shared pointer, as shared_from_this requires. Without keep_world
// the local values stay, so the object may shift on screen.
void Object::set_parent(Object* new_parent, bool keep_world) {
  if (new_parent == parent_ && new_parent) return;
  for (Object* p = new_parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Must be taken before parent_ changes, since it is computed through the old parents.
  Transform2D world = world_transform();
  // Keeps the object alive between leaving its old owner and joining the new one.
  ObjectPtr self = shared_from_this();
  engine_->detach(this);
  parent_ = new_parent;
  if (new_parent)
    new_parent->children_.push_back(self);
  else
    engine_->adopt_root(self);
  if (keep_world) {
    Transform2D parent_world = new_parent ? new_parent->world_transform() : Transform2D{};
    // Solves world = parent_world * local. Under an unrotated parent at x 100 with scale 2, an
    // object at world x 150 and scale 1 gets local x 25 and scale 0.5.
    Transform2D local = parent_world.inverse() * world;
    position_.x = local.tx;
    position_.y = local.ty;
    rotation_ = local.rotation_deg();
    scale_.x = local.scale_x();
    scale_.y = local.scale_y();
  }
}

// An empty path returns this object, and empty parts are skipped, so "a//b" equals "a/b". Among
// children with the same name only the first live one is followed, with no return to try the
// others.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Object* next = nullptr;
    for (auto& c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* Object::get_component(std::string_view type_name) const {
  for (auto& c : components_)
    if (!c->destroyed() && c->type() && c->type()->name == type_name) return c.get();
  return nullptr;
}

void Object::attach_component(std::shared_ptr<Component> c) {
  // The owner and type are set and the component is listed before the engine is told, so it can
  // already be found on the object by then.
  c->object_ = this;
  if (!c->type_) engine_->registry().tag_instance(*c);
  components_.push_back(c);
  engine_->component_attached(*c);
}

// Only sets flags, down the whole branch; no list is changed and nothing is freed here.
void Object::mark_destroyed() {
  destroyed_ = true;
  for (auto& c : components_) {
    c->destroyed_ = true;
  }
  for (auto& ch : children_) ch->mark_destroyed();
}

}  // namespace vantorel::scene
