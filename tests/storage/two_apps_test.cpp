// Two apps in one process, each with its own data folder, keep two movies: what one adds,
// deletes, undoes, saves or loads shows in its own dump, buttons and store only.
#include <nlohmann/json.hpp>

#include "support/saving_fixture.h"

namespace vantorel::testing {
namespace {

// The clips and sides of the movie, the counters and the frame buttons, as the app's dump shows
// them.
struct Shown {
  nlohmann::json clips, sides;
  int buttons, movnum, free_places;
  bool operator==(const Shown&) const = default;
};

Shown shown(AppFixture& app) {
  nlohmann::json d = app.dump();
  const nlohmann::json& s = d["SelectBt"];
  return {s["Num_Arr"], s["LR_arr"], int(s["DeleteMovs"].size()), s["movnum"].get<int>(), s["MaxMovie"].get<int>()};
}

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{clips " << s.clips << ", sides " << s.sides << ", " << s.buttons << " buttons, movnum " << s.movnum
            << ", MaxMovie " << s.free_places << "}";
}

const Shown kFirstMovie{{1, 336}, {1, -1}, 2, 2, 86};  // a punch and the reaction it brings
const Shown kSecondMovie{{74}, {1}, 1, 1, 87};
const Shown kNoMovie{nlohmann::json::array(), nlohmann::json::array(), 0, 0, 88};

TEST(TwoApps, EachKeepsItsOwnMovie) {
  SavingApp first, second;
  first.add(1, 'L');
  second.add(74, 'L');
  EXPECT_EQ(shown(first), kFirstMovie);
  EXPECT_EQ(shown(second), kSecondMovie);

  // A delete in one leaves the other's movie and buttons; its undo brings back its own.
  second.press("DeleteButton");
  second.press("DeleteWin/YesBt1");
  EXPECT_EQ(shown(second), kNoMovie);
  EXPECT_EQ(shown(first), kFirstMovie);
  second.run("key ctrl+z");
  EXPECT_EQ(shown(second), kSecondMovie);
  EXPECT_EQ(shown(first), kFirstMovie);

  // Each saves its own movie into its own store, and a load reads only that.
  first.save().SaveClick(1);
  second.save().SaveClick(2);
  EXPECT_EQ(first.store().at("clips_1_num_1").int_value, 1);
  EXPECT_EQ(first.store().at("clips_1_length").int_value, 2);
  EXPECT_EQ(second.store().at("clips_2_num_1").int_value, 74);
  EXPECT_EQ(second.store().at("clips_2_length").int_value, 1);
  first.load_slot(1);
  first.wait(1.1);
  EXPECT_EQ(shown(first), kFirstMovie);
  EXPECT_EQ(shown(second), kSecondMovie);
  second.load_slot(1);  // empty in the second app's store
  second.wait(2.1);
  EXPECT_EQ(shown(second), kSecondMovie);
  EXPECT_EQ(shown(first), kFirstMovie);

  // The working copy of each holds its own movie.
  EXPECT_EQ(first.store().at("clips_0_num_2").int_value, 336);
  EXPECT_EQ(second.store().at("clips_0_length").int_value, 1);
}

}  // namespace
}  // namespace vantorel::testing
