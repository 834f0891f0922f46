// SPDX-License-Identifier: MIT
// shm_picture.h - the picture without GL: the core's frame scaled by the host itself into an
// X image in shared memory the size of the game view, put on the window once per frame.
#pragma once

#include "core.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef struct _XImage XImage;
typedef struct _XGC* GC;
union _XEvent;

namespace retro {

// Which source pixel each target pixel of a line `to` long shows, for a line `from` long.
std::vector<unsigned> nearest_map(unsigned from, unsigned to);

// The frame scaled by nearest neighbour to `width` x `height` 32-bit 0x00RRGGBB pixels at
// `out`, rows `pitch` bytes apart; `columns` and `rows` come from nearest_map.
void scale_to_xrgb(const Frame& frame, uint8_t* out, size_t pitch,
                   const std::vector<unsigned>& columns, const std::vector<unsigned>& rows,
                   std::vector<uint32_t>& line);

// The window system draws with the processor only: no GL driver would do better than this.
bool software_rendering_only(Display* display);

class ShmPicture {
public:
    ShmPicture();
    ~ShmPicture();
    ShmPicture(const ShmPicture&) = delete;
    ShmPicture& operator=(const ShmPicture&) = delete;

    // Draws into `window` on `display` (kept by the caller); false with a reason when the
    // server or its visual cannot take shared-memory images.
    bool open(Display* display, unsigned long window, std::string& error);
    // A new size of the window: a new image of that size.
    bool resize(unsigned width, unsigned height, std::string& error);
    // Scales `frame` into the image and puts it on the window.
    void draw(const Frame& frame);
    // Puts the image as it is again when the window was exposed since it was last put.
    void redraw_if_exposed();
    // Handles one of the display's events; true when it was ours.
    bool handle(const _XEvent& event);
    void close();

private:
    void release_image();
    void put();
    void wait_for_server();

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    struct Segment; // the shared memory's X description, which the image points to
    std::unique_ptr<Segment> segment_;
    int completion_event_ = 0;
    bool in_flight_ = false, drawn_ = false, exposed_ = false;
    std::vector<unsigned> columns_, rows_;
    std::array<unsigned, 4> mapped_{}; // frame and image sizes the maps are for
    std::vector<uint32_t> line_;
};

} // namespace retro
