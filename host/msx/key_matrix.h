// SPDX-License-Identifier: MIT
// key_matrix.h - the player's keys on the Japanese MSX keyboard matrix: rows 0 to 10 of eight
// keys each, pressed in openMSX with keymatrixdown / keymatrixup.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace msx {

struct MatrixKey {
    int row = 0;
    int bit = 0;
    int mask() const { return 1 << bit; }
    bool operator==(const MatrixKey&) const = default;
    auto operator<=>(const MatrixKey&) const = default;
};

// The MSX key at a PC key's place (a Windows virtual-key code on the 106/109 layout).
std::optional<MatrixKey> matrix_key(uint32_t virtual_key);
// The MSX keypad's digit key.
MatrixKey keypad_key(int digit);
// The keys that stand for the first gamepad: the cursor keys, SPACE and GRAPH (the triggers),
// which MSX software reads as the keyboard's joystick; the other fire buttons press nothing.
std::optional<MatrixKey> pad_key(int button);

// What a PC key presses: the ten-key's digit it is assigned to (tenkey[n] the key of digit n),
// else the first pad's button it is assigned to while pads are in use (pad_keys[n] the key of
// button n, 0 unassigned), else the MSX key at its own place.
std::optional<MatrixKey> key_for(uint32_t virtual_key, const std::array<uint32_t, 10>& tenkey,
                                 const std::array<uint32_t, 10>& pad_keys, bool pads_enabled);

// What the player holds, by the PC key that pressed it, so that a release always lets go of
// what its press pressed (an assignment may change in between) and an MSX key held by two PC
// keys stays down until both are up.
class HeldKeys {
public:
    // The MSX key to press now, if this press newly holds one.
    std::optional<MatrixKey> press(uint32_t virtual_key, MatrixKey key);
    // The MSX key to let go now, if no other PC key still holds it.
    std::optional<MatrixKey> release(uint32_t virtual_key);

private:
    std::map<uint32_t, MatrixKey> by_pc_key_;
    std::map<MatrixKey, int> holders_;
};

} // namespace msx
