// SPDX-License-Identifier: MIT
/*
 * kroui_sdl.h - which SDL 2 joystick a controller id of the gamepad assignments names.
 *
 * Option 1 of a controller assignment (category 6, item 2, with type 1) is a controller id:
 *
 *   0 to 255         the n-th joystick in SDL's device order (device index n) at the time it is
 *                    read. The gamepad page's reset button writes 0 for pad 1 and 1 for pad 2;
 *                    a fresh store holds every button unassigned, (0, 0, 0).
 *   256 and above    a named controller: (tag << 8) | ordinal, always below 2^31.
 *                    tag = FNV-1a (32 bits, offset 2166136261, prime 16777619) over the 16
 *                    bytes of SDL_JoystickGetDeviceGUID in order, then hash % 0x7FFFFF + 1
 *                    (KROUI_SdlGuidTag below). SDL 2's GUID holds the bus, SDL's CRC-16 of the
 *                    joystick's name, then vendor, product, version and driver bytes (for a
 *                    joystick without vendor and product ids, the start of its name), so the
 *                    tag is the same for the same kind of controller in every run and after
 *                    every re-plug;
 *                    ordinal (0 to 255) counts the joysticks with the same tag that come before
 *                    it in SDL's device order: controllers with the same tag (two of one kind,
 *                    or, rarely, two kinds whose tags collide) are 0, 1, ... in the order SDL
 *                    found them.
 *
 * The settings dialog stores named ids only. An id names no joystick while no joystick with
 * its tag and ordinal is attached; it names it again once it is plugged back in.
 *
 * Header only, compiled against the host's own SDL; call it on the thread that runs SDL's
 * joystick subsystem, after SDL_InitSubSystem(SDL_INIT_JOYSTICK). The library applies the same
 * functions when it stores an id.
 *
 *   int index = KROUI_SdlJoystickIndex(option1);
 *   SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : NULL;
 *   int held = pad && KROUI_SdlInputHeld(pad, option2);
 */
#ifndef KROUI_SDL_H
#define KROUI_SDL_H

#include <SDL.h>
#include <stdint.h>

/* Ids below this count joysticks by device index. */
#define KROUI_SDL_POSITIONAL_IDS 256
#define KROUI_SDL_ORDINAL_BITS 8
#define KROUI_SDL_MAX_ORDINAL 255
#define KROUI_SDL_TAG_LIMIT 0x7FFFFFu /* tags run from 1 to this */

/* The tag of a joystick GUID: FNV-1a over its 16 bytes, folded into 1 .. KROUI_SDL_TAG_LIMIT. */
static inline uint32_t KROUI_SdlGuidTag(SDL_JoystickGUID guid) {
    uint32_t hash = 2166136261u;
    for (int i = 0; i < 16; ++i) {
        hash ^= guid.data[i];
        hash *= 16777619u;
    }
    return hash % KROUI_SDL_TAG_LIMIT + 1u;
}

/* The named id of the joystick at `device_index`, or -1 when there is none (or more than 256
 * joysticks share its tag). */
static inline int32_t KROUI_SdlJoystickId(int device_index) {
    if (device_index < 0 || device_index >= SDL_NumJoysticks())
        return -1;
    const uint32_t tag = KROUI_SdlGuidTag(SDL_JoystickGetDeviceGUID(device_index));
    uint32_t ordinal = 0;
    for (int before = 0; before < device_index; ++before)
        if (KROUI_SdlGuidTag(SDL_JoystickGetDeviceGUID(before)) == tag)
            ++ordinal;
    if (ordinal > KROUI_SDL_MAX_ORDINAL)
        return -1;
    return (int32_t)(tag << KROUI_SDL_ORDINAL_BITS | ordinal);
}

/* The device index of the joystick that `id` names now, or -1 when none is attached. */
static inline int KROUI_SdlJoystickIndex(int32_t id) {
    const int count = SDL_NumJoysticks();
    if (id < 0)
        return -1;
    if (id < KROUI_SDL_POSITIONAL_IDS)
        return id < count ? (int)id : -1;
    const uint32_t tag = (uint32_t)id >> KROUI_SDL_ORDINAL_BITS;
    uint32_t ordinal = (uint32_t)id & KROUI_SDL_MAX_ORDINAL;
    for (int index = 0; index < count; ++index) {
        if (KROUI_SdlGuidTag(SDL_JoystickGetDeviceGUID(index)) != tag)
            continue;
        if (ordinal == 0)
            return index;
        --ordinal;
    }
    return -1;
}

/* Whether input index `input` (option 2) is held on an open joystick, read as the dialog reads
 * it: 0 to 11 the low and high sides of axes 0 to 5, held in the outer quarter of the axis's
 * travel; a trigger, an axis that rests at one end, reads centred at rest and holds the side it
 * is pulled towards once past half its travel. 12 to 15 hat 0 up, right, down, left (a diagonal
 * holds both), 16 + b button b. After SDL_JoystickUpdate or SDL_PumpEvents. */
static inline int KROUI_SdlInputHeld(SDL_Joystick* joystick, int32_t input) {
    if (input < 0)
        return 0;
    if (input < 12) {
        const int axis = input / 2;
        const int32_t value = SDL_JoystickGetAxis(joystick, axis);
        Sint16 rest = 0;
        int32_t position = value + 32768; /* 0 to 65535 */
        if (axis >= SDL_JoystickNumAxes(joystick))
            return 0;
        if (SDL_JoystickGetAxisInitialState(joystick, axis, &rest) && rest == SDL_JOYSTICK_AXIS_MIN)
            position = 32768 + (value + 32768) / 2;
        else if (rest == SDL_JOYSTICK_AXIS_MAX)
            position = 32768 - (SDL_JOYSTICK_AXIS_MAX - value + 1) / 2;
        return input % 2 == 0 ? position < 65535 / 4 : position > 65535 - 65535 / 4;
    }
    if (input < 16) {
        static const Uint8 bits[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
        return SDL_JoystickNumHats(joystick) > 0 &&
               (SDL_JoystickGetHat(joystick, 0) & bits[input - 12]) != 0;
    }
    return input - 16 < SDL_JoystickNumButtons(joystick) &&
           SDL_JoystickGetButton(joystick, input - 16) != 0;
}

#endif
