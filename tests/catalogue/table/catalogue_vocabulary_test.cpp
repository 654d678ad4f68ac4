// The catalogue's names for kinds, distance classes and the on/off cell, spelled out here as the
// catalogue file and the README write them, against the enums the loader parses them into.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue_test_support.h"

namespace vantorel::catalogue {
namespace {

// Checks the catalogue's words in both directions: name_of turns an enum value into its spelling
// in the file, and the functions ending in _named turn a spelling back into a value, or into
// nullopt for anything else. Pairs written out by hand fix the spellings, and the rows of the real
// catalogue show that the loader applied them. Those rows come from one table that is loaded on
// first use and then shared, so tests may only read it. A new kind needs an entry in kEveryKind,
// and a new action needs a catalogue row that carries it, or a test here fails.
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
  // The set counts distinct kinds, so an entry listed twice cannot hide one that is left out.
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
  // This direction alone has a name for Unmarked: listing_named("") gives nullopt, as the next
  // test checks, so an empty string does not parse back.
  EXPECT_EQ(name_of(Listing::Unmarked), "");
}

// Near misses: other spellings, the enumerators' own names, a kind that no row may carry.
TEST(CatalogueVocabulary, OnlyTheExactFileNamesParse) {
  // Matching is exact: case counts, spaces at either end are not trimmed, and an enumerator's name
  // fails where the file spells it otherwise, as with Avoid for "Avo".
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
  // Stops the test before rows[660] is read if the catalogue did not load in full; a failed load
  // gives a table without rows.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRowCount));
  // Row 0 is an unmarked long combo, 23 the one listed beam defence, 325 a switched-off dodge.
  EXPECT_EQ(rows[0].kind, Kind::Combo);
  EXPECT_EQ(rows[0].distance, DistanceClass::Long);
  EXPECT_EQ(rows[0].listing, Listing::Unmarked);
  EXPECT_EQ(rows[23].kind, Kind::DefenseBeam);
  EXPECT_EQ(rows[325].kind, Kind::Avoid);
  EXPECT_EQ(rows[325].listing, Listing::Off);
  // The last row, since numbering starts at 0 and there are 661 rows.
  EXPECT_EQ(rows[660].distance, DistanceClass::Short);
  for (const CatalogueRow& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    // No kind or distance class is called "?", so an absent cell makes these comparisons fail
    // instead of slipping through.
    EXPECT_EQ(name_of(r.kind), r.video_acttype.value_or("?"));
    EXPECT_EQ(name_of(r.distance), r.video_range.value_or("?"));
    // Here an absent cell is allowed: it becomes "", the name of Unmarked, just like an empty one.
    EXPECT_EQ(name_of(r.listing), r.video_onoff.value_or(""));
  }
}

TEST(CatalogueVocabulary, SizesHeightsAndPhasesHaveTheirFileNames) {
  const std::pair<Size, const char*> sizes[] = {{Size::Small, "small"}, {Size::Medium, "medium"}, {Size::Large, "large"}};
  for (const auto& [value, name] : sizes) {
    EXPECT_EQ(name_of(value), name);
    EXPECT_EQ(size_named(name), value);
  }
  // The middle value is spelled "middle" for heights but "medium" for sizes, so the two columns
  // cannot share a word list.
  const std::pair<Height, const char*> heights[] = {{Height::Low, "low"}, {Height::Middle, "middle"}, {Height::High, "high"}};
  for (const auto& [value, name] : heights) {
    EXPECT_EQ(name_of(value), name);
    EXPECT_EQ(height_named(name), value);
  }
  const std::pair<Phase, const char*> phases[] = {
      {Phase::Whole, "whole"}, {Phase::Middle, "middle"}, {Phase::End, "end"}, {Phase::Impact, "impact"}};
  for (const auto& [value, name] : phases) {
    EXPECT_EQ(name_of(value), name);
    EXPECT_EQ(phase_named(name), value);
  }
  // None of these is a word of any of the three columns, so one list serves all of them. A word
  // such as "middle" could not stand here, because it is both a height and a phase.
  for (const char* name : {"", "Small", "S", "big", "mid", "hit", "start"}) {
    EXPECT_EQ(size_named(name), std::nullopt) << name;
    EXPECT_EQ(height_named(name), std::nullopt) << name;
    EXPECT_EQ(phase_named(name), std::nullopt) << name;
  }
}

TEST(CatalogueVocabulary, ActionNamesAreSnakeCaseAndEachParsesBack) {
  const std::pair<Action, const char*> some[] = {{Action::GatlingGun, "gatling_gun"},
                                                 {Action::KiBlastDeflect, "ki_blast_deflect"},
                                                 {Action::AutomaticGrenadeM19, "automatic_grenade_m19"},
                                                 {Action::Punch, "punch"},
                                                 {Action::StoryCard, "story_card"}};
  for (const auto& [value, name] : some) {
    EXPECT_EQ(name_of(value), name);
    EXPECT_EQ(action_named(name), value);
  }
  std::set<std::string> seen;
  // Casting the index reaches each action only while the enumerators run from 0 to kActionCount -
  // 1 without gaps.
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    const std::string name(name_of(a));
    // insert reports false in second when the name is already there, which would leave
    // action_named unable to tell two actions apart.
    EXPECT_TRUE(seen.insert(name).second) << "two actions named " << name;
    EXPECT_EQ(action_named(name), a) << name;
    EXPECT_FALSE(name.empty());
    // Digits are allowed for names such as automatic_grenade_m19; capitals, spaces and hyphens are
    // not.
    for (char ch : name) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_') << name;
  }
  EXPECT_EQ(action_named("Gatling_Gun"), std::nullopt);
  EXPECT_EQ(action_named("gatling"), std::nullopt);
}

// What some shipped rows do, written out: a move's sizes share its action; an attack's hit,
// guard and dodge rows carry the attack's action; the second clip of a two-clip move is its impact.
TEST(CatalogueVocabulary, ShippedRowsSayWhatTheirClipsDo) {
  const auto& rows = testing::real_catalogue().rows;
  struct Case {
    // Also the index into the table, since the loader accepts rows only in order, starting at 0.
    int row;
    Action action;
    Size size;
    Height height;
    Phase phase;
  } cases[] = {
      {74, Action::Punch, Size::Small, Height::Low, Phase::Whole},
      {75, Action::Punch, Size::Medium, Height::Middle, Phase::Whole},
      {76, Action::Punch, Size::Large, Height::High, Phase::Whole},
      {131, Action::GatlingGun, Size::Medium, Height::Middle, Phase::Whole},
      {334, Action::SphericalBullets, Size::Medium, Height::Middle, Phase::Whole},
      {335, Action::SphericalBullets, Size::Medium, Height::Middle, Phase::Whole},
      {336, Action::SphericalBullets, Size::Medium, Height::Middle, Phase::Impact},
      {421, Action::GroundKick, Size::Large, Height::Middle, Phase::Whole},
      {422, Action::GroundKick, Size::Large, Height::Middle, Phase::Impact},
      {8, Action::KiBlastDeflect, Size::Medium, Height::Middle, Phase::Whole},
      {59, Action::OutcomeWin, Size::Medium, Height::Middle, Phase::Whole},
      // the handgun and the answers named after a pistol
      {40, Action::Handgun, Size::Medium, Height::Middle, Phase::Whole},
      {270, Action::Handgun, Size::Medium, Height::Middle, Phase::Whole},
      {271, Action::Handgun, Size::Medium, Height::Middle, Phase::Whole},
      {272, Action::Handgun, Size::Medium, Height::Middle, Phase::Impact},
      // fire magic and the answers to it
      {28, Action::FireMagic, Size::Medium, Height::Middle, Phase::Whole},
      {301, Action::FireMagic, Size::Medium, Height::Middle, Phase::Whole},
      {303, Action::FireMagic, Size::Medium, Height::Middle, Phase::Impact},
      // a small energy release, the damage it does and its guard
      {122, Action::EnergyRelease, Size::Small, Height::Middle, Phase::Whole},
      {168, Action::EnergyRelease, Size::Small, Height::Low, Phase::Whole},
      {255, Action::EnergyRelease, Size::Small, Height::Low, Phase::Whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    // at() throws when the table is too short, so a catalogue that failed to load fails this test
    // and is not read past its end.
    const CatalogueRow& r = rows.at(static_cast<std::size_t>(c.row));
    EXPECT_EQ(r.action, c.action) << name_of(r.action);
    EXPECT_EQ(r.size, c.size);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.phase, c.phase);
  }
}

// An action no row carries is a name the planners could test for and never meet.
TEST(CatalogueVocabulary, EveryActionIsCarriedByARow) {
  // Gathers the actions in use first, then asks for each enumerator in turn, so the failure
  // message can name the action that no row has.
  std::set<Action> carried;
  for (const CatalogueRow& r : testing::real_catalogue().rows) carried.insert(r.action);
  for (std::size_t i = 0; i < kActionCount; ++i)
    EXPECT_TRUE(carried.count(static_cast<Action>(i))) << name_of(static_cast<Action>(i));
}

// Setting the three text cells is enough for parse_vocabulary to succeed and fill the matching
// enum fields, without going through a file.
TEST(CatalogueVocabulary, RowsMadeInCodeParseLikeLoadedOnes) {
  CatalogueRow r;
  r.video_acttype = "Move-Map";
  r.video_range = "Other";
  r.video_onoff = "Off";
  ASSERT_TRUE(parse_vocabulary(r));
  EXPECT_EQ(r.kind, Kind::MoveMap);
  EXPECT_EQ(r.distance, DistanceClass::Other);
  EXPECT_EQ(r.listing, Listing::Off);

  // Copied from the parsed row, so its kind is already MoveMap. After "Map" is refused, that value
  // shows that the failed call did not overwrite the field.
  CatalogueRow bad = r;
  bad.video_acttype = "Map";
  EXPECT_FALSE(parse_vocabulary(bad));
  EXPECT_EQ(bad.kind, Kind::MoveMap) << "a refused row stays as it was";
  // An absent kind is refused as well, not taken for some default.
  bad.video_acttype = std::nullopt;
  EXPECT_FALSE(parse_vocabulary(bad));
}

}  // namespace
}  // namespace vantorel::catalogue
