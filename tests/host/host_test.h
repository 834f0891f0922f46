// SPDX-License-Identifier: MIT
/*
 * host_test.h - what every C host test shares: libui loaded by name the way a host loads it,
 * checks that count instead of stopping, and the closing "N passed, M failed" line.
 */
#ifndef KROUI_HOST_TEST_H
#define KROUI_HOST_TEST_H

#include <kroui/kroui.h>

#include <dlfcn.h>
#include <locale.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The demo's own loader: the seven exports found by name, as any host finds them. */
#include "../../host/kroui_loader.c"

static KrouiApi ui;
static int checks_passed;
static int checks_failed;

/* dlopen of "libui.so.1" searches LD_LIBRARY_PATH, which ctest points at the build. */
static inline void load_library(void) {
    if (!kroui_load(&ui))
        exit(2);
}

/* Narrow strings in these tests are UTF-8; the library encodes for the calling thread's locale. */
static inline int use_thread_locale(const char* name) {
    static locale_t installed = (locale_t)0;
    locale_t locale = newlocale(LC_ALL_MASK, name, (locale_t)0);
    if (locale == (locale_t)0)
        return 0;
    uselocale(locale);
    if (installed != (locale_t)0)
        freelocale(installed);
    installed = locale;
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
