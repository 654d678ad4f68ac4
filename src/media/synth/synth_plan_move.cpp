// Planner of the moving kinds: walking, jumping, rolling, crawling, closing in and parting, and
// the little platform scenes.
#include <algorithm>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// The travel lies in the poses, not in the base places: 25 at a quarter of the clip, 50 at the
// middle, 25 again on the way out. Starting and ending on the stance lets the clip finish where it
// began.
void approach_template(Plan& p, const Ctx&) {
  p.actor.at(0, stance()).at(0.25f, walk(25, 0)).at(0.5f, walk(50, 1)).at(0.75f, walk(25, 0)).at(1, stance());
  hold(p.target);
}

// Splits the motion in two: the base heights in the plan carry the figure up or down, while the
// track supplies the gesture, which reaches no higher than tuck(20). Change one without the other
// and the pose no longer fits the lift.
void air_move_template(Plan& p, const Ctx& c) {
  // Rows that lift a figure into the air or bring it down again.
  const auto& r = *c.row;
  float air = 230;
  // A positive value sets the height at the end, so the actor rises to 230; a negative one sets
  // the height at the start, so it comes down from 230. Zero leaves both at the plan's own values.
  if (r.video_My_y > 0) {
    p.actor_y1 = air;
  } else if (r.video_My_y < 0) {
    p.actor_y0 = air;
  }
  if (r.video_Tgt_y > 0) p.target_y1 = air;
  Pose a = stance();
  p.actor.at(0, a).at(0.3f, crouch()).at(0.6f, tuck(20)).at(1, a);
  if (r.video_Tgt_y > 0) {
    // A lifted target needs a cause, so the actor strikes high at 0.45. Spark and target share
    // that time: the target keeps its stance until 0.45 and shows the hurt pose by 0.7. This key
    // is added after the one at 1, so keys do not arrive in time order here.
    p.actor.at(0.45f, punch_pose(2));
    p.fx.push_back(spark(0.45f, Anchor::TargetChest, 1.3f));
    p.target.at(0, stance()).at(0.45f, stance()).at(0.7f, hurt(2)).at(1, stance());
  } else {
    hold(p.target);
  }
}

// The row's size picks the jump: 2 is a backward somersault, 3 a stretched leap, and anything else
// a plain tuck. The three share the same key times, so the dust at 0.76 fits them all.
void jump_template(Plan& p, const Ctx& c) {
  const int v = c.strength;
  Pose air = v == 2 ? with(tuck(220), {{Rot, -180}}) : v == 3 ? with(relaxed(), {{Y, 170}, {ShA, 160}, {ShB, 150}, {HpA, 40}, {HpB, -40}}) : tuck(180);
  // The somersault goes on from Rot -180 at 0.45 to -360 at 0.7 while it sinks from 220 to 120.
  // The other sizes keep their air pose and just drop to 100.
  Pose air2 = v == 2 ? with(tuck(120), {{Rot, -360}}) : with(air, {{Y, 100}});
  // Linear easing keeps the second half of the somersault turning at an even rate; the untwisted
  // jumps use the smooth ease instead.
  p.actor.at(0, stance()).at(0.18f, crouch()).at(0.45f, air).at(0.7f, air2, v == 2 ? Ease::Linear : Ease::Smooth);
  // Rot -360 looks the same as no turn, but blending from it to the stance would spin the body
  // back. The crouch therefore lands with the full turn and drops it 0.0001 later under Hold. For
  // the other sizes the two keys are the same crouch.
  p.actor.at(0.78f, with(crouch(), {{Rot, v == 2 ? -360.f : 0.f}})).at(0.7801f, crouch(), Ease::Hold).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.76f, 0.95f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  hold(p.target);
}

// Walk somewhere, vanish, and come back into the start place.
void away_and_back(Plan& p, float dx, float dy, Rig rig, float lean = 0) {
  // Shared by the stairs, door and hill scenes; the caller's rig, dx, dy and lean are all that
  // differ.
  p.rig = rig;
  p.actor.at(0, stance());
  // Five even steps end at 0.5 with the whole distance covered. With dx 220 and dy 130, a step
  // adds 44 forward and 26 up, so the path is a straight slope for the rig to match.
  for (int i = 1; i <= 5; ++i) {
    Pose w = walk(dx * float(i) / 5.f, i);
    w[Y] = dy * float(i) / 5.f;
    w[Lean] = lean;
    p.actor.at(0.1f * float(i), w, Ease::Linear);
  }
  // The figure fades out at the far end by 0.62, and the next key moves it to the start place
  // while Alpha is still 0. Without that hidden key the return trip would show as a slide across
  // the picture. Smoke from 0.7 covers the fade-in.
  Pose gone = with(walk(dx, 0), {{Y, dy}, {Alpha, 0}});
  p.actor.at(0.62f, gone).at(0.63f, with(relaxed(), {{Alpha, 0}}), Ease::Hold).at(0.85f, relaxed()).at(1, stance());
  p.fx.push_back(fx(FxKind::Smoke, 0.7f, 0.9f, Anchor::ActorChest, Anchor::ActorChest, 0xFFC0C0C0, 0.7f));
  hold(p.target);
}

// Also the fallback of plan_step for actions that no earlier test claims, so an unlisted action
// shows as a forward walk.
void walk_template(Plan& p, const Ctx& c) {
  // MoveRetreat returns from its own branch below, so past that point a negative dir means
  // MoveBack.
  float dir = c.is(Action::MoveBack, Action::MoveRetreat) ? -1.f : 1.f;
  if (c.is(Action::MoveRetreat)) {
    // A quick guarded shuffle back, a wary wait, and a step in again.
    Pose g = with(guard(), {{Lean, -10}});
    // The shuffle goes back in uneven shares, -50, -60, -80, -90, with the legs apart on the
    // longer slides and closed on the short ones. The guard then stays at -90 from 0.4 to 0.7
    // before the step in.
    p.actor.at(0, stance()).at(0.1f, with(g, {{X, -50}, {HpA, 30}, {HpB, -10}})).at(0.2f, with(g, {{X, -60}}));
    p.actor.at(0.3f, with(g, {{X, -80}, {HpA, 30}, {HpB, -10}})).at(0.4f, with(g, {{X, -90}})).at(0.7f, with(g, {{X, -90}, {Lean, -4}}));
    p.actor.at(0.85f, with(walk(-50, 1), {{Lean, 6}})).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.05f, 0.4f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 0.7f));
    hold(p.target);
    return;
  }
  // Backing off stays inside the picture: the actor starts near the left edge.
  float dist = dir > 0 ? 150.f : 80.f;
  p.actor.at(0, stance());
  // Four steps out by 0.4, four steps back from 0.55 to 0.85. Going back with dist 80 gives -20,
  // -40, -60, -80 and then -60, -40, -20, 0, so the closing stance needs no jump in place.
  for (int i = 1; i <= 4; ++i) p.actor.at(0.1f * float(i), walk(dir * dist * float(i) / 4.f, i), Ease::Linear);
  for (int i = 1; i <= 4; ++i) p.actor.at(0.45f + 0.1f * float(i), walk(dir * dist * (1.f - float(i) / 4.f), i), Ease::Linear);
  p.actor.at(1, stance());
  hold(p.target);
}

// Closing starts apart and ends close, parting the reverse. The base places travel between move_t0
// and move_t1, which is why the gaits below step with walk(0, i): a forward offset in the pose
// would be added to that travel. A branch that changes its timing must also move this window.
void change_distance_template(Plan& p, const Ctx& c, bool closer) {
  // The base places move; the pose says how.
  set_places(p, !closer, closer);
  p.move_t0 = 0.15f;
  p.move_t1 = 0.8f;
  // This list decides on landing dust as well as on the plain jump pose. Backflip, long jump, up
  // jump and forward-up are in it for the dust, though their own branches come first and set the
  // pose.
  bool jump = c.is(Action::DistanceChangeBackJump, Action::DistanceChangeBackLongJump, Action::DistanceChangeForwardJump, Action::DistanceChangeUpJump, Action::DistanceChangeForwardUp, Action::MoveBackUp, Action::MoveUp, Action::DistanceChangeBackflip);
  bool dash = c.is(Action::DistanceChangeForwardDash);
  p.actor.at(0, stance()).at(0.15f, crouch());
  // The order of the tests matters: named actions come before the general jump, and the row's size
  // decides only when no action has matched.
  if (c.is(Action::DistanceChangeBackflip)) {
    // Half a turn at the top and the other half on landing, both linear. The key at 0.8001 then
    // drops the finished turn, so the rise to the stance does not unwind it.
    p.actor.at(0.47f, with(tuck(200), {{Rot, -180}}), Ease::Linear).at(0.8f, with(crouch(), {{Rot, -360}}), Ease::Linear).at(0.8001f, crouch(), Ease::Hold);
  } else if (c.is(Action::DistanceChangeBackLongJump)) {
    // A long flat leap backwards, legs stretched out in front.
    Pose sail = with(relaxed(), {{Y, 110}, {Lean, -20}, {HpA, 80}, {KnA, 5}, {HpB, 70}, {KnB, 10}, {ShA, -60}, {ShB, -70}});
    p.actor.at(0.4f, sail).at(0.7f, with(sail, {{Y, 60}})).at(0.85f, crouch());
    // The landing crouch comes at 0.85 here, so the base travel is stretched to end with it; with
    // the usual 0.8 the figure would stop gliding while still in the air.
    p.move_t1 = 0.85f;
  } else if (c.is(Action::DistanceChangeUpJump)) {
    // Straight up, arms high, and down onto the new place.
    p.actor.at(0.4f, with(relaxed(), {{Y, 150}, {ShA, 170}, {ShB, 165}, {HpA, 10}, {HpB, -10}})).at(0.62f, tuck(180)).at(0.8f, crouch());
    // Delays the travel until the jump is under way, so the figure first goes up and then drifts
    // to its new place.
    p.move_t0 = 0.3f;
  } else if (c.is(Action::DistanceChangeForwardUp)) {
    // A long forward dive through the air.
    p.actor.at(0.55f, with(relaxed(), {{Y, 230}, {Rot, 40}, {ShA, 160}, {ShB, 150}, {HpA, -20}, {HpB, -40}, {KnB, 40}})).at(0.8f, crouch());
  } else if (c.is(Action::DistanceChangeForwardDown)) {
    // A low, crouched run.
    Pose low = with(crouch(), {{Lean, 55}, {ShA, -50}, {ShB, -60}});
    // Alternates the crouch with a version that has HpA and HpB changed, four keys 0.15 apart, to
    // read as running strides while the body stays low.
    p.actor.at(0.3f, low).at(0.45f, with(low, {{HpA, 60}, {HpB, 110}})).at(0.6f, low).at(0.75f, with(low, {{HpA, 60}, {HpB, 110}}));
    p.fx.push_back(fx(FxKind::Dust, 0.25f, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 0.8f));
  } else if (jump) {
    // Jumps that go back reach 180, the forward and straight ones 150.
    float h = c.is(Action::DistanceChangeBackJump, Action::MoveBackUp) ? 180.f : 150.f;
    p.actor.at(0.47f, tuck(h)).at(0.8f, crouch());
  } else if (dash || (closer && c.strength == 3)) {
    // Serves the dash action and any closing row of size 3. Nothing strides: one stretched pose is
    // held from 0.3 to 0.7 and the speed lines carry the motion.
    Pose d = with(stance(), {{Lean, 34}, {ShA, -40}, {ElA, 20}, {ShB, -50}, {ElB, 20}, {HpA, 60}, {KnA, 40}, {HpB, -40}, {KnB, 60}});
    p.actor.at(0.3f, d).at(0.7f, d);
    p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.75f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090, dash ? 1.f : 1.4f));
    // A big closing row without the dash action covers its distance in 0.35 of the clip instead of
    // 0.65, which makes it the faster of the two.
    if (!dash) p.move_t0 = 0.25f, p.move_t1 = 0.6f;
  } else if (c.strength == 3) {
    // Parting far: a back flip away.
    p.actor.at(0.45f, with(tuck(240), {{Rot, -180}}), Ease::Linear).at(0.75f, with(crouch(), {{Rot, -360}}), Ease::Linear).at(0.7501f, crouch(), Ease::Hold);
  } else if (c.strength == 2) {
    // Running: longer strides, leaning into it, two hops' worth of time.
    for (int i = 0; i < 6; ++i) {
      // HpA and HpB swap between 50 and -50 on every step, and the lean follows the direction: 18
      // forward when closing, -12 when parting.
      Pose w = with(walk(0, i), {{Lean, closer ? 18.f : -12.f}, {HpA, i % 2 ? -50.f : 50.f}, {HpB, i % 2 ? 50.f : -50.f}, {KnA, 60}, {KnB, 60}, {ElA, 90}, {ElB, 90}});
      p.actor.at(0.2f + 0.1f * float(i), w, Ease::Linear);
    }
    // The last stride falls at 0.7, so the travel ends there too; otherwise the figure would slide
    // on after its legs had stopped.
    p.move_t1 = 0.7f;
  } else {
    // Size 1 and other sizes with no match take ordinary steps, on the same six key times as the
    // run but with the full travel window.
    for (int i = 0; i < 6; ++i) {
      Pose w = walk(0, i);
      if (!closer) w[Lean] = -6;
      p.actor.at(0.2f + 0.1f * float(i), w, Ease::Linear);
    }
  }
  p.actor.at(0.9f, stance()).at(1, stance());
  // The other figure steps back when they part, and waits when they meet.
  if (!closer) {
    // The target steps on the same six beats as a walking actor, whatever gait the actor has, so
    // both are on the move while the places drift apart.
    p.target.at(0, stance()).at(0.15f, stance());
    for (int i = 0; i < 6; ++i) p.target.at(0.2f + 0.1f * float(i), walk(0, i), Ease::Linear);
    p.target.at(0.9f, stance()).at(1, stance());
  } else {
    hold(p.target);
  }
  if (jump) p.fx.push_back(fx(FxKind::Dust, 0.78f, 0.95f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
}

// One ball pose is turned through a full circle between 0.2 and t_up. The sign of the turn follows
// the direction, and the low ending shortens both the distance and the time.
void roll_template(Plan& p, const Ctx& c) {
  const bool back = c.is(Action::Backflip, Action::BackflipCrouching), low_end = c.is(Action::BackflipCrouching, Action::ForwardCrouching);
  // Examples of the distance: a low back roll goes -140 * 0.6 = -84 and is over at 0.45; a full
  // forward roll goes 60 and takes until 0.6.
  const float turn = back ? -360.f : 360.f;
  // Ending low, the roll is short and quick and stops in a deep crouch, hands on the ground;
  // otherwise it rolls farther and springs up with the arms raised.
  const float dx = (back ? -140.f : 60.f) * (low_end ? 0.6f : 1.f), t_up = low_end ? 0.45f : 0.6f;
  Pose ball = with(crouch(), {{HpA, 120}, {KnA, 150}, {HpB, 115}, {KnB, 150}, {Lean, 40}, {ShA, 90}, {ElA, 90}});
  p.actor.at(0, stance()).at(0.15f, crouch()).at(0.2f, ball).at(t_up, with(ball, {{Rot, turn}, {X, dx}}), Ease::Linear);
  // Takes the finished turn out of the ball in one step, keeping the distance. The poses that
  // follow have no Rot of their own, so without this key the roll would run backwards on the way
  // up.
  p.actor.at(t_up + 0.0001f, with(ball, {{X, dx}}), Ease::Hold);
  if (low_end) {
    Pose low = with(crouch(), {{X, dx}, {Lean, 50}, {ShA, 20}, {ElA, 0}, {ShB, 10}, {ElB, 0}});
    p.actor.at(0.52f, low).at(0.9f, low);
    p.fx.push_back(fx(FxKind::Dust, 0.45f, 0.7f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.2f));
  } else {
    // Springs up at 0.7 of the distance, already on the way home: a back roll of -140 is at -98
    // here, which leaves a shorter drift to the closing stance.
    p.actor.at(0.75f, with(relaxed(), {{X, dx * 0.7f}, {Y, 40}, {ShA, 165}, {ShB, 160}, {ElA, 10}, {ElB, 10}}));
  }
  p.actor.at(0.94f, stance()).at(1, stance());
  hold(p.target);
}

// Handles the jumps named by direction, the hop over the partner, and a plain jump when the
// figures start close.
void hop_template(Plan& p, const Ctx& c) {
  // Short hops: over the other figure, back, up, forward.
  float gap = 2 * kClose;
  p.actor.at(0, stance()).at(0.12f, crouch());
  // The peak lies at 0.6 of the gap and the landing at 1.3, past the other figure. After a short
  // crouch the actor takes the same arc back with a turn in it.
  if (c.is(Action::JumpOther)) {
    p.actor.at(0.3f, with(tuck(300), {{X, gap * 0.6f}})).at(0.45f, with(crouch(), {{X, gap * 1.3f}}));
    p.actor.at(0.55f, with(crouch(), {{X, gap * 1.3f}})).at(0.72f, with(tuck(300), {{X, gap * 0.6f}, {Rot, -360}}), Ease::Linear);
    p.actor.at(0.86f, crouch());
  } else {
    const bool fwd_only = c.is(Action::JumpForward);
    // Distance and height are chosen apart: back is -160 at 150, forward 200 at 110, forward-up 90
    // at 280, up 0 at 280. A plain jump falls through to 0 at 150.
    float dx = c.is(Action::JumpBack) ? -160.f : fwd_only ? 200.f : c.is(Action::JumpForwardUp) ? 90.f : 0.f;
    float h = c.is(Action::JumpForwardUp, Action::JumpUp) ? 280.f : fwd_only ? 110.f : 150.f;
    // The forward leap is at 0.6 of its way in the air, 120 of 200, so it is still travelling as
    // it lands. The tucked hops are at their full distance by the peak and come straight down.
    Pose air = fwd_only ? with(relaxed(), {{Y, h}, {X, dx * 0.6f}, {Lean, 25}, {HpA, 70}, {KnA, 10}, {HpB, -40}, {KnB, 50}, {ShA, 150}, {ShB, -50}})
                        : with(tuck(h), {{X, dx}});
    p.actor.at(0.4f, air).at(0.6f, with(crouch(), {{X, dx}})).at(0.85f, walk(dx * 0.3f, 1));
  }
  p.actor.at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.12f, 0.3f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  hold(p.target);
}

// Three base poses, prone, supine and on all fours, share one loop of movement. The loop edits a
// copy of the base, so a new style needs only another base.
void crawl_template(Plan& p, const Ctx& c) {
  bool supine = c.is(Action::CrawlingForwardSupine);
  bool prone = c.is(Action::CrawlingForwardProne);
  Pose base = prone ? with(relaxed(), {{Rot, 84}, {ShA, 170}, {ElA, -40}, {ShB, 140}, {ElB, -20}, {HpA, 0}, {HpB, 10}})
                    : supine ? with(lying_back(), {{ShA, 160}, {HpA, 60}, {KnA, 80}, {X, 110}})
                             : with(crouch(), {{Rot, 40}, {HpA, 120}, {KnA, 170}, {HpB, 90}, {KnB, 120}, {ShA, 150}, {ElA, -30}});
  p.actor.at(0, stance()).at(0.12f, base);
  // Six pulls of 25 each, from 0.22 to 0.72, counted from the base pose's own X: the supine one
  // starts at 110 and ends at 260. ShA and HpA swing in opposite directions and swap on every
  // pull.
  for (int i = 0; i < 6; ++i) {
    Pose s = base;
    s[X] = base[X] + 25.f * float(i + 1);
    s[ShA] += (i % 2 ? 30.f : -30.f);
    s[HpA] += (i % 2 ? -20.f : 20.f);
    p.actor.at(0.12f + 0.1f * float(i + 1), s);
  }
  // Gets up at 150, then returns to the start place in a single Hold step of 0.01 instead of
  // walking back.
  p.actor.at(0.85f, with(crouch(), {{X, 150}})).at(0.86f, crouch(), Ease::Hold).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.2f, 0.75f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 0.6f));
  hold(p.target);
}

void action2d_template(Plan& p, const Ctx& c) {
  if (c.is(Action::PlatformCliffClimbJump, Action::PlatformCliffDownJump, Action::PlatformCliffJump, Action::PlatformCliffJumpBig, Action::PlatformCliffJumpSmall)) {
    p.rig = Rig::Cliff;
    // The number of jumps: three small, two big, or one for the rest.
    int n = c.is(Action::PlatformCliffJumpSmall) ? 3 : c.is(Action::PlatformCliffJumpBig) ? 2 : 1;
    // Climbing jumps land higher each time; jumps down the cliff start on top.
    const float rise = c.is(Action::PlatformCliffClimbJump) ? 150.f : 0.f, top = 0.f;
    // Jumping down from the cliff turns over forward on the way.
    const float turn = c.is(Action::PlatformCliffDownJump) ? 360.f : 0.f;
    p.actor.at(0, with(stance(), {{Y, top}}));
    for (int i = 0; i < n; ++i) {
      // The jumps share the time from 0.1 to 0.7. With three of them dt is 0.2 and they start at
      // 0.1, 0.3 and 0.5, each 120 farther on; the fade at 0.8 thus comes after the last landing
      // for any n.
      float t = 0.1f + 0.6f * float(i) / float(n);
      float dt = 0.6f / float(n);
      const float y0 = top + rise * float(i), y1 = top + rise * float(i + 1);
      // The peak is measured from the higher of take-off and landing. The climbing jump goes from
      // 0 to 150, so it peaks at 150 + 180 = 330 and clears its ledge.
      p.actor.at(t + dt * 0.2f, with(crouch(), {{X, 120.f * float(i)}, {Y, y0}})).at(t + dt * 0.6f, with(tuck(std::max(y0, y1) + (c.is(Action::PlatformCliffJumpBig) ? 260.f : turn != 0 ? 240.f : 180.f)), {{X, 120.f * (float(i) + 0.5f)}, {Rot, turn * 0.5f}}));
      // Climbing catches the ledge with both hands before pulling up.
      if (rise > 0) p.actor.at(t + dt * 0.8f, with(relaxed(), {{X, 120.f * float(i + 1)}, {Y, y1 - 120}, {ShA, 175}, {ShB, 170}, {ElA, 0}, {ElB, 0}}));
      p.actor.at(t + dt, with(crouch(), {{X, 120.f * float(i + 1)}, {Y, y1}, {Rot, turn}}));
      // The turn of 360 has ended on landing; this drops it before the figure moves on, as
      // blending back to 0 would turn it over again.
      if (turn != 0) p.actor.at(t + dt + 0.001f, with(crouch(), {{X, 120.f * float(i + 1)}, {Y, y1}}), Ease::Hold);
    }
    // Fades at the last landing place and moves back to the start while invisible.
    p.actor.at(0.8f, with(relaxed(), {{X, 120.f * float(n)}, {Alpha, 0}})).at(0.81f, with(relaxed(), {{Alpha, 0}}), Ease::Hold).at(0.95f, stance()).at(1, stance());
    hold(p.target);
    return;
  }
  if (c.is(Action::PlatformElevator)) {
    p.rig = Rig::Elevator;
    Pose up = with(relaxed(), {{Y, 260}});
    // Fades out at the top between 0.6 and 0.7, drops back to the ground unseen at 0.71, and
    // reappears by 0.9, so the ride down is not shown.
    p.actor.at(0, stance()).at(0.1f, relaxed()).at(0.6f, up).at(0.7f, with(up, {{Alpha, 0}})).at(0.71f, with(relaxed(), {{Alpha, 0}}), Ease::Hold).at(0.9f, relaxed()).at(1, stance());
    hold(p.target);
    return;
  }
  if (c.is(Action::PlatformDownhill, Action::PlatformHillClimb)) {
    // Up the hill leaning into it; down it leaning back, arms out.
    if (c.is(Action::PlatformDownhill)) away_and_back(p, 320, -80.f, Rig::Hill, -18);
    else away_and_back(p, 220, 120.f, Rig::Hill, 22);
    return;
  }
  if (c.is(Action::PlatformDownHole, Action::PlatformSideHole, Action::PlatformSlidingHole, Action::PlatformUpHole)) {
    p.rig = Rig::Hole;
    // Goes with poses that lie below the ground, such as tuck(-300) and tuck(-380), where the
    // figure should pass out of sight in the hole.
    p.clip_ground = true;
    if (c.is(Action::PlatformUpHole)) {
      p.actor.at(0, with(tuck(-300), {{X, 100}})).at(0.4f, with(tuck(160), {{X, 100}})).at(0.6f, with(crouch(), {{X, 40}})).at(1, stance());
    } else if (c.is(Action::PlatformSideHole)) {
      // Walks up to the edge, leans over to look in, and steps back.
      Pose peek = with(relaxed(), {{X, 60}, {Lean, 60}, {ShA, 20}, {ElA, 0}, {ShB, -40}});
      p.actor.at(0, stance()).at(0.2f, walk(30, 1)).at(0.35f, with(peek, {{Lean, 30}})).at(0.5f, peek).at(0.7f, peek).at(0.85f, walk(20, 0)).at(1, stance());
      p.fx.push_back(fx(FxKind::Sweat, 0.45f, 0.8f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
    } else if (c.is(Action::PlatformSlidingHole)) {
      Pose slide = with(stance(), {{Lean, 30}, {X, 120}, {HpA, 88}, {KnA, 0}, {HpB, 100}, {KnB, 160}, {ShA, 140}, {ElA, 20}});
      // Slides feet first across the hole and out the far side, then walks back.
      p.actor.at(0, stance()).at(0.15f, crouch()).at(0.3f, slide).at(0.55f, with(slide, {{X, 330}}), Ease::Linear).at(0.65f, with(crouch(), {{X, 340}}));
      // Walks home in three steps from 340: about 227, 113 and 0, ending at 0.89.
      for (int i = 1; i <= 3; ++i) p.actor.at(0.65f + 0.08f * float(i), walk(340.f * (1 - float(i) / 3.f), i), Ease::Linear);
      p.actor.at(1, stance());
      p.fx.push_back(fx(FxKind::Dust, 0.3f, 0.6f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
    } else {
      p.actor.at(0, stance()).at(0.15f, walk(60, 1)).at(0.3f, with(tuck(40), {{X, 100}})).at(0.55f, with(tuck(-380), {{X, 100}}), Ease::Linear);
      // The fall ends at -380; the figure is then put back at the start with Alpha 0 and fades in
      // until 0.9.
      p.actor.at(0.56f, with(stance(), {{Alpha, 0}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    }
    hold(p.target);
    return;
  }
  walk_template(p, c);
}

// Parting. Rows that start close and end apart leap away in the direction their action gives.
void part_template(Plan& p, const Ctx& c, bool leap) {
  // Runs first even for a leap, because it also sets the places, the travel window, the effects
  // and the target's steps. The leap below replaces the actor's track and keeps the rest.
  change_distance_template(p, c, false);
  if (!leap) return;
  // Keys are added to a track, not replaced, so the walking keys have to be cleared before the
  // leap is written.
  p.actor = Track{};
  float h = c.is(Action::MoveBackUp, Action::MoveUp) ? 260.f : c.is(Action::MoveBackDown, Action::MoveDown) ? 0.f : 80.f;
  Pose air = c.is(Action::MoveBackDown, Action::MoveDown) ? with(crouch(), {{Lean, 40}}) : tuck(h);
  // Moving back turns the body over on the way: a flip up, a roll down.
  if (c.is(Action::MoveBackDown, Action::MoveBackUp)) air = with(air, {{Rot, -180}});
  // The flips use linear easing so that the turn from 0 to -180 to -360 runs evenly.
  p.actor.at(0, stance()).at(0.15f, crouch()).at(0.5f, air, c.is(Action::MoveBack, Action::MoveBackDown, Action::MoveBackUp) ? Ease::Linear : Ease::Smooth);
  p.actor.at(0.8f, with(crouch(), {{Rot, c.is(Action::MoveBackDown, Action::MoveBackUp) ? -360.f : 0.f}}), Ease::Linear).at(0.8001f, crouch(), Ease::Hold).at(1, stance());
}

// The landing after a parting jump.
void landing_template(Plan& p) {
  // Begins in the air at 120, which lets it follow a clip that ended in a leap; the dust at 0.28
  // meets the crouch at 0.3.
  p.actor.at(0, tuck(120)).at(0.3f, crouch()).at(0.6f, crouch()).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.28f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  hold(p.target);
}

// Moves that keep the distance between the figures, chosen by the row's action; the first
// match wins.
void plan_step(Plan& p, const Ctx& c) {
  // The scenes that need more time set the length to 60 frames; approaches, rolls and jumps keep
  // the length the plan came with.
  if (c.is(Action::Approach)) { approach_template(p, c); return; }
  if (c.is(Action::PlatformCliffClimbJump, Action::PlatformCliffDownJump, Action::PlatformCliffJump, Action::PlatformCliffJumpBig, Action::PlatformCliffJumpSmall, Action::PlatformDownHole, Action::PlatformDownhill, Action::PlatformElevator, Action::PlatformHillClimb, Action::PlatformSideHole, Action::PlatformSlidingHole, Action::PlatformUpHole)) { action2d_template(p, c); p.frames = 60; return; }
  if (c.is(Action::CrawlingForward, Action::CrawlingForwardProne, Action::CrawlingForwardSupine)) { crawl_template(p, c); p.frames = 60; return; }
  if (c.is(Action::MoveDownStairs, Action::MoveUpStairs)) { away_and_back(p, 220, c.is(Action::MoveDownStairs) ? -60.f : 130.f, c.is(Action::MoveDownStairs) ? Rig::StairsDown : Rig::Stairs); p.frames = 60; return; }
  if (c.is(Action::MoveRooms)) { away_and_back(p, 200, 0, Rig::Door); p.frames = 60; return; }
  if (c.is(Action::Backflip, Action::BackflipCrouching, Action::Forward, Action::ForwardCrouching)) { roll_template(p, c); return; }
  // Has to stand before the plain jump test: a Jump with the figures close is a hop, and the next
  // line would otherwise take it.
  if (c.is(Action::JumpBack, Action::JumpForward, Action::JumpForwardUp, Action::JumpOther, Action::JumpUp) || (c.close && c.is(Action::Jump))) { hop_template(p, c); return; }
  if (c.is(Action::Jump)) { jump_template(p, c); return; }
  walk_template(p, c);
  p.frames = 60;
}

}  // namespace

// Sorts a row by how the distance changes, then by height, and leaves the rest to plan_step. The
// order is the rule: a parting action is treated as parting even if its range says LongShort, and
// a height change counts only when the distance test has failed.
void plan_move(Plan& p, const Ctx& c) {
  // The row must be set; its pointer is used here without a test.
  const auto& row = *c.row;
  const bool apart_after = c.range == catalogue::DistanceClass::Short && row.video_My_x == -3 && row.video_Tgt_x == 3;
  // The unnumbered parting rows: a leap back out of the face-to-face place, and its landing.
  if (c.is(Action::PartingLeap)) {
    // The same action covers two clips: starting close it is the push-off, otherwise the landing.
    if (!c.close) {
      landing_template(p);
      return;
    }
    // Pushes off and skids back low, dust under the feet.
    part_template(p, c, false);
    Pose skid = with(crouch(), {{Lean, 20}, {HpA, 70}, {KnA, 60}, {HpB, 20}, {KnB, 110}, {ShA, 70}, {ElA, 20}, {ShB, -30}});
    p.actor = Track{};
    p.actor.at(0, stance()).at(0.12f, crouch()).at(0.25f, skid).at(0.75f, skid).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.2f, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.3f));
    p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.7f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
    return;
  }
  if (apart_after || (c.is(Action::DistanceChangeBackJump, Action::DistanceChangeBackLongJump, Action::DistanceChangeBackflip, Action::DistanceChangeFar))) {
    // Rows recognised by their movement values leap; those recognised by action alone keep the
    // gait that change_distance_template chose.
    part_template(p, c, apart_after);
  } else if (c.range == catalogue::DistanceClass::LongShort) {
    change_distance_template(p, c, true);
  } else if (row.video_My_y != 0 || row.video_Tgt_y != 0) {
    air_move_template(p, c);
  } else {
    plan_step(p, c);
  }
}

}  // namespace vantorel::media::synth::planning
