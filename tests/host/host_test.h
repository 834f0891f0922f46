/*
 * host_test.h - what every C host test shares: libui loaded by name the way a host loads it,
 * checks that count instead of stopping, and the closing "N passed, M failed" line.
 */
#ifndef KROUI_HOST_TEST_H
#define KROUI_HOST_TEST_H

#include "kroui.h"

#include <dlfcn.h>
#include <locale.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The seven exports, found by name. */
typedef struct Kroui {
    uint32_t(KROUI_CALL* GetVersion)(void);
    KROLIB_RESULT(KROUI_CALL* Init)(void);
    KROLIB_RESULT(KROUI_CALL* Term)(void);
    KROLIB_RESULT(KROUI_CALL* AttachEventFunc)(KROLIB_UI_EVENT, KROLIB_UI_EVENT_FUNC);
    KROLIB_RESULT(KROUI_CALL* DetachEventFunc)(KROLIB_UI_EVENT);
    KROLIB_RESULT(KROUI_CALL* GetConfig)(KROLIB_UI_CONFIG, void*, void*, void*);
    KROLIB_RESULT(KROUI_CALL* SetConfig)(KROLIB_UI_CONFIG, void*, void*, void*);
} Kroui;

static Kroui ui;
static int checks_passed;
static int checks_failed;

/* dlopen of "libui.so.1" searches LD_LIBRARY_PATH, which ctest points at the build. */
static inline void load_library(void) {
    static const struct {
        const char* name;
        size_t offset;
    } exports[] = {
        {"KROUI_GetVersion", offsetof(Kroui, GetVersion)},
        {"KROUI_Init", offsetof(Kroui, Init)},
        {"KROUI_Term", offsetof(Kroui, Term)},
        {"KROUI_AttachEventFunc", offsetof(Kroui, AttachEventFunc)},
        {"KROUI_DetachEventFunc", offsetof(Kroui, DetachEventFunc)},
        {"KROUI_GetConfig", offsetof(Kroui, GetConfig)},
        {"KROUI_SetConfig", offsetof(Kroui, SetConfig)},
    };
    void* library = dlopen("libui.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load libui.so.1: %s\n", dlerror());
        exit(2);
    }
    for (size_t i = 0; i < sizeof exports / sizeof exports[0]; ++i) {
        void* symbol = dlsym(library, exports[i].name);
        if (symbol == NULL) {
            fprintf(stderr, "libui.so.1 does not export %s\n", exports[i].name);
            exit(2);
        }
        /* POSIX guarantees that a data pointer from dlsym holds a function's address. */
        memcpy((char*)&ui + exports[i].offset, &symbol, sizeof symbol);
    }
}

/* Narrow strings in these tests are UTF-8; the library encodes for the calling thread's locale. */
static inline int use_thread_locale(const char* name) {
    locale_t locale = newlocale(LC_ALL_MASK, name, (locale_t)0);
    if (locale == (locale_t)0)
        return 0;
    uselocale(locale);
    return 1;
}

static inline void check(int ok, const char* format, ...) __attribute__((format(printf, 2, 3)));
static inline void check(int ok, const char* format, ...) {
    if (ok) {
        ++checks_passed;
        return;
    }
    ++checks_failed;
    va_list args;
    va_start(args, format);
    fputs("FAIL: ", stdout);
    vprintf(format, args);
    fputc('\n', stdout);
    va_end(args);
}

static inline void check_int(long long actual, long long expected, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
static inline void check_int(long long actual, long long expected, const char* format, ...) {
    if (actual == expected) {
        ++checks_passed;
        return;
    }
    ++checks_failed;
    va_list args;
    va_start(args, format);
    fputs("FAIL: ", stdout);
    vprintf(format, args);
    printf(": got %lld, expected %lld\n", actual, expected);
    va_end(args);
}

/* Arguments travel as pointer-sized values. */
#define ARG(value) ((void*)(intptr_t)(value))

static inline int finish(void) {
    printf("%d passed, %d failed\n", checks_passed, checks_failed);
    return checks_failed == 0 ? 0 : 1;
}

#endif
