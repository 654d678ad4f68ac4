// Planner of the fights: blows at close range, and dashes, combos and transformations from afar.
#include <algorithm>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// ---------------------------------------------------------------------------------------------
// Close combat

void punch_template(Plan& p, const Ctx& c) {
  // The two punch series throw 3 + strength blows, so strength 2 gives 5, and any other action
  // that ends up here throws one. For the barrage this count is only provisional and is replaced
  // just below.
  int hits = c.is(Action::PunchBarrage, Action::Punches) ? 3 + c.strength : 1;
  // The second level is a flurry: twice the blows, the fists a blur.
  if (c.is(Action::PunchBarrage)) {
    // At strength 2 this makes 6 + 4 = 10 blows where the plain series has 5.
    hits = 6 + 2 * c.strength;
    p.fx.push_back(fx(FxKind::Speed, 0.14f, 0.8f, Anchor::ActorHand, Anchor::ActorHand, 0xFF909090, 0.8f));
  }
  int h = c.is(Action::DiagonalPunch) ? 2 : c.height;
  if (c.is(Action::DiagonalPunch)) {
    // Swung down at a slant from above the shoulder onto the head; the target is driven down:
    // a small one makes it duck, a medium one drops it to a knee, a big one to its hands and knees.
    const float s = float(c.strength);
    // One blow whose reach and depth grow with strength: at strength 3 the hit pose has Lean 47, X
    // 104, HpA 81 and KnA 61, after a wind-up with ShA at 225. The index is ignored because there
    // is no second blow.
    strikes(
        p, 1, [&](int) { return with(punch_pose(2), {{ShA, 70}, {ElA, 10}, {Lean, 20.f + 9.f * s}, {X, 80.f + 8.f * s}, {HpA, 30.f + 17.f * s}, {KnA, 10.f + 17.f * s}, {Rot, 10}}); },
        [&](int) { return with(stance(), {{ShA, 150.f + 25.f * s}, {ElA, 40}, {ShB, -30}, {Lean, -6.f * s}, {X, -12}}); }, [](int) { return Anchor::TargetHead; });
    // The moment of the blow is read back from the last effect that strikes added. This has to
    // come before anything else is pushed to p.fx, and it relies on strikes having added at least
    // one effect.
    const float t = p.fx.back().t0;
    // Starts the target again from an empty track, so that the reactions below replace what
    // strikes planned instead of mixing with it.
    p.target = Track{};
    p.target.at(0, stance()).at(t, stance());
    // The fall is timed from the blow at t, but for strengths 2 and 3 the rise comes at fixed
    // times. The keys stay in order only while t + 0.08 is below 0.75 and t + 0.16 is below 0.8,
    // which matters if the timing of strikes changes.
    if (c.strength == 1) {
      p.target.at(t + 0.06f, with(hurt(1), {{Lean, 30}, {X, -20}})).at(t + 0.2f, with(stance(), {{X, -10}}));
    } else if (c.strength == 2) {
      Pose knee = with(crouch(), {{X, -40}, {Lean, 40}, {HpB, -20}, {KnB, 100}});
      p.target.at(t + 0.08f, knee).at(0.75f, knee).at(0.88f, with(stance(), {{X, -20}}));
    } else {
      Pose floored = with(crouch(), {{X, -50}, {Lean, 78}, {ShA, 10}, {ElA, 0}, {ShB, 20}, {ElB, 0}});
      // Goes down in two steps, through a crouch at t + 0.08 to hands and knees at t + 0.16, then
      // stays there until 0.8.
      p.target.at(t + 0.08f, with(crouch(), {{X, -30}, {Lean, 50}})).at(t + 0.16f, floored).at(0.8f, floored).at(0.9f, with(crouch(), {{X, -30}}));
    }
    // Closes the track for all three strengths, so the target ends in the stance it began in.
    p.target.at(1, stance());
    return;
  }
  // In a series the pose runs through heights 0, 1, 2, 0 and so on, while i % 2 swaps the fists.
  // Only the first blow gets the full wind-up; later ones draw back no farther than X 50, so the
  // actor stays close between them. A single punch uses the row's height instead.
  strikes(
      p, hits, [&](int i) { return with(punch_pose(c.is(Action::PunchBarrage, Action::Punches) ? (i % 3) : h, i % 2 == 1), {{Rot, 0.f}}); },
      [&](int i) { return i == 0 ? windup() : with(stance(), {{X, 50}}); },
      [&](int i) { return height_anchor(c.is(Action::PunchBarrage, Action::Punches) ? (i % 3 == 0 ? 0 : 1 + (i % 2)) : h); });
}

void kick_template(Plan& p, const Ctx& c) {
  // Strength 1 already gives three kicks, enough to go through all three heights once. The back
  // round kicks also come through here as a single kick, and their caller then alters the keys
  // this leaves in p.actor.
  int hits = c.is(Action::Kicks) ? 2 + c.strength : 1;
  // The pose and the spark take the same height index, so the spark shows where the foot lands.
  // Change both expressions together.
  strikes(
      p, hits, [&](int i) { return kick_pose(c.is(Action::Kicks) ? (i % 3) : c.height); }, [&](int) { return chamber(); },
      [&](int i) { return height_anchor(c.is(Action::Kicks) ? (i % 3) : c.height); });
}

// The context is unnamed because neither strength nor height alters a knee; for this action
// strength shows only in the frame count that plan_close_fight sets beforehand.
void knee_template(Plan& p, const Ctx&) {
  strikes(
      p, 1, [](int) { return with(stance(), {{X, 90}, {Lean, 16}, {HpA, 105}, {KnA, 140}, {ShA, 110}, {ElA, 80}, {ShB, 100}, {ElB, 80}}); },
      [](int) { return with(stance(), {{X, 40}, {ShA, 120}, {ElA, 60}}); }, [](int) { return Anchor::TargetChest; });
}

// The force of the blow comes from the swing between the two poses: Lean goes from -30 to 48 and X
// from -20 to 90. As with the knee, strength changes nothing here.
void headbutt_template(Plan& p, const Ctx&) {
  strikes(
      p, 1, [](int) { return with(stance(), {{X, 90}, {Lean, 48}, {ShA, -20}, {ElA, 30}, {ShB, -30}, {ElB, 30}}); },
      [](int) { return with(stance(), {{Lean, -30}, {X, -20}}); }, [](int) { return Anchor::TargetHead; });
}

// Writes both figures' tracks by hand instead of going through strikes, because the target has to
// leave the ground at 0.36, just as the fist comes up to its top at 0.38.
void uppercut_template(Plan& p, const Ctx& c) {
  Pose low = with(crouch(), {{X, 30}, {ShA, 20}, {ElA, 100}});
  // Strengths 1, 2 and 3 lift the actor to Y 20, 60 and 100, with Lean at -10, -16 and -22.
  Pose up = with(stance(), {{X, 90}, {Y, 40.f * float(c.strength) - 20.f}, {Lean, -4.f - 6.f * float(c.strength)}, {ShA, 168}, {ElA, 8}, {HpA, 10}, {KnA, 30}, {HpB, -20}, {KnB, 40}});
  // The strongest one also pulls the knees up, laid over the pose just built so that its height
  // and arm stay as they are.
  if (c.strength >= 3) up = with(up, {{KnA, 80}, {HpA, 60}, {KnB, 90}});
  p.actor.at(0, stance()).at(0.25f, low).at(0.38f, up, Ease::Linear).at(0.6f, with(up, {{Y, 0}})).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(spark(0.36f, Anchor::TargetHead, 1.2f));
  // A launching uppercut sends the target twice as high, turning over.
  const float launch = c.is(Action::LaunchUppercut) ? 2.f : 1.f;
  // At strength 2 the target rises to 70 + 120 = 190, or 380 when launched. The launched one has
  // turned to -250 by then and finishes the turn on its way down.
  Pose fly = with(hurt(2), {{Y, (70.f + 60.f * float(c.strength)) * launch}, {Rot, launch > 1 ? -250.f : -30.f}});
  p.target.at(0, stance()).at(0.36f, stance()).at(0.55f, fly);
  if (launch > 1) {
    // The actor's track already runs to 1, so these two keys arrive out of order: the code counts
    // on at() placing keys by time and not by the order of the calls. They send the actor up after
    // the target and bring it down in a crouch at 0.66.
    p.actor.at(0.5f, with(up, {{Y, 90.f + 40.f * float(c.strength)}, {ShA, 175}, {ShB, 160}, {ElB, 20}, {KnA, 60}, {KnB, 80}})).at(0.66f, with(crouch(), {{X, 60}}));
    // -448 is one full turn past -88, so the figure lands having gone all the way round. The key
    // 0.0001 later holds the plain lying pose; without it the body would unwind that turn while
    // getting up. The jump stays unseen as long as lying_back rests near -88.
    p.target.at(0.72f, with(lying_back(), {{X, -40}, {Rot, -448}})).at(0.7201f, with(lying_back(), {{X, -40}}), Ease::Hold).at(0.84f, with(lying_back(), {{X, -40}}));
    p.fx.push_back(fx(FxKind::Speed, 0.38f, 0.55f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
    p.fx.push_back(fx(FxKind::Dust, 0.72f, 0.88f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
    // The launched target gets up late, at 0.92, and the return keeps the quicker recovery below
    // out of its track.
    p.target.at(0.92f, with(crouch(), {{X, -30}})).at(1, stance());
    return;
  }
  // A plain uppercut never lays the target flat: it drops from the air straight into a crouch.
  p.target.at(0.75f, with(crouch(), {{X, -30}})).at(1, stance());
}

// Builds the jump as crouch, rise, kick at ti and sinking to half height at 0.6, then lets the
// double kick and the dropkick add to that track or alter it. The spark, the speed lines and the
// reaction all hang on ti, so moving the kick means changing ti alone.
void jumpkick_template(Plan& p, const Ctx& c) {
  bool both = c.is(Action::Dropkick);
  // A small kick is a hop; the others rise with their strength. A rotation kick spins once in
  // the air; the second small kick kicks twice, low then high.
  const bool small = c.is(Action::JumpingDoubleKick, Action::JumpingSmallKick), spin = c.is(Action::JumpingRotationKick), twice = c.is(Action::JumpingDoubleKick);
  // Small kicks rise 50 whatever their strength; the others reach 100, 140 and 180 for strengths
  // 1, 2 and 3.
  const float rise = small ? 50.f : 60.f + 40.f * float(c.strength);
  // The top of the jump lies 40 above the kick, so the actor is already coming down when the foot
  // lands.
  Pose air = with(tuck(rise + 40.f), {{X, 40}});
  // A dropkick stretches the second leg out beside the first (HpB 80, KnB 0); otherwise that leg
  // stays folded under the body.
  Pose kick = with(kick_pose(small ? 0 : 1), {{Y, rise}, {X, small ? 90.f : 110.f}, {Rot, -10}, {HpB, both ? 80.f : 20.f}, {KnB, both ? 0.f : 90.f}});
  float ti = small ? 0.36f : 0.45f;
  p.actor.at(0, stance()).at(0.12f, crouch());
  if (spin) {
    // Half the turn is done by 0.3 and the rest by the kick, both linear so that the spin does not
    // slow down in the middle.
    p.actor.at(0.3f, with(air, {{Rot, -180}}), Ease::Linear).at(ti, with(kick, {{Rot, -360}, {HpA, 100}, {KnA, 0}}), Ease::Linear);
    // The turn stays at -360 down to 0.6, and the held key then goes back to the kick's own angle
    // of -10. Easing there instead would spin the figure backwards through the whole turn as it
    // lands.
    p.actor.at(0.6f, with(kick, {{Y, rise * 0.5f}, {Rot, -360}})).at(0.6001f, with(kick, {{Y, rise * 0.5f}}), Ease::Hold);
    p.fx.push_back(fx(FxKind::Speed, 0.2f, ti, Anchor::ActorFeet, Anchor::ActorFeet, 0xFF909090));
  } else {
    p.actor.at(small ? 0.26f : 0.32f, air).at(ti, kick, Ease::Linear).at(0.6f, with(kick, {{Y, rise * 0.5f}}));
  }
  // The second kick fits between the first at 0.36 and the fall at 0.6, and starts 30 higher. The
  // fall key is then given again from the high pose, so the figure sinks out of the second kick
  // and not the first.
  if (twice) {
    Pose high = with(kick_pose(2), {{Y, rise + 30.f}, {X, 100}, {Rot, -14}});
    p.actor.at(0.5f, high, Ease::Linear).at(0.6f, with(high, {{Y, rise * 0.5f}}));
    p.fx.push_back(spark(0.5f, Anchor::TargetHead, 0.9f));
  }
  // The kick key is found by comparing its time with ti for exact equality. That works because the
  // key was added with this very float; a time worked out afresh could differ in its last bit and
  // the pose would silently stay upright.
  if (both) {
    // Both feet out, the body flat in the air; it drops on its back and springs up again.
    for (Key& k : p.actor.keys)
      if (k.t == ti) k.p[Rot] = -58, k.p[Lean] = -24, k.p[ShA] = -60, k.p[ShB] = -80;
    p.actor.at(0.6f, with(lying_back(), {{X, 70}, {Y, 20}})).at(0.74f, with(lying_back(), {{X, 60}})).at(0.86f, with(crouch(), {{X, 40}})).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  } else {
    p.actor.at(0.75f, with(crouch(), {{X, 30}})).at(1, stance());
  }
  p.fx.push_back(spark(ti, small ? Anchor::TargetChest : Anchor::TargetChest, 0.8f + 0.15f * float(c.strength)));
  // The speed lines end just after the kick lands, since they belong to the approach through the
  // air.
  p.fx.push_back(fx(FxKind::Speed, 0.3f, ti + 0.01f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  // The last argument is true only at strength 3; it marks the blows that throw the target down.
  react(p.target, ti, c.strength, c.strength == 3);
}

// A forward roll along the ground that comes up into a heel dropped on the target's head.
void roll_kick_template(Plan& p, const Ctx& c) {
  const float s = float(c.strength);
  // The roll is half done here, at Rot 180, and the heel pose brings it to 360. Strength carries
  // it farther: X is 50, 60 and 70 for strengths 1, 2 and 3.
  Pose roll = with(tuck(20), {{X, 40.f + 10.f * s}, {Rot, 180}, {Lean, 40}});
  Pose heel = with(stance(), {{X, 80.f + 10.f * s}, {Lean, -24}, {HpA, 165}, {KnA, 0}, {ShA, -40}, {ShB, -60}, {Rot, 360}});
  Pose drop = with(stance(), {{X, 95.f + 10.f * s}, {Lean, 24}, {HpA, 75}, {KnA, 0}, {ShA, 40}, {ShB, -40}});
  // With the roll finished at 360, the held key at 0.4001 puts the same pose at Rot 0. The drop
  // that follows gives no Rot of its own, so without this key the figure would roll backwards
  // while bringing the heel down.
  p.actor.at(0, stance()).at(0.14f, crouch()).at(0.3f, roll, Ease::Linear).at(0.4f, heel, Ease::Linear).at(0.4001f, with(heel, {{Rot, 0}}), Ease::Hold);
  p.actor.at(0.5f, drop, Ease::Linear).at(0.62f, drop).at(0.85f, stance()).at(1, stance());
  p.fx.push_back(spark(0.5f, Anchor::TargetHead, 0.8f + 0.2f * s));
  p.fx.push_back(fx(FxKind::Dust, 0.16f, 0.36f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  // Struck from above: it buckles to its knees first.
  p.target.at(0, stance()).at(0.5f, stance()).at(0.56f, with(crouch(), {{X, -10.f * s}, {Lean, 45}}));
  // The fall starts at 0.6, after the buckling key at 0.56, and the pose handed over has the same
  // X of -10 * strength, so the target goes down where its knees gave way.
  knock(p.target, 0.6f, c.strength, false, with(stance(), {{X, -10.f * s}}));
  // The base pose given to knock is shifted back, so the last key is overwritten to end the target
  // in its plain starting stance. This needs the latest key to be the last one in the list.
  p.target.keys.back().p = stance();
}

void flipkick_template(Plan& p, const Ctx& c) {
  // Somersaults and overhead kicks: a full backward turn with the legs leading.
  bool forward = c.is(Action::ForwardKick);
  // The roll writes complete tracks for both figures, so the return is needed to keep the flip's
  // keys from being added on top.
  if (c.is(Action::ForwardKick)) {
    roll_kick_template(p, c);
    return;
  }
  float turn = forward ? 360.f : -360.f;
  // An overhead kick flips in place with one leg leading; a somersault tucks both legs and
  // travels in; a backflip kick springs from standing, kicks at the top and lands back.
  const bool tucked = c.is(Action::Somersault), backflip = c.is(Action::BackflipKick);
  // A backflip springs from a slightly bent stance; the others gather in a crouch first.
  Pose start = backflip ? with(stance(), {{Lean, -10}, {KnA, 30}, {KnB, 30}}) : crouch();
  Pose mid = with(tuck(backflip ? 200.f : 170.f), {{X, tucked ? 70.f : backflip ? -10.f : 40.f}, {Rot, turn * 0.5f}, {HpA, 150}, {KnA, 10}});
  // The pose so far has one leg leading; a somersault brings the second leg to the same angles.
  if (tucked) mid = with(mid, {{HpB, 150}, {KnB, 10}});
  // Where the flip ends depends on the action: X 50 for a somersault, 20 for an overhead kick and
  // -40 for a backflip, which therefore lands farther from the target than it started.
  Pose end = with(tuck(40), {{X, tucked ? 50.f : backflip ? -40.f : 20.f}, {Rot, turn}, {HpA, 60}, {KnA, 80}});
  // The turn is split evenly, half at the top at 0.45 and the whole by 0.7. The landing crouch at
  // 0.8 must keep both the full turn and end[X], or the figure would unwind or slide while
  // touching down.
  p.actor.at(0, stance()).at(0.15f, start).at(0.45f, mid, Ease::Linear).at(0.7f, end, Ease::Linear).at(0.8f, with(crouch(), {{Rot, turn}, {X, end[X]}}));
  // Rot back to 0 without a visible turn: same angle modulo 360.
  p.actor.at(0.8001f, with(crouch(), {{X, end[X]}}), Ease::Hold).at(1, stance());
  // Contact comes at 0.42, a little before the top of the flip, and the reaction below uses the
  // same time.
  p.fx.push_back(spark(0.42f, Anchor::TargetHead, 1.1f));
  react(p.target, 0.42f, c.strength);
}

// The three ways in differ, but each one reaches the low leg pose at 0.42. That is why the spark,
// the dust and the reaction can be shared at the end; a new variant has to arrive at the same
// moment.
void sweep_template(Plan& p, const Ctx& c) {
  bool slide = c.is(Action::Sliding);
  // A slide ends twice as far forward as the other sweeps, X 120 against 60, because it has to
  // cover the ground itself.
  Pose low = with(stance(), {{Lean, 30}, {X, slide ? 120.f : 60.f}, {HpA, 88}, {KnA, 0}, {HpB, 100}, {KnB, 160}, {ShA, 140}, {ElA, 20}, {ShB, -40}, {ElB, 20}});
  if (c.is(Action::RollingFoot)) {
    // Rolls in along the ground, feet first out of the roll.
    p.actor.at(0, stance()).at(0.15f, crouch()).at(0.3f, with(tuck(10), {{X, 50}, {Rot, 180}}), Ease::Linear).at(0.42f, with(low, {{Rot, 360}}), Ease::Linear);
    // The leg stays out until 0.6 with the roll's 360 still in Rot, and the held key then drops
    // it, so that standing up does not roll the figure back.
    p.actor.at(0.6f, with(low, {{Rot, 360}})).at(0.6001f, low, Ease::Hold).at(0.85f, stance()).at(1, stance());
  } else if (c.is(Action::DownRotationKick)) {
    // Spins on the hands, the sweeping leg wide.
    Pose spin = with(low, {{Lean, 70}, {ShA, 200}, {ElA, 0}, {HpB, 140}, {KnB, 0}});
    // Swinging between the wide spin pose and the low pose twice makes the leg pass round again
    // after the hit at 0.42.
    p.actor.at(0, stance()).at(0.2f, crouch()).at(0.32f, spin).at(0.42f, low, Ease::Linear).at(0.5f, spin).at(0.6f, low).at(0.85f, stance()).at(1, stance());
  } else {
    p.actor.at(0, stance()).at(0.2f, crouch()).at(0.42f, low, Ease::Linear).at(0.6f, low).at(0.85f, stance()).at(1, stance());
  }
  p.fx.push_back(spark(0.42f, Anchor::TargetFeet, 1));
  p.fx.push_back(fx(FxKind::Dust, 0.3f, 0.6f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  // The last argument is always true here: swept feet bring the target down at any strength,
  // unlike a jump kick, which needs strength 3.
  react(p.target, 0.42f, c.strength, true);
}

// Two blows in one plan: a quick punch at 0.15 puts the target on its back by 0.3, then a kick or
// a stamp lands at about 0.58. The branches below write only the actor's second half and the
// slide; the target's track at the end serves both.
void stomp_template(Plan& p, const Ctx& c) {
  // Knock down, then: jump and stamp (trampling), or kick the fallen figure from standing.
  p.actor.at(0, stance()).at(0.15f, punch_pose(0)).at(0.3f, stance());
  const int s = c.strength;
  // Stays 0 for the stamps, so the shared target keys leave the figure lying in place.
  float slide = 0;
  if (c.is(Action::GroundKick)) {
    // A small one taps the fallen figure; a big one kicks it along the ground, twice.
    Pose low = with(kick_pose(0), {{X, 70}, {Lean, 10}, {HpA, 70}});
    p.actor.at(0.45f, chamber()).at(0.58f, low, Ease::Linear);
    // The second kick goes in between the first at 0.58 and the return to stance at 0.82, and
    // reaches farther (X 120) because the target has slid away by then.
    if (s >= 3) {
      p.actor.at(0.66f, with(chamber(), {{X, 60}})).at(0.74f, with(low, {{X, 120}, {HpA, 95}, {Lean, -20}}), Ease::Linear).at(0.8f, with(low, {{X, 120}, {HpA, 95}}));
      p.fx.push_back(spark(0.74f, Anchor::TargetChest, 1.4f));
    }
    p.actor.at(0.82f, stance()).at(1, stance());
    // Grows with the square of strength: 25, 100 and 225 for strengths 1, 2 and 3, so a small tap
    // hardly moves the figure.
    slide = 25.f * float(s * s);
  } else {
    // A bigger stamp leaps from higher, and the big one comes down with both feet twice.
    const float up = 100.f + 70.f * float(s);
    // Strengths 1, 2 and 3 leap to 170, 240 and 310.
    p.actor.at(0.45f, with(tuck(up), {{X, 80}}));
    Pose stamp = with(stance(), {{X, 110}, {Y, 60}, {HpA, 40}, {KnA, 10}, {HpB, -10}, {KnB, 60}, {ShA, 120}, {ElA, 30}, {ShB, 130}, {ElB, 30}});
    if (s >= 2) stamp = with(stamp, {{HpB, 30}, {KnB, 20}, {ShA, 160}, {ShB, 170}});
    p.actor.at(0.58f, stamp, Ease::Linear);
    // The repeat leap is a fixed 120, lower than the first, because there is only 0.1 of the plan
    // left to go up in.
    if (s >= 3) {
      p.actor.at(0.68f, with(tuck(120), {{X, 100}})).at(0.76f, stamp, Ease::Linear);
      p.fx.push_back(fx(FxKind::Blast, 0.76f, 0.9f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFFB000, 0.9f));
    }
    // The stamp pose itself stays at Y 60; this key brings the actor down to the floor, later when
    // there was a second stamp to finish.
    p.actor.at(s >= 3 ? 0.84f : 0.75f, with(stamp, {{Y, 0}})).at(1, stance());
  }
  p.fx.push_back(spark(0.16f, Anchor::TargetFeet));
  p.fx.push_back(spark(0.6f, Anchor::TargetChest, 0.7f + 0.3f * float(s)));
  p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.8f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080, 0.6f + 0.3f * float(s)));
  // The target lies longer the harder it was hit. Adding the 0.08 used below, it reaches its
  // crouch at 0.78, 0.88 or 0.94, ahead of the closing key at 1.
  const float rise = s >= 3 ? 0.86f : s == 2 ? 0.8f : 0.7f;
  p.target.at(0, stance()).at(0.16f, stance()).at(0.3f, lying_back()).at(0.58f, lying_back());
  // The slide covers 60 percent of its length by 0.64 and the rest by the time the figure rises.
  // At strength 3 that is X -135, then -225.
  p.target.at(0.64f, with(lying_back(), {{X, -slide * 0.6f}})).at(rise, with(lying_back(), {{X, -slide}})).at(std::min(0.95f, rise + 0.08f), crouch()).at(1, stance());
}

void throw_template(Plan& p, const Ctx& c) {
  // Grab, then by the action: slam down in front, arch back over the head (backdrop), turn and
  // throw over the shoulder (seoinage), swing round to swap sides (replacement), or leap up and
  // drive the target down from above (slam down). Bigger variants lift higher.
  const bool back = c.is(Action::Backdrop), shoulder = c.is(Action::Seoinage, Action::SeoinageLift), swap = c.is(Action::Replacement), leap = c.is(Action::SlamDown);
  const float s = float(c.strength);
  // The grab is common to all the throws; what follows it is described by four poses, lift and
  // slam for the actor, up and down for the target. They start out as the plain slam, and the
  // branches below replace all four, so the tracks at the end need no cases of their own.
  Pose grab = with(stance(), {{X, 70}, {Lean, 20}, {ShA, 95}, {ElA, 10}, {ShB, 90}, {ElB, 20}});
  Pose lift = with(stance(), {{X, 40}, {Lean, -25}, {ShA, 175}, {ElA, 10}, {ShB, 170}, {ElB, 20}, {HpA, 10}, {KnA, 20}});
  Pose slam = with(crouch(), {{X, 70}, {ShA, 120}, {ElA, 0}});
  Pose up = with(hurt(1), {{X, 70}, {Y, 150.f + 50.f * s}, {Rot, -120}});
  Pose down = with(lying_back(), {{X, 30.f + 20.f * s}});
  // When the target hits the ground. The actor's slam key comes at land + 0.02 and is held to
  // 0.75, so land has to stay below 0.73.
  float land = 0.58f;
  if (back) {
    lift = with(stance(), {{X, 20}, {Lean, -70}, {ShA, 200}, {ElA, 10}, {ShB, 190}, {ElB, 10}, {HpA, 30}, {KnA, 60}, {HpB, -10}, {KnB, 60}});
    slam = with(lying_back(), {{X, 0}, {Rot, -60}});
    up = with(hurt(1), {{X, 150}, {Y, 120.f + 40.f * s}, {Rot, -200}});
    // X runs toward the opponent for both figures, which is why knock-backs use negative values.
    // This large positive X therefore brings the target over to the thrower's side.
    down = with(lying_back(), {{X, 260.f + 20.f * s}, {Rot, -100}});
  } else if (shoulder) {
    lift = with(crouch(), {{X, 60}, {Lean, 60}, {ShA, 140}, {ElA, 30}, {ShB, 120}, {ElB, 40}});
    slam = with(crouch(), {{X, 80}, {Lean, 70}, {ShA, 60}, {ElA, 20}});
    // At strength 2 a plain shoulder throw lifts the target to 190 and the high one to 280.
    up = with(hurt(1), {{X, 30}, {Y, c.is(Action::SeoinageLift) ? 220.f + 30.f * s : 130.f + 30.f * s}, {Rot, 160}});
    down = with(lying_back(), {{X, 60.f + 20.f * s}, {Rot, -92}});
    // The higher throw gets a longer fall, so that the target does not seem to be snatched down.
    if (c.is(Action::SeoinageLift)) land = 0.66f;
  } else if (swap) {
    lift = with(stance(), {{X, 50}, {Lean, -10}, {Rot, 0}, {ShA, 140}, {ElA, 0}, {ShB, 130}, {ElB, 10}, {HpA, 40}, {KnA, 10}, {HpB, -40}});
    slam = with(stance(), {{X, 90}, {Lean, 10}, {ShA, 60}, {ElA, 0}, {ShB, 60}});
    up = with(hurt(2), {{X, 120}, {Y, 60.f + 20.f * s}, {Rot, -80}});
    // The target ends well on the thrower's side, at X 260 for strength 2, while the actor steps
    // forward to X 90; that is what swaps their places.
    down = with(lying_back(), {{X, 200.f + 30.f * s}});
  } else if (leap) {
    lift = with(tuck(140.f + 50.f * s), {{X, 60}, {ShA, 175}, {ElA, 10}, {ShB, 170}});
    slam = with(crouch(), {{X, 80}, {Lean, 40}, {ShA, 110}, {ElA, 0}});
    // The highest lift of all the throws, 320, 380 and 440 for strengths 1, 2 and 3, and it lands
    // earlier than the others, at 0.55, which makes the fall the fastest.
    up = with(hurt(1), {{X, 80}, {Y, 260.f + 60.f * s}, {Rot, -180}});
    down = with(lying_back(), {{X, 60}});
    land = 0.55f;
  }
  // The lift shares its time of 0.45 with the target's top below; the two must move together or
  // the target would rise without the hands.
  p.actor.at(0, stance()).at(0.18f, grab).at(0.3f, grab).at(0.45f, lift).at(land + 0.02f, slam).at(0.75f, slam).at(1, stance());
  // The fall is linear so that it meets the ground at full speed and does not ease to a stop in
  // the air.
  p.target.at(0, stance()).at(0.3f, stance()).at(0.45f, up).at(land, down, Ease::Linear).at(0.82f, down).at(0.93f, crouch()).at(1, stance());
  // A leaping slam has the bigger blast: 1.1 at strength 2 against 0.8 for the rest.
  const float blast = (leap ? 0.7f : 0.4f) + 0.2f * s;
  p.fx.push_back(fx(FxKind::Blast, land, land + 0.2f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFFFB000, blast));
  p.fx.push_back(fx(FxKind::Dust, land, land + 0.27f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
  if (swap) p.fx.push_back(fx(FxKind::Speed, 0.3f, 0.5f, Anchor::TargetChest, Anchor::TargetChest, 0xFF909090));
}

// A general flight is planned for the target first. Two later cases throw that track away and
// write their own, while the catch-up keeps it and only adds to the actor.
void push_template(Plan& p, const Ctx& c) {
  // Knock-backs and kick-offs: the target flies off and comes back.
  bool kick = c.is(Action::KickOffForwardDown, Action::KickOffForwardUp);
  Pose hit = kick ? kick_pose(c.is(Action::KickOffForwardUp) ? 2 : 1) : with(cast_forward(), {{X, 90}, {Lean, 22}});
  p.actor.at(0, stance()).at(0.2f, kick ? chamber() : windup()).at(0.32f, hit, Ease::Linear).at(0.5f, hit).at(0.75f, stance()).at(1, stance());
  p.fx.push_back(spark(0.32f, Anchor::TargetChest, 1.3f));
  const float sv = float(c.strength);
  // The base height is 260 for the upward blows, 0 for the downward kick-off and 90 for a plain
  // knock-back, scaled by 0.8, 1.0 or 1.2 for strengths 1, 2 and 3. So a knock-back of strength 1
  // rises 72 and an upward one of strength 3 rises 312.
  float up = (c.is(Action::BlastedOffForwardUp, Action::BlastedOffUp, Action::FlyingCatchUp, Action::KickOffForwardUp) ? 260.f : c.is(Action::KickOffForwardDown) ? 0.f : 90.f) * (0.6f + 0.2f * sv);
  Pose fly = with(hurt(3), {{X, -100.f - 60.f * sv}, {Y, up}, {Rot, -30.f - 10.f * sv}});
  // Thrown off, it lands on its feet: farther, and crouched longer, the bigger the blow.
  Pose land = with(crouch(), {{X, -160.f - 30.f * sv}});
  // The landing crouch lasts until 0.70, 0.74 or 0.78 by strength and must end before the walk
  // back begins at 0.86.
  p.target.at(0, stance()).at(0.32f, stance()).at(0.5f, fly).at(0.66f, land).at(0.66f + 0.04f * sv, land).at(0.86f, walk(-100, 1)).at(0.93f, walk(-40, 0)).at(1, stance());
  p.fx.push_back(fx(FxKind::Speed, 0.32f, 0.5f, Anchor::TargetChest, Anchor::TargetChest, 0xFF909090));
  if ((kick && c.strength >= 3) || c.is(Action::BlastedOffForwardUp)) {
    // The big kick-off and the blast forward throw it head over heels: it lands flat and gets up.
    const float far = land[X] - 40.f;
    // The upright landing has to be cleared first. At strength 3 land[X] is -250, so far is -290
    // and the figure passes X -203 in mid-flight.
    p.target = Track{};
    p.target.at(0, stance()).at(0.32f, stance()).at(0.48f, with(fly, {{Rot, -250}, {X, far * 0.7f}}));
    // Lands at -448, a full turn more than the lying pose, and drops that turn in the held key, as
    // the launched uppercut does.
    p.target.at(0.6f, with(lying_back(), {{X, far}, {Rot, -448}})).at(0.6001f, with(lying_back(), {{X, far}}), Ease::Hold);
    p.target.at(0.78f, with(lying_back(), {{X, far}})).at(0.87f, with(crouch(), {{X, far * 0.7f}})).at(0.94f, walk(-50, 0)).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.78f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
  }
  // Replaces the flight altogether: the target has no X of its own in the air and comes down only
  // 20 back.
  if (c.is(Action::BlastedOffUp)) {
    // Straight up, spinning, and down again where it stood.
    p.target = Track{};
    p.target.at(0, stance()).at(0.32f, stance()).at(0.55f, with(hurt(3), {{Y, 300}, {Rot, -200}})).at(0.72f, with(lying_back(), {{X, -20}})).at(0.88f, crouch()).at(1, stance());
  }
  if (c.is(Action::FlyingCatchUp)) {
    // Flies after the target and strikes it again in the air.
    const float hi = 80.f + 40.f * float(c.strength);
    // At strength 2 hi is 160: the actor is at that height at 0.45 and kicks from it at 0.55, when
    // the second spark appears.
    p.actor.at(0.45f, with(tuck(hi), {{X, 60}, {Lean, 40}})).at(0.55f, with(kick_pose(2), {{X, 20}, {Y, hi}}), Ease::Linear).at(0.7f, stance());
    p.fx.push_back(fx(FxKind::Speed, 0.4f, 0.55f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
    p.fx.push_back(spark(0.55f, Anchor::TargetHead, 1.0f + 0.2f * float(c.strength)));
  }
}

// The bomb is lobbed from the hand; the thrower shields its face while it goes off on the
// target, and the blast, its smoke and the throw grow with the bomb.
void bomb_template(Plan& p, const Ctx& c) {
  const float s = float(c.strength);
  Pose lob = with(punch_pose(2), {{X, 10}, {Lean, -8}, {ShA, 135}, {ElA, 10}});
  Pose cover = with(guard(), {{X, -30}, {Lean, -22}, {ShA, 125}, {ElA, 150}, {ShB, 110}, {ElB, 150}});
  // The face is covered from 0.3 on, before the earliest explosion at 0.39.
  p.actor.at(0, stance()).at(0.12f, with(stance(), {{ShA, -50}, {ElA, 20}, {Lean, 6}})).at(0.2f, lob, Ease::Linear).at(0.3f, cover).at(0.72f, cover).at(0.9f, stance()).at(1, stance());
  // A bigger bomb flies longer: it goes off at 0.39, 0.42 or 0.45. The end of the shot, the blast
  // and the target's reaction all use this value, so they cannot drift apart.
  const float boom = 0.36f + 0.03f * s;
  p.fx.push_back(fx(FxKind::Shot, 0.2f, boom, Anchor::ActorHand, Anchor::TargetChest, 0xFF202020, 0.6f + 0.3f * s, 1, Shape::Grenade, 50.f + 30.f * s));
  p.fx.push_back(fx(FxKind::Blast, boom, boom + 0.12f + 0.06f * s, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF9000, 0.4f + 0.35f * s));
  // The cap matters for the biggest bomb, whose smoke would otherwise last until 0.45 + 0.2 + 0.36
  // = 1.01, past the end of the plan; at strength 2 it ends by itself at 0.86.
  p.fx.push_back(fx(FxKind::Smoke, boom + 0.05f, std::min(0.9f, boom + 0.2f + 0.12f * s), Anchor::TargetChest, Anchor::TargetChest, 0xFF707070, 0.5f + 0.3f * s));
  react(p.target, boom, c.strength, c.strength >= 3);
  // Replaces the count plan_close_fight set before the call, giving 46, 52 and 58 frames, because
  // the explosion needs time to clear.
  p.frames = 40 + 6 * c.strength;
}

void jumppunch_template(Plan& p, const Ctx& c) {
  bool riding = c.is(Action::RidingPunch);
  if (riding) {
    // Knocked down, then sat on and punched: a bigger one leaps higher onto the target, punches
    // more often and ends with both fists; the target stays down longer.
    const int s = c.strength;
    p.actor.at(0, stance()).at(0.15f, punch_pose(1)).at(0.3f, tuck(40.f + 60.f * float(s)));
    Pose ride = with(crouch(), {{X, 150}, {Lean, 20}, {ShA, 130}, {ElA, 10}});
    const int n = 1 + s;
    // The blows share the stretch from 0.4 to 0.7 however many there are. Strength 3 gives n = 4
    // and a gap of 0.075, so the last fist lands at 0.6625, which leaves room for the two-fisted
    // finish from 0.74.
    const float gap = 0.3f / float(n);
    for (int i = 0; i < n; ++i) {
      float t = 0.4f + gap * float(i);
      // The first half of each gap draws both fists back and the second half strikes. The other
      // arm changes between 40 and 100 from blow to blow, so the punches do not all look alike.
      p.actor.at(t, with(ride, {{ShA, 150}, {ElA, 60}, {ShB, 150}, {ElB, 60}})).at(t + gap * 0.5f, with(ride, {{ShA, 110}, {ElA, 0}, {ShB, i % 2 ? 100.f : 40.f}}), Ease::Linear);
      p.fx.push_back(spark(t + gap * 0.5f, Anchor::TargetChest, 0.5f + 0.2f * float(s)));
    }
    if (s >= 3) {
      Pose raised = with(ride, {{Lean, -10}, {ShA, 190}, {ElA, 20}, {ShB, 185}, {ElB, 20}});
      p.actor.at(0.74f, raised).at(0.8f, with(ride, {{Lean, 40}, {ShA, 100}, {ElA, 0}, {ShB, 100}, {ElB, 0}}), Ease::Linear);
      p.fx.push_back(fx(FxKind::Blast, 0.8f, 0.92f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFFB000, 0.8f));
      p.fx.push_back(fx(FxKind::Dust, 0.8f, 0.95f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
    }
    const float up = s >= 3 ? 0.9f : s == 2 ? 0.8f : 0.72f;
    p.actor.at(up, stance()).at(1, stance());
    // The target lies until up, the same moment the actor is back on its feet, so it never rises
    // through the figure sitting on it. At strength 3 the crouch would come at 0.98 and is pulled
    // forward to 0.95, to leave some time for standing up.
    p.target.at(0, stance()).at(0.16f, stance()).at(0.3f, lying_back()).at(up, lying_back()).at(std::min(0.95f, up + 0.08f), crouch()).at(1, stance());
    return;
  }
  Pose air = with(tuck(160), {{X, 40}});
  Pose hit = with(punch_pose(0), {{Y, 130}, {X, 90}, {HpA, 90}, {KnA, 90}, {HpB, 40}, {KnB, 100}});
  p.actor.at(0, stance()).at(0.15f, crouch()).at(0.32f, air).at(0.45f, hit, Ease::Linear).at(0.6f, with(hit, {{Y, 40}})).at(0.75f, crouch()).at(1, stance());
  p.fx.push_back(spark(0.45f, Anchor::TargetHead, 1.1f));
  react(p.target, 0.45f, c.strength);
}

void charge_punch_template(Plan& p, const Ctx& c) {
  Pose wind = with(windup(), {{X, -30}, {ShA, -40}, {ElA, 90}, {Lean, -10}});
  // The fist is held back from 0.2 to 0.5 and then released in 0.08; the long wait is what makes
  // the blow look heavy. The aura below ends at 0.58 together with it.
  p.actor.at(0, stance()).at(0.2f, wind).at(0.5f, wind).at(0.58f, punch_pose(1), Ease::Linear).at(0.72f, punch_pose(1)).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(fx(FxKind::Aura, 0.15f, 0.58f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFC020, 0.6f + 0.2f * float(c.strength)));
  p.fx.push_back(spark(0.58f, Anchor::TargetChest, 1.0f + 0.3f * float(c.strength)));
  // Reacts one step harder than the row's strength, so strength 3 hands 4 to react.
  react(p.target, 0.58f, c.strength + 1);
}

void rotary_template(Plan& p, const Ctx& c) {
  // Windmill arms, then the punch.
  Pose a = with(stance(), {{ShA, 0}, {ElA, 0}, {ShB, 180}, {ElB, 0}});
  // Both arms make two full turns from where they start: ShA goes from 0 to 720 and ShB from 180
  // to 900.
  Pose b = with(a, {{ShA, 720}, {ShB, 900}, {X, 50}});
  p.actor.at(0, stance()).at(0.12f, a).at(0.5f, b, Ease::Linear).at(0.56f, with(punch_pose(1), {{ShA, 810}, {ShB, 390}}), Ease::Linear);
  // After the hit the arms still carry whole turns in their angles. The held key puts back the
  // plain punch pose, so that the way to the stance does not wind the arms round again.
  p.actor.at(0.7f, with(punch_pose(1), {{ShA, 810}, {ShB, 390}})).at(0.7001f, punch_pose(1), Ease::Hold).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(spark(0.56f, Anchor::TargetChest, 1.0f + 0.2f * float(c.strength)));
  react(p.target, 0.56f, c.strength);
}

void timestop_template(Plan& p, const Ctx& c) {
  p.fx.push_back(fx(FxKind::Clock, 0.08f, 0.8f, Anchor::Sky, Anchor::Sky, 0xFF6060A0));
  Pose frozen = with(stance(), {{Alpha, 0.5f}});
  if (c.is(Action::TimeStopKnife)) {
    p.actor.at(0, stance());
    // One throw for each step of strength, 0.16 apart. The third ends at 0.6 and a fourth would
    // end at 0.76, but a fifth would run past the stance key at 0.9.
    int n = c.strength;
    for (int i = 0; i < n; ++i) {
      float t = 0.2f + 0.16f * float(i);
      p.actor.at(t, with(windup(), {{ShA, 160}, {ElA, 40}})).at(t + 0.08f, punch_pose(2), Ease::Linear);
    }
    p.actor.at(0.9f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.25f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFF707080, 1, 3 * n, Shape::Knife));
  } else if (c.is(Action::TimeStopKick)) {
    // Three kicks, one at each height.
    strikes(p, 3, [](int i) { return kick_pose(i % 3); }, [](int) { return chamber(); }, [](int i) { return height_anchor(i % 3); });
  } else {
    // The jumping one leaps in and punches down from the air.
    const float air = c.is(Action::TimeStopJumpPunch) ? 120.f : 0.f;
    // The jumping version throws two punches from Y 120 at the head; the standing one throws four
    // that go through the heights. The height in the air doubles as the switch for the lean, the
    // draw-back pose and the spark's place.
    strikes(p, c.is(Action::TimeStopJumpPunch) ? 2 : 4, [&](int i) { return with(punch_pose(c.is(Action::TimeStopJumpPunch) ? 0 : i % 3, i % 2), {{Y, air}, {Lean, air > 0 ? 30.f : 0.f}}); },
            [&](int) { return air > 0 ? with(tuck(air + 60.f), {{X, 40}}) : with(stance(), {{X, 40}}); },
            [&](int i) { return air > 0 ? Anchor::TargetHead : height_anchor(i % 3); });
  }
  // Whatever strikes planned for the target is dropped: a frozen figure must not react to the
  // blows one by one. It stands half transparent from 0.1 to 0.8 and feels them all together at
  // 0.86.
  p.target = Track{};
  p.target.at(0, stance()).at(0.1f, frozen).at(0.8f, frozen).at(0.86f, hurt(3)).at(1, stance());
}

// ---------------------------------------------------------------------------------------------
// Ranged fights

void combo_template(Plan& p, const Ctx& c) {
  float d = reach(p);
  // Only the combo of strength 2 opens with a stone. It moves t0 from 0.1 to 0.24, and since the
  // later keys are counted from t0, the whole series shifts with it.
  bool stones = c.is(Action::Combo) && c.strength == 2;
  p.actor.at(0, stance());
  float t0 = 0.1f;
  if (stones) {
    p.actor.at(0.1f, with(windup(), {{ShA, -60}, {ElA, 30}})).at(0.18f, punch_pose(2), Ease::Linear);
    p.fx.push_back(fx(FxKind::Shot, 0.18f, 0.34f, Anchor::ActorHand, Anchor::TargetHead, 0xFF807060, 1.0f, 1, Shape::Rock, 60));
    t0 = 0.24f;
  }
  p.actor.at(t0 + 0.12f, with(stance(), {{X, d}, {Lean, 30}}));
  Pose seq[4] = {punch_pose(1), kick_pose(1), punch_pose(2, true), kick_pose(2)};
  // Strength 3 adds the fourth blow, so a fourth blow and a stone never come together and the
  // series always fits.
  int n = c.is(Action::Combo) && c.strength == 3 ? 4 : 3;
  for (int i = 0; i < n; ++i) {
    float t = t0 + 0.18f + 0.1f * float(i);
    Pose h = seq[i];
    // The poses are made for standing close, so each is moved forward by d - 70 and keeps its own
    // X on top of that.
    h[X] += d - 70;
    p.actor.at(t, h, Ease::Linear);
    p.fx.push_back(spark(t, height_anchor(i == 1 ? 1 : 2), 0.9f));
  }
  // The series is over at 0.58 with three blows, 0.68 with four and 0.72 after a stone, so the
  // step back at te + 0.08 stays ahead of the stance at 0.92.
  float te = t0 + 0.18f + 0.1f * float(n);
  p.actor.at(te + 0.08f, with(walk(d * 0.5f, 1), {{Lean, -10}})).at(0.92f, stance()).at(1, stance());
  p.target.at(0, stance()).at(t0 + 0.18f, stance()).at(t0 + 0.22f, hurt(1)).at(te, hurt(2)).at(te + 0.05f, hurt(3)).at(0.95f, stance()).at(1, stance());
}

void transform_template(Plan& p, const Ctx& c) {
  Pose power = with(relaxed(), {{Lean, -8}, {ShA, 40}, {ElA, 120}, {ShB, 30}, {ElB, 130}, {HpA, 24}, {KnA, 20}, {HpB, -24}, {KnB, 20}});
  // The features of the new form are set on this copy; later poses are built from it or copy its
  // size. They must be set before after is made, or the actor would lose its new form at 0.7.
  Pose changed = power;
  std::uint32_t aura = 0xFFFFC020;
  if (c.is(Action::TransformBig, Action::TransformBigPunch, Action::TransformBigSlamming)) changed[Size] = 1.6f;
  if (c.is(Action::TransformArm)) changed[ArmBig] = 1;
  if (c.is(Action::TransformCat)) changed[Cat] = 1;
  // "Small fat" is short and round, "high fat" a round giant.
  if (c.is(Action::TransformHighFat, Action::TransformMediumFat, Action::TransformSmallFat)) changed[Fat] = 1, changed[Size] = 0.5f + 0.3f * float(c.strength);
  if (c.is(Action::TransformFireThunder)) aura = c.strength == 2 ? 0xFFFFE040 : 0xFFFF5020;
  Pose after = with(changed, {{ShA, 40}, {ElA, 105}, {ShB, 20}, {ElB, 120}, {Lean, 6}});
  p.actor.at(0, stance()).at(0.15f, power).at(0.35f, changed);
  if (c.is(Action::TransformBigPunch, Action::TransformBigSlamming)) {
    // These poses come from the ordinary punch and overhead, so the size has to be copied in, or
    // the giant would shrink at the moment it strikes.
    Pose act = c.is(Action::TransformBigPunch) ? with(punch_pose(1), {{Size, changed[Size]}}) : with(overhead(), {{Size, changed[Size]}});
    Pose act2 = c.is(Action::TransformBigPunch) ? act : with(crouch(), {{Size, changed[Size]}, {ShA, 100}, {ElA, 0}, {ShB, 90}, {ElB, 0}, {X, 40}});
    p.actor.at(0.45f, act).at(0.58f, act2, Ease::Linear).at(0.72f, act2);
    // The shot or wave travels from 0.58 to 0.8, and both the spark and the target's reaction wait
    // for it to arrive.
    p.fx.push_back(fx(c.is(Action::TransformBigPunch) ? FxKind::Shot : FxKind::Wave, 0.58f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFFFFA020, 1.5f, 1, Shape::Orb));
    p.fx.push_back(spark(0.8f, Anchor::TargetChest, 1.3f));
    p.target.at(0, stance()).at(0.8f, stance()).at(0.86f, hurt(2)).at(1, stance());
  } else {
    p.actor.at(0.7f, after);
    hold(p.target);
  }
  // The change back happens between 0.86 and 0.94, behind the smoke that starts at 0.86.
  p.actor.at(0.86f, after).at(0.94f, stance()).at(1, stance());
  p.fx.push_back(fx(FxKind::Aura, 0.1f, 0.45f, Anchor::ActorChest, Anchor::ActorChest, aura, 0.9f));
  if (c.is(Action::TransformFireThunder)) {
    // The first burns, the second is struck by lightning, the third does both and grows.
    const int s = c.strength;
    if (s != 1) p.fx.push_back(fx(FxKind::Bolt, 0.3f, 0.5f, Anchor::Sky, Anchor::ActorHead, 0xFFFFE040, 1.0f, s == 2 ? 3 : 2));
    if (s != 2) p.fx.push_back(fx(FxKind::Flame, 0.3f, 0.86f, Anchor::ActorFeet, Anchor::ActorHead, 0xFFFF5020, 0.6f + 0.2f * float(s)));
    p.fx.push_back(fx(FxKind::Aura, 0.4f, 0.86f, Anchor::ActorChest, Anchor::ActorChest, s == 2 ? 0xFFFFE040 : 0xFFFF5020, 0.6f + 0.1f * float(s)));
    // Runs over the finished track and enlarges the keys at 0.35, 0.7 and 0.86. The gathering pose
    // at 0.15 and the stance at 0.94 lie outside the range, so the figure grows into its size and
    // back out of it.
    if (s >= 3) for (Key& k : p.actor.keys) if (k.t >= 0.35f && k.t < 0.9f) k.p[Size] = 1.3f;
  }
  // The paws pose starts from a plain crouch, so Cat is set on it again to keep the form while the
  // figure is down.
  if (c.is(Action::TransformCat)) {
    // A cat ends on all fours.
    Pose paws = with(crouch(), {{Cat, 1}, {Lean, 75}, {ShA, 10}, {ElA, 0}, {ShB, 20}, {ElB, 0}});
    p.actor.at(0.6f, paws).at(0.84f, paws);
    p.fx.push_back(fx(FxKind::Hearts, 0.6f, 0.9f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFF80B0, 0.6f));
  }
  p.fx.push_back(fx(FxKind::Smoke, 0.86f, 1.0f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0B0B0, 1.0f));
}

void stretch_template(Plan& p, const Ctx& c) {
  bool ground = c.is(Action::StretchingPunchGround);
  Pose wind = windup();
  Pose shoot = ground ? with(crouch(), {{ShA, 150}, {ElA, 0}, {X, 30}}) : punch_pose(1);
  p.actor.at(0, stance()).at(0.2f, wind).at(0.32f, shoot, Ease::Linear).at(0.7f, shoot).at(0.9f, stance()).at(1, stance());
  // Kept in a local variable because the bounced punch still changes its end point and time; it is
  // pushed only after that, as the list takes a copy.
  Fx arm = fx(FxKind::Beam, 0.32f, 0.7f, ground ? Anchor::ActorFeet : Anchor::ActorHand, ground ? Anchor::TargetFeet : Anchor::TargetChest,
              0xFF202020, 0.35f);
  if (c.is(Action::StretchingPunchReflection)) {
    // Bounced off the floor: down to the ground ahead, then up into the target's chin.
    arm.to = Anchor::Spot;
    // Gives the point that Anchor::Spot stands for in this effect. It has to be set before the
    // second arm is copied from this one, so that the two meet at the same place on the floor.
    arm.at = {kCentreX, kGroundY};
    arm.t1 = 0.45f;
    Fx up = arm;
    up.from = Anchor::Spot;
    up.to = Anchor::TargetHead;
    up.t0 = 0.4f;
    // The rising arm appears at 0.4, before the falling one ends at 0.45, so there is no gap at
    // the bounce.
    up.t1 = 0.7f;
    p.fx.push_back(up);
    p.fx.push_back(fx(FxKind::Dust, 0.36f, 0.5f, Anchor::Spot, Anchor::Spot, 0xFFB0A080));
    // The dust is anchored to the spot too, and each effect carries its own point, so it is filled
    // in on the one just pushed.
    p.fx.back().at = arm.at;
  }
  p.fx.push_back(arm);
  if (ground) p.fx.push_back(fx(FxKind::Dust, 0.45f, 0.7f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
  p.fx.push_back(spark(0.45f, ground ? Anchor::TargetFeet : Anchor::TargetChest, 1.1f));
  // The loop replaces the keys at 0.32 and 0.7, the two with the arm out, by a punch toward the
  // floor; the wind-up at 0.2 and the stance at 0.9 are outside its range. The target is lifted at
  // 0.7, when the rising arm is fully there.
  if (c.is(Action::StretchingPunchReflection)) {
    // Punched at the floor; the bounced fist lifts the target off its feet from below.
    for (Key& k : p.actor.keys)
      if (k.t > 0.3f && k.t < 0.75f) k.p = with(crouch(), {{X, 30}, {ShA, 40}, {ElA, 0}, {Lean, 40}});
    p.target.at(0, stance()).at(0.62f, stance()).at(0.7f, with(hurt(2), {{Y, 110}, {Rot, -40}, {Lean, -50}})).at(0.82f, with(crouch(), {{X, -30}})).at(1, stance());
    return;
  }
  if (ground) {
    p.target.at(0, stance()).at(0.45f, stance()).at(0.52f, hurt(1)).at(1, stance());
    return;
  }
  // A fixed 2: the plain stretched punch hits equally hard at any strength.
  react(p.target, 0.45f, 2);
}

// Answers to a close attack knock the struck figure from close to apart, the way the blow
// came: swept feet turn it flat, a kick from below throws it high, a blow from above drives it
// into the ground first.
void knocked_away_template(Plan& p, const Ctx& c) {
  // The roles are turned round here: the actor is the figure being struck, and the target is the
  // one finishing its blow. The change of place runs between move_t0 and move_t1, alongside the
  // flight in the keys.
  set_places(p, true, false);
  p.move_t0 = 0.3f;
  p.move_t1 = 0.7f;
  // No action stands in two of these groups, so the order of the tests below does not matter
  // between them; an action in none of them gets the plain blow to the chest, the last arm of each
  // choice.
  const bool low = c.is(Action::GroundKick, Action::KnockBack), high = c.is(Action::BackflipKick, Action::KickOffForwardUp), from_above = c.is(Action::KickOffForwardDown, Action::SlamDown, Action::TramplingKick);
  Anchor where = low ? Anchor::ActorFeet : high ? Anchor::ActorHead : Anchor::ActorChest;
  Pose struck = low ? with(hurt(2), {{Rot, -50}, {HpA, 70}, {HpB, 50}}) : from_above ? with(crouch(), {{Lean, 50}, {Y, -20}}) : hurt(2);
  Pose fly = with(hurt(3), {{Y, high ? 220.f : low ? 30.f : 80.f}, {Rot, high ? -200.f : low ? -90.f : -40.f}});
  if (from_above) fly = with(lying_back(), {{Y, c.is(Action::SlamDown) ? 0.f : 50.f}, {Rot, -100}});
  // A stamp pins the figure flat where it lay; a kick-off forward and up sends it long and low.
  if (c.is(Action::TramplingKick)) fly = with(lying_back(), {{Y, 0}, {Rot, -90}, {ShA, 60}, {ShB, 80}, {HpA, 40}, {KnA, 80}});
  // Has to come after the general flight, since this action also counts as high and would
  // otherwise rise to 220 and turn to -200.
  if (c.is(Action::KickOffForwardUp)) fly = with(hurt(3), {{Y, 150}, {Rot, -60}, {Lean, -50}});
  p.actor.at(0, stance()).at(0.15f, stance()).at(0.22f, struck).at(0.5f, fly).at(0.65f, lying_back()).at(0.82f, crouch()).at(1, stance());
  if (c.is(Action::SlamDown)) {
    // Dropped from above: falls in from the top, then lies flat.
    p.actor = Track{};
    // The plan opens with the figure already in the air; it falls 260 by 0.2, when the blast goes
    // off, and then lies until 0.6.
    p.actor.at(0, with(hurt(3), {{Y, 260}, {Rot, -160}})).at(0.2f, with(lying_back(), {{Y, 0}}), Ease::Linear).at(0.6f, lying_back()).at(0.8f, crouch()).at(1, stance());
    p.actor_y0 = 0;
    p.fx.push_back(fx(FxKind::Blast, 0.2f, 0.4f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFFFB000, 0.9f));
  }
  p.fx.push_back(spark(0.2f, where, 1.4f));
  p.fx.push_back(fx(FxKind::Speed, 0.25f, 0.6f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  if (from_above) p.fx.push_back(fx(FxKind::Dust, 0.25f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  // The upward kick-off is tested before high because it belongs to that group too, and would
  // otherwise be given the somersault's tuck.
  Pose follow = low ? with(kick_pose(0), {{Lean, 20}}) : c.is(Action::KickOffForwardUp) ? kick_pose(2) : high ? with(tuck(120), {{Rot, -300}}) : from_above ? with(stance(), {{Y, 40}, {HpA, 40}, {KnA, 10}, {HpB, -10}, {KnB, 60}}) : kick_pose(1);
  // A knock-back counts as low, but its striker ends in a sweep and not in a low kick.
  if (c.is(Action::KnockBack)) follow = with(stance(), {{Lean, 30}, {HpA, 88}, {KnA, 0}, {HpB, 100}, {KnB, 160}});
  p.target.at(0, follow).at(0.25f, follow).at(0.6f, stance()).at(1, stance());
  if (c.is(Action::TramplingKick)) {
    // Pinned where it lies and stamped on again before it rolls away.
    p.move_t0 = 0.55f;
    // The move apart waits until 0.55, after the second stamp at 0.42, so the figure is still
    // underfoot when it lands.
    p.move_t1 = 0.8f;
    p.actor = Track{};
    p.actor.at(0, stance()).at(0.1f, with(crouch(), {{Lean, 50}, {Y, -20}})).at(0.2f, with(lying_back(), {{Y, -6}, {ShA, 100}, {ShB, 120}, {HpA, 50}, {KnA, 90}})).at(0.3f, lying_back());
    // The body is pressed flat at 0.42, in step with the foot, the spark and the dust, and then
    // rolls a full turn to -448 while it is being moved away.
    p.actor.at(0.42f, with(lying_back(), {{Y, -6}, {ShA, 100}, {ShB, 120}, {HpA, 50}, {KnA, 90}})).at(0.55f, lying_back()).at(0.72f, with(lying_back(), {{Rot, -448}}));
    p.actor.at(0.7201f, lying_back(), Ease::Hold).at(0.86f, crouch()).at(1, stance());
    Pose lift = with(tuck(90), {{X, 40}});
    p.target = Track{};
    // Steps off the figure, rises to 90 at 0.31 and comes down linearly at 0.42, then stands back
    // as the other rolls off.
    p.target.at(0, follow).at(0.2f, follow).at(0.31f, lift).at(0.42f, follow, Ease::Linear).at(0.5f, follow).at(0.65f, stance()).at(1, stance());
    p.fx.push_back(spark(0.42f, Anchor::ActorChest, 1.2f));
    p.fx.push_back(fx(FxKind::Dust, 0.42f, 0.6f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  }
  p.frames = 50;
}

// The 50 frames set first hold for the rushes and stretched punches; transformations and combos
// replace them with 60 after planning. An action that matches no test becomes a combo.
void plan_ranged_fight(Plan& p, const Ctx& c) {
  p.frames = 50;
  if (c.is(Action::TransformArm, Action::TransformBig, Action::TransformBigPunch, Action::TransformBigSlamming, Action::TransformCat, Action::TransformFireThunder, Action::TransformHighFat, Action::TransformMediumFat, Action::TransformSmallFat)) { transform_template(p, c); p.frames = 60; return; }
  if (c.is(Action::Ramming, Action::Rush)) { rush_template(p, c); return; }
  if (c.is(Action::StretchingPunch, Action::StretchingPunchGround, Action::StretchingPunchReflection)) { stretch_template(p, c); return; }
  combo_template(p, c);
  p.frames = 60;
}

// Close blows, chosen by the row's action; the first match wins.
void plan_close_fight(Plan& p, const Ctx& c) {
  // A default of 44, 48 or 52 frames for strengths 1, 2 and 3. It is set before the template runs,
  // so a template can put its own count in its place, as the bomb does.
  p.frames = 40 + 4 * c.strength;
  if (c.is(Action::TimeStopJumpPunch, Action::TimeStopKick, Action::TimeStopKnife, Action::TimeStopPunch)) { timestop_template(p, c); p.frames = 60; return; }
  if (c.is(Action::RotaryPunch)) { rotary_template(p, c); return; }
  if (c.is(Action::ChargePunch)) { charge_punch_template(p, c); return; }
  if (c.is(Action::ThrownBomb)) { bomb_template(p, c); return; }
  if (c.is(Action::BlastedOffForwardUp, Action::BlastedOffUp, Action::FlyingCatchUp, Action::KickOffForwardDown, Action::KickOffForwardUp, Action::KnockBack)) { push_template(p, c); return; }
  if (c.is(Action::LaunchUppercut, Action::Uppercut)) { uppercut_template(p, c); return; }
  if (c.is(Action::AerialPunch, Action::RidingPunch)) { jumppunch_template(p, c); return; }
  if (c.is(Action::BackflipKick, Action::ForwardKick, Action::OverheadKick, Action::Somersault)) { flipkick_template(p, c); return; }
  if (c.is(Action::Dropkick, Action::JumpKick, Action::JumpingDoubleKick, Action::JumpingRotationKick, Action::JumpingSmallKick, Action::KickTrampling)) {
    // Listed with the jump kicks but planned as a stamp, because its target is already on the
    // ground.
    if (c.is(Action::KickTrampling)) stomp_template(p, c);
    else jumpkick_template(p, c);
    return;
  }
  if (c.is(Action::DownRotationKick, Action::RollingFoot, Action::Sliding)) { sweep_template(p, c); return; }
  if (c.is(Action::GroundKick, Action::TramplingKick)) { stomp_template(p, c); return; }
  if (c.is(Action::Backdrop, Action::Replacement, Action::Seoinage, Action::SeoinageLift, Action::Slam, Action::SlamDown)) { throw_template(p, c); return; }
  if (c.is(Action::Headbutt)) { headbutt_template(p, c); return; }
  if (c.is(Action::KneeKick)) { knee_template(p, c); return; }
  if (c.is(Action::RoundkickFront)) {
    // Swung round from behind: the knee comes up high before the leg snaps out at the head.
    strikes(
        p, 1, [](int) { return with(kick_pose(2), {{Lean, -42}, {KnA, 24}, {X, 50}, {ShA, 150}, {ElA, 30}, {ShB, -70}}); },
        [](int) { return with(chamber(), {{HpA, 125}, {KnA, 145}, {Lean, 12}, {ShA, -40}, {ShB, 110}}); }, [](int) { return Anchor::TargetHead; });
    // Read before the speed lines and the slash are pushed, while the last effect is still the one
    // from strikes; the slash then starts exactly with the hit.
    const float hit = p.fx.back().t0;
    // An extra key ahead of the ones strikes wrote: the leg swings back to -55 first, so that it
    // has a way to come round.
    p.actor.at(0.08f, with(stance(), {{HpA, -55}, {KnA, 70}, {Lean, 24}, {ShA, -40}, {ShB, 110}, {X, -10}}));
    p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFF909090));
    p.fx.push_back(fx(FxKind::Slash, hit, hit + 0.14f, Anchor::TargetHead, Anchor::TargetHead, 0xFFC0C0C0, 1.3f));
    return;
  }
  if (c.is(Action::RoundkickBackDown, Action::RoundkickBackUp)) {
    kick_template(p, c);
    // A round kick leans away from its leg; a back kick bends the body forward, the heel leading.
    const bool backk = c.is(Action::RoundkickBackDown, Action::RoundkickBackUp);
    // Changes only the keys whose HpA is above 60, where the leg is up. The standing keys at
    // either end keep their upright lean, so the figure still starts and ends in its stance.
    for (Key& k : p.actor.keys)
      if (k.p[HpA] > 60) k.p[Lean] = backk ? 45.f : -30.f, k.p[KnA] = backk ? 20.f : k.p[KnA];
    p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFF909090));
    return;
  }
  if (c.is(Action::Kick, Action::Kicks)) { kick_template(p, c); return; }
  if (c.is(Action::FallDownTogether)) { phased_template(p, c, 2); return; }
  // The fallback for every close action that no test above has taken, single punches included.
  punch_template(p, c);
}

}  // namespace

// Also open to other planners, which can pass a prop to turn the rush into an armed charge. The
// variants set only a dash and a hit pose; from the hit at 0.45 to the retreat they share one
// timetable.
void rush_template(Plan& p, const Ctx& c, Prop prop) {
  float d = reach(p);
  bool ram = c.is(Action::Ramming);
  Pose dash = with(stance(), {{X, d * 0.6f}, {Lean, ram ? 55.f : 30.f}, {ShA, ram ? -30.f : -40.f}, {ElA, 20}, {ShB, -50}, {ElB, 20}, {HpA, 60}, {KnA, 40}, {HpB, -40}, {KnB, 60}});
  // The front foot stays under the body so the fist, not the shin, is what meets the target.
  Pose hit = prop != Prop::None ? with(punch_pose(1), {{X, d}, {ShA, 80}, {ElA, 0}, {Lean, 24}}) : with(punch_pose(1), {{X, d}, {HpA, 8}, {KnA, 20}});
  // A ram goes 20 past the reach and keeps the dash's body, so it runs through the target where a
  // punch stops at it.
  if (ram) hit = with(dash, {{X, d + 20}, {Lean, 60}});
  // The second ram dives in head first, the third rolls in like a ball.
  if (ram && c.strength == 2) dash = with(dash, {{Y, 60}, {Lean, 85}, {ShA, 170}, {ShB, 160}, {HpA, -10}, {HpB, -30}, {KnA, 0}, {KnB, 0}}), hit = with(dash, {{X, d + 20}, {Y, 30}});
  // Rolls one turn by the dash key at 0.36 and a second by the hit at 0.45, so it spins faster as
  // it closes in.
  if (ram && c.strength >= 3) dash = with(tuck(20), {{X, d * 0.6f}, {Rot, 360}}), hit = with(tuck(20), {{X, d + 20}, {Rot, 720}});
  if (prop != Prop::None) {
    // The prop is carried overhead for 70 percent of the way and comes down only in the last step.
    p.actor.at(0, stance()).at(0.15f, overhead()).at(0.35f, with(overhead(), {{X, d * 0.7f}, {Lean, 20}})).at(0.45f, hit, Ease::Linear);
  } else {
    p.actor.at(0, stance()).at(0.12f, crouch()).at(0.36f, dash).at(0.45f, hit, Ease::Linear);
  }
  // A stronger rush follows its first blow with more.
  if (!ram && prop == Prop::None)
    for (int i = 1; i < c.strength; ++i) {
      // Follow-up blows come every 0.05, so strength 3 adds one at 0.5 and one to the head at
      // 0.55. Each draws back 0.025 before it lands, and they have to be over by 0.66, where the
      // shared hit key stands.
      float t = 0.45f + 0.05f * float(i);
      p.actor.at(t - 0.025f, with(punch_pose(1, true), {{X, d - 20.f}})).at(t, with(punch_pose(i == 2 ? 2 : 1), {{X, d + 10.f * float(i)}}), Ease::Linear);
      p.fx.push_back(spark(t, i == 2 ? Anchor::TargetHead : Anchor::TargetChest, 0.8f));
    }
  if (ram && c.strength >= 3) hit = with(tuck(20), {{X, d + 20}});
  p.actor.at(0.66f, hit).at(0.78f, with(walk(d * 0.3f, 0), {{Lean, -10}})).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(fx(FxKind::Speed, 0.15f, 0.45f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  if (ram) p.fx.push_back(fx(FxKind::Aura, 0.1f, 0.55f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40A0FF, 0.5f + 0.2f * float(c.strength)));
  if (prop != Prop::None) p.fx.push_back(fx(FxKind::Slash, 0.45f, 0.6f, Anchor::TargetChest, Anchor::TargetChest, 0xFF4080FF, 1.2f));
  p.fx.push_back(spark(0.45f, Anchor::TargetChest, 0.9f + 0.2f * float(c.strength)));
  // The reaction is timed to the last blow: strength 3 gives 0.45 + 0.1 = 0.55, the same as the
  // last spark of the loop above.
  if (!ram && prop == Prop::None) {
    // Each blow of the rush drives the target; the big rush knocks it down.
    react(p.target, 0.45f + 0.05f * float(c.strength - 1), c.strength, c.strength >= 3);
    return;
  }
  // Rams and armed charges land once, so the target takes a single light hit of fixed size.
  p.target.at(0, stance()).at(0.45f, stance()).at(0.52f, hurt(1)).at(0.8f, stance()).at(1, stance());
}

void plan_combat(Plan& p, const Ctx& c) {
  // Tested before the action, so at long range the impact phase is always a figure being knocked
  // away, even when the action would otherwise mean a move or a transformation.
  if (c.range == catalogue::DistanceClass::Long && c.phase == catalogue::Phase::Impact) {
    knocked_away_template(p, c);
    return;
  }
  // Approaches have no blow in them and go to the movement planner.
  if (c.is(Action::Approach, Action::DownApproach, Action::ForwardDownApproach, Action::ForwardUpApproach, Action::UpApproach)) {
    plan_move(p, c);
    return;
  }
  plan_fight(p, c);
}

// The distance alone decides between the two sets of fights. The same action can mean different
// things in them: a long-range action that reaches the close planner falls through to a plain
// punch.
void plan_fight(Plan& p, const Ctx& c) {
  if (c.close) plan_close_fight(p, c);
  else plan_ranged_fight(p, c);
}

}  // namespace vantorel::media::synth::planning
