// SPDX-License-Identifier: MIT
#include "openmsx.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace msx {

namespace {
// Runs openMSX as a child process over three pipes and pairs its replies with the commands sent.
// start spawns it and sets GLib watches; output then goes through read_output into stream_, whose
// messages deliver passes to the waiting handlers or the hooks. call drives that same reading path
// itself, so updates and logs can reach their hooks while it waits. However the child's end is
// noticed, pid_ becomes -1 before forget_child closes the pipes and answers the commands still
// waiting.
constexpr size_t error_tail_bytes = 4096;

// Runs in the child between fork and exec, so only async-signal-safe calls belong here. The death
// signal stays set across the exec.
void die_with_parent(gpointer) {
    // openMSX ignores the end of its pipe: without this it would outlive a crashed host.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// The monotonic clock keeps deadlines right when the wall clock is changed.
int64_t now_ms() {
    return g_get_monotonic_time() / 1000;
}
} // namespace

OpenMsx::OpenMsx() : stream_([this](const Message& message) { deliver(message); }) {}

OpenMsx::~OpenMsx() {
    stop(500);
}

bool OpenMsx::start(const std::string& program, const std::vector<std::string>& arguments,
                    OpenMsxHooks hooks, std::string& error) {
    hooks_ = std::move(hooks);
    // These pointers borrow from program and arguments, which need to live only until the spawn
    // call returns.
    std::vector<gchar*> argv{const_cast<gchar*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    argv.push_back(const_cast<gchar*>("-control"));
    argv.push_back(const_cast<gchar*>("stdio"));
    argv.push_back(nullptr);
    gchar** environment = g_get_environ();
    // Its window is reparented into ours, which only X can do.
    environment = g_environ_setenv(environment, "SDL_VIDEODRIVER", "x11", TRUE);
    // Its window never has the keyboard focus, and SDL drops joystick input without it.
    environment = g_environ_setenv(environment, "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", TRUE);
    GError* failure = nullptr;
    GPid child = 0;
    // Without the do-not-reap flag GLib would not leave the exit status for the child watch and
    // waitpid. No search flag is given, so program must be a path, not a bare name to find in
    // PATH.
    const gboolean started = g_spawn_async_with_pipes(
        nullptr, argv.data(), environment, GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD), die_with_parent,
        nullptr, &child, &input_, &output_, &errors_, &failure);
    g_strfreev(environment);
    if (!started) {
        error = std::string("cannot start openMSX: ") + (failure ? failure->message : "?");
        g_clear_error(&failure);
        return false;
    }
    pid_ = child;
    // Both readers loop until EAGAIN; on a blocking pipe they would stall the event loop. input_
    // stays blocking, so send waits for room.
    g_unix_set_fd_nonblocking(output_, TRUE, nullptr);
    g_unix_set_fd_nonblocking(errors_, TRUE, nullptr);
    signal(SIGPIPE, SIG_IGN); // a dead child shows as a failed write, then as its exit
    output_watch_ = g_unix_fd_add(output_, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                  GUnixFDSourceFunc(on_output), this);
    errors_watch_ = g_unix_fd_add(errors_, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                  GUnixFDSourceFunc(on_errors), this);
    exit_watch_ = g_child_watch_add(pid_, GChildWatchFunc(on_exit), this);
    // The opening tag comes once, ahead of the first command. If writing it fails, pid_ is already
    // set, so stop still ends the child.
    const std::string opening = "<openmsx-control>\n";
    if (write(input_, opening.data(), opening.size()) < 0) {
        error = "openMSX did not take its control pipe";
        return false;
    }
    return true;
}

void OpenMsx::send(const std::string& tcl, ReplyHandler handler) {
    if (pid_ <= 0 || input_ < 0) {
        if (handler)
            handler(Result{false, "openMSX is not running"});
        return;
    }
    const std::string element = command_element(tcl);
    // Replies carry no number here and are matched by order alone, so an empty handler takes its
    // place in the queue too.
    waiting_.push_back(std::move(handler));
    // A pipe may take only part of a long command; the loop continues from the first unwritten
    // byte.
    for (size_t done = 0; done < element.size();) {
        const ssize_t count = write(input_, element.data() + done, element.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return; // its end shows in the exit watch
        done += size_t(count);
    }
}

Result OpenMsx::call(const std::string& tcl, int timeout_ms) {
    // Shared with the handler, which stays queued after a timeout: a late reply then writes here
    // and not into a stack frame that is gone.
    auto answer = std::make_shared<std::optional<Result>>();
    send(tcl, [answer](const Result& result) { *answer = result; });
    const int64_t deadline = now_ms() + timeout_ms;
    while (!*answer && output_ >= 0) {
        const int64_t left = deadline - now_ms();
        if (left <= 0)
            break;
        pollfd ready{output_, POLLIN, 0};
        // After an interrupted poll, read_output finds nothing, returns true, and the loop works
        // out the time left afresh.
        if (poll(&ready, 1, int(left)) < 0 && errno != EINTR)
            break;
        if (!read_output())
            break;
    }
    if (*answer)
        return **answer;
    return Result{false, output_ >= 0 ? "openMSX did not answer in time" : "openMSX has ended"};
}

// Reads until the pipe is empty and returns true; false means the output ended or could not be
// parsed.
bool OpenMsx::read_output() {
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(output_, buffer, sizeof buffer);
        if (count > 0) {
            if (!stream_.feed(buffer, size_t(count), stream_error_)) {
                lost("openMSX's control output is unreadable: " + stream_error_);
                return false;
            }
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End of its output: the exit watch says the rest.
        if (output_watch_ != 0)
            g_source_remove(output_watch_);
        output_watch_ = 0;
        close(output_);
        output_ = -1;
        return false;
    }
}

void OpenMsx::deliver(const Message& message) {
    switch (message.kind) {
    case Message::Kind::reply:
        if (!waiting_.empty()) {
            // The handler leaves the queue before it runs, because it may send or call again and
            // so change waiting_.
            ReplyHandler handler = std::move(waiting_.front());
            waiting_.pop_front();
            if (handler)
                handler(Result{message.ok, message.text});
        }
        break;
    case Message::Kind::update:
        if (hooks_.update)
            hooks_.update(message);
        break;
    case Message::Kind::log:
        if (hooks_.log)
            hooks_.log(message.level, message.text);
        break;
    }
}

int OpenMsx::on_output(int, unsigned, void* self) {
    auto* child = static_cast<OpenMsx*>(self);
    if (child->read_output())
        return G_SOURCE_CONTINUE;
    child->output_watch_ = 0;
    return G_SOURCE_REMOVE;
}

bool OpenMsx::drain_errors() {
    char buffer[4096];
    ssize_t count;
    while ((count = read(errors_, buffer, sizeof buffer)) > 0) {
        error_tail_.append(buffer, size_t(count));
        // Keeps the newest bytes: 4000 held plus 300 read makes 4300, so the first 204 go.
        if (error_tail_.size() > error_tail_bytes)
            error_tail_.erase(0, error_tail_.size() - error_tail_bytes);
    }
    // A read of 0 is the end of the pipe and gives false, on which on_errors closes it.
    return count < 0 && (errno == EAGAIN || errno == EINTR);
}

int OpenMsx::on_errors(int, unsigned, void* self) {
    auto* child = static_cast<OpenMsx*>(self);
    if (child->drain_errors())
        return G_SOURCE_CONTINUE;
    close(child->errors_);
    child->errors_ = -1;
    child->errors_watch_ = 0;
    return G_SOURCE_REMOVE;
}

// Must run before forget_child, which closes errors_ and with it any last words still unread.
std::string OpenMsx::how_it_ended(int status) {
    if (errors_ >= 0)
        drain_errors(); // what it said last
    if (WIFEXITED(status))
        return "openMSX ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("openMSX was ended by signal ") + strsignal(WTERMSIG(status));
    return "openMSX ended";
}

void OpenMsx::on_exit(int, int status, void* self) {
    auto* child = static_cast<OpenMsx*>(self);
    // GLib drops this source after the callback, so it is cleared here to keep forget_child from
    // removing it as well.
    child->exit_watch_ = 0;
    const std::string why = child->how_it_ended(status);
    g_spawn_close_pid(child->pid_);
    child->pid_ = -1;
    child->forget_child();
    if (!child->stopping_ && child->hooks_.ended)
        child->hooks_.ended(why);
}

std::string OpenMsx::wait_ended(int ms) {
    if (pid_ <= 0)
        return "openMSX has ended";
    for (const int64_t deadline = now_ms() + ms; now_ms() < deadline; g_usleep(10000)) {
        int status = 0;
        // waitpid gives 0 while the child runs. Once it gives the pid the child is reaped, and
        // forget_child removes the exit watch that would otherwise wait for it again.
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            continue;
        stopping_ = true;
        const std::string why = how_it_ended(status);
        g_spawn_close_pid(pid_);
        pid_ = -1;
        forget_child();
        return why;
    }
    return {};
}

void OpenMsx::lost(const std::string& why) {
    if (pid_ > 0)
        kill(pid_, SIGKILL);
    // The hook comes before the flag is set, since the flag silences it; a second loss is
    // therefore not reported.
    if (!stopping_ && hooks_.ended)
        hooks_.ended(why);
    stopping_ = true; // the exit that follows is no news
}

void OpenMsx::forget_child() {
    for (unsigned* watch : {&output_watch_, &errors_watch_, &exit_watch_}) {
        if (*watch != 0)
            g_source_remove(*watch);
        *watch = 0;
    }
    for (int* fd : {&input_, &output_, &errors_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    // Commands still waiting are answered, so no caller waits for a reply that cannot come.
    auto waiting = std::move(waiting_);
    // A moved-from deque has no promised content, hence the clear. Handlers run from the local
    // copy, and as pid_ is already -1, a command they send is refused at once instead of queued.
    waiting_.clear();
    for (auto& handler : waiting)
        if (handler)
            handler(Result{false, "openMSX has ended"});
}

void OpenMsx::stop(int grace_ms) {
    if (pid_ <= 0)
        return;
    stopping_ = true;
    // From here stop reaps the child itself, so the watch must not compete for the exit status.
    if (exit_watch_ != 0)
        g_source_remove(exit_watch_);
    exit_watch_ = 0;
    send("exit");
    int status = 0;
    bool gone = false;
    // Checks about every 10 ms; a grace of 0 skips the loop and kills at once.
    for (const int64_t deadline = now_ms() + grace_ms; now_ms() < deadline;) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            gone = true;
            break;
        }
        g_usleep(10000);
    }
    if (!gone) {
        kill(pid_, SIGKILL);
        // This wait may block because SIGKILL cannot be caught or ignored; it also keeps the child
        // from staying a zombie.
        waitpid(pid_, &status, 0);
    }
    g_spawn_close_pid(pid_);
    pid_ = -1;
    forget_child();
}

std::string OpenMsx::last_errors() const {
    return error_tail_;
}

} // namespace msx
