// SPDX-License-Identifier: MIT
#include "capture_settings.h"

#include "store_items.h"

#include <filesystem>
#include <glib.h>

namespace host_common {

// Derives capture folders from the desktop's user directories and reads the stored folder and
// image format through GetConfig.
std::string default_capture_folder(UserFolder under, const std::string& host) {
    const char* named = g_get_user_special_dir(
        under == UserFolder::videos ? G_USER_DIRECTORY_VIDEOS : G_USER_DIRECTORY_PICTURES);
    // GLib owns the named folder, while the built path is a new allocation that must be freed
    // after copying.
    char* folder = g_build_filename(named ? named : g_get_home_dir(), host.c_str(), nullptr);
    const std::string path = folder;
    g_free(folder);
    return path;
}

std::string capture_folder(const KrouiApi& ui, intptr_t misc_item) {
    char folder[4096] = "";
    ui.GetConfig(KROLIB_UI_CONFIG_MISC, arg(misc_item), folder, arg(sizeof folder));
    if (folder[0] == '\0')
        return {};
    // With an error code, a failed creation does not throw; the path is returned regardless, and
    // opening a file there reports the problem.
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    return folder;
}

StillFormat still_format(const KrouiApi& ui) {
    // These values stand wherever GetConfig writes nothing.
    int32_t type = KROLIB_UI_GRP_PNG, level = 6, quality = 90;
    ui.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_SCREENCAPTURE_TYPE), &type, nullptr);
    ui.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_SCREENCAPTURE_PNG), &level, nullptr);
    ui.GetConfig(KROLIB_UI_CONFIG_MISC, arg(KROLIB_UI_MISC_SCREENCAPTURE_JPEG), &quality, nullptr);
    // A type other than BMP or JPEG becomes PNG.
    return {type == KROLIB_UI_GRP_BMP    ? ImageType::bmp
            : type == KROLIB_UI_GRP_JPEG ? ImageType::jpeg
                                         : ImageType::png,
            level, quality};
}

} // namespace host_common
