/*
 * Runs the scene: it owns the object tree and advances it in fixed steps, where frame_ is the
 * clock and kStepSeconds the length of one step. A call to step() goes through start hooks, input,
 * timers, routines, updates and media, then frees destroyed objects and switches scenes, so those
 * two do not disturb the passes before them. Timers, routines and media events hold their
 * component weakly and are dropped once it is gone. While nothing is due, restful_steps() tells
 * how far skip_steps() may advance the clock without a full step. render() draws separately and
 * leaves the clock alone.
 */
#include "scene/engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "scene/audio_mixer.h"
#include "scene/camera.h"
#include "scene/clip_media.h"
#include "scene/preferences.h"
#include "scene/renderer.h"
#include "scene/scene_document.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene {

// The UI system receives the engine before the built-in components are registered, so its
// constructor cannot count on finding them in the registry.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      resources_(options_.asset_dir),
      platform_(options_.platform),
      mixer_(std::make_unique<AudioMixer>()),
      ui_(std::make_unique<UiSystem>(*this)) {
  register_builtin_components(registry_);
}

// destroy() erases each root from the list it stands in, so the loop walks a copy of that list.
Engine::~Engine() {
  // Destroy hooks still run for what is left, in tree order, then everything goes.
  for (auto* list : {&scene_roots_, &survivors_})
    for (auto& r : std::vector<ObjectPtr>(*list)) destroy(r.get());
  finish_destroys();
  // Cleared after the destroy hooks, so timers and routines that those hooks started go too.
  timers_.clear();
  routines_.clear();
  services_.clear();
}

void Engine::set_preferences(std::unique_ptr<Preferences> p) { prefs_ = std::move(p); }

// ---------------------------------------------------------------- objects

Object* Engine::create_object(const std::string& name, Object* parent) {
  auto o = std::make_shared<Object>(*this, name);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    scene_roots_.push_back(o);
  }
  return o.get();
}

// Drops the owning pointer held by the parent or root list. The caller must hold its own shared
// pointer first, as destroy() and keep_across_loads() do, or the object could be freed before its
// parent_ is reset.
void Engine::detach(Object* o) {
  auto drop = [o](std::vector<ObjectPtr>& v) {
    auto it = std::find_if(v.begin(), v.end(), [o](auto& p) { return p.get() == o; });
    if (it == v.end()) return false;
    v.erase(it);
    return true;
  };
  if (o->parent_) {
    drop(o->parent_->children_);
    o->parent_ = nullptr;
  } else if (!drop(scene_roots_)) {
    drop(survivors_);
  }
}

// Does not take the object out of an earlier list. It must be detached already, or it would have
// two owners in the tree.
void Engine::adopt_root(ObjectPtr o) {
  o->parent_ = nullptr;
  scene_roots_.push_back(std::move(o));
}

static void copy_into(Engine& engine, const Object& src, Object& dst) {
  dst.set_tag(src.tag());
  dst.set_active(src.active_self());
  dst.set_local_position(src.local_position());
  dst.set_size(src.size());
  dst.set_scale(src.scale());
  dst.set_rotation(src.rotation());
  dst.set_anchor(src.anchor());
  dst.set_pivot(src.pivot());
  dst.set_sort_order(src.sort_order());
  for (auto& ch : src.children()) {
    if (ch->destroyed()) continue;
    Object* c = engine.create_object(ch->name(), &dst);
    copy_into(engine, *ch, *c);
  }
}

Object* Engine::copy_object(const Object& src, Object* parent) {
  Object* dst = create_object(src.name(), parent);
  copy_into(*this, src, *dst);
  // Components after the whole tree exists, so created hooks see their children.
  std::function<void(const Object&, Object&)> comps = [&](const Object& s, Object& d) {
    for (auto& c : s.components()) {
      // Creating and copying both go through the registered type, so a component without one is
      // left out of the copy.
      if (c->destroyed() || !c->type()) continue;
      auto n = c->type()->create();
      n->type_ = c->type();
      // Component's own assignment does nothing, so the copy keeps the type_ set above and its own
      // created and started flags. Fields are copied before attaching, so the created hook finds
      // them filled in.
      c->type()->copy(*n, *c);
      d.attach_component(std::move(n));
    }
    for (int i = 0; i < s.child_count() && i < d.child_count(); ++i) comps(*s.child(i), *d.child(i));
  };
  comps(src, *dst);
  return dst;
}

// Null and already destroyed objects are ignored. The object leaves the tree at once, but
// graveyard_ keeps it in memory until finish_destroys() has run its hooks, so pointers held by
// running code stay valid that long.
void Engine::destroy(Object* o) {
  if (!o || o->destroyed_) return;
  ObjectPtr keep = o->shared_from_this();
  detach(o);
  o->mark_destroyed();
  graveyard_.push_back(std::move(keep));
}

void Engine::finish_destroys() {
  // A destroy hook may destroy more objects. They land in the emptied graveyard_ and are handled
  // by another turn of the loop.
  while (!graveyard_.empty()) {
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    for (auto& o : dead) {
      // Children first, then the object itself.
      std::function<void(Object&)> hooks = [&](Object& x) {
        for (auto& ch : x.children_) hooks(*ch);
        for (auto& c : x.components_) {
          // A component whose created hook never ran, for instance one from an abandoned batch,
          // gets no destroyed hook either.
          if (c->created_) c->on_destroyed();
          cancel_scheduled(*c);
          stop_routines(*c);
        }
      };
      hooks(*o);
    }
  }
}

// Searches depth first, a parent before its children. With active_only an inactive object hides
// its whole subtree, so testing active_self() on the way down amounts to being active in the
// hierarchy.
static Object* find_in(const std::vector<ObjectPtr>& roots, const std::function<bool(Object&)>& pred, bool active_only) {
  std::function<Object*(Object&)> walk = [&](Object& o) -> Object* {
    if (o.destroyed() || (active_only && !o.active_self())) return nullptr;
    if (pred(o)) return &o;
    for (auto& c : o.children())
      if (Object* r = walk(*c)) return r;
    return nullptr;
  };
  for (auto& r : roots)
    if (Object* f = walk(*r)) return f;
  return nullptr;
}

Object* Engine::find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    // find_path() also returns inactive objects, so its one result is tested here. A plain name
    // prefers the scene's objects over survivors.
    Object* o = find_path(name);
    return o && o->active_in_hierarchy() ? o : nullptr;
  }
  auto pred = [name](Object& o) { return o.name() == name; };
  if (Object* o = find_in(scene_roots_, pred, true)) return o;
  return find_in(survivors_, pred, true);
}

Object* Engine::find_with_tag(std::string_view tag) const {
  // An empty tag finds nothing, rather than the first object whose tag is empty.
  if (tag.empty()) return nullptr;
  auto pred = [tag](Object& o) { return o.tag() == tag; };
  if (Object* o = find_in(scene_roots_, pred, true)) return o;
  return find_in(survivors_, pred, true);
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for_each_object([&](Object& o) {
    if (o.tag() == tag && o.active_in_hierarchy()) out.push_back(&o);
  });
  return out;
}

Object* Engine::find_path(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // "/Menu/Play/Icon" splits into head "Menu" and rest "Play/Icon". Roots sharing the head's name
  // are tried in turn until one contains the rest.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto* list : {&scene_roots_, &survivors_})
    for (auto& r : *list)
      if (!r->destroyed() && r->name() == head)
        if (Object* o = r->find(rest)) return o;
  return nullptr;
}

// Moves the object to survivors_, which replace_scene() does not clear. A child leaves its parent
// and becomes a root; a second call changes nothing.
void Engine::keep_across_loads(Object* o) {
  if (!o || o->destroyed_) return;
  if (is_kept_across_loads(o)) return;
  ObjectPtr self = o->shared_from_this();
  detach(o);
  o->parent_ = nullptr;
  survivors_.push_back(std::move(self));
}

bool Engine::is_kept_across_loads(const Object* o) const {
  return std::any_of(survivors_.begin(), survivors_.end(), [o](auto& p) { return p.get() == o; });
}

std::vector<Object*> Engine::roots() const {
  std::vector<Object*> out;
  for (auto& r : scene_roots_)
    if (!r->destroyed()) out.push_back(r.get());
  for (auto& r : survivors_)
    if (!r->destroyed()) out.push_back(r.get());
  // The sort is stable, so equal orders keep scene roots ahead of survivors. Scene roots A (0) and
  // B (5) with survivor C (0) give A, C, B.
  std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->sort_order() < b->sort_order(); });
  return out;
}

// Visits inactive objects as well; callers that want active ones test for that themselves.
void Engine::for_each_object(const std::function<void(Object&)>& fn) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    if (o.destroyed()) return;
    fn(o);
    for (auto& c : o.children()) walk(*c);
  };
  for (Object* r : roots()) walk(*r);
}

// ---------------------------------------------------------------- scenes

std::string Engine::scene_file(const std::string& name) const { return resources_.asset_dir() + "/scenes/" + name + ".json"; }

// Just notes the name; end_of_frame() does the loading. With several calls in one step the last
// one wins, and an empty name means no request.
void Engine::load_scene(const std::string& name) { pending_scene_ = name; }

bool Engine::load_scene_now(const std::string& name, std::string& error) { return replace_scene(name, error); }

bool Engine::replace_scene(const std::string& name, std::string& error) {
  // Parse first: a bad document leaves the current scene as it is.
  nlohmann::json doc;
  if (!read_document_file(scene_file(name), doc, error)) return false;
  // A scene may come in parts: assets/scenes/<name>.d/*.json add roots, in file-name order.
  std::filesystem::path parts_dir = resources_.asset_dir() + "/scenes/" + name + ".d";
  std::error_code ec;
  if (std::filesystem::is_directory(parts_dir, ec) && doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(parts_dir, ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting makes the result repeatable. The order is
    // by text: "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    std::string main_file = scene_file(name);
    // Once parts are merged into one array, an object's place no longer tells its source, so each
    // one carries its file.
    for (auto& o : doc["objects"])
      if (o.is_object()) o["__file"] = main_file;
    for (auto& f : files) {
      nlohmann::json part;
      // One bad part fails the whole load. Nothing has been destroyed yet, so the current scene
      // stays.
      if (!read_document_file(f.string(), part, error)) return false;
      if (!part.is_object() || !part.contains("objects") || !part["objects"].is_array()) {
        error = f.string() + ": document: a document needs an \"objects\" array";
        return false;
      }
      for (auto& o : part["objects"]) {
        if (o.is_object()) o["__file"] = f.string();
        doc["objects"].push_back(o);
      }
    }
  }
  std::vector<Object*> made;
  // Passed to build_document() as a callback, so a failure before it is called leaves the old
  // scene standing. Survivors are not touched, and the old destroy hooks still see the old
  // scene_name_.
  auto drop_old = [this, &name] {
    for (auto& r : std::vector<ObjectPtr>(scene_roots_)) destroy(r.get());
    finish_destroys();
    scene_name_ = name;
  };
  if (!build_document(*this, doc, scene_file(name), nullptr, &made, error, drop_old)) return false;
  scene_loaded.emit(name);
  return true;
}

// Adds the document's objects beside the current scene: nothing is dropped, scene_name_ stays and
// scene_loaded is not emitted.
bool Engine::load_document(const std::string& file, std::vector<Object*>* roots_out, std::string& error) {
  nlohmann::json doc;
  if (!read_document_file(file, doc, error)) return false;
  return build_document(*this, doc, file, nullptr, roots_out, error);
}

// Reports failure by throwing DocumentError, so the result is not null. If the template makes
// several roots, the first is returned.
Object* Engine::instantiate(const std::string& template_path, Object* parent) {
  const nlohmann::json& doc = resources_.load_template(template_path);
  std::vector<Object*> made;
  std::string error;
  if (!build_document(*this, doc, resources_.template_file(template_path), parent, &made, error))
    throw DocumentError(error);
  if (made.empty()) throw DocumentError(resources_.template_file(template_path) + ": template has no object");
  return made.front();
}

// ---------------------------------------------------------------- time

void Engine::component_attached(Component& c) {
  // While a batch is open, created hooks are put off until end_batch(), so they run when the whole
  // batch is in place.
  if (batch_depth_ > 0) {
    batch_.push_back(c.weak_from_this());
    return;
  }
  c.created_ = true;
  c.on_created();
  pending_start_.push_back(c.weak_from_this());
}

// Batches nest, and only the outermost end does the work. The depth is zero by the time hooks run,
// so components they attach are created directly. With run false the components are marked
// destroyed and get no created or start hook.
void Engine::end_batch(bool run) {
  if (--batch_depth_ > 0) return;
  auto list = std::move(batch_);
  batch_.clear();
  for (auto& w : list) {
    auto c = w.lock();
    if (!c) continue;
    if (!run || c->destroyed()) {
      c->destroyed_ = true;
      continue;
    }
    c->created_ = true;
    c->on_created();
    pending_start_.push_back(w);
  }
}

void Engine::schedule(Component& owner, std::function<void()> fn, double seconds) {
  // Negative delays count as zero. The sequence number keeps timers with equal due times in the
  // order they were made.
  timers_.push_back({owner.weak_from_this(), time() + std::max(0.0, seconds), timer_seq_++, std::move(fn)});
}

void Engine::cancel_scheduled(Component& owner) {
  // Also sweeps out timers whose owner no longer exists.
  std::erase_if(timers_, [&](const Timed& t) {
    auto p = t.owner.lock();
    return !p || p.get() == &owner;
  });
}

// Turns a relative wait into an absolute time or frame. Returns false when the routine has
// finished and needs no further turn.
bool Engine::schedule_routine(RoutineEntry& e, WaitRequest w) {
  e.wait = w;
  if (w.kind == WaitRequest::Kind::Seconds) e.until_time = time() + w.seconds;
  if (w.kind == WaitRequest::Kind::Frames) e.until_frame = frame_ + std::max(0L, w.frames);
  return !e.routine.done();
}

void Engine::start_routine(Component& owner, Routine r) {
  if (!r.valid()) return;
  auto e = std::make_unique<RoutineEntry>();
  e->owner = owner.weak_from_this();
  e->routine = std::move(r);
  // The first stretch runs right here, before the routine is listed, so one that finishes without
  // waiting never enters routines_.
  WaitRequest w = e->routine.resume();
  if (schedule_routine(*e, w)) routines_.push_back(std::move(e));
}

void Engine::stop_routines(Component& owner) {
  std::erase_if(routines_, [&](const std::unique_ptr<RoutineEntry>& e) {
    auto p = e->owner.lock();
    return !p || p.get() == &owner;
  });
}

static bool alive(const std::weak_ptr<Component>& w) {
  auto p = w.lock();
  return p && !p->destroyed();
}

void Engine::run_starts() {
  // Components added by a start hook start in the same pass.
  while (!pending_start_.empty()) {
    auto list = std::move(pending_start_);
    pending_start_.clear();
    for (auto& w : list) {
      auto c = w.lock();
      // Activity is not checked: components on inactive objects start too. started_ is set before
      // the hook, so a repeated entry cannot start a component twice.
      if (!c || c->destroyed() || c->started_) continue;
      c->started_ = true;
      c->on_start();
    }
  }
}

void Engine::run_timers() {
  // The small allowance keeps rounding in the step time from pushing a timer one step late.
  // first_step_at() must use the same value.
  double now = time() + 1e-9;
  // Due timers are taken out before any callback runs, because callbacks may add timers. A
  // zero-delay timer made by a callback therefore waits for the next step.
  std::vector<Timed> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& t : due)
    if (alive(t.owner)) t.fn();
}

void Engine::run_routines() {
  double now = time() + 1e-9;
  // Routines started during this pass wait for the next one.
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto& e = routines_[i];
    if (!e || !alive(e->owner)) continue;
    // A wait of 2 frames asked for at frame 10 is ready at frame 12.
    bool ready = e->wait.kind == WaitRequest::Kind::None || (e->wait.kind == WaitRequest::Kind::Seconds && e->until_time <= now) ||
                 (e->wait.kind == WaitRequest::Kind::Frames && e->until_frame <= frame_);
    if (!ready) continue;
    WaitRequest w = e->routine.resume();
    if (i < routines_.size() && routines_[i]) schedule_routine(*routines_[i], w);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e || e->routine.done() || !alive(e->owner); });
}

void Engine::collect(Object& o, std::vector<std::shared_ptr<Component>>& out) const {
  if (o.destroyed() || !o.active_self()) return;
  for (auto& c : o.components()) out.push_back(c);
  for (auto& ch : o.children()) collect(*ch, out);
}

void Engine::run_updates() {
  // A snapshot with shared ownership, so updates may change the tree. Each component is tested
  // again before its call, because an earlier update may have destroyed or deactivated it. One
  // attached since run_starts() gets its first update next step.
  std::vector<std::shared_ptr<Component>> list;
  for (Object* r : roots()) collect(*r, list);
  for (auto& c : list)
    if (!c->destroyed() && c->started_ && c->object().active_in_hierarchy()) c->on_update();
}

void Engine::add_media_client(MediaClient* c) { media_clients_.push_back(c); }

void Engine::set_pictures_wanted(bool on) {
  pictures_wanted_ = on;
  if (on)
    for (MediaClient* c : std::vector<MediaClient*>(media_clients_)) c->refresh_pictures();
}
void Engine::remove_media_client(MediaClient* c) { std::erase(media_clients_, c); }

// The queue has no lock, so call this on the thread that runs the steps.
void Engine::post_media_event(std::weak_ptr<Component> owner, std::function<void()> fn) {
  media_events_.push_back({std::move(owner), std::move(fn)});
}

void Engine::run_media() {
  advance_media_clients();
  deliver_media_events();
}

// A client may remove itself or another while advancing. The loop walks a copy and looks each
// pointer up in the live list first, so a removed client is not touched.
void Engine::advance_media_clients() {
  for (MediaClient* c : std::vector<MediaClient*>(media_clients_))
    if (std::find(media_clients_.begin(), media_clients_.end(), c) != media_clients_.end()) c->advance_media(kStepSeconds);
}

void Engine::deliver_media_events() {
  // Handlers may raise more events (a clip started by a loop-point handler): deliver those too,
  // with a bound so a handler that always re-raises cannot hang the frame.
  for (int round = 0; round < 8 && !media_events_.empty(); ++round) {
    auto events = std::move(media_events_);
    media_events_.clear();
    for (auto& e : events)
      if (alive(e.owner)) e.fn();
  }
}

// ---------------------------------------------------------------- rest

long Engine::first_step_at(double t) const {
  // A step runs what is due at its own time, with the same allowance as run_timers.
  const double ahead = t - time();
  // Written as a negation so that NaN, like infinity and very distant times, stops here before the
  // conversion to long.
  if (!(ahead < 1e6)) return frame_ + kRestForever;
  // Starts from an estimate and lets the loops settle it, since division alone may be off by one.
  // With steps of 0.02 s at frame 100, t = 2.05 gives 102 first; its time 2.04 is too early, so
  // the result is 103. A time already past gives frame_.
  long f = frame_ + std::max(0L, long(std::ceil(ahead / kStepSeconds)) - 1);
  while (f > frame_ && double(f - 1) * kStepSeconds + 1e-9 >= t) --f;
  while (double(f) * kStepSeconds + 1e-9 < t) ++f;
  return f;
}

// Counts the steps before the first one that needs a full step(). At frame 100 with a timer due at
// frame 103 the answer is 3: frames 100 to 102 can be skipped and 103 must run. Any new kind of
// pending work has to be considered here, or it would run late.
long Engine::restful_steps() const {
  if (quit_ || !pending_start_.empty() || !input_actions_.empty() || !queued_input_.empty() || !pending_scene_.empty() ||
      !graveyard_.empty() || !media_events_.empty() || batch_depth_ > 0)
    return 0;
  long busy = frame_ + kRestForever;
  auto at = [&](double t) { busy = std::min(busy, first_step_at(t)); };
  for (const Timed& t : timers_)
    if (alive(t.owner)) at(t.due);
  for (const auto& e : routines_) {
    if (!e || !alive(e->owner)) continue;
    switch (e->wait.kind) {
      // Such a routine resumes on the next pass, so there is no rest at all.
      case WaitRequest::Kind::None: return 0;
      case WaitRequest::Kind::Seconds: at(e->until_time); break;
      case WaitRequest::Kind::Frames: busy = std::min(busy, std::max(frame_, e->until_frame)); break;
    }
  }
  for (MediaClient* c : media_clients_) at(c->next_change());
  for (const auto& [id, source] : change_sources_) at(source());
  at(ui_->next_change());
  std::vector<std::shared_ptr<Component>> list;
  for (Object* r : roots()) collect(*r, list);
  for (auto& c : list)
    if (!c->destroyed() && c->object().active_in_hierarchy()) {
      if (!c->started_) return 0;
      at(c->next_change());
    }
  return std::min(kRestForever, busy - frame_);
}

// Advances media, sound and the clock but runs no input, timers, routines or updates. Ask for no
// more than restful_steps() allows, or due work is passed over until the next full step.
long Engine::skip_steps(long steps) {
  long done = 0;
  while (done < steps) {
    advance_media_clients();
    const bool raised = !media_events_.empty();
    deliver_media_events();
    mixer_->step_headless(kStepSeconds);
    ++frame_;
    ++done;
    // Handlers may have scheduled new work, so the caller's count is no longer reliable. Asked for
    // 10 steps with an event in the fourth, this returns 4.
    if (raised) break;
  }
  return done;
}

// The function returns an engine time and is called by restful_steps(), so whatever it captures
// must live until remove_change_source() is called with this id.
int Engine::add_change_source(std::function<double()> next_change) {
  const int id = ++next_change_source_;
  change_sources_.emplace(id, std::move(next_change));
  return id;
}

void Engine::remove_change_source(int id) { change_sources_.erase(id); }

void Engine::unload_unused_media() {
  resources_.unload_unused(renderer_);
  if (renderer_) renderer_->forget_retired_textures();
}

void Engine::end_of_frame() {
  finish_destroys();
  if (!pending_scene_.empty()) {
    // The request is cleared before loading, so a load_scene() call made by a hook during the load
    // is kept for the next step. A failed load is logged and not retried.
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    std::string error;
    if (!replace_scene(name, error)) log_.write("scene load failed: " + error);
  }
}

void Engine::step(const std::vector<InputEvent>& input) {
  run_starts();
  if (queued_input_.empty()) {
    ui_->handle_input(input);
  } else {
    // The window's events first, then what automation queued, as if it arrived just after.
    std::vector<InputEvent> all = input;
    all.insert(all.end(), queued_input_.begin(), queued_input_.end());
    queued_input_.clear();
    ui_->handle_input(all);
  }
  // Taken out before running, so an action queued by another action waits for the next step.
  auto actions = std::move(input_actions_);
  input_actions_.clear();
  for (auto& a : actions) a();
  run_timers();
  run_routines();
  run_updates();
  run_media();
  end_of_frame();
  ui_->end_step();
  step_finished.emit();
  mixer_->step_headless(kStepSeconds);
  // Last, so that all the passes above see the same time.
  ++frame_;
}

void Engine::render() {
  // Cameras in depth order; each camera's own components are told before and after its turn.
  std::vector<Camera*> cameras;
  for_each_object([&](Object& o) {
    if (!o.active_in_hierarchy()) return;
    if (auto* c = o.get_component<Camera>(); c && !c->destroyed()) cameras.push_back(c);
  });
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (renderer_) renderer_->forget_retired_textures();
  bool drawn = false;
  auto hooks = [](Object& o, bool before) {
    // A copy, since a hook may add or remove components of this object.
    for (auto& c : std::vector<std::shared_ptr<Component>>(o.components()))
      if (!c->destroyed() && c->started_) before ? c->on_pre_render() : c->on_post_render();
  };
  for (Camera* cam : cameras) {
    Object& o = cam->object();
    hooks(o, true);
    // The canvas is drawn once per render, by the first camera in depth order that shows it, with
    // that camera's size.
    if (cam->shows_canvas && renderer_ && !drawn) {
      ui_->set_orthographic_size(cam->orthographic_size);
      ui_->draw(*renderer_);
      drawn = true;
    }
    hooks(o, false);
  }
  // Without such a camera the canvas is still drawn, at whatever size the UI system last had.
  if (!drawn && renderer_) ui_->draw(*renderer_);
  frame_presented.emit();
}

}  // namespace vantorel::scene
