#pragma once
// One planner per catalogue kind, and the few templates that more than one kind uses. Each
// planner fills a plan that already holds the row's seed, strength variant, 45 frames and the
// figures' places for its distance class.
#include "media/synth/synth_plan_kit.h"

namespace vantorel::media::synth::planning {

// Whole-screen scenes and words (synth_plan_screen.cpp).
void plan_face(Plan& p, const Ctx& c);
void plan_map(Plan& p, const Ctx& c);
void plan_bomb(Plan& p, const Ctx& c);
void plan_end(Plan& p, const Ctx& c);
void plan_text(Plan& p, const Ctx& c);
void plan_lines(Plan& p, const Ctx& c);
void plan_input_text(Plan& p, const Ctx& c);
// The line of a story card row in the clip's language, with its chapter (0 prologue, 1..6) and
// part (0..5); false for rows that are no story card (synth_story.cpp).
bool story_line(const Ctx& c, std::string& words, int& chapter, int& part);

// Answers to an attack (synth_plan_answer.cpp).
void plan_hit(Plan& p, const Ctx& c);
void plan_defense(Plan& p, const Ctx& c);
void plan_avoid(Plan& p, const Ctx& c);
void plan_damage(Plan& p, const Ctx& c);

// Moving (synth_plan_move.cpp) and performances (synth_plan_show.cpp).
void plan_move(Plan& p, const Ctx& c);
void plan_show(Plan& p, const Ctx& c);

// Energy (synth_plan_energy.cpp) and weapons (synth_plan_weapon.cpp).
void plan_magic(Plan& p, const Ctx& c);
void plan_beam(Plan& p, const Ctx& c);
void plan_weapon(Plan& p, const Ctx& c);

// Fights (synth_plan_combat.cpp). Combat rows may also be knock-backs or approaches; plan_fight
// takes every other kind too.
void plan_combat(Plan& p, const Ctx& c);
void plan_fight(Plan& p, const Ctx& c);

// After the weapon and hit planners (synth_plan_weapon.cpp): each gun's own tracers, muzzle
// flash and landing, and each grenade's own burst.
void dress_firearm(Plan& p, const Ctx& c);
// Then (synth_plan_energy.cpp): transformations by element, time-stop knives by level, and dark
// magic that clings to the struck figure.
void dress_energy(Plan& p, const Ctx& c);

// After any stage planner (synth_plan_contact.cpp): impacts land on a picture with the striking
// point on the struck body's surface and the struck figure giving way in that picture.
void settle_contacts(Plan& p);
// Then: no figure reaches out of the picture unless the row is an entrance or an exit.
void keep_in_picture(Plan& p, const Ctx& c);

// Templates shared between kinds.
void rush_template(Plan& p, const Ctx& c, Prop prop = Prop::None);  // dash in and strike
void beam_template(Plan& p, const Ctx& c);                           // charge and release energy
void phased_template(Plan& p, const Ctx& c, int phase);              // sit, sleep, fall: start, middle or end

}  // namespace vantorel::media::synth::planning
