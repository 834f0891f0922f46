// SPDX-License-Identifier: MIT
// main.cpp - kroui-msx [--machine NAME] [--seconds N] [CARTRIDGE.rom | DISK.dsk ...]: an MSX
// in the kroui window.
#include "command_line.h"
#include "msx_host.h"
#include "utf8_strings.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char usage[] =
    "usage: kroui-msx [options] [CARTRIDGE.rom | DISK.dsk ...]\n"
    "Plays an MSX in the kroui window: openMSX with the free C-BIOS.\n"
    "  CARTRIDGE.rom    a cartridge for slot A\n"
    "  DISK.dsk         disk images for the drive lists (machines with drives)\n"
    "  --machine NAME   openMSX's machine (C-BIOS_MSX2+_JP)\n"
    "  --seconds N      quit after N seconds\n"
    "  --time-log       print the machine's time four times a second\n"
    "  --help           show this text\n"
    "Needs openMSX (Debian: openmsx, cbios) and X or XWayland. Quick saves are "
    "openMSX's states kroui_GAME_N. SIGINT and SIGTERM quit.\n";

host_common::Parsed parse(int argc, char** argv, msx::Options& options) {
    const host_common::Option table[] = {
        host_common::seconds_option(options.seconds),
        {"--machine", true,
         [&](const char* name) {
             options.machine = name;
             return !options.machine.empty();
         }},
        {"--time-log", false, [&](const char*) { return options.time_log = true; }},
    };
    return host_common::parse_command_line(argc, argv, table, options.media);
}

} // namespace

int main(int argc, char** argv) {
    msx::Options options;
    if (const auto status = host_common::status_without_running(parse(argc, argv, options), usage))
        return *status;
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
