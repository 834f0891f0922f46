// SPDX-License-Identifier: MIT
#include "quick_saves.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace retro {

namespace {
constexpr char magic[8] = {'K', 'R', 'O', 'R', 'E', 'T', 'R', 'O'};
constexpr uint32_t format_version = 1;
constexpr uint64_t max_state_bytes = 256u * 1024 * 1024;

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool take(size_t count) {
        if (bytes.size() - at < count)
            return false;
        at += count;
        return true;
    }
    bool get32(uint32_t& value) {
        if (!take(4))
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(bytes[at - 4 + i]) << (8 * i);
        return true;
    }
    bool get64(uint64_t& value) {
        if (!take(8))
            return false;
        value = 0;
        for (int i = 0; i < 8; ++i)
            value |= uint64_t(bytes[at - 8 + i]) << (8 * i);
        return true;
    }
};

uint64_t fnv1a(const uint8_t* data, size_t size, uint64_t hash = 0xCBF29CE484222325ull) {
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001B3ull;
    return hash;
}
} // namespace

uint64_t content_hash(const std::vector<uint8_t>& bytes) {
    return fnv1a(bytes.data(), bytes.size());
}

std::vector<uint8_t> encode_save(const SaveOwner& owner, const SaveFile& save) {
    std::vector<uint8_t> out(magic, magic + sizeof magic);
    put32(out, format_version);
    put32(out, uint32_t(owner.core.size()));
    out.insert(out.end(), owner.core.begin(), owner.core.end());
    put64(out, owner.game);
    put64(out, uint64_t(save.saved_at));
    put64(out, save.state.size());
    put64(out, fnv1a(save.state.data(), save.state.size()));
    out.insert(out.end(), save.state.begin(), save.state.end());
    return out;
}

std::optional<SaveFile> decode_save(const std::vector<uint8_t>& bytes, const SaveOwner& owner,
                                    std::string& why) {
    Reader in{bytes};
    uint32_t version = 0, core_size = 0;
    uint64_t game = 0, saved_at = 0, size = 0, check = 0;
    if (!in.take(sizeof magic) || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
        why = "not a kroui-retro save file";
        return std::nullopt;
    }
    if (!in.get32(version) || version != format_version) {
        why = "a save file of another kroui-retro version";
        return std::nullopt;
    }
    if (!in.get32(core_size) || core_size > 1024 || !in.take(core_size)) {
        why = "a damaged save file";
        return std::nullopt;
    }
    const std::string core(bytes.begin() + long(in.at - core_size), bytes.begin() + long(in.at));
    if (!in.get64(game) || !in.get64(saved_at) || !in.get64(size) || !in.get64(check) ||
        size > max_state_bytes || bytes.size() - in.at != size) {
        why = "a damaged save file";
        return std::nullopt;
    }
    if (core != owner.core || game != owner.game) {
        why = "a save file of another game or core (" + core + ")";
        return std::nullopt;
    }
    SaveFile save{int64_t(saved_at),
                  std::vector<uint8_t>(bytes.begin() + long(in.at), bytes.end())};
    if (fnv1a(save.state.data(), save.state.size()) != check) {
        why = "a damaged save file";
        return std::nullopt;
    }
    return save;
}

std::string save_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/kroui-retro";
}

std::string safe_name(const std::string& stem) {
    std::string name;
    for (unsigned char c : stem)
        name += (c < 0x20 || c == '/' || c == 0x7F) ? '_' : char(c);
    if (name.empty() || name[0] == '.')
        name.insert(name.begin(), '_');
    return name.substr(0, 128);
}

QuickSaves::QuickSaves(std::string folder, std::string game_name, SaveOwner owner)
    : folder_(std::move(folder)), name_(safe_name(game_name)), owner_(std::move(owner)) {}

bool QuickSaves::prepare(std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder_, code);
    if (code || access(folder_.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write quick saves into " + folder_ + ": " +
                (code ? code.message() : std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

std::string QuickSaves::path(int slot) const {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(owner_.game));
    return folder_ + "/" + name_ + "-" + hash + ".slot" + std::to_string(slot);
}

bool QuickSaves::write(int slot, const SaveFile& save, std::string& error) {
    const std::vector<uint8_t> bytes = encode_save(owner_, save);
    const std::string target = path(slot), temporary = target + ".new";
    // Written aside and renamed over the old one, so a failed save never damages a slot.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        done += written ? size_t(count) : 0;
    }
    written = written && fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0)
        written = false;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<SaveFile> QuickSaves::read(int slot, std::string& why) const {
    std::ifstream file(path(slot), std::ios::binary | std::ios::ate);
    if (!file) {
        why = "the slot is empty";
        return std::nullopt;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || uint64_t(size) > max_state_bytes + 4096) {
        why = "a damaged save file";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        why = "an unreadable save file";
        return std::nullopt;
    }
    return decode_save(bytes, owner_, why);
}

std::optional<int64_t> QuickSaves::stamp(int slot) const {
    std::string why;
    const auto save = read(slot, why);
    return save ? std::optional<int64_t>(save->saved_at) : std::nullopt;
}

void QuickSaves::erase_all() {
    for (int slot = 0; slot < quick_slots; ++slot)
        std::remove(path(slot).c_str());
}

} // namespace retro
