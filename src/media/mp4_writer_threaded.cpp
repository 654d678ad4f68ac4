/*
 * Runs a video writer behind two bounded queues, one for each encoder thread. A picture or a
 * stretch of sound is put into an Item, push waits for room and queues it, and run on that lane's
 * thread hands it to writer_. Both lanes share one mutex and one condition variable, while the
 * encoding itself runs outside the lock. Data is accepted only after open has succeeded, and
 * finish drains the queues and joins the threads before it closes the file.
 */
#include "media/mp4_writer_threaded.h"

#include <cstring>

namespace vantorel::media {

// A capacity of 0 would make every push wait until a failure, so it becomes 1.
ThreadedMp4Writer::ThreadedMp4Writer(std::size_t queue_items) : capacity_(queue_items ? queue_items : 1) {}

ThreadedMp4Writer::~ThreadedMp4Writer() {
  std::string ignored;
  finish(ignored);
}

bool ThreadedMp4Writer::open(const std::string& path, int width, int height, int fps, bool with_audio,
                             std::string& error) {
  return open(path, width, height, fps, with_audio, Mp4Settings{}, error);
}

bool ThreadedMp4Writer::open(const std::string& path, int width, int height, int fps, bool with_audio,
                             const Mp4Settings& settings, std::string& error) {
  // Reopening joins the old workers first: assigning to a std::thread that is still joinable ends
  // the program.
  std::string ignored;
  finish(ignored);
  if (!writer_.open(path, width, height, fps, with_audio, settings, error)) return false;
  width_ = width;
  height_ = height;
  closing_ = failed_ = false;
  running_ = true;
  with_audio_ = with_audio;
  video_.worker = std::thread([this] { run(video_, true); });
  if (with_audio) audio_.worker = std::thread([this] { run(audio_, false); });
  return true;
}

ThreadedMp4Writer::Item ThreadedMp4Writer::spare_item() {
  std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  Item item = std::move(spare_.back());
  spare_.pop_back();
  return item;
}

bool ThreadedMp4Writer::add_video_frame(const std::uint32_t* argb, int stride) {
  const auto* src = reinterpret_cast<const std::uint8_t*>(argb);
  return add_video_frame_with([&](std::uint32_t* px, int) {
    // Source rows lie `stride` bytes apart but queue rows are packed at width_ * 4 bytes, hence
    // the copy row by row.
    for (int y = 0; y < height_; ++y)
      std::memcpy(px + std::size_t(y) * width_, src + std::size_t(y) * stride, std::size_t(width_) * 4);
    return true;
  });
}

bool ThreadedMp4Writer::add_video_frame_with(const std::function<bool(std::uint32_t* pixels, int stride)>& fill) {
  if (!running_) return false;
  Item item = spare_item();
  // A reused buffer still holds an older picture, so `fill` must write every pixel.
  item.pixels.resize(std::size_t(width_) * height_);
  if (!fill(item.pixels.data(), width_ * 4)) {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) spare_.push_back(std::move(item));
    return false;
  }
  return push(video_, std::move(item));
}

bool ThreadedMp4Writer::add_audio(const std::int16_t* interleaved, int frames) {
  if (!running_) return false;
  // With no sound worker nothing would empty the lane, and push would block once it was full.
  if (!with_audio_) return writer_.add_audio(interleaved, frames);  // the writer says why
  Item item;
  item.samples.assign(interleaved, interleaved + std::size_t(frames) * 2);
  return push(audio_, std::move(item));
}

bool ThreadedMp4Writer::push(Lane& lane, Item item) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return lane.queue.size() < capacity_ || failed_; });
  if (failed_) return false;
  lane.queue.push_back(std::move(item));
  // Callers and both workers wait on the same condition, so notify_one could wake the wrong one.
  changed_.notify_all();
  return true;
}

void ThreadedMp4Writer::run(Lane& lane, bool video) {
  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !lane.queue.empty() || closing_ || failed_; });
      // closing_ alone does not end the loop: what is queued is encoded first. A failure ends it
      // at once.
      if (lane.queue.empty() || failed_) return;
      item = std::move(lane.queue.front());
      lane.queue.pop_front();
      changed_.notify_all();
    }
    const bool ok = video ? writer_.add_video_frame(item.pixels.data(), width_ * 4)
                          : writer_.add_audio(item.samples.data(), int(item.samples.size() / 2));
    std::lock_guard lock(mutex_);
    if (!ok) {
      // Stop taking data: the callers learn it from their next add_*.
      failed_ = true;
      video_.queue.clear();
      audio_.queue.clear();
      changed_.notify_all();
    }
    // One spare picture is enough to fill the next without allocating; more would only sit.
    if (video && spare_.empty()) spare_.push_back(std::move(item));
  }
}

bool ThreadedMp4Writer::finish(std::string& error) {
  if (running_) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      changed_.notify_all();
    }
    video_.worker.join();
    if (audio_.worker.joinable()) audio_.worker.join();
    running_ = false;
  }
  return writer_.finish(error);
}

}  // namespace vantorel::media
