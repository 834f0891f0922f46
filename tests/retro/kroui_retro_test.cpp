// SPDX-License-Identifier: MIT
// kroui-retro end to end: the nestopia core runs a test program written here, under a real X
// server; the test plays it with XTest keys and clicks and reads the screen and the host's log.
//
// The tests run in their order against one host process and build on each other, as a player's
// session does: the assignment made in the dialog is used by the save and load that follow.
#include "toggle_program.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Opening without append cuts an existing file to nothing first, so the tests can use this to
// replace a slot or settings file. The stream is a temporary: it is flushed and closed at the end
// of the statement, before a host started next reads the file.
void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ---- The host process and its log ------------------------------------------------------------

class Host {
public:
    // Runs args[0] as a child with the "NAME=value" settings added to the inherited environment.
    // The child's stdout and stderr share one pipe, which a thread turns into lines, so messages
    // from both stand in one log. execv searches no PATH, so args[0] has to be a path to the
    // program.
    Host(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipe_fds[1], 1);
            dup2(pipe_fds[1], 2);
            // Once 1 and 2 refer to the pipe, the child needs neither original descriptor. The log
            // ends only when the last copy of the write end is closed, which is when the child and
            // whatever inherited its output are gone.
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            // putenv keeps the pointer it is given instead of copying the text, so each setting
            // gets a strdup of its own. Nothing frees it: execv replaces the whole memory image.
            for (const auto& setting : environment)
                putenv(strdup(setting.c_str()));
            std::vector<char*> argv;
            for (const auto& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv failed. _exit leaves out the exit handlers and stdio buffers
            // inherited from the test process, which would otherwise run or print twice. wait_exit
            // then reports 127, the status shells use for a command not found.
            _exit(127);
        }
        // The parent has to give up its copy of the write end: while it is open, read never
        // reports the end of the pipe, and the join in the destructor would wait for ever.
        close(pipe_fds[1]);
        // The descriptor is captured by value because pipe_fds is gone once the constructor
        // returns, while the thread reads on. From here the thread owns it, and read_lines closes
        // it.
        reader_ = std::thread([this, fd = pipe_fds[0]] { read_lines(fd); });
    }

    ~Host() {
        // A child that wait_exit has already reaped must not be signalled again, since the system
        // may have given its pid to another process. One still running, for instance after a
        // failed assertion, is killed outright and reaped here.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        // Comes after the kill, because the thread ends only at the end of the pipe. Destroying a
        // std::thread that is still joinable would terminate the test program.
        if (reader_.joinable())
            reader_.join();
    }

    // The index the next log line will get. Take it before the key press or click whose answer is
    // awaited: wait_for then passes over older lines with the same text, yet cannot miss an answer
    // that arrives at once.
    size_t mark() {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }

    // The first line from `from` on that holds `text`, waiting up to `timeout`.
    std::optional<std::string> wait_for(const std::string& text, size_t from = 0,
                                        std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        const auto deadline = Clock::now() + timeout;
        // The index survives the wake-ups, so each line is searched once however often the reader
        // signals. The lock is held while searching and let go only inside wait_until, which is
        // when the reader can add lines.
        for (size_t i = from;;) {
            for (; i < lines_.size(); ++i)
                if (lines_[i].find(text) != std::string::npos)
                    return lines_[i];
            // Once closed_ is set no more lines can come, so the search ends without waiting for
            // the deadline. After a timeout the lines are searched once more, since the reader may
            // have added some between the deadline and the moment this thread got the lock back.
            if (closed_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
                for (; i < lines_.size(); ++i)
                    if (lines_[i].find(text) != std::string::npos)
                        return lines_[i];
                return std::nullopt;
            }
        }
    }

    std::vector<std::string> lines_since(size_t from) {
        std::lock_guard lock(mutex_);
        // The mark is clamped to the size, so one past the end gives an empty list. The result is
        // a copy, which callers can walk without the lock while the reader goes on adding lines.
        return {lines_.begin() + long(std::min(from, lines_.size())), lines_.end()};
    }

    std::string log() {
        std::string all;
        for (const auto& line : lines_since(0))
            all += "  " + line + "\n";
        return all;
    }

    // The exit status, or -1 when the process is still running after `timeout`.
    int wait_exit(std::chrono::milliseconds timeout) {
        // Polls every 20 ms, since waitpid has no timeout of its own. Death by a signal is told
        // apart from an exit: SIGKILL, number 9, gives 128 + 9 = 137. The status can be had only
        // once: a second call finds no child to reap and returns -1 after its timeout.
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // From here on neither terminate nor the destructor sends a signal to this pid.
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    // Only sends the request. The caller follows it with wait_exit to see whether the host ended
    // by itself and with which status.
    void terminate() {
        if (pid_ > 0 && !exited_)
            kill(pid_, SIGTERM);
    }

private:
    void read_lines(int fd) {
        // Holds the piece of a line left over between reads, as a read may stop anywhere, even
        // inside a UTF-8 character. "ab\ncd" followed by "e\n" gives the lines "ab" and "cde".
        // Text without a newline is not published.
        std::string pending;
        char buffer[4096];
        for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, size_t(count));
            // Taken only after read has returned, so a silent host never keeps the tests from the
            // log.
            std::lock_guard lock(mutex_);
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            changed_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        // Set under the lock and announced, so that a wait_for in progress gives up at once when
        // the host has died instead of sitting out its timeout.
        closed_ = true;
        changed_.notify_all();
    }

    pid_t pid_ = -1;
    // Used by the test's own thread only, in wait_exit, terminate and the destructor, so it needs
    // no lock, unlike lines_ and closed_.
    bool exited_ = false;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_. Lines are only ever added at the end, which is what keeps an index from
    // mark valid for the life of this host.
    std::vector<std::string> lines_;
    bool closed_ = false;
};

// ---- The player at the X server ---------------------------------------------------------------

// X key codes on the jp106 keymap the suite sets.
enum Key : unsigned {
    key_escape = 9,
    key_e = 26,
    key_r = 27,
    key_p = 33,
    // The key to the right of P, which types "@" on the jp106 map; on a US map the same code gives
    // "[".
    key_at = 34,
    key_enter = 36,
    key_ctrl = 37,
    key_s = 39,
    key_alt = 64,
    key_space = 65,
    key_f11 = 95,
    key_f12 = 96,
    key_up = 111,
    key_right = 114,
    key_down = 116,
    key_tab = 23,
    key_1 = 10,
    key_backspace = 22,
    key_shift = 50,
    key_k = 45,
    key_o = 32,
    key_u = 30,
    key_i = 31,
};

// The order is that of the table in name(), which uses the value as an index. A new colour goes
// into both at the same place.
enum class Colour { white, blue, red, other };

const char* name(Colour colour) {
    static const char* const names[] = {"white", "blue", "red", "other"};
    return names[int(colour)];
}

struct Image {
    // Pixels stand row by row, so the one at (x, y) has the index y * width + x. The defaulted
    // comparison takes in the size and every pixel. An empty image means that the grab failed, and
    // two such images are equal, so check for pixels before comparing.
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const Image&) const = default;
};

class Player {
public:
    // A null name makes Xlib take the server from DISPLAY. Without a server the pointer is null,
    // and the other methods pass it on unchecked, so a test asserts ok() before it uses the
    // player.
    Player() : display_(XOpenDisplay(nullptr)) {}
    ~Player() {
        if (display_)
            XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    void key(unsigned code) { press({code}); }

    // Returns as soon as the server has taken the event, with no wait of its own: the caller
    // decides how long the key stays down. A true followed at once by a false is the shortest tap
    // there is.
    void hold(unsigned code, bool down) {
        XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
        XSync(display_, False);
    }

    // Holds the keys down in order, then lets them go in reverse.
    void press(std::initializer_list<unsigned> codes) {
        // XSync makes the server handle each event before the next is sent, and the pause gives
        // the host time to see a modifier before the key it modifies. Alt+S takes 2 x 40 ms down,
        // 2 x 40 ms up and 60 ms more, 220 ms in all.
        for (unsigned code : codes) {
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
            XSync(display_, False);
            std::this_thread::sleep_for(40ms);
        }
        for (auto code = std::rbegin(codes); code != std::rend(codes); ++code) {
            XTestFakeKeyEvent(display_, *code, False, CurrentTime);
            XSync(display_, False);
            std::this_thread::sleep_for(40ms);
        }
        std::this_thread::sleep_for(60ms);
    }

    // Opens a top-level menu by keyboard: Alt, `rights` items to the right, Down.
    void open_menu(int rights) {
        // The menus count from 0 at the left, so 0 needs no step to the right. The waits let the
        // menu bar take the keyboard and the menu appear; a key sent too early would go to the
        // game instead.
        key(key_alt);
        std::this_thread::sleep_for(150ms);
        for (int i = 0; i < rights; ++i)
            key(key_right);
        key(key_down);
        std::this_thread::sleep_for(250ms);
    }

    // The pointer moved by (dx, dy), as a mouse moves it.
    void nudge(int dx, int dy) {
        XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(40ms);
    }

    void button(bool down) {
        XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(60ms);
    }

    void click(int x, int y) {
        // The pointer is moved first and left there for 80 ms, so that the widget beneath has seen
        // it enter before the button goes down. x and y are root coordinates, as to_root gives
        // them.
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(80ms);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(60ms);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(150ms);
    }

    // A point of `window` in root coordinates.
    std::pair<int, int> to_root(unsigned long window, int x, int y) {
        // The server does the conversion, because a window manager may put the window inside a
        // frame, and the window's own position then counts from that frame. `child` is not used,
        // but the call needs somewhere to write it.
        int root_x = 0, root_y = 0;
        Window child = None;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x, &root_y,
                              &child);
        return {root_x, root_y};
    }

    Image grab(int x, int y, int width, int height) {
        Image image{width, height, {}};
        // Reads the root window, so the image holds what is really on the screen, including menus
        // and dialogs lying over the game. The rectangle has to lie wholly on the screen:
        // otherwise the server answers with an error, which Xlib's default handler ends the
        // process on.
        XImage* shot = XGetImage(display_, DefaultRootWindow(display_), x, y, unsigned(width),
                                 unsigned(height), AllPlanes, ZPixmap);
        if (shot == nullptr)
            return {};
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                image.pixels.push_back(XGetPixel(shot, column, row));
        XDestroyImage(shot);
        return image;
    }

    // The pixel as 8-bit red, green, blue.
    std::array<int, 3> rgb_at(int x, int y) {
        const Image one = grab(x, y, 1, 1);
        if (one.pixels.empty())
            return {-1, -1, -1};
        const unsigned long p = one.pixels[0];
        // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, the layout of a
        // 24-bit screen: 0x00FF00 gives {0, 255, 0}. A failed grab gives -1 three times, which no
        // real pixel has.
        return {int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p) & 0xFF};
    }

    Colour colour_at(int x, int y) {
        const Image one = grab(x, y, 1, 1);
        if (one.pixels.empty())
            return Colour::other;
        const unsigned long p = one.pixels[0];
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        // The ranges are wide because an emulator's palette need not give pure colours, and they
        // do not overlap. (60, 60, 200) is blue and (180, 40, 40) is red, while (140, 60, 160) has
        // too much red for blue and too much blue for red, so it is `other`.
        if (r > 200 && g > 200 && b > 200)
            return Colour::white;
        if (b > 150 && r < 130 && g < 130)
            return Colour::blue;
        if (r > 130 && g < 100 && b < 100)
            return Colour::red;
        return Colour::other;
    }

    // The client window whose title is `title`, among the window manager's clients.
    unsigned long find_window(const std::string& title) {
        // The window manager keeps this list on the root window. Without one that does, there is
        // no list, and the result is 0, the same as for a title not found.
        const Atom clients = XInternAtom(display_, "_NET_CLIENT_LIST", False);
        const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* list = nullptr;
        unsigned long found = 0;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), clients, 0, 1024, False,
                               XA_WINDOW, &type, &format, &count, &after, &list) != Success ||
            list == nullptr)
            return 0;
        for (unsigned long i = 0; i < count && found == 0; ++i) {
            // Xlib hands out 32-bit properties as an array of longs, whatever the size of a long,
            // and Window is an unsigned long, so the cast holds on 64-bit systems too.
            const Window window = reinterpret_cast<Window*>(list)[i];
            unsigned char* value = nullptr;
            unsigned long length = 0;
            if (XGetWindowProperty(display_, window, name, 0, 256, False, utf8, &type, &format,
                                   &length, &after, &value) == Success &&
                value != nullptr) {
                // Xlib puts a zero byte after the property's data, so it can be read as a C
                // string. The whole title has to match; the request reads at most 256 x 4 = 1024
                // bytes of it.
                if (title == reinterpret_cast<const char*>(value))
                    found = window;
                XFree(value);
            }
        }
        XFree(list);
        return found;
    }

    // The window's place on the screen: x, y, width, height.
    std::array<int, 4> box_of(unsigned long window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        // The x and y among the attributes count from the parent, which may be the window
        // manager's frame, so the corner is translated to the screen instead.
        const auto [x, y] = to_root(window, 0, 0);
        return {x, y, attributes.width, attributes.height};
    }

    int width_of(unsigned long window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return attributes.width;
    }

    // The topmost mapped override-redirect window: an open menu.
    std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> popup() {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return std::nullopt;
        std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> found;
        // XQueryTree lists the children from the bottom of the stack to the top, so going
        // backwards meets the topmost first. Windows of 20 pixels or less either way are passed
        // over as no menu. The children belong to the root, so their x and y already are screen
        // coordinates.
        for (unsigned i = count; i-- > 0 && !found;) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable && attributes.override_redirect &&
                attributes.width > 20 && attributes.height > 20)
                found = {{attributes.x, attributes.y}, {attributes.width, attributes.height}};
        }
        if (children)
            XFree(children);
        return found;
    }

private:
    Display* display_;
};

struct View {
    // The rectangle counts from the window's own corner, and right and bottom are exclusive: the
    // width is right - left. It has to go through to_root before it can be clicked or read.
    unsigned long window = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::optional<View> parse_view(const std::string& line) {
    View view;
    // All five values have to be read, or the line is taken for another message. That lets callers
    // run the whole log through here and keep whichever lines parse.
    if (std::sscanf(line.c_str(), "kroui-retro: game view (%d, %d)-(%d, %d) in window 0x%lx",
                    &view.left, &view.top, &view.right, &view.bottom, &view.window) != 5)
        return std::nullopt;
    return view;
}

// The host's last game view once the window manager has placed the window: hosts log each.
std::optional<View> settled_view(Host& host) {
    const auto line = host.wait_for("kroui-retro: game view (", 0, 20s);
    // The first view line may come before the window manager has placed the window. After a
    // second's rest the whole log is read again, and the last line that parses wins.
    std::this_thread::sleep_for(1s);
    std::optional<View> view = line ? parse_view(*line) : std::nullopt;
    for (const auto& later : host.lines_since(0))
        if (const auto parsed = parse_view(later))
            view = parsed;
    return view;
}

struct FrameCount {
    // `at` is in seconds: frame_rate divides by its difference, and the tests expect 60 from the
    // result.
    unsigned long long frames = 0;
    double at = 0;
};

std::optional<FrameCount> parse_frames(const std::string& line) {
    FrameCount count;
    if (std::sscanf(line.c_str(), "kroui-retro: frames %llu at %lf", &count.frames, &count.at) != 2)
        return std::nullopt;
    return count;
}

// ---- The session ------------------------------------------------------------------------------

class RetroSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The pid in the name keeps test processes running side by side apart. Whatever an earlier
        // process with the same pid left is removed first, as old slots or settings would change
        // what the first test sees.
        folder = fs::temp_directory_path() / ("kroui-retro-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        game = folder / "toggle.nes";
        write_file(game, toggle_program());
        player = new Player;
        start();
    }

    static void TearDownTestSuite() {
        // The host goes first: its destructor ends the process, so nothing is writing into the
        // folder when it is removed.
        delete host;
        host = nullptr;
        delete player;
        player = nullptr;
        fs::remove_all(folder);
    }

    static void start() {
        // Kills the old host if it still runs and drops its log, so marks taken before this call
        // mean nothing to the new one. The data and home folders stay as they are: that is how
        // slots and settings pass from one run to the next.
        delete host;
        // SDL's dummy driver makes sound output work without a sound card, and xcb makes Qt open
        // its windows on the X server, where XTest and the grabs can reach them. Home and data lie
        // inside the test's folder, away from the user's own.
        host = new Host({KROUI_RETRO, "--frame-log", NESTOPIA_CORE, game.string()},
                        {"XDG_DATA_HOME=" + (folder / "data").string(),
                         "HOME=" + (folder / "home").string(), "SDL_AUDIODRIVER=dummy",
                         "QT_QPA_PLATFORM=xcb"});
        // Without this, a start that failed would leave the previous host's window in `view`, and
        // the ASSERT_TRUE(view) after it would pass.
        view.reset();
        if (const auto line = host->wait_for("kroui-retro: game view (", 0, 20s))
            view = parse_view(*line);
        // The window manager may still move the window: take the last view after it settles.
        std::this_thread::sleep_for(1s);
        for (const auto& line : host->lines_since(0))
            if (const auto later = parse_view(line))
                view = later;
    }

    // The colour in the middle of the game view.
    static Colour colour() {
        if (!view)
            return Colour::other;
        // Translated anew at each call, so it still hits the middle after the window has moved. It
        // reads the screen: a menu or dialog lying over the middle would be seen instead of the
        // game.
        const auto [x, y] = player->to_root(view->window, (view->left + view->right) / 2,
                                            (view->top + view->bottom) / 2);
        return player->colour_at(x, y);
    }

    static bool wait_colour(Colour wanted, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (colour() == wanted)
                return true;
            std::this_thread::sleep_for(30ms);
        }
        // One more look after the deadline, for a colour that came during the last sleep.
        return colour() == wanted;
    }

    // Frames per second from the host's frame log over about `span`.
    static double frame_rate(std::chrono::milliseconds span) {
        const size_t from = host->mark();
        std::this_thread::sleep_for(span);
        std::optional<FrameCount> first, last;
        // The first reading goes into both `first` and `last`, later ones only into `last`. Frames
        // 100 at 10.0 s and 220 at 12.0 s give 120 / 2.0 = 60. With a single reading the times are
        // equal, and the result is 0 rather than a division by zero.
        for (const auto& line : host->lines_since(from))
            if (const auto count = parse_frames(line))
                (first ? last : first) = count, last = count;
        if (!first || !last || last->at <= first->at)
            return 0;
        return double(last->frames - first->frames) / (last->at - first->at);
    }

    static unsigned long long frames_now() {
        // Marks first and waits for the next frame line, so the count is a fresh one and not the
        // last of an older moment. No line within 2 s gives 0.
        const size_t from = host->mark();
        const auto line = host->wait_for("kroui-retro: frames ", from, 2s);
        const auto count = line ? parse_frames(*line) : std::nullopt;
        return count ? count->frames : 0;
    }

    static fs::path slot_file(int slot) {
        // The middle of the name is not known here, so the file of slot 0 is looked up and its
        // extension exchanged: "toggle-x.slot0" gives "toggle-x.slot3" for slot 3. Slot 0 must
        // therefore have been saved before; otherwise the path is empty. The folder has to exist,
        // or the iterator throws.
        for (const auto& entry : fs::directory_iterator(folder / "data" / "kroui-retro"))
            if (entry.path().filename().string().starts_with("toggle-") &&
                entry.path().extension() == ".slot0")
                return fs::path(entry.path()).replace_extension(".slot" + std::to_string(slot));
        return {};
    }

    // The quick-load menu as the player sees it, closed again afterwards.
    static Image quick_load_menu() {
        player->open_menu(3);
        Image image;
        if (const auto menu = player->popup())
            image = player->grab(menu->first.first, menu->first.second, menu->second.first,
                                 menu->second.second);
        // The menu was opened from the menu bar, so there are two things to leave: the first
        // Escape closes the menu, the second gives the keyboard back to the game. Without the
        // second, the next key would go to the menu bar.
        player->key(key_escape);
        player->key(key_escape);
        std::this_thread::sleep_for(300ms);
        return image;
    }

    // The settings dialog, opened with Alt+S, once it is up; 0 when it did not open.
    static unsigned long open_settings() {
        player->press({key_alt, key_s});
        unsigned long dialog = 0;
        // Looks up to 100 times, 50 ms apart, so for about 5 s. The half second after it is for
        // the dialog's contents, since the window is listed before it need be ready for keys.
        for (int i = 0; i < 100 && dialog == 0; ++i, std::this_thread::sleep_for(50ms))
            dialog = player->find_window("環境設定");
        std::this_thread::sleep_for(500ms);
        return dialog;
    }

    // A point of the dialog as it is laid out at scale 1, on the screen.
    static std::pair<int, int> settings_point(unsigned long dialog, int x, int y) {
        // The dialog is 484 pixels wide at scale 1, so its real width tells the scale. At 726
        // pixels the scale is 1.5, and the point (272, 440) becomes (408, 660). Adding 0.5 rounds
        // to the nearest pixel.
        const double scale = player->width_of(dialog) / 484.0;
        return player->to_root(dialog, int(x * scale + 0.5), int(y * scale + 0.5));
    }

    // Clicks its OK button; true once the dialog has gone.
    static bool settings_ok(unsigned long dialog) {
        // The point is (272, 440) at scale 1, inside the button by half of its width and height,
        // so a small error in the scale still hits it.
        const auto [x, y] = settings_point(dialog, 235 + 37, 429 + 11);
        player->click(x, y);
        for (int i = 0; i < 100 && player->find_window("環境設定") != 0; ++i)
            std::this_thread::sleep_for(50ms);
        return player->find_window("環境設定") == 0;
    }

    // 設定 > ゲームスピード > x0.5, x1, x2 or x4.
    enum Speed { speed_x0_5, speed_x1, speed_x2, speed_x4 };
    static void choose_speed(Speed speed) {
        // The first Down goes from the menu's first item to its second, and Right opens that one's
        // submenu. There the enumerator's value is the number of Downs: speed_x2 is 2, two below
        // the first item. The order of Speed must therefore stay that of the submenu.
        player->open_menu(1);
        player->key(key_down);
        player->key(key_right);
        for (int i = 0; i < int(speed); ++i)
            player->key(key_down);
        player->key(key_enter);
        std::this_thread::sleep_for(500ms);
    }

    static void quick(int menu, int slot) {
        // Menu 2 saves and menu 3 loads. Slot 0 is the first item, so the slot's number is the
        // number of Downs. It returns without waiting for the result: the caller takes a mark
        // first and then waits for the host's message.
        player->open_menu(menu);
        for (int i = 0; i < slot; ++i)
            player->key(key_down);
        player->key(key_enter);
    }

    // gtest makes a new fixture object for each test, so whatever lasts through the session has to
    // be static.
    static inline fs::path folder, game;
    static inline Host* host = nullptr;
    static inline Player* player = nullptr;
    static inline std::optional<View> view;
    // Both are filled by the quick-load test. saved_menu is compared again after the restart in
    // SlotStampsAreKeptAcrossRuns, which therefore needs that test to have run.
    static inline Image empty_menu, saved_menu;
};

TEST_F(RetroSession, GameViewShowsTheProgramsColour) {
    ASSERT_TRUE(player->ok());
    ASSERT_TRUE(view) << host->log();
    // The console's picture is 256 pixels wide, so this shows that the view is magnified.
    EXPECT_GT(view->right - view->left, 256);
    // Waited for rather than read once, since the program shows white for a second before it turns
    // blue.
    EXPECT_TRUE(wait_colour(Colour::blue)) << "colour " << name(colour()) << "\n" << host->log();
    // The core's name and version reach the log trimmed (its version string ends in a blank).
    const auto core = host->wait_for("kroui-retro: Nestopia ", 0, 1s);
    ASSERT_TRUE(core) << host->log();
    EXPECT_EQ(core->find(" ,"), std::string::npos) << *core;
}

TEST_F(RetroSession, TheKeyAssignedToButtonAInTheDialogSwitchesTheColour) {
    ASSERT_TRUE(wait_colour(Colour::blue));
    // The host's default A is Space; "@" drives nothing yet.
    player->key(key_at);
    // Nothing announces that a key had no effect, so the test waits a fixed time and then looks.
    // The same goes for the Space that must do nothing further down.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(colour(), Colour::blue);
    player->key(key_space);
    EXPECT_TRUE(wait_colour(Colour::red)) << name(colour());

    // Alt+S, the gamepad page, button 1 of the first pad, then "@".
    const unsigned long dialog = open_settings();
    ASSERT_NE(dialog, 0u) << host->log();
    // Four presses, from the dialog's first page to its fifth.
    for (int page = 1; page < 5; ++page)
        player->press({key_ctrl, key_tab});
    // Page origin, button group, pad tabs, pad page, panel, button 1's middle.
    const auto [bx, by] = settings_point(dialog, 16 + 6 + 6 + 4 + 18 - 1 + 208 + 20,
                                         37 + 72 + 69 + 21 + 22 - 1 + 98 + 20);
    // The sums come to (277, 338) at scale 1. The click makes the button wait for a key, and the
    // next key pressed becomes its assignment.
    player->click(bx, by);
    player->key(key_at);
    ASSERT_TRUE(settings_ok(dialog));
    std::this_thread::sleep_for(300ms);

    player->key(key_space);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(colour(), Colour::red) << "Space still drives A";
    player->key(key_at);
    // Space left the picture red, so "@" has to turn it back to blue. The assignment stays for the
    // rest of the session, and the tests that follow press "@" where they want A.
    EXPECT_TRUE(wait_colour(Colour::blue)) << name(colour()) << "\n" << host->log();
}

TEST_F(RetroSession, QuickLoadRestoresTheSavedStateAndTheMenuShowsItsStamp) {
    ASSERT_TRUE(wait_colour(Colour::blue));
    // Taken before anything is saved, as the picture without a stamp to compare the later one
    // with.
    empty_menu = quick_load_menu();
    ASSERT_FALSE(empty_menu.pixels.empty()) << "no quick-load menu opened";

    const size_t from = host->mark();
    quick(2, 0);
    ASSERT_TRUE(host->wait_for("saved slot 0", from)) << host->log();
    EXPECT_TRUE(fs::exists(slot_file(0)));
    saved_menu = quick_load_menu();
    EXPECT_NE(saved_menu, empty_menu) << "the slot's stamp did not change the menu";

    // The state was saved on blue, and "@" then turns the picture red, so only the load can bring
    // blue back. If the colour were not changed first, a load that did nothing would pass as well.
    ASSERT_TRUE(wait_colour(Colour::blue));
    player->key(key_at);
    ASSERT_TRUE(wait_colour(Colour::red));
    const size_t load = host->mark();
    quick(3, 0);
    ASSERT_TRUE(host->wait_for("loaded slot 0", load)) << host->log();
    EXPECT_TRUE(wait_colour(Colour::blue)) << name(colour());
}

// A menu or a dialog over the paused picture: once it goes, the picture is there again.
TEST_F(RetroSession, APausedPictureIsRedrawnWhenUncovered) {
    ASSERT_TRUE(wait_colour(Colour::blue));
    ASSERT_TRUE(view);
    // While the game runs, its next frame would paint over a hole at once. Paused, the picture is
    // restored only if the host redraws it by itself.
    player->press({key_alt, key_p});
    std::this_thread::sleep_for(300ms);
    const auto [view_x, view_y] = player->to_root(view->window, view->left, view->top);
    const int view_right = view_x + view->right - view->left,
              view_bottom = view_y + view->bottom - view->top;
    // Points inside both the cover and the game view, as the player sees them now.
    const auto uncovered = [&](const char* what, const std::array<int, 4>& box) {
        // The part that the cover and the view have in common, 4 pixels in from each edge. A menu
        // from 300 to 500 over a view from 250 to 836 gives 304 to 496. If they do not meet, left
        // is not below right and the assertions fail, as the check would prove nothing.
        const int left = std::max(box[0], view_x) + 4, top = std::max(box[1], view_y) + 4;
        const int right = std::min(box[0] + box[2], view_right) - 4,
                  bottom = std::min(box[1] + box[3], view_bottom) - 4;
        ASSERT_LT(left, right) << what << " did not cover the picture";
        ASSERT_LT(top, bottom) << what << " did not cover the picture";
        std::this_thread::sleep_for(500ms);
        for (const auto& [x, y] :
             {std::pair{left, top}, std::pair{(left + right) / 2, (top + bottom) / 2},
              std::pair{right, bottom}})
            EXPECT_EQ(player->colour_at(x, y), Colour::blue)
                << what << " left a hole at " << x << ", " << y;
    };

    player->open_menu(3); // クイックロード, long enough to reach into the picture
    const auto menu = player->popup();
    ASSERT_TRUE(menu);
    player->key(key_escape);
    player->key(key_escape);
    uncovered("the quick-load menu",
              {menu->first.first, menu->first.second, menu->second.first, menu->second.second});

    const unsigned long dialog = open_settings();
    ASSERT_NE(dialog, 0u) << host->log();
    // Measured while the dialog is still open: afterwards there is no window left to ask.
    const auto box = player->box_of(dialog);
    ASSERT_TRUE(settings_ok(dialog));
    uncovered("the settings dialog", box);

    // The same key ends the pause again; the later tests need a game that runs.
    player->press({key_alt, key_p});
    std::this_thread::sleep_for(300ms);
}

// What ffprobe reads of a movie's streams: one map of its fields a stream, frames counted.
std::vector<std::map<std::string, std::string>> probe(const fs::path& movie) {
    // noprint_wrappers=0 keeps the [STREAM] lines, by which the loop tells the streams apart.
    // -count_frames decodes the movie to count its frames instead of trusting its header. The path
    // stands in single quotes, so it must not hold one itself.
    const std::string command = "ffprobe -v error -count_frames -show_entries "
                                "stream=codec_type,codec_name,width,height,nb_read_frames,"
                                "duration -of default=noprint_wrappers=0 '" +
                                movie.string() + "' 2>&1";
    std::vector<std::map<std::string, std::string>> streams;
    std::FILE* out = popen(command.c_str(), "r");
    if (out == nullptr)
        return streams;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        // For a line of nothing but line ends the search gives npos, and npos + 1 wraps round to
        // 0, so the whole text is erased. Lines without "=", or before the first [STREAM], are
        // dropped, ffprobe's own error messages among them.
        text.erase(text.find_last_not_of("\r\n") + 1);
        if (text == "[STREAM]")
            streams.emplace_back();
        else if (const size_t equals = text.find('=');
                 equals != std::string::npos && !streams.empty())
            streams.back()[text.substr(0, equals)] = text.substr(equals + 1);
    }
    pclose(out);
    return streams;
}

// A movie of about three seconds: the picture at the window's x1 size, every emulated frame a
// frame of the movie, and the sound with it.
TEST_F(RetroSession, TheMovieHotkeyRecordsAMovieThatPlays) {
    const size_t from = host->mark();
    player->press({key_ctrl, key_f11}); // the host's default, Ctrl+F11, into ~/kroui-retro
    const auto started = host->wait_for("movie recording to ", from);
    ASSERT_TRUE(started) << host->log();
    std::this_thread::sleep_for(3s);
    // A new mark, so that only a message that comes after the second key press counts as the end
    // of the recording.
    const size_t stop = host->mark();
    player->press({key_ctrl, key_f11});
    const auto saved = host->wait_for("movie saved to ", stop);
    ASSERT_TRUE(saved) << host->log();
    unsigned long long frames = 0;
    char path[1024] = "";
    // The path is read up to the first colon and cut at 1023 characters, which leaves room for the
    // closing zero in `path`. Both the path and the frame count have to be found.
    ASSERT_EQ(std::sscanf(saved->c_str(), "kroui-retro: movie saved to %1023[^:]: %llu frames",
                          path, &frames),
              2)
        << *saved;
    EXPECT_EQ(fs::path(path).parent_path(), folder / "home" / "kroui-retro");
    EXPECT_EQ(fs::path(path).extension(), ".mp4");
    std::printf("movie of %llu frames (%.2f s)\n", frames, frames / 60.0);
    // Three seconds at 60 frames a second are about 180 frames; the lower bound allows for a slow
    // start.
    EXPECT_GT(frames, 120u) << "three seconds of play";

    const auto streams = probe(path);
    ASSERT_EQ(streams.size(), 2u) << "a picture and a sound stream";
    // The order of the streams in the file is left open, so each is picked by its type.
    const auto& picture = streams[0].at("codec_type") == "video" ? streams[0] : streams[1];
    const auto& sound = streams[0].at("codec_type") == "video" ? streams[1] : streams[0];
    EXPECT_EQ(picture.at("codec_name"), "h264");
    EXPECT_EQ(picture.at("width"), "586");
    EXPECT_EQ(picture.at("height"), "480");
    const double counted = std::stod(picture.at("nb_read_frames"));
    // 2 percent of leeway: 3.6 frames for a movie of 180. The frames decoded from the file are
    // held against the number the host itself reported.
    EXPECT_NEAR(counted, double(frames), frames * 0.02);
    EXPECT_NEAR(std::stod(picture.at("duration")), frames / 60.0, frames / 60.0 * 0.02);
    EXPECT_EQ(sound.at("codec_type"), "audio");
    EXPECT_EQ(sound.at("codec_name"), "aac");
    EXPECT_NEAR(std::stod(sound.at("duration")), frames / 60.0, 0.1);
}

TEST_F(RetroSession, TheCaptureHotkeyWritesAStillImage) {
    const size_t from = host->mark();
    player->press({key_ctrl, key_f12}); // the host's default, Ctrl+F12, PNG into ~/kroui-retro
    const auto line = host->wait_for("still image saved to ", from);
    ASSERT_TRUE(line) << host->log();
    // The path is the rest of the line after " to ", whose four characters are skipped.
    const fs::path image = line->substr(line->find(" to ") + 4);
    EXPECT_EQ(image.parent_path(), folder / "home" / "kroui-retro");
    std::ifstream file(image, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the step over the
    // first byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(RetroSession, PauseFreezesTheFrameCounter) {
    player->press({key_alt, key_p});
    // Lets the pause take effect before the first reading. Without it a frame still under way
    // would make the two counts differ.
    std::this_thread::sleep_for(300ms);
    const auto paused = frames_now();
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(frames_now(), paused);
    player->press({key_alt, key_p});
    std::this_thread::sleep_for(300ms);
    const auto resumed = frames_now();
    std::this_thread::sleep_for(500ms);
    // Half a second at 60 frames a second is about 30 frames; 15 is enough to show that the game
    // runs again, even on a busy machine.
    EXPECT_GT(frames_now(), resumed + 15);
}

TEST_F(RetroSession, DoubleSpeedDoublesTheFrameRate) {
    const double normal = frame_rate(2s);
    EXPECT_NEAR(normal, 60.0, 6.0);
    choose_speed(speed_x2);
    const double doubled = frame_rate(2s);
    // Compared with the rate measured just before and not with 120, so a machine that runs a
    // little slow shifts both values alike.
    EXPECT_NEAR(doubled / normal, 2.0, 0.2) << normal << " then " << doubled << " frames/s";
    // Back to normal speed for the tests that follow in the same session. The speed is also kept
    // in the settings, so it would outlive this host.
    choose_speed(speed_x1);
}

TEST_F(RetroSession, ResetRestartsTheProgram) {
    // Turned red first, so that the blue at the end shows a cleared toggle and not merely a game
    // that was never reset.
    player->key(key_at);
    ASSERT_TRUE(wait_colour(Colour::red));
    player->press({key_alt, key_r});
    std::this_thread::sleep_for(500ms);
    player->key(key_enter); // はい
    // The program starts again: white for a second, then blue with the toggle cleared.
    EXPECT_TRUE(wait_colour(Colour::white, 3s)) << name(colour()) << "\n" << host->log();
    EXPECT_TRUE(wait_colour(Colour::blue, 3s)) << name(colour());
}

std::vector<uint8_t> read_file(const fs::path& path) {
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A slot whose file was damaged or replaced after it was saved: the menu still offers it.
TEST_F(RetroSession, ADamagedOrForeignSaveIsRefusedAndTheGameGoesOn) {
    const fs::path slot = slot_file(0);
    ASSERT_TRUE(fs::exists(slot));
    const std::vector<uint8_t> good = read_file(slot);
    // The file opens with eight bytes of magic, a version, the core's name (its length first,
    // 32 bits little-endian) and the game's identity.
    ASSERT_GT(good.size(), 16u);
    // 8 bytes of magic and 4 of version put the name's length at byte 12 and the name itself at
    // 16, and the identity follows the name. A name of 8 characters gives 16 + 8 = 24. The two low
    // bytes of the length are enough for names below 65536 characters.
    const size_t identity = 16 + (size_t(good[12]) | size_t(good[13]) << 8);
    ASSERT_LT(identity + 8, good.size());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> flipped = good, foreign = good;
    // XOR with a value other than zero always changes the byte, whatever it was. `flipped` and
    // `foreign` each differ from the good file in one byte, yet different messages are expected: a
    // change in the identity has to be told apart from damage elsewhere.
    flipped.back() ^= 0x55;
    foreign[identity] ^= 0x55;
    const std::vector<Case> cases = {
        {"cut short", truncated, "a damaged save file"},
        {"a changed byte", flipped, "a damaged save file"},
        {"another game's", foreign, "a save file of another game"},
        {"not a save at all", {'h', 'e', 'l', 'l', 'o'}, "not a kroui-retro save file"},
    };
    // The slot was saved on blue. With the game on red, a load that went through in spite of the
    // damage would show at once.
    player->key(key_at);
    ASSERT_TRUE(wait_colour(Colour::red));
    for (const auto& c : cases) {
        write_file(slot, c.bytes);
        const size_t from = host->mark();
        quick(3, 0);
        EXPECT_TRUE(host->wait_for(std::string("slot 0 not loaded: ") + c.message, from))
            << c.what << "\n"
            << host->log();
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(colour(), Colour::red) << c.what;
    }
    // The good file goes back, because the later test of the stamps compares this menu with the
    // picture taken after the save.
    write_file(slot, good);
    const auto frames = frames_now();
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(frames_now(), frames) << "the game stopped";
}

// A movie still being recorded when the player quits is ended into a file that plays.
TEST_F(RetroSession, TheQuitQuestionEndsTheHostCleanly) {
    const size_t from = host->mark();
    player->press({key_ctrl, key_f11});
    ASSERT_TRUE(host->wait_for("movie recording to ", from)) << host->log();
    std::this_thread::sleep_for(500ms);
    // The recording is deliberately left running: the host itself has to finish the file on its
    // way out.
    player->press({key_alt, key_e});
    std::this_thread::sleep_for(500ms);
    player->key(key_enter); // はい
    EXPECT_EQ(host->wait_exit(10s), 0) << host->log();
    EXPECT_TRUE(host->wait_for("ended cleanly", from, 1s));
    const auto saved = host->wait_for("movie saved to ", from, 1s);
    ASSERT_TRUE(saved) << host->log();
    // The message has the form "... saved to <path>: <n> frames". The text after " to " is cut at
    // its last colon, which leaves the path alone.
    const std::string path = saved->substr(saved->find(" to ") + 4);
    const auto streams = probe(path.substr(0, path.rfind(':')));
    ASSERT_EQ(streams.size(), 2u) << host->log();
    EXPECT_GT(std::stod(streams[0].at("nb_read_frames")), 0);
}

TEST_F(RetroSession, SlotStampsAreKeptAcrossRuns) {
    // The test before this one has ended the host, so a new one is needed. It finds the slot files
    // and settings that the earlier run left.
    start();
    ASSERT_TRUE(view);
    ASSERT_TRUE(wait_colour(Colour::blue));
    // Compared pixel for pixel, so the stamp has to read exactly as it did in the first run.
    EXPECT_EQ(quick_load_menu(), saved_menu);
    // A signal while the settings dialog runs its own loop still ends the host cleanly.
    player->press({key_alt, key_s});
    bool dialog = false;
    for (int i = 0; i < 100 && !dialog; ++i, std::this_thread::sleep_for(50ms))
        dialog = player->find_window("環境設定") != 0;
    EXPECT_TRUE(dialog);
    // Marked while the dialog is open, just before the signal, so "ended cleanly" can only be the
    // answer to it.
    const size_t from = host->mark();
    host->terminate();
    EXPECT_EQ(host->wait_exit(10s), 0) << host->log();
    EXPECT_TRUE(host->wait_for("ended cleanly", from, 1s)) << host->log();
}

// The assignment made in the dialog in the first run and a game speed chosen in the menu come
// back in the next runs; a damaged settings file is set aside and the game starts on defaults.
TEST_F(RetroSession, SettingsLastAcrossRunsAndADamagedFileIsSetAside) {
    const fs::path settings = folder / "home" / ".config" / "kroui-retro" / "settings.ini";
    ASSERT_TRUE(fs::exists(settings));
    start();
    ASSERT_TRUE(wait_colour(Colour::blue)) << host->log();
    // A restart begins on blue with the toggle cleared, so a colour that stays blue shows that the
    // default key is still out of use.
    player->key(key_space);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(colour(), Colour::blue) << "Space drives A again";
    player->key(key_at);
    EXPECT_TRUE(wait_colour(Colour::red)) << "\"@\" no longer drives A";
    choose_speed(speed_x2);
    host->terminate();
    ASSERT_EQ(host->wait_exit(10s), 0) << host->log();

    start();
    ASSERT_TRUE(view) << host->log();
    EXPECT_NEAR(frame_rate(2s), 120.0, 12.0) << "the game speed was not kept";
    host->terminate();
    ASSERT_EQ(host->wait_exit(10s), 0) << host->log();

    // An unfinished section header followed by 0xFF, a byte that never occurs in UTF-8, and a zero
    // byte. Nothing of it can be read as settings.
    write_file(settings, {'[', 's', 'o', 'u', 'n', 'd', '\n', 0xFF, 0x00});
    start();
    ASSERT_TRUE(view) << host->log();
    EXPECT_TRUE(host->wait_for("set aside as " + settings.string() + ".damaged-", 0, 1s))
        << host->log();
    EXPECT_NEAR(frame_rate(2s), 60.0, 6.0) << "not the default speed";
    ASSERT_TRUE(wait_colour(Colour::blue)) << host->log();
    // The damaged file took the assignment with it, so Space drives A again and no longer "@".
    player->key(key_space);
    EXPECT_TRUE(wait_colour(Colour::red)) << "Space, the default, does not drive A";
    host->terminate();
    EXPECT_EQ(host->wait_exit(10s), 0) << host->log();
    // Each name that fits adds 1. There must be exactly one: the file is set aside once, and the
    // earlier runs with good settings leave no such copy.
    size_t aside = 0;
    for (const auto& entry : fs::directory_iterator(settings.parent_path()))
        aside += entry.path().filename().string().starts_with("settings.ini.damaged-");
    EXPECT_EQ(aside, 1u);
}

// The player's full screen and each magnification come back in the next run, before the window
// shows: the game view at the picture's 586x480 times the factor, or letter-boxed over the whole
// 1280x1024 screen. Each step is chosen in the menu (Alt+Enter out of full screen), then the
// host is ended and started again.
TEST_F(RetroSession, FullScreenAndEachWindowSizeLastAcrossRuns) {
    // Negative, so that they cannot be taken for the index of a menu item.
    constexpr int full_screen = -1, alt_enter = -2;
    struct Step {
        const char* name;
        int size; // 画面モード > ウインドウ > the size-th item, or full_screen, or alt_enter
        int width, height;
    };
    // The order matters: Alt+Enter only leads back to x1 from the full screen that the step before
    // it chose. The sizes are rounded down: 586 x 1.25 = 732.5 gives 732, and 586 x 1.6 = 937.6
    // gives 937.
    const Step steps[] = {
        {"x1.25", 1, 732, 600},
        {"x1.6", 2, 937, 768},
        {"full screen", full_screen, 1280, 1024},
        {"x1 by Alt+Enter", alt_enter, 586, 480},
    };
    start();
    ASSERT_TRUE(view) << host->log();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.size == alt_enter) {
            player->press({key_alt, key_enter});
        } else {
            // Full screen is the first item, so Enter takes it straight away. For a window size,
            // Down and Right open the submenu of the second item, and `size` Downs lead to the
            // factor.
            player->open_menu(0);
            if (step.size != full_screen) {
                player->key(key_down);
                player->key(key_right);
                for (int i = 0; i < step.size; ++i)
                    player->key(key_down);
            }
            player->key(key_enter);
        }
        std::this_thread::sleep_for(1s);
        host->terminate();
        ASSERT_EQ(host->wait_exit(10s), 0) << host->log();

        start();
        ASSERT_TRUE(view) << host->log();
        const auto box = player->box_of(view->window);
        if (step.size == full_screen) {
            // At the full height of 1024 the picture is 586 x 1024 / 480 = 1250 pixels wide. That
            // leaves 1280 - 1250 = 30, so 15 on each side: the view runs from 15 to 1265.
            EXPECT_EQ(box, (std::array<int, 4>{0, 0, step.width, step.height}));
            // 586x480 letter-boxed at its aspect: pillars of 15 pixels.
            EXPECT_EQ((std::array<int, 4>{view->left, view->top, view->right, view->bottom}),
                      (std::array<int, 4>{15, 0, 1265, 1024}));
        } else {
            // Only the window's width is compared. Its height also holds the bars above and below
            // the game, so the height is checked on the view itself.
            EXPECT_EQ(box[2], step.width);
            EXPECT_EQ(view->left, 0);
            EXPECT_EQ(view->right - view->left, step.width);
            EXPECT_EQ(view->bottom - view->top, step.height);
        }
        ASSERT_TRUE(wait_colour(Colour::blue)) << "no picture in " << step.name;
    }
}

// Within the rounding of 5- and 6-bit channels.
bool near(const std::array<int, 3>& got, const std::array<int, 3>& wanted) {
    // The -1 values of a failed rgb_at do not pass either: each colour the tests ask for has a
    // channel of 255.
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(got[i] - wanted[i]) > 4)
            return false;
    return true;
}

// The test core draws disk 1 green and disk 2 magenta, in the pixel format it is asked for.
TEST(RetroTestCore, EveryPixelFormatShowsItsColourAndTheDiskListChangesTheDisk) {
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-retro-core-" + std::to_string(getpid()));
    fs::create_directories(folder);
    write_file(folder / "disk1.img", {'o', 'n', 'e'});
    write_file(folder / "disk2.img", {'t', 'w', 'o'});
    Player player;
    ASSERT_TRUE(player.ok());
    const std::array<int, 3> green = {0, 255, 0}, magenta = {255, 0, 255};
    // Xvfb has no direct rendering: the host draws the picture itself, unless told to use SDL.
    struct Way {
        const char* format;
        const char* video;
        const char* drawn_by;
    };
    // One run for each pixel format, and the first goes through SDL's drawing as well. The key pad
    // is tried only with format 1 and the disk list only with format 2, so each needs just one of
    // the runs.
    for (const Way way : {Way{"0", "sdl", "SDL's"}, Way{"1", "", "X shared memory"},
                          Way{"2", "", "X shared memory"}}) {
        const std::string format = way.format;
        SCOPED_TRACE("pixel format " + format + " " + way.drawn_by);
        Host host({KROUI_RETRO, TEST_CORE, (folder / "disk1.img").string(),
                   (folder / "disk2.img").string()},
                  {"XDG_DATA_HOME=" + (folder / "data").string(), "HOME=" + folder.string(),
                   "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb",
                   "KROUI_TEST_CORE_FORMAT=" + format,
                   std::string("KROUI_RETRO_VIDEO=") + way.video});
        const auto line = host.wait_for("kroui-retro: game view (", 0, 20s);
        ASSERT_TRUE(line) << host.log();
        EXPECT_TRUE(host.wait_for(std::string("picture drawn by ") + way.drawn_by, 0, 5s))
            << host.log();
        std::this_thread::sleep_for(1s);
        std::optional<View> view = parse_view(*line);
        for (const auto& later : host.lines_since(0))
            if (const auto parsed = parse_view(later))
                view = parsed;
        const auto [x, y] = player.to_root(view->window, (view->left + view->right) / 2,
                                           (view->top + view->bottom) / 2);
        EXPECT_TRUE(near(player.rgb_at(x, y), green)) << host.log();
        if (format == "1") {
            // The ten-key's 1 starts on the main keyboard's 1: the core's keypad sees it.
            const std::array<int, 3> white = {255, 255, 255};
            player.hold(key_1, true);
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(near(player.rgb_at(x, y), white)) << "keypad 1 not seen";
            // Let go again to show that white lasts only as long as the key is held, and so that
            // no key stays down on the server for the next run.
            player.hold(key_1, false);
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(near(player.rgb_at(x, y), green));
        }
        if (format == "2") {
            // The first drive's list, in the drive bar just above the game view; its second
            // entry, one line below, is disk 2. (The library keeps keys away from the lists.)
            const auto [lx, ly] = player.to_root(view->window, 170, view->top - 16);
            const size_t from = host.mark();
            // The first click opens the list 16 pixels above the view; the second lands 25 pixels
            // lower, on the second entry.
            player.click(lx, ly);
            std::this_thread::sleep_for(300ms);
            player.click(lx, ly + 25);
            EXPECT_TRUE(host.wait_for("disk 2 inserted", from)) << host.log();
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(near(player.rgb_at(x, y), magenta));
        }
        host.terminate();
        EXPECT_EQ(host.wait_exit(10s), 0) << host.log();
    }
    fs::remove_all(folder);
}

// A computer core's keyboard and mouse, through the real window: a word typed, Shift and all,
// arrives through the keyboard callback; the captured mouse moves the core's cursor.
TEST(RetroTestCore, AWordTypedAndTheMouseReachTheCore) {
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-retro-keys-" + std::to_string(getpid()));
    fs::create_directories(folder);
    write_file(folder / "disk1.img", {'o', 'n', 'e'});
    Player player;
    ASSERT_TRUE(player.ok());
    Host host({KROUI_RETRO, TEST_CORE, (folder / "disk1.img").string()},
              {"XDG_DATA_HOME=" + (folder / "data").string(), "HOME=" + folder.string(),
               "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb"});
    ASSERT_TRUE(host.wait_for("kroui-retro: game view (", 0, 20s)) << host.log();
    std::this_thread::sleep_for(1s);

    // Taps as short as XTest makes them: each still reaches the core.
    player.press({key_shift, key_k});
    // Together with the K typed with Shift before, these four make "Kroui". The core's message
    // shows the word as a whole, so a lost or doubled letter fails the test.
    for (unsigned key : {unsigned(key_r), unsigned(key_o), unsigned(key_u), unsigned(key_i)}) {
        player.hold(key, true);
        player.hold(key, false);
    }
    player.key(key_enter);
    EXPECT_TRUE(host.wait_for("test core: typed Kroui", 0, 5s)) << host.log();

    // Alt+Backspace captures the mouse (the core reads one, so the host accepts), then it
    // moves right 120 and down 40 device pixels and clicks.
    player.press({key_alt, key_backspace});
    std::this_thread::sleep_for(300ms);
    const size_t from = host.mark();
    // Four steps of (30, 10) make (120, 40). The click is expected at exactly that point, so the
    // cursor has to start from (0, 0) and the motion has to arrive unscaled.
    for (int step = 0; step < 4; ++step)
        player.nudge(30, 10);
    std::this_thread::sleep_for(200ms);
    player.button(true);
    player.button(false);
    const auto click = host.wait_for("test core: click at ", from, 5s);
    ASSERT_TRUE(click) << host.log();
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(click->c_str(), "test core: click at %d,%d", &x, &y), 2) << *click;
    EXPECT_EQ(x, 120) << *click;
    EXPECT_EQ(y, 40) << *click;
    host.terminate();
    EXPECT_EQ(host.wait_exit(10s), 0) << host.log();
    fs::remove_all(folder);
}

TEST(RetroErrors, PlayerMistakesEndInAMessage) {
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-retro-errors-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Two bytes of text in a file with a library's extension: the loader has to fail on it without
    // taking the host down.
    write_file(folder / "not_a_core.so", {'h', 'i'});
    write_file(folder / "junk.nes", {'j', 'u', 'n', 'k'});
    write_file(folder / "game.xyz", {'x'});
    write_file(folder / "toggle.nes", toggle_program());
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string data_home;
        const char* message;
    };
    const std::string data = "XDG_DATA_HOME=" + (folder / "data").string();
    // One case for each step on the way to a running game: finding the core, loading it, finding
    // the content, having the core accept it, and choosing a core when none is named.
    const std::vector<Case> cases = {
        {"no such core",
         {"nonexistent", (folder / "toggle.nes").string()},
         data,
         "no libretro core"},
        {"not a core",
         {(folder / "not_a_core.so").string(), (folder / "toggle.nes").string()},
         data,
         "cannot load the core"},
        {"no content file",
         {NESTOPIA_CORE, (folder / "missing.nes").string()},
         data,
         "no content file"},
        {"content refused", {NESTOPIA_CORE, (folder / "junk.nes").string()}, data, "refused"},
        {"no core for the game",
         {(folder / "game.xyz").string()},
         data,
         "no installed core plays .xyz files"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {KROUI_RETRO};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Host run(args, {c.data_home, "HOME=" + folder.string(), "SDL_AUDIODRIVER=dummy"});
        // 1 is the host's own answer to a mistake. A program that could not be started would give
        // 127 and a crash 128 or more, so neither can pass for a message to the player.
        EXPECT_EQ(run.wait_exit(20s), 1) << c.what << "\n" << run.log();
        EXPECT_TRUE(run.wait_for(c.message, 0, 2s)) << c.what << "\n" << run.log();
    }
    fs::remove_all(folder);
}

// A save folder the game cannot write: it is played all the same, a quick save says why it
// fails in the window, and the slots already there still load. Read-only and full folders are
// mounts of a private mount namespace (unshare), so nothing outside the test sees them.
TEST(RetroSaves, AFolderThatCannotTakeASaveStillPlaysAndSaysWhy) {
    // -r maps the user to root inside a new user namespace, which is what allows mounting there,
    // and -m makes the mounts private. Some systems forbid this to ordinary users, and the test is
    // then skipped rather than failed.
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no private mount namespaces here (unshare -rm)";
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-retro-saves-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "file" / "data");
    write_file(folder / "file" / "data" / "kroui-retro", {'x'}); // a file where the folder goes
    fs::create_directories(folder / "readonly");
    fs::create_directories(folder / "full");
    write_file(folder / "disk1.img", {'o', 'n', 'e'});
    Player player;
    ASSERT_TRUE(player.ok());
    const auto start = [&](const fs::path& data, const std::string& mount) {
        std::vector<std::string> args = {KROUI_RETRO, TEST_CORE, (folder / "disk1.img").string()};
        // sh takes the first word after its script as $0 and the rest as "$@", so the script ends
        // by running the host with its arguments. unshare and the shell's exec both replace
        // themselves instead of starting a child, so the pid stays the host's, and terminate and
        // wait_exit reach it and not a shell.
        if (!mount.empty())
            args.insert(args.begin(), {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
                                       mount + " && exec \"$0\" \"$@\""});
        return std::make_unique<Host>(
            args,
            std::vector<std::string>{"XDG_DATA_HOME=" + data.string(), "HOME=" + folder.string(),
                                     "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb"});
    };
    const auto quick = [&](int menu) {
        // Enter is pressed on the first item without a Down, so this is always slot 0.
        player.key(key_alt);
        std::this_thread::sleep_for(150ms);
        for (int i = 0; i < menu; ++i)
            player.key(key_right);
        player.key(key_down);
        std::this_thread::sleep_for(250ms);
        player.key(key_enter);
    };

    // A first run in a writable folder leaves slot 0, and a FIFO where slot 5 goes.
    {
        auto host = start(folder / "readonly", "");
        ASSERT_TRUE(settled_view(*host)) << host->log();
        quick(2);
        ASSERT_TRUE(host->wait_for("saved slot 0")) << host->log();
        host->terminate();
        EXPECT_EQ(host->wait_exit(10s), 0) << host->log();
        // The slot's file name is made by the host, so it is read from the log: everything after "
        // to " in the message.
        const fs::path slot0 = host->wait_for("saved slot 0 to ")
                                   ->substr(host->wait_for("saved slot 0 to ")->find(" to ") + 4);
        // Opening a FIFO for reading blocks until something opens it for writing. The read-only
        // run below uses this same folder, so a host that simply opened each slot file would hang
        // there.
        ASSERT_EQ(mkfifo(fs::path(slot0).replace_extension(".slot5").c_str(), 0644), 0);
    }

    const std::string full = (folder / "full").string(), readonly = (folder / "readonly").string();
    struct Case {
        const char* what;
        fs::path data;
        std::string mount;
        // Null also means that the status bar has to be empty when the game starts.
        const char* at_start; // told once the window shows, or nothing
        const char* message;
        // Whether the first run's save lies in this case's folder, so that loading it can be
        // tried.
        bool slot0;
    };
    // Binding the folder onto itself makes it a mount of its own, which can then be made read-only
    // alone. The full disk is a 64 KB tmpfs which dd fills until it fails; the `true` after it
    // keeps that failure from stopping the chain before the host starts.
    const std::vector<Case> cases = {
        {"a file where the folder goes", folder / "file" / "data", "",
         "クイックセーブできません: セーブフォルダを作れません",
         "セーブできません: セーブフォルダを作れません", false},
        {"a read-only folder", readonly,
         "mount --bind '" + readonly + "' '" + readonly + "' && mount -o remount,bind,ro '" +
             readonly + "'",
         "クイックセーブできません: 書き込みできないディスクです",
         "セーブできません: 書き込みできないディスクです", true},
        {"a full disk", full,
         "mount -t tmpfs -o size=64k tmpfs '" + full + "' && mkdir '" + full +
             "/kroui-retro' && { dd if=/dev/zero of='" + full +
             "/kroui-retro/filler' bs=4k 2>/dev/null; true; }",
         nullptr, "セーブできません: ディスクの空きがありません", false},
    };
    for (const Case& c : cases) {
        auto host = start(c.data, c.mount);
        const auto view = settled_view(*host);
        ASSERT_TRUE(view) << c.what << ": the game did not start\n" << host->log();
        // The status bar's free part, under the game view: empty, then the message's text.
        const auto [bar_x, bar_y] = player.to_root(view->window, view->left + 4, view->bottom + 3);
        // Grabbed before the save, so that the two images can show that the message was really
        // drawn and not only logged.
        const Image before = player.grab(bar_x, bar_y, 240, 14);
        const size_t from = host->mark();
        quick(2);
        // The quotes are part of the text searched for. The message at the start, クイックセーブできません,
        // contains the shorter セーブできません, and the opening quote keeps the two apart.
        EXPECT_TRUE(host->wait_for(std::string("message \"") + c.message + "\"", from))
            << c.what << "\n"
            << host->log();
        std::this_thread::sleep_for(300ms);
        const Image after = player.grab(bar_x, bar_y, 240, 14);
        ASSERT_FALSE(before.pixels.empty());
        // Both images are 240 x 14 = 3360 pixels. A message's letters change far more than 50 of
        // them, while a stray change of a few does not pass for text.
        const auto differing = [&] {
            size_t count = 0;
            for (size_t i = 0; i < after.pixels.size(); ++i)
                count += after.pixels[i] != before.pixels[i];
            return count;
        }();
        // With a message already there at the start, the bar cannot be blank. Without one, all its
        // pixels must have a single colour.
        if (c.at_start)
            EXPECT_TRUE(host->wait_for(std::string("message \"") + c.at_start + "\"", 0, 1s))
                << c.what << "\n"
                << host->log();
        else
            EXPECT_TRUE(std::all_of(before.pixels.begin(), before.pixels.end(),
                                    [&](unsigned long p) { return p == before.pixels[0]; }))
                << c.what << ": the free part was not empty";
        EXPECT_GT(differing, 50u) << c.what << ": no message in the status bar";
        // A folder that refuses a save can still be read, so the slot from the first run has to
        // load.
        if (c.slot0) {
            const size_t load = host->mark();
            quick(3);
            EXPECT_TRUE(host->wait_for("loaded slot 0", load)) << c.what << "\n" << host->log();
        }
        host->terminate();
        EXPECT_EQ(host->wait_exit(10s), 0) << c.what << "\n" << host->log();
    }
    fs::remove_all(folder);
}

// Games from the desktop: a game alone finds its core by its extension, and no game at all asks
// for one in a file dialog.
TEST(RetroDesktop, AGameFindsItsCoreAndNoGameAsksForOne) {
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-retro-desktop-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path game = folder / "toggle.nes";
    write_file(game, toggle_program());
    Player player;
    ASSERT_TRUE(player.ok());
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + (folder / "data").string(),
                                                  "HOME=" + folder.string(),
                                                  "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb"};
    const auto plays = [&](Host& host, const char* what) {
        const std::optional<View> view = settled_view(host);
        // Inside a lambda a failed ASSERT leaves only the lambda. The test goes on with its next
        // block, and the Host's destructor then ends the process.
        ASSERT_TRUE(view) << what << "\n" << host.log();
        const auto [x, y] = player.to_root(view->window, (view->left + view->right) / 2,
                                           (view->top + view->bottom) / 2);
        Colour seen = Colour::other;
        for (int i = 0; i < 100 && seen != Colour::blue; ++i, std::this_thread::sleep_for(50ms))
            seen = player.colour_at(x, y);
        EXPECT_EQ(seen, Colour::blue) << what << "\n" << host.log();
        host.terminate();
        EXPECT_EQ(host.wait_exit(10s), 0) << what << "\n" << host.log();
    };
    const auto chooser_opens = [&] {
        unsigned long chooser = 0;
        // Up to 200 looks, 50 ms apart, so about 10 s. The half second after it lets the dialog's
        // name box take the keyboard.
        for (int i = 0; i < 200 && chooser == 0; ++i, std::this_thread::sleep_for(50ms))
            chooser = player.find_window("ゲームを選んでください");
        std::this_thread::sleep_for(500ms);
        return chooser != 0;
    };
    {
        Host host({KROUI_RETRO, game.string()}, environment);
        EXPECT_TRUE(host.wait_for("kroui-retro: nestopia plays .nes files", 0, 20s)) << host.log();
        plays(host, "a game without a core");
    }
    {
        Host host({KROUI_RETRO}, environment);
        ASSERT_TRUE(chooser_opens()) << host.log();
        // The file name box has the keyboard: the player types the game's path.
        const std::string type = "xdotool type --delay 30 '" + game.string() + "'";
        // xdotool sends characters instead of fixed key codes, which a path of arbitrary letters
        // needs. A status other than 0, as when the tool is not installed, stops the test here
        // instead of at a puzzling timeout later.
        ASSERT_EQ(std::system(type.c_str()), 0);
        std::this_thread::sleep_for(300ms);
        player.key(key_enter);
        EXPECT_TRUE(host.wait_for("kroui-retro: " + game.string() + " chosen", 0, 10s))
            << host.log();
        plays(host, "a game from the file dialog");
    }
    {
        Host host({KROUI_RETRO}, environment);
        ASSERT_TRUE(chooser_opens()) << host.log();
        player.key(key_escape);
        // Closing the dialog without a choice is no mistake, so the status is 0 and not the 1 of
        // the error cases.
        EXPECT_EQ(host.wait_exit(10s), 0) << "cancelled\n" << host.log();
        EXPECT_TRUE(host.wait_for("no game chosen", 0, 1s)) << host.log();
    }
    fs::remove_all(folder);
}

} // namespace
