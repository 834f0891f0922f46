// SPDX-License-Identifier: MIT
// game_chooser.h - a game picked without a terminal: kroui-retro started from a desktop menu
// with no game asks for one in a file dialog (after KROUI_Init, on the library's application).
#pragma once

#include <string>
#include <vector>

namespace retro {

// The name filter of the dialog: "ゲーム (*.fds *.nes)" for those extensions.
std::string game_filter(const std::vector<std::string>& extensions);

// The file the player chose, or "" when they cancelled.
std::string choose_game(const std::vector<std::string>& extensions);

// A start that failed, told in a box where no terminal shows the log.
void show_start_error(const std::string& text);

} // namespace retro
