// SPDX-License-Identifier: MIT
#include "platform/module_pin.h"

#include <dlfcn.h>

namespace kroui::platform {

void PinThisModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&PinThisModule), &info) == 0 ||
        info.dli_fname == nullptr)
        return;
    // A second reference that is never released, marked never to be unloaded.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace kroui::platform
