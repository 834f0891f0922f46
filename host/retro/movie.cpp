// SPDX-License-Identifier: MIT
#include "movie.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace retro {

// Encodes the game's pictures and sound into an MP4 file through FFmpeg. start sets up a whole
// Encoder and only then stores it in encoder_, whose presence means that a movie is being
// recorded. add_frame scales a picture and encodes it at once, while add_sound resamples into a
// FIFO that is emptied in frames of the codec's size. Timestamps count pictures and samples rather
// than real time, so the movie's speed does not depend on the game's pacing. stop flushes both
// encoders before it writes the trailer.
MovieSize movie_size(bool resize, int width, int height, unsigned picture_width,
                     unsigned picture_height) {
    // H.264 in 4:2:0 wants even sizes; beyond 4096 few players follow.
    const auto even = [](long value) { return unsigned(std::clamp(value, 16L, 4096L) & ~1L); };
    // The wanted size counts only when both sides are positive. Each side is clamped, then made
    // even by clearing the lowest bit: 641 becomes 640, 10 becomes 16, 5000 becomes 4096.
    if (resize && width > 0 && height > 0)
        return {even(width), even(height)};
    return {even(long(picture_width)), even(long(picture_height))};
}

std::string movie_name(const std::string& game, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return game + "_" + stamp + ".mp4";
}

namespace {
std::string av_error(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// The default case takes libretro's remaining format, 0RGB1555.
AVPixelFormat av_format(retro_pixel_format format) {
    switch (format) {
    case RETRO_PIXEL_FORMAT_XRGB8888:
        return AV_PIX_FMT_BGR0; // little-endian 0x00RRGGBB: blue first in memory
    case RETRO_PIXEL_FORMAT_RGB565:
        return AV_PIX_FMT_RGB565LE;
    default:
        return AV_PIX_FMT_RGB555LE;
    }
}

// Sound is resampled to this rate, and 1/48000 s is the audio time base, so audio timestamps are
// plain sample counts.
constexpr int movie_sample_rate = 48000;
} // namespace

// Owns the FFmpeg objects of one movie. Pointers stay null until start fills them, so a half-built
// Encoder can be destroyed on any early return. `audio` stays null in a movie without sound.
struct Movie::Encoder {
    AVFormatContext* file = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* converter = nullptr;
    AVAudioFifo* fifo = nullptr;
    // The next timestamps, in each codec's time base: pictures for video, samples for audio.
    int64_t video_pts = 0, audio_pts = 0;
    bool header_written = false;
    std::string failure; // the first writing error, reported at the end

    ~Encoder() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        swr_free(&converter);
        if (fifo)
            av_audio_fifo_free(fifo);
        if (file) {
            // avformat_free_context does not close the output, so it is closed first. After stop,
            // pb is already null and is not closed twice.
            if (file->pb)
                avio_closep(&file->pb);
            avformat_free_context(file);
        }
    }

    // Sends `frame` (null: the end) to `codec` and writes what comes out.
    void encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        int result = avcodec_send_frame(codec, frame);
        if (result < 0) {
            // Later errors often follow from the first, so only the first is kept.
            if (failure.empty())
                failure = av_error("encoding", result);
            return;
        }
        // One frame may give no packet, or several, as encoders hold frames back. The loop ends
        // when the codec wants more input or is fully flushed; neither counts as a failure.
        while ((result = avcodec_receive_packet(codec, packet)) >= 0) {
            // The muxer may choose another stream time base when the header is written. With 1/60
            // in the codec and 1/15360 in the stream, timestamp 30 becomes 7680, still half a
            // second.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank for the next
            // receive. A write error is noted, but the codec is still drained.
            result = av_interleaved_write_frame(file, packet);
            if (result < 0 && failure.empty())
                failure = av_error("writing the movie", result);
        }
    }

    // Encodes whole audio frames from the FIFO; at the end, the rest as a shorter one.
    void drain_sound(bool end) {
        // A frame_size of 0 means the codec takes any length; 1024 is then used.
        const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
        // With 2500 samples waiting and a size of 1024, two frames go out and 452 samples wait for
        // more sound. At the end those 452 go out as the last frame.
        while (av_audio_fifo_size(fifo) >= size || (end && av_audio_fifo_size(fifo) > 0)) {
            const int count = std::min(size, av_audio_fifo_size(fifo));
            // The encoder may still hold the buffer of the previous frame, so it must not be
            // overwritten. This call gives `sound` a buffer of its own when it is shared.
            if (av_frame_make_writable(sound) < 0)
                return;
            sound->nb_samples = count;
            av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), count);
            sound->pts = audio_pts;
            audio_pts += count;
            encode(audio, audio_stream, sound);
        }
    }
};

Movie::Movie() = default;

// A movie still running is finished here so that its file can be played; an error has nobody left
// to hear it.
Movie::~Movie() {
    std::string ignored;
    stop(ignored);
}

bool Movie::recording() const {
    return encoder_ != nullptr;
}

const char* Movie::codec_name() const {
    return encoder_ && encoder_->video ? encoder_->video->codec->name : "";
}

// Ends a running movie first and drops its error. Everything is built in the local `e`, so each
// early return frees what exists so far and leaves encoder_ empty.
bool Movie::start(const std::string& path, MovieSize size, double fps, double sample_rate,
                  std::string& error) {
    std::string ignored;
    stop(ignored);
    auto e = std::make_unique<Encoder>();
    // The format is named outright, so the ending of `path` does not choose it. Nothing is opened
    // on disk yet.
    int result = avformat_alloc_output_context2(&e->file, nullptr, "mp4", path.c_str());
    if (result < 0 || e->file == nullptr) {
        error = av_error("no MP4 writer", result);
        return false;
    }
    // H.264 where the build has an encoder for it, else MPEG-4 part 2, which every build has.
    const AVCodec* video = avcodec_find_encoder_by_name("libx264");
    if (video == nullptr)
        video = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (video == nullptr)
        video = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (video == nullptr) {
        error = "no video encoder in this FFmpeg";
        return false;
    }
    // Written as a negation so that NaN also falls back to 60.
    if (!(fps > 1 && fps < 1000))
        fps = 60;
    e->video = avcodec_alloc_context3(video);
    e->video->width = int(size.width);
    e->video->height = int(size.height);
    e->video->pix_fmt = AV_PIX_FMT_YUV420P;
    // The rate becomes a fraction and the time base its inverse, so one picture is one tick: 50
    // fps gives 50/1 and 1/50.
    e->video->framerate = av_d2q(fps, 100000);
    e->video->time_base = av_inv_q(e->video->framerate);
    // A keyframe at least every two seconds, 120 pictures at 60 fps, keeps seeking quick.
    e->video->gop_size = int(std::lround(fps * 2));
    // MP4 keeps the codec's setup data in the file header instead of in the stream. The flag has
    // to be set before the encoder is opened.
    if (e->file->oformat->flags & AVFMT_GLOBALHEADER)
        e->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // These are private options of the encoder. Their results are ignored, so an H.264 encoder
    // without them keeps its own settings.
    if (video->id == AV_CODEC_ID_H264) {
        // Quick enough to keep up with the game on one core's share, sharp for pixel art.
        av_opt_set(e->video->priv_data, "preset", "veryfast", 0);
        av_opt_set(e->video->priv_data, "crf", "18", 0);
    } else {
        e->video->bit_rate = 8'000'000;
    }
    if ((result = avcodec_open2(e->video, video, nullptr)) < 0) {
        error = av_error("the video encoder refused", result);
        return false;
    }
    e->video_stream = avformat_new_stream(e->file, nullptr);
    e->video_stream->time_base = e->video->time_base;
    e->video_stream->avg_frame_rate = e->video->framerate;
    // Copied after avcodec_open2, because opening fills in the setup data the header needs.
    avcodec_parameters_from_context(e->video_stream->codecpar, e->video);

    // A rate outside this range, 0 included, gives a movie without sound instead of an error.
    if (sample_rate >= 8000 && sample_rate <= 192000) {
        const AVCodec* audio = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (audio == nullptr) {
            error = "no AAC encoder in this FFmpeg";
            return false;
        }
        e->audio = avcodec_alloc_context3(audio);
        e->audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        e->audio->sample_rate = movie_sample_rate;
        av_channel_layout_default(&e->audio->ch_layout, 2);
        e->audio->bit_rate = 192'000;
        e->audio->time_base = AVRational{1, movie_sample_rate};
        if (e->file->oformat->flags & AVFMT_GLOBALHEADER)
            e->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((result = avcodec_open2(e->audio, audio, nullptr)) < 0) {
            error = av_error("the sound encoder refused", result);
            return false;
        }
        e->audio_stream = avformat_new_stream(e->file, nullptr);
        e->audio_stream->time_base = e->audio->time_base;
        avcodec_parameters_from_context(e->audio_stream->codecpar, e->audio);
        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        // The core's rate to the movie's: 48 kHz, which every AAC player takes.
        result = swr_alloc_set_opts2(&e->converter, &e->audio->ch_layout, AV_SAMPLE_FMT_FLTP,
                                     movie_sample_rate, &stereo, AV_SAMPLE_FMT_S16,
                                     int(std::lround(sample_rate)), 0, nullptr);
        // A converter that could not be allocated skips swr_init, and `result` holds the code of
        // whichever call failed.
        if (result < 0 || (result = swr_init(e->converter)) < 0) {
            error = av_error("no sound converter", result);
            return false;
        }
        // One second of room to begin with; the FIFO grows when a write needs more.
        e->fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, movie_sample_rate);
        e->sound = av_frame_alloc();
        e->sound->format = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_copy(&e->sound->ch_layout, &e->audio->ch_layout);
        e->sound->sample_rate = movie_sample_rate;
        // Room for a full codec frame. drain_sound lowers nb_samples only for the last, shorter
        // frame.
        e->sound->nb_samples = e->audio->frame_size > 0 ? e->audio->frame_size : 1024;
        if (av_frame_get_buffer(e->sound, 0) < 0) {
            error = "no memory for the sound";
            return false;
        }
    }

    e->picture = av_frame_alloc();
    e->picture->format = AV_PIX_FMT_YUV420P;
    e->picture->width = int(size.width);
    e->picture->height = int(size.height);
    e->packet = av_packet_alloc();
    if (av_frame_get_buffer(e->picture, 0) < 0 || e->packet == nullptr) {
        error = "no memory for the picture";
        return false;
    }
    // Opened only after the encoders and buffers are ready, so the earlier failures create no file
    // and leave an existing one untouched.
    if ((result = avio_open(&e->file->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = av_error(("cannot write " + path).c_str(), result);
        return false;
    }
    if ((result = avformat_write_header(e->file, nullptr)) < 0) {
        error = av_error("cannot start the movie", result);
        std::error_code ignored_code;
        // Closed before the removal, so no buffered bytes are written afterwards; avio_closep also
        // nulls pb for the destructor.
        avio_closep(&e->file->pb);
        std::filesystem::remove(path, ignored_code);
        return false;
    }
    e->header_written = true;
    // From here on recording() is true and the add methods take data.
    encoder_ = std::move(e);
    path_ = path;
    frames_ = 0;
    return true;
}

void Movie::add_frame(const Frame& frame) {
    if (!encoder_ || frame.pixels == nullptr || frame.width == 0 || frame.height == 0)
        return;
    Encoder& e = *encoder_;
    // The scaler is reused while the picture's size and format stay the same and rebuilt when the
    // core changes them; the movie keeps its size throughout. SWS_POINT picks the nearest pixel,
    // which keeps pixel edges hard.
    e.scaler = sws_getCachedContext(e.scaler, int(frame.width), int(frame.height),
                                    av_format(frame.format), e.picture->width, e.picture->height,
                                    AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    // Returning here leaves video_pts alone, so a skipped picture makes no gap in the timestamps.
    if (e.scaler == nullptr || av_frame_make_writable(e.picture) < 0)
        return;
    const uint8_t* planes[1] = {static_cast<const uint8_t*>(frame.pixels)};
    const int pitches[1] = {int(frame.pitch)};
    sws_scale(e.scaler, planes, pitches, 0, int(frame.height), e.picture->data,
              e.picture->linesize);
    e.picture->pts = e.video_pts++;
    e.encode(e.video, e.video_stream, e.picture);
    ++frames_;
}

void Movie::add_sound(const int16_t* stereo, size_t frames) {
    if (!encoder_ || !encoder_->audio || frames == 0)
        return;
    Encoder& e = *encoder_;
    // An upper bound that includes samples the converter still holds: 533 frames at 32000 Hz need
    // room for about 800 at 48000.
    const int room = swr_get_out_samples(e.converter, int(frames));
    uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, 2, room, AV_SAMPLE_FMT_FLTP, 0) < 0)
        return;
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(stereo)};
    // `made` can be less than `room`, as the converter keeps a remainder for the next call. Zero
    // or an error adds nothing to the FIFO.
    const int made = swr_convert(e.converter, converted, room, in, int(frames));
    if (made > 0)
        av_audio_fifo_write(e.fifo, reinterpret_cast<void**>(converted), made);
    // Both channels lie in one block that starts at converted[0], so that block is freed before
    // the array of pointers.
    av_freep(&converted[0]);
    av_freep(&converted);
    e.drain_sound(false);
}

// Without a movie this returns true and leaves `error` as it was. path_ and frames_ keep their
// values after the end.
bool Movie::stop(std::string& error) {
    if (!encoder_)
        return true;
    Encoder& e = *encoder_;
    // The FIFO's rest goes in first, then the null frame that makes the encoder give up what it
    // held back. The encoder takes no sound after that.
    if (e.audio) {
        e.drain_sound(true);
        e.encode(e.audio, e.audio_stream, nullptr);
    }
    e.encode(e.video, e.video_stream, nullptr);
    // Writes the index players need, so it must follow the last packet of both streams.
    const int result = av_write_trailer(e.file);
    if (result < 0 && e.failure.empty())
        e.failure = av_error("cannot end the movie", result);
    // Closing writes out the last buffered bytes, so a full disk may show only here.
    if (avio_closep(&e.file->pb) < 0 && e.failure.empty())
        e.failure = "cannot write the end of the movie";
    // Copied before reset() destroys the Encoder that `e` refers to.
    error = e.failure;
    encoder_.reset();
    return error.empty();
}

} // namespace retro
