// SPDX-License-Identifier: MIT
/*
 * config_items.c - a C host that reads and writes the store-backed configuration items and the
 * basic window items through the real exports: values, refusals, text in the host's locale and
 * the rules for host buffers, each guarded by canary bytes.
 */
#include "store_items.h"

// A guarded byte counts as untouched while it holds this value, so a stray write of the same value
// would go unnoticed.
#define CANARY 0x5A
// The same idea for 32-bit outputs. It is positive and fits an int32_t, so it compares equal after
// being stored.
#define CANARY_INT 0x7EEEEEEE

/* Each row on a fresh store: default, write, read back, and exactly 32 bits written. */
static void check_store_items(void) {
    for (size_t i = 0; i < STORE_ITEM_COUNT; ++i) {
        const StoreItem* item = &store_items[i];
        // The library is handed the middle int. An eight-byte write there would spill into out[2],
        // and a write one int too early would hit out[0].
        int32_t out[3] = {CANARY_INT, CANARY_INT, CANARY_INT};
        ui.Init();
        check_int(get_store_item(item, NULL), 1, "%s: get into NULL", item->name);
        check_int(set_store_item(item), 0, "%s: set", item->name);
        check_int(get_store_item(item, &out[1]), 0, "%s: get", item->name);
        check_int(out[1], item->read_back, "%s: read back", item->name);
        check(out[0] == CANARY_INT && out[2] == CANARY_INT, "%s: wrote beside the int", item->name);
        ui.Term();
    }
}

/* Items without an entry, and items that exist only one way. */
static void check_refusals(void) {
    static const struct {
        const char* name;
        // A plain int, so that the table can hold values outside the enumeration. They are cast
        // only at the call.
        int category;
        // a1 goes first to both calls. a2 goes second to the set, where 0 also serves as the null
        // pointer of the title, message and list rows.
        intptr_t a1, a2;
        // 0 means accepted and 1 refused. The two differ for an item that works one way only:
        // hiding the window expects 1 from the get and 0 from the set.
        int get_expected, set_expected;
    } rows[] = {
        {"category past the last", KROLIB_UI_CONFIG_COUNT, 0, 0, 1, 1},
        {"negative category", -1, 0, 0, 1, 1},
        {"largest category", 0x7FFFFFFF, 0, 0, 1, 1},
        {"window hide: set only", KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_HIDE, 0, 1, 0},
        {"window show: set only", KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_SHOW, 0, 1, 0},
        {"window title: set only; a null title refused", KROLIB_UI_CONFIG_WINDOW,
         KROLIB_UI_WINDOW_TITLE, 0, 1, 1},
        {"window handle: get only; a null output refused", KROLIB_UI_CONFIG_WINDOW,
         KROLIB_UI_WINDOW_HANDLE, 0, 1, 1},
        {"Wayland display: nothing off Wayland", KROLIB_UI_CONFIG_WINDOW,
         KROLIB_UI_WINDOW_WL_DISPLAY, 0, 1, 1},
        {"message: set only; a null message refused", KROLIB_UI_CONFIG_WINDOW,
         KROLIB_UI_WINDOW_MESSAGE, 0, 1, 1},
        {"negative window item", KROLIB_UI_CONFIG_WINDOW, -1, 0, 1, 1},
        {"window item past the last", KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_ITEM_COUNT, 0, 1,
         1},
        {"menu item past the last", KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_COUNT, 0, 1, 1},
        {"drive item past the last", KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_ITEM_COUNT, 0, 1, 1},
        {"sound item past the last", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_ITEM_COUNT, 0, 1, 1},
        {"negative sound item", KROLIB_UI_CONFIG_SOUND, -1, 0, 1, 1},
        {"MIDI device list: set only; a null list kept", KROLIB_UI_CONFIG_SOUND,
         KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE_LIST, 1, 0},
        {"beep unavailable: set only", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
         KROLIB_UI_SOUND_SOURCE_BEEP_UNAVAILABLE, 1, 0},
        {"sound source past the last", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
         KROLIB_UI_SOUND_SOURCE_ITEM_COUNT, 1, 1},
        {"negative sound source", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, -1, 1, 1},
        {"gamepad item past the last", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ITEM_COUNT, 0, 1,
         1},
        {"negative gamepad item", KROLIB_UI_CONFIG_JOYPAD, -1, 0, 1, 1},
        {"quick-save erase: an event only", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE_ERASE,
         0, 1, 1},
        {"Print Screen relay: set only", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_PRINTSCREEN, 0, 1,
         0},
        {"quick save unavailable: set only", KROLIB_UI_CONFIG_MISC,
         KROLIB_UI_MISC_QUICKSAVE_UNAVAILABLE, 0, 1, 0},
        {"misc item past the last", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_ITEM_COUNT, 0, 1, 1},
        {"negative misc item", KROLIB_UI_CONFIG_MISC, -1, 0, 1, 1},
        {"floppy-disk feature: set only", KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_FD_ENABLE, 0, 1,
         0},
        {"system item past the last", KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_ITEM_COUNT, 0, 1,
         1},
        {"full-screen mode list: set only; a null list kept", KROLIB_UI_CONFIG_GRAPHICS,
         KROLIB_UI_GRAPHICS_FULLSCREEN_MODE_LIST, 0, 1, 0},
        {"graphics item past the last", KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_ITEM_COUNT, 0,
         1, 1},
        {"DIP item past the last", KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ITEM_COUNT, 0, 1, 1},
        {"negative DIP item", KROLIB_UI_CONFIG_DIPSWITCH, -1, 0, 1, 1},
    };
    // One session serves the whole table, so an accepted set, such as hiding the window, is still
    // in force when later rows run.
    ui.Init();
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        int32_t out = CANARY_INT;
        /* Sub-items take the output in Arg3; everything else in Arg2 unless Arg2 addresses. */
        const int sub_item =
            rows[i].category == KROLIB_UI_CONFIG_SOUND && rows[i].a1 == KROLIB_UI_SOUND_SOURCE;
        // In a sound source row a2 is the sub-item number, so the get needs it too and its output
        // moves to third place. In other rows a2 matters only to the set, and the get receives the
        // address of out instead.
        void* get_a2 = sub_item ? ARG(rows[i].a2) : (void*)&out;
        void* get_a3 = sub_item ? (void*)&out : NULL;
        // With a real output this get succeeds, as check_window_handle shows, so the refusal needs
        // a null one. The handle is also pointer-wide, while out has room for only 32 bits.
        if (rows[i].category == KROLIB_UI_CONFIG_WINDOW && rows[i].a1 == KROLIB_UI_WINDOW_HANDLE)
            get_a2 = NULL;
        check_int(ui.GetConfig((KROLIB_UI_CONFIG)rows[i].category, ARG(rows[i].a1), get_a2, get_a3),
                  rows[i].get_expected, "%s: get", rows[i].name);
        check_int(ui.SetConfig((KROLIB_UI_CONFIG)rows[i].category, ARG(rows[i].a1), ARG(rows[i].a2),
                               NULL),
                  rows[i].set_expected, "%s: set", rows[i].name);
        // A refused get must leave the host's variable alone as well as return 1. As the table
        // stands, each row expects a refusal, so this check runs for each of them.
        if (rows[i].get_expected != 0)
            check_int(out, CANARY_INT, "%s: the refused get wrote", rows[i].name);
    }
    ui.Term();
}

/* Setting "unavailable" ignores the value argument; the switch itself stays readable. */
static void check_flags_ignore_their_argument(void) {
    int32_t beep = 0;
    ui.Init();
    // The flag is passed 1 here and the quick-save flag below is passed 0. Both calls must be
    // accepted alike.
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(5), ARG(1)), 0, "beep unavailable");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(13), ARG(0), NULL), 0,
              "quick save unavailable");
    // beep starts at 0, so the expected 1 can only have been written by this get. It shows that
    // marking the source unavailable did not turn its switch off.
    ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(0), &beep);
    check_int(beep, 1, "beep source switch after marking it unavailable");
    ui.Term();
}

// Checks that the handle is written at pointer width and no wider, then that titles and messages
// are accepted. Those two can be set but not read, so their return code is the only thing
// compared.
static void check_window_handle(void) {
    struct {
        uintptr_t handle;
        // Bytes need no alignment, so this array starts directly behind the handle and a write one
        // byte too wide already damages after[0].
        unsigned char after[16];
    } slot;
    memset(&slot, CANARY, sizeof slot);
    ui.Init();
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(0), &slot.handle, NULL), 0, "get handle");
    check(slot.handle != 0, "window handle is 0");
    for (size_t i = 0; i < sizeof slot.after; ++i)
        check_int(slot.after[i], CANARY, "handle slot overrun at %zu", i);
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(5), "ゲーム　タイトル", NULL), 0, "title");
    // An empty title is accepted, while check_refusals expects a null one to be refused. The
    // message item follows the same rule.
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(5), "", NULL), 0, "empty title");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(8), "データ 3 にセーブしました", NULL), 0,
              "message");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(8), "", NULL), 0, "empty message");
    ui.Term();
}

/* A buffer with canaries on both sides of the part the library may write. */
typedef struct Guarded {
    unsigned char before[16];
    // A MIDI device name may fill 257 of these bytes, which leaves 43 to show a small overrun. The
    // outer arrays catch writes that miss text altogether.
    char text[300];
    unsigned char after[16];
} Guarded;

// Call this before each read that is to be checked. It refills text as well, so that bytes left by
// an earlier read cannot pass for new output.
static void guard(Guarded* g) {
    memset(g, CANARY, sizeof *g);
}

// writable counts the bytes from the start of text that the library may change, including the
// closing zero. Their content is left to the caller. With 257, the bytes text[257] to text[299]
// must still hold the canary.
static void check_guard(const Guarded* g, size_t writable, const char* what) {
    for (size_t i = 0; i < sizeof g->before; ++i)
        check_int(g->before[i], CANARY, "%s: written before the buffer", what);
    // The scan stops at the first damaged byte, so a long overrun is reported once, with the
    // offset where it begins.
    for (size_t i = writable; i < sizeof g->text; ++i)
        if ((unsigned char)g->text[i] != CANARY) {
            check(0, "%s: byte %zu written past %zu", what, i, writable);
            break;
        }
    for (size_t i = 0; i < sizeof g->after; ++i)
        check_int(g->after[i], CANARY, "%s: written after the buffer", what);
}

// Needs room for count + 1 bytes. The longest use is 299 characters in an array of 300.
static void fill(char* text, char c, size_t count) {
    memset(text, c, count);
    text[count] = '\0';
}

// This item takes no buffer size, so the library cannot tell how much room the host has. The fixed
// limit of 257 bytes is all that protects the host's buffer.
static KROLIB_RESULT get_midi(Guarded* g) {
    return ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(4), g->text);
}
// The cast drops const to suit the void* parameter. NULL may be passed and is one of the cases
// tested.
static KROLIB_RESULT set_midi(const char* name) {
    return ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(4), (void*)name);
}

/* The device name is cut to its first 256 bytes and a zero; nothing beyond 257 bytes is written. */
static void check_midi_device_name(void) {
    static const struct {
        size_t length;
        // The limit lies between the third and fourth rows: 256 bytes come back whole, and 257
        // lose their last byte. The last row is the longest name that fits the local array with
        // its zero.
        size_t expected;
    } lengths[] = {{1, 1}, {255, 255}, {256, 256}, {257, 256}, {300 - 1, 256}};
    char name[300];
    Guarded g;

    ui.Init();
    guard(&g);
    // This read has to come before the first set, because it expects an empty name. Only the
    // closing zero may be written, hence the guard of one byte.
    check_int(get_midi(&g), 0, "midi name before any is set");
    check_int(g.text[0], 0, "midi name before any is set is empty");
    check_guard(&g, 1, "empty midi name");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(4), NULL), 1, "midi name into NULL");

    for (size_t i = 0; i < sizeof lengths / sizeof lengths[0]; ++i) {
        fill(name, 'M', lengths[i].length);
        check_int(set_midi(name), 0, "set midi name of %zu bytes", lengths[i].length);
        guard(&g);
        check_int(get_midi(&g), 0, "get midi name of %zu bytes", lengths[i].length);
        // strnlen stops at the end of text, so a missing zero shows up as a wrong length and not
        // as a read beyond the array.
        check_int((long long)strnlen(g.text, sizeof g.text), (long long)lengths[i].expected,
                  "midi name of %zu bytes comes back as", lengths[i].length);
        // The allowance follows the length returned, so padding a short name with zeros fails too.
        // A name of one byte may touch two bytes, and a name of 257 may touch 257.
        check_guard(&g, lengths[i].expected + 1, "midi name");
    }

    /* Empty and NULL names keep the previous one. */
    set_midi("FM 音源");
    // Both calls go unchecked here. What counts is the read that follows, which must still find
    // the name set before them.
    set_midi("");
    set_midi(NULL);
    guard(&g);
    get_midi(&g);
    check(strcmp(g.text, "FM 音源") == 0, "midi name after empty and NULL: '%s'", g.text);
    ui.Term();
}

/* A cut never splits a character: the name ends with the last whole one within 256 bytes. */
static void check_midi_name_cut_between_characters(void) {
    static const struct {
        const char* locale;
        const char* tail; /* after 255 ASCII bytes; its first character does not fit */
        // In the first row 255 + 2 bytes make 257, one too many, so the whole character goes and
        // 255 remain. In the last row the "A" brings the name to exactly 256, and the character
        // after it is dropped.
        size_t expected;
    } cases[] = {
        {"ja_JP.SJIS", "\x83\x66\x83\x42", 255},          /* ディ, two bytes each */
        {"ja_JP.UTF-8", "\xE3\x83\x87\xE3\x82\xA3", 255}, /* ディ, three bytes each */
        {"ja_JP.SJIS", "A\x83\x66", 256},                 /* one byte fits, then デ does not */
    };
    char name[300];
    Guarded g;
    ui.Init();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // A missing locale counts as a failure, not as a skipped case, but the remaining cases
        // still run.
        if (!use_thread_locale(cases[i].locale)) {
            check(0, "%s missing: run scripts/install-deps.sh", cases[i].locale);
            continue;
        }
        // memset writes no zero. The strcpy that follows appends the tail at offset 255 together
        // with its terminator, well within the 300 bytes.
        memset(name, 'M', 255);
        strcpy(name + 255, cases[i].tail);
        set_midi(name);
        guard(&g);
        check_int(get_midi(&g), 0, "get cut midi name under %s", cases[i].locale);
        check_int((long long)strnlen(g.text, sizeof g.text), (long long)cases[i].expected,
                  "midi name cut under %s (case %zu) is long", cases[i].locale, i);
        // The length alone would not show that the kept bytes are the right ones, so they are
        // compared with the start of the name that was set.
        check(memcmp(g.text, name, cases[i].expected) == 0, "midi name cut under %s: wrong bytes",
              cases[i].locale);
        check_guard(&g, cases[i].expected + 1, "cut midi name");
    }
    // The locale stays with the thread, so UTF-8 is put back for the later checks, whose literals
    // are UTF-8.
    use_thread_locale("ja_JP.UTF-8");
    ui.Term();
}

// Unlike the MIDI name, a folder is read with the buffer size in third place. The size is signed,
// so that a negative one can be tried.
static KROLIB_RESULT get_folder(int item, Guarded* g, intptr_t size) {
    return ui.GetConfig(KROLIB_UI_CONFIG_MISC, ARG(item), g->text, ARG(size));
}

/* A folder is copied whole when it fits with its zero; otherwise an empty string, if anything. */
static void check_folders(void) {
    // Under the UTF-8 locale set in main, the text read back has the same bytes as this literal.
    // Its strlen is therefore the length that the sizes below are built on.
    static const char folder[] = "/home/player/画像/スクリーン"; /* 38 bytes in UTF-8 */
    const intptr_t length = (intptr_t)strlen(folder);
    static const int items[] = {6, 8};
    const struct {
        intptr_t size;
        int whole;
        // This can be smaller than the size passed. With length + 50 the library may still touch
        // only length + 1 bytes, so it must not clear the rest of the buffer. With exactly length
        // there is no room for the zero, and one byte is written to make an empty string.
        size_t writable; /* bytes the library may touch */
    } sizes[] = {
        {length + 1, 1, (size_t)length + 1},
        {length + 50, 1, (size_t)length + 1},
        {length, 0, 1},
        {1, 0, 1},
        {0, 0, 0},
        {-1, 0, 0},
    };
    for (size_t i = 0; i < sizeof items / sizeof items[0]; ++i) {
        Guarded g;
        // Each item gets a session of its own, because its first read expects that no folder has
        // been set yet.
        ui.Init();
        guard(&g);
        check_int(get_folder(items[i], &g, 64), 0, "folder %d before any is set", items[i]);
        check_int(g.text[0], 0, "folder %d before any is set is empty", items[i]);
        check_int(ui.GetConfig(KROLIB_UI_CONFIG_MISC, ARG(items[i]), NULL, ARG(64)), 1,
                  "folder %d into NULL", items[i]);
        check_int(ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(items[i]), (void*)folder, NULL), 0,
                  "set folder %d", items[i]);
        // The empty string is accepted but must not replace the folder: the reads below still
        // expect the one set before it.
        check_int(ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(items[i]), "", NULL), 0,
                  "set empty folder %d", items[i]);
        for (size_t s = 0; s < sizeof sizes / sizeof sizes[0]; ++s) {
            guard(&g);
            // The result is 0 even when the folder does not fit, so a host learns of it only from
            // the empty string.
            check_int(get_folder(items[i], &g, sizes[s].size), 0, "folder %d into %ld bytes",
                      items[i], (long)sizes[s].size);
            if (sizes[s].whole)
                check(strcmp(g.text, folder) == 0, "folder %d into %ld bytes: '%s'", items[i],
                      (long)sizes[s].size, g.text);
            else if (sizes[s].writable > 0)
                check_int(g.text[0], 0, "folder %d too long for %ld bytes is empty", items[i],
                          (long)sizes[s].size);
            // For sizes 0 and -1 writable is 0, so here even text[0] must still hold the canary.
            check_guard(&g, sizes[s].writable, "folder");
        }
        ui.Term();
    }
}

/* Text travels in the calling thread's codeset: written as Shift-JIS, read back as UTF-8. */
static void check_host_codeset(void) {
    static const char name_sjis[] = "\x83\x66\x83\x42\x83\x58\x83\x4e"; /* ディスク */
    Guarded g;
    ui.Init();
    if (!use_thread_locale("ja_JP.SJIS")) {
        check(0, "ja_JP.SJIS missing: run scripts/install-deps.sh");
        // Leaving early still has to end the session that was opened above.
        ui.Term();
        return;
    }
    // Both texts are set under Shift-JIS and not set again before the UTF-8 reads below. Those
    // reads therefore show that each get converts to the codeset in force at that moment.
    set_midi(name_sjis);
    ui.SetConfig(KROLIB_UI_CONFIG_MISC, ARG(6), (void*)name_sjis, NULL);
    guard(&g);
    get_midi(&g);
    // Set and read under the same codeset, the name must come back byte for byte.
    check(strcmp(g.text, name_sjis) == 0, "midi name under Shift-JIS does not round-trip");
    use_thread_locale("ja_JP.UTF-8");
    guard(&g);
    get_midi(&g);
    check(strcmp(g.text, "ディスク") == 0, "midi name read under UTF-8: '%s'", g.text);
    guard(&g);
    get_folder(6, &g, sizeof g.text);
    check(strcmp(g.text, "ディスク") == 0, "folder read under UTF-8: '%s'", g.text);
    /* Characters that the host's codeset cannot hold come out as "?". */
    set_midi("FM😀");
    // The name was set under UTF-8, and only the reading side changes here. The emoji takes four
    // bytes in UTF-8 but must come out as a single "?".
    use_thread_locale("ja_JP.SJIS");
    guard(&g);
    get_midi(&g);
    check(strcmp(g.text, "FM?") == 0, "unencodable midi name under Shift-JIS: '%s'", g.text);
    use_thread_locale("ja_JP.UTF-8");
    ui.Term();
}

/* String lists: accepted whole, cut at an empty entry, refused never. */
static void check_lists(void) {
    // Each list is an array of string pointers closed by NULL. These items cannot be read back, so
    // the checks compare return codes only.
    const char* const modes[] = {"640x400 ウィンドウ", "1280x800 フルスクリーン", NULL};
    // Here the empty entry comes first, so no name stands before the cut. The call must still be
    // accepted.
    const char* const empty_first[] = {"", "unread", NULL};
    const char* const devices[] = {"Microsoft GS Wavetable", "", "unread", NULL};
    ui.Init();
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_GRAPHICS, ARG(0), (void*)modes, NULL), 0, "mode list");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_GRAPHICS, ARG(0), (void*)empty_first, NULL), 0,
              "mode list with an empty first name");
    // The device list is a sub-item of the sound sources, so it travels in third place, whereas
    // the mode list goes in second.
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(3), (void*)devices), 0,
              "device list");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(1), ARG(3), NULL), 0, "null device list");
    ui.Term();
}

// The library is loaded first because the checks call it through ui. Each check opens and closes
// its own sessions, and those that switch the locale return to UTF-8, so none depends on what an
// earlier one stored.
int main(void) {
    load_library();
    use_thread_locale("ja_JP.UTF-8");
    check_store_items();
    check_refusals();
    check_flags_ignore_their_argument();
    check_window_handle();
    check_midi_device_name();
    check_midi_name_cut_between_characters();
    check_folders();
    check_host_codeset();
    check_lists();
    return finish();
}
