// Planner of the moving kinds: walking, jumping, rolling, crawling, closing in and parting, and
// the little platform scenes.
#include "media/synth/synth_planners.h"

namespace vantorel::media::synth::planning {
namespace {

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
  if (jump) p.fx.push_back(fx(FxKind::Dust, 0.78f, 0.95f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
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
    p.actor.at(0.4f, with(tuck(h), {{X, dx}})).at(0.6f, with(crouch(), {{X, dx}})).at(0.85f, walk(dx * 0.3f, 1));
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
  if (c.has("cliff")) {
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
      p.actor.at(0, stance()).at(0.15f, walk(60, 1)).at(0.3f, with(tuck(40), {{X, 100}})).at(0.55f, with(tuck(-380), {{X, 100}}), Ease::Linear);
      p.actor.at(0.56f, with(stance(), {{Alpha, 0}}), Ease::Hold).at(0.9f, stance()).at(1, stance());
    }
    hold(p.target);
    return;
  }
  walk_template(p, c);
}

// Parting. Rows that start close and end apart leap away in the direction the name gives.
void part_template(Plan& p, const Ctx& c, bool leap) {
  change_distance_template(p, c, false);
  if (!leap) return;
  p.actor = Track{};
  float h = c.has("up") ? 260.f : c.has("down") ? 0.f : 80.f;
  Pose air = c.has("down") ? with(crouch(), {{Lean, 40}}) : tuck(h);
  p.actor.at(0, stance()).at(0.15f, crouch()).at(0.5f, air).at(0.8f, crouch()).at(1, stance());
}

// The landing after a parting jump.
void landing_template(Plan& p) {
  p.actor.at(0, tuck(120)).at(0.3f, crouch()).at(0.6f, crouch()).at(1, stance());
  p.fx.push_back(fx(FxKind::Dust, 0.28f, 0.5f, Anchor::ActorFeet, Anchor::ActorFeet, 0xFFB0A080));
  hold(p.target);
}

// Moves that keep the distance between the figures, chosen by the words of the name; the first
// match wins.
void plan_step(Plan& p, const Ctx& c) {
  if (c.has("approach")) { approach_template(p, c); return; }
  if (c.has("2daction")) { action2d_template(p, c); p.frames = 60; return; }
  if (c.has("crawl")) { crawl_template(p, c); p.frames = 60; return; }
  if (c.has("stairs")) { away_and_back(p, 220, c.has("lower") ? -60.f : 130.f, c.has("lower") ? Rig::StairsDown : Rig::Stairs); p.frames = 60; return; }
  if (c.has("rooms")) { away_and_back(p, 200, 0, Rig::Door); p.frames = 60; return; }
  if (c.any("forward", "backflip") && !c.has("jump")) { roll_template(p, c); return; }
  if (c.has("jump_") || (c.close && c.has("jump"))) { hop_template(p, c); return; }
  if (c.has("jump")) { jump_template(p, c); return; }
  walk_template(p, c);
  p.frames = 60;
}

}  // namespace

void plan_move(Plan& p, const Ctx& c) {
  const auto& row = *c.row;
  const bool apart_after = c.range == "Short" && row.video_My_x == -3 && row.video_Tgt_x == 3;
  if (apart_after || (c.has("distancechange") && c.any("far", "back"))) {
    part_template(p, c, apart_after);
  } else if (c.range == "LongShort") {
    change_distance_template(p, c, true);
  } else if (row.video_My_y != 0 || row.video_Tgt_y != 0) {
    air_move_template(p, c);
  } else if (c.has("distancechange far")) {
    landing_template(p);
  } else {
    plan_step(p, c);
  }
}

}  // namespace vantorel::media::synth::planning
