// The reference the export is measured against: the export's own pictures and sound, decoded
// from the file it wrote and encoded again with the same encoder settings, threads and number
// of pieces side by side (the pieces joined and the sound encoded once, as the export does).
// With --decode-only it only decodes, so the table can say how much of the reference that is.
//
// usage: vantorel_encode_reference IN.mp4 OUT.mp4 --pieces N --threads T [--decode-only]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "media/ffmpeg_ptr.h"
#include "media/mp4_writer.h"
#include "media/mp4_writer_threaded.h"

namespace {

using namespace vantorel;
namespace fs = std::filesystem;

// The stream pointer is borrowed from the format context and stays valid only while that lives.
// Whoever declares an Input owns both contexts, so an early return frees whatever was opened.
struct Input {
  media::InputFormatPtr format;
  media::CodecContextPtr codec;
  AVStream* stream = nullptr;
};

// Opens the file, picks its best track of the given type and opens a decoder for it. On failure it
// returns false with the path and reason in the error text, and the Input may be half filled.
bool open_input(const std::string& path, AVMediaType type, Input& in, std::string& error) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
    error = path + ": cannot open";
    return false;
  }
  // Owned from here on, so the returns below close the file. A failed open has already freed the
  // context itself.
  in.format.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) {
    error = path + ": cannot read";
    return false;
  }
  const int index = av_find_best_stream(raw, type, -1, -1, nullptr, 0);
  if (index < 0) {
    error = path + ": no such track";
    return false;
  }
  in.stream = raw->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(in.stream->codecpar->codec_id);
  in.codec.reset(avcodec_alloc_context3(decoder));
  avcodec_parameters_to_context(in.codec.get(), in.stream->codecpar);
  // One decoding thread per input, so the thread count from the command line applies to the
  // encoder alone.
  in.codec->thread_count = 1;
  if (!decoder || avcodec_open2(in.codec.get(), decoder, nullptr) < 0) {
    error = path + ": cannot decode";
    return false;
  }
  return true;
}

// Calls `got` with every decoded frame from the first whose picture index is at least `first`
// (seeking there), until `got` returns false or the track ends.
template <class F>
bool decode(Input& in, long first, F got) {
  const AVRational tb = in.stream->time_base;
  const AVRational rate = in.stream->avg_frame_rate;
  // Turns a timestamp into a picture number by way of seconds. With a time base of 1/15360 and 30
  // pictures a second, 512 gives 512 * 30 / 15360 = 1. Rounding absorbs timestamps that are not
  // exact multiples.
  auto index_of = [&](std::int64_t pts) { return long(std::llround(double(pts) * tb.num * rate.num / (double(tb.den) * rate.den))); };
  if (first > 0) {
    // The same conversion backwards: picture 300 at 30 a second is 153600 in units of 1/15360. The
    // backward seek lands on a key frame at or before it, so earlier pictures may still be decoded
    // and are dropped by the index test below.
    const std::int64_t ts = av_rescale_q(first, av_inv_q(rate), tb);
    av_seek_frame(in.format.get(), in.stream->index, ts, AVSEEK_FLAG_BACKWARD);
  }
  media::PacketPtr packet(av_packet_alloc());
  media::FramePtr frame(av_frame_alloc());
  bool more = true, draining = false;
  while (more) {
    if (!draining) {
      const int r = av_read_frame(in.format.get(), packet.get());
      if (r < 0) {
        draining = true;
        // A null packet tells the decoder that no more input comes. It then gives out the frames
        // it still holds and reports the end, which is what leaves the loop.
        avcodec_send_packet(in.codec.get(), nullptr);
      } else {
        if (packet->stream_index == in.stream->index) avcodec_send_packet(in.codec.get(), packet.get());
        av_packet_unref(packet.get());
      }
    }
    // Takes every frame that is ready before the next packet is read, so the decoder has room for
    // it. The frame is reused, so the callback has to copy what it wants to keep.
    for (;;) {
      const int r = avcodec_receive_frame(in.codec.get(), frame.get());
      if (r == AVERROR(EAGAIN)) break;
      if (r < 0) return true;  // the end
      const bool picture = in.stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
      // Only pictures are held against the first index; sound frames are all passed on.
      if (!picture || index_of(frame->best_effort_timestamp) >= first) more = got(frame.get());
      if (!more) break;
    }
  }
  return true;
}

// Counts the packets of the video track without decoding them, taking one packet as one picture.
// Returns -1 when the file cannot be opened, which the caller treats like a count of zero.
long count_pictures(const std::string& path) {
  Input in;
  std::string error;
  if (!open_input(path, AVMEDIA_TYPE_VIDEO, in, error)) return -1;
  media::PacketPtr packet(av_packet_alloc());
  long n = 0;
  while (av_read_frame(in.format.get(), packet.get()) >= 0) {
    if (packet->stream_index == in.stream->index) ++n;
    av_packet_unref(packet.get());
  }
  return n;
}

// Pictures first .. end-1 of `path` into `out` (with the whole sound when `sound`).
bool encode_piece(const std::string& path, const std::string& out, long first, long end, int threads, bool index_first,
                  bool sound, bool decode_only, std::string& error) {
  Input in;
  if (!open_input(path, AVMEDIA_TYPE_VIDEO, in, error)) return false;
  const int w = in.codec->width, h = in.codec->height;
  // Source and target have the same size, so only the pixel format changes and point sampling is
  // enough.
  media::SwsPtr sws(sws_getContext(w, h, in.codec->pix_fmt, w, h, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr));
  Input audio;
  std::vector<std::int16_t> pcm;
  if (sound && !decode_only) {
    // Decoded first, handed over a picture's worth at a time as the export's capture does.
    if (!open_input(path, AVMEDIA_TYPE_AUDIO, audio, error)) return false;
    SwrContext* raw = nullptr;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, 48000, &audio.codec->ch_layout, audio.codec->sample_fmt,
                        audio.codec->sample_rate, 0, nullptr);
    media::SwrPtr swr(raw);
    swr_init(swr.get());
    decode(audio, 0, [&](const AVFrame* f) {
      // Room for 32 stereo samples more than the frame holds, matching the limit given to the
      // converter: 1024 samples make 2112 values, or 1056 pairs. The converter returns a count per
      // channel, hence the doubling when copying.
      std::vector<std::int16_t> buf(std::size_t(f->nb_samples) * 2 + 64);
      std::uint8_t* o[1] = {reinterpret_cast<std::uint8_t*>(buf.data())};
      const int got = swr_convert(swr.get(), o, f->nb_samples + 32, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
      if (got > 0) pcm.insert(pcm.end(), buf.begin(), buf.begin() + std::ptrdiff_t(got) * 2);
      return true;
    });
  }
  media::ThreadedMp4Writer writer(3);
  media::Mp4Settings settings;
  settings.encoder_threads = threads;
  settings.index_first = index_first;
  if (!decode_only && !writer.open(out, w, h, 30, sound, settings, error)) return false;
  std::vector<std::uint32_t> bgra(std::size_t(w) * h);
  // Counts the pictures handed over, starting at the piece's first one. Reaching the end index
  // stops the decoding, so that picture is left to the next piece.
  long index = first;
  std::size_t sound_at = 0;
  decode(in, first, [&](const AVFrame* f) {
    if (index >= end) return false;
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(bgra.data()), nullptr, nullptr, nullptr};
    const int dst_stride[4] = {w * 4, 0, 0, 0};
    if (decode_only) {
      sws_scale(sws.get(), f->data, f->linesize, 0, h, dst, dst_stride);
    } else {
      writer.add_video_frame_with([&](std::uint32_t* px, int stride) {
        std::uint8_t* d[4] = {reinterpret_cast<std::uint8_t*>(px), nullptr, nullptr, nullptr};
        const int ds[4] = {stride, 0, 0, 0};
        sws_scale(sws.get(), f->data, f->linesize, 0, h, d, ds);
        return true;
      });
      if (sound) {
        // 48000 samples a second over 30 pictures is 1600 stereo samples per picture. After
        // picture 2 the target is 4800, or the track's length if it is shorter. This counts from
        // the movie's start, which fits because sound is only requested with a first picture of 0.
        const std::size_t want = std::min(pcm.size() / 2, std::size_t(index + 1) * 1600);
        if (want > sound_at) writer.add_audio(pcm.data() + sound_at * 2, int(want - sound_at));
        sound_at = std::max(sound_at, want);
      }
    }
    ++index;
    return true;
  });
  // Sound that outlasts the pictures is added in one go before the file is finished.
  if (sound && !decode_only && sound_at < pcm.size() / 2) writer.add_audio(pcm.data() + sound_at * 2, int(pcm.size() / 2 - sound_at));
  return decode_only || writer.finish(error);
}

// Decodes the whole sound track into memory as 48 kHz stereo and writes it to a file of its own,
// so that it is encoded once however many pieces there are.
bool encode_sound(const std::string& path, const std::string& out, std::string& error) {
  Input audio;
  if (!open_input(path, AVMEDIA_TYPE_AUDIO, audio, error)) return false;
  SwrContext* raw = nullptr;
  AVChannelLayout stereo;
  av_channel_layout_default(&stereo, 2);
  swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, 48000, &audio.codec->ch_layout, audio.codec->sample_fmt,
                      audio.codec->sample_rate, 0, nullptr);
  media::SwrPtr swr(raw);
  swr_init(swr.get());
  std::vector<std::int16_t> pcm;
  decode(audio, 0, [&](const AVFrame* f) {
    std::vector<std::int16_t> buf(std::size_t(f->nb_samples) * 2 + 64);
    std::uint8_t* o[1] = {reinterpret_cast<std::uint8_t*>(buf.data())};
    const int got = swr_convert(swr.get(), o, f->nb_samples + 32, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
    if (got > 0) pcm.insert(pcm.end(), buf.begin(), buf.begin() + std::ptrdiff_t(got) * 2);
    return true;
  });
  media::Mp4Writer w;
  if (!w.open_sound_only(out, error)) return false;
  w.add_audio(pcm.data(), int(pcm.size() / 2));
  return w.finish(error);
}

}  // namespace

int main(int argc, char** argv) {
  av_log_set_level(AV_LOG_ERROR);
  if (argc < 3) {
    std::fprintf(stderr, "usage: vantorel_encode_reference IN.mp4 OUT.mp4 --pieces N --threads T [--decode-only]\n");
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  int pieces = 1, threads = 1;
  bool decode_only = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // Text that is not a number reads as 0 and is raised to 1. An option given last without its
    // value falls through to the unknown option message.
    if (a == "--pieces" && i + 1 < argc) pieces = std::max(1, std::atoi(argv[++i]));
    else if (a == "--threads" && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
    else if (a == "--decode-only") decode_only = true;
    else {
      std::fprintf(stderr, "vantorel_encode_reference: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  const long total = count_pictures(in);
  if (total <= 0) {
    std::fprintf(stderr, "vantorel_encode_reference: %s: no pictures\n", in.c_str());
    return 1;
  }
  std::string error;
  // A single piece goes straight to the output with its sound, with no temporary files and no
  // joining.
  if (pieces == 1) {
    if (!encode_piece(in, out, 0, total, threads, true, true, decode_only, error)) {
      std::fprintf(stderr, "vantorel_encode_reference: %s\n", error.c_str());
      return 1;
    }
    std::printf("%ld pictures in 1 piece\n", total);
    return 0;
  }
  // Equal pieces starting on whole seconds: nothing comes before a piece here.
  std::vector<long> starts;
  // For 1000 pictures in 3 pieces the starts are 0, 330 and 660: 1000 / 3 / 30 is 11.1, rounded to
  // 11 seconds. The last piece takes the remainder, here 340 pictures.
  for (int k = 0; k < pieces; ++k) starts.push_back(std::lround(double(total) * k / pieces / 30.0) * 30);
  // One error slot per piece and a last one for the sound. Each thread writes only its own slot,
  // so no lock is needed.
  std::vector<std::string> files, errors(std::size_t(pieces) + 1);
  for (int k = 0; k < pieces; ++k) files.push_back(out + ".piece" + std::to_string(k) + ".mp4");
  const std::string sound = out + ".sound.mp4";
  std::vector<std::thread> workers;
  for (int k = 0; k < pieces; ++k)
    workers.emplace_back([&, k] {
      const long end = k + 1 < pieces ? starts[std::size_t(k) + 1] : total;
      encode_piece(in, files[std::size_t(k)], starts[std::size_t(k)], end, threads, false, false, decode_only, errors[std::size_t(k)]);
    });
  if (!decode_only) workers.emplace_back([&] { encode_sound(in, sound, errors[std::size_t(pieces)]); });
  // The error slots and the piece files may be read only after this.
  for (auto& t : workers) t.join();
  for (const std::string& e : errors)
    if (!e.empty()) {
      std::fprintf(stderr, "vantorel_encode_reference: %s\n", e.c_str());
      return 1;
    }
  if (!decode_only) {
    media::Mp4Writer joined;
    // The error text can still be empty when adding the sound fails, so the message then comes
    // from the writer.
    if (!joined.open_joined(out, files[0], sound, error) || !joined.append_sound_of(sound)) {
      std::fprintf(stderr, "vantorel_encode_reference: %s\n", error.empty() ? joined.error().c_str() : error.c_str());
      return 1;
    }
    // Appended in piece order, which is what puts the pictures back in sequence.
    for (const std::string& f : files) joined.append_video_of(f);
    if (!joined.finish(error)) {
      std::fprintf(stderr, "vantorel_encode_reference: %s\n", error.c_str());
      return 1;
    }
  }
  // With decoding only, these files were never written; removing a missing file is not an error.
  for (const std::string& f : files) fs::remove(f);
  fs::remove(sound);
  std::printf("%ld pictures in %d pieces\n", total, pieces);
  return 0;
}
