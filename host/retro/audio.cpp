// SPDX-License-Identifier: MIT
#include "audio.h"

#include "pacing.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <samplerate.h>

namespace retro {

// Carries a core's sound to an SDL device that runs on its own clock. Audio::push passes each
// batch to SoundPipe::convert, which measures the device's real rate, derives a ratio from it and
// from the queue's length, and lets Resampler convert the batch. The result joins queue_, which
// fill drains on SDL's audio thread. mutex_ guards queue_ and device_time_, which both sides
// touch; fill never uses the pipe.
double resample_ratio(double core_rate, double device_rate, double speed, size_t queued,
                      size_t target) {
    // Written as negated comparisons so that NaN is caught too.
    if (!(core_rate > 0) || !(device_rate > 0) || !(speed > 0))
        return 1.0;
    const double fill = target > 0 ? double(queued) / double(target) : 1.0;
    // A short queue raises the ratio, so more frames come out; a long one lowers it. With 1200
    // frames queued of a target of 2400 the factor is 1 + 0.5 * max_rate_correction; from twice
    // the target on it stays at its lowest.
    const double correction = std::clamp(1.0 - fill, -1.0, 1.0) * max_rate_correction;
    return device_rate / (core_rate * speed) * (1.0 + correction);
}

/* ---- resampling ------------------------------------------------------------------------- */

Resampler::Resampler() {
    int error = 0;
    // The fastest band-limited converter: clean at every ratio for a fraction of a frame's time.
    state_ = src_new(SRC_SINC_FASTEST, 2, &error);
}

Resampler::~Resampler() {
    if (state_)
        src_delete(state_);
}

void Resampler::reset() {
    if (state_)
        src_reset(state_);
}

void Resampler::process(const int16_t* stereo, size_t frames, double ratio,
                        std::vector<int16_t>& out) {
    if (state_ == nullptr || frames == 0)
        return;
    // Within the range libsamplerate accepts, and it bounds the output buffer.
    ratio = std::clamp(ratio, 1.0 / 64, 64.0);
    in_.resize(frames * 2);
    src_short_to_float_array(stereo, in_.data(), int(frames * 2));
    // Room for all the output this input makes, plus what the filter still held.
    const size_t room = size_t(std::ceil(double(frames) * ratio)) + 64;
    out_.resize(room * 2);
    // end_of_input stays 0: the filter keeps its tail for the next batch, so batches join without
    // a seam.
    SRC_DATA data{};
    data.data_in = in_.data();
    data.input_frames = long(frames);
    data.src_ratio = ratio;
    while (data.input_frames > 0) {
        data.data_out = out_.data();
        data.output_frames = long(room);
        if (src_process(state_, &data) != 0)
            return;
        const size_t made = size_t(data.output_frames_gen) * 2;
        const size_t start = out.size();
        out.resize(start + made);
        src_float_to_short_array(out_.data(), out.data() + start, int(made));
        // No progress at all: leave instead of looping forever.
        if (data.input_frames_used == 0 && data.output_frames_gen == 0)
            return;
        data.data_in += data.input_frames_used * 2;
        data.input_frames -= data.input_frames_used;
    }
}

namespace {
// Timer-driven drivers run late by several percent; a measurement beyond this is a stall.
constexpr double max_clock_error = 0.15;
// The clock is measured over this many seconds: long enough that the jitter of the device's
// requests is a few hundredths of a percent, short enough to follow a change of load.
constexpr double clock_window = 4.0, min_clock_window = 2.0;
} // namespace

SoundPipe::SoundPipe(double core_rate, double device_rate, size_t target_frames)
    : core_rate_(core_rate), device_rate_(device_rate), target_(std::max<size_t>(target_frames, 1)),
      clock_(device_rate) {}

void SoundPipe::restart() {
    resampler_.reset();
    // clock_ is kept, so the last measured rate serves until a new measurement is long enough.
    history_.clear();
}

void SoundPipe::follow_device(DeviceTime device) {
    if (device.at <= 0)
        return; // no request yet
    // Counters that run backwards mean the device time was started afresh; old samples no longer
    // compare.
    if (!history_.empty() &&
        (device.taken < history_.back().taken || device.at < history_.back().at))
        history_.clear();
    if (history_.empty() || device.at - history_.back().at >= 1.0)
        history_.push_back(device);
    // Drops the oldest sample only while the next one still spans the window: with samples at 0 to
    // 5 s, the one at 0 goes and 4 s remain.
    while (history_.size() > 2 && device.at - history_[1].at >= clock_window)
        history_.pop_front();
    const DeviceTime& first = history_.front();
    const double span = device.at - first.at;
    if (span < min_clock_window)
        return;
    const double measured = double(device.taken - first.taken) / span;
    // For a nominal 48000 Hz, about 40800 to 55200 is believed; otherwise the previous clock_
    // stands.
    if (std::abs(measured / device_rate_ - 1) <= max_clock_error)
        clock_ = measured;
}

const std::vector<int16_t>& SoundPipe::convert(const int16_t* stereo, size_t frames, size_t queued,
                                               DeviceTime device) {
    out_.clear();
    // Comes before the drop below, so the clock is followed even when a batch is discarded.
    follow_device(device);
    // Far beyond the target the queue only adds delay: this batch goes.
    if (queued > 4 * target_) {
        // Counted in the core's frames, before resampling.
        dropped_ += frames;
        return out_;
    }
    resampler_.process(stereo, frames, resample_ratio(core_rate_, clock_, speed_, queued, target_),
                       out_);
    return out_;
}

/* ---- the device ------------------------------------------------------------------------- */

Audio::~Audio() {
    close();
}

void Audio::close() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_); // waits for the audio thread
    device_ = 0;
    pipe_.reset();
    // Needs no lock: with the device closed, fill can no longer run.
    queue_.clear();
    device_time_ = {};
}

void Audio::fill(void* data, uint8_t* stream, int bytes) {
    auto* self = static_cast<Audio*>(data);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = size_t(bytes) / sizeof(int16_t);
    // Taken before the lock, so that waiting for push does not distort the measured clock.
    const double now = double(monotonic_ns()) / 1e9;
    std::lock_guard lock(self->mutex_);
    const size_t given = std::min(wanted, self->queue_.size());
    std::copy_n(self->queue_.begin(), given, out);
    self->queue_.erase(self->queue_.begin(), self->queue_.begin() + long(given));
    std::fill(out + given, out + wanted, int16_t(0)); // ran dry: silence
    // Counts what the device asked for, silence included, since this measures its clock and not
    // our supply. Two samples make one frame.
    self->device_time_.taken += wanted / 2;
    self->device_time_.at = now;
}

bool Audio::open(double rate, double fps, std::string& error) {
    close();
    if (!(rate >= 8000 && rate <= 192000)) {
        error = "the core names no usable sample rate";
        return false;
    }
    // fps only sets the queue's target, so an odd value is replaced rather than refused.
    if (!(fps > 1 && fps < 1000))
        fps = 60;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no SDL audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{}, got{};
    wanted.freq = int(std::lround(rate));
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // 20 ms a period: whole milliseconds, which the timer-driven drivers (dummy, disk) keep.
    wanted.samples = Uint16(std::max(256L, std::lround(rate / 50)));
    wanted.callback = fill;
    wanted.userdata = this;
    // Only the frequency may differ from the request; SDL converts the rest, so fill can rely on
    // 16-bit stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    // The target follows the device's rate: 48000 Hz at 60 fps makes 2400 frames.
    rate_ = got.freq;
    // Three frames of sound waiting: short latency, and room for a late frame.
    pipe_ = std::make_unique<SoundPipe>(rate, double(rate_), size_t(std::lround(rate_ * 3 / fps)));
    if (!pipe_->ok()) {
        error = "no resampler";
        close();
        return false;
    }
    // speed_ outlives close, so a speed set earlier reaches the new pipe.
    pipe_->set_speed(speed_);
    // SDL opens devices paused; requests start only here, once the pipe stands.
    SDL_PauseAudioDevice(device_, silent_ ? 1 : 0);
    return true;
}

size_t Audio::queued_frames() const {
    std::lock_guard lock(mutex_);
    return queue_.size() / 2;
}

uint64_t Audio::dropped_frames() const {
    return pipe_ ? pipe_->dropped_frames() : 0;
}

void Audio::push(const int16_t* stereo, size_t frames) {
    if (device_ == 0 || silent_ || frames == 0)
        return;
    size_t queued;
    SoundPipe::DeviceTime device;
    {
        // Held just to copy both values: resampling runs unlocked, so the audio thread need not
        // wait for it.
        std::lock_guard lock(mutex_);
        queued = queue_.size() / 2;
        device = device_time_;
    }
    const auto& out = pipe_->convert(stereo, frames, queued, device);
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.end(), out.begin(), out.end());
}

void Audio::set_speed(double speed) {
    speed_ = speed;
    if (pipe_)
        pipe_->set_speed(speed);
}

void Audio::set_silent(bool silent) {
    silent_ = silent;
    if (device_ == 0)
        return;
    SDL_PauseAudioDevice(device_, silent ? 1 : 0);
    if (silent) {
        std::lock_guard lock(mutex_);
        queue_.clear();
        // A zero time makes follow_device wait for the first request after the pause, which keeps
        // the silent gap out of the measurement.
        device_time_ = {};
        pipe_->restart();
    }
}

} // namespace retro
