/*
 * Reads music files into interleaved 16-bit stereo samples and writes such samples to a file, both
 * through FFmpeg. For reading, open_decoding() prepares the container and decoder, and each
 * decoded frame goes through convert(), which appends to one growing sample list. Writing runs the
 * other way: sample conversion, encoder, then a muxer chosen by the file extension. Both
 * directions end with a flush, because codecs hold data back. A failure returns null or false with
 * a message in error, and the owning pointers release whatever was already opened.
 */
#include "media/audio_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "media/ffmpeg_ptr.h"

namespace vantorel::media {
namespace {

using scene::kAudioChannels;
using scene::kAudioRate;

// Containers that hold sound; anything else (a text file taken for "tty" art) is refused.
constexpr const char* kAudioContainers =
    "mp3,ogg,flac,wav,mov,mp4,m4a,3gp,matroska,webm,aac,asf,aiff,avi,flv,mpeg,mpegts,w64,caf";
// Corrupt packets in a row before the rest of the file is given up.
constexpr int kMaxBadPackets = 64;

std::string extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The cast is needed because std::tolower() is undefined for negative values, which a plain char
  // can have. "Song.MP3" gives ".mp3".
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Members are destroyed in reverse order, so the converter and decoder go before the container
// they were set up from.
struct Decoding {
  InputFormatPtr format;
  CodecContextPtr codec;
  SwrPtr swr;
  int stream = -1;
};

bool open_decoding(const std::string& path, Decoding& d, std::string& error) {
  AVDictionary* opts = nullptr;
  // FFmpeg picks the format from the content, so the limit has to be given with the opening call.
  av_dict_set(&opts, "format_whitelist", kAudioContainers, 0);
  AVFormatContext* raw = nullptr;
  int ret = avformat_open_input(&raw, path.c_str(), nullptr, &opts);
  // FFmpeg leaves the options it did not use in the dictionary, which must be freed on success and
  // failure alike.
  av_dict_free(&opts);
  if (ret < 0) {
    // FFmpeg's words for "no format fits" say nothing more to a user.
    const bool unknown = ret == AVERROR(EINVAL) || ret == AVERROR_INVALIDDATA;
    error = path + (ret == AVERROR(ENOENT) ? ": the file is gone"
                    : unknown           ? ": not an audio file"
                                        : ": not an audio file (" + av_error_text(ret) + ")");
    return false;
  }
  // Ownership starts here: when opening fails, FFmpeg frees the context itself.
  d.format.reset(raw);
  // Reads ahead into the file, because some containers do not state their stream parameters in a
  // header.
  ret = avformat_find_stream_info(raw, nullptr);
  if (ret < 0) {
    error = path + ": not an audio file (" + av_error_text(ret) + ")";
    return false;
  }
  // Picks one audio stream with no preference given; other streams, such as a cover picture, are
  // skipped while reading.
  d.stream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (d.stream < 0) {
    error = path + ": holds no sound";
    return false;
  }
  const AVCodecParameters* par = raw->streams[d.stream]->codecpar;
  const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
  if (!decoder) {
    error = path + ": no decoder for " + avcodec_get_name(par->codec_id);
    return false;
  }
  d.codec.reset(avcodec_alloc_context3(decoder));
  if (!d.codec) {
    error = path + ": out of memory";
    return false;
  }
  ret = avcodec_parameters_to_context(d.codec.get(), par);
  if (ret >= 0) {
    // Tells the decoder the unit of the packet timestamps, which the codec parameters do not
    // carry.
    d.codec->pkt_timebase = raw->streams[d.stream]->time_base;
    ret = avcodec_open2(d.codec.get(), decoder, nullptr);
  }
  // A usable rate is required because convert() falls back on it when a frame has none.
  if (ret < 0 || d.codec->sample_rate <= 0) {
    error = path + ": cannot open the " + decoder->name + " decoder (" + av_error_text(ret) + ")";
    return false;
  }
  return true;
}

// Converts one decoded frame (any rate, layout and format) to interleaved 16-bit stereo.
bool convert(Decoding& d, const AVFrame* f, std::vector<std::int16_t>& out, const std::string& path, std::string& error) {
  // Set up from the first frame, as format, layout and rate are certain once something is decoded.
  // It is then kept, since it carries samples over from frame to frame. A null frame may therefore
  // be passed only after a real one.
  if (!d.swr) {
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, kAudioChannels);
    AVChannelLayout in;
    if (f->ch_layout.nb_channels > 0) av_channel_layout_copy(&in, &f->ch_layout);
    else av_channel_layout_default(&in, std::max(1, d.codec->ch_layout.nb_channels));
    SwrContext* raw = nullptr;
    int ret = swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &in, AVSampleFormat(f->format),
                                  f->sample_rate > 0 ? f->sample_rate : d.codec->sample_rate, 0, nullptr);
    // The converter has its own copies of both layouts by now.
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&stereo);
    d.swr.reset(raw);
    if (ret >= 0) ret = swr_init(raw);
    if (ret < 0) {
      error = path + ": cannot convert its sound (" + av_error_text(ret) + ")";
      return false;
    }
  }
  // An upper bound per channel that includes samples still held inside the converter; with a null
  // frame it is just those.
  const int room = swr_get_out_samples(d.swr.get(), f ? f->nb_samples : 0);
  if (room <= 0) return true;
  const std::size_t at = out.size();
  // Makes room for the bound and trims afterwards. A bound of 1200 adds 2400 stereo values; if
  // 1150 samples come out, the last 100 values are cut again.
  out.resize(at + std::size_t(room) * kAudioChannels);
  std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.data() + at)};
  const int got = f ? swr_convert(d.swr.get(), dst, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples)
                    : swr_convert(d.swr.get(), dst, room, nullptr, 0);
  if (got < 0) {
    out.resize(at);
    error = path + ": cannot convert its sound (" + av_error_text(got) + ")";
    return false;
  }
  out.resize(at + std::size_t(got) * kAudioChannels);
  return true;
}

}  // namespace

scene::AudioClipPtr decode_audio_file(const std::string& path, std::string& error) {
  Decoding d;
  if (!open_decoding(path, d, error)) return nullptr;
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  if (!packet || !frame) {
    error = path + ": out of memory";
    return nullptr;
  }
  // Counts single values, not samples per channel: 10 seconds at 48000 Hz in stereo, for instance,
  // would be 960000.
  const std::size_t limit = std::size_t(kMaxMusicSeconds * kAudioRate) * kAudioChannels;
  std::vector<std::int16_t> samples;
  int bad = 0;
  bool draining = false;
  // One packet may yield several frames or none, so this runs until the decoder has no more to
  // give. It returns false only when a conversion fails.
  auto receive = [&]() -> bool {
    while (avcodec_receive_frame(d.codec.get(), frame.get()) == 0) {
      const bool ok = convert(d, frame.get(), samples, path, error);
      av_frame_unref(frame.get());
      if (!ok) return false;
    }
    return true;
  };
  while (!draining && samples.size() < limit) {
    int ret = av_read_frame(d.format.get(), packet.get());
    if (ret < 0) {
      // The end, or a cut-off file: what decoded so far stays.
      avcodec_send_packet(d.codec.get(), nullptr);
      // The null packet switches the decoder to draining. receive() below still runs once more to
      // fetch the held-back frames, and then the loop ends.
      draining = true;
    } else if (packet->stream_index != d.stream) {
      av_packet_unref(packet.get());
      continue;
    } else {
      ret = avcodec_send_packet(d.codec.get(), packet.get());
      av_packet_unref(packet.get());
      // Damaged packets are skipped, until too many in a row say the file is no sound at all.
      if (ret < 0 && ret != AVERROR(EAGAIN)) {
        // The 65th bad packet in a row ends the reading; samples decoded before it are kept.
        if (++bad > kMaxBadPackets) break;
        continue;
      }
      // An accepted packet starts the count afresh, so scattered damage does not add up.
      bad = 0;
    }
    if (!receive()) return nullptr;
  }
  // Fetches the converter's tail. Without a decoded frame there is no converter and nothing to
  // fetch.
  if (d.swr && !convert(d, nullptr, samples, path, error)) return nullptr;
  // The limit is checked between packets, so the last packet can run past it.
  if (samples.size() > limit) samples.resize(limit);
  if (samples.size() < std::size_t(kAudioChannels)) {
    error = path + ": no sound decodes from it";
    return nullptr;
  }
  return std::make_shared<scene::AudioClip>(std::filesystem::path(path).filename().string(), std::move(samples));
}

// Expects interleaved samples with kAudioChannels channels at kAudioRate. The container and
// encoder follow from the extension alone.
bool write_audio_file(const std::string& path, const std::vector<std::int16_t>& samples, std::string& error) {
  // Returns false so that callers can report and leave in one statement; FFmpeg's text is added
  // for negative codes only.
  auto fail = [&](const std::string& what, int code = 0) {
    error = path + ": " + what + (code < 0 ? " (" + av_error_text(code) + ")" : "");
    return false;
  };
  const std::string ext = extension(path);
  const char* muxer = nullptr;
  const char* encoder_name = nullptr;
  if (ext == ".wav") muxer = "wav", encoder_name = "pcm_s16le";
  else if (ext == ".flac") muxer = "flac", encoder_name = "flac";
  else if (ext == ".m4a") muxer = "ipod", encoder_name = "aac";
  else if (ext == ".ogg") muxer = "ogg", encoder_name = "libvorbis";
  else if (ext == ".mp3") muxer = "mp3", encoder_name = "libmp3lame";
  else return fail("the name must end in .wav, .flac, .m4a, .ogg or .mp3");
  // Looked up by name, as which encoders exist depends on how FFmpeg was built.
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder_name);
  if (!codec) return fail(std::string("no ") + encoder_name + " encoder in this FFmpeg");

  AVFormatContext* raw = nullptr;
  int ret = avformat_alloc_output_context2(&raw, nullptr, muxer, path.c_str());
  if (ret < 0 || !raw) return fail("cannot set up the muxer", ret);
  OutputFormatPtr format(raw);
  CodecContextPtr enc(avcodec_alloc_context3(codec));
  if (!enc) return fail("out of memory");
  // Takes the first format the encoder lists, which need not be 16-bit; the converter below
  // bridges the difference.
  enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  enc->sample_rate = kAudioRate;
  enc->bit_rate = 160000;
  enc->time_base = {1, kAudioRate};
  av_channel_layout_default(&enc->ch_layout, kAudioChannels);
  // Must be set before the encoder is opened, because that is when it produces the header data
  // such containers store up front.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ret = avcodec_open2(enc.get(), codec, nullptr);
  if (ret < 0) return fail(std::string("cannot open the ") + encoder_name + " encoder", ret);
  AVStream* stream = avformat_new_stream(format.get(), nullptr);
  if (!stream) return fail("out of memory");
  stream->time_base = enc->time_base;
  ret = avcodec_parameters_from_context(stream->codecpar, enc.get());
  if (ret < 0) return fail("cannot set up the audio track", ret);

  SwrContext* sraw = nullptr;
  AVChannelLayout in_layout;
  av_channel_layout_default(&in_layout, kAudioChannels);
  // Input and output rates are equal, so n samples go in and n come out, and no tail has to be
  // fetched later.
  ret = swr_alloc_set_opts2(&sraw, &enc->ch_layout, enc->sample_fmt, kAudioRate, &in_layout, AV_SAMPLE_FMT_S16, kAudioRate, 0,
                            nullptr);
  av_channel_layout_uninit(&in_layout);
  SwrPtr swr(sraw);
  if (ret >= 0) ret = swr_init(sraw);
  if (ret < 0) return fail("cannot set up audio conversion", ret);

  // Opened after the encoder and converter are ready, so a failure in those steps leaves an
  // existing file untouched.
  ret = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (ret < 0) return fail("cannot write the file", ret);
  ret = avformat_write_header(format.get(), nullptr);
  if (ret < 0) return fail("cannot write the header", ret);

  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  if (!packet || !frame) return fail("out of memory");
  // A frame size of 0 means the encoder takes any length, as PCM does; 1024 is used then.
  const int chunk = enc->frame_size > 0 ? enc->frame_size : 1024;
  auto drain = [&]() -> bool {
    while ((ret = avcodec_receive_packet(enc.get(), packet.get())) == 0) {
      // Writing the header may have changed the stream's time base, so timestamps are converted
      // from the encoder's.
      av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and leaves it blank, ready for the next round.
      if ((ret = av_interleaved_write_frame(format.get(), packet.get())) < 0) return fail("cannot write a packet", ret);
    }
    // EAGAIN means the encoder wants more input and EOF that it is fully flushed; neither is an
    // error.
    return ret == AVERROR(EAGAIN) || ret == AVERROR_EOF ? true : fail("cannot encode", ret);
  };
  const std::size_t total = samples.size() / kAudioChannels;
  std::int64_t pts = 0;
  for (std::size_t at = 0; at < total; at += std::size_t(chunk)) {
    // With 2500 samples and chunks of 1024, the passes take 1024, 1024 and 452.
    const int n = int(std::min<std::size_t>(std::size_t(chunk), total - at));
    // The encoder may still hold the previous buffer, so the frame drops its reference and gets a
    // new one below.
    av_frame_unref(frame.get());
    frame->format = enc->sample_fmt;
    frame->sample_rate = kAudioRate;
    frame->nb_samples = n;
    av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
    if ((ret = av_frame_get_buffer(frame.get(), 0)) < 0) return fail("out of memory", ret);
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples.data() + at * kAudioChannels)};
    if ((ret = swr_convert(swr.get(), frame->extended_data, n, in, n)) < 0) return fail("cannot convert audio", ret);
    // The time base is 1 / kAudioRate, so the timestamp is simply the number of samples before
    // this frame: 0, 1024, 2048.
    frame->pts = pts;
    pts += n;
    if ((ret = avcodec_send_frame(enc.get(), frame.get())) < 0) return fail("cannot encode", ret);
    if (!drain()) return false;
  }
  // A null frame makes the encoder release what it held back; without it the end of the sound
  // would be missing.
  if ((ret = avcodec_send_frame(enc.get(), nullptr)) < 0) return fail("cannot encode", ret);
  if (!drain()) return false;
  // Comes after the last packet, since the muxer completes its sizes and indexes here.
  if ((ret = av_write_trailer(format.get())) < 0) return fail("cannot finish the file", ret);
  return true;
}

}  // namespace vantorel::media
