// SPDX-License-Identifier: MIT
#include "keyboard.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace retro {

namespace {
struct KeyPosition {
    uint8_t virtual_key, keycode;
};
// Japanese 106/109 keys by their X key codes under the evdev rules.
constexpr KeyPosition jp106_positions[] = {
    {0xBD, 20}, {0xDE, 21}, {0xDC, 132}, {0xC0, 34},  {0xDB, 35},  {0xBB, 47},
    {0xBA, 48}, {0xDD, 51}, {0xBC, 59},  {0xBE, 60},  {0xBF, 61},  {0xE2, 97},
    {0xF3, 49}, {0xF0, 66}, {0xF2, 101}, {0x1C, 100}, {0x1D, 102}, {0xA3, 105},
};

struct KeySym {
    uint8_t virtual_key;
    unsigned long keysym;
};
constexpr KeySym named_keys[] = {
    {0x08, XK_BackSpace},   {0x09, XK_Tab},         {0x0D, XK_Return},     {0x10, XK_Shift_L},
    {0x11, XK_Control_L},   {0x12, XK_Alt_L},       {0x13, XK_Pause},      {0x1B, XK_Escape},
    {0x20, XK_space},       {0x21, XK_Prior},       {0x22, XK_Next},       {0x23, XK_End},
    {0x24, XK_Home},        {0x25, XK_Left},        {0x26, XK_Up},         {0x27, XK_Right},
    {0x28, XK_Down},        {0x2D, XK_Insert},      {0x2E, XK_Delete},     {0x6A, XK_KP_Multiply},
    {0x6B, XK_KP_Add},      {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide},
    {0x91, XK_Scroll_Lock}, {0xA0, XK_Shift_L},     {0xA1, XK_Shift_R},    {0xA2, XK_Control_L},
};
} // namespace

unsigned x_keycode(Display* display, uint32_t virtual_key) {
    for (const auto& key : jp106_positions)
        if (key.virtual_key == virtual_key)
            return key.keycode;
    unsigned long keysym = NoSymbol;
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        keysym = XK_a + (virtual_key - 'A');
    else if (virtual_key >= '0' && virtual_key <= '9')
        keysym = XK_0 + (virtual_key - '0');
    else if (virtual_key >= 0x60 && virtual_key <= 0x69)
        keysym = XK_KP_0 + (virtual_key - 0x60);
    else if (virtual_key >= 0x70 && virtual_key <= 0x87)
        keysym = XK_F1 + (virtual_key - 0x70);
    for (const auto& key : named_keys)
        if (key.virtual_key == virtual_key)
            keysym = key.keysym;
    return keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
}

Keyboard::Keyboard() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        return;
    for (unsigned code = 1; code < codes_.size(); ++code)
        codes_[code] = uint8_t(x_keycode(display_, code));
}

Keyboard::~Keyboard() {
    if (display_)
        XCloseDisplay(display_);
}

bool Keyboard::has_focus(unsigned long main_window) const {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // The focus may sit on the main window or on any window inside it.
    for (int depth = 0; focus != None && focus != PointerRoot && depth < 32; ++depth) {
        if (focus == main_window)
            return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

void Keyboard::poll(unsigned long main_window) {
    keys_.fill(0);
    if (display_ != nullptr && main_window != 0 && has_focus(main_window))
        XQueryKeymap(display_, keys_.data());
}

bool Keyboard::down(uint32_t virtual_key) const {
    if (virtual_key == 0 || virtual_key >= codes_.size())
        return false;
    const unsigned code = codes_[virtual_key];
    if (code == 0)
        return false;
    const bool pressed = keys_[code / 8] & (1 << (code % 8));
    // The generic Shift and Ctrl codes stand for either key.
    if (!pressed && (virtual_key == 0x10 || virtual_key == 0x11))
        return down(virtual_key == 0x10 ? 0xA1 : 0xA3);
    return pressed;
}

} // namespace retro
