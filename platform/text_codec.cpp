// SPDX-License-Identifier: MIT
#include "platform/text_codec.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string>
#include <vector>

namespace kroui::platform {
namespace {

// UTF-32 keeps one character per four bytes, so a failing character is easy to step over.
constexpr const char* Wide = "UTF-32LE";
// Lies in the basic plane, so a single QChar holds it.
constexpr char32_t Replacement = 0xFFFD;

// One conversion descriptor per direction, reopened only when the thread's codeset changes.
class Converter {
public:
    // Fixes the direction only; the descriptor is opened by the first Get().
    Converter(bool toWide) : toWide_(toWide) {}
    ~Converter() { Close(); }
    // A copy would hold the same descriptor and close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Compares the thread's codeset with the one the descriptor was opened for, so a locale change
    // takes effect at the next conversion. A failed open leaves invalid(), which callers must test
    // for and which makes the next call try again.
    iconv_t Get() {
        const char* codeset = nl_langinfo(CODESET);
        const std::string name = (codeset && *codeset) ? codeset : "ANSI_X3.4-1968";
        if (cd_ == invalid() || name != codeset_) {
            Close();
            cd_ = toWide_ ? iconv_open(Wide, name.c_str()) : iconv_open(name.c_str(), Wide);
            codeset_ = name;
        }
        if (cd_ != invalid())
            iconv(cd_, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
        return cd_;
    }

private:
    // iconv_open() reports failure as -1 cast to the handle type, not as null.
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    void Close() {
        if (cd_ != invalid())
            iconv_close(cd_);
        cd_ = invalid();
    }

    bool toWide_;
    iconv_t cd_ = invalid();
    std::string codeset_;
};

// A descriptor carries conversion state between calls, so threads must not share one.
thread_local Converter decoder(true);
thread_local Converter encoder(false);

// Takes a size in bytes; the little-endian UTF-32 is read in place as char32_t, which needs a
// little-endian machine.
void AppendWide(QString& out, const char* bytes, std::size_t size) {
    out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(bytes),
                                 static_cast<qsizetype>(size / 4)));
}

} // namespace

QString DecodeNarrow(const char* text) {
    if (text == nullptr || *text == '\0')
        return {};
    iconv_t cd = decoder.Get();
    // With no converter for the codeset, each byte becomes the character of the same number.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(text);

    std::size_t inLeft = std::strlen(text);
    char* in = const_cast<char*>(text);
    QString result;
    // Room for one character per input byte: three bytes give 28. If a pass still fills it, E2BIG
    // goes round again, and iconv has already moved in and inLeft past what it consumed.
    std::vector<char> buffer(4 * inLeft + 16);
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        // iconv writes the good characters before it stops at a bad one, so the output is taken
        // whatever rc says.
        AppendWide(result, buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ: one bad byte; EINVAL: a sequence cut off at the end.
        result.append(QChar(Replacement));
        // The whole cut-off sequence gives one U+FFFD.
        if (errno == EINVAL)
            break;
        // Only the offending byte is skipped: in UTF-8, 41 FF 42 becomes A, U+FFFD, B.
        ++in;
        --inLeft;
        // Drops any shift state left from before the bad byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

QByteArray EncodeNarrow(const QString& text) {
    // This array is empty but not null, unlike a default QByteArray.
    if (text.isEmpty())
        return QByteArray("");
    iconv_t cd = encoder.Get();
    // Joins each surrogate pair into one element, so a step of four bytes below skips exactly one
    // character.
    const QList<uint> wide = text.toUcs4();
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();

    std::vector<char32_t> input(wide.begin(), wide.end());
    char* in = reinterpret_cast<char*>(input.data());
    std::size_t inLeft = input.size() * 4;
    QByteArray result;
    std::vector<char> buffer(4 * input.size() + 16);
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        result.append(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        result.append('?');
        in += 4;
        // The count is unsigned, so the guard keeps it from wrapping round below zero.
        inLeft = inLeft >= 4 ? inLeft - 4 : 0;
    }
    // Close any shift state the codeset keeps open.
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    // Null input with an output buffer makes iconv write the closing shift bytes; a stateless
    // codeset such as UTF-8 adds none.
    if (iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1))
        result.append(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
    return result;
}

// Encodes the whole text first and bisects on the character count only when that is too long. Each
// candidate is encoded from the start, so its closing shift bytes count towards maxBytes; the
// terminating zero does not.
QByteArray EncodeNarrowPrefix(const QString& text, qsizetype maxBytes) {
    QByteArray whole = EncodeNarrow(text);
    if (whole.size() <= maxBytes)
        return whole;
    // Encoded length grows with the number of characters: search the longest prefix that fits.
    const QList<uint> wide = text.toUcs4();
    const auto prefix = [&](qsizetype count) {
        return EncodeNarrow(
            QString::fromUcs4(reinterpret_cast<const char32_t*>(wide.constData()), count));
    };
    qsizetype fits = 0;
    qsizetype tooLong = wide.size();
    // Keeps fits within the limit and tooLong beyond it. Five two-byte characters with maxBytes 7
    // try 2 (4 bytes), 3 (6 bytes) and 4 (8 bytes), and end with 3.
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (prefix(middle).size() <= maxBytes)
            fits = middle;
        else
            tooLong = middle;
    }
    return prefix(fits);
}

QString LeadingCharacters(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits)
        return text;
    // One unit past the cut tells whether the cut splits a character.
    const QString head = text.left(maxUnits + 1);
    // For a surrogate pair at the start and maxUnits 1, head holds both halves, position 1 is no
    // boundary, and the step back to 0 leaves the pair out.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, head);
    boundaries.setPosition(maxUnits);
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    // position() can be -1, and left() takes a negative length as the whole string; the clamp
    // gives an empty result instead.
    return head.left(std::max<qsizetype>(boundaries.position(), 0));
}

} // namespace kroui::platform
