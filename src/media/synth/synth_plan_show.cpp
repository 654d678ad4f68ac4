// Planner of the performances: entrances, wins and losses, hiding, resting, training, dancing,
// praying, eating and greeting.
#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// Chooses an entrance by action and, for Entry, by size. The last branch takes the Entry rows that
// are neither size 1 nor 2; the other actions plan_show sends here have branches of their own.
void entry_template(Plan& p, const Ctx& c) {
  if (c.is(Action::Entry) && c.strength == 1) {
    // Falls from 800 at an even speed and lands at 0.4, the moment the dust starts. The crouch
    // held until 0.75 gives the landing its weight.
    p.actor.at(0, tuck(800)).at(0.4f, tuck(0), Ease::Linear).at(0.5f, crouch()).at(0.75f, crouch()).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.4f, 0.7f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.4f));
  } else if (c.is(Action::Entry) && c.strength == 2) {
    // Fades in over the first half while aura and sparkles are already showing, then raises the
    // arms once fully visible.
    p.actor.at(0, with(relaxed(), {{Alpha, 0}})).at(0.5f, relaxed()).at(0.8f, cast_up()).at(1, stance());
    p.fx.push_back(fx(FxKind::Aura, 0.05f, 0.7f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFE060, 1.2f));
    p.fx.push_back(fx(FxKind::Sparkles, 0.1f, 0.8f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFC020, 1.2f));
  } else if (c.is(Action::AppearanceManhole, Action::AppearancePipe)) {
    p.rig = c.is(Action::AppearancePipe) ? Rig::Pipe : Rig::Manhole;
    p.clip_ground = true;
    // Rises from 400 below the ground to the opening. The pipe's opening is 40 higher than the
    // manhole's, and the hop out goes to 200 instead of 120 to match.
    p.actor.at(0, with(relaxed(), {{Y, -400}})).at(0.45f, with(cast_up(), {{Y, c.is(Action::AppearancePipe) ? 40.f : 0.f}}));
    p.actor.at(0.6f, with(tuck(c.is(Action::AppearancePipe) ? 200.f : 120.f), {{X, 80}})).at(0.75f, with(crouch(), {{X, 100}})).at(1, stance());
    // Holds back the base travel until the hop out begins at 0.6, so the figure rises straight up
    // through the opening.
    p.move_t0 = 0.6f;
  } else if (c.is(Action::AppearanceRoom)) {
    p.rig = Rig::Door;
    // Comes in from 60 behind the start place and is fully visible at 0.3, walking the last part
    // with shrinking steps: -40, -10, 0.
    p.actor.at(0, with(relaxed(), {{Alpha, 0}, {X, -60}})).at(0.3f, with(walk(-40, 1), {{Alpha, 1}})).at(0.5f, walk(-10, 0)).at(0.7f, walk(0, 1)).at(1, stance());
  } else {
    // The somersault is complete at 0.35, yet the landing crouch at 0.5 keeps Rot at 360. If it
    // had 0, the body would turn back between those two keys; the key at 0.5001 drops the turn
    // unseen.
    p.actor.at(0, with(tuck(300), {{X, -320}})).at(0.35f, with(tuck(200), {{X, -40}, {Rot, 360}}), Ease::Linear).at(0.5f, with(crouch(), {{Rot, 360}}));
    p.actor.at(0.5001f, crouch(), Ease::Hold).at(0.75f, crouch()).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.48f, 0.7f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.2f));
  }
  hold(p.target);
}

// Keys both figures, since a result is read from the pair. The last branch serves draws and also
// the closing call in plan_show, so an action with no planner shows two tired figures.
void result_template(Plan& p, const Ctx& c) {
  if (c.is(Action::OutcomeWin)) {
    Pose v = with(relaxed(), {{ShA, 175}, {ElA, 0}, {ShB, -30}, {ElB, 100}});
    // Jumps to 120 at 0.35 with the sparkles starting at the same time, then holds the winning
    // pose on the ground until 0.9 while the target droops.
    p.actor.at(0, stance()).at(0.2f, crouch()).at(0.35f, with(v, {{Y, 120}})).at(0.5f, v).at(0.9f, v).at(1, stance());
    p.fx.push_back(fx(FxKind::Sparkles, 0.35f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFFC020, 1.0f));
    p.target.at(0, stance()).at(0.3f, with(relaxed(), {{Lean, 30}, {ShA, 10}, {ShB, -5}})).at(0.9f, with(relaxed(), {{Lean, 30}})).at(1, stance());
  } else if (c.is(Action::OutcomeLose)) {
    Pose kneel = with(relaxed(), {{Lean, 40}, {HpA, 90}, {KnA, 90}, {HpB, -10}, {KnB, 100}, {ShA, 30}, {ElA, 10}, {ShB, 20}, {ElB, 10}});
    p.actor.at(0, stance()).at(0.3f, kneel).at(0.9f, kneel).at(1, stance());
    p.fx.push_back(fx(FxKind::Sweat, 0.3f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
    Pose v = with(relaxed(), {{ShA, 175}, {ElA, 0}});
    // The target takes the winner's part here, with its pose held until 0.9 like the kneeling
    // actor's.
    p.target.at(0, stance()).at(0.35f, v).at(0.9f, v).at(1, stance());
  } else {
    Pose tired = with(relaxed(), {{Lean, 35}, {ShA, 40}, {ElA, 0}, {ShB, 30}, {ElB, 0}, {HpA, 30}, {KnA, 30}, {HpB, -20}, {KnB, 20}});
    p.actor.at(0, stance()).at(0.3f, tired).at(0.9f, tired).at(1, stance());
    p.target.at(0, stance()).at(0.3f, tired).at(0.9f, tired).at(1, stance());
    // Runs from the actor's head to the target's, because both are worn out.
    p.fx.push_back(fx(FxKind::Sweat, 0.3f, 0.95f, Anchor::ActorHead, Anchor::TargetHead, 0xFF60A0FF));
  }
}

// The actor's way of hiding differs by row, but the rig's time and the searching target are
// shared. The actor is out of view or covered within 0.1 to 0.9, so keys outside that span would
// show it without its cover.
void hide_template(Plan& p, const Ctx& c) {
  if (c.is(Action::HideWall)) {
    p.rig = Rig::Wall;
    p.actor.at(0, stance()).at(0.3f, crouch()).at(0.8f, crouch()).at(1, stance());
  } else if (c.is(Action::HideCloak)) {
    p.rig = Rig::Cloak;
    // Leaves a faint 0.15 of the figure, so the viewer can still tell where it stands.
    p.actor.at(0, stance()).at(0.25f, with(relaxed(), {{Alpha, 0.15f}})).at(0.8f, with(relaxed(), {{Alpha, 0.15f}})).at(1, stance());
  } else {
    p.rig = Rig::Hole;
    p.clip_ground = true;
    // Hops in, stays well below the ground from 0.4 to 0.75 and rises a little, from -300 to -250,
    // in between, which is still out of sight.
    p.actor.at(0, stance()).at(0.2f, with(tuck(60), {{X, 10}})).at(0.4f, with(relaxed(), {{Y, -300}})).at(0.6f, with(relaxed(), {{Y, -250}}));
    p.actor.at(0.75f, with(relaxed(), {{Y, -300}})).at(0.85f, tuck(80)).at(1, stance());
  }
  p.rig_t0 = 0.1f;
  p.rig_t1 = 0.9f;
  Pose look = with(relaxed(), {{Lean, 10}, {ShA, 90}, {ElA, 100}});
  // Looks about from 0.35 to 0.85, after the actor has gone under cover in the wall and cloak
  // scenes, and gives up as the rig goes.
  p.target.at(0, stance()).at(0.35f, look).at(0.85f, look).at(1, stance());
  p.fx.push_back(fx(FxKind::Sweat, 0.4f, 0.8f, Anchor::TargetHead, Anchor::TargetHead, 0xFF60A0FF));
}

// Reduces each exercise to a rest pose and an effort pose; the loop below does the repeating, so a
// new exercise needs only these two.
void training_template(Plan& p, const Ctx& c) {
  Pose a, b;
  if (c.is(Action::TrainingPushUp)) {
    a = with(relaxed(), {{Rot, 72}, {ShA, 0}, {ElA, 0}, {ShB, 0}, {ElB, 0}, {HpA, 0}, {HpB, 0}, {KnA, 0}, {KnB, 0}});
    b = with(a, {{Rot, 80}, {ElA, 70}, {ElB, 70}, {ShA, -50}, {ShB, -50}});
    // Sets the rest pose's own ShA and ShB after the effort pose has been made from it. The effort
    // pose has its own values for both, so this edit does not reach it.
    a = with(a, {{ShA, -18}, {ShB, -18}});
  } else if (c.is(Action::TrainingSquat)) {
    a = with(relaxed(), {{ShA, 90}, {ElA, 0}, {ShB, 90}, {ElB, 0}});
    b = with(crouch(), {{ShA, 90}, {ElA, 0}, {ShB, 90}, {ElB, 0}, {Lean, 20}});
  } else {
    a = with(lying_back(), {{HpA, 60}, {KnA, 100}, {HpB, 60}, {KnB, 100}, {ShA, 160}, {ElA, 140}, {X, 60}});
    b = with(a, {{Lean, 70}});
  }
  p.actor.at(0, stance()).at(0.12f, a);
  // Four repeats 0.17 apart: effort at 0.20, 0.37, 0.54 and 0.71, rest 0.08 after each. The last
  // rest at 0.79 leaves time to return to the stance.
  for (int i = 0; i < 4; ++i) p.actor.at(0.2f + 0.17f * float(i), b).at(0.28f + 0.17f * float(i), a);
  p.actor.at(1, stance());
  p.fx.push_back(fx(FxKind::Sweat, 0.3f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
  hold(p.target);
}

void dance_template(Plan& p, const Ctx& c) {
  bool ranran = c.is(Action::RanRanRu);
  p.actor.at(0, stance());
  for (int i = 0; i < 6; ++i) {
    // Flips sign on every beat, and the pose formulas use it to mirror the two sides. In the plain
    // dance ShA is 90 + 60 * s, so it goes 30, 150, 30 while ShB goes 150, 30, 150.
    float s = i % 2 ? 1.f : -1.f;
    Pose d = ranran ? with(relaxed(), {{ShA, 170}, {ElA, 30 * s + 30}, {ShB, 160}, {ElB, 30 - 30 * s}, {HpA, 20 * s}, {HpB, -20 * s}, {Y, i % 2 ? 40.f : 0.f}})
                    : with(relaxed(), {{ShA, 90 + 60 * s}, {ElA, 40}, {ShB, 90 - 60 * s}, {ElB, 40}, {HpA, 50 * s}, {KnA, 40}, {Lean, 10 * s}});
    // Six beats 0.13 apart, from 0.10 to 0.75.
    p.actor.at(0.1f + 0.13f * float(i), d);
  }
  p.actor.at(1, stance());
  p.fx.push_back(fx(FxKind::Notes, 0.1f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF4060C0));
  hold(p.target);
}

void pray_template(Plan& p, const Ctx&) {
  // ShA and ShB, and ElA and ElB, differ by a few units, so the two arms do not hide each other
  // exactly.
  Pose pr = with(relaxed(), {{Lean, 12}, {ShA, 70}, {ElA, 100}, {ShB, 66}, {ElB, 104}, {HpA, 90}, {KnA, 90}, {HpB, -10}, {KnB, 100}});
  p.actor.at(0, stance()).at(0.25f, pr).at(0.85f, pr).at(1, stance());
  p.fx.push_back(fx(FxKind::Sparkles, 0.3f, 0.9f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFFD040, 0.8f));
  hold(p.target);
}

void eat_template(Plan& p, const Ctx& c) {
  Track& a = p.actor;
  if (c.is(Action::DrinkJuice)) {
    // One long drink: the cup goes up and the head goes back.
    p.actor_prop = Prop::Cup;
    Pose hold_it = with(relaxed(), {{ShA, 50}, {ElA, 80}});
    Pose drink = with(relaxed(), {{ShA, 120}, {ElA, 120}, {Lean, -22}});
    // Between 0.3 and 0.7 the head tips slowly on from -22 to -30, so the long drink does not
    // freeze.
    a.at(0, stance()).at(0.15f, hold_it).at(0.3f, drink).at(0.7f, with(drink, {{Lean, -30}, {ShA, 135}})).at(0.82f, hold_it).at(1, stance());
    p.fx.push_back(fx(FxKind::Notes, 0.75f, 0.98f, Anchor::ActorHead, Anchor::ActorHead, 0xFF40A0E0, 0.6f));
  } else if (c.is(Action::EatHerbs)) {
    // Picks the herb from the ground, chews it and heals.
    p.actor_prop = Prop::Herb;
    Pose pick = with(crouch(), {{ShA, 20}, {ElA, 10}, {Lean, 50}});
    Pose chew = with(relaxed(), {{ShA, 60}, {ElA, 150}, {Lean, 6}});
    // The dip of ElA from 150 to 120 and back between 0.45 and 0.6 is the chewing.
    a.at(0, stance()).at(0.2f, pick).at(0.35f, relaxed()).at(0.45f, chew).at(0.52f, with(chew, {{ElA, 120}})).at(0.6f, chew);
    a.at(0.8f, with(relaxed(), {{ShA, 160}, {ShB, 160}, {ElA, 20}, {ElB, 20}})).at(1, stance());
    // The glow starts at 0.6, when the chewing ends, and leads into the raised arms at 0.8, so the
    // healing reads as the herb's effect.
    p.fx.push_back(fx(FxKind::Sparkles, 0.6f, 0.98f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40D060, 1.2f));
    p.fx.push_back(fx(FxKind::Aura, 0.62f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF60E080, 1.0f));
  } else {
    // Three big bites held in both hands, leaning in.
    p.actor_prop = Prop::Burger;
    Pose hold_it = with(relaxed(), {{ShA, 60}, {ElA, 90}, {ShB, 55}, {ElB, 95}});
    Pose bite = with(hold_it, {{ElA, 150}, {ElB, 150}, {Lean, 14}});
    a.at(0, stance()).at(0.12f, hold_it);
    // Bites at 0.24, 0.44 and 0.64, with the food lowered 0.09 after each.
    for (int i = 0; i < 3; ++i) a.at(0.24f + 0.2f * float(i), bite).at(0.33f + 0.2f * float(i), hold_it);
    // A Fat of 0.4 swells the figure at 0.9 and blends away again by the closing stance.
    a.at(0.9f, with(relaxed(), {{Fat, 0.4f}})).at(1, stance());
    p.fx.push_back(fx(FxKind::Hearts, 0.5f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFF6080, 0.6f));
  }
  hold(p.target);
}

void friendly_template(Plan& p, const Ctx& c) {
  // Returns early: the target answers the wave from 0.4, after the actor has begun, and there are
  // no hearts.
  if (c.is(Action::WaveAHand)) {
    p.actor.at(0, stance());
    for (int i = 0; i < 5; ++i) p.actor.at(0.15f + 0.14f * float(i), with(relaxed(), {{ShA, 150}, {ElA, i % 2 ? 30.f : -10.f}}));
    p.actor.at(1, stance());
    Pose w = with(relaxed(), {{ShA, 140}, {ElA, 20}});
    p.target.at(0, stance()).at(0.4f, w).at(0.8f, w).at(1, stance());
    return;
  }
  bool hug = c.is(Action::Hug);
  // Both figures get the same keys from this pose, so a change to it alters both sides of the hug
  // or handshake.
  Pose reach_out = hug ? with(relaxed(), {{X, 70}, {Lean, 10}, {ShA, 100}, {ElA, 40}, {ShB, 110}, {ElB, 40}}) : with(relaxed(), {{X, 40}, {ShA, 75}, {ElA, 10}});
  p.actor.at(0, stance()).at(0.3f, reach_out);
  p.target.at(0, stance()).at(0.3f, reach_out);
  for (int i = 0; i < 3; ++i) {
    // Shifts ShA by 10 either way around the reaching pose, which is the shake of the hands or the
    // squeeze of the hug: 65, 85, 65 for a handshake.
    Pose s = with(reach_out, {{ShA, reach_out[ShA] + (i % 2 ? 10.f : -10.f)}});
    p.actor.at(0.4f + 0.12f * float(i), s);
    p.target.at(0.4f + 0.12f * float(i), s);
  }
  p.actor.at(0.85f, reach_out).at(1, stance());
  p.target.at(0.85f, reach_out).at(1, stance());
  p.fx.push_back(fx(FxKind::Hearts, 0.35f, 0.95f, Anchor::ActorHead, Anchor::TargetHead, 0xFFFF6080, 0.8f));
}

// Going to bed and getting up: a yawn, sitting on the bed's edge, lying down curled; the end
// part sits up and stretches.
void sleep_track(Track& a, const Pose& held, int phase) {
  Pose yawn = with(relaxed(), {{ShA, 170}, {ElA, 20}, {ShB, 165}, {ElB, 25}, {Lean, -10}});
  Pose seated = with(relaxed(), {{X, 60}, {HpA, 90}, {KnA, 90}, {HpB, 85}, {KnB, 85}, {ShA, 20}, {ElA, 30}, {Lean, 10}});
  if (phase == 0) {
    a.at(0, stance()).at(0.2f, yawn).at(0.32f, relaxed()).at(0.5f, seated).at(0.62f, seated).at(0.85f, held).at(1, held);
  } else {
    a.at(0, held).at(0.2f, held).at(0.4f, seated).at(0.6f, with(seated, {{ShA, 165}, {ShB, 160}})).at(0.78f, yawn).at(1, stance());
  }
}

// Which part of a sit, sleep, fall or crouch sequence a row shows.
int phase_of(const Ctx& c) {
  // A row marked neither Middle nor End, including a whole one, counts as the start.
  int phase = c.phase == catalogue::Phase::Middle ? 1 : c.phase == catalogue::Phase::End ? 2 : 0;
  // Unnamed middle and end parts of the close sequences follow their start row.
  if (c.is(Action::Crouching, Action::FallDownTogether) || (c.is(Action::FallDown) && c.close)) {
    // Each number opens a run of three rows, and the offset in the run is the part: row 474 gives
    // 1 and row 478, in the run from 476, gives 2. A row outside the runs keeps the phase found
    // above. Renumbering the catalogue means changing these.
    static const int starts[] = {473, 476, 479};
    const int row = c.row->row;
    for (int s : starts)
      if (row >= s && row <= s + 2) phase = row - s;
  }
  return phase;
}

}  // namespace

// Sit, sleep, fall down and crouch come in three parts: start, middle and end.
void phased_template(Plan& p, const Ctx& c, int phase) {
  Pose held;
  FxKind extra = FxKind::Sweat;
  bool extra_on = false;
  if (c.is(Action::Sit)) {
    p.rig = Rig::Chair;
    held = with(relaxed(), {{HpA, 90}, {KnA, 90}, {HpB, 85}, {KnB, 85}, {ShA, 40}, {ElA, 40}, {Lean, -4}, {X, -40}});
  } else if (c.is(Action::Sleep)) {
    p.rig = Rig::Bed;
    // Curled on the side, hands under the head.
    held = with(lying_back(), {{ShA, 170}, {ElA, 150}, {ShB, 160}, {ElB, 130}, {HpA, 45}, {KnA, 70}, {HpB, 35}, {KnB, 60}, {X, 90}});
    extra = FxKind::Zzz;
    extra_on = true;
  } else if (c.is(Action::Crouching)) {
    held = with(crouch(), {{Lean, 50}, {ShA, 70}, {ElA, 60}, {ShB, 60}, {ElB, 70}});
    // The flag has an effect in the middle part alone, because the effect below also asks for
    // phase 1.
    extra_on = true;
  } else {
    held = with(lying_back(), {{X, 90}});
    extra_on = phase == 1;
  }
  bool both = c.is(Action::FallDownTogether);
  Pose t_held = held;
  if (both) t_held = with(lying_back(), {{X, 90}});
  Track& a = p.actor;
  const bool sleep = c.is(Action::Sleep);
  if (sleep && phase != 1) {
    sleep_track(a, held, phase);
    // Starts just before the figure reaches its held pose at 0.85, so the sleep signs lead into
    // the middle part.
    if (phase == 0) p.fx.push_back(fx(FxKind::Zzz, 0.8f, 1, Anchor::ActorHead, Anchor::ActorHead, 0xFF6080C0));
  } else if (phase == 0) {
    // Falling passes through the hurt pose; sitting and crouching pass through a relaxed one. All
    // reach the held pose at 0.7 and stay there.
    a.at(0, stance()).at(0.3f, c.is(Action::FallDown, Action::FallDownTogether) ? hurt(2) : relaxed()).at(0.7f, held).at(1, held);
    if (c.is(Action::FallDown, Action::FallDownTogether)) p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.85f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0A080));
  } else if (phase == 1) {
    Pose breathe = held;
    // A lean of 4 at the midpoint is enough to show breathing, and coming back to the held pose
    // lets the clip repeat smoothly.
    breathe[Lean] += 4;
    a.at(0, held).at(0.5f, breathe).at(1, held);
  } else {
    a.at(0, held).at(0.3f, held).at(0.6f, crouch()).at(1, stance());
  }
  if (extra_on && phase == 1) p.fx.push_back(fx(extra, 0.05f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF6080C0));
  // When both fall, the target follows the actor's times in the start and end parts and lies still
  // in the middle one.
  if (both) {
    Track& t = p.target;
    if (phase == 0) t.at(0, stance()).at(0.3f, hurt(2)).at(0.7f, t_held).at(1, t_held);
    else if (phase == 1) t.at(0, t_held).at(1, t_held);
    else t.at(0, t_held).at(0.3f, t_held).at(0.6f, crouch()).at(1, stance());
  } else {
    hold(p.target);
  }
  // Has the chair there from the first frame of the start part, before the figure sits down.
  if (phase == 0 && c.is(Action::Sit)) p.rig_t0 = 0;
}

// Sends the row to the first template whose list holds its action, after giving every performance
// 60 frames; a template may still override that length, as the setting comes first.
void plan_show(Plan& p, const Ctx& c) {
  p.frames = 60;
  if (c.is(Action::AppearanceManhole, Action::AppearancePipe, Action::AppearanceRoom, Action::Entry)) { entry_template(p, c); return; }
  if (c.is(Action::OutcomeDraw, Action::OutcomeLose, Action::OutcomeWin)) { result_template(p, c); return; }
  if (c.is(Action::HideCloak, Action::HideHole, Action::HideWall)) { hide_template(p, c); return; }
  if (c.is(Action::Crouching, Action::FallDown, Action::FallDownTogether, Action::Sit, Action::Sleep)) { phased_template(p, c, phase_of(c)); return; }
  if (c.is(Action::TrainingCrunch, Action::TrainingPushUp, Action::TrainingSquat)) { training_template(p, c); return; }
  if (c.is(Action::Dance, Action::RanRanRu)) { dance_template(p, c); return; }
  if (c.is(Action::Pray)) { pray_template(p, c); return; }
  if (c.is(Action::DrinkJuice, Action::EatHamburger, Action::EatHerbs)) { eat_template(p, c); return; }
  if (c.is(Action::Hug, Action::ShakeHands, Action::WaveAHand)) { friendly_template(p, c); return; }
  result_template(p, c);
}

}  // namespace vantorel::media::synth::planning
