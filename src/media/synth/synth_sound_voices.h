#pragma once
// One voice per kind of sound: each renders a single event as mono samples whose first sample
// is the event's onset (a swing is planned early enough to end on its blow).
#include "media/synth/synth_sound.h"
#include "media/synth/synth_sound_kit.h"

namespace vantorel::media::synth::sound {

// Blows and fast moves (synth_sound_blows.cpp).
Buf swing(const SoundEvent& e);
Buf punch(const SoundEvent& e);
Buf kick(const SoundEvent& e);
Buf slash(const SoundEvent& e);
Buf clang(const SoundEvent& e);
Buf blunt(const SoundEvent& e);
Buf block(const SoundEvent& e);
Buf whoosh(const SoundEvent& e);
Buf toss(const SoundEvent& e);

// Guns and blasts (synth_sound_guns.cpp).
Buf pistol(const SoundEvent& e);
Buf rifle(const SoundEvent& e);
Buf shotgun(const SoundEvent& e);
Buf machine_gun(const SoundEvent& e);
Buf bazooka(const SoundEvent& e);
Buf launcher(const SoundEvent& e);
Buf explosion(const SoundEvent& e);

// Energy and the elements (synth_sound_magic.cpp).
Buf charge(const SoundEvent& e);
Buf release(const SoundEvent& e);
Buf ki_shot(const SoundEvent& e);
Buf fire(const SoundEvent& e);
Buf thunder(const SoundEvent& e);
Buf water(const SoundEvent& e);
Buf wind(const SoundEvent& e);
Buf heal(const SoundEvent& e);
Buf shimmer(const SoundEvent& e);
Buf puff(const SoundEvent& e);

// The body, clocks and stings (synth_sound_body.cpp).
Buf step(const SoundEvent& e);
Buf jump(const SoundEvent& e);
Buf land(const SoundEvent& e);
Buf fall(const SoundEvent& e);
Buf tick(const SoundEvent& e);
Buf sting(const SoundEvent& e);
Buf card(const SoundEvent& e);

// A decaying sine that glides from f0 to f1 (thumps and booms), added into b from `from`.
void add_thump(Buf& b, float f0, float f1, float glide, float decay, float gain, std::size_t from = 0);
// A burst of noise through a band around hz, added into b.
void add_burst(Buf& b, Noise& n, float hz, float q, float attack, float decay, float gain, std::size_t from = 0);

}  // namespace vantorel::media::synth::sound
