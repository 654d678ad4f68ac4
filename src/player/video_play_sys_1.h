#pragma once
// The movie player: plays the timeline frame after frame through a ring of at most four video
// players, each drawing into its own render target, all shown by one video view. While one
// player shows the current frame the others prepare the next frames, so each frame starts the
// moment the one before has played through once.
//
// A frame whose clip cannot be prepared or played (no clip media, an error, or no picture 3
// seconds after it was due) is skipped, logged with its frame and clip; a movie whose every clip
// fails still ends. Escape (or the close control) ends the movie early through the same end path.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/clip_media.h"
#include "scene/component.h"
#include "scene/object.h"
#include "scene/texture.h"

namespace vantorel::scene {
class ComponentRegistry;
class Engine;
class Renderer;
class ImageView;
class VideoPlayer;
}  // namespace vantorel::scene

namespace vantorel::player {

class SoundPlay;
class BgCPlay;

// Draws one picture of the playing movie alone: the stage's background colour, its picture, the
// clip, the speech bubble and the typed text; none of the player's buttons, the recorder's mark,
// ads, notices or the log window. False when this is not the player scene.
bool draw_movie_picture(scene::Engine& engine, scene::Renderer& r);

class VideoPlay_Sys_1 : public scene::Component {
 public:
  static constexpr const char* kType = "VideoPlay_Sys_1";

  scene::ObjectRef mask1;
  std::vector<scene::ClipMediaPtr> video_arr;
  scene::TexturePtr Blank;
  scene::ComponentRef<SoundPlay> SoundPlay_Obj;
  scene::ComponentRef<BgCPlay> BgClPlayM_Obj;
  std::uint16_t Screen_Width = 1280;
  std::uint16_t Screen_Height = 720;
  std::int16_t Screen_X = 0;
  std::int16_t Screen_Y = 0;
  scene::ObjectRef VpObj;
  std::vector<scene::ComponentRef<scene::VideoPlayer>> Vp_Component;
  std::vector<scene::RenderTargetPtr> Textures;
  scene::ComponentRef<scene::ImageView> RawImage01;
  std::uint16_t Pre_Count = 0;
  std::uint16_t Clips_Long = 0;
  std::uint16_t Clip_count1 = 0;
  std::uint16_t Play_Count1 = 0;
  std::uint8_t Target_Ele_Count = 0;
  std::uint16_t Tw_Num = 320;
  std::uint16_t Th_Num = 180;

  VideoPlay_Sys_1();
  void on_created() override;
  void on_start() override;
  void on_update() override;
  // While a movie plays: the step of its music fade or of a late frame's time-out (every step
  // while it writes a playback log or cannot tell the time left).
  double next_change() const override;
  void on_destroyed() override;

  void vpload_1();
  void PlayClip(int num);
  void EndReached2(scene::VideoPlayer& vp2);
  void Cange_Screen_Pos();
  void Fukidasi_visi();
  void Fukidasi_hide();
  void Input_Text_Show();
  void Input_Text_hide();
  // Ends playback now, through the end-of-movie path.
  void Stop_Movie();

  bool finished() const { return finished_; }
  // Seconds of movie still to play, when every frame still to come is ready (else -1).
  double seconds_to_end() const;
  // The music fades out over the movie's last half second.
  static constexpr double kMusicFade = 0.5;
  // Where the movie log of `engine` goes (automation): one line per displayed step; "" for none.
  static void set_playback_log(scene::Engine& engine, const std::string& path);
  // Why the movie log of `engine` could not be opened or written ("the playback log FILE cannot
  // be written (why)"); "" while it is fine or there is none.
  static std::string playback_log_error(scene::Engine& engine);

 private:
  void PrepareCompleted(int slot);
  void load_slot(int slot, int frame);
  void slot_failed(int slot, const std::string& why);
  void skip_current(const std::string& why);
  void end_movie();
  void write_log_line();
  void fade_music_near_end();
  // At least this many seconds of movie are still to play (the frames whose clips are ready);
  // `whole` tells whether that is every frame still to come.
  double seconds_at_least_to_end(bool& whole) const;

  struct SlotState {
    int frame = -1;           // timeline frame it holds
    bool failed = false;
    bool prepared = false;
    double due_time = -1;     // engine time the slot was told to play while not yet prepared
    int prepare_sub = 0, end_sub = 0, error_sub = 0, ready_sub = 0;
  };
  std::vector<SlotState> slots_;
  bool started_ = false, finished_ = false, music_fading_ = false;
  int playing_slot_ = -1;
  int key_sub_ = 0, step_sub_ = 0;
};

}  // namespace vantorel::player
