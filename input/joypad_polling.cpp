// SPDX-License-Identifier: MIT
#include "input/joypad_polling.h"

namespace kroui {

namespace {

// X and Y have no capability flag; their 0 means the axis is tested without asking.
constexpr std::uint32_t AxisFlags[JoystickAxes] = {
    0, 0, JoystickCaps::HasZ, JoystickCaps::HasR, JoystickCaps::HasU, JoystickCaps::HasV,
};

constexpr std::int32_t HatUp = 12;
constexpr std::int32_t HatRight = 13;
constexpr std::int32_t HatDown = 14;
constexpr std::int32_t HatLeft = 15;
constexpr std::int32_t FirstButtonInput = 16;
constexpr std::uint32_t MaskBits = 32;
constexpr std::uint32_t ControllerInput = 1;

// Only the outer quarter of the range on each side counts; the middle half is neutral.
std::optional<std::int32_t> AxisSide(const AxisRange& range, std::uint32_t pos, int axis) {
    // An absent axis has an empty range, where a position above it would otherwise count as the
    // high side.
    if (range.max == range.min)
        return std::nullopt;
    // For 0..65535 the quarter is 16383: below 16383 is the low side, above 49152 the high side,
    // and 32768 is neutral. On axis 1 the sides give 2 and 3.
    const std::uint32_t quarter = (range.max - range.min) / 4;
    if (pos < range.min + quarter)
        return 2 * axis;
    if (pos > range.max - quarter)
        return 2 * axis + 1;
    return std::nullopt;
}

// Up covers below 4500 and above 31500 (the unsigned wrap of pos - 4500 takes the low end).
std::optional<std::int32_t> HatDirection(std::uint32_t pos) {
    if ((pos & 0xFFFF) == JoystickReading::HatCentred)
        return std::nullopt;
    if (pos - 4500 > 27000)
        return HatUp;
    // The bounds are exclusive, so exact diagonals fall to one side: 4500 is right, 13500 down,
    // 22500 and 31500 left.
    if (pos < 13500)
        return HatRight;
    if (pos < 22500)
        return HatDown;
    return HatLeft;
}

std::optional<std::int32_t> LowestButton(const JoystickCaps& caps, const JoystickReading& reading) {
    if (reading.pressedCount == 0)
        return std::nullopt;
    // The mask holds 32 buttons, and a shift by 32 or more would be undefined.
    const std::uint32_t count = std::min(caps.buttonCount, MaskBits);
    for (std::uint32_t b = 0; b < count; ++b)
        if (reading.buttons & (1u << b))
            return FirstButtonInput + static_cast<std::int32_t>(b);
    return std::nullopt;
}

} // namespace

// A deflected axis hides the hat and the buttons: with X held low and button 0 pressed, the result
// is 0, not 16.
std::optional<std::int32_t> FindInput(const JoystickCaps& caps, const JoystickReading& reading) {
    for (int axis = 0; axis < JoystickAxes; ++axis) {
        if (AxisFlags[axis] != 0 && !(caps.flags & AxisFlags[axis]))
            continue;
        if (auto side = AxisSide(caps.axes[axis], reading.positions[axis], axis))
            return side;
    }
    if (caps.flags & JoystickCaps::HasHat)
        if (auto direction = HatDirection(reading.hat))
            return direction;
    return LowestButton(caps, reading);
}

std::optional<FoundInput> PollJoysticks(JoystickSource& source) {
    // The count comes first because SdlJoystickSource refreshes its devices and slots there; the
    // slot calls below refer to that list.
    const std::uint32_t count = source.DeviceCount();
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        const std::optional<JoystickCaps> caps = source.Capabilities(slot);
        if (!caps)
            continue;
        const std::optional<JoystickReading> reading = source.Read(slot);
        if (!reading)
            continue;
        if (auto index = FindInput(*caps, *reading))
            return FoundInput{source.Id(slot), *index};
    }
    return std::nullopt;
}

void CheckJoypad(const JoypadButtons& buttons, JoystickSource& source) {
    JoypadButton* armed = nullptr;
    for (JoypadButton* button : buttons) {
        if (button && button->Pushed()) {
            armed = button;
            break;
        }
    }
    if (!armed)
        return;
    // With no input found the button stays armed for the next tick.
    if (const std::optional<FoundInput> found = PollJoysticks(source)) {
        // FindInput yields 0..47, and JoypadLabel has a label for each of these, so Assign
        // succeeds.
        armed->Assign(ControllerInput, found->id, found->index);
        armed->Pull();
    }
}

} // namespace kroui
