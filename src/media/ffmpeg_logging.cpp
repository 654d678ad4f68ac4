/*
 * Sets FFmpeg's process-wide log level so only errors and worse print.
 */
#include "media/ffmpeg_logging.h"

extern "C" {
#include <libavutil/log.h>
}

namespace vantorel::media {

void quiet_ffmpeg_logs() { av_log_set_level(AV_LOG_ERROR); }

}  // namespace vantorel::media
