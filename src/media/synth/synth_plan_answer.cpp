// Answers to an attack: the acting (left) figure is the one struck, guarding or dodging; the
// figure on the right performs the attack the name points to.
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
  // Balls are thrown or kicked from afar, even when the name says kick.
  const bool ball = c.any("pitching", "ball");
  if (c.has("stretch")) {
    // The arm itself flies across: a long dark ray from the fist.
    in.stretch = true;
    in.kind = FxKind::Beam;
    in.colour = 0xFF202020;
    in.size = 0.35f;
    return in;
  }
  if (!ball && c.any("sword", "hummer", "hammer", "rush", "ramming", "punch", "kick", "wipe", "stretch")) {
    in.melee = true;
    in.ram = c.has("ramming");
    in.kick = c.any("kick", "wipe");
    in.prop = c.has("sword") ? Prop::Sword : c.any("hummer", "hammer") ? Prop::Hammer : Prop::None;
    in.kind = FxKind::Spark;
  } else if (c.has("arrow")) {
    in.shape = Shape::Arrow; in.colour = 0xFF806040; in.prop = Prop::Bow; in.arc = 30;
  } else if (c.any("fire", "flame")) {
    in.kind = c.has("flame") ? FxKind::Flame : FxKind::Shot; in.colour = 0xFFFF6010; in.size = 2;
    in.prop = c.has("flame") ? Prop::Flamer : Prop::None;
  } else if (c.any("sunder", "thunder")) {
    in.kind = FxKind::Bolt; in.colour = 0xFFFFE020; in.size = 1.2f; in.count = 3;
  } else if (c.has("water")) {
    in.kind = FxKind::Wave; in.colour = 0xFF3090FF; in.size = 1.2f;
  } else if (c.has("black")) {
    in.colour = 0xFF6020A0; in.size = 1.8f; in.count = 3;
  } else if (c.any("pistol")) {
    gun(1, 1); in.prop = Prop::Pistol;
  } else if (c.any("bazooka", "grenade", "mortar", "missile", "canon", "cannon", "field_gun", "tank_gun", "guided")) {
    in.shape = c.any("missile", "guided") ? Shape::Missile : Shape::Grenade;
    in.colour = 0xFF505050; in.size = 1.3f; in.count = c.has("pod") ? 4 : 1; in.arc = c.any("mortar", "grenade") ? 160.f : 40.f;
    in.prop = c.has("bazooka") ? Prop::Bazooka : c.has("grenade") ? Prop::Launcher : Prop::None;
    if (c.any("canon", "cannon", "field_gun", "mortar")) in.rig = Rig::Cannon;
    if (c.has("tank")) in.rig = Rig::Tank;
    if (c.has("helicopter")) in.rig = Rig::Helicopter;
    if (c.has("fighter")) in.rig = Rig::Fighter;
    if (c.has("pod")) in.rig = Rig::MissilePod;
  } else if (c.any("gun", "rifle", "lmg", "dmr", "balkan", "m19")) {
    gun(c.any("sniper", "anti_materiel", "dmr", "shotgun") ? 1 : 8, c.any("sniper", "anti_materiel") ? 1.5f : 0.9f);
    if (c.has("tank")) in.rig = Rig::Tank;
    if (c.has("helicopter")) in.rig = Rig::Helicopter;
    if (c.has("fighter")) in.rig = Rig::Fighter;
    if (c.has("buggy")) in.rig = Rig::Buggy;
    if (c.has("aircraft")) in.rig = Rig::Cannon;
  } else if (c.any("pitching", "ball")) {
    in.shape = Shape::Ball; in.colour = 0xFFFFFFFF; in.size = 1.2f;
    // Lobbed high, thrown up, rolled under or pitched straight: each its own curve.
    in.arc = c.has("upsky") ? 220.f : c.has("fwsky") ? 100.f : c.has("up") ? 140.f : c.has("under") ? -40.f : c.has("hspeed") ? 0.f : 20.f;
    in.kicked = c.has("kickball");
    if (c.has("tornado")) { in.kind = FxKind::Tornado; in.colour = 0xFF8090A0; }
  } else if (c.has("buggy")) {
    in.melee = true; in.rig = Rig::Buggy;
  } else if (c.any("smoke")) {
    in.shape = Shape::Grenade; in.colour = 0xFF505050; in.arc = 120;
  } else if (c.any("ground beam", "anti-air", "energy", "bullets", "spherical")) {
    in.kind = c.has("energy") || c.has("beam") ? FxKind::Beam : FxKind::Shot;
    in.count = c.has("bullets") && !c.any("spherical", "big") ? 6 : 1;
    in.size = c.has("big") ? 2.2f : c.has("energy") ? (c.has("low") ? 0.7f : c.has("high") ? 1.3f : 1.0f) : 1.0f;
  }
  return in;
}

enum class Answer { Hit, Defend, Avoid, Damage };

constexpr float kLands = 0.45f;  // when the attack lands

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
    p.target.at(0, stance()).at(0.15f, with(stance(), {{X, 20}})).at(0.35f, run).at(kLands, hit, Ease::Linear).at(0.6f, hit).at(0.85f, walk(d * 0.2f, 1)).at(1, stance());
  } else if (in.kind != FxKind::Spark || kind != Answer::Damage) {
    Pose a = aim();
    if (in.prop == Prop::None) a = in.kind == FxKind::Bolt ? cast_up() : cast_forward();
    if (in.shape == Shape::Ball) a = in.kicked ? kick_pose(1) : punch_pose(in.arc > 100 ? 2 : in.arc < 0 ? 0 : 1);
    if (in.stretch) a = punch_pose(1);
    p.target.at(0, stance()).at(0.12f, a).at(0.55f, a).at(0.8f, stance()).at(1, stance());
  }
}

// The attack itself travels from the right figure to the left one.
void attack_fx(Plan& p, const Incoming& in, Answer kind) {
  const float t0 = 0.18f;
  Fx f = fx(in.kind, t0, kLands, Anchor::TargetHand, Anchor::ActorChest, in.colour, in.size, in.count, in.shape, in.arc);
  if (in.kind == FxKind::Bolt) f.from = Anchor::Sky, f.to = Anchor::ActorHead, f.t0 = 0.3f, f.t1 = 0.55f;
  if (in.kind == FxKind::Wave) f.from = Anchor::TargetFeet, f.to = Anchor::ActorFeet;
  if (in.kind == FxKind::Beam) f.t1 = 0.7f;
  if (in.stretch) f.t1 = kLands + 0.06f;  // the arm snaps back once it lands
  if (in.kind == FxKind::Flame) f.t1 = 0.7f;
  // A guarded attack stops at the guard, in front of the body.
  if (kind == Answer::Defend && in.kind != FxKind::Bolt) f.to = Anchor::ActorGuard;
  if (!in.melee && in.kind != FxKind::Spark) {
    if (kind == Answer::Avoid && (in.kind == FxKind::Shot || in.kind == FxKind::Tornado)) {
      // Misses: carries on past the dodging figure.
      f.t1 = 0.62f;
      f.to = Anchor::Ahead;
    }
    p.fx.push_back(f);
  }
  if (in.ram) p.fx.push_back(fx(FxKind::Aura, 0.15f, kLands + 0.05f, Anchor::TargetChest, Anchor::TargetChest, 0xFF40A0FF, 0.8f));
  if (in.rig == Rig::Buggy && in.melee) {
    p.fx.push_back(fx(FxKind::Speed, 0.2f, kLands, Anchor::TargetChest, Anchor::TargetChest, 0xFF909090));
  }
}

void take_hit(Plan& p, const Ctx& c, const Incoming& in, Answer kind) {
  const float tc = kLands;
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
  if (in.kind == FxKind::Flame || in.colour == 0xFFFF6010)
    p.fx.push_back(fx(FxKind::Smoke, tc + 0.1f, 0.9f, Anchor::ActorHead, Anchor::ActorHead, 0xFF808080, 0.6f));
  if (kind == Answer::Damage) p.fx.push_back(fx(FxKind::Sweat, 0.55f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
}

void defend(Plan& p, const Ctx& c, const Incoming& in) {
  const float tc = kLands;
  Pose g = guard();
  // A bigger attack drives the guard farther back.
  const float slide = -15.f - 20.f * float(c.strength);
  p.actor.at(0, stance()).at(0.2f, g).at(tc, g).at(tc + 0.05f, with(g, {{X, slide}})).at(0.8f, g).at(1, stance());
  p.fx.push_back(fx(FxKind::Shield, tc - 0.08f, tc + 0.3f, Anchor::ActorChest, Anchor::ActorChest,
                    in.kind == FxKind::Beam || in.colour == 0xFF40B0FF ? 0xFF40B0FF : 0xFF909090, 1.0f));
  p.fx.push_back(spark(tc, Anchor::ActorGuard, 1.1f));
  if (c.any("rubble")) p.fx.push_back(fx(FxKind::Dust, tc, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
}

void avoid(Plan& p, const Incoming& in) {
  const float tc = kLands;
  bool high = in.kind == FxKind::Wave || in.melee || (p.seed % 2 == 0 && in.kind != FxKind::Bolt);
  if (high) {
    p.actor.at(0, stance()).at(tc - 0.2f, crouch()).at(tc, tuck(200), Ease::Smooth).at(tc + 0.18f, with(tuck(60), {{X, -20}})).at(0.8f, crouch()).at(1, stance());
  } else {
    Pose side = with(relaxed(), {{X, -90}, {Lean, -30}, {ShA, 60}, {ElA, 60}, {ShB, -60}, {ElB, 30}, {HpA, 40}, {KnA, 20}, {HpB, -30}, {KnB, 30}});
    p.actor.at(0, stance()).at(tc - 0.1f, side).at(tc + 0.15f, side).at(0.85f, walk(-50, 1)).at(1, stance());
  }
  p.fx.push_back(fx(FxKind::Speed, tc - 0.15f, tc + 0.05f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
}

void answer_template(Plan& p, const Ctx& c, Answer kind) {
  Incoming in = incoming_for(c);
  if (kind == Answer::Damage && !c.any("energy")) in.kind = FxKind::Spark;
  p.target_prop = in.prop;
  attacker_moves(p, in, kind);
  attack_fx(p, in, kind);
  switch (kind) {
    case Answer::Hit:
    case Answer::Damage: take_hit(p, c, in, kind); break;
    case Answer::Defend: defend(p, c, in); break;
    case Answer::Avoid: avoid(p, in); break;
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
  if (c.has("ground beam")) p.target_y0 = p.target_y1 = 230;
  answer_template(p, c, Answer::Hit);
  if (c.row->video_onoff.value_or("") == "Off" && c.any("back cannon")) p.frames = 50;
}

void plan_defense(Plan& p, const Ctx& c) { answer_template(p, c, Answer::Defend); }
void plan_avoid(Plan& p, const Ctx& c) { answer_template(p, c, Answer::Avoid); }
void plan_damage(Plan& p, const Ctx& c) { answer_template(p, c, Answer::Damage); }

}  // namespace vantorel::media::synth::planning
