// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host_common {

// Parses leading options that start with two dashes and hands the remaining arguments over as
// files. Each option's take callback runs as soon as it is met, so earlier ones have already taken
// effect when a later one is wrong. The file list is replaced only on Parsed::run; the other
// results become an exit status through status_without_running.
Parsed parse_command_line(int argc, char** argv, std::span<const Option> options,
                          std::vector<std::string>& files) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return Parsed::help;
        if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        const Option* option = nullptr;
        // Without a break, the last of several options with the same name wins.
        for (const auto& candidate : options)
            if (std::strcmp(argv[i], candidate.name) == 0)
                option = &candidate;
        if (option == nullptr || (option->takes_value && i + 1 >= argc))
            return Parsed::wrong;
        // The value is consumed whatever it looks like, even with leading dashes.
        if (!option->take(option->takes_value ? argv[++i] : nullptr))
            return Parsed::wrong;
    }
    files.assign(argv + i, argv + argc);
    return Parsed::run;
}

std::optional<int> status_without_running(Parsed parsed, const char* usage) {
    switch (parsed) {
    case Parsed::help:
        std::fputs(usage, stdout);
        return 0;
    case Parsed::wrong:
        std::fputs(usage, stderr);
        return 2;
    case Parsed::run:
        break;
    }
    return std::nullopt;
}

std::optional<int> seconds_value(const char* text) {
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    // Empty text parses as 0 and is refused, "12x" leaves a tail, and overflow saturates beyond
    // the upper bound.
    if (*end != '\0' || seconds <= 0 || seconds > 86400)
        return std::nullopt;
    return int(seconds);
}

Option seconds_option(int& seconds) {
    // Captured by reference, so seconds must outlive the Option; a refused value leaves it
    // unchanged.
    return {"--seconds", true, [&seconds](const char* value) {
                const auto given = seconds_value(value);
                if (given)
                    seconds = *given;
                return given.has_value();
            }};
}

} // namespace host_common
