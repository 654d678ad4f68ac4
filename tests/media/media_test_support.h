#pragma once
// Shared by the media tests: a temporary folder per test, and FFmpeg kept quiet about the
// damaged files the tests make on purpose.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

namespace vantorel::media::testing_support {

inline const bool kQuietLog = (av_log_set_level(AV_LOG_FATAL), true);

class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + info->name() + "-" + std::to_string(::getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vantorel::media::testing_support
