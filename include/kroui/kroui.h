// SPDX-License-Identifier: MIT
/*
 * kroui.h - the interface of the kroui user-interface library (libui).
 *
 * A host program (the emulator core) loads libui, attaches its event callbacks, calls
 * KROUI_Init, pushes its lists and settings with KROUI_SetConfig, shows the main window, runs
 * its message loop on the same thread, answers callbacks and calls KROUI_Term when its loop
 * has ended.
 *
 * Threads: the thread that calls KROUI_Init is the GUI thread. Every other function, the
 * host's event loop and every callback belong to that thread. KROUI_GetVersion,
 * KROUI_AttachEventFunc and KROUI_DetachEventFunc may be called from any thread but are not
 * synchronised; KROUI_GetConfig and KROUI_SetConfig called from another thread return
 * KROLIB_FAILED and touch nothing.
 *
 * Event loop: the library runs on Qt. KROUI_Init reuses the host's QApplication when one exists
 * on the calling thread, or creates one that lives until the process ends. Creating it calls
 * setlocale(LC_ALL, ""): from then on the process locale is the user's, which decides the
 * encoding of every narrow string (below). A host that parses numbers may want to restore
 * LC_NUMERIC afterwards. The host pumps events with QCoreApplication::exec() or, since Qt's
 * event dispatcher is GLib based, with g_main_context_iteration(NULL, TRUE).
 *
 * Platform: when the library creates the QApplication and the host has not chosen a Qt
 * platform (QT_QPA_PLATFORM unset), it runs on X11 whenever an X server answers, XWayland on a
 * Wayland desktop included, so that KROLIB_UI_WINDOW_HANDLE is an X window the host can draw
 * into. Only where no X server answers does it run on a Wayland compositor natively; the host
 * then gets the wl_display and the main window's wl_surface (KROLIB_UI_WINDOW_WL_DISPLAY,
 * KROLIB_UI_WINDOW_WL_SURFACE) and places a wl_subsurface of its own at the game view: the
 * game-view rectangle is then in the main surface's buffer pixels, which are its surface
 * coordinates (the toolkit's decorations included) at buffer scale 1. A compositor decides
 * where windows go: there the window cannot place itself (centring, full screen at (0, 0)), is
 * not kept above other windows and never learns where it is, so a move event means only that
 * the toolkit's own idea of the position changed; client sizes and the rectangle are real.
 *
 * Narrow strings: every char string in or out is zero-terminated and encoded in the codeset of
 * the calling thread's LC_CTYPE locale (Shift-JIS under ja_JP.SJIS, UTF-8 under ja_JP.UTF-8).
 * Bytes that do not decode become U+FFFD; characters the codeset cannot hold become "?".
 * Strings passed in are copied during the call; strings passed to callbacks belong to the
 * library and are valid only until the callback returns.
 *
 * This header compiles as C99 and as C++.
 */
#ifndef KROUI_H
#define KROUI_H

#include <stdint.h>

#if defined(_WIN32)
#define KROUI_CALL __cdecl
#if defined(KROUI_BUILDING)
#define KROUI_API __declspec(dllexport)
#else
#define KROUI_API __declspec(dllimport)
#endif
#else
#define KROUI_CALL
#define KROUI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** The interface version that KROUI_GetVersion reports. */
#define KROUI_INTERFACE_VERSION 1u

/* Every enumeration below is 32 bits wide; only the numbers are part of the interface. */
#define KROLIB_ENUM_32BIT 0x7FFFFFFF
/* The types a host passes in (and callbacks return) span every 32-bit value, negative ones
 * included, so that C++ may hold whatever number a C host sends. */
#define KROLIB_ENUM_32BIT_MIN (-0x7FFFFFFF - 1)

/** Result of the exported functions and of host callbacks: only zero and non-zero differ. */
typedef enum KROLIB_RESULT {
    KROLIB_OK = 0,
    KROLIB_FAILED = 1,
    KROLIB_RESULT_32BIT = KROLIB_ENUM_32BIT,
    KROLIB_RESULT_32BIT_MIN = KROLIB_ENUM_32BIT_MIN
} KROLIB_RESULT;

/** Event codes. Each is raised through a callback slot (0 to 7), see KROLIB_UI_EVENT_SLOTS. */
typedef enum KROLIB_UI_EVENT {
    KROLIB_UI_EVENT_COMMAND = 0,      /* slot 0: (sub-code KROLIB_UI_MENU, value, 0, 0) */
    KROLIB_UI_EVENT_DISK = 1,         /* slot 1: (0, drive, list position or -1, 0) */
    KROLIB_UI_EVENT_STATUS_CLICK = 2, /* slot 0: (KROLIB_UI_STATUS_TYPE, 0, 0, 0) */
    KROLIB_UI_EVENT_GEOMETRY = 3,     /* slot 3: (KROLIB_UI_GEOMETRY, 0, 0, 0) */
    KROLIB_UI_EVENT_CONFIG = 4,       /* slot 4: (category, item, value, value 2) */
    KROLIB_UI_EVENT_KEY = 5,          /* slot 5, once the host takes the keyboard: (virtual
                                         key, scan code, KROLIB_UI_KEY flags, sided virtual
                                         key); see "Keyboard for the host" below */
    KROLIB_UI_EVENT_MOUSE = 6,        /* slot 6, while the host holds the captured mouse:
                                         (KROLIB_UI_MOUSE_EVENT, ...); see "The captured mouse"
                                         below */
    KROLIB_UI_EVENT_SOUND_REINIT =
        7, /* slot 4: (KROLIB_UI_SOUND_REINIT mask, dialog handle, 0, 0) */
    KROLIB_UI_EVENT_32BIT = KROLIB_ENUM_32BIT,
    KROLIB_UI_EVENT_32BIT_MIN = KROLIB_ENUM_32BIT_MIN
} KROLIB_UI_EVENT;

/** Number of callback slots. Slots 2 and 7 can be filled but are never called; slots 5 and 6
 * only after the host asked for keys (KROLIB_UI_WINDOW_KEYBOARD) or the mouse
 * (KROLIB_UI_WINDOW_MOUSE). */
#define KROLIB_UI_EVENT_SLOTS 8

/** What a geometry event reports in its first argument. */
typedef enum KROLIB_UI_GEOMETRY {
    KROLIB_UI_GEOMETRY_MOVED = 0,
    KROLIB_UI_GEOMETRY_CLIENT_SIZE = 1,
    KROLIB_UI_GEOMETRY_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_GEOMETRY;

/** Bits of the sound re-initialisation mask. */
typedef enum KROLIB_UI_SOUND_REINIT {
    KROLIB_UI_SOUND_REINIT_QUALITY = 1,
    KROLIB_UI_SOUND_REINIT_MIDI = 2,
    KROLIB_UI_SOUND_REINIT_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_SOUND_REINIT;

/*
 * Configuration items. Arg1 is the item; each item's line says what KROUI_GetConfig ("get") and
 * KROUI_SetConfig ("set") do with Arg2 and Arg3. A direction an item does not name, and an item
 * or sub-item without a line, is refused with KROLIB_FAILED and changes nothing. Kinds:
 *   value      the number itself travels in the pointer-sized argument, taken as its low 32
 *              bits; a truth value is true when any bit is set
 *   int32_t*   receives the value (truth values as 1 or 0); a NULL pointer is refused
 *   string     const char*, a narrow string, copied during the call
 *   list       const char* const*, narrow strings ended by NULL (settings lists also stop at an
 *              empty string, and a missing or empty first entry keeps the stored list)
 *   pad        a packed pad address, KROLIB_UI_PAD_ADDRESS(pad, button)
 * Values the library ignores (a quality of 7, a ten-key digit of 12, a pad address outside the
 * table, a quick-save slot of 10) still return KROLIB_OK. The configuration event
 * (KROLIB_UI_EVENT_CONFIG) reports a player's change with the same (category, item, Arg2, Arg3)
 * that would set it, except the DIP states (category 10).
 * In the library's source every line below is one row of api/config_catalogue.h.
 */

/** Configuration categories of KROUI_GetConfig, KROUI_SetConfig and the configuration event. */
typedef enum KROLIB_UI_CONFIG {
    KROLIB_UI_CONFIG_WINDOW = 0,     /* the main window: KROLIB_UI_WINDOW_ITEM */
    KROLIB_UI_CONFIG_MENU = 1,       /* menu marks and contents: KROLIB_UI_MENU */
    KROLIB_UI_CONFIG_DRIVE = 2,      /* disk lists and lamps: KROLIB_UI_DRIVE_ITEM */
    KROLIB_UI_CONFIG_STATUS = 3,     /* set: Arg1 indicator KROLIB_UI_STATUS_TYPE, Arg2 value
                                        KROLIB_UI_STATUS; any numbers, always KROLIB_OK. get:
                                        refused */
    KROLIB_UI_CONFIG_SOUND = 4,      /* KROLIB_UI_SOUND_ITEM */
    KROLIB_UI_CONFIG_TENKEY = 5,     /* Arg1 the digit 0 to 9, not an item. get: Arg2 int32_t*
                                        <- its virtual-key code (0 for another digit). set: Arg2
                                        value, the virtual-key code (another digit: ignored) */
    KROLIB_UI_CONFIG_JOYPAD = 6,     /* KROLIB_UI_JOYPAD_ITEM */
    KROLIB_UI_CONFIG_MISC = 7,       /* KROLIB_UI_MISC_ITEM */
    KROLIB_UI_CONFIG_SYSTEM = 8,     /* KROLIB_UI_SYSTEM_ITEM */
    KROLIB_UI_CONFIG_GRAPHICS = 9,   /* KROLIB_UI_GRAPHICS_ITEM */
    KROLIB_UI_CONFIG_DIPSWITCH = 10, /* KROLIB_UI_DIP_ITEM */
    KROLIB_UI_CONFIG_COUNT,          /* one past the last category */
    KROLIB_UI_CONFIG_32BIT = KROLIB_ENUM_32BIT,
    KROLIB_UI_CONFIG_32BIT_MIN = KROLIB_ENUM_32BIT_MIN
} KROLIB_UI_CONFIG;

/** Category 0 items, the main window. */
typedef enum KROLIB_UI_WINDOW_ITEM {
    KROLIB_UI_WINDOW_HANDLE = 0,        /* get: Arg2 uintptr_t* <- the native window handle (an
                                           X window id on X11); refused on a Wayland compositor
                                           run natively, which has no such handle */
    KROLIB_UI_WINDOW_HIDE = 1,          /* set: hides the window; Arg2, Arg3 not read */
    KROLIB_UI_WINDOW_SHOW = 2,          /* set: shows the window; Arg2, Arg3 not read */
    KROLIB_UI_WINDOW_GAMEVIEW_SIZE = 3, /* set: Arg2 value width, Arg3 value height of the game
                                           picture in pixels; 0 or less is refused */
    KROLIB_UI_WINDOW_GAMEVIEW_RECT = 4, /* get: Arg2 KROLIB_UI_RECT* <- the game view in client
                                           coordinates, device pixels */
    KROLIB_UI_WINDOW_TITLE = 5,         /* set: Arg2 string, the title and caption; NULL refused.
                                           The caption shows at most KROLIB_UI_TITLE_MAX
                                           characters of it */
    KROLIB_UI_WINDOW_WL_DISPLAY = 6,    /* get: Arg2 uintptr_t* <- the struct wl_display* the
                                           library's windows use; refused off Wayland (see
                                           "Platform" above) */
    KROLIB_UI_WINDOW_WL_SURFACE = 7,    /* get: Arg2 uintptr_t* <- the main window's struct
                                           wl_surface*; refused off Wayland and while the window
                                           is hidden: the surface is made anew each time the
                                           window is shown, so ask again after showing it */
    KROLIB_UI_WINDOW_MESSAGE = 8,       /* set: Arg2 string, a short message to the player (a
                                           save done, an error), shown for about 5 seconds in
                                           the free part of the status bar, in full screen in
                                           that of the drive bar while the bars show; the next
                                           message replaces it and an empty string takes it
                                           away; NULL refused. Shown as plain text on one line:
                                           control characters become spaces and past 200
                                           characters it is cut between two characters and
                                           ends in "…". Screen readers read it as a label. The
                                           library shows none of its own: a host that never
                                           sets one sees the bars as before */
    KROLIB_UI_WINDOW_KEYBOARD = 9,      /* get: Arg2 int32_t* <- 1 while the host takes the
                                           keyboard. set: Arg2 truth: keys go to the host as
                                           KROLIB_UI_EVENT_KEY and into KROLIB_UI_WINDOW_KEY_STATE
                                           (off by default); switching it off releases every held
                                           key first. See "Keyboard for the host" */
    KROLIB_UI_WINDOW_KEY_STATE = 10,    /* get: Arg2 uint8_t[256] <- the held state of every
                                           virtual key, Arg3 uint8_t[256] <- presses of each key
                                           since the last read (at most 255; NULL Arg3 leaves the
                                           counts as they are, a read clears them). Refused while
                                           the host does not take the keyboard */
    KROLIB_UI_WINDOW_MOUSE = 11,        /* get: Arg2 int32_t* <- 1 while the host takes the
                                           mouse. set: Arg2 truth: a capture the host accepts
                                           grabs and hides the pointer over the game view and
                                           reports it as KROLIB_UI_EVENT_MOUSE (off by default).
                                           See "The captured mouse" */
    KROLIB_UI_WINDOW_MOUSE_STATE = 12,  /* get: Arg2 KROLIB_UI_MOUSE_STATE* <- the motion and
                                           wheel since the last read (a read clears them) and the
                                           buttons held now. Refused while the host does not take
                                           the mouse */
    KROLIB_UI_WINDOW_MODE = 13,         /* get: Arg2 int32_t* <- KROLIB_UI_WINDOW_MODE_TYPE, the
                                           mode the window is in: full screen, or the size it
                                           was last given (the menu marks say otherwise after
                                           the host moved them alone). set: Arg2 value
                                           KROLIB_UI_WINDOW_MODE_TYPE: the window takes that
                                           mode as it does when the player chooses it and the
                                           host accepts: the marks move, full screen is
                                           entered or left, and a window size sizes the window
                                           for the game view at its magnification, also when
                                           its mark was already set. Raises no command event,
                                           only the geometry events of the move and resize
                                           (and, leaving full screen while the mouse is
                                           captured, its release, KROLIB_UI_MENU_MOUSE with
                                           0, as the player's command). Set while the window is
                                           hidden, it shows in that mode. Other values refused,
                                           nothing changed. See "Window modes" below */
    KROLIB_UI_WINDOW_ITEM_COUNT,        /* one past the last item */
    KROLIB_UI_WINDOW_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_WINDOW_ITEM;

/** The longest caption the main window shows, in characters (UTF-16 code units: a character
 * outside the Basic Multilingual Plane counts twice). A longer title is cut before the first
 * character that does not fit whole, so that no window system refuses it. */
#define KROLIB_UI_TITLE_MAX 1024

/** Category 1 items, which are also the sub-codes of KROLIB_UI_EVENT_COMMAND. Setting a mark
 * neither resizes the window nor raises an event; KROLIB_UI_WINDOW_MODE puts the window into a
 * display mode. */
typedef enum KROLIB_UI_MENU {
    KROLIB_UI_MENU_FULLSCREEN = 0,      /* get: Arg2 int32_t* <- 1 when the full-screen item is
                                           checked. set: checks it, unchecks the window sizes;
                                           Arg2 not read */
    KROLIB_UI_MENU_WINDOW = 1,          /* get: Arg2 int32_t* <- KROLIB_UI_MENU_WINDOW_TYPE. set:
                                           Arg2 value 0 to 2 checks that size, unchecks the others
                                           and full screen; other values refused */
    KROLIB_UI_MENU_FRAME = 2,           /* get: Arg2 int32_t* <- KROLIB_UI_MENU_FRAME_TYPE. set:
                                           Arg2 value 0 to 3 moves the mark; others refused */
    KROLIB_UI_MENU_GAMESPEED = 3,       /* get: Arg2 int32_t* <- KROLIB_UI_MENU_GAMESPEED_TYPE.
                                           set: Arg2 value 0 to 3 moves the mark; others refused */
    KROLIB_UI_MENU_SAVEFILEMANAGER = 5, /* command only */
    KROLIB_UI_MENU_QUICKSAVE = 6,       /* set: Arg2 value, the slot 0 to 9 (others ignored);
                                           Arg3 const int64_t* seconds since 1970-01-01 00:00 UTC,
                                           or NULL for an empty slot: the slot's time stamp in
                                           both the quick-save and the quick-load menu */
    KROLIB_UI_MENU_QUICKLOAD = 7,       /* set: exactly as KROLIB_UI_MENU_QUICKSAVE */
    KROLIB_UI_MENU_MOUSE = 8,           /* set: Arg2 truth: the mouse item shown and enabled, or
                                           hidden */
    KROLIB_UI_MENU_PAUSE = 9,           /* command only */
    KROLIB_UI_MENU_RESET = 10,          /* command only */
    KROLIB_UI_MENU_QUIT = 11,           /* command only */
    KROLIB_UI_MENU_COUNT,               /* one past the last item */
    KROLIB_UI_MENU_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MENU;

/** Category 2 items, all set only; Arg2 is the drive as a value, 0 or 1 (others ignored). */
typedef enum KROLIB_UI_DRIVE_ITEM {
    KROLIB_UI_DRIVE_SELECT = 0, /* set: Arg3 value, the list position to select (raises
                                   no disk event) */
    KROLIB_UI_DRIVE_LIST = 1,   /* set: Arg3 list of disk titles, appended */
    KROLIB_UI_DRIVE_ADD = 2,    /* set: Arg3 string, one title appended */
    KROLIB_UI_DRIVE_LAMP = 3,   /* set: Arg3 value KROLIB_UI_DRIVESTATUS */
    KROLIB_UI_DRIVE_LABEL = 4,  /* set: Arg3 string, the drive's label */
    KROLIB_UI_DRIVE_SWAP = 5,   /* set: puts the second drive first; Arg2, Arg3 not read */
    KROLIB_UI_DRIVE_ITEM_COUNT, /* one past the last item */
    KROLIB_UI_DRIVE_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_DRIVE_ITEM;

/** Category 4 items. */
typedef enum KROLIB_UI_SOUND_ITEM {
    KROLIB_UI_SOUND_QUALITY = 0, /* get: Arg2 int32_t* <- KROLIB_UI_SOUND_QUALITY_VALUE.
                                    set: Arg2 value; 4 and above ignored */
    KROLIB_UI_SOUND_SOURCE = 1,  /* Arg2 value, the sub-item KROLIB_UI_SOUND_SOURCE_ITEM;
                                    Arg3 as the sub-item says */
    KROLIB_UI_SOUND_FDDSEEK = 2, /* floppy seek noise. get: Arg2 int32_t*. set: Arg2 truth */
    KROLIB_UI_SOUND_ITEM_COUNT,  /* one past the last item */
    KROLIB_UI_SOUND_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_SOUND_ITEM;

/** Sub-items of category 4 item 1, in Arg2. */
typedef enum KROLIB_UI_SOUND_SOURCE_ITEM {
    KROLIB_UI_SOUND_SOURCE_BEEP = 0,             /* get: Arg3 int32_t*. set: Arg3 truth */
    KROLIB_UI_SOUND_SOURCE_FM = 1,               /* get: Arg3 int32_t*. set: Arg3 truth */
    KROLIB_UI_SOUND_SOURCE_MIDI = 2,             /* get: Arg3 int32_t*. set: Arg3 truth */
    KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE_LIST = 3, /* set: Arg3 list of device names */
    KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE = 4,      /* get: Arg3 char* buffer of at least
                                                    KROLIB_UI_MIDI_DEVICE_BUFFER bytes <- the
                                                    name ("" when none). set: Arg3 string */
    KROLIB_UI_SOUND_SOURCE_BEEP_UNAVAILABLE = 5, /* set: the beep source is not offered; Arg3 not
                                                    read, nothing clears it */
    KROLIB_UI_SOUND_SOURCE_ITEM_COUNT,           /* one past the last sub-item */
    KROLIB_UI_SOUND_SOURCE_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_SOUND_SOURCE_ITEM;

/** Size of the buffer that receives the MIDI device name: at most 256 bytes, cut between
 * characters, and a zero. */
#define KROLIB_UI_MIDI_DEVICE_BUFFER 257

/** Category 6 items. A pad address outside the table (pad above 1, button above 9) reads 0 and
 * writes nothing.
 * A fresh store holds (0, 0, 0) for every button of both pads: unassigned. The settings dialog
 * shows a button whose assignment has no label (unassigned, or a value of the host's own such
 * as an unlabelled key) empty and keeps the stored triple as it is: OK and Apply write and
 * report a button only when the player gave it a new assignment (or reset the page). */
typedef enum KROLIB_UI_JOYPAD_ITEM {
    KROLIB_UI_JOYPAD_ENABLE = 0,         /* gamepads in use. get: Arg2 int32_t*. set: Arg2 truth */
    KROLIB_UI_JOYPAD_ASSIGN_TYPE = 1,    /* Arg2 pad. get: Arg3 int32_t* <-
                                            KROLIB_UI_ASSIGN_TYPE_VALUE. set: Arg3 value */
    KROLIB_UI_JOYPAD_ASSIGN_OPTION1 = 2, /* Arg2 pad. get: Arg3 int32_t* <- option 1 (virtual-key
                                            code or joystick id). set: Arg3 value */
    KROLIB_UI_JOYPAD_ASSIGN_OPTION2 = 3, /* Arg2 pad. get: Arg3 int32_t* <- option 2 (0 or input
                                            index). set: Arg3 value */
    KROLIB_UI_JOYPAD_NUM = 4,     /* number of gamepads. get: Arg2 int32_t*. set: Arg2 value */
    KROLIB_UI_JOYPAD_BUTTONS = 5, /* fire buttons per gamepad. get: Arg2 int32_t*. set: Arg2
                                     value */
    KROLIB_UI_JOYPAD_ITEM_COUNT,  /* one past the last item */
    KROLIB_UI_JOYPAD_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_JOYPAD_ITEM;

/** Category 7 items. */
typedef enum KROLIB_UI_MISC_ITEM {
    KROLIB_UI_MISC_QUICKSAVE = 0,            /* get: Arg2 int32_t*. set: Arg2 truth; the quick-save
                                                and quick-load menus follow */
    KROLIB_UI_MISC_QUICKSAVE_ERASE = 1,      /* event only: the player erased every quick save */
    KROLIB_UI_MISC_SCREENCAPTURE_KEY = 2,    /* get: Arg2 int32_t* <- packed hotkey. set: Arg2
                                                value */
    KROLIB_UI_MISC_SCREENCAPTURE_TYPE = 3,   /* get: Arg2 int32_t* <- KROLIB_UI_GRP_TYPE. set:
                                                Arg2 value */
    KROLIB_UI_MISC_SCREENCAPTURE_PNG = 4,    /* get: Arg2 int32_t*. set: Arg2 value, kept at most
                                                KROLIB_UI_PNG_LEVEL_MAX */
    KROLIB_UI_MISC_SCREENCAPTURE_JPEG = 5,   /* get: Arg2 int32_t*. set: Arg2 value, kept at most
                                                KROLIB_UI_JPEG_QUALITY_MAX */
    KROLIB_UI_MISC_SCREENCAPTURE_PATH = 6,   /* get: Arg2 char* buffer, Arg3 value its size <- the
                                                folder with its zero when it fits, else "". set:
                                                Arg2 string */
    KROLIB_UI_MISC_MOVIECAPTURE_KEY = 7,     /* get: Arg2 int32_t* <- packed hotkey. set: Arg2
                                                value */
    KROLIB_UI_MISC_MOVIECAPTURE_PATH = 8,    /* as KROLIB_UI_MISC_SCREENCAPTURE_PATH */
    KROLIB_UI_MISC_PRINTSCREEN = 9,          /* set: relays a Print Screen press to the settings
                                                dialog's capture-hotkey box when it has the focus;
                                                Arg2, Arg3 not read */
    KROLIB_UI_MISC_MOVIECAPTURE_RESIZE = 10, /* get: Arg2 int32_t*. set: Arg2 truth */
    KROLIB_UI_MISC_MOVIECAPTURE_WIDTH = 11,  /* get: Arg2 int32_t*. set: Arg2 value */
    KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT = 12, /* get: Arg2 int32_t*. set: Arg2 value */
    KROLIB_UI_MISC_QUICKSAVE_UNAVAILABLE = 13, /* set: quick save is not offered; Arg2 not read,
                                                  nothing clears it */
    KROLIB_UI_MISC_ITEM_COUNT,                 /* one past the last item */
    KROLIB_UI_MISC_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MISC_ITEM;

/** Largest PNG compression level and JPEG quality the store keeps. */
#define KROLIB_UI_PNG_LEVEL_MAX 9
#define KROLIB_UI_JPEG_QUALITY_MAX 100

/** Category 8 items. */
typedef enum KROLIB_UI_SYSTEM_ITEM {
    KROLIB_UI_SYSTEM_BACKGROUND_RUN = 0,  /* get: Arg2 int32_t*. set: Arg2 truth */
    KROLIB_UI_SYSTEM_RESET_FD_SELECT = 1, /* get: Arg2 int32_t*. set: Arg2 truth */
    KROLIB_UI_SYSTEM_FD_ENABLE = 2,       /* set: Arg2 truth, the floppy-disk feature */
    KROLIB_UI_SYSTEM_ITEM_COUNT,          /* one past the last item */
    KROLIB_UI_SYSTEM_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_SYSTEM_ITEM;

/** Category 9 items. */
typedef enum KROLIB_UI_GRAPHICS_ITEM {
    KROLIB_UI_GRAPHICS_FULLSCREEN_MODE_LIST = 0, /* set: Arg2 list of mode names */
    KROLIB_UI_GRAPHICS_FULLSCREEN_MODE = 1,      /* get: Arg2 int32_t* <- list index. set: Arg2
                                                    value */
    KROLIB_UI_GRAPHICS_ITEM_COUNT,               /* one past the last item */
    KROLIB_UI_GRAPHICS_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_GRAPHICS_ITEM;

/** Category 10 items. A bank is a value in Arg2: 0 the first bank, any other the second. */
typedef enum KROLIB_UI_DIP_ITEM {
    KROLIB_UI_DIP_ENABLE = 0, /* DIP switches offered. get: Arg2 int32_t*. set: Arg2
                                 value */
    KROLIB_UI_DIP_MASK = 1,   /* Arg2 bank. get: Arg3 int32_t* <- the switches shown.
                                 set: Arg3 value */
    KROLIB_UI_DIP_STATE = 2,  /* Arg2 bank. get: Arg3 int32_t* <- the switch bits (bit n
                                 = switch n+1 on). set: Arg3 value. The event reports
                                 (10, bank, bits, 0) */
    KROLIB_UI_DIP_ITEM_COUNT, /* one past the last item */
    KROLIB_UI_DIP_ITEM_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_DIP_ITEM;

typedef enum KROLIB_UI_GRP_TYPE {
    KROLIB_UI_GRP_BMP = 0,
    KROLIB_UI_GRP_PNG = 1,
    KROLIB_UI_GRP_JPEG = 2,
    KROLIB_UI_GRP_TYPE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_GRP_TYPE;

typedef enum KROLIB_UI_ASSIGN_TYPE_VALUE {
    KROLIB_UI_ASSIGN_KEYBOARD = 0, /* option 1 virtual-key code, option 2 zero */
    KROLIB_UI_ASSIGN_JOYSTICK = 1, /* option 1 joystick id, option 2 input index */
    KROLIB_UI_ASSIGN_TYPE_VALUE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_ASSIGN_TYPE_VALUE;

typedef enum KROLIB_UI_SOUND_QUALITY_VALUE {
    KROLIB_UI_SOUND_QUALITY_NONE = 0,
    KROLIB_UI_SOUND_QUALITY_LOW = 1,
    KROLIB_UI_SOUND_QUALITY_MIDDLE = 2,
    KROLIB_UI_SOUND_QUALITY_HIGH = 3,
    KROLIB_UI_SOUND_QUALITY_VALUE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_SOUND_QUALITY_VALUE;

typedef enum KROLIB_UI_JOYPAD_BUTTON {
    KROLIB_UI_JOYPAD_UP = 0,
    KROLIB_UI_JOYPAD_DOWN = 1,
    KROLIB_UI_JOYPAD_LEFT = 2,
    KROLIB_UI_JOYPAD_RIGHT = 3,
    KROLIB_UI_JOYPAD_BUTTON1 = 4,
    KROLIB_UI_JOYPAD_BUTTON2 = 5,
    KROLIB_UI_JOYPAD_BUTTON3 = 6,
    KROLIB_UI_JOYPAD_BUTTON4 = 7,
    KROLIB_UI_JOYPAD_BUTTON5 = 8,
    KROLIB_UI_JOYPAD_BUTTON6 = 9,
    KROLIB_UI_JOYPAD_BUTTON_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_JOYPAD_BUTTON;

/** Packed pad address: the gamepad (0 or 1) in bits 16 to 31, the logical button in bits 0 to 15.
 */
#define KROLIB_UI_PAD_ADDRESS(pad, button)                                                         \
    ((((uintptr_t)(pad)&0xFFFFu) << 16) | ((uintptr_t)(button)&0xFFFFu))

/*
 * Controller assignments (type KROLIB_UI_ASSIGN_JOYSTICK).
 *
 * Option 1, the controller id, names an SDL 2 joystick and is a non-negative 32-bit number:
 *   0 to 255        the joystick at that SDL device index when it is read (the gamepad page's
 *                   reset button writes these: 0 for pad 1, 1 for pad 2; a fresh store holds
 *                   every button unassigned, (0, 0, 0));
 *   256 and above   a named controller, (tag << 8) | ordinal, where the tag (1 to 0x7FFFFF) is
 *                   derived from the joystick's SDL GUID (see kroui_sdl.h for the exact
 *                   formula) and the ordinal counts the joysticks with the same tag before it in
 *                   SDL's device order. The same controller keeps its id after a re-plug and in
 *                   the next run; controllers with the same tag (two of one kind, or, rarely,
 *                   two kinds whose tags collide) are ordinal 0, 1, ... in the order SDL lists
 *                   them. The settings dialog stores named ids only.
 * <kroui/kroui_sdl.h>, installed beside this header and compiled with the host's own SDL, applies
 * the rule: KROUI_SdlJoystickIndex(id) gives the device index of the joystick an id names now
 * (-1 when it is not attached), KROUI_SdlJoystickId(index) the id of a device.
 *
 * Option 2, the input index: 0 to 11 axis sides in the order X-, X+, Y-, Y+, Z-, Z+, R-, R+, U-,
 * U+, V-, V+ (SDL axes 0 to 5; a side counts in the outer quarter of the axis's travel), 12 to 15
 * the first hat up, right, down, left, 16 + b SDL button b.
 * Trigger axes, which SDL reports at one end of their travel at rest (SDL_JOYSTICK_AXIS_MIN for a
 * game controller's triggers), read centred at rest and move to the side they are pulled
 * towards: the usual triggers on axes 4 and 5 are assigned as "U+" (index 9) and "V+" (index
 * 11). A host that reads such an assignment itself tests the raw value against the trigger's
 * rest: pulled past half its travel from the resting end.
 *
 * Polling leaves SDL as the host has it: the dialog holds SDL's joystick subsystem only while it
 * is open, changes no event state, and sets SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS and
 * SDL_HINT_NO_SIGNAL_HANDLERS only around its own SDL calls, unless the host or the environment
 * set them.
 */

typedef enum KROLIB_UI_MENU_WINDOW_TYPE {
    KROLIB_UI_WINDOW_X1 = 0,
    KROLIB_UI_WINDOW_X1_25 = 1,
    KROLIB_UI_WINDOW_X1_6 = 2,
    KROLIB_UI_MENU_WINDOW_TYPE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MENU_WINDOW_TYPE;

/*
 * Window modes (KROLIB_UI_WINDOW_MODE). The menu marks of category 1 only move check marks; this
 * item puts the window into a mode, as a host does that restores the player's last mode before
 * it shows the window:
 *
 *   KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_MODE),
 *                   ARG(KROLIB_UI_WINDOW_MODE_FULLSCREEN), NULL);
 *   KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
 *
 * The three window sizes keep their KROLIB_UI_MENU_WINDOW_TYPE numbers and full screen follows
 * them. Full screen covers the primary screen from (0, 0), frameless and above other windows,
 * with the bars hidden; a window size takes the game-view size times 1, 1.25 or 1.6 plus the
 * bars, and leaving full screen puts the window back where it was when full screen was entered.
 * A host that saves the mode reads it back with the get after the player's command for full
 * screen or a window size (KROLIB_UI_MENU_FULLSCREEN, KROLIB_UI_MENU_WINDOW) has been carried
 * out, that is once its callback has returned.
 */
typedef enum KROLIB_UI_WINDOW_MODE_TYPE {
    KROLIB_UI_WINDOW_MODE_X1 = 0,         /* = KROLIB_UI_WINDOW_X1 */
    KROLIB_UI_WINDOW_MODE_X1_25 = 1,      /* = KROLIB_UI_WINDOW_X1_25 */
    KROLIB_UI_WINDOW_MODE_X1_6 = 2,       /* = KROLIB_UI_WINDOW_X1_6 */
    KROLIB_UI_WINDOW_MODE_FULLSCREEN = 3, /* full screen */
    KROLIB_UI_WINDOW_MODE_COUNT,          /* one past the last mode */
    KROLIB_UI_WINDOW_MODE_TYPE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_WINDOW_MODE_TYPE;

typedef enum KROLIB_UI_MENU_FRAME_TYPE {
    KROLIB_UI_FRAME_AUTO = 0,
    KROLIB_UI_FRAME_LOW = 1,
    KROLIB_UI_FRAME_MIDDLE = 2,
    KROLIB_UI_FRAME_HIGH = 3,
    KROLIB_UI_MENU_FRAME_TYPE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MENU_FRAME_TYPE;

typedef enum KROLIB_UI_MENU_GAMESPEED_TYPE {
    KROLIB_UI_GAMESPEED_X0_5 = 0,
    KROLIB_UI_GAMESPEED_X1 = 1,
    KROLIB_UI_GAMESPEED_X2 = 2,
    KROLIB_UI_GAMESPEED_X4 = 3,
    KROLIB_UI_MENU_GAMESPEED_TYPE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MENU_GAMESPEED_TYPE;

typedef enum KROLIB_UI_DRIVESTATUS {
    KROLIB_UI_DRIVE_INACTIVE = 0,
    KROLIB_UI_DRIVE_READ = 1,
    KROLIB_UI_DRIVE_WRITE = 2,
    KROLIB_UI_DRIVESTATUS_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_DRIVESTATUS;

typedef enum KROLIB_UI_STATUS_TYPE {
    KROLIB_UI_STATUS_CAPS = 0,
    KROLIB_UI_STATUS_KANA = 1,
    KROLIB_UI_STATUS_PAUSE = 2,
    KROLIB_UI_STATUS_TYPE_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_STATUS_TYPE;

typedef enum KROLIB_UI_STATUS {
    KROLIB_UI_STATUS_INACTIVE = 0,
    KROLIB_UI_STATUS_ACTIVE = 1,
    KROLIB_UI_STATUS_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_STATUS;

/** Packed hotkey: bits 0 to 7 a virtual-key code (0 none), plus these modifier bits. */
#define KROLIB_UI_HOTKEY_SHIFT 0x100u
#define KROLIB_UI_HOTKEY_CTRL 0x200u
#define KROLIB_UI_HOTKEY_ALT 0x400u

/*
 * Keyboard for the host.
 *
 * The main window takes every key: nothing reaches the drive lists, the input method stays off
 * and the Alt commands (Alt+Backspace, Alt+Enter, Alt+E, Alt+P, Alt+R, Alt+S) and right Ctrl's
 * release of a captured mouse work as always. A host that does not ask sees no key at all. A
 * host that sets KROLIB_UI_WINDOW_KEYBOARD to 1 is told of every key press and release that
 * reaches the main window while no menu or dialog of the library has the keyboard, synchronously
 * and one call per key event (a press and release within one frame are two calls):
 *   KROLIB_UI_EVENT_KEY through slot 5, (vk, scan, flags, sided); the result is ignored.
 *   vk      the Windows virtual-key code, the same codes the ten-key and gamepad assignments
 *           hold, by the key's place on the Japanese 106/109 keyboard: 0x41 to 0x5A the letters,
 *           0x30 to 0x39 the digits, 0x60 to 0x69 the keypad digits (Num Lock on), 0x70 to 0x87
 *           F1 to F24, 0x10 Shift, 0x11 Ctrl, 0x12 Alt (either side), 0xBA ':', 0xBB ';',
 *           0xBC ',', 0xBD '-', 0xBE '.', 0xBF '/', 0xC0 '@', 0xDB '[', 0xDC '¥', 0xDD ']',
 *           0xDE '^', 0xE2 'ろ' (＼), 0x1C 変換, 0x1D 無変換, 0xF2 カタカナ/ひらがな, 0xF0 英数
 *           (Caps Lock's place), 0xF3 半角/全角, and the other keys by their Windows codes.
 *   scan    the key's hardware scan code as Windows numbers it (PC/AT set 1): the make code in
 *           bits 0 to 7, 0xE000 added for the keys sent with an E0 prefix (right Ctrl 0xE01D,
 *           right Alt 0xE038, keypad Enter 0xE01C, keypad '/' 0xE035, the arrows, Insert,
 *           Delete, Home, End, Page Up/Down, the Windows and menu keys), Num Lock 0xE045,
 *           Pause 0xE11D; 0 when the platform gives no place (then vk alone names the key).
 *   flags   KROLIB_UI_KEY_RELEASED for a release, KROLIB_UI_KEY_REPEAT for a press the
 *           keyboard's auto-repeat made while the key stays down (no release comes between).
 *   sided   vk, except for the modifiers, which it tells apart: 0xA0/0xA1 left/right Shift,
 *           0xA2/0xA3 left/right Ctrl, 0xA4/0xA5 left/right Alt.
 * A release always carries the codes of its press. The key that completes an Alt command is
 * the library's: neither its press nor its release is reported (the Alt key itself is). Keys
 * without a virtual-key code are not reported. When the window loses activation, a menu or a
 * dialog of the library opens, or the window switches between full screen and a window size,
 * every key the host was told is down is reported released once, first, so nothing stays held
 * in the emulated machine; the key's real release later is not reported again.
 * Print Screen is taken by the desktop before the window sees it on most systems.
 *
 * KROLIB_UI_WINDOW_KEY_STATE copies the same knowledge for a host that polls once a frame: byte
 * vk of Arg2 has bit 7 (0x80) set while the key is down and bit 0 flipped on each press, as the
 * Windows keyboard state; the generic and the sided codes of a modifier are both set. Byte vk of
 * Arg3 counts the presses (auto-repeats not counted) since the previous read, so a tap shorter
 * than a frame is seen: a count above 0 with the key up is a tap.
 *
 * Example (a host that types into its emulated machine):
 *   static KROLIB_RESULT KROUI_CALL on_key(KROLIB_UI_EVENT code, void* vk, void* scan,
 *                                          void* flags, void* sided) {
 *       if (code == KROLIB_UI_EVENT_KEY)
 *           machine_key((int)(intptr_t)vk, !((intptr_t)flags & KROLIB_UI_KEY_RELEASED));
 *       return KROLIB_OK;
 *   }
 *   KROUI_AttachEventFunc(KROLIB_UI_EVENT_KEY, on_key);
 *   KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, (void*)KROLIB_UI_WINDOW_KEYBOARD, (void*)1, NULL);
 */

/** Flags of a key event (its third argument). */
typedef enum KROLIB_UI_KEY {
    KROLIB_UI_KEY_PRESSED = 0,
    KROLIB_UI_KEY_RELEASED = 1,
    KROLIB_UI_KEY_REPEAT = 2,
    KROLIB_UI_KEY_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_KEY;

/** Size of each array of KROLIB_UI_WINDOW_KEY_STATE. */
#define KROLIB_UI_KEY_STATE_SIZE 256

/*
 * The captured mouse.
 *
 * The player captures the mouse with the マウス item or Alt+Backspace (shown once the host sets
 * KROLIB_UI_MENU_MOUSE); the host hears KROLIB_UI_EVENT_COMMAND (KROLIB_UI_MENU_MOUSE, 1). A host
 * that set KROLIB_UI_WINDOW_MOUSE to 1 and answers that command with KROLIB_OK gets the mouse:
 * the pointer is grabbed, hidden and held over the game view, and the library reports
 * KROLIB_UI_EVENT_MOUSE through slot 6:
 *   (KROLIB_UI_MOUSE_EVENT_MOTION, dx, dy, buttons): relative motion in device pixels (the
 *           pixels the host draws in, whatever the screen's scale), the pointer brought back
 *           to the view's middle unseen so that motion never stops at an edge;
 *   (KROLIB_UI_MOUSE_EVENT_BUTTON, button, 1 pressed or 0 released, buttons);
 *   (KROLIB_UI_MOUSE_EVENT_WHEEL, horizontal, vertical, buttons): wheel turns in 1/120 notches,
 *           positive away from the player and to the right;
 * with `buttons` the KROLIB_UI_MOUSE_BUTTON bits held after the event. The result is ignored.
 * The capture ends, with KROLIB_UI_EVENT_COMMAND (KROLIB_UI_MENU_MOUSE, 0) as before, when the
 * player moves the mouse with right Ctrl held, chooses マウス again, opens a menu (the next マウス
 * captures again) or a dialog of the library, when the window loses activation or leaves full
 * screen, and when the host hides the window or withdraws the マウス item; every held button is
 * reported released first, and the pointer is free and shown again. Without KROLIB_UI_WINDOW_MOUSE
 * the capture stays a mark between the library and the host, as before.
 * KROLIB_UI_WINDOW_MOUSE_STATE sums the same reports for a host that polls once a frame.
 * On a Wayland compositor run natively the library cannot hold the pointer (Qt offers no pointer
 * constraints or relative pointer, and a client may not move the pointer): it is hidden over the
 * game view only, motion is the change of its position there, which stops at the view's edges,
 * and the reports stop while it is outside the view. The same holds on X11 when another program
 * already holds a grab of the pointer.
 */

/** The first argument of a mouse event. */
typedef enum KROLIB_UI_MOUSE_EVENT {
    KROLIB_UI_MOUSE_EVENT_MOTION = 0,
    KROLIB_UI_MOUSE_EVENT_BUTTON = 1,
    KROLIB_UI_MOUSE_EVENT_WHEEL = 2,
    KROLIB_UI_MOUSE_EVENT_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MOUSE_EVENT;

/** Mouse buttons: the number a button event carries, and 1 << number in the held bits. */
typedef enum KROLIB_UI_MOUSE_BUTTON {
    KROLIB_UI_MOUSE_LEFT = 0,
    KROLIB_UI_MOUSE_RIGHT = 1,
    KROLIB_UI_MOUSE_MIDDLE = 2,
    KROLIB_UI_MOUSE_X1 = 3,
    KROLIB_UI_MOUSE_X2 = 4,
    KROLIB_UI_MOUSE_BUTTON_32BIT = KROLIB_ENUM_32BIT
} KROLIB_UI_MOUSE_BUTTON;

/** What KROLIB_UI_WINDOW_MOUSE_STATE reads: motion and wheel summed since the last read. */
typedef struct KROLIB_UI_MOUSE_STATE {
    int32_t dx;               /* device pixels, right positive */
    int32_t dy;               /* device pixels, down positive */
    int32_t wheel;            /* 1/120 notches, away from the player positive */
    int32_t wheel_horizontal; /* 1/120 notches, right positive */
    uint32_t buttons;         /* KROLIB_UI_MOUSE_BUTTON bits held now */
    uint32_t presses;         /* bit n: button n was pressed since the last read */
    int32_t captured;         /* 1 while the host holds the mouse */
} KROLIB_UI_MOUSE_STATE;

/** Game-view rectangle in client coordinates of the main window; right and bottom exclusive. */
typedef struct KROLIB_UI_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} KROLIB_UI_RECT;

/**
 * A host event callback.
 *
 * \param code the event code (KROLIB_UI_EVENT).
 * \param a1..a4 pointer-sized values or pointers, as the event code says.
 * \returns KROLIB_OK to accept the event; anything else refuses it, which only stops the change
 *          of display that the event stands for.
 *
 * Called synchronously on the GUI thread from inside the library's message handling. It may call
 * KROUI_GetConfig and KROUI_SetConfig before it returns. KROUI_Init from a callback returns
 * KROLIB_FAILED and changes nothing; KROUI_Term from a callback is deferred (see KROUI_Term).
 * Detaching the slot being called is safe: the running call completes, later events skip it.
 * Strings it receives are valid only until it returns.
 */
typedef KROLIB_RESULT(KROUI_CALL* KROLIB_UI_EVENT_FUNC)(KROLIB_UI_EVENT code, void* a1, void* a2,
                                                        void* a3, void* a4);

/**
 * Get the interface version.
 *
 * \returns KROUI_INTERFACE_VERSION (1), always; needs no other call first. Any thread.
 */
KROUI_API uint32_t KROUI_CALL KROUI_GetVersion(void);

/**
 * Create the settings store with its defaults and the hidden main window.
 *
 * \returns KROLIB_OK, or KROLIB_FAILED when the library is already initialised (nothing
 *          changes), when called from inside a callback or while one of the library's dialogs
 *          is open, when the store or the window cannot be built, when the process's Qt
 *          application lives on another thread or is not a QApplication, when another thread
 *          is inside KROUI_Init or KROUI_Term at that moment (of two threads making the first
 *          KROUI_Init at once, one wins and the other is refused), or when no display can be
 *          reached.
 *
 * The calling thread becomes the GUI thread. The window stays hidden until the host shows it
 * with KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_SHOW, ...). Before it returns,
 * once the window is complete, KROUI_Init raises the window's first geometry events (moved,
 * then client size): KROUI_GetConfig answers inside them, so a host that reads the game view in
 * its geometry callback has it from the start. Attached callbacks
 * are kept. After the player confirmed the quit, a new KROUI_Init starts from the defaults.
 */
KROUI_API KROLIB_RESULT KROUI_CALL KROUI_Init(void);

/**
 * Dispose the main window (also the one the player quit, which stays on the screen until then)
 * and then the settings store.
 *
 * \returns KROLIB_OK, always; also without a previous KROUI_Init. Callbacks stay attached.
 *
 * Call it on the GUI thread after the message loop has ended. Called from another thread it
 * does nothing.
 *
 * Called from inside a callback, or while one of the library's dialogs runs its nested loop
 * (a confirmation box, the settings dialog; e.g. from a timer or signal source of the host),
 * the window is still in use by the handler that is running. The teardown is then deferred:
 * from the call on, no callback is raised and KROUI_GetConfig/KROUI_SetConfig fail; every open
 * dialog of the library closes as if cancelled; the window and the store are disposed from the
 * event loop once the outermost handler has returned. A KROUI_Term or KROUI_Init made later
 * outside every handler completes the disposal at once. Called from a callback raised while
 * KROUI_Init builds the window, it makes that KROUI_Init dispose again and return KROLIB_FAILED.
 */
KROUI_API KROLIB_RESULT KROUI_CALL KROUI_Term(void);

/**
 * Put a callback into an event slot, replacing what was there.
 *
 * \param Event the slot, 0 to 7.
 * \param Func the callback; NULL is refused and never clears a slot.
 * \returns KROLIB_OK, or KROLIB_FAILED for a slot outside 0 to 7 or a NULL Func.
 *
 * Works in every state, before KROUI_Init and across KROUI_Term.
 */
KROUI_API KROLIB_RESULT KROUI_CALL KROUI_AttachEventFunc(KROLIB_UI_EVENT Event,
                                                         KROLIB_UI_EVENT_FUNC Func);

/**
 * Empty an event slot.
 *
 * \param Event the slot, 0 to 7.
 * \returns KROLIB_OK (also for a slot already empty), or KROLIB_FAILED outside 0 to 7.
 */
KROUI_API KROLIB_RESULT KROUI_CALL KROUI_DetachEventFunc(KROLIB_UI_EVENT Event);

/**
 * Read a setting or a piece of window state.
 *
 * \param Config the category (KROLIB_UI_CONFIG).
 * \param Arg1 the item (for KROLIB_UI_CONFIG_TENKEY the digit 0 to 9).
 * \param Arg2 as the item's line says: usually an int32_t* that receives the value; a sub-item,
 *        pad address or DIP bank for the items that have one.
 * \param Arg3 as the item's line says: then the int32_t* or the out-buffer. Out-buffers are the
 *        host's; the library writes at most their stated size.
 * \returns KROLIB_OK when the item was read; KROLIB_FAILED before KROUI_Init, after the player
 *          quit, off the GUI thread, for an item without an entry or a NULL output pointer.
 */
KROUI_API KROLIB_RESULT KROUI_CALL KROUI_GetConfig(KROLIB_UI_CONFIG Config, void* Arg1, void* Arg2,
                                                   void* Arg3);

/**
 * Write a setting or drive the main window.
 *
 * \param Config the category (KROLIB_UI_CONFIG).
 * \param Arg1 the item (for KROLIB_UI_CONFIG_TENKEY the digit, for KROLIB_UI_CONFIG_STATUS the
 *        indicator KROLIB_UI_STATUS_TYPE).
 * \param Arg2 the value, or a pointer to it, as the item's line says; a sub-item, pad address,
 *        DIP bank, drive or quick-save slot for the items that have one.
 * \param Arg3 as the item's line says: then the value, or the game-view height. Strings, lists
 *        and time stamps are copied during the call; the library keeps no host pointer.
 * \returns KROLIB_OK when the item was carried out (values the library ignores count as carried
 *          out); KROLIB_FAILED before KROUI_Init, after the player quit, off the GUI thread, for
 *          an item without an entry, a menu mark outside its values, a NULL title or a refused
 *          game-view size.
 *
 * Raises no event of its own, but window changes it causes (show, hide, resize) raise their
 * geometry events synchronously before it returns.
 */
KROUI_API KROLIB_RESULT KROUI_CALL KROUI_SetConfig(KROLIB_UI_CONFIG Config, void* Arg1, void* Arg2,
                                                   void* Arg3);

#ifdef __cplusplus
}
#endif

#endif /* KROUI_H */
