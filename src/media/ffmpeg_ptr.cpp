/*
 * Turns FFmpeg error codes into text for the error messages.
 */
#include "media/ffmpeg_ptr.h"

namespace vantorel::media {

std::string av_error_text(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace vantorel::media
