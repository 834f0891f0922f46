// SPDX-License-Identifier: MIT
#include "settings/settings.h"

namespace kroui {
namespace {

template <typename T, std::size_t N>
void ApplyInitial(EnvConfig& store, const Setting<T>* const (&settings)[N]) {
    // Goes through the setter alone, so FDEnable, whose getter is null, works too.
    for (const Setting<T>* s : settings)
        (store.*s->set)(s->initial);
}

} // namespace

void ApplyInitialValues(EnvConfig& store) {
    // One call per list, since each holds settings of a single value type.
    ApplyInitial(store, setting::Flags);
    ApplyInitial(store, setting::Numbers);
    ApplyInitial(store, setting::Codes);
}

} // namespace kroui
