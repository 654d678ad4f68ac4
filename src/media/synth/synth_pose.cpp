/*
 * Turns timed key poses into a blended pose, and a pose into joint positions for a stick figure. A
 * Track keeps its keys in time order, so sampling can find the two around a moment and mix their
 * fields. Solving then works outward from a hip at the origin, with y pointing up, so the caller
 * places the figure.
 */
#include "media/synth/synth_pose.h"

#include <algorithm>
#include <cmath>

namespace vantorel::media::synth {
namespace {

constexpr float kDeg = 3.14159265f / 180.f;

// Angle 0 hangs straight down and positive angles swing towards +x, so 90 gives {from.x + len,
// from.y}.
Vec2 limb(Vec2 from, float angle, float len) {
  return {from.x + std::sin(angle * kDeg) * len, from.y - std::cos(angle * kDeg) * len};
}

float smooth(float u) { return u * u * (3.f - 2.f * u); }

}  // namespace

Track& Track::at(float t, const Pose& p, Ease e) {
  keys.push_back({t, p, e});
  // Keys with equal times stay in the order they were added.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
  return *this;
}

Pose Track::sample(float t) const {
  if (keys.empty()) return stance();
  if (t <= keys.front().t) return keys.front().p;
  if (t >= keys.back().t) return keys.back().p;
  std::size_t i = 1;
  while (i < keys.size() && keys[i].t < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float span = b.t - a.t;
  float u = span > 1e-6f ? (t - a.t) / span : 1.f;
  // The later key's ease governs the stretch leading to it; Hold keeps the earlier pose.
  switch (b.ease) {
    case Ease::Smooth: u = smooth(u); break;
    case Ease::Linear: break;
    case Ease::Hold: u = 0.f; break;
  }
  Pose out;
  for (int f = 0; f < kFieldCount; ++f) out.v[f] = a.p.v[f] + (b.p.v[f] - a.p.v[f]) * u;
  return out;
}

Joints solve(const Pose& p) {
  Joints j;
  const float s = p[Size];
  const float rot = p[Rot];
  const float up = (rot + p[Lean]) * kDeg;
  j.hip = {0, 0};
  j.neck = {std::sin(up) * kTorso * s, std::cos(up) * kTorso * s};
  j.head_r = kHeadR * s;
  j.head = {j.neck.x + std::sin(up) * (kNeck * s + j.head_r), j.neck.y + std::cos(up) * (kNeck * s + j.head_r)};
  // Shoulders sit a little below the neck.
  Vec2 shoulder{j.neck.x - std::sin(up) * 8 * s, j.neck.y - std::cos(up) * 8 * s};
  const int sh[2] = {ShA, ShB}, el[2] = {ElA, ElB}, hp[2] = {HpA, HpB}, kn[2] = {KnA, KnB};
  for (int i = 0; i < 2; ++i) {
    // Limb angles turn opposite to the torso's, hence the minus. Lean moves the shoulder but
    // leaves arm angles alone.
    float upper = p[sh[i]] - rot;
    float fore = upper + p[el[i]];
    j.elbow[i] = limb(shoulder, upper, kUpperArm * s);
    j.hand[i] = limb(j.elbow[i], fore, kForeArm * s);
    j.fore_angle[i] = fore;
    float thigh = p[hp[i]] - rot;
    // Knees bend backwards, elbows forwards: thigh 22 with knee 18 gives shin 4.
    float shin = thigh - p[kn[i]];
    j.knee[i] = limb(j.hip, thigh, kThigh * s);
    j.foot[i] = limb(j.knee[i], shin, kShin * s);
  }
  // Hands and elbows don't count towards the lowest point.
  float lowest = std::min({j.hip.y, j.neck.y, j.head.y - j.head_r, j.knee[0].y, j.knee[1].y, j.foot[0].y,
                           j.foot[1].y});
  j.lowest = lowest - kLine * 0.5f;
  return j;
}

Pose stance() {
  Pose p;
  p[Lean] = 6;
  p[ShA] = 40; p[ElA] = 105;
  p[ShB] = 20; p[ElB] = 120;
  p[HpA] = 22; p[KnA] = 18;
  p[HpB] = -16; p[KnB] = 10;
  p[Size] = 1;
  p[Alpha] = 1;
  return p;
}

Pose relaxed() {
  Pose p = stance();
  p[Lean] = 0;
  p[ShA] = 12; p[ElA] = 12;
  p[ShB] = -10; p[ElB] = 10;
  p[HpA] = 8; p[KnA] = 4;
  p[HpB] = -8; p[KnB] = 4;
  return p;
}

}  // namespace vantorel::media::synth
