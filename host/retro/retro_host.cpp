// SPDX-License-Identifier: MIT
#include "retro_host.h"

#include "capture.h"
#include "capture_settings.h"
#include "content.h"
#include "core_info.h"
#include "game_chooser.h"
#include "quit_sources.h"
#include "settings_file.h"
#include "store_items.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <iterator>

#ifndef KROUI_RETRO_CORE_FOLDER
// Runs a libretro core inside a KROUI window on the GLib main loop. run() lets the player pick a
// game if none was given, loads the core, opens the library, pushes the defaults and the player's
// settings, then iterates until quit_ is set. Each tick of the frame clock updates the input, runs
// the core once unless paused, and draws when due; during that run the core's hooks take picture
// and sound and read the input back. Library events come in through on_event and change the state
// later frames use. ui_initialised_ tells whether the library may still be called.
#define KROUI_RETRO_CORE_FOLDER "/usr/lib/x86_64-linux-gnu/libretro"
#endif

namespace retro {

namespace {
RetroHost* host = nullptr; // for the GLib timers below, which may outlive the host

using host_common::arg;

constexpr int lamp_ms = 400;

// The drive number travels inside the pointer itself, so nothing has to be freed. Returning
// G_SOURCE_REMOVE makes this a one-shot timer.
gboolean lamp_off(gpointer drive) {
    if (host != nullptr)
        host->lamp_off_now(intptr_t(drive));
    return G_SOURCE_REMOVE;
}

gboolean save_settings_now(gpointer) {
    if (host != nullptr)
        host->save_settings();
    return G_SOURCE_REMOVE;
}
} // namespace

// The GLib callbacks above find the host through this one pointer, so only one RetroHost can be
// alive at a time.
RetroHost::RetroHost(Options options) : options_(std::move(options)) {
    host = this;
}

RetroHost::~RetroHost() {
    // The clock goes first so that no tick can reach the core or the library while they are taken
    // down. The library ends before the core because its events are answered with the core.
    clock_.reset();
    if (ui_initialised_)
        ui_.Term();
    core_.reset();
    host = nullptr;
}

void RetroHost::request_quit() {
    // Enough on its own at depth 1: the loop in run() sees the flag after the current dispatch and
    // does the ending there.
    quit_ = true;
    // Dispatched from a nested loop of the library (the settings dialog, a question), which
    // would go on running: KROUI_Term there closes it once its handlers have returned. The
    // picture lives in the main window, so it goes first.
    if (g_main_depth() > 1 && ui_initialised_) {
        // Saving reads the settings out of the library, so it has to come before Term().
        save_settings();
        video_.close();
        ui_.Term();
        // run() and the destructor look at this flag and will not call Term() a second time.
        ui_initialised_ = false;
    }
}

void RetroHost::lamp_off_now(intptr_t drive) {
    // The timer may fire after a quit has begun, when the library may already have been ended.
    if (!quit_)
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LAMP), arg(drive),
                      arg(KROLIB_UI_DRIVE_INACTIVE));
}

/* ---- start ------------------------------------------------------------------------------- */

// A game given without a core: the installed cores that list its extension; the first by name
// plays it, and the log and the window say which others would.
bool RetroHost::pick_core(std::string& error) {
    // A playlist is judged by what it lists: if its first entry is "disc1.cue", cores for "cue"
    // are looked up. If the list cannot be read, the extension stays "m3u".
    std::string extension = file_extension(options_.content[0]);
    std::vector<std::string> listed;
    if (extension == "m3u" && read_playlist(options_.content[0], listed, error))
        extension = file_extension(listed[0]);
    // A failed playlist read is not final here, and load_core takes a text left in `error` after
    // creating the core for a failure.
    error.clear();
    const auto fitting = cores_for(extension, core_info_folder, KROUI_RETRO_CORE_FOLDER);
    if (fitting.empty()) {
        error = "no installed core plays ." + extension + " files (see " +
                std::string(core_info_folder) + "; --core CORE chooses one)";
        return false;
    }
    // load_core goes on with this path just as if the player had named the core.
    options_.core = fitting[0].path;
    if (fitting.size() == 1) {
        std::printf("kroui-retro: %s plays .%s files\n", fitting[0].name.c_str(),
                    extension.c_str());
        return true;
    }
    std::string names;
    for (const auto& core : fitting)
        names += (names.empty() ? "" : ", ") + core.name;
    std::printf("kroui-retro: cores for .%s files: %s; %s plays it (--core chooses)\n",
                extension.c_str(), names.c_str(), fitting[0].name.c_str());
    // Everything after the first separator is the list of the others: "A, B, C" leaves "B, C". The
    // text waits in start_message_ until run() has a window to show it in.
    start_message_ = fitting[0].display +
                     " で遊びます (ほかに使えるコア: " + names.substr(names.find(", ") + 2) + ")";
    return true;
}

bool RetroHost::load_core(std::string& error) {
    if (options_.core.empty() && !pick_core(error))
        return false;
    const std::string path = find_core(options_.core, KROUI_RETRO_CORE_FOLDER, error);
    if (path.empty())
        return false;
    core_ = std::make_unique<Core>(path, error);
    // The constructor has no return value, so `error` is the sign that the core did not load.
    if (!error.empty())
        return false;

    // A playlist is unfolded into its images only when the core cannot read one itself; otherwise
    // the list is handed over as the single content file.
    images_.clear();
    if (options_.content.size() == 1 && file_extension(options_.content[0]) == "m3u" &&
        !core_->accepts_extension("m3u")) {
        if (!read_playlist(options_.content[0], images_, error))
            return false;
    } else {
        images_ = options_.content;
    }
    // Each image is checked before the core starts the game, so a missing second disk is reported
    // now and not when the player changes disks.
    for (const auto& image : images_) {
        std::error_code code;
        if (!std::filesystem::is_regular_file(image, code)) {
            error = "no content file " + image;
            return false;
        }
    }
    // Named after the file that was given, so a game started from a playlist carries the
    // playlist's name and not that of its first image.
    game_name_ = file_stem(options_.content[0]);

    const std::string folder = save_folder();
    core_->set_directories(folder + "/system", folder + "/saves");
    // The hooks are set before load_game because a core may already send messages or ask for
    // things while it loads. They capture this host, which therefore has to outlive the core's
    // last call.
    core_->set_hooks(CoreHooks{
        [this](const Frame& frame) {
            video_.submit(frame);
            // The movie takes the picture from video_ and not from the hook's frame, so a repeated
            // frame still gives the movie a full picture.
            if (movie_.recording()) // a dupe is the kept frame again
                movie_.add_frame(video_.last_frame());
        },
        [this](const int16_t* data, size_t frames) {
            // Muting stops only the speakers; a movie under way still gets the sound.
            if (!muted_)
                audio_.push(data, frames);
            movie_.add_sound(data, frames);
        },
        [this](unsigned port, unsigned id) {
            // While the gamepads are switched off in the settings, the built-in keyboard
            // assignments are used in place of the player's.
            return pad_button_down(
                pads_enabled_ ? pads_ : keyboard_defaults(), port, id,
                InputReaders{
                    [this](uint32_t key) { return keyboard_.down(key); },
                    [this](int32_t id, int32_t index) { return controller_down(id, index); }});
        },
        [this](unsigned key) {
            // A keypad digit counts as held either through its own key or through the key assigned
            // to it in the virtual ten-key, which feed_tenkey keeps up to date.
            return keyboard_.retro_down(key) ||
                   (key >= RETROK_KP0 && key <= RETROK_KP9 && tenkey_held_[key - RETROK_KP0]);
        },
        [this](unsigned port, unsigned id) { return mouse_state(port, id); },
        [this](const retro_game_geometry&) { resize_picture(); },
        [this](const retro_system_av_info&) {
            // New timing may come with new geometry. Setting the same speed again works out the
            // frame period from the new frame rate.
            resize_picture();
            set_speed(speed_);
        },
        [this] { quit_ = true; },
        [this](const std::string& text) { tell(text); },
    });
    if (!core_->load_game(images_[0], error))
        return false;
    // Further images go into the core's tray where it has one.
    if (images_.size() > 1) {
        // Both calls are needed: one makes an empty place in the tray, the other puts the image
        // into it.
        const auto& disks = core_->disks();
        if (!disks || !disks->calls.add_image_index || !disks->calls.replace_image_index) {
            std::printf("kroui-retro: the core has no disk tray; only %s is used\n",
                        images_[0].c_str());
        } else {
            for (size_t i = 1; i < images_.size(); ++i) {
                // The count before adding is the index of the new place: with one image loaded it
                // is 1, and add_image_index then creates index 1.
                const unsigned index = disks->calls.get_num_images();
                const retro_game_info image{images_[i].c_str(), nullptr, 0, nullptr};
                if (!disks->calls.add_image_index() ||
                    !disks->calls.replace_image_index(index, &image))
                    std::printf("kroui-retro: the core refused the disk %s\n", images_[i].c_str());
            }
        }
    }

    // A state belongs to the first image's bytes: a renamed game keeps its saves apart.
    std::ifstream first(images_[0], std::ios::binary);
    // The whole file is read as the game's identity, so a changed image counts as another game and
    // has its own slots.
    const std::vector<uint8_t> identity{std::istreambuf_iterator<char>(first),
                                        std::istreambuf_iterator<char>()};
    const auto& info = core_->info();
    // The owner keeps the core's strings as they are: saves made so far stay this game's.
    saves_ = std::make_unique<QuickSaves>(
        folder, game_name_,
        SaveOwner{std::string(info.library_name) + " " + info.library_version,
                  content_hash(identity)});
    // Without a writable folder the game is still played; quick saves say why they fail.
    Problem problem;
    // The text is kept for run(), which shows it once the window is up.
    if (!saves_->prepare(problem)) {
        std::printf("kroui-retro: %s; quick saves will fail\n", problem.why.c_str());
        start_message_ = "クイックセーブできません: " + problem.player;
    }
    return true;
}

bool RetroHost::open_library(std::string& error) {
    if (!host_common::open_kroui(ui_, events_,
                                 {KROLIB_UI_EVENT_COMMAND, KROLIB_UI_EVENT_DISK,
                                  KROLIB_UI_EVENT_GEOMETRY, KROLIB_UI_EVENT_CONFIG,
                                  KROLIB_UI_EVENT_KEY, KROLIB_UI_EVENT_MOUSE},
                                 error))
        return false;
    // Set only after the library has opened, so Term() is not called for one that never started.
    ui_initialised_ = true;
    // The window hands on the keys it takes, and the mouse a capture holds.
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_KEYBOARD), arg(1), nullptr);
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_MOUSE), arg(1), nullptr);
    return true;
}

void RetroHost::resize_picture() {
    // The core may report its geometry while the game loads, before the library is open. Nothing
    // is lost, since push_settings calls this again.
    if (!ui_initialised_ || quit_)
        return;
    const PictureSize size = picture_size(core_->av().geometry);
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), arg(size.width),
                  arg(size.height));
}

// Fills the library's store before the window shows. The host's defaults go in first,
// restore_settings then lays the player's values over them, and follow_store copies the result
// into the host's own fields. In another order the defaults would overwrite what the player chose.
void RetroHost::push_settings() {
    static const host_common::Setting settings[] = {
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, KROLIB_UI_SOUND_QUALITY_HIGH, 0},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP_UNAVAILABLE,
         0},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM, 1},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, 0, 0},
        {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, 1, 0},
        {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_NUM, pad_count, 0},
        {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_BUTTONS, fire_buttons, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, 1, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, host_common::default_still_key,
         0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE, KROLIB_UI_GRP_PNG, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG, 6, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG, 90, 0},
        {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, 0, 0},
        {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, 0, 0},
        {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ENABLE, 1, 0},
        {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK, 0, 0xFF},
        {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK, 1, 0xFF},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_AUTO, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_MOUSE, 0, 0},
    };
    host_common::set_all(ui_, settings);
    // The first pad starts on the keyboard, the second on the library's controller defaults.
    const PadAssignments& keys = keyboard_defaults();
    // Button by button, because the store holds each assignment as an item of its own.
    for (unsigned button = 0; button < logical_buttons; ++button)
        host_common::set_pad_input(ui_, 0, button, keys[0][button]);
    const std::string stills =
        host_common::default_capture_folder(host_common::UserFolder::pictures, "kroui-retro");
    ui_.SetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_SCREENCAPTURE_PATH),
                  (void*)stills.c_str(), nullptr);
    // Movies: Ctrl+F11 into the videos folder, at the picture's own size.
    ui_.SetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_KEY),
                  arg(host_common::default_movie_key), nullptr);
    const std::string movies =
        host_common::default_capture_folder(host_common::UserFolder::videos, "kroui-retro");
    ui_.SetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_PATH),
                  (void*)movies.c_str(), nullptr);

    const auto& info = core_->info();
    const std::string title = game_name_ + " — " + core_text(info.library_name) + " (kroui-retro)";
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_TITLE), (void*)title.c_str(),
                  nullptr);
    resize_picture();
    // The virtual ten-key starts on the main keyboard's digits.
    for (intptr_t digit = 0; digit < 10; ++digit)
        ui_.SetConfig(KROLIB_UI_CONFIG_TENKEY, arg(digit), arg('0' + digit), nullptr);
    // The core has its images by now, and saves_ was made in load_core, so both lists can be
    // filled.
    push_disks();
    push_stamps();
    restore_settings();
    follow_store();
}

// The player's own settings over the host's defaults, before the window shows.
void RetroHost::restore_settings() {
    settings_ = std::make_unique<SettingsFile>(settings_path());
    auto notes = settings_->load();
    // Problems from reading the file and values refused by the store are gathered into one list
    // and reported alike.
    const auto refused = settings_->push(ui_);
    notes.insert(notes.end(), refused.begin(), refused.end());
    for (const auto& note : notes) {
        std::printf("kroui-retro: %s\n", note.log.c_str());
        // Each note goes in front of what is already waiting: with "X" there, the notes "A" and
        // "B" give "B / A / X".
        if (!note.player.empty())
            start_message_ = note.player + (start_message_.empty() ? "" : " / " + start_message_);
    }
}

// What the host itself acts on, as the store now holds it.
void RetroHost::follow_store() {
    // One variable serves all the reads below, so each value must be used before the next
    // GetConfig.
    int32_t value = 0;
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_SCREENCAPTURE_KEY), &value, nullptr);
    capture_keys_.still = uint32_t(value);
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_KEY), &value, nullptr);
    capture_keys_.movie = uint32_t(value);
    ui_.GetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_GAMESPEED), &value, nullptr);
    // During start the clock does not exist yet, so this reaches only the sound; run() sets the
    // speed again once it has a clock.
    set_speed(value);
    ui_.GetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_FRAME), &value, nullptr);
    frequency_ = value;
    ui_.GetConfig(KROLIB_UI_CONFIG_SOUND, arg(KROLIB_UI_SOUND_QUALITY), &value, nullptr);
    muted_ = value == KROLIB_UI_SOUND_QUALITY_NONE;
    reload_pads();
    read_tenkey();
}

// After the change that asked for it has been carried out: a menu mark moves once the
// command's callback has returned, and one apply of the dialog reports many items.
void RetroHost::schedule_save() {
    // save_due_ gathers many changes into one idle callback. Before restore_settings there is no
    // settings_ object, so nothing is scheduled.
    if (!save_due_ && settings_) {
        save_due_ = true;
        g_idle_add(save_settings_now, nullptr);
    }
}

void RetroHost::save_settings() {
    // Without a pending change this does nothing, so the ending paths can call it freely. If it
    // runs ahead of the idle callback, that callback finds the flag cleared and writes nothing.
    if (!save_due_ || !settings_ || !ui_initialised_)
        return;
    // Cleared before the attempt: a failed save is reported once and tried again only after the
    // next change.
    save_due_ = false;
    std::string error;
    if (!settings_->save(ui_, error)) {
        std::printf("kroui-retro: settings not kept: %s\n", error.c_str());
        tell("設定を保存できません: " + error);
    }
}

void RetroHost::read_tenkey() {
    tenkey_ = host_common::tenkey_keys(ui_);
}

// A core with a keypad reads the ten-key's digits as its keypad (the keypad's own keys reach
// it as themselves).
void RetroHost::feed_tenkey() {
    for (unsigned digit = 0; digit < 10; ++digit) {
        // Only a change is sent to the core: pressing the key assigned to digit 5 sends RETROK_KP0
        // + 5 with the character '5', holding it sends nothing more, and letting go sends the
        // release with character 0.
        const bool held = keyboard_.down(tenkey_[digit]);
        if (held != tenkey_held_[digit])
            core_->key_event(held, RETROK_KP0 + digit, held ? '0' + digit : 0,
                             keyboard_.modifiers());
        // The hook for held keys reads this array, so a core that polls sees the same state as one
        // that takes events.
        tenkey_held_[digit] = held;
    }
}

void RetroHost::on_key(uint32_t virtual_key, uint32_t scan, intptr_t flags, uint32_t sided) {
    const bool released = flags & KROLIB_UI_KEY_RELEASED, repeat = flags & KROLIB_UI_KEY_REPEAT;
    // The keyboard is updated first, so that the character and modifiers below already count the
    // key that has just changed.
    keyboard_.key_event(virtual_key, sided, scan, released, repeat);
    // The sided code tells left from right for keys that come in pairs; where it is 0 the plain
    // virtual key is used.
    const unsigned key = retro_key(sided != 0 ? sided : virtual_key, scan);
    // Repeats reach keyboard_ above but not the core, which gets one press and one release for
    // each key.
    if (key == RETROK_UNKNOWN || repeat)
        return;
    // 0x10 is the virtual key of Shift, which decides between a key's two characters. A release
    // carries none.
    const uint32_t character = released ? 0 : key_character(virtual_key, keyboard_.down(0x10));
    core_->key_event(!released, key, character, keyboard_.modifiers());
}

void RetroHost::on_mouse(intptr_t kind, intptr_t a2, intptr_t a3) {
    switch (kind) {
    case KROLIB_UI_MOUSE_EVENT_MOTION:
        mouse_.motion(int(a2), int(a3));
        break;
    case KROLIB_UI_MOUSE_EVENT_BUTTON:
        mouse_.button(unsigned(a2), a3 != 0);
        break;
    case KROLIB_UI_MOUSE_EVENT_WHEEL:
        // For the wheel the amount is in a3; a2 is not used.
        mouse_.wheel(int(a3));
        break;
    default:
        break;
    }
}

// The first read of a mouse shows the マウス item: the player can capture it from then on.
int16_t RetroHost::mouse_state(unsigned port, unsigned id) {
    // The flag is set only when the menu can really be changed. A read made while the game loads
    // therefore does not use up the one chance to show the item.
    if (!core_has_mouse_ && ui_initialised_ && !quit_) {
        core_has_mouse_ = true;
        ui_.SetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_MOUSE), arg(1), nullptr);
    }
    // There is one mouse, on port 0; other ports read as untouched.
    return port == 0 ? mouse_.state(id) : 0;
}

std::string RetroHost::disk_label(unsigned index) const {
    const auto& disks = core_->disks();
    // The core's own label comes first, then the image's file name, then a number counted from
    // one: index 2 becomes "ディスク 3".
    char label[256] = "";
    if (disks && disks->has_labels && disks->calls.get_image_label(index, label, sizeof label) &&
        label[0] != '\0')
        return label;
    if (index < images_.size())
        return file_stem(images_[index]);
    return "ディスク " + std::to_string(index + 1);
}

void RetroHost::push_disks() {
    ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LABEL), arg(0), (void*)"ドライブ1");
    ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LABEL), arg(1), (void*)"ドライブ2");
    const auto& disks = core_->disks();
    // A core without a disk interface counts as one with no images, which switches the disk items
    // off.
    const unsigned count = disks ? disks->calls.get_num_images() : 0;
    ui_.SetConfig(KROLIB_UI_CONFIG_SYSTEM, arg(KROLIB_UI_SYSTEM_FD_ENABLE), arg(count > 0),
                  nullptr);
    if (count == 0)
        return;
    // The core has one tray: the first drive holds its images.
    for (unsigned index = 0; index < count; ++index) {
        // The images are added in index order, so a position in the drive's list is also the
        // core's image index. choose_disk relies on that.
        const std::string label = disk_label(index);
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_ADD), arg(0),
                      (void*)label.c_str());
    }
    // The core says which image is in, as it may have started with another than the first.
    ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_SELECT), arg(0),
                  arg(disks->calls.get_image_index()));
}

void RetroHost::push_stamps() {
    for (int slot = 0; slot < quick_slots; ++slot) {
        // Each slot is read and checked in full. A null pointer in place of a time marks the slot
        // as empty, which also covers a damaged file or one of another game.
        const auto stamp = saves_->stamp(slot);
        int64_t when = stamp.value_or(0);
        ui_.SetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_QUICKSAVE), arg(slot),
                      stamp ? &when : nullptr);
    }
}

void RetroHost::reload_pads() {
    // The assignments are copied out of the store, so the input hook, which a core may call many
    // times in a frame, does not have to ask the library.
    pads_enabled_ = host_common::pads_enabled(ui_);
    for (unsigned pad = 0; pad < pad_count; ++pad)
        for (unsigned button = 0; button < logical_buttons; ++button)
            pads_[pad][button] = host_common::pad_input(ui_, pad, button);
}

bool RetroHost::controller_down(int32_t id, int32_t index) {
    return controllers_.down(id, index);
}

/* ---- the picture ------------------------------------------------------------------------- */

void RetroHost::follow_game_view() {
    // Called for geometry events, at the start and from frame(), so it has to put up with a
    // library that is not open or is on its way out.
    if (!ui_initialised_ || quit_)
        return;
    const auto shown = host_common::game_view(ui_);
    if (!shown)
        return;
    const uintptr_t handle = shown->window;
    const KROLIB_UI_RECT rect = shown->rect;
    const Rect view{rect.left, rect.top, rect.right, rect.bottom};
    // Logged only when the window or the rectangle has changed; the picture is placed again in
    // either case.
    if (handle != main_window_ || !(view == game_view_))
        std::printf("kroui-retro: game view (%d, %d)-(%d, %d) in window 0x%lx\n", rect.left,
                    rect.top, rect.right, rect.bottom, static_cast<unsigned long>(handle));
    main_window_ = handle;
    game_view_ = view;
    std::string error;
    // The same error would come back with each geometry event, so it is told only when its text
    // differs from the last one.
    if (!video_.place(handle, view, error) && error != video_error_) {
        video_error_ = error;
        std::printf("kroui-retro: %s\n", error.c_str());
        tell("ゲームの画面を表示できません");
    }
}

void RetroHost::frame() {
    if (quit_)
        return;
    // Measured before anything else, so the time this frame spends on its own work is not counted
    // as lateness.
    const bool late = clock_->schedule().late(monotonic_ns());
    // Cleared before the call, so that a request made meanwhile is kept for the next frame.
    if (view_moved_) {
        view_moved_ = false;
        follow_game_view();
    }
    video_.pump();
    // Controllers, hotkeys, ten-key and mouse are all brought up to date before the core runs, so
    // it sees this frame's input. They stand outside the pause test: captures still work while the
    // game is paused.
    controllers_.update();
    check_hotkeys();
    feed_tenkey();
    mouse_.begin_frame();
    if (!paused_) {
        core_->run();
        ++frames_run_;
        ++frames_since_draw_;
        const int interval = draw_interval(frequency_);
        // At interval 0 a frame is drawn unless it started late. Otherwise the count decides: at
        // interval 2 the first frame gives 1 and is skipped, the second gives 2, is drawn and sets
        // the count back to 0. The core runs in either case, so skipping affects only the drawing.
        if (interval == 0 ? !late : frames_since_draw_ >= uint64_t(interval)) {
            video_.present();
            frames_since_draw_ = 0;
        }
    }
    keyboard_.end_frame(); // taps of this frame have been read
    if (options_.frame_log && monotonic_ns() >= log_due_) {
        // The next line is due a quarter of a second from now, so the log gets at most four lines
        // a second whatever the game speed.
        log_due_ = monotonic_ns() + 250'000'000;
        std::printf("kroui-retro: frames %llu at %.3f\n", (unsigned long long)frames_run_,
                    double(monotonic_ns()) / 1e9);
    }
}

void RetroHost::check_hotkeys() {
    // 0x10, 0x11 and 0x12 are the virtual keys of Shift, Ctrl and Alt.
    const host_common::Modifiers modifiers{keyboard_.down(0x10), keyboard_.down(0x11),
                                           keyboard_.down(0x12)};
    const auto held = [&](uint32_t hotkey) {
        // The low byte of a hotkey is its virtual key; is_hotkey gets the whole value together
        // with the modifiers held now.
        const uint32_t key = hotkey & 0xFF;
        return host_common::is_hotkey(hotkey, key, modifiers) && keyboard_.down(key);
    };
    const bool capture = held(capture_keys_.still), movie = held(capture_keys_.movie);
    // Acts on the press only. Without the remembered state a held key would write a picture in
    // every frame, and the movie key would start and stop over and over.
    if (capture && !capture_key_was_down_)
        capture_still();
    if (movie && !movie_key_was_down_) {
        if (movie_.recording())
            stop_movie();
        else
            start_movie();
    }
    // Remembered on every call, including those where nothing was held, so that the next press
    // counts as new.
    capture_key_was_down_ = capture, movie_key_was_down_ = movie;
}

void RetroHost::capture_still() {
    const std::string folder = host_common::capture_folder(ui_, KROLIB_UI_MISC_SCREENCAPTURE_PATH);
    const host_common::StillFormat format = host_common::still_format(ui_);
    if (folder.empty()) {
        std::printf("kroui-retro: no still-image folder is set\n");
        tell("静止画を保存できません: 保存先のフォルダが決まっていません");
        return;
    }
    // The last frame the core delivered, which may not have been drawn if drawing was skipped.
    const Frame& frame = video_.last_frame();
    const host_common::Image image{frame.width, frame.height, to_rgb24(frame)};
    const std::string path =
        folder + "/" +
        host_common::capture_name(safe_name(game_name_), std::time(nullptr), format.type);
    std::string error;
    // Cleared so that a failure with no system error behind it gives the general text for 0 and
    // not the reason of some earlier call.
    errno = 0;
    if (host_common::write_image(path, image, format.type, format.png_level, format.jpeg_quality,
                                 error)) {
        std::printf("kroui-retro: still image saved to %s\n", path.c_str());
        tell("静止画を保存しました: " + std::filesystem::path(path).filename().string());
    } else {
        // Copied at once, because printf may change errno before the player's text is made.
        const int code = errno;
        std::printf("kroui-retro: %s\n", error.c_str());
        tell("静止画を保存できません: " +
             (image.rgb.empty() ? std::string("まだ画面がありません") : player_reason(code)));
    }
}

void RetroHost::start_movie() {
    const std::string folder = host_common::capture_folder(ui_, KROLIB_UI_MISC_MOVIECAPTURE_PATH);
    // The size entries matter only when resizing is switched on; movie_size gets the picture's own
    // size as well and decides between them.
    int32_t resize = 0, width = 0, height = 0;
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_RESIZE), &resize, nullptr);
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_WIDTH), &width, nullptr);
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT), &height, nullptr);
    if (folder.empty()) {
        std::printf("kroui-retro: no movie folder is set\n");
        tell("動画を記録できません: 保存先のフォルダが決まっていません");
        return;
    }
    const PictureSize picture = picture_size(core_->av().geometry);
    const MovieSize size = movie_size(resize != 0, width, height, picture.width, picture.height);
    const std::string path = folder + "/" + movie_name(safe_name(game_name_), std::time(nullptr));
    std::string error;
    errno = 0;
    // The rates are the core's own, without speed_factor, so the chosen game speed does not change
    // what the movie is told.
    if (!movie_.start(path, size, core_->av().timing.fps, core_->av().timing.sample_rate, error)) {
        const int reason = errno;
        std::printf("kroui-retro: movie not started: %s\n", error.c_str());
        tell("動画を記録できません: " + player_reason(reason));
        return;
    }
    std::printf("kroui-retro: movie recording to %s (%s, %ux%u)\n", path.c_str(),
                movie_.codec_name(), size.width, size.height);
    tell("動画の記録を始めました");
}

void RetroHost::stop_movie() {
    // run() calls this on its way out whether or not a movie is under way.
    if (!movie_.recording())
        return;
    // Path and frame count are taken while the recording is still open, so the messages do not
    // depend on what stop() leaves behind.
    const std::string path = movie_.path();
    const auto frames = (unsigned long long)movie_.frames();
    std::string error;
    errno = 0;
    if (movie_.stop(error)) {
        std::printf("kroui-retro: movie saved to %s: %llu frames\n", path.c_str(), frames);
        tell("動画を保存しました: " + std::filesystem::path(path).filename().string());
    } else {
        const int reason = errno;
        std::printf("kroui-retro: movie %s not saved: %s\n", path.c_str(), error.c_str());
        tell("動画を保存できません: " + player_reason(reason));
    }
}

/* ---- commands ---------------------------------------------------------------------------- */

void RetroHost::set_paused(bool paused) {
    paused_ = paused;
    // Silence has two causes, and ending one must not end the other: leaving a pause keeps a muted
    // game silent.
    audio_.set_silent(paused_ || muted_);
}

void RetroHost::set_speed(int speed) {
    speed_ = speed;
    // Sound and frames get the same factor so that they stay together. The clock is missing until
    // run() creates it. With a 60 fps core, x2 means a frame about every 8.3 ms.
    audio_.set_speed(speed_factor(speed_));
    if (clock_)
        clock_->set_period(frame_period_ns(core_->av().timing.fps, speed_factor(speed_)));
}

namespace {
// As the slot menus name them: "データ 1" to "データ10".
std::string slot_name(int slot) {
    // Single digits get a space to line up with the two-digit number: slot 8 gives "データ 9", slot 9
    // gives "データ10".
    return slot + 1 < 10 ? "データ " + std::to_string(slot + 1)
                         : "データ" + std::to_string(slot + 1);
}
} // namespace

bool RetroHost::quick_save(int slot) {
    SaveFile save{int64_t(std::time(nullptr)), core_->serialize()};
    // An empty state means the core cannot save at this moment; the slot's older file is left
    // alone.
    if (save.state.empty()) {
        std::printf("kroui-retro: the core cannot save its state now\n");
        tell("セーブできません: いまはゲームの状態を保存できません");
        return false;
    }
    Problem problem;
    if (!saves_->write(slot, save, problem)) {
        std::printf("kroui-retro: %s\n", problem.why.c_str());
        tell("セーブできません: " + problem.player);
        return false;
    }
    // The menu's time is changed only after the file is in place, so a failed save leaves both the
    // old state and its old time.
    ui_.SetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_QUICKSAVE), arg(slot), &save.saved_at);
    std::printf("kroui-retro: saved slot %d to %s\n", slot, saves_->path(slot).c_str());
    tell(slot_name(slot) + " にセーブしました");
    return true;
}

bool RetroHost::quick_load(int slot) {
    Problem problem;
    // The file has been checked for damage, game and core by now. The core can still refuse the
    // state below, and the two cases get different messages.
    const auto save = saves_->read(slot, problem);
    if (!save) {
        std::printf("kroui-retro: slot %d not loaded: %s\n", slot, problem.why.c_str());
        tell("ロードできません: " + problem.player);
        return false;
    }
    if (!core_->unserialize(save->state)) {
        std::printf("kroui-retro: slot %d not loaded: the core refused the state\n", slot);
        tell("ロードできません: コアがデータを受け付けません");
        return false;
    }
    std::printf("kroui-retro: loaded slot %d\n", slot);
    tell(slot_name(slot) + " をロードしました");
    return true;
}

void RetroHost::tell(const std::string& text) {
    std::printf("kroui-retro: message \"%s\"\n", text.c_str());
    // The log gets every message; the window gets it only while the library is open. The core's
    // message hook can call this during loading, before there is a window.
    if (ui_initialised_ && !quit_)
        ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_MESSAGE), (void*)text.c_str(),
                      nullptr);
}

// The result goes back to the library as the answer to a menu command. A value out of range is
// answered with KROLIB_FAILED before any state has changed.
KROLIB_RESULT RetroHost::answer_command(intptr_t sub, intptr_t value) {
    switch (sub) {
    case KROLIB_UI_MENU_FRAME:
        if (value < KROLIB_UI_FRAME_AUTO || value > KROLIB_UI_FRAME_HIGH)
            return KROLIB_FAILED;
        frequency_ = int(value);
        schedule_save();
        return KROLIB_OK;
    case KROLIB_UI_MENU_GAMESPEED:
        if (value < KROLIB_UI_GAMESPEED_X0_5 || value > KROLIB_UI_GAMESPEED_X4)
            return KROLIB_FAILED;
        set_speed(int(value));
        schedule_save();
        return KROLIB_OK;
    case KROLIB_UI_MENU_QUICKSAVE:
        // The result of a save is not passed on: quick_save has already told the player, and it
        // updates the slot's time itself. Loading below does answer with its result.
        if (value >= 0 && value < quick_slots)
            quick_save(int(value));
        return KROLIB_OK;
    case KROLIB_UI_MENU_QUICKLOAD:
        return value >= 0 && value < quick_slots && quick_load(int(value)) ? KROLIB_OK
                                                                           : KROLIB_FAILED;
    case KROLIB_UI_MENU_PAUSE:
        set_paused(value != 0);
        return KROLIB_OK;
    case KROLIB_UI_MENU_RESET: {
        core_->reset();
        int32_t reset_disks = 0;
        ui_.GetConfig(KROLIB_UI_CONFIG_SYSTEM, arg(KROLIB_UI_SYSTEM_RESET_FD_SELECT), &reset_disks,
                      nullptr);
        // Only with the setting on and images in the tray does a reset go back to the first disk.
        // The drive is then set in the store too, so the menu shows the disk that choose_disk put
        // in.
        if (reset_disks && core_->disks() && core_->disks()->calls.get_num_images() > 0) {
            choose_disk(0, 0);
            ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_SELECT), arg(0), arg(0));
        }
        std::printf("kroui-retro: reset\n");
        return KROLIB_OK;
    }
    case KROLIB_UI_MENU_QUIT:
        // player_quit_ sets a quit from the menu apart from other ends, such as a time limit;
        // run() uses it to decide about hiding the window.
        quit_ = player_quit_ = true;
        return KROLIB_OK;
    case KROLIB_UI_MENU_MOUSE: // capture (1) for a core that reads a mouse, or its end (0)
        if (value == 0) {
            mouse_.release();
            return KROLIB_OK;
        }
        // Capture is refused until the core has read a mouse at least once, see mouse_state.
        return core_has_mouse_ ? KROLIB_OK : KROLIB_FAILED;
    case KROLIB_UI_MENU_FULLSCREEN:
    case KROLIB_UI_MENU_WINDOW:
        // The picture follows the geometry events, and looks again at the next frame for a mark
        // that moved it after its command; the mode is kept once the window has taken it.
        view_moved_ = true;
        schedule_save();
        return KROLIB_OK;
    default:
        return KROLIB_OK;
    }
}

void RetroHost::choose_disk(intptr_t drive, intptr_t position) {
    const auto& disks = core_->disks();
    // The core's single tray stands behind drive 0, so a choice in the second drive is only
    // logged.
    if (drive != 0 || !disks) {
        std::printf("kroui-retro: drive %ld has no disk tray in this core\n", long(drive) + 1);
        return;
    }
    const auto& calls = disks->calls;
    // A libretro core accepts a new image index only while its tray is open, so the order is open,
    // choose, close.
    calls.set_eject_state(true);
    // The sign is tested before the cast, which would turn -1 into a huge number. A position
    // outside the list leaves the tray open, which is how a disk is ejected.
    if (position >= 0 && unsigned(position) < calls.get_num_images()) {
        if (!calls.set_image_index(unsigned(position)))
            std::printf("kroui-retro: the core refused disk %ld\n", long(position) + 1);
        calls.set_eject_state(false);
        std::printf("kroui-retro: disk %ld inserted\n", long(position) + 1);
    } else {
        std::printf("kroui-retro: disk ejected\n");
    }
    ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LAMP), arg(0),
                  arg(KROLIB_UI_DRIVE_READ));
    // The timer carries the drive number and puts the lamp out after 400 ms. It may outlast the
    // host, which is why lamp_off tests the pointer.
    g_timeout_add(lamp_ms, lamp_off, arg(0));
}

void RetroHost::on_setting(intptr_t category, intptr_t item, intptr_t value) {
    // Comes before the switch, so every changed setting is kept, including those the host does
    // nothing with. The file is written later, when the loop is idle.
    schedule_save();
    switch (category) {
    case KROLIB_UI_CONFIG_JOYPAD:
        // The change may touch one button or the whole dialog, so all assignments are read again.
        reload_pads();
        break;
    case KROLIB_UI_CONFIG_SOUND:
        if (item == KROLIB_UI_SOUND_QUALITY) {
            muted_ = value == KROLIB_UI_SOUND_QUALITY_NONE;
            // The same rule as in set_paused, so unmuting during a pause does not start the sound.
            audio_.set_silent(paused_ || muted_);
        } else if (item == KROLIB_UI_SOUND_FDDSEEK) {
            unused_.note("Floppy seek noise");
        } else if (value != KROLIB_UI_SOUND_SOURCE_FM) {
            unused_.note("The beep and MIDI sound sources");
        }
        break;
    case KROLIB_UI_CONFIG_TENKEY:
        read_tenkey();
        break;
    case KROLIB_UI_CONFIG_MISC:
        if (item == KROLIB_UI_MISC_QUICKSAVE_ERASE) {
            saves_->erase_all();
            // Reads the slots again after erasing, so the menu shows what is really left on the
            // disk.
            push_stamps();
            std::printf("kroui-retro: all quick saves of this game erased\n");
            tell("クイックセーブをすべて消しました");
        } else {
            // Other items of this category may be a changed capture key, which check_hotkeys has
            // to know from the next frame on.
            capture_keys_.follow(item, value);
        }
        break;
    case KROLIB_UI_CONFIG_DIPSWITCH:
        unused_.note("DIP switches");
        break;
    case KROLIB_UI_CONFIG_GRAPHICS:
        unused_.note("The full-screen mode");
        break;
    default:
        break;
    }
}

KROLIB_RESULT RetroHost::on_event(KROLIB_UI_EVENT code, intptr_t a1, intptr_t a2, intptr_t a3,
                                  intptr_t a4) {
    if (!core_) // the window is up for the game chooser only
        return KROLIB_OK;
    switch (code) {
    case KROLIB_UI_EVENT_KEY:
        on_key(uint32_t(a1), uint32_t(a2), a3, uint32_t(a4));
        return KROLIB_OK;
    case KROLIB_UI_EVENT_MOUSE:
        on_mouse(a1, a2, a3);
        return KROLIB_OK;
    case KROLIB_UI_EVENT_COMMAND:
        // Only a menu command has an answer that can fail; the other events are always answered
        // with KROLIB_OK.
        return answer_command(a1, a2);
    case KROLIB_UI_EVENT_DISK:
        choose_disk(a2, a3);
        return KROLIB_OK;
    case KROLIB_UI_EVENT_GEOMETRY:
        follow_game_view();
        return KROLIB_OK;
    case KROLIB_UI_EVENT_CONFIG:
        on_setting(a1, a2, a3);
        return KROLIB_OK;
    case KROLIB_UI_EVENT_SOUND_REINIT:
        return KROLIB_OK; // the core's rate decides; quality only mutes
    default:
        return KROLIB_OK; // Caps and Kana: a RetroPad has neither
    }
}

/* ---- the run ----------------------------------------------------------------------------- */

int RetroHost::run() {
    std::string error;
    // Started with no game (from a desktop menu): the player picks one in the library's
    // application, and a start that fails then says so in a box too.
    const bool chosen = options_.content.empty();
    // Remembered now, because options_.content is filled below and could no longer tell how the
    // program was started.
    if (chosen) {
        if (!open_library(error)) {
            std::fprintf(stderr, "kroui-retro: %s\n", error.c_str());
            return 1;
        }
        const std::string game =
            choose_game(playable_extensions(core_info_folder, KROUI_RETRO_CORE_FOLDER));
        // Closing the chooser without a game is the player's decision and not a failure, so the
        // exit code is 0.
        if (game.empty()) {
            std::printf("kroui-retro: no game chosen\n");
            return 0;
        }
        std::printf("kroui-retro: %s chosen\n", game.c_str());
        // From here on the start goes the same way as with a game on the command line.
        options_.content = {game};
    }
    if (!load_core(error)) {
        std::fprintf(stderr, "kroui-retro: %s\n", error.c_str());
        if (chosen)
            show_start_error(error);
        return 1;
    }
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into its own quit event. The hint
    // has to be set before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "kroui-retro: no SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // The library is already open when the player came through the chooser.
    if (!ui_initialised_ && !open_library(error)) {
        std::fprintf(stderr, "kroui-retro: %s\n", error.c_str());
        return 1;
    }
    if (!controllers_.available())
        std::printf("kroui-retro: no SDL joysticks; controller assignments read as released\n");
    const auto& av = core_->av();
    std::printf("kroui-retro: %s, %ux%u at %.3f fps, sound %.0f Hz\n", core_->name().c_str(),
                av.geometry.base_width, av.geometry.base_height, av.timing.fps,
                av.timing.sample_rate);
    // Everything is in the store before the window shows, so it comes up with the player's
    // settings. The picture is placed after that, when the window has its geometry.
    push_settings();
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_SHOW), nullptr, nullptr);
    follow_game_view();
    std::printf("kroui-retro: picture drawn by %s\n", video_.renderer_name().c_str());
    // Missing sound does not stop the game, unlike a missing frame timer below.
    if (!audio_.open(av.timing.sample_rate, av.timing.fps, error)) {
        std::printf("kroui-retro: %s; the game runs silent\n", error.c_str());
        tell("音が出せません: ゲームは音なしで動きます");
    }
    if (!start_message_.empty())
        tell(start_message_);

    clock_ = std::make_unique<FrameClock>([this] { frame(); });
    if (!clock_->ok()) {
        std::fprintf(stderr, "kroui-retro: no frame timer\n");
        return 1;
    }
    // The speed read from the store reached only the sound, as there was no clock then; this gives
    // it to the clock as well.
    set_speed(speed_);
    clock_->start(frame_period_ns(av.timing.fps, speed_factor(speed_)));
    const host_common::QuitSources quit_sources(options_.seconds, [this](const char* why) {
        std::printf("kroui-retro: %s\n", why);
        request_quit();
    });
    // Into a pipe or file stdout is buffered in blocks; without this the start messages could stay
    // unseen for as long as the game runs.
    std::fflush(stdout);

    // Each pass sleeps until a source is ready and dispatches it. quit_ is looked at between
    // passes, so a handler that sets it still finishes first.
    while (!quit_)
        g_main_context_iteration(nullptr, TRUE);

    // From here no further frame can run while the rest is taken apart.
    clock_.reset();
    stop_movie();   // a movie under way is ended into a file that plays
    video_.close(); // before the main window and its child go
    // Writes a change still waiting for its idle callback, which will not run now that the loop
    // has ended.
    save_settings();
    if (ui_initialised_) {
        if (!player_quit_)
            ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_HIDE), nullptr, nullptr);
        ui_.Term();
        // Keeps the destructor from ending the library again.
        ui_initialised_ = false;
    }
    std::printf("kroui-retro: %llu frames run; ended cleanly\n", (unsigned long long)frames_run_);
    return 0;
}

} // namespace retro
