#pragma once
// What one built-in clip shows: chosen from what the catalogue row says its clip does (kind,
// distance class, action, size, height, phase), then drawn frame by frame by synth_draw.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_pose.h"

namespace vantorel::media::synth {

// Shared stage places in the 1280x720 design space: figures close or apart.
inline constexpr float kCentreX = 640, kGroundY = 620, kClose = 140, kApart = 420;

enum class Layout : unsigned char { Stage, Face, Map, Bomb, End, TextCard, Lines, InputText };

// Objects a figure holds.
enum class Prop : unsigned char {
  None, Sword, BigSword, Dagger, Axe, Hammer, Stick, Whip, Slipper, Tub, Bow, Pistol, Rifle, Bazooka,
  Launcher, Flamer, Spray, Ball, Grenade, Knife, Cup, Burger, Herb
};

// Big things drawn with the actor: vehicles, guns on stands, set pieces.
enum class Rig : unsigned char {
  None, Tank, Helicopter, Fighter, Buggy, Truck, Cannon, MissilePod, BackCannon, Wall, Cloak, Hole,
  Manhole, Door, Pipe, Stairs, StairsDown, Cliff, Elevator, Hill, Chair, Bed, Mat
};

// What a machine carries, which changes how it is drawn, where it fires from and how it moves.
enum class Arm : unsigned char { Plain, Gun, Missile, DiveMissile, Cannon, Troops, Crates, Board, Ram };

enum class FxKind : unsigned char {
  Spark,       // impact star at `to`
  Shot,        // `count` projectiles flying from `from` to `to`
  Beam,        // a thick ray from `from` to `to`
  Blast,       // explosion at `to`
  Aura,        // glow around a figure (`to` names it)
  Flame,       // cone of fire from `from` toward `to`
  Bolt,        // lightning from the sky onto `to`
  Wave,        // water wave rolling toward `to`
  Barrier,     // magic wall in front of the actor
  Sparkles,    // rising sparkles (healing)
  Speed,       // speed lines behind the actor
  Shield,      // guard arc in front of `to`
  Smoke,       // grey puffs at `to`
  Clock,       // time stop: a clock over the stage
  Tornado,     // spinning funnel moving toward `to`
  Zzz,         // sleep letters over `to`
  Hearts,      // friendly hearts over `to`
  Notes,       // music notes over `to`
  Slash,       // curved cut mark at `to`
  Sweat,       // sweat drops over `to`
  Dust         // dust puffs at the feet of `to`
};

enum class Shape : unsigned char { Orb, Bullet, Arrow, Missile, Rock, Knife, Ball, Grenade, Drop, Tub, Slipper };

// Where an effect starts or ends.
// ActorGuard: the front of the guard bubble; Spot: the fixed stage point `at` (where a blow landed);
// Muzzle: the gun of the rig (or the hand of the figure that has it); ActorMouth, ActorEyes: on the
// front of the actor's face.
enum class Anchor : unsigned char {
  ActorHand, ActorBackHand, ActorHead, ActorChest, ActorFeet, TargetHand, TargetHead, TargetChest, TargetFeet, Sky, Ahead,
  ActorGuard, Spot, Muzzle, ActorMouth, ActorEyes
};

struct Fx {
  FxKind kind = FxKind::Spark;
  float t0 = 0, t1 = 1;
  Anchor from = Anchor::ActorHand, to = Anchor::TargetChest;
  std::uint32_t colour = 0xFFFFA000;  // ARGB, not premultiplied
  float size = 1;
  int count = 1;
  Shape shape = Shape::Orb;
  float arc = 0;  // height of a thrown projectile's curve
  Vec2 at;        // stage point of Anchor::Spot, design space, y down
};

struct FaceLook {
  enum Eyes : unsigned char { Dots, Happy, Wide, Angry, Closed, Tears, Spiral, Narrow, Sad } eyes = Dots;
  enum Mouth : unsigned char { Line, Smile, Grin, Open, Frown, Wavy, Teeth, Tongue, Small } mouth = Line;
  bool blush = false, sweat = false, tears = false, dark = false, shine = false, point = false, tremble = false;
  // How the head moves over the clip, and the brows over the eyes.
  enum Motion : unsigned char { Still, Nod, Tilt, Shrink, Zoom, Droop, LookAside, Bounce, Sob } motion = Still;
  enum Brows : unsigned char { NoBrows, Raised, Frowning, Worried, Flat } brows = NoBrows;
};

struct Plan {
  Layout layout = Layout::Stage;
  int frames = 45;
  std::uint32_t seed = 1;
  // Stage: base x of each figure at the start and end, blended over [move_t0, move_t1].
  float actor_x0 = kCentreX - kApart, actor_x1 = kCentreX - kApart;
  float target_x0 = kCentreX + kApart, target_x1 = kCentreX + kApart;
  float move_t0 = 0, move_t1 = 1;
  // Height above the ground of each figure's base (air fights), at the start and end.
  float actor_y0 = 0, actor_y1 = 0, target_y0 = 0, target_y1 = 0;
  bool clip_ground = false;  // hide what goes below the ground line (holes, manholes)
  Track actor, target;
  Prop actor_prop = Prop::None, target_prop = Prop::None;
  Rig rig = Rig::None;
  float rig_t0 = 0, rig_t1 = 1;  // when the rig is on stage
  bool rig_by_target = false;    // the rig is the right figure's (an attacker answered on the left)
  Arm rig_arm = Arm::Plain;
  std::vector<Fx> fx;
  // Faces, maps, cards.
  FaceLook face;
  int variant = 0;
  int chapter = 0, part = 0;  // story cards: which picture goes with the words, and where
  std::string text;        // words drawn on cards and in speech
  std::string caption;     // small second line (map place names, damage label)
};

// The plan for one catalogue row; `japanese` picks the language of any words it shows.
Plan plan_for_row(const catalogue::CatalogueRow& row, bool japanese);

}  // namespace vantorel::media::synth
