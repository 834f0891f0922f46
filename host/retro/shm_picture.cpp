// SPDX-License-Identifier: MIT
#include "shm_picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace retro {

// Draws a core's frame without GL: pixels are converted and scaled on the processor into an X
// image in shared memory, which the server then copies to the window. open() checks the display,
// resize() builds the image, and draw() works out the column and row maps, fills the image and
// puts it. One put is outstanding at a time: in_flight_ is set by put() and cleared when handle()
// sees the completion event, and drawing, redrawing and releasing wait for that. Exposures are
// only noted by handle(); redraw_if_exposed() acts on them later.
std::vector<unsigned> nearest_map(unsigned from, unsigned to) {
    // Each entry stays below `from`: 3 pixels shown on 2 give (1*3)/4 = 0 and (3*3)/4 = 2.
    std::vector<unsigned> map(to);
    if (from == 0)
        return std::vector<unsigned>(to, 0);
    // The centre of each target pixel, in source pixels.
    for (unsigned i = 0; i < to; ++i)
        map[i] = unsigned((uint64_t(2 * i + 1) * from) / (2 * uint64_t(to)));
    return map;
}

namespace {
// Repeats the top bits in the low ones so that full scale reaches 255: 5-bit 31 gives 248 | 7 =
// 255, and 16 gives 128 | 4 = 132.
inline uint32_t expand(unsigned value, unsigned bits) {
    return bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4);
}

// One source row as 0x00RRGGBB.
void convert_row(const Frame& frame, unsigned y, uint32_t* out) {
    const auto* row = static_cast<const uint8_t*>(frame.pixels) + size_t(y) * frame.pitch;
    if (frame.format == RETRO_PIXEL_FORMAT_XRGB8888) {
        std::memcpy(out, row, size_t(frame.width) * 4);
        // The top byte of XRGB8888 is undefined, so it is cleared.
        for (unsigned x = 0; x < frame.width; ++x)
            out[x] &= 0xFFFFFF;
        return;
    }
    // Any format other than these two is read as 5-5-5.
    const bool rgb565 = frame.format == RETRO_PIXEL_FORMAT_RGB565;
    for (unsigned x = 0; x < frame.width; ++x) {
        uint16_t p;
        std::memcpy(&p, row + 2 * x, 2);
        const uint32_t r = rgb565 ? expand((p >> 11) & 31, 5) : expand((p >> 10) & 31, 5);
        const uint32_t g = rgb565 ? expand((p >> 5) & 63, 6) : expand((p >> 5) & 31, 5);
        const uint32_t b = expand(p & 31, 5);
        out[x] = (r << 16) | (g << 8) | b;
    }
}
} // namespace

void scale_to_xrgb(const Frame& frame, uint8_t* out, size_t pitch,
                   const std::vector<unsigned>& columns, const std::vector<unsigned>& rows,
                   std::vector<uint32_t>& line) {
    // Leaves `out` as it was; an empty frame would also make `height - 1` below wrap round.
    if (frame.pixels == nullptr || frame.width == 0 || frame.height == 0)
        return;
    line.resize(frame.width);
    const size_t width = columns.size();
    // No clamped source row can equal this, so the first row is always converted and never copied
    // from above `out`.
    unsigned converted = ~0u;
    for (size_t y = 0; y < rows.size(); ++y) {
        auto* target = reinterpret_cast<uint32_t*>(out + y * pitch);
        const unsigned source = std::min(rows[y], frame.height - 1);
        // Rows showing the same source row as the one above are that row again.
        if (source == converted) {
            std::memcpy(target, out + (y - 1) * pitch, width * 4);
            continue;
        }
        convert_row(frame, source, line.data());
        for (size_t x = 0; x < width; ++x)
            target[x] = line[std::min(columns[x], frame.width - 1)];
        converted = source;
    }
}

bool software_rendering_only(Display* display) {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced && *forced && *forced != '0')
        return true;
    // Without direct rendering every GL driver on this display rasterises in software.
    int opcode = 0, event = 0, error = 0;
    return !XQueryExtension(display, "DRI3", &opcode, &event, &error) &&
           !XQueryExtension(display, "DRI2", &opcode, &event, &error);
}

namespace {
bool attach_failed = false;
// Stands in for Xlib's default handler, which would end the process. A handler gets no user data,
// hence the file-level flag.
int note_attach_error(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}
} // namespace

struct ShmPicture::Segment {
    XShmSegmentInfo info{};
    bool attached = false;
};

ShmPicture::ShmPicture() : segment_(std::make_unique<Segment>()) {}

ShmPicture::~ShmPicture() {
    close();
}

// display_ is set only after every check has passed, so after a failure resize() refuses and
// close() does nothing.
bool ShmPicture::open(Display* display, unsigned long window, std::string& error) {
    close();
    if (!XShmQueryExtension(display)) {
        error = "the X server has no shared-memory images";
        return false;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const Visual* visual = attributes.visual;
    if (attributes.depth < 24 || visual == nullptr || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        error = "the window's visual is not 24-bit RGB";
        return false;
    }
    display_ = display;
    window_ = window;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    // Extension event numbers are assigned by the server, so the type is known only at run time.
    completion_event_ = XShmGetEventBase(display_) + ShmCompletion;
    // The image covers the whole window: the server never needs to clear it first.
    XSetWindowBackgroundPixmap(display_, window_, None);
    XSelectInput(display_, window_, ExposureMask);
    return true;
}

// Also cleans up after a resize() that failed halfway: each step checks whether its part exists.
// The server lets go first, then the image, then our own mapping.
void ShmPicture::release_image() {
    wait_for_server();
    XShmSegmentInfo& info = segment_->info;
    if (segment_->attached) {
        XShmDetach(display_, &info);
        XSync(display_, False);
        segment_->attached = false;
    }
    if (image_ != nullptr) {
        // The pixels belong to the shared segment, which shmdt gives back, not to the XImage.
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
    }
    if (info.shmaddr != nullptr)
        shmdt(info.shmaddr);
    info = {};
    drawn_ = false;
}

bool ShmPicture::resize(unsigned width, unsigned height, std::string& error) {
    if (display_ == nullptr)
        return false;
    if (image_ != nullptr && unsigned(image_->width) == width && unsigned(image_->height) == height)
        return true;
    release_image();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    XShmSegmentInfo& info = segment_->info;
    image_ = XShmCreateImage(display_, attributes.visual, unsigned(attributes.depth), ZPixmap,
                             nullptr, &info, std::max(width, 1u), std::max(height, 1u));
    // scale_to_xrgb writes four bytes per pixel, which a 24-bit depth alone does not promise.
    if (image_ == nullptr || image_->bits_per_pixel != 32) {
        error = "no 32-bit shared-memory image";
        release_image();
        return false;
    }
    info.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(image_->height),
                        IPC_CREAT | 0600);
    void* address = info.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(info.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        // The removal further down is not reached on this path, and an unremoved segment would
        // outlive the process.
        if (info.shmid >= 0)
            shmctl(info.shmid, IPC_RMID, nullptr);
        error = "no shared memory for the picture";
        release_image();
        return false;
    }
    info.shmaddr = image_->data = static_cast<char*>(address);
    info.readOnly = True;
    // A server that cannot reach our memory (another machine) refuses with an X error.
    XSync(display_, False);
    // Cleared after the sync above, so errors from earlier requests have already gone to the
    // previous handler.
    attach_failed = false;
    auto* previous = XSetErrorHandler(note_attach_error);
    segment_->attached = XShmAttach(display_, &info);
    // XShmAttach only queues the request; a refusal must arrive while our handler is still
    // installed.
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Marked for removal now: the segment goes with the last detach, even after a crash.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (!segment_->attached || attach_failed) {
        // Keeps release_image() from detaching a segment the server never took.
        segment_->attached = false;
        error = "the X server cannot attach the picture's shared memory";
        release_image();
        return false;
    }
    return true;
}

void ShmPicture::wait_for_server() {
    // The server reads the image while it puts it: no new picture goes in before it is done.
    while (in_flight_ && display_ != nullptr) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
}

// The final True asks for the completion event that wait_for_server() relies on.
void ShmPicture::put() {
    XShmPutImage(display_, window_, gc_, image_, 0, 0, 0, 0, unsigned(image_->width),
                 unsigned(image_->height), True);
    XFlush(display_);
    in_flight_ = true;
}

void ShmPicture::draw(const Frame& frame) {
    if (image_ == nullptr || frame.pixels == nullptr)
        return;
    wait_for_server();
    const std::array<unsigned, 4> sizes = {frame.width, frame.height, unsigned(image_->width),
                                           unsigned(image_->height)};
    // The maps depend on sizes alone, so frames of unchanged size reuse them.
    if (sizes != mapped_) {
        columns_ = nearest_map(frame.width, sizes[2]);
        rows_ = nearest_map(frame.height, sizes[3]);
        mapped_ = sizes;
    }
    scale_to_xrgb(frame, reinterpret_cast<uint8_t*>(image_->data), size_t(image_->bytes_per_line),
                  columns_, rows_, line_);
    put();
    drawn_ = true;
}

void ShmPicture::redraw_if_exposed() {
    // drawn_ is false from a resize until the next draw(), so an unfilled image is not shown; the
    // exposure stays noted.
    if (!exposed_ || image_ == nullptr || !drawn_)
        return;
    // Cleared before waiting, so an exposure that arrives during the wait is kept for the next
    // call.
    exposed_ = false;
    wait_for_server();
    put();
}

bool ShmPicture::handle(const XEvent& event) {
    if (event.type == completion_event_) {
        in_flight_ = false;
        return true;
    }
    if (event.type == Expose && event.xexpose.window == window_) {
        exposed_ = true;
        return true;
    }
    return false;
}

// The image and GC need the connection, so display_ is forgotten after them; the connection and
// window remain the caller's.
void ShmPicture::close() {
    if (display_ == nullptr)
        return;
    release_image();
    if (gc_)
        XFreeGC(display_, gc_);
    gc_ = nullptr;
    display_ = nullptr;
    window_ = 0;
    columns_.clear(), rows_.clear();
    // Image sides are at least 1, so all zeros match no real sizes and the next draw() rebuilds
    // the maps.
    mapped_ = {};
}

} // namespace retro
