// SPDX-License-Identifier: MIT
// msx_player.h - what the kroui-msx end-to-end tests share: kroui-msx as a child with its log
// in a file, the player at the X server (XTest keys and clicks, the screen's colours, X's window
// tree) and the host's log lines read back.
#pragma once

#include "test_cartridge.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace msx_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the host as a child process and acts on it from outside, the way a player would. Program
// sends the child's output to a log file; mark() taken before an action gives wait_for() the line
// to start from, so older lines do not match. XScreen sends keys and clicks through XTest and
// reads pixels and windows from the same display, and palette_index turns such a pixel into one of
// the cartridge's colour numbers. parse_view takes from a log line the window and rectangle that
// XScreen's calls need. end_session takes it all down, the child first.
inline void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ---- kroui-msx as a child, its output in a file ------------------------------------------------

class Program {
public:
    // args and env are taken by value because the child's argument arrays point into these
    // strings. args[0] has to be a path to the program, as posix_spawn does not search PATH.
    Program(const fs::path& log, std::vector<std::string> args, std::vector<std::string> env)
        : log_(log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The file actions run in the order they are added, so descriptor 1 must be open before it
        // is copied to 2. Sharing one open file also shares its offset, which keeps the two
        // streams from overwriting each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // Our settings replace the inherited ones of the same name.
        for (char** old = environ; *old != nullptr; ++old) {
            const std::string entry = *old;
            // The name keeps its '=', so a setting for HOME= does not also replace HOMEPAGE=. An
            // entry without '=' gives npos + 1 = 0 and thus an empty name, which matches whatever
            // env already holds, so it is left out.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(env.begin(), env.end(),
                             [&](const std::string& e) { return e.starts_with(name); }))
                env.push_back(entry);
        }
        // The pointers are collected only once env is complete, since a push_back can move the
        // strings they point to.
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        // A child already reaped must not be signalled, as its number may belong to another
        // process by now. The test for a positive pid_ matters too: kill with -1 would reach every
        // process this user may signal.
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            // Without this wait the killed child would stay behind as a zombie, and the caller
            // could not rely on it being gone.
            waitpid(pid_, nullptr, 0);
        }
    }

    // Reads the whole file anew on each call. A last line still being written is returned as far
    // as it has got.
    std::vector<std::string> lines() const {
        std::ifstream in(log_);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    size_t mark() const { return lines().size(); }
    std::string log() const {
        std::string text;
        for (const auto& line : lines())
            text += "  " + line + "\n";
        return text;
    }

    // The first line from line `from` on that holds `text`.
    std::optional<std::string> wait_for(const std::string& text, size_t from = 0,
                                        std::chrono::milliseconds timeout = 15s) const {
        // The log is searched before the deadline is looked at, so even a zero timeout gets one
        // pass. A child that has ended stops the wait early, as no more lines will come from it.
        for (const auto deadline = Clock::now() + timeout;;) {
            const auto all = lines();
            for (size_t i = from; i < all.size(); ++i)
                if (all[i].find(text) != std::string::npos)
                    return all[i];
            if (Clock::now() > deadline || exited())
                return std::nullopt;
            std::this_thread::sleep_for(30ms);
        }
    }

    bool exited() const {
        if (status_ >= 0)
            return true;
        int status = 0;
        // waitpid hands out the status of an ended child only once, so it is stored in status_ and
        // later calls answer from there.
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        // Death by a signal is reported the way shells do, as 128 plus its number: SIGTERM, 15,
        // gives 143.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    // The exit status, or -1 while it still runs after `timeout`.
    int wait_exit(std::chrono::milliseconds timeout) const {
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            if (exited())
                return status_;
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    void signal(int number) const {
        // exited() reaps the child if it has ended, so the signal is not sent to a number that may
        // have been reused.
        if (!exited())
            kill(pid_, number);
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    // Negative until the child has been reaped; mutable because the const waiting methods fill it
    // in.
    mutable int status_ = -1;
};

// ---- the player at the X server
// ------------------------------------------------------------------

// X key codes of the jp106 keymap the suite sets.
enum Key : unsigned {
    // These codes name places on the keyboard, not characters: each is the Linux input code plus
    // 8, so Escape, 1, becomes 9.
    key_escape = 9,
    key_enter = 36,
    key_ctrl = 37,
    key_alt = 64,
    key_e = 26,
    key_p = 33,
    key_r = 27,
    key_f11 = 95,
    key_f12 = 96,
    key_right = 114,
    key_down = 116,
    key_up = 111,
    key_katakana = 101,
    key_num_lock = 77,
    key_tab = 23,
    key_s = 39,
    key_w = 25,
};

using Rgb = std::array<int, 3>;

class XScreen {
public:
    // A null name means the display from the DISPLAY variable. Check ok() before the other
    // methods, since they use the connection without testing it.
    XScreen() : x_(XOpenDisplay(nullptr)) {}
    ~XScreen() {
        if (x_ != nullptr)
            XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }

    // Leaves the key as it was set, so each call with true needs a later one with false, or the
    // key stays down at the X server.
    void hold(unsigned key, bool down) { fake_key(key, down); }
    void press(std::initializer_list<unsigned> keys) {
        for (unsigned key : keys)
            fake_key(key, true);
        // Keys are let go in reverse order, so a modifier listed first is down before the others
        // and up after them.
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            fake_key(*key, false);
        std::this_thread::sleep_for(80ms);
    }
    // Alt, `rights` menus to the right, open it; then `path` of (downs, open submenu) steps.
    void menu(int rights, std::initializer_list<int> downs) {
        // Alt pressed and released by itself moves to the menu bar. For example, menu(1, {2, 0})
        // goes one menu right, opens it, moves down twice, opens that submenu with Right and
        // presses Enter without moving further.
        press({key_alt});
        std::this_thread::sleep_for(150ms);
        for (int i = 0; i < rights; ++i)
            press({key_right});
        press({key_down});
        std::this_thread::sleep_for(200ms);
        bool first = true;
        for (int count : downs) {
            if (!first) {
                press({key_right});
                std::this_thread::sleep_for(150ms);
            }
            for (int i = 0; i < count; ++i)
                press({key_down});
            first = false;
        }
        press({key_enter});
        std::this_thread::sleep_for(200ms);
    }
    unsigned long root() { return DefaultRootWindow(x_); }
    void move_pointer(unsigned long window, int x, int y) {
        const auto [rx, ry] = to_root(window, x, y);
        // XTest moves the pointer in coordinates of the whole screen, hence the translation from
        // the window's own.
        XTestFakeMotionEvent(x_, DefaultScreen(x_), rx, ry, CurrentTime);
        XSync(x_, False);
        std::this_thread::sleep_for(80ms);
    }
    void click(unsigned long window, int x, int y) {
        move_pointer(window, x, y);
        for (const Bool down : {True, False}) {
            XTestFakeButtonEvent(x_, 1, down, CurrentTime);
            XSync(x_, False);
            std::this_thread::sleep_for(60ms);
        }
        std::this_thread::sleep_for(150ms);
    }

    std::pair<int, int> to_root(unsigned long window, int x, int y) {
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(x_, window, DefaultRootWindow(x_), x, y, &rx, &ry, &child);
        return {rx, ry};
    }

    // The brightest of a 4x4 block at a point of `window`: openMSX may darken every other line.
    Rgb colour(unsigned long window, int x, int y) {
        const auto [rx, ry] = to_root(window, x, y);
        // Reading from the root window gives what is really visible, including anything lying over
        // `window`. The block covers x - 2 to x + 1 and must lie fully on the screen, or the X
        // server rejects the request.
        XImage* image =
            XGetImage(x_, DefaultRootWindow(x_), rx - 2, ry - 2, 4, 4, AllPlanes, ZPixmap);
        // Minus ones cannot be mistaken for a colour, as real channels run from 0 to 255.
        if (image == nullptr)
            return {-1, -1, -1};
        Rgb best{0, 0, 0};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                const unsigned long p = XGetPixel(image, column, row);
                // The pixel is taken as 0xRRGGBB, so 0xFF8000 reads as 255, 128, 0. Brightness is
                // simply the sum of the three channels.
                best = std::max(best, Rgb{int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p) & 0xFF},
                                [](const Rgb& a, const Rgb& b) {
                                    return a[0] + a[1] + a[2] < b[0] + b[1] + b[2];
                                });
            }
        XDestroyImage(image);
        return best;
    }

    struct Geometry {
        unsigned long parent = 0;
        int x = 0, y = 0, width = 0, height = 0;
        // True only when the window and all its ancestors are mapped; a mapped window inside a
        // hidden parent counts as false.
        bool mapped = false;
    };
    std::optional<Geometry> geometry(unsigned long window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XWindowAttributes attributes{};
        if (!XQueryTree(x_, window, &root, &parent, &children, &count) ||
            !XGetWindowAttributes(x_, window, &attributes))
            return std::nullopt;
        if (children != nullptr)
            XFree(children);
        // x and y are relative to the parent, not to the screen; to_root gives screen positions.
        return Geometry{parent,           attributes.x,      attributes.y,
                        attributes.width, attributes.height, attributes.map_state == IsViewable};
    }

    int width() { return DisplayWidth(x_, DefaultScreen(x_)); }

    // The answer need not be a real window: X returns 0 when nothing has the focus and 1 when the
    // focus follows the pointer.
    unsigned long focus() {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(x_, &window, &revert);
        return window;
    }

private:
    void fake_key(unsigned key, bool down) {
        XTestFakeKeyEvent(x_, key, down ? True : False, CurrentTime);
        // XSync sends the event and waits until the server has handled it; the pause after it
        // leaves the programs time to react.
        XSync(x_, False);
        std::this_thread::sleep_for(50ms);
    }

    Display* x_;
};

// The palette entry nearest to a colour on the screen.
inline int palette_index(const Rgb& rgb) {
    // The starting distance lies far above the largest possible one, 3 * 255 * 255 = 195075. The
    // search begins at 1 because entries 0 and 1 are both black, so black always comes out as 1.
    int best = -1, distance = 1 << 30;
    for (int i = 1; i < 16; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            // Palette levels 0 to 7 are stretched to 0 to 255, so level 3 becomes 765 / 7 = 109.
            // Taking the nearest entry absorbs small rounding differences in how the emulator
            // draws it.
            const int wanted = msx_test::palette[size_t(i)][size_t(c)] * 255 / 7;
            d += (rgb[size_t(c)] - wanted) * (rgb[size_t(c)] - wanted);
        }
        if (d < distance)
            best = i, distance = d;
    }
    return best;
}

// ---- what the host says
// ----------------------------------------------------------------------------

struct View {
    int left = 0, top = 0, right = 0, bottom = 0;
    unsigned long window = 0;
    // right and bottom count as just outside the view: (80, 60)-(720, 540) is 640 by 480.
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

inline std::optional<View> parse_view(const std::string& line) {
    View view;
    const size_t at = line.find("game view (");
    // All five values must be read, so a line caught half written is refused instead of giving a
    // view with zeros in it.
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "game view (%d, %d)-(%d, %d) in window 0x%lx", &view.left,
                    &view.top, &view.right, &view.bottom, &view.window) != 5)
        return std::nullopt;
    return view;
}

inline std::optional<double> parse_number_after(const std::string& line, const std::string& word) {
    const size_t at = line.find(word);
    if (at == std::string::npos)
        return std::nullopt;
    // Leading spaces are skipped and reading stops at the first character that does not fit a
    // number. If the word is there but no number follows, the result is 0, not an empty optional.
    return std::strtod(line.c_str() + at + word.size(), nullptr);
}

// The picture's scale as a player would work it out: the largest whole one that fits.
inline int expected_scale(const View& view) {
    // Whole divisions round down: 959x720 gives min(2, 3) = 2. A view smaller than 320x240 would
    // give 0 and is raised to 1, while a very large one stops at 4.
    return std::clamp(std::min(view.width() / 320, view.height() / 240), 1, 4);
}

// The end of a session fixture: its host (and openMSX with it) and its display gone, its
// folder removed.
inline void end_session(Program*& host, XScreen*& screen, const fs::path& folder) {
    // The child is killed and reaped before its folder goes, so it cannot write there during the
    // removal. Both pointers are the caller's own and are set to null, which makes a second call
    // harmless, as deleting null does nothing.
    delete host;
    host = nullptr;
    delete screen;
    screen = nullptr;
    fs::remove_all(folder);
}

} // namespace msx_test
