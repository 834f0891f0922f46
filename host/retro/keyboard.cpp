// SPDX-License-Identifier: MIT
#include "keyboard.h"

#include <libretro-common/libretro.h>

namespace retro {

namespace {
// Turns Windows virtual-key codes into libretro keys and typed characters, and keeps which keys
// are down. Key events set held_ and tapped_, and the queries read both, so a press and release
// between two frames still reads as down. The host calls end_frame once the frame has read its
// input, which clears the taps. Queries by libretro key go through a reverse table built from
// retro_key, so both directions share one mapping.
struct KeyName {
    uint8_t virtual_key;
    uint16_t retro;
};
// Every key with a Windows code and a libretro name, by its place on the 106/109 keyboard.
constexpr KeyName named_keys[] = {
    {0x08, RETROK_BACKSPACE},    {0x09, RETROK_TAB},         {0x0C, RETROK_CLEAR},
    {0x0D, RETROK_RETURN},       {0x13, RETROK_PAUSE},       {0x14, RETROK_CAPSLOCK},
    {0x1B, RETROK_ESCAPE},       {0x20, RETROK_SPACE},       {0x21, RETROK_PAGEUP},
    {0x22, RETROK_PAGEDOWN},     {0x23, RETROK_END},         {0x24, RETROK_HOME},
    {0x25, RETROK_LEFT},         {0x26, RETROK_UP},          {0x27, RETROK_RIGHT},
    {0x28, RETROK_DOWN},         {0x2C, RETROK_PRINT},       {0x2D, RETROK_INSERT},
    {0x2E, RETROK_DELETE},       {0x2F, RETROK_HELP},        {0x5B, RETROK_LSUPER},
    {0x5C, RETROK_RSUPER},       {0x5D, RETROK_MENU},        {0x6A, RETROK_KP_MULTIPLY},
    {0x6B, RETROK_KP_PLUS},      {0x6D, RETROK_KP_MINUS},    {0x6E, RETROK_KP_PERIOD},
    {0x6F, RETROK_KP_DIVIDE},    {0x90, RETROK_NUMLOCK},     {0x91, RETROK_SCROLLOCK},
    {0xA0, RETROK_LSHIFT},       {0xA1, RETROK_RSHIFT},      {0xA2, RETROK_LCTRL},
    {0xA3, RETROK_RCTRL},        {0xA4, RETROK_LALT},        {0xA5, RETROK_RALT},
    {0xBA, RETROK_COLON},        {0xBB, RETROK_SEMICOLON},   {0xBC, RETROK_COMMA},
    {0xBD, RETROK_MINUS},        {0xBE, RETROK_PERIOD},      {0xBF, RETROK_SLASH},
    {0xC0, RETROK_AT},           {0xDB, RETROK_LEFTBRACKET}, {0xDC, RETROK_BACKSLASH},
    {0xDD, RETROK_RIGHTBRACKET}, {0xDE, RETROK_CARET},       {0xE2, RETROK_OEM_102},
};

// A 0 in `shifted` means that Shift makes the key type nothing, as on '0'.
struct Typed {
    uint8_t virtual_key;
    char plain, shifted;
};
// The JIS legends of the keys that type a character (letters and the space aside).
constexpr Typed typed_keys[] = {
    {'1', '1', '!'},    {'2', '2', '"'},   {'3', '3', '#'},    {'4', '4', '$'},
    {'5', '5', '%'},    {'6', '6', '&'},   {'7', '7', '\''},   {'8', '8', '('},
    {'9', '9', ')'},    {'0', '0', 0},     {0xBD, '-', '='},   {0xDE, '^', '~'},
    {0xDC, '\\', '|'},  {0xC0, '@', '`'},  {0xDB, '[', '{'},   {0xBB, ';', '+'},
    {0xBA, ':', '*'},   {0xDD, ']', '}'},  {0xBC, ',', '<'},   {0xBE, '.', '>'},
    {0xBF, '/', '?'},   {0xE2, '\\', '_'}, {0x6A, '*', '*'},   {0x6B, '+', '+'},
    {0x6D, '-', '-'},   {0x6E, '.', '.'},  {0x6F, '/', '/'},   {0x0D, '\r', '\r'},
    {0x09, '\t', '\t'}, {0x20, ' ', ' '},  {0x08, '\b', '\b'}, {0x1B, 0x1B, 0x1B},
};

constexpr uint32_t shift = 0x10, control = 0x11, alt = 0x12;
// A generic modifier code stands for its two sides.
constexpr uint32_t left_side(uint32_t key) {
    // down() adds 1 to reach the right side: 0xA0 is left Shift, 0xA1 right Shift. Any other code
    // falls through to Alt, so pass only the three generic codes.
    return key == shift ? 0xA0 : key == control ? 0xA2 : 0xA4;
}
} // namespace

// Letters, digits, keypad digits and function keys are consecutive in both numberings, so an
// offset maps them: 0x62 is 2 past 0x60 and gives RETROK_KP0 + 2. The rest are searched in
// named_keys.
unsigned retro_key(uint32_t virtual_key, uint32_t scan) {
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        return RETROK_a + (virtual_key - 'A');
    if (virtual_key >= '0' && virtual_key <= '9')
        return RETROK_0 + (virtual_key - '0');
    if (virtual_key >= 0x60 && virtual_key <= 0x69)
        return RETROK_KP0 + (virtual_key - 0x60);
    if (virtual_key >= 0x70 && virtual_key <= 0x7E) // F1 to F15: libretro names no more
        return RETROK_F1 + (virtual_key - 0x70);
    // Must come before the table search, which answers RETROK_RETURN for 0x0D whatever the scan
    // code.
    if (virtual_key == 0x0D && scan == 0xE01C)
        return RETROK_KP_ENTER;
    for (const auto& key : named_keys)
        if (key.virtual_key == virtual_key)
            return key.retro;
    return RETROK_UNKNOWN;
}

// Shift changes letters and the keys in typed_keys, but keypad digits ignore it. '2' gives '2'
// plain and '"' shifted.
uint32_t key_character(uint32_t virtual_key, bool shifted) {
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        return (shifted ? 'A' : 'a') + (virtual_key - 'A');
    if (virtual_key >= 0x60 && virtual_key <= 0x69)
        return '0' + (virtual_key - 0x60);
    for (const auto& key : typed_keys)
        if (key.virtual_key == virtual_key)
            return uint32_t(uint8_t(shifted ? key.shifted : key.plain));
    return 0;
}

void Keyboard::key_event(uint32_t virtual_key, uint32_t sided, uint32_t scan, bool released,
                         bool repeat) {
    // State is stored by sided code where there is one: left Shift as 0x10 with sided 0xA0 lands
    // in slot 0xA0. A zero or too large sided code falls back to the generic one.
    const uint32_t key = sided != 0 && sided < held_.size() ? sided : virtual_key;
    // Code 0 means no key, and the bound keeps the index inside the arrays. A repeat adds nothing,
    // since the first press has already set the slot.
    if (key == 0 || key >= held_.size() || repeat)
        return;
    // A release clears only held_. The tap stays until end_frame, or a quick press would vanish
    // before the frame reads it.
    held_[key] = !released;
    if (!released)
        tapped_[key] = true;
    // Both Enter keys share slot 0x0D, so the keypad's needs flags of its own to be told apart.
    if (key == 0x0D && scan == 0xE01C) {
        keypad_enter_held_ = !released;
        keypad_enter_tapped_ |= !released;
    }
}

bool Keyboard::down(uint32_t virtual_key) const {
    // The generic slots are not read. The call recurses once for each side, and either side is
    // enough.
    if (virtual_key == shift || virtual_key == control || virtual_key == alt)
        return down(left_side(virtual_key)) || down(left_side(virtual_key) + 1);
    return virtual_key != 0 && virtual_key < held_.size() &&
           (held_[virtual_key] || tapped_[virtual_key]);
}

bool Keyboard::retro_down(unsigned key) const {
    // Each libretro key's virtual key, looked up once.
    static const std::array<uint8_t, RETROK_LAST> virtual_keys = [] {
        // A 0 entry means no virtual key, which is why the codes start at 1. With scan 0,
        // retro_key never returns RETROK_KP_ENTER, so that key has no entry and is answered from
        // its flags below.
        std::array<uint8_t, RETROK_LAST> table{};
        for (uint32_t code = 1; code < 256; ++code)
            if (const unsigned retro = retro_key(code, 0); retro != RETROK_UNKNOWN)
                table[retro] = uint8_t(code);
        return table;
    }();
    if (key == RETROK_KP_ENTER)
        return keypad_enter_held_ || keypad_enter_tapped_;
    return key < virtual_keys.size() && virtual_keys[key] != 0 && down(virtual_keys[key]);
}

// Goes through down(), so a modifier tapped within the frame counts as well as one still held.
uint16_t Keyboard::modifiers() const {
    uint16_t bits = 0;
    if (down(shift))
        bits |= RETROKMOD_SHIFT;
    if (down(control))
        bits |= RETROKMOD_CTRL;
    if (down(alt))
        bits |= RETROKMOD_ALT;
    return bits;
}

// Call after the frame's reads: earlier, it would drop taps nobody has seen. Keys still held stay
// down.
void Keyboard::end_frame() {
    tapped_.fill(false);
    keypad_enter_tapped_ = false;
}

} // namespace retro
