#pragma once
// The catalogue's closed vocabularies as enums, each with the one table of the names the
// catalogue file and the state dump spell them with.
#include <cstddef>
#include <optional>
#include <string_view>

namespace vantorel::catalogue {

// What a clip shows; the palette groups and the editor chains rows by it.
enum class Kind : unsigned char {
  Combat, Weapon, Hit, Move, Lines, Text, Show, Beam, Avoid, Defense, Face, Damage, MoveMap, Combo,
  Magic, End, Bomb, DefenseBeam, InputText
};
inline constexpr std::size_t kKindCount = 19;  // how many values the enum above has

// Which palette tab lists a row and how far apart the figures stand for it.
enum class DistanceClass : unsigned char { Long, Short, Text, Other, LongShort };
inline constexpr std::size_t kDistanceClassCount = 5;  // how many values the enum above has

// The on/off cell: Off keeps a row out of the palette; an empty cell lists it like On.
enum class Listing : unsigned char { Unmarked, On, Off };
inline constexpr std::size_t kListingCount = 3;  // how many values the enum above has

// How big a move is: how far it drives the target back, how long it takes; for cards, faces and
// other rows without a strength, which of three variants the clip shows.
enum class Size : unsigned char { Small, Medium, Large };
inline constexpr std::size_t kSizeCount = 3;  // how many values the enum above has

// Where a move is aimed, or which way it goes: low (under, down), middle, high (up).
enum class Height : unsigned char { Low, Middle, High };
inline constexpr std::size_t kHeightCount = 3;  // how many values the enum above has

// Which part of a move a row shows: all of it, the middle or the end of a move in several clips
// (sitting, sleeping, falling), or the impact: the struck half of a move in two clips.
enum class Phase : unsigned char { Whole, Middle, End, Impact };
inline constexpr std::size_t kPhaseCount = 4;  // how many values the enum above has

// The name the catalogue file uses for a value ("Avo" for Kind::Avoid, "Move-Map" for
// Kind::MoveMap); Listing::Unmarked has the empty name, written as an absent cell.
std::string_view name_of(Kind kind);
std::string_view name_of(DistanceClass distance);
std::string_view name_of(Listing listing);
std::string_view name_of(Size size);
std::string_view name_of(Height height);
std::string_view name_of(Phase phase);

// The value a name stands for, exactly as spelled (case matters); nullopt for any other name.
std::optional<Kind> kind_named(std::string_view name);
std::optional<DistanceClass> distance_class_named(std::string_view name);
// "On" or "Off"; an absent cell is Listing::Unmarked and has no name to parse.
std::optional<Listing> listing_named(std::string_view name);
std::optional<Size> size_named(std::string_view name);
std::optional<Height> height_named(std::string_view name);
std::optional<Phase> phase_named(std::string_view name);

}  // namespace vantorel::catalogue
