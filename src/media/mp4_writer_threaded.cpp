#include "media/mp4_writer_threaded.h"

#include <cstring>

namespace vantorel::media {

ThreadedMp4Writer::ThreadedMp4Writer(std::size_t queue_items) : capacity_(queue_items ? queue_items : 1) {}

ThreadedMp4Writer::~ThreadedMp4Writer() {
  std::string ignored;
  finish(ignored);
}

bool ThreadedMp4Writer::open(const std::string& path, int width, int height, int fps, bool with_audio,
                             std::string& error) {
  std::string ignored;
  finish(ignored);
  if (!writer_.open(path, width, height, fps, with_audio, error)) return false;
  width_ = width;
  height_ = height;
  closing_ = failed_ = false;
  running_ = true;
  worker_ = std::thread([this] { run(); });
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
  if (!running_) return false;
  Item item = spare_item();
  item.video = true;
  item.pixels.resize(std::size_t(width_) * height_);
  const auto* src = reinterpret_cast<const std::uint8_t*>(argb);
  for (int y = 0; y < height_; ++y)
    std::memcpy(item.pixels.data() + std::size_t(y) * width_, src + std::size_t(y) * stride, std::size_t(width_) * 4);
  return push(std::move(item));
}

bool ThreadedMp4Writer::add_audio(const std::int16_t* interleaved, int frames) {
  if (!running_) return false;
  Item item;
  item.video = false;
  item.samples.assign(interleaved, interleaved + std::size_t(frames) * 2);
  return push(std::move(item));
}

bool ThreadedMp4Writer::push(Item item) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < capacity_ || failed_; });
  if (failed_) return false;
  queue_.push_back(std::move(item));
  changed_.notify_all();
  return true;
}

void ThreadedMp4Writer::run() {
  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
      if (queue_.empty()) return;
      item = std::move(queue_.front());
      queue_.pop_front();
      changed_.notify_all();
    }
    const bool ok = item.video ? writer_.add_video_frame(item.pixels.data(), width_ * 4)
                               : writer_.add_audio(item.samples.data(), int(item.samples.size() / 2));
    std::lock_guard lock(mutex_);
    if (!ok) {
      // Stop taking data: the callers learn it from their next add_*.
      failed_ = true;
      queue_.clear();
      changed_.notify_all();
    }
    if (item.video && spare_.size() < capacity_) spare_.push_back(std::move(item));
  }
}

bool ThreadedMp4Writer::finish(std::string& error) {
  if (running_) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      changed_.notify_all();
    }
    worker_.join();
    running_ = false;
  }
  return writer_.finish(error);
}

}  // namespace vantorel::media
