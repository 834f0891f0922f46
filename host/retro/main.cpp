// SPDX-License-Identifier: MIT
// main.cpp - kroui-retro CORE CONTENT...: plays a libretro core in the kroui window.
#include "retro_host.h"
#include "utf8_strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void usage(std::FILE* out) {
    std::fprintf(
        out,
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
        "$XDG_DATA_HOME/kroui-retro/. SIGINT and SIGTERM quit.\n");
}

// A core by name ("nestopia") or library path, rather than a game: the older CORE GAME form.
bool names_a_core(const std::string& arg) {
    const std::string file = arg.substr(arg.rfind('/') + 1);
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0)
        return true;
    std::error_code code;
    return file.find('.') == std::string::npos && !std::filesystem::exists(arg, code);
}

bool parse(int argc, char** argv, retro::Options& options) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            usage(stdout);
            std::exit(0);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long seconds = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || seconds <= 0 || seconds > 86400)
                return false;
            options.seconds = int(seconds);
        } else if (std::strcmp(argv[i], "--frame-log") == 0) {
            options.frame_log = true;
        } else if (std::strcmp(argv[i], "--core") == 0 && i + 1 < argc) {
            options.core = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            return false;
        }
    }
    if (options.core.empty() && i < argc && names_a_core(argv[i]))
        options.core = argv[i++];
    options.content.assign(argv + i, argv + argc);
    return true;
}


} // namespace

int main(int argc, char** argv) {
    retro::Options options;
    if (!parse(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    kroui_use_utf8_strings();
    retro::RetroHost host(std::move(options));
    return host.run();
}
