// SPDX-License-Identifier: MIT
/*
 * test_picture.h - the stand-in for the emulator's game picture: an X child window of the main
 * window, placed on the game-view rectangle and redrawn with a moving pattern.
 */
#ifndef KROUI_DEMO_TEST_PICTURE_H
#define KROUI_DEMO_TEST_PICTURE_H

#include <kroui/kroui.h>

#include <stdint.h>

typedef struct TestPicture TestPicture;

/* Opens its own X connection and creates the child window; NULL when there is no X server or
 * the handle is not an X window (for example on the offscreen platform). */
TestPicture* test_picture_open(uintptr_t parent_window);

/* Follows the game-view rectangle; an empty rectangle unmaps the picture. */
void test_picture_place(TestPicture* picture, const KROLIB_UI_RECT* rect);

/* Draws the next frame. */
void test_picture_draw(TestPicture* picture, unsigned frame);

void test_picture_close(TestPicture* picture);

#endif
