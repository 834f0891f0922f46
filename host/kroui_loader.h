// SPDX-License-Identifier: MIT
/* kroui_loader.h - finds libui the way any host would: by name, at run time. */
#ifndef KROUI_DEMO_LOADER_H
#define KROUI_DEMO_LOADER_H

#include <kroui/kroui.h>

typedef struct KrouiApi {
    uint32_t(KROUI_CALL* GetVersion)(void);
    KROLIB_RESULT(KROUI_CALL* Init)(void);
    KROLIB_RESULT(KROUI_CALL* Term)(void);
    KROLIB_RESULT(KROUI_CALL* AttachEventFunc)(KROLIB_UI_EVENT, KROLIB_UI_EVENT_FUNC);
    KROLIB_RESULT(KROUI_CALL* DetachEventFunc)(KROLIB_UI_EVENT);
    KROLIB_RESULT(KROUI_CALL* GetConfig)(KROLIB_UI_CONFIG, void*, void*, void*);
    KROLIB_RESULT(KROUI_CALL* SetConfig)(KROLIB_UI_CONFIG, void*, void*, void*);
} KrouiApi;

/* Loads "libui.so.1" and fills api; on failure prints why and returns 0. */
int kroui_load(KrouiApi* api);

#endif
