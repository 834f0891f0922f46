// SPDX-License-Identifier: MIT
// kroui-msx's rules without openMSX: how the window's choices become openMSX settings, how
// file names travel on the control pipe and how openMSX's output reads.
#include "control_stream.h"
#include "key_matrix.h"
#include "msx_rules.h"
#include "picture_dock.h"

#include <gtest/gtest.h>

namespace {

using namespace msx;

// Checks the rules of kroui-msx by calling them directly with small tables of inputs and expected
// results, so no emulator, window or X server has to run. A failing row names its input in the
// message, and EXPECT lets the remaining rows go on, while ASSERT guards values that the next
// lines index or dereference. The pipe tests push bytes into a ControlStream and look at the
// messages its callback collected. The key tests go from the fixed key table, through the player's
// own assignments, to HeldKeys, which keeps state between calls, so the order of its lines
// matters.
TEST(MsxRules, MenuChoicesBecomeOpenMsxSettings) {
    const int percents[] = {50, 100, 200, 400};
    for (int speed = 0; speed < 4; ++speed)
        EXPECT_EQ(speed_percent(speed), percents[speed]);
    // A choice outside 0 to 3 gives 0 on both sides and is not clamped to the nearest speed.
    EXPECT_EQ(speed_percent(4), 0);
    EXPECT_EQ(speed_percent(-1), 0);

    struct Skip {
        int frequency, min, max;
    };
    // Choice 0 leaves a range, 0 to 3 frames; the others pin both ends to one value. The numbers
    // do not follow the choice's order: 1 gives 3, 2 gives 1 and 3 gives 0.
    for (const Skip& c : {Skip{0, 0, 3}, Skip{1, 3, 3}, Skip{2, 1, 1}, Skip{3, 0, 0}}) {
        EXPECT_EQ(frame_skip(c.frequency).min, c.min) << c.frequency;
        EXPECT_EQ(frame_skip(c.frequency).max, c.max) << c.frequency;
    }
    EXPECT_TRUE(sound_setup(0).mute);
    EXPECT_FALSE(sound_setup(1).mute);
    // Just the order of the frequencies is fixed here, so their exact values can change without
    // touching this test.
    EXPECT_LT(sound_setup(1).frequency, sound_setup(3).frequency);

    struct Movie {
        int width, height;
        std::string option;
    };
    // 640x480 is 320x240 twice and 960x720 three times. 1920x1080 still gets the triple option,
    // and a size below 320x240 falls back to no option.
    for (const Movie& c :
         {Movie{320, 240, ""}, Movie{640, 480, "-doublesize"}, Movie{960, 720, "-triplesize"},
          Movie{1920, 1080, "-triplesize"}, Movie{100, 100, ""}})
        EXPECT_EQ(movie_size_option(c.width, c.height), c.option) << c.width;
}

TEST(MsxRules, FilesAreToldApartByTheirExtension) {
    struct Case {
        const char* path;
        MediaKind kind;
    };
    // Letter case does not matter, and the extension comes from the last part of the path: in
    // "a.rom.d/readme" the dots belong to a folder, so the kind is unknown.
    for (const Case& c :
         {Case{"game.rom", MediaKind::cartridge}, Case{"/a/GAME.ROM", MediaKind::cartridge},
          Case{"x.mx2", MediaKind::cartridge}, Case{"disk.dsk", MediaKind::disk},
          Case{"disk.DMK", MediaKind::disk}, Case{"readme", MediaKind::unknown},
          Case{"a.rom.d/readme", MediaKind::unknown}, Case{"x.txt", MediaKind::unknown}})
        EXPECT_EQ(media_kind(c.path), c.kind) << c.path;
}

TEST(MsxRules, AnExtensionIsNamedNeverReachedByAPath) {
    struct Case {
        const char* name;
        bool ok;
    };
    // A digit may lead and a dot may stand inside a name, but a leading dot or dash is refused, as
    // are slashes, spaces, line breaks and letters outside ASCII.
    for (const Case& c :
         {Case{"Philips_VY_0010", true}, Case{"Sony_HBD-F1", true}, Case{"MegaFlashROM_SCC+", true},
          Case{"2nd_PSG", true}, Case{"fdc.v2", true}, Case{"", false}, Case{"..", false},
          Case{".hidden", false}, Case{"-machine", false}, Case{"../../etc/passwd", false},
          Case{"/tmp/x", false}, Case{"a/b", false}, Case{"a b", false}, Case{"a;b", false},
          Case{"ディスク", false}, Case{"a\nb", false}})
        EXPECT_EQ(extension_name_ok(c.name), c.ok) << c.name;
    // Every character here is allowed, so the refusal can only come from the length: the longest
    // accepted name has at most 100 characters.
    EXPECT_FALSE(extension_name_ok(std::string(101, 'a')));
}

TEST(MsxRules, SaveNamesArePlainFileNamesOfTheirGame) {
    EXPECT_EQ(save_name("matrix", 3), "kroui_matrix_3");
    // Each of the ten characters yields exactly one: the two dots, the slash, the space, the
    // semicolon and the brackets turn into underscores, while a, b and x stay. The underscores
    // after "kroui" and before the slot number are added around that.
    EXPECT_EQ(save_name("../a b;[x]", 0), "kroui____a_b__x__0");
    EXPECT_NE(save_name("one", 0), save_name("two", 0));

    const auto states = parse_save_list("kroui_matrix_0 1798234090\nnot a line\nother 12\n"
                                        "kroui_x_1 -5\nbroken 12x\n");
    // Three of the five lines survive. "not a line" and "broken 12x" do not end in a whole number,
    // while "other 12" is kept although it lacks the kroui_ prefix, so a caller cannot take the
    // prefix for granted.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].name, "kroui_matrix_0");
    EXPECT_EQ(states[0].saved_at, 1798234090);
    EXPECT_EQ(states[2].saved_at, -5);
    EXPECT_TRUE(parse_save_list("").empty());
}

TEST(MsxRules, EveryBindingOfTheListingIsNamed) {
    const auto events = bound_events("keyb PRINT:  screenshot -guess-name\n"
                                     "keyb F4+ALT:  exit\n"
                                     "keyb PAGEUP [repeat]:  go_back_one_step\n"
                                     "mouse button2 down:  type [get_clipboard_text]\n"
                                     "filename [event]:  osd_menu::drop_handler\n");
    const std::vector<std::string> wanted = {"keyb PRINT", "keyb F4+ALT", "keyb PAGEUP",
                                             "mouse button2 down"};
    // The event is the text before the colon without a trailing "[repeat]", and the listing's
    // order is kept. The "filename [event]" line is expected to be absent.
    EXPECT_EQ(events, wanted);
}

TEST(MsxPicture, TheLargestWholeScaleThatFitsIsCentred) {
    struct Case {
        int width, height, scale, x, y;
    };
    // 800x600 fits scale 2, a picture of 640x480, and half of the spare 160 and 120 gives 80 and
    // 60. At 959x720 the height would allow 3 but the width only 2, and the odd spare 319 halves
    // down to 159. 300x200 is smaller than the picture, yet the scale stays 1 and the offsets 0
    // instead of going negative.
    for (const Case& c :
         {Case{640, 480, 2, 0, 0}, Case{800, 600, 2, 80, 60}, Case{1024, 768, 3, 32, 24},
          Case{1280, 960, 4, 0, 0}, Case{1920, 1080, 4, 320, 60}, Case{300, 200, 1, 0, 0},
          Case{959, 720, 2, 159, 120}}) {
        const Placement p = fit_picture(c.width, c.height);
        EXPECT_EQ(p.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(p.width, 320 * c.scale);
        EXPECT_EQ(p.height, 240 * c.scale);
        EXPECT_EQ(p.x, c.x) << c.width;
        EXPECT_EQ(p.y, c.y) << c.height;
    }
}

// A file name reaches openMSX as one Tcl word: nothing in it can run a command.
TEST(MsxPipe, FileNamesCannotEscapeTheirWord) {
    struct Case {
        const char* text;
        const char* word;
    };
    // Quotes, brackets, dollars and backslashes are escaped because they keep their meaning inside
    // a double-quoted Tcl word. Braces, spaces and semicolons are plain there, so they pass
    // unchanged, as does UTF-8 text.
    for (const Case& c :
         {Case{"/a/game.rom", "\"/a/game.rom\""}, Case{"x\"; exit; \"", "\"x\\\"; exit; \\\"\""},
          Case{"[exit]", "\"\\[exit\\]\""}, Case{"$env(HOME)", "\"\\$env(HOME)\""},
          Case{"a\\b {c}", "\"a\\\\b {c}\""}, Case{"ゲーム.rom", "\"ゲーム.rom\""}})
        EXPECT_EQ(tcl_word(c.text), c.word) << c.text;
    // A line break, a control character and bytes that are not UTF-8 have no word at all. The
    // empty result marks that, as even an empty quoted word would hold its two quotes.
    for (const char* unusable : {"a\nb", "a\x01", "\xff\xfe"})
        EXPECT_EQ(tcl_word(unusable), "") << unusable;
    // Two layers of quoting meet here: the text is already a Tcl command, and its quotes, angle
    // brackets and ampersand are escaped once more for the XML element around it.
    EXPECT_EQ(command_element("diska \"<a&b>\""),
              "<command>diska &quot;&lt;a&amp;b&gt;&quot;</command>\n");
}

TEST(MsxPipe, OpenMsxOutputReadsInAnyPieces) {
    const std::string output =
        "<openmsx-output>\n<reply result=\"ok\">SDLGL-PP</reply>\n"
        "<update type=\"led\" machine=\"machine1\" name=\"caps\">on</update>\n"
        "<reply result=\"nok\">invalid command name &quot;biep&quot;&#x0a;</reply>\n"
        "<log level=\"warning\">a &amp; b</log>\n";
    // Pieces of 1 and 7 bytes cut through tags, attributes and entities, and the last size
    // delivers everything at once. All three must give the same four messages.
    for (size_t piece : {size_t(1), size_t(7), output.size()}) {
        std::vector<Message> got;
        ControlStream stream([&](const Message& m) { got.push_back(m); });
        std::string error;
        // The final piece is shortened to what is left, so the loop never reads past the end of
        // the output.
        for (size_t at = 0; at < output.size(); at += piece)
            ASSERT_TRUE(stream.feed(output.data() + at, std::min(piece, output.size() - at), error))
                << error;
        // The root element is never closed in this output, so each message has to arrive when its
        // own element ends. The opening root tag itself yields none.
        ASSERT_EQ(got.size(), 4u) << piece;
        EXPECT_EQ(got[0].kind, Message::Kind::reply);
        EXPECT_TRUE(got[0].ok);
        EXPECT_EQ(got[0].text, "SDLGL-PP");
        EXPECT_EQ(got[1].kind, Message::Kind::update);
        EXPECT_EQ(got[1].type, "led");
        EXPECT_EQ(got[1].name, "caps");
        EXPECT_EQ(got[1].machine, "machine1");
        EXPECT_EQ(got[1].text, "on");
        EXPECT_FALSE(got[2].ok);
        // Entities arrive decoded: &quot; as a quote and &#x0a; as a real line break.
        EXPECT_EQ(got[2].text, "invalid command name \"biep\"\n");
        EXPECT_EQ(got[3].kind, Message::Kind::log);
        EXPECT_EQ(got[3].level, "warning");
        EXPECT_EQ(got[3].text, "a & b");
    }
    // Garbage breaks the stream for good instead of being half read.
    ControlStream stream([](const Message&) {});
    std::string error;
    const std::string broken = "<openmsx-output><reply result=\"ok\">x</wrong>";
    EXPECT_FALSE(stream.feed(broken.data(), broken.size(), error));
    EXPECT_FALSE(error.empty());
    // An opening tag like this would be acceptable in a healthy stream, so the refusal shows that
    // the earlier failure is remembered.
    EXPECT_FALSE(stream.feed("<log>", 5, error));
}

// Letters and digits fill the matrix in one run, eight bits to a row. 'A' sits at 2 * 8 + 6 = 22,
// so 'R', 17 letters on, is at 39, which is row 4 bit 7. The codes are Windows virtual keys, where
// letters and digits equal their ASCII values.
TEST(MsxKeys, PcKeysFindTheirMsxKeys) {
    struct Case {
        uint32_t virtual_key;
        int row, bit;
    };
    // Every row, both ends of the letters and digits, the keys named by place, the keypad.
    for (const Case& c :
         {Case{'0', 0, 0},  Case{'7', 0, 7},   Case{'9', 1, 1},   Case{0xDC, 1, 4},
          Case{0xBB, 1, 7}, Case{0xBA, 2, 0},  Case{0xE2, 2, 5},  Case{'A', 2, 6},
          Case{'J', 3, 7},  Case{'R', 4, 7},   Case{'Z', 5, 7},   Case{0x10, 6, 0},
          Case{0x12, 6, 2}, Case{0x1D, 6, 2},  Case{0xF0, 6, 3},  Case{0xF2, 6, 4},
          Case{0x72, 6, 7}, Case{0x73, 7, 0},  Case{0x13, 7, 4},  Case{0x0D, 7, 7},
          Case{0x20, 8, 0}, Case{0x27, 8, 7},  Case{0x6A, 9, 0},  Case{0x60, 9, 3},
          Case{0x64, 9, 7}, Case{0x65, 10, 0}, Case{0x69, 10, 4}, Case{0x6E, 10, 7}}) {
        const auto key = matrix_key(c.virtual_key);
        ASSERT_TRUE(key) << std::hex << c.virtual_key;
        EXPECT_EQ(*key, (MatrixKey{c.row, c.bit})) << std::hex << c.virtual_key;
    }
    for (uint32_t unknown : {0x00u, 0x5Bu, 0x90u, 0x7Bu, 0xFFu})
        EXPECT_FALSE(matrix_key(unknown)) << std::hex << unknown;
    EXPECT_EQ(pad_key(0), (MatrixKey{8, 5})); // up
    EXPECT_EQ(pad_key(4), (MatrixKey{8, 0})); // the first trigger, SPACE
    // Indices 0 to 3 are the directions and 4 and 5 the two triggers, so a seventh pad input has
    // no MSX key.
    EXPECT_FALSE(pad_key(6));
    EXPECT_EQ((MatrixKey{6, 3}).mask(), 8);
}

TEST(MsxKeys, TheTenKeyThenThePadThenTheKeysOwnPlace) {
    // The braces zero both tables, and 0 stands for "nothing assigned".
    std::array<uint32_t, 10> tenkey{}, pad{};
    tenkey[5] = 'Q'; // digit 5 on Q
    pad[0] = 'W';    // pad up on W
    pad[4] = 'Q';    // and the first button also on Q: the ten-key comes first
    pad[7] = 'E';    // button 4 presses nothing: E stays E
    struct Case {
        uint32_t key;
        bool pads;
        MatrixKey wanted;
    };
    // 'Q' is in both tables and the ten-key wins. With the pads off, 'W' returns to its own place,
    // 22 + 22 = 44, row 5 bit 4. The PC's keypad 5 needs no assignment to reach the same key.
    for (const Case& c :
         {Case{'Q', true, keypad_key(5)}, Case{'W', true, {8, 5}}, Case{'W', false, {5, 4}},
          Case{'E', true, {3, 2}}, Case{'A', true, {2, 6}}, Case{0x65, true, keypad_key(5)}}) {
        const auto key = key_for(c.key, tenkey, pad, c.pads);
        ASSERT_TRUE(key) << std::hex << c.key;
        EXPECT_EQ(*key, c.wanted) << std::hex << c.key << (c.pads ? " pads" : " no pads");
    }
    // Key 0 equals the unassigned entries of both tables, so a plain comparison would find a
    // match; it has to be refused.
    EXPECT_FALSE(key_for(0, tenkey, pad, true)) << "an unassigned digit is no key";
    EXPECT_FALSE(key_for(0x5B, tenkey, pad, true));
}

TEST(MsxKeys, AnMsxKeyStaysDownWhileAnyOfItsPcKeysIsHeld) {
    // press and release return a matrix key only when the MSX key really changes: on the first PC
    // key down and on the last one up.
    HeldKeys held;
    const MatrixKey graph{6, 2}, up{8, 5};
    EXPECT_EQ(held.press(0x12, graph), graph); // Alt
    EXPECT_FALSE(held.press(0x12, graph));     // its auto-repeat
    EXPECT_FALSE(held.press(0x1D, graph));     // 無変換, the same key
    EXPECT_FALSE(held.release(0x12));          // still held by 無変換
    EXPECT_EQ(held.release(0x1D), graph);
    EXPECT_FALSE(held.release(0x1D));   // no second release
    EXPECT_EQ(held.press('W', up), up); // a pad assignment...
    // release gets only the PC key, so HeldKeys must remember what the press chose. An assignment
    // changed in between then cannot leave an MSX key stuck.
    EXPECT_EQ(held.release('W'), up);   // ...lets go of what it pressed
    EXPECT_FALSE(held.release('Q'));    // never pressed
}

} // namespace
