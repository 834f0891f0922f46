// SPDX-License-Identifier: MIT
// main.cpp - kroui-retro CORE CONTENT...: plays a libretro core in the kroui window.
#include "command_line.h"
#include "retro_host.h"
#include "utf8_strings.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Parses the command line into retro::Options, then either exits with a status and the usage text
// or hands the options to RetroHost, whose run() gives the exit code. When no --core was given,
// the first positional argument may turn out to be the core and is moved out of the game list.
constexpr char usage[] =
    "usage: kroui-retro [options] [--core CORE] [GAME...]\n"
    "       kroui-retro [options] CORE GAME...\n"
    "Plays a libretro core inside the kroui window.\n"
    "  GAME             the game; several files or an .m3u playlist fill the disk list;\n"
    "                   none: a file dialog asks for one\n"
    "  CORE             a core's path, or its name in " KROUI_RETRO_CORE_FOLDER " (nestopia);\n"
    "                   without one, the installed core whose info file in\n"
    "                   /usr/share/libretro/info lists the game's extension plays it\n"
    "  --core CORE      the core, where several would play the game\n"
    "  --help           show this text\n"
    "  --seconds N      quit after N seconds\n"
    "  --frame-log      print the number of frames run four times a second\n"
    "Settings are kept in $XDG_CONFIG_HOME/kroui-retro/settings.ini, quick saves in\n"
    "$XDG_DATA_HOME/kroui-retro/. SIGINT and SIGTERM quit.\n";

// A core by name ("nestopia") or library path, rather than a game: the older CORE GAME form.
bool names_a_core(const std::string& arg) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole argument is the file
    // name.
    const std::string file = arg.substr(arg.rfind('/') + 1);
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0)
        return true;
    std::error_code code;
    // A name without a dot is a core only if no such file exists, so a game file called "nestopia"
    // still wins. The error_code form of exists() does not throw on a path it cannot check.
    return file.find('.') == std::string::npos && !std::filesystem::exists(arg, code);
}

host_common::Parsed parse(int argc, char** argv, retro::Options& options) {
    // The handlers write into `options` by reference while the command line is parsed.
    const host_common::Option table[] = {
        host_common::seconds_option(options.seconds),
        {"--frame-log", false, [&](const char*) { return options.frame_log = true; }},
        {"--core", true,
         [&](const char* core) {
             options.core = core;
             return true;
         }},
    };
    const auto parsed = host_common::parse_command_line(argc, argv, table, options.content);
    // An explicit --core leaves the list alone. Otherwise "nestopia game.nes" becomes core
    // "nestopia" and content "game.nes".
    if (parsed == host_common::Parsed::run && options.core.empty() && !options.content.empty() &&
        names_a_core(options.content[0])) {
        options.core = options.content[0];
        options.content.erase(options.content.begin());
    }
    return parsed;
}

} // namespace

int main(int argc, char** argv) {
    retro::Options options;
    if (const auto status = host_common::status_without_running(parse(argc, argv, options), usage))
        return *status;
    // Line buffering lets each line out at once even when stdout is a pipe or a file.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    kroui_use_utf8_strings();
    retro::RetroHost host(std::move(options));
    return host.run();
}
