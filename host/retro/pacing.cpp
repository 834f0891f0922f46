// SPDX-License-Identifier: MIT
#include "pacing.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <glib-unix.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace retro {

// Paces the emulated frames. Schedule works out when the next frame is due, and FrameClock arms a
// one-shot timer for that moment, which the GLib main loop watches. When it fires, on_ready runs
// the tick, advances the schedule and arms the timer again. Times are nanoseconds of the monotonic
// clock.
double speed_factor(int speed) {
    static const double factors[] = {0.5, 1.0, 2.0, 4.0};
    return speed >= 0 && speed < 4 ? factors[speed] : 1.0;
}

int64_t frame_period_ns(double fps, double speed) {
    if (!(fps > 1.0 && fps < 1000.0))
        fps = 60.0; // a core without a sane rate runs at the usual one
    // 60 fps at double speed gives 1e9 / 120, rounded to 8333333 ns.
    return int64_t(std::llround(1e9 / (fps * speed)));
}

int draw_interval(int frequency) {
    switch (frequency) {
    case 1:
        return 4; // low
    case 2:
        return 2; // middle
    case 3:
        return 1; // high
    default:
        return 0; // automatic
    }
}

void Schedule::start(int64_t now, int64_t period) {
    // At least 1 ns, so that advance() always moves forward.
    period_ = std::max<int64_t>(period, 1);
    due_ = now;
}

void Schedule::set_period(int64_t now, int64_t period) {
    period_ = std::max<int64_t>(period, 1);
    // A shorter period takes effect at once instead of after the old, longer wait; a frame due
    // sooner keeps its time.
    due_ = std::min(due_, now + period_);
}

int64_t Schedule::advance(int64_t now) {
    due_ += period_;
    // Small delays are caught up by frames run back to back; beyond four periods the backlog is
    // dropped. With a period of 10 and a frame due at 100, now = 125 gives 110, already past,
    // while now = 160 gives 170.
    if (now - due_ > 4 * period_)
        due_ = now + period_;
    return due_;
}

int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

FrameClock::FrameClock(std::function<void()> tick) : tick_(std::move(tick)) {
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0)
        source_ = g_unix_fd_add(fd_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(on_ready), this);
}

FrameClock::~FrameClock() {
    // Removed before the descriptor is closed, so the main loop does not poll a closed one or call
    // back into a destroyed object.
    if (source_ != 0)
        g_source_remove(source_);
    if (fd_ >= 0)
        close(fd_);
}

void FrameClock::arm() {
    itimerspec when{};
    // An all-zero time would disarm the timer, so 1 is the least. A time already past fires at
    // once.
    const int64_t due = std::max<int64_t>(schedule_.due(), 1);
    when.it_value.tv_sec = time_t(due / 1'000'000'000);
    when.it_value.tv_nsec = long(due % 1'000'000'000);
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void FrameClock::start(int64_t period) {
    schedule_.start(monotonic_ns(), period);
    arm();
}

void FrameClock::set_period(int64_t period) {
    schedule_.set_period(monotonic_ns(), period);
    arm();
}

int FrameClock::on_ready(int fd, unsigned, void* data) {
    auto* self = static_cast<FrameClock*>(data);
    uint64_t expirations = 0;
    // The read clears the timer's readiness. It fails when the timer was armed anew before this
    // call, and then no frame is due yet.
    if (read(fd, &expirations, sizeof expirations) < 0)
        return G_SOURCE_CONTINUE;
    // The tick runs first, so its own duration counts as lateness in advance(), and a period it
    // sets already applies to the next frame.
    self->tick_();
    self->schedule_.advance(monotonic_ns());
    self->arm();
    return G_SOURCE_CONTINUE;
}

} // namespace retro
