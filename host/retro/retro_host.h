// SPDX-License-Identifier: MIT
// retro_host.h - kroui-retro: a libretro core played inside the kroui main window.
#pragma once

#include "audio.h"
#include "capture_keys.h"
#include "controllers.h"
#include "core.h"
#include "keyboard.h"
#include "kroui_events.h"
#include "mouse.h"
#include "movie.h"
#include "pacing.h"
#include "pads.h"
#include "quick_saves.h"
#include "settings_file.h"
#include "unused_settings.h"
#include "video.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace retro {

struct Options {
    std::string core;                 // path or name; empty: by the game's extension
    std::vector<std::string> content; // files, or one .m3u playlist; none: the player picks
    int seconds = 0;                  // quit after this long (0: when the player quits)
    bool frame_log = false;           // print the frame counter four times a second
};

class RetroHost {
public:
    explicit RetroHost(Options options);
    ~RetroHost();
    // The whole run; the exit status for main.
    int run();
    void request_quit();
    void lamp_off_now(intptr_t drive);
    void save_settings();

private:
    bool pick_core(std::string& error);
    bool load_core(std::string& error);
    bool open_library(std::string& error);
    void push_settings();
    void restore_settings();
    void follow_store();
    void schedule_save();
    void push_disks();
    void push_stamps();
    void resize_picture();
    std::string disk_label(unsigned index) const;
    bool controller_down(int32_t id, int32_t index);
    void follow_game_view();
    void reload_pads();
    void frame();
    void present_if_due(bool late);
    void capture_still();
    void start_movie();
    void stop_movie();
    void check_hotkeys();
    void read_tenkey();
    void feed_tenkey();
    void set_paused(bool paused);
    void set_speed(int speed);
    // A short text for the player in the window's status bar (and in the log).
    void tell(const std::string& text);

    KROLIB_RESULT on_event(KROLIB_UI_EVENT code, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4);
    void on_key(uint32_t virtual_key, uint32_t scan, intptr_t flags, uint32_t sided);
    void on_mouse(intptr_t kind, intptr_t a2, intptr_t a3);
    int16_t mouse_state(unsigned port, unsigned id);
    KROLIB_RESULT answer_command(intptr_t sub, intptr_t value);
    bool quick_save(int slot);
    bool quick_load(int slot);
    void choose_disk(intptr_t drive, intptr_t position);
    void on_setting(intptr_t category, intptr_t item, intptr_t value);

    Options options_;
    KrouiApi ui_{};
    host_common::EventRelay events_{std::bind_front(&RetroHost::on_event, this)};
    bool ui_initialised_ = false;
    std::unique_ptr<Core> core_;
    std::vector<std::string> images_;
    std::string game_name_;
    std::unique_ptr<QuickSaves> saves_;
    std::unique_ptr<SettingsFile> settings_;
    bool save_due_ = false;
    Video video_{picture_way(std::getenv("KROUI_RETRO_VIDEO"))};
    Audio audio_;
    Movie movie_;
    Keyboard keyboard_;
    Mouse mouse_;
    bool core_has_mouse_ = false; // the core read its mouse: the マウス item is shown
    Controllers controllers_;
    std::unique_ptr<FrameClock> clock_;
    PadAssignments pads_{};
    std::array<uint32_t, 10> tenkey_{}; // virtual-key code acting as keypad digit n
    std::array<bool, 10> tenkey_held_{};
    bool pads_enabled_ = true;
    unsigned long main_window_ = 0;
    Rect game_view_;
    bool quit_ = false, player_quit_ = false, paused_ = false, muted_ = false;
    bool view_moved_ = true; // the game view changed since the picture followed it
    int speed_ = 1, frequency_ = 0;
    uint64_t frames_run_ = 0, frames_since_draw_ = 0;
    host_common::CaptureKeys capture_keys_;
    bool capture_key_was_down_ = false, movie_key_was_down_ = false;
    host_common::UnusedSettings unused_{"kroui-retro", "a libretro core"};
    std::string video_error_;
    std::string start_message_; // shown once the window is
    int64_t log_due_ = 0;
};

} // namespace retro
