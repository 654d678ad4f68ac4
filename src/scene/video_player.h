#pragma once
// A video player plays a clip into a render target, advanced by the engine clock at the clip's
// own frame rate. Preparing opens the clip on a worker thread and decodes ahead; events are
// delivered on the main thread in the media phase of a step:
//   prepare_completed  the clip is ready; play starts without a wait
//   loop_point_reached each time the clip has played through once
//   error_received     the clip cannot be prepared or read (message names the file)
// Playing draws the clip's first picture into the target within the same step, so a view that
// switches to this player shows the new clip at once.
// A clip with a sound plays it through the mixer's effects bus in step with its pictures: from
// its start on play, again at each loop, and it stops with the pictures.
#include <future>
#include <memory>
#include <string>

#include "scene/background_task.h"
#include "scene/clip_media.h"
#include "scene/component.h"
#include "scene/engine.h"
#include "scene/event.h"
#include "scene/texture.h"

namespace vantorel::scene {

class VideoPlayer : public Component, public MediaClient {
 public:
  static constexpr const char* kType = "VideoPlayer";
  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& o);
  VideoPlayer& operator=(const VideoPlayer& o);
  ~VideoPlayer() override;

  // Settings (the source is always a clip).
  bool is_looping = false;
  bool play_on_awake = true;
  bool wait_for_first_frame = true;
  RenderTargetPtr target_texture;
  // The clip is shown mirrored: its sound's left and right are swapped too.
  bool sound_mirrored = false;
  // Pictures only: the clip's sound is not played (a picture shown again without being asked).
  bool muted = false;

  ClipMediaPtr clip() const { return clip_; }
  // Changes the clip; the player is stopped and unprepared. Null clears it.
  void set_clip(ClipMediaPtr c);
  void prepare();
  void play();
  void pause();
  void stop();
  bool is_prepared() const { return state_ == State::Prepared || state_ == State::Playing || state_ == State::Paused; }
  bool is_playing() const { return state_ == State::Playing; }
  // Picture now in the target (-1 before the first).
  int picture() const { return shown_; }
  int frame_count() const { return stream_ ? frame_count_ : 0; }
  double frame_rate() const { return fps_; }
  // Seconds until the clip has played through once more: all of it when prepared and not yet
  // playing, -1 when not prepared.
  double seconds_left() const;

  Event<VideoPlayer&> prepare_completed;
  Event<VideoPlayer&> loop_point_reached;
  Event<VideoPlayer&, const std::string&> error_received;

  void on_created() override;
  void on_start() override;
  void on_destroyed() override;
  void advance_media(double dt) override;
  // Preparing: every step (the worker is looked at); playing: the step of the next picture or
  // loop point; otherwise nothing of its own.
  double next_change() const override;

 private:
  enum class State { Idle, Preparing, Prepared, Playing, Paused, Failed };
  struct Prepared {
    std::unique_ptr<ClipStream> stream;
    AudioClipPtr sound;
    std::string error;
  };
  void finish_prepare(Prepared p);
  void show(int index);
  // The next picture is drawn on a worker while the step goes on; the main thread takes it
  // when it is due. Every use of stream_ waits for the worker first.
  bool take_ahead(int index, Image& into, bool& ok, std::string& error);
  void read_ahead(int index);
  void wait_ahead();
  void drop_ahead();
  void refresh_pictures() override;
  void fail(const std::string& message);
  void post(std::function<void()> fn);
  // Starts the clip's sound at the picture clock (none when effects are off); stops it.
  void start_sound();
  void stop_sound();

  ClipMediaPtr clip_;
  State state_ = State::Idle;
  bool play_when_prepared_ = false;
  std::future<Prepared> pending_;
  std::unique_ptr<ClipStream> stream_;
  AudioClipPtr sound_;
  int voice_ = 0;
  int frame_count_ = 0;
  double fps_ = 30;
  double clock_ = 0;
  int shown_ = -1;
  bool stale_ = false;  // shown_ is due but not drawn (no pictures were wanted)
  long generation_ = 0;  // bumps on every clip change so stale events are dropped
  bool registered_ = false;
  std::unique_ptr<BackgroundTask> ahead_worker_;
  int ahead_index_ = -1;  // the picture in ahead_picture_ once the worker is done; -1: none
  bool ahead_ok_ = false;
  Image ahead_picture_;
  std::string ahead_error_;
};

}  // namespace vantorel::scene
