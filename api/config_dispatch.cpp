// SPDX-License-Identifier: MIT
#include "api/config_dispatch.h"

#include "api/config_catalogue.h"
#include "api/host_text.h"
#include "events/pad_address.h"
#include "platform/text_codec.h"

#include <cstring>

namespace kroui {
namespace {

using namespace catalogue;

constexpr KROLIB_RESULT Done = KROLIB_OK;
constexpr KROLIB_RESULT Refused = KROLIB_FAILED;
// One byte of the fixed buffer is kept back for the terminating zero, so the longest text and its
// zero together fill it exactly.
constexpr qsizetype MidiNameBytes = KROLIB_UI_MIDI_DEVICE_BUFFER - 1;

// Argument kinds: a number travels as a 32-bit integer, a truth value as any non-zero bits.
std::int32_t Value(void* arg) {
    // Narrowing keeps the low 32 bits and their sign: on a 64-bit host both 0xFFFFFFFF and
    // 0xFFFFFFFFFFFFFFFF arrive as -1.
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(arg));
}
bool Truth(void* arg) {
    // The whole pointer width counts here, so on a 64-bit host 0x100000000 is true although Value
    // reads it as 0.
    return arg != nullptr;
}
const char* String(void* arg) {
    return static_cast<const char*>(arg);
}
const char* const* StringList(void* arg) {
    return static_cast<const char* const*>(arg);
}

// A value argument as the store's type takes it.
template <typename T> T As(void* arg) {
    // A bool must not take the numeric path, which would drop the high bits. An unsigned type
    // passes through int32_t with its bits unchanged: 0x80000000 turns negative and comes back as
    // 0x80000000.
    if constexpr (std::is_same_v<T, bool>)
        return Truth(arg);
    else
        return static_cast<T>(Value(arg));
}

PadAddress Pad(void* arg) {
    return UnpackPad(reinterpret_cast<std::uintptr_t>(arg));
}

KROLIB_RESULT WriteInt(void* out, std::int32_t value) {
    if (out == nullptr)
        return Refused;
    // Copied as bytes, so the host's pointer need not be aligned for a 32-bit integer.
    std::memcpy(out, &value, sizeof value);
    return Done;
}

// Copies with its terminating zero when it fits; otherwise leaves an empty string.
KROLIB_RESULT WriteFolder(void* buffer, void* sizeArg, const EnvConfig::Text& folder) {
    if (buffer == nullptr)
        return Refused;
    const std::int32_t size = Value(sizeArg);
    // With no room even for the zero nothing is written, yet the call still counts as done.
    if (size < 1)
        return Done;
    const QByteArray text = folder ? platform::EncodeNarrow(*folder) : QByteArray();
    char* out = static_cast<char*>(buffer);
    // The size includes the zero: a text of 9 bytes needs a size of 10. With a size of 9 the host
    // gets an empty string and still KROLIB_OK, never a path cut short.
    if (text.size() + 1 <= size)
        std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()) + 1);
    else
        out[0] = '\0';
    return Done;
}

// The device name, cut to at most its first 256 bytes on a character boundary, and a zero.
KROLIB_RESULT WriteMidiName(void* buffer, const EnvConfig::Text& name) {
    if (buffer == nullptr)
        return Refused;
    // The call carries no size, so the host's buffer must have KROLIB_UI_MIDI_DEVICE_BUFFER bytes.
    // The prefix limit is what keeps the copy and the zero after it inside; a name that is not set
    // gives an empty string.
    const QByteArray text =
        name ? platform::EncodeNarrowPrefix(*name, MidiNameBytes) : QByteArray();
    char* out = static_cast<char*>(buffer);
    std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()));
    out[text.size()] = '\0';
    return Done;
}

// One call as the host made it.
struct Call {
    EnvConfig& config;
    MainForm& main;
    std::int32_t item; // Arg1
    void* arg2;
    void* arg3;

    // Within Call the name At means this method, hence the qualified parameter type; in front of
    // :: only types and namespaces are looked up, so At::Arg2 still finds the enumeration.
    void* At(catalogue::At at) const { return at == At::Arg2 ? arg2 : arg3; }
};

// Each handler kind reads and writes one way; a direction it lacks is refused.
template <typename H> KROLIB_RESULT Get(const H&, const Call&) {
    // Chosen only when no overload names the handler kind, since a plain function or a more
    // specialised template wins. A new kind without its own Get therefore compiles and is refused
    // at run time.
    return Refused;
}

template <typename T> KROLIB_RESULT Get(const StoreValue<T>& h, const Call& c) {
    if (h.get == nullptr)
        return Refused;
    return WriteInt(c.At(h.at), static_cast<std::int32_t>((c.config.*h.get)()));
}
template <typename T> KROLIB_RESULT Set(const StoreValue<T>& h, const Call& c) {
    (c.config.*h.set)(As<T>(c.At(h.at)));
    // The window gets the value read back from the store, not the argument, so it shows what the
    // setter kept. A row with follow must therefore also have a getter.
    if (h.follow != nullptr)
        (c.main.*h.follow)((c.config.*h.get)());
    return Done;
}

// The row decides the value, not the host: the beep-unavailable item stores false whatever Arg3
// holds.
KROLIB_RESULT Set(const StoreFlag& h, const Call& c) {
    (c.config.*h.set)(h.value);
    return Done;
}

KROLIB_RESULT Set(const StoreList& h, const Call& c) {
    (c.config.*h.set)(HostStringList(StringList(c.At(h.at))));
    return Done;
}

// A null string changes nothing.
KROLIB_RESULT SetText(void (EnvConfig::*set)(const QString&), const Call& c, void* arg) {
    if (const std::optional<QString> text = HostString(String(arg)))
        (c.config.*set)(*text);
    return Done;
}

KROLIB_RESULT Get(const StoreMidiName& h, const Call& c) {
    return WriteMidiName(c.arg3, (c.config.*h.get)());
}
KROLIB_RESULT Set(const StoreMidiName& h, const Call& c) {
    return SetText(h.set, c, c.arg3);
}

KROLIB_RESULT Get(const StoreFolder& h, const Call& c) {
    return WriteFolder(c.arg2, c.arg3, (c.config.*h.get)());
}
KROLIB_RESULT Set(const StoreFolder& h, const Call& c) {
    return SetText(h.set, c, c.arg2);
}

KROLIB_RESULT Get(const StorePad& h, const Call& c) {
    const PadAddress at = Pad(c.arg2);
    // The unsigned code is returned as the same 32 bits, so a code with its top bit set reads as a
    // negative number.
    return WriteInt(c.arg3, static_cast<std::int32_t>((c.config.*h.get)(at.pad, at.button)));
}
KROLIB_RESULT Set(const StorePad& h, const Call& c) {
    const PadAddress at = Pad(c.arg2);
    (c.config.*h.set)(at.pad, at.button, As<std::uint32_t>(c.arg3));
    return Done;
}

KROLIB_RESULT Get(const StoreBank& h, const Call& c) {
    return WriteInt(c.arg3, (c.config.*h.get)(Value(c.arg2)));
}
KROLIB_RESULT Set(const StoreBank& h, const Call& c) {
    (c.config.*h.set)(Value(c.arg2), Value(c.arg3));
    return Done;
}

KROLIB_RESULT Get(const StoreDigit& h, const Call& c) {
    // The row is found under AnyItem, so Arg1 was not matched against item numbers; it goes on as
    // the digit.
    return WriteInt(c.arg2, static_cast<std::int32_t>((c.config.*h.get)(c.item)));
}
KROLIB_RESULT Set(const StoreDigit& h, const Call& c) {
    (c.config.*h.set)(c.item, As<EnvConfig::KeyCode>(c.arg2));
    return Done;
}

// Actions run from SetConfig alone; a read of these items ends in the general Get and leaves the
// window as it is.
KROLIB_RESULT Set(const WindowAction& h, const Call& c) {
    (c.main.*h.act)();
    return Done;
}

KROLIB_RESULT Set(const WindowSwitch& h, const Call& c) {
    (c.main.*h.set)(Truth(c.arg2));
    return Done;
}

KROLIB_RESULT Get(const WindowFlag& h, const Call& c) {
    return WriteInt(c.arg2, (c.main.*h.get)() ? 1 : 0);
}
KROLIB_RESULT Set(const WindowFlag& h, const Call& c) {
    (c.main.*h.set)(Truth(c.arg2));
    return Done;
}

KROLIB_RESULT Get(const DisplayMode& h, const Call& c) {
    return WriteInt(c.arg2, (c.main.*h.get)());
}
KROLIB_RESULT Set(const DisplayMode& h, const Call& c) {
    return (c.main.*h.set)(Value(c.arg2)) ? Done : Refused;
}

KROLIB_RESULT Get(const KeyState& h, const Call& c) {
    return (c.main.*h.get)(static_cast<std::uint8_t*>(c.arg2), static_cast<std::uint8_t*>(c.arg3))
               ? Done
               : Refused;
}

KROLIB_RESULT Get(const MouseState& h, const Call& c) {
    return (c.main.*h.get)(static_cast<KROLIB_UI_MOUSE_STATE*>(c.arg2)) ? Done : Refused;
}

KROLIB_RESULT Get(const WindowHandle& h, const Call& c) {
    if (c.arg2 == nullptr)
        return Refused;
    const std::uintptr_t handle = (c.main.*h.get)();
    if (handle == 0)
        return Refused; // none on this platform, or not while the window is hidden
    // A handle has the full pointer width, which WriteInt would cut to 32 bits.
    std::memcpy(c.arg2, &handle, sizeof handle);
    return Done;
}

KROLIB_RESULT Set(const GameViewSize& h, const Call& c) {
    return (c.main.*h.set)(Value(c.arg2), Value(c.arg3)) ? Done : Refused;
}

KROLIB_RESULT Get(const GameViewRect& h, const Call& c) {
    return (c.main.*h.get)(static_cast<KROLIB_UI_RECT*>(c.arg2)) ? Done : Refused;
}

KROLIB_RESULT Set(const Title& h, const Call& c) {
    // Unlike SetText, a null string is refused, before the store or the caption is touched.
    // Storing must come before showing, because the caption is read back from the store.
    const std::optional<QString> title = HostString(String(c.arg2));
    if (!title)
        return Refused;
    (c.config.*h.store)(*title);
    (c.main.*h.show)(c.config.Title().value_or(QString()));
    return Done;
}

KROLIB_RESULT Set(const WindowText& h, const Call& c) {
    const std::optional<QString> text = HostString(String(c.arg2));
    if (!text)
        return Refused;
    (c.main.*h.show)(*text);
    return Done;
}

KROLIB_RESULT Get(const MenuMark& h, const Call& c) {
    return WriteInt(c.arg2, c.main.MenuMark(h.group));
}
KROLIB_RESULT Set(const MenuMark& h, const Call& c) {
    return c.main.CheckMenuMark(h.group, Value(c.arg2)) ? Done : Refused;
}

// The quick-save and quick-load rows both lead to the same window method, so either item updates
// the same slot times.
KROLIB_RESULT Set(const QuickSaveTime& h, const Call& c) {
    (c.main.*h.set)(Value(c.arg2), static_cast<const std::int64_t*>(c.arg3));
    return Done;
}

template <typename T> KROLIB_RESULT Set(const DriveItem<T>& h, const Call& c) {
    // Only a number may go through Value; the string and list kinds need the pointer whole, and
    // void* cannot be cast to int with static_cast.
    if constexpr (std::is_same_v<T, int>)
        (c.main.*h.set)(Value(c.arg2), Value(c.arg3));
    else
        (c.main.*h.set)(Value(c.arg2), static_cast<T>(c.arg3));
    return Done;
}

KROLIB_RESULT Set(const StatusItem& h, const Call& c) {
    (c.main.*h.set)(c.item, Value(c.arg2));
    return Done;
}

template <typename H> KROLIB_RESULT Set(const H&, const Call&) {
    return Refused;
}

// The item's row, visited in one direction; an item without a row is refused.
template <typename Direction>
KROLIB_RESULT Run(int category, const Call& call, Direction direction) {
    // Arg2 is read as a sub-item number even when it is a pointer; Matches ignores it for rows
    // with NoSub. The first match is enough because RowsAreDistinct rules out a second.
    const Item* row = Find(category, call.item, Value(call.arg2));
    if (row == nullptr)
        return Refused;
    // The visit restores the handler's concrete type, and with it overload resolution picks the
    // Get or Set to run.
    return std::visit([&](const auto& handler) { return direction(handler, call); }, row->handler);
}

} // namespace

KROLIB_RESULT GetConfig(EnvConfig& config, MainForm& main, int category, void* arg1, void* arg2,
                        void* arg3) {
    // The lambda stands for the whole overload set, since the bare name Get could not be passed as
    // an argument.
    return Run(category, {config, main, Value(arg1), arg2, arg3},
               [](const auto& handler, const Call& call) { return Get(handler, call); });
}

KROLIB_RESULT SetConfig(EnvConfig& config, MainForm& main, int category, void* arg1, void* arg2,
                        void* arg3) {
    return Run(category, {config, main, Value(arg1), arg2, arg3},
               [](const auto& handler, const Call& call) { return Set(handler, call); });
}

} // namespace kroui
