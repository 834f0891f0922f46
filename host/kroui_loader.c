// SPDX-License-Identifier: MIT
#include "kroui_loader.h"

#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

int kroui_load(KrouiApi* api) {
    static const struct {
        const char* name;
        size_t offset;
    } exports[] = {
        {"KROUI_GetVersion", offsetof(KrouiApi, GetVersion)},
        {"KROUI_Init", offsetof(KrouiApi, Init)},
        {"KROUI_Term", offsetof(KrouiApi, Term)},
        {"KROUI_AttachEventFunc", offsetof(KrouiApi, AttachEventFunc)},
        {"KROUI_DetachEventFunc", offsetof(KrouiApi, DetachEventFunc)},
        {"KROUI_GetConfig", offsetof(KrouiApi, GetConfig)},
        {"KROUI_SetConfig", offsetof(KrouiApi, SetConfig)},
    };
    /* Kept loaded for the life of the process: Qt cannot be unloaded safely. */
    void* library = dlopen("libui.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load libui.so.1: %s\n", dlerror());
        return 0;
    }
    for (size_t i = 0; i < sizeof exports / sizeof exports[0]; ++i) {
        void* symbol = dlsym(library, exports[i].name);
        if (symbol == NULL) {
            fprintf(stderr, "libui.so.1 does not export %s\n", exports[i].name);
            return 0;
        }
        /* POSIX lets a dlsym result hold a function address; copy it into the typed slot. */
        memcpy((char*)api + exports[i].offset, &symbol, sizeof symbol);
    }
    return 1;
}
