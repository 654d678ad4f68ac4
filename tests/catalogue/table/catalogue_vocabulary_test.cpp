// The catalogue's names for kinds, distance classes and the on/off cell, spelled out here as the
// catalogue file and the README write them, against the enums the loader parses them into.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue_test_support.h"

namespace vantorel::catalogue {
namespace {

struct KindName {
  Kind kind;
  const char* name;
};

// Every kind a row may carry, each by its file name (several differ from the enumerator).
constexpr KindName kEveryKind[] = {
    {Kind::Combat, "Combat"},   {Kind::Weapon, "Weapon"},       {Kind::Hit, "Hit"},
    {Kind::Move, "Move"},       {Kind::Lines, "Lines"},         {Kind::Text, "Text"},
    {Kind::Show, "Show"},       {Kind::Beam, "Beam"},           {Kind::Avoid, "Avo"},
    {Kind::Defense, "Defense"}, {Kind::Face, "Face"},           {Kind::Damage, "Damage"},
    {Kind::MoveMap, "Move-Map"}, {Kind::Combo, "Combo"},        {Kind::Magic, "Magic"},
    {Kind::End, "End"},         {Kind::Bomb, "Bomb"},           {Kind::DefenseBeam, "Defense-Beam"},
    {Kind::InputText, "Input_Text"},
};

TEST(CatalogueVocabulary, EveryKindHasItsFileName) {
  std::set<Kind> seen;
  for (const KindName& k : kEveryKind) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(name_of(k.kind), k.name);
    EXPECT_EQ(kind_named(k.name), k.kind);
    seen.insert(k.kind);
  }
  EXPECT_EQ(seen.size(), kKindCount) << "a kind without a case here";
}

TEST(CatalogueVocabulary, EveryDistanceClassAndOnOffValueHasItsFileName) {
  const std::pair<DistanceClass, const char*> classes[] = {{DistanceClass::Long, "Long"},
                                                           {DistanceClass::Short, "Short"},
                                                           {DistanceClass::Text, "Text"},
                                                           {DistanceClass::Other, "Other"},
                                                           {DistanceClass::LongShort, "LongShort"}};
  for (const auto& [value, name] : classes) {
    EXPECT_EQ(name_of(value), name);
    EXPECT_EQ(distance_class_named(name), value);
  }
  EXPECT_EQ(listing_named("On"), Listing::On);
  EXPECT_EQ(listing_named("Off"), Listing::Off);
  EXPECT_EQ(name_of(Listing::On), "On");
  EXPECT_EQ(name_of(Listing::Off), "Off");
  EXPECT_EQ(name_of(Listing::Unmarked), "");
}

// Near misses: other spellings, the enumerators' own names, a kind that no row may carry.
TEST(CatalogueVocabulary, OnlyTheExactFileNamesParse) {
  for (const char* name : {"", "combat", "COMBAT", "Avoid", "MoveMap", "DefenseBeam", "InputText",
                           "Change-Dist", "Hit ", " Hit", "Punch"})
    EXPECT_EQ(kind_named(name), std::nullopt) << "'" << name << "'";
  for (const char* name : {"", "long", "Middle", "Long-Short", "Near"})
    EXPECT_EQ(distance_class_named(name), std::nullopt) << "'" << name << "'";
  for (const char* name : {"", "off", "ON", "Unmarked", "1"})
    EXPECT_EQ(listing_named(name), std::nullopt) << "'" << name << "'";
}

TEST(CatalogueVocabulary, LoadedRowsCarryTheParsedCells) {
  const auto& rows = testing::real_catalogue().rows;
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRowCount));
  // Row 0 is an unmarked long combo, 23 the one listed beam defence, 325 a switched-off dodge.
  EXPECT_EQ(rows[0].kind, Kind::Combo);
  EXPECT_EQ(rows[0].distance, DistanceClass::Long);
  EXPECT_EQ(rows[0].listing, Listing::Unmarked);
  EXPECT_EQ(rows[23].kind, Kind::DefenseBeam);
  EXPECT_EQ(rows[325].kind, Kind::Avoid);
  EXPECT_EQ(rows[325].listing, Listing::Off);
  EXPECT_EQ(rows[660].distance, DistanceClass::Short);
  for (const CatalogueRow& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    EXPECT_EQ(name_of(r.kind), r.video_acttype.value_or("?"));
    EXPECT_EQ(name_of(r.distance), r.video_range.value_or("?"));
    EXPECT_EQ(name_of(r.listing), r.video_onoff.value_or(""));
  }
}

TEST(CatalogueVocabulary, RowsMadeInCodeParseLikeLoadedOnes) {
  CatalogueRow r;
  r.video_acttype = "Move-Map";
  r.video_range = "Other";
  r.video_onoff = "Off";
  ASSERT_TRUE(parse_vocabulary(r));
  EXPECT_EQ(r.kind, Kind::MoveMap);
  EXPECT_EQ(r.distance, DistanceClass::Other);
  EXPECT_EQ(r.listing, Listing::Off);

  CatalogueRow bad = r;
  bad.video_acttype = "Map";
  EXPECT_FALSE(parse_vocabulary(bad));
  EXPECT_EQ(bad.kind, Kind::MoveMap) << "a refused row stays as it was";
  bad.video_acttype = std::nullopt;
  EXPECT_FALSE(parse_vocabulary(bad));
}

}  // namespace
}  // namespace vantorel::catalogue
