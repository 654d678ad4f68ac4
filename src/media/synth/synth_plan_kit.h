#pragma once
// What every planner shares: the row as the planners read it, small edits of the fighting stance,
// effect builders and the stage places.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_plan.h"

namespace vantorel::media::synth::planning {

using catalogue::Action;

// A catalogue row as the planners see it: what its clip does (kind, action, size, height, phase)
// and, for the clips that show words, its names.
struct Ctx {
  const catalogue::CatalogueRow* row = nullptr;
  std::string name;  // lower-case English name: the words of text cards
  std::string ja;    // Japanese name
  catalogue::Kind kind = catalogue::Kind::Combat;
  catalogue::DistanceClass range = catalogue::DistanceClass::Long;
  Action action = Action::Punch;
  catalogue::Phase phase = catalogue::Phase::Whole;
  int strength = 2;    // the row's size: 1 small .. 3 big
  int height = 1;      // 0 low, 1 middle, 2 high
  bool japanese = false;
  bool close = false;  // the figures start close together
  // Whether the row's action is one of `actions`.
  template <class... A>
  bool is(A... actions) const { return ((action == actions) || ...); }
  // Whether the row's action is in `group`.
  template <std::size_t N>
  bool among(const Action (&group)[N]) const {
    for (Action a : group)
      if (a == action) return true;
    return false;
  }
};

// Balls thrown or kicked at the target.
inline constexpr Action kBalls[] = {Action::BallThrowFast, Action::BallThrowTornado,   Action::BallThrowWarp,
                                    Action::Kickball,      Action::KickballForwardSky, Action::KickballUpSky,
                                    Action::Pitching,      Action::PitchingUnder,      Action::PitchingUp};

// ---------------------------------------------------------------------------------------------
// Poses: small edits of the stance that the templates combine.

Pose with(Pose p, std::initializer_list<std::pair<int, float>> edits);
Pose punch_pose(int height, bool back_arm = false);
Pose windup();
Pose kick_pose(int height);
Pose chamber();
Pose hurt(int strength);
Pose lying_back();
Pose crouch();
Pose tuck(float y);
Pose guard();
Pose cast_forward();
Pose cast_up();
Pose aim();
Pose overhead();
Pose walk(float x, int phase);

// ---------------------------------------------------------------------------------------------
// Tracks

// Hit-and-recover on a track starting from `base` at contact time tc.
void react(Track& tr, float tc, int strength, bool fall = false, Pose base = stance());
// The part of react after contact: driven back by the blow's strength (1..3), hurt or knocked
// down for longer the bigger it is, back at `base` by the end. A figure that is knocked down
// gets up in time.
void knock(Track& tr, float tc, int strength, bool fall = false, Pose base = stance());
void hold(Track& tr, const Pose& p = stance());

// `hits` strikes between 0.18 and 0.8; each strike is a windup, a hit pose and a spark.
void strikes(Plan& p, int hits, const std::function<Pose(int)>& hit_pose, const std::function<Pose(int)>& wind,
             const std::function<Anchor(int)>& where);

// ---------------------------------------------------------------------------------------------
// Effects

Anchor height_anchor(int h);
Fx spark(float t, Anchor to, float size = 1, std::uint32_t colour = 0xFFFFB000);
Fx fx(FxKind k, float t0, float t1, Anchor from, Anchor to, std::uint32_t colour, float size = 1, int count = 1,
      Shape shape = Shape::Orb, float arc = 0);

// ---------------------------------------------------------------------------------------------
// Places

void set_places(Plan& p, bool start_close, bool end_close);
// Forward distance from the actor's base to just in front of the target (for dashes at range).
float reach(const Plan& p);

}  // namespace vantorel::media::synth::planning
