#pragma once
// An Mp4Writer that encodes on threads of its own: pictures on one, sound on another, so the
// sound never waits behind the pictures. add_* hand the data over and return at once; they only
// block while the queue is full, so a slow encoder holds the caller back instead of eating memory.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/mp4_writer.h"

namespace vantorel::media {

class ThreadedMp4Writer {
 public:
  explicit ThreadedMp4Writer(std::size_t queue_items = 8);
  ~ThreadedMp4Writer();  // finishes the file
  ThreadedMp4Writer(const ThreadedMp4Writer&) = delete;
  ThreadedMp4Writer& operator=(const ThreadedMp4Writer&) = delete;

  // Opens at once on the calling thread, so a bad path fails here.
  bool open(const std::string& path, int width, int height, int fps, bool with_audio, std::string& error);
  bool open(const std::string& path, int width, int height, int fps, bool with_audio, const Mp4Settings& settings,
            std::string& error);
  // False once the encoder has failed (finish() tells why).
  bool add_video_frame(const std::uint32_t* argb, int stride);
  // The picture is written by `fill` straight into a queue buffer of width x height pixels
  // (`stride` bytes a row); when fill returns false nothing is queued and this returns false.
  bool add_video_frame_with(const std::function<bool(std::uint32_t* pixels, int stride)>& fill);
  bool add_audio(const std::int16_t* interleaved, int frames);
  // Waits for the queues to drain, then finishes the file. Safe to call again.
  bool finish(std::string& error);

 private:
  struct Item {
    std::vector<std::uint32_t> pixels;
    std::vector<std::int16_t> samples;
  };
  struct Lane {
    std::deque<Item> queue;
    std::thread worker;
  };
  bool push(Lane& lane, Item item);
  Item spare_item();
  void run(Lane& lane, bool video);

  std::size_t capacity_;
  Mp4Writer writer_;
  int width_ = 0, height_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  Lane video_, audio_;
  std::vector<Item> spare_;  // used picture buffers, to spare an allocation per picture
  bool closing_ = false;
  bool failed_ = false;
  bool running_ = false;
  bool with_audio_ = false;
};

}  // namespace vantorel::media
