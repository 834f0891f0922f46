// SPDX-License-Identifier: MIT
/*
 * demo_event_lines.c - the demo host's line for every kind of event the library raises: each
 * argument named for what it is, the raw arguments behind it.
 */
#include "host_test.h"

/* The demo's own source: its log is a pure function of the event. */
#include "../../host/event_log.c"

// Compares each finished line with strcmp, so the two spaces before the bracket and the raw
// arguments inside it are part of the expected text. A change of wording in event_log.c has to be
// made here as well.
static void check_event_lines(void) {
    static const struct {
        // Slot and code are separate columns because they can differ: the last row passes slot 4
        // with code 7, and the line prints both.
        int slot, code;
        // Signed and pointer-sized, so that values such as -120 survive the trip through ARG. The
        // bracket shows them in decimal whatever base the description uses: 0x1234 in the last row
        // ends as 4660.
        intptr_t a1, a2, a3, a4;
        const char* line;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, "[slot 0] code 0 user command full screen  (0, 0, 0, 0)"},
        {0, 0, 1, 2, 0, 0, "[slot 0] code 0 user command window size: x1.6  (1, 2, 0, 0)"},
        {0, 0, 3, 2, 0, 0, "[slot 0] code 0 user command game speed: x2  (3, 2, 0, 0)"},
        {0, 0, 7, 9, 0, 0, "[slot 0] code 0 user command quick load: slot 9  (7, 9, 0, 0)"},
        {0, 0, 9, 0, 0, 0, "[slot 0] code 0 user command pause: resume  (9, 0, 0, 0)"},
        {0, 0, 11, 0, 0, 0, "[slot 0] code 0 user command quit  (11, 0, 0, 0)"},
        {1, 1, 0, 1, 2, 0, "[slot 1] code 1 disk chosen: drive 2, list position 2  (0, 1, 2, 0)"},
        {1, 1, 0, 0, -1, 0, "[slot 1] code 1 disk chosen: drive 1, no disk  (0, 0, -1, 0)"},
        {0, 2, 1, 0, 0, 0, "[slot 0] code 2 status-bar click on Kana  (1, 0, 0, 0)"},
        {3, 3, 0, 0, 0, 0, "[slot 3] code 3 window moved  (0, 0, 0, 0)"},
        {3, 3, 1, 0, 0, 0, "[slot 3] code 3 window resized  (1, 0, 0, 0)"},
        {4, 4, 8, 0, 1, 0,
         "[slot 4] code 4 configuration changed: system item 0 = 1, 0  (8, 0, 1, 0)"},
        {4, 4, 5, 3, 0x61, 0,
         "[slot 4] code 4 configuration changed: ten-key item 3 = 97, 0  (5, 3, 97, 0)"},
        {4, 4, 10, 0, 0x81, 0,
         "[slot 4] code 4 configuration changed: DIP switch bank 1 = 129, 0  (10, 0, 129, 0)"},
        {4, 4, 10, 1, 0x81, 0,
         "[slot 4] code 4 configuration changed: DIP switch bank 2 = 129, 0  (10, 1, 129, 0)"},
        {5, 5, 0x10, 0x36, 0, 0xA1,
         "[slot 5] code 5 key pressed: virtual key 0x10 (0xA1), scan code 0x36  (16, 54, 0, 161)"},
        {5, 5, 0x41, 0x1E, 2, 0x41,
         "[slot 5] code 5 key repeated: virtual key 0x41 (0x41), scan code 0x1E  (65, 30, 2, 65)"},
        {5, 5, 0xE2, 0x73, 1, 0xE2,
         "[slot 5] code 5 key released: virtual key 0xE2 (0xE2), scan code 0x73  (226, 115, 1, "
         "226)"},
        {6, 6, 0, -3, 7, 1, "[slot 6] code 6 mouse moved by (-3, 7), buttons 0x1  (0, -3, 7, 1)"},
        {6, 6, 1, 1, 1, 3, "[slot 6] code 6 mouse right button pressed, buttons 0x3  (1, 1, 1, 3)"},
        {6, 6, 2, 0, -120, 0,
         "[slot 6] code 6 mouse wheel turned by (0, -120), buttons 0x0  (2, 0, -120, 0)"},
        {4, 7, 3, 0x1234, 0, 0,
         "[slot 4] code 7 sound re-initialisation: quality MIDI (dialog window 0x1234)"
         "  (3, 4660, 0, 0)"},
    };
    char line[512];
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        describe_event(rows[i].slot, (KROLIB_UI_EVENT)rows[i].code, ARG(rows[i].a1),
                       ARG(rows[i].a2), ARG(rows[i].a3), ARG(rows[i].a4), line, sizeof line);
        // Both texts go on lines of their own, so a difference of one character can be seen by
        // eye.
        check(strcmp(line, rows[i].line) == 0, "row %zu:\n  got  %s\n  want %s", i, line,
              rows[i].line);
    }
}

/* The two rows whose value is a string: the text is shown, not its address. */
static void check_string_rows(void) {
    static const char device[] = "Roland SC-55";
    static const char folder[] = "/home/player/KRO/SCREEN";
    char line[512];
    // For this sound item the string is the fourth argument and the third is the number 4; the
    // folder below arrives as the third argument, with NULL after it.
    describe_event(4, KROLIB_UI_EVENT_CONFIG, ARG(4), ARG(1), ARG(4), (void*)device, line,
                   sizeof line);
    // Looks only for the described part, since the raw value behind a string is an address, which
    // has no fixed text to compare with.
    check(strstr(line, "configuration changed: sound item 1 = \"Roland SC-55\"") != NULL,
          "MIDI device line: %s", line);
    describe_event(4, KROLIB_UI_EVENT_CONFIG, ARG(7), ARG(6), (void*)folder, NULL, line,
                   sizeof line);
    check(strstr(line, "configuration changed: misc item 6 = \"/home/player/KRO/SCREEN\"") != NULL,
          "folder line: %s", line);
}

// No load_library here: describe_event is compiled into this program, so the table ui stays empty
// and must not be called through.
int main(void) {
    check_event_lines();
    check_string_rows();
    return finish();
}
