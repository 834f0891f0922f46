// SPDX-License-Identifier: MIT
#include "key_matrix.h"

namespace msx {

namespace {
struct Place {
    uint32_t virtual_key;
    MatrixKey key;
};

// Rows 0 to 5: the JIS characters; 6 to 8: the shift and function keys, the cursor block; 9 and
// 10: the keypad. Several PC keys may press one MSX key.
constexpr Place places[] = {
    {'0', {0, 0}},   {'1', {0, 1}},  {'2', {0, 2}},  {'3', {0, 3}},  {'4', {0, 4}},  {'5', {0, 5}},
    {'6', {0, 6}},   {'7', {0, 7}},  {'8', {1, 0}},  {'9', {1, 1}},  {0xBD, {1, 2}}, // -
    {0xDE, {1, 3}},                                                                  // ^
    {0xDC, {1, 4}},                                                                  // ¥
    {0xC0, {1, 5}},                                                                  // @
    {0xDB, {1, 6}},                                                                  // [
    {0xBB, {1, 7}},                                                                  // ;
    {0xBA, {2, 0}},                                                                  // :
    {0xDD, {2, 1}},                                                                  // ]
    {0xBC, {2, 2}},                                                                  // ,
    {0xBE, {2, 3}},                                                                  // .
    {0xBF, {2, 4}},                                                                  // /
    {0xE2, {2, 5}}, // ろ, the MSX's _
    {'A', {2, 6}},   {'B', {2, 7}},  {'C', {3, 0}},  {'D', {3, 1}},  {'E', {3, 2}},  {'F', {3, 3}},
    {'G', {3, 4}},   {'H', {3, 5}},  {'I', {3, 6}},  {'J', {3, 7}},  {'K', {4, 0}},  {'L', {4, 1}},
    {'M', {4, 2}},   {'N', {4, 3}},  {'O', {4, 4}},  {'P', {4, 5}},  {'Q', {4, 6}},  {'R', {4, 7}},
    {'S', {5, 0}},   {'T', {5, 1}},  {'U', {5, 2}},  {'V', {5, 3}},  {'W', {5, 4}},  {'X', {5, 5}},
    {'Y', {5, 6}},   {'Z', {5, 7}},  {0x10, {6, 0}}, // SHIFT
    {0x11, {6, 1}},                                  // CTRL
    {0x12, {6, 2}},                                  // GRAPH on Alt
    {0x1D, {6, 2}},                                  // and on 無変換
    {0xF0, {6, 3}},                                  // CAPS on 英数, Caps Lock's place
    {0xF2, {6, 4}},                                  // カナ on カタカナ/ひらがな
    {0x1C, {6, 4}},                                  // and on 変換
    {0x70, {6, 5}},                                  // F1 to F5
    {0x71, {6, 6}},  {0x72, {6, 7}}, {0x73, {7, 0}}, {0x74, {7, 1}}, {0x1B, {7, 2}}, // ESC
    {0x09, {7, 3}},                                                                  // TAB
    {0x13, {7, 4}}, // STOP on Pause
    {0x23, {7, 4}}, // and on End
    {0x08, {7, 5}}, // BS
    {0x75, {7, 6}}, // SELECT on F6
    {0x0D, {7, 7}}, // RETURN
    {0x20, {8, 0}}, // SPACE
    {0x24, {8, 1}}, // HOME (CLS)
    {0x2D, {8, 2}}, // INS
    {0x2E, {8, 3}}, // DEL
    {0x25, {8, 4}}, // the cursor keys: left, up, down, right
    {0x26, {8, 5}},  {0x28, {8, 6}}, {0x27, {8, 7}}, {0x6A, {9, 0}}, // keypad *
    {0x6B, {9, 1}},                                                  // keypad +
    {0x6F, {9, 2}},                                                  // keypad /
    {0x6D, {10, 5}},                                                 // keypad -
    {0x6C, {10, 6}},                                                 // keypad ,
    {0x6E, {10, 7}},                                                 // keypad .
};
} // namespace

MatrixKey keypad_key(int digit) {
    // 0 to 4 close row 9, 5 to 9 open row 10.
    return digit < 5 ? MatrixKey{9, 3 + digit} : MatrixKey{10, digit - 5};
}

std::optional<MatrixKey> matrix_key(uint32_t virtual_key) {
    if (virtual_key >= 0x60 && virtual_key <= 0x69)
        return keypad_key(int(virtual_key - 0x60));
    for (const Place& place : places)
        if (place.virtual_key == virtual_key)
            return place.key;
    return std::nullopt;
}

std::optional<MatrixKey> pad_key(int button) {
    static const MatrixKey keys[] = {{8, 5}, {8, 6}, {8, 4}, {8, 7}, {8, 0}, {6, 2}};
    if (button < 0 || button >= int(std::size(keys)))
        return std::nullopt;
    return keys[button];
}

std::optional<MatrixKey> key_for(uint32_t virtual_key, const std::array<uint32_t, 10>& tenkey,
                                 const std::array<uint32_t, 10>& pad_keys, bool pads_enabled) {
    if (virtual_key == 0)
        return std::nullopt;
    for (int digit = 0; digit < 10; ++digit)
        if (tenkey[size_t(digit)] == virtual_key)
            return keypad_key(digit);
    if (pads_enabled)
        for (int button = 0; button < int(pad_keys.size()); ++button)
            if (pad_keys[size_t(button)] == virtual_key)
                if (const auto key = pad_key(button))
                    return key;
    return matrix_key(virtual_key);
}

std::optional<MatrixKey> HeldKeys::press(uint32_t virtual_key, MatrixKey key) {
    if (by_pc_key_.count(virtual_key) != 0)
        return std::nullopt; // held already (an auto-repeat)
    by_pc_key_[virtual_key] = key;
    if (holders_[key]++ > 0)
        return std::nullopt;
    return key;
}

std::optional<MatrixKey> HeldKeys::release(uint32_t virtual_key) {
    const auto held = by_pc_key_.find(virtual_key);
    if (held == by_pc_key_.end())
        return std::nullopt;
    const MatrixKey key = held->second;
    by_pc_key_.erase(held);
    if (--holders_[key] > 0)
        return std::nullopt;
    holders_.erase(key);
    return key;
}

} // namespace msx
