// A window that rests between a movie's pictures shows the same pictures in the same steps, and
// plays the same sound (the clips' sounds and the music's fade at the end), as one that runs
// every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "player/video_play_sys_1.h"
#include "scene/audio_mixer.h"
#include "scene/video_player.h"
#include "support/app_fixture.h"

namespace vantorel {
namespace {

struct Played {
  std::vector<std::vector<int>> pictures;  // after each step: the step, then each slot's picture
  std::vector<std::int16_t> sound;
  long skipped = 0;
};

Played play_movie(bool resting) {
  testing::AppFixture::Config c;
  c.first_scene = "SelectMovie";
  testing::AppFixture app(c);
  app.step(2);
  for (const char* row : {"add 1 L", "add 5 R", "add 213 L", "add 2 L", "add 3 R", "add 0 L", "add 214 L", "add 1 R", "add 2 R"}) app.run(row);
  app.press("PlayButton");
  EXPECT_EQ(app.engine().scene_name(), "PlayMovie");
  Played out;
  std::mutex mu;
  app.engine().mixer().set_tap([&](const std::int16_t* s, int frames) {
    std::lock_guard lock(mu);
    out.sound.insert(out.sound.end(), s, s + std::size_t(frames) * 2);
  });
  scene::Engine& e = app.engine();
  for (int i = 0; i < 20000 && e.scene_name() == "PlayMovie"; ++i) {
    if (resting) out.skipped += e.skip_steps(e.restful_steps());
    app.step();
    std::vector<int> now{int(e.frame())};
    if (scene::Object* o = e.find_with_tag("PlayRimg"))
      if (auto* movie = o->get_component<player::VideoPlay_Sys_1>())
        for (auto& p : movie->Vp_Component) now.push_back(p.get() ? p.get()->picture() : -2);
    if (out.pictures.empty() || std::vector<int>(out.pictures.back().begin() + 1, out.pictures.back().end()) !=
                                    std::vector<int>(now.begin() + 1, now.end()))
      out.pictures.push_back(now);
  }
  EXPECT_EQ(e.scene_name(), "SelectMovie") << "the movie ends";
  app.engine().mixer().set_tap(nullptr);
  return out;
}

TEST(PlayerRest, RestingBetweenPicturesChangesNothingSeenOrHeard) {
  const Played every = play_movie(false);
  const Played resting = play_movie(true);
  EXPECT_GT(resting.skipped, 100) << "the clips play at 30 pictures a second: every other step rests";
  EXPECT_EQ(resting.pictures, every.pictures);
  ASSERT_EQ(resting.sound.size(), every.sound.size());
  EXPECT_TRUE(resting.sound == every.sound) << "the mixed sound differs";
}

}  // namespace
}  // namespace vantorel
