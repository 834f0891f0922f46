// SPDX-License-Identifier: MIT
// video.h - the core's picture in a child window of the main window: scaled by the host into a
// shared-memory X image where GL would rasterise in software anyway, else an SDL renderer.
#pragma once

#include "core.h"
#include "shm_picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _XDisplay Display;

namespace retro {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// The picture size a host announces for a core's geometry: the base height, widened or
// narrowed to the aspect ratio (the base size itself when the core names none).
// Pictures narrower than this are given at the smallest whole multiple that reaches it.
struct PictureSize {
    unsigned width, height;
};
constexpr double min_picture_width = 560;
PictureSize picture_size(const retro_game_geometry& geometry);

// 8-bit RGB triples of a frame, row after row, for still images.
std::vector<uint8_t> to_rgb24(const Frame& frame);

// How the picture is drawn: decided by the display (automatic), or chosen.
enum class PictureWay { automatic, sdl, shm };
// "sdl" and "shm" choose; anything else (or null) leaves it automatic.
PictureWay picture_way(const char* name);

class Video {
public:
    explicit Video(PictureWay way = PictureWay::automatic) : way_(way) {}
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // Puts the picture into `parent` (an X window id) at `rect`, in the window's own pixels;
    // a new parent opens a new child window. False with a reason when nothing can be shown.
    bool place(unsigned long parent, const Rect& rect, std::string& error);
    // Keeps the core's frame (its own pixels, valid until it runs again: no copy); the next
    // present() shows it.
    void submit(const Frame& frame);
    // Draws the kept frame scaled to the whole rectangle.
    void present();
    // Handles the picture window's events (exposure) when any are pending, redrawing when
    // the window asks for it.
    void pump();

    const Frame& last_frame() const { return kept_; }
    // How the picture is drawn, for the log: "X shared memory" or "SDL's NAME renderer".
    const std::string& renderer_name() const { return renderer_name_; }
    void close();

private:
    bool open(unsigned long parent, std::string& error);
    bool open_sdl(std::string& error);
    void close_sdl();
    void present_sdl();

    PictureWay way_;
    Display* display_ = nullptr;
    unsigned long parent_ = 0, child_ = 0;
    std::unique_ptr<ShmPicture> shm_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Display* sdl_display_ = nullptr; // SDL's own connection, where its window events arrive
    unsigned texture_width_ = 0, texture_height_ = 0;
    retro_pixel_format texture_format_ = RETRO_PIXEL_FORMAT_UNKNOWN;
    Rect rect_;
    Frame kept_;
    std::string renderer_name_;
};

} // namespace retro
