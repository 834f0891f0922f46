// The game controllers of SDL 2's joystick subsystem as a JoystickSource.
#pragma once

#include "input/joystick_source.h"

#include <vector>

namespace kroui {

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
    };

    bool Start();
    void Rescan();

    bool _Started = false;
    std::vector<Device> _Devices; // index = our id
};

// The process-wide source: ids stay stable across dialog sessions.
SdlJoystickSource& SharedJoystickSource();

} // namespace kroui
