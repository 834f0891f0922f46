// SPDX-License-Identifier: MIT
/*
 * demo_host.c - kroui-demo, a stand-in emulator that drives libui the way a real host does:
 * attach callbacks, init, push lists and settings, show the window, pump the GLib main loop,
 * answer every event, draw a test picture into the game view, and terminate on quit.
 */
#include "event_log.h"
#include "kroui_loader.h"
#include "pads.h"
#include "test_picture.h"
#include "utf8_strings.h"
#include "wayland_picture.h"

#include <glib-unix.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// Runs a mock emulator around the library's function table, with its state in the one static demo
// struct. Events enter through per-slot entries, meet in on_event, and are logged, answered and
// partly written back with SetConfig. GLib timers and signal sources drive the picture, the drive
// lamps and the pads, and can end the run by setting demo.quit. The library must be loaded before
// any call through demo.ui, and the pictures are closed before Term because they live in the
// library's window.
#define SLOTS KROLIB_UI_EVENT_SLOTS
// Slots are numbered 0 to 9; this sizes saved_at and bounds each check and loop over the slots.
#define QUICK_SLOTS 10
// One tick of next_frame, about 30 a second.
#define FRAME_MS 33
#define LAMP_MS 400
#define SCREENSHOT_DELAY_MS 1500

// Goes through intptr_t so that an int is widened to pointer size before it becomes a pointer.
#define ARG(value) ((void*)(intptr_t)(value))

typedef struct Options {
    // 0 means no time limit; parse_options accepts 1 to 86400.
    int seconds;
    // Points into argv and is not a copy; NULL when no screenshot is wanted.
    const char* screenshot;
    int swap_drives;
    int no_beep;
    int no_quick_save;
    int virtual_pad;
} Options;

// Static storage, so whatever the initialiser does not name starts at zero: no pictures, empty
// slots, Caps and Kana off, not paused.
static struct Demo {
    KrouiApi ui;
    // Ends main's loop once nonzero; the quit command, stop and take_screenshot set it.
    int quit;
    // Set only by the menu's quit command; main then skips the last marks and the hide call.
    int player_quit;
    int terminated; /* KROUI_Term already called from inside one of the library's dialogs */
    int64_t saved_at[QUICK_SLOTS]; /* 0: slot empty */
    int caps, kana;
    TestPicture* picture;
    uintptr_t parent;           /* the main window's handle the picture lives in */
    WaylandPicture* wl_picture; /* natively on Wayland: a subsurface of the main window's */
    uintptr_t wl_surface;
    unsigned frame; /* emulated time in half frames: x0.5 speed advances it by one per tick */
    int paused;
    // Half frames added per tick; the starting value of 2 moves the picture one whole frame each
    // tick.
    unsigned speed_step;
} demo = {.speed_step = 2};

/* ---- answering events ------------------------------------------------------------------- */

static gboolean turn_lamp_off(gpointer drive) {
    // The drive number travels inside the timer's data pointer and goes on to SetConfig as it
    // came, so there is nothing to free.
    demo.ui.SetConfig(KROLIB_UI_CONFIG_DRIVE, ARG(KROLIB_UI_DRIVE_LAMP), drive,
                      ARG(KROLIB_UI_DRIVE_INACTIVE));
    return G_SOURCE_REMOVE;
}

/* The picture goes into the window whose handle the library gives; opened at the first
 * geometry event, and again should the handle ever differ. */
static void follow_wayland_surface(void) {
    uintptr_t display = 0, surface = 0;
    // Both handles must be available and the surface a new one; otherwise the current picture
    // stays as it is.
    if (demo.ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_WL_DISPLAY), &display,
                          NULL) != KROLIB_OK ||
        demo.ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_WL_SURFACE), &surface,
                          NULL) != KROLIB_OK ||
        surface == demo.wl_surface)
        return;
    // The first time there is no picture yet and this passes NULL, so wayland_picture_close has to
    // accept it.
    wayland_picture_close(demo.wl_picture);
    demo.wl_picture = wayland_picture_open(display, surface);
    // Remembered even when opening failed, so later geometry events do not try the same surface
    // again.
    demo.wl_surface = surface;
    printf("host: Wayland surface %p, test picture %s\n", (void*)surface,
           demo.wl_picture ? "drawn into a subsurface of it" : "unavailable on this compositor");
}

static void follow_window_handle(void) {
    uintptr_t handle = 0;
    if (demo.ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL) !=
        KROLIB_OK) {
        follow_wayland_surface(); /* no X window: the library runs on Wayland natively */
        return;
    }
    // demo.parent starts at 0, so a handle of 0 also counts as nothing new.
    if (handle == demo.parent)
        return;
    test_picture_close(demo.picture);
    demo.picture = test_picture_open(handle);
    demo.parent = handle;
    printf("host: main window 0x%lx, test picture %s\n", (unsigned long)handle,
           demo.picture ? "drawn into it" : "unavailable on this display");
}

static void follow_game_view(void) {
    // The window comes first: a picture has to be open before it can be placed in the rectangle
    // read below.
    follow_window_handle();
    KROLIB_UI_RECT rect = {0, 0, 0, 0};
    if (demo.ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &rect,
                          NULL) != KROLIB_OK)
        return;
    printf("host: game view now (%d, %d)-(%d, %d)\n", rect.left, rect.top, rect.right, rect.bottom);
    if (demo.picture)
        test_picture_place(demo.picture, &rect);
    if (demo.wl_picture)
        wayland_picture_place(demo.wl_picture, &rect);
}

/* The renderer takes a moment to switch; the mark follows once it has. */
static gboolean mark_full_screen(gpointer unused) {
    (void)unused;
    demo.ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_FULLSCREEN), NULL, NULL);
    printf("host: full-screen renderer ready, menu mark set\n");
    follow_game_view(); /* the mark switches the rectangle to letter-boxing; no event says so */
    return G_SOURCE_REMOVE;
}

// Carries out one menu command for on_event. The result goes back to the library as the event's
// answer, and anything but KROLIB_OK is also logged as a refusal.
static KROLIB_RESULT answer_command(intptr_t sub, intptr_t value) {
    switch (sub) {
    case KROLIB_UI_MENU_FULLSCREEN:
        // The switch is imitated by a one-shot timer of 200 ms; mark_full_screen sets the menu
        // mark when it fires.
        g_timeout_add(200, mark_full_screen, NULL);
        return KROLIB_FAILED; /* not yet: the window goes full screen, the mark comes later */
    case KROLIB_UI_MENU_QUICKSAVE:
        // value indexes saved_at, so anything outside 0 to 9 is refused before the array is
        // touched.
        if (value < 0 || value >= QUICK_SLOTS)
            return KROLIB_FAILED;
        // The time in whole seconds is the entire save; no machine state goes with it.
        demo.saved_at[value] = (int64_t)time(NULL);
        // Passes the address of the slot's stamp, not the stamp itself. The array is static, so
        // the pointer stays valid after the call.
        demo.ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_QUICKSAVE), ARG(value),
                          &demo.saved_at[value]);
        printf("host: saved into slot %ld\n", (long)value);
        return KROLIB_OK;
    case KROLIB_UI_MENU_QUICKLOAD:
        // The range is tested first, so saved_at is not read out of bounds. A slot number out of
        // range gets the same message as an empty slot.
        if (value < 0 || value >= QUICK_SLOTS || demo.saved_at[value] == 0) {
            printf("host: slot %ld is empty, nothing to load\n", (long)value);
            return KROLIB_FAILED;
        }
        // The slot holds only a time, so nothing is restored and the frame counter runs on.
        return KROLIB_OK;
    case KROLIB_UI_MENU_GAMESPEED:
        // Checked before the shift below, which a negative or large value would make undefined.
        if (value < KROLIB_UI_GAMESPEED_X0_5 || value > KROLIB_UI_GAMESPEED_X4)
            return KROLIB_FAILED;
        // A value of 2, for example, gives a step of 4 half frames, so the picture advances two
        // frames a tick.
        demo.speed_step = 1u << value; /* x0.5, x1, x2, x4 */
        return KROLIB_OK;
    case KROLIB_UI_MENU_PAUSE:
        demo.paused = value != 0; /* the picture stands still while paused */
        return KROLIB_OK;
    case KROLIB_UI_MENU_RESET:
        // Only the picture's clock restarts; speed, pause and the saved slots are kept.
        demo.frame = 0; /* the machine starts again */
        // Both drive lamps light at once, and each gets its own one-shot timer to go out LAMP_MS
        // later.
        for (intptr_t drive = 0; drive < 2; ++drive) {
            demo.ui.SetConfig(KROLIB_UI_CONFIG_DRIVE, ARG(KROLIB_UI_DRIVE_LAMP), ARG(drive),
                              ARG(KROLIB_UI_DRIVE_READ));
            g_timeout_add(LAMP_MS, turn_lamp_off, ARG(drive));
        }
        return KROLIB_OK;
    case KROLIB_UI_MENU_QUIT:
        // main's loop sees quit after the current dispatch returns, so the library still gets its
        // answer first.
        demo.quit = demo.player_quit = 1;
        return KROLIB_OK;
    default: /* window size, frequency, mouse capture: the emulator just follows */
        return KROLIB_OK;
    }
}

/* The player confirmed erasing every quick save in the settings dialog. */
static void erase_quick_saves(void) {
    // Clears the demo's stamp and the library's together, or quick load would disagree with what
    // the menu shows. A NULL stamp marks the slot as empty.
    for (intptr_t slot = 0; slot < QUICK_SLOTS; ++slot) {
        demo.saved_at[slot] = 0;
        demo.ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_QUICKSAVE), ARG(slot), NULL);
    }
    printf("host: all quick saves erased\n");
}

/* After the settings dialog applied a value, the store already holds it: read it back. */
static void print_stored(intptr_t category, intptr_t item, intptr_t address) {
    int32_t value = 0;
    // Serves for the MIDI device name, whose buffer size the library's header sets, and for the
    // folder path, whose size is passed along with the call.
    char text[KROLIB_UI_MIDI_DEVICE_BUFFER];
    KROLIB_RESULT result;
    // The two text items are dealt with first, because the calls further down write a 32-bit
    // number into value.
    if (category == KROLIB_UI_CONFIG_SOUND && item == KROLIB_UI_SOUND_SOURCE &&
        address == KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE) {
        result = demo.ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(item), ARG(address), text);
        if (result == KROLIB_OK)
            printf("host: stored MIDI device \"%s\"\n", text);
        return;
    }
    if (category == KROLIB_UI_CONFIG_MISC && item == KROLIB_UI_MISC_SCREENCAPTURE_PATH) {
        // The buffer comes right after the item here and its size goes last, while the MIDI name
        // above takes an address after the item and the buffer last.
        if (demo.ui.GetConfig(KROLIB_UI_CONFIG_MISC, ARG(item), text, ARG(sizeof text)) ==
            KROLIB_OK)
            printf("host: stored still-image folder \"%s\"\n", text);
        return;
    }
    // Picks the shape of the call: addressed items pass their address and then &value, plain ones
    // pass &value right after the item. A DIP event for bank 1 therefore reads KROLIB_UI_DIP_STATE
    // at address 1.
    if (category == KROLIB_UI_CONFIG_DIPSWITCH) /* the event's item is the bank */
        result = demo.ui.GetConfig(KROLIB_UI_CONFIG_DIPSWITCH, ARG(KROLIB_UI_DIP_STATE), ARG(item),
                                   &value);
    else if (category == KROLIB_UI_CONFIG_SOUND && item == KROLIB_UI_SOUND_SOURCE)
        result = demo.ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(item), ARG(address), &value);
    else if (category == KROLIB_UI_CONFIG_JOYPAD && item != KROLIB_UI_JOYPAD_ENABLE)
        result = demo.ui.GetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(item), ARG(address), &value);
    else
        result = demo.ui.GetConfig((KROLIB_UI_CONFIG)category, ARG(item), &value, NULL);
    // A refused read prints nothing, so the initial 0 is not mistaken for a stored value.
    if (result == KROLIB_OK)
        printf("host: stored value %ld\n", (long)value);
}

// Where all the slot entries meet: logs the event, acts on it and hands the answer back to the
// library. Only a command can be refused; other events, including those without a case here, get
// KROLIB_OK.
static KROLIB_RESULT on_event(int slot, KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                              void* a4) {
    char line[512];
    // Described before it is handled, so the event's own line stands above the lines its handling
    // prints.
    describe_event(slot, code, a1, a2, a3, a4, line, sizeof line);
    printf("%s\n", line);
    KROLIB_RESULT answer = KROLIB_OK;
    switch (code) {
    case KROLIB_UI_EVENT_COMMAND:
        answer = answer_command((intptr_t)a1, (intptr_t)a2);
        break;
    case KROLIB_UI_EVENT_DISK:
        // a2 is the drive number still in pointer form, used both for the lamp and as the timer's
        // data.
        demo.ui.SetConfig(KROLIB_UI_CONFIG_DRIVE, ARG(KROLIB_UI_DRIVE_LAMP), a2,
                          ARG(KROLIB_UI_DRIVE_READ));
        g_timeout_add(LAMP_MS, turn_lamp_off, a2);
        break;
    case KROLIB_UI_EVENT_STATUS_CLICK: /* the library toggles the lamp; the keyboard follows */
        // The flags only mirror the lamps by flipping along with them. They start at 0 and
        // push_state starts both lamps inactive; changing one start without the other would leave
        // them opposite for the whole run.
        if ((intptr_t)a1 == KROLIB_UI_STATUS_CAPS)
            demo.caps = !demo.caps;
        else if ((intptr_t)a1 == KROLIB_UI_STATUS_KANA)
            demo.kana = !demo.kana;
        printf("host: keyboard Caps %s, Kana %s\n", demo.caps ? "on" : "off",
               demo.kana ? "on" : "off");
        break;
    case KROLIB_UI_EVENT_GEOMETRY:
        follow_game_view();
        break;
    case KROLIB_UI_EVENT_CONFIG:
        // Erasing is an action, not a value, so it is carried out here and nothing is read back.
        if ((intptr_t)a1 == KROLIB_UI_CONFIG_MISC && (intptr_t)a2 == KROLIB_UI_MISC_QUICKSAVE_ERASE)
            erase_quick_saves();
        else
            print_stored((intptr_t)a1, (intptr_t)a2, (intptr_t)a3);
        break;
    default:
        break;
    }
    if (answer != KROLIB_OK)
        printf("    host refused\n");
    fflush(stdout);
    return answer;
}

/* The callback does not learn its slot, so each slot gets its own small entry. */
#define SLOT_ENTRY(n)                                                                              \
    static KROLIB_RESULT KROUI_CALL on_slot_##n(KROLIB_UI_EVENT code, void* a1, void* a2,          \
                                                void* a3, void* a4) {                              \
        return on_event(n, code, a1, a2, a3, a4);                                                  \
    }
// Each line expands to one function that adds its slot number to the call. If
// KROLIB_UI_EVENT_SLOTS grows, both these lines and slot_entries need new members, or main would
// attach NULL for the added slots.
SLOT_ENTRY(0)
SLOT_ENTRY(1)
SLOT_ENTRY(2)
SLOT_ENTRY(3)
SLOT_ENTRY(4)
SLOT_ENTRY(5)
SLOT_ENTRY(6)
SLOT_ENTRY(7)
static const KROLIB_UI_EVENT_FUNC slot_entries[SLOTS] = {
    on_slot_0, on_slot_1, on_slot_2, on_slot_3, on_slot_4, on_slot_5, on_slot_6, on_slot_7};

/* ---- pushing the emulator's state ------------------------------------------------------ */

typedef struct Setting {
    KROLIB_UI_CONFIG category;
    // Numbers that push_state converts to pointers for SetConfig; an unused one is 0 and arrives
    // as NULL.
    intptr_t a1, a2, a3;
} Setting;

// Kept as an integer because the tables hold intptr_t; ARG makes it a pointer at the call.
#define PAD(pad, button) ((intptr_t)KROLIB_UI_PAD_ADDRESS(pad, button))

/* What the emulated machine offers and what the player chose last time. */
static const Setting settings[] = {
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, KROLIB_UI_SOUND_QUALITY_HIGH, 0},
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP, 1},
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM, 1},
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0},
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, 1, 0},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, 1, 0},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_NUM, 2, 0},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_BUTTONS, 2, 0},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(0, KROLIB_UI_JOYPAD_UP), 0x26},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(0, KROLIB_UI_JOYPAD_DOWN), 0x28},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(0, KROLIB_UI_JOYPAD_LEFT), 0x25},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(0, KROLIB_UI_JOYPAD_RIGHT),
     0x27},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(0, KROLIB_UI_JOYPAD_BUTTON1),
     'Z'},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(0, KROLIB_UI_JOYPAD_BUTTON2),
     'X'},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE, PAD(1, KROLIB_UI_JOYPAD_BUTTON1),
     KROLIB_UI_ASSIGN_JOYSTICK},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, PAD(1, KROLIB_UI_JOYPAD_BUTTON1), 0},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2, PAD(1, KROLIB_UI_JOYPAD_BUTTON1),
     16},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, 1, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY,
     KROLIB_UI_HOTKEY_CTRL | 0x7B /* F12 */, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE, KROLIB_UI_GRP_PNG, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG, 6, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG, 90, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, KROLIB_UI_HOTKEY_CTRL | 0x7A /* F11 */,
     0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_RESIZE, 1, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_WIDTH, 640, 0},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT, 400, 0},
    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, 0, 0},
    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, 1, 0},
    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_FD_ENABLE, 1, 0},
    {KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE, 1, 0},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ENABLE, 1, 0},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK, 0, 0xFF},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK, 1, 0x0F},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_STATE, 0, 0x81},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_STATE, 1, 0x02},
    {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1, 0},
    {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_AUTO, 0},
    {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1, 0},
    {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_MOUSE, 1, 0},
    /* The demo takes the keyboard and the captured mouse, and prints what it is told. */
    {KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_KEYBOARD, 1, 0},
    {KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MOUSE, 1, 0},
    {KROLIB_UI_CONFIG_STATUS, KROLIB_UI_STATUS_CAPS, KROLIB_UI_STATUS_INACTIVE, 0},
    {KROLIB_UI_CONFIG_STATUS, KROLIB_UI_STATUS_KANA, KROLIB_UI_STATUS_INACTIVE, 0},
    {KROLIB_UI_CONFIG_STATUS, KROLIB_UI_STATUS_PAUSE, KROLIB_UI_STATUS_INACTIVE, 0},
};

// NULL ends each of these lists. No count is passed with them, so a list without it would be read
// past its end.
static const char* const full_screen_modes[] = {"640×400 (ドット等倍)", "1280×800 (2倍)",
                                                "1920×1200 (3倍)", NULL};
static const char* const midi_devices[] = {"内蔵 FM 音源", "Roland SC-55 (USB MIDI)", NULL};
// Drive 0 receives this list in one call, while push_state adds drive 1's disks one at a time, so
// both ways of filling a drive are used.
static const char* const drive1_disks[] = {"魔王の迷宮 (ディスク A)", "魔王の迷宮 (ディスク B)",
                                           "ユーティリティ", NULL};

// Sets a single item and lets the run go on if it is refused; what serves only to name the item in
// that message.
static void set(KROLIB_UI_CONFIG category, intptr_t a1, void* a2, void* a3, const char* what) {
    if (demo.ui.SetConfig(category, ARG(a1), a2, a3) != KROLIB_OK)
        printf("host: library refused %s\n", what);
}

// Brings the library's store to the demo's starting state. Plain numbers come from the settings
// table, then the texts, lists and command-line choices follow one by one.
static void push_state(const Options* options) {
    // Applied in table order; a refused entry is reported by its index and the rest still go in.
    for (size_t i = 0; i < sizeof settings / sizeof settings[0]; ++i)
        if (demo.ui.SetConfig(settings[i].category, ARG(settings[i].a1), ARG(settings[i].a2),
                              ARG(settings[i].a3)) != KROLIB_OK)
            printf("host: library refused setting %zu (category %d)\n", i,
                   (int)settings[i].category);
    // Digit 7, for example, gets '7', which is 0x37.
    for (int digit = 0; digit < 10; ++digit) /* ten-key digits on the main keyboard's digits */
        set(KROLIB_UI_CONFIG_TENKEY, digit, ARG('0' + digit), NULL, "a ten-key digit");

    set(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_TITLE, "KRO デモ — 魔王の迷宮", NULL,
        "the title");
    set(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_GAMEVIEW_SIZE, ARG(640), ARG(400),
        "the game size");
    set(KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE_LIST,
        (void*)full_screen_modes, NULL, "the full-screen modes");
    set(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
        ARG(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE_LIST), (void*)midi_devices, "the MIDI devices");
    set(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, ARG(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE),
        (void*)midi_devices[0], "the MIDI device");
    // The table above has already switched beep on; this later call marks the source as
    // unavailable.
    if (options->no_beep)
        set(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
            ARG(KROLIB_UI_SOUND_SOURCE_BEEP_UNAVAILABLE), NULL, "beep unavailable");
    if (options->no_quick_save)
        set(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE_UNAVAILABLE, NULL, NULL,
            "quick save unavailable");

    // GLib returns NULL when no pictures folder is configured, and the home folder then takes its
    // place. With ~/Pictures the stills go to ~/Pictures/KRO/SCREEN. The paths are only built
    // here; no folder is created.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    char* shots = g_build_filename(pictures ? pictures : g_get_home_dir(), "KRO", "SCREEN", NULL);
    char* movies = g_build_filename(g_get_home_dir(), "KRO", "MOVIE", NULL);
    set(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PATH, shots, NULL, "the still folder");
    set(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_PATH, movies, NULL, "the movie folder");
    // g_build_filename's results belong to this function, unlike pictures, which GLib owns and
    // which must not be freed.
    g_free(shots);
    g_free(movies);

    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_LABEL, ARG(0), "ドライブ1", "a drive label");
    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_LABEL, ARG(1), "ドライブ2", "a drive label");
    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_LIST, ARG(0), (void*)drive1_disks,
        "drive 1's disks");
    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_ADD, ARG(1), "セーブディスク", "a disk");
    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_ADD, ARG(1), "シナリオ 2", "a disk");
    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_SELECT, ARG(0), ARG(0), "drive 1's disk");
    set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_SELECT, ARG(1), ARG(0), "drive 2's disk");
    // Sent after both drives are filled, so the drive numbers above were all given before any
    // swap.
    if (options->swap_drives)
        set(KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_SWAP, NULL, NULL, "the drive order");

    /* No save files yet: both slot menus show empty stamps. */
    for (intptr_t slot = 0; slot < QUICK_SLOTS; ++slot)
        set(KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_QUICKLOAD, ARG(slot), NULL, "an empty slot");
}

// Called before the loop starts and, on some ways out, again after it, so the log shows what
// changed in between. A mark whose read writes nothing prints as 0.
static void print_marks(void) {
    int32_t full = 0, size = 0, frame = 0, speed = 0;
    demo.ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_FULLSCREEN), &full, NULL);
    demo.ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_WINDOW), &size, NULL);
    demo.ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_FRAME), &frame, NULL);
    demo.ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(KROLIB_UI_MENU_GAMESPEED), &speed, NULL);
    printf("host: menu marks full screen %d, window size %d, frequency %d, speed %d\n", full, size,
           frame, speed);
}

/* What the store holds after the push, read back item by item. */
typedef struct StoredItem {
    const char* label;
    KROLIB_UI_CONFIG category;
    // 0 is a real address, the first DIP bank for one, which is why -1 stands for no address.
    intptr_t item, address; /* address >= 0: the item is addressed and the value comes in Arg3 */
} StoredItem;

// The labels count pads and banks from 1 and the addresses from 0: "pad 2 button 1 type" is read
// at PAD(1, KROLIB_UI_JOYPAD_BUTTON1).
static const StoredItem stored_items[] = {
    {"quality", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, -1},
    {"beep", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP},
    {"FM", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM},
    {"MIDI", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI},
    {"seek noise", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, -1},
    {"ten-key 0", KROLIB_UI_CONFIG_TENKEY, 0, -1},
    {"gamepads", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, -1},
    {"pad 1 up", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1,
     PAD(0, KROLIB_UI_JOYPAD_UP)},
    {"pad 2 button 1 type", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE,
     PAD(1, KROLIB_UI_JOYPAD_BUTTON1)},
    {"pad 2 button 1 input", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2,
     PAD(1, KROLIB_UI_JOYPAD_BUTTON1)},
    {"pad count", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_NUM, -1},
    {"fire buttons", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_BUTTONS, -1},
    {"quick save", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, -1},
    {"still key", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, -1},
    {"still type", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE, -1},
    {"png", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG, -1},
    {"jpeg", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG, -1},
    {"movie key", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, -1},
    {"movie resize", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_RESIZE, -1},
    {"movie width", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_WIDTH, -1},
    {"movie height", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT, -1},
    {"background", KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, -1},
    {"reset disks", KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, -1},
    {"full-screen mode", KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE, -1},
    {"DIP", KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ENABLE, -1},
    {"DIP mask 1", KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK, 0},
    {"DIP bank 1", KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_STATE, 0},
};

// Asks the library for each value and does not print the tables, so the log shows what the store
// kept of the push.
static void print_store(void) {
    char still[512], movie[512], midi[KROLIB_UI_MIDI_DEVICE_BUFFER];
    printf("host: store holds");
    for (size_t i = 0; i < sizeof stored_items / sizeof stored_items[0]; ++i) {
        const StoredItem* s = &stored_items[i];
        int32_t value = 0;
        // A plain item's number comes back through the third argument, an addressed one's through
        // the fourth. "DIP bank 1" passes address 0 and then &value.
        const KROLIB_RESULT result =
            s->address < 0 ? demo.ui.GetConfig(s->category, ARG(s->item), &value, NULL)
                           : demo.ui.GetConfig(s->category, ARG(s->item), ARG(s->address), &value);
        // An item the library does not give is left out of the line, not shown as 0.
        if (result == KROLIB_OK)
            printf(" %s=%ld", s->label, (long)value);
    }
    printf("\n");
    if (demo.ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(KROLIB_UI_SOUND_SOURCE),
                          ARG(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE), midi) == KROLIB_OK)
        printf("host: MIDI device \"%s\"\n", midi);
    // Folder reads take the buffer and then its size; the line is printed only when both succeed,
    // so neither buffer is printed unfilled.
    if (demo.ui.GetConfig(KROLIB_UI_CONFIG_MISC, ARG(KROLIB_UI_MISC_SCREENCAPTURE_PATH), still,
                          ARG(sizeof still)) == KROLIB_OK &&
        demo.ui.GetConfig(KROLIB_UI_CONFIG_MISC, ARG(KROLIB_UI_MISC_MOVIECAPTURE_PATH), movie,
                          ARG(sizeof movie)) == KROLIB_OK)
        printf("host: stills go to %s, movies to %s\n", still, movie);
}

/* ---- the loop's sources ---------------------------------------------------------------- */

static gboolean next_frame(gpointer unused) {
    (void)unused;
    // While paused the picture is still drawn and the pads are still polled; only the counter
    // stands still.
    if (!demo.paused)
        demo.frame += demo.speed_step;
    // Halving turns half frames into picture frames: at x0.5 the counter runs 0, 1, 2, 3 and the
    // picture shows 0, 0, 1, 1.
    if (demo.picture)
        test_picture_draw(demo.picture, demo.frame / 2);
    if (demo.wl_picture)
        wayland_picture_draw(demo.wl_picture, demo.frame / 2);
    pads_poll(&demo.ui);
    // Keeps the timer installed; G_SOURCE_REMOVE would end both the drawing and the pad polling.
    return G_SOURCE_CONTINUE;
}

// Shared by SIGINT, SIGTERM and the time limit, each passing its own text as why. Setting quit is
// enough when main's own loop made the call.
static gboolean stop(gpointer why) {
    printf("host: %s\n", (const char*)why);
    demo.quit = 1;
    /* Dispatched from a nested loop of the library (the settings dialog, a confirmation box):
     * that loop would go on running. KROUI_Term there closes the dialogs and disposes the window
     * once they have returned; the picture lives in that window, so it goes first. */
    if (g_main_depth() > 1) {
        // A depth of 1 is a call from main's loop; 2 or more means another source's callback is
        // still running underneath.
        test_picture_close(demo.picture);
        // next_frame may still run in the nested loop and tests this pointer before drawing;
        // main's later close then gets NULL and not a closed picture.
        demo.picture = NULL;
        demo.ui.Term();
        // main reads this to skip the last marks and the hide call; its own Term call still
        // follows.
        demo.terminated = 1;
    }
    return G_SOURCE_REMOVE;
}

/* A real host would relay Print Screen from its own key hook; here a signal stands in. */
static gboolean relay_print_screen(gpointer unused) {
    (void)unused;
    set(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_PRINTSCREEN, NULL, NULL, "the Print Screen press");
    // Stays installed, so later signals are relayed as well.
    return G_SOURCE_CONTINUE;
}

// Runs a program found on PATH and waits for it, with the main loop standing still meanwhile.
// Nonzero only if the program started and exited with status 0.
static int run(const char* const* argv) {
    GError* error = NULL;
    int status = 0;
    // argv must end in NULL. Only stdout is discarded, so the program's error messages still reach
    // the demo's stderr.
    if (!g_spawn_sync(NULL, (char**)argv, NULL, G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL,
                      NULL, NULL, NULL, NULL, &status, &error)) {
        // error is set when the program could not be started, for instance because it is not
        // installed; the caller may then try another tool.
        g_error_free(error);
        return 0;
    }
    return g_spawn_check_wait_status(status, NULL);
}

// One-shot timer callback that captures the whole root window, not just the demo's, and then ends
// the run whether or not a file was saved.
static gboolean take_screenshot(gpointer file) {
    const char* path = file;
    // The arguments go to the program directly and not through a shell, so spaces in the path need
    // no quoting.
    const char* import_argv[] = {"import", "-window", "root", path, NULL};
    int saved = run(import_argv);
    if (!saved) {
        // The fallback takes two steps through a temporary dump file: xwd captures the screen,
        // convert writes it in the format wanted.
        char* dump = g_build_filename(g_get_tmp_dir(), "kroui-demo-screen.xwd", NULL);
        const char* xwd_argv[] = {"xwd", "-root", "-silent", "-out", dump, NULL};
        const char* convert_argv[] = {"convert", dump, path, NULL};
        // convert runs only after a successful dump, so it does not pick up a file left from an
        // earlier run.
        saved = run(xwd_argv) && run(convert_argv);
        // Removed on failure too; when xwd wrote nothing this call fails, and its result is
        // ignored.
        g_remove(dump);
        g_free(dump);
    }
    if (saved)
        printf("host: screenshot saved to %s\n", path);
    else
        fprintf(stderr, "kroui-demo: could not save a screenshot (needs ImageMagick's import)\n");
    demo.quit = 1;
    return G_SOURCE_REMOVE;
}

/* ---- start and stop -------------------------------------------------------------------- */

static void usage(FILE* out) {
    // The caller picks the stream: stdout when --help asked for the text, stderr after a wrong
    // command line.
    fprintf(out,
            "usage: kroui-demo [options]\n"
            "A stand-in emulator that drives libui.so.1 and prints every event it receives.\n"
            "  --help              show this text\n"
            "  --seconds N         quit after N seconds\n"
            "  --screenshot FILE   save a PNG of the screen after a moment, then quit\n"
            "  --swap-drives       show the second drive first\n"
            "  --no-beep           offer no beep sound source\n"
            "  --no-quick-save     offer no quick save\n"
            "  --virtual-pad       add an SDL virtual pad that presses its button 1 each second\n"
            "Signals: SIGUSR1 relays a Print Screen press; SIGINT and SIGTERM quit.\n");
}

// Returns 1 with options filled in, or 0 for an unknown word, a missing value or a bad number.
// --help does not return: it prints the text and exits with 0. When an option is repeated, its
// last value counts.
static int parse_options(int argc, char** argv, Options* options) {
    // Zero is the default throughout: no time limit, no screenshot, all switches off.
    memset(options, 0, sizeof *options);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (strcmp(arg, "--help") == 0) {
            usage(stdout);
            exit(0);
        } else if (strcmp(arg, "--seconds") == 0 && i + 1 < argc) {
            char* end = NULL;
            // The branch has checked i + 1 < argc, so ++i stays inside argv and the loop then goes
            // on after the value.
            const long seconds = strtol(argv[++i], &end, 10);
            // *end catches leftover text: "10s" stops at the s and is refused. A number too large
            // for long comes back as LONG_MAX and fails the upper limit.
            if (*end != '\0' || seconds <= 0 || seconds > 86400)
                return 0;
            options->seconds = (int)seconds;
        } else if (strcmp(arg, "--screenshot") == 0 && i + 1 < argc) {
            // The next word is taken as it is, even if it begins with "--".
            options->screenshot = argv[++i];
        } else if (strcmp(arg, "--swap-drives") == 0) {
            options->swap_drives = 1;
        } else if (strcmp(arg, "--no-beep") == 0) {
            options->no_beep = 1;
        } else if (strcmp(arg, "--no-quick-save") == 0) {
            options->no_quick_save = 1;
        } else if (strcmp(arg, "--virtual-pad") == 0) {
            options->virtual_pad = 1;
        } else {
            // An option that needs a value but comes last also ends up here, because its own
            // branch requires a following word.
            return 0;
        }
    }
    return 1;
}


// Exit status is 0 after a run, 1 when the library cannot be loaded or initialised, and 2 after a
// wrong command line.
int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, &options)) {
        usage(stderr);
        return 2;
    }
    /* Timer-driven lines must show up at once when the log goes to a pipe or a file. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    // Comes before any of the Japanese texts are pushed; a failure is reported and the run goes
    // on.
    if (!kroui_use_utf8_strings())
        fprintf(stderr, "kroui-demo: no UTF-8 locale; Japanese text will show as \"?\"\n");
    // demo.ui is all zero until this has filled it, so no library call can come earlier.
    if (!kroui_load(&demo.ui))
        return 1;
    printf("host: libui interface version %u\n", demo.ui.GetVersion());

    // The slot number doubles as the event code. Attaching before Init means an event raised
    // during Init already finds its entry.
    for (int slot = 0; slot < SLOTS; ++slot)
        demo.ui.AttachEventFunc((KROLIB_UI_EVENT)slot, slot_entries[slot]);
    if (demo.ui.Init() != KROLIB_OK) {
        fprintf(stderr, "kroui-demo: KROUI_Init failed (is there a display? try ./run-demo.sh)\n");
        return 1;
    }
    // State first, window second, so the window opens with its title, lists and marks already in
    // place.
    push_state(&options);
    set(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_SHOW, NULL, NULL, "showing the window");

    // Called directly, without waiting for a geometry event, so the picture and its rectangle are
    // looked up before the frame timer starts.
    follow_game_view();
    print_store();
    print_marks();
    fflush(stdout);

    // The virtual pad needs a working pad system; if pads_start fails, the option has no effect
    // and the run goes on.
    if (pads_start() && options.virtual_pad)
        pads_attach_virtual();
    // The source ids are not kept: each source lasts until its callback returns G_SOURCE_REMOVE or
    // the process ends.
    g_timeout_add(FRAME_MS, next_frame, NULL);
    g_unix_signal_add(SIGINT, stop, "interrupted");
    g_unix_signal_add(SIGTERM, stop, "terminated");
    g_unix_signal_add(SIGUSR1, relay_print_screen, NULL);
    if (options.seconds > 0)
        g_timeout_add_seconds((guint)options.seconds, stop, "time is up");
    // The path points into argv, which lives as long as the process, so it is passed without a
    // copy.
    if (options.screenshot)
        g_timeout_add(SCREENSHOT_DELAY_MS, take_screenshot, (gpointer)options.screenshot);

    /* Qt's event dispatcher runs on the default GLib context: this loop pumps the window too. */
    while (!demo.quit)
        g_main_context_iteration(NULL, TRUE);

    // After stop has called Term the library is already shut down, so it gets no more reads or
    // window calls here.
    if (!demo.player_quit && !demo.terminated) {
        print_marks();
        set(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_HIDE, NULL, NULL, "hiding the window");
    }
    // Called whether or not pads_start succeeded.
    pads_stop();
    // Either picture may be NULL here: never opened, failed to open, or already closed by stop.
    test_picture_close(demo.picture);
    wayland_picture_close(demo.wl_picture);
    demo.ui.Term();
    // Detached only after Term, so events raised during the shutdown still reach on_event and the
    // log.
    for (int slot = 0; slot < SLOTS; ++slot)
        demo.ui.DetachEventFunc((KROLIB_UI_EVENT)slot);
    printf("host: terminated cleanly\n");
    return 0;
}
