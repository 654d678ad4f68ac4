// The window's rest: steps in which nothing would change are counted instead of run, and what
// is due still happens in the very step it would have happened in.
#include <functional>

#include "engine_fixture.h"
#include "scene/toast.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::scene::testing {
namespace {

class Rest : public EngineTest {};

struct Timed : Component {
  long ran_at = -1;
  Routine after_seconds(double s) {
    co_await wait_seconds(s);
    ran_at = engine().frame();
  }
  Routine after_frames(long n) {
    co_await wait_frames(n);
    ran_at = engine().frame();
  }
};

// Steps `e` as the window does while nothing else comes: restful steps counted, the rest run.
void step_resting(Engine& e, const std::function<bool()>& done) {
  while (!done() && e.frame() < 2000) {
    e.skip_steps(e.restful_steps());
    if (!done()) e.step();
  }
}

void step_every(Engine& e, const std::function<bool()>& done) {
  while (!done() && e.frame() < 2000) e.step();
}

TEST_F(Rest, WhatIsDueRunsInItsOwnStepAfterARest) {
  struct Case {
    const char* what;
    std::function<void(Timed&)> arm;
    long step;  // the step it runs in
  };
  const Case cases[] = {
      {"a call in 1 s", [](Timed& t) { t.invoke([&t] { t.ran_at = t.engine().frame(); }, 1.0); }, 61},
      {"a call in 0.25 s", [](Timed& t) { t.invoke([&t] { t.ran_at = t.engine().frame(); }, 0.25); }, 16},
      {"a routine waiting 0.5 s", [](Timed& t) { t.start_routine(t.after_seconds(0.5)); }, 31},
      {"a routine waiting 7 steps", [](Timed& t) { t.start_routine(t.after_frames(7)); }, 8},
  };
  for (bool resting : {false, true}) {
    for (const Case& c : cases) {
      make_engine();
      Object* o = engine->create_object("timed");
      auto* t = o->add_component<Timed>();
      engine->step();  // frame 1: armed from here
      c.arm(*t);
      (resting ? step_resting : step_every)(*engine, [t] { return t->ran_at >= 0; });
      EXPECT_EQ(t->ran_at, c.step) << c.what << (resting ? " (resting)" : " (every step)");
    }
  }
}

TEST_F(Rest, NothingDueRestsUntilInput) {
  Object* o = engine->create_object("still");
  o->add_component<Timed>();
  engine->step();
  EXPECT_EQ(engine->restful_steps(), kRestForever);
  EXPECT_EQ(engine->skip_steps(100), 100);
  EXPECT_EQ(engine->frame(), 101);
}

TEST_F(Rest, ComingWorkKeepsTheNextStep) {
  Object* o = engine->create_object("still");
  o->add_component<Timed>();
  engine->step();
  engine->post_input_action([] {});
  EXPECT_EQ(engine->restful_steps(), 0) << "an automation action";
  engine->step();
  engine->load_scene("Nowhere");
  EXPECT_EQ(engine->restful_steps(), 0) << "a scene load";
  engine->step();
  engine->create_object("new")->add_component<Timed>();
  EXPECT_EQ(engine->restful_steps(), 0) << "a component that has not started";
}

TEST_F(Rest, ANoticeGoesAtItsTime) {
  for (bool resting : {false, true}) {
    make_engine();
    engine->step();
    Toasts::of(*engine).show("saved", 0.5);
    (resting ? step_resting : step_every)(*engine, [&] { return Toasts::of(*engine).visible().empty(); });
    // Shown after step 0 for half a second: the step numbered 31 is the last that shows it.
    EXPECT_EQ(engine->frame(), 32) << (resting ? "resting" : "every step");
  }
}

TEST_F(Rest, AFocusedFieldWakesForEachBlink) {
  Object* field = engine->create_object("field");
  field->set_size({300, 60});
  field->add_component<InputField>();
  Object* text = engine->create_object("Text", field);
  text->set_size({300, 60});
  text->add_component<TextLabel>();
  engine->step();
  engine->ui().focus(*field);
  engine->step();
  // The frame drawn after step 29 is the first with the caret off (frame 30).
  EXPECT_EQ(engine->restful_steps(), 27);
  engine->skip_steps(27);
  engine->step();
  EXPECT_EQ(engine->frame(), 30);
  EXPECT_EQ(engine->restful_steps(), 29);
}

}  // namespace
}  // namespace vantorel::scene::testing
