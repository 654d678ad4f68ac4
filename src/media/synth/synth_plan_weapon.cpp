// Planner of the weapon kind: vehicles, guns on stands, firearms, throws and weapons in hand.
#include <algorithm>
#include <string>
#include <string_view>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// Weapon swings at close range.
void swing_template(Plan& p, const Ctx& c, Prop prop) {
  std::uint32_t slash = prop == Prop::Sword || prop == Prop::BigSword || prop == Prop::Dagger ? 0xFF4090FF : 0xFFFFB000;
  if (c.is(Action::ForwardRotationSlash, Action::StickSpinBack, Action::StickSpinSide, Action::StickSpinSideContinuous, Action::TubTurn)) {
    Pose a = with(stance(), {{ShA, 90}, {ElA, 0}});
    Pose b = with(a, {{ShA, 90 + 720}, {X, 40}});
    if (c.is(Action::ForwardRotationSlash)) {
      b = with(tuck(50), {{Rot, 360}, {ShA, 450}, {ElA, 0}, {X, 60}});
      a = with(crouch(), {{ShA, 150}, {ElA, 0}});
    }
    // Twirled behind the back the stick turns the other way, low, the body bent forward; a
    // continuous twirl keeps turning and cuts three times.
    if (c.is(Action::StickSpinBack)) {
      a = with(stance(), {{Lean, 24}, {ShA, -40}, {ElA, 30}, {ShB, 40}});
      b = with(a, {{ShA, -40 - 720}, {X, 30}, {Lean, 30}});
    }
    if (c.is(Action::StickSpinSideContinuous)) {
      b = with(a, {{ShA, 90 + 1440}, {X, 80}, {HpA, 40}, {HpB, -40}});
      p.fx.push_back(spark(0.25f, Anchor::TargetChest, 0.6f));
      p.fx.push_back(spark(0.35f, Anchor::TargetHead, 0.6f));
    }
    // The spin ends with the blade forward: that is when it cuts.
    p.actor.at(0, stance()).at(0.15f, a).at(0.45f, b, Ease::Linear).at(0.6f, b).at(0.6001f, with(b, {{Rot, 0}, {ShA, 90}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Slash, 0.45f, 0.63f, Anchor::TargetChest, Anchor::TargetChest, slash, 1.2f, 2));
    p.fx.push_back(spark(0.45f, Anchor::TargetChest, 0.9f));
    react(p.target, 0.45f, c.strength);
    return;
  }
  int hits = c.is(Action::ContinuousSlashing, Action::SwordCross) ? (c.is(Action::SwordCross) ? 2 : 2 + c.strength) : 1;
  bool up = c.is(Action::PushAndSlash, Action::SwordUp, Action::UpperBigsword, Action::UpperDagger);
  // A dagger held high stabs down at the head three times, close in.
  const bool stab = prop == Prop::Dagger && c.is(Action::UpperDagger);
  if (stab) up = false, hits = 3;
  bool thrust = c.is(Action::MiddleBigsword, Action::MiddleDagger, Action::StickPoke, Action::StickThrust);
  // A poke is two quick short jabs at the head; a thrust one long lunge at the body.
  const bool poke = c.is(Action::StickPoke), lunge = c.is(Action::StickThrust), push = c.is(Action::PushAndSlash);
  if (poke) hits = 2;
  if (push) {
    // The free hand shoves first, then the blade comes down on the staggered target.
    p.actor.at(0, stance()).at(0.12f, with(cast_forward(), {{X, 70}, {ShA, 30}, {ElA, 60}}));
    p.fx.push_back(spark(0.12f, Anchor::TargetChest, 0.5f));
    up = false;
  }
  bool jump = c.is(Action::JumpSwingDown);
  strikes(
      p, hits,
      [&](int i) {
        Pose h = with(stance(), {{X, 70}, {Lean, 22}, {ShA, 70}, {ElA, 0}, {ShB, 60}, {ElB, 20}, {HpA, 36}, {KnA, 14}, {HpB, -28}, {KnB, 4}});
        if (up && i % 2 == 0) h = with(h, {{ShA, 165}, {Lean, -8}});
        if (thrust) h = with(h, {{ShA, 92}, {X, 90}});
        if (poke) h = with(h, {{ShA, 110}, {X, 60}, {Lean, 10}});
        if (stab) h = with(h, {{ShA, 125}, {ElA, 30}, {X, 85}, {Lean, 26}, {HpA, 50}, {KnA, 40}});
        if (lunge) h = with(h, {{X, 150}, {Lean, 40}, {HpA, 70}, {KnA, 60}, {HpB, -60}, {KnB, 0}});
        if (c.is(Action::LowerBigsword, Action::LowerDagger, Action::SwordUnder, Action::StickHit)) h = with(h, {{ShA, 55}, {Lean, 30}});
        if (i % 2 == 1 && c.is(Action::SwordCross)) h = with(h, {{ShA, 92}});
        if (jump) h = with(h, {{Y, 40}, {X, 100}});
        return h;
      },
      [&](int i) {
        if (thrust) return with(stance(), {{X, -10}, {ShA, 60}, {ElA, 100}});
        if (stab) return with(stance(), {{X, 30}, {ShA, 160}, {ElA, 90}, {Lean, 4}});
        if (up && i % 2 == 0) return with(stance(), {{ShA, -20}, {ElA, 10}, {Lean, 10}});
        if (jump) return with(tuck(180), {{X, 60}, {ShA, 175}, {ElA, 10}});
        return overhead();
      },
      [&](int) { return stab ? Anchor::TargetHead : Anchor::TargetChest; });
  for (std::size_t i = 0; i < p.fx.size(); ++i)
    if (p.fx[i].kind == FxKind::Spark) {
      Fx s = p.fx[i];
      s.kind = FxKind::Slash;
      s.colour = slash;
      s.t1 = s.t0 + 0.18f;
      p.fx.push_back(s);
    }
}

void whip_template(Plan& p, const Ctx& c) {
  int n = c.strength;
  p.actor.at(0, stance());
  for (int i = 0; i < n; ++i) {
    float t = 0.15f + 0.22f * float(i);
    p.actor.at(t, overhead()).at(t + 0.1f, with(punch_pose(1), {{X, 20}}), Ease::Linear);
    p.fx.push_back(spark(t + 0.12f, Anchor::TargetChest, 0.9f));
  }
  p.actor.at(0.9f, stance()).at(1, stance());
  p.target.at(0, stance()).at(0.27f, stance()).at(0.33f, hurt(1)).at(std::min(0.9f, 0.15f + 0.22f * float(n) + 0.1f), hurt(2)).at(1, stance());
}

void tub_template(Plan& p, const Ctx& c) {
  if (c.is(Action::TubDrop)) {
    p.actor.at(0, stance()).at(0.15f, cast_up()).at(0.35f, with(cast_up(), {{ShA, 120}})).at(0.8f, relaxed()).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.25f, 0.55f, Anchor::Sky, Anchor::TargetHead, 0xFFC0C0C8, 1.2f, 1, Shape::Tub));
    p.fx.push_back(spark(0.55f, Anchor::TargetHead, 1.2f));
    p.target.at(0, stance()).at(0.55f, stance()).at(0.6f, crouch()).at(0.85f, crouch()).at(1, stance());
    return;
  }
  if (c.is(Action::TubSlide, Action::TubThrow, Action::TubThrowkick)) {
    bool slide = c.is(Action::TubSlide);
    p.actor_prop = Prop::Tub;
    p.actor.at(0, stance()).at(0.2f, slide ? crouch() : overhead()).at(0.35f, slide ? with(crouch(), {{ShA, 90}, {ElA, 0}}) : punch_pose(1), Ease::Linear);
    if (c.is(Action::TubThrowkick)) p.actor.at(0.45f, kick_pose(1));
    p.actor.at(0.8f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.35f, 0.55f, slide ? Anchor::ActorFeet : Anchor::ActorHand, slide ? Anchor::TargetFeet : Anchor::TargetHead,
                      0xFFC0C0C8, 1.2f, 1, Shape::Tub));
    p.fx.push_back(spark(0.55f, slide ? Anchor::TargetFeet : Anchor::TargetHead, 1.1f));
    react(p.target, 0.55f, 2, slide);
    return;
  }
  p.actor_prop = Prop::Tub;
  if (!c.is(Action::TubTurn)) {
    Pose lift = with(overhead(), {{ShA, 170}, {ShB, 170}, {ElB, 20}, {X, 20}});
    Pose down = with(stance(), {{X, 70}, {Lean, 28}, {ShA, 110}, {ElA, 10}, {ShB, 105}, {ElB, 10}, {HpA, 40}, {KnA, 30}});
    p.actor.at(0, stance()).at(0.18f, lift).at(0.32f, down, Ease::Linear).at(0.44f, down).at(0.56f, lift).at(0.68f, down, Ease::Linear).at(0.78f, down).at(0.94f, stance()).at(1, stance());
    for (float t : {0.32f, 0.68f}) p.fx.push_back(spark(t, Anchor::TargetHead, 1.1f, 0xFFFFE060));
    p.fx.push_back(fx(FxKind::Notes, 0.7f, 0.95f, Anchor::TargetHead, Anchor::TargetHead, 0xFFFFE060, 0.7f));
    Pose squashed = with(crouch(), {{X, -10}, {Lean, 10}, {ShA, 160}, {ElA, 120}, {ShB, 150}, {ElB, 120}});
    p.target.at(0, stance()).at(0.32f, stance()).at(0.38f, squashed).at(0.56f, with(stance(), {{X, -10}})).at(0.68f, with(stance(), {{X, -10}})).at(0.74f, squashed).at(0.9f, squashed).at(1, stance());
    return;
  }
  swing_template(p, c, Prop::Tub);
}

void spray_template(Plan& p, const Ctx& c) {
  p.actor_prop = Prop::Spray;
  std::uint32_t col = c.is(Action::SprayWater) ? 0xFF40A0FF : c.is(Action::SprayFoam) ? 0xFFB0E0FF : 0xFFA0A0A0;
  if (c.is(Action::SprayWater)) {
    // Water is hosed in an arc of drops that splash on the target.
    Pose hose = with(aim(), {{ShA, 110}, {Lean, -6}});
    p.actor.at(0, stance()).at(0.15f, hose).at(0.8f, hose).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.2f, 0.8f, Anchor::ActorHand, Anchor::TargetHead, col, 0.8f, 12, Shape::Drop, 90));
    p.fx.push_back(fx(FxKind::Wave, 0.5f, 0.85f, Anchor::TargetFeet, Anchor::TargetFeet, col, 0.6f));
  } else if (c.is(Action::SprayFoam)) {
    // Foam is sprayed low and piles up round the target's legs.
    Pose low = with(crouch(), {{ShA, 70}, {ElA, 0}, {ShB, 60}, {ElB, 20}});
    p.actor.at(0, stance()).at(0.15f, low).at(0.8f, low).at(1, stance());
    p.fx.push_back(fx(FxKind::Flame, 0.2f, 0.8f, Anchor::ActorHand, Anchor::TargetFeet, col, 0.7f));
    p.fx.push_back(fx(FxKind::Smoke, 0.45f, 0.95f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFE8F4FF, 1.2f));
  } else {
    p.actor.at(0, stance()).at(0.15f, aim()).at(0.8f, aim()).at(1, stance());
    p.fx.push_back(fx(FxKind::Smoke, 0.2f, 0.8f, Anchor::ActorHand, Anchor::TargetHead, col, 0.7f));
  }
  p.target.at(0, stance()).at(0.3f, stance()).at(0.4f, with(guard(), {{X, -30}})).at(0.8f, with(guard(), {{X, -30}})).at(1, stance());
}

// Shooting and throwing from afar. The follow-up clip shows the reaction, so the target only flinches.
void shoot_template(Plan& p, const Ctx& c, Prop prop, Shape shape, int count, std::uint32_t colour, float size, float arc,
                    FxKind end_fx = FxKind::Spark) {
  p.actor_prop = prop;
  Pose a = prop == Prop::Bazooka ? with(aim(), {{ShA, 60}, {ElA, 60}, {ShB, 40}, {ElB, 80}}) : aim();
  bool throw_it = prop == Prop::None || prop == Prop::Ball || prop == Prop::Grenade;
  if (throw_it) {
    Pose back = with(stance(), {{Lean, -14}, {ShA, -70}, {ElA, 40}, {ShB, 90}, {ElB, 10}, {HpA, 40}, {KnA, 10}, {HpB, -20}, {KnB, 20}});
    Pose fwd = with(punch_pose(c.is(Action::PitchingUnder) ? 0 : c.is(Action::KickballUpSky, Action::PitchingUp) ? 2 : 1), {{X, 40}});
    if (c.is(Action::Kickball, Action::KickballForwardSky, Action::KickballUpSky)) {
      // Passed low along the ground, kicked forward into the air, or scooped straight up.
      back = chamber();
      fwd = c.is(Action::KickballUpSky) ? with(kick_pose(2), {{Lean, -48}, {ShA, 150}, {ShB, 120}}) : c.is(Action::KickballForwardSky) ? with(kick_pose(1), {{Lean, -34}, {ShA, 120}}) : with(kick_pose(0), {{Lean, 12}, {X, 60}});
    }
    p.actor.at(0, stance()).at(0.15f, back).at(0.26f, fwd, Ease::Linear).at(0.45f, fwd).at(0.7f, stance()).at(1, stance());
  } else {
    p.actor.at(0, stance()).at(0.15f, a).at(0.8f, a).at(1, stance());
  }
  float t0 = throw_it ? 0.26f : 0.22f;
  float t1 = std::min(0.88f, t0 + (count > 1 ? 0.55f : 0.3f) + arc / 800.f);
  Anchor from = throw_it && c.is(Action::Kickball, Action::KickballForwardSky, Action::KickballUpSky) ? Anchor::ActorFeet : Anchor::ActorHand;
  // Guns on stands fire from their barrel, not from the hand beside them.
  if (p.rig != Rig::None) from = Anchor::Muzzle;
  p.fx.push_back(fx(FxKind::Shot, t0, t1, from, Anchor::TargetChest, colour, size, count, shape, arc));
  if (prop != Prop::None && !throw_it) p.fx.push_back(spark(t0, Anchor::ActorHand, 0.5f, 0xFFFFE060));
  Fx end = fx(end_fx, t1, std::min(1.f, t1 + 0.2f), Anchor::TargetChest, Anchor::TargetChest, end_fx == FxKind::Smoke ? 0xFFA0A0A0 : 0xFFFF9000,
              end_fx == FxKind::Blast ? 0.8f : 1.0f);
  if (end_fx == FxKind::Spark) end.colour = 0xFFFFB000;
  p.fx.push_back(end);
  p.target.at(0, stance()).at(t1, stance()).at(std::min(0.97f, t1 + 0.05f), hurt(1)).at(1, stance());
}

// What a machine carries, by the row's action (its hit clip carries the same action).
Arm arm_for(const Ctx& c, Rig rig) {
  if (c.is(Action::BuggyRam)) return Arm::Ram;
  if (c.is(Action::TransportTroops)) return Arm::Troops;
  if (c.is(Action::TransportSupply)) return Arm::Crates;
  if (c.is(Action::BuggySubweapon, Action::FighterMachineGun, Action::HelicopterVulcan, Action::TankMachineGun)) return Arm::Gun;
  if (c.is(Action::FighterGroundMissile)) return Arm::DiveMissile;
  if (c.is(Action::FighterAntiAircraftMissile, Action::HelicopterGuidedMissile, Action::HelicopterMissile, Action::MissilePod, Action::TankGuidedBullet)) return Arm::Missile;
  if (rig == Rig::Tank) return Arm::Cannon;
  if (rig == Rig::Cannon && c.is(Action::AntiAircraftGun)) return Arm::Gun;
  return Arm::Plain;
}

// The driver's buggy arrives in smoke beside it; it crouches, jumps in, and the buggy drives off
// and back.
void board_template(Plan& p) {
  p.rig_arm = Arm::Board;
  p.rig_t0 = 0.02f;
  p.fx.front().from = p.fx.front().to = Anchor::Spot;
  p.fx.front().at = {p.actor_x0, kGroundY - 90.f}, p.fx.front().t0 = 0, p.fx.front().t1 = 0.15f;
  p.actor = Track{};
  p.actor.at(0, stance()).at(0.25f, crouch()).at(0.36f, with(tuck(130), {{X, 10}})).at(0.42f, with(tuck(70), {{Alpha, 0}}))
      .at(0.85f, with(relaxed(), {{Alpha, 0}})).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.55f, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.3f));
  p.fx.push_back(fx(FxKind::Speed, 0.6f, 0.85f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  hold(p.target);
}

void vehicle_template(Plan& p, const Ctx& c, Rig rig) {
  p.rig = rig;
  p.actor.at(0, stance()).at(0.12f, with(relaxed(), {{Alpha, 0}})).at(0.85f, with(relaxed(), {{Alpha, 0}})).at(1, stance());
  p.rig_t0 = 0.08f;
  p.rig_t1 = 0.9f;
  p.fx.push_back(fx(FxKind::Smoke, 0.05f, 0.2f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0B0B0, 1.0f));
  p.fx.push_back(fx(FxKind::Smoke, 0.82f, 0.97f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0B0B0, 1.0f));
  bool missile = c.is(Action::FighterAntiAircraftMissile, Action::FighterGroundMissile, Action::HelicopterGuidedMissile, Action::HelicopterMissile, Action::TankGuidedBullet);
  bool gun = c.is(Action::BuggySubweapon, Action::FighterMachineGun, Action::HelicopterVulcan, Action::TankMachineGun);
  p.rig_arm = arm_for(c, rig);
  if (c.is(Action::BuggyBoarding)) {
    board_template(p);
    return;
  }
  if (c.is(Action::BuggyRam) || rig == Rig::Truck) {
    if (c.is(Action::BuggyRam)) {
      // Rammed, the target is thrown up and back, lands and gets up.
      p.fx.push_back(spark(0.45f, Anchor::TargetChest, 1.4f));
      p.target.at(0, stance()).at(0.45f, stance()).at(0.55f, with(tuck(220), {{Rot, -200}, {X, -70}})).at(0.66f, with(lying_back(), {{X, -120}}))
          .at(0.8f, with(crouch(), {{X, -100}})).at(1, stance());
    } else if (c.is(Action::TransportSupply)) {
      // A crate is dropped off the back and lands by the truck.
      Fx crate = fx(FxKind::Shot, 0.35f, 0.55f, Anchor::Muzzle, Anchor::Spot, 0xFF8A6A40, 1.6f, 1, Shape::Tub, 70);
      crate.at = {kCentreX, kGroundY - 30};
      Fx dust = fx(FxKind::Dust, 0.55f, 0.75f, Anchor::Spot, Anchor::Spot, 0xFFB0A080);
      dust.at = crate.at;
      p.fx.push_back(crate);
      p.fx.push_back(dust);
      hold(p.target);
    } else if (c.is(Action::TransportEnemyDrop)) {
      // The truck makes its enemy anew: the figure goes up in smoke and comes back out of it.
      // It stands in its place at both ends, so the clip joins the ones around it.
      p.fx.push_back(fx(FxKind::Smoke, 0.05f, 0.3f, Anchor::TargetChest, Anchor::TargetChest, 0xFF808080, 1.4f));
      p.fx.push_back(fx(FxKind::Smoke, 0.35f, 0.6f, Anchor::TargetChest, Anchor::TargetChest, 0xFF808080, 1.6f));
      p.fx.push_back(fx(FxKind::Sparkles, 0.4f, 0.8f, Anchor::TargetChest, Anchor::TargetChest, 0xFFA040FF, 1.2f));
      p.target.at(0, stance()).at(0.12f, stance()).at(0.2f, with(relaxed(), {{Alpha, 0}})).at(0.45f, with(relaxed(), {{Alpha, 0}})).at(0.6f, stance()).at(1, stance());
    } else if (c.is(Action::TransportTroops)) {
      p.fx.push_back(fx(FxKind::Dust, 0.3f, 0.7f, Anchor::Muzzle, Anchor::Muzzle, 0xFFB0A080, 1.4f));
      p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.6f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
      hold(p.target);
    } else {
      hold(p.target);
    }
    return;
  }
  if (rig == Rig::Tank && !gun && !missile) {
    // The main gun: a heavy shell, a blast at the barrel and one on the target, which goes down.
    p.fx.push_back(fx(FxKind::Blast, 0.3f, 0.45f, Anchor::Muzzle, Anchor::Muzzle, 0xFFFFC040, 0.9f));
    p.fx.push_back(fx(FxKind::Shot, 0.3f, 0.45f, Anchor::Muzzle, Anchor::TargetChest, 0xFF303030, 2.0f, 1, Shape::Bullet));
    p.fx.push_back(fx(FxKind::Blast, 0.45f, 0.7f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF7000, 1.6f));
    p.fx.push_back(fx(FxKind::Dust, 0.45f, 0.8f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080, 1.6f));
    react(p.target, 0.45f, 3, true);
    return;
  }
  if (gun) {
    // A machine gun hoses a stream of tracers that stitch the ground up to the target.
    p.fx.push_back(fx(FxKind::Shot, 0.25f, 0.8f, Anchor::Muzzle, Anchor::TargetFeet, 0xFFFFE040, 0.7f, 8, Shape::Bullet));
    p.fx.push_back(fx(FxKind::Shot, 0.3f, 0.85f, Anchor::Muzzle, Anchor::TargetChest, 0xFFFFE040, 0.7f, 8, Shape::Bullet));
    for (int i = 0; i < 4; ++i) p.fx.push_back(spark(0.45f + 0.1f * float(i), i % 2 ? Anchor::TargetChest : Anchor::TargetFeet, 0.6f));
    p.fx.push_back(fx(FxKind::Dust, 0.4f, 0.85f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080, 1.0f));
    p.target.at(0, stance()).at(0.45f, stance()).at(0.5f, hurt(1)).at(0.6f, hurt(2)).at(0.75f, with(hurt(2), {{X, -40}})).at(1, stance());
    return;
  }
  Shape s = missile ? Shape::Missile : gun ? Shape::Bullet : Shape::Orb;
  int n = gun ? 10 : missile ? 2 : 1;
  const bool guided = c.is(Action::HelicopterGuidedMissile, Action::TankGuidedBullet), rising = c.is(Action::FighterAntiAircraftMissile), diving = c.is(Action::FighterGroundMissile);
  const float arc = guided ? 260.f : rising ? 180.f : diving ? -120.f : missile ? 80.f : 0.f;
  p.fx.push_back(fx(FxKind::Shot, 0.3f, 0.7f, Anchor::Muzzle, diving ? Anchor::TargetFeet : Anchor::TargetChest, gun ? 0xFFFFB000 : 0xFF505050,
                    gun ? 0.8f : 1.3f, guided ? 1 : n, s, arc));
  if (guided) p.fx.push_back(fx(FxKind::Smoke, 0.3f, 0.7f, Anchor::Muzzle, Anchor::Muzzle, 0xFFC0C0C0, 0.7f));
  p.fx.push_back(fx(gun ? FxKind::Spark : FxKind::Blast, 0.7f, 0.88f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF9000, 1.0f));
  if (guided) {
    // A guided round follows the target as it runs for it.
    p.target.at(0, stance()).at(0.35f, stance()).at(0.5f, walk(-60, 0)).at(0.65f, walk(-120, 1)).at(0.72f, hurt(2)).at(1, stance());
    return;
  }
  p.target.at(0, stance()).at(0.7f, stance()).at(0.76f, hurt(1)).at(1, stance());
}

// Firearms in hand: each gun is held its own way and fires its own rhythm, so a pistol, a
// shotgun and a sniper rifle never look alike.
enum class Hold : unsigned char { OneHand, Hip, Shoulder, Kneel, Brace, Prone };

struct Gun {
  Action action;
  Prop prop;
  Hold hold;
  int count;         // rounds in the clip
  float size;        // round size
  float t0, t1;      // when the rounds fly
  float kick;        // how far each shot throws the shooter back
  FxKind end = FxKind::Spark;
};

constexpr Gun kGuns[] = {
    {Action::Handgun, Prop::Pistol, Hold::OneHand, 3, 1.0f, 0.25f, 0.7f, 8},
    {Action::SubmachineGun, Prop::Pistol, Hold::Hip, 8, 0.7f, 0.2f, 0.6f, 4},
    {Action::AssaultRifle, Prop::Rifle, Hold::Shoulder, 6, 0.8f, 0.25f, 0.75f, 6},
    {Action::LightMachineGun, Prop::Rifle, Hold::Prone, 12, 0.8f, 0.25f, 0.85f, 3},
    {Action::HeavyMachineGun, Prop::Rifle, Hold::Brace, 16, 1.1f, 0.2f, 0.85f, 6},
    {Action::GatlingGun, Prop::Rifle, Hold::Hip, 24, 0.6f, 0.4f, 0.9f, 2},
    {Action::MachineGun, Prop::Rifle, Hold::Brace, 12, 0.8f, 0.2f, 0.8f, 4},
    {Action::Shotgun, Prop::Rifle, Hold::Shoulder, 7, 0.6f, 0.3f, 0.42f, 40},
    {Action::SniperRifle, Prop::Rifle, Hold::Prone, 1, 1.3f, 0.62f, 0.7f, 6},
    {Action::MarksmanRifle, Prop::Rifle, Hold::Kneel, 3, 1.1f, 0.3f, 0.8f, 10},
    {Action::AntiMaterielRifle, Prop::Rifle, Hold::Prone, 1, 2.2f, 0.5f, 0.6f, 40, FxKind::Blast},
};

const Gun* gun_for(const Ctx& c) {
  for (const Gun& g : kGuns)
    if (c.is(g.action)) return &g;
  return nullptr;
}

Pose hold_pose(Hold h) {
  switch (h) {
    case Hold::OneHand: return with(stance(), {{Lean, 0}, {ShA, 92}, {ElA, 0}, {ShB, -10}, {ElB, 20}, {HpA, 20}, {HpB, -20}});
    case Hold::Hip: return with(stance(), {{Lean, -8}, {ShA, 40}, {ElA, 50}, {ShB, 30}, {ElB, 70}, {HpA, 34}, {KnA, 30}, {HpB, -34}, {KnB, 20}});
    case Hold::Shoulder: return aim();
    case Hold::Kneel: return with(aim(), {{Y, -40}, {HpA, 90}, {KnA, 90}, {HpB, -10}, {KnB, 120}});
    case Hold::Brace: return with(aim(), {{Lean, -14}, {HpA, 44}, {KnA, 40}, {HpB, -44}, {KnB, 10}, {ShA, 80}, {ElA, 20}});
    case Hold::Prone: return with(relaxed(), {{Rot, 82}, {Y, -60}, {ShA, 172}, {ElA, 0}, {ShB, 160}, {ElB, 30}, {HpA, 0}, {HpB, 0}});
  }
  return aim();
}

void gun_template(Plan& p, const Ctx& c, const Gun& g) {
  shoot_template(p, c, g.prop, Shape::Bullet, g.count, 0xFFFFB000, g.size, 0, g.end);
  Pose base = hold_pose(g.hold);
  p.actor = Track{};
  p.actor.at(0, stance()).at(g.hold == Hold::Prone ? 0.3f : 0.15f, base).at(g.t0, base);
  // Each round throws the gun and the shooter back a little; a heavy round a lot.
  const int beats = std::min(g.count, 6);
  for (int i = 0; i < beats; ++i) {
    float t = g.t0 + (g.t1 - g.t0) * float(i) / float(std::max(1, beats));
    p.actor.at(t + 0.02f, with(base, {{X, base[X] - g.kick}, {ShA, base[ShA] + g.kick * 0.5f}}), Ease::Linear);
    p.actor.at(std::min(0.9f, t + 0.07f), base);
  }
  p.actor.at(std::max(0.8f, g.t1 + 0.1f), base).at(1, stance());
  for (Fx& f : p.fx) {
    if (f.kind == FxKind::Shot) f.t0 = g.t0, f.t1 = g.t1;
    else if (f.kind == g.end && f.to == Anchor::TargetChest) f.t0 = g.t1, f.t1 = std::min(1.f, g.t1 + 0.2f), f.size = g.end == FxKind::Blast ? 1.2f : f.size;
  }
  p.target = Track{};
  p.target.at(0, stance()).at(g.t1, stance()).at(std::min(0.97f, g.t1 + 0.05f), hurt(g.kick > 20 ? 3 : 1)).at(1, stance());
}

// Vehicles and guns on stands. Checked first: a vehicle's own guns are drawn on the vehicle.
bool plan_machine(Plan& p, const Ctx& c) {
  const struct { Action action; Rig rig; } vehicles[] = {
      {Action::TankGun, Rig::Tank},
      {Action::TankGuidedBullet, Rig::Tank},
      {Action::TankMachineGun, Rig::Tank},
      {Action::HelicopterVulcan, Rig::Helicopter},
      {Action::HelicopterMissile, Rig::Helicopter},
      {Action::HelicopterGuidedMissile, Rig::Helicopter},
      {Action::FighterMachineGun, Rig::Fighter},
      {Action::FighterGroundMissile, Rig::Fighter},
      {Action::FighterAntiAircraftMissile, Rig::Fighter},
      {Action::BuggyBoarding, Rig::Buggy},
      {Action::BuggyRam, Rig::Buggy},
      {Action::BuggySubweapon, Rig::Buggy},
      {Action::TransportTroops, Rig::Truck},
      {Action::TransportSupply, Rig::Truck},
      {Action::TransportEnemyDrop, Rig::Truck}};
  for (const auto& v : vehicles)
    if (c.is(v.action)) {
      vehicle_template(p, c, v.rig);
      p.frames = 60;
      return true;
    }
  if (c.is(Action::MissilePod)) { p.rig = Rig::MissilePod; shoot_template(p, c, Prop::None, Shape::Missile, 4, 0xFF505050, 1.0f, 90, FxKind::Blast); return true; }
  if (c.is(Action::LongRangeCannon)) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Grenade, 1, 0xFF404040, 1.4f, 60, FxKind::Blast); return true; }
  if (c.is(Action::ShoulderCannon)) {
    p.rig = Rig::BackCannon;
    beam_template(p, c);
    // A cannon fires shells, not a ray: braced low, it puffs smoke and kicks its wearer back.
    for (Fx& f : p.fx)
      if (f.kind == FxKind::Beam) f.kind = FxKind::Shot, f.shape = Shape::Bullet, f.count = 2, f.size = 1.8f, f.colour = 0xFF303030, f.t1 = f.t0 + 0.12f;
    p.fx.push_back(fx(FxKind::Smoke, 0.46f, 0.75f, Anchor::Muzzle, Anchor::Muzzle, 0xFF909090, 0.7f));
    const Pose brace = with(crouch(), {{Lean, 30}, {ShA, 20}, {ElA, 40}, {ShB, 10}, {ElB, 40}});
    p.actor = Track{};
    p.actor.at(0, stance()).at(0.2f, brace).at(0.46f, brace).at(0.5f, with(brace, {{X, -40}}), Ease::Linear).at(0.8f, brace).at(1, stance());
    // The hit clip follows the shell to the target: it goes off there and knocks it down.
    if (c.phase == catalogue::Phase::Impact) {
      p.fx.push_back(fx(FxKind::Blast, 0.55f, 0.8f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF9000, 1.3f));
      p.target = Track{};
      p.target.at(0, stance()).at(0.55f, stance()).at(0.62f, hurt(3)).at(0.7f, lying_back()).at(0.85f, crouch()).at(1, stance());
    }
    return true;
  }
  if (c.is(Action::FieldGun, Action::Mortar)) {
    p.rig = Rig::Cannon;
    shoot_template(p, c, Prop::None, Shape::Grenade, 1, 0xFF404040, 1.3f, c.is(Action::Mortar) ? 300.f : 150.f, FxKind::Blast);
    // The crew crouches by the gun and covers its ears.
    p.actor = Track{};
    Pose crew = with(crouch(), {{ShA, 150}, {ElA, 150}, {ShB, 140}, {ElB, 150}, {X, c.is(Action::Mortar) ? 30.f : -30.f}});
    p.actor.at(0, stance()).at(0.15f, crew).at(0.85f, crew).at(1, stance());
    p.fx.push_back(fx(FxKind::Smoke, 0.26f, 0.5f, Anchor::Muzzle, Anchor::Muzzle, 0xFFA0A0A0, 0.8f));
    return true;
  }
  if (c.is(Action::AntiAircraftGun)) {
    // Twin barrels at the sky throw flak that bursts in dark puffs over the target and rains on it.
    p.rig = Rig::Cannon;
    p.rig_arm = Arm::Gun;
    shoot_template(p, c, Prop::None, Shape::Bullet, 10, 0xFFFFE040, 0.6f, 300);
    for (int i = 0; i < 4; ++i) {
      Fx puff = fx(FxKind::Smoke, 0.4f + 0.08f * float(i), 0.7f + 0.08f * float(i), Anchor::Spot, Anchor::Spot, 0xFF404040, 0.5f);
      puff.at = {kCentreX + kApart - 120.f + 80.f * float(i), 140.f + 50.f * float(i % 2)};
      p.fx.push_back(puff);
    }
    return true;
  }
  return false;
}

void flamethrower_template(Plan& p) {
  p.actor_prop = Prop::Flamer;
  p.actor.at(0, stance()).at(0.15f, aim()).at(0.85f, aim()).at(1, stance());
  p.fx.push_back(fx(FxKind::Flame, 0.22f, 0.85f, Anchor::ActorHand, Anchor::TargetChest, 0xFFFF6010, 1.2f));
  p.target.at(0, stance()).at(0.5f, stance()).at(0.56f, hurt(1)).at(1, stance());
}

// Firearms, grenades and bows.
bool plan_fired(Plan& p, const Ctx& c) {
  if (c.is(Action::Flamethrower)) { flamethrower_template(p); return true; }
  if (c.is(Action::SmokeGrenade)) {
    // A smoke grenade is rolled along the ground underhand and hides the target in its cloud.
    shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 15, FxKind::Smoke);
    p.actor = Track{};
    Pose roll = with(crouch(), {{ShA, 40}, {ElA, 0}, {X, 30}, {Lean, 45}});
    p.actor.at(0, stance()).at(0.15f, with(stance(), {{ShA, -40}, {ElA, 10}, {Lean, 20}})).at(0.26f, roll, Ease::Linear).at(0.5f, roll).at(0.7f, stance()).at(1, stance());
    for (Fx& f : p.fx)
      if (f.kind == FxKind::Shot) f.to = Anchor::TargetFeet;
      else if (f.kind == FxKind::Smoke) f.size = 2.0f, f.t1 = 1.0f;
    return true;
  }
  if (c.is(Action::Flashbang)) {
    shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 140);
    p.fx.push_back(spark(0.7f, Anchor::TargetChest, 3.0f, 0xFFFFF080));
    // The thrower looks away; the target is blinded and covers its eyes.
    p.actor.at(0.55f, with(stance(), {{Lean, -20}, {ShB, 150}, {ElB, 150}})).at(0.85f, with(stance(), {{Lean, -20}, {ShB, 150}, {ElB, 150}}));
    p.target = Track{};
    p.target.at(0, stance()).at(0.7f, stance()).at(0.76f, with(stance(), {{Lean, -24}, {X, -30}, {ShA, 150}, {ElA, 150}, {ShB, 140}, {ElB, 150}})).at(0.95f, with(stance(), {{Lean, -10}, {ShA, 150}, {ElA, 150}})).at(1, stance());
    return true;
  }
  if (c.is(Action::AutomaticGrenadeM19, Action::GrenadeLauncher, Action::GrenadeLauncherM320, Action::GrenadeLauncherM79)) {
    // The M79 is broken open and lobbed high from a knee, the M320 fired flat from the shoulder,
    // the automatic one hammered from the hip.
    const bool m79 = c.is(Action::GrenadeLauncherM79), m320 = c.is(Action::GrenadeLauncherM320), m19 = c.is(Action::AutomaticGrenadeM19);
    shoot_template(p, c, Prop::Launcher, Shape::Grenade, m19 ? 4 : 1, 0xFF506040, 1.0f, m79 ? 200.f : m320 ? 30.f : 80.f, FxKind::Blast);
    const Pose hold = hold_pose(m79 ? Hold::Kneel : m320 ? Hold::Shoulder : m19 ? Hold::Prone : Hold::Hip);
    p.actor = Track{};
    p.actor.at(0, stance()).at(0.15f, hold).at(0.22f, hold).at(0.26f, with(hold, {{X, hold[X] - 20}, {ShA, hold[ShA] + 20}}), Ease::Linear).at(0.36f, hold).at(0.8f, hold).at(1, stance());
    return true;
  }
  if (c.is(Action::HandGrenade)) { shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 160, FxKind::Blast); return true; }
  if (c.is(Action::Bazooka)) { shoot_template(p, c, Prop::Bazooka, Shape::Missile, 1, 0xFF505050, 1.3f, 0, FxKind::Blast); return true; }
  if (const Gun* g = gun_for(c)) { gun_template(p, c, *g); return true; }
  if (c.is(Action::Bow)) { shoot_template(p, c, Prop::Bow, Shape::Arrow, 1, 0xFF806040, 1.0f, 30); return true; }
  return false;
}

// Pitched, thrown and kicked balls.
void ball_template(Plan& p, const Ctx& c) {
  if (c.is(Action::BallThrowTornado)) {
    shoot_template(p, c, Prop::Ball, Shape::Ball, 1, 0xFFFFFFFF, 1.2f, 0);
    p.fx.push_back(fx(FxKind::Tornado, 0.3f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFF8090A0, 0.8f));
    // The whirlwind round the ball catches the target up and spins it.
    p.target = Track{};
    p.target.at(0, stance()).at(0.56f, stance()).at(0.68f, with(tuck(150), {{Rot, 300}, {X, -50}})).at(0.8f, with(crouch(), {{X, -70}})).at(1, stance());
  } else {
    float arc = c.is(Action::KickballUpSky) ? 260.f : c.is(Action::KickballForwardSky, Action::PitchingUp) ? 120.f : c.is(Action::PitchingUnder) ? 60.f : 20.f;
    shoot_template(p, c, Prop::Ball, Shape::Ball, 1, 0xFFFFFFFF, 1.2f, arc);
    if (c.is(Action::BallThrowFast)) p.fx.push_back(fx(FxKind::Speed, 0.26f, 0.5f, Anchor::ActorHand, Anchor::ActorHand, 0xFF909090));
  }
  // A pitch winds up on one leg; a fast throw whips side-arm with no wind-up; a warping ball
  // vanishes in a puff half way and comes out again in front of the target.
  if (c.is(Action::Pitching, Action::PitchingUnder, Action::PitchingUp)) {
    Pose leg = with(stance(), {{Lean, -10}, {HpA, 95}, {KnA, 100}, {ShA, -60}, {ElA, 40}, {ShB, 40}, {ElB, 60}, {X, -10}});
    Pose stride = with(punch_pose(c.is(Action::PitchingUnder) ? 0 : c.is(Action::PitchingUp) ? 2 : 1), {{X, 60}, {Lean, 34}, {HpA, 60}, {KnA, 20}, {HpB, -50}, {KnB, 10}});
    p.actor = Track{};
    if (c.is(Action::PitchingUnder)) stride = with(crouch(), {{X, 50}, {Lean, 40}, {ShA, 20}, {ElA, 0}, {ShB, 100}, {ElB, 40}, {HpB, -40}, {KnB, 100}});
    if (c.is(Action::PitchingUp)) leg = with(stance(), {{Lean, -30}, {ShA, 200}, {ElA, 20}, {ShB, 160}, {ElB, 30}, {X, -20}});
    p.actor.at(0, stance()).at(0.16f, leg).at(0.2f, leg).at(0.26f, stride, Ease::Linear).at(0.45f, stride).at(0.7f, stance()).at(1, stance());
  } else if (c.is(Action::BallThrowFast)) {
    Pose side = with(stance(), {{Lean, 20}, {X, 40}, {ShA, 80}, {ElA, 0}, {HpA, 40}, {HpB, -40}});
    p.actor = Track{};
    p.actor.at(0, stance()).at(0.2f, with(stance(), {{ShA, -20}, {ElA, 10}})).at(0.26f, side, Ease::Linear).at(0.5f, side).at(0.7f, stance()).at(1, stance());
  } else if (c.is(Action::BallThrowWarp)) {
    // The ball is gone between the puff half way and the flash by the target's head.
    for (Fx& f : p.fx)
      if (f.kind == FxKind::Shot) f.to = Anchor::Spot, f.at = {kCentreX - 80.f, kGroundY - 190.f}, f.t1 = f.t0 + 0.08f;
    p.fx.push_back(fx(FxKind::Shot, 0.48f, 0.56f, Anchor::TargetHead, Anchor::TargetChest, 0xFFFFFFFF, 1.2f, 1, Shape::Ball));
    p.fx.push_back(fx(FxKind::Smoke, 0.3f, 0.45f, Anchor::Spot, Anchor::Spot, 0xFFA060FF, 0.6f));
    p.fx.back().at = {kCentreX - 80.f, kGroundY - 190.f};
    p.fx.push_back(fx(FxKind::Sparkles, 0.3f, 0.55f, Anchor::TargetChest, Anchor::TargetChest, 0xFFA060FF, 0.7f));
    p.actor.at(0.5f, with(stance(), {{ShA, 150}, {ElA, 30}, {Lean, -6}}));
  }
  // A ball thrown under or kicked along the ground comes in low; a lob or a sky kick drops on the head.
  const bool low = c.is(Action::PitchingUnder) || c.is(Action::Kickball), high = c.is(Action::KickballUpSky, Action::PitchingUp);
  for (Fx& f : p.fx)
    if (f.to == Anchor::TargetChest && (low || high)) f.to = low ? Anchor::TargetFeet : Anchor::TargetHead;
  if (c.is(Action::Kickball)) p.fx.push_back(fx(FxKind::Dust, 0.26f, 0.5f, Anchor::ActorFeet, Anchor::TargetFeet, 0xFFB0A080));
  if (high) p.target.at(0.5f, with(stance(), {{Lean, -20}, {ShA, 150}, {ShB, 140}}));
  // The ball has left the hand.
  p.actor_prop = Prop::None;
}

void hammer_template(Plan& p) {
  p.actor_prop = Prop::Hammer;
  p.actor.at(0, stance()).at(0.2f, overhead()).at(0.35f, with(crouch(), {{ShA, 100}, {ElA, 0}, {ShB, 95}, {ElB, 0}, {X, 30}}), Ease::Linear).at(0.6f, crouch()).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.35f, 0.6f, Anchor::ActorHand, Anchor::ActorHand, 0xFFB0A080, 1.2f));
  p.fx.push_back(fx(FxKind::Shot, 0.36f, 0.7f, Anchor::ActorHand, Anchor::TargetFeet, 0xFF807060, 1.0f, 4, Shape::Rock));
  p.target.at(0, stance()).at(0.7f, stance()).at(0.76f, hurt(1)).at(1, stance());
}

// Weapons kept in the hand: swung close, or carried in a dash from afar.
void plan_held(Plan& p, const Ctx& c) {
  if (c.is(Action::SprayFoam, Action::SpraySmoke, Action::SprayWater)) { spray_template(p, c); return; }
  if (c.is(Action::TubDrop, Action::TubSlide, Action::TubTap, Action::TubThrow, Action::TubThrowkick, Action::TubTurn)) { tub_template(p, c); return; }
  if (c.is(Action::Whip)) { p.actor_prop = Prop::Whip; whip_template(p, c); return; }
  if (c.is(Action::Slipper)) {
    p.actor_prop = Prop::Slipper;
    strikes(
        p, 1 + c.strength, [](int i) { return with(punch_pose(2), {{ShA, 100}, {ElA, 10}, {X, 70}, {Lean, i % 2 ? 6.f : 20.f}}); },
        [](int) { return with(stance(), {{ShA, 150}, {ElA, 70}, {Lean, -8}, {X, 30}}); }, [](int) { return Anchor::TargetHead; });
    return;
  }
  if (c.is(Action::Hammer)) { hammer_template(p); return; }
  Prop prop = c.is(Action::LowerBigsword, Action::MiddleBigsword, Action::UpperBigsword) ? Prop::BigSword : c.is(Action::LowerDagger, Action::MiddleDagger, Action::UpperDagger) ? Prop::Dagger : c.is(Action::Axe) ? Prop::Axe
              : c.is(Action::StickHit, Action::StickPoke, Action::StickSpinBack, Action::StickSpinSide, Action::StickSpinSideContinuous, Action::StickThrust) ? Prop::Stick : Prop::Sword;
  p.actor_prop = prop;
  if (!c.close) {
    rush_template(p, c, prop);
    return;
  }
  swing_template(p, c, prop);
}

// How each gun's fire looks on top of its rhythm: the colour and width of its tracers, the size
// of the flash at the barrel, how many tracers a clip shows and what its rounds do where they
// land. Firing clips and hit clips share it, so a gun looks the same from both ends.
enum class Lands : unsigned char { Sparks, Chips, Puffs, Stitch, Pellets, Heavy, Head };
// How the struck figure takes the rounds in a hit clip.
enum class Reel : unsigned char { Flinch, Jolts, Driven, Dance, Spin, Down, Knee };

struct GunLook {
  Action action;
  std::uint32_t tracer;
  float width;  // tracer width, as a beam size
  float flash;  // muzzle flash size
  int tracers;
  Lands lands;
  Reel reel;
};

constexpr GunLook kLooks[] = {
    {Action::Handgun, 0xFFFFF0A0, 0.05f, 0.45f, 1, Lands::Sparks, Reel::Flinch},
    {Action::SubmachineGun, 0xFFFFD040, 0.05f, 0.4f, 4, Lands::Chips, Reel::Jolts},
    {Action::AssaultRifle, 0xFFFF8020, 0.09f, 0.7f, 3, Lands::Chips, Reel::Jolts},
    {Action::LightMachineGun, 0xFF60FF60, 0.07f, 0.8f, 5, Lands::Stitch, Reel::Dance},
    {Action::HeavyMachineGun, 0xFFFF3020, 0.18f, 1.4f, 4, Lands::Puffs, Reel::Down},
    {Action::GatlingGun, 0xFFFFFF60, 0.12f, 1.0f, 1, Lands::Chips, Reel::Driven},
    {Action::MachineGun, 0xFFFFA040, 0.1f, 0.9f, 5, Lands::Stitch, Reel::Driven},
    {Action::FighterMachineGun, 0xFFFFA040, 0.1f, 0.9f, 5, Lands::Stitch, Reel::Driven},
    {Action::Shotgun, 0, 0, 1.2f, 0, Lands::Pellets, Reel::Spin},
    {Action::SniperRifle, 0xFFFFFFFF, 0.04f, 0.6f, 1, Lands::Head, Reel::Knee},
    {Action::MarksmanRifle, 0xFF80C0FF, 0.06f, 0.7f, 2, Lands::Puffs, Reel::Knee},
    {Action::AntiMaterielRifle, 0xFFFFE0A0, 0.32f, 2.0f, 1, Lands::Heavy, Reel::Down},
};

// The struck figure from the first round on; it is back in its stance by the end.
void reel(Track& tr, Reel r, float t) {
  tr = Track{};
  tr.at(0, stance()).at(t, stance());
  switch (r) {
    case Reel::Flinch: tr.at(t + 0.05f, with(hurt(1), {{ShB, 60}, {ElB, 140}, {X, -12}})).at(std::min(0.9f, t + 0.3f), with(hurt(1), {{ShB, 60}, {ElB, 140}})); break;
    case Reel::Jolts:
      for (int i = 0; i < 3; ++i) tr.at(t + 0.04f + 0.1f * float(i), with(hurt(2), {{X, -20.f * float(i + 1)}})).at(t + 0.09f + 0.1f * float(i), with(hurt(1), {{X, -20.f * float(i + 1)}}));
      break;
    case Reel::Driven:
      // Backed off step by step under a stream of rounds, arms up against it.
      for (int i = 0; i < 4; ++i) tr.at(t + 0.12f * float(i + 1), with(walk(-45.f * float(i + 1), i % 2), {{ShA, 150}, {ElA, 150}, {ShB, 140}, {ElB, 150}, {Lean, -14}}));
      break;
    case Reel::Dance:
      for (int i = 0; i < 3; ++i) tr.at(t + 0.05f + 0.1f * float(i), with(hurt(1), {{Y, i % 2 ? 10.f : 50.f}, {HpA, 60}, {KnA, 80}, {X, -15.f * float(i)}}));
      break;
    case Reel::Spin: tr.at(t + 0.06f, with(hurt(3), {{Rot, -40}, {X, -60}})).at(t + 0.16f, with(crouch(), {{X, -110}, {Lean, 60}})).at(std::min(0.9f, t + 0.35f), with(crouch(), {{X, -100}})); break;
    case Reel::Down: knock(tr, t, 3, true); return;
    case Reel::Knee: tr.at(t + 0.06f, with(hurt(2), {{Lean, 40}})).at(t + 0.14f, with(crouch(), {{Lean, 40}, {ShA, 100}, {ElA, 120}})).at(std::min(0.9f, t + 0.35f), with(crouch(), {{Lean, 30}})); break;
  }
  tr.at(1, stance());
}

const GunLook* look_for(const Ctx& c) {
  for (const GunLook& l : kLooks)
    if (c.is(l.action)) return &l;
  return nullptr;
}

// Where the rounds land, on whichever figure they strike.
void gun_landing(Plan& p, const GunLook& l, const Fx& shot, Anchor head, Anchor feet) {
  const Anchor body = shot.to;
  const float t = shot.t1;
  switch (l.lands) {
    case Lands::Sparks: break;
    case Lands::Chips:
      for (int i = 0; i < 3; ++i) p.fx.push_back(spark(t - 0.12f + 0.06f * float(i), i == 1 ? head : body, 0.45f, 0xFFFFE080));
      break;
    case Lands::Puffs:
      p.fx.push_back(fx(FxKind::Smoke, t, std::min(1.f, t + 0.3f), body, body, 0xFF707070, 0.45f));
      break;
    case Lands::Stitch:
      // The burst walks up from the ground to the body.
      p.fx.push_back(fx(FxKind::Dust, shot.t0 + 0.1f, t, feet, feet, 0xFFB0A080, 0.9f));
      p.fx.push_back(spark(shot.t0 + 0.15f, feet, 0.5f));
      break;
    case Lands::Pellets:
      p.fx.push_back(fx(FxKind::Blast, shot.t0, shot.t0 + 0.12f, shot.from, shot.from, 0xFFFFD060, 0.45f));
      p.fx.push_back(fx(FxKind::Shot, shot.t0, t, shot.from, head, 0xFF909090, 0.5f, 1, Shape::Drop));
      p.fx.push_back(fx(FxKind::Shot, shot.t0, t, shot.from, feet, 0xFF909090, 0.5f, 1, Shape::Drop));
      for (Anchor a : {head, body, feet}) p.fx.push_back(spark(t, a, 0.5f, 0xFFFFD080));
      break;
    case Lands::Heavy:
      p.fx.push_back(fx(FxKind::Blast, shot.t0, shot.t0 + 0.15f, shot.from, shot.from, 0xFFFFD060, 0.7f));
      p.fx.push_back(fx(FxKind::Dust, t, std::min(1.f, t + 0.35f), feet, feet, 0xFFB0A080, 1.6f));
      break;
    case Lands::Head:
      p.fx.push_back(spark(t, head, 0.7f, 0xFFFF3020));
      break;
  }
}

// Grenades and shells from a launcher, seen from where they land.
void grenade_landing(Plan& p, const Ctx& c, Anchor head, Anchor body, Anchor feet, float t) {
  if (c.is(Action::AutomaticGrenadeM19)) {
    for (int i = 0; i < 3; ++i) p.fx.push_back(fx(FxKind::Blast, t + 0.1f * float(i), t + 0.1f * float(i) + 0.15f, i == 1 ? feet : body, i == 1 ? feet : body, 0xFFFF9000, 0.5f));
  } else if (c.is(Action::GrenadeLauncherM79)) {
    p.fx.push_back(fx(FxKind::Shot, t - 0.25f, t, Anchor::Sky, head, 0xFF506040, 1.0f, 1, Shape::Grenade));
    p.fx.push_back(fx(FxKind::Smoke, t + 0.05f, std::min(1.f, t + 0.45f), head, head, 0xFF505050, 1.1f));
  } else if (c.is(Action::GrenadeLauncherM320)) {
    p.fx.push_back(fx(FxKind::Smoke, t, std::min(1.f, t + 0.4f), body, body, 0xFFE0E0E0, 1.4f));
  } else if (c.is(Action::GrenadeLauncher)) {
    p.fx.push_back(fx(FxKind::Bolt, t, t + 0.1f, body, body, 0xFFFFE080, 0.6f));
  } else {
    // A hand grenade rolls to the feet and goes off there.
    p.fx.push_back(fx(FxKind::Blast, t, t + 0.3f, feet, feet, 0xFFFF9000, 1.3f));
    p.fx.push_back(fx(FxKind::Dust, t, std::min(1.f, t + 0.4f), feet, feet, 0xFFB0A080, 1.5f));
  }
}

// Rounds, tracers and flashes of a gun in the hand leave from the end of its barrel.
void fire_from_barrel(Plan& p, bool hit) {
  if (p.rig != Rig::None) return;
  const Prop gun = hit ? p.target_prop : p.actor_prop;
  if (gun != Prop::Pistol && gun != Prop::Rifle && gun != Prop::Launcher) return;
  const Anchor hand = hit ? Anchor::TargetHand : Anchor::ActorHand;
  p.rig_by_target = hit;
  // A shooter whose rounds land early still raises the gun before the first one leaves it.
  constexpr float ready = 0.12f;
  if (hit) {
    // Aimed when the first round lands.
    float landed = 1;
    for (const Fx& f : p.fx)
      if (f.kind == FxKind::Spark && (f.to == Anchor::ActorChest || f.to == Anchor::ActorHead)) landed = std::min(landed, f.t0);
    const Pose aimed = p.target.sample(landed);
    std::erase_if(p.target.keys, [](const Key& k) { return k.t != 0 && k.t < ready; });
    if (p.target.keys.empty() || p.target.keys.front().t != 0) p.target.at(0, stance());
    p.target.at(ready, aimed);
  }
  for (Fx& f : p.fx) {
    if (f.kind != FxKind::Shot && f.kind != FxKind::Beam && f.kind != FxKind::Spark && f.kind != FxKind::Blast) continue;
    const bool from_gun = f.from == hand || f.to == hand;
    if (f.from == hand) f.from = Anchor::Muzzle;
    if (f.to == hand) f.to = Anchor::Muzzle;
    if (!hit || !from_gun || f.t0 >= ready) continue;
    // Rounds still land when they did; tracers and flashes come a little later.
    if (f.kind == FxKind::Shot) f.t0 = std::min(ready, f.t1 - 0.02f);
    else f.t1 += ready - f.t0, f.t0 = ready;
  }
}

}  // namespace

void dress_firearm(Plan& p, const Ctx& c) {
  if (c.kind != catalogue::Kind::Hit && c.kind != catalogue::Kind::Weapon) return;
  const bool hit = c.kind == catalogue::Kind::Hit;
  const Anchor head = hit ? Anchor::ActorHead : Anchor::TargetHead, body = hit ? Anchor::ActorChest : Anchor::TargetChest;
  const Anchor feet = hit ? Anchor::ActorFeet : Anchor::TargetFeet;
  const Fx* first = nullptr;
  for (const Fx& f : p.fx)
    if (f.kind == FxKind::Shot) {
      first = &f;
      break;
    }
  if (hit && p.rig != Rig::None && p.rig_arm == Arm::Plain) p.rig_arm = arm_for(c, p.rig);
  if (!first) return;
  const Fx shot = *first;
  if (c.is(Action::AutomaticGrenadeM19, Action::GrenadeLauncher, Action::GrenadeLauncherM320, Action::GrenadeLauncherM79, Action::HandGrenade)) {
    grenade_landing(p, c, head, body, feet, shot.t1);
    // Three rounds in a row toss the figure about; a single shell throws it off its feet.
    if (hit && c.is(Action::AutomaticGrenadeM19)) reel(p.actor, Reel::Dance, shot.t1);
    else if (hit && c.is(Action::GrenadeLauncher, Action::GrenadeLauncherM320, Action::GrenadeLauncherM79)) reel(p.actor, Reel::Spin, shot.t1);
    fire_from_barrel(p, hit);
    return;
  }
  const GunLook* l = look_for(c);
  if (!l || p.rig != Rig::None) return;
  p.fx.push_back(fx(FxKind::Spark, shot.t0, shot.t0 + 0.1f, shot.from, shot.from, 0xFFFFF0B0, l->flash));
  const float span = std::max(0.05f, shot.t1 - shot.t0);
  for (int i = 0; i < l->tracers; ++i) {
    float t = shot.t0 + span * float(i) / float(l->tracers);
    // A gatling's tracers run in one unbroken stream; a sniper's hangs in the air.
    float len = c.is(Action::GatlingGun) ? span : c.is(Action::SniperRifle) ? 0.25f : 0.07f;
    p.fx.push_back(fx(FxKind::Beam, t, std::min(1.f, t + len), shot.from, shot.to, l->tracer, l->width));
  }
  gun_landing(p, *l, shot, head, feet);
  if (hit) reel(p.actor, l->reel, shot.t1);
  fire_from_barrel(p, hit);
}

void plan_weapon(Plan& p, const Ctx& c) {
  p.frames = 50;
  if (plan_machine(p, c) || plan_fired(p, c)) return;
  if (c.among(kBalls)) {
    ball_template(p, c);
    return;
  }
  plan_held(p, c);
}

}  // namespace vantorel::media::synth::planning
