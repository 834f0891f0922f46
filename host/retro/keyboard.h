// SPDX-License-Identifier: MIT
// keyboard.h - the host reads the keyboard itself: the library forwards no keys.
#pragma once

#include <array>
#include <cstdint>

typedef struct _XDisplay Display;

namespace retro {

// The X key code of a Windows virtual-key code on this server's keymap, 0 when it has none.
// Keys whose legends differ between layouts are taken by position on the Japanese 106 keyboard.
unsigned x_keycode(Display* display, uint32_t virtual_key);

class Keyboard {
public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Reads every key once per frame, but only while `main_window` (or a child) has the focus;
    // otherwise every key reads up.
    void poll(unsigned long main_window);
    bool down(uint32_t virtual_key) const;
    bool available() const { return display_ != nullptr; }

private:
    bool has_focus(unsigned long main_window) const;

    Display* display_ = nullptr;
    std::array<char, 32> keys_{};
    std::array<uint8_t, 256> codes_{}; // virtual-key code -> X key code
};

} // namespace retro
