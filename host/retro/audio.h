// SPDX-License-Identifier: MIT
// audio.h - the core's sound, resampled to the device at every game speed, through an SDL
// audio queue held near a short target by small changes of the resampling ratio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace retro {

// How far the ratio may move to keep the queue at its target: half a percent, below what a
// player hears as a change of pitch, and far more than any two clocks drift apart.
constexpr double max_rate_correction = 0.005;

// Output frames per input frame: the core's `core_rate` sound played `speed` times as fast on
// a device at `device_rate`, nudged up while fewer than `target` frames wait and down while
// more do.
double resample_ratio(double core_rate, double device_rate, double speed, size_t queued,
                      size_t target);

// Interleaved stereo 16-bit sound from one rate to another, the ratio free to change between
// calls (libsamplerate: it glides from one ratio to the next within a call).
class Resampler {
public:
    Resampler();
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    bool ok() const { return state_ != nullptr; }
    // Appends the converted frames to `out`.
    void process(const int16_t* stereo, size_t frames, double ratio, std::vector<int16_t>& out);
    void reset();

private:
    SRC_STATE* state_ = nullptr;
    std::vector<float> in_, out_;
};

// What goes into the device's queue for each batch of the core's sound: the resampled
// frames, or nothing while the queue is far beyond its target (after a stall or a burst).
// The device's own clock is measured against the host's (frames it took per second, silence
// included, over the last seconds), so a device that runs fast or slow, as the timer-driven
// ones do by several percent and by more under load, is followed without the queue drifting.
class SoundPipe {
public:
    SoundPipe(double core_rate, double device_rate, size_t target_frames);
    void set_speed(double speed) { speed_ = speed; }
    double speed() const { return speed_; }
    size_t target() const { return target_; }
    // The device's last request: it had taken `taken` frames in all (silence included) by
    // `at`, in seconds on the host's clock.
    struct DeviceTime {
        uint64_t taken = 0;
        double at = 0;
    };
    // Frames of the core's sound in; `queued` frames wait at the device. Returns the
    // interleaved frames to queue (empty when dropped).
    const std::vector<int16_t>& convert(const int16_t* stereo, size_t frames, size_t queued,
                                        DeviceTime device);
    uint64_t dropped_frames() const { return dropped_; }
    // The device's frames per second of the host's clock, as measured so far.
    double device_clock() const { return clock_; }
    // The sound stops (pause, a stall): the measurement starts again with the next batch.
    void restart();
    bool ok() const { return resampler_.ok(); }

private:
    void follow_device(DeviceTime device);

    double core_rate_, device_rate_, speed_ = 1.0;
    size_t target_;
    Resampler resampler_;
    std::vector<int16_t> out_;
    uint64_t dropped_ = 0;
    double clock_;                   // measured frames per second
    std::deque<DeviceTime> history_; // a request a second over the last seconds
};

// The device end: SDL asks for sound on its own thread and takes it from a queue of ours, so
// the frames it takes are counted even while the queue runs dry.
class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default device at the core's rate; false with a reason (the game runs silent).
    bool open(double rate, double fps, std::string& error);
    void close();
    void push(const int16_t* stereo, size_t frames);
    // Game speed: x2 plays the core's sound twice as fast (a fast-forward sound), x0.5 half.
    void set_speed(double speed);
    // Silent while paused or muted: the queue is emptied, nothing new is queued.
    void set_silent(bool silent);
    bool is_open() const { return device_ != 0; }
    int rate() const { return rate_; }
    // Frames waiting in the queue, and frames dropped since opening.
    size_t queued_frames() const;
    uint64_t dropped_frames() const;

private:
    static void fill(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    int rate_ = 0;
    bool silent_ = false;
    double speed_ = 1.0;
    std::unique_ptr<SoundPipe> pipe_; // once open
    mutable std::mutex mutex_;        // the queue, shared with SDL's audio thread
    std::deque<int16_t> queue_;
    SoundPipe::DeviceTime device_time_; // the last request, under the mutex
};

} // namespace retro
