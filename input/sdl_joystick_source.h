// SPDX-License-Identifier: MIT
// The game controllers of SDL 2's joystick subsystem as a JoystickSource.
#pragma once

#include "input/joystick_source.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kroui {

// Where an SDL axis rests. A trigger rests at one end of its travel.
enum class AxisRest : std::uint8_t { Centre, Minimum, Maximum };

// An SDL axis value (-32768 to 32767) as a position from 0 to 65535. A trigger is reported
// centred at rest and moving to the side it is pulled towards, as the platform's own joystick
// calls report a pad's triggers, so that it takes an input only when it is pulled.
std::uint32_t AxisPosition(std::int16_t value, AxisRest rest);

// Slots follow SDL's device order; ids follow the rule of kroui_sdl.h, which the host applies
// to find the joystick again. SDL is shared with the host: the source holds the joystick
// subsystem from its first device count to its destruction and changes no event state and no
// hint beyond its own calls.
class SdlJoystickSource : public JoystickSource {
public:
    SdlJoystickSource() = default;
    ~SdlJoystickSource() override;
    SdlJoystickSource(const SdlJoystickSource&) = delete;
    SdlJoystickSource& operator=(const SdlJoystickSource&) = delete;

    // Updates SDL's joysticks and picks up devices plugged in or out since the last call.
    std::uint32_t DeviceCount() override;
    std::int32_t Id(std::uint32_t slot) override;
    std::optional<JoystickCaps> Capabilities(std::uint32_t slot) override;
    std::optional<JoystickReading> Read(std::uint32_t slot) override;

private:
    struct Device {
        std::int32_t instance; // SDL instance id, never reused by SDL
        std::int32_t id;       // controller id
        JoystickCaps caps;
        std::array<AxisRest, JoystickAxes> rest;
    };

    bool Start();
    void Rescan();

    bool m_Started = false;
    std::vector<Device> m_Devices; // index = slot = SDL device index at the last count
};

} // namespace kroui
