// SPDX-License-Identifier: MIT
/* The calls whose enumeration arguments may hold any 32-bit number, made from C as a host makes
 * them: in C an enumeration is an int, in C++ an out-of-range one cannot even be formed. */
#include "host_calls.h"

KROLIB_RESULT HostAttach(int32_t slot, KROLIB_UI_EVENT_FUNC func) {
    return KROUI_AttachEventFunc((KROLIB_UI_EVENT)slot, func);
}

KROLIB_RESULT HostDetach(int32_t slot) { return KROUI_DetachEventFunc((KROLIB_UI_EVENT)slot); }

KROLIB_RESULT HostGetConfig(int32_t category, void* arg1, void* arg2, void* arg3) {
    return KROUI_GetConfig((KROLIB_UI_CONFIG)category, arg1, arg2, arg3);
}

KROLIB_RESULT HostSetConfig(int32_t category, void* arg1, void* arg2, void* arg3) {
    return KROUI_SetConfig((KROLIB_UI_CONFIG)category, arg1, arg2, arg3);
}
