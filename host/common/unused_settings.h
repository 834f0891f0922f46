// SPDX-License-Identifier: MIT
// unused_settings.h - settings a host keeps in the store with nothing to apply them to.
#pragma once

#include <set>
#include <string>

namespace host_common {

class UnusedSettings {
public:
    // The log says "<host>: <what> has no counterpart in <engine>; stored, not used".
    UnusedSettings(std::string host, std::string engine);

    // Said once a run, however often the player changes it; true the first time.
    bool note(const std::string& what);

private:
    std::string host_, engine_;
    std::set<std::string> noted_;
};

} // namespace host_common
