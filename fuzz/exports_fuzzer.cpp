// SPDX-License-Identifier: MIT
// libFuzzer target over the seven exported functions, called the way a careless but legal host
// calls them: any category, item and value; pointers only where an item reads or writes through
// one, and then either null or a host buffer of exactly the documented size with canaries on both
// sides. Callbacks check that each event arrives through its slot and call back into the library.
// A player clicks, types and picks menu commands on the visible windows through the toolkit's
// input path, so that the events are raised and every modal box or dialog is served and closed;
// the player also switches the settings pages, arms assignment buttons, types into the hotkey
// box, and plugs, moves and unplugs SDL virtual pads while the dialog polls them.
//
// Input: a sequence of operations, read front to back; an exhausted input reads zeros.
#include "api/config_catalogue.h"
#include "fuzz/host_calls.h"
#include <kroui/kroui.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <SDL.h>

#include <clocale>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "exports_fuzzer: %s\n", what);
    std::abort();
}

void Expect(bool ok, const char* what) {
    if (!ok)
        Fault(what);
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool Empty() const { return left_ == 0; }
    std::uint8_t Byte() {
        if (left_ == 0)
            return 0;
        --left_;
        return *data_++;
    }
    std::uint64_t Raw64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value |= std::uint64_t{Byte()} << (8 * i);
        return value;
    }
    std::int32_t Raw32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t{Byte()} << (8 * i);
        return static_cast<std::int32_t>(value);
    }
    // Mostly small numbers around the valid ranges, sometimes range edges or any bit pattern.
    std::intptr_t Value() { return ValueFrom(Byte()); }
    std::intptr_t ValueFrom(std::uint8_t b) {
        // Edges of the 16- and 32-bit ranges, where sizes and packed addresses overflow.
        static const std::int32_t edges[] = {INT32_MIN, INT32_MIN + 1,   -65536,        65535,
                                             65536,     INT32_MAX - 100, INT32_MAX - 1, INT32_MAX};
        if (b >= 0xD8 && b < 0xE0)
            return edges[b - 0xD8];
        if (b < 0xE0)
            return static_cast<std::intptr_t>(b % 24) - 3;
        if (b < 0xF0)
            return static_cast<std::intptr_t>(Raw32());
        return static_cast<std::intptr_t>(Raw64());
    }
    // A packed pad address: mostly pads 0 to 2 with buttons 0 to 15, sometimes any value.
    std::intptr_t PadAddress() {
        const std::uint8_t b = Byte();
        if (b < 0xC0)
            return static_cast<std::intptr_t>(((b / 16) % 3) << 16 | (b % 16));
        return ValueFrom(b);
    }
    std::vector<char> Text() {
        const std::uint8_t b = Byte();
        if (b >= 0xFC)
            return LongText();
        const std::size_t length = b < 0xF8 ? b % 80 : 256u + Byte();
        std::vector<char> text;
        for (std::size_t i = 0; i < length && !Empty(); ++i)
            text.push_back(static_cast<char>(Byte()));
        return text;
    }
    // Kilobytes from a few input bytes: a short pattern repeated.
    std::vector<char> LongText() {
        const std::size_t length = 1024u * (1u + Byte() % 16);
        std::vector<char> pattern;
        for (std::size_t i = 1 + Byte() % 16; i > 0 && !Empty(); --i)
            pattern.push_back(static_cast<char>(Byte()));
        if (pattern.empty())
            pattern.push_back('x');
        std::vector<char> text;
        text.reserve(length);
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(pattern[i % pattern.size()] != 0 ? pattern[i % pattern.size()] : '0');
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// Host memory handed to one call: payload between two canaries, freed when the call is over, so
// a pointer the library kept would be caught by AddressSanitizer on its next use.
class HostBuffer {
public:
    static constexpr std::size_t Guard = 16;
    static constexpr std::uint8_t Canary = 0xC5;
    static constexpr std::uint8_t Fill = 0xAA;

    explicit HostBuffer(std::size_t size)
        : size_(size), storage_(std::make_unique<std::uint8_t[]>(size + 2 * Guard)) {
        std::memset(storage_.get(), Canary, size + 2 * Guard);
        std::memset(Payload(), Fill, size);
    }
    HostBuffer(const HostBuffer&) = delete;
    HostBuffer& operator=(const HostBuffer&) = delete;
    ~HostBuffer() {
        CheckCanaries();
        std::memset(storage_.get(), 0xDD, size_ + 2 * Guard);
    }

    std::uint8_t* Payload() { return storage_.get() + Guard; }
    std::size_t Size() const { return size_; }
    void CheckCanaries() const {
        for (std::size_t i = 0; i < Guard; ++i)
            if (storage_[i] != Canary || storage_[Guard + size_ + i] != Canary)
                Fault("the library wrote outside a host buffer");
    }
    bool HoldsTerminatedString(std::size_t within) const {
        return std::memchr(storage_.get() + Guard, 0, within) != nullptr;
    }
    // Bytes from `from` on still hold the fill: the library wrote nothing there.
    bool UntouchedFrom(std::size_t from) const {
        for (std::size_t i = from; i < size_; ++i)
            if (storage_[Guard + i] != Fill)
                return false;
        return true;
    }

private:
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> storage_;
};

// What an item reads or writes through Arg2 and Arg3 comes from the library's own catalogue,
// so a new item is fuzzed with the right pointers as soon as it has its row.
namespace catalogue = kroui::catalogue;
using catalogue::Arg;
using catalogue::Shape;

struct ItemShapes {
    catalogue::Key key;
    Shape get;
    Shape set;
};

// Taken from the catalogue while compiling: the fuzzer reads only the shapes, never a handler.
constexpr auto Shapes = [] {
    std::array<ItemShapes, std::size(catalogue::Items)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {catalogue::Items[i].key, catalogue::GetShape(catalogue::Items[i]),
                   catalogue::SetShape(catalogue::Items[i])};
    return rows;
}();

// An item without a row takes plain values.
Shape ShapeOf(std::intptr_t category, std::int32_t item, std::int32_t sub, bool get) {
    if (category < INT32_MIN || category > INT32_MAX)
        return {};
    for (const ItemShapes& row : Shapes)
        if (catalogue::Matches(row.key, static_cast<int>(category), item, sub))
            return get ? row.get : row.set;
    return {};
}

// One argument as the host would build it; the buffers live until the call is over.
class Argument {
public:
    Argument(Arg kind, Input& in) : kind_(kind) {
        // A pointer argument is null now and then.
        if (!IsNumber(kind) && in.Byte() % 8 == 0) {
            value_ = 0;
            return;
        }
        switch (kind) {
        case Arg::Unread:
        case Arg::Value:
        case Arg::Truth:
        case Arg::Sub:
        case Arg::Bank:
        case Arg::Drive:
            value_ = in.Value();
            return;
        case Arg::Pad:
            value_ = in.PadAddress();
            return;
        case Arg::Size:
            return; // set from the folder buffer
        case Arg::OutInt:
            Out(sizeof(std::int32_t));
            return;
        case Arg::OutHandle:
            Out(sizeof(std::uintptr_t));
            return;
        case Arg::OutRect:
            Out(sizeof(KROLIB_UI_RECT));
            return;
        case Arg::OutMidi:
            Out(KROLIB_UI_MIDI_DEVICE_BUFFER);
            return;
        case Arg::OutKeys:
        case Arg::OutCounts:
            Out(KROLIB_UI_KEY_STATE_SIZE);
            return;
        case Arg::OutMouse:
            Out(sizeof(KROLIB_UI_MOUSE_STATE));
            return;
        case Arg::OutFolder: {
            const std::uint8_t shape = in.Byte();
            Out(shape % 40 == 0 ? in.Byte() + 256u : in.Byte() % 24);
            // Now and then the host declares fewer bytes than it has, none, or a negative size.
            const std::size_t size = OutSize();
            const std::intptr_t declared[] = {static_cast<std::intptr_t>(size),
                                              static_cast<std::intptr_t>(size / 2), 0, -1};
            declared_ = shape % 40 == 0 ? declared[0] : declared[(shape / 40) % 4];
            return;
        }
        case Arg::String:
            value_ = AddString(in);
            return;
        case Arg::Time: {
            const std::uint64_t seconds = in.Raw64();
            Out(sizeof seconds);
            std::memcpy(buffers_.back()->Payload(), &seconds, sizeof seconds);
            Seal();
            return;
        }
        case Arg::List: {
            // Mostly a few entries; now and then hundreds, numbered after one read entry.
            const std::uint8_t b = in.Byte();
            const std::size_t count = b < 0xF0 ? b % 6 : 16u + in.Byte();
            std::vector<std::intptr_t> pointers;
            if (b < 0xF0) {
                for (std::size_t i = 0; i < count; ++i)
                    pointers.push_back(AddString(in));
            } else {
                const std::vector<char> stem = in.Text();
                for (std::size_t i = 0; i < count; ++i) {
                    std::vector<char> entry = stem;
                    for (char digit : std::to_string(i))
                        entry.push_back(digit);
                    pointers.push_back(AddString(entry));
                }
            }
            pointers.push_back(0);
            Out(pointers.size() * sizeof(std::intptr_t));
            std::memcpy(buffers_.back()->Payload(), pointers.data(),
                        pointers.size() * sizeof(std::intptr_t));
            Seal();
            return;
        }
        }
    }

    void* Pass() const { return reinterpret_cast<void*>(value_); }
    bool IsNull() const { return !IsNumber(kind_) && value_ == 0; }
    std::size_t OutSize() const { return buffers_.empty() ? 0 : buffers_.back()->Size(); }
    void SizeFrom(const Argument& folder) { value_ = folder.declared_; }

    // After the call: nothing written outside the buffers, no input changed, strings terminated.
    void Check(bool succeeded) const {
        for (const auto& buffer : buffers_)
            buffer->CheckCanaries();
        for (std::size_t i = 0; i < sealed_.size(); ++i)
            if (std::memcmp(buffers_[i]->Payload(), sealed_[i].data(), sealed_[i].size()) != 0)
                Fault("the library changed a string or list the host passed in");
        if (succeeded && kind_ == Arg::OutMidi &&
            !buffers_.back()->HoldsTerminatedString(OutSize()))
            Fault("an out-buffer was left without its terminating zero");
        if (kind_ == Arg::OutFolder && !IsNull()) {
            const std::size_t writable = declared_ > 0 ? static_cast<std::size_t>(declared_) : 0;
            if (succeeded && writable > 0 && !buffers_.back()->HoldsTerminatedString(writable))
                Fault("a folder buffer was left without its terminating zero");
            if (!buffers_.back()->UntouchedFrom(writable))
                Fault("the library wrote past the size the host declared");
        }
    }

private:
    static bool IsNumber(Arg kind) {
        return kind == Arg::Unread || kind == Arg::Value || kind == Arg::Truth ||
               kind == Arg::Sub || kind == Arg::Bank || kind == Arg::Drive || kind == Arg::Pad ||
               kind == Arg::Size;
    }
    void Out(std::size_t size) {
        buffers_.push_back(std::make_unique<HostBuffer>(size));
        value_ = reinterpret_cast<std::intptr_t>(buffers_.back()->Payload());
    }
    // Remembers the payload of the last buffer: the library only reads it.
    void Seal() {
        const HostBuffer& buffer = *buffers_.back();
        sealed_.resize(buffers_.size());
        sealed_.back().assign(buffers_.back()->Payload(),
                              buffers_.back()->Payload() + buffer.Size());
    }
    std::intptr_t AddString(Input& in) { return AddString(in.Text()); }
    std::intptr_t AddString(const std::vector<char>& text) {
        Out(text.size() + 1);
        if (!text.empty())
            std::memcpy(buffers_.back()->Payload(), text.data(), text.size());
        buffers_.back()->Payload()[text.size()] = 0;
        Seal();
        return reinterpret_cast<std::intptr_t>(buffers_.back()->Payload());
    }

    Arg kind_;
    std::intptr_t value_ = 0;
    std::intptr_t declared_ = 0; // a folder buffer's size as the host declares it
    std::vector<std::unique_ptr<HostBuffer>> buffers_;
    std::vector<std::vector<std::uint8_t>> sealed_;
};

// The state the library is in, as far as the exported functions show it.
struct Model {
    bool initialized = false;
    bool terminated = false; // KROUI_Term called, no KROUI_Init since: nothing may call back
    int depth = 0;           // callbacks running
};

Model model;
Input* current = nullptr;
// The callback depth of a KROLIB_UI_WINDOW_MODE set under way, or -1: the host asked for the
// mode, so the call itself raises no display-mode command (nested player steps may).
int windowModeDepth = -1;
std::uint64_t exportedCalls = 0; // reported at exit

std::intptr_t Category(Input& in) {
    const std::uint8_t b = in.Byte();
    return b < 0xF0 ? static_cast<std::intptr_t>(b % 12) : in.Raw32();
}

void ConfigCall(Input& in, bool get) {
    const std::intptr_t category = Category(in);
    const std::intptr_t rawItem = in.Value();
    // Items and sub-items are read as 32-bit numbers, whatever the upper bits hold.
    const std::int32_t item = static_cast<std::int32_t>(rawItem);
    const std::uint8_t subByte = in.Byte();
    const std::intptr_t rawSub =
        subByte < 0xF0 ? subByte % 8 : static_cast<std::intptr_t>(in.Raw64());
    const std::int32_t sub = static_cast<std::int32_t>(rawSub);
    const Shape shape = ShapeOf(category, item, sub, get);

    Argument arg2(shape.arg2, in);
    Argument arg3(shape.arg3, in);
    void* pass2 = arg2.Pass();
    if (category == KROLIB_UI_CONFIG_SOUND && item == KROLIB_UI_SOUND_SOURCE)
        pass2 = reinterpret_cast<void*>(rawSub);
    if (shape.arg3 == Arg::Size)
        arg3.SizeFrom(arg2);

    const auto config = static_cast<std::int32_t>(category);
    void* pass1 = reinterpret_cast<void*>(rawItem);
    // Taken before the call: a callback it raises may end the library.
    const bool initialized = model.initialized;
    const bool windowMode =
        !get && category == KROLIB_UI_CONFIG_WINDOW && item == KROLIB_UI_WINDOW_MODE;
    const int outerModeDepth = windowModeDepth;
    if (windowMode)
        windowModeDepth = model.depth;
    ++exportedCalls;
    const KROLIB_RESULT result = get ? HostGetConfig(config, pass1, pass2, arg3.Pass())
                                     : HostSetConfig(config, pass1, pass2, arg3.Pass());
    windowModeDepth = outerModeDepth;
    if (windowMode && initialized && model.initialized) {
        const auto mode = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(pass2));
        Expect((result == KROLIB_OK) == (mode >= 0 && mode < KROLIB_UI_WINDOW_MODE_COUNT),
               "the window mode item answered wrongly for its value");
    }
    arg2.Check(result == KROLIB_OK);
    arg3.Check(result == KROLIB_OK);

    if (!initialized)
        Expect(result != KROLIB_OK, "a configuration call worked before KROUI_Init");
    if (category < 0 || category > KROLIB_UI_CONFIG_DIPSWITCH)
        Expect(result != KROLIB_OK, "a category without an entry was accepted");
    // The key state's press counts may be left unread.
    const bool nullOut = get && (arg2.IsNull() || (arg3.IsNull() && shape.arg3 != Arg::OutCounts));
    if (nullOut)
        Expect(result != KROLIB_OK, "a read through a null output pointer was reported done");
    if (!get && category == KROLIB_UI_CONFIG_WINDOW && item == KROLIB_UI_WINDOW_TITLE &&
        arg2.IsNull())
        Expect(result != KROLIB_OK, "a null title was accepted");
}

void RunOperations(Input& in, int budget);

// A callback per slot: each event must arrive through the slot of its code's row, and only
// slots 0, 1, 3 and 4 are ever called.
template <int Slot>
KROLIB_RESULT KROUI_CALL OnEvent(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3, void* a4) {
    const int c = static_cast<int>(code);
    Expect(!model.terminated, "a callback came after KROUI_Term");
    switch (Slot) {
    case 0:
        Expect(c == KROLIB_UI_EVENT_COMMAND || c == KROLIB_UI_EVENT_STATUS_CLICK,
               "slot 0 received a foreign event");
        Expect(c != KROLIB_UI_EVENT_COMMAND || model.depth != windowModeDepth ||
                   (a1 != reinterpret_cast<void*>(KROLIB_UI_MENU_FULLSCREEN) &&
                    a1 != reinterpret_cast<void*>(KROLIB_UI_MENU_WINDOW)),
               "setting the window mode raised a display-mode command");
        break;
    case 1:
        Expect(c == KROLIB_UI_EVENT_DISK, "slot 1 received a foreign event");
        break;
    case 3:
        Expect(c == KROLIB_UI_EVENT_GEOMETRY, "slot 3 received a foreign event");
        Expect(a1 == nullptr || a1 == reinterpret_cast<void*>(1), "geometry event of no kind");
        break;
    case 4: {
        Expect(c == KROLIB_UI_EVENT_CONFIG || c == KROLIB_UI_EVENT_SOUND_REINIT,
               "slot 4 received a foreign event");
        const auto category = reinterpret_cast<std::intptr_t>(a1);
        const auto item = reinterpret_cast<std::intptr_t>(a2);
        // The string rows: reading them proves they are valid during the call.
        if (c == KROLIB_UI_EVENT_CONFIG && category == KROLIB_UI_CONFIG_SOUND &&
            item == KROLIB_UI_SOUND_SOURCE &&
            a3 == reinterpret_cast<void*>(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE))
            Expect(a4 != nullptr && std::strlen(static_cast<const char*>(a4)) < 1u << 20,
                   "MIDI device event without a string");
        if (c == KROLIB_UI_EVENT_CONFIG && category == KROLIB_UI_CONFIG_MISC &&
            item == KROLIB_UI_MISC_SCREENCAPTURE_PATH)
            Expect(a3 != nullptr && std::strlen(static_cast<const char*>(a3)) < 1u << 20,
                   "folder event without a string");
        break;
    }
    case 5: {
        // Keys, for a host that took the keyboard.
        Expect(c == KROLIB_UI_EVENT_KEY, "slot 5 received a foreign event");
        const auto vk = reinterpret_cast<std::intptr_t>(a1);
        const auto flags = reinterpret_cast<std::intptr_t>(a3);
        Expect(vk > 0 && vk < KROLIB_UI_KEY_STATE_SIZE, "key event without a virtual-key code");
        Expect(flags == KROLIB_UI_KEY_PRESSED || flags == KROLIB_UI_KEY_RELEASED ||
                   flags == KROLIB_UI_KEY_REPEAT,
               "key event of no kind");
        break;
    }
    case 6:
        // The captured mouse, for a host that took it.
        Expect(c == KROLIB_UI_EVENT_MOUSE, "slot 6 received a foreign event");
        Expect(reinterpret_cast<std::uintptr_t>(a1) <= KROLIB_UI_MOUSE_EVENT_WHEEL,
               "mouse event of no kind");
        break;
    default:
        Fault("a slot that no event goes through was called");
    }
    (void)a4;
    if (current == nullptr || model.depth >= 2)
        return KROLIB_OK;
    ++model.depth;
    RunOperations(*current, 1 + current->Byte() % 4);
    --model.depth;
    return current->Byte() % 2 == 0 ? KROLIB_OK : KROLIB_FAILED;
}

const KROLIB_UI_EVENT_FUNC Callbacks[KROLIB_UI_EVENT_SLOTS] = {
    OnEvent<0>, OnEvent<1>, OnEvent<2>, OnEvent<3>, OnEvent<4>, OnEvent<5>, OnEvent<6>, OnEvent<7>,
};

std::int32_t Slot(Input& in) {
    const std::uint8_t b = in.Byte();
    return b < 0xF0 ? b % 10 : in.Raw32();
}

void Attach(Input& in) {
    const std::int32_t slot = Slot(in);
    const std::uint8_t pick = in.Byte();
    // Each slot gets the callback that knows its number; a slot out of range any of them.
    const std::int32_t index = slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS ? slot : pick / 5;
    const KROLIB_UI_EVENT_FUNC func =
        pick % 5 == 0 ? nullptr : Callbacks[index % KROLIB_UI_EVENT_SLOTS];
    ++exportedCalls;
    const KROLIB_RESULT result = HostAttach(slot, func);
    const bool valid = slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS && func != nullptr;
    Expect((result == KROLIB_OK) == valid, "KROUI_AttachEventFunc answered wrongly");
}

void Detach(Input& in) {
    const std::int32_t slot = Slot(in);
    ++exportedCalls;
    const KROLIB_RESULT result = HostDetach(slot);
    Expect((result == KROLIB_OK) == (slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS),
           "KROUI_DetachEventFunc answered wrongly");
}

// Calls from a second thread must fail and leave the library as it was.
void FromAnotherThread() {
    KROLIB_RESULT get = KROLIB_OK, set = KROLIB_OK, init = KROLIB_OK, term = KROLIB_FAILED;
    std::int32_t value = 0;
    std::thread other([&] {
        get = KROUI_GetConfig(KROLIB_UI_CONFIG_SOUND,
                              reinterpret_cast<void*>(KROLIB_UI_SOUND_QUALITY), &value, nullptr);
        set = KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW,
                              reinterpret_cast<void*>(KROLIB_UI_WINDOW_SHOW), nullptr, nullptr);
        init = KROUI_Init();
        term = KROUI_Term();
    });
    other.join();
    exportedCalls += 5;
    Expect(get != KROLIB_OK && set != KROLIB_OK && init != KROLIB_OK && term == KROLIB_OK,
           "a call from another thread was carried out");
    const KROLIB_RESULT after = KROUI_GetConfig(
        KROLIB_UI_CONFIG_SOUND, reinterpret_cast<void*>(KROLIB_UI_SOUND_QUALITY), &value, nullptr);
    Expect((after == KROLIB_OK) == model.initialized, "another thread changed the library's state");
}

// Narrow strings follow the calling thread's locale; switching it exercises every codec path.
void SwitchLocale(std::uint8_t pick) {
    static const char* const names[] = {"C", "C.UTF-8", "ja_JP.SJIS", "ja_JP.UTF-8"};
    static locale_t locales[std::size(names)] = {};
    const std::size_t i = pick % std::size(names);
    if (locales[i] == nullptr)
        locales[i] = newlocale(LC_CTYPE_MASK, names[i], nullptr);
    if (locales[i] != nullptr)
        uselocale(locales[i]);
}

// ---- The player. Input goes through the toolkit's own delivery (QTest), so modality, focus and
// shortcuts apply as for a real player; a modal box or dialog that a step opens is served from
// its own event loop and closed again.

int modalSessions = 0; // modal windows being served
QSet<QWidget*> servedModals;

bool OwnedBy(const QWidget* window, const QWidget* owner) {
    for (const QWidget* w = window; w != nullptr; w = w->parentWidget())
        if (w == owner)
            return true;
    return false;
}

// What a player can reach now: the innermost modal window and the windows it owns, or, with no
// modal window, every visible window.
QList<QWidget*> ReachableWindows() {
    QWidget* modal = QApplication::activeModalWidget();
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (modal == nullptr || OwnedBy(w, modal)))
            windows.append(w);
    return windows;
}

template <typename T> T* PickVisible(Input& in, const QList<QWidget*>& windows) {
    QList<T*> found;
    for (QWidget* w : windows) {
        if (auto* t = qobject_cast<T*>(w))
            found.append(t);
        for (T* child : w->findChildren<T*>())
            if (child->isVisible())
                found.append(child);
    }
    return found.isEmpty() ? nullptr : found[in.Byte() % found.size()];
}

// The system volume mixer must not really start from the fuzzer: an empty search path makes
// every start fail, which is the error-box path.
class NoPrograms {
public:
    NoPrograms() : saved_(qgetenv("PATH")) { qputenv("PATH", "/nonexistent-kroui-fuzz"); }
    ~NoPrograms() { qputenv("PATH", saved_); }
    NoPrograms(const NoPrograms&) = delete;
    NoPrograms& operator=(const NoPrograms&) = delete;

private:
    QByteArray saved_;
};

void ServeModal();
void CloseStrayPopups();
// Whatever modal window the next step opens is served from inside its own loop.
void ExpectModal() {
    QTimer::singleShot(0, qApp, ServeModal);
}

// Any widget, a button, or a drop-down list and then one of its entries.
QWidget* PickTarget(Input& in) {
    const QList<QWidget*> windows = ReachableWindows();
    switch (in.Byte() % 3) {
    case 1:
        return PickVisible<QAbstractButton>(in, windows);
    case 2:
        return PickVisible<QComboBox>(in, windows);
    default:
        return PickVisible<QWidget>(in, windows);
    }
}

void PickListEntry(QComboBox* list, Input& in) {
    QAbstractItemView* view = list->view();
    if (view == nullptr || !view->isVisible() || list->count() == 0)
        return;
    const QModelIndex entry = view->model()->index(in.Byte() % list->count(), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
}

void ClickWidget(Input& in) {
    QPointer<QWidget> widget = PickTarget(in);
    if (widget == nullptr)
        return;
    const std::uint8_t how = in.Byte();
    const Qt::MouseButton button = how % 5 == 0 ? Qt::RightButton : Qt::LeftButton;
    const QPoint at(widget->width() * (how % 4 + 1) / 5, widget->height() / 2);
    const bool mixer = widget->objectName() == QLatin1String("SoundVolumeButton");
    std::unique_ptr<NoPrograms> noPrograms = mixer ? std::make_unique<NoPrograms>() : nullptr;
    ExpectModal();
    // A tool button's menu (the menu bar's overflow button) runs its own loop on the press:
    // closed from inside it, as the player's Esc would; what ran in that loop may have taken
    // the button away before the release.
    if (auto* tool = qobject_cast<QToolButton*>(widget.data()); tool && tool->menu()) {
        QTimer::singleShot(0, qApp, CloseStrayPopups);
        QTest::mousePress(widget, button, {}, at);
        if (widget)
            QTest::mouseRelease(widget, button, {}, at);
        return;
    }
    if (how / 5 % 4 == 0)
        QTest::mouseDClick(widget, button, {}, at);
    else
        QTest::mouseClick(widget, button, {}, at);
    if (auto* list = qobject_cast<QComboBox*>(widget.data()))
        PickListEntry(list, in);
}

void PressKey(Input& in) {
    static const Qt::Key keys[] = {
        Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape,    Qt::Key_Tab,   Qt::Key_Space,
        Qt::Key_F4,     Qt::Key_Print,  Qt::Key_0,         Qt::Key_5,     Qt::Key_9,
        Qt::Key_A,      Qt::Key_F,      Qt::Key_Q,         Qt::Key_Up,    Qt::Key_Down,
        Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Alt,       Qt::Key_Shift, Qt::Key_Control,
        Qt::Key_F1,     Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home};
    static const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier,     Qt::AltModifier,
        Qt::ShiftModifier,  Qt::ControlModifier,
        Qt::KeypadModifier, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier};
    const QList<QWidget*> windows = ReachableWindows();
    if (windows.isEmpty())
        return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* target =
        focus != nullptr && windows.contains(focus->window()) ? focus : windows.front();
    const Qt::Key key = keys[in.Byte() % std::size(keys)];
    const Qt::KeyboardModifiers mods = modifiers[in.Byte() % std::size(modifiers)];
    ExpectModal();
    QTest::keyClick(target, key, mods);
}

// A menu command as a player gives it: click the menu bar, then the items down to a command.
void ChooseMenu(Input& in) {
    QMenuBar* bar = PickVisible<QMenuBar>(in, ReachableWindows());
    if (bar == nullptr || bar->actions().isEmpty())
        return;
    QAction* top = bar->actions()[in.Byte() % bar->actions().size()];
    if (top->isSeparator() || !top->isVisible())
        return;
    ExpectModal();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QPointer<QMenu> menu = top->menu();
    for (int level = 0; level < 3 && menu && menu->isVisible(); ++level) {
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                items.append(a);
        if (items.isEmpty())
            break;
        QAction* item = items[in.Byte() % items.size()];
        const QRect geometry = menu->actionGeometry(item);
        QPointer<QMenu> sub = item->menu();
        ExpectModal();
        QTest::mouseClick(menu, Qt::LeftButton, {}, geometry.center());
        if (sub && !sub->isVisible() && menu)
            sub->popup(menu->mapToGlobal(geometry.topRight()));
        menu = sub;
    }
}

// The folder chooser the capture-folder button opened: confirm its folder or cancel it.
void AnswerFolderChooser(Input& in) {
    QFileDialog* chooser = PickVisible<QFileDialog>(in, QApplication::topLevelWidgets());
    if (chooser == nullptr)
        return;
    if (QPushButton* button = PickVisible<QPushButton>(in, {chooser}))
        QTest::mouseClick(button, Qt::LeftButton);
}

// A settings page as the player picks it: a click on its tab.
void SwitchPage(Input& in) {
    QTabWidget* tabs = PickVisible<QTabWidget>(in, ReachableWindows());
    if (tabs == nullptr || tabs->count() == 0)
        return;
    QTabBar* bar = tabs->tabBar();
    const int page = in.Byte() % tabs->count();
    const QPoint tab = bar->tabRect(page).center();
    if (bar->rect().contains(tab)) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, tab);
        return;
    }
    // A tab scrolled out of a narrow bar: the arrow keys walk there.
    const Qt::Key toward = page > bar->currentIndex() ? Qt::Key_Right : Qt::Key_Left;
    for (int steps = std::abs(page - bar->currentIndex()); steps > 0; --steps)
        QTest::keyClick(bar, toward);
}

// Visible widgets of a class the fuzzer cannot name in C++ (the library exports no classes).
QList<QWidget*> VisibleOfClass(const char* className) {
    QList<QWidget*> found;
    for (QWidget* window : ReachableWindows())
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->inherits(className))
                found.append(w);
    return found;
}

// A ten-key or gamepad button clicked to arm (or disarm) it; a keyboard key may follow, as the
// player presses the key to assign.
void ArmAssignButton(Input& in) {
    const QList<QWidget*> buttons = VisibleOfClass("kroui::AssignButton");
    if (buttons.isEmpty())
        return;
    QPointer<QWidget> button = buttons[in.Byte() % buttons.size()];
    QTest::mouseClick(button, Qt::LeftButton);
    const std::uint8_t then = in.Byte();
    if (then % 3 == 0 && button)
        QTest::keyClick(button, static_cast<Qt::Key>(Qt::Key_A + then / 3 % 26));
}

// The hotkey box takes focus and captures the next key with its modifiers.
void CaptureHotkey(Input& in) {
    const QList<QWidget*> boxes = VisibleOfClass("kroui::HotkeyButton");
    if (boxes.isEmpty())
        return;
    QPointer<QWidget> box = boxes[in.Byte() % boxes.size()];
    QTest::mouseClick(box, Qt::LeftButton);
    static const Qt::Key keys[] = {Qt::Key_F12, Qt::Key_P,     Qt::Key_Print, Qt::Key_Backspace,
                                   Qt::Key_Tab, Qt::Key_Space, Qt::Key_Shift, Qt::Key_Escape};
    static const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier};
    const std::uint8_t b = in.Byte();
    if (box)
        QTest::keyClick(box, keys[b % std::size(keys)], modifiers[b / 8 % std::size(modifiers)]);
}

// A drop-down list stepped with the keyboard: the choice changes without a popup.
void StepList(Input& in) {
    QComboBox* list = PickVisible<QComboBox>(in, ReachableWindows());
    if (list == nullptr || !list->isEnabled())
        return;
    static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home};
    ExpectModal();
    QTest::keyClick(list, keys[in.Byte() % std::size(keys)]);
}

// The pointer moves over a window, as over the game view in full screen.
void MovePointer(Input& in) {
    QWidget* widget = PickVisible<QWidget>(in, ReachableWindows());
    if (widget == nullptr)
        return;
    const std::uint8_t x = in.Byte(), y = in.Byte();
    QTest::mouseMove(widget, QPoint(widget->width() * x / 256, widget->height() * y / 256));
}

// A window's close box, as the window manager delivers it.
void CloseWindow(Input& in) {
    const QList<QWidget*> windows = ReachableWindows();
    if (windows.isEmpty())
        return;
    ExpectModal();
    windows[in.Byte() % windows.size()]->close();
}

// Time passes in the event loop: the dialog's polling timer ticks; rarely long enough for the
// main window's one-second cursor timer too.
void LetTimePass(Input& in) {
    const std::uint8_t b = in.Byte();
    QTest::qWait(b == 0xFF ? 1100 : 17 + b % 32);
}

// SDL virtual pads the host has plugged in: up to three, with the axes, hat and buttons of a
// full controller. The host owns SDL; the library's polling finds them there.
class VirtualPads {
public:
    void Step(Input& in) {
        if (!Started())
            return;
        const std::uint8_t what = in.Byte();
        if (what % 8 == 0 || pads_.empty()) {
            Plug();
            return;
        }
        Pad& pad = pads_[in.Byte() % pads_.size()];
        switch (what % 8) {
        case 1:
            Unplug(pad);
            return;
        case 2:
        case 3:
            SDL_JoystickSetVirtualButton(pad.handle, in.Byte() % Buttons, what / 8 % 2);
            return;
        case 4:
            SDL_JoystickSetVirtualHat(pad.handle, 0, in.Byte() % 16);
            return;
        default:
            SDL_JoystickSetVirtualAxis(pad.handle, in.Byte() % Axes,
                                       static_cast<Sint16>(in.Byte() << 8 | in.Byte()));
            return;
        }
    }
    // Every input starts with no pads.
    void UnplugAll() {
        while (!pads_.empty())
            Unplug(pads_.back());
    }

private:
    static constexpr int Axes = 6;
    static constexpr int Buttons = 16;
    struct Pad {
        SDL_JoystickID instance;
        SDL_Joystick* handle;
    };

    bool Started() {
        if (!tried_) {
            tried_ = true;
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        }
        return started_;
    }
    void Plug() {
        if (pads_.size() >= 3)
            return;
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = Axes;
        desc.nhats = 1;
        desc.nbuttons = Buttons;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0)
            return;
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        if (handle == nullptr) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
        pads_.push_back({SDL_JoystickInstanceID(handle), handle});
    }
    void Unplug(Pad& pad) {
        const SDL_JoystickID instance = pad.instance;
        SDL_JoystickClose(pad.handle);
        // Device indexes shift as pads go; the instance id names this one.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        pads_.erase(pads_.begin() + (&pad - pads_.data()));
    }

    bool tried_ = false;
    bool started_ = false;
    std::vector<Pad> pads_;
};

VirtualPads pads;

void CloseStrayPopups() {
    for (int i = 0; i < 8 && QApplication::activePopupWidget() != nullptr; ++i)
        QApplication::activePopupWidget()->close();
}

// Closes a modal window by one of its buttons or, failing that, as its close box does.
void CloseModal(QPointer<QWidget> modal, Input& in) {
    if (!modal)
        return;
    QList<QPushButton*> buttons;
    for (QPushButton* b : modal->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && b->window() == modal)
            buttons.append(b);
    if (!buttons.isEmpty()) {
        QPushButton* button = buttons[in.Byte() % buttons.size()];
        ExpectModal();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    if (modal && modal->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
            dialog->reject();
        else
            modal->close();
    }
}

void ServeModal() {
    static Input exhausted(nullptr, 0);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || servedModals.contains(modal))
        return;
    Input& in = current != nullptr ? *current : exhausted;
    QPointer<QWidget> guard(modal);
    servedModals.insert(modal);
    ++modalSessions;
    if (modalSessions <= 3)
        RunOperations(in, 1 + in.Byte() % 48);
    CloseStrayPopups();
    CloseModal(guard, in);
    servedModals.remove(modal);
    --modalSessions;
}

// A window's handle is readable exactly while the library is Ready.
bool LibraryReady() {
    std::uintptr_t handle = 0;
    ++exportedCalls;
    return HostGetConfig(KROLIB_UI_CONFIG_WINDOW, reinterpret_cast<void*>(KROLIB_UI_WINDOW_HANDLE),
                         &handle, nullptr) == KROLIB_OK;
}

void PlayerStep(Input& in) {
    using Step = void (*)(Input&);
    static const Step steps[] = {
        ClickWidget, PressKey,        ChooseMenu,    AnswerFolderChooser,
        SwitchPage,  ArmAssignButton, CaptureHotkey, StepList,
        MovePointer, CloseWindow,     LetTimePass,   [](Input& i) { pads.Step(i); },
    };
    steps[in.Byte() % std::size(steps)](in);
    CloseStrayPopups();
    // Only the player's confirmed quit moves the library from Ready to Detached.
    if (modalSessions == 0)
        model.initialized = LibraryReady();
}

void RunOperations(Input& in, int budget) {
    // Inside a callback or a modal loop KROUI_Init is refused and KROUI_Term deferred.
    const bool nested = model.depth > 0 || modalSessions > 0;
    for (int i = 0; i < budget && !in.Empty(); ++i) {
        const std::uint8_t op = in.Byte();
        switch (op % 10) {
        case 0:
            ++exportedCalls;
            if (nested) {
                Expect(KROUI_Init() != KROLIB_OK, "KROUI_Init inside a handler was accepted");
            } else if (model.initialized) {
                Expect(KROUI_Init() != KROLIB_OK, "a second KROUI_Init was accepted");
            } else {
                // A callback raised while the window is built may end the library at once.
                // The window's first geometry events come once it is complete and held, so the
                // library answers configuration calls inside them.
                model.terminated = false;
                model.initialized = true;
                const KROLIB_RESULT result = KROUI_Init();
                if (model.terminated)
                    Expect(result != KROLIB_OK, "KROUI_Init ignored a KROUI_Term from inside");
                else
                    Expect(result == KROLIB_OK, "KROUI_Init failed offscreen");
                model.initialized = result == KROLIB_OK;
            }
            break;
        case 1:
            // Only now and then from inside, or few inputs would get far into a dialog.
            if (nested && op % 3 != 1)
                break;
            ++exportedCalls;
            Expect(KROUI_Term() == KROLIB_OK, "KROUI_Term failed");
            model.initialized = false;
            model.terminated = true;
            break;
        case 2:
            Attach(in);
            break;
        case 3:
            Detach(in);
            break;
        case 4:
        case 5:
            ConfigCall(in, true);
            break;
        case 6:
        case 7:
            ConfigCall(in, false);
            break;
        case 8:
            if (op >= 0x80) {
                // The player acts only while no callback runs.
                if (model.depth == 0)
                    PlayerStep(in);
                break;
            }
            ++exportedCalls;
            Expect(KROUI_GetVersion() == KROUI_INTERFACE_VERSION, "wrong interface version");
            if (model.depth == 0)
                QCoreApplication::processEvents();
            break;
        case 9:
            if (!nested && op % 7 == 0)
                FromAnotherThread();
            else
                SwitchLocale(in.Byte());
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::atexit([] {
        std::fprintf(stderr, "exports_fuzzer: exported calls: %llu\n",
                     static_cast<unsigned long long>(exportedCalls));
    });
    // The library's application object must belong to this thread before any other asks.
    Expect(KROUI_Init() == KROLIB_OK && KROUI_Term() == KROLIB_OK, "first KROUI_Init failed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    current = &in;
    RunOperations(in, 1 << 12);
    current = nullptr;
    uselocale(LC_GLOBAL_LOCALE);
    KROUI_Term();
    pads.UnplugAll();
    model.initialized = false;
    model.terminated = false;
    for (int slot = 0; slot < KROLIB_UI_EVENT_SLOTS; ++slot)
        KROUI_DetachEventFunc(static_cast<KROLIB_UI_EVENT>(slot));
    return 0;
}
