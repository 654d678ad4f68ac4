// Planners of energy: beams and energy balls charged and released, and spells.
#include <algorithm>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// Gathering power without releasing it.
void accumulate_template(Plan& p, const Ctx& c) {
  const int s = c.strength;
  Pose power = with(relaxed(), {{Lean, -10}, {ShA, -30}, {ElA, 110}, {ShB, -40}, {ElB, 110}, {HpA, 30}, {KnA, 40}, {HpB, -30}, {KnB, 40}});
  // Each level squats deeper and shakes harder; the last calls lightning down onto itself.
  power = with(power, {{KnA, 20.f + 20.f * float(s)}, {KnB, 20.f + 20.f * float(s)}, {HpA, 20.f + 10.f * float(s)}, {HpB, -20.f - 10.f * float(s)}, {Lean, -4.f * float(s)}});
  // The first level is gathered standing, the hands pressed together before the chest.
  if (s == 1) power = with(relaxed(), {{ShA, 50}, {ElA, 120}, {ShB, 40}, {ElB, 130}, {Lean, 4}});
  p.actor.at(0, stance()).at(0.15f, power);
  for (int i = 0; i < 2 * s; ++i) p.actor.at(0.2f + 0.6f * float(i) / float(2 * s), with(power, {{X, i % 2 ? 6.f : -6.f}, {ShA, power[ShA] + (i % 2 ? 30.f : 0.f)}}));
  p.actor.at(0.85f, power).at(1, stance());
  if (s >= 2) p.fx.push_back(fx(FxKind::Dust, 0.3f, 0.85f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 0.5f * float(s)));
  if (s >= 3) p.fx.push_back(fx(FxKind::Bolt, 0.4f, 0.6f, Anchor::Sky, Anchor::ActorHead, 0xFFFFE040, 1.0f, 2));
  p.fx.push_back(fx(FxKind::Aura, 0.12f, 0.9f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFC020, 0.6f + 0.25f * float(s)));
  p.fx.push_back(fx(FxKind::Sparkles, 0.2f, 0.9f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFD040, 0.8f + 0.2f * float(s)));
  hold(p.target);
}

// What the released energy looks like, by the row's action; returns when it strikes.
float release_fx(Plan& p, const Ctx& c, Anchor from) {
  const int s = c.strength;
  float size = 0.6f + 0.3f * float(s);
  // Each returns the moment it reaches the target, early enough for the blow to be felt.
  if (c.is(Action::KiBullet)) {
    int n = s == 2 ? 6 : 1;
    p.fx.push_back(fx(FxKind::Shot, 0.46f, 0.66f, from, Anchor::TargetChest, 0xFF40B0FF, s == 3 ? 2.2f : 1.0f, n, Shape::Orb));
    return 0.66f;
  }
  if (c.is(Action::BlowFire)) {
    p.fx.push_back(fx(FxKind::Flame, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFFFF6010, size));
    return 0.58f;
  }
  if (c.is(Action::BlowWater)) {
    // Water is spat as a stream of drops and splashes round the target's feet.
    p.fx.push_back(fx(FxKind::Shot, 0.46f, 0.7f, from, Anchor::TargetChest, 0xFF3090FF, 0.6f + 0.2f * float(s), 4 + 3 * s, Shape::Drop, 30));
    p.fx.push_back(fx(FxKind::Wave, 0.6f, 0.9f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFF3090FF, size));
    return 0.6f;
  }
  if (c.is(Action::BlowSmoke)) {
    p.fx.push_back(fx(FxKind::Smoke, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFFA0A0A0, size));
    // A big cloud swallows the target whole and hangs on to the end.
    if (s >= 3) p.fx.push_back(fx(FxKind::Smoke, 0.6f, 0.97f, Anchor::TargetChest, Anchor::TargetChest, 0xFF808080, 2.0f));
    return 0.7f;
  }
  if (c.is(Action::BlowTornado)) {
    p.fx.push_back(fx(FxKind::Tornado, 0.46f, 0.7f, from, Anchor::TargetChest, 0xFF8090A0, size));
    return 0.7f;
  }
  if (c.is(Action::BlowHeatRays)) {
    // Heat rays fan out from the mouth and rake the target from head to feet.
    const Anchor rake[] = {Anchor::TargetHead, Anchor::TargetChest, Anchor::TargetFeet};
    for (int i = 0; i < 3; ++i)
      p.fx.push_back(fx(FxKind::Beam, 0.46f + 0.08f * float(i), 0.62f + 0.1f * float(i), from, rake[i], 0xFFFF8020, 0.15f + 0.1f * float(s)));
    p.fx.push_back(fx(FxKind::Smoke, 0.6f, 0.9f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFF909090, size));
    return 0.55f;
  }
  if (c.is(Action::EyeBeam)) {
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.85f, from, Anchor::TargetHead, 0xFFFF2020, 0.2f + 0.25f * float(s)));
    return 0.55f;
  }
  if (c.is(Action::GroundBeam)) {
    p.actor_y0 = p.actor_y1 = 230;
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.8f, from, Anchor::TargetFeet, 0xFF40B0FF, 0.8f));
    p.fx.push_back(fx(FxKind::Blast, 0.6f, 0.9f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFF40B0FF, 1.0f));
    return 0.6f;
  }
  if (c.is(Action::AntiAirBeam)) {
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.8f, from, Anchor::Sky, 0xFF40B0FF, 0.8f));
    return 0.8f;
  }
  // Energy releases: a big ray.
  p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFF40B0FF, 0.5f + 0.3f * float(s)));
  return 0.55f;
}

void magic_template(Plan& p, const Ctx& c) {
  bool up = c.is(Action::BlackMagic, Action::MagicHeal, Action::ThunderMagic);
  Pose cast = up ? cast_up() : cast_forward();
  // Fire is hurled from one hand, water swept low with both, a wall pushed out from a wide stance.
  if (c.is(Action::FireMagic)) cast = with(punch_pose(2), {{Lean, 20}});
  if (c.is(Action::WaterMagic)) cast = with(crouch(), {{ShA, 70}, {ElA, 0}, {ShB, 60}, {ElB, 0}, {X, 20}});
  if (c.is(Action::MagicWall)) cast = with(cast_forward(), {{HpA, 50}, {KnA, 20}, {HpB, -50}, {KnB, 10}, {Lean, 20}});
  Pose ready = with(relaxed(), {{ShA, 60}, {ElA, 90}, {ShB, 50}, {ElB, 100}});
  p.actor.at(0, stance()).at(0.15f, ready).at(0.4f, ready).at(0.5f, cast).at(0.85f, cast).at(1, stance());
  p.fx.push_back(fx(FxKind::Sparkles, 0.12f, 0.5f, Anchor::ActorHand, Anchor::ActorHand, 0xFFB080FF, 0.6f));
  float hit = 0.72f;
  if (c.is(Action::MagicHeal)) {
    p.fx.push_back(fx(FxKind::Aura, 0.4f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40E080, 0.9f));
    p.fx.push_back(fx(FxKind::Sparkles, 0.4f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40E080, 1.2f));
    hold(p.target);
    return;
  }
  if (c.is(Action::MagicWall)) {
    p.fx.push_back(fx(FxKind::Barrier, 0.45f, 0.95f, Anchor::ActorChest, Anchor::Ahead, 0xFF60A0FF, 1.0f));
    hold(p.target);
    return;
  }
  if (c.is(Action::FireMagic)) {
    p.fx.push_back(fx(FxKind::Shot, 0.5f, 0.72f, Anchor::ActorHand, Anchor::TargetChest, 0xFFFF6010, 2.0f, 1, Shape::Orb));
    p.fx.push_back(fx(FxKind::Flame, 0.72f, 0.95f, Anchor::TargetFeet, Anchor::TargetHead, 0xFFFF6010, 1.0f));
  } else if (c.is(Action::ThunderMagic)) {
    p.fx.push_back(fx(FxKind::Bolt, 0.5f, 0.75f, Anchor::Sky, Anchor::TargetHead, 0xFFFFE020, 1.2f, 3));
    hit = 0.55f;
  } else if (c.is(Action::WaterMagic)) {
    p.fx.push_back(fx(FxKind::Wave, 0.5f, 0.8f, Anchor::ActorFeet, Anchor::TargetFeet, 0xFF3090FF, 1.2f));
    hit = 0.74f;
  } else {
    p.fx.push_back(fx(FxKind::Aura, 0.3f, 0.7f, Anchor::ActorChest, Anchor::ActorChest, 0xFF401060, 1.2f));
    p.fx.push_back(fx(FxKind::Shot, 0.5f, 0.72f, Anchor::ActorHand, Anchor::TargetChest, 0xFF6020A0, 1.8f, 3, Shape::Orb, 120));
    p.fx.push_back(fx(FxKind::Blast, 0.72f, 0.92f, Anchor::TargetChest, Anchor::TargetChest, 0xFF8030C0, 0.8f));
  }
  p.target.at(0, stance()).at(hit, stance()).at(hit + 0.06f, hurt(1)).at(1, stance());
}

}  // namespace

void beam_template(Plan& p, const Ctx& c) {
  if (c.is(Action::EnergyAccumulate)) {
    accumulate_template(p, c);
    return;
  }
  const int s = c.strength;
  Pose charge = with(stance(), {{Lean, -6}, {X, -10}, {ShA, -20}, {ElA, 100}, {ShB, -30}, {ElB, 100}, {HpA, 30}, {KnA, 30}, {HpB, -24}, {KnB, 24}});
  Pose fire = cast_forward();
  // Blown from the mouth or shot from the eyes: the head leads, the hands stay down.
  const bool from_head = c.is(Action::BlowFire, Action::BlowHeatRays, Action::BlowSmoke, Action::BlowTornado, Action::BlowWater, Action::EyeBeam);
  if (from_head) fire = with(stance(), {{Lean, 14}, {X, 10}});
  // Eye beams are stared out, the head up and the hands at the temples; breath leans into it.
  if (c.is(Action::EyeBeam)) fire = with(stance(), {{Lean, -8}, {ShA, 150}, {ElA, 150}, {ShB, 140}, {ElB, 150}});
  if (c.is(Action::BlowWater)) fire = with(stance(), {{Lean, 30}, {X, 20}, {ShA, -30}, {ElA, 20}, {ShB, -40}, {ElB, 20}});
  // A bigger release is gathered lower and throws its maker back harder.
  charge = with(charge, {{HpA, 30.f + 14.f * float(s)}, {KnA, 30.f + 24.f * float(s)}, {HpB, -24.f - 10.f * float(s)}, {KnB, 24.f + 16.f * float(s)}});
  const Pose recoil = with(fire, {{X, fire[X] - 18.f * float(s)}, {Lean, fire[Lean] - 6.f * float(s)}});
  p.actor.at(0, stance()).at(0.18f, charge).at(0.38f, charge).at(0.46f, fire, Ease::Linear).at(0.56f, recoil).at(0.8f, recoil).at(1, stance());
  // The glow while charging and the flash on the target share the element's colour.
  const std::uint32_t element = c.is(Action::BlowFire) ? 0xFFFF6010 : c.is(Action::BlowWater) ? 0xFF3090FF : c.is(Action::BlowSmoke) ? 0xFFA0A0A0
                                : c.is(Action::BlowHeatRays, Action::EyeBeam) ? 0xFFFF2020 : 0xFF40B0FF;
  p.fx.push_back(fx(FxKind::Aura, 0.1f, 0.46f, Anchor::ActorChest, Anchor::ActorChest, element, 0.5f + 0.2f * float(s)));
  // Breath comes from the mouth, eye beams from the eyes.
  const Anchor face = c.is(Action::EyeBeam) ? Anchor::ActorEyes : Anchor::ActorMouth;
  const Anchor from = p.rig == Rig::BackCannon ? Anchor::Muzzle : from_head ? face : Anchor::ActorHand;
  const float hit = release_fx(p, c, from);
  p.fx.push_back(spark(hit, Anchor::TargetChest, 1.2f, element == 0xFF40B0FF ? 0xFF80D0FF : element));
  // The bigger the release, the farther the target is thrown; the biggest knock it down.
  react(p.target, hit, c.strength + (c.range == catalogue::DistanceClass::Short ? 1 : 0));
  if (from_head && c.is(Action::BlowTornado)) {
    // A blown whirlwind lifts the target and spins it before it drops.
    p.target = Track{};
    p.target.at(0, stance()).at(hit, stance()).at(hit + 0.1f, with(tuck(140), {{Rot, 200}, {X, -40}})).at(hit + 0.2f, with(tuck(160), {{Rot, 400}, {X, -70}}))
        .at(hit + 0.26f, with(crouch(), {{X, -80}})).at(1, stance());
  } else if (from_head && c.is(Action::BlowSmoke) && s == 1) {
    // A puff of smoke is only fanned away.
    p.target = Track{};
    p.target.at(0, stance()).at(hit, stance());
    for (int i = 0; i < 3; ++i) p.target.at(hit + 0.05f + 0.06f * float(i), with(stance(), {{ShB, i % 2 ? 100.f : 150.f}, {ElB, 60}, {Lean, -10}}));
    p.target.at(1, stance());
  } else if (from_head && c.is(Action::BlowSmoke)) {
    // Smoke chokes: the target doubles over coughing, longer in a bigger cloud.
    const Pose cough = with(crouch(), {{Lean, 50}, {ShA, 150}, {ElA, 150}, {X, -20}});
    p.target = Track{};
    p.target.at(0, stance()).at(hit, stance()).at(hit + 0.05f, cough).at(std::min(0.95f, hit + 0.08f * float(s * s)), cough).at(1, stance());
  } else if (from_head && c.is(Action::BlowFire)) {
    // Breathed fire sets the target hopping, beating at the flames, smoke off its head.
    p.fx.push_back(fx(FxKind::Smoke, hit + 0.05f, 0.9f, Anchor::TargetHead, Anchor::TargetHead, 0xFF606060, 0.4f + 0.1f * float(s)));
    p.target = Track{};
    p.target.at(0, stance()).at(hit, stance());
    for (int i = 0; i < 2 + s; ++i) p.target.at(hit + 0.06f + 0.07f * float(i), with(hurt(1), {{Y, i % 2 ? 0.f : 40.f}, {X, -10.f * float(i)}, {ShA, 130}, {ElA, 90}}));
    p.target.at(1, stance());
  }
}

void dress_energy(Plan& p, const Ctx& c) {
  if (c.is(Action::TransformFireThunder) && c.strength == 2) {
    // Struck by lightning the figure is flung open, arms and legs wide, while it changes.
    for (Key& k : p.actor.keys)
      if (k.t >= 0.3f && k.t < 0.8f) k.p = with(k.p, {{ShA, 165}, {ElA, 10}, {ShB, 150}, {ElB, 10}, {HpA, 30}, {HpB, -30}, {KnA, 0}, {KnB, 0}, {Lean, -12}});
  } else if (c.is(Action::TransformFireThunder) && c.strength == 1) {
    // Burning, it crouches in the flames with its arms crossed.
    for (Key& k : p.actor.keys)
      if (k.t >= 0.3f && k.t < 0.8f) k.p = with(crouch(), {{ShA, 120}, {ElA, 150}, {ShB, 110}, {ElB, 150}});
  }
  if (c.is(Action::TimeStopKnife)) {
    // The first throws a line of knives, the second leaves them hanging round the target, the
    // third drops a rain of them from above.
    for (Fx& f : p.fx)
      if (f.shape == Shape::Knife && c.strength == 2) f.arc = 160;
      else if (f.shape == Shape::Knife && c.strength == 3) f.from = Anchor::Sky, f.count = 12;
    if (c.strength == 2)
      for (int i = 0; i < 4; ++i) {
        Fx ring = fx(FxKind::Shot, 0.3f + 0.1f * float(i), 0.8f, Anchor::Spot, Anchor::TargetChest, 0xFF707080, 1, 1, Shape::Knife);
        ring.at = {kCentreX + kApart + (i % 2 ? 170.f : -170.f), kGroundY - 120.f - 110.f * float(i / 2)};
        p.fx.push_back(ring);
      }
    if (c.strength == 3) p.fx.push_back(fx(FxKind::Blast, 0.8f, 0.95f, Anchor::TargetChest, Anchor::TargetChest, 0xFFC0C0D0, 1.2f));
    // The second throws from high in the air, the third calls the rain down with both arms up.
    for (Key& k : p.actor.keys)
      if (k.t >= 0.15f && k.t < 0.8f && c.strength == 2) k.p = with(k.p, {{Y, 130}});
      else if (k.t >= 0.15f && k.t < 0.8f && c.strength == 3) k.p = cast_up();
  }
  if (c.kind == catalogue::Kind::Hit && c.is(Action::BlackMagic)) {
    // Dark magic clings: a purple glow stays on the struck figure.
    p.fx.push_back(fx(FxKind::Aura, 0.56f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF6020A0, 1.0f));
    p.fx.push_back(fx(FxKind::Smoke, 0.6f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF401060, 0.6f));
  }
}

void plan_magic(Plan& p, const Ctx& c) {
  magic_template(p, c);
  p.frames = 50;
}

void plan_beam(Plan& p, const Ctx& c) {
  beam_template(p, c);
  p.frames = c.is(Action::EnergyAccumulate) ? 60 : 50;
}

}  // namespace vantorel::media::synth::planning
