// SPDX-License-Identifier: MIT
#include "quick_saves.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace retro {

namespace {
// Packs a save state with its owner, time and checksum into bytes, and keeps such files in
// numbered slots. The layout is this 8-byte mark, version, core name length and name, game hash,
// time, state size, state checksum and the state, with numbers least significant byte first; the
// fixed fields take 48 bytes. Writing goes through encode_save into an aside file that is renamed
// over the slot. Reading goes through decode_save, which checks owner and checksum before a state
// is given out. prepare() comes before the first write, since write() does not create the folder.
constexpr char magic[8] = {'K', 'R', 'O', 'R', 'E', 'T', 'R', 'O'};
constexpr uint32_t format_version = 1;
constexpr uint64_t max_state_bytes = 256u * 1024 * 1024;

void put32(std::vector<uint8_t>& out, uint32_t value) {
    // Shifting instead of copying memory fixes the byte order on any machine: 0x01020304 is stored
    // as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A cursor over the bytes. `at` never passes bytes.size(), so the subtraction in take() cannot
// wrap, and a failed take leaves the cursor where it was.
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
        // take() has already moved the cursor past the field, so its bytes start at at - 4.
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

// FNV-1a: each byte is mixed in before the multiplication. Empty data gives the starting hash
// back.
uint64_t fnv1a(const uint8_t* data, size_t size, uint64_t hash = 0xCBF29CE484222325ull) {
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001B3ull;
    return hash;
}
} // namespace

uint64_t content_hash(const std::vector<uint8_t>& bytes) {
    return fnv1a(bytes.data(), bytes.size());
}

// The order of fields here is the order decode_save reads them in; a change to one needs the other
// and a new format_version.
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

namespace {
// Fills in both texts and returns the empty result, so a caller can refuse in one return
// statement.
std::optional<SaveFile> refuse(Problem& problem, std::string why, const char* player) {
    problem = {std::move(why), player};
    return std::nullopt;
}
constexpr char damaged[] = "a damaged save file";
constexpr char damaged_ja[] = "データが壊れています";
} // namespace

std::string player_reason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空きがありません";
    case EROFS:
        return "書き込みできないディスクです";
    case EACCES:
    case EPERM:
        return "セーブフォルダに書き込む権限がありません";
    case ENOENT:
    case ENOTDIR:
        return "セーブフォルダを作れません";
    case EIO:
        return "ディスクの読み書きに失敗しました";
    // Reached when a caller cleared errno and the operation failed without setting it.
    case 0:
        return "書き込みに失敗しました";
    default:
        return std::string("書き込みに失敗しました (") + std::strerror(error) + ")";
    }
}

std::optional<SaveFile> decode_save(const std::vector<uint8_t>& bytes, const SaveOwner& owner,
                                    Problem& problem) {
    Reader in{bytes};
    uint32_t version = 0, core_size = 0;
    uint64_t game = 0, saved_at = 0, size = 0, check = 0;
    // take() comes first, so a file shorter than the mark is refused before memcmp could read past
    // its end.
    if (!in.take(sizeof magic) || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return refuse(problem, "not a kroui-retro save file", "セーブデータではありません");
    if (!in.get32(version) || version != format_version)
        return refuse(problem, "a save file of another kroui-retro version",
                      "別の版の kroui-retro のデータです");
    // The length is limited and its bytes are known to be there before the name is copied. The
    // name starts at offset 16: with a length of 20 the cursor stands at 36 and the copy covers 16
    // to 35.
    if (!in.get32(core_size) || core_size > 1024 || !in.take(core_size))
        return refuse(problem, damaged, damaged_ja);
    const std::string core(bytes.begin() + long(in.at - core_size), bytes.begin() + long(in.at));
    // The state must fill the rest exactly, so both a file cut short and one with bytes after the
    // state are refused.
    if (!in.get64(game) || !in.get64(saved_at) || !in.get64(size) || !in.get64(check) ||
        size > max_state_bytes || bytes.size() - in.at != size)
        return refuse(problem, damaged, damaged_ja);
    if (core != owner.core || game != owner.game)
        return refuse(problem, "a save file of another game or core (" + core + ")",
                      "別のゲームかコアのデータです");
    SaveFile save{int64_t(saved_at),
                  std::vector<uint8_t>(bytes.begin() + long(in.at), bytes.end())};
    if (fnv1a(save.state.data(), save.state.size()) != check)
        return refuse(problem, damaged, damaged_ja);
    return save;
}

std::string xdg_folder(const char* variable, const char* under_home) {
    const char* set = std::getenv(variable);
    if (set != nullptr && set[0] == '/')
        return set;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/" + under_home;
    return "/tmp";
}

std::string save_folder() {
    return xdg_folder("XDG_DATA_HOME", ".local/share") + "/kroui-retro";
}

// The loop goes by unsigned bytes: with a signed char the bytes of a Japanese UTF-8 name would be
// negative, fall below 0x20 and all become '_'. "a/b" becomes "a_b", and ".x" becomes "_.x", so it
// is not a hidden file.
std::string safe_name(const std::string& stem) {
    std::string name;
    for (unsigned char c : stem)
        name += (c < 0x20 || c == '/' || c == 0x7F) ? '_' : char(c);
    if (name.empty() || name[0] == '.')
        name.insert(name.begin(), '_');
    // At 128 bytes, the hash, slot and ".new" parts add 27 more, which gives 155 and stays under
    // the usual limit of 255 for a file name.
    return name.substr(0, 128);
}

QuickSaves::QuickSaves(std::string folder, std::string game_name, SaveOwner owner)
    : folder_(std::move(folder)), name_(safe_name(game_name)), owner_(std::move(owner)) {}

bool QuickSaves::prepare(Problem& problem) {
    std::error_code code;
    std::filesystem::create_directories(folder_, code);
    // An existing folder is no error for create_directories, so access() finds the one that is
    // there but cannot be written to.
    const int error = code ? code.value() : access(folder_.c_str(), W_OK | X_OK) != 0 ? errno : 0;
    if (error != 0) {
        problem = {"cannot write quick saves into " + folder_ + ": " + std::strerror(error),
                   player_reason(error)};
        return false;
    }
    remove_leftovers();
    return true;
}

std::string QuickSaves::path(int slot) const {
    // Sixteen hexadecimal digits and the closing zero. The hash keeps two games with the same name
    // in separate files.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(owner_.game));
    return folder_ + "/" + name_ + "-" + hash + ".slot" + std::to_string(slot);
}

void QuickSaves::remove_leftovers() const {
    for (int slot = 0; slot < quick_slots; ++slot)
        unlink(aside(slot).c_str());
}

namespace {
// write() may take only part of the data or be interrupted by a signal; the loop goes on from the
// bytes already taken.
bool write_all(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += size_t(count);
    }
    return true;
}

// The rename is only lasting once the folder itself is on the disk.
void sync_folder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}
} // namespace

bool QuickSaves::write(int slot, const SaveFile& save, Problem& problem) {
    const std::vector<uint8_t> bytes = encode_save(owner_, save);
    const std::string target = path(slot), temporary = aside(slot);
    // Whatever stands at the aside name (a leftover, a FIFO, a link) goes: the state is written
    // into a new file of our own and nowhere else.
    unlink(temporary.c_str());
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // The data is flushed before the rename below; otherwise a power cut could leave the slot's
    // name on an incomplete file.
    bool written = fd >= 0 && write_all(fd, bytes) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    // The descriptor is closed on every path, but an error from close() counts only when nothing
    // failed earlier, so the first cause is the one reported.
    if (fd >= 0 && close(fd) != 0 && written)
        written = false, error = errno;
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0)
        written = false, error = errno;
    if (!written) {
        problem = {"cannot write " + target + ": " + std::strerror(error), player_reason(error)};
        unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder_);
    return true;
}

std::optional<SaveFile> QuickSaves::read(int slot, Problem& problem) const {
    const std::string file = path(slot);
    // Only a regular file is opened (a link to one is followed); a FIFO put there between the
    // look and the open does not block the open, and is refused by the second look.
    struct stat info {};
    if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(problem, "the slot is empty", "データがありません");
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(problem, std::string("an unreadable save file: ") + std::strerror(errno),
                      "データを読めません");
    std::optional<SaveFile> save;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse(problem, "the slot is empty", "データがありません");
    } else if (uint64_t(info.st_size) > max_state_bytes + 4096) {
        // The 4096 bytes leave room for the header, which takes at most 48 + 1024.
        refuse(problem, damaged, damaged_ja);
    } else {
        std::vector<uint8_t> bytes(size_t(info.st_size));
        size_t done = 0;
        for (ssize_t count; done < bytes.size(); done += size_t(count)) {
            count = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                count = 0;
            else if (count <= 0)
                break;
        }
        // Fewer bytes than fstat() announced, for instance when the file shrank while it was read.
        if (done != bytes.size())
            refuse(problem, "an unreadable save file", "データを読めません");
        else
            save = decode_save(bytes, owner_, problem);
    }
    close(fd);
    return save;
}

// Reads and checks the whole file, so a damaged slot or one of another game shows no time.
std::optional<int64_t> QuickSaves::stamp(int slot) const {
    Problem problem;
    const auto save = read(slot, problem);
    return save ? std::optional<int64_t>(save->saved_at) : std::nullopt;
}

void QuickSaves::erase_all() {
    for (int slot = 0; slot < quick_slots; ++slot)
        unlink(path(slot).c_str());
    remove_leftovers();
}

} // namespace retro
