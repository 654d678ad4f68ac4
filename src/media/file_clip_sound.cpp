/*
 * Pulls decoded audio frames from a file and runs them through one libswresample context,
 * appending the result to a single vector of interleaved 16-bit samples. The converter is set up
 * once, from the parameters the decoder has right after opening. When the decoder runs dry the
 * converter is drained as well, since a rate change leaves samples waiting inside it.
 */
#include "media/file_clip_sound.h"

#include "media/ffmpeg_decoder.h"
#include "scene/audio_clip.h"

namespace vantorel::media {

bool decode_clip_sound(const std::string& path, std::vector<std::int16_t>& out, std::string& error) {
  out.clear();
  FfmpegDecoder dec;
  if (!dec.open(path, AVMEDIA_TYPE_AUDIO, {}, error)) return false;
  const AVCodecContext* c = dec.codec();
  AVChannelLayout in_layout{}, out_layout{};
  av_channel_layout_default(&out_layout, scene::kAudioChannels);
  int ret = av_channel_layout_copy(&in_layout, &c->ch_layout);
  if (ret >= 0 && in_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    // A track that does not name its channels: take the usual layout for their number.
    const int n = in_layout.nb_channels;
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_default(&in_layout, n);
  }
  SwrContext* raw = nullptr;
  if (ret >= 0)
    ret = swr_alloc_set_opts2(&raw, &out_layout, AV_SAMPLE_FMT_S16, scene::kAudioRate, &in_layout, c->sample_fmt,
                              c->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in_layout);
  av_channel_layout_uninit(&out_layout);
  SwrPtr swr(raw);
  if (ret >= 0) ret = swr_init(swr.get());
  if (ret < 0) {
    error = path + ": cannot convert the sound track (" + av_error_text(ret) + ")";
    return false;
  }
  std::vector<std::int16_t> buf;
  // Converts one frame, or drains what the resampler still holds when f is null. room is an upper
  // bound on the output, so buf is sized for that and just the sample frames really made are
  // appended: 500 stereo frames add 1000 values.
  auto take = [&](const AVFrame* f) {
    const int in = f ? f->nb_samples : 0;
    const int room = swr_get_out_samples(swr.get(), in);
    if (room <= 0) return 0;
    buf.resize(std::size_t(room) * scene::kAudioChannels);
    std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(buf.data())};
    const int got = swr_convert(swr.get(), dst, room, f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, in);
    if (got > 0) out.insert(out.end(), buf.begin(), buf.begin() + std::ptrdiff_t(got) * scene::kAudioChannels);
    return got;
  };
  while (const AVFrame* f = dec.next())
    if (take(f) < 0) break;
  while (take(nullptr) > 0) {
  }
  if (out.empty()) {
    error = path + ": the sound track holds no samples";
    return false;
  }
  return true;
}

}  // namespace vantorel::media
