#include "media/ffmpeg_decoder.h"

#include <cctype>
#include <cerrno>

namespace vantorel::media {
namespace {

// Real containers only: FFmpeg would otherwise accept a text file as "tty" art or a random
// byte soup as some raw stream.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,flv,ogg,mpeg,mpegts,asf";
// Corrupt packets in a row before the stream is given up.
constexpr int kMaxBadPackets = 64;
// A hard stop for the read loop; a real clip never gets near it.
constexpr long kMaxSteps = 1L << 24;

// On failure avformat_open_input frees the context itself, so ownership passes to `format` only
// after success.
bool open_input(const std::string& path, InputFormatPtr& format, std::string& error) {
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "format_whitelist", kContainers, 0);
  AVFormatContext* raw = nullptr;
  int ret = avformat_open_input(&raw, path.c_str(), nullptr, &opts);
  // FFmpeg leaves the options it did not use in the dictionary, which remains ours to free.
  av_dict_free(&opts);
  if (ret < 0) {
    if (ret == AVERROR(ENOENT))
      error = path + ": file not found";
    else
      error = path + ": not a video file (" + av_error_text(ret) + ")";
    return false;
  }
  format.reset(raw);
  return true;
}

// The demuxer a clip file's extension names, to spare probing every container (most of a header
// read); null when the extension names none.
const AVInputFormat* format_by_extension(const std::string& path) {
  const auto dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  // FFmpeg has one demuxer for mp4 and mov, and one for mkv and webm.
  if (ext == "mp4" || ext == "mov") return av_find_input_format("mov");
  if (ext == "mkv" || ext == "webm") return av_find_input_format("matroska");
  return nullptr;
}

}  // namespace

bool read_picture_size(const std::string& path, int& width, int& height, std::string& error) {
  width = height = 0;
  InputFormatPtr format;
  AVFormatContext* raw = nullptr;
  if (const AVInputFormat* guess = format_by_extension(path); guess && avformat_open_input(&raw, path.c_str(), guess, nullptr) == 0)
    format.reset(raw);
  else if (!open_input(path, format, error))  // misnamed files are found by probing
    return false;
  auto best_video = [&format] {
    const int best = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return best < 0 || (format->streams[best]->disposition & AV_DISPOSITION_ATTACHED_PIC) ? nullptr : format->streams[best];
  };
  const AVStream* video = best_video();
  if (!video || video->codecpar->width <= 0 || video->codecpar->height <= 0) {
    // Some containers only know their streams, and some codecs (MPEG-4 Part 2 in MP4) their
    // size, once packets are read: FFmpeg reads them, with one decoding thread.
    if (const int ret = avformat_find_stream_info(format.get(), nullptr); ret < 0) {
      error = path + ": not a video file (" + av_error_text(ret) + ")";
      return false;
    }
    video = best_video();
    if (!video) {
      error = path + ": no video stream";
      return false;
    }
  }
  width = video->codecpar->width;
  height = video->codecpar->height;
  return true;
}

// Drops all earlier state first, so the same object can open one file after another.
bool FfmpegDecoder::open(const std::string& path, AVMediaType type, const Options& options, std::string& error) {
  path_ = path;
  type_ = type;
  options_ = options;
  format_.reset();
  codec_.reset();
  stream_ = nullptr;
  packet_pending_ = draining_ = ended_ = false;

  if (!open_input(path, format_, error)) return false;
  // Reads some packets to fill in stream parameters that the header lacks.
  int ret = avformat_find_stream_info(format_.get(), nullptr);
  if (ret < 0) {
    error = path + ": not a video file (" + av_error_text(ret) + ")";
    return false;
  }
  ret = av_find_best_stream(format_.get(), type, -1, -1, nullptr, 0);
  if (ret < 0 || (format_->streams[ret]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    error = path + (type == AVMEDIA_TYPE_VIDEO ? ": no video stream" : ": no audio stream");
    return false;
  }
  // Points into format_, which owns it, and is valid only as long as that context.
  stream_ = format_->streams[ret];
  if (!open_codec(error)) return false;
  packet_.reset(av_packet_alloc());
  frame_.reset(av_frame_alloc());
  if (!packet_ || !frame_) {
    error = path + ": out of memory";
    return false;
  }
  return true;
}

bool FfmpegDecoder::open_codec(std::string& error) {
  const AVCodec* decoder = avcodec_find_decoder(stream_->codecpar->codec_id);
  if (!decoder) {
    error = path_ + ": no decoder for " + avcodec_get_name(stream_->codecpar->codec_id);
    return false;
  }
  codec_.reset(avcodec_alloc_context3(decoder));
  if (!codec_) {
    error = path_ + ": out of memory";
    return false;
  }
  int ret = avcodec_parameters_to_context(codec_.get(), stream_->codecpar);
  if (ret >= 0) {
    // Tells the decoder the unit of the packet timestamps. Like the threading options below, it
    // has to be set before avcodec_open2.
    codec_->pkt_timebase = stream_->time_base;
    codec_->thread_count = options_.threads;
    codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (options_.fast) {
      codec_->skip_loop_filter = AVDISCARD_ALL;
      codec_->flags2 |= AV_CODEC_FLAG2_FAST;
    }
    ret = avcodec_open2(codec_.get(), decoder, nullptr);
  }
  if (ret < 0) {
    error = path_ + ": cannot open the " + decoder->name + " decoder (" + av_error_text(ret) + ")";
    return false;
  }
  return true;
}

// Each step first asks for a frame and feeds a packet only when the decoder wants more, since one
// packet may yield no frame or several.
const AVFrame* FfmpegDecoder::next() {
  if (ended_ || !codec_) return nullptr;
  int bad_packets = 0;
  for (long step = 0; step < kMaxSteps; ++step) {
    int ret = avcodec_receive_frame(codec_.get(), frame_.get());
    if (ret == 0) return frame_.get();
    // EAGAIN means "send input first". Any other error ends the stream, and so does EAGAIN while
    // draining, when there is no input left to send.
    if (ret != AVERROR(EAGAIN) || draining_) break;

    if (!packet_pending_) {
      ret = av_read_frame(format_.get(), packet_.get());
      if (ret < 0) {
        // End of file or a read error (a cut-off file): hand out what the decoder still holds.
        avcodec_send_packet(codec_.get(), nullptr);
        draining_ = true;
        continue;
      }
      // The demuxer returns packets of all streams mixed; those of other streams are dropped.
      if (packet_->stream_index != stream_->index) {
        av_packet_unref(packet_.get());
        continue;
      }
    }
    ret = avcodec_send_packet(codec_.get(), packet_.get());
    // With EAGAIN the decoder did not take the packet. It is kept and sent again after the next
    // receive; reading a new one instead would lose it.
    packet_pending_ = ret == AVERROR(EAGAIN);
    if (!packet_pending_) av_packet_unref(packet_.get());
    if (ret < 0 && ret != AVERROR(EAGAIN)) {
      // Only an unbroken run counts: 64 refused packets are tolerated and the 65th starts
      // draining, while an accepted one sets the count back to 0.
      if (++bad_packets > kMaxBadPackets) {
        avcodec_send_packet(codec_.get(), nullptr);
        draining_ = true;
      }
    } else {
      bad_packets = 0;
    }
  }
  // Makes the end stick: later calls return null at once until rewind or open.
  ended_ = true;
  return nullptr;
}

bool FfmpegDecoder::rewind(std::string& error) {
  if (!format_) {
    error = path_ + ": not open";
    return false;
  }
  av_packet_unref(packet_.get());
  // Streams need not start at 0, so the seek aims at the stream's own start time when it is known.
  const std::int64_t start = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
  if (av_seek_frame(format_.get(), stream_->index, start, AVSEEK_FLAG_BACKWARD) >= 0) {
    // Drops frames buffered from the old position and takes the decoder out of draining, in which
    // it would refuse new packets.
    avcodec_flush_buffers(codec_.get());
    packet_pending_ = draining_ = ended_ = false;
    return true;
  }
  // Copies, because open assigns to path_ and options_ while it reads its arguments.
  const std::string path = path_;
  const Options options = options_;
  return open(path, type_, options, error);
}

}  // namespace vantorel::media
