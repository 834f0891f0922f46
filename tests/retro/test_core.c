// SPDX-License-Identifier: MIT
/*
 * test_core.c - a libretro core of the test's own: a solid picture whose colour names the disk
 * in its tray, in the pixel format KROUI_TEST_CORE_FORMAT asks for (0 0RGB1555, 1 XRGB8888,
 * 2 RGB565). Disk 1 green, disk 2 magenta, disk 3 yellow, the tray open black; white while its
 * keypad's 1 is held. Content whose first bytes are "bad" is refused.
 * A computer's keyboard and mouse: the characters typed reach it through the keyboard callback
 * and Enter prints them ("test core: typed WORD"); a mouse cursor follows the mouse's motion
 * and a left click prints where it is ("test core: click at X,Y").
 */
#include <libretro-common/libretro.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Acts as a small core for a libretro frontend, with all its state in file-level variables. The
// frontend hands over its callbacks first; retro_load_game then settles the pixel format, puts the
// content's path in image slot 0 and registers the disk control and keyboard callbacks. Each
// retro_run polls the input, picks one colour and sends one picture and one batch of sound. The
// disk control functions change the tray and image index between runs, and the next picture shows
// the result. Loading and running call the callbacks without a null check, so these must be set
// beforehand.
#define WIDTH 64
#define HEIGHT 48
#define MAX_IMAGES 8

static retro_environment_t environ_cb;
static retro_video_refresh_t video_cb;
static retro_audio_sample_batch_t audio_cb;
static retro_input_poll_t poll_cb;
static retro_input_state_t input_cb;
static enum retro_pixel_format format = RETRO_PIXEL_FORMAT_0RGB1555;
// The first image_count slots are in use. Each holds a path of up to 1023 bytes and its
// terminator, and snprintf cuts a longer one.
static char images[MAX_IMAGES][1024];
static unsigned image_count, image_index;
static bool ejected;
// Four bytes for each pixel, enough for XRGB8888. The two-byte formats fill only the first half.
static uint32_t pixels[WIDTH * HEIGHT];
// Two channels of 882 samples, the sound of one run. Static storage starts as zeros, which is
// silence.
static int16_t silence[2 * 882];
static char typed[64];
static size_t typed_length;
static int cursor_x, cursor_y, left_was_down;

static void RETRO_CALLCONV on_key(bool down, unsigned keycode, uint32_t character,
                                  uint16_t modifiers) {
    (void)modifiers;
    // Releases are ignored, so a key pressed once adds its character once.
    if (!down)
        return;
    if (keycode == RETROK_RETURN) {
        // The buffer has no terminating zero, so the precision tells printf where to stop.
        printf("test core: typed %.*s\n", (int)typed_length, typed);
        // Output to a pipe is normally held in a buffer, so without the flush a program waiting
        // for this line might not see it until much later.
        fflush(stdout);
        typed_length = 0;
    } else if (character >= 0x20 && character < 0x7F && typed_length < sizeof typed) {
        // Only printable ASCII gets here, 0x20 to 0x7E. Once 64 characters are held, further ones
        // are dropped until Enter empties the buffer.
        typed[typed_length++] = (char)character;
    }
}

static bool set_eject_state(bool eject) {
    ejected = eject;
    return true;
}
static bool get_eject_state(void) {
    return ejected;
}
static unsigned get_image_index(void) {
    return image_index;
}
// A disk can be changed only while the tray is open, so the frontend has to eject, set the index
// and then close the tray. An index past the last image is refused, which also rules out the
// libretro way of choosing no disk.
static bool set_image_index(unsigned index) {
    if (!ejected || index >= image_count)
        return false;
    image_index = index;
    return true;
}
static unsigned get_num_images(void) {
    return image_count;
}
// Only slots that exist can be filled, so a new image takes add_image_index first and this call
// second. A null info, with which libretro asks for removal, is refused.
static bool replace_image_index(unsigned index, const struct retro_game_info* info) {
    if (index >= image_count || info == NULL || info->path == NULL)
        return false;
    snprintf(images[index], sizeof images[index], "%s", info->path);
    return true;
}
static bool add_image_index(void) {
    if (image_count >= MAX_IMAGES)
        return false;
    images[image_count++][0] = '\0';
    return true;
}
static bool set_initial_image(unsigned index, const char* path) {
    (void)index, (void)path;
    return false;
}
static bool get_image_path(unsigned index, char* path, size_t size) {
    if (index >= image_count)
        return false;
    snprintf(path, size, "%s", images[index]);
    return true;
}
static bool get_image_label(unsigned index, char* label, size_t size) {
    if (index >= image_count)
        return false;
    // The letter counts up from A, so index 0 ends in A and index 7, the last that MAX_IMAGES
    // allows, in H.
    snprintf(label, size, "テストディスク %c", 'A' + (int)index);
    return true;
}

// The entries are matched by position, so their order must follow the members of the libretro
// structure.
static const struct retro_disk_control_ext_callback disk_control = {
    set_eject_state,     get_eject_state, get_image_index,   set_image_index, get_num_images,
    replace_image_index, add_image_index, set_initial_image, get_image_path,  get_image_label,
};

RETRO_API void retro_set_environment(retro_environment_t cb) {
    environ_cb = cb;
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) {
    video_cb = cb;
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t cb) {
    (void)cb;
}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) {
    audio_cb = cb;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) {
    poll_cb = cb;
}
RETRO_API void retro_set_input_state(retro_input_state_t cb) {
    input_cb = cb;
}
RETRO_API void retro_init(void) {}
RETRO_API void retro_deinit(void) {}
RETRO_API unsigned retro_api_version(void) {
    return RETRO_API_VERSION;
}
RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device) {
    (void)port, (void)device;
}
RETRO_API void retro_reset(void) {}

RETRO_API void retro_get_system_info(struct retro_system_info* info) {
    memset(info, 0, sizeof *info);
    info->library_name = "kroui test core";
    info->library_version = "1";
    info->valid_extensions = "img";
    // Makes the frontend pass a path, which retro_load_game needs because it opens the file
    // itself.
    info->need_fullpath = true;
}

RETRO_API void retro_get_system_av_info(struct retro_system_av_info* info) {
    memset(info, 0, sizeof *info);
    info->geometry.base_width = info->geometry.max_width = WIDTH;
    info->geometry.base_height = info->geometry.max_height = HEIGHT;
    info->geometry.aspect_ratio = 4.0f / 3.0f;
    // The rates belong together with the batch in retro_run: 44100 samples a second over 50 frames
    // make 882 for each run.
    info->timing.fps = 50.0;
    info->timing.sample_rate = 44100.0;
}

RETRO_API bool retro_load_game(const struct retro_game_info* game) {
    if (game == NULL || game->path == NULL)
        return false;
    FILE* file = fopen(game->path, "rb");
    char start[3] = {0};
    // A file that cannot be opened counts as 0 bytes read and is accepted, as is one shorter than
    // three bytes.
    const size_t got = file ? fread(start, 1, sizeof start, file) : 0;
    if (file)
        fclose(file);
    if (got == 3 && memcmp(start, "bad", 3) == 0)
        return false;
    const char* wanted = getenv("KROUI_TEST_CORE_FORMAT");
    // atoi gives 0 for text that is not a number, which selects 0RGB1555, the same as leaving the
    // variable unset.
    format = wanted ? (enum retro_pixel_format)atoi(wanted) : RETRO_PIXEL_FORMAT_0RGB1555;
    // Asked before the disk list is touched, so a refused format leaves the list as it was.
    if (!environ_cb(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format))
        return false;
    snprintf(images[0], sizeof images[0], "%s", game->path);
    image_count = 1;
    image_index = 0;
    environ_cb(RETRO_ENVIRONMENT_SET_DISK_CONTROL_EXT_INTERFACE, (void*)&disk_control);
    struct retro_keyboard_callback keyboard = {on_key};
    environ_cb(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    return true;
}

RETRO_API bool retro_load_game_special(unsigned type, const struct retro_game_info* info,
                                       size_t count) {
    (void)type, (void)info, (void)count;
    return false;
}
RETRO_API void retro_unload_game(void) {}
RETRO_API unsigned retro_get_region(void) {
    return RETRO_REGION_PAL;
}

/* 8-bit red, green, blue in the core's format. */
static uint32_t pack(unsigned r, unsigned g, unsigned b) {
    switch (format) {
    case RETRO_PIXEL_FORMAT_XRGB8888:
        return (r << 16) | (g << 8) | b;
    case RETRO_PIXEL_FORMAT_RGB565:
        // Keeps the top 5, 6 and 5 bits of the colours, so magenta (255, 0, 255) becomes 0xF81F.
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default:
        // Keeps 5 bits of each colour with the top bit clear, so magenta becomes 0x7C1F.
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    }
}

RETRO_API void retro_run(void) {
    static const unsigned colours[3][3] = {{0, 255, 0}, {255, 0, 255}, {255, 255, 0}};
    poll_cb();
    // The three colours repeat, so a fourth image is green again.
    const unsigned* c = colours[image_index % 3];
    const int keypad_1 = input_cb(0, RETRO_DEVICE_KEYBOARD, 0, RETROK_KP1) != 0;
    // The mouse reports motion since the last poll, so the position is a running sum from 0,0 that
    // is not held to the picture's edges.
    cursor_x += input_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_X);
    cursor_y += input_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_Y);
    const int left = input_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_LEFT) != 0;
    // Only the change from up to down counts, so a button held over many frames prints one click.
    if (left && !left_was_down) {
        printf("test core: click at %d,%d\n", cursor_x, cursor_y);
        fflush(stdout);
    }
    left_was_down = left;
    // The held key wins over the open tray, and the open tray over the disk's colour.
    const uint32_t value = keypad_1  ? pack(255, 255, 255)
                           : ejected ? pack(0, 0, 0)
                                     : pack(c[0], c[1], c[2]);
    const size_t bytes = format == RETRO_PIXEL_FORMAT_XRGB8888 ? 4 : 2;
    uint8_t* row = (uint8_t*)pixels;
    for (size_t i = 0; i < WIDTH * HEIGHT; ++i)
        memcpy(row + i * bytes, &value, bytes); /* little-endian: the low bytes hold the pixel */
    // The pitch is in bytes and the rows have no padding: 64 times 2 is 128, or 64 times 4 is 256
    // for XRGB8888.
    video_cb(pixels, WIDTH, HEIGHT, WIDTH * bytes);
    audio_cb(silence, 882);
}

RETRO_API size_t retro_serialize_size(void) {
    return sizeof image_index;
}
RETRO_API bool retro_serialize(void* data, size_t size) {
    if (size < sizeof image_index)
        return false;
    memcpy(data, &image_index, sizeof image_index);
    return true;
}
RETRO_API bool retro_unserialize(const void* data, size_t size) {
    (void)data;
    return size == sizeof image_index;
}
RETRO_API void* retro_get_memory_data(unsigned id) {
    (void)id;
    return NULL;
}
RETRO_API size_t retro_get_memory_size(unsigned id) {
    (void)id;
    return 0;
}
RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned index, bool enabled, const char* code) {
    (void)index, (void)enabled, (void)code;
}
