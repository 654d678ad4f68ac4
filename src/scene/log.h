#pragma once
// The application log: one line per message, no levels. Listeners (the on-screen log window,
// tests) subscribe to every message. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace vantorel::scene {

class Log {
 public:
  using Listener = std::function<void(const std::string& line)>;

  void write(const std::string& line);
  // Returns an id for unsubscribe.
  int subscribe(Listener listener);
  void unsubscribe(int id);
  // Also print each line on standard error (the app does; tests keep quiet).
  void set_echo(bool on) { echo_ = on; }
  // The last lines written, oldest first (bounded).
  const std::vector<std::string>& recent() const { return recent_; }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  std::vector<std::string> recent_;
  int next_id_ = 1;
  bool echo_ = false;
};

}  // namespace vantorel::scene
