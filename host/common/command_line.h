// SPDX-License-Identifier: MIT
// command_line.h - a host's command line: options first, then the files it plays.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host_common {

// "--name", or "--name VALUE" where it takes a value. `take` gets the value (nullptr for an
// option without one) and says whether the host accepts it.
struct Option {
    const char* name;
    bool takes_value;
    std::function<bool(const char* value)> take;
};

enum class Parsed { run, help, wrong };

// Options are read up to "--" or the first word that does not start with "--"; the words after
// are `files`. "--help" answers at once; an unknown option, a missing value or one the host
// refuses makes the line wrong.
Parsed parse_command_line(int argc, char** argv, std::span<const Option> options,
                          std::vector<std::string>& files);

// main's exit status where the host does not run: after "--help" `usage` on stdout and 0,
// after a wrong line `usage` on stderr and 2.
std::optional<int> status_without_running(Parsed parsed, const char* usage);

// "--seconds N": whole seconds, at least one and at most a day.
std::optional<int> seconds_value(const char* text);
Option seconds_option(int& seconds);

} // namespace host_common
