#pragma once
// What a row's clip does, as the clip planners read it: one action per row, shared by the rows of
// one move (its sizes and, for most attacks, its hit, guard and dodge answers), each spelled in
// the catalogue file by its name in the one table of catalogue_actions.cpp.
#include <cstddef>
#include <optional>
#include <string_view>

namespace vantorel::catalogue {

// Grouped by the kind of the first row that carries them.
enum class Action : unsigned short {
  // Fighting
  AerialPunch, Approach, Backdrop, BackflipKick, BlastedOffForwardUp, BlastedOffUp, ChargePunch,
  Combo, DiagonalPunch, DownApproach, DownRotationKick, Dropkick, Flurry, FlyingCatchUp,
  ForwardDownApproach, ForwardKick, ForwardUpApproach, GroundKick, Headbutt, JumpKick,
  JumpingDoubleKick, JumpingRotationKick, JumpingSmallKick, Kick, KickOffForwardDown,
  KickOffForwardUp, KickTrampling, Kicks, KneeKick, KnockBack, LaunchUppercut, OverheadKick, Punch,
  PunchBarrage, Punches, Ramming, Replacement, RidingPunch, RollingFoot, RotaryPunch,
  RoundkickBackDown, RoundkickBackUp, RoundkickFront, Rush, Seoinage, SeoinageLift, Slam, SlamDown,
  Sliding, Somersault, StretchingPunch, StretchingPunchGround, StretchingPunchReflection,
  ThrownBomb, TimeStopJumpPunch, TimeStopKick, TimeStopKnife, TimeStopPunch, TramplingKick,
  TransformArm, TransformBig, TransformBigPunch, TransformBigSlamming, TransformCat,
  TransformFireThunder, TransformHighFat, TransformMediumFat, TransformSmallFat, UpApproach,
  Uppercut,
  // Weapons and vehicles
  AntiAircraftGun, AntiMaterielRifle, AssaultRifle, AutomaticGrenadeM19, Axe, BallThrowFast,
  BallThrowTornado, BallThrowWarp, Bazooka, Bow, BuggyBoarding, BuggyRam, BuggySubweapon,
  ContinuousSlashing, FieldGun, FighterAntiAircraftMissile, FighterGroundMissile,
  FighterMachineGun, Flamethrower, Flashbang, ForwardRotationSlash, GatlingGun, GrenadeLauncher,
  GrenadeLauncherM320, GrenadeLauncherM79, Hammer, HandGrenade, Handgun, HeavyMachineGun,
  HelicopterGuidedMissile, HelicopterMissile, HelicopterVulcan, JumpSwingDown, Kickball,
  KickballForwardSky, KickballUpSky, LightMachineGun, LongRangeCannon, LowerBigsword, LowerDagger,
  MarksmanRifle, MiddleBigsword, MiddleDagger, MissilePod, Mortar, Pitching, PitchingUnder,
  PitchingUp, PushAndSlash, Shotgun, ShoulderCannon, Slipper, SmokeGrenade, SniperRifle, SprayFoam,
  SpraySmoke, SprayWater, StickHit, StickPoke, StickSpinBack, StickSpinSide,
  StickSpinSideContinuous, StickThrust, SubmachineGun, Sword, SwordCross, SwordUnder, SwordUp,
  TankGuidedBullet, TankGun, TankMachineGun, TransportEnemyDrop, TransportSupply, TransportTroops,
  TubDrop, TubSlide, TubTap, TubThrow, TubThrowkick, TubTurn, UpperBigsword, UpperDagger, Whip,
  // Energy and magic
  AntiAirBeam, BlackMagic, BlowFire, BlowHeatRays, BlowSmoke, BlowTornado, BlowWater,
  EnergyAccumulate, EnergyRelease, EyeBeam, FireMagic, GroundBeam, KiBullet, MagicHeal, MagicWall,
  NearShot, ThunderMagic, WaterMagic,
  // Answers: hit, guard, dodge, damage
  BigBullets, BlowToTheStomach, Bullets, CaughtInBeam, DamageHeavy, DamageMedium, HeavyDamage,
  HideHole, Hops, JumpOver, KiBlastBarrier, KiBlastCounter, KiBlastDeflect, KiBlastJump,
  MachineGun, PlainAvoid, PlainDamage, PlainDefense, RubbleBeam, SphericalBullets, WallJump,
  WallSplat,
  // Moving
  Backflip, BackflipCrouching, CrawlingForward, CrawlingForwardProne, CrawlingForwardSupine,
  DistanceChange, DistanceChangeBackJump, DistanceChangeBackLongJump, DistanceChangeBackflip,
  DistanceChangeFar, DistanceChangeForwardDash, DistanceChangeForwardDown,
  DistanceChangeForwardJump, DistanceChangeForwardUp, DistanceChangeUpJump, Forward,
  ForwardCrouching, Jump, JumpBack, JumpForward, JumpForwardUp, JumpOther, JumpUp, MoveBack,
  MoveBackDown, MoveBackUp, MoveBefore, MoveDown, MoveDownStairs, MoveRetreat, MoveRooms, MoveUp,
  MoveUpStairs, PartingLeap, PlatformCliffClimbJump, PlatformCliffDownJump, PlatformCliffJump,
  PlatformCliffJumpBig, PlatformCliffJumpSmall, PlatformDownHole, PlatformDownhill,
  PlatformElevator, PlatformHillClimb, PlatformSideHole, PlatformSlidingHole, PlatformUpHole,
  // Performances
  AppearanceManhole, AppearancePipe, AppearanceRoom, Crouching, Dance, DrinkJuice, EatHamburger,
  EatHerbs, Entry, FallDown, FallDownTogether, HideCloak, HideWall, Hug, OutcomeDraw, OutcomeLose,
  OutcomeWin, Pray, RanRanRu, ShakeHands, Sit, Sleep, TrainingCrunch, TrainingPushUp,
  TrainingSquat, WaveAHand,
  // Faces
  FaceAmazed, FaceAnger, FaceBright, FaceBrightLook, FaceClench, FaceCry, FaceCrying, FaceDarkness,
  FaceDeepEmotion, FaceDisgust, FaceEmbarrassed, FaceFear, FaceFunny3, FaceFunnyFace,
  FaceFunnyFace2, FaceGaze, FaceImpatience, FacePainful, FacePointing, FacePuzzled, FaceSmile,
  FaceSmile2, FaceSmile3, FaceStrange, FaceSurprise, FaceTension, FaceTrueFace,
  // Cards, maps and words
  BombScreen, DamageCard, Ending, MapCastle, MapCave, MapCity, MapHouse, MapMountain, MapPlant,
  MapSchool, MapTomb, MapTower, Speech, StoryCard, TypedText,
};
inline constexpr std::size_t kActionCount = 307;  // how many values the enum above has

// The catalogue file's name of an action ("gatling_gun" for Action::GatlingGun).
std::string_view name_of(Action action);
// The action a name stands for, exactly as spelled; nullopt for any other name.
std::optional<Action> action_named(std::string_view name);

}  // namespace vantorel::catalogue
