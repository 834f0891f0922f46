// SPDX-License-Identifier: MIT
/*
 * main_window_items.c - a C host that drives the main window through the exports: game-view
 * size and rectangle, menu marks, quick-save stamps, drive bar and indicators, and the geometry
 * notification, whose callback reads the rectangle again from inside.
 */
#include "host_test.h"

/* ---- callbacks --------------------------------------------------------------------------- */

typedef struct Geometry {
    // odd_arguments counts events with another code, with a non-zero second to fourth argument, or
    // with a first argument that is neither kind.
    int moves, resizes, odd_arguments;
    KROLIB_RESULT inner_result; /* KROUI_GetConfig from inside the callback */
    // The rectangle as the library reported it during the notification, which lets the checks tell
    // whether the new size was already in place by then.
    KROLIB_UI_RECT inner_rect;
} Geometry;

// Kept at file scope because an event function receives only the code and four arguments, with no
// pointer of the host's own.
static Geometry geometry;
// Counts calls through slots 2, 5, 6 and 7 over the whole run; main expects it to be zero at the
// end.
static int never_called;

// Sorts an event into moves, resizes or odd ones, then calls back into the library for the
// rectangle. An event of the wrong shape returns early and leaves the last rectangle as it was.
static KROLIB_RESULT KROUI_CALL on_geometry(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                            void* a4) {
    if (code != KROLIB_UI_EVENT_GEOMETRY || a2 || a3 || a4) {
        ++geometry.odd_arguments;
        return KROLIB_OK;
    }
    if ((intptr_t)a1 == KROLIB_UI_GEOMETRY_MOVED)
        ++geometry.moves;
    else if ((intptr_t)a1 == KROLIB_UI_GEOMETRY_CLIENT_SIZE)
        ++geometry.resizes;
    else
        ++geometry.odd_arguments;
    // Fills all four fields with the same bytes, so a rectangle the library did not write has
    // right equal to left and a width of 0, which matches none of the expected sizes.
    memset(&geometry.inner_rect, 0x5A, sizeof geometry.inner_rect);
    geometry.inner_result =
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(4), &geometry.inner_rect, NULL);
    return KROLIB_OK;
}

// Kept apart from geometry, so that reset_geometry does not clear it and the two functions' calls
// cannot be confused.
static int replacement_calls;
static KROLIB_RESULT KROUI_CALL on_geometry_replacement(KROLIB_UI_EVENT code, void* a1, void* a2,
                                                        void* a3, void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    ++replacement_calls;
    return KROLIB_OK;
}

static KROLIB_RESULT KROUI_CALL on_unused_slot(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                               void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    ++never_called;
    return KROLIB_OK;
}

// Call this right before the step to be watched. The result becomes 0x55, neither success nor
// failure, so a check for 0 also fails when no notification arrived.
static void reset_geometry(void) {
    memset(&geometry, 0, sizeof geometry);
    geometry.inner_result = (KROLIB_RESULT)0x55;
}

// Starts from -1 in each field, so after a failed read the width and height come out as 0 and the
// caller's size checks fail too. Needs an initialised library.
static KROLIB_UI_RECT game_view(void) {
    KROLIB_UI_RECT rect = {-1, -1, -1, -1};
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(4), &rect, NULL), 0, "get game view");
    return rect;
}

// Returns the result unchecked, because some callers expect a refusal and others only need the
// size as a starting point.
static KROLIB_RESULT set_game_size(intptr_t width, intptr_t height) {
    return ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(3), ARG(width), ARG(height));
}

// Counts a failed read as a failed check and then returns the odd starting value, which is no
// valid mark, so the caller's comparison fails as well.
static int32_t get_mark(int item) {
    int32_t value = 0x7EEEEEEE;
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(item), &value, NULL), 0, "get mark %d", item);
    return value;
}

/* ---- game view ---------------------------------------------------------------------------- */

/* In a window mode the rectangle is the picture size at magnification 1, below the bars. */
static void check_game_view_sizes(const char* when) {
    static const struct {
        // The list mixes growing and shrinking steps and includes the odd pair 641x401, which
        // would show any rounding to even numbers.
        intptr_t width, height;
    } sizes[] = {{640, 400}, {640, 480}, {641, 401}, {1024, 768}, {320, 200}, {800, 600}};
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        check_int(set_game_size(sizes[i].width, sizes[i].height), 0, "%s: size %ldx%ld", when,
                  (long)sizes[i].width, (long)sizes[i].height);
        const KROLIB_UI_RECT rect = game_view();
        check_int(rect.left, 0, "%s: %ldx%ld left", when, (long)sizes[i].width,
                  (long)sizes[i].height);
        // Only the sign is checked, as the height of the bars is not a fixed number here.
        check(rect.top > 0, "%s: %ldx%ld top %d is not below the bars", when, (long)sizes[i].width,
              (long)sizes[i].height, rect.top);
        // Right and bottom lie just past the picture: with left at 0, a width of 640 gives right =
        // 640, not 639.
        check_int(rect.right - rect.left, sizes[i].width, "%s: %ldx%ld width", when,
                  (long)sizes[i].width, (long)sizes[i].height);
        check_int(rect.bottom - rect.top, sizes[i].height, "%s: %ldx%ld height", when,
                  (long)sizes[i].width, (long)sizes[i].height);
    }
}

/* Sizes no window can take are still accepted; the next ordinary size works as before. */
static void check_huge_game_view_sizes(void) {
    // INT32_MAX leaves no room in 32 bits for anything added to it, such as the height of the
    // bars, so these rows cover the arithmetic around the picture as well as the size itself.
    static const struct {
        intptr_t width, height;
    } huge[] = {{640, INT32_MAX}, {INT32_MAX, 400}, {INT32_MAX, INT32_MAX}, {INT32_MAX - 1, 400}};
    for (size_t i = 0; i < sizeof huge / sizeof huge[0]; ++i)
        check_int(set_game_size(huge[i].width, huge[i].height), 0, "size %ldx%ld",
                  (long)huge[i].width, (long)huge[i].height);
    // Starts again at 640x400 and checks the full rectangle for each size, so a limit or an
    // overflowed value left by the huge sizes would show.
    check_game_view_sizes("after huge sizes");
}

static void check_game_view_refusals(void) {
    // One zero dimension is enough for a refusal; the other may be an ordinary value.
    static const struct { intptr_t width, height; } zero[] = {{640, 0}, {0, 400}, {0, 0}};
    check_int(set_game_size(640, 400), 0, "size 640x400");
    // Taken after a known size was set, and compared as a whole with the rectangle after the
    // refusals, so a partly applied size such as a new width alone is noticed.
    const KROLIB_UI_RECT before = game_view();
    for (size_t i = 0; i < sizeof zero / sizeof zero[0]; ++i)
        check_int(set_game_size(zero[i].width, zero[i].height), 1, "size %ldx%ld",
                  (long)zero[i].width, (long)zero[i].height);
    const KROLIB_UI_RECT after = game_view();
    check(memcmp(&before, &after, sizeof before) == 0, "a refused size changed the game view");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(4), NULL, NULL), 1, "game view into NULL");
    // Items 4 and 0 can be read but not set, while item 3 below can be set but not read.
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(4), NULL, NULL), 1, "set game view rect");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(0), NULL, NULL), 1, "set window handle");
    KROLIB_UI_RECT unused;
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(3), &unused, NULL), 1, "get game size");
}

/* The host may mark full screen while windowed: the picture is then letter-boxed inside the
 * windowed client area, whose bars are still counted. */
static void check_letter_box_inside_a_window(void) {
    // The picture and the area's width are both 640, so the box fills the width from 0 to 640 and
    // keeps a height of 400; 401 is accepted to allow for one row of rounding. It must also begin
    // higher than the windowed picture, which starts below the upper bars.
    check_int(set_game_size(640, 400), 0, "size 640x400");
    const KROLIB_UI_RECT windowed = game_view();
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(0), NULL, NULL), 0, "mark full screen");
    const KROLIB_UI_RECT boxed = game_view();
    check_int(boxed.left, 0, "letter box left");
    check_int(boxed.right, 640, "letter box right");
    check(boxed.bottom - boxed.top == 400 || boxed.bottom - boxed.top == 401,
          "letter box height %d", boxed.bottom - boxed.top);
    check(boxed.top < windowed.top, "letter box top %d not above the windowed top %d", boxed.top,
          windowed.top);
    // Marking a window size clears the full-screen mark, so the window is back in a window mode
    // when this check ends.
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(1), ARG(0), NULL), 0, "mark window x1");
}

/* ---- geometry notifications ---------------------------------------------------------------- */

static void check_geometry_notifications(const char* when) {
    // Sets a known size before the reset: the step to 800x600 is then a real change whatever size
    // came before, and the events of this preparation are not counted.
    set_game_size(640, 400);
    reset_geometry();
    check_int(set_game_size(800, 600), 0, "%s: size 800x600", when);
    // Exactly one notification per change: a resize done in two steps would be counted as 2. Moves
    // are counted apart and not limited here.
    check_int(geometry.resizes, 1, "%s: client-size notifications for 800x600", when);
    check_int(geometry.inner_result, 0, "%s: get game view inside the notification", when);
    // The library must have taken over the new size before it calls the host, so the rectangle
    // read inside is already 800 wide.
    check_int(geometry.inner_rect.right - geometry.inner_rect.left, 800, "%s: width seen inside",
              when);
    check_int(geometry.inner_rect.bottom - geometry.inner_rect.top, 600, "%s: height seen inside",
              when);

    reset_geometry();
    check_int(set_game_size(800, 600), 0, "%s: the same size again", when);
    check_int(geometry.resizes, 0, "%s: notifications without a change", when);

    reset_geometry();
    check_int(set_game_size(640, 400), 0, "%s: size 640x400", when);
    check_int(geometry.resizes, 1, "%s: client-size notifications for 640x400", when);
    check_int(geometry.inner_rect.right - geometry.inner_rect.left, 640, "%s: width seen inside",
              when);

    /* Marks never resize. */
    reset_geometry();
    // The mark goes to 2 and back to 0, which leaves the window mark at 0 for the checks that
    // follow.
    ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(1), ARG(2), NULL);
    ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(1), ARG(0), NULL);
    check_int(geometry.resizes + geometry.moves, 0, "%s: notifications from moving a mark", when);
    check_int(geometry.odd_arguments, 0, "%s: geometry events with unexpected arguments", when);
}

/* ---- menu marks ----------------------------------------------------------------------------- */

static void check_menu_marks(void) {
    // The steps build on each other: each row's four marks are the state left by all rows before
    // it. Step 4 marks full screen and the window mark falls to 0; step 5 marks window size 2 and
    // full screen is cleared. A refused step, such as window value 3 in step 2, keeps the earlier
    // 1. Inserting or reordering rows means working out the later ones again.
    static const struct {
        int item;
        intptr_t value;
        int expected;                              /* set result */
        int32_t full_screen, window, frame, speed; /* the four marks afterwards */
    } steps[] = {
        {1, 2, 0, 0, 2, 0, 1}, {1, 1, 0, 0, 1, 0, 1}, {1, 3, 1, 0, 1, 0, 1}, {1, -1, 1, 0, 1, 0, 1},
        {0, 0, 0, 1, 0, 0, 1}, {1, 2, 0, 0, 2, 0, 1}, {2, 3, 0, 0, 2, 3, 1}, {2, 1, 0, 0, 2, 1, 1},
        {2, 4, 1, 0, 2, 1, 1}, {2, 0, 0, 0, 2, 0, 1}, {3, 0, 0, 0, 2, 0, 0}, {3, 3, 0, 0, 2, 0, 3},
        {3, 4, 1, 0, 2, 0, 3}, {3, 2, 0, 0, 2, 0, 2}, {1, 0, 0, 0, 0, 0, 2},
    };
    check_int(get_mark(0), 0, "full screen unmarked at first");
    check_int(get_mark(1), 0, "window size with nothing marked");
    check_int(get_mark(2), 0, "frequency with nothing marked");
    // Speed starts at 1, unlike the other marks, and the rows rely on it: they expect 1 until step
    // 10 sets the speed to 0.
    check_int(get_mark(3), 1, "speed with nothing marked");
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        check_int(
            ui.SetConfig(KROLIB_UI_CONFIG_MENU, ARG(steps[i].item), ARG(steps[i].value), NULL),
            steps[i].expected, "step %zu: mark item %d value %ld", i, steps[i].item,
            (long)steps[i].value);
        // All four marks are read after each step, not just the one set, so a side effect on
        // another mark is caught.
        check_int(get_mark(0), steps[i].full_screen, "step %zu: full screen", i);
        check_int(get_mark(1), steps[i].window, "step %zu: window size", i);
        check_int(get_mark(2), steps[i].frame, "step %zu: frequency", i);
        check_int(get_mark(3), steps[i].speed, "step %zu: speed", i);
    }
    for (int item = 0; item <= 3; ++item)
        check_int(ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(item), NULL, NULL), 1,
                  "mark %d into NULL", item);
}

/* Items that exist only one way or not at all; the rest take any value and succeed. */
static void check_menu_drive_status_items(void) {
    static const int64_t stamp = 1173474300; /* 2007-03-09 21:05 UTC */
    // The list ends at its NULL entry, as no count is passed with it.
    static const char* const titles[] = {"ディスク A", "ディスク B", NULL};
    // An empty list, just the end marker; the rows below also try a NULL list pointer, and both
    // are accepted.
    static const char* const none[] = {NULL};
    static const struct {
        int category;
        intptr_t a1, a2;
        // Holds whatever the item takes: a string, a list, the address of the stamp, or a small
        // number turned into a pointer by ARG.
        const void* a3;
        // In category 1, items 4, 5, 9 and -1 are refused, but indexes out of range for a valid
        // item, such as 10 or -1 for the stamps, still return 0. Category 2 refuses items 6 and
        // -1; category 3 accepts even -1.
        int expected;
    } sets[] = {
        {1, 4, 0, NULL, 1},     {1, 5, 0, NULL, 1},    {1, 9, 0, NULL, 1},
        {1, -1, 0, NULL, 1},    {1, 6, 0, &stamp, 0},  {1, 7, 9, &stamp, 0},
        {1, 6, 10, &stamp, 0},  {1, 7, -1, &stamp, 0}, {1, 6, 0, NULL, 0},
        {1, 8, 1, NULL, 0},     {1, 8, 0, NULL, 0},    {2, 1, 0, titles, 0},
        {2, 1, 1, none, 0},     {2, 1, 0, NULL, 0},    {2, 1, 2, titles, 0},
        {2, 2, 1, "セーブ", 0}, {2, 2, 1, NULL, 0},    {2, 2, -1, "x", 0},
        {2, 0, 0, ARG(1), 0},   {2, 0, 0, ARG(5), 0},  {2, 0, 1, ARG(-1), 0},
        {2, 0, 3, ARG(0), 0},   {2, 3, 0, ARG(1), 0},  {2, 3, 1, ARG(2), 0},
        {2, 3, 1, ARG(3), 0},   {2, 3, 2, ARG(1), 0},  {2, 4, 0, "ドライブ1", 0},
        {2, 4, 1, NULL, 0},     {2, 5, 0, NULL, 0},    {2, 5, 0, NULL, 0},
        {2, 6, 0, NULL, 1},     {2, -1, 0, NULL, 1},   {3, 0, 1, NULL, 0},
        {3, 1, 2, NULL, 0},     {3, 2, 1, NULL, 0},    {3, 5, 1, NULL, 0},
        {3, -1, 0, NULL, 0},    {3, 2, 0, NULL, 0},
    };
    // Only the result is compared, since these items cannot be read back, as the loops below show.
    for (size_t i = 0; i < sizeof sets / sizeof sets[0]; ++i)
        check_int(ui.SetConfig((KROLIB_UI_CONFIG)sets[i].category, ARG(sets[i].a1), ARG(sets[i].a2),
                               (void*)sets[i].a3),
                  sets[i].expected, "set %d/%ld (%ld)", sets[i].category, (long)sets[i].a1,
                  (long)sets[i].a2);
    for (int item = 4; item <= 9; ++item) {
        int32_t out = 0;
        check_int(ui.GetConfig(KROLIB_UI_CONFIG_MENU, ARG(item), &out, NULL), 1, "get menu item %d",
                  item);
    }
    // The drive read passes its output pointer as the last argument, after a drive number; the
    // menu and status reads pass it one place earlier.
    for (int item = 0; item < KROLIB_UI_DRIVE_ITEM_COUNT; ++item) {
        int32_t out = 0;
        check_int(ui.GetConfig(KROLIB_UI_CONFIG_DRIVE, ARG(item), ARG(0), &out), 1,
                  "get drive item %d", item);
    }
    {
        int32_t out = 0;
        check_int(ui.GetConfig(KROLIB_UI_CONFIG_STATUS, ARG(0), &out, NULL), 1, "get status");
    }
}

int main(void) {
    load_library();
    // Set before any call that passes text, because the Japanese titles above are UTF-8 and the
    // library goes by the calling thread's locale.
    use_thread_locale("ja_JP.UTF-8");
    // Has to come before the first init, which itself raises geometry events that are checked
    // right after it.
    reset_geometry();

    /* Attached before init, kept across a term/init cycle. */
    ui.AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, on_geometry);
    // Slots this run should never cause a call to; slots 0, 1 and 4 are left without a function
    // and are not checked.
    static const int unused_slots[] = {2, 5, 6, 7};
    for (size_t i = 0; i < sizeof unused_slots / sizeof unused_slots[0]; ++i)
        ui.AttachEventFunc((KROLIB_UI_EVENT)unused_slots[i], on_unused_slot);

    check_int(ui.Init(), 0, "init");
    /* KROUI_Init reports the window's first place and size once the host can read them. */
    check_int(geometry.resizes, 1, "client-size events from init");
    check_int(geometry.inner_result, 0, "rectangle read inside init's geometry event");
    check_int(geometry.inner_rect.right - geometry.inner_rect.left, 640, "width read inside init");
    check_int(geometry.inner_rect.bottom - geometry.inner_rect.top, 400, "height read inside init");
    // The same checks run hidden and then shown, because sizes and notifications must not depend
    // on the window being visible.
    check_geometry_notifications("hidden");
    check_game_view_sizes("hidden");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(2), NULL, NULL), 0, "show");
    check_geometry_notifications("shown");
    check_game_view_sizes("shown");
    check_game_view_refusals();
    check_huge_game_view_sizes();
    check_letter_box_inside_a_window();
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(1), NULL, NULL), 0, "hide");
    check_int(ui.Term(), 0, "term");

    /* Hosts read the window handle first, which makes the native window, and size the picture
     * before they show it: the rectangle follows the picture all the same. */
    check_int(ui.Init(), 0, "init, handle first");
    {
        uintptr_t handle = 0;
        check_int(
            ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL), 0,
            "get handle");
    }
    check_game_view_sizes("hidden, handle read");
    check_huge_game_view_sizes();
    check_int(ui.Term(), 0, "term after the handle");

    // A new init gives clean marks, which check_menu_marks needs for its first reads.
    check_int(ui.Init(), 0, "init again");
    check_geometry_notifications("after a term/init cycle");
    check_menu_marks();
    check_menu_drive_status_items();
    check_int(ui.Term(), 0, "term again");

    /* A NULL function leaves the slot as it was; a new function replaces the old one. */
    check_int(ui.Init(), 0, "init for replacing");
    // The refused attach must keep on_geometry in place, which the notification counted below
    // proves. A new window is 640 wide and 400 high, so 800x600 is a real change.
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, NULL), 1, "attach NULL to slot 3");
    reset_geometry();
    set_game_size(800, 600);
    check_int(geometry.resizes, 1, "notifications after attaching NULL");
    ui.AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, on_geometry_replacement);
    reset_geometry();
    set_game_size(640, 400);
    // Only on_geometry writes to geometry, so a count of 0 shows that the old function was dropped
    // and not called next to the new one.
    check_int(geometry.resizes, 0, "calls of the replaced function");
    check(replacement_calls > 0, "the replacing function was not called");
    check_int(ui.Term(), 0, "term after replacing");

    /* A detached slot is no longer called. */
    ui.DetachEventFunc(KROLIB_UI_EVENT_GEOMETRY);
    // Init raises its first geometry events with the slot empty here, so it must also cope with
    // having no function to call.
    check_int(ui.Init(), 0, "init without a geometry callback");
    reset_geometry();
    set_game_size(800, 600);
    check_int(geometry.resizes + geometry.moves, 0, "notifications after the slot was detached");
    check_int(ui.Term(), 0, "last term");

    // Checked last, so that it covers every init, resize and term of the run.
    check_int(never_called, 0, "calls through slots 2, 5, 6 and 7");
    return finish();
}
