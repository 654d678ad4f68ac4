#pragma once
// Components give objects their behaviour. The engine calls the hooks on the main thread:
//   on_created   when the object is built or loaded (also for copies)
//   on_start     once, before the component's first frame ("scene start")
//   on_update    every frame while the object is active in the hierarchy
//   on_pre_render / on_post_render   around the camera's render
//   on_destroyed when the component goes with its object or scene
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "scene/routine.h"

namespace vantorel::scene {

// An engine time (seconds) that never comes: what only input can change says it.
inline constexpr double kNoChange = std::numeric_limits<double>::infinity();

class Engine;
class Object;
struct ComponentType;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies carry the fields of the derived class, never the engine's bookkeeping.
  Component(const Component&) : std::enable_shared_from_this<Component>() {}
  Component& operator=(const Component&) { return *this; }
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Engine& engine() const;
  // The registered type, or null for a component class that was never registered.
  const ComponentType* type() const { return type_; }
  const std::string& type_name() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }

  virtual void on_created() {}
  virtual void on_start() {}
  virtual void on_update() {}
  virtual void on_pre_render() {}
  virtual void on_post_render() {}
  virtual void on_destroyed() {}
  // Whether the object's children are cut to its rectangle (masks, scroll views). Asked for
  // every object on every click, so it is a virtual call rather than a type test.
  virtual bool clips_children() const { return false; }
  // The engine time at which this component's hooks next change something by themselves (no
  // input, no call from elsewhere): time() or earlier while it moves every step, kNoChange
  // while it only answers. The window rests until the earliest of these.
  virtual double next_change() const { return kNoChange; }

  // Calls a registered no-argument method of this component after `seconds` of engine time.
  void invoke(const std::string& method, double seconds);
  // Calls `fn` after `seconds`; dropped if the component goes first.
  void invoke(std::function<void()> fn, double seconds);
  // Cancels every pending invoke of this component.
  void cancel_invokes();
  // Starts a routine owned by this component; it runs to its first wait at once.
  void start_routine(Routine routine);
  void stop_routines();

 private:
  friend class Object;
  friend class Engine;
  friend class ComponentRegistry;
  Object* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool destroyed_ = false;
  bool started_ = false;
  bool created_ = false;
};

// A weak handle to a component: null once it is destroyed.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* c) {  // NOLINT: implicit like a pointer
    if (c) ptr_ = std::static_pointer_cast<Component>(c->shared_from_this());
  }
  T* get() const {
    auto p = ptr_.lock();
    if (!p || p->destroyed()) return nullptr;
    return static_cast<T*>(p.get());
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<Component> ptr_;
};

}  // namespace vantorel::scene
