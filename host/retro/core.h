// SPDX-License-Identifier: MIT
// core.h - one libretro core loaded with dlopen, and the frontend side of its callbacks.
#pragma once

#include <libretro-common/libretro.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace retro {

// What a frame gives the host: pixels as the core left them, valid until the next frame.
struct Frame {
    const void* pixels = nullptr;
    unsigned width = 0, height = 0;
    size_t pitch = 0;
    retro_pixel_format format = RETRO_PIXEL_FORMAT_0RGB1555;
};

// The frontend's answers to a core, set by the host before the core runs.
struct CoreHooks {
    std::function<void(const Frame&)> video;             // a new frame (or a dupe: pixels null)
    std::function<void(const int16_t*, size_t)> audio;   // interleaved stereo frames
    std::function<bool(unsigned port, unsigned id)> pad; // RetroPad button state
    std::function<bool(unsigned key)> key;               // keyboard key state (RETROK_*)
    std::function<int16_t(unsigned port, unsigned id)> mouse; // RETRO_DEVICE_MOUSE state
    std::function<void(const retro_game_geometry&)> geometry;
    std::function<void(const retro_system_av_info&)> av_info;
    std::function<void()> shutdown;
    std::function<void(const std::string&)> message; // a notice for the player, trimmed
};

// A text a core hands over (its name, version, log lines, notices) as one clean line: blanks
// around it gone, control characters made spaces, at most `limit` bytes, cut between characters.
std::string core_text(const char* text, size_t limit = 256);

// The disk tray of a core with a disk-control interface.
struct DiskControl {
    retro_disk_control_ext_callback calls{};
    bool has_labels = false;
};

class Core {
public:
    // Loads the core library; on failure `error` says why and the core is unusable.
    Core(const std::string& path, std::string& error);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    void set_hooks(CoreHooks hooks) { hooks_ = std::move(hooks); }
    void set_directories(std::string system, std::string save);

    // Loads one content file (data or path, as the core wants); false with a reason otherwise.
    bool load_game(const std::string& path, std::string& error);
    bool loaded() const { return game_loaded_; }

    void run();
    void reset();
    std::vector<uint8_t> serialize() const; // empty when the core cannot save now
    bool unserialize(const std::vector<uint8_t>& state);

    const retro_system_info& info() const { return info_; }
    // "Nestopia 1.52.0": the core's name and version as the log and the title show them.
    std::string name() const;
    const retro_system_av_info& av() const { return av_; }
    retro_pixel_format pixel_format() const { return format_; }
    const std::optional<DiskControl>& disks() const { return disks_; }
    bool accepts_extension(const std::string& extension) const;
    // Tells a core with a keyboard callback that a key went down or up.
    void key_event(bool down, unsigned key, uint32_t character, uint16_t modifiers);

private:
    bool environment(unsigned command, void* data);
    static bool on_environment(unsigned command, void* data);
    static void on_video(const void* data, unsigned width, unsigned height, size_t pitch);
    static void on_audio_sample(int16_t left, int16_t right);
    static size_t on_audio_batch(const int16_t* data, size_t frames);
    static void on_input_poll();
    static int16_t on_input_state(unsigned port, unsigned device, unsigned index, unsigned id);
    static void on_log(retro_log_level level, const char* format, ...);

    struct Api;
    void* library_ = nullptr;
    Api* api_ = nullptr;
    CoreHooks hooks_;
    retro_system_info info_{};
    retro_system_av_info av_{};
    retro_pixel_format format_ = RETRO_PIXEL_FORMAT_0RGB1555;
    std::optional<DiskControl> disks_;
    retro_keyboard_event_t keyboard_event_ = nullptr;
    std::string system_dir_, save_dir_;
    std::vector<uint8_t> content_; // kept alive: cores may point into it
    std::string content_path_;
    bool initialised_ = false, game_loaded_ = false;
};

} // namespace retro
