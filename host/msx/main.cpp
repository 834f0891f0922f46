// SPDX-License-Identifier: MIT
// main.cpp - kroui-msx [--machine NAME] [--seconds N] [CARTRIDGE.rom | DISK.dsk ...]: an MSX
// in the kroui window.
#include "msx_host.h"
#include "utf8_strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void usage(std::FILE* out) {
    std::fprintf(out, "usage: kroui-msx [options] [CARTRIDGE.rom | DISK.dsk ...]\n"
                      "Plays an MSX in the kroui window: openMSX with the free C-BIOS.\n"
                      "  CARTRIDGE.rom    a cartridge for slot A\n"
                      "  DISK.dsk         disk images for the drive lists (machines with drives)\n"
                      "  --machine NAME   openMSX's machine (C-BIOS_MSX2+_JP)\n"
                      "  --seconds N      quit after N seconds\n"
                      "  --time-log       print the machine's time four times a second\n"
                      "  --help           show this text\n"
                      "Needs openMSX (Debian: openmsx, cbios) and X or XWayland. Quick saves are "
                      "openMSX's states kroui_GAME_N. SIGINT and SIGTERM quit.\n");
}

bool parse(int argc, char** argv, msx::Options& options) {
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
        } else if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
            options.machine = argv[++i];
            if (options.machine.empty())
                return false;
        } else if (std::strcmp(argv[i], "--time-log") == 0) {
            options.time_log = true;
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            return false;
        }
    }
    options.media.assign(argv + i, argv + argc);
    return true;
}


} // namespace

int main(int argc, char** argv) {
    msx::Options options;
    if (!parse(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // The picture is an X window: on a Wayland desktop without XWayland there is none.
    const char* x = std::getenv("DISPLAY");
    if (x == nullptr || *x == '\0') {
        std::fprintf(stderr, "kroui-msx: kroui-msx needs X or XWayland (DISPLAY is not set)\n");
        return 1;
    }
    kroui_use_utf8_strings();
    msx::MsxHost host(std::move(options));
    return host.run();
}
