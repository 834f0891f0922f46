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

class SdlJoystickSource : public JoystickSource {
public:
    // SDL's joystick subsystem starts at the first device count, so a source that is never
    // polled costs nothing.
    SdlJoystickSource() = default;
    ~SdlJoystickSource() override;
    SdlJoystickSource(const SdlJoystickSource&) = delete;
    SdlJoystickSource& operator=(const SdlJoystickSource&) = delete;

    // Updates SDL's joysticks and picks up devices plugged in or out since the last call.
    std::uint32_t DeviceCount() override;
    std::optional<JoystickCaps> Capabilities(std::uint32_t id) override;
    std::optional<JoystickReading> Read(std::uint32_t id) override;

private:
    struct Device {
        std::int32_t instance; // SDL instance id, never reused by SDL
        bool open;             // false once unplugged
        JoystickCaps caps;
        std::array<AxisRest, JoystickAxes> rest;
    };

    bool Start();
    void Rescan();

    bool _Started = false;
    std::vector<Device> _Devices; // index = our id
};

// The process-wide source: ids stay stable across dialog sessions.
SdlJoystickSource& SharedJoystickSource();

} // namespace kroui
