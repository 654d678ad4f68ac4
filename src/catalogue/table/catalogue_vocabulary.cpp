/*
 * Translates between the enums and their spellings in the catalogue file, using one name array per
 * enum. An enumerator's value is its index in the array, so name_of is a plain lookup and the
 * *_named functions search the array and cast the index back. Both directions share the same array
 * and so cannot drift apart.
 */
#include "catalogue/table/catalogue_vocabulary.h"

#include <iterator>

namespace vantorel::catalogue {
namespace {

// Indexed by the enum: the names stand in the enumerators' order.
constexpr std::string_view kKindNames[] = {
    "Combat", "Weapon", "Hit",  "Move",  "Lines", "Text", "Show", "Beam",         "Avo",       "Defense",
    "Face",   "Damage", "Move-Map", "Combo", "Magic", "End", "Bomb", "Defense-Beam", "Input_Text"};
constexpr std::string_view kDistanceClassNames[] = {"Long", "Short", "Text", "Other", "LongShort"};
constexpr std::string_view kListingNames[] = {"", "On", "Off"};
constexpr std::string_view kSizeNames[] = {"small", "medium", "large"};
constexpr std::string_view kHeightNames[] = {"low", "middle", "high"};
constexpr std::string_view kPhaseNames[] = {"whole", "middle", "end", "impact"};

// These catch a name added or dropped without its count, but not two names in the wrong order. The
// counts are written by hand, so a new enumerator needs its name and its count changed together.
static_assert(std::size(kKindNames) == kKindCount);
static_assert(std::size(kDistanceClassNames) == kDistanceClassCount);
static_assert(std::size(kListingNames) == kListingCount);
static_assert(std::size(kSizeNames) == kSizeCount);
static_assert(std::size(kHeightNames) == kHeightCount);
static_assert(std::size(kPhaseNames) == kPhaseCount);

// Compares exactly, so "avo" is not found while "Avo" sits at index 8 and becomes Kind::Avoid.
// Enum cannot be deduced from the arguments, so callers name it; "Text" is both a kind and a
// distance class.
template <class Enum, std::size_t N>
std::optional<Enum> find_name(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

// No range check here or in the overloads below: the value must be a real enumerator, or the index
// runs past the array.
std::string_view name_of(Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }
std::string_view name_of(DistanceClass distance) { return kDistanceClassNames[static_cast<std::size_t>(distance)]; }
std::string_view name_of(Listing listing) { return kListingNames[static_cast<std::size_t>(listing)]; }
std::string_view name_of(Size size) { return kSizeNames[static_cast<std::size_t>(size)]; }
std::string_view name_of(Height height) { return kHeightNames[static_cast<std::size_t>(height)]; }
std::string_view name_of(Phase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

std::optional<Kind> kind_named(std::string_view name) { return find_name<Kind>(kKindNames, name); }
std::optional<DistanceClass> distance_class_named(std::string_view name) {
  return find_name<DistanceClass>(kDistanceClassNames, name);
}
std::optional<Listing> listing_named(std::string_view name) {
  // The array holds "" for Unmarked at index 0, so without this test an empty name would be found
  // and returned as a value.
  if (name.empty()) return std::nullopt;
  return find_name<Listing>(kListingNames, name);
}
std::optional<Size> size_named(std::string_view name) { return find_name<Size>(kSizeNames, name); }
std::optional<Height> height_named(std::string_view name) { return find_name<Height>(kHeightNames, name); }
std::optional<Phase> phase_named(std::string_view name) { return find_name<Phase>(kPhaseNames, name); }

}  // namespace vantorel::catalogue
