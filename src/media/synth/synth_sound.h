#pragma once
// The sound of a built-in clip, made from the same plan that draws it: a planner turns the plan's
// blows, shots, magic and movements into timed sound events, and one small voice per kind of
// sound renders them. Deterministic: the same plan always gives the same samples.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_actions.h"
#include "media/synth/synth_plan.h"

namespace vantorel::media::synth {

enum class Sound : unsigned char {
  Swing, Punch, Kick, Slash, Clang, Blunt, Block,
  Pistol, Rifle, Shotgun, MachineGun, Bazooka, Launcher, Throw,
  Explosion, Charge, Release, KiShot, Fire, Thunder, Water, Wind, Heal, Shimmer, Puff,
  Step, Jump, Land, Fall, Whoosh, Tick,
  StingHappy, StingSad, StingAngry, StingSurprise, StingSoft, Card
};

struct SoundEvent {
  Sound kind = Sound::Punch;
  float at = 0;        // seconds from the clip's first picture to the sound's onset
  float length = 0.2f; // seconds, for sounds that last (beams, fire, wind)
  float strength = 1;  // 0.3 small .. 1.6 big
  float pan = 0;       // -1 left .. 1 right
  std::uint32_t seed = 1;
};

// The clip's events in time order; `action` is the row's (it tells the guns and blows apart).
std::vector<SoundEvent> plan_sounds(const Plan& plan, catalogue::Action action);
// Interleaved 16-bit stereo at the engine's rate, as long as the clip's pictures at 30 a second.
// An empty event list gives silence of that length.
std::vector<std::int16_t> render_sounds(const std::vector<SoundEvent>& events, int frames);

// Seconds of picture `index` of a 30-pictures-a-second clip, and the picture a plan time falls on.
float picture_seconds(int index);
int picture_of(const Plan& p, float t);

}  // namespace vantorel::media::synth
