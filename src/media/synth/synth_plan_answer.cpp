// Answers to an attack: the acting (left) figure is the one struck, guarding or dodging; the
// figure on the right performs the attack the row's action names.
#include <algorithm>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

struct Incoming {
  FxKind kind = FxKind::Shot;
  Shape shape = Shape::Orb;
  std::uint32_t colour = 0xFF40B0FF;
  float size = 1;
  int count = 1;
  float arc = 0;
  Prop prop = Prop::None;
  bool melee = false;
  bool ram = false, kick = false;  // melee by charging head first, or by a kick
  bool stretch = false;            // an arm stretched across the stage
  bool kicked = false;             // a ball kicked rather than thrown
  Rig rig = Rig::None;
  float lands = 0.45f;             // when the attack lands
  int blows = 1;                   // a jab before the straight
};

Incoming incoming_for(const Ctx& c) {
  Incoming in;
  auto gun = [&](int n, float sz) {
    in.kind = FxKind::Shot;
    in.shape = Shape::Bullet;
    in.colour = 0xFFFFB000;
    in.count = n;
    in.size = sz;
    in.prop = Prop::Rifle;
  };
  // Balls are thrown or kicked from afar, even kicked ones.
  const bool ball = c.among(kBalls);
  if (c.is(Action::StretchingPunch, Action::StretchingPunchGround, Action::StretchingPunchReflection)) {
    // The arm itself flies across: a long dark ray from the fist.
    in.stretch = true;
    in.kind = FxKind::Beam;
    in.colour = 0xFF202020;
    in.size = 0.35f;
    return in;
  }
  if (!ball && c.is(Action::Hammer, Action::Ramming, Action::Rush, Action::Sword)) {
    in.melee = true;
    in.ram = c.is(Action::Ramming);
    in.prop = c.is(Action::Sword) ? Prop::Sword : c.is(Action::Hammer) ? Prop::Hammer : Prop::None;
    in.kind = FxKind::Spark;
  } else if (c.is(Action::Bow)) {
    in.shape = Shape::Arrow; in.colour = 0xFF806040; in.prop = Prop::Bow; in.arc = 30;
  } else if (c.is(Action::FireMagic, Action::Flamethrower)) {
    in.kind = c.is(Action::Flamethrower) ? FxKind::Flame : FxKind::Shot; in.colour = 0xFFFF6010; in.size = 2;
    in.prop = c.is(Action::Flamethrower) ? Prop::Flamer : Prop::None;
  } else if (c.is(Action::ThunderMagic)) {
    in.kind = FxKind::Bolt; in.colour = 0xFFFFE020; in.size = 1.2f; in.count = 3;
  } else if (c.is(Action::WaterMagic)) {
    in.kind = FxKind::Wave; in.colour = 0xFF3090FF; in.size = 1.2f;
  } else if (c.is(Action::BlackMagic)) {
    in.colour = 0xFF6020A0; in.size = 1.8f; in.count = 3;
  } else if (c.is(Action::Handgun)) {
    gun(1, 1); in.prop = Prop::Pistol;
  } else if (c.is(Action::AutomaticGrenadeM19, Action::Bazooka, Action::FieldGun, Action::FighterAntiAircraftMissile, Action::FighterGroundMissile, Action::Flashbang, Action::GrenadeLauncher, Action::GrenadeLauncherM320, Action::GrenadeLauncherM79, Action::HandGrenade, Action::HelicopterGuidedMissile, Action::HelicopterMissile, Action::LongRangeCannon, Action::MissilePod, Action::Mortar, Action::SmokeGrenade, Action::TankGuidedBullet, Action::TankGun)) {
    in.shape = c.is(Action::FighterAntiAircraftMissile, Action::FighterGroundMissile, Action::HelicopterGuidedMissile, Action::HelicopterMissile, Action::MissilePod, Action::TankGuidedBullet) ? Shape::Missile : Shape::Grenade;
    in.colour = 0xFF505050; in.size = 1.3f; in.count = c.is(Action::MissilePod) ? 4 : 1; in.arc = c.is(Action::AutomaticGrenadeM19, Action::Flashbang, Action::GrenadeLauncher, Action::GrenadeLauncherM320, Action::GrenadeLauncherM79, Action::HandGrenade, Action::Mortar, Action::SmokeGrenade) ? 160.f : 40.f;
    in.prop = c.is(Action::Bazooka) ? Prop::Bazooka : c.is(Action::AutomaticGrenadeM19, Action::Flashbang, Action::GrenadeLauncher, Action::GrenadeLauncherM320, Action::GrenadeLauncherM79, Action::HandGrenade, Action::SmokeGrenade) ? Prop::Launcher : Prop::None;
    if (c.is(Action::FieldGun, Action::LongRangeCannon, Action::Mortar)) in.rig = Rig::Cannon;
    if (c.is(Action::TankGuidedBullet, Action::TankGun)) in.rig = Rig::Tank;
    if (c.is(Action::HelicopterGuidedMissile, Action::HelicopterMissile)) in.rig = Rig::Helicopter;
    if (c.is(Action::FighterAntiAircraftMissile, Action::FighterGroundMissile)) in.rig = Rig::Fighter;
    if (c.is(Action::MissilePod)) in.rig = Rig::MissilePod;
  } else if (c.is(Action::AntiAircraftGun, Action::AntiMaterielRifle, Action::AssaultRifle, Action::FighterMachineGun, Action::GatlingGun, Action::HeavyMachineGun, Action::HelicopterVulcan, Action::LightMachineGun, Action::MachineGun, Action::MarksmanRifle, Action::Shotgun, Action::SniperRifle, Action::TankMachineGun)) {
    gun(c.is(Action::AntiMaterielRifle, Action::MarksmanRifle, Action::Shotgun, Action::SniperRifle) ? 1 : 8, c.is(Action::AntiMaterielRifle, Action::SniperRifle) ? 1.5f : 0.9f);
    if (c.is(Action::TankMachineGun)) in.rig = Rig::Tank;
    if (c.is(Action::HelicopterVulcan)) in.rig = Rig::Helicopter;
    if (c.is(Action::FighterMachineGun)) in.rig = Rig::Fighter;
    if (c.is(Action::AntiAircraftGun)) in.rig = Rig::Cannon;
  } else if (c.among(kBalls)) {
    in.shape = Shape::Ball; in.colour = 0xFFFFFFFF; in.size = 1.2f;
    // Lobbed high, thrown up, rolled under or pitched straight: each its own curve.
    in.arc = c.is(Action::KickballUpSky) ? 220.f : c.is(Action::KickballForwardSky) ? 100.f : c.is(Action::PitchingUp) ? 140.f : c.is(Action::PitchingUnder) ? -40.f : c.is(Action::BallThrowFast) ? 0.f : 20.f;
    in.kicked = c.is(Action::Kickball, Action::KickballForwardSky, Action::KickballUpSky);
    if (c.is(Action::BallThrowTornado)) { in.kind = FxKind::Tornado; in.colour = 0xFF8090A0; }
  } else if (c.is(Action::BuggyRam)) {
    in.melee = true; in.rig = Rig::Buggy;
  } else if (c.is(Action::AntiAirBeam, Action::BigBullets, Action::Bullets, Action::CaughtInBeam, Action::EnergyRelease, Action::GroundBeam, Action::KiBlastBarrier, Action::KiBlastCounter, Action::KiBlastDeflect, Action::KiBlastJump, Action::SphericalBullets)) {
    in.kind = c.is(Action::CaughtInBeam, Action::EnergyRelease, Action::KiBlastBarrier, Action::KiBlastCounter, Action::KiBlastDeflect, Action::KiBlastJump, Action::AntiAirBeam, Action::GroundBeam) ? FxKind::Beam : FxKind::Shot;
    in.count = c.is(Action::Bullets, Action::KiBlastBarrier, Action::KiBlastCounter, Action::KiBlastDeflect, Action::KiBlastJump) ? 6 : 1;
    in.size = c.is(Action::BigBullets) ? 2.2f : c.is(Action::CaughtInBeam, Action::EnergyRelease, Action::KiBlastBarrier, Action::KiBlastCounter, Action::KiBlastDeflect, Action::KiBlastJump) ? (c.strength == 1 ? 0.7f : c.strength == 3 ? 1.3f : 1.0f) : 1.0f;
  }
  return in;
}

enum class Answer { Hit, Defend, Avoid, Damage };

// The attacker on the right: runs in for a blow, or aims and fires.
void attacker_moves(Plan& p, const Incoming& in, Answer kind) {
  if (in.melee) {
    // A buggy runs the figure over; its driver does not step in.
    if (in.rig == Rig::Buggy) {
      hold(p.target);
      return;
    }
    float d = reach(p);
    Pose hit = in.prop == Prop::None ? with(punch_pose(1), {{X, d}}) : with(punch_pose(1), {{X, d}, {ShA, 75}, {Lean, 24}});
    Pose run = with(stance(), {{X, d * 0.6f}, {Lean, 30}, {ShA, in.prop == Prop::None ? -40.f : 170.f}, {ElA, 20}});
    if (in.kick) hit = with(kick_pose(1), {{X, d - 30}});
    if (in.ram) {
      run = with(stance(), {{X, d * 0.6f}, {Lean, 55}, {ShA, -30}, {ElA, 20}, {ShB, -50}, {ElB, 20}, {HpA, 60}, {KnA, 40}, {HpB, -40}, {KnB, 60}});
      hit = with(run, {{X, d + 20}, {Lean, 62}});
    }
    p.target.at(0, stance()).at(in.lands - 0.3f, with(stance(), {{X, 20}})).at(in.lands - 0.1f, run).at(in.lands, hit, Ease::Linear);
    if (in.blows > 1) p.target.at(in.lands + 0.06f, with(run, {{X, d - 40}})).at(in.lands + 0.12f, hit, Ease::Linear);
    p.target.at(in.lands + 0.15f, hit).at(0.85f, walk(d * 0.2f, 1)).at(1, stance());
  } else if (in.kind != FxKind::Spark || kind != Answer::Damage) {
    Pose a = aim();
    if (in.prop == Prop::None) a = in.kind == FxKind::Bolt ? cast_up() : cast_forward();
    if (in.shape == Shape::Ball) a = in.kicked ? kick_pose(1) : punch_pose(in.arc > 100 ? 2 : in.arc < 0 ? 0 : 1);
    if (in.stretch) a = punch_pose(1);
    p.target.at(0, stance()).at(in.lands - 0.33f, a).at(in.lands + 0.1f, a).at(0.8f, stance()).at(1, stance());
  }
}

// The attack itself travels from the right figure to the left one.
void attack_fx(Plan& p, const Incoming& in, Answer kind) {
  const float t0 = in.lands - 0.27f;
  Fx f = fx(in.kind, t0, in.lands, Anchor::TargetHand, Anchor::ActorChest, in.colour, in.size, in.count, in.shape, in.arc);
  if (in.kind == FxKind::Bolt) f.from = Anchor::Sky, f.to = Anchor::ActorHead, f.t0 = in.lands - 0.15f, f.t1 = in.lands + 0.1f;
  if (in.kind == FxKind::Wave) f.from = Anchor::TargetFeet, f.to = Anchor::ActorFeet;
  if (in.kind == FxKind::Beam) f.t1 = in.lands + 0.25f;
  if (in.stretch) f.t1 = in.lands + 0.06f;  // the arm snaps back once it lands
  if (in.kind == FxKind::Flame) f.t1 = in.lands + 0.25f;
  // A guarded attack stops at the guard, in front of the body.
  if (kind == Answer::Defend && in.kind != FxKind::Bolt) f.to = Anchor::ActorGuard;
  if (!in.melee && in.kind != FxKind::Spark) {
    if (kind == Answer::Avoid && (in.kind == FxKind::Shot || in.kind == FxKind::Tornado)) {
      // Misses: carries on past the dodging figure.
      f.t1 = in.lands + 0.17f;
      f.to = Anchor::Ahead;
    }
    p.fx.push_back(f);
  }
  if (in.ram) p.fx.push_back(fx(FxKind::Aura, 0.15f, in.lands + 0.05f, Anchor::TargetChest, Anchor::TargetChest, 0xFF40A0FF, 0.8f));
  if (in.rig == Rig::Buggy && in.melee) {
    p.fx.push_back(fx(FxKind::Speed, in.lands - 0.25f, in.lands, Anchor::TargetChest, Anchor::TargetChest, 0xFF909090));
  }
}

// How a hit lands for each attack: when, how many rounds strike and how far apart, and where.
// A pistol fires once, a machine gun rattles off a burst, a shotgun sprays the body, a sniper
// round strikes the head late; each grenade and ball comes down at its own moment.
struct Volley {
  float lands = 0.45f;
  int rounds = 1;
  float gap = 0.08f;
  bool spread = false, head = false;
};

Volley volley_for(const Ctx& c, const Incoming& in) {
  Volley v;
  v.lands = in.lands;
  if (c.is(Action::Handgun)) v.lands = 0.34f;
  else if (c.is(Action::Shotgun)) v.lands = 0.4f, v.spread = true;
  else if (c.is(Action::MarksmanRifle)) v.lands = 0.42f, v.rounds = 2, v.gap = 0.22f;
  else if (c.is(Action::AntiMaterielRifle)) v.lands = 0.62f, v.head = false;
  else if (c.is(Action::SniperRifle)) v.lands = 0.56f, v.head = true;
  else if (c.is(Action::GatlingGun)) v.lands = 0.3f, v.rounds = 6, v.gap = 0.05f;
  else if (c.is(Action::HeavyMachineGun)) v.lands = 0.38f, v.rounds = 4, v.gap = 0.1f;
  else if (c.is(Action::LightMachineGun)) v.lands = 0.5f, v.rounds = 3, v.gap = 0.07f;
  else if (c.is(Action::AssaultRifle)) v.lands = 0.28f, v.rounds = 3, v.gap = 0.12f;
  else if (c.is(Action::FighterMachineGun, Action::MachineGun)) v.lands = 0.46f, v.rounds = 5, v.gap = 0.08f;
  else if (c.is(Action::AutomaticGrenadeM19)) v.lands = 0.36f, v.rounds = 3, v.gap = 0.14f;
  else if (c.is(Action::GrenadeLauncherM79)) v.lands = 0.5f;
  else if (c.is(Action::GrenadeLauncherM320)) v.lands = 0.58f;
  else if (c.is(Action::GrenadeLauncher)) v.lands = 0.38f;
  else if (c.is(Action::Bazooka)) v.lands = 0.52f;
  else if (c.is(Action::MissilePod)) v.lands = 0.32f, v.rounds = 4, v.gap = 0.09f;
  else if (c.is(Action::LongRangeCannon)) v.lands = 0.47f;
  else if (c.is(Action::Flashbang)) v.lands = 0.4f;
  else if (c.is(Action::SmokeGrenade)) v.lands = 0.54f;
  else if (c.is(Action::HelicopterGuidedMissile, Action::TankGuidedBullet)) v.lands = 0.6f;
  else if (c.is(Action::FighterGroundMissile)) v.lands = 0.38f;
  else if (c.is(Action::Mortar)) v.lands = 0.6f;
  else if (c.is(Action::FieldGun)) v.lands = 0.36f;
  else if (c.is(Action::BigBullets)) v.lands = 0.58f;
  else if (c.is(Action::SphericalBullets)) v.lands = 0.52f;
  else if (c.is(Action::Bullets)) v.lands = 0.36f, v.rounds = 4, v.gap = 0.09f;
  else if (c.is(Action::BallThrowWarp)) v.lands = 0.3f;
  else if (c.is(Action::BallThrowFast)) v.lands = 0.36f;
  else if (c.is(Action::KickballUpSky)) v.lands = 0.6f;
  else if (c.is(Action::KickballForwardSky)) v.lands = 0.52f;
  else if (c.is(Action::PitchingUnder, Action::ThunderMagic)) v.lands = 0.5f;
  else if (c.is(Action::BallThrowTornado)) v.lands = 0.4f;
  else if (c.is(Action::PitchingUp)) v.lands = 0.57f;
  else if (c.is(Action::Kickball)) v.lands = 0.36f;
  else if (c.is(Action::BlackMagic)) v.lands = 0.56f;
  else if (c.is(Action::FireMagic)) v.lands = 0.38f;
  else if (c.is(Action::GroundBeam, Action::StretchingPunchGround)) v.lands = 0.54f;
  else if (c.is(Action::StretchingPunchReflection)) v.lands = 0.36f, v.rounds = 2, v.gap = 0.2f;
  return v;
}

// The rest of a volley after the first mark: the later rounds of a burst, the pellets of a
// shotgun, a round through the head, a flash or a cloud where a grenade goes off.
void hit_marks(Plan& p, const Ctx& c, const Incoming& in) {
  const Volley v = volley_for(c, in);
  const float tc = in.lands;
  for (int i = 1; i < v.rounds; ++i) p.fx.push_back(spark(tc + v.gap * float(i), i % 2 ? Anchor::ActorHead : Anchor::ActorChest, 0.9f));
  if (v.rounds > 1)
    for (Fx& f : p.fx)
      if (f.kind == FxKind::Shot && f.t1 <= tc + 1e-4f) f.t1 = tc + v.gap * float(v.rounds - 1);
  if (v.spread) {
    p.fx.push_back(spark(tc, Anchor::ActorHead, 0.8f));
    p.fx.push_back(spark(tc + 0.02f, Anchor::ActorFeet, 0.8f));
  }
  if (v.head) p.fx.push_back(spark(tc, Anchor::ActorHead, 1.6f, 0xFFFF4020));
  if (c.is(Action::AntiMaterielRifle)) p.fx.push_back(fx(FxKind::Blast, tc, tc + 0.2f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFD060, 0.8f));
  if (c.is(Action::Flashbang)) p.fx.push_back(fx(FxKind::Blast, tc, tc + 0.35f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFFFFFF, 2.0f));
  if (c.is(Action::SmokeGrenade)) p.fx.push_back(fx(FxKind::Smoke, tc, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFFA0A0A0, 1.6f));
  if (c.is(Action::FighterGroundMissile, Action::GroundBeam, Action::StretchingPunchGround)) p.fx.push_back(fx(FxKind::Dust, tc, tc + 0.3f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.2f));
}

void take_hit(Plan& p, const Ctx& c, const Incoming& in, Answer kind) {
  const float tc = in.lands;
  int s = c.strength + (in.size > 1.4f ? 1 : 0);
  bool big = s >= 3 || in.shape == Shape::Missile || in.shape == Shape::Grenade || in.kind == FxKind::Beam;
  react(p.actor, tc, s, big);
  if (in.shape == Shape::Missile || in.shape == Shape::Grenade) {
    p.fx.push_back(fx(FxKind::Blast, tc, tc + 0.25f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFF9000, 1.0f));
  } else if (in.kind == FxKind::Bolt) {
    p.fx.push_back(spark(0.5f, Anchor::ActorHead, 1.4f, 0xFFFFE020));
  } else if (in.melee && in.prop == Prop::Sword) {
    p.fx.push_back(fx(FxKind::Slash, tc, tc + 0.18f, Anchor::ActorChest, Anchor::ActorChest, 0xFF4090FF, 1.2f));
  } else {
    // Elements strike in their own colour: water splashes blue, dark magic bursts purple.
    std::uint32_t col = in.kind == FxKind::Shot && in.shape == Shape::Orb ? 0xFF80D0FF : 0xFFFFB000;
    if (in.kind == FxKind::Wave || in.colour == 0xFF6020A0) col = in.colour;
    p.fx.push_back(spark(tc, Anchor::ActorChest, 1.3f, col));
  }
  if (kind == Answer::Hit) hit_marks(p, c, in);
  if (in.kind == FxKind::Flame || in.colour == 0xFFFF6010)
    p.fx.push_back(fx(FxKind::Smoke, tc + 0.1f, 0.9f, Anchor::ActorHead, Anchor::ActorHead, 0xFF808080, 0.6f));
  if (kind == Answer::Damage) p.fx.push_back(fx(FxKind::Sweat, 0.55f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
}

// How one defence meets its attack: the stance it takes, what stands in front of it, and how far
// the attack drives it back. Small, medium and large answers differ in all of them.
struct Block {
  Pose g = guard();
  FxKind wall = FxKind::Shield;
  std::uint32_t colour = 0xFF909090;
  float slide = -55, spark = 1.1f;
  int sparks = 1;       // repeated hits from a gun
  bool dust = false, blast = false;
};

Pose parry() { return with(stance(), {{Lean, 2}, {ShA, 100}, {ElA, 40}, {ShB, 20}, {ElB, 90}, {HpA, 20}, {KnA, 10}, {HpB, -16}, {KnB, 10}}); }
Pose brace() {
  return with(guard(), {{Lean, 18}, {Y, -40}, {HpA, 80}, {KnA, 110}, {HpB, -50}, {KnB, 40}, {ShA, 80}, {ElA, 100}});
}
Pose high_guard() { return with(stance(), {{Lean, -6}, {ShA, 150}, {ElA, 80}, {ShB, 140}, {ElB, 90}, {HpA, 30}, {KnA, 30}, {HpB, -30}, {KnB, 20}}); }
Pose palms() { return with(cast_forward(), {{X, 0}, {Lean, 4}, {HpA, 40}, {KnA, 30}, {HpB, -40}, {KnB, 10}}); }

Block block_for(const Ctx& c, const Incoming& in) {
  Block b;
  const int s = c.strength;
  if (in.kind == FxKind::Beam || in.colour == 0xFF40B0FF) b.colour = 0xFF40B0FF;
  // The size of the attack: a flick of the forearm, a firm guard, or braced low and driven far.
  if (s == 1) b.g = parry(), b.slide = -10, b.spark = 0.7f;
  // The big one is met stepping into it, so the stage still holds the long slide back.
  if (s == 3) b.g = with(brace(), {{X, 90}}), b.slide = -150, b.spark = 1.8f, b.dust = true;
  if (c.is(Action::Hammer, Action::Sword, Action::ThunderMagic)) b.g = high_guard();
  if (c.is(Action::Hammer)) b.g = with(high_guard(), {{Y, -45}, {HpA, 85}, {KnA, 110}, {HpB, -50}, {KnB, 60}}), b.dust = true, b.slide = -20;
  if (c.is(Action::BlackMagic, Action::MissilePod, Action::WaterMagic, Action::KiBlastBarrier)) b.g = palms(), b.wall = FxKind::Barrier, b.colour = in.colour;
  // A wave is met low, knees bent against the water.
  if (c.is(Action::WaterMagic)) b.g = with(palms(), {{Y, -50}, {HpA, 80}, {KnA, 110}, {HpB, -50}, {KnB, 60}}), b.slide = -90;
  if (c.is(Action::GatlingGun)) b.g = with(brace(), {{Y, -20}}), b.slide = -100;
  if (c.is(Action::MissilePod)) b.blast = true, b.colour = 0xFF40B0FF;
  if (c.is(Action::Bullets, Action::GatlingGun, Action::KiBlastBarrier, Action::MachineGun)) b.sparks = c.is(Action::GatlingGun) ? 6 : 3;
  if (c.is(Action::Bazooka, Action::BigBullets, Action::LongRangeCannon)) b.blast = true;
  if (c.is(Action::LongRangeCannon)) b.g = with(brace(), {{X, 100}}), b.slide = -170, b.dust = true;
  if (c.is(Action::FireMagic)) b.g = with(guard(), {{Lean, 24}, {ShA, 120}, {ElA, 60}, {HpA, 60}, {KnA, 70}}), b.colour = 0xFFFF8040;
  if (c.is(Action::Handgun)) b.g = parry(), b.slide = -6, b.spark = 0.6f;
  if (c.is(Action::PlainDefense)) b.sparks = 2, b.slide = -30;
  if (c.is(Action::MachineGun)) b.slide = -90;
  if (c.is(Action::Bullets)) b.g = high_guard(), b.slide = -60;
  if (c.is(Action::SphericalBullets)) b.g = with(brace(), {{X, 40}}), b.blast = true, b.slide = -80;
  if (c.is(Action::KiBlastBarrier)) b.g = with(stance(), {{ShA, 130}, {ElA, 0}, {ShB, -30}, {ElB, 40}, {Lean, -6}}), b.sparks = 3;
  if (c.is(Action::RubbleBeam)) b.g = crouch(), b.wall = FxKind::Barrier, b.colour = 0xFFB0A080, b.dust = true, b.slide = 0;
  return b;
}

void defend(Plan& p, const Ctx& c, const Incoming& in) {
  const float tc = in.lands;
  const Block b = block_for(c, in);
  const Pose g = b.g;
  Pose pushed = with(g, {{X, g[X] + b.slide}});
  const float gap = b.sparks == 2 ? 0.12f : 0.06f;
  p.actor.at(0, stance()).at(tc - 0.2f, g).at(tc, g);
  if (b.sparks > 2) {
    // Driven back a step by every round that strikes.
    for (int i = 1; i < b.sparks; ++i) p.actor.at(tc + gap * float(i), with(g, {{X, g[X] + b.slide * float(i) / float(b.sparks - 1)}, {Lean, g[Lean] - 6.f * float(i % 2)}}));
  } else {
    p.actor.at(tc + 0.05f + 0.05f * float(c.strength), pushed);
  }
  p.actor.at(0.8f, with(g, {{X, g[X] + b.slide * 0.5f}})).at(1, stance());
  const float hold = 0.15f + 0.08f * float(c.strength);
  const float last_hit = tc + gap * float(b.sparks - 1);
  p.fx.push_back(fx(b.wall, tc - 0.1f, std::max(tc + hold, last_hit + 0.15f), Anchor::ActorChest, Anchor::ActorChest, b.colour, 1.0f));
  for (int i = 0; i < b.sparks; ++i) {
    Fx sp = spark(tc + gap * float(i), Anchor::ActorGuard, b.spark);
    // A wall takes the hit on its face; lightning strikes the top of the guard.
    if (b.wall == FxKind::Barrier) sp.to = Anchor::Spot, sp.at = {p.actor_x0 + 192, kGroundY - 215 - 30.f * float(i)};
    if (c.is(Action::ThunderMagic)) sp.to = Anchor::Spot, sp.at = {p.actor_x0, kGroundY - 215 - 40 - 210};
    p.fx.push_back(sp);
  }
  // A burst keeps coming until its last round has struck.
  for (Fx& f : p.fx)
    if ((f.kind == FxKind::Shot || f.kind == FxKind::Beam) && (f.from == Anchor::TargetHand || f.from == Anchor::Muzzle)) f.t1 = std::max(f.t1, last_hit);
  for (Fx& f : p.fx)
    if (f.kind == FxKind::Bolt || (b.wall == FxKind::Barrier && (f.from == Anchor::TargetHand || f.from == Anchor::Muzzle))) {
      f.to = Anchor::Spot;
      f.at = f.kind == FxKind::Bolt ? Vec2{p.actor_x0, kGroundY - 465} : Vec2{p.actor_x0 + 192, kGroundY - 215};
    }
  if (b.blast) p.fx.push_back(fx(FxKind::Blast, tc, tc + 0.25f, Anchor::ActorGuard, Anchor::ActorGuard, 0xFFFF9000, 0.9f));
  if (b.dust) p.fx.push_back(fx(FxKind::Dust, tc, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
}

// A ki bullet swatted away: it bounces off the back of the hand and flies up out of the picture.
void deflect(Plan& p, const Incoming& in) {
  const float tc = in.lands;
  Pose low = with(stance(), {{ShA, 30}, {ElA, 60}, {Lean, -4}});
  Pose swat = with(stance(), {{ShA, 150}, {ElA, 10}, {Lean, 8}, {X, 10}});
  p.actor.at(0, stance()).at(tc - 0.08f, low).at(tc + 0.04f, swat).at(tc + 0.25f, swat).at(1, stance());
  p.fx.push_back(spark(tc, Anchor::ActorHand, 1.0f, 0xFF80D0FF));
  p.fx.push_back(fx(FxKind::Shot, tc, tc + 0.2f, Anchor::ActorHand, Anchor::Sky, in.colour, in.size));
}

// Own ki bullet fired to meet the incoming one: both burst in the middle of the stage.
void counter_shot(Plan& p, Incoming& in) {
  const float tc = in.lands;
  const Vec2 mid{0.5f * (p.actor_x0 + p.target_x0), kGroundY - 260};
  p.actor.at(0, stance()).at(tc - 0.25f, cast_forward()).at(tc + 0.15f, cast_forward()).at(1, stance());
  for (Fx& f : p.fx)
    if (f.kind == FxKind::Shot) f.to = Anchor::Spot, f.at = mid;
  Fx mine = fx(FxKind::Shot, tc - 0.22f, tc, Anchor::ActorHand, Anchor::Spot, 0xFFFFE060, 1.0f);
  mine.at = mid;
  p.fx.push_back(mine);
  Fx boom = fx(FxKind::Blast, tc, tc + 0.3f, Anchor::Spot, Anchor::Spot, 0xFFFFC040, 1.4f);
  boom.at = mid;
  p.fx.push_back(boom);
}

// Each avoid shows its own miss.
enum class Miss { Side, Duck, Jump, HighJump, Hops, WallJump, Backstep, Roll, Teleport, Weave, Prone, Flip, Lean, Leap, Hide, BackJump, Slide, Limbo };

Miss miss_for(const Ctx& c, const Incoming& in) {
  const int s = c.strength;
  if (c.is(Action::KiBlastJump)) return Miss::HighJump;
  if (c.is(Action::WallJump)) return Miss::WallJump;
  if (c.is(Action::Hops)) return Miss::Hops;
  if (c.is(Action::JumpOver)) return Miss::Jump;
  if (c.is(Action::HideHole)) return Miss::Hide;
  if (c.is(Action::PlainAvoid)) return Miss::Backstep;
  if (c.is(Action::EnergyRelease)) return s == 1 ? Miss::Limbo : s == 2 ? Miss::Slide : Miss::Roll;
  if (c.is(Action::Rush)) return s == 1 ? Miss::Side : s == 2 ? Miss::Leap : Miss::Roll;
  if (c.is(Action::Ramming)) return s == 1 ? Miss::Duck : s == 2 ? Miss::Jump : Miss::Flip;
  if (c.is(Action::GatlingGun)) return Miss::Weave;
  if (c.is(Action::MissilePod)) return Miss::Flip;
  if (c.is(Action::LongRangeCannon)) return Miss::Prone;
  if (c.is(Action::Handgun)) return Miss::Lean;
  if (c.is(Action::Bazooka)) return Miss::HighJump;
  if (c.is(Action::MachineGun)) return Miss::Roll;
  if (c.is(Action::Sword)) return Miss::Backstep;
  if (c.is(Action::BlackMagic)) return Miss::Teleport;
  if (c.is(Action::FireMagic)) return Miss::Duck;
  if (c.is(Action::ThunderMagic)) return Miss::Backstep;
  if (c.is(Action::WaterMagic)) return Miss::BackJump;
  if (c.is(Action::Hammer)) return Miss::Roll;
  if (c.is(Action::Bow)) return Miss::Duck;
  if (c.is(Action::SphericalBullets)) return Miss::Leap;
  if (c.is(Action::BigBullets)) return Miss::Prone;
  if (c.is(Action::Bullets)) return Miss::Weave;
  (void)in;
  return Miss::Side;
}

void avoid(Plan& p, const Ctx& c, const Incoming& in) {
  const float tc = in.lands;
  const Miss m = miss_for(c, in);
  Track& a = p.actor;
  a.at(0, stance());
  const Pose side = with(relaxed(), {{X, -90}, {Lean, -30}, {ShA, 60}, {ElA, 60}, {ShB, -60}, {ElB, 30}, {HpA, 40}, {KnA, 20}, {HpB, -30}, {KnB, 30}});
  switch (m) {
    case Miss::Side: a.at(tc - 0.1f, side).at(tc + 0.15f, side).at(0.85f, walk(-50, 1)); break;
    case Miss::Limbo: {  // bent far back under it
      const Pose under = with(relaxed(), {{X, -30}, {Y, -30}, {Lean, -58}, {ShA, -70}, {ElA, 20}, {ShB, -90}, {HpA, 75}, {KnA, 95}, {HpB, 45}, {KnB, 105}});
      a.at(tc - 0.1f, under).at(tc + 0.12f, under).at(0.8f, walk(-20, 1)); break;
    }
    case Miss::Lean:  // just the head slips aside, the feet stay
      a.at(tc - 0.05f, with(stance(), {{Lean, -34}, {X, -20}, {ShA, 20}, {ShB, -20}})).at(tc + 0.1f, with(stance(), {{Lean, -34}, {X, -20}, {ShA, 20}, {ShB, -20}})); break;
    case Miss::Duck:
      a.at(tc - 0.08f, with(crouch(), {{Y, -60}, {Lean, 40}})).at(tc + 0.15f, with(crouch(), {{Y, -60}, {Lean, 40}})).at(0.8f, crouch()); break;
    case Miss::Jump: a.at(tc - 0.2f, crouch()).at(tc, tuck(200)).at(tc + 0.18f, with(tuck(60), {{X, -20}})).at(0.8f, crouch()); break;
    case Miss::HighJump: {
      const Pose up = with(relaxed(), {{Y, 280}, {ShA, 170}, {ShB, 160}, {HpA, 20}, {KnA, 60}, {HpB, -10}, {KnB, 70}});
      a.at(tc - 0.18f, crouch()).at(tc, up).at(tc + 0.1f, up).at(tc + 0.25f, crouch()); break;
    }
    case Miss::Hops:
      for (int i = 0; i < 3; ++i) a.at(0.15f + 0.2f * float(i), with(tuck(110), {{X, -40.f * float(i)}})).at(0.25f + 0.2f * float(i), with(stance(), {{X, -40.f * float(i) - 20}}));
      break;
    case Miss::WallJump: {  // a foot up the wall in front, then off it high over the attack
      p.rig = Rig::Wall;
      const Pose step = with(stance(), {{Y, 110}, {X, -30}, {Lean, -10}, {HpA, 80}, {KnA, 70}, {HpB, -20}, {KnB, 40}, {ShA, 140}, {ShB, 120}});
      a.at(tc - 0.22f, crouch()).at(tc - 0.12f, step).at(tc - 0.02f, with(tuck(290), {{X, -90}})).at(tc + 0.12f, with(tuck(240), {{X, -130}}))
          .at(tc + 0.25f, with(crouch(), {{X, -140}})).at(0.85f, walk(-60, 1));
      break;
    }
    case Miss::Backstep:
      a.at(tc - 0.05f, with(walk(-160, 0), {{Lean, -12}})).at(tc + 0.2f, with(stance(), {{X, -170}})).at(0.85f, walk(-60, 1)); break;
    case Miss::Roll:
      a.at(tc - 0.12f, crouch()).at(tc, with(tuck(20), {{X, -110}, {Rot, -180}})).at(tc + 0.12f, with(tuck(0), {{X, -220}, {Rot, -355}}))
          .at(tc + 0.121f, with(crouch(), {{X, -220}}), Ease::Hold).at(0.85f, walk(-90, 1)); break;
    case Miss::Flip:
      a.at(tc - 0.12f, crouch()).at(tc, with(tuck(220), {{X, -80}, {Rot, -180}})).at(tc + 0.14f, with(tuck(40), {{X, -160}, {Rot, -355}}))
          .at(tc + 0.141f, with(crouch(), {{X, -160}}), Ease::Hold).at(0.85f, walk(-60, 1)); break;
    case Miss::Teleport:  // gone in a flash, back a step behind
      a.at(tc - 0.1f, stance()).at(tc - 0.05f, with(stance(), {{Alpha, 0}})).at(tc + 0.15f, with(stance(), {{Alpha, 0}, {X, -200}}))
          .at(tc + 0.22f, with(stance(), {{X, -200}})).at(0.85f, walk(-80, 1));
      p.fx.push_back(fx(FxKind::Sparkles, tc - 0.1f, tc + 0.05f, Anchor::ActorChest, Anchor::ActorChest, 0xFFC080FF));
      p.fx.push_back(fx(FxKind::Sparkles, tc + 0.12f, tc + 0.3f, Anchor::ActorChest, Anchor::ActorChest, 0xFFC080FF));
      break;
    case Miss::Weave:
      for (int i = 0; i < 4; ++i)
        a.at(0.25f + 0.12f * float(i), with(stance(), {{X, -30.f * float(i)}, {Lean, i % 2 ? 26.f : -14.f}, {HpA, 40}, {KnA, 50}}));
      break;
    case Miss::Prone:
      a.at(tc - 0.1f, with(lying_back(), {{Rot, 86}, {X, -40}})).at(tc + 0.2f, with(lying_back(), {{Rot, 86}, {X, -40}})).at(0.8f, crouch()); break;
    case Miss::BackJump:  // far back and up, out of the wave's way
      a.at(tc - 0.2f, crouch()).at(tc, with(tuck(170), {{X, -170}, {Lean, -10}})).at(tc + 0.15f, with(crouch(), {{X, -200}})).at(0.85f, walk(-80, 1)); break;
    case Miss::Slide: {  // under the blast feet first, leaning back
      const Pose low = with(relaxed(), {{Rot, -62}, {X, 70}, {ShA, 130}, {ElA, 20}, {ShB, -40}, {HpA, 60}, {KnA, 10}, {HpB, 20}, {KnB, 60}});
      a.at(tc - 0.12f, crouch()).at(tc, low).at(tc + 0.14f, with(low, {{X, 130}})).at(tc + 0.141f, with(crouch(), {{X, 120}}), Ease::Hold).at(0.85f, walk(40, 1)); break;
    }
    case Miss::Leap:  // over the attacker's head
      a.at(tc - 0.15f, crouch()).at(tc, with(tuck(240), {{X, 120}})).at(tc + 0.15f, with(crouch(), {{X, 60}})); break;
    case Miss::Hide: {  // drops into a hole while the blast goes off over it, then climbs out
      p.rig = Rig::Hole;
      p.clip_ground = true;
      a.at(tc - 0.25f, walk(60, 1)).at(tc - 0.12f, with(crouch(), {{X, 100}})).at(tc, with(tuck(-300), {{X, 100}})).at(tc + 0.22f, with(tuck(-300), {{X, 100}}))
          .at(tc + 0.36f, with(tuck(160), {{X, 100}})).at(tc + 0.46f, with(crouch(), {{X, 40}}));
      Fx boom = fx(FxKind::Blast, tc, tc + 0.3f, Anchor::Spot, Anchor::Spot, 0xFFFF9000, 1.3f);
      boom.at = {p.actor_x0 + 100, kGroundY - 90};
      p.fx.push_back(boom);
      break;
    }
  }
  a.at(1, stance());
  // The attack flies through where the figure was, over a ducking one and under a jumping one.
  const bool over = m == Miss::Duck || m == Miss::Prone || m == Miss::Slide || m == Miss::Roll || m == Miss::Hide || m == Miss::Limbo || m == Miss::Side;
  const bool under = m == Miss::Jump || m == Miss::HighJump || m == Miss::Hops || m == Miss::Leap || m == Miss::Flip || m == Miss::BackJump;
  const float pass_y = kGroundY - (m == Miss::Lean ? 350.f : m == Miss::WallJump ? 228.f : over ? (m == Miss::Side || m == Miss::Slide ? 340.f : 300.f) : under ? (m == Miss::Hops ? 60.f : 100.f) : 215.f);
  for (Fx& f : p.fx) {
    if (f.from != Anchor::TargetHand && f.from != Anchor::Muzzle) continue;
    if (f.kind == FxKind::Shot || f.kind == FxKind::Beam || f.kind == FxKind::Flame || f.kind == FxKind::Tornado) {
      // A ray fills its line at once, so it comes only when the dodge is under way.
      if (f.kind == FxKind::Beam || f.kind == FxKind::Flame) f.t0 = std::max(f.t0, tc - 0.06f);
      f.to = Anchor::Spot;
      f.at = {p.actor_x0 - 500, pass_y};
    }
  }
  for (Fx& f : p.fx)
    if (f.kind == FxKind::Bolt) f.to = Anchor::Spot, f.at = {p.actor_x0, kGroundY - 40};
  if (m == Miss::Side || m == Miss::Backstep || m == Miss::Lean)
    p.fx.push_back(fx(FxKind::Speed, tc - 0.15f, tc + 0.05f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
}

// Damage rows: the blow lands and the figure shows how much it took.
int damage_size(const Ctx& c) {
  if (c.is(Action::DamageHeavy, Action::HeavyDamage)) return 3;
  if (c.is(Action::DamageMedium)) return 2;
  return c.is(Action::CaughtInBeam, Action::EnergyRelease) ? c.strength : 1;
}

void damage(Plan& p, const Ctx& c, Incoming& in) {
  const float tc = in.lands;
  const int s = damage_size(c);
  if (c.is(Action::WallSplat)) {
    // Thrown flat against the wall behind, stuck there, then sliding down it.
    const Pose flat = with(relaxed(), {{X, -230}, {Y, 60}, {Lean, -8}, {ShA, -120}, {ElA, 10}, {ShB, 130}, {ElB, 10}, {HpA, 20}, {HpB, -20}});
    p.actor.at(0, stance()).at(tc, stance()).at(tc + 0.08f, flat).at(tc + 0.25f, flat).at(tc + 0.35f, with(crouch(), {{X, -230}})).at(0.85f, walk(-80, 1)).at(1, stance());
    p.fx.push_back(spark(tc, Anchor::ActorChest, 1.3f));
    p.fx.push_back(fx(FxKind::Dust, tc + 0.08f, tc + 0.35f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0A080, 1.2f));
  } else if (c.is(Action::CaughtInBeam)) {
    // Caught in the beam: held shaking in it, driven slowly back.
    Fx beam = fx(FxKind::Beam, 0.15f, 0.7f, Anchor::TargetHand, Anchor::ActorChest, 0xFF40B0FF, 1.6f);
    p.fx.push_back(beam);
    p.actor.at(0, stance()).at(0.2f, stance());
    for (int i = 0; i < 4; ++i) p.actor.at(0.28f + 0.1f * float(i), with(hurt(2), {{X, -30.f * float(i + 1)}, {Lean, i % 2 ? -30.f : -14.f}, {ShA, 150}, {ShB, 160}}));
    p.actor.at(0.85f, walk(-60, 1)).at(1, stance());
    p.fx.push_back(fx(FxKind::Aura, 0.25f, 0.7f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40B0FF, 1.2f));
  } else if (s == 1 && !c.is(Action::EnergyRelease)) {
    // A blow to the stomach: doubled over, clutching it, then straightening up.
    const Pose fold = with(stance(), {{X, -20}, {Lean, 42}, {ShA, 20}, {ElA, 120}, {ShB, 10}, {ElB, 120}, {HpA, 40}, {KnA, 50}, {HpB, -10}, {KnB, 40}});
    p.actor.at(0, stance()).at(tc, stance()).at(tc + 0.06f, fold).at(tc + 0.3f, with(fold, {{X, -30}, {Lean, 34}})).at(0.85f, with(stance(), {{X, -15}})).at(1, stance());
    p.fx.push_back(spark(tc, Anchor::ActorChest, 1.0f));
  } else {
    react(p.actor, tc, s, s >= 3);
    p.fx.push_back(spark(tc, Anchor::ActorChest, 0.6f + 0.45f * float(s), in.kind == FxKind::Beam ? 0xFF80D0FF : 0xFFFFB000));
    if (s >= 2) p.fx.push_back(spark(tc + 0.1f, Anchor::ActorHead, 0.5f * float(s)));
    // A ki blast bursts on the body; the biggest leaves the figure smoking.
    if (c.is(Action::EnergyRelease) && s >= 2) p.fx.push_back(fx(FxKind::Blast, tc, tc + 0.2f + 0.1f * float(s - 2), Anchor::ActorChest, Anchor::ActorChest, 0xFF80D0FF, 0.6f + 0.3f * float(s - 2)));
    if (c.is(Action::EnergyRelease) && s == 2) p.fx.push_back(fx(FxKind::Aura, tc, tc + 0.35f, Anchor::ActorChest, Anchor::ActorChest, 0xFF80D0FF, 1.0f));
    if (c.is(Action::EnergyRelease) && s >= 3) p.fx.push_back(fx(FxKind::Smoke, tc + 0.15f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF808080, 0.9f));
  }
  p.fx.push_back(fx(FxKind::Sweat, 0.55f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
}

void answer_template(Plan& p, const Ctx& c, Answer kind) {
  Incoming in = incoming_for(c);
  // Plain damage and a bare defence answer a fist; the energy ones a ki blast.
  if (kind == Answer::Damage && !c.is(Action::CaughtInBeam, Action::EnergyRelease)) in.kind = FxKind::Spark, in.melee = true;
  // Plain damage is a kick to the stomach.
  if (kind == Answer::Damage && damage_size(c) == 1 && !c.is(Action::EnergyRelease)) in.kick = true;
  if (kind == Answer::Defend && c.is(Action::PlainDefense)) in.melee = true, in.kind = FxKind::Spark, in.blows = 2, in.lands = 0.38f;
  // Defences and dodges meet each attack at its own moment (hit clips keep theirs).
  const bool answer = kind != Answer::Hit;
  if (answer && c.is(Action::SphericalBullets)) in.lands = 0.52f;
  // Ki bullets are balls of light, one or a burst of them.
  if (kind == Answer::Defend && c.is(Action::KiBlastDeflect, Action::KiBlastBarrier, Action::KiBlastCounter, Action::SphericalBullets, Action::Bullets, Action::BigBullets)) {
    in.kind = FxKind::Shot, in.shape = Shape::Orb, in.colour = 0xFF40B0FF, in.size = 1.2f;
    in.count = c.is(Action::KiBlastBarrier) ? 5 : 1;
  }
  if (answer && c.is(Action::BigBullets)) in.lands = 0.58f;
  if (answer && c.is(Action::GatlingGun)) in.lands = 0.35f;
  if (answer && c.is(Action::Handgun)) in.lands = 0.36f;
  if (answer && c.is(Action::MachineGun)) in.lands = 0.38f;
  if (kind == Answer::Defend && c.is(Action::Bullets)) in.lands = 0.33f;
  if (kind == Answer::Hit) in.lands = volley_for(c, in).lands;
  p.target_prop = in.prop;
  attacker_moves(p, in, kind);
  attack_fx(p, in, kind);
  switch (kind) {
    case Answer::Hit:
      take_hit(p, c, in, kind);
      break;
    case Answer::Damage: damage(p, c, in); break;
    case Answer::Defend:
      if (c.is(Action::KiBlastDeflect)) deflect(p, in);
      else if (c.is(Action::KiBlastCounter)) counter_shot(p, in);
      else defend(p, c, in);
      break;
    case Answer::Avoid: avoid(p, c, in); break;
  }
  // The attacker's machine is on stage with it, and fires from its gun; a vehicle hides its
  // driver and comes and goes in smoke.
  if (in.rig != Rig::None) {
    p.rig = in.rig;
    p.rig_by_target = true;
    if (!in.melee) p.target_prop = Prop::None;
    for (Fx& f : p.fx)
      if (f.from == Anchor::TargetHand) f.from = Anchor::Muzzle;
    if (in.rig != Rig::Cannon && in.rig != Rig::MissilePod) {
      p.target = Track{};
      p.target.at(0, stance()).at(0.1f, with(relaxed(), {{Alpha, 0}})).at(0.88f, with(relaxed(), {{Alpha, 0}})).at(1, stance());
      p.rig_t0 = 0.06f;
      p.rig_t1 = 0.92f;
      p.fx.push_back(fx(FxKind::Smoke, 0.03f, 0.18f, Anchor::TargetChest, Anchor::TargetChest, 0xFFB0B0B0, 1.0f));
      p.fx.push_back(fx(FxKind::Smoke, 0.84f, 0.99f, Anchor::TargetChest, Anchor::TargetChest, 0xFFB0B0B0, 1.0f));
    }
  }
}

}  // namespace

void plan_hit(Plan& p, const Ctx& c) {
  if (c.is(Action::GroundBeam)) p.target_y0 = p.target_y1 = 230;
  answer_template(p, c, Answer::Hit);
}

void plan_defense(Plan& p, const Ctx& c) { answer_template(p, c, Answer::Defend); }
void plan_avoid(Plan& p, const Ctx& c) { answer_template(p, c, Answer::Avoid); }
void plan_damage(Plan& p, const Ctx& c) { answer_template(p, c, Answer::Damage); }

}  // namespace vantorel::media::synth::planning
