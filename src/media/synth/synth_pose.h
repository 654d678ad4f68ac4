#pragma once
// Stick-figure poses: joint angles that keyframes interpolate, and the joint positions they give.
#include <array>
#include <vector>

namespace vantorel::media::synth {

// Pose fields. Angles in degrees. Limb angles are measured from straight down, positive toward
// the way the figure faces; the whole body turns by Rot (positive: head goes forward).
enum Field : int {
  X,       // forward offset of the hip from the figure's base position
  Y,       // height of the lowest body point above the ground
  Lean,    // torso tilt, positive forward
  Rot,     // whole-body turn (flips, lying down)
  ShA, ElA, ShB, ElB,  // front and back arm: shoulder and elbow
  HpA, KnA, HpB, KnB,  // front and back leg: hip and knee (knee bends backward)
  Size,    // 1 = normal; bigger for giant transformations
  Fat,     // 0 = thin torso, 1 = round belly
  ArmBig,  // extra thickness of the front arm
  Cat,     // 0..1 cat ears and tail
  Alpha,   // 0..1 visibility
  kFieldCount
};

struct Pose {
  std::array<float, kFieldCount> v{};
  float& operator[](int f) { return v[f]; }
  float operator[](int f) const { return v[f]; }
};

enum class Ease : unsigned char { Smooth, Linear, Hold };

struct Key {
  float t;  // 0..1 through the clip
  Pose p;
  Ease ease = Ease::Smooth;  // how the motion arrives at this key
};

// Keyframes of one figure, sorted by time.
struct Track {
  std::vector<Key> keys;
  Track& at(float t, const Pose& p, Ease e = Ease::Smooth);
  Pose sample(float t) const;
  const Pose& last() const { return keys.back().p; }
};

struct Vec2 {
  float x = 0, y = 0;
};

// Joint positions in the figure's own frame: hip at the origin before grounding, x forward, y up.
struct Joints {
  Vec2 hip, neck, head, elbow[2], hand[2], knee[2], foot[2];
  float head_r = 0;
  float fore_angle[2] = {0, 0};  // forearm direction, degrees from down toward forward
  float lowest = 0;              // lowest y of the body before the Y offset
};

// Body measures in the 1280x720 design space.
inline constexpr float kTorso = 116, kNeck = 10, kHeadR = 34, kUpperArm = 72, kForeArm = 68,
                       kThigh = 80, kShin = 78, kLine = 24;

Joints solve(const Pose& p);

// Poses the motion templates start from.
Pose stance();  // guard, ready to fight
Pose relaxed(); // arms down, standing easy

}  // namespace vantorel::media::synth
