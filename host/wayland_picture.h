// SPDX-License-Identifier: MIT
/*
 * wayland_picture.h - the test picture on a Wayland compositor run natively: a subsurface of
 * the main window's wl_surface at the game-view rectangle, drawn into wl_shm buffers on the
 * library's wl_display through an event queue of its own, so the toolkit's queue is untouched.
 */
#ifndef KROUI_DEMO_WAYLAND_PICTURE_H
#define KROUI_DEMO_WAYLAND_PICTURE_H

#include <kroui/kroui.h>

#include <stdint.h>

typedef struct WaylandPicture WaylandPicture;

/* NULL when the compositor lacks wl_compositor, wl_subcompositor or wl_shm. */
WaylandPicture* wayland_picture_open(uintptr_t display, uintptr_t parent_surface);

/* Follows the game-view rectangle (main-surface coordinates); an empty one hides the picture. */
void wayland_picture_place(WaylandPicture* picture, const KROLIB_UI_RECT* rect);

/* Draws the next frame into a free buffer; skipped while the compositor still reads both. */
void wayland_picture_draw(WaylandPicture* picture, unsigned frame);

/* 0 while the connection has seen no protocol error. */
int wayland_picture_error(const WaylandPicture* picture);

void wayland_picture_close(WaylandPicture* picture);

#endif
