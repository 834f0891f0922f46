// JoystickSource: the game controllers as the polling sees them. Ids are small integers that
// keep their meaning for the life of the process, because the settings store keeps them.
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

    // Ids run from 0 to DeviceCount() - 1; some may be gone.
    virtual std::uint32_t DeviceCount() = 0;
    virtual std::optional<JoystickCaps> Capabilities(std::uint32_t id) = 0;
    virtual std::optional<JoystickReading> Read(std::uint32_t id) = 0;
};

} // namespace kroui
