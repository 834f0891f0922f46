// SPDX-License-Identifier: MIT
// Switches the calling thread's locale for as long as it lives: the library encodes narrow
// strings for the calling thread's codeset.
#pragma once

#include <clocale>
#include <locale.h>

namespace kroui::test {

class ThreadLocale {
public:
    explicit ThreadLocale(const char* name)
        : m_Locale(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr))) {
        if (ok())
            m_Previous = uselocale(m_Locale);
    }
    ~ThreadLocale() {
        if (ok()) {
            uselocale(m_Previous);
            freelocale(m_Locale);
        }
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool ok() const { return m_Locale != static_cast<locale_t>(nullptr); }

private:
    locale_t m_Locale;
    locale_t m_Previous = LC_GLOBAL_LOCALE;
};

} // namespace kroui::test
