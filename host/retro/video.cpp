// SPDX-License-Identifier: MIT
#include "video.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace retro {

PictureSize picture_size(const retro_game_geometry& geometry) {
    const unsigned height = std::clamp(geometry.base_height, 1u, 8192u);
    double width = std::clamp(geometry.base_width, 1u, 8192u);
    if (geometry.aspect_ratio > 0.0f && std::isfinite(geometry.aspect_ratio))
        width = std::clamp(std::round(double(geometry.aspect_ratio) * height), 1.0, 8192.0);
    // Console pictures are small; the window's sizes start from a whole multiple that gives
    // the bars room (the design's 640 x 400 machines stay at x1).
    const unsigned factor = std::max(1u, unsigned(std::ceil(min_picture_width / width)));
    return {unsigned(width) * factor, height * factor};
}

namespace {
Uint32 sdl_format(retro_pixel_format format) {
    switch (format) {
    case RETRO_PIXEL_FORMAT_XRGB8888:
        return SDL_PIXELFORMAT_XRGB8888;
    case RETRO_PIXEL_FORMAT_RGB565:
        return SDL_PIXELFORMAT_RGB565;
    default:
        return SDL_PIXELFORMAT_XRGB1555;
    }
}

} // namespace

std::vector<uint8_t> to_rgb24(const Frame& frame) {
    std::vector<uint8_t> rgb(size_t{frame.width} * frame.height * 3);
    if (frame.pixels == nullptr)
        return {};
    uint8_t* out = rgb.data();
    for (unsigned y = 0; y < frame.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(frame.pixels) + y * frame.pitch;
        for (unsigned x = 0; x < frame.width; ++x, out += 3) {
            if (frame.format == RETRO_PIXEL_FORMAT_XRGB8888) {
                uint32_t p;
                std::memcpy(&p, row + x * 4, 4);
                out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p);
                continue;
            }
            uint16_t p;
            std::memcpy(&p, row + x * 2, 2);
            unsigned r, g, b;
            if (frame.format == RETRO_PIXEL_FORMAT_RGB565)
                r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31, g = (g << 2) | (g >> 4);
            else
                r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31, g = (g << 3) | (g >> 2);
            out[0] = uint8_t((r << 3) | (r >> 2)), out[1] = uint8_t(g),
            out[2] = uint8_t((b << 3) | (b >> 2));
        }
    }
    return rgb;
}

PictureWay picture_way(const char* name) {
    if (name != nullptr && std::strcmp(name, "sdl") == 0)
        return PictureWay::sdl;
    if (name != nullptr && std::strcmp(name, "shm") == 0)
        return PictureWay::shm;
    return PictureWay::automatic;
}

Video::~Video() {
    close();
}

void Video::close_sdl() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr, renderer_ = nullptr, window_ = nullptr, sdl_display_ = nullptr;
    texture_width_ = texture_height_ = 0;
}

void Video::close() {
    close_sdl();
    shm_.reset();
    if (display_) {
        if (child_)
            XDestroyWindow(display_, child_);
        XCloseDisplay(display_);
    }
    display_ = nullptr, child_ = 0, parent_ = 0;
}

bool Video::open_sdl(std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(child_));
    if (window_ != nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (window_ != nullptr && renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        error = std::string("no SDL renderer for the picture: ") + SDL_GetError();
        close_sdl();
        return false;
    }
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11)
        sdl_display_ = wm.info.x11.display;
    SDL_RendererInfo info;
    renderer_name_ = "SDL's ";
    renderer_name_ += SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
    renderer_name_ += " renderer";
    return true;
}

bool Video::open(unsigned long parent, std::string& error) {
    close();
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        error = "no X display for the picture";
        return false;
    }
    // A child of the main window: the library keeps its bars stacked above it.
    child_ = XCreateSimpleWindow(display_, parent, 0, 0, 1, 1, 0, 0, 0);
    // SDL hears nothing of a foreign window's exposures: a paused picture is redrawn on ours.
    XSelectInput(display_, child_, ExposureMask);
    XMapWindow(display_, child_);
    XSync(display_, False);
    parent_ = parent;
    rect_ = {};
    // GL on a display without direct rendering runs on the processor, and costs several times
    // what scaling the picture ourselves does; a real GPU keeps the SDL renderer.
    const bool shared_memory = way_ == PictureWay::shm ||
                               (way_ == PictureWay::automatic && software_rendering_only(display_));
    std::string why;
    if (shared_memory) {
        shm_ = std::make_unique<ShmPicture>();
        if (shm_->open(display_, child_, why)) {
            renderer_name_ = "X shared memory";
            return true;
        }
        shm_.reset();
        std::printf("kroui-retro: %s; the picture goes through SDL\n", why.c_str());
    }
    if (!open_sdl(error)) {
        close();
        return false;
    }
    return true;
}

bool Video::place(unsigned long parent, const Rect& rect, std::string& error) {
    if (parent != parent_ && !open(parent, error))
        return false;
    if (rect == rect_)
        return true;
    rect_ = rect;
    const int width = std::max(rect.width(), 1), height = std::max(rect.height(), 1);
    if (shm_) {
        if (!shm_->resize(unsigned(width), unsigned(height), error))
            return false;
    } else {
        // SDL keeps its own idea of a foreign window's size (its renderer's output follows
        // it), and moves the window while setting it: our placement goes last.
        SDL_SetWindowSize(window_, width, height);
    }
    XMoveResizeWindow(display_, child_, rect.left, rect.top, unsigned(width), unsigned(height));
    XSync(display_, False);
    pump();
    present();
    return true;
}

void Video::submit(const Frame& frame) {
    // A dupe keeps the frame before it. The core's pixels stay valid until it runs again, as
    // frontends that redraw a paused picture rely on.
    if (frame.pixels != nullptr)
        kept_ = frame;
}

void Video::present() {
    if (shm_) {
        shm_->draw(kept_);
        return;
    }
    present_sdl();
}

void Video::present_sdl() {
    if (renderer_ == nullptr)
        return;
    if (kept_.pixels != nullptr) {
        if (texture_ == nullptr || texture_width_ != kept_.width ||
            texture_height_ != kept_.height || texture_format_ != kept_.format) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ =
                SDL_CreateTexture(renderer_, sdl_format(kept_.format), SDL_TEXTUREACCESS_STREAMING,
                                  int(kept_.width), int(kept_.height));
            texture_width_ = kept_.width, texture_height_ = kept_.height;
            texture_format_ = kept_.format;
        }
        if (texture_)
            SDL_UpdateTexture(texture_, nullptr, kept_.pixels, int(kept_.pitch));
    }
    // The texture covers the whole output: nothing to clear first.
    if (texture_)
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Video::pump() {
    if (shm_) {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            shm_->handle(event);
        }
        shm_->redraw_if_exposed();
        return;
    }
    if (renderer_ == nullptr)
        return;
    bool exposed = false;
    for (XEvent x; XCheckWindowEvent(display_, child_, ExposureMask, &x);)
        exposed = true;
    // SDL's pump reads every device it knows: only when its window has news.
    if (sdl_display_ == nullptr || XPending(sdl_display_) > 0) {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            exposed |=
                event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
    }
    if (exposed)
        present_sdl();
}

} // namespace retro
