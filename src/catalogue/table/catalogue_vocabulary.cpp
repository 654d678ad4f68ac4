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

static_assert(std::size(kKindNames) == kKindCount);
static_assert(std::size(kDistanceClassNames) == kDistanceClassCount);
static_assert(std::size(kListingNames) == kListingCount);

template <class Enum, std::size_t N>
std::optional<Enum> find_name(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view name_of(Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }
std::string_view name_of(DistanceClass distance) { return kDistanceClassNames[static_cast<std::size_t>(distance)]; }
std::string_view name_of(Listing listing) { return kListingNames[static_cast<std::size_t>(listing)]; }

std::optional<Kind> kind_named(std::string_view name) { return find_name<Kind>(kKindNames, name); }
std::optional<DistanceClass> distance_class_named(std::string_view name) {
  return find_name<DistanceClass>(kDistanceClassNames, name);
}
std::optional<Listing> listing_named(std::string_view name) {
  if (name.empty()) return std::nullopt;
  return find_name<Listing>(kListingNames, name);
}

}  // namespace vantorel::catalogue
