// SPDX-License-Identifier: MIT
// JoystickSource: the game controllers as the polling sees them, one slot per attached device.
// Each slot carries the controller id the settings store keeps, which names the controller
// rather than its slot, so it keeps its meaning across re-plugging and runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kroui {

// Axes in the order X, Y, Z, R, U, V.
constexpr int JoystickAxes = 6;

struct AxisRange {
    std::uint32_t min = 0;
    std::uint32_t max = 0; // min == max: the axis is absent
};

struct JoystickCaps {
    // Capability flags: which of the optional inputs exist. X and Y are always tested.
    static constexpr std::uint32_t HasZ = 0x01;
    static constexpr std::uint32_t HasR = 0x02;
    static constexpr std::uint32_t HasU = 0x04;
    static constexpr std::uint32_t HasV = 0x08;
    static constexpr std::uint32_t HasHat = 0x10;

    std::array<AxisRange, JoystickAxes> axes{};
    std::uint32_t flags = 0;
    std::uint32_t buttonCount = 0;
};

struct JoystickReading {
    // Low 16 bits of `hat` equal to this: the hat is centred.
    static constexpr std::uint32_t HatCentred = 0xFFFF;

    std::array<std::uint32_t, JoystickAxes> positions{};
    std::uint32_t hat = HatCentred; // hundredths of a degree clockwise from forward
    std::uint32_t buttons = 0;      // bit b: button b pressed
    std::uint32_t pressedCount = 0;
};

class JoystickSource {
public:
    virtual ~JoystickSource() = default;

    // Slots run from 0 to DeviceCount() - 1 in the order polling tries them; some may fail.
    virtual std::uint32_t DeviceCount() = 0;
    // The controller id of a slot (non-negative), stored as option 1 of an assignment.
    virtual std::int32_t Id(std::uint32_t slot) = 0;
    virtual std::optional<JoystickCaps> Capabilities(std::uint32_t slot) = 0;
    virtual std::optional<JoystickReading> Read(std::uint32_t slot) = 0;
};

} // namespace kroui
