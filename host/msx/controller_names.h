// SPDX-License-Identifier: MIT
// controller_names.h - the joystick a controller id of the gamepad assignments names (the
// library's rule, kroui_sdl.h), told by SDL's name for it: openMSX runs its own SDL in its own
// process and knows its joysticks by that name only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace msx {

struct ControllerName {
    std::string name;
    int ordinal = 0; // joysticks of the same name before it in SDL's device order
};

// SDL's joystick list for as long as it lives, read afresh each time: a controller plugged in
// since the last look is found.
class ControllerNames {
public:
    ControllerNames();
    ~ControllerNames();
    ControllerNames(const ControllerNames&) = delete;
    ControllerNames& operator=(const ControllerNames&) = delete;

    bool available() const { return available_; }
    // The joystick `id` names now; none when it is not attached.
    std::optional<ControllerName> find(int32_t id) const;

private:
    bool available_ = false;
};

} // namespace msx
