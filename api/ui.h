// SPDX-License-Identifier: MIT
// The holder of the library's two singletons.
#pragma once

namespace kroui {

class EnvConfig;
class MainForm;

// Only KROUI_Init, KROUI_Term and the main window's quit path write these.
struct UI {
    static EnvConfig* Config;
    static MainForm* Main;
};

// The quit path: from now on UI::Main no longer refers to the window. The window stays on the
// screen and is destroyed by the next KROUI_Term or KROUI_Init, outside its own handlers.
void DetachMainWindow();

} // namespace kroui
