#pragma once
// Captures what the screen presents, with the mixed sound, into a video sink: one picture every
// other engine step (30 a second), scaled to the sink's size. Headless, it renders each picture
// it takes. Main thread, except the sound tap, which may run on the audio thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scene/image.h"
#include "scene/video_sink.h"

namespace vantorel::scene {

class Engine;
class Renderer;

class FrameCapture {
 public:
  FrameCapture(Engine& engine, std::unique_ptr<VideoSink> sink);
  ~FrameCapture();
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;

  bool start(const std::string& path, int width, int height, bool with_audio, std::string& error);
  // Finishes the file; false with a message when it could not be written.
  bool stop(std::string& error);
  bool running() const { return running_; }
  long pictures() const { return pictures_; }
  const std::string& path() const { return path_; }
  // Takes one picture now (also called every other step while running).
  void capture();
  // Only pictures first .. end-1 are drawn and given to the sink (with their sound); the others
  // are counted, not drawn. A movie cut in pieces is drawn piece by piece this way.
  void keep_pictures(long first, long end) {
    keep_first_ = first;
    keep_end_ = end;
  }
  // No picture is drawn, but every picture's sound goes to the sink: the sound track alone.
  void sound_only(bool on) { sound_only_ = on; }
  // Headless, each picture is drawn by `draw` instead of the whole screen (a movie file holds
  // the movie only, none of the controls around it). While `shown` says false no picture is
  // taken or counted, kept or not, and the sound waits for the next one.
  void set_picture(std::function<bool()> shown, std::function<bool(Renderer&)> draw) {
    picture_shown_ = std::move(shown);
    draw_picture_ = std::move(draw);
  }

 private:
  Engine& engine_;
  std::unique_ptr<VideoSink> sink_;
  std::string path_;
  int width_ = 0, height_ = 0;
  bool with_audio_ = false, running_ = false;
  long pictures_ = 0;
  int step_sub_ = 0;
  int change_source_ = 0;
  long first_step_ = 0;
  Image shot_, scaled_;
  std::mutex audio_mu_;
  std::vector<std::int16_t> audio_;
  bool failed_ = false;
  long keep_first_ = 0, keep_end_ = -1;  // end -1: no end
  bool sound_only_ = false;
  std::function<bool()> picture_shown_;
  std::function<bool(Renderer&)> draw_picture_;
};

// Box-filtered downscale (or nearest upscale) of `src` into `dst`'s size.
void scale_image(const Image& src, Image& dst);

}  // namespace vantorel::scene
