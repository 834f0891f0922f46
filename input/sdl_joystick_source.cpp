// SPDX-License-Identifier: MIT
#include "input/sdl_joystick_source.h"

#include <kroui/kroui_sdl.h>

#include <SDL.h>
#include <algorithm>
#include <optional>
#include <string>

namespace kroui {

namespace {

constexpr std::uint32_t AxisSpan = 65535;
constexpr std::int32_t AxisOffset = 32768;
constexpr int MaskBits = 32;
constexpr std::uint32_t OptionalAxisFlags[JoystickAxes] = {
    0, 0, JoystickCaps::HasZ, JoystickCaps::HasR, JoystickCaps::HasU, JoystickCaps::HasV,
};

JoystickCaps CapsOf(SDL_Joystick* joystick) {
    JoystickCaps caps;
    const int axes = std::min(SDL_JoystickNumAxes(joystick), JoystickAxes);
    for (int axis = 0; axis < axes; ++axis) {
        caps.axes[axis] = {0, AxisSpan};
        caps.flags |= OptionalAxisFlags[axis];
    }
    if (SDL_JoystickNumHats(joystick) > 0)
        caps.flags |= JoystickCaps::HasHat;
    caps.buttonCount =
        static_cast<std::uint32_t>(std::clamp(SDL_JoystickNumButtons(joystick), 0, MaskBits));
    return caps;
}

// SDL has seen the axis's first value when the device was opened.
AxisRest RestOf(SDL_Joystick* joystick, int axis) {
    Sint16 initial = 0;
    if (!SDL_JoystickGetAxisInitialState(joystick, axis, &initial))
        return AxisRest::Centre;
    if (initial == SDL_JOYSTICK_AXIS_MIN)
        return AxisRest::Minimum;
    if (initial == SDL_JOYSTICK_AXIS_MAX)
        return AxisRest::Maximum;
    return AxisRest::Centre;
}

// SDL's hat bits to an angle in hundredths of a degree; opposite bits read as centred.
std::uint32_t HatAngle(Uint8 bits) {
    switch (bits) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JoystickReading::HatCentred;
    }
}

// Joysticks are looked up by instance id at each use rather than kept as pointers: a host
// that shuts SDL down under us then leaves nothing dangling.
SDL_Joystick* OpenedJoystick(std::int32_t instance) {
    return SDL_JoystickFromInstanceID(instance);
}

// Sets an SDL hint for one scope unless the host or the environment chose it, then puts back
// what was there: hints are process-wide and the host's own.
class ScopedHint {
public:
    ScopedHint(const char* name, const char* value) : m_Name(name) {
        if (const char* before = SDL_GetHint(name))
            m_Before = before;
        m_Changed = SDL_SetHintWithPriority(name, value, SDL_HINT_DEFAULT);
    }
    ~ScopedHint() {
        if (!m_Changed)
            return;
        if (m_Before)
            SDL_SetHintWithPriority(m_Name, m_Before->c_str(), SDL_HINT_DEFAULT);
        else
            SDL_ResetHint(m_Name);
    }
    ScopedHint(const ScopedHint&) = delete;
    ScopedHint& operator=(const ScopedHint&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Before;
    bool m_Changed = false;
};

} // namespace

std::uint32_t AxisPosition(std::int16_t value, AxisRest rest) {
    switch (rest) {
    case AxisRest::Minimum:
        return static_cast<std::uint32_t>(AxisOffset + (value + AxisOffset) / 2);
    case AxisRest::Maximum:
        return static_cast<std::uint32_t>(AxisOffset - (SDL_JOYSTICK_AXIS_MAX - value + 1) / 2);
    case AxisRest::Centre:
        break;
    }
    return static_cast<std::uint32_t>(value + AxisOffset);
}

bool SdlJoystickSource::Start() {
    if (m_Started && SDL_WasInit(SDL_INIT_JOYSTICK))
        return true;
    // Not started yet, or SDL was shut down under us and closed our devices with it.
    m_Devices.clear();
    // Starting joysticks starts SDL's events, which would take SIGINT and SIGTERM from a host
    // that never asked SDL for them.
    const ScopedHint noSignals(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_Started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return m_Started;
}

SdlJoystickSource::~SdlJoystickSource() {
    if (!m_Started || !SDL_WasInit(SDL_INIT_JOYSTICK))
        return;
    for (const Device& device : m_Devices)
        if (SDL_Joystick* joystick = OpenedJoystick(device.instance))
            SDL_JoystickClose(joystick);
    // Only our own reference: SDL keeps running for a host that started it too.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::uint32_t SdlJoystickSource::DeviceCount() {
    if (!Start())
        return 0;
    // The settings dialog has the focus, not the host's SDL window if it has one.
    const ScopedHint background(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_JoystickUpdate();
    Rescan();
    return static_cast<std::uint32_t>(m_Devices.size());
}

// Slots follow the device order anew at each count; a device keeps what was learnt when it was
// opened, and devices gone since the last count are closed.
void SdlJoystickSource::Rescan() {
    std::vector<Device> attached;
    std::vector<bool> kept(m_Devices.size(), false);
    std::vector<std::size_t> opened; // slots of the devices opened now
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        const std::int32_t id = KROUI_SdlJoystickId(index);
        if (instance < 0 || id < 0)
            continue;
        const auto known =
            std::find_if(m_Devices.begin(), m_Devices.end(),
                         [instance](const Device& d) { return d.instance == instance; });
        if (known != m_Devices.end()) {
            kept[static_cast<std::size_t>(known - m_Devices.begin())] = true;
            attached.push_back(*known);
            attached.back().id = id;
        } else if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
            opened.push_back(attached.size());
            attached.push_back({instance, id, CapsOf(joystick), {}});
        }
    }
    for (std::size_t i = 0; i < m_Devices.size(); ++i)
        if (!kept[i])
            if (SDL_Joystick* joystick = OpenedJoystick(m_Devices[i].instance))
                SDL_JoystickClose(joystick);
    m_Devices = std::move(attached);
    if (opened.empty())
        return;
    // A device's first values arrive with the update after its opening.
    SDL_JoystickUpdate();
    for (const std::size_t slot : opened) {
        Device& device = m_Devices[slot];
        SDL_Joystick* joystick = OpenedJoystick(device.instance);
        const int axes = joystick ? std::min(SDL_JoystickNumAxes(joystick), JoystickAxes) : 0;
        for (int axis = 0; axis < axes; ++axis)
            device.rest[axis] = RestOf(joystick, axis);
    }
}

std::int32_t SdlJoystickSource::Id(std::uint32_t slot) {
    return slot < m_Devices.size() ? m_Devices[slot].id : -1;
}

std::optional<JoystickCaps> SdlJoystickSource::Capabilities(std::uint32_t slot) {
    if (slot >= m_Devices.size())
        return std::nullopt;
    return m_Devices[slot].caps;
}

std::optional<JoystickReading> SdlJoystickSource::Read(std::uint32_t slot) {
    if (slot >= m_Devices.size())
        return std::nullopt;
    const Device& device = m_Devices[slot];
    SDL_Joystick* joystick = OpenedJoystick(device.instance);
    if (!joystick || !SDL_JoystickGetAttached(joystick))
        return std::nullopt;
    JoystickReading reading;
    const int axes = std::min(SDL_JoystickNumAxes(joystick), JoystickAxes);
    for (int axis = 0; axis < axes; ++axis)
        reading.positions[axis] =
            AxisPosition(SDL_JoystickGetAxis(joystick, axis), device.rest[axis]);
    if (SDL_JoystickNumHats(joystick) > 0)
        reading.hat = HatAngle(SDL_JoystickGetHat(joystick, 0));
    const int buttons = static_cast<int>(device.caps.buttonCount);
    for (int button = 0; button < buttons; ++button) {
        if (SDL_JoystickGetButton(joystick, button)) {
            reading.buttons |= 1u << button;
            ++reading.pressedCount;
        }
    }
    return reading;
}

} // namespace kroui
