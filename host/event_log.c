// SPDX-License-Identifier: MIT
#include "event_log.h"

#include <stdint.h>
#include <stdio.h>

// Turns one event code and its four pointer-sized arguments into a line of log text.
// describe_event reads the arguments as integers, lets the code decide what they mean, words them
// in a local buffer, then adds the slot, the code and the raw numbers. Names come from constant
// tables indexed directly by an argument, so the order of their entries carries meaning. Nothing
// is kept between calls.
#define COUNT(array) ((intptr_t)(sizeof(array) / sizeof((array)[0])))

// Both bounds are tested because the index comes straight from event arguments: with the three
// window sizes, 2 gives "x1.6", while 3 and -1 give "?".
static const char* pick(const char* const* names, intptr_t count, intptr_t index) {
    return index >= 0 && index < count ? names[index] : "?";
}

// The position is the sub-code, so a name must stand at its own number; the "?" fills place 4 and
// keeps "save-file manager" at 5.
static const char* const commands[] = {
    "full screen", "window size", "refresh frequency", "game speed", "?",     "save-file manager",
    "quick save",  "quick load",  "mouse capture",     "pause",      "reset", "quit"};
static const char* const window_sizes[] = {"x1", "x1.25", "x1.6"};
static const char* const frames[] = {"auto", "low", "middle", "high"};
static const char* const speeds[] = {"x0.5", "x1", "x2", "x4"};
static const char* const indicators[] = {"Caps", "Kana", "Pause"};
static const char* const mouse_buttons[] = {"left", "right", "middle", "first side", "second side"};
static const char* const categories[] = {"window", "menu",     "drive",     "status",
                                         "sound",  "ten-key",  "gamepad",   "misc",
                                         "system", "graphics", "DIP switch"};

const char* command_name(intptr_t sub_code) {
    return pick(commands, COUNT(commands), sub_code);
}

static void describe_command(intptr_t sub, intptr_t value, char* out, size_t size) {
    const char* detail = "";
    // Declared outside the switch because detail may still point at it in the final snprintf.
    char number[32];
    switch (sub) {
    case KROLIB_UI_MENU_WINDOW:
        detail = pick(window_sizes, COUNT(window_sizes), value);
        break;
    case KROLIB_UI_MENU_FRAME:
        detail = pick(frames, COUNT(frames), value);
        break;
    case KROLIB_UI_MENU_GAMESPEED:
        detail = pick(speeds, COUNT(speeds), value);
        break;
    case KROLIB_UI_MENU_QUICKSAVE:
    case KROLIB_UI_MENU_QUICKLOAD:
        snprintf(number, sizeof number, "slot %ld", (long)value);
        detail = number;
        break;
    case KROLIB_UI_MENU_MOUSE:
        detail = value ? "capture" : "release";
        break;
    case KROLIB_UI_MENU_PAUSE:
        detail = value ? "pause" : "resume";
        break;
    default:
        break;
    }
    // The colon is printed only when there is a detail, so a sub-code without a case above ends
    // after its name.
    snprintf(out, size, "user command %s%s%s", command_name(sub), *detail ? ": " : "", detail);
}

/* The two configuration rows whose value is a string. */
static const char* config_string(intptr_t category, intptr_t item, void* a3, void* a4) {
    if (category == KROLIB_UI_CONFIG_SOUND && item == KROLIB_UI_SOUND_SOURCE &&
        (intptr_t)a3 == KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE)
        return a4 ? (const char*)a4 : "(null)";
    if (category == KROLIB_UI_CONFIG_MISC && item == KROLIB_UI_MISC_SCREENCAPTURE_PATH)
        return a3 ? (const char*)a3 : "(null)";
    // NULL tells the caller to print numbers, which is why a null string above becomes visible
    // text instead.
    return NULL;
}

void describe_event(int slot, KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, void* a4,
                    char* out, size_t size) {
    const intptr_t v1 = (intptr_t)a1, v2 = (intptr_t)a2, v3 = (intptr_t)a3, v4 = (intptr_t)a4;
    // Wording beyond 159 bytes, such as a long path, is cut here; the raw arguments are added
    // later and do not compete for this space.
    char what[160];
    switch (code) {
    case KROLIB_UI_EVENT_COMMAND:
        describe_command(v1, v2, what, sizeof what);
        break;
    case KROLIB_UI_EVENT_DISK:
        // The argument counts drives from 0, so 0 prints as drive 1; a negative list position
        // stands for no disk.
        if (v3 < 0)
            snprintf(what, sizeof what, "disk chosen: drive %ld, no disk", (long)v2 + 1);
        else
            snprintf(what, sizeof what, "disk chosen: drive %ld, list position %ld", (long)v2 + 1,
                     (long)v3);
        break;
    case KROLIB_UI_EVENT_STATUS_CLICK:
        snprintf(what, sizeof what, "status-bar click on %s",
                 pick(indicators, COUNT(indicators), v1));
        break;
    case KROLIB_UI_EVENT_GEOMETRY:
        snprintf(what, sizeof what, "window %s",
                 v1 == KROLIB_UI_GEOMETRY_MOVED ? "moved" : "resized");
        break;
    case KROLIB_UI_EVENT_CONFIG: {
        const char* text = config_string(v1, v2, a3, a4);
        /* The DIP row carries the bank, counted from 1 like the drives, in place of an item. */
        const int bank = v1 == KROLIB_UI_CONFIG_DIPSWITCH;
        const char* item = bank ? "bank" : "item";
        // bank is 0 or 1 and doubles as the offset: a second argument of 1 prints as "bank 2" on
        // the DIP row and "item 1" elsewhere.
        const long number = (long)v2 + bank;
        if (text != NULL)
            snprintf(what, sizeof what, "configuration changed: %s %s %ld = \"%s\"",
                     pick(categories, COUNT(categories), v1), item, number, text);
        else
            snprintf(what, sizeof what, "configuration changed: %s %s %ld = %ld, %ld",
                     pick(categories, COUNT(categories), v1), item, number, (long)v3, (long)v4);
        break;
    }
    case KROLIB_UI_EVENT_KEY:
        snprintf(what, sizeof what, "key %s: virtual key 0x%02lX (0x%02lX), scan code 0x%02lX",
                 v3 & KROLIB_UI_KEY_RELEASED ? "released"
                 : v3 & KROLIB_UI_KEY_REPEAT ? "repeated"
                                             : "pressed",
                 (long)v1, (long)v4, (long)v2);
        break;
    case KROLIB_UI_EVENT_MOUSE:
        // The first argument decides how the next two are read: distances for motion, button index
        // and state for a button, wheel steps otherwise.
        if (v1 == KROLIB_UI_MOUSE_EVENT_MOTION)
            snprintf(what, sizeof what, "mouse moved by (%ld, %ld), buttons 0x%lx", (long)v2,
                     (long)v3, (long)v4);
        else if (v1 == KROLIB_UI_MOUSE_EVENT_BUTTON)
            snprintf(what, sizeof what, "mouse %s button %s, buttons 0x%lx",
                     pick(mouse_buttons, COUNT(mouse_buttons), v2), v3 ? "pressed" : "released",
                     (long)v4);
        else
            snprintf(what, sizeof what, "mouse wheel turned by (%ld, %ld), buttons 0x%lx", (long)v2,
                     (long)v3, (long)v4);
        break;
    case KROLIB_UI_EVENT_SOUND_REINIT:
        snprintf(what, sizeof what, "sound re-initialisation:%s%s (dialog window 0x%lx)",
                 v1 & KROLIB_UI_SOUND_REINIT_QUALITY ? " quality" : "",
                 v1 & KROLIB_UI_SOUND_REINIT_MIDI ? " MIDI" : "", (unsigned long)v2);
        break;
    default:
        snprintf(what, sizeof what, "unknown event");
        break;
    }
    // An unknown event still shows its code and four numbers here; snprintf cuts the line to fit
    // size.
    snprintf(out, size, "[slot %d] code %d %s  (%ld, %ld, %ld, %ld)", slot, (int)code, what,
             (long)v1, (long)v2, (long)v3, (long)v4);
}
