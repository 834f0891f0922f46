// SPDX-License-Identifier: MIT
// Writes the NES test program to the file named on the command line (for the benchmark).
#include "toggle_program.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.nes\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> rom = toggle_program();
    std::FILE* file = std::fopen(argv[1], "wb");
    const bool written =
        file != nullptr && std::fwrite(rom.data(), 1, rom.size(), file) == rom.size();
    if (file != nullptr && std::fclose(file) != 0)
        return 1;
    return written ? 0 : 1;
}
