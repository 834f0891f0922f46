// SPDX-License-Identifier: MIT
// audio.h - the core's sound through an SDL audio queue kept a few frames short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace retro {

// How many bytes of sound may wait in the queue: `frames` video frames' worth at `rate`.
size_t queue_limit_bytes(double rate, double fps, unsigned frames);

class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default device at the core's rate; false with a reason (the game runs silent).
    bool open(double rate, double fps, std::string& error);
    void push(const int16_t* stereo, size_t frames);
    // Silent while paused or muted: the queue is emptied, nothing new is queued.
    void set_silent(bool silent);
    bool is_open() const { return device_ != 0; }
    int rate() const { return rate_; }

private:
    uint32_t device_ = 0;
    int rate_ = 0;
    size_t limit_ = 0;
    bool silent_ = false;
};

} // namespace retro
