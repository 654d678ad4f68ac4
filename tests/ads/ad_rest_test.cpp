// A window that rests between the changes of an ad's countdown shows each second and ends the
// ad in the very steps a window that runs every step does.
#include "support/saving_fixture.h"

#include <string>
#include <utility>
#include <vector>

#include "scene/widgets.h"

namespace vantorel::testing {
namespace {

struct Seen {
  long step;  // steps after the one that put the card up (the first look is after one step)
  std::string text;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> watch_countdown(bool resting) {
  SavingApp app;
  app.add(74, 'L');
  app.press("SaveButton");
  app.press("S1Bt1");
  app.press("RewardWin/YesBt1");
  scene::Engine& e = app.engine();
  EXPECT_NE(e.find("AdOverlay"), nullptr);
  const long shown = e.frame();
  std::vector<Seen> seen;
  std::string last;
  while (e.frame() - shown < 1000) {
    if (resting) e.skip_steps(e.restful_steps());
    app.step();
    scene::Object* label = e.find("AdCountdown");
    const std::string text = label ? label->get_component<scene::TextLabel>()->text : "(gone)";
    if (text != last) seen.push_back({e.frame() - shown, text});
    last = text;
    if (!label) break;
  }
  return seen;
}

TEST(AdRest, TheCountdownTurnsEachSecondAndEndsOnTime) {
  const std::vector<Seen> want = {
      {1, "Watch to the end to earn a save: 5 s"},   {60, "Watch to the end to earn a save: 4 s"},
      {120, "Watch to the end to earn a save: 3 s"}, {180, "Watch to the end to earn a save: 2 s"},
      {240, "Watch to the end to earn a save: 1 s"}, {300, "(gone)"},
  };
  for (bool resting : {false, true}) {
    const std::vector<Seen> seen = watch_countdown(resting);
    ASSERT_EQ(seen.size(), want.size()) << (resting ? "resting" : "every step");
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(seen[i].step, want[i].step) << (resting ? "resting: " : "every step: ") << want[i].text;
      EXPECT_EQ(seen[i].text, want[i].text) << (resting ? "resting" : "every step");
    }
  }
}

}  // namespace
}  // namespace vantorel::testing
