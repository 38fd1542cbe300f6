/*
 * Plays one local video file through a worker thread that reads, decodes and converts, while the
 * main thread sets the playback time and takes finished pictures. On the worker, Run opens the
 * file and Decode reads packets; Feed hands each to its codec, and the frames that come out go
 * through TakePicture into the picture queue or through TakeSound into the sound queue. mutex_
 * guards the queue, status and times that both threads use, and changed_ is signalled in both
 * directions: for room or a new playback time, and for new pictures or the end. Decoding stays
 * tied to the playback time, so it pauses soon after SetPlaybackTime stops being called with later
 * times.
 */
#include "platform/desktop/FfmpegVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace engine::desktop {
namespace {

// Containers opened: the royalty-free ones browsers play too. Nothing but the local file is read (no
// playlist or reference in a file can lead the demuxer to another file or to the network).
constexpr const char* kFormats = "matroska,webm,ogg";
constexpr const char* kProtocols = "file";
// A stream with more undecodable packets than this in a row is taken as damaged.
constexpr int kMaxBadPackets = 8;
// Pixels of room after a picture's last row (see FreeBuffer).
constexpr size_t kConverterSlack = 64;

// av_strerror fills the buffer even for a code it does not know, so the text can be used without
// checking its result.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// Two decimals for messages: 3.5 becomes "3.50 s".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

// Everything the worker holds from the FFmpeg libraries, kept in one object on Run's stack so that
// each way out of Run, an exception included, frees it. Only the worker touches it, so none of it
// needs the lock.
struct FfmpegVideoDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* picture = nullptr;
    AVCodecContext* sound = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int pictureStream = -1;
    int soundStream = -1;
    // Unit of the picture stream's timestamps; OpenFile replaces it with the stream's own.
    // startPts is in the same unit and is subtracted so that the video starts at zero.
    AVRational timeBase{1, 1000};
    int64_t startPts = 0;
    // Length of a picture that states none; it stays at 1/30 s when the guessed frame rate is
    // missing or above 240.
    double frameSeconds = 1.0 / 30;
    std::vector<int16_t> samples;
    // Picture packets refused in a row; Feed sets it back to 0 when the codec accepts one.
    int badPackets = 0;

    // The free functions accept null, so a half-finished OpenFile can be cleaned up the same way.
    // The codec contexts go before the container they were set up from.
    ~Av() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        sws_freeContext(scaler);
        avcodec_free_context(&sound);
        avcodec_free_context(&picture);
        avformat_close_input(&format);
    }
};

FfmpegVideoDecoder::FfmpegVideoDecoder(std::filesystem::path file, VideoDecodeOptions options)
    : file_(std::move(file)), options_(options) {
    // The libraries' own messages would go to stderr; what goes wrong reaches the game's log through the
    // decoder's status instead.
    static std::once_flag quiet;
    // The log level belongs to the whole process, so setting it once serves every decoder.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    if (options_.sound.sampleRate > 0 && options_.sound.channels > 0)
        sound_ = std::make_shared<SoundQueue>(options_.sound.channels,
                                              size_t(options_.sound.sampleRate * kSoundBufferSeconds));
    // Started last, when everything Run uses has been set up: the thread may read file_, options_
    // and sound_ at once.
    worker_ = std::thread([this] { Run(); });
}

FfmpegVideoDecoder::~FfmpegVideoDecoder() {
    {
        // Set under the lock although it is atomic: otherwise the worker could test it in
        // WaitForRoom, miss the notification that follows and sleep on, and the join below would
        // never return.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The worker uses this object's members until it ends, so they must not be destroyed before
    // the join.
    if (worker_.joinable()) worker_.join();
}

// ---------------------------------------------------------------------------------------------------------
// Main thread

VideoDecoder::Status FfmpegVideoDecoder::GetStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

VideoInfo FfmpegVideoDecoder::Info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}

// Can be non-empty with status Finished too: a file that breaks off part way keeps the pictures it
// gave and reports the reason here.
std::string FfmpegVideoDecoder::Problem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}

void FfmpegVideoDecoder::SetPlaybackTime(double seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playback_ = seconds;
    }
    // Wakes WaitForRoom, whose limit moves with the playback time.
    changed_.notify_all();
}

// Takes the newest picture due at the given time and counts the older due ones as passed over.
// With pictures at 0.00, 0.04, 0.08 and 0.12 and a time of 0.10, it returns 0.08, adds 2 to
// passedOver and leaves 0.12 queued. The frame is null when no picture is due.
VideoDecoder::Pick FfmpegVideoDecoder::TakeFrame(double seconds) {
    Pick pick;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Pictures that WaitForFrame dropped are reported here once, then the count starts again.
        pick.passedOver = passedOver_;
        passedOver_ = 0;
        while (!queue_.empty() && queue_.front()->time <= seconds) {
            if (pick.frame) ++pick.passedOver;
            pick.frame = std::move(queue_.front());
            queue_.pop_front();
        }
    }
    // The pictures taken out may have made room the worker is waiting for.
    changed_.notify_all();
    return pick;
}

// Waits until the picture for the given time is certain: one later than it is queued, or no more
// will come. The wait does not move the playback time itself, so if that lies more than
// kLookaheadSeconds behind, the worker may pause too early and the wait runs to its limit. True
// means ready, false that time ran out.
bool FfmpegVideoDecoder::WaitForFrame(double seconds, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Frames before the one due are let go here, so that a full queue of due frames leaves room.
        bool freed = false;
        // Drops the front only while the one behind it is due as well, so the picture to show
        // stays queued. With 0.00, 0.04, 0.08 and 0.12 and a time of 0.10, the first two go and
        // 0.08 stays.
        while (queue_.size() >= 2 && queue_[1]->time <= seconds) {
            queue_.pop_front();
            ++passedOver_;
            freed = true;
        }
        if (freed) changed_.notify_all();
        if (status_ == Status::Finished || status_ == Status::Failed) return true;
        // Pictures are queued in time order, so a last one beyond the given time shows that
        // nothing due is still to come.
        if (status_ == Status::Decoding && !queue_.empty() && queue_.back()->time > seconds) return true;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // The state may have changed just as the time ran out, so it is tested once more.
            return status_ == Status::Finished || status_ == Status::Failed ||
                   (status_ == Status::Decoding && !queue_.empty() && queue_.back()->time > seconds);
        }
    }
}

// End of the latest picture decoded, including those skipped as late and never queued.
double FfmpegVideoDecoder::DecodedEnd() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodedEnd_;
}

std::shared_ptr<SoundStream> FfmpegVideoDecoder::Sound() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue exists from the constructor on, before the file is known to have sound, so it is
    // handed out only once OpenFile has set up a working sound decoder.
    return info_.hasSound ? sound_ : nullptr;
}

VideoDecoder::Stats FfmpegVideoDecoder::GetStats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

// ---------------------------------------------------------------------------------------------------------
// Worker

void FfmpegVideoDecoder::Run() {
    std::string why;
    try {
        Av av;
        if (OpenFile(av, why)) {
            Decode(av);
            return;
        }
    } catch (const std::exception& e) {
        why = std::string("the decoder stopped: ") + e.what();
    }
    // Tells the sound's reader that no more samples will come.
    if (sound_) sound_->End();
    std::lock_guard<std::mutex> lock(mutex_);
    // Failed means that no picture was ever queued. After at least one, the video counts as
    // finished and the reason is kept as its problem.
    if (!anyPicture_) {
        status_ = Status::Failed;
        problem_ = why;
    } else {
        status_ = Status::Finished;
        if (problem_.empty()) problem_ = why;
    }
    changed_.notify_all();
}

// Opens the container, the picture codec and, if wanted, the sound codec, then publishes info_. A
// fault in the pictures fails the file with a reason in why; a fault in the sound only makes it
// silent. The status stays Preparing until the first picture, so whoever sees Decoding also sees a
// complete info_.
bool FfmpegVideoDecoder::OpenFile(Av& av, std::string& why) {
    av.format = avformat_alloc_context();
    if (!av.format) {
        why = "out of memory";
        return false;
    }
    // Reading the file gives up as soon as the decoder is let go of (a slow disk holds up no one).
    av.format->interrupt_callback.callback = [](void* self) -> int {
        return static_cast<FfmpegVideoDecoder*>(self)->stopping_.load() ? 1 : 0;
    };
    av.format->interrupt_callback.opaque = this;
    // The context takes over both lists and frees them with av_free, so they have to be copies
    // from FFmpeg's own allocator.
    av.format->format_whitelist = av_strdup(kFormats);
    av.format->protocol_whitelist = av_strdup(kProtocols);
    std::string path = file_.string();
    if (int r = avformat_open_input(&av.format, path.c_str(), nullptr, nullptr); r < 0) {
        // avformat_open_input frees the context when it fails.
        av.format = nullptr;
        why = "it is not a video this game plays (" + AvError(r) + ")";
        return false;
    }
    if (int r = avformat_find_stream_info(av.format, nullptr); r < 0) {
        why = "its tracks cannot be read (" + AvError(r) + ")";
        return false;
    }

    const AVCodec* pictureCodec = nullptr;
    av.pictureStream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &pictureCodec, 0);
    if (av.pictureStream < 0 || !pictureCodec) {
        why = av.pictureStream == AVERROR_DECODER_NOT_FOUND
                  ? "its pictures are in a format no decoder here knows"
                  : "it has no pictures";
        return false;
    }
    AVStream* ps = av.format->streams[av.pictureStream];
    av.picture = avcodec_alloc_context3(pictureCodec);
    if (!av.picture || avcodec_parameters_to_context(av.picture, ps->codecpar) < 0) {
        why = "its picture decoder cannot be set up";
        return false;
    }
    // One thread: the decoder's cost stays on this worker, and its output does not depend on the machine.
    av.picture->thread_count = 1;
    if (int r = avcodec_open2(av.picture, pictureCodec, nullptr); r < 0) {
        why = "its picture decoder does not start (" + AvError(r) + ")";
        return false;
    }
    // Checked before any picture buffer is allocated, since these sizes decide how large each one
    // is.
    if (av.picture->width <= 0 || av.picture->height <= 0 || av.picture->width > kMaxSide ||
        av.picture->height > kMaxSide) {
        why = "its pictures are " + std::to_string(av.picture->width) + " x " +
              std::to_string(av.picture->height) + " pixels (at most " + std::to_string(kMaxSide) +
              " a side)";
        return false;
    }
    av.timeBase = ps->time_base;
    // A file whose first picture has timestamp 5000 has 5000 taken off every time, and so starts
    // at 0.
    av.startPts = ps->start_time != AV_NOPTS_VALUE ? ps->start_time : 0;
    AVRational rate = av_guess_frame_rate(av.format, ps, nullptr);
    // Zero stands for an unknown rate; info_ reports it as it is, while frameSeconds keeps its
    // default.
    double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (fps > 0 && fps <= 240) av.frameSeconds = 1.0 / fps;

    bool hasSound = false;
    if (sound_) {
        const AVCodec* soundCodec = nullptr;
        // The picture stream is passed as the related one, so that sound from the same programme
        // is preferred where a file has several.
        av.soundStream =
            av_find_best_stream(av.format, AVMEDIA_TYPE_AUDIO, -1, av.pictureStream, &soundCodec, 0);
        if (av.soundStream >= 0 && soundCodec) {
            av.sound = avcodec_alloc_context3(soundCodec);
            AVChannelLayout out{};
            av_channel_layout_default(&out, options_.sound.channels);
            bool ok =
                av.sound &&
                avcodec_parameters_to_context(av.sound, av.format->streams[av.soundStream]->codecpar) >= 0 &&
                avcodec_open2(av.sound, soundCodec, nullptr) >= 0 &&
                swr_alloc_set_opts2(&av.resampler, &out, AV_SAMPLE_FMT_S16, options_.sound.sampleRate,
                                    &av.sound->ch_layout, av.sound->sample_fmt, av.sound->sample_rate, 0,
                                    nullptr) >= 0 &&
                swr_init(av.resampler) >= 0;
            av_channel_layout_uninit(&out);
            hasSound = ok;
            if (!ok) {
                // The pictures are still worth showing; the video plays silently.
                avcodec_free_context(&av.sound);
                swr_free(&av.resampler);
            }
        }
        // No packet has stream index -1, so Decode then passes over the sound packets.
        if (!hasSound) av.soundStream = -1;
    }

    av.packet = av_packet_alloc();
    av.frame = av_frame_alloc();
    if (!av.packet || !av.frame) {
        why = "out of memory";
        return false;
    }

    std::lock_guard<std::mutex> lock(mutex_);
    info_.width = av.picture->width;
    info_.height = av.picture->height;
    info_.frameRate = fps;
    info_.hasSound = hasSound;
    // The container's duration is in units of 1/AV_TIME_BASE: 12500000 becomes 12.5 s.
    if (av.format->duration != AV_NOPTS_VALUE && av.format->duration > 0)
        info_.duration = double(av.format->duration) / AV_TIME_BASE;
    return true;
}

bool FfmpegVideoDecoder::WaitForRoom() {
    std::unique_lock<std::mutex> lock(mutex_);
    // lastTime_ starts at -1, so the first packets are read at once. With playback at 2.0, reading
    // goes on until a picture at 2.25 or later has been decoded or the queue holds kQueueLimit
    // pictures.
    changed_.wait(lock, [&] {
        return stopping_ || (queue_.size() < kQueueLimit && lastTime_ < playback_ + kLookaheadSeconds);
    });
    return !stopping_;
}

// Reads packets until the end, an error or a stop, then drains the codecs and sets the final
// status. Room is checked once per packet, not per picture, so a packet that yields several
// pictures can take the queue past its limit.
void FfmpegVideoDecoder::Decode(Av& av) {
    std::string why;
    bool damaged = false;
    while (WaitForRoom()) {
        int r = av_read_frame(av.format, av.packet);
        if (r == AVERROR_EOF) break;
        if (r < 0) {
            why = "it cannot be read past " + Seconds(std::max(0.0, lastTime_)) + " (" + AvError(r) + ")";
            damaged = true;
            break;
        }
        bool picture = av.packet->stream_index == av.pictureStream;
        bool sound = av.packet->stream_index == av.soundStream;
        // Packets of other streams, such as subtitles, are only released.
        if ((picture || sound) && !Feed(av, picture, av.packet, why)) {
            av_packet_unref(av.packet);
            damaged = true;
            break;
        }
        av_packet_unref(av.packet);
    }
    {
        // A stop also makes av_read_frame fail through the interrupt check, which looks like
        // damage above. Leaving here keeps that from being reported and saves the draining.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
    }
    // What the decoders still hold.
    std::string ignored;
    // A null packet makes a codec give out the frames it held back for reordering. Errors no
    // longer matter here, as the pictures already queued remain valid.
    Feed(av, true, nullptr, ignored);
    if (av.sound) Feed(av, false, nullptr, ignored);
    if (sound_) sound_->End();

    std::lock_guard<std::mutex> lock(mutex_);
    if (!anyPicture_) {
        status_ = Status::Failed;
        problem_ = damaged ? why : "not one of its pictures could be decoded";
    } else {
        status_ = Status::Finished;
        if (damaged) problem_ = why;
    }
    changed_.notify_all();
}

bool FfmpegVideoDecoder::Feed(Av& av, bool picture, const void* packet, std::string& why) {
    AVCodecContext* ctx = picture ? av.picture : av.sound;
    int r = avcodec_send_packet(ctx, static_cast<const AVPacket*>(packet));
    // Eight refused picture packets in a row are skipped and the ninth ends the video. Refused
    // sound packets are skipped without a count.
    if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
        if (picture && ++av.badPackets > kMaxBadPackets) {
            why = "its pictures cannot be decoded past " + Seconds(std::max(0.0, lastTime_)) + " (" +
                  AvError(r) + ")";
            return false;
        }
        return true;  // a bad sound packet, or a single bad picture packet: skipped
    }
    if (picture && packet) av.badPackets = 0;
    // One packet may yield no frame or several. Taking all of them out each time leaves the codec
    // ready to accept the next packet.
    for (;;) {
        r = avcodec_receive_frame(ctx, av.frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            if (picture && ++av.badPackets > kMaxBadPackets) {
                why = "its pictures cannot be decoded past " + Seconds(std::max(0.0, lastTime_)) + " (" +
                      AvError(r) + ")";
                return false;
            }
            break;
        }
        if (picture)
            TakePicture(av);
        else
            TakeSound(av, false);
        av_frame_unref(av.frame);
    }
    // The resampler holds samples of its own, which can only be drained after the sound codec has
    // given its last frame.
    if (!picture && !packet) TakeSound(av, true);
    return true;
}

// Finds a buffer that only the pool still holds, or makes a new one. A frame in the queue or with
// the main thread has a use count above 1 and so is not overwritten while someone may read it.
std::shared_ptr<VideoFrame> FfmpegVideoDecoder::FreeBuffer(int width, int height) {
    for (auto& f : pool_) {
        // Only the pool holds it: nobody else can be reading it, and nobody else can take it. The fence
        // orders this thread's writes after the last reader's let-go.
        if (f.use_count() == 1 && f->width == width && f->height == height) {
            std::atomic_thread_fence(std::memory_order_acquire);
            return f;
        }
    }
    auto f = std::make_shared<VideoFrame>();
    f->width = width;
    f->height = height;
    // The converter writes whole blocks of pixels, past the end of a row whose width is not a multiple of
    // its block: the last row needs room behind it.
    f->pixels.resize(size_t(width) * size_t(height) + kConverterSlack);
    // After a change of size, idle buffers of the old size would never match again, so they are
    // freed here; those still in use stay until a later call.
    pool_.erase(std::remove_if(pool_.begin(), pool_.end(),
                               [&](const std::shared_ptr<VideoFrame>& p) {
                                   return p.use_count() == 1 && (p->width != width || p->height != height);
                               }),
                pool_.end());
    // The pool keeps at most kQueueLimit + 4 = 8 buffers. One made beyond that is still returned,
    // but is freed when its last holder lets go.
    if (pool_.size() < kQueueLimit + 4) pool_.push_back(f);
    return f;
}

// Works out the picture's time, drops it if it is already over, and otherwise converts and queues
// it. The conversion runs without the lock, so the main thread is not held up by it.
void FfmpegVideoDecoder::TakePicture(Av& av) {
    AVFrame* src = av.frame;
    int64_t pts = src->best_effort_timestamp;
    // pts * num / den in one rounding, so that a time of whole milliseconds is the nearest double to it.
    double t = pts != AV_NOPTS_VALUE ? double((pts - av.startPts) * av.timeBase.num) / double(av.timeBase.den)
                                     : lastTime_ + av.frameSeconds;
    if (lastTime_ >= 0 && t < lastTime_) t = lastTime_;  // never back in time
    double duration = av.frameSeconds;
    // The frame's own duration wins over the one derived from the frame rate.
    if (src->pkt_duration > 0)
        duration = double(src->pkt_duration * av.timeBase.num) / double(av.timeBase.den);

    bool late = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++stats_.decoded;
        // Late means already over: a picture at 1.00 lasting 0.04 is skipped when playback is at
        // 1.05, as 1.04 <= 1.05. The first picture is always converted, so that the status can
        // leave Preparing.
        late = options_.dropLateFrames && anyPicture_ && t + duration <= playback_;
        if (late) {
            ++stats_.skipped;
            // A skipped picture still moves the times forward; WaitForRoom would otherwise measure
            // the lookahead from an old picture.
            lastTime_ = t;
            decodedEnd_ = t + duration;
        }
    }
    if (late) return;

    const int w = av.picture->width, h = av.picture->height;
    if (src->width != w || src->height != h) return;  // a change of size part way: not shown
    // The scaler is kept while size and pixel format stay the same and replaced when they change.
    // The call may free the old one, so its result has to go back into av.scaler even when it is
    // null.
    av.scaler = sws_getCachedContext(av.scaler, src->width, src->height, AVPixelFormat(src->format), w, h,
                                     AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scaler) return;
    std::shared_ptr<VideoFrame> out = FreeBuffer(w, h);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out->pixels.data()), nullptr, nullptr, nullptr};
    // Bytes per row at four bytes a pixel: 5120 for a width of 1280.
    int stride[4] = {w * 4, 0, 0, 0};
    sws_scale(av.scaler, src->data, src->linesize, 0, h, dst, stride);
    out->stream = options_.stream;
    out->serial = ++serial_;
    out->time = t;

    // Queued only now that pixels and time are complete, as the main thread may take the frame as
    // soon as the lock is released.
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(out));
    lastTime_ = t;
    decodedEnd_ = t + duration;
    anyPicture_ = true;
    if (status_ == Status::Preparing) status_ = Status::Decoding;
    changed_.notify_all();
}

// Converts one decoded sound frame, or with flush the resampler's remainder, to interleaved 16-bit
// samples and pushes them to the sound queue.
void FfmpegVideoDecoder::TakeSound(Av& av, bool flush) {
    if (!av.resampler || !sound_) return;
    const int channels = options_.sound.channels;
    int in = flush ? 0 : av.frame->nb_samples;
    // An upper bound that includes samples kept from earlier calls; the real count is what
    // swr_convert returns.
    int room = swr_get_out_samples(av.resampler, in);
    if (room <= 0) return;
    // Counts are per channel: room for 1024 in stereo takes 2048 values.
    av.samples.resize(size_t(room) * size_t(channels));
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(av.samples.data())};
    int n = swr_convert(av.resampler, out, room,
                        flush ? nullptr : const_cast<const uint8_t**>(av.frame->extended_data), in);
    if (n > 0) sound_->Push(av.samples.data(), size_t(n));
}

}  // namespace engine::desktop
