// SPDX-License-Identifier: MIT
// keyboard.h - the keys the library hands on, as the RetroPad assignments, the hotkeys and a
// computer core's keyboard read them: a tap shorter than a frame still holds for one frame.
#pragma once

#include <array>
#include <cstdint>

namespace retro {

// The libretro key (RETROK_*) of a Windows virtual-key code on the Japanese 106/109 keyboard,
// RETROK_UNKNOWN (0) for keys libretro has no name for (変換, 無変換, カナ, 英数, 半角/全角).
// `scan` tells the keypad's Enter (0xE01C) from the main one.
unsigned retro_key(uint32_t virtual_key, uint32_t scan);
// The character a key types on that keyboard with Shift up or down, 0 for none.
uint32_t key_character(uint32_t virtual_key, bool shift);

class Keyboard {
public:
    // One key event from the library: `sided` tells left and right modifiers apart, `scan`
    // the keypad's Enter from the main one.
    void key_event(uint32_t virtual_key, uint32_t sided, uint32_t scan, bool released, bool repeat);
    // Held now, or pressed since the frame began: a tap is seen for one frame.
    bool down(uint32_t virtual_key) const;
    // The same for a libretro key.
    bool retro_down(unsigned key) const;
    // RETROKMOD_* bits of the modifiers held now.
    uint16_t modifiers() const;
    // The frame's input has been read: taps that ended are forgotten.
    void end_frame();

private:
    // By sided code: the modifiers' generic codes are read from both sides.
    std::array<bool, 256> held_{}, tapped_{};
    bool keypad_enter_held_ = false, keypad_enter_tapped_ = false;
};

} // namespace retro
