// SPDX-License-Identifier: MIT
// main.cpp - kroui-msx [--machine NAME] [--extension NAME]... [--seconds N]
// [CARTRIDGE.rom | DISK.dsk ...]: an MSX in the kroui window.
#include "command_line.h"
#include "msx_host.h"
#include "msx_rules.h"
#include "utf8_strings.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char usage[] =
    "usage: kroui-msx [options] [CARTRIDGE.rom | DISK.dsk ...]\n"
    "Plays an MSX in the kroui window: openMSX with the free C-BIOS.\n"
    "  CARTRIDGE.rom    a cartridge for the first free slot\n"
    "  DISK.dsk         disk images for the drive lists (a machine or an\n"
    "                   extension with disk drives)\n"
    "  --machine NAME   openMSX's machine (C-BIOS_MSX2+_JP)\n"
    "  --extension NAME an openMSX extension, e.g. a disk interface whose ROM\n"
    "                   is in ~/.openMSX/share/systemroms (repeatable)\n"
    "  --seconds N      quit after N seconds\n"
    "  --time-log       print the machine's time four times a second\n"
    "  --report-settings print each openMSX setting the window changes, as\n"
    "                   openMSX reads it back\n"
    "  --help           show this text\n"
    "Needs openMSX (Debian: openmsx, cbios) and X or XWayland. Quick saves are "
    "openMSX's states kroui_GAME_N. SIGINT and SIGTERM quit.\n";

// The handlers write through references to options, so the table must not outlive this call. A
// handler's return value tells whether its argument was accepted: an empty machine name gives
// false, and so does a refused extension name.
host_common::Parsed parse(int argc, char** argv, msx::Options& options) {
    const host_common::Option table[] = {
        host_common::seconds_option(options.seconds),
        {"--machine", true,
         [&](const char* name) {
             options.machine = name;
             return !options.machine.empty();
         }},
        {"--extension", true,
         [&](const char* name) {
             // A name of openMSX's extension folders, never a path to some other file.
             if (!msx::extension_name_ok(name)) {
                 std::fprintf(stderr, "kroui-msx: not an extension name: %s\n", name);
                 return false;
             }
             // Repeated options add up: two --extension arguments leave two names in command-line
             // order, and start_openmsx turns each one into its own -ext pair.
             options.extensions.push_back(name);
             return true;
         }},
        {"--time-log", false, [&](const char*) { return options.time_log = true; }},
        {"--report-settings", false, [&](const char*) { return options.report_settings = true; }},
    };
    return host_common::parse_command_line(argc, argv, table, options.media);
}

} // namespace

int main(int argc, char** argv) {
    msx::Options options;
    // A value here means there is nothing left to run, and it becomes the exit status; an empty
    // optional lets the start go on.
    if (const auto status = host_common::status_without_running(parse(argc, argv, options), usage))
        return *status;
    // Line buffering sends each finished line out at once even when stdout is a pipe or a file,
    // where it would otherwise wait for a full buffer.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // The picture is an X window: on a Wayland desktop without XWayland there is none.
    const char* x = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as missing too.
    if (x == nullptr || *x == '\0') {
        std::fprintf(stderr, "kroui-msx: kroui-msx needs X or XWayland (DISPLAY is not set)\n");
        return 1;
    }
    // Done before the host exists, because run opens the library and then hands it UTF-8 titles
    // and labels.
    kroui_use_utf8_strings();
    // options is given away here and must not be read afterwards.
    msx::MsxHost host(std::move(options));
    return host.run();
}
