// Planner of the weapon kind: vehicles, guns on stands, firearms, throws and weapons in hand.
#include <algorithm>

#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

// Weapon swings at close range.
void swing_template(Plan& p, const Ctx& c, Prop prop) {
  std::uint32_t slash = prop == Prop::Sword || prop == Prop::BigSword || prop == Prop::Dagger ? 0xFF4090FF : 0xFFFFB000;
  if (c.any("rotation", "turn")) {
    Pose a = with(stance(), {{ShA, 90}, {ElA, 0}});
    Pose b = with(a, {{ShA, 90 + 720}, {X, 40}});
    if (c.has("rotation")) {
      b = with(tuck(50), {{Rot, 360}, {ShA, 450}, {ElA, 0}, {X, 60}});
      a = with(crouch(), {{ShA, 150}, {ElA, 0}});
    }
    // The spin ends with the blade forward: that is when it cuts.
    p.actor.at(0, stance()).at(0.15f, a).at(0.45f, b, Ease::Linear).at(0.6f, b).at(0.6001f, with(b, {{Rot, 0}, {ShA, 90}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Slash, 0.45f, 0.63f, Anchor::TargetChest, Anchor::TargetChest, slash, 1.2f, 2));
    p.fx.push_back(spark(0.45f, Anchor::TargetChest, 0.9f));
    react(p.target, 0.45f, c.strength);
    return;
  }
  int hits = c.any("continuous", "cross") ? (c.has("cross") ? 2 : 2 + c.strength) : 1;
  bool up = c.any("swordup", "upper", "slash") && !c.has("continuous");
  bool thrust = c.any("poke", "thrust", "middle");
  bool jump = c.has("jump");
  strikes(
      p, hits,
      [&](int i) {
        Pose h = with(stance(), {{X, 70}, {Lean, 22}, {ShA, 70}, {ElA, 0}, {ShB, 60}, {ElB, 20}, {HpA, 36}, {KnA, 14}, {HpB, -28}, {KnB, 4}});
        if (up && i % 2 == 0) h = with(h, {{ShA, 165}, {Lean, -8}});
        if (thrust) h = with(h, {{ShA, 92}, {X, 90}});
        if (c.has("lower") || c.has("under") || c.has("hit")) h = with(h, {{ShA, 55}, {Lean, 30}});
        if (i % 2 == 1 && c.has("cross")) h = with(h, {{ShA, 92}});
        if (jump) h = with(h, {{Y, 40}, {X, 100}});
        return h;
      },
      [&](int i) {
        if (thrust) return with(stance(), {{X, -10}, {ShA, 60}, {ElA, 100}});
        if (up && i % 2 == 0) return with(stance(), {{ShA, -20}, {ElA, 10}, {Lean, 10}});
        if (jump) return with(tuck(180), {{X, 60}, {ShA, 175}, {ElA, 10}});
        return overhead();
      },
      [](int) { return Anchor::TargetChest; });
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
  if (c.has("drop")) {
    p.actor.at(0, stance()).at(0.15f, cast_up()).at(0.35f, with(cast_up(), {{ShA, 120}})).at(0.8f, relaxed()).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.25f, 0.55f, Anchor::Sky, Anchor::TargetHead, 0xFFC0C0C8, 1.2f, 1, Shape::Tub));
    p.fx.push_back(spark(0.55f, Anchor::TargetHead, 1.2f));
    p.target.at(0, stance()).at(0.55f, stance()).at(0.6f, crouch()).at(0.85f, crouch()).at(1, stance());
    return;
  }
  if (c.any("throw", "slide")) {
    bool slide = c.has("slide");
    p.actor_prop = Prop::Tub;
    p.actor.at(0, stance()).at(0.2f, slide ? crouch() : overhead()).at(0.35f, slide ? with(crouch(), {{ShA, 90}, {ElA, 0}}) : punch_pose(1), Ease::Linear);
    if (c.has("kick")) p.actor.at(0.45f, kick_pose(1));
    p.actor.at(0.8f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.35f, 0.55f, slide ? Anchor::ActorFeet : Anchor::ActorHand, slide ? Anchor::TargetFeet : Anchor::TargetHead,
                      0xFFC0C0C8, 1.2f, 1, Shape::Tub));
    p.fx.push_back(spark(0.55f, slide ? Anchor::TargetFeet : Anchor::TargetHead, 1.1f));
    react(p.target, 0.55f, 2, slide);
    return;
  }
  p.actor_prop = Prop::Tub;
  swing_template(p, c, Prop::Tub);
}

void spray_template(Plan& p, const Ctx& c) {
  p.actor_prop = Prop::Spray;
  p.actor.at(0, stance()).at(0.15f, aim()).at(0.8f, aim()).at(1, stance());
  std::uint32_t col = c.has("water") ? 0xFF40A0FF : c.has("foam") ? 0xFFB0E0FF : 0xFFA0A0A0;
  p.fx.push_back(fx(c.has("smoke") ? FxKind::Smoke : FxKind::Flame, 0.2f, 0.8f, Anchor::ActorHand, Anchor::TargetHead, col, 0.7f));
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
    Pose fwd = with(punch_pose(c.has("under") ? 0 : c.has("up") ? 2 : 1), {{X, 40}});
    if (c.has("kickball")) {
      back = chamber();
      fwd = kick_pose(c.has("upsky") ? 2 : 1);
    }
    p.actor.at(0, stance()).at(0.15f, back).at(0.26f, fwd, Ease::Linear).at(0.45f, fwd).at(0.7f, stance()).at(1, stance());
  } else {
    p.actor.at(0, stance()).at(0.15f, a).at(0.8f, a).at(1, stance());
  }
  float t0 = throw_it ? 0.26f : 0.22f;
  float t1 = std::min(0.88f, t0 + (count > 1 ? 0.55f : 0.3f) + arc / 800.f);
  Anchor from = throw_it && c.has("kickball") ? Anchor::ActorFeet : Anchor::ActorHand;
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

void vehicle_template(Plan& p, const Ctx& c, Rig rig) {
  p.rig = rig;
  p.actor.at(0, stance()).at(0.12f, with(relaxed(), {{Alpha, 0}})).at(0.85f, with(relaxed(), {{Alpha, 0}})).at(1, stance());
  p.rig_t0 = 0.08f;
  p.rig_t1 = 0.9f;
  p.fx.push_back(fx(FxKind::Smoke, 0.05f, 0.2f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0B0B0, 1.0f));
  p.fx.push_back(fx(FxKind::Smoke, 0.82f, 0.97f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0B0B0, 1.0f));
  bool missile = c.any("missile", "guided");
  bool gun = c.any("machine", "balkan", "machinegun", "subweapon");
  if (c.any("perbody", "boarding") || rig == Rig::Truck) {
    if (c.has("perbody")) {
      p.fx.push_back(spark(0.45f, Anchor::TargetChest, 1.4f));
      p.target.at(0, stance()).at(0.45f, stance()).at(0.5f, hurt(3)).at(1, stance());
    } else {
      hold(p.target);
    }
    return;
  }
  Shape s = missile ? Shape::Missile : gun ? Shape::Bullet : Shape::Orb;
  int n = gun ? 10 : missile ? 2 : 1;
  p.fx.push_back(fx(FxKind::Shot, 0.3f, 0.7f, Anchor::Muzzle, Anchor::TargetChest, gun ? 0xFFFFB000 : 0xFF505050, gun ? 0.8f : 1.3f, n, s,
                    missile ? 80.f : 0.f));
  p.fx.push_back(fx(gun ? FxKind::Spark : FxKind::Blast, 0.7f, 0.88f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF9000, 1.0f));
  p.target.at(0, stance()).at(0.7f, stance()).at(0.76f, hurt(1)).at(1, stance());
}

// Vehicles and guns on stands. Checked first: their names also name guns.
bool plan_machine(Plan& p, const Ctx& c) {
  const struct { const char* word; Rig rig; } vehicles[] = {
      {"tank", Rig::Tank}, {"helicopter", Rig::Helicopter}, {"fighter", Rig::Fighter}, {"buggy", Rig::Buggy}, {"transportvehicle", Rig::Truck}};
  for (const auto& v : vehicles)
    if (c.has(v.word)) {
      vehicle_template(p, c, v.rig);
      p.frames = 60;
      return true;
    }
  if (c.has("missilepod")) { p.rig = Rig::MissilePod; shoot_template(p, c, Prop::None, Shape::Missile, 4, 0xFF505050, 1.0f, 90, FxKind::Blast); return true; }
  if (c.has("cannon") && !c.has("back")) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Grenade, 1, 0xFF404040, 1.4f, 60, FxKind::Blast); return true; }
  if (c.has("back cannon")) {
    p.rig = Rig::BackCannon;
    beam_template(p, c);
    return true;
  }
  if (c.any("mortar", "field_gun")) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Grenade, 1, 0xFF404040, 1.3f, c.has("mortar") ? 300.f : 60.f, FxKind::Blast); return true; }
  if (c.has("anti_aircraft")) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Bullet, 10, 0xFFFFB000, 0.8f, 0); return true; }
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
  if (c.has("flamethrower")) { flamethrower_template(p); return true; }
  if (c.has("smoke") && c.has("grenade")) { shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 140, FxKind::Smoke); return true; }
  if (c.has("flashbang")) {
    shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 140);
    p.fx.push_back(spark(0.7f, Anchor::TargetChest, 3.0f, 0xFFFFF080));
    return true;
  }
  if (c.any("grenade_launcher", "grenadelauncher", "m19")) { shoot_template(p, c, Prop::Launcher, Shape::Grenade, c.has("m19") ? 4 : 1, 0xFF506040, 1.0f, 80, FxKind::Blast); return true; }
  if (c.has("grenade")) { shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 160, FxKind::Blast); return true; }
  if (c.has("bazooka")) { shoot_template(p, c, Prop::Bazooka, Shape::Missile, 1, 0xFF505050, 1.3f, 0, FxKind::Blast); return true; }
  if (c.any("handgun", "pistol")) { shoot_template(p, c, Prop::Pistol, Shape::Bullet, 3, 0xFFFFB000, 1.0f, 0); return true; }
  if (c.any("sniper", "anti_materiel", "dmr")) { shoot_template(p, c, Prop::Rifle, Shape::Bullet, 1, 0xFFFFB000, 1.6f, 0); return true; }
  if (c.has("shotgun")) { shoot_template(p, c, Prop::Rifle, Shape::Bullet, 5, 0xFFFFB000, 0.8f, 0); return true; }
  if (c.any("machinegun", "gatling", "lmg", "machine_gun", "assault")) { shoot_template(p, c, Prop::Rifle, Shape::Bullet, 10, 0xFFFFB000, 0.8f, 0); return true; }
  if (c.has("bow")) { shoot_template(p, c, Prop::Bow, Shape::Arrow, 1, 0xFF806040, 1.0f, 30); return true; }
  return false;
}

// Pitched, thrown and kicked balls.
void ball_template(Plan& p, const Ctx& c) {
  if (c.has("tornado")) {
    shoot_template(p, c, Prop::Ball, Shape::Ball, 1, 0xFFFFFFFF, 1.2f, 0);
    p.fx.push_back(fx(FxKind::Tornado, 0.3f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFF8090A0, 0.8f));
  } else {
    float arc = c.has("upsky") ? 260.f : c.any("fwsky", "up") ? 120.f : c.has("under") ? 60.f : 20.f;
    shoot_template(p, c, Prop::Ball, Shape::Ball, 1, 0xFFFFFFFF, 1.2f, arc);
    if (c.has("hspeed")) p.fx.push_back(fx(FxKind::Speed, 0.26f, 0.5f, Anchor::ActorHand, Anchor::ActorHand, 0xFF909090));
  }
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
  if (c.has("spray")) { spray_template(p, c); return; }
  if (c.has("tub")) { tub_template(p, c); return; }
  if (c.has("whip")) { p.actor_prop = Prop::Whip; whip_template(p, c); return; }
  if (c.has("slipper")) {
    p.actor_prop = Prop::Slipper;
    swing_template(p, c, Prop::Slipper);
    return;
  }
  if (c.has("hammer")) { hammer_template(p); return; }
  Prop prop = c.has("bigsword") ? Prop::BigSword : c.has("dagger") ? Prop::Dagger : c.has("axe") ? Prop::Axe
              : c.has("stick") ? Prop::Stick : Prop::Sword;
  p.actor_prop = prop;
  if (!c.close) {
    rush_template(p, c, prop);
    return;
  }
  swing_template(p, c, prop);
}

}  // namespace

void plan_weapon(Plan& p, const Ctx& c) {
  p.frames = 50;
  if (plan_machine(p, c) || plan_fired(p, c)) return;
  if (c.any("pitching", "ballthrow", "kickball")) {
    ball_template(p, c);
    return;
  }
  plan_held(p, c);
}

}  // namespace vantorel::media::synth::planning
