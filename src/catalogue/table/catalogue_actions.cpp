/*
 * Turns an Action into its text name and a text name back into an Action, both through one
 * constant table in which a name's position is the action's numeric value. Going from action to
 * name is a direct index; going from name to action walks the table from the front and casts the
 * matching position back. The two directions undo each other as long as every name occurs once and
 * the enumerators count up from 0 without gaps. Nothing here changes at run time, so there is no
 * setup and no order of calls to keep.
 */
#include "catalogue/table/catalogue_actions.h"

#include <iterator>

namespace vantorel::catalogue {
namespace {

// Indexed by the enum: the names stand in the enumerators' order.
constexpr std::string_view kActionNames[] = {
    "aerial_punch", "approach", "backdrop", "backflip_kick", "blasted_off_forward_up",
    "blasted_off_up", "charge_punch", "combo", "diagonal_punch", "down_approach",
    "down_rotation_kick", "dropkick", "flurry", "flying_catch_up", "forward_down_approach",
    "forward_kick", "forward_up_approach", "ground_kick", "headbutt", "jump_kick",
    "jumping_double_kick", "jumping_rotation_kick", "jumping_small_kick", "kick",
    "kick_off_forward_down", "kick_off_forward_up", "kick_trampling", "kicks", "knee_kick",
    "knock_back", "launch_uppercut", "overhead_kick", "punch", "punch_barrage", "punches",
    "ramming", "replacement", "riding_punch", "rolling_foot", "rotary_punch",
    "roundkick_back_down", "roundkick_back_up", "roundkick_front", "rush", "seoinage",
    "seoinage_lift", "slam", "slam_down", "sliding", "somersault", "stretching_punch",
    "stretching_punch_ground", "stretching_punch_reflection", "thrown_bomb",
    "time_stop_jump_punch", "time_stop_kick", "time_stop_knife", "time_stop_punch",
    "trampling_kick", "transform_arm", "transform_big", "transform_big_punch",
    "transform_big_slamming", "transform_cat", "transform_fire_thunder", "transform_high_fat",
    "transform_medium_fat", "transform_small_fat", "up_approach", "uppercut", "anti_aircraft_gun",
    "anti_materiel_rifle", "assault_rifle", "automatic_grenade_m19", "axe", "ball_throw_fast",
    "ball_throw_tornado", "ball_throw_warp", "bazooka", "bow", "buggy_boarding", "buggy_ram",
    "buggy_subweapon", "continuous_slashing", "field_gun", "fighter_anti_aircraft_missile",
    "fighter_ground_missile", "fighter_machine_gun", "flamethrower", "flashbang",
    "forward_rotation_slash", "gatling_gun", "grenade_launcher", "grenade_launcher_m320",
    "grenade_launcher_m79", "hammer", "hand_grenade", "handgun", "heavy_machine_gun",
    "helicopter_guided_missile", "helicopter_missile", "helicopter_vulcan", "jump_swing_down",
    "kickball", "kickball_forward_sky", "kickball_up_sky", "light_machine_gun",
    "long_range_cannon", "lower_bigsword", "lower_dagger", "marksman_rifle", "middle_bigsword",
    "middle_dagger", "missile_pod", "mortar", "pitching", "pitching_under", "pitching_up",
    "push_and_slash", "shotgun", "shoulder_cannon", "slipper", "smoke_grenade", "sniper_rifle",
    "spray_foam", "spray_smoke", "spray_water", "stick_hit", "stick_poke", "stick_spin_back",
    "stick_spin_side", "stick_spin_side_continuous", "stick_thrust", "submachine_gun", "sword",
    "sword_cross", "sword_under", "sword_up", "tank_guided_bullet", "tank_gun", "tank_machine_gun",
    "transport_enemy_drop", "transport_supply", "transport_troops", "tub_drop", "tub_slide",
    "tub_tap", "tub_throw", "tub_throwkick", "tub_turn", "upper_bigsword", "upper_dagger", "whip",
    "anti_air_beam", "black_magic", "blow_fire", "blow_heat_rays", "blow_smoke", "blow_tornado",
    "blow_water", "energy_accumulate", "energy_release", "eye_beam", "fire_magic", "ground_beam",
    "ki_bullet", "magic_heal", "magic_wall", "near_shot", "thunder_magic", "water_magic",
    "big_bullets", "blow_to_the_stomach", "bullets", "caught_in_beam", "damage_heavy",
    "damage_medium", "heavy_damage", "hide_hole", "hops", "jump_over", "ki_blast_barrier",
    "ki_blast_counter", "ki_blast_deflect", "ki_blast_jump", "machine_gun", "plain_avoid",
    "plain_damage", "plain_defense", "rubble_beam", "spherical_bullets", "wall_jump", "wall_splat",
    "backflip", "backflip_crouching", "crawling_forward", "crawling_forward_prone",
    "crawling_forward_supine", "distance_change", "distance_change_back_jump",
    "distance_change_back_long_jump", "distance_change_backflip", "distance_change_far",
    "distance_change_forward_dash", "distance_change_forward_down", "distance_change_forward_jump",
    "distance_change_forward_up", "distance_change_up_jump", "forward", "forward_crouching",
    "jump", "jump_back", "jump_forward", "jump_forward_up", "jump_other", "jump_up", "move_back",
    "move_back_down", "move_back_up", "move_before", "move_down", "move_down_stairs",
    "move_retreat", "move_rooms", "move_up", "move_up_stairs", "parting_leap",
    "platform_cliff_climb_jump", "platform_cliff_down_jump", "platform_cliff_jump",
    "platform_cliff_jump_big", "platform_cliff_jump_small", "platform_down_hole",
    "platform_downhill", "platform_elevator", "platform_hill_climb", "platform_side_hole",
    "platform_sliding_hole", "platform_up_hole", "appearance_manhole", "appearance_pipe",
    "appearance_room", "crouching", "dance", "drink_juice", "eat_hamburger", "eat_herbs", "entry",
    "fall_down", "fall_down_together", "hide_cloak", "hide_wall", "hug", "outcome_draw",
    "outcome_lose", "outcome_win", "pray", "ran_ran_ru", "shake_hands", "sit", "sleep",
    "training_crunch", "training_push_up", "training_squat", "wave_a_hand", "face_amazed",
    "face_anger", "face_bright", "face_bright_look", "face_clench", "face_cry", "face_crying",
    "face_darkness", "face_deep_emotion", "face_disgust", "face_embarrassed", "face_fear",
    "face_funny3", "face_funny_face", "face_funny_face2", "face_gaze", "face_impatience",
    "face_painful", "face_pointing", "face_puzzled", "face_smile", "face_smile2", "face_smile3",
    "face_strange", "face_surprise", "face_tension", "face_true_face", "bomb_screen",
    "damage_card", "ending", "map_castle", "map_cave", "map_city", "map_house", "map_mountain",
    "map_plant", "map_school", "map_tomb", "map_tower", "speech", "story_card", "typed_text",
};
// The array takes its length from its initializer, so this is what ties it to the enum: a name
// added or dropped on one side alone stops the build. It also catches a lost comma, since
// "approach" "backdrop" would join into the single entry "approachbackdrop" and leave the table
// one short. It compares counts only: two swapped names still compile and would give both actions
// the wrong text, so insert a new name at the exact position of its enumerator.
static_assert(std::size(kActionNames) == kActionCount);

}  // namespace

// The index is not checked, so the action must have a value below kActionCount; a number from
// outside has to be range-checked before it is cast to Action. The returned view points at a
// string literal, so it stays valid for the whole run and callers may keep it without copying.
std::string_view name_of(Action action) { return kActionNames[static_cast<std::size_t>(action)]; }

// The match is on the whole name and is case-sensitive: "combo" gives the action with value 7,
// while "Combo" and "comb" give nothing.
std::optional<Action> action_named(std::string_view name) {
  // A scan from the front, because the table is not sorted as a whole: "uppercut" is followed by
  // "anti_aircraft_gun", so a binary search would miss names. If a name stood in the table twice,
  // the lower position would win.
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (kActionNames[i] == name) return static_cast<Action>(i);
  // Unknown text ends here, and so does an empty name, since no entry is empty. Callers must test
  // the result before using it.
  return std::nullopt;
}

}  // namespace vantorel::catalogue
