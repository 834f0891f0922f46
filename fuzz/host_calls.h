// SPDX-License-Identifier: MIT
/* Exported calls with plain 32-bit numbers for their enumeration arguments. */
#ifndef KROUI_FUZZ_HOST_CALLS_H
#define KROUI_FUZZ_HOST_CALLS_H

#include <kroui/kroui.h>

#ifdef __cplusplus
extern "C" {
#endif

KROLIB_RESULT HostAttach(int32_t slot, KROLIB_UI_EVENT_FUNC func);
KROLIB_RESULT HostDetach(int32_t slot);
KROLIB_RESULT HostGetConfig(int32_t category, void* arg1, void* arg2, void* arg3);
KROLIB_RESULT HostSetConfig(int32_t category, void* arg1, void* arg2, void* arg3);

#ifdef __cplusplus
}
#endif

#endif
