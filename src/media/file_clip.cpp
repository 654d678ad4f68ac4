#include "media/file_clip.h"

#include "media/file_clip_stream.h"

namespace vantorel::media {

std::unique_ptr<scene::ClipStream> FileClipMedia::open() const { return std::make_unique<FileClipStream>(path_); }

}  // namespace vantorel::media
