// SPDX-License-Identifier: MIT
// KROUI_GetConfig / KROUI_SetConfig: the category and item tables over the store and the window.
#pragma once

#include <kroui/kroui.h>

namespace kroui {

class EnvConfig;
class MainForm;

KROLIB_RESULT GetConfig(EnvConfig& config, MainForm& main, int category, void* arg1, void* arg2,
                        void* arg3);
KROLIB_RESULT SetConfig(EnvConfig& config, MainForm& main, int category, void* arg1, void* arg2,
                        void* arg3);

} // namespace kroui
