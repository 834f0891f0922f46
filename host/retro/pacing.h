// SPDX-License-Identifier: MIT
// pacing.h - frames at the core's rate times the game speed, on an absolute monotonic schedule.
#pragma once

#include <cstdint>
#include <functional>

namespace retro {

// Game speeds in the menu's order: x0.5, x1, x2, x4.
double speed_factor(int speed);
int64_t frame_period_ns(double fps, double speed);

// Refresh frequency: how many frames pass between drawn ones (auto: 0, decided by the load).
int draw_interval(int frequency);

// The schedule itself, without a clock: each step says when the next frame is due.
class Schedule {
public:
    void start(int64_t now, int64_t period);
    void set_period(int64_t now, int64_t period);
    // A frame ran at `now`; returns when the next one is due. A schedule more than a few
    // frames behind (a stall, a modal box) starts again from now rather than racing to catch up.
    int64_t advance(int64_t now);
    // The frame that just ran started this late; half a period or more counts as overloaded.
    bool late(int64_t now) const { return now - due_ >= period_ / 2; }
    int64_t due() const { return due_; }
    int64_t period() const { return period_; }

private:
    int64_t due_ = 0, period_ = 16'666'667;
};

int64_t monotonic_ns();

// Calls `tick` on the GUI thread's GLib loop each time the schedule is due (a timerfd with an
// absolute deadline: no millisecond rounding of GLib timeouts).
class FrameClock {
public:
    explicit FrameClock(std::function<void()> tick);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    bool ok() const { return fd_ >= 0; }
    void start(int64_t period);
    void set_period(int64_t period);
    const Schedule& schedule() const { return schedule_; }

private:
    static int on_ready(int fd, unsigned condition, void* self);
    void arm();

    std::function<void()> tick_;
    Schedule schedule_;
    int fd_ = -1;
    unsigned source_ = 0;
};

} // namespace retro
