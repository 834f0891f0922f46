// SPDX-License-Identifier: MIT
// msx_host.h - kroui-msx: openMSX (with the free C-BIOS) played inside the kroui main window.
#pragma once

#include "capture_keys.h"
#include "key_matrix.h"
#include "kroui_events.h"
#include "openmsx.h"
#include "pad_ports.h"
#include "picture_dock.h"
#include "unused_settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace msx {

struct Options {
    std::string machine = "C-BIOS_MSX2+_JP";
    std::vector<std::string> extensions; // openMSX extensions (a disk interface, say)
    std::vector<std::string> media;      // a cartridge and disk images
    int seconds = 0;                     // quit after this long (0: when the player quits)
    bool time_log = false;               // print the emulated time four times a second
    bool report_settings = false;        // print each setting the window changes as openMSX has it
};

class MsxHost {
public:
    explicit MsxHost(Options options);
    ~MsxHost();
    // The whole run; the exit status for main.
    int run();
    void request_quit(const std::string& why, bool failed);

private:
    bool check_media(std::string& error);
    bool open_library(std::string& error);
    bool start_openmsx(std::string& error);
    bool set_up_machine(std::string& error);
    std::string explained(const std::string& why) const;
    void push_settings();
    void push_drives();
    void read_stamps();
    void follow_game_view();
    void on_update(const Message& update);
    void on_led(const std::string& name, bool on);
    void read_assignments();
    void plug_pads_soon();
    void plug_pads();
    static int on_pad_idle(void* self);
    void on_key(uint32_t virtual_key, intptr_t flags);
    bool hotkey(uint32_t virtual_key);
    void send_key(MatrixKey key, bool down);
    std::string capture_folder(intptr_t item, const char* what);
    void capture_still();
    void toggle_movie();
    void log_time();
    void press_machine_key(int row, int mask);
    void apply_sound(int quality);
    void apply_source(intptr_t source, bool on);
    void stop_openmsx();
    bool quick_save(int slot);
    bool quick_load(int slot);
    void erase_saves();
    bool insert_disk(int drive, int image); // an index of disks_; -1 ejects
    void choose_disk(intptr_t drive, intptr_t position);
    void show_drive_lamp(int drive);
    void restore_start_disks();
    bool command(const std::string& tcl);
    Result call_logged(const std::string& tcl);
    bool set(const std::string& setting, const std::string& value);

    KROLIB_RESULT on_event(KROLIB_UI_EVENT code, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4);
    KROLIB_RESULT answer_command(intptr_t sub, intptr_t value);
    void on_setting(intptr_t category, intptr_t item, intptr_t value, intptr_t value2);
    static int on_time_log(void* self);

    Options options_;
    KrouiApi ui_{};
    host_common::EventRelay events_{std::bind_front(&MsxHost::on_event, this)};
    bool ui_initialised_ = false;
    OpenMsx openmsx_;
    PictureDock dock_;
    std::string cartridge_;
    std::vector<std::string> disks_;
    std::string game_name_;
    int drives_ = 0;                         // disk drives of the machine, 0 to 2
    std::array<int, 2> chosen_disk_{-1, -1}; // image in each drive, -1 empty
    int last_drive_ = 0;                     // the drive the one FDD lamp stands for
    bool drive_lamp_on_ = false;
    int scale_ = 2;
    unsigned long main_window_ = 0;
    KROLIB_UI_RECT view_{};
    bool quit_ = false, failed_ = false, player_quit_ = false, recording_ = false;
    std::string quit_reason_;
    std::array<std::string, 2> source_volume_; // PSG with key click, MSX-MUSIC: volumes to restore
    host_common::CaptureKeys capture_keys_;
    std::array<bool, 3> modifiers_{};     // Shift, Ctrl, Alt held
    std::set<uint32_t> hotkeys_held_;     // keys that ran a capture: their release is ours too
    std::array<uint32_t, 10> tenkey_{};   // virtual key acting as keypad digit n
    std::array<uint32_t, 10> pad_keys_{}; // virtual key assigned to the first pad's button n
    bool pads_enabled_ = true;
    PadAssignments pads_{};
    PadPorts pad_ports_;
    unsigned pad_idle_ = 0;
    HeldKeys held_;
    host_common::UnusedSettings unused_{"kroui-msx", "openMSX"};
    unsigned time_log_timer_ = 0;
};

} // namespace msx
