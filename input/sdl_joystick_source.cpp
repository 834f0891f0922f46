#include "input/sdl_joystick_source.h"

#include <SDL.h>
#include <algorithm>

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
SDL_Joystick* OpenJoystick(std::int32_t instance) {
    return SDL_JoystickFromInstanceID(instance);
}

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
    if (_Started && SDL_WasInit(SDL_INIT_JOYSTICK))
        return true;
    // Not started yet, or SDL was shut down under us and closed our devices with it.
    for (Device& device : _Devices)
        device.open = false;
    // A host that sets these itself (or through the environment) keeps its choice; SDL must
    // not take SIGINT and SIGTERM from the host.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_DEFAULT);
    const bool hostRunsJoysticks = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
    _Started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // Nobody drains SDL's event queue for us; we read states directly after an update.
    if (_Started && !hostRunsJoysticks)
        SDL_JoystickEventState(SDL_IGNORE);
    return _Started;
}

SdlJoystickSource::~SdlJoystickSource() {
    if (!_Started || !SDL_WasInit(SDL_INIT_JOYSTICK))
        return;
    for (const Device& device : _Devices)
        if (SDL_Joystick* joystick = device.open ? OpenJoystick(device.instance) : nullptr)
            SDL_JoystickClose(joystick);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::uint32_t SdlJoystickSource::DeviceCount() {
    if (!Start())
        return 0;
    SDL_JoystickUpdate();
    Rescan();
    return static_cast<std::uint32_t>(_Devices.size());
}

// A new device gets the next id; an unplugged one keeps its id, which then fails to read.
void SdlJoystickSource::Rescan() {
    for (Device& device : _Devices) {
        if (!device.open)
            continue;
        SDL_Joystick* joystick = OpenJoystick(device.instance);
        if (joystick && SDL_JoystickGetAttached(joystick))
            continue;
        if (joystick)
            SDL_JoystickClose(joystick);
        device.open = false;
    }
    const std::size_t known = _Devices.size();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        if (instance < 0)
            continue;
        const bool seen =
            std::any_of(_Devices.begin(), _Devices.end(),
                        [instance](const Device& d) { return d.instance == instance; });
        if (seen)
            continue;
        if (SDL_Joystick* joystick = SDL_JoystickOpen(index))
            _Devices.push_back({instance, true, CapsOf(joystick), {}});
    }
    if (_Devices.size() == known)
        return;
    // A device's first values arrive with the update after its opening.
    SDL_JoystickUpdate();
    for (std::size_t id = known; id < _Devices.size(); ++id) {
        SDL_Joystick* joystick = OpenJoystick(_Devices[id].instance);
        const int axes = joystick ? std::min(SDL_JoystickNumAxes(joystick), JoystickAxes) : 0;
        for (int axis = 0; axis < axes; ++axis)
            _Devices[id].rest[axis] = RestOf(joystick, axis);
    }
}

std::optional<JoystickCaps> SdlJoystickSource::Capabilities(std::uint32_t id) {
    if (id >= _Devices.size() || !_Devices[id].open)
        return std::nullopt;
    return _Devices[id].caps;
}

std::optional<JoystickReading> SdlJoystickSource::Read(std::uint32_t id) {
    SDL_Joystick* joystick =
        id < _Devices.size() && _Devices[id].open ? OpenJoystick(_Devices[id].instance) : nullptr;
    if (!joystick)
        return std::nullopt;
    JoystickReading reading;
    const int axes = std::min(SDL_JoystickNumAxes(joystick), JoystickAxes);
    for (int axis = 0; axis < axes; ++axis)
        reading.positions[axis] =
            AxisPosition(SDL_JoystickGetAxis(joystick, axis), _Devices[id].rest[axis]);
    if (SDL_JoystickNumHats(joystick) > 0)
        reading.hat = HatAngle(SDL_JoystickGetHat(joystick, 0));
    const int buttons = static_cast<int>(_Devices[id].caps.buttonCount);
    for (int button = 0; button < buttons; ++button) {
        if (SDL_JoystickGetButton(joystick, button)) {
            reading.buttons |= 1u << button;
            ++reading.pressedCount;
        }
    }
    return reading;
}

SdlJoystickSource& SharedJoystickSource() {
    static SdlJoystickSource source;
    return source;
}

} // namespace kroui
