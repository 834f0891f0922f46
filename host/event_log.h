// SPDX-License-Identifier: MIT
/* event_log.h - one readable line for every event the library raises. */
#ifndef KROUI_DEMO_EVENT_LOG_H
#define KROUI_DEMO_EVENT_LOG_H

#include <kroui/kroui.h>

#include <stddef.h>

/* Writes a description of the event that arrived through slot into out (always terminated). */
void describe_event(int slot, KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, void* a4,
                    char* out, size_t size);

/* The name of a user-command sub-code, "?" when it has none. */
const char* command_name(intptr_t sub_code);

#endif
