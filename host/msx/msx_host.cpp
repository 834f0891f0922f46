// SPDX-License-Identifier: MIT
#include "msx_host.h"

#include "capture.h"
#include "capture_settings.h"
#include "controller_names.h"
#include "msx_rules.h"
#include "quit_sources.h"
#include "still_image.h"
#include "store_items.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <glib.h>
#include <glib/gstdio.h>
#include <sstream>
#include <unistd.h>

namespace msx {

namespace {
using host_common::arg;

constexpr int picture_scale = 2; // the standard window shows 640 x 480

// The machine's own keys the status bar presses: CAPS and カナ, both in row 6.
constexpr const char* no_disk_title = "ディスクなし";

// Each mask is one bit of its row: 0x08 is bit 3 and 0x10 is bit 4. press_machine_key writes them
// in decimal, so CAPS becomes "6 8" and カナ "6 16".
constexpr int caps_row = 6, caps_mask = 0x08, kana_row = 6, kana_mask = 0x10;

// Drops the folders and only the last extension, so /games/my.game.rom becomes my.game. The result
// serves as the game's name and as a disk's label in the drive lists.
std::string file_stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Cuts newlines and spaces from the end only. A text made of nothing else becomes empty, which
// set_up_machine uses to tell that a drive command does not exist.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace

// Nothing is started here; run does that. The first callback lets pad_ports_ send its Tcl through
// call_logged, so refusals are printed. It holds this, so the host must stay at one address for as
// long as pad_ports_ may call it.
MsxHost::MsxHost(Options options)
    : options_(std::move(options)),
      pad_ports_([this](const std::string& tcl) { return call_logged(tcl); },
                 [](const std::string& line) { std::printf("kroui-msx: %s\n", line.c_str()); }) {}

// openMSX's window sits inside the main window, so it has to go before the library does. After a
// finished run ui_initialised_ is already false and Term is not called a second time.
MsxHost::~MsxHost() {
    stop_openmsx();
    if (ui_initialised_)
        ui_.Term();
}

// Ends the loop in run by setting quit_. The first reason wins: a later call, such as openMSX
// reporting its end while it is being stopped, returns at once and changes neither the reason nor
// the exit status.
void MsxHost::request_quit(const std::string& why, bool failed) {
    if (quit_)
        return;
    // Set before anything is stopped below, because on_update, on_event and follow_game_view look
    // at it to stay out of a shutdown that is under way.
    quit_ = true;
    failed_ = failed_ || failed;
    quit_reason_ = why;
    // Dispatched from a nested loop of the library (the settings dialog, a question), which
    // would go on running: KROUI_Term there closes it once its handlers have returned. The
    // picture lives in the main window, so it goes first.
    if (g_main_depth() > 1 && ui_initialised_) {
        stop_openmsx();
        ui_.Term();
        // Tells run and the destructor that the library is closed already, so neither hides the
        // window nor calls Term again.
        ui_initialised_ = false;
    }
}

// Waits for openMSX's reply and prints a refusal with the command that caused it. Callers for
// which a failure is an ordinary answer use openmsx_.call directly, as erase_saves does for slots
// that hold no state.
Result MsxHost::call_logged(const std::string& tcl) {
    const Result result = openmsx_.call(tcl);
    if (!result.ok)
        std::printf("kroui-msx: openMSX refused \"%s\": %s\n", tcl.c_str(),
                    trimmed(result.text).c_str());
    return result;
}

// For callers that need only success or failure; the reply text is lost, so queries go through
// call_logged or openmsx_.call.
bool MsxHost::command(const std::string& tcl) {
    return call_logged(tcl).ok;
}

// The name is quoted as a Tcl word because sound device names become part of it, but the value
// goes in as it stands. A value with spaces or Tcl's special characters would therefore have to be
// quoted by the caller.
bool MsxHost::set(const std::string& setting, const std::string& value) {
    const std::string name = tcl_word(setting);
    if (!command("set " + name + " " + value))
        return false;
    if (options_.report_settings) {
        // In Tcl, set with a name and no value returns the current value, so this prints what
        // openMSX really holds and not what was asked for. A failed reading shows as "?" and does
        // not turn the result into a failure.
        const Result now = openmsx_.call("set " + name);
        std::printf("kroui-msx: openMSX has %s = %s\n", setting.c_str(),
                    now.ok ? now.text.c_str() : "?");
    }
    return true;
}

/* ---- start ------------------------------------------------------------------------------- */

bool MsxHost::check_media(std::string& error) {
    // Sorts the command line's files into cartridge_ and disks_ and picks the game's name. It runs
    // before the window opens, so a wrong file ends the program with only a message. The first bad
    // file stops the loop and sets error.
    for (const auto& path : options_.media) {
        // With an error code the filesystem calls do not throw; a path that cannot be examined
        // simply counts as no regular file.
        std::error_code code;
        if (!std::filesystem::is_regular_file(path, code)) {
            error = "no such file: " + path;
            return false;
        }
        // The absolute form goes to openMSX, so the name does not depend on the folder that
        // process works in. Messages keep the path as the player typed it.
        const std::string absolute = std::filesystem::absolute(path, code).string();
        switch (media_kind(path)) {
        case MediaKind::cartridge:
            if (!cartridge_.empty()) {
                error = "one cartridge at a time: " + path;
                return false;
            }
            cartridge_ = absolute;
            break;
        case MediaKind::disk:
            disks_.push_back(absolute);
            break;
        case MediaKind::unknown:
            error = "neither a cartridge (.rom) nor a disk image (.dsk): " + path;
            return false;
        }
        // An empty word is tcl_word's sign that the name cannot be quoted. Finding that out here
        // spares a failure later, when the cartridge or a disk is inserted.
        if (tcl_word(absolute).empty()) {
            error = "openMSX cannot be given this file name (not UTF-8, or control characters): " +
                    path;
            return false;
        }
    }
    // The cartridge names the game, then the first disk, then the machine. With game.rom and
    // data.dsk the name is game. Quick-save names are built from it, so another choice here would
    // no longer find the states a player already has.
    game_name_ = !cartridge_.empty() ? file_stem(cartridge_)
                 : !disks_.empty()   ? file_stem(disks_[0])
                                     : options_.machine;
    return true;
}

bool MsxHost::open_library(std::string& error) {
    if (!host_common::open_kroui(ui_, events_,
                                 {KROLIB_UI_EVENT_COMMAND, KROLIB_UI_EVENT_DISK,
                                  KROLIB_UI_EVENT_GEOMETRY, KROLIB_UI_EVENT_CONFIG,
                                  KROLIB_UI_EVENT_KEY},
                                 error))
        return false;
    // Set as soon as the library is open, even though the check below may still fail: run then
    // sees that Term is owed.
    ui_initialised_ = true;
    // Asking for the window handle is the test for X. Without one there is no parent window for
    // openMSX's picture, and the start ends here with a message.
    uintptr_t handle = 0;
    if (ui_.GetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_HANDLE), &handle, nullptr) !=
        KROLIB_OK) {
        error = "kroui-msx needs X or XWayland: openMSX's picture is an X window (the kroui "
                "window runs on Wayland here)";
        return false;
    }
    return true;
}

// Gives the library its starting values; run calls it before the window is shown. Sound sources
// are the entries with a real fourth value, which switches the source named by the third on or
// off: beep and FM on, MIDI off.
void MsxHost::push_settings() {
    static const host_common::Setting settings[] = {
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, KROLIB_UI_SOUND_QUALITY_MIDDLE, 0},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP, 1},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM, 1},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI, 0},
        {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK, 0, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, 1, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, host_common::default_still_key,
         0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE, KROLIB_UI_GRP_PNG, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG, 6, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG, 90, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, host_common::default_movie_key, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_WIDTH, 640, 0},
        {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT, 480, 0},
        {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN, 0, 0},
        {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT, 0, 0},
        {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ENABLE, 0, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_AUTO, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1, 0},
        {KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_MOUSE, 0, 0},
        // Two joystick ports, two triggers on an MSX joystick.
        {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_NUM, 2, 0},
        {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_BUTTONS, 2, 0},
    };
    host_common::set_all(ui_, settings);
    // Stills and movies start out in the same folder; the player can set the two paths apart
    // later, and each capture reads its own path again.
    const std::string stills =
        host_common::default_capture_folder(host_common::UserFolder::pictures, "kroui-msx");
    for (KROLIB_UI_MISC_ITEM path :
         {KROLIB_UI_MISC_SCREENCAPTURE_PATH, KROLIB_UI_MISC_MOVIECAPTURE_PATH})
        ui_.SetConfig(KROLIB_UI_CONFIG_MISC, arg(path), (void*)stills.c_str(), nullptr);

    // Built after check_media, which sets game_name_. When no file was given the machine's name
    // appears on both sides of the dash.
    const std::string title = game_name_ + " — " + options_.machine + " (kroui-msx)";
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_TITLE), (void*)title.c_str(),
                  nullptr);
    // Asks for a game view of twice the picture's size in each direction. What the view really
    // measures is read back in follow_game_view, which chooses the scale from that.
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_GAMEVIEW_SIZE),
                  arg(picture_width * picture_scale), arg(picture_height * picture_scale));
}

bool MsxHost::start_openmsx(std::string& error) {
    gchar* program = g_find_program_in_path("openmsx");
    if (program == nullptr) {
        error = "openMSX is not installed (Debian: apt install openmsx cbios)";
        return false;
    }
    // Copied so that GLib's string can be freed right away, before the returns below.
    const std::string path = program;
    g_free(program);
    // The dock is opened before the process starts, so that it is there to take in openMSX's
    // window.
    if (!dock_.open(error))
        return false;
    OpenMsxHooks hooks;
    hooks.update = [this](const Message& update) { on_update(update); };
    hooks.log = [](const std::string& level, const std::string& text) {
        std::printf("kroui-msx: openMSX %s: %s\n", level.c_str(), trimmed(text).c_str());
    };
    // An end that nobody asked for is a failure: it makes run return 1. When stop_openmsx runs
    // during a quit, quit_ is already set and this call changes nothing.
    hooks.ended = [this](const std::string& why) { request_quit(explained(why), true); };
    std::vector<std::string> arguments{"-machine", options_.machine};
    // Each extension becomes two arguments, so the names disk and fmpac give -ext disk -ext fmpac
    // after the machine.
    for (const auto& extension : options_.extensions)
        arguments.insert(arguments.end(), {"-ext", extension});
    if (!openmsx_.start(path, arguments, std::move(hooks), error))
        return false;
    // The process number exists only after a successful start; the dock uses it to tell which
    // window belongs to this openMSX.
    dock_.follow(openmsx_.pid());
    dock_.docked = [](unsigned long window) {
        std::printf("kroui-msx: openMSX window 0x%lx in the game view\n", window);
    };
    std::printf("kroui-msx: openMSX %s started (pid %d), machine %s\n", path.c_str(),
                int(openmsx_.pid()), options_.machine.c_str());
    return true;
}

// Adds the last "Fatal error:" passage of openMSX's error output to the reason, in brackets. When
// there is none the reason comes back unchanged.
std::string MsxHost::explained(const std::string& why) const {
    // openMSX says why it gave up on its error output (an unknown machine, a missing ROM).
    const std::string said = trimmed(openmsx_.last_errors());
    const size_t fatal = said.rfind("Fatal error:");
    return fatal == std::string::npos ? why : why + " (" + trimmed(said.substr(fatal)) + ")";
}

bool MsxHost::set_up_machine(std::string& error) {
    // The first reply tells whether the machine exists: openMSX ends at once when it does not.
    const Result alive = openmsx_.call("set save_settings_on_exit false", 20000);
    if (!alive.ok) {
        // The ended hook may have run during the call above and left its reason in quit_reason_.
        // Otherwise the process gets a moment to end; an empty answer means it is still there but
        // silent.
        const std::string ended = quit_ ? quit_reason_ : openmsx_.wait_ended(2000);
        error = ended.empty() ? "openMSX does not answer: " + alive.text : explained(ended);
        return false;
    }
    // The window owns the keys, the full screen and the menus; none of openMSX's own.
    for (const char* setting : {"set osd_leds_set none", "set osd_menu_button false"})
        command(setting);
    // The bindings are read from openMSX itself, so the loop covers whatever this installation
    // binds and needs no list of its own.
    const Result bindings = openmsx_.call("bind");
    for (const auto& event : bound_events(bindings.text))
        command("unbind_default " + tcl_word(event));
    for (const auto& shield : machine_input_commands())
        command(shield);
    // openMSX sends updates only for the kinds enabled here. on_update acts on led, status and
    // media and passes over the others. This comes before the power goes on, so the first lamp
    // changes are not missed.
    for (const char* kind : {"led", "setting", "status", "media", "plug"})
        command(std::string("openmsx_update enable ") + kind);

    if (!cartridge_.empty()) {
        // The first free slot: an extension may hold slot A already.
        const Result inserted = openmsx_.call("cart " + tcl_word(cartridge_));
        if (!inserted.ok) {
            error = "openMSX refused the cartridge " + cartridge_ + ": " + trimmed(inserted.text);
            return false;
        }
    }
    // Tcl's info commands answers with the name when the command exists and with nothing when it
    // does not. drives_ ends as 0, 1 or 2, and the rest of the class takes 1 to mean drive A
    // alone.
    for (const char* drive : {"diska", "diskb"})
        if (!trimmed(openmsx_.call(std::string("info commands ") + drive).text).empty())
            ++drives_;
    // Not an error: the machine still starts, and the images stay out of the lists because
    // push_drives returns early without drives.
    if (drives_ == 0 && !disks_.empty())
        std::printf("kroui-msx: the machine %s has no disk drive; the disk images are not used\n",
                    options_.machine.c_str());

    // Position and scale are settled before the renderer opens openMSX's window, so it comes up at
    // the right size. The scale is sent once more below because follow_game_view sends it only
    // when it changes.
    follow_game_view();
    command("set scale_factor " + std::to_string(scale_));
    // Renderer first, then power: the machine begins to run only when there is a window to show
    // it. These two are required, while a refusal of the settings above is merely printed.
    if (!command("set renderer SDLGL-PP") || !command("set power on")) {
        error = "openMSX cannot show the machine";
        return false;
    }
    return true;
}

// Fills the window's two drive lists from drives_ and disks_, so set_up_machine must have counted
// the drives. A drive the machine lacks gets a label saying so and no entries.
void MsxHost::push_drives() {
    ui_.SetConfig(KROLIB_UI_CONFIG_SYSTEM, arg(KROLIB_UI_SYSTEM_FD_ENABLE), arg(drives_ > 0),
                  nullptr);
    if (drives_ == 0) {
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LABEL), arg(0),
                      (void*)"ドライブなし");
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LABEL), arg(1),
                      (void*)"ドライブなし");
        return;
    }
    ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LABEL), arg(0), (void*)"ドライブA");
    ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LABEL), arg(1),
                  (void*)(drives_ == 2 ? "ドライブB" : "ドライブなし"));
    // Each list: the empty drive first, then the images in their order on the command line.
    for (intptr_t drive = 0; drive < drives_; ++drive) {
        // The empty entry takes position 0, which moves each image up by one: disks_[0] stands at
        // position 1 and disks_[1] at position 2. choose_disk subtracts that one and
        // restore_start_disks adds it.
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_ADD), arg(drive),
                      (void*)no_disk_title);
        for (const auto& disk : disks_) {
            const std::string label = file_stem(disk);
            ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_ADD), arg(drive),
                          (void*)label.c_str());
        }
    }
    // The lamp stands for drive A, the one the machine starts from, until the player chooses.
    restore_start_disks();
}

// Brings the save and load menus into line with the states openMSX has on disk. It runs at the
// start and after erase_saves.
void MsxHost::read_stamps() {
    // Only this game's states, one "name seconds" line each.
    const Result listing =
        openmsx_.call("join [lmap state [savestate::list_savestates_raw] {join $state { }}] \\n");
    // stamp points into this vector, so states must live until the last SetConfig of the loop.
    const auto states = parse_save_list(listing.text);
    for (int slot = 0; slot < quick_slots; ++slot) {
        const std::string name = save_name(game_name_, slot);
        const int64_t* stamp = nullptr;
        for (const auto& state : states)
            if (state.name == name)
                stamp = &state.saved_at;
        if (stamp != nullptr)
            std::printf("kroui-msx: quick save %d from %lld\n", slot, (long long)*stamp);
        // A slot without a state gets a null pointer in place of a time, which is also how the
        // menus learn that erase_saves has emptied it.
        for (KROLIB_UI_MENU menu : {KROLIB_UI_MENU_QUICKSAVE, KROLIB_UI_MENU_QUICKLOAD})
            ui_.SetConfig(KROLIB_UI_CONFIG_MENU, arg(menu), arg(slot), (void*)stamp);
    }
}

/* ---- the picture ------------------------------------------------------------------------- */

void MsxHost::follow_game_view() {
    // Lays openMSX's window over the game view. It is called for each geometry event and once
    // before the renderer starts. Without the library, or during a quit, there is no view to ask
    // for.
    if (!ui_initialised_ || quit_)
        return;
    const auto view = host_common::game_view(ui_);
    if (!view)
        return;
    const uintptr_t handle = view->window;
    const KROLIB_UI_RECT rect = view->rect;
    // The view's size decides the scale and the offset inside the view. The rectangle's left and
    // top are added to that offset below, because the dock places the picture in the coordinates
    // of the main window.
    const Placement placement = fit_picture(rect.right - rect.left, rect.bottom - rect.top);
    // Only decides whether a line is printed. It has to be worked out before view_ and
    // main_window_ take the new values, or nothing would ever seem to have moved.
    const bool moved = handle != main_window_ || rect.left != view_.left || rect.top != view_.top ||
                       rect.right != view_.right || rect.bottom != view_.bottom ||
                       placement.scale != scale_;
    main_window_ = handle;
    view_ = rect;
    if (placement.scale != scale_) {
        scale_ = placement.scale;
        // Sent without waiting for a reply. Before the process runs the new scale is only
        // remembered, and set_up_machine sends it.
        if (openmsx_.running())
            openmsx_.send("set scale_factor " + std::to_string(scale_)); // a new window comes
    }
    if (moved)
        std::printf("kroui-msx: game view (%d, %d)-(%d, %d) in window 0x%lx, picture %dx%d at "
                    "(%d, %d)\n",
                    rect.left, rect.top, rect.right, rect.bottom, (unsigned long)handle,
                    placement.width, placement.height, rect.left + placement.x,
                    rect.top + placement.y);
    // Done even when nothing moved, so the dock is told the place on every event.
    dock_.place(handle, rect.left + placement.x, rect.top + placement.y);
}

/* ---- what openMSX tells -------------------------------------------------------------------- */

void MsxHost::on_led(const std::string& name, bool on) {
    const intptr_t status = on ? KROLIB_UI_STATUS_ACTIVE : KROLIB_UI_STATUS_INACTIVE;
    if (name == "caps") {
        ui_.SetConfig(KROLIB_UI_CONFIG_STATUS, arg(KROLIB_UI_STATUS_CAPS), arg(status), nullptr);
    } else if (name == "kana") {
        ui_.SetConfig(KROLIB_UI_CONFIG_STATUS, arg(KROLIB_UI_STATUS_KANA), arg(status), nullptr);
    } else if (name == "FDD") {
        // Remembered apart from the window, so that show_drive_lamp can carry a lit lamp over when
        // the player turns to the other drive.
        drive_lamp_on_ = on;
        show_drive_lamp(last_drive_);
        std::printf("kroui-msx: lamp FDD %s on drive %c\n", on ? "on" : "off", 'A' + last_drive_);
        // This lamp has printed its own line with the drive's letter; returning skips the common
        // line below.
        return;
    } else {
        return;
    }
    std::printf("kroui-msx: lamp %s %s\n", name.c_str(), on ? "on" : "off");
}

// Receives the kinds of update that set_up_machine enabled. The guard keeps SetConfig from being
// called once the library is closed or a quit is under way.
void MsxHost::on_update(const Message& update) {
    if (!ui_initialised_ || quit_)
        return;
    if (update.type == "led") {
        on_led(update.name, switched_on(update.text));
    } else if (update.type == "status" && update.name == "paused") {
        // The pause lamp follows what openMSX reports and not the menu command, so it is right as
        // well when the pause came about in some other way.
        const bool paused = switched_on(update.text);
        ui_.SetConfig(KROLIB_UI_CONFIG_STATUS, arg(KROLIB_UI_STATUS_PAUSE),
                      arg(paused ? KROLIB_UI_STATUS_ACTIVE : KROLIB_UI_STATUS_INACTIVE), nullptr);
        std::printf("kroui-msx: %s\n", paused ? "paused" : "running");
    } else if (update.type == "media") {
        std::printf("kroui-msx: %s holds %s\n", update.name.c_str(),
                    update.text.empty() ? "nothing" : update.text.c_str());
    }
}

/* ---- commands ---------------------------------------------------------------------------- */

void MsxHost::press_machine_key(int row, int mask) {
    // Held for a tenth of a second of the machine's time, long enough for its keyboard scan.
    const std::string key = std::to_string(row) + " " + std::to_string(mask);
    command("keymatrixdown " + key);
    // The release is left to openMSX's own timer, which counts machine time. The key therefore
    // stays down for the same stretch of emulated time at any speed, and nothing here has to wait.
    command("after time 0.1 {keymatrixup " + key + "}");
}

bool MsxHost::quick_save(int slot) {
    const std::string name = save_name(game_name_, slot);
    if (!command("savestate " + tcl_word(name)))
        return false;
    // The host's clock stands in for the state's own time, which saves listing the states again.
    // After a restart read_stamps shows the time openMSX recorded.
    const int64_t now = int64_t(std::time(nullptr));
    for (KROLIB_UI_MENU menu : {KROLIB_UI_MENU_QUICKSAVE, KROLIB_UI_MENU_QUICKLOAD})
        ui_.SetConfig(KROLIB_UI_CONFIG_MENU, arg(menu), arg(slot), (void*)&now);
    std::printf("kroui-msx: saved slot %d as %s\n", slot, name.c_str());
    return true;
}

bool MsxHost::quick_load(int slot) {
    const std::string name = save_name(game_name_, slot);
    if (!command("loadstate " + tcl_word(name)))
        return false;
    std::printf("kroui-msx: loaded slot %d\n", slot);
    return true;
}

void MsxHost::erase_saves() {
    // Errors are passed over in silence, because a slot that was never used has nothing to delete.
    // Only this game's names are touched; read_stamps then shows what is really left.
    for (int slot = 0; slot < quick_slots; ++slot)
        openmsx_.call("delete_savestate " + tcl_word(save_name(game_name_, slot)));
    read_stamps();
    std::printf("kroui-msx: all quick saves of this game erased\n");
}

// image is an index into disks_, and any negative value ejects. Callers must keep it below
// disks_.size() and drive below drives_, since neither is checked here.
bool MsxHost::insert_disk(int drive, int image) {
    const std::string name = drive == 0 ? "diska" : "diskb";
    if (!command(name + " " + (image >= 0 ? tcl_word(disks_[size_t(image)]) : "eject")))
        return false;
    // Recorded only after openMSX agreed, so chosen_disk_ tells what the drive holds and
    // restore_start_disks can skip a drive that needs no change.
    chosen_disk_[size_t(drive)] = image;
    return true;
}

// Answers a choice in a drive list. With two images, position 2 inserts disks_[1], position 0
// ejects, and a position past the end ejects too. A drive the machine lacks is ignored.
void MsxHost::choose_disk(intptr_t drive, intptr_t position) {
    if (drive < 0 || drive >= drives_)
        return;
    // List position 0 is the empty drive, position n the n-th image.
    const bool image = position >= 1 && size_t(position) <= disks_.size();
    insert_disk(int(drive), image ? int(position - 1) : -1);
    show_drive_lamp(int(drive));
}

void MsxHost::show_drive_lamp(int drive) {
    // openMSX has one lamp for all its drives: it shows on the drive chosen last.
    const auto lamp = [this](int which, bool lit) {
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_LAMP), arg(which),
                      arg(lit ? KROLIB_UI_DRIVE_READ : KROLIB_UI_DRIVE_INACTIVE));
    };
    // The old drive's lamp goes out before last_drive_ changes; otherwise it would stay lit with
    // nothing left to clear it. An unlit lamp needs no clearing.
    if (drive != last_drive_ && drive_lamp_on_)
        lamp(last_drive_, false);
    last_drive_ = drive;
    lamp(last_drive_, drive_lamp_on_);
}

// Used at the start and, if the player set it so, after a reset. With one image and two drives,
// drive A gets image 0 and list position 1, drive B gets -1 and position 0.
void MsxHost::restore_start_disks() {
    // The first image starts in drive A, the second in drive B.
    for (int drive = 0; drive < drives_; ++drive) {
        const int image = size_t(drive) < disks_.size() ? drive : -1;
        // A drive that already holds the right image is not touched, but its list entry is still
        // selected. If openMSX refuses the disk, the selection stays as it was and the next drive
        // is tried.
        if (image != chosen_disk_[size_t(drive)] && !insert_disk(drive, image))
            continue;
        ui_.SetConfig(KROLIB_UI_CONFIG_DRIVE, arg(KROLIB_UI_DRIVE_SELECT), arg(drive),
                      arg(image + 1));
    }
}

void MsxHost::apply_sound(int quality) {
    const SoundSetup sound = sound_setup(quality);
    set("mute", sound.mute ? "on" : "off");
    // While muted, frequency and resampler keep their old values; they are set again when a
    // quality with sound is chosen.
    if (!sound.mute) {
        set("frequency", std::to_string(sound.frequency));
        set("resampler", sound.resampler);
    }
}

// Switches a whole group of sound devices by their volume settings. The devices are asked for each
// time, because they depend on the machine and its extensions.
void MsxHost::apply_source(intptr_t source, bool on) {
    // The beep is the PSG with the key click, FM the machine's MSX-MUSIC.
    std::vector<std::string> names;
    const Result listed = openmsx_.call("join [machine_info sounddevice] \\n");
    std::istringstream lines(listed.text);
    for (std::string device; std::getline(lines, device);) {
        const bool fm =
            device.find("MSX-MUSIC") != std::string::npos || device.find("FM") != std::string::npos;
        const bool beep = device == "PSG" || device == "keyclick";
        if ((source == KROLIB_UI_SOUND_SOURCE_FM && fm) ||
            (source == KROLIB_UI_SOUND_SOURCE_BEEP && beep))
            names.push_back(device);
    }
    if (names.empty()) {
        std::printf("kroui-msx: this machine has no such sound source\n");
        return;
    }
    for (const auto& device : names) {
        const std::string setting = device + "_volume";
        auto& kept = source_volume_[source == KROLIB_UI_SOUND_SOURCE_FM ? 1 : 0];
        if (!on) {
            const Result volume = openmsx_.call("set " + tcl_word(setting));
            // A volume of 0 is not kept, so switching a source off twice does not lose the level
            // to return to.
            if (volume.ok && volume.text != "0")
                kept = volume.text;
            set(setting, "0");
        } else if (!kept.empty()) {
            set(setting, kept);
        }
    }
}

// Carries out a menu command and tells the library whether it took effect; commands the host has
// no work for are answered with KROLIB_OK.
KROLIB_RESULT MsxHost::answer_command(intptr_t sub, intptr_t value) {
    switch (sub) {
    case KROLIB_UI_MENU_FRAME: {
        // Checked here because frame_skip is meant for the menu's own values only, from AUTO to
        // HIGH.
        if (value < KROLIB_UI_FRAME_AUTO || value > KROLIB_UI_FRAME_HIGH)
            return KROLIB_FAILED;
        const FrameSkip skip = frame_skip(int(value));
        return set("minframeskip", std::to_string(skip.min)) &&
                       set("maxframeskip", std::to_string(skip.max))
                   ? KROLIB_OK
                   : KROLIB_FAILED;
    }
    case KROLIB_UI_MENU_GAMESPEED: {
        const int percent = speed_percent(int(value));
        // A speed that is not above zero marks an unknown menu value and is refused before openMSX
        // hears of it.
        return percent > 0 && set("speed", std::to_string(percent)) ? KROLIB_OK : KROLIB_FAILED;
    }
    case KROLIB_UI_MENU_QUICKSAVE:
        if (value >= 0 && value < quick_slots)
            quick_save(int(value));
        return KROLIB_OK;
    case KROLIB_UI_MENU_QUICKLOAD:
        return value >= 0 && value < quick_slots && quick_load(int(value)) ? KROLIB_OK
                                                                           : KROLIB_FAILED;
    case KROLIB_UI_MENU_PAUSE:
        return command(std::string("set pause ") + (value != 0 ? "on" : "off")) ? KROLIB_OK
                                                                                : KROLIB_FAILED;
    case KROLIB_UI_MENU_RESET: {
        if (!command("reset"))
            return KROLIB_FAILED;
        // "リセット時にフロッピーディスクの選択を初期設定に戻します。"
        int32_t reset_disks = 0;
        // Asked for at each reset, so a change in the settings dialog counts at once without being
        // stored here. reset_disks starts as 0, which leaves the disks alone if nothing is filled
        // in.
        ui_.GetConfig(KROLIB_UI_CONFIG_SYSTEM, arg(KROLIB_UI_SYSTEM_RESET_FD_SELECT), &reset_disks,
                      nullptr);
        if (reset_disks)
            restore_start_disks();
        std::printf("kroui-msx: reset\n");
        return KROLIB_OK;
    }
    case KROLIB_UI_MENU_QUIT:
        // Lets run tell this from other quits: it hides the window itself only when the player did
        // not quit from the menu.
        player_quit_ = true;
        request_quit("the player quit", false);
        return KROLIB_OK;
    case KROLIB_UI_MENU_MOUSE:
        return KROLIB_FAILED; // the menu item is hidden
    case KROLIB_UI_MENU_SAVEFILEMANAGER:
        std::printf("kroui-msx: openMSX keeps its states in its own folder; no manager here\n");
        return KROLIB_OK;
    default: // full screen and window sizes: the picture follows the geometry events
        return KROLIB_OK;
    }
}

// Passes a changed setting on to the part that uses it; settings openMSX has no use for are handed
// to unused_. In the sound branch the two MIDI cases must stand before the general source case,
// which would otherwise send them to apply_source.
void MsxHost::on_setting(intptr_t category, intptr_t item, intptr_t value, intptr_t value2) {
    switch (category) {
    case KROLIB_UI_CONFIG_SOUND:
        if (item == KROLIB_UI_SOUND_QUALITY)
            apply_sound(int(value));
        else if (item == KROLIB_UI_SOUND_FDDSEEK)
            unused_.note("Floppy seek noise");
        else if (item == KROLIB_UI_SOUND_SOURCE && value == KROLIB_UI_SOUND_SOURCE_MIDI)
            unused_.note("The MIDI sound source");
        else if (item == KROLIB_UI_SOUND_SOURCE && value == KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE)
            unused_.note("The MIDI device");
        else if (item == KROLIB_UI_SOUND_SOURCE)
            apply_source(value, value2 != 0);
        break;
    case KROLIB_UI_CONFIG_MISC:
        if (item == KROLIB_UI_MISC_QUICKSAVE_ERASE)
            erase_saves();
        else
            capture_keys_.follow(item, value);
        break;
    case KROLIB_UI_CONFIG_TENKEY:
        read_assignments();
        break;
    case KROLIB_UI_CONFIG_JOYPAD:
        // Both steps are needed: the assignments are read at once, so the keyboard follows
        // immediately, while the plugging waits until the whole batch of changes is in.
        read_assignments();
        plug_pads_soon();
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

// The library's events all arrive here. Once a quit has begun or openMSX is gone they are answered
// with KROLIB_OK and dropped, so the handlers below may count on a running machine.
KROLIB_RESULT MsxHost::on_event(KROLIB_UI_EVENT code, intptr_t a1, intptr_t a2, intptr_t a3,
                                intptr_t a4) {
    if (quit_ || !openmsx_.running())
        return KROLIB_OK;
    switch (code) {
    case KROLIB_UI_EVENT_CONFIG:
        on_setting(a1, a2, a3, a4);
        return KROLIB_OK;
    case KROLIB_UI_EVENT_COMMAND:
        return answer_command(a1, a2);
    case KROLIB_UI_EVENT_STATUS_CLICK:
        if (a1 == KROLIB_UI_STATUS_CAPS)
            press_machine_key(caps_row, caps_mask);
        else if (a1 == KROLIB_UI_STATUS_KANA)
            press_machine_key(kana_row, kana_mask);
        return KROLIB_OK;
    case KROLIB_UI_EVENT_DISK:
        // a2 is the drive and a3 the position in its list; choose_disk checks both.
        choose_disk(a2, a3);
        return KROLIB_OK;
    case KROLIB_UI_EVENT_GEOMETRY:
        follow_game_view();
        return KROLIB_OK;
    case KROLIB_UI_EVENT_KEY:
        on_key(uint32_t(a1), a3);
        return KROLIB_OK;
    default:
        return KROLIB_OK;
    }
}

/* ---- captures ---------------------------------------------------------------------------- */

void MsxHost::read_assignments() {
    // Copies the window's key and pad assignments, so that on_key need not ask the library at each
    // key press. It must run again after each change, as on_setting does.
    tenkey_ = host_common::tenkey_keys(ui_);
    pads_enabled_ = host_common::pads_enabled(ui_);
    pads_ = read_pads(ui_);
    for (unsigned button = 0; button < pad_keys_.size(); ++button) {
        const PadInput& input = pads_[0][button];
        // Only the first pad's buttons can be played from the keyboard here. A button assigned to
        // anything else gets 0, so no key stands for it.
        pad_keys_[button] = input.type == KROLIB_UI_ASSIGN_KEYBOARD ? uint32_t(input.option1) : 0;
    }
}

void MsxHost::plug_pads_soon() {
    // Apply reports each changed button on its own: plug once they all are in.
    if (pad_idle_ == 0)
        pad_idle_ = g_idle_add(GSourceFunc(on_pad_idle), this);
}

int MsxHost::on_pad_idle(void* self) {
    auto* me = static_cast<MsxHost*>(self);
    // Cleared before the work, because the source goes away when this function returns. A stale
    // number would make stop_openmsx remove a source that no longer exists, and would block later
    // requests.
    me->pad_idle_ = 0;
    me->plug_pads();
    return G_SOURCE_REMOVE;
}

void MsxHost::plug_pads() {
    // The idle call may come after a quit began or openMSX ended, when there is no port left to
    // plug into.
    if (quit_ || !openmsx_.running())
        return;
    const ControllerNames controllers;
    pad_ports_.apply(pads_, pads_enabled_, controllers);
    std::fflush(stdout);
}

// Sent without waiting, so typing does not hold up the window. A refusal arrives later in the
// callback, which cuts the command word off: "keymatrixdown 6 8" is noted as key 6 8.
void MsxHost::send_key(MatrixKey key, bool down) {
    const std::string tcl = std::string(down ? "keymatrixdown " : "keymatrixup ") +
                            std::to_string(key.row) + " " + std::to_string(key.mask());
    openmsx_.send(tcl, [this, tcl](const Result& result) {
        if (!result.ok)
            unused_.note("The key " + tcl.substr(tcl.find(' ') + 1) + " (" + trimmed(result.text) +
                         ")");
    });
}

// Starts a capture if the key matches with the modifiers held right now, and tells on_key whether
// the key was used up. The still key is tested first, so it wins if both captures have the same
// key.
bool MsxHost::hotkey(uint32_t virtual_key) {
    const host_common::Modifiers held{modifiers_[0], modifiers_[1], modifiers_[2]};
    if (host_common::is_hotkey(capture_keys_.still, virtual_key, held))
        capture_still();
    else if (host_common::is_hotkey(capture_keys_.movie, virtual_key, held))
        toggle_movie();
    else
        return false;
    return true;
}

// Follows one key from the window to the machine. Capture keys are taken out first; the others are
// translated by key_for and kept in held_ until they are released.
void MsxHost::on_key(uint32_t virtual_key, intptr_t flags) {
    const bool released = (flags & KROLIB_UI_KEY_RELEASED) != 0;
    // The modifiers are recorded on press and release before any return below, so hotkey sees
    // their present state. Codes 0x10 to 0x12 become indexes 0 to 2. They still go on to the
    // machine as ordinary keys.
    if (virtual_key >= 0x10 && virtual_key <= 0x12)
        modifiers_[virtual_key - 0x10] = !released;
    if (released) {
        // A key that started a capture was never pressed in the machine, so its release is
        // swallowed. For others held_ gives back the matrix key stored at the press, which stays
        // right even if the assignments changed in between.
        if (hotkeys_held_.erase(virtual_key) == 0)
            if (const auto key = held_.release(virtual_key))
                send_key(*key, false);
        return;
    }
    // Automatic repeats are dropped: the matrix key is down already, and a held capture key must
    // not take picture after picture.
    if ((flags & KROLIB_UI_KEY_REPEAT) != 0 || hotkeys_held_.count(virtual_key) != 0)
        return;
    if (hotkey(virtual_key)) {
        hotkeys_held_.insert(virtual_key);
        return;
    }
    if (const auto key = key_for(virtual_key, tenkey_, pad_keys_, pads_enabled_))
        if (const auto pressed = held_.press(virtual_key, *key))
            send_key(*pressed, true);
}

std::string MsxHost::capture_folder(intptr_t item, const char* what) {
    const std::string folder = host_common::capture_folder(ui_, item);
    if (folder.empty())
        std::printf("kroui-msx: no %s folder is set\n", what);
    return folder;
}

void MsxHost::capture_still() {
    const std::string folder = capture_folder(KROLIB_UI_MISC_SCREENCAPTURE_PATH, "still-image");
    if (folder.empty())
        return;
    const host_common::StillFormat format = host_common::still_format(ui_);
    // openMSX writes the machine's own picture as PNG; we bring it to the player's format.
    char* shot = g_build_filename(g_get_tmp_dir(), "kroui-msx-XXXXXX.png", nullptr);
    // The file is created empty to reserve a unique name, and g_mkstemp writes that name into
    // shot. The descriptor is closed at once, since openMSX opens the file by its name.
    const int fd = g_mkstemp(shot);
    if (fd >= 0)
        close(fd);
    std::string error;
    host_common::Image image;
    // Each step runs only if those before it succeeded. The empty branch is on purpose: read_png
    // has filled error itself, and the message is printed below.
    if (fd < 0)
        error = "no room for the picture";
    else if (!command("screenshot -raw " + tcl_word(shot)))
        error = "openMSX took no picture";
    else if (!read_png(shot, image, error))
        ;
    else {
        const std::string path =
            folder + "/" +
            host_common::capture_name(plain_name(game_name_), std::time(nullptr), format.type);
        if (host_common::write_image(path, image, format.type, format.png_level,
                                     format.jpeg_quality, error))
            std::printf("kroui-msx: still image saved to %s\n", path.c_str());
    }
    // The temporary file goes on success and failure alike, but only if it was created here.
    if (fd >= 0)
        g_unlink(shot);
    g_free(shot);
    if (!error.empty())
        std::printf("kroui-msx: %s\n", error.c_str());
}

void MsxHost::toggle_movie() {
    if (recording_) {
        // recording_ is cleared whether or not openMSX accepts the stop, so the next press of the
        // key starts a new movie.
        if (command("record stop"))
            std::printf("kroui-msx: movie stopped\n");
        recording_ = false;
        return;
    }
    const std::string folder = capture_folder(KROLIB_UI_MISC_MOVIECAPTURE_PATH, "movie");
    if (folder.empty())
        return;
    // These defaults hold if the library leaves the values alone; they match the size
    // push_settings gives.
    int32_t width = 640, height = 480;
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_WIDTH), &width, nullptr);
    ui_.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT), &height, nullptr);
    std::string path = folder + "/" +
                       host_common::capture_name(plain_name(game_name_), std::time(nullptr),
                                                 host_common::ImageType::png);
    // The name was made for a PNG, and its last four characters make way for the movie's ending:
    // game.png becomes game.avi.
    path.replace(path.size() - 4, 4, ".avi");
    const std::string size = movie_size_option(width, height);
    // An empty size option adds neither a word nor a blank. recording_ is set only once openMSX
    // has agreed, so after a refusal the next press tries to start again.
    if (command("record start " + (size.empty() ? "" : size + " ") + tcl_word(path))) {
        recording_ = true;
        std::printf("kroui-msx: movie to %s\n", path.c_str());
    }
}

/* ---- the run ----------------------------------------------------------------------------- */

int MsxHost::on_time_log(void* self) {
    static_cast<MsxHost*>(self)->log_time();
    // Keeps the timer going; it ends when stop_openmsx removes it.
    return G_SOURCE_CONTINUE;
}

void MsxHost::log_time() {
    if (quit_ || !openmsx_.running())
        return;
    // Prints the machine's time beside the host's monotonic clock, so the two can be compared.
    // GLib counts microseconds, so 12345678 is shown as 12.346.
    openmsx_.send("machine_info time", [](const Result& result) {
        if (result.ok)
            std::printf("kroui-msx: machine time %s at %.3f\n", result.text.c_str(),
                        double(g_get_monotonic_time()) / 1e6);
        std::fflush(stdout);
    });
}

// Reached from request_quit, run and the destructor, so it can run several times. Each source
// number is set back to 0 and recording_ to false, and a second pass finds nothing left to do for
// them.
void MsxHost::stop_openmsx() {
    if (time_log_timer_ != 0)
        g_source_remove(time_log_timer_);
    time_log_timer_ = 0;
    if (pad_idle_ != 0)
        g_source_remove(pad_idle_);
    pad_idle_ = 0;
    // The movie is ended while openMSX can still take a command, before the process is stopped.
    if (recording_)
        command("record stop");
    recording_ = false;
    dock_.release(); // before the main window, its parent, goes
    openmsx_.stop();
}

// The whole life of the program: start, main loop, shutdown and exit status. The window must exist
// before openMSX, which needs a place for its picture, and openMSX must run before it can be set
// up.
int MsxHost::run() {
    std::string error;
    // The chain stops at the first step that fails. The comma puts push_settings, which returns
    // nothing, before the window is shown, so it opens with its title, size and settings in place.
    const bool ready =
        check_media(error) && open_library(error) &&
        (push_settings(), ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_SHOW),
                                        nullptr, nullptr) == KROLIB_OK) &&
        start_openmsx(error) && set_up_machine(error);
    if (!ready) {
        std::fprintf(stderr, "kroui-msx: %s\n", error.c_str());
        stop_openmsx();
        if (ui_initialised_)
            ui_.Term();
        ui_initialised_ = false;
        return 1;
    }
    // These wait for set_up_machine: the drive lists need its drive count, and the saves are asked
    // of the running openMSX. plug_pads comes after read_assignments because it uses what that has
    // read.
    push_drives();
    read_stamps();
    read_assignments();
    plug_pads();
    // The machine's keyboard: every key the window takes comes to us.
    ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_KEYBOARD), arg(1), nullptr);
    if (options_.time_log)
        time_log_timer_ = g_timeout_add(250, GSourceFunc(on_time_log), this);
    // Lives until run returns, so the time limit and the signals stay connected for the whole
    // loop. These quits count as no failure.
    const host_common::QuitSources quit_sources(
        options_.seconds, [this](const char* why) { request_quit(why, false); });
    std::printf("kroui-msx: running %s\n", game_name_.c_str());
    std::fflush(stdout);

    // Each pass sleeps until there is something to dispatch. The handlers called from it set
    // quit_, so no quit can go unnoticed; if openMSX ended during the start, the loop is not
    // entered at all.
    while (!quit_)
        g_main_context_iteration(nullptr, TRUE);

    std::printf("kroui-msx: %s\n", quit_reason_.c_str());
    // Before Term, because the picture's window is a child of the main window. If request_quit
    // closed the library from a nested loop, the block below is skipped.
    stop_openmsx();
    if (ui_initialised_) {
        if (!player_quit_)
            ui_.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_HIDE), nullptr, nullptr);
        ui_.Term();
        ui_initialised_ = false;
    }
    // Set when openMSX ended by itself. The reason is on stdout already; stderr gets it too, and
    // the status is 1.
    if (failed_) {
        std::fprintf(stderr, "kroui-msx: %s\n", quit_reason_.c_str());
        return 1;
    }
    std::printf("kroui-msx: ended cleanly\n");
    return 0;
}

} // namespace msx
