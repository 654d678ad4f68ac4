// The movie player through the real scenes: the ring of video players, the overlays, the stage
// dressing, failing clips and the return to the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "catalogue/videoclips.h"
#include "editor/frame_strip.h"
#include "editor/select_bt.h"
#include "media/builtin_clips.h"
#include "media/mp4_writer.h"
#include "media/music.h"
#include "player/play_bt.h"
#include "player/sound_play.h"
#include "player/video_play_sys_1.h"
#include "scene/audio_mixer.h"
#include "scene/audio_source.h"
#include "scene/image.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "settings/bg_color.h"
#include "support/app_fixture.h"
#include "support/movie_columns.h"

namespace vantorel {
namespace {

using editor::SelectBt;
namespace fs = std::filesystem;
using testing::change_frame;
using testing::clips;
using testing::sides;
using testing::texts;

struct LogLine {
  long step;
  int frame, slot, clip, picture;  // frame -1: blank
};

std::vector<LogLine> read_log(const std::string& path) {
  std::vector<LogLine> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ss(line);
    LogLine l{};
    std::string f, s, c, p;
    ss >> l.step >> f >> s >> c >> p;
    l.frame = f == "blank" ? -1 : std::stoi(f);
    l.slot = s == "-" ? -1 : std::stoi(s);
    l.clip = c == "-" ? -1 : std::stoi(c);
    l.picture = p == "-" ? -1 : std::stoi(p);
    out.push_back(l);
  }
  return out;
}

class Player : public ::testing::Test {
 protected:
  std::unique_ptr<testing::AppFixture> app;
  std::string log_path;

  void start(testing::AppFixture::Config c = {}) {
    c.first_scene = "SelectMovie";
    app = std::make_unique<testing::AppFixture>(c);
    log_path = app->data_dir() + "/playback.log";
    fs::create_directories(app->data_dir());
    player::VideoPlay_Sys_1::set_playback_log(app->engine(), log_path);
    app->step(2);
  }

  void add(int row, char side) { app->run("add " + std::to_string(row) + " " + side); }
  void play() {
    app->press("PlayButton");
    ASSERT_EQ(app->engine().scene_name(), "PlayMovie");
  }
  // Steps until the editor is back (bounded); returns the steps taken.
  int play_to_end(int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
      if (app->engine().scene_name() == "SelectMovie") return i;
      app->step();
    }
    ADD_FAILURE() << "the movie did not end";
    return limit;
  }
  player::VideoPlay_Sys_1* movie() {
    scene::Object* o = app->engine().find_with_tag("PlayRimg");
    return o ? o->get_component<player::VideoPlay_Sys_1>() : nullptr;
  }
};

// Rows with clips of different lengths and sides: punches, beams, a weapon, a speech line.
const std::vector<std::pair<int, char>> kRows = {{1, 'L'}, {5, 'R'}, {213, 'L'}, {2, 'L'}, {3, 'R'}, {0, 'L'}, {214, 'L'}};

void check_ring_and_continuity(scene::Engine& engine, const std::vector<LogLine>& log, int frames) {
  ASSERT_FALSE(log.empty());
  int expected_frame = 0, last_picture = -1, repeats = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const LogLine& l = log[i];
    ASSERT_NE(l.frame, -1) << "step " << l.step << " shows no picture between clips";
    if (l.frame != expected_frame) {
      ASSERT_EQ(l.frame, expected_frame + 1) << "frames play in order";
      ASSERT_EQ(l.picture, 0) << "a new frame starts on its first picture";
      expected_frame = l.frame;
      repeats = 0;
    } else if (i > 0) {
      if (l.picture == last_picture) {
        ++repeats;
        // 30 pictures a second on a 60 Hz display: each picture shows on two steps.
        ASSERT_LE(repeats, 1) << "picture " << l.picture << " of frame " << l.frame << " shown too long";
      } else {
        ASSERT_EQ(l.picture, last_picture + 1) << "no picture skipped in frame " << l.frame;
        repeats = 0;
      }
    }
    ASSERT_EQ(l.slot, l.frame % 4) << "frame " << l.frame << " plays from ring slot frame mod 4";
    ASSERT_EQ(l.clip, clips(engine)[std::size_t(l.frame)]);
    last_picture = l.picture;
  }
  EXPECT_EQ(expected_frame, frames - 1) << "every frame played";
}

TEST_F(Player, RingPlaysEveryFrameSeamlesslyAndReturnsToTheEditor) {
  for (int frames : {1, 3, 5, 9}) {
    SCOPED_TRACE(frames);
    start();
    for (int i = 0; i < frames; ++i) add(kRows[i % kRows.size()].first, kRows[i % kRows.size()].second);
    auto timeline = clips(app->engine());
    auto sides_before = sides(app->engine());
    int n = int(timeline.size());
    play();
    ASSERT_NE(movie(), nullptr);
    app->step();
    EXPECT_EQ(movie()->Clips_Long, std::min(n, 4));
    EXPECT_EQ(movie()->Pre_Count, movie()->Clips_Long) << "every slot prepared before the first frame";
    play_to_end();
    check_ring_and_continuity(app->engine(), read_log(log_path), n);
    app->step(2);
    EXPECT_EQ(clips(app->engine()), timeline) << "the timeline comes back intact";
    EXPECT_EQ(sides(app->engine()), sides_before);
    EXPECT_EQ(editor::FrameStrip::of(app->engine()).button_count, n) << "the frame buttons are rebuilt";
    EXPECT_EQ(editor::FrameStrip::of(app->engine()).free_places, 88 - n);
    EXPECT_EQ(player::PlayBt::loaded_calls(app->engine()), 1);
    fs::remove(log_path);
  }
}

TEST_F(Player, NoBlankOrHeldPictureBetweenClipsAtEveryResolution) {
  struct Res {
    std::uint16_t w, h;
  } sizes[] = {{320, 180}, {640, 360}, {1280, 720}};
  for (auto r : sizes) {
    SCOPED_TRACE(r.w);
    start();
    for (int i = 0; i < 6; ++i) add(kRows[i].first, kRows[i].second);
    SelectBt::TexWidth_Num = r.w;  // as the resolution window leaves it
    SelectBt::TexHeight_Num = r.h;
    int n = editor::FrameStrip::of(app->engine()).button_count;
    play();
    app->step();
    ASSERT_NE(movie(), nullptr);
    ASSERT_FALSE(movie()->Textures.empty());
    EXPECT_EQ(movie()->Textures[0]->target_width(), r.w);
    EXPECT_EQ(movie()->Textures[0]->target_height(), r.h);
    play_to_end();
    check_ring_and_continuity(app->engine(), read_log(log_path), n);
    fs::remove(log_path);
  }
}

TEST_F(Player, FullTimelineOf88FramesCyclesTheRing) {
  start();
  while (editor::FrameStrip::of(app->engine()).button_count < 88) add(1, editor::FrameStrip::of(app->engine()).button_count % 2 ? 'R' : 'L');
  ASSERT_EQ(editor::FrameStrip::of(app->engine()).button_count, 88);
  play();
  play_to_end(88 * 200);
  auto log = read_log(log_path);
  check_ring_and_continuity(app->engine(), log, 88);
}

// Each app of a process writes the movie log it was given. There used to be one log for the
// whole process, so a movie went to the log of whichever app had set one last.
TEST_F(Player, EachAppWritesItsOwnMovieLog) {
  start();
  testing::AppFixture::Config c;
  c.first_scene = "SelectMovie";
  testing::AppFixture other(c);
  const std::string other_log = other.data_dir() + "/playback.log";
  player::VideoPlay_Sys_1::set_playback_log(other.engine(), other_log);
  player::VideoPlay_Sys_1::set_playback_log(app->engine(), log_path);
  other.step(2);
  other.run("add 1 L");
  const int frames = editor::FrameStrip::of(other.engine()).button_count;
  other.press("PlayButton");
  ASSERT_EQ(other.engine().scene_name(), "PlayMovie");
  for (int i = 0; i < 20000 && other.engine().scene_name() != "SelectMovie"; ++i) other.step();
  ASSERT_EQ(other.engine().scene_name(), "SelectMovie");
  check_ring_and_continuity(other.engine(), read_log(other_log), frames);
  EXPECT_TRUE(read_log(log_path).empty()) << "nothing played in the first app";
}

TEST_F(Player, SpeechLinesAreNotMirroredButTheirBubbleIs) {
  start();
  add(1, 'L');
  add(213, 'L');  // a line of speech; the palette offers it for the left figure only
  add(409, 'L');  // the user's own text, typed into the speech window that opens
  app->run("type やあ、元気？");
  app->run("key Return");
  int lines_frame = -1, text_frame = -1;
  for (int i = 0; i < int(clips(app->engine()).size()); ++i) {
    if (clips(app->engine())[i] == 213) lines_frame = i;
    if (clips(app->engine())[i] == 409) text_frame = i;
  }
  ASSERT_GE(lines_frame, 0);
  ASSERT_GE(text_frame, 0);
  ASSERT_EQ(texts(app->engine())[text_frame], "やあ、元気？");
  // As a loaded slot may hold it: spoken by the right figure.
  change_frame(app->engine(), std::size_t(lines_frame), [](editor::Frame& f) { f.side = -1; });
  play();
  bool saw_lines = false, saw_text = false, text_outside = false;
  while (app->engine().scene_name() == "PlayMovie") {
    auto* m = movie();
    if (m && m->Play_Count1 > 0 && m->VpObj) {
      int f = m->Play_Count1 - 1;
      scene::Object* vp = m->VpObj.get();
      scene::Object* bubble = app->engine().find("Fukidasi");
      auto* label = app->engine().find("InputText")->get_component<scene::TextLabel>();
      EXPECT_EQ(vp->local_position().x, 0) << "these frames stand in the middle";
      if (f == lines_frame) {
        saw_lines = true;
        EXPECT_EQ(vp->scale().x, 1) << "speech is never mirrored";
        EXPECT_EQ(bubble->scale().x, -1) << "the bubble points at the right figure";
        EXPECT_EQ(bubble->local_position().x, 0);
      } else {
        EXPECT_EQ(vp->scale().x, sides(app->engine())[f]);
        EXPECT_EQ(bubble->local_position().x, 5000);
      }
      if (f == text_frame) {
        saw_text = true;
        EXPECT_EQ(label->text, "やあ、元気？");
      } else if (!label->text.empty()) {
        text_outside = true;
      }
    }
    app->step();
  }
  EXPECT_TRUE(saw_lines);
  EXPECT_TRUE(saw_text);
  EXPECT_FALSE(text_outside) << "the typed text shows only while its frame plays";
}

// Each frame's picture stands where its stage offset puts it: one step is 260 canvas units, to
// the left for -1 and to the right for +1; the offsets are set as a loaded slot may hold them.
TEST_F(Player, EachFrameStandsWhereItsStageOffsetPutsIt) {
  start();
  for (int i = 0; i < 5; ++i) add(6, 'L');
  ASSERT_EQ(editor::FrameStrip::of(app->engine()).button_count, 5);
  const std::int8_t offsets[] = {-1, 1, 0, 1, -1};
  for (std::size_t i = 0; i < 5; ++i) change_frame(app->engine(), i, [&](editor::Frame& f) { f.stage_offset = offsets[i]; });
  const std::vector<float> want = {-260, 260, 0, 260, -260};
  play();
  std::map<int, std::set<float>> seen;  // frame -> the x positions it was shown at
  for (int step = 0; step < 20000 && app->engine().scene_name() == "PlayMovie"; ++step) {
    auto* m = movie();
    if (m && m->Play_Count1 > 0 && m->VpObj) seen[m->Play_Count1 - 1].insert(m->VpObj->local_position().x);
    app->step();
  }
  ASSERT_EQ(seen.size(), want.size()) << "every frame played";
  for (int f = 0; f < int(want.size()); ++f) EXPECT_EQ(seen[f], std::set<float>{want[std::size_t(f)]}) << "frame " << f;
}

TEST_F(Player, ColourPictureAndMusicDressTheStage) {
  struct Case {
    std::int8_t colour;
    std::uint8_t picture;
    std::int8_t bgm;
    scene::Color tint;
    bool see_through;
  };
  std::vector<Case> cases = {
      {4, 0, 8, {255, 235, 4, 255}, false},
      {-1, 0, -1, {0, 0, 0, 0}, false},
      {9, 3, 0, {255, 255, 255, 255}, true},  // out of the table: tints stay, the picture's material returns
  };
  for (auto& c : cases) {
    SCOPED_TRACE(int(c.colour));
    start();
    add(1, 'L');
    settings::BgColor::Bgcolor_Num = c.colour;
    SelectBt::Bg_img_Num = c.picture;
    editor::Movie::of(app->engine()).set_music(c.bgm);
    play();
    app->step(2);
    auto* m = movie();
    ASSERT_NE(m, nullptr);
    auto* view = m->VpObj->get_component<scene::ImageView>();
    EXPECT_EQ(view->color, c.tint);
    for (const char* name : {"Mask", "Bg_Img", "Canvas"})
      EXPECT_EQ(app->engine().find(name)->get_component<scene::ImageView>()->color, c.tint) << name;
    EXPECT_EQ(view->material != nullptr, c.see_through);
    if (c.picture) {
      auto* bg = app->engine().find("Bg_Img")->get_component<scene::ImageView>();
      ASSERT_TRUE(bg->texture);
      EXPECT_EQ(bg->texture->name(), "Img/Bg_img/bg_0003");
    }
    auto* sound = app->engine().find_with_tag("SoundPlayM")->get_component<player::SoundPlay>();
    EXPECT_EQ(sound->BgmNum, c.bgm) << "the sign is kept";
    if (c.bgm < 0) {
      EXPECT_EQ(app->engine().mixer().voice_count(scene::AudioMixer::Bus::Music), 0) << "no music";
    } else {
      ASSERT_NE(sound->audioSource, nullptr);
      EXPECT_TRUE(sound->audioSource->is_playing());
      EXPECT_EQ(sound->audioSource->clip->name(), media::make_music_track(c.bgm)->name());
    }
    play_to_end();
    EXPECT_EQ(app->engine().mixer().voice_count(), 0) << "the music stops with the movie";
  }
}

// A clip that cannot be played is skipped, wherever it sits in the movie, and the movie still
// ends and returns to the editor: a clip file that is broken, or a clip the clip library does
// not have (a movie with such a clip used to wait for it for ever and never start).
struct UnplayableCase {
  const char* name;
  bool broken_file;        // a broken file in the clip folder; otherwise the library lacks the clip
  std::set<int> clips;     // the clips that cannot play
  std::set<int> bad_frames;  // where they sit in the movie below
};

void PrintTo(const UnplayableCase& c, std::ostream* os) { *os << c.name; }

class UnplayableClip : public Player, public ::testing::WithParamInterface<UnplayableCase> {};

// A clip file whose header reads (so the clip folder takes it at start) but whose pictures are
// garbage: only playing it finds that it is broken.
void write_undecodable_clip(const fs::path& path) {
  {
    media::Mp4Writer writer;
    std::string error;
    ASSERT_TRUE(writer.open(path.string(), 160, 90, 30, false, error)) << error;
    const scene::Image img(160, 90, scene::Image::argb(255, 200, 60, 60));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes()));
    ASSERT_TRUE(writer.finish(error)) << error;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const auto mdat = bytes.find("mdat");  // after the index, which stays whole
  ASSERT_NE(mdat, std::string::npos);
  std::fill(bytes.begin() + long(mdat) + 4, bytes.end(), '\x13');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_P(UnplayableClip, IsSkippedAndTheMovieEnds) {
  const UnplayableCase& c = GetParam();
  fs::path clips = fs::temp_directory_path() / ("vantorel-bad-clips-" + std::to_string(::getpid()) + "-" + c.name);
  fs::create_directories(clips);
  testing::AppFixture::Config config;
  if (c.broken_file) config.clips_dir = clips.string();
  // File names as the catalogue file gives them.
  auto file_of = [](int clip) {
    static const std::map<int, std::string> names = {{5, "s0023"}, {297, "s0023-Hit"}, {1, "s0010"},
                                                      {336, "s0010f-Hit"}, {2, "s0011"}, {339, "s0011f-Hit"}};
    return names.at(clip);
  };
  if (c.broken_file)
    for (int clip : c.clips) write_undecodable_clip(clips / (file_of(clip) + ".mp4"));
  start(config);
  for (int clip : c.clips) ASSERT_EQ(catalogue::Videoclips::video_filename_arr[clip], file_of(clip));
  if (!c.broken_file) {
    // The library knows every clip of the catalogue but these; the editor takes its clip list
    // from the library when it starts.
    catalogue::CatalogueTable lacking = app->app().catalogue();
    for (int clip : c.clips) lacking.rows[std::size_t(clip)].video_filename.reset();
    app->engine().set_clip_library(media::make_builtin_clip_library(lacking, false));
    app->engine().load_scene("SelectMovie");
    app->step(3);
  }
  std::vector<std::string> lines;
  app->engine().log().subscribe([&](const std::string& l) { lines.push_back(l); });
  add(5, 'L');
  add(1, 'L');
  add(2, 'L');
  const std::vector<std::uint16_t> movie = {5, 297, 1, 336, 2, 339};
  ASSERT_EQ(testing::clips(app->engine()), movie);
  play();
  play_to_end(3000);  // the six clips play in well under 20 seconds
  app->step(2);
  EXPECT_EQ(testing::clips(app->engine()), movie) << "the editor comes back with the movie";

  std::set<int> shown;
  for (auto& l : read_log(log_path))
    if (l.frame >= 0) shown.insert(l.frame);
  for (int f = 0; f < int(movie.size()); ++f) {
    EXPECT_EQ(shown.count(f), c.bad_frames.count(f) ? 0u : 1u) << "frame " << f;
    if (!c.bad_frames.count(f)) continue;
    const std::string says = "frame " + std::to_string(f) + " clip " + std::to_string(movie[std::size_t(f)]);
    const std::string why = c.broken_file ? file_of(movie[std::size_t(f)]) + ".mp4" : "no clip media";
    bool logged = false, skipped = false;
    for (auto& l : lines) {
      logged |= l.find(says) != std::string::npos && l.find(why) != std::string::npos;
      skipped |= l.find(says) != std::string::npos && l.find("skipped") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the log names frame " << f << ", its clip and " << why;
    EXPECT_TRUE(skipped) << "the log says frame " << f << " was skipped";
  }
  fs::remove_all(clips);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnplayableClip,
    ::testing::Values(UnplayableCase{"BrokenFileInTheFirstRing", true, {1}, {2}},
                      UnplayableCase{"BrokenFirstAndLastFrames", true, {5, 339}, {0, 5}},
                      UnplayableCase{"LibraryLacksAClipOfTheFirstRing", false, {1}, {2}},
                      UnplayableCase{"LibraryLacksTheFirstAReloadedAndTheLastFrame", false, {5, 2, 339}, {0, 4, 5}},
                      UnplayableCase{"LibraryLacksEveryClip", false, {5, 297, 1, 336, 2, 339}, {0, 1, 2, 3, 4, 5}}),
    [](const ::testing::TestParamInfo<UnplayableCase>& info) { return std::string(info.param.name); });

TEST_F(Player, PlayHandOver) {
  start();
  app->press("PlayButton");
  EXPECT_EQ(app->engine().scene_name(), "SelectMovie") << "an empty timeline is never played";
  EXPECT_EQ(player::PlayBt::loaded_calls(app->engine()), 0);
  add(75, 'L');
  editor::Movie::of(app->engine()).set_music(-1);
  play();
  app->step();
  EXPECT_EQ(app->engine().find_with_tag("SoundPlayM")->get_component<player::SoundPlay>()->BgmNum, -1) << "-1 stays -1, not 255";
  EXPECT_EQ(editor::FrameStrip::of(app->engine()).free_places, 88) << "capacity counted again on return";
  play_to_end();
  app->step(2);
  play();
  play_to_end();
  EXPECT_EQ(player::PlayBt::loaded_calls(app->engine()), 2) << "the scene-loaded handler runs once per press";
  EXPECT_NE(app->engine().find("ActBts1_A"), nullptr);
}

// The kept palette is hidden while the movie plays; pressing its add buttons then used to grow
// the timeline under the player, which ran past its ring of players (found by fuzzing).
TEST_F(Player, HiddenPaletteCannotAddFramesWhileTheMoviePlays) {
  start();
  add(0, 'L');
  auto timeline = clips(app->engine());
  play();
  app->step(2);
  std::string error;
  EXPECT_FALSE(app->try_run("add 0 L", error)) << "the palette is not on screen in the player";
  EXPECT_NE(error.find("is in a hidden window (ActBts1_A)"), std::string::npos) << error;
  EXPECT_EQ(clips(app->engine()), timeline);
  EXPECT_EQ(editor::FrameStrip::of(app->engine()).button_count, timeline.size()) << "the player keeps the count it took over";
  play_to_end();
  app->step(2);
  EXPECT_EQ(clips(app->engine()), timeline) << "the timeline comes back as it was played";
  EXPECT_EQ(editor::FrameStrip::of(app->engine()).button_count, timeline.size());
}

TEST_F(Player, EscapeEndsThePlaybackEarlyAndThePaletteIsKept) {
  start();
  for (int i = 0; i < 6; ++i) add(1, 'L');
  int frames = editor::FrameStrip::of(app->engine()).button_count;
  scene::Object* palette = app->engine().find("ActBts1_A");
  ASSERT_NE(palette, nullptr);
  scene::ObjectRef kept(palette);
  auto buttons = palette->find("ActBts1Cont")->child_count();
  play();
  EXPECT_TRUE(kept) << "the palette survives the player scene";
  app->step(30);
  scene::InputEvent esc;
  esc.type = scene::InputEvent::Type::Key;
  esc.key = "Escape";
  app->engine().step({esc});
  app->step(2);
  EXPECT_EQ(app->engine().scene_name(), "SelectMovie");
  EXPECT_EQ(app->engine().mixer().voice_count(), 0);
  app->step(2);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->parent(), app->engine().find("Canvas")) << "re-attached to the editor's canvas";
  EXPECT_EQ(kept->find("ActBts1Cont")->child_count(), buttons) << "not rebuilt";
  EXPECT_EQ(editor::FrameStrip::of(app->engine()).button_count, frames);
}

}  // namespace
}  // namespace vantorel
