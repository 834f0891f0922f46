// SPDX-License-Identifier: MIT
// The hosts' command lines: which words are options, which are files, and what is wrong.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host_common {
namespace {

// Turns lists of words into an argv, runs them through parse_command_line with three test options
// and compares the result, the values the option handlers stored and the words left over as files.
// The first two tests go through parse, which fills a Given made anew for each case, so nothing
// carries over between rows. The last test passes Parsed values straight to
// status_without_running.
struct Given {
    int seconds = 0;
    std::string name;
    bool flag = false;
    std::vector<std::string> files;
};

Parsed parse(std::vector<std::string> words, Given& given) {
    // The program name takes the place of argv[0], which is not read as a file. It goes in before
    // the pointers are collected, because inserting moves the strings and would invalidate them.
    words.insert(words.begin(), "host");
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // The bool says whether the option takes a value; without one the handler gets nullptr. A
    // handler returns whether it accepts the value, so an empty --name ends as Parsed::wrong.
    const Option options[] = {
        seconds_option(given.seconds),
        {"--name", true,
         [&](const char* value) {
             given.name = value;
             return !given.name.empty();
         }},
        {"--flag", false,
         [&](const char* value) {
             EXPECT_EQ(value, nullptr);
             return given.flag = true;
         }},
    };
    return parse_command_line(int(argv.size()), argv.data(), options, given.files);
}

TEST(CommandLineTest, OptionsComeFirstAndTheRestAreFiles) {
    struct Case {
        std::vector<std::string> words;
        int seconds;
        std::string name;
        bool flag;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{}, 0, "", false, {}},
        {{"game.rom"}, 0, "", false, {"game.rom"}},
        {{"--seconds", "5", "--name", "x", "--flag", "a", "b"}, 5, "x", true, {"a", "b"}},
        // A file ends the options: what follows is a file too, however it looks.
        {{"a", "--flag"}, 0, "", false, {"a", "--flag"}},
        {{"--", "--flag", "b"}, 0, "", false, {"--flag", "b"}},
        // One dash is not an option, and a value may look like one.
        {{"-h"}, 0, "", false, {"-h"}},
        {{"--name", "--flag"}, 0, "--flag", false, {}},
        {{"--seconds", "86400"}, 86400, "", false, {}},
    };
    for (const auto& c : cases) {
        Given given;
        EXPECT_EQ(parse(c.words, given), Parsed::run) << testing::PrintToString(c.words);
        EXPECT_EQ(given.seconds, c.seconds);
        EXPECT_EQ(given.name, c.name);
        EXPECT_EQ(given.flag, c.flag);
        EXPECT_EQ(given.files, c.files);
    }
}

TEST(CommandLineTest, WrongLinesAndHelp) {
    struct Case {
        std::vector<std::string> words;
        Parsed parsed;
    };
    // Reading stops at the first word that decides the result: --help hides the --unknown after
    // it, but a bad --seconds value before --help wins. For --seconds, 0 and 86401 are refused
    // while 86400 passes in the test above, and the whole word must be a number, so 5s fails.
    const Case cases[] = {
        {{"--help"}, Parsed::help},
        {{"--flag", "--help", "--unknown"}, Parsed::help},
        {{"--unknown"}, Parsed::wrong},
        {{"--seconds"}, Parsed::wrong},  // its value is missing
        {{"--name", ""}, Parsed::wrong}, // refused by the host
        {{"--seconds", "0"}, Parsed::wrong},
        {{"--seconds", "86401"}, Parsed::wrong},
        {{"--seconds", "-3"}, Parsed::wrong},
        {{"--seconds", "5s"}, Parsed::wrong},
        {{"--seconds", ""}, Parsed::wrong},
        {{"--seconds", "x", "--help"}, Parsed::wrong}, // read in order
        {{"--flags"}, Parsed::wrong},
    };
    for (const auto& c : cases) {
        Given given;
        EXPECT_EQ(parse(c.words, given), c.parsed) << testing::PrintToString(c.words);
    }
}

// Help prints the usage to stdout and gives status 0, a wrong line prints it to stderr and gives
// 2. For run there is no status and no output, or the captured stdout would hold the text twice.
TEST(CommandLineTest, HelpAndWrongLinesEndTheHostWithTheUsage) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(status_without_running(Parsed::help, "usage: host\n"), 0);
    EXPECT_EQ(status_without_running(Parsed::wrong, "usage: host FILE\n"), 2);
    EXPECT_EQ(status_without_running(Parsed::run, "usage: host\n"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "usage: host\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "usage: host FILE\n");
}

} // namespace
} // namespace host_common
