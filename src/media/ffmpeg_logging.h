#pragma once
// FFmpeg prints statistics for every file it writes; the app keeps only its errors.
namespace vantorel::media {

void quiet_ffmpeg_logs();

}  // namespace vantorel::media
