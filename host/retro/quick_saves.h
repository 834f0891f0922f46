// SPDX-License-Identifier: MIT
// quick_saves.h - ten save-state slots per game, one file each, checked before a core sees them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace retro {

constexpr int quick_slots = 10;

// Which game and core a state belongs to; a file of another pair is refused.
struct SaveOwner {
    std::string core;  // the core's library name and version
    uint64_t game = 0; // hash of the content
};

struct SaveFile {
    int64_t saved_at = 0; // seconds since 1970 UTC
    std::vector<uint8_t> state;
};

// Why a slot was not written or gives no state: for the log, and in Japanese for the player.
struct Problem {
    std::string why;
    std::string player;
};
// What the player reads for a failed write or read with this errno.
std::string player_reason(int error);

std::vector<uint8_t> encode_save(const SaveOwner& owner, const SaveFile& save);
// The state inside `bytes`, or nothing with the problem when it is damaged or someone else's.
std::optional<SaveFile> decode_save(const std::vector<uint8_t>& bytes, const SaveOwner& owner,
                                    Problem& problem);

uint64_t content_hash(const std::vector<uint8_t>& bytes);
// The folder an XDG variable names, or `under_home` in the home folder when it is unset or
// relative (the XDG base-directory rule: a relative path is ignored).
std::string xdg_folder(const char* variable, const char* under_home);
// "$XDG_DATA_HOME/kroui-retro", or "~/.local/share/kroui-retro" when it is unset or relative.
std::string save_folder();
// A file name part made of the game's name: no separators, no control characters.
std::string safe_name(const std::string& stem);

class QuickSaves {
public:
    QuickSaves(std::string folder, std::string game_name, SaveOwner owner);
    // Creates the folder and takes away what a save cut short left; false with a reason when
    // the folder cannot hold files (the slots already there can still be read).
    bool prepare(Problem& problem);
    std::string path(int slot) const;
    // Written aside, flushed and renamed over the slot, so a failed save never damages it.
    bool write(int slot, const SaveFile& save, Problem& problem);
    // Anything but a regular file (a FIFO, a device, a link to one) is an empty slot, and
    // nothing here waits on one.
    std::optional<SaveFile> read(int slot, Problem& problem) const;
    // The slot's time stamp when it holds a state of this game, else nothing.
    std::optional<int64_t> stamp(int slot) const;
    void erase_all();

private:
    std::string aside(int slot) const { return path(slot) + ".new"; }
    void remove_leftovers() const;

    std::string folder_, name_;
    SaveOwner owner_;
};

} // namespace retro
