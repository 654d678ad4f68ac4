#pragma once
// The engine context: scenes and their objects, the component registry, time, deferred calls
// and routines, resources, the log, the preferences store, platform queries and sound. A
// component reaches it through its object; tests build a fresh one.
//
// One step (step()) at the fixed 60 Hz rate, in this order: scene-start hooks of new
// components, input and press handlers, deferred calls and routines, per-frame hooks, media
// events, end-of-frame destroys and scene loads. render() draws the result.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "scene/component.h"
#include "scene/component_registry.h"
#include "scene/event.h"
#include "scene/input_event.h"
#include "scene/log.h"
#include "scene/object.h"
#include "scene/platform.h"
#include "scene/resources.h"

namespace vantorel::scene {

class AudioMixer;
class ClipLibrary;
class Preferences;
class Renderer;
class UiSystem;

constexpr int kStepsPerSecond = 60;
constexpr double kStepSeconds = 1.0 / kStepsPerSecond;

struct EngineOptions {
  // The assets folder (scenes/, resources/, ...); the app finds it with find_asset_dir().
  std::string asset_dir;
  PlatformOptions platform;
  // Media preparation finishes within the step it was asked in (headless runs are repeatable).
  bool deterministic_media = true;
  // No window: nothing is drawn unless asked (screenshots, recording).
  bool headless = true;
};

// A media source that the engine advances once per step (video players). Events it raises are
// delivered in the media phase, on the main thread.
class MediaClient {
 public:
  virtual ~MediaClient() = default;
  virtual void advance_media(double dt) = 0;
  // Pictures are wanted again: draw the one due now if it was skipped.
  virtual void refresh_pictures() {}
  // The engine time of the next step whose advance shows a new picture or raises an event:
  // time() or earlier while every step does. Steps before it only move the clock on.
  virtual double next_change() const { return 0; }
};

// The window loop's rest: a restful step count that means "only input changes anything".
constexpr long kRestForever = 1L << 40;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  ComponentRegistry& registry() { return registry_; }
  Resources& resources() { return resources_; }
  Log& log() { return log_; }
  Platform& platform() { return platform_; }
  const EngineOptions& options() const { return options_; }
  // The store is opened by the app (it needs the data folder); null until then.
  Preferences* preferences() { return prefs_.get(); }
  void set_preferences(std::unique_ptr<Preferences> p);
  AudioMixer& mixer() { return *mixer_; }
  UiSystem& ui() { return *ui_; }
  Renderer* renderer() const { return renderer_; }
  void set_renderer(Renderer* r) { renderer_ = r; }

  // ---- objects
  // A new active object; a root of the current scene when `parent` is null.
  Object* create_object(const std::string& name, Object* parent = nullptr);
  // A copy of `src` with its children and components (their created hooks run).
  Object* copy_object(const Object& src, Object* parent);
  // Gone from look-ups at once; destroyed hooks and memory at the end of the frame.
  void destroy(Object* o);
  // Active objects (and their parents active) of the scene and the survivors, by name. A name
  // with '/' is a path from a root.
  Object* find(std::string_view name) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  // Any object, inactive included, by path from a root ("Canvas/Panel/Text").
  Object* find_path(std::string_view path) const;
  // Marks a root object to survive scene loads (an object that has a parent is made a root
  // first, keeping its local values).
  void keep_across_loads(Object* o);
  bool is_kept_across_loads(const Object* o) const;
  // Roots in drawing order: scene roots, then survivors, stable-sorted by sort order.
  std::vector<Object*> roots() const;
  // Every object in tree order (for dumps).
  void for_each_object(const std::function<void(Object&)>& fn) const;

  // ---- scenes: assets/scenes/<name>.json
  // Replaces the current scene at the end of this frame.
  void load_scene(const std::string& name);
  // Replaces the current scene now (start-up, tests). False with `error` on a bad document.
  bool load_scene_now(const std::string& name, std::string& error);
  // Loads a document of objects as new roots of the current scene.
  bool load_document(const std::string& file, std::vector<Object*>* roots_out, std::string& error);
  // Instantiates a template ("Prefabs/ActBt1") under `parent`. Throws DocumentError.
  Object* instantiate(const std::string& template_path, Object* parent);
  const std::string& scene_name() const { return scene_name_; }
  std::string scene_file(const std::string& name) const;
  // After the new scene's objects exist, before any of their scene-start hooks.
  Event<const std::string&> scene_loaded;
  // At the very end of each step: the state that this step shows.
  Event<> step_finished;
  // After render() has drawn and shown a frame.
  Event<> frame_presented;

  // ---- time
  long frame() const { return frame_; }
  double time() const { return frame_ * kStepSeconds; }

  // ---- the frame
  void step(const std::vector<InputEvent>& input = {});
  // Runs `fn` in the input phase of the next step, as a press would (automation).
  void post_input_action(std::function<void()> fn) { input_actions_.push_back(std::move(fn)); }
  // Queues an input event for the next step, after the window's own (automation, tests): it
  // goes the way the window's pointer, keys and text go.
  void post_input(InputEvent e) { queued_input_.push_back(std::move(e)); }
  // Runs the render hooks and draws through the renderer (no-op without one).
  void render();
  // Raised when something asked the app to quit.
  bool quit_requested() const { return quit_; }
  void request_quit() { quit_ = true; }
  // Asked when the window is closed: false holds the quit (the guard asks the person first).
  std::function<bool()> quit_guard;

  // ---- rest: the window leaves out steps in which nothing would change
  // How many steps from the next one on would change nothing unless input comes: 0 while
  // something moves, else the steps up to the next due call, routine, picture or component
  // change (kRestForever when only input can change anything).
  long restful_steps() const;
  // Counts up to `steps` restful steps without running them: time moves on and playing clips
  // keep their clocks (their media phase runs), nothing else does. Stops after a step in which
  // a clip raised an event. Returns the steps counted.
  long skip_steps(long steps);
  // A source of change outside the components (notices, jobs, recorders): `next_change` gives
  // the engine time at which it next changes by itself, as Component::next_change does.
  int add_change_source(std::function<double()> next_change);
  void remove_change_source(int id);

  // ---- media
  // Clip media by file name (built-in clips, or files from a clip folder).
  const std::shared_ptr<ClipLibrary>& clip_library() const { return clips_; }
  void set_clip_library(std::shared_ptr<ClipLibrary> l) { clips_ = std::move(l); }
  // While no picture is wanted (a movie played through to a later point without being drawn),
  // built-in clips keep time without drawing their pictures; they draw the one due when
  // pictures are wanted again.
  void set_pictures_wanted(bool on);
  bool pictures_wanted() const { return pictures_wanted_; }
  void add_media_client(MediaClient* c);
  void remove_media_client(MediaClient* c);
  // Queues an event for the media phase of this step (or the next, when raised after it).
  void post_media_event(std::weak_ptr<Component> owner, std::function<void()> fn);
  // Releases cached pictures nothing refers to, and GPU copies of gone textures.
  void unload_unused_media();

  // ---- deferred calls and routines (Component forwards here)
  void schedule(Component& owner, std::function<void()> fn, double seconds);
  void cancel_scheduled(Component& owner);
  void start_routine(Component& owner, Routine r);
  void stop_routines(Component& owner);

  // ---- services: engine-wide layers (ads, recorder, notices) that go with the engine
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& set_service(std::shared_ptr<T> s) {
    T& ref = *s;
    services_[std::type_index(typeid(T))] = std::move(s);
    return ref;
  }
  template <class T>
  void remove_service() {
    services_.erase(std::type_index(typeid(T)));
  }

  // ---- bookkeeping for Object and Component
  void component_attached(Component& c);
  // While a document is built, created hooks wait until every object exists and every object
  // field is resolved; end_batch(true) runs them in order, end_batch(false) drops them.
  void begin_batch() { ++batch_depth_; }
  void end_batch(bool run);
  // Takes `o` out of its parent's children or out of the root lists.
  void detach(Object* o);
  void adopt_root(ObjectPtr o);

 private:
  struct Timed {
    std::weak_ptr<Component> owner;
    double due;
    long seq;
    std::function<void()> fn;
  };
  struct RoutineEntry {
    std::weak_ptr<Component> owner;
    Routine routine;
    WaitRequest wait;
    double until_time = 0;
    long until_frame = 0;
  };
  struct MediaEvent {
    std::weak_ptr<Component> owner;
    std::function<void()> fn;
  };

  void run_starts();
  void run_timers();
  void run_routines();
  void run_updates();
  void run_media();
  // The media phase in two halves: the clips' clocks, then the events they raised.
  void advance_media_clients();
  void deliver_media_events();
  // The first step (frame number, not before the next) whose time reaches engine time `t`.
  long first_step_at(double t) const;
  void end_of_frame();
  void finish_destroys();
  bool replace_scene(const std::string& name, std::string& error);
  void collect(Object& o, std::vector<std::shared_ptr<Component>>& out) const;
  bool schedule_routine(RoutineEntry& e, WaitRequest w);

  EngineOptions options_;
  ComponentRegistry registry_;
  Resources resources_;
  Log log_;
  Platform platform_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<UiSystem> ui_;
  Renderer* renderer_ = nullptr;

  std::vector<ObjectPtr> scene_roots_;
  std::vector<ObjectPtr> survivors_;
  std::vector<ObjectPtr> graveyard_;
  std::vector<std::weak_ptr<Component>> pending_start_;
  std::string scene_name_;
  std::string pending_scene_;
  long frame_ = 0;
  int batch_depth_ = 0;
  std::vector<std::weak_ptr<Component>> batch_;
  long timer_seq_ = 0;
  bool quit_ = false;
  std::vector<Timed> timers_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<MediaClient*> media_clients_;
  bool pictures_wanted_ = true;
  std::vector<std::function<void()>> input_actions_;
  std::vector<InputEvent> queued_input_;
  std::shared_ptr<ClipLibrary> clips_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<MediaEvent> media_events_;
  std::map<int, std::function<double()>> change_sources_;
  int next_change_source_ = 0;
};

}  // namespace vantorel::scene
