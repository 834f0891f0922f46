// SPDX-License-Identifier: MIT
// openmsx.h - openMSX as our child process, driven over its control pipe (-control stdio).
#pragma once

#include "control_stream.h"

#include <deque>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace msx {

struct Result {
    bool ok = false;
    std::string text; // the reply, or openMSX's reason for refusing the command
};

struct OpenMsxHooks {
    std::function<void(const Message&)> update;
    std::function<void(const std::string& level, const std::string& text)> log;
    // The child ended (or its pipe broke) on its own; `why` says how.
    std::function<void(const std::string& why)> ended;
};

class OpenMsx {
public:
    using ReplyHandler = std::function<void(const Result&)>;

    OpenMsx();
    ~OpenMsx();
    OpenMsx(const OpenMsx&) = delete;
    OpenMsx& operator=(const OpenMsx&) = delete;

    // Starts `program` with `arguments` and -control stdio. The child dies with us
    // (PR_SET_PDEATHSIG), draws through X (SDL_VIDEODRIVER=x11) and reads joysticks without the
    // focus (SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1).
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               OpenMsxHooks hooks, std::string& error);
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Sends a command; `handler`, when given, gets its reply from the event loop.
    void send(const std::string& tcl, ReplyHandler handler = {});
    // Sends a command and waits for its reply (a few milliseconds while openMSX runs).
    Result call(const std::string& tcl, int timeout_ms = 5000);

    // After openMSX stopped answering: waits up to `ms` for its end and says how it ended
    // (empty while it still runs). The `ended` hook is not called for it.
    std::string wait_ended(int ms);

    // Asks openMSX to exit, then kills it if it has not within `grace_ms`.
    void stop(int grace_ms = 2000);

    // The last lines openMSX wrote to its error output, to explain an early end.
    std::string last_errors() const;

private:
    static int on_output(int fd, unsigned condition, void* self);
    static int on_errors(int fd, unsigned condition, void* self);
    static void on_exit(int pid, int status, void* self);
    bool read_output();
    bool drain_errors(); // false at its end
    void deliver(const Message& message);
    void lost(const std::string& why);
    void forget_child();
    std::string how_it_ended(int status);

    OpenMsxHooks hooks_;
    ControlStream stream_;
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1, errors_ = -1;
    unsigned output_watch_ = 0, errors_watch_ = 0, exit_watch_ = 0;
    std::deque<ReplyHandler> waiting_;
    bool stopping_ = false;
    std::string error_tail_;
    std::string stream_error_;
};

} // namespace msx
