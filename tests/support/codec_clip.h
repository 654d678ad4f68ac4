#pragma once
// A short clip file in a codec of the test's choice (the app's own writer only makes H.264), to
// show that what holds for one codec holds for the others. Few pictures of one flat colour, so
// that even very large pictures take little room on disk.
#include <string>

#include "media/ffmpeg_ptr.h"

namespace vantorel::clip_files {

// Writes `frames` pictures of w x h with FFmpeg's encoder `codec_name` ("mpeg4", "libx264",
// ...) into `path` (its container by the extension). False with a message in `error`.
inline bool write_codec_clip(const std::string& path, const char* codec_name, int w, int h, int frames,
                             std::string& error) {
  using namespace vantorel::media;
  AVFormatContext* raw = nullptr;
  if (avformat_alloc_output_context2(&raw, nullptr, nullptr, path.c_str()) < 0) {
    error = "no container for " + path;
    return false;
  }
  OutputFormatPtr format(raw);
  const AVCodec* codec = avcodec_find_encoder_by_name(codec_name);
  if (!codec) {
    error = std::string("no encoder ") + codec_name;
    return false;
  }
  CodecContextPtr enc(avcodec_alloc_context3(codec));
  enc->width = w;
  enc->height = h;
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  enc->time_base = {1, 30};
  enc->framerate = {30, 1};
  enc->gop_size = frames;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int ret = avcodec_open2(enc.get(), codec, nullptr); ret < 0) {
    error = std::string("cannot open ") + codec_name + ": " + av_error_text(ret);
    return false;
  }
  AVStream* st = avformat_new_stream(format.get(), nullptr);
  st->time_base = enc->time_base;
  avcodec_parameters_from_context(st->codecpar, enc.get());
  if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(format.get(), nullptr) < 0) {
    error = "cannot write " + path;
    return false;
  }
  FramePtr frame(av_frame_alloc());
  frame->format = enc->pix_fmt;
  frame->width = w;
  frame->height = h;
  if (av_frame_get_buffer(frame.get(), 0) < 0) {
    error = "out of memory";
    return false;
  }
  for (int plane = 0; plane < 3; ++plane) {
    const int rows = plane == 0 ? h : (h + 1) / 2;
    for (int y = 0; y < rows; ++y) memset(frame->data[plane] + std::size_t(y) * frame->linesize[plane], plane == 0 ? 90 : 160, std::size_t(frame->linesize[plane]));
  }
  PacketPtr pkt(av_packet_alloc());
  for (int i = 0; i <= frames; ++i) {
    if (i < frames) frame->pts = i;
    if (avcodec_send_frame(enc.get(), i < frames ? frame.get() : nullptr) < 0) {
      error = "cannot encode";
      return false;
    }
    while (avcodec_receive_packet(enc.get(), pkt.get()) == 0) {
      av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
      pkt->stream_index = st->index;
      pkt->duration = av_rescale_q(1, enc->time_base, st->time_base);
      if (av_interleaved_write_frame(format.get(), pkt.get()) < 0) {
        error = "cannot write " + path;
        return false;
      }
    }
  }
  if (av_write_trailer(format.get()) < 0) {
    error = "cannot finish " + path;
    return false;
  }
  return true;
}

}  // namespace vantorel::clip_files
