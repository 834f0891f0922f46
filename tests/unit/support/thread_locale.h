// SPDX-License-Identifier: MIT
// Switches the calling thread's locale for as long as it lives: the library encodes narrow
// strings for the calling thread's codeset.
#pragma once

#include <clocale>
#include <locale.h>

namespace kroui::testing {

class ThreadLocale {
public:
    explicit ThreadLocale(const char* name)
        : _Locale(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr))) {
        if (ok())
            _Previous = uselocale(_Locale);
    }
    ~ThreadLocale() {
        if (ok()) {
            uselocale(_Previous);
            freelocale(_Locale);
        }
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool ok() const { return _Locale != static_cast<locale_t>(nullptr); }

private:
    locale_t _Locale;
    locale_t _Previous = LC_GLOBAL_LOCALE;
};

} // namespace kroui::testing
