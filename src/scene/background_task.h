#pragma once
// One worker thread that runs one task at a time beside the main thread. The thread starts with
// the first task; wait() returns once the last task given has finished.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vantorel::scene {

class BackgroundTask {
 public:
  BackgroundTask() = default;
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  ~BackgroundTask();

  // Waits for the task before, then runs this one on the worker.
  void start(std::function<void()> task);
  void wait();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> task_;
  bool busy_ = false, quit_ = false;
  std::thread thread_;
};

}  // namespace vantorel::scene
