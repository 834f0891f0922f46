// SPDX-License-Identifier: MIT
// picture_dock.h - openMSX draws into an SDL window of its own; we take that X window into the
// game view of the kroui window and keep it there, also when openMSX makes it anew.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

typedef struct _XDisplay Display;
union _XEvent;

namespace msx {

// openMSX's picture is 320 x 240 times its scale factor and cannot be resized.
constexpr int picture_width = 320, picture_height = 240;
constexpr int largest_scale = 4;

struct Placement {
    int scale = 1;
    int x = 0, y = 0, width = picture_width, height = picture_height; // in the view
};

// The largest scale factor whose picture fits a view of that size, centred in it (letter-boxed
// where the view is not a multiple of the picture); scale 1 at the top left for a smaller view.
Placement fit_picture(int view_width, int view_height);

class PictureDock {
public:
    PictureDock() = default;
    ~PictureDock();
    PictureDock(const PictureDock&) = delete;
    PictureDock& operator=(const PictureDock&) = delete;

    // Opens our own X connection and watches the root for new windows.
    bool open(std::string& error);
    // Takes the windows of this process (its _NET_WM_PID).
    void follow(pid_t pid) { pid_ = pid; }
    // Where the picture goes: `parent`'s client coordinates.
    void place(unsigned long parent, int x, int y);
    // Gives the window back to the root, unmapped: the parent may go now.
    void release();
    unsigned long window() const { return window_; }

    // Told each time a window has been taken in.
    std::function<void(unsigned long window)> docked;

private:
    static int on_events(int fd, unsigned condition, void* self);
    void pump();
    void handle(const _XEvent& event);
    void consider(unsigned long window);
    void take(unsigned long window);
    void put_in_place();
    pid_t owner_of(unsigned long window);

    Display* display_ = nullptr;
    unsigned watch_ = 0;
    unsigned long root_ = 0, pid_atom_ = 0;
    pid_t pid_ = -1;
    unsigned long window_ = 0; // openMSX's window, once known
    unsigned long parent_ = 0; // the kroui window
    int x_ = 0, y_ = 0;
    bool withdrawing_ = false;
};

} // namespace msx
