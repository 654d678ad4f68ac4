/*
 * Plays a clip's pictures into a target texture and its sound through the mixer, timed by a clock
 * that advances with the engine's steps. Opening and preparing a clip runs on another thread;
 * advance_media picks up the result, moves the clock and shows the picture that is due. While
 * playing, the following picture is read ahead by a worker that shares the stream with the main
 * thread, so that worker must be idle before the stream is read directly, replaced or freed.
 * Listeners are told through events posted to the engine, not called in the middle of a change.
 */
#include "scene/video_player.h"

#include <cmath>

#include "scene/audio_mixer.h"

namespace vantorel::scene {

// A copy takes the settings and the clip but no stream, sound or playback position, so it prepares
// for itself.
VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : Component(o),
      is_looping(o.is_looping),
      play_on_awake(o.play_on_awake),
      wait_for_first_frame(o.wait_for_first_frame),
      target_texture(o.target_texture),
      sound_mirrored(o.sound_mirrored),
      clip_(o.clip_) {}

VideoPlayer& VideoPlayer::operator=(const VideoPlayer& o) {
  // Without this check, assigning a player to itself would throw away its prepared stream in
  // set_clip.
  if (this == &o) return *this;
  is_looping = o.is_looping;
  play_on_awake = o.play_on_awake;
  wait_for_first_frame = o.wait_for_first_frame;
  target_texture = o.target_texture;
  sound_mirrored = o.sound_mirrored;
  set_clip(o.clip_);
  return *this;
}

VideoPlayer::~VideoPlayer() {
  // A preparation or a picture drawn ahead must finish before its stream goes.
  if (pending_.valid()) pending_.wait();
  wait_ahead();
}

void VideoPlayer::on_created() {
  engine().add_media_client(this);
  registered_ = true;
}

void VideoPlayer::on_start() {
  if (play_on_awake && clip_) play();
}

void VideoPlayer::on_destroyed() {
  if (registered_) engine().remove_media_client(this);
  registered_ = false;
  if (pending_.valid()) pending_.wait();
  // The worker reads through a plain pointer to the stream, so it has to finish before stream_ is
  // reset.
  drop_ahead();
  stop_sound();
  stream_.reset();
  sound_.reset();
}

void VideoPlayer::start_sound() {
  stop_sound();
  if (!sound_ || muted) return;
  // Starts the sound where the pictures are: a clock at 1.5 seconds skips 1.5 * kAudioRate
  // samples.
  const auto skip = std::size_t(std::max(0.0, clock_) * kAudioRate);
  voice_ = engine().mixer().play_effect(sound_, skip, sound_mirrored);
}

void VideoPlayer::stop_sound() {
  if (voice_) engine().mixer().stop(voice_);
  voice_ = 0;
}

void VideoPlayer::post(std::function<void()> fn) {
  // An event posted for one clip is dropped if set_clip has run before its delivery.
  long gen = generation_;
  engine().post_media_event(weak_from_this(), [this, gen, fn = std::move(fn)] {
    if (gen == generation_) fn();
  });
}

void VideoPlayer::set_clip(ClipMediaPtr c) {
  if (pending_.valid()) pending_.wait();
  drop_ahead();
  pending_ = {};
  ++generation_;
  stop_sound();
  clip_ = std::move(c);
  stream_.reset();
  sound_.reset();
  state_ = State::Idle;
  play_when_prepared_ = false;
  clock_ = 0;
  shown_ = -1;
  stale_ = false;
  frame_count_ = 0;
}

void VideoPlayer::prepare() {
  if (state_ == State::Preparing || is_prepared()) return;
  if (!clip_) {
    fail("video player: no clip to prepare");
    return;
  }
  int w = target_texture ? target_texture->target_width() : 320;
  int h = target_texture ? target_texture->target_height() : 180;
  state_ = State::Preparing;
  ClipMediaPtr media = clip_;
  const bool silent = engine().mixer().silent();
  // The task gets copies and its own hold on the clip, and touches no member of the player; the
  // result comes back only through the future.
  pending_ = std::async(std::launch::async, [media, w, h, silent]() {
    Prepared p;
    p.stream = media->open();
    if (!p.stream) {
      p.error = media->origin() + ": cannot open the clip";
      return p;
    }
    if (!p.stream->prepare(w, h, p.error)) {
      p.stream.reset();
      return p;
    }
    // The sound is made here, off the main thread, so that playing it costs nothing.
    if (!silent) p.sound = media->sound();
    if (p.sound) p.sound->samples();
    return p;
  });
  if (engine().options().deterministic_media) {
    // Headless runs are repeatable: the clip is ready in the step it was asked for.
    pending_.wait();
  }
}

void VideoPlayer::finish_prepare(Prepared p) {
  if (!p.stream) {
    fail(p.error.empty() ? clip_->origin() + ": cannot prepare the clip" : p.error);
    return;
  }
  drop_ahead();
  stream_ = std::move(p.stream);
  sound_ = std::move(p.sound);
  // At least one picture and a positive rate, as lengths and picture numbers are worked out by
  // dividing and multiplying with them.
  frame_count_ = std::max(1, stream_->frame_count());
  fps_ = stream_->frame_rate() > 0 ? stream_->frame_rate() : 30;
  state_ = State::Prepared;
  post([this] { prepare_completed.emit(*this); });
  if (play_when_prepared_) {
    play_when_prepared_ = false;
    play();
  }
}

void VideoPlayer::fail(const std::string& message) {
  stop_sound();
  drop_ahead();
  state_ = State::Failed;
  stream_.reset();
  post([this, message] { error_received.emit(*this, message); });
}

void VideoPlayer::show(int index) {
  // shown_ is -1 when nothing counts as shown, which makes the next call draw whatever the index.
  if (!stream_ || !target_texture || index == shown_) return;
  // Built-in clips draw any picture on demand, so skipping them changes nothing but the time.
  if (!engine().pictures_wanted() && clip_ && clip_->origin() == "built-in") {
    shown_ = index;
    stale_ = true;
    return;
  }
  stale_ = false;
  Image& img = target_texture->pixels();
  std::string error;
  bool ok = false;
  if (!take_ahead(index, img, ok, error)) ok = stream_->read_frame(index, img.data(), img.stride_bytes(), error);
  if (!ok) {
    fail(error.empty() ? clip_->origin() + ": cannot read picture " + std::to_string(index) : error);
    return;
  }
  shown_ = index;
  // The picture after this one, unless the clip ends here.
  if (state_ == State::Playing) {
    if (index + 1 < frame_count_) read_ahead(index + 1);
    else if (is_looping) read_ahead(0);
  }
}

bool VideoPlayer::take_ahead(int index, Image& into, bool& ok, std::string& error) {
  // A negative index also means the worker is idle, so the caller may read the stream itself.
  // Otherwise the wait comes first, even when the picture turns out not to fit.
  if (ahead_index_ < 0) return false;
  wait_ahead();
  // A restart or a resized target makes the picture unusable; the caller then reads the right one
  // directly.
  const bool fits = ahead_index_ == index && ahead_picture_.width() == into.width() && ahead_picture_.height() == into.height();
  ahead_index_ = -1;
  if (!fits) return false;
  ok = ahead_ok_;
  error = ahead_error_;
  // The drawn picture goes to the target; the target's old pixels take the next one.
  std::swap(into, ahead_picture_);
  return true;
}

// Call only with the worker idle. From start until wait_ahead returns, the ahead picture, its
// result and its error belong to the worker.
void VideoPlayer::read_ahead(int index) {
  const int w = target_texture->target_width(), h = target_texture->target_height();
  if (ahead_picture_.width() != w || ahead_picture_.height() != h || ahead_picture_.empty()) ahead_picture_.resize(w, h);
  if (!ahead_worker_) ahead_worker_ = std::make_unique<BackgroundTask>();
  ahead_index_ = index;
  ahead_error_.clear();
  ahead_worker_->start([this, index, stream = stream_.get()] {
    ahead_ok_ = stream->read_frame(index, ahead_picture_.data(), ahead_picture_.stride_bytes(), ahead_error_);
  });
}

void VideoPlayer::wait_ahead() {
  if (ahead_worker_) ahead_worker_->wait();
}

void VideoPlayer::drop_ahead() {
  wait_ahead();
  ahead_index_ = -1;
  // Only the picture on show holds memory while nothing plays.
  ahead_picture_.resize(0, 0);
}

void VideoPlayer::refresh_pictures() {
  if (!stale_) return;
  const int due = shown_;
  // Otherwise show would take the picture for already shown and return.
  shown_ = -1;
  show(due);
}

void VideoPlayer::play() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused) {
    state_ = State::Playing;
    start_sound();
    return;
  }
  if (!is_prepared()) {
    // Set before preparing, since finish_prepare looks at it and calls play again. If the result
    // is ready at once, playback starts within this call.
    play_when_prepared_ = true;
    prepare();
    if (state_ == State::Preparing && pending_.valid() &&
        pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      finish_prepare(pending_.get());
    return;
  }
  // Set before show, which reads ahead only while playing; show may also fail and change the
  // state, hence the check before the sound.
  state_ = State::Playing;
  clock_ = 0;
  shown_ = -1;
  stale_ = false;
  show(0);
  if (state_ == State::Playing) start_sound();
}

double VideoPlayer::seconds_left() const {
  if (!is_prepared() || !stream_) return -1;
  const double length = frame_count_ / fps_;
  // A clip that ran to its end is Prepared with its clock still at the end, so the whole length is
  // given there. Playing 90 pictures at 30 a second with the clock at 1.2 gives 1.8.
  return state_ == State::Prepared ? length : std::max(0.0, length - clock_);
}

void VideoPlayer::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
  stop_sound();
}

void VideoPlayer::stop() {
  stop_sound();
  drop_ahead();
  if (state_ == State::Playing || state_ == State::Paused) state_ = State::Prepared;
  clock_ = 0;
  shown_ = -1;
  stale_ = false;
}

double VideoPlayer::next_change() const {
  switch (state_) {
    case State::Preparing:
      // A time already reached: the preparation may finish at any step.
      return 0;
    case State::Playing: {
      const double now = engine().time();
      const int index = std::max(0, int(std::floor(clock_ * fps_ + 1e-6)));
      // The step whose advance reaches the next picture; aimed a hair early, as a step too
      // early only looks again.
      const double reach = (double(index + 1) - 1e-6) / fps_ - clock_;
      return now + reach - kStepSeconds * 1.01;
    }
    case State::Idle:
    case State::Prepared:
    case State::Paused:
    case State::Failed:
      return kNoChange;
  }
  return 0;
}

void VideoPlayer::advance_media(double dt) {
  if (state_ == State::Preparing && pending_.valid() &&
      pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    finish_prepare(pending_.get());
    return;  // a player that starts now shows its first picture this step
  }
  if (state_ != State::Playing) return;
  clock_ += dt;
  // The small allowance keeps rounding in the running sum from showing a picture one step late
  // (or a loop point twice).
  auto picture_at = [this](double t) { return std::max(0, int(std::floor(t * fps_ + 1e-6))); };
  // At 30 pictures a second, a clock summed to just under 0.1 still gives picture 3, not 2.
  int index = picture_at(clock_);
  if (index >= frame_count_) {
    post([this] { loop_point_reached.emit(*this); });
    if (is_looping) {
      // The overshoot is kept, so loops don't drift: 3.01 seconds into a 3 second clip goes on at
      // 0.01. After a step longer than the clip the index is held to the last picture.
      clock_ = std::max(0.0, clock_ - frame_count_ / fps_);
      index = std::min(picture_at(clock_), frame_count_ - 1);
      start_sound();
    } else {
      // The last picture stays on the target, and the next play starts from the beginning without
      // preparing again.
      state_ = State::Prepared;
      return;
    }
  }
  show(index);
}

}  // namespace vantorel::scene
