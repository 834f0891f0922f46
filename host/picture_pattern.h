// SPDX-License-Identifier: MIT
/*
 * picture_pattern.h - the demo's moving test pattern as a list of filled rectangles, drawn the
 * same way into an X window and into a Wayland buffer: scrolling colour bars over the top two
 * thirds, a dark blue bottom third and a bouncing square. Every frame covers the whole picture.
 */
#ifndef KROUI_DEMO_PICTURE_PATTERN_H
#define KROUI_DEMO_PICTURE_PATTERN_H

typedef void (*PictureFill)(void* target, unsigned long rgb, int x, int y, int width, int height);

static inline void picture_pattern(int width, int height, unsigned frame, PictureFill fill,
                                   void* target) {
    static const unsigned long bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                         0xFF00FF, 0xFF0000, 0x0000FF, 0x202020};
    const int count = (int)(sizeof bars / sizeof bars[0]);
    const int bar = width / count + 1;
    const int shift = (int)(frame * 2u % (unsigned)(bar * count));
    /* One full cycle left of the shift as well, so that every frame covers the whole width. */
    for (int i = -count; i < count; ++i)
        fill(target, bars[(i + count) % count], i * bar + shift, 0, bar, height * 2 / 3);
    fill(target, 0x000040, 0, height * 2 / 3, width, height - height * 2 / 3);
    const int side = height / 8 + 1;
    const int span_x = width - side > 1 ? width - side : 1;
    const int span_y = height - side > 1 ? height - side : 1;
    int x = (int)(frame * 5u % (unsigned)(2 * span_x)),
        y = (int)(frame * 3u % (unsigned)(2 * span_y));
    if (x > span_x)
        x = 2 * span_x - x;
    if (y > span_y)
        y = 2 * span_y - y;
    const unsigned long square = ((unsigned long)(frame * 4u & 0xFF) << 16) |
                                 ((unsigned long)((0xFF - frame * 4u) & 0xFF) << 8) | 0x80;
    fill(target, square, x, y, side, side);
}

#endif
