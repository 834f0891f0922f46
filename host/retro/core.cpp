// SPDX-License-Identifier: MIT
#include "core.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>

namespace retro {

namespace {
// Runs a libretro core behind an object: the constructor resolves its functions and registers the
// callbacks, and after a successful load_game the run, reset and state calls pass through to it.
// In the other direction the core calls plain static functions, which find the object through this
// pointer and hand frames, sound and input questions to the host's hooks. Init already happens in
// the constructor, before the host can set hooks, so each hook is tested before it is called.
Core* current = nullptr; // libretro callbacks carry no context: one core per process

// A core's file is untrusted input: only sizes this large are read into memory.
constexpr std::streamoff max_content_bytes = 512 * 1024 * 1024;
} // namespace

// The core's entry points, filled by offset from the symbol table in the constructor. A new entry
// needs a line in both places, or it stays null.
struct Core::Api {
    void (*init)();
    void (*deinit)();
    unsigned (*api_version)();
    void (*get_system_info)(retro_system_info*);
    void (*get_system_av_info)(retro_system_av_info*);
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*set_controller_port_device)(unsigned, unsigned);
    void (*reset)();
    void (*run)();
    size_t (*serialize_size)();
    bool (*serialize)(void*, size_t);
    bool (*unserialize)(const void*, size_t);
    bool (*load_game)(const retro_game_info*);
    void (*unload_game)();
};

Core::Core(const std::string& path, std::string& error) {
    // RTLD_NOW makes a missing function dependency fail here instead of in the middle of a game,
    // and RTLD_LOCAL keeps the core's symbols from being used to resolve libraries loaded later.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        error = std::string("cannot load the core: ") + dlerror();
        return;
    }
    static const struct {
        const char* name;
        size_t offset;
    } symbols[] = {
        {"retro_init", offsetof(Api, init)},
        {"retro_deinit", offsetof(Api, deinit)},
        {"retro_api_version", offsetof(Api, api_version)},
        {"retro_get_system_info", offsetof(Api, get_system_info)},
        {"retro_get_system_av_info", offsetof(Api, get_system_av_info)},
        {"retro_set_environment", offsetof(Api, set_environment)},
        {"retro_set_video_refresh", offsetof(Api, set_video_refresh)},
        {"retro_set_audio_sample", offsetof(Api, set_audio_sample)},
        {"retro_set_audio_sample_batch", offsetof(Api, set_audio_sample_batch)},
        {"retro_set_input_poll", offsetof(Api, set_input_poll)},
        {"retro_set_input_state", offsetof(Api, set_input_state)},
        {"retro_set_controller_port_device", offsetof(Api, set_controller_port_device)},
        {"retro_reset", offsetof(Api, reset)},
        {"retro_run", offsetof(Api, run)},
        {"retro_serialize_size", offsetof(Api, serialize_size)},
        {"retro_serialize", offsetof(Api, serialize)},
        {"retro_unserialize", offsetof(Api, unserialize)},
        {"retro_load_game", offsetof(Api, load_game)},
        {"retro_unload_game", offsetof(Api, unload_game)},
    };
    // From here on an early return leaves the table to the destructor, which deletes it but calls
    // no core function while `initialised_` is false.
    api_ = new Api{};
    for (const auto& symbol : symbols) {
        void* address = dlsym(library_, symbol.name);
        if (address == nullptr) {
            error = path + " is not a libretro core (no " + symbol.name + ")";
            return;
        }
        // dlsym returns an object pointer, while the members are function pointers of many types.
        // Copying the bytes fills any of them without a cast for each.
        std::memcpy(reinterpret_cast<char*>(api_) + symbol.offset, &address, sizeof address);
    }
    if (api_->api_version() != RETRO_API_VERSION) {
        error = "the core speaks libretro version " + std::to_string(api_->api_version()) +
                ", not " + std::to_string(RETRO_API_VERSION);
        return;
    }
    // A second object fails here and leaves the first one's callbacks untouched, since `current`
    // still names the first.
    if (current != nullptr) {
        error = "a core is already loaded";
        return;
    }
    // This comes before set_environment and init because a core may call the environment callback
    // from inside either, and with no current object the request would not reach `environment`.
    current = this;
    api_->get_system_info(&info_);
    api_->set_environment(on_environment);
    api_->init();
    api_->set_video_refresh(on_video);
    api_->set_audio_sample(on_audio_sample);
    api_->set_audio_sample_batch(on_audio_batch);
    api_->set_input_poll(on_input_poll);
    api_->set_input_state(on_input_state);
    initialised_ = true;
}

// The game is unloaded before the core is shut down, and `current` is cleared only afterwards, so
// callbacks made during either step still find this object.
Core::~Core() {
    if (initialised_) {
        if (game_loaded_)
            api_->unload_game();
        api_->deinit();
    }
    if (current == this)
        current = nullptr;
    delete api_;
    // The core library stays mapped: cores leave threads and atexit handlers behind.
}

void Core::set_directories(std::string system, std::string save) {
    system_dir_ = std::move(system);
    save_dir_ = std::move(save);
}

// A core that names no extensions accepts everything. Otherwise the match ignores case.
bool Core::accepts_extension(const std::string& extension) const {
    if (info_.valid_extensions == nullptr)
        return true;
    std::string list = info_.valid_extensions, wanted = extension;
    std::transform(list.begin(), list.end(), list.begin(), ::tolower);
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), ::tolower);
    size_t start = 0;
    // For "nes|fds" and a wanted "fds", the first pass compares characters 0 to 3, the second 4 to
    // 7 and matches. The last piece has no bar, so its end is capped at the list's length, and the
    // next start lies beyond it and ends the loop.
    while (start <= list.size()) {
        const size_t end = std::min(list.find('|', start), list.size());
        if (list.compare(start, end - start, wanted) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool Core::load_game(const std::string& path, std::string& error) {
    if (!initialised_) {
        error = "the core is not usable";
        return false;
    }
    // The path is kept in a member because the core receives a pointer to its characters and may
    // use it after this call.
    content_path_ = path;
    retro_game_info game{content_path_.c_str(), nullptr, 0, nullptr};
    // A core that wants the full path opens the file itself and gets null data with size 0. For
    // the others the whole file is read first.
    if (!info_.need_fullpath) {
        // Opening at the end makes tellg give the file's size. It gives -1 on failure, which the
        // size check below turns away before the cast to size_t.
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (!file) {
            error = "cannot read " + path;
            return false;
        }
        const std::streamoff size = file.tellg();
        if (size < 0 || size > max_content_bytes) {
            error = path + " is too large to be a game";
            return false;
        }
        content_.resize(static_cast<size_t>(size));
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(content_.data()), size)) {
            error = "cannot read " + path;
            return false;
        }
        game.data = content_.data();
        game.size = content_.size();
    }
    if (!api_->load_game(&game)) {
        error = std::string("the core (") + info_.library_name + ") refused " + path;
        return false;
    }
    // Size and timing may depend on the game, so they are asked for only once it has loaded. A
    // refused game leaves `game_loaded_` as it was.
    game_loaded_ = true;
    api_->get_system_av_info(&av_);
    api_->set_controller_port_device(0, RETRO_DEVICE_JOYPAD);
    api_->set_controller_port_device(1, RETRO_DEVICE_JOYPAD);
    return true;
}

// Does nothing before a game is loaded or when the core registered no keyboard callback.
void Core::key_event(bool down, unsigned key, uint32_t character, uint16_t modifiers) {
    if (game_loaded_ && keyboard_event_ != nullptr)
        keyboard_event_(down, key, character, modifiers);
}

void Core::run() {
    if (game_loaded_)
        api_->run();
}

void Core::reset() {
    if (game_loaded_)
        api_->reset();
}

std::vector<uint8_t> Core::serialize() const {
    std::vector<uint8_t> state;
    if (!game_loaded_)
        return state;
    // The size is asked for on every save because a core may change it. A size of 0 or a refused
    // save gives an empty vector, which unserialize rejects without calling the core.
    state.resize(api_->serialize_size());
    if (state.empty() || !api_->serialize(state.data(), state.size()))
        state.clear();
    return state;
}

bool Core::unserialize(const std::vector<uint8_t>& state) {
    return game_loaded_ && !state.empty() && api_->unserialize(state.data(), state.size());
}

// Answers one request of the core. True means the command was accepted and any result was written
// through `data`; false tells the core to manage without it.
bool Core::environment(unsigned command, void* data) {
    switch (command) {
    // This allows the core to send a null frame for an unchanged picture. on_video passes the null
    // on, so the video hook has to expect it.
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE: {
        const std::string text = core_text(static_cast<const retro_message*>(data)->msg);
        std::printf("core says: %s\n", text.c_str());
        if (hooks_.message && !text.empty())
            hooks_.message(text);
        return true;
    }
    case RETRO_ENVIRONMENT_SHUTDOWN:
        if (hooks_.shutdown)
            hooks_.shutdown();
        return true;
    case RETRO_ENVIRONMENT_SET_PERFORMANCE_LEVEL:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_CONTROLLER_INFO:
    case RETRO_ENVIRONMENT_SET_SUBSYSTEM_INFO:
    case RETRO_ENVIRONMENT_SET_MEMORY_MAPS:
    case RETRO_ENVIRONMENT_SET_SUPPORT_ACHIEVEMENTS:
        return true; // noted and not needed: cores run on their defaults here
    // The core gets a pointer into our string, which holds only until set_directories replaces the
    // text.
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
        *static_cast<const char**>(data) = system_dir_.c_str();
        return true;
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char**>(data) = save_dir_.c_str();
        return true;
    // An unknown format is refused and the earlier one stays in force, 0RGB1555 if none was set.
    // Each frame carries the format stored here.
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        const auto format = *static_cast<const retro_pixel_format*>(data);
        if (format != RETRO_PIXEL_FORMAT_0RGB1555 && format != RETRO_PIXEL_FORMAT_XRGB8888 &&
            format != RETRO_PIXEL_FORMAT_RGB565)
            return false;
        format_ = format;
        return true;
    }
    case RETRO_ENVIRONMENT_SET_DISK_CONTROL_INTERFACE: {
        const auto* calls = static_cast<const retro_disk_control_callback*>(data);
        DiskControl control;
        // Only the older, shorter struct is copied. The extended calls after it stay null and
        // `has_labels` stays false, so users of the tray must test them first.
        std::memcpy(&control.calls, calls, sizeof *calls); // the ext interface starts alike
        disks_ = control;
        return true;
    }
    // Version 1 tells the core that it may register the extended interface, handled next.
    case RETRO_ENVIRONMENT_GET_DISK_CONTROL_INTERFACE_VERSION:
        *static_cast<unsigned*>(data) = 1;
        return true;
    case RETRO_ENVIRONMENT_SET_DISK_CONTROL_EXT_INTERFACE: {
        DiskControl control;
        control.calls = *static_cast<const retro_disk_control_ext_callback*>(data);
        control.has_labels = control.calls.get_image_label != nullptr;
        disks_ = control;
        return true;
    }
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        // Only the function pointer is kept, as the struct around it belongs to the core and may
        // be gone after the call.
        keyboard_event_ = static_cast<const retro_keyboard_callback*>(data)->callback;
        return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback*>(data)->log = on_log;
        return true;
    case RETRO_ENVIRONMENT_GET_LANGUAGE:
        *static_cast<unsigned*>(data) = RETRO_LANGUAGE_JAPANESE;
        return true;
    case RETRO_ENVIRONMENT_GET_INPUT_BITMASKS:
        return true;
    // Version 0 makes a core describe its options through the plain SET_VARIABLES command, which
    // is accepted above.
    case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
        *static_cast<unsigned*>(data) = 0;
        return true;
    // Replaces the picture's size and aspect but leaves the timing alone, while SET_SYSTEM_AV_INFO
    // replaces both. In each case `av_` is updated before the hook runs, so av() already agrees
    // with the hook's argument.
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
        av_.geometry = *static_cast<const retro_game_geometry*>(data);
        if (hooks_.geometry)
            hooks_.geometry(av_.geometry);
        return true;
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO:
        av_ = *static_cast<const retro_system_av_info*>(data);
        if (hooks_.av_info)
            hooks_.av_info(av_);
        return true;
    default:
        return false; // GET_VARIABLE and the rest: the core's defaults hold
    }
}

bool Core::on_environment(unsigned command, void* data) {
    return current != nullptr && data != nullptr ? current->environment(command, data)
                                                 : command == RETRO_ENVIRONMENT_SHUTDOWN;
}

// RETRO_HW_FRAME_BUFFER_VALID is a marker for a hardware-rendered frame and not an address of
// pixels, so such frames are dropped before anything reads them.
void Core::on_video(const void* data, unsigned width, unsigned height, size_t pitch) {
    if (current == nullptr || !current->hooks_.video || data == RETRO_HW_FRAME_BUFFER_VALID)
        return;
    current->hooks_.video(Frame{data, width, height, pitch, current->format_});
}

// A single sample travels as a batch of one frame, so the audio hook serves both kinds of core.
void Core::on_audio_sample(int16_t left, int16_t right) {
    const int16_t frame[2] = {left, right};
    on_audio_batch(frame, 1);
}

size_t Core::on_audio_batch(const int16_t* data, size_t frames) {
    if (current != nullptr && current->hooks_.audio)
        current->hooks_.audio(data, frames);
    // All frames count as taken even without a hook, since a core may offer again what was not
    // consumed.
    return frames;
}

// The core needs a function to call here, but there is nothing to gather: on_input_state asks the
// hooks directly.
void Core::on_input_poll() {}

int16_t Core::on_input_state(unsigned port, unsigned device, unsigned, unsigned id) {
    if (current == nullptr)
        return 0;
    // A device number may carry a subclass in its upper bits. The mask removes it, so a special
    // kind of joypad is still answered as a joypad.
    if ((device & RETRO_DEVICE_MASK) == RETRO_DEVICE_KEYBOARD)
        return current->hooks_.key && current->hooks_.key(id) ? 1 : 0;
    if ((device & RETRO_DEVICE_MASK) == RETRO_DEVICE_MOUSE)
        return current->hooks_.mouse ? current->hooks_.mouse(port, id) : 0;
    if (!current->hooks_.pad || (device & RETRO_DEVICE_MASK) != RETRO_DEVICE_JOYPAD)
        return 0;
    // All buttons in one answer, bit n for button n: buttons 0 and 3 held give 1 + 8 = 9. R3 is
    // bit 15, the sign bit, so the value may be negative while its bits are still right.
    if (id == RETRO_DEVICE_ID_JOYPAD_MASK) {
        int16_t mask = 0;
        for (unsigned button = 0; button <= RETRO_DEVICE_ID_JOYPAD_R3; ++button)
            if (current->hooks_.pad(port, button))
                mask = static_cast<int16_t>(mask | (1 << button));
        return mask;
    }
    return current->hooks_.pad(port, id) ? 1 : 0;
}

// Levels below a warning are dropped. Longer messages are cut by vsnprintf to fit the buffer, then
// by core_text to its default limit.
void Core::on_log(retro_log_level level, const char* format, ...) {
    if (level < RETRO_LOG_WARN)
        return;
    char line[1024];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf("core: %s\n", core_text(line).c_str());
}

std::string core_text(const char* text, size_t limit) {
    std::string line = text != nullptr ? text : "";
    // Only single bytes below 0x20 and 0x7F are replaced. Bytes of multi-byte UTF-8 characters are
    // 0x80 or more and pass unchanged.
    for (char& c : line)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = ' ';
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    if (line.size() > limit) {
        // With a limit of 256 and a three-byte character starting at byte 255, byte 256 is a
        // continuation byte, so the cut moves back to 255 and the whole character goes.
        size_t cut = limit;
        while (cut > 0 && ((unsigned char)line[cut] & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        line.resize(cut);
    }
    return line;
}

// A blank version adds nothing, so the name does not end in a space.
std::string Core::name() const {
    const std::string version = core_text(info_.library_version);
    return core_text(info_.library_name) + (version.empty() ? "" : " " + version);
}

} // namespace retro
