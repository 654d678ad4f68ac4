/*
 * Measures a media file by decoding it twice, once for pictures and once for sound, each pass with
 * its own decoder. The picture pass counts frames; the sound pass converts samples to float and
 * sums their squares for the loudness. Either track alone is enough for success.
 */
#include "media/ffmpeg_probe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "media/ffmpeg_decoder.h"

namespace vantorel::media {
namespace {

// Prefers the average rate, then FFmpeg's base rate. A fraction such as 0/0 is passed over, and 0
// means unknown.
double rate_of(const AVStream* s) {
  for (AVRational r : {s->avg_frame_rate, s->r_frame_rate})
    if (r.num > 0 && r.den > 0) return av_q2d(r);
  return 0;
}

double duration_of(const FfmpegDecoder& d) {
  const AVStream* s = d.stream();
  // The duration counts time base ticks: 90000 ticks of 1/30000 second give 3 seconds.
  if (s->duration != AV_NOPTS_VALUE) return double(s->duration) * av_q2d(s->time_base);
  return 0;
}

bool probe_audio(const std::string& path, ProbeResult& out, std::string& error) {
  FfmpegDecoder dec;
  if (!dec.open(path, AVMEDIA_TYPE_AUDIO, {}, error)) return false;
  const AVCodecContext* c = dec.codec();
  out.has_audio = true;
  out.audio_rate = c->sample_rate;
  out.audio_channels = c->ch_layout.nb_channels;
  // Any decoder format to interleaved float, so one sum covers them all.
  SwrContext* raw = nullptr;
  AVChannelLayout layout{};
  int ret = av_channel_layout_copy(&layout, &c->ch_layout);  // FFmpeg 5.1 wants a mutable layout
  if (ret >= 0)
    ret = swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_FLT, c->sample_rate, &layout, c->sample_fmt, c->sample_rate,
                              0, nullptr);
  av_channel_layout_uninit(&layout);
  // Takes ownership before the error check, so the early return frees it too.
  SwrPtr swr(raw);
  if (ret >= 0) ret = swr_init(swr.get());
  if (ret < 0) {
    error = path + ": cannot convert audio (" + av_error_text(ret) + ")";
    return false;
  }
  double sum = 0;
  std::int64_t values = 0;
  std::vector<float> buf;
  while (const AVFrame* f = dec.next()) {
    buf.resize(std::size_t(f->nb_samples) * out.audio_channels);
    std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(buf.data())};
    // Input and output rates are equal, so the output buffer needs room for no more than
    // nb_samples per channel.
    const int got = swr_convert(swr.get(), dst, f->nb_samples, const_cast<const std::uint8_t**>(f->extended_data),
                                f->nb_samples);
    if (got < 0) break;
    for (std::size_t i = 0; i < std::size_t(got) * out.audio_channels; ++i) sum += double(buf[i]) * buf[i];
    values += std::int64_t(got) * out.audio_channels;
    out.audio_samples += got;
  }
  // Root of the mean square: samples 0.5 and -0.5 sum to 0.5 over 2 values, giving 0.5. Without
  // samples the division is avoided.
  out.audio_rms = values ? std::sqrt(sum / double(values)) : 0.0;
  // Keeps the longer track: 9.8 seconds of video and 10.0 of audio give 10.0.
  out.duration = std::max(out.duration, duration_of(dec));
  return true;
}

}  // namespace

bool probe(const std::string& path, ProbeResult& out, std::string& error) {
  out = {};
  std::string video_error, audio_error;
  FfmpegDecoder video;
  // Rougher pictures do no harm here, because frames are counted and their pixels never looked at.
  if (video.open(path, AVMEDIA_TYPE_VIDEO, {.fast = true, .threads = 4}, video_error)) {
    out.has_video = true;
    out.width = video.codec()->width;
    out.height = video.codec()->height;
    out.frame_rate = rate_of(video.stream());
    out.duration = duration_of(video);
    while (video.next()) ++out.video_frames;
  }
  // probe_audio sets has_audio before its converter is ready, so a later failure has to take it
  // back.
  if (!probe_audio(path, out, audio_error)) out.has_audio = false;
  if (!out.has_video && !out.has_audio) {
    // The video message tells more (missing file, not a media file).
    error = video_error;
    return false;
  }
  return true;
}

}  // namespace vantorel::media
