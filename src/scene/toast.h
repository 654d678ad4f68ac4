#pragma once
// Short on-screen notices ("Video saved to /home/me/Videos/VideoRecorders"), drawn above
// everything near the bottom of the screen for a few seconds, the newest last. Every notice is
// logged as well.
#include <memory>
#include <string>
#include <vector>

namespace vantorel::scene {

class Engine;

class Toasts {
 public:
  // The notices of `engine` (made on first use, gone with the engine).
  static Toasts& of(Engine& engine);
  static void forget(Engine& engine);

  void show(const std::string& text, double seconds = 2.5);
  // Notices still on screen, oldest first.
  std::vector<std::string> visible() const;
  // Every notice shown so far (for tests and dumps).
  const std::vector<std::string>& history() const { return history_; }

  explicit Toasts(Engine& engine);
  ~Toasts();

 private:
  struct Item {
    std::string text;
    double until;
  };
  Engine& engine_;
  std::vector<Item> items_;
  std::vector<std::string> history_;
  int sub_ = 0;
  int change_source_ = 0;
  bool overlay_pending_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the queued overlay's check that we are still here
};

}  // namespace vantorel::scene
