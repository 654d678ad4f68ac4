#include "media/synth/synth_plan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

namespace vantorel::media::synth {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading the row

struct Ctx {
  const catalogue::CatalogueRow* row = nullptr;
  std::string name;  // lower-case English name
  std::string kind;
  std::string range;
  int strength = 2;  // 1 small .. 3 big
  int height = 1;    // 0 low, 1 middle, 2 high
  bool japanese = false;
  bool has(const char* w) const { return name.find(w) != std::string::npos; }
  template <class... W>
  bool any(W... w) const { return (has(w) || ...); }
};

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ends_with(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

int read_strength(const std::string& n) {
  if (ends_with(n, "_s") || ends_with(n, " s") || ends_with(n, "1") || n.find("low") != std::string::npos ||
      n.find("small") != std::string::npos || ends_with(n, "-s"))
    return 1;
  if (ends_with(n, "_l") || ends_with(n, " l") || ends_with(n, "3") || n.find("high") != std::string::npos ||
      n.find("big") != std::string::npos || ends_with(n, "-l") || n.find(" l-") != std::string::npos)
    return 3;
  return 2;
}

int read_height(const std::string& n) {
  if (n.find("low") != std::string::npos || n.find("under") != std::string::npos || n.find("down") != std::string::npos)
    return 0;
  if (n.find("upper") != std::string::npos || n.find("high") != std::string::npos || n.find("up") != std::string::npos)
    return 2;
  return 1;
}

std::uint32_t hash(int row) {
  std::uint32_t h = std::uint32_t(row) * 2654435761u + 12345u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// ---------------------------------------------------------------------------------------------
// Pose helpers: small edits of the stance that the templates combine.

Pose with(Pose p, std::initializer_list<std::pair<int, float>> edits) {
  for (auto [f, v] : edits) p[f] = v;
  return p;
}

Pose punch_pose(int height, bool back_arm = false) {
  Pose p = stance();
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
  p[HpA] = 58.f + float(height) * 34.f;
  p[KnA] = 0;
  p[HpB] = -6; p[KnB] = 4;
  p[ShA] = 70; p[ElA] = 70; p[ShB] = -40; p[ElB] = 50;
  return p;
}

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
  float s = (phase % 2 == 0) ? 1.f : -1.f;
  p[HpA] = 28 * s; p[KnA] = s > 0 ? 6 : 30;
  p[HpB] = -28 * s; p[KnB] = s > 0 ? 30 : 6;
  p[ShA] = -24 * s; p[ElA] = 20;
  p[ShB] = 24 * s; p[ElB] = 20;
  return p;
}

// Hit-and-recover on a track starting from `base` at contact time tc.
void react(Track& tr, float tc, int strength, bool fall = false, Pose base = stance()) {
  tr.at(0, base).at(tc, base);
  if (fall) {
    tr.at(tc + 0.08f, hurt(3));
    tr.at(tc + 0.2f, with(lying_back(), {{X, -80}}));
    tr.at(std::min(0.85f, tc + 0.45f), with(lying_back(), {{X, -80}}));
    tr.at(0.93f, with(crouch(), {{X, -30}}));
  } else {
    tr.at(tc + 0.06f, hurt(strength));
    tr.at(std::min(0.9f, tc + 0.28f), with(hurt(1), {{Lean, -10}}));
  }
  tr.at(1.0f, base);
}

void hold(Track& tr, const Pose& p = stance()) { tr.at(0, p).at(1, p); }

Anchor height_anchor(int h) { return h == 2 ? Anchor::TargetHead : h == 0 ? Anchor::TargetFeet : Anchor::TargetChest; }

Fx spark(float t, Anchor to, float size = 1, std::uint32_t colour = 0xFFFFB000) {
  Fx f;
  f.kind = FxKind::Spark;
  f.t0 = t;
  f.t1 = t + 0.14f;
  f.to = to;
  f.size = size;
  f.colour = colour;
  return f;
}

Fx fx(FxKind k, float t0, float t1, Anchor from, Anchor to, std::uint32_t colour, float size = 1, int count = 1,
      Shape shape = Shape::Orb, float arc = 0) {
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
  p.actor_x0 = kCentreX - (start_close ? kClose : kApart);
  p.target_x0 = kCentreX + (start_close ? kClose : kApart);
  p.actor_x1 = kCentreX - (end_close ? kClose : kApart);
  p.target_x1 = kCentreX + (end_close ? kClose : kApart);
}

// Forward distance from the actor's base to just in front of the target (for dashes at range).
float reach(const Plan& p) { return (p.target_x0 - p.actor_x0) - 260.f; }

// ---------------------------------------------------------------------------------------------
// Close combat

// `hits` strikes between 0.18 and 0.8; each strike is a windup, a hit pose and a spark.
void strikes(Plan& p, int hits, const std::function<Pose(int)>& hit_pose, const std::function<Pose(int)>& wind,
             const std::function<Anchor(int)>& where, float dx = 0) {
  p.actor.at(0, stance());
  const float span = 0.62f / float(hits);
  for (int i = 0; i < hits; ++i) {
    float t = 0.16f + span * float(i);
    Pose w = wind(i);
    Pose h = hit_pose(i);
    h[X] += dx;
    w[X] += dx * (i > 0 ? 1.f : 0.f);
    p.actor.at(t, w).at(t + span * 0.45f, h, Ease::Linear).at(t + span * 0.8f, h);
    p.fx.push_back(spark(t + span * 0.45f, where(i), 0.8f + 0.15f * float(p.variant)));
  }
  p.actor.at(0.92f, stance()).at(1, stance());
  float first = 0.16f + span * 0.45f;
  p.target.at(0, stance()).at(first, stance());
  for (int i = 0; i < hits; ++i) {
    float t = 0.16f + span * float(i) + span * 0.45f;
    p.target.at(t + span * 0.3f, hurt(1 + (i == hits - 1 ? p.variant : 0)));
  }
  p.target.at(0.95f, stance()).at(1, stance());
}

void punch_template(Plan& p, const Ctx& c) {
  int hits = c.has("punchs") ? 3 + c.strength : (c.has("diagonal") ? 1 : 1);
  int h = c.has("diagonal") ? 2 : c.height;
  strikes(
      p, hits, [&](int i) { return with(punch_pose(c.has("punchs") ? (i % 3) : h, i % 2 == 1), {{Rot, c.has("diagonal") ? 8.f : 0.f}}); },
      [&](int i) { return i == 0 ? windup() : with(stance(), {{X, 50}}); },
      [&](int i) { return height_anchor(c.has("punchs") ? (i % 3 == 0 ? 0 : 1 + (i % 2)) : h); });
}

void kick_template(Plan& p, const Ctx& c) {
  int hits = c.has("kicks") ? 2 + c.strength : 1;
  strikes(
      p, hits, [&](int i) { return kick_pose(c.has("kicks") ? (i % 3) : c.height); }, [&](int) { return chamber(); },
      [&](int i) { return height_anchor(c.has("kicks") ? (i % 3) : c.height); });
}

void knee_template(Plan& p, const Ctx&) {
  strikes(
      p, 1, [](int) { return with(stance(), {{X, 90}, {Lean, 16}, {HpA, 105}, {KnA, 140}, {ShA, 110}, {ElA, 80}, {ShB, 100}, {ElB, 80}}); },
      [](int) { return with(stance(), {{X, 40}, {ShA, 120}, {ElA, 60}}); }, [](int) { return Anchor::TargetChest; });
}

void headbutt_template(Plan& p, const Ctx&) {
  strikes(
      p, 1, [](int) { return with(stance(), {{X, 90}, {Lean, 48}, {ShA, -20}, {ElA, 30}, {ShB, -30}, {ElB, 30}}); },
      [](int) { return with(stance(), {{Lean, -30}, {X, -20}}); }, [](int) { return Anchor::TargetHead; });
}

void uppercut_template(Plan& p, const Ctx& c) {
  Pose low = with(crouch(), {{X, 30}, {ShA, 20}, {ElA, 100}});
  Pose up = with(stance(), {{X, 90}, {Y, 20.f + 20.f * float(c.strength)}, {Lean, -4}, {ShA, 168}, {ElA, 8}, {HpA, 10}, {KnA, 30}, {HpB, -20}, {KnB, 40}});
  p.actor.at(0, stance()).at(0.25f, low).at(0.38f, up, Ease::Linear).at(0.6f, with(up, {{Y, 0}})).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(spark(0.36f, Anchor::TargetHead, 1.2f));
  Pose fly = with(hurt(2), {{Y, 70.f + 60.f * float(c.strength)}, {Rot, -30}});
  p.target.at(0, stance()).at(0.36f, stance()).at(0.55f, fly).at(0.75f, with(crouch(), {{X, -30}})).at(1, stance());
}

void jumpkick_template(Plan& p, const Ctx& c) {
  bool both = c.has("drop");
  Pose air = with(tuck(150), {{X, 40}});
  Pose kick = with(kick_pose(1), {{Y, 110}, {X, 110}, {Rot, -10}, {HpB, both ? 80.f : 20.f}, {KnB, both ? 0.f : 90.f}});
  p.actor.at(0, stance()).at(0.12f, crouch()).at(0.32f, air).at(0.45f, kick, Ease::Linear).at(0.6f, with(kick, {{Y, 60}}));
  p.actor.at(0.75f, with(crouch(), {{X, 30}})).at(1, stance());
  p.fx.push_back(spark(0.45f, Anchor::TargetChest, 1.1f));
  p.fx.push_back(fx(FxKind::Speed, 0.3f, 0.46f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  react(p.target, 0.45f, c.strength, c.strength == 3);
}

void flipkick_template(Plan& p, const Ctx& c) {
  // Somersaults and overhead kicks: a full backward turn with the legs leading.
  bool forward = c.any("forward kick", "forward rotation");
  float turn = forward ? 360.f : -360.f;
  Pose start = crouch();
  Pose mid = with(tuck(170), {{X, 40}, {Rot, turn * 0.5f}, {HpA, 150}, {KnA, 10}});
  Pose end = with(tuck(40), {{X, 20}, {Rot, turn}, {HpA, 60}, {KnA, 80}});
  p.actor.at(0, stance()).at(0.15f, start).at(0.45f, mid, Ease::Linear).at(0.7f, end, Ease::Linear).at(0.8f, with(crouch(), {{Rot, turn}}));
  // Rot back to 0 without a visible turn: same angle modulo 360.
  p.actor.at(0.8001f, crouch(), Ease::Hold).at(1, stance());
  p.fx.push_back(spark(0.42f, Anchor::TargetHead, 1.1f));
  react(p.target, 0.42f, c.strength);
}

void sweep_template(Plan& p, const Ctx& c) {
  bool slide = c.has("sliding");
  Pose low = with(stance(), {{Lean, 30}, {X, slide ? 120.f : 60.f}, {HpA, 88}, {KnA, 0}, {HpB, 100}, {KnB, 160}, {ShA, 140}, {ElA, 20}, {ShB, -40}, {ElB, 20}});
  p.actor.at(0, stance()).at(0.2f, crouch()).at(0.42f, low, Ease::Linear).at(0.6f, low).at(0.85f, stance()).at(1, stance());
  p.fx.push_back(spark(0.42f, Anchor::TargetFeet, 1));
  p.fx.push_back(fx(FxKind::Dust, 0.3f, 0.6f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  react(p.target, 0.42f, c.strength, true);
}

void stomp_template(Plan& p, const Ctx& c) {
  // Knock down, jump, stamp.
  p.actor.at(0, stance()).at(0.15f, punch_pose(0)).at(0.3f, stance()).at(0.45f, with(tuck(160), {{X, 80}}));
  Pose stamp = with(stance(), {{X, 110}, {Y, 60}, {HpA, 40}, {KnA, 10}, {HpB, -10}, {KnB, 60}, {ShA, 120}, {ElA, 30}, {ShB, 130}, {ElB, 30}});
  p.actor.at(0.58f, stamp, Ease::Linear).at(0.75f, with(stamp, {{Y, 0}})).at(1, stance());
  p.fx.push_back(spark(0.16f, Anchor::TargetFeet));
  p.fx.push_back(spark(0.6f, Anchor::TargetChest, 1.3f));
  p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.8f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
  p.target.at(0, stance()).at(0.16f, stance()).at(0.3f, lying_back()).at(0.8f, lying_back()).at(0.92f, crouch()).at(1, stance());
  (void)c;
}

void throw_template(Plan& p, const Ctx& c) {
  // Grab, lift over, slam down in front.
  Pose grab = with(stance(), {{X, 70}, {Lean, 20}, {ShA, 95}, {ElA, 10}, {ShB, 90}, {ElB, 20}});
  Pose lift = with(stance(), {{X, 40}, {Lean, -25}, {ShA, 175}, {ElA, 10}, {ShB, 170}, {ElB, 20}, {HpA, 10}, {KnA, 20}});
  Pose slam = with(crouch(), {{X, 70}, {ShA, 120}, {ElA, 0}});
  p.actor.at(0, stance()).at(0.18f, grab).at(0.3f, grab).at(0.45f, lift).at(0.6f, slam).at(0.75f, slam).at(1, stance());
  Pose up = with(hurt(1), {{X, 70}, {Y, 250}, {Rot, -120}});
  Pose down = with(lying_back(), {{X, 30}});
  p.target.at(0, stance()).at(0.3f, stance()).at(0.45f, up).at(0.58f, down, Ease::Linear).at(0.82f, down).at(0.93f, crouch()).at(1, stance());
  p.fx.push_back(fx(FxKind::Blast, 0.58f, 0.78f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFFFB000, 0.4f + 0.2f * float(c.strength)));
  p.fx.push_back(fx(FxKind::Dust, 0.58f, 0.85f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
}

void push_template(Plan& p, const Ctx& c) {
  // Knock-backs and kick-offs: the target flies off and comes back.
  bool kick = c.has("kick");
  Pose hit = kick ? kick_pose(c.has("up") ? 2 : 1) : with(cast_forward(), {{X, 90}, {Lean, 22}});
  p.actor.at(0, stance()).at(0.2f, kick ? chamber() : windup()).at(0.32f, hit, Ease::Linear).at(0.5f, hit).at(0.75f, stance()).at(1, stance());
  p.fx.push_back(spark(0.32f, Anchor::TargetChest, 1.3f));
  float up = c.has("up") ? 260.f : c.has("down") ? 0.f : 90.f;
  Pose fly = with(hurt(3), {{X, -220.f - 60.f * float(c.strength)}, {Y, up}, {Rot, -40}});
  p.target.at(0, stance()).at(0.32f, stance()).at(0.5f, fly).at(0.66f, with(crouch(), {{X, -200}})).at(0.8f, walk(-100, 1)).at(0.9f, walk(-40, 0)).at(1, stance());
  p.fx.push_back(fx(FxKind::Speed, 0.32f, 0.5f, Anchor::TargetChest, Anchor::TargetChest, 0xFF909090));
}

void jumppunch_template(Plan& p, const Ctx& c) {
  bool riding = c.has("riding");
  if (riding) {
    p.actor.at(0, stance()).at(0.15f, punch_pose(1)).at(0.3f, tuck(120));
    Pose ride = with(crouch(), {{X, 150}, {Lean, 20}, {ShA, 130}, {ElA, 10}});
    for (int i = 0; i < 3; ++i) {
      float t = 0.42f + 0.12f * float(i);
      p.actor.at(t, with(ride, {{ShA, 150}, {ElA, 60}})).at(t + 0.06f, with(ride, {{ShA, 110}, {ElA, 0}}), Ease::Linear);
      p.fx.push_back(spark(t + 0.06f, Anchor::TargetChest, 0.8f));
    }
    p.actor.at(0.88f, stance()).at(1, stance());
    p.target.at(0, stance()).at(0.16f, stance()).at(0.3f, lying_back()).at(0.8f, lying_back()).at(0.92f, crouch()).at(1, stance());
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
  p.actor.at(0, stance()).at(0.2f, wind).at(0.5f, wind).at(0.58f, punch_pose(1), Ease::Linear).at(0.72f, punch_pose(1)).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(fx(FxKind::Aura, 0.15f, 0.58f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFC020, 0.6f + 0.2f * float(c.strength)));
  p.fx.push_back(spark(0.58f, Anchor::TargetChest, 1.0f + 0.3f * float(c.strength)));
  react(p.target, 0.58f, c.strength + 1);
}

void rotary_template(Plan& p, const Ctx& c) {
  // Windmill arms, then the punch.
  Pose a = with(stance(), {{ShA, 0}, {ElA, 0}, {ShB, 180}, {ElB, 0}});
  Pose b = with(a, {{ShA, 720}, {ShB, 900}, {X, 50}});
  p.actor.at(0, stance()).at(0.12f, a).at(0.5f, b, Ease::Linear).at(0.56f, with(punch_pose(1), {{ShA, 810}, {ShB, 390}}), Ease::Linear);
  p.actor.at(0.7f, with(punch_pose(1), {{ShA, 810}, {ShB, 390}})).at(0.7001f, punch_pose(1), Ease::Hold).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(spark(0.56f, Anchor::TargetChest, 1.0f + 0.2f * float(c.strength)));
  react(p.target, 0.56f, c.strength);
}

void timestop_template(Plan& p, const Ctx& c) {
  p.fx.push_back(fx(FxKind::Clock, 0.08f, 0.8f, Anchor::Sky, Anchor::Sky, 0xFF6060A0));
  Pose frozen = with(stance(), {{Alpha, 0.5f}});
  if (c.has("knife")) {
    p.actor.at(0, stance());
    int n = c.strength;
    for (int i = 0; i < n; ++i) {
      float t = 0.2f + 0.16f * float(i);
      p.actor.at(t, with(windup(), {{ShA, 160}, {ElA, 40}})).at(t + 0.08f, punch_pose(2), Ease::Linear);
    }
    p.actor.at(0.9f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Shot, 0.25f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFF707080, 1, 3 * n, Shape::Knife));
  } else if (c.has("kick")) {
    strikes(p, 3, [](int i) { return kick_pose(i % 3); }, [](int) { return chamber(); }, [](int i) { return height_anchor(i % 3); });
  } else {
    strikes(p, 4, [](int i) { return punch_pose(i % 3, i % 2); }, [](int) { return with(stance(), {{X, 40}}); },
            [](int i) { return height_anchor(i % 3); });
  }
  p.target = Track{};
  p.target.at(0, stance()).at(0.1f, frozen).at(0.8f, frozen).at(0.86f, hurt(3)).at(1, stance());
}

void approach_template(Plan& p, const Ctx&) {
  p.actor.at(0, stance()).at(0.25f, walk(25, 0)).at(0.5f, walk(50, 1)).at(0.75f, walk(25, 0)).at(1, stance());
  hold(p.target);
}

void air_move_template(Plan& p, const Ctx& c) {
  // Rows that lift a figure into the air or bring it down again.
  const auto& r = *c.row;
  float air = 230;
  if (r.video_My_y > 0) {
    p.actor_y1 = air;
  } else if (r.video_My_y < 0) {
    p.actor_y0 = air;
  }
  if (r.video_Tgt_y > 0) p.target_y1 = air;
  Pose a = stance();
  p.actor.at(0, a).at(0.3f, crouch()).at(0.6f, tuck(20)).at(1, a);
  if (r.video_Tgt_y > 0) {
    p.actor.at(0.45f, punch_pose(2));
    p.fx.push_back(spark(0.45f, Anchor::TargetChest, 1.3f));
    p.target.at(0, stance()).at(0.45f, stance()).at(0.7f, hurt(2)).at(1, stance());
  } else {
    hold(p.target);
  }
}

// ---------------------------------------------------------------------------------------------
// Ranged fights

void rush_template(Plan& p, const Ctx& c, Prop prop = Prop::None) {
  float d = reach(p);
  bool ram = c.has("ramming");
  Pose dash = with(stance(), {{X, d * 0.6f}, {Lean, ram ? 55.f : 30.f}, {ShA, ram ? -30.f : -40.f}, {ElA, 20}, {ShB, -50}, {ElB, 20}, {HpA, 60}, {KnA, 40}, {HpB, -40}, {KnB, 60}});
  Pose hit = prop != Prop::None ? with(punch_pose(1), {{X, d}, {ShA, 80}, {ElA, 0}, {Lean, 24}}) : with(punch_pose(1), {{X, d}});
  if (ram) hit = with(dash, {{X, d + 20}, {Lean, 60}});
  if (prop != Prop::None) {
    p.actor.at(0, stance()).at(0.15f, overhead()).at(0.35f, with(overhead(), {{X, d * 0.7f}, {Lean, 20}})).at(0.45f, hit, Ease::Linear);
  } else {
    p.actor.at(0, stance()).at(0.12f, crouch()).at(0.36f, dash).at(0.45f, hit, Ease::Linear);
  }
  p.actor.at(0.6f, hit).at(0.78f, with(walk(d * 0.3f, 0), {{Lean, -10}})).at(0.92f, stance()).at(1, stance());
  p.fx.push_back(fx(FxKind::Speed, 0.15f, 0.45f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  if (ram) p.fx.push_back(fx(FxKind::Aura, 0.1f, 0.55f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40A0FF, 0.5f + 0.2f * float(c.strength)));
  if (prop != Prop::None) p.fx.push_back(fx(FxKind::Slash, 0.45f, 0.6f, Anchor::TargetChest, Anchor::TargetChest, 0xFF4080FF, 1.2f));
  p.fx.push_back(spark(0.45f, Anchor::TargetChest, 0.9f + 0.2f * float(c.strength)));
  p.target.at(0, stance()).at(0.45f, stance()).at(0.52f, hurt(1)).at(0.8f, stance()).at(1, stance());
}

void combo_template(Plan& p, const Ctx& c) {
  float d = reach(p);
  bool stones = c.has("combo2");
  p.actor.at(0, stance());
  float t0 = 0.1f;
  if (stones) {
    p.actor.at(0.1f, with(windup(), {{ShA, -60}, {ElA, 30}})).at(0.18f, punch_pose(2), Ease::Linear);
    p.fx.push_back(fx(FxKind::Shot, 0.18f, 0.34f, Anchor::ActorHand, Anchor::TargetHead, 0xFF807060, 1.0f, 1, Shape::Rock, 60));
    t0 = 0.24f;
  }
  p.actor.at(t0 + 0.12f, with(stance(), {{X, d}, {Lean, 30}}));
  Pose seq[4] = {punch_pose(1), kick_pose(1), punch_pose(2, true), kick_pose(2)};
  int n = c.has("combo3") ? 4 : 3;
  for (int i = 0; i < n; ++i) {
    float t = t0 + 0.18f + 0.1f * float(i);
    Pose h = seq[i];
    h[X] += d - 70;
    p.actor.at(t, h, Ease::Linear);
    p.fx.push_back(spark(t, height_anchor(i == 1 ? 1 : 2), 0.9f));
  }
  float te = t0 + 0.18f + 0.1f * float(n);
  p.actor.at(te + 0.08f, with(walk(d * 0.5f, 1), {{Lean, -10}})).at(0.92f, stance()).at(1, stance());
  p.target.at(0, stance()).at(t0 + 0.18f, stance()).at(t0 + 0.22f, hurt(1)).at(te, hurt(2)).at(te + 0.05f, hurt(3)).at(0.95f, stance()).at(1, stance());
}

void transform_template(Plan& p, const Ctx& c) {
  Pose power = with(relaxed(), {{Lean, -8}, {ShA, 40}, {ElA, 120}, {ShB, 30}, {ElB, 130}, {HpA, 24}, {KnA, 20}, {HpB, -24}, {KnB, 20}});
  Pose changed = power;
  std::uint32_t aura = 0xFFFFC020;
  if (c.has("big")) changed[Size] = 1.6f;
  if (c.has("arm")) changed[ArmBig] = 1;
  if (c.has("cat")) changed[Cat] = 1;
  if (c.has("fat")) changed[Fat] = 0.35f * float(c.strength);
  if (c.has("firethunder")) aura = c.strength == 2 ? 0xFFFFE040 : 0xFFFF5020;
  Pose after = with(changed, {{ShA, 40}, {ElA, 105}, {ShB, 20}, {ElB, 120}, {Lean, 6}});
  p.actor.at(0, stance()).at(0.15f, power).at(0.35f, changed);
  if (c.has("punch") || c.has("slamming")) {
    Pose act = c.has("punch") ? with(punch_pose(1), {{Size, changed[Size]}}) : with(overhead(), {{Size, changed[Size]}});
    Pose act2 = c.has("punch") ? act : with(crouch(), {{Size, changed[Size]}, {ShA, 100}, {ElA, 0}, {ShB, 90}, {ElB, 0}, {X, 40}});
    p.actor.at(0.45f, act).at(0.58f, act2, Ease::Linear).at(0.72f, act2);
    p.fx.push_back(fx(c.has("punch") ? FxKind::Shot : FxKind::Wave, 0.58f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFFFFA020, 1.5f, 1, Shape::Orb));
    p.fx.push_back(spark(0.8f, Anchor::TargetChest, 1.3f));
    p.target.at(0, stance()).at(0.8f, stance()).at(0.86f, hurt(2)).at(1, stance());
  } else {
    p.actor.at(0.7f, after);
    hold(p.target);
  }
  p.actor.at(0.86f, after).at(0.94f, stance()).at(1, stance());
  p.fx.push_back(fx(FxKind::Aura, 0.1f, 0.45f, Anchor::ActorChest, Anchor::ActorChest, aura, 0.9f));
  if (c.has("firethunder")) {
    p.fx.push_back(fx(FxKind::Bolt, 0.3f, 0.45f, Anchor::Sky, Anchor::ActorHead, 0xFFFFE040, 1.0f));
    p.fx.push_back(fx(FxKind::Aura, 0.4f, 0.86f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFF5020, 0.6f + 0.1f * float(c.strength)));
  }
  p.fx.push_back(fx(FxKind::Smoke, 0.86f, 1.0f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0B0B0, 1.0f));
}

void stretch_template(Plan& p, const Ctx& c) {
  bool ground = c.has("ground");
  Pose wind = windup();
  Pose shoot = ground ? with(crouch(), {{ShA, 150}, {ElA, 0}, {X, 30}}) : punch_pose(1);
  p.actor.at(0, stance()).at(0.2f, wind).at(0.32f, shoot, Ease::Linear).at(0.7f, shoot).at(0.9f, stance()).at(1, stance());
  Fx arm = fx(FxKind::Beam, 0.32f, 0.7f, ground ? Anchor::ActorFeet : Anchor::ActorHand, ground ? Anchor::TargetFeet : Anchor::TargetChest,
              0xFF202020, 0.35f);
  p.fx.push_back(arm);
  if (ground) p.fx.push_back(fx(FxKind::Dust, 0.45f, 0.7f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFB0A080));
  p.fx.push_back(spark(0.45f, ground ? Anchor::TargetFeet : Anchor::TargetChest, 1.1f));
  p.target.at(0, stance()).at(0.45f, stance()).at(0.52f, hurt(1)).at(1, stance());
}

// Weapon swings at close range.
void swing_template(Plan& p, const Ctx& c, Prop prop) {
  std::uint32_t slash = prop == Prop::Sword || prop == Prop::BigSword || prop == Prop::Dagger ? 0xFF4090FF : 0xFFFFB000;
  if (c.has("rotation") || c.has("turning") || c.has("turn")) {
    Pose a = with(stance(), {{ShA, 90}, {ElA, 0}});
    Pose b = with(a, {{ShA, 90 + 720}, {X, 40}});
    if (c.has("rotation")) {
      b = with(tuck(150), {{Rot, 360}, {ShA, 150}, {ElA, 0}, {X, 60}});
      a = with(crouch(), {{ShA, 150}, {ElA, 0}});
    }
    p.actor.at(0, stance()).at(0.15f, a).at(0.6f, b, Ease::Linear).at(0.6001f, with(b, {{Rot, 0}, {ShA, 90}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    p.fx.push_back(fx(FxKind::Slash, 0.3f, 0.55f, Anchor::TargetChest, Anchor::TargetChest, slash, 1.2f, 2));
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
      [&](int) { return thrust ? Anchor::TargetChest : Anchor::TargetChest; });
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
  p.fx.push_back(fx(FxKind::Shot, 0.3f, 0.7f, Anchor::Ahead, Anchor::TargetChest, gun ? 0xFFFFB000 : 0xFF505050, gun ? 0.8f : 1.3f, n, s,
                    missile ? 80.f : 0.f));
  p.fx.push_back(fx(gun ? FxKind::Spark : FxKind::Blast, 0.7f, 0.88f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF9000, 1.0f));
  p.target.at(0, stance()).at(0.7f, stance()).at(0.76f, hurt(1)).at(1, stance());
}

// Beams, energy balls and magic.
void beam_template(Plan& p, const Ctx& c) {
  const int s = c.strength;
  Pose charge = with(stance(), {{Lean, -6}, {X, -10}, {ShA, -20}, {ElA, 100}, {ShB, -30}, {ElB, 100}, {HpA, 30}, {KnA, 30}, {HpB, -24}, {KnB, 24}});
  Pose fire = cast_forward();
  bool mouth = c.has("blow");
  bool eye = c.has("eye");
  if (mouth || eye) fire = with(stance(), {{Lean, 14}, {X, 10}});
  p.actor.at(0, stance()).at(0.18f, charge).at(0.38f, charge).at(0.46f, fire, Ease::Linear).at(0.8f, fire).at(1, stance());
  Anchor from = mouth || eye ? Anchor::ActorHead : Anchor::ActorHand;
  float size = 0.6f + 0.3f * float(s);
  p.fx.push_back(fx(FxKind::Aura, 0.1f, 0.46f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40B0FF, 0.5f + 0.2f * float(s)));
  if (c.has("accumulate")) {
    p.fx.clear();
    Pose power = with(relaxed(), {{Lean, -10}, {ShA, -30}, {ElA, 110}, {ShB, -40}, {ElB, 110}, {HpA, 30}, {KnA, 40}, {HpB, -30}, {KnB, 40}});
    p.actor = Track{};
    p.actor.at(0, stance()).at(0.15f, power).at(0.85f, power).at(1, stance());
    p.fx.push_back(fx(FxKind::Aura, 0.12f, 0.9f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFC020, 0.6f + 0.25f * float(s)));
    p.fx.push_back(fx(FxKind::Sparkles, 0.2f, 0.9f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFD040, 0.8f + 0.2f * float(s)));
    hold(p.target);
    return;
  }
  float hit = 0.8f;
  if (c.has("ki bullet")) {
    int n = s == 2 ? 6 : 1;
    p.fx.push_back(fx(FxKind::Shot, 0.46f, 0.8f, from, Anchor::TargetChest, 0xFF40B0FF, s == 3 ? 2.2f : 1.0f, n, Shape::Orb));
  } else if (c.any("fire")) {
    p.fx.push_back(fx(FxKind::Flame, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFFFF6010, size));
  } else if (c.any("water")) {
    p.fx.push_back(fx(FxKind::Flame, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFF3090FF, size));
  } else if (c.any("smoke")) {
    p.fx.push_back(fx(FxKind::Smoke, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFFA0A0A0, size));
  } else if (c.any("tornado")) {
    p.fx.push_back(fx(FxKind::Tornado, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFF8090A0, size));
  } else if (c.any("heatray", "eye")) {
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.85f, from, Anchor::TargetHead, 0xFFFF2020, 0.3f + 0.1f * float(s)));
  } else if (c.has("ground")) {
    p.actor_y0 = p.actor_y1 = 230;
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.8f, from, Anchor::TargetFeet, 0xFF40B0FF, 0.8f));
    p.fx.push_back(fx(FxKind::Blast, 0.6f, 0.9f, Anchor::TargetFeet, Anchor::TargetFeet, 0xFFFF9000, 1.0f));
  } else if (c.has("anti-air")) {
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.8f, from, Anchor::Sky, 0xFF40B0FF, 0.8f));
  } else {
    // Energy releases: a big ray.
    p.fx.push_back(fx(FxKind::Beam, 0.46f, 0.85f, from, Anchor::TargetChest, 0xFF40B0FF, 0.5f + 0.3f * float(s)));
    hit = 0.55f;
  }
  p.fx.push_back(spark(hit, Anchor::TargetChest, 1.2f, 0xFF80D0FF));
  p.target.at(0, stance()).at(hit, stance()).at(std::min(0.95f, hit + 0.06f), hurt(c.range == "Short" ? 2 : 1)).at(1, stance());
}

void magic_template(Plan& p, const Ctx& c) {
  bool up = c.any("thunder", "heal");
  Pose cast = up ? cast_up() : cast_forward();
  Pose ready = with(relaxed(), {{ShA, 60}, {ElA, 90}, {ShB, 50}, {ElB, 100}});
  p.actor.at(0, stance()).at(0.15f, ready).at(0.4f, ready).at(0.5f, cast).at(0.85f, cast).at(1, stance());
  p.fx.push_back(fx(FxKind::Sparkles, 0.12f, 0.5f, Anchor::ActorHand, Anchor::ActorHand, 0xFFB080FF, 0.6f));
  float hit = 0.72f;
  if (c.has("heal")) {
    p.fx.push_back(fx(FxKind::Aura, 0.4f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40E080, 0.9f));
    p.fx.push_back(fx(FxKind::Sparkles, 0.4f, 0.95f, Anchor::ActorChest, Anchor::ActorChest, 0xFF40E080, 1.2f));
    hold(p.target);
    return;
  }
  if (c.has("wall")) {
    p.fx.push_back(fx(FxKind::Barrier, 0.45f, 0.95f, Anchor::ActorChest, Anchor::Ahead, 0xFF60A0FF, 1.0f));
    hold(p.target);
    return;
  }
  if (c.has("fire")) {
    p.fx.push_back(fx(FxKind::Shot, 0.5f, 0.72f, Anchor::ActorHand, Anchor::TargetChest, 0xFFFF6010, 2.0f, 1, Shape::Orb));
    p.fx.push_back(fx(FxKind::Flame, 0.72f, 0.95f, Anchor::TargetFeet, Anchor::TargetHead, 0xFFFF6010, 1.0f));
  } else if (c.has("thunder")) {
    p.fx.push_back(fx(FxKind::Bolt, 0.5f, 0.75f, Anchor::Sky, Anchor::TargetHead, 0xFFFFE020, 1.2f, 3));
    hit = 0.55f;
  } else if (c.has("water")) {
    p.fx.push_back(fx(FxKind::Wave, 0.5f, 0.8f, Anchor::ActorFeet, Anchor::TargetFeet, 0xFF3090FF, 1.2f));
    hit = 0.74f;
  } else {
    p.fx.push_back(fx(FxKind::Shot, 0.5f, 0.72f, Anchor::ActorHand, Anchor::TargetChest, 0xFF6020A0, 1.8f, 3, Shape::Orb));
    p.fx.push_back(fx(FxKind::Blast, 0.72f, 0.92f, Anchor::TargetChest, Anchor::TargetChest, 0xFF8030C0, 0.8f));
  }
  p.target.at(0, stance()).at(hit, stance()).at(hit + 0.06f, hurt(1)).at(1, stance());
}

// ---------------------------------------------------------------------------------------------
// Answers to an attack: the acting (left) figure is the one struck, guarding or dodging; the
// figure on the right performs the attack the name points to.

struct Incoming {
  FxKind kind = FxKind::Shot;
  Shape shape = Shape::Orb;
  std::uint32_t colour = 0xFF40B0FF;
  float size = 1;
  int count = 1;
  float arc = 0;
  Prop prop = Prop::None;
  bool melee = false;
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
  if (c.any("sword", "hummer", "hammer", "rush", "ramming", "punch", "kick", "wipe", "stretch")) {
    in.melee = true;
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
    in.shape = Shape::Ball; in.colour = 0xFFFFFFFF; in.size = 1.2f; in.arc = c.has("upsky") ? 220.f : c.has("fwsky") ? 100.f : 20.f;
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

void answer_template(Plan& p, const Ctx& c, Answer kind) {
  Incoming in = incoming_for(c);
  if (kind == Answer::Damage && !c.any("energy")) in.kind = FxKind::Spark;
  p.target_prop = in.prop;
  float tc = 0.45f;  // when the attack lands
  // The attacker on the right.
  if (in.melee) {
    float d = reach(p);
    Pose hit = in.prop == Prop::None ? with(punch_pose(1), {{X, d}}) : with(punch_pose(1), {{X, d}, {ShA, 75}, {Lean, 24}});
    Pose run = with(stance(), {{X, d * 0.6f}, {Lean, 30}, {ShA, in.prop == Prop::None ? -40.f : 170.f}, {ElA, 20}});
    p.target.at(0, stance()).at(0.15f, with(stance(), {{X, 20}})).at(0.35f, run).at(tc, hit, Ease::Linear).at(0.6f, hit).at(0.85f, walk(d * 0.2f, 1)).at(1, stance());
    if (in.rig == Rig::Buggy) p.target.keys.clear(), p.target.at(0, stance()).at(1, stance());
  } else if (in.kind != FxKind::Spark || kind != Answer::Damage) {
    Pose a = aim();
    if (in.prop == Prop::None) a = in.kind == FxKind::Bolt ? cast_up() : cast_forward();
    p.target.at(0, stance()).at(0.12f, a).at(0.55f, a).at(0.8f, stance()).at(1, stance());
  }
  if (kind == Answer::Damage && in.kind == FxKind::Spark) p.show_target = true;
  // The attack itself travels from the right figure to the left one.
  const float t0 = 0.18f;
  Fx f = fx(in.kind, t0, tc, Anchor::TargetHand, Anchor::ActorChest, in.colour, in.size, in.count, in.shape, in.arc);
  if (in.kind == FxKind::Bolt) f.from = Anchor::Sky, f.to = Anchor::ActorHead, f.t0 = 0.3f, f.t1 = 0.55f;
  if (in.kind == FxKind::Wave) f.from = Anchor::TargetFeet, f.to = Anchor::ActorFeet;
  if (in.kind == FxKind::Beam) f.t1 = 0.7f;
  if (in.kind == FxKind::Flame) f.t1 = 0.7f;
  if (!in.melee && in.kind != FxKind::Spark) {
    if (kind == Answer::Avoid && (in.kind == FxKind::Shot || in.kind == FxKind::Tornado)) {
      // Misses: carries on past the dodging figure.
      f.t1 = 0.62f;
      f.to = Anchor::Ahead;
    }
    p.fx.push_back(f);
  }
  if (in.rig == Rig::Buggy && in.melee) {
    p.fx.push_back(fx(FxKind::Speed, 0.2f, tc, Anchor::TargetChest, Anchor::TargetChest, 0xFF909090));
  }
  Pose base = stance();
  switch (kind) {
    case Answer::Hit:
    case Answer::Damage: {
      int s = c.strength + (in.size > 1.4f ? 1 : 0);
      bool big = s >= 3 || in.shape == Shape::Missile || in.shape == Shape::Grenade || in.kind == FxKind::Beam;
      react(p.actor, tc, s, big, base);
      if (in.shape == Shape::Missile || in.shape == Shape::Grenade) {
        p.fx.push_back(fx(FxKind::Blast, tc, tc + 0.25f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFF9000, 1.0f));
      } else if (in.kind == FxKind::Bolt) {
        p.fx.push_back(spark(0.5f, Anchor::ActorHead, 1.4f, 0xFFFFE020));
      } else if (in.melee && in.prop == Prop::Sword) {
        p.fx.push_back(fx(FxKind::Slash, tc, tc + 0.18f, Anchor::ActorChest, Anchor::ActorChest, 0xFF4090FF, 1.2f));
      } else {
        p.fx.push_back(spark(tc, Anchor::ActorChest, 1.3f, in.kind == FxKind::Shot && in.shape == Shape::Orb ? 0xFF80D0FF : 0xFFFFB000));
      }
      if (in.kind == FxKind::Flame || in.colour == 0xFFFF6010)
        p.fx.push_back(fx(FxKind::Smoke, tc + 0.1f, 0.9f, Anchor::ActorHead, Anchor::ActorHead, 0xFF808080, 0.6f));
      if (kind == Answer::Damage) p.fx.push_back(fx(FxKind::Sweat, 0.55f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
      break;
    }
    case Answer::Defend: {
      Pose g = guard();
      p.actor.at(0, base).at(0.2f, g).at(tc, g).at(tc + 0.05f, with(g, {{X, -40}})).at(0.8f, g).at(1, base);
      p.fx.push_back(fx(FxKind::Shield, tc - 0.08f, tc + 0.3f, Anchor::ActorChest, Anchor::ActorChest,
                        in.kind == FxKind::Beam || in.colour == 0xFF40B0FF ? 0xFF40B0FF : 0xFF909090, 1.0f));
      p.fx.push_back(spark(tc, Anchor::ActorHand, 1.1f));
      if (c.any("rubble")) p.fx.push_back(fx(FxKind::Dust, tc, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
      break;
    }
    case Answer::Avoid: {
      bool high = in.kind == FxKind::Wave || in.melee || (p.seed % 2 == 0 && in.kind != FxKind::Bolt);
      if (high) {
        p.actor.at(0, base).at(tc - 0.2f, crouch()).at(tc, tuck(200), Ease::Smooth).at(tc + 0.18f, with(tuck(60), {{X, -20}})).at(0.8f, crouch()).at(1, base);
      } else {
        Pose side = with(relaxed(), {{X, -90}, {Lean, -30}, {ShA, 60}, {ElA, 60}, {ShB, -60}, {ElB, 30}, {HpA, 40}, {KnA, 20}, {HpB, -30}, {KnB, 30}});
        p.actor.at(0, base).at(tc - 0.1f, side).at(tc + 0.15f, side).at(0.85f, walk(-50, 1)).at(1, base);
      }
      p.fx.push_back(fx(FxKind::Speed, tc - 0.15f, tc + 0.05f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
      break;
    }
  }
  if (in.rig != Rig::None && !in.melee) {
    // The attacker fires from a machine: show its rig by his side.
    p.target_prop = Prop::None;
  }
}

// ---------------------------------------------------------------------------------------------
// Moving

void jump_template(Plan& p, const Ctx& c) {
  int v = c.has("3") ? 3 : c.has("2") ? 2 : 1;
  Pose air = v == 2 ? with(tuck(220), {{Rot, -180}}) : v == 3 ? with(relaxed(), {{Y, 260}, {ShA, 160}, {ShB, 150}, {HpA, 40}, {HpB, -40}}) : tuck(180);
  Pose air2 = v == 2 ? with(tuck(120), {{Rot, -360}}) : with(air, {{Y, 100}});
  p.actor.at(0, stance()).at(0.18f, crouch()).at(0.45f, air).at(0.7f, air2, v == 2 ? Ease::Linear : Ease::Smooth);
  p.actor.at(0.78f, with(crouch(), {{Rot, v == 2 ? -360.f : 0.f}})).at(0.7801f, crouch(), Ease::Hold).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.76f, 0.95f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  hold(p.target);
}

// Walk somewhere, vanish, and come back into the start place.
void away_and_back(Plan& p, float dx, float dy, Rig rig) {
  p.rig = rig;
  p.actor.at(0, stance());
  for (int i = 1; i <= 5; ++i) {
    Pose w = walk(dx * float(i) / 5.f, i);
    w[Y] = dy * float(i) / 5.f;
    p.actor.at(0.1f * float(i), w, Ease::Linear);
  }
  Pose gone = with(walk(dx, 0), {{Y, dy}, {Alpha, 0}});
  p.actor.at(0.62f, gone).at(0.63f, with(relaxed(), {{Alpha, 0}}), Ease::Hold).at(0.85f, relaxed()).at(1, stance());
  p.fx.push_back(fx(FxKind::Smoke, 0.7f, 0.9f, Anchor::ActorChest, Anchor::ActorChest, 0xFFC0C0C0, 0.7f));
  hold(p.target);
}

void walk_template(Plan& p, const Ctx& c) {
  float dir = c.any("back", "retreat") ? -1.f : 1.f;
  float dist = c.has("retreat") ? 200.f : 150.f;
  p.actor.at(0, stance());
  for (int i = 1; i <= 4; ++i) p.actor.at(0.1f * float(i), walk(dir * dist * float(i) / 4.f, i), Ease::Linear);
  for (int i = 1; i <= 4; ++i) p.actor.at(0.45f + 0.1f * float(i), walk(dir * dist * (1.f - float(i) / 4.f), i), Ease::Linear);
  p.actor.at(1, stance());
  hold(p.target);
}

void change_distance_template(Plan& p, const Ctx& c, bool closer) {
  // The base places move; the pose says how.
  set_places(p, !closer, closer);
  p.move_t0 = 0.15f;
  p.move_t1 = 0.8f;
  bool jump = c.has("jump") || c.any("fwup", "fwdown", "up") || c.has("flip");
  bool dash = c.has("dash");
  p.actor.at(0, stance()).at(0.15f, crouch());
  if (c.has("flip")) {
    p.actor.at(0.47f, with(tuck(200), {{Rot, -180}}), Ease::Linear).at(0.8f, with(crouch(), {{Rot, -360}}), Ease::Linear).at(0.8001f, crouch(), Ease::Hold);
  } else if (jump) {
    float h = c.has("up_jump") || c.has("fwup") ? 300.f : c.has("fwdown") ? 90.f : 180.f;
    p.actor.at(0.47f, tuck(h)).at(0.8f, crouch());
  } else if (dash) {
    Pose d = with(stance(), {{Lean, 34}, {ShA, -40}, {ElA, 20}, {ShB, -50}, {ElB, 20}, {HpA, 60}, {KnA, 40}, {HpB, -40}, {KnB, 60}});
    p.actor.at(0.3f, d).at(0.7f, d);
    p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.75f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
  } else {
    for (int i = 0; i < 6; ++i) {
      Pose w = walk(0, i);
      if (!closer) w[Lean] = -6;
      p.actor.at(0.2f + 0.1f * float(i), w, Ease::Linear);
    }
  }
  p.actor.at(0.9f, stance()).at(1, stance());
  // The other figure steps back when they part, and waits when they meet.
  if (!closer) {
    p.target.at(0, stance()).at(0.15f, stance());
    for (int i = 0; i < 6; ++i) p.target.at(0.2f + 0.1f * float(i), walk(0, i), Ease::Linear);
    p.target.at(0.9f, stance()).at(1, stance());
  } else {
    hold(p.target);
  }
  if (jump || c.has("flip")) p.fx.push_back(fx(FxKind::Dust, 0.78f, 0.95f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
}

void roll_template(Plan& p, const Ctx& c) {
  bool back = c.has("back");
  float turn = back ? -360.f : 360.f;
  Pose ball = with(crouch(), {{HpA, 120}, {KnA, 150}, {HpB, 115}, {KnB, 150}, {Lean, 40}, {ShA, 90}, {ElA, 90}});
  p.actor.at(0, stance()).at(0.15f, crouch()).at(0.2f, ball).at(0.6f, with(ball, {{Rot, turn}, {X, back ? -140.f : 60.f}}), Ease::Linear);
  p.actor.at(0.6001f, with(ball, {{X, back ? -140.f : 60.f}}), Ease::Hold);
  if (c.has("crouching")) p.actor.at(0.75f, with(crouch(), {{X, back ? -140.f : 60.f}})).at(0.85f, with(crouch(), {{X, back ? -140.f : 60.f}}));
  p.actor.at(0.92f, stance()).at(1, stance());
  hold(p.target);
}

void hop_template(Plan& p, const Ctx& c) {
  // Short hops: over the other figure, back, up, forward.
  float gap = 2 * kClose;
  p.actor.at(0, stance()).at(0.12f, crouch());
  if (c.has("other")) {
    p.actor.at(0.3f, with(tuck(300), {{X, gap * 0.6f}})).at(0.45f, with(crouch(), {{X, gap * 1.3f}}));
    p.actor.at(0.55f, with(crouch(), {{X, gap * 1.3f}})).at(0.72f, with(tuck(300), {{X, gap * 0.6f}, {Rot, -360}}), Ease::Linear);
    p.actor.at(0.86f, crouch());
  } else {
    float dx = c.has("back") ? -160.f : c.has("forward") ? 90.f : 0.f;
    float h = c.has("up") ? 280.f : 150.f;
    p.actor.at(0.4f, with(tuck(h), {{X, dx}})).at(0.6f, with(crouch(), {{X, dx}})).at(0.85f, with(walk(dx * 0.3f, 1), {}));
  }
  p.actor.at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.12f, 0.3f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  hold(p.target);
}

void crawl_template(Plan& p, const Ctx& c) {
  bool supine = c.has("supine");
  bool prone = c.has("prone");
  Pose base = prone ? with(relaxed(), {{Rot, 84}, {ShA, 170}, {ElA, -40}, {ShB, 140}, {ElB, -20}, {HpA, 0}, {HpB, 10}})
                    : supine ? with(lying_back(), {{ShA, 160}, {HpA, 60}, {KnA, 80}})
                             : with(crouch(), {{Rot, 40}, {HpA, 120}, {KnA, 170}, {HpB, 90}, {KnB, 120}, {ShA, 150}, {ElA, -30}});
  p.actor.at(0, stance()).at(0.12f, base);
  for (int i = 0; i < 6; ++i) {
    Pose s = base;
    s[X] = 25.f * float(i + 1);
    s[ShA] += (i % 2 ? 30.f : -30.f);
    s[HpA] += (i % 2 ? -20.f : 20.f);
    p.actor.at(0.12f + 0.1f * float(i + 1), s);
  }
  p.actor.at(0.85f, with(crouch(), {{X, 150}})).at(0.86f, crouch(), Ease::Hold).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.2f, 0.75f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 0.6f));
  hold(p.target);
}

void action2d_template(Plan& p, const Ctx& c) {
  if (c.has("cliff") || c.has("cliffjump")) {
    p.rig = Rig::Cliff;
    int n = c.has("small") ? 3 : c.has("big") ? 2 : 1;
    p.actor.at(0, stance());
    for (int i = 0; i < n; ++i) {
      float t = 0.1f + 0.6f * float(i) / float(n);
      float dt = 0.6f / float(n);
      p.actor.at(t + dt * 0.2f, crouch()).at(t + dt * 0.6f, with(tuck(c.has("big") ? 260.f : 180.f), {{X, 120.f * (float(i) + 0.5f)}}));
      p.actor.at(t + dt, with(crouch(), {{X, 120.f * float(i + 1)}}));
    }
    p.actor.at(0.8f, with(relaxed(), {{X, 120.f * float(n)}, {Alpha, 0}})).at(0.81f, with(relaxed(), {{Alpha, 0}}), Ease::Hold).at(0.95f, stance()).at(1, stance());
    hold(p.target);
    return;
  }
  if (c.has("elevator")) {
    p.rig = Rig::Elevator;
    Pose up = with(relaxed(), {{Y, 260}});
    p.actor.at(0, stance()).at(0.1f, relaxed()).at(0.6f, up).at(0.7f, with(up, {{Alpha, 0}})).at(0.71f, with(relaxed(), {{Alpha, 0}}), Ease::Hold).at(0.9f, relaxed()).at(1, stance());
    hold(p.target);
    return;
  }
  if (c.any("hill")) {
    away_and_back(p, 260, c.has("down") ? -60.f : 120.f, Rig::Hill);
    return;
  }
  if (c.has("hole")) {
    p.rig = Rig::Hole;
    p.clip_ground = true;
    if (c.has("uphole")) {
      p.actor.at(0, with(tuck(-300), {{X, 100}})).at(0.4f, with(tuck(160), {{X, 100}})).at(0.6f, with(crouch(), {{X, 40}})).at(1, stance());
    } else if (c.any("side", "sliding")) {
      Pose slide = with(stance(), {{Lean, 30}, {X, 120}, {HpA, 88}, {KnA, 0}, {HpB, 100}, {KnB, 160}, {ShA, 140}, {ElA, 20}});
      p.actor.at(0, stance()).at(0.2f, crouch()).at(0.5f, slide).at(0.55f, with(slide, {{Alpha, 0}, {X, 200}})).at(0.56f, with(stance(), {{Alpha, 0}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    } else {
      p.actor.at(0, stance()).at(0.15f, with(walk(60, 1), {})).at(0.3f, with(tuck(40), {{X, 100}})).at(0.55f, with(tuck(-380), {{X, 100}}), Ease::Linear);
      p.actor.at(0.56f, with(stance(), {{Alpha, 0}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    }
    hold(p.target);
    return;
  }
  walk_template(p, c);
}

// ---------------------------------------------------------------------------------------------
// Performances

void entry_template(Plan& p, const Ctx& c) {
  if (c.any("entry1")) {
    p.actor.at(0, with(tuck(800), {})).at(0.4f, tuck(0), Ease::Linear).at(0.5f, crouch()).at(0.75f, crouch()).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.4f, 0.7f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.4f));
  } else if (c.any("entry2")) {
    p.actor.at(0, with(relaxed(), {{Alpha, 0}})).at(0.5f, relaxed()).at(0.8f, cast_up()).at(1, stance());
    p.fx.push_back(fx(FxKind::Aura, 0.05f, 0.7f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFE060, 1.2f));
    p.fx.push_back(fx(FxKind::Sparkles, 0.1f, 0.8f, Anchor::ActorChest, Anchor::ActorChest, 0xFFFFC020, 1.2f));
  } else if (c.any("manhole", "pipe")) {
    p.rig = c.has("pipe") ? Rig::Pipe : Rig::Manhole;
    p.clip_ground = true;
    p.actor.at(0, with(relaxed(), {{Y, -400}})).at(0.45f, with(cast_up(), {{Y, c.has("pipe") ? 40.f : 0.f}}));
    p.actor.at(0.6f, with(tuck(c.has("pipe") ? 200.f : 120.f), {{X, 80}})).at(0.75f, with(crouch(), {{X, 100}})).at(1, stance());
    p.move_t0 = 0.6f;
  } else if (c.has("room")) {
    p.rig = Rig::Door;
    p.actor.at(0, with(relaxed(), {{Alpha, 0}, {X, -60}})).at(0.3f, with(walk(-40, 1), {{Alpha, 1}})).at(0.5f, walk(-10, 0)).at(0.7f, walk(0, 1)).at(1, stance());
  } else {
    p.actor.at(0, with(tuck(300), {{X, -320}})).at(0.35f, with(tuck(200), {{X, -40}, {Rot, 360}}), Ease::Linear).at(0.5f, with(crouch(), {{Rot, 360}}));
    p.actor.at(0.5001f, crouch(), Ease::Hold).at(0.75f, crouch()).at(1, stance());
    p.fx.push_back(fx(FxKind::Dust, 0.48f, 0.7f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080, 1.2f));
  }
  hold(p.target);
}

void result_template(Plan& p, const Ctx& c) {
  if (c.has("win")) {
    Pose v = with(relaxed(), {{ShA, 175}, {ElA, 0}, {ShB, -30}, {ElB, 100}});
    p.actor.at(0, stance()).at(0.2f, crouch()).at(0.35f, with(v, {{Y, 120}})).at(0.5f, v).at(0.9f, v).at(1, stance());
    p.fx.push_back(fx(FxKind::Sparkles, 0.35f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFFC020, 1.0f));
    p.target.at(0, stance()).at(0.3f, with(relaxed(), {{Lean, 30}, {ShA, 10}, {ShB, -5}})).at(0.9f, with(relaxed(), {{Lean, 30}})).at(1, stance());
  } else if (c.has("lose")) {
    Pose kneel = with(relaxed(), {{Lean, 40}, {HpA, 90}, {KnA, 90}, {HpB, -10}, {KnB, 100}, {ShA, 30}, {ElA, 10}, {ShB, 20}, {ElB, 10}});
    p.actor.at(0, stance()).at(0.3f, kneel).at(0.9f, kneel).at(1, stance());
    p.fx.push_back(fx(FxKind::Sweat, 0.3f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
    Pose v = with(relaxed(), {{ShA, 175}, {ElA, 0}});
    p.target.at(0, stance()).at(0.35f, v).at(0.9f, v).at(1, stance());
  } else {
    Pose tired = with(relaxed(), {{Lean, 35}, {ShA, 40}, {ElA, 0}, {ShB, 30}, {ElB, 0}, {HpA, 30}, {KnA, 30}, {HpB, -20}, {KnB, 20}});
    p.actor.at(0, stance()).at(0.3f, tired).at(0.9f, tired).at(1, stance());
    p.target.at(0, stance()).at(0.3f, tired).at(0.9f, tired).at(1, stance());
    p.fx.push_back(fx(FxKind::Sweat, 0.3f, 0.95f, Anchor::ActorHead, Anchor::TargetHead, 0xFF60A0FF));
  }
}

void hide_template(Plan& p, const Ctx& c) {
  if (c.has("wall")) {
    p.rig = Rig::Wall;
    p.actor.at(0, stance()).at(0.3f, crouch()).at(0.8f, crouch()).at(1, stance());
  } else if (c.has("cloak")) {
    p.rig = Rig::Cloak;
    p.actor.at(0, stance()).at(0.25f, with(relaxed(), {{Alpha, 0.15f}})).at(0.8f, with(relaxed(), {{Alpha, 0.15f}})).at(1, stance());
  } else {
    p.rig = Rig::Hole;
    p.clip_ground = true;
    p.actor.at(0, stance()).at(0.2f, with(tuck(60), {{X, 10}})).at(0.4f, with(relaxed(), {{Y, -300}})).at(0.6f, with(relaxed(), {{Y, -250}}));
    p.actor.at(0.75f, with(relaxed(), {{Y, -300}})).at(0.85f, with(tuck(80), {})).at(1, stance());
  }
  p.rig_t0 = 0.1f;
  p.rig_t1 = 0.9f;
  Pose look = with(relaxed(), {{Lean, 10}, {ShA, 90}, {ElA, 100}});
  p.target.at(0, stance()).at(0.35f, look).at(0.85f, look).at(1, stance());
  p.fx.push_back(fx(FxKind::Sweat, 0.4f, 0.8f, Anchor::TargetHead, Anchor::TargetHead, 0xFF60A0FF));
}

// Sit, sleep, fall down and crouch come in three parts: start, middle and end.
void phased_template(Plan& p, const Ctx& c, int phase) {
  Pose held;
  FxKind extra = FxKind::Sweat;
  bool extra_on = false;
  if (c.has("sit")) {
    p.rig = Rig::Chair;
    held = with(relaxed(), {{HpA, 90}, {KnA, 90}, {HpB, 85}, {KnB, 85}, {ShA, 40}, {ElA, 40}, {Lean, -4}, {X, -40}});
  } else if (c.has("sleep")) {
    p.rig = Rig::Bed;
    held = with(lying_back(), {{ShA, 150}, {ElA, 60}, {ShB, 20}, {ElB, 40}, {X, 90}});
    extra = FxKind::Zzz;
    extra_on = true;
  } else if (c.has("crouch")) {
    held = with(crouch(), {{Lean, 50}, {ShA, 70}, {ElA, 60}, {ShB, 60}, {ElB, 70}});
    extra_on = true;
  } else {
    held = with(lying_back(), {{X, 90}});
    extra_on = phase == 1;
  }
  bool both = c.has("2people");
  Pose t_held = held;
  if (both) t_held = with(lying_back(), {{X, 90}});
  Track& a = p.actor;
  if (phase == 0) {
    a.at(0, stance()).at(0.3f, c.has("fall") ? hurt(2) : relaxed()).at(0.7f, held).at(1, held);
    if (c.has("fall")) p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.85f, Anchor::ActorChest, Anchor::ActorChest, 0xFFB0A080));
  } else if (phase == 1) {
    Pose breathe = held;
    breathe[Lean] += 4;
    a.at(0, held).at(0.5f, breathe).at(1, held);
  } else {
    a.at(0, held).at(0.3f, held).at(0.6f, crouch()).at(1, stance());
  }
  if (extra_on && phase == 1) p.fx.push_back(fx(extra, 0.05f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF6080C0));
  if (both) {
    Track& t = p.target;
    if (phase == 0) t.at(0, stance()).at(0.3f, hurt(2)).at(0.7f, t_held).at(1, t_held);
    else if (phase == 1) t.at(0, t_held).at(1, t_held);
    else t.at(0, t_held).at(0.3f, t_held).at(0.6f, crouch()).at(1, stance());
  } else {
    hold(p.target);
  }
  if (phase == 0 && c.has("sit")) p.rig_t0 = 0;
}

void training_template(Plan& p, const Ctx& c) {
  Pose a, b;
  if (c.has("push")) {
    a = with(relaxed(), {{Rot, 72}, {ShA, 0}, {ElA, 0}, {ShB, 0}, {ElB, 0}, {HpA, 0}, {HpB, 0}, {KnA, 0}, {KnB, 0}});
    b = with(a, {{Rot, 80}, {ElA, 70}, {ElB, 70}, {ShA, -50}, {ShB, -50}});
    a = with(a, {{ShA, -18}, {ShB, -18}});
  } else if (c.has("squat")) {
    a = with(relaxed(), {{ShA, 90}, {ElA, 0}, {ShB, 90}, {ElB, 0}});
    b = with(crouch(), {{ShA, 90}, {ElA, 0}, {ShB, 90}, {ElB, 0}, {Lean, 20}});
  } else {
    a = with(lying_back(), {{HpA, 60}, {KnA, 100}, {HpB, 60}, {KnB, 100}, {ShA, 160}, {ElA, 140}});
    b = with(a, {{Lean, 70}});
  }
  p.actor.at(0, stance()).at(0.12f, a);
  for (int i = 0; i < 4; ++i) p.actor.at(0.2f + 0.17f * float(i), b).at(0.28f + 0.17f * float(i), a);
  p.actor.at(1, stance());
  p.fx.push_back(fx(FxKind::Sweat, 0.3f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF60A0FF));
  hold(p.target);
}

void dance_template(Plan& p, const Ctx& c) {
  bool ranran = c.has("ran");
  p.actor.at(0, stance());
  for (int i = 0; i < 6; ++i) {
    float s = i % 2 ? 1.f : -1.f;
    Pose d = ranran ? with(relaxed(), {{ShA, 170}, {ElA, 30 * s + 30}, {ShB, 160}, {ElB, 30 - 30 * s}, {HpA, 20 * s}, {HpB, -20 * s}, {Y, i % 2 ? 40.f : 0.f}})
                    : with(relaxed(), {{ShA, 90 + 60 * s}, {ElA, 40}, {ShB, 90 - 60 * s}, {ElB, 40}, {HpA, 50 * s}, {KnA, 40}, {Lean, 10 * s}});
    p.actor.at(0.1f + 0.13f * float(i), d);
  }
  p.actor.at(1, stance());
  p.fx.push_back(fx(FxKind::Notes, 0.1f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFF4060C0));
  hold(p.target);
}

void pray_template(Plan& p, const Ctx&) {
  Pose pr = with(relaxed(), {{Lean, 12}, {ShA, 70}, {ElA, 100}, {ShB, 66}, {ElB, 104}, {HpA, 90}, {KnA, 90}, {HpB, -10}, {KnB, 100}});
  p.actor.at(0, stance()).at(0.25f, pr).at(0.85f, pr).at(1, stance());
  p.fx.push_back(fx(FxKind::Sparkles, 0.3f, 0.9f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFFD040, 0.8f));
  hold(p.target);
}

void eat_template(Plan& p, const Ctx& c) {
  p.actor_prop = c.has("juice") ? Prop::Cup : c.has("herb") ? Prop::Herb : Prop::Burger;
  Pose hold_it = with(relaxed(), {{ShA, 60}, {ElA, 90}});
  Pose mouth = with(relaxed(), {{ShA, 60}, {ElA, 150}, {Lean, -8}});
  p.actor.at(0, stance()).at(0.15f, hold_it);
  for (int i = 0; i < 3; ++i) p.actor.at(0.28f + 0.18f * float(i), mouth).at(0.36f + 0.18f * float(i), hold_it);
  p.actor.at(0.88f, hold_it).at(1, stance());
  p.fx.push_back(fx(FxKind::Hearts, 0.5f, 0.95f, Anchor::ActorHead, Anchor::ActorHead, 0xFFFF6080, 0.6f));
  hold(p.target);
}

void friendly_template(Plan& p, const Ctx& c) {
  if (c.has("wave")) {
    p.actor.at(0, stance());
    for (int i = 0; i < 5; ++i) p.actor.at(0.15f + 0.14f * float(i), with(relaxed(), {{ShA, 150}, {ElA, i % 2 ? 30.f : -10.f}}));
    p.actor.at(1, stance());
    Pose w = with(relaxed(), {{ShA, 140}, {ElA, 20}});
    p.target.at(0, stance()).at(0.4f, w).at(0.8f, w).at(1, stance());
    return;
  }
  bool hug = c.has("hug");
  Pose reach_out = hug ? with(relaxed(), {{X, 70}, {Lean, 10}, {ShA, 100}, {ElA, 40}, {ShB, 110}, {ElB, 40}}) : with(relaxed(), {{X, 40}, {ShA, 75}, {ElA, 10}});
  p.actor.at(0, stance()).at(0.3f, reach_out);
  p.target.at(0, stance()).at(0.3f, reach_out);
  for (int i = 0; i < 3; ++i) {
    Pose s = with(reach_out, {{ShA, reach_out[ShA] + (i % 2 ? 10.f : -10.f)}});
    p.actor.at(0.4f + 0.12f * float(i), s);
    p.target.at(0.4f + 0.12f * float(i), s);
  }
  p.actor.at(0.85f, reach_out).at(1, stance());
  p.target.at(0.85f, reach_out).at(1, stance());
  p.fx.push_back(fx(FxKind::Hearts, 0.35f, 0.95f, Anchor::ActorHead, Anchor::TargetHead, 0xFFFF6080, 0.8f));
}

// ---------------------------------------------------------------------------------------------
// Whole-screen scenes and words

FaceLook face_for(const Ctx& c) {
  FaceLook f;
  using E = FaceLook;
  if (c.has("point")) { f.point = true; f.eyes = E::Angry; f.mouth = E::Open; }
  else if (c.any("smile2")) { f.eyes = E::Narrow; f.mouth = E::Teeth; }
  else if (c.any("smile3")) { f.eyes = E::Narrow; f.mouth = E::Smile; f.blush = true; }
  else if (c.has("smile")) { f.eyes = E::Happy; f.mouth = E::Smile; }
  else if (c.has("gaze")) { f.eyes = E::Narrow; f.mouth = E::Line; }
  else if (c.has("surprise")) { f.eyes = E::Wide; f.mouth = E::Open; }
  else if (c.has("impatience")) { f.eyes = E::Wide; f.mouth = E::Wavy; f.sweat = true; }
  else if (c.has("amazed")) { f.eyes = E::Narrow; f.mouth = E::Small; f.sweat = true; }
  else if (c.has("cry")) { f.eyes = c.has("crying") ? E::Closed : E::Sad; f.mouth = E::Open; f.tears = true; }
  else if (c.has("puzzled")) { f.eyes = E::Spiral; f.mouth = E::Wavy; }
  else if (c.has("painful")) { f.eyes = E::Closed; f.mouth = E::Teeth; f.sweat = true; }
  else if (c.any("funny3")) { f.eyes = E::Wide; f.mouth = E::Teeth; f.tremble = true; }
  else if (c.any("funny")) { f.eyes = E::Spiral; f.mouth = E::Tongue; }
  else if (c.has("emotion")) { f.eyes = E::Tears; f.mouth = E::Smile; f.shine = true; }
  else if (c.has("true face")) { f.eyes = E::Dots; f.mouth = E::Line; }
  else if (c.has("anger")) { f.eyes = E::Angry; f.mouth = E::Teeth; f.tremble = true; }
  else if (c.has("embarrassed")) { f.eyes = E::Happy; f.mouth = E::Wavy; f.blush = true; }
  else if (c.has("tension")) { f.eyes = E::Wide; f.mouth = E::Line; f.sweat = true; f.tremble = true; }
  else if (c.has("dark")) { f.eyes = E::Angry; f.mouth = E::Grin; f.dark = true; }
  else if (c.has("bright")) { f.eyes = E::Happy; f.mouth = E::Grin; f.shine = true; }
  else if (c.has("disgust")) { f.eyes = E::Narrow; f.mouth = E::Frown; }
  else if (c.has("fear")) { f.eyes = E::Wide; f.mouth = E::Wavy; f.tremble = true; f.sweat = true; }
  else if (c.has("strange")) { f.eyes = E::Spiral; f.mouth = E::Open; }
  else if (c.has("clench")) { f.eyes = E::Angry; f.mouth = E::Teeth; }
  return f;
}

// Drops a leading "Text " / "テキスト " style label that names the clip rather than the words.
std::string strip_label(std::string s) {
  static const char* prefixes[] = {"テキスト ", "テキスト　", "テキスト_", "テキスト", "Text ", "text "};
  for (const char* pre : prefixes) {
    std::size_t n = std::strlen(pre);
    if (s.size() > n && s.compare(0, n, pre) == 0) return s.substr(n);
  }
  return s;
}

std::string after_label(const std::string& s, const char* sep) {
  std::size_t at = s.find(sep);
  return at == std::string::npos ? s : s.substr(at + std::strlen(sep));
}

std::string digits_of(const std::string& s) {
  std::string d;
  for (char ch : s)
    if (ch >= '0' && ch <= '9') d += ch;
  return d;
}

}  // namespace

Plan plan_for_row(const catalogue::CatalogueRow& row, bool japanese) {
  Ctx c;
  c.row = &row;
  c.name = lower(row.video_name_En.value_or(""));
  c.kind = row.video_acttype.value_or("");
  c.range = row.video_range.value_or("");
  c.japanese = japanese;
  const std::string file = row.video_filename.value_or("");
  // Rows without an English name: their Japanese name still tells what they are.
  const std::string ja = row.video_name.value_or("");
  if (c.name.empty()) {
    struct { const char* ja; const char* en; } hints[] = {
        {"気弾", "energy bullets"}, {"バリア", "energy barrier"}, {"壁", "wall"}, {"ジャンプ", "jump"}, {"飛び跳ね", "jump"},
        {"隠れる", "hide hole"}, {"連撃", "combo"}, {"瓦礫", "rubble beam"}, {"ビーム", "energy beam"}, {"大ダメージ", "damage big"}};
    for (auto& h : hints)
      if (ja.find(h.ja) != std::string::npos) {
        c.name = h.en;
        break;
      }
  }
  c.strength = read_strength(c.name);
  c.height = read_height(c.name);

  Plan p;
  p.seed = hash(row.row);
  p.variant = c.strength - 1;
  p.frames = 45;
  const bool close = c.range == "Short";
  set_places(p, close, close);
  // Answers to a close attack knock the struck figure from close to apart.
  const bool knocked_from_close = c.kind == "Combat" && c.range == "Long" && c.has("hit");

  const std::string& k = c.kind;
  const std::string shown = japanese ? ja : row.video_name_En.value_or("");

  if (k == "Face") {
    p.layout = Layout::Face;
    p.face = face_for(c);
    p.frames = 45;
    return p;
  }
  if (k == "Move-Map") {
    p.layout = Layout::Map;
    p.frames = 60;
    const char* places[] = {"city", "tower", "cave", "school", "castle", "plant", "tomb", "house", "mountain"};
    for (int i = 0; i < 9; ++i)
      if (c.has(places[i])) p.variant = i;
    p.caption = japanese ? after_label(after_label(ja, "地図移動"), "_") : after_label(row.video_name_En.value_or(""), "Move-Map ");
    if (japanese && p.caption.rfind("　", 0) == 0) p.caption = p.caption.substr(std::strlen("　"));
    return p;
  }
  if (k == "Bomb") {
    p.layout = Layout::Bomb;
    p.variant = c.has("3") ? 2 : c.has("2") ? 1 : 0;
    p.frames = 45 + 10 * p.variant;
    return p;
  }
  if (k == "End") {
    p.layout = Layout::End;
    p.variant = c.has("3") ? 2 : c.has("2") ? 1 : 0;
    p.frames = 75;
    p.text = japanese ? "おわり" : "THE END";
    return p;
  }
  if (k == "Text") {
    p.layout = Layout::TextCard;
    p.frames = 60;
    if (c.has("damage")) {
      p.variant = 1;
      p.text = digits_of(c.name);
      p.caption = japanese ? "ダメージ" : "DAMAGE";
      p.frames = 30 + 10 * int(p.text.size());
    } else {
      p.variant = 0;
      p.text = strip_label(shown);
    }
    return p;
  }
  if (k == "Lines") {
    p.layout = Layout::Lines;
    p.text = strip_label(shown);
    p.frames = std::clamp(40 + int(p.text.size()), 45, 75);
    return p;
  }
  if (k == "Input_Text") {
    // The user's own words are drawn over the clip by the player and the frame preview; the
    // clip itself shows the left figure talking with its hands, the other one listening.
    set_places(p, false, false);
    p.frames = 60;
    Pose open_hand = with(relaxed(), {{ShA, 80}, {ElA, 35}});
    Pose point = with(relaxed(), {{ShA, 100}, {ElA, 5}, {Lean, 4}});
    p.actor.at(0, relaxed());
    for (int i = 0; i < 3; ++i) p.actor.at(0.15f + 0.25f * float(i), open_hand).at(0.27f + 0.25f * float(i), point);
    p.actor.at(1, relaxed());
    hold(p.target, relaxed());
    return p;
  }

  // Stage clips.
  const bool apart_after = (c.range == "Short" && row.video_My_x == -3 && row.video_Tgt_x == 3);
  if (knocked_from_close) {
    set_places(p, true, false);
    p.move_t0 = 0.3f;
    p.move_t1 = 0.7f;
    Pose fly = with(hurt(3), {{Y, c.any("up") ? 200.f : 80.f}, {Rot, -40}});
    p.actor.at(0, stance()).at(0.15f, stance()).at(0.22f, hurt(2)).at(0.5f, fly).at(0.65f, lying_back()).at(0.82f, crouch()).at(1, stance());
    p.fx.push_back(spark(0.2f, Anchor::ActorChest, 1.4f));
    p.fx.push_back(fx(FxKind::Speed, 0.25f, 0.6f, Anchor::ActorChest, Anchor::ActorChest, 0xFF909090));
    p.fx.push_back(fx(FxKind::Dust, 0.6f, 0.8f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
    Pose follow = kick_pose(1);
    p.target.at(0, follow).at(0.25f, follow).at(0.6f, stance()).at(1, stance());
    p.frames = 50;
    return p;
  }
  if (k == "Hit") {
    if (c.has("ground beam")) p.target_y0 = p.target_y1 = 230;
    answer_template(p, c, Answer::Hit);
    if (row.video_onoff.value_or("") == "Off" && c.any("back cannon")) p.frames = 50;
    return p;
  }
  if (k == "Defense" || k == "Defense-Beam") {
    answer_template(p, c, Answer::Defend);
    return p;
  }
  if (k == "Avo") {
    answer_template(p, c, Answer::Avoid);
    return p;
  }
  if (k == "Damage") {
    answer_template(p, c, Answer::Damage);
    return p;
  }

  if (k == "Move" || (k == "Combat" && c.any("approach"))) {
    if (apart_after || (c.has("distancechange") && c.any("far", "back"))) {
      change_distance_template(p, c, false);
      if (apart_after) {
        // Moves away in the direction the name gives.
        p.actor = Track{};
        float h = c.has("up") ? 260.f : c.has("down") ? 0.f : 80.f;
        Pose air = c.has("down") ? with(crouch(), {{Lean, 40}}) : tuck(h);
        p.actor.at(0, stance()).at(0.15f, crouch()).at(0.5f, air).at(0.8f, crouch()).at(1, stance());
      }
      return p;
    }
    if (c.range == "LongShort") {
      change_distance_template(p, c, true);
      return p;
    }
    if (row.video_My_y != 0 || row.video_Tgt_y != 0) {
      air_move_template(p, c);
      return p;
    }
    if (c.has("distancechange far")) {  // the landing after a parting jump
      p.actor.at(0, with(tuck(120), {})).at(0.3f, crouch()).at(0.6f, crouch()).at(1, stance());
      p.fx.push_back(fx(FxKind::Dust, 0.28f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
      hold(p.target);
      return p;
    }
    if (c.has("approach")) { approach_template(p, c); return p; }
    if (c.has("2daction")) { action2d_template(p, c); p.frames = 60; return p; }
    if (c.has("crawl")) { crawl_template(p, c); p.frames = 60; return p; }
    if (c.any("stairs")) { away_and_back(p, 220, c.has("lower") ? -60.f : 130.f, c.has("lower") ? Rig::StairsDown : Rig::Stairs); p.frames = 60; return p; }
    if (c.has("rooms")) { away_and_back(p, 200, 0, Rig::Door); p.frames = 60; return p; }
    if (c.any("forward", "backflip") && !c.has("jump")) { roll_template(p, c); return p; }
    if (c.has("jump_") || (close && c.has("jump"))) { hop_template(p, c); return p; }
    if (c.has("jump")) { jump_template(p, c); return p; }
    walk_template(p, c);
    p.frames = 60;
    return p;
  }

  if (k == "Show") {
    p.frames = 60;
    if (c.any("entry", "appearance")) { entry_template(p, c); return p; }
    if (c.has("winorlose")) { result_template(p, c); return p; }
    if (c.has("hide")) { hide_template(p, c); return p; }
    if (c.any("sit", "sleep", "fall", "crouch")) {
      int phase = c.any("middle", "-mid") ? 1 : c.has("-end") ? 2 : 0;
      // Unnamed middle and end parts of the close sequences follow their start row.
      if (c.any("fall down 2people", "crouching") || (c.has("fall down") && close)) {
        static const int starts[] = {473, 476, 479};
        for (int s : starts)
          if (row.row >= s && row.row <= s + 2) phase = row.row - s;
      }
      phased_template(p, c, phase);
      return p;
    }
    if (c.has("training")) { training_template(p, c); return p; }
    if (c.any("dance", "ran ran")) { dance_template(p, c); return p; }
    if (c.has("pray")) { pray_template(p, c); return p; }
    if (c.any("drink", "eat")) { eat_template(p, c); return p; }
    if (c.any("shake", "hug", "wave")) { friendly_template(p, c); return p; }
    result_template(p, c);
    return p;
  }

  if (k == "Magic") {
    magic_template(p, c);
    p.frames = 50;
    return p;
  }
  if (k == "Beam") {
    beam_template(p, c);
    p.frames = c.has("accumulate") ? 60 : 50;
    return p;
  }

  if (k == "Weapon") {
    p.frames = 50;
    // Vehicles and guns on stands first: their names also name guns.
    if (c.has("tank")) { vehicle_template(p, c, Rig::Tank); p.frames = 60; return p; }
    if (c.has("helicopter")) { vehicle_template(p, c, Rig::Helicopter); p.frames = 60; return p; }
    if (c.has("fighter")) { vehicle_template(p, c, Rig::Fighter); p.frames = 60; return p; }
    if (c.has("buggy")) { vehicle_template(p, c, Rig::Buggy); p.frames = 60; return p; }
    if (c.has("transportvehicle")) { vehicle_template(p, c, Rig::Truck); p.frames = 60; return p; }
    if (c.has("missilepod")) { p.rig = Rig::MissilePod; shoot_template(p, c, Prop::None, Shape::Missile, 4, 0xFF505050, 1.0f, 90, FxKind::Blast); return p; }
    if (c.any("cannon") && !c.has("back")) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Grenade, 1, 0xFF404040, 1.4f, 60, FxKind::Blast); return p; }
    if (c.has("back cannon")) {
      p.rig = Rig::BackCannon;
      beam_template(p, c);
      p.actor_prop = Prop::None;
      return p;
    }
    if (c.any("mortar", "field_gun")) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Grenade, 1, 0xFF404040, 1.3f, c.has("mortar") ? 300.f : 60.f, FxKind::Blast); return p; }
    if (c.has("anti_aircraft")) { p.rig = Rig::Cannon; shoot_template(p, c, Prop::None, Shape::Bullet, 10, 0xFFFFB000, 0.8f, 0); return p; }
    if (c.has("flamethrower")) {
      p.actor_prop = Prop::Flamer;
      p.actor.at(0, stance()).at(0.15f, aim()).at(0.85f, aim()).at(1, stance());
      p.fx.push_back(fx(FxKind::Flame, 0.22f, 0.85f, Anchor::ActorHand, Anchor::TargetChest, 0xFFFF6010, 1.2f));
      p.target.at(0, stance()).at(0.5f, stance()).at(0.56f, hurt(1)).at(1, stance());
      return p;
    }
    if (c.any("smoke") && c.has("grenade")) { shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 140, FxKind::Smoke); return p; }
    if (c.has("flashbang")) {
      shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 140);
      p.fx.push_back(spark(0.7f, Anchor::TargetChest, 3.0f, 0xFFFFF080));
      return p;
    }
    if (c.any("grenade_launcher", "grenadelauncher", "m19")) { shoot_template(p, c, Prop::Launcher, Shape::Grenade, c.has("m19") ? 4 : 1, 0xFF506040, 1.0f, 80, FxKind::Blast); return p; }
    if (c.has("grenade")) { shoot_template(p, c, Prop::Grenade, Shape::Grenade, 1, 0xFF506040, 1.0f, 160, FxKind::Blast); return p; }
    if (c.has("bazooka")) { shoot_template(p, c, Prop::Bazooka, Shape::Missile, 1, 0xFF505050, 1.3f, 0, FxKind::Blast); return p; }
    if (c.any("handgun", "pistol")) { shoot_template(p, c, Prop::Pistol, Shape::Bullet, 3, 0xFFFFB000, 1.0f, 0); return p; }
    if (c.any("sniper", "anti_materiel", "dmr")) { shoot_template(p, c, Prop::Rifle, Shape::Bullet, 1, 0xFFFFB000, 1.6f, 0); return p; }
    if (c.has("shotgun")) { shoot_template(p, c, Prop::Rifle, Shape::Bullet, 5, 0xFFFFB000, 0.8f, 0); return p; }
    if (c.any("machinegun", "gatling", "lmg", "machine_gun", "assault")) { shoot_template(p, c, Prop::Rifle, Shape::Bullet, 10, 0xFFFFB000, 0.8f, 0); return p; }
    if (c.has("bow")) { shoot_template(p, c, Prop::Bow, Shape::Arrow, 1, 0xFF806040, 1.0f, 30); return p; }
    if (c.any("pitching", "ballthrow", "kickball")) {
      if (c.has("tornado")) {
        shoot_template(p, c, Prop::Ball, Shape::Ball, 1, 0xFFFFFFFF, 1.2f, 0);
        p.fx.push_back(fx(FxKind::Tornado, 0.3f, 0.8f, Anchor::ActorHand, Anchor::TargetChest, 0xFF8090A0, 0.8f));
      } else {
        float arc = c.has("upsky") ? 260.f : c.any("fwsky", "up") ? 120.f : c.has("under") ? 60.f : 20.f;
        shoot_template(p, c, Prop::Ball, Shape::Ball, 1, 0xFFFFFFFF, 1.2f, arc);
        if (c.has("hspeed")) p.fx.push_back(fx(FxKind::Speed, 0.26f, 0.5f, Anchor::ActorHand, Anchor::ActorHand, 0xFF909090));
      }
      p.actor_prop = Prop::None;
      return p;
    }
    if (c.has("spray")) { spray_template(p, c); return p; }
    if (c.has("tub")) { tub_template(p, c); return p; }
    if (c.has("whip")) { p.actor_prop = Prop::Whip; whip_template(p, c); return p; }
    if (c.has("slipper")) {
      p.actor_prop = Prop::Slipper;
      swing_template(p, c, Prop::Slipper);
      return p;
    }
    if (c.has("hammer")) {
      p.actor_prop = Prop::Hammer;
      p.actor.at(0, stance()).at(0.2f, overhead()).at(0.35f, with(crouch(), {{ShA, 100}, {ElA, 0}, {ShB, 95}, {ElB, 0}, {X, 30}}), Ease::Linear).at(0.6f, crouch()).at(1, stance());
      p.fx.push_back(fx(FxKind::Dust, 0.35f, 0.6f, Anchor::ActorHand, Anchor::ActorHand, 0xFFB0A080, 1.2f));
      p.fx.push_back(fx(FxKind::Shot, 0.36f, 0.7f, Anchor::ActorHand, Anchor::TargetFeet, 0xFF807060, 1.0f, 4, Shape::Rock));
      p.target.at(0, stance()).at(0.7f, stance()).at(0.76f, hurt(1)).at(1, stance());
      return p;
    }
    Prop prop = c.any("bigsword") ? Prop::BigSword : c.has("dagger") ? Prop::Dagger : c.has("axe") ? Prop::Axe
                : c.any("stick") ? Prop::Stick : Prop::Sword;
    p.actor_prop = prop;
    if (!close) {
      rush_template(p, c, prop);
      return p;
    }
    swing_template(p, c, prop);
    return p;
  }

  // Combat and Combo.
  p.frames = close ? 40 + 4 * c.strength : 50;
  if (!close) {
    if (c.has("transform")) { transform_template(p, c); p.frames = 60; return p; }
    if (c.any("rush", "ramming")) { rush_template(p, c); return p; }
    if (c.has("stretching")) { stretch_template(p, c); return p; }
    combo_template(p, c);
    p.frames = 60;
    return p;
  }
  if (c.has("time stop")) { timestop_template(p, c); p.frames = 60; return p; }
  if (c.any("rotary")) { rotary_template(p, c); return p; }
  if (c.has("charge")) { charge_punch_template(p, c); return p; }
  if (c.any("knock back", "blasted", "kickoff", "catch up", "bomb")) {
    push_template(p, c);
    if (c.has("bomb")) p.fx.push_back(fx(FxKind::Blast, 0.32f, 0.55f, Anchor::TargetChest, Anchor::TargetChest, 0xFFFF9000, 0.5f + 0.2f * float(c.strength)));
    return p;
  }
  if (c.has("upper") && !c.has("kick")) { uppercut_template(p, c); return p; }
  if (c.any("aerial", "riding", "jump punch")) { jumppunch_template(p, c); return p; }
  if (c.any("overhead", "somersault", "backflip kick", "forward kick")) { flipkick_template(p, c); return p; }
  if (c.any("dropkick", "jump kick", "jumping", "kick trampling")) {
    if (c.has("trampling")) stomp_template(p, c);
    else jumpkick_template(p, c);
    return p;
  }
  if (c.any("sliding", "down rotation", "rollingfoot")) { sweep_template(p, c); return p; }
  if (c.any("ground kick", "trampling")) { stomp_template(p, c); return p; }
  if (c.any("backdrop", "seoinage", "slam", "replacement")) { throw_template(p, c); return p; }
  if (c.has("headbutt")) { headbutt_template(p, c); return p; }
  if (c.has("knee")) { knee_template(p, c); return p; }
  if (c.any("roundkick", "rotation kick")) {
    kick_template(p, c);
    p.fx.push_back(fx(FxKind::Speed, 0.2f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFF909090));
    return p;
  }
  if (c.has("kick")) { kick_template(p, c); return p; }
  if (c.any("fall")) {
    phased_template(p, c, 2);
    return p;
  }
  punch_template(p, c);
  return p;
}

}  // namespace vantorel::media::synth
