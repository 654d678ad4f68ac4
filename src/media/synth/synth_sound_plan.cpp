// Turns a clip's plan into timed sound events. Every onset is put on the picture where the thing
// it belongs to is first drawn, so what is heard never runs ahead of or behind what is seen.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "media/synth/synth_sound.h"

namespace vantorel::media::synth {
namespace {

using catalogue::Action;

// Moves whose blow lands with a foot.
constexpr Action kKicks[] = {
    Action::BackflipKick, Action::DownRotationKick, Action::Dropkick, Action::ForwardKick, Action::GroundKick,
    Action::JumpKick, Action::JumpingDoubleKick, Action::JumpingRotationKick, Action::JumpingSmallKick, Action::Kick,
    Action::KickOffForwardDown, Action::KickOffForwardUp, Action::KickTrampling, Action::Kickball,
    Action::KickballForwardSky, Action::KickballUpSky, Action::Kicks, Action::KneeKick, Action::OverheadKick,
    Action::RoundkickBackDown, Action::RoundkickBackUp, Action::RoundkickFront, Action::TimeStopKick,
    Action::TramplingKick};

// Guns that fire in bursts.
constexpr Action kMachineGuns[] = {Action::FighterMachineGun, Action::HeavyMachineGun, Action::MachineGun,
                                   Action::SubmachineGun,     Action::TankMachineGun,  Action::GatlingGun,
                                   Action::LightMachineGun,   Action::HelicopterVulcan};

template <std::size_t N>
bool among(Action a, const Action (&set)[N]) {
  return std::find(std::begin(set), std::end(set), a) != std::end(set);
}

struct Planner {
  const Plan& p;
  Action action;
  std::vector<SoundEvent> out;
  std::uint32_t next_seed;

  // Seconds of the first picture drawn at plan time t.
  float at(float t) const { return picture_seconds(picture_of(p, t)); }
  // Seconds a stretch of plan time lasts.
  float span(float t0, float t1) const { return std::max(0.f, t1 - t0) * float(std::max(1, p.frames - 1)) / 30.f; }

  static float blend(float a, float b, float u) { return a + (b - a) * u; }
  // How far the move has gone, from 0 to 1. A window with no width would divide by zero, so it
  // becomes a jump at move_t1.
  float move_u(float t) const {
    if (p.move_t1 <= p.move_t0) return t >= p.move_t1 ? 1.f : 0.f;
    return std::clamp((t - p.move_t0) / (p.move_t1 - p.move_t0), 0.f, 1.f);
  }
  float actor_x(float t) const { return blend(p.actor_x0, p.actor_x1, move_u(t)); }
  float target_x(float t) const { return blend(p.target_x0, p.target_x1, move_u(t)); }
  // Panning stops at 0.8, reached 384 units from the centre, so neither ear goes fully silent.
  static float pan_of(float x) { return std::clamp((x - kCentreX) / 480.f, -0.8f, 0.8f); }

  // Which side a sound at an anchor is heard on.
  float pan_at(Anchor a, float t, Vec2 spot) const {
    // The sky counts as the target's side; anchors not listed here fall to the actor.
    switch (a) {
      case Anchor::TargetHand: case Anchor::TargetHead: case Anchor::TargetChest: case Anchor::TargetFeet: case Anchor::Sky:
        return pan_of(target_x(t));
      case Anchor::Spot: return pan_of(spot.x);
      case Anchor::Ahead: return pan_of((actor_x(t) + target_x(t)) * 0.5f);
      default: return pan_of(actor_x(t));
    }
  }

  // t is plan time but length is already in seconds, so callers pass stretches through span first.
  void add(Sound kind, float t, float strength, float pan, float length = 0.2f) {
    SoundEvent e;
    e.kind = kind;
    e.at = at(t);
    e.length = length;
    e.strength = std::clamp(strength, 0.3f, 1.6f);
    e.pan = pan;
    // Each event takes the next step of one chain that starts at the plan's seed. Two equal sounds
    // in a clip thus differ, yet the same plan gives the same events again.
    e.seed = next_seed = next_seed * 1664525u + 1013904223u;
    out.push_back(e);
  }
  // A sound that should end on plan time t (a swing ends on its blow).
  void add_before(Sound kind, float t, float seconds, float strength, float pan) {
    add(kind, t, strength, pan);
    // The shift is in real seconds, so it is applied after add has converted t. A blow at 0.1 s
    // would put its swing at -0.04 s, and that is held at 0.
    out.back().at = std::max(0.f, out.back().at - seconds);
  }

  static bool firearm(Prop p) { return p == Prop::Pistol || p == Prop::Rifle || p == Prop::Bazooka || p == Prop::Launcher; }
  // Decides how effect reads sparks: in a gun clip they are muzzle flashes or landing rounds,
  // elsewhere they are blows.
  bool gun_clip() const {
    if (firearm(p.actor_prop)) return true;
    return std::any_of(p.fx.begin(), p.fx.end(), [](const Fx& f) { return f.kind == FxKind::Shot && f.shape == Shape::Bullet; });
  }
  // Separates a flash at the shooter from a hit elsewhere, for both shot and effect.
  static bool at_actor(Anchor a) {
    switch (a) {
      case Anchor::ActorHand: case Anchor::ActorBackHand: case Anchor::ActorHead: case Anchor::ActorChest: case Anchor::ActorFeet:
      case Anchor::ActorGuard: case Anchor::Muzzle: case Anchor::ActorMouth: case Anchor::ActorEyes:
        return true;
      default: return false;
    }
  }

  Sound blow_kind() const {
    switch (p.actor_prop) {
      case Prop::Sword: case Prop::BigSword: case Prop::Dagger: case Prop::Axe: case Prop::Knife: return Sound::Slash;
      case Prop::Hammer: case Prop::Stick: case Prop::Whip: case Prop::Slipper: case Prop::Tub: return Sound::Blunt;
      // Not a striking thing: the move says how the blow lands.
      case Prop::None: case Prop::Bow: case Prop::Pistol: case Prop::Rifle: case Prop::Bazooka: case Prop::Launcher:
      case Prop::Flamer: case Prop::Spray: case Prop::Ball: case Prop::Grenade: case Prop::Cup: case Prop::Burger:
      case Prop::Herb:
        break;
    }
    if (action == Action::Sword) return Sound::Slash;
    if (among(action, kKicks)) return Sound::Kick;
    return Sound::Punch;
  }

  Sound gun_kind(const Fx& f) const {
    if (p.actor_prop == Prop::Bazooka || f.shape == Shape::Missile || action == Action::Bazooka) return Sound::Bazooka;
    if (p.actor_prop == Prop::Launcher || f.shape == Shape::Grenade) return Sound::Launcher;
    if (action == Action::Shotgun) return Sound::Shotgun;
    if (among(action, kMachineGuns) || f.count >= 8) return Sound::MachineGun;
    if (p.actor_prop == Prop::Pistol || action == Action::Handgun) return Sound::Pistol;
    return Sound::Rifle;
  }

  // Takes one of three routes: orbs become ki shots, other shapes without a firearm are throws,
  // and the rest are gunfire.
  void shot(const Fx& f) {
    const float pan = pan_at(f.from, f.t0, f.at);
    if (f.shape == Shape::Orb) {
      // Ki bullets: a short charge, then one "pew" per bullet.
      for (int i = 0; i < std::min(f.count, 12); ++i) add(Sound::KiShot, lead_time(f, i), 0.8f, pan);
      return;
    }
    const bool fired = f.shape == Shape::Bullet || f.shape == Shape::Missile || f.shape == Shape::Grenade ||
                       p.actor_prop == Prop::Pistol || p.actor_prop == Prop::Rifle || p.actor_prop == Prop::Bazooka ||
                       p.actor_prop == Prop::Launcher;
    if (!fired) {
      for (int i = 0; i < std::min(f.count, 6); ++i) add(Sound::Throw, lead_time(f, i), 0.7f, pan);
      return;
    }
    const Sound kind = gun_kind(f);
    // A shotgun's pellets leave in one blast.
    const int rounds = kind == Sound::Shotgun ? 1 : std::min(f.count, 24);
    // The bang goes with the muzzle's flash when one shows just before the first round flies.
    float first = lead_time(f, 0);
    // The flash must sit at one of the actor's own anchors and at most 0.1 of plan time ahead of
    // the round; a spark on the target is a hit.
    for (const Fx& g : p.fx)
      if (g.kind == FxKind::Spark && at_actor(g.to) && g.t0 <= first && g.t0 >= first - 0.1f) first = g.t0;
    // Only round 0 moves to the flash; later rounds keep the times at which they leave.
    for (int i = 0; i < rounds; ++i) add(kind, i == 0 ? first : lead_time(f, i), f.size, pan, 0.01f);
  }
  // When round i of a volley leaves the gun (as the projectiles are drawn).
  static float lead_time(const Fx& f, int i) {
    // Rounds leave evenly over the first half of the effect. With five rounds from 0.2 to 0.6,
    // round 2 leaves at 0.3 and round 4 at 0.4.
    const float lead = f.count > 1 ? 0.5f * float(i) / float(f.count - 1) : 0.f;
    return f.t0 + (f.t1 - f.t0) * lead;
  }

  void effect(const Fx& f) {
    const float pan = pan_at(f.to, f.t0, f.at);
    const float len = span(f.t0, f.t1);
    switch (f.kind) {
      case FxKind::Spark: {
        if (gun_clip()) {
          // A muzzle flash is heard as its shot; a round that lands knocks.
          if (!at_actor(f.to)) add(Sound::Block, f.t0, 0.6f, pan);
          break;
        }
        const Sound k = blow_kind();
        // The wind-up is heard from the actor's side and the blow from where the spark lands.
        add_before(k == Sound::Slash ? Sound::Whoosh : Sound::Swing, f.t0, 0.14f, f.size, pan_of(actor_x(f.t0)));
        add(k, f.t0, f.size, pan);
        if (k == Sound::Slash && (p.target_prop == Prop::Sword || p.target_prop == Prop::BigSword)) add(Sound::Clang, f.t0, f.size, pan);
        break;
      }
      case FxKind::Slash: add(Sound::Slash, f.t0, f.size, pan); break;
      case FxKind::Shot: shot(f); break;
      // Beams and flames are heard where they start, so they use f.from in place of the pan worked
      // out above.
      case FxKind::Beam: add(Sound::Release, f.t0, f.size, pan_at(f.from, f.t0, f.at), len); break;
      case FxKind::Blast: add(Sound::Explosion, f.t0, f.size, pan); break;
      case FxKind::Aura: add(Sound::Charge, f.t0, f.size, pan, len); break;
      case FxKind::Flame: add(Sound::Fire, f.t0, f.size, pan_at(f.from, f.t0, f.at), len); break;
      case FxKind::Bolt: add(Sound::Thunder, f.t0, f.size, pan); break;
      case FxKind::Wave: add(Sound::Water, f.t0, f.size, pan, len); break;
      case FxKind::Tornado: add(Sound::Wind, f.t0, f.size, pan, len); break;
      case FxKind::Barrier: add(Sound::Shimmer, f.t0, f.size, pan_of(actor_x(f.t0)), len); break;
      case FxKind::Shield: add(Sound::Block, f.t0, f.size, pan); break;
      case FxKind::Sparkles: add(Sound::Heal, f.t0, f.size, pan, len); break;
      case FxKind::Speed: add(Sound::Whoosh, f.t0, f.size, pan_of(actor_x(f.t0))); break;
      case FxKind::Smoke: case FxKind::Dust: add(Sound::Puff, f.t0, f.size, pan); break;
      case FxKind::Clock:
        // s counts seconds, not plan time, so each tick is added at the start and then moved. A
        // length of 1.2 s ticks at 0, 0.5 and 1.0 s.
        for (float s = 0; s < len; s += 0.5f) add(Sound::Tick, f.t0, 1, 0), out.back().at += s;
        break;
      case FxKind::Hearts: case FxKind::Notes: add(Sound::StingHappy, f.t0, 1, pan); break;
      case FxKind::Zzz: case FxKind::Sweat: add(Sound::StingSoft, f.t0, 1, pan); break;
    }
  }

  // Steps, jumps, landings and falls, read from where a figure's body is at each picture.
  void body(const Track& tr, bool actor) {
    if (tr.keys.empty()) return;
    const float y0 = actor ? p.actor_y0 : p.target_y0, y1 = actor ? p.actor_y1 : p.target_y1;
    bool air = false, down = false;
    // In a fight the blows carry the sound; a lunge is not a step.
    const bool fights = std::any_of(p.fx.begin(), p.fx.end(), [](const Fx& f) {
      return f.kind == FxKind::Spark || f.kind == FxKind::Shot || f.kind == FxKind::Beam || f.kind == FxKind::Slash;
    });
    // At least 1, so a clip of one picture does not divide by zero.
    const float last = float(std::max(1, p.frames - 1));
    float step_due = -1, prev_x = 0;
    for (int i = 0; i < p.frames; ++i) {
      const float t = float(i) / last;
      const Pose q = tr.sample(t);
      const float base_x = actor ? actor_x(t) : target_x(t);
      const float y = q[Y] + blend(y0, y1, move_u(t));
      const float pan = pan_of(base_x);
      // Take-off needs a height above 45 and landing one below 8. The gap keeps a figure that bobs
      // around one height from jumping and landing over and over.
      if (!air && y > 45) {
        air = true;
        add(Sound::Jump, t, 1, pan);
      } else if (air && y < 8) {
        air = false;
        add(Sound::Land, t, 1, pan);
      }
      const bool lying = std::fabs(q[Rot]) > 60 && y < 45;
      if (lying && !down) add(Sound::Fall, t, 1, pan);
      // Remembering the last picture gives one fall per time lying down, not one per picture.
      down = lying;
      // Walking: a step each time the figure has gone a stride along the ground; a dash is a whoosh.
      const float x = base_x + (fights ? 0.f : q[X]);
      const float dx = std::fabs(x - prev_x);
      if (i > 0 && !air && !lying && dx > 3.f) {
        // step_due is the picture number at which the next sound may come, and below 0 means at
        // once. A walk that starts at picture 10 steps at 10, 18 and 26; a dash waits 30 pictures.
        if (step_due < 0 || float(i) >= step_due) {
          add(dx > 30.f ? Sound::Whoosh : Sound::Step, t, dx > 30.f ? 0.8f : 0.6f, pan);
          step_due = float(i) + (dx > 30.f ? 30 : 8);
        }
      } else if (i > 0) {
        // Stopping, leaving the ground or lying down clears the wait, so the next move sounds
        // straight away.
        step_due = -1;
      }
      prev_x = x;
    }
  }

  // Later tests override earlier ones: a smile with tears is sad, and wide or spiral eyes beat
  // everything else.
  void face() {
    using F = FaceLook;
    Sound k = Sound::StingSoft;
    const F& f = p.face;
    if (f.eyes == F::Happy || f.mouth == F::Smile || f.mouth == F::Grin || f.shine) k = Sound::StingHappy;
    if (f.eyes == F::Tears || f.eyes == F::Sad || f.tears || f.mouth == F::Frown) k = Sound::StingSad;
    if (f.eyes == F::Angry || f.brows == F::Frowning || f.dark) k = Sound::StingAngry;
    if (f.eyes == F::Wide || f.eyes == F::Spiral) k = Sound::StingSurprise;
    add(k, 0, 1, 0);
  }
};

}  // namespace

std::vector<SoundEvent> plan_sounds(const Plan& plan, catalogue::Action action) {
  Planner pl{plan, action, {}, plan.seed};
  switch (plan.layout) {
    case Layout::Face: pl.face(); break;
    case Layout::Bomb: pl.add(Sound::Explosion, 0, 1.f + 0.3f * float(plan.variant), 0); break;
    case Layout::TextCard: case Layout::Lines: case Layout::InputText: case Layout::Map: case Layout::End:
      pl.add(Sound::Card, 0, 1, 0);
      break;
    case Layout::Stage:
      for (const Fx& f : plan.fx) pl.effect(f);
      pl.body(plan.actor, true);
      pl.body(plan.target, false);
      break;
  }
  std::stable_sort(pl.out.begin(), pl.out.end(), [](const SoundEvent& a, const SoundEvent& b) { return a.at < b.at; });
  return pl.out;
}

}  // namespace vantorel::media::synth
