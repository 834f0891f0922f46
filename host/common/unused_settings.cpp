// SPDX-License-Identifier: MIT
#include "unused_settings.h"

#include <cstdio>

namespace host_common {

// Logs each distinct setting that the host stores but cannot apply; noted_ remembers the names
// already printed.
UnusedSettings::UnusedSettings(std::string host, std::string engine)
    : host_(std::move(host)), engine_(std::move(engine)) {}

bool UnusedSettings::note(const std::string& what) {
    // insert's second result is false for a name already in the set.
    if (!noted_.insert(what).second)
        return false;
    std::printf("%s: %s has no counterpart in %s; stored, not used\n", host_.c_str(), what.c_str(),
                engine_.c_str());
    return true;
}

} // namespace host_common
