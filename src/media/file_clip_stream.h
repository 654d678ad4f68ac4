#pragma once
// Plays a video file as clip pictures of a fixed size.
//
// prepare() decodes the whole file once in a fast mode (no deblocking, no scaling) to count the
// pictures, so frame_count() is exactly what read_frame delivers, even for files whose header
// is wrong or that are cut off. It then decodes the first pictures (up to 8, fewer when they are
// large) at full quality and keeps them, so play and every loop restart begin without a wait.
#include <memory>
#include <string>

#include "scene/clip_media.h"

namespace vantorel::media {

class FileClipStream : public scene::ClipStream {
 public:
  explicit FileClipStream(std::string path);
  ~FileClipStream() override;

  bool prepare(int width, int height, std::string& error) override;
  double frame_rate() const override;
  int frame_count() const override;
  bool read_frame(int index, std::uint32_t* pixels, int stride, std::string& error) override;

 private:
  struct State;
  std::string path_;
  std::unique_ptr<State> state_;
};

}  // namespace vantorel::media
