// SPDX-License-Identifier: MIT
/*
 * store_items.h - the store-backed configuration items that read back through an out-int, as
 * one table: where the output goes, the default, a value to write and what must read back.
 * The items' contracts are the lines of kroui.h; the library runs them from one catalogue row
 * each (api/config_catalogue.h), whose argument shapes the interface fuzzer uses too.
 */
#ifndef KROUI_STORE_ITEMS_H
#define KROUI_STORE_ITEMS_H

#include "host_test.h"

typedef struct StoreItem {
    const char* name;
    int category;
    int out_arg; /* 2: get(cat, a1, &out, NULL), set(cat, a1, value, NULL); 3: a2 addresses */
    intptr_t get_a1, get_a2;
    intptr_t set_a1, set_a2;
    int32_t default_value;
    intptr_t written;
    int32_t read_back;
} StoreItem;

#define PAD(pad, button) ((intptr_t)KROLIB_UI_PAD_ADDRESS(pad, button))
/* An item whose value travels in Arg2. */
#define PLAIN(name, cat, item, def, written, back)                                                 \
    { name, cat, 2, item, 0, item, 0, def, written, back }
/* An item addressed by Arg2 (sub-item, pad address, bank) whose value travels in Arg3. */
#define AT(name, cat, item, address, def, written, back)                                           \
    { name, cat, 3, item, address, item, address, def, written, back }
/* Written at one address, read at another. */
#define ACROSS(name, cat, item, set_address, get_address, def, written, back)                      \
    { name, cat, 3, item, get_address, item, set_address, def, written, back }

static const StoreItem store_items[] = {
    PLAIN("quality 0 stored", 4, 0, 3, 0, 0),
    PLAIN("quality 4 ignored", 4, 0, 3, 4, 3),
    PLAIN("quality 7 ignored", 4, 0, 3, 7, 3),
    PLAIN("quality -1 stored", 4, 0, 3, -1, -1),
#if INTPTR_MAX > INT32_MAX
    /* Numbers are the low 32 bits of the argument; truth is any non-zero bit. */
    PLAIN("quality from the low 32 bits", 4, 0, 3, (intptr_t)0x100000001LL, 1),
    PLAIN("background from a high bit", 8, 0, 0, (intptr_t)0x100000000LL, 1),
#endif
    AT("beep source off", 4, 1, 0, 1, 0, 0),
    AT("FM source off", 4, 1, 1, 1, 0, 0),
    AT("MIDI source off", 4, 1, 2, 1, 0, 0),
    AT("MIDI source on by any bits", 4, 1, 2, 1, 0x100, 1),
    PLAIN("floppy seek noise", 4, 2, 0, 5, 1),
    PLAIN("ten-key 0", 5, 0, 0, 0x60, 0x60),
    PLAIN("ten-key 9", 5, 9, 0, 0x69, 0x69),
    PLAIN("ten-key digit 12 reads 0", 5, 12, 0, 0x41, 0),
    PLAIN("ten-key digit -1 reads 0", 5, -1, 0, 0x41, 0),
    PLAIN("gamepads in use", 6, 0, 0, 2, 1),
    AT("assignment type of pad 2 button 10", 6, 1, PAD(1, 9), 0, 1, 1),
    AT("option 1 of pad 1 button 1", 6, 2, PAD(0, 0), 0, 3, 3),
    AT("option 2 of pad 2 button 4", 6, 3, PAD(1, 4), 0, 17, 17),
    AT("assignment of a third pad reads 0", 6, 1, PAD(2, 0), 0, 1, 0),
    AT("assignment of button 10 reads 0", 6, 2, PAD(0, 10), 0, 9, 0),
    ACROSS("first pad leaves the second", 6, 1, PAD(0, 9), PAD(1, 9), 0, 1, 0),
    PLAIN("number of gamepads", 6, 4, 1, -3, -3),
    PLAIN("fire buttons", 6, 5, 2, 6, 6),
    PLAIN("quick save enabled", 7, 0, 0, 1, 1),
    PLAIN("screen-capture hotkey", 7, 2, 0, 0x653, 0x653),
    PLAIN("still-image type without a meaning", 7, 3, 0, 5, 5),
    PLAIN("png level 12 kept at 9", 7, 4, 0, 12, 9),
    PLAIN("png level 8", 7, 4, 0, 8, 8),
    PLAIN("jpeg quality 250 kept at 100", 7, 5, 0, 250, 100),
    PLAIN("movie hotkey", 7, 7, 0, 0x47A, 0x47A),
    PLAIN("movie resize", 7, 10, 0, 3, 1),
    PLAIN("movie width", 7, 11, 0, 640, 640),
    PLAIN("movie height", 7, 12, 0, 400, 400),
    PLAIN("run in background", 8, 0, 0, 1, 1),
    PLAIN("reset disk selection", 8, 1, 0, 1, 1),
    PLAIN("full-screen mode", 9, 1, 0, 3, 3),
    PLAIN("DIP switches offered", 10, 0, 0, 1, 1),
    AT("DIP mask of bank 1", 10, 1, 0, 0, 0x0F, 0x0F),
    ACROSS("DIP mask bank 5 is bank 2", 10, 1, 5, 1, 0, 0xF0, 0xF0),
    ACROSS("DIP states bank 3 is bank 2", 10, 2, 3, 1, 0, 0x81, 0x81),
    ACROSS("DIP states of bank 2 leave bank 1", 10, 2, 1, 0, 0, 0x81, 0),
};

#define STORE_ITEM_COUNT (sizeof store_items / sizeof store_items[0])

/* Reads an item through the real export; 0x7EEEEEEE stays when nothing was written. */
static inline KROLIB_RESULT get_store_item(const StoreItem* item, void* out) {
    if (item->out_arg == 2)
        return ui.GetConfig((KROLIB_UI_CONFIG)item->category, ARG(item->get_a1), out, NULL);
    return ui.GetConfig((KROLIB_UI_CONFIG)item->category, ARG(item->get_a1), ARG(item->get_a2),
                        out);
}

static inline KROLIB_RESULT set_store_item(const StoreItem* item) {
    if (item->out_arg == 2)
        return ui.SetConfig((KROLIB_UI_CONFIG)item->category, ARG(item->set_a1), ARG(item->written),
                            NULL);
    return ui.SetConfig((KROLIB_UI_CONFIG)item->category, ARG(item->set_a1), ARG(item->set_a2),
                        ARG(item->written));
}

#endif
