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

} // namespace kroui
