// The game controllers of SDL 2's joystick subsystem as a JoystickSource.
#pragma once

#include "input/joystick_source.h"

#include <memory>
#include <vector>

typedef struct _SDL_Joystick SDL_Joystick;

namespace kroui {

class SdlJoystickSource : public JoystickSource {
public:
    // Starts SDL's joystick subsystem; without it every device count is 0.
    SdlJoystickSource();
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
        SDL_Joystick* joystick; // null once unplugged
        JoystickCaps caps;
    };

    void Rescan();

    bool _Started = false;
    std::vector<Device> _Devices; // index = our id
};

// The process-wide source: ids stay stable across dialog sessions.
SdlJoystickSource& SharedJoystickSource();

} // namespace kroui
