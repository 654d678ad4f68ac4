/*
 * Builds the poses, keyed tracks and effects that planners put into a Plan. A named pose copies
 * stance() or relaxed() and overwrites some of its values, so edits can be layered without
 * changing a shared pose. Tracks receive these poses at times from 0 to 1. The strike builder
 * joins the pieces: it keys the actor's blows, adds a spark at each contact, makes the target
 * flinch, and leaves the last blow to the same knock routine that react uses. Stage places are
 * kept apart from the tracks, and reach depends on the start places being set first.
 */
#include "media/synth/synth_plan_kit.h"

#include <algorithm>

namespace vantorel::media::synth::planning {

// ---------------------------------------------------------------------------------------------
// Poses

Pose with(Pose p, std::initializer_list<std::pair<int, float>> edits) {
  // An edit replaces the value instead of adding to it, so callers that want an offset must
  // include the base value themselves. If an index appears twice, the later edit wins.
  for (auto [f, v] : edits) p[f] = v;
  return p;
}

Pose punch_pose(int height, bool back_arm) {
  Pose p = stance();
  // Heights 0, 1 and 2 give the striking shoulder 62, 90 and 118. The back_arm flag only swaps
  // which arm gets this angle; the legs stay the same.
  const float sh = 90.f + float(height - 1) * 28.f;
  p[Lean] = 16;
  p[X] = 80;
  p[back_arm ? ShB : ShA] = sh;
  p[back_arm ? ElB : ElA] = 0;
  p[back_arm ? ShA : ShB] = 30;
  p[back_arm ? ElA : ElB] = 110;
  p[HpA] = 38; p[KnA] = 14; p[HpB] = -30; p[KnB] = 4;
  return p;
}

Pose windup() {
  return with(stance(), {{X, -14}, {Lean, -6}, {ShA, 10}, {ElA, 140}, {ShB, 40}, {ElB, 100}});
}

Pose kick_pose(int height) {
  Pose p = stance();
  p[X] = 40;
  p[Lean] = -20;
  // Heights 0, 1 and 2 raise the hip to 58, 92 and 126.
  p[HpA] = 58.f + float(height) * 34.f;
  p[KnA] = 0;
  p[HpB] = -6; p[KnB] = 4;
  p[ShA] = 70; p[ElA] = 70; p[ShB] = -40; p[ElB] = 50;
  return p;
}

// Folds the same leg that kick_pose straightens, so keying one after the other unfolds the kick.
Pose chamber() { return with(stance(), {{HpA, 95}, {KnA, 125}, {Lean, -6}, {X, 10}}); }

Pose hurt(int strength) {
  Pose p = stance();
  p[X] = -18.f * float(strength);
  p[Lean] = -30;
  p[Rot] = -6;
  p[ShA] = -30; p[ElA] = 50; p[ShB] = 150; p[ElB] = 20;
  p[HpA] = 30; p[KnA] = 10; p[HpB] = -12; p[KnB] = 20;
  return p;
}

Pose lying_back() {
  return with(relaxed(), {{Rot, -88}, {ShA, 150}, {ElA, 20}, {ShB, 170}, {ElB, 10}, {HpA, 10}, {KnA, 20}, {HpB, 0}, {KnB, 0}});
}

Pose crouch() {
  return with(stance(), {{Lean, 28}, {HpA, 95}, {KnA, 150}, {HpB, 40}, {KnB, 140}, {ShA, 60}, {ElA, 90}, {ShB, 40}, {ElB, 100}});
}

Pose tuck(float y) {
  return with(stance(), {{Y, y}, {Lean, 14}, {HpA, 110}, {KnA, 140}, {HpB, 80}, {KnB, 130}, {ShA, 60}, {ElA, 100}, {ShB, 50}, {ElB, 100}});
}

Pose guard() {
  return with(stance(), {{Lean, -4}, {X, -6}, {ShA, 70}, {ElA, 110}, {ShB, 60}, {ElB, 120}, {HpA, 32}, {KnA, 40}, {HpB, -24}, {KnB, 30}});
}

Pose cast_forward() {
  return with(stance(), {{Lean, 10}, {X, 20}, {ShA, 92}, {ElA, 0}, {ShB, 84}, {ElB, 6}, {HpA, 34}, {KnA, 10}, {HpB, -28}, {KnB, 4}});
}

Pose cast_up() { return with(relaxed(), {{Lean, -6}, {ShA, 170}, {ElA, 0}, {ShB, 160}, {ElB, 10}, {HpA, 14}, {HpB, -14}}); }

Pose aim() {
  return with(stance(), {{Lean, 4}, {ShA, 90}, {ElA, 0}, {ShB, 80}, {ElB, 30}, {HpA, 26}, {KnA, 12}, {HpB, -22}, {KnB, 8}});
}

Pose overhead() { return with(stance(), {{Lean, -10}, {ShA, 175}, {ElA, 20}, {ShB, 165}, {ElB, 30}}); }

Pose walk(float x, int phase) {
  Pose p = relaxed();
  p[X] = x;
  // Only the parity of the phase matters: consecutive phases swap the legs, and each arm swings
  // against the leg of its own side.
  float s = (phase % 2 == 0) ? 1.f : -1.f;
  p[HpA] = 28 * s; p[KnA] = s > 0 ? 6 : 30;
  p[HpB] = -28 * s; p[KnB] = s > 0 ? 30 : 6;
  p[ShA] = -24 * s; p[ElA] = 20;
  p[ShB] = 24 * s; p[ElB] = 20;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Tracks and effects

// How a blow of each strength moves the struck figure: how far it is driven back, how far it
// bends, and for how much of the rest of the clip it stays hurt (or down).
struct Knock {
  float back, lean, hold;
};
// Indexed directly by strength. Row 0 is just padding, since knock clamps to 1..3 before the
// lookup.
constexpr Knock kKnock[4] = {{0, 0, 0}, {26, -22, 0.12f}, {70, -34, 0.26f}, {150, -40, 0.42f}};

void knock(Track& tr, float tc, int strength, bool fall, Pose base) {
  strength = std::clamp(strength, 1, 3);
  const Knock k = kKnock[strength];
  // Every key before the last is placed at a fraction of the time left, so the order holds for any
  // contact time below 1.
  const float rest = 1.f - tc;
  // Big blows knock the figure down when there is time left to get up again.
  if ((fall || strength == 3) && rest > 0.3f) {
    // For strength 3 at tc 0.5, the figure lands at 0.58, lies until about 0.80, crouches at about
    // 0.86 and walks at 0.95. The two equal lying keys keep it still in between.
    const float land = tc + 0.16f * rest, up = tc + (0.3f + 0.7f * k.hold) * rest;
    tr.at(tc + 0.07f * rest, with(hurt(3), {{X, base[X] - k.back * 0.45f}, {Y, 30}, {Rot, -30}}));
    tr.at(land, with(lying_back(), {{X, base[X] - k.back}}));
    tr.at(up, with(lying_back(), {{X, base[X] - k.back}}));
    tr.at(up + 0.12f * rest, with(crouch(), {{X, base[X] - k.back * 0.7f}}));
    tr.at(tc + 0.9f * rest, with(walk(base[X] - k.back * 0.2f, 1), {{Lean, 0}}));
  } else {
    // The X edit overrides the offset hurt() computes, so the distance comes from the table and is
    // measured from base.
    tr.at(tc + 0.06f * rest, with(hurt(strength), {{X, base[X] - k.back}, {Lean, k.lean}}));
    tr.at(tc + (0.1f + k.hold) * rest, with(hurt(1), {{X, base[X] - k.back * 0.85f}, {Lean, k.lean * 0.5f}}));
    tr.at(tc + (0.3f + k.hold) * rest, with(base, {{X, base[X] - k.back * 0.4f}}));
  }
  tr.at(1.0f, base);
}

void react(Track& tr, float tc, int strength, bool fall, Pose base) {
  // Two equal keys keep the figure still until contact; knock adds only what follows.
  tr.at(0, base).at(tc, base);
  knock(tr, tc, strength, fall, base);
}

void hold(Track& tr, const Pose& p) { tr.at(0, p).at(1, p); }

// Any height other than 0 or 2 falls to the chest.
Anchor height_anchor(int h) { return h == 2 ? Anchor::TargetHead : h == 0 ? Anchor::TargetFeet : Anchor::TargetChest; }

Fx spark(float t, Anchor to, float size, std::uint32_t colour) {
  Fx f;
  f.kind = FxKind::Spark;
  f.t0 = t;
  f.t1 = t + 0.14f;
  f.to = to;
  f.size = size;
  f.colour = colour;
  return f;
}

Fx fx(FxKind k, float t0, float t1, Anchor from, Anchor to, std::uint32_t colour, float size, int count, Shape shape,
      float arc) {
  Fx f;
  f.kind = k;
  f.t0 = t0;
  f.t1 = t1;
  f.from = from;
  f.to = to;
  f.colour = colour;
  f.size = size;
  f.count = count;
  f.shape = shape;
  f.arc = arc;
  return f;
}

// ---------------------------------------------------------------------------------------------
// Distances

void set_places(Plan& p, bool start_close, bool end_close) {
  // Both figures stand equally far from the centre, so a close start puts them 2 * kClose apart.
  // The x0 places are the start and the x1 places the end.
  p.actor_x0 = kCentreX - (start_close ? kClose : kApart);
  p.target_x0 = kCentreX + (start_close ? kClose : kApart);
  p.actor_x1 = kCentreX - (end_close ? kClose : kApart);
  p.target_x1 = kCentreX + (end_close ? kClose : kApart);
}

// Reads only the start places, and turns negative when they are less than 260 apart.
float reach(const Plan& p) { return (p.target_x0 - p.actor_x0) - 260.f; }

// ---------------------------------------------------------------------------------------------
// Strikes

void strikes(Plan& p, int hits, const std::function<Pose(int)>& hit_pose, const std::function<Pose(int)>& wind,
             const std::function<Anchor(int)>& where) {
  p.actor.at(0, stance());
  // Needs at least one hit. With two hits the span is 0.31, so the strikes begin at 0.16 and 0.47
  // and make contact at about 0.30 and 0.61.
  const float span = 0.62f / float(hits);
  for (int i = 0; i < hits; ++i) {
    float t = 0.16f + span * float(i);
    Pose w = wind(i);
    Pose h = hit_pose(i);
    // Contact comes at 45% of the span, and the repeated hit pose holds the blow until 80%. The
    // spark and the target's keys use the same 45%, so changing it here alone would pull them out
    // of step.
    p.actor.at(t, w).at(t + span * 0.45f, h, Ease::Linear).at(t + span * 0.8f, h);
    p.fx.push_back(spark(t + span * 0.45f, where(i), 0.8f + 0.15f * float(p.variant)));
  }
  p.actor.at(0.92f, stance()).at(1, stance());
  float first = 0.16f + span * 0.45f;
  p.target.at(0, stance()).at(first, stance());
  // Each blow before the last makes the target flinch; the last one carries its full strength.
  for (int i = 0; i + 1 < hits; ++i) {
    float t = 0.16f + span * float(i) + span * 0.45f;
    p.target.at(t + span * 0.3f, with(hurt(1), {{X, -8.f * float(i + 1)}}));
    // This lands exactly on the next contact, with the target 8 further back for each blow taken.
    p.target.at(t + span, with(stance(), {{X, -8.f * float(i + 1)}}));
  }
  float t_last = 0.16f + span * float(hits - 1) + span * 0.45f;
  // The base continues from the last flinch, -16 after three hits, so there is no jump at contact.
  // Variant 2 gives strength 3, which still knocks the target down with four hits; with five,
  // contact at about 0.71 leaves too little time and it only staggers.
  knock(p.target, t_last, 1 + p.variant, false, with(stance(), {{X, -8.f * float(hits - 1)}}));
  // The final key that knock set still carries the accumulated shift, so it is replaced to bring
  // the target back to its starting place.
  p.target.keys.back().p = stance();
}

}  // namespace vantorel::media::synth::planning
