#pragma once
// Clip media: what a video player plays. src/media implements these (synthesized stick-figure
// clips and clips decoded from video files); the engine only sees the interfaces.
//
// Threads: ClipMedia::open and everything on ClipStream may run on a worker thread, but one
// stream is only ever used by one thread at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "scene/audio_clip.h"

namespace vantorel::scene {

// One open playback of a clip at a fixed picture size.
class ClipStream {
 public:
  virtual ~ClipStream() = default;
  // Gets ready to deliver pictures of width x height pixels: opens, probes, decodes ahead.
  // Returns false with a message naming the file and the problem when the clip cannot play.
  virtual bool prepare(int width, int height, std::string& error) = 0;
  // Valid after a successful prepare.
  virtual double frame_rate() const = 0;
  virtual int frame_count() const = 0;
  // Draws picture `index` (0 .. frame_count()-1) into `pixels`: width x height premultiplied
  // ARGB32 (see image.h), `stride` bytes per row. Pictures are mostly asked for in order;
  // asking for an earlier one (after a loop) must work too. False with a message on failure.
  virtual bool read_frame(int index, std::uint32_t* pixels, int stride, std::string& error) = 0;
};

// A clip asset: cheap to keep, opens any number of independent streams.
class ClipMedia {
 public:
  virtual ~ClipMedia() = default;
  // The catalogue file name it stands for ("s0001", "s0023-Hit").
  virtual const std::string& name() const = 0;
  // Where the pictures come from, for messages: a file path or "built-in".
  virtual std::string origin() const = 0;
  virtual std::unique_ptr<ClipStream> open() const = 0;
  // What the clip sounds like, its first sample at the first picture; null for a silent clip.
  // Made on the first call (any thread) and kept; later calls are cheap.
  virtual AudioClipPtr sound() const { return nullptr; }
};

using ClipMediaPtr = std::shared_ptr<const ClipMedia>;

// Resolves clip media by file name.
class ClipLibrary {
 public:
  virtual ~ClipLibrary() = default;
  // Never null for a name the library knows; null for an unknown name.
  virtual ClipMediaPtr find(const std::string& file_name) const = 0;
};

}  // namespace vantorel::scene
