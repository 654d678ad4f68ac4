// Hooks, scene loads, survivors, deferred calls and routines.
#include "engine_fixture.h"

namespace vantorel::scene::testing {
namespace {

// Each extra pair of braces makes a one-element array around an object. The label becomes the
// prefix of the journal lines, so "two" gives "two.created".
nlohmann::json scene_with(const std::string& obj, const std::string& label) {
  return {{"objects", {{{"name", obj}, {"components", {{{"type", "Probe"}, {"label", label}}}}}}}};
}

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, SceneLoadedComesAfterObjectsAndBeforeStartHooks) {
  write_scene("One", scene_with("First", "one"));
  write_scene("Two", scene_with("Second", "two"));
  load("One");
  engine->step();
  bool object_existed = false;
  int id = engine->scene_loaded.subscribe([&](const std::string& name) {
    journal().lines.push_back("loaded " + name);
    // Looked up inside the handler, because only there does it show that the object exists by the
    // time subscribers are told.
    object_existed = engine->find("Second") != nullptr;
  });
  engine->load_scene("Two");
  EXPECT_EQ(engine->scene_name(), "One") << "the load waits for the end of the frame";
  engine->step();
  EXPECT_EQ(engine->scene_name(), "Two");
  EXPECT_TRUE(object_existed);
  EXPECT_EQ(engine->find("First"), nullptr);
  // Gives the new object's start hook a further frame to run. If "two.start" were absent its index
  // would be -1 and the order check below would fail.
  engine->step();
  auto& j = journal();
  EXPECT_LT(j.index("two.created"), j.index("loaded Two"));
  EXPECT_LT(j.index("loaded Two"), j.index("two.start"));
  EXPECT_LT(j.index("one.destroyed"), j.index("two.created")) << "the old scene goes first";
  // The handler refers to a local variable and the fixture's engine outlives the test body, so the
  // subscription must end here.
  engine->scene_loaded.unsubscribe(id);
}

TEST_F(Lifecycle, SurvivorsStayAndHandlesAcrossLoads) {
  write_scene("One", scene_with("Broker", "broker"));
  write_scene("Two", scene_with("Other", "other"));
  load("One");
  engine->step();
  Object* broker = engine->find("Broker");
  Object* other_root = engine->create_object("Temp");
  ObjectRef temp(other_root), kept(broker);
  engine->keep_across_loads(broker);
  engine->load_scene("Two");
  engine->step();
  engine->step();
  EXPECT_TRUE(kept);
  EXPECT_EQ(engine->find("Broker"), broker);
  EXPECT_FALSE(temp) << "a handle to an object of the old scene reads as none";
  EXPECT_FALSE(journal().has("broker.destroyed"));
  // The survivor started in the first scene; the second scene's object starts after it.
  EXPECT_GE(journal().index("broker.start"), 0);
  // The check above rules out -1, which would pass this comparison without any start having
  // happened.
  EXPECT_LT(journal().index("broker.start"), journal().index("other.start"));
  // index() finds only the first match, so a second start shows up only by counting.
  int starts = int(std::count(journal().lines.begin(), journal().lines.end(), "broker.start"));
  EXPECT_EQ(starts, 1) << "a survivor does not start again";
}

TEST_F(Lifecycle, UpdatesOnlyWhileActive) {
  Object* o = engine->create_object("O");
  auto* p = o->add_component<Probe>();
  engine->step();
  engine->step();
  EXPECT_EQ(p->updates, 2);
  o->set_active(false);
  engine->step();
  EXPECT_EQ(p->updates, 2);
}

TEST_F(Lifecycle, DeferredCallRunsAfterItsTimeAndDiesWithItsComponent) {
  Object* o = engine->create_object("O");
  auto* p = o->add_component<Probe>();
  p->invoke("Ping", 1.0);
  // A step is 1/60 s, so 59 steps reach about 0.983 s, short of the 1.0 s delay. The two steps
  // after that reach about 1.017 s, past the due time even if a call due exactly at step 60 waits
  // for the next one.
  for (int i = 0; i < 59; ++i) engine->step();
  EXPECT_FALSE(journal().has("probe.Ping"));
  engine->step();
  engine->step();
  EXPECT_TRUE(journal().has("probe.Ping"));

  journal().lines.clear();
  Object* o2 = engine->create_object("O2");
  auto* p2 = o2->add_component<Probe>();
  p2->label = "gone";
  p2->invoke("Ping", 0.5);
  bool lambda_ran = false;
  p2->invoke([&] { lambda_ran = true; }, 0.5);
  engine->destroy(o2);
  // Sixty steps are a full second, twice the 0.5 s delay, so a call that outlived its component
  // would have had time to show.
  for (int i = 0; i < 60; ++i) engine->step();
  EXPECT_FALSE(journal().has("gone.Ping"));
  EXPECT_FALSE(lambda_ran);
}

struct Waiter : Component {
  std::vector<long> seen;
  Routine seconds_then_frames() {
    // Started at frame 0, this records 0, then 30 after half a second, then 33 after three more
    // frames.
    seen.push_back(engine().frame());
    co_await wait_seconds(0.5);
    seen.push_back(engine().frame());
    co_await wait_frames(3);
    seen.push_back(engine().frame());
  }
  // Never finishes by itself, so it ends only when it is dropped. The flag it points to must live
  // until then.
  Routine forever(bool* resumed) {
    for (;;) {
      co_await wait_frames(1);
      *resumed = true;
    }
  }
};

TEST_F(Lifecycle, RoutinesWaitSecondsAndFrames) {
  Object* o = engine->create_object("O");
  auto* w = o->add_component<Waiter>();
  w->start_routine(w->seconds_then_frames());
  // The size is asserted before indexing, since reading past the end of the vector is undefined.
  ASSERT_EQ(w->seen.size(), 1u) << "a routine runs to its first wait at once";
  for (int i = 0; i < 40; ++i) engine->step();
  ASSERT_EQ(w->seen.size(), 3u);
  EXPECT_EQ(w->seen[0], 0);
  EXPECT_EQ(w->seen[1], 30) << "half a second is 30 steps";
  EXPECT_EQ(w->seen[2], 33);
}

TEST_F(Lifecycle, RoutineIsDroppedWithItsComponent) {
  Object* o = engine->create_object("O");
  auto* w = o->add_component<Waiter>();
  bool resumed = false;
  w->start_routine(w->forever(&resumed));
  engine->step();
  engine->step();
  EXPECT_TRUE(resumed);
  engine->destroy(o);
  engine->step();
  // Cleared only after the step that follows the destroy, so the flag can be set again only by a
  // routine that is still running after that.
  resumed = false;
  for (int i = 0; i < 5; ++i) engine->step();
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace vantorel::scene::testing
