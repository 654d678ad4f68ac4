/*
 * Writes an MP4 in one of three ways: encoding pictures and optional sound, encoding sound alone,
 * or joining tracks encoded before by copying their packets. The open calls fill a fresh State and
 * meet in open_all(), which sets up the tracks and then writes the header; tracks cannot be added
 * after that. Pictures and sound then pass through an encoder, and joined pieces come straight
 * from their file, into write(), where packets reach the muxer. The first failure is kept, stops
 * later calls from adding anything, and is reported by finish(), which flushes the encoders and
 * writes the trailer.
 */
#include "media/mp4_writer.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "media/ffmpeg_ptr.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace vantorel::media {
namespace {

constexpr int kAudioRate = 48000;
constexpr int kAudioChannels = 2;
constexpr int kAudioBitRate = 160000;
// Audio is converted this many sample frames at a time, so one huge call needs no huge buffer.
constexpr int kAudioChunk = 4096;

}  // namespace

// Counts the cores this process may run on rather than those of the machine, so a limited CPU set
// gives a smaller number. Falls back to 1 when the mask cannot be read, for example when the
// machine has more CPUs than cpu_set_t can hold.
int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return 1;
}

// Which encoder pointers are set tells the way of working: video is null in joined and sound-only
// files, audio is null in joined files and those without sound. In a joined file audio_stream can
// still be set, so test audio before encoding and audio_stream before copying.
struct Mp4Writer::State {
  std::string path;
  int width = 0, height = 0, fps = 0;
  OutputFormatPtr format;
  CodecContextPtr video, audio;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  FramePtr picture, samples;
  PacketPtr video_packet, audio_packet;
  SwsPtr sws;
  SwrPtr swr;
  AudioFifoPtr fifo;
  // Converted sound, one plane per channel: the first kAudioChunk floats are channel 0, the next
  // are channel 1.
  std::vector<float> planes;
  // video_pts counts pictures, in a joined file the packets copied; audio_pts counts sample
  // frames. They fit the encoders' time bases of 1/fps and 1/48000 without conversion.
  std::int64_t video_pts = 0, audio_pts = 0;
  // Joined files: where the next piece's first picture goes, in the output's time base.
  std::int64_t joined_next = 0;
  std::int64_t joined_last_dts = AV_NOPTS_VALUE;
  AVRational joined_rate{0, 1};
  bool header_written = false;
  bool finished = false;
  Mp4Settings settings;
  bool sound_only = false;
  std::string sound_piece;
  // The two encoders may run on two threads: the muxer and the first error are shared.
  std::mutex mux;
  // Atomic so that one encoder's thread can see the other's failure without taking error_mu.
  std::atomic<bool> failed{false};
  std::string error;

  // write() calls this while it holds mux, so the locks are taken in the order mux, error_mu;
  // nothing may take mux while holding error_mu. Returns false so that callers can return it
  // directly.
  bool fail(const std::string& what) {
    std::lock_guard lock(error_mu);
    if (error.empty()) error = path + ": " + what;
    failed = true;
    return false;
  }
  std::mutex error_mu;
  std::string first_error() {
    std::lock_guard lock(error_mu);
    return error;
  }
  // The muxer takes over the packet's reference and leaves p blank, so callers can use the same
  // packet again.
  bool write(AVPacket* p) {
    std::lock_guard lock(mux);
    const int ret = av_interleaved_write_frame(format.get(), p);
    if (ret < 0) return fail("cannot write", ret);
    return true;
  }
  bool fail(const std::string& what, int code) { return fail(what + " (" + av_error_text(code) + ")"); }
  // A new track of the file with the parameters of `from`, packets copied as they are; none
  // (failed, said) when it cannot be set up.
  AVStream* copy_track(const AVStream* from, const char* what) {
    AVStream* to = avformat_new_stream(format.get(), nullptr);
    if (!to) {
      fail("out of memory");
      return nullptr;
    }
    if (int ret = avcodec_parameters_copy(to->codecpar, from->codecpar); ret < 0) {
      fail(std::string("cannot set up the ") + what + " track", ret);
      return nullptr;
    }
    to->codecpar->codec_tag = 0;
    to->time_base = from->time_base;
    return to;
  }

  // Sends one frame (null flushes) and writes every packet the encoder has ready.
  bool encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    AVPacket* packet = (codec == video.get() ? video_packet : audio_packet).get();
    int ret = avcodec_send_frame(codec, frame);
    if (ret < 0) return fail(std::string("cannot encode ") + codec->codec->name, ret);
    for (;;) {
      ret = avcodec_receive_packet(codec, packet);
      if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return true;
      if (ret < 0) return fail(std::string("cannot encode ") + codec->codec->name, ret);
      // Without a duration the muxer cuts the last picture short.
      if (packet->duration <= 0) packet->duration = codec == video.get() ? 1 : codec->frame_size;
      // The muxer may have changed the stream's time base when the header was written. From 1/30
      // to 1/15360, for example, picture 2 moves to pts 1024.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (!write(packet)) return false;
    }
  }

  // Cuts the queued sound into frames of the encoder's size, and with all set also sends the short
  // rest. With a frame size of 1024 and 1500 queued, a normal call encodes 1024 and leaves 476; at
  // the end those go out as one short frame. The encoder accepts a short frame just as the last
  // one, so all is for finish().
  bool encode_fifo(bool all) {
    const int size = audio->frame_size;
    while (av_audio_fifo_size(fifo.get()) >= size || (all && av_audio_fifo_size(fifo.get()) > 0)) {
      const int n = std::min(size, av_audio_fifo_size(fifo.get()));
      int ret = av_frame_make_writable(samples.get());
      if (ret < 0) return fail("cannot encode audio", ret);
      samples->nb_samples = n;
      if (av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(samples->data), n) != n)
        return fail("cannot buffer audio");
      samples->pts = audio_pts;
      audio_pts += n;
      if (!encode(audio.get(), audio_stream, samples.get())) return false;
    }
    return true;
  }

  // Both ways of opening: `piece` empty encodes pictures here, else the track is copied from it.
  bool open_all(const std::string& piece, bool with_audio);

  // Opens the encoder, then sets up the track, the reusable picture and the colour converter. The
  // track's parameters are copied after avcodec_open2(), because the encoder makes its headers
  // (extradata) there.
  bool open_video(const std::string& codec_name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(codec_name.c_str());
    if (!codec) return fail("the " + codec_name + " encoder is missing");
    video.reset(avcodec_alloc_context3(codec));
    if (!video) return fail("out of memory");
    video->width = width;
    video->height = height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = {1, fps};
    video->framerate = {fps, 1};
    // A key frame at least every two seconds, which bounds how far a player has to decode after a
    // seek.
    video->gop_size = fps * 2;
    av_opt_set(video->priv_data, "preset", "veryfast", 0);
    av_opt_set(video->priv_data, "crf", "23", 0);
    video->thread_count = settings.encoder_threads > 0 ? settings.encoder_threads : std::min(usable_cores(), 8);
    // MP4 keeps the parameter sets in the track header, not among the pictures, and
    // append_video_of() compares them there. The flag has to be set before avcodec_open2().
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int ret = avcodec_open2(video.get(), codec, nullptr);
    if (ret < 0) return fail("cannot open the " + codec_name + " encoder", ret);
    video_stream = avformat_new_stream(format.get(), nullptr);
    if (!video_stream) return fail("out of memory");
    video_stream->time_base = video->time_base;
    video_stream->avg_frame_rate = video->framerate;
    ret = avcodec_parameters_from_context(video_stream->codecpar, video.get());
    if (ret < 0) return fail("cannot set up the video track", ret);

    picture.reset(av_frame_alloc());
    if (!picture) return fail("out of memory");
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    ret = av_frame_get_buffer(picture.get(), 0);
    if (ret < 0) return fail("out of memory", ret);
    // Point sampling: same size, and it is about twice as fast as bilinear here.
    sws.reset(sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr,
                             nullptr, nullptr));
    if (!sws) return fail("cannot set up colour conversion");
    return true;
  }

  // Same order as open_video(), plus a converter from interleaved 16-bit to the planar float the
  // encoder takes, and a FIFO, since callers may pass blocks of any length while the encoder wants
  // fixed frames.
  bool open_audio() {
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) return fail("the aac encoder is missing");
    audio.reset(avcodec_alloc_context3(codec));
    if (!audio) return fail("out of memory");
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = kAudioRate;
    audio->bit_rate = kAudioBitRate;
    audio->time_base = {1, kAudioRate};
    av_channel_layout_default(&audio->ch_layout, kAudioChannels);
    if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int ret = avcodec_open2(audio.get(), codec, nullptr);
    if (ret < 0) return fail("cannot open the aac encoder", ret);
    audio_stream = avformat_new_stream(format.get(), nullptr);
    if (!audio_stream) return fail("out of memory");
    audio_stream->time_base = audio->time_base;
    ret = avcodec_parameters_from_context(audio_stream->codecpar, audio.get());
    if (ret < 0) return fail("cannot set up the audio track", ret);

    samples.reset(av_frame_alloc());
    if (!samples) return fail("out of memory");
    samples->format = audio->sample_fmt;
    samples->sample_rate = kAudioRate;
    samples->nb_samples = audio->frame_size;
    ret = av_channel_layout_copy(&samples->ch_layout, &audio->ch_layout);
    if (ret >= 0) ret = av_frame_get_buffer(samples.get(), 0);
    if (ret < 0) return fail("out of memory", ret);

    SwrContext* raw = nullptr;
    AVChannelLayout in_layout;
    av_channel_layout_default(&in_layout, kAudioChannels);
    // Input and output rates are equal, so the converter holds nothing back and finish() has just
    // the FIFO to drain.
    ret = swr_alloc_set_opts2(&raw, &audio->ch_layout, audio->sample_fmt, kAudioRate, &in_layout, AV_SAMPLE_FMT_S16,
                              kAudioRate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    swr.reset(raw);
    if (ret >= 0) ret = swr_init(swr.get());
    if (ret < 0) return fail("cannot set up audio conversion", ret);
    fifo.reset(av_audio_fifo_alloc(audio->sample_fmt, kAudioChannels, audio->frame_size * 4));
    if (!fifo) return fail("out of memory");
    planes.resize(std::size_t(kAudioChunk) * kAudioChannels);
    return true;
  }
};

Mp4Writer::Mp4Writer() = default;

// Completes a file that was left open. An error has nowhere to go here, so callers who need it
// call finish() themselves.
Mp4Writer::~Mp4Writer() {
  std::string ignored;
  finish(ignored);
}

bool Mp4Writer::open(const std::string& path, int width, int height, int fps, bool with_audio, std::string& error) {
  return open(path, width, height, fps, with_audio, Mp4Settings{}, error);
}

namespace {

// Opens a piece to join and finds its video track.
bool open_piece(const std::string& piece, InputFormatPtr& in, AVStream*& track, std::string& error,
                AVMediaType type = AVMEDIA_TYPE_VIDEO) {
  AVFormatContext* raw = nullptr;
  int ret = avformat_open_input(&raw, piece.c_str(), nullptr, nullptr);
  if (ret < 0) {
    error = piece + ": cannot open the piece to join (" + av_error_text(ret) + ")";
    return false;
  }
  // avformat_open_input() frees the context itself on failure, so ownership starts after the
  // check.
  in.reset(raw);
  ret = avformat_find_stream_info(in.get(), nullptr);
  if (ret < 0) {
    error = piece + ": cannot read the piece to join (" + av_error_text(ret) + ")";
    return false;
  }
  // If several tracks have the wanted type, the last one is used.
  track = nullptr;
  for (unsigned i = 0; i < in->nb_streams; ++i)
    if (in->streams[i]->codecpar->codec_type == type) track = in->streams[i];
  const AVCodecID want = type == AVMEDIA_TYPE_VIDEO ? AV_CODEC_ID_H264 : AV_CODEC_ID_AAC;
  if (!track || track->codecpar->codec_id != want) {
    error = piece + (type == AVMEDIA_TYPE_VIDEO ? ": the piece to join has no H.264 video track"
                                                : ": the piece to join has no AAC sound track");
    return false;
  }
  return true;
}

}  // namespace

// A file still open is finished before the new State replaces it. After a failure the State stays,
// so error() can still give the message, and is_open() is false.
bool Mp4Writer::open(const std::string& path, int width, int height, int fps, bool with_audio,
                     const Mp4Settings& settings, std::string& error) {
  if (state_) {
    finish(error);
  }
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = path;
  s.width = width;
  s.height = height;
  s.fps = fps;
  s.settings = settings;
  if (!s.open_all("", with_audio)) {
    error = s.error;
    return false;
  }
  return true;
}

// Makes an MP4 with an AAC track and no picture, of the kind open_joined() accepts as sound_piece.
// The size and rate checks are skipped, and the index stays at the end.
bool Mp4Writer::open_sound_only(const std::string& path, std::string& error) {
  if (state_) {
    finish(error);
  }
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = path;
  s.sound_only = true;
  s.settings.index_first = false;
  if (!s.open_all("", true)) {
    error = s.error;
    return false;
  }
  return true;
}

// Takes size, rate and track parameters from the pieces but copies no packets. The first piece has
// to be passed to append_video_of() like the others, and the sound to append_sound_of(). An empty
// sound_piece leaves out the sound track.
bool Mp4Writer::open_joined(const std::string& path, const std::string& first_piece, const std::string& sound_piece,
                            std::string& error) {
  if (state_) {
    finish(error);
  }
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = path;
  s.sound_piece = sound_piece;
  if (!s.open_all(first_piece, false)) {
    error = s.error;
    return false;
  }
  return true;
}

// Order matters: tracks first, then the output file, then the header, which fixes the tracks and
// may change their time bases. A failure before avio_open() leaves a file already at path
// untouched.
bool Mp4Writer::State::open_all(const std::string& piece, bool with_audio) {
  State& s = *this;
  auto failed = [&] {
    s.finished = true;  // nothing to flush: the destructor must not write a trailer
    return false;
  };
  InputFormatPtr in;
  AVStream* track = nullptr;
  if (!piece.empty()) {
    std::string error;
    if (!open_piece(piece, in, track, error)) {
      s.fail(error);
      return failed();
    }
    s.width = track->codecpar->width;
    s.height = track->codecpar->height;
    s.joined_rate = track->avg_frame_rate.num > 0 ? track->avg_frame_rate : track->r_frame_rate;
    // A whole number for the range check below; 30000/1001 becomes 29, while joined_rate keeps the
    // exact value. An unknown rate becomes 0 and is refused.
    s.fps = s.joined_rate.den > 0 ? s.joined_rate.num / s.joined_rate.den : 0;
  }
  if (!s.sound_only && (s.width <= 0 || s.height <= 0 || s.width % 2 || s.height % 2)) {
    s.fail("picture size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
           " must be positive and even (H.264 4:2:0)");
    return failed();
  }
  if (!s.sound_only && (s.fps <= 0 || s.fps > 240)) {
    s.fail("frame rate " + std::to_string(s.fps) + " out of range (1..240)");
    return failed();
  }
  AVFormatContext* raw = nullptr;
  int ret = avformat_alloc_output_context2(&raw, nullptr, "mp4", s.path.c_str());
  if (ret < 0 || !raw) {
    s.fail("cannot set up the MP4 muxer", ret);
    return failed();
  }
  s.format.reset(raw);
  if (s.sound_only) {
  } else if (piece.empty()) {
    if (!s.open_video("libx264")) return failed();
  } else {
    s.video_stream = s.copy_track(track, "video");
    if (!s.video_stream) return failed();
    s.video_stream->avg_frame_rate = s.joined_rate;
  }
  if (with_audio && !s.open_audio()) return failed();
  InputFormatPtr sound_in;
  if (!s.sound_piece.empty()) {
    AVStream* sound = nullptr;
    std::string error;
    if (!open_piece(s.sound_piece, sound_in, sound, error, AVMEDIA_TYPE_AUDIO)) {
      s.fail(error);
      return failed();
    }
    s.audio_stream = s.copy_track(sound, "audio");
    if (!s.audio_stream) return failed();
  }
  s.video_packet.reset(av_packet_alloc());
  s.audio_packet.reset(av_packet_alloc());
  if (!s.video_packet || !s.audio_packet) {
    s.fail("out of memory");
    return failed();
  }
  ret = avio_open(&s.format->pb, s.path.c_str(), AVIO_FLAG_WRITE);
  if (ret < 0) {
    s.fail("cannot write the file", ret);
    return failed();
  }
  AVDictionary* opts = nullptr;
  // faststart makes the trailer step move the index in front of the data, which means a second
  // pass over the file.
  if (s.settings.index_first) av_dict_set(&opts, "movflags", "+faststart", 0);
  ret = avformat_write_header(s.format.get(), &opts);
  av_dict_free(&opts);
  if (ret < 0) {
    s.fail("cannot write the MP4 header", ret);
    return failed();
  }
  s.header_written = true;
  return true;
}

// Copies a piece's pictures behind those already joined by adding joined_next to their times. In
// units of 1/15360, a 60-picture piece at 30 a second ends at 60 * 512 = 30720, and the next
// piece's first picture gets that pts.
bool Mp4Writer::append_video_of(const std::string& piece) {
  if (!state_ || state_->finished || state_->failed) return false;
  State& s = *state_;
  if (s.video) return s.fail("pictures are encoded here; " + piece + " cannot be joined to them");
  InputFormatPtr in;
  AVStream* track = nullptr;
  std::string error;
  if (!open_piece(piece, in, track, error)) return s.fail(error);
  const AVCodecParameters* want = s.video_stream->codecpar;
  const AVCodecParameters* got = track->codecpar;
  // Joined pictures decode with the first piece's parameter sets: they must be the same bytes.
  if (got->width != want->width || got->height != want->height || got->extradata_size != want->extradata_size ||
      (want->extradata_size > 0 && std::memcmp(got->extradata, want->extradata, std::size_t(want->extradata_size)) != 0))
    return s.fail(piece + " was encoded with other settings than the first piece; it cannot be joined");
  const AVRational out_tb = s.video_stream->time_base;
  const AVRational picture = av_inv_q(s.joined_rate);
  const std::int64_t start = s.joined_next;
  std::int64_t end = start;
  PacketPtr p(av_packet_alloc());
  if (!p) return s.fail("out of memory");
  int ret = 0;
  while ((ret = av_read_frame(in.get(), p.get())) >= 0) {
    if (p->stream_index != track->index) {
      av_packet_unref(p.get());
      continue;
    }
    if (p->duration <= 0) p->duration = av_rescale_q(1, picture, track->time_base);
    av_packet_rescale_ts(p.get(), track->time_base, out_tb);
    if (p->pts != AV_NOPTS_VALUE) p->pts += start;
    if (p->dts != AV_NOPTS_VALUE) p->dts += start;
    // Packets come in decoding order, so with B-frames the last one read need not be the last
    // shown; hence the maximum.
    if (p->pts != AV_NOPTS_VALUE) end = std::max(end, p->pts + p->duration);
    if (p->dts != AV_NOPTS_VALUE && s.joined_last_dts != AV_NOPTS_VALUE && p->dts <= s.joined_last_dts)
      return s.fail(piece + ": its pictures overlap those before it; it cannot be joined");
    if (p->dts != AV_NOPTS_VALUE) s.joined_last_dts = p->dts;
    p->stream_index = s.video_stream->index;
    p->pos = -1;
    ++s.video_pts;
    if (!s.write(p.get())) return false;
  }
  if (ret != AVERROR_EOF) return s.fail(piece + ": cannot read the piece to join (" + av_error_text(ret) + ")");
  s.joined_next = end;
  return true;
}

// The name has to match the one given to open_joined(), because the track was set up from that
// file. Times are rescaled but not shifted: the sound is laid from the start of the joined movie,
// so it is appended in one call.
bool Mp4Writer::append_sound_of(const std::string& sound_piece) {
  if (!state_ || state_->finished || state_->failed) return false;
  State& s = *state_;
  if (s.audio || !s.audio_stream || sound_piece != s.sound_piece)
    return s.fail("the sound of " + sound_piece + " was not named when the file was opened");
  InputFormatPtr in;
  AVStream* track = nullptr;
  std::string error;
  if (!open_piece(sound_piece, in, track, error, AVMEDIA_TYPE_AUDIO)) return s.fail(error);
  PacketPtr p(av_packet_alloc());
  if (!p) return s.fail("out of memory");
  int ret = 0;
  while ((ret = av_read_frame(in.get(), p.get())) >= 0) {
    if (p->stream_index != track->index) {
      av_packet_unref(p.get());
      continue;
    }
    av_packet_rescale_ts(p.get(), track->time_base, s.audio_stream->time_base);
    p->stream_index = s.audio_stream->index;
    p->pos = -1;
    if (!s.write(p.get())) return false;
  }
  if (ret != AVERROR_EOF) return s.fail(sound_piece + ": cannot read the sound to join (" + av_error_text(ret) + ")");
  return true;
}

bool Mp4Writer::add_video_frame(const std::uint32_t* argb, int stride) {
  if (!state_ || state_->finished || state_->failed) return false;
  State& s = *state_;
  if (!s.video) return s.fail("this file joins encoded pieces; it takes no pictures");
  // The encoder may keep references to earlier pictures; without this the conversion would paint
  // over them.
  int ret = av_frame_make_writable(s.picture.get());
  if (ret < 0) return s.fail("cannot encode video", ret);
  const std::uint8_t* src[4] = {reinterpret_cast<const std::uint8_t*>(argb), nullptr, nullptr, nullptr};
  const int src_stride[4] = {stride, 0, 0, 0};
  sws_scale(s.sws.get(), src, src_stride, 0, s.height, s.picture->data, s.picture->linesize);
  // Pictures bring no times of their own: number n shows at n / fps seconds.
  s.picture->pts = s.video_pts++;
  return s.encode(s.video.get(), s.video_stream, s.picture.get());
}

// frames counts sample pairs. 10000 of them go through as 4096, 4096 and 1808; after each chunk
// the full encoder frames are sent, which keeps the FIFO short.
bool Mp4Writer::add_audio(const std::int16_t* interleaved, int frames) {
  if (!state_ || state_->finished || state_->failed) return false;
  State& s = *state_;
  if (!s.audio) return s.fail("audio given but the file was opened without an audio track");
  while (frames > 0) {
    const int n = std::min(frames, kAudioChunk);
    std::uint8_t* out[kAudioChannels] = {reinterpret_cast<std::uint8_t*>(s.planes.data()),
                                         reinterpret_cast<std::uint8_t*>(s.planes.data() + kAudioChunk)};
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(interleaved)};
    const int got = swr_convert(s.swr.get(), out, kAudioChunk, in, n);
    if (got < 0) return s.fail("cannot convert audio", got);
    if (av_audio_fifo_write(s.fifo.get(), reinterpret_cast<void**>(out), got) != got)
      return s.fail("cannot buffer audio");
    if (!s.encode_fifo(false)) return false;
    interleaved += std::size_t(n) * kAudioChannels;
    frames -= n;
  }
  return true;
}

// Ends the file once; later calls repeat the result, and before any open it is success. The rest
// of the sound goes out first, then the encoders are flushed, as they hold packets back, and the
// trailer follows the last packet. finished is set at the start, so no more input is accepted.
bool Mp4Writer::finish(std::string& error) {
  if (!state_) return true;
  State& s = *state_;
  if (!s.finished) {
    s.finished = true;
    if (s.header_written) {
      if (s.audio && !s.failed) {
        s.encode_fifo(true);
        if (!s.failed) s.encode(s.audio.get(), s.audio_stream, nullptr);
      }
      if (s.video && !s.failed) s.encode(s.video.get(), s.video_stream, nullptr);
      // Even after a failure the trailer makes what was written playable.
      const int ret = av_write_trailer(s.format.get());
      if (ret < 0) s.fail("cannot finish the file", ret);
      const int closed = avio_closep(&s.format->pb);
      if (closed < 0) s.fail("cannot close the file", closed);
    }
  }
  if (s.failed) error = s.first_error();
  return !s.failed;
}

const std::string& Mp4Writer::error() const {
  static const std::string none;
  return state_ ? state_->error : none;
}
bool Mp4Writer::is_open() const { return state_ && state_->header_written && !state_->finished; }
int Mp4Writer::width() const { return state_ ? state_->width : 0; }
int Mp4Writer::height() const { return state_ ? state_->height : 0; }
// For a joined file this is the number of video packets copied.
std::int64_t Mp4Writer::video_frames() const { return state_ ? state_->video_pts : 0; }

}  // namespace vantorel::media
