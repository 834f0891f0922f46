// SPDX-License-Identifier: MIT
/* The hosts' strings are UTF-8, and the library encodes for the calling thread's locale, so the
 * GUI thread gets a UTF-8 locale of its own; the library's setlocale cannot undo that. Returns 0
 * when no UTF-8 locale exists (Japanese text then reaches the window as "?"). */
#pragma once

#include <langinfo.h>
#include <locale.h>
#include <string.h>

static inline int kroui_use_utf8_strings(void) {
    setlocale(LC_ALL, "");
    if (strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return 1;
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", duplocale(LC_GLOBAL_LOCALE));
    if (utf8 == (locale_t)0)
        return 0;
    uselocale(utf8);
    return 1;
}
