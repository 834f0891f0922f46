// SPDX-License-Identifier: MIT
// Narrow strings follow the calling thread's locale: UTF-8 and Shift-JIS hosts, bad bytes and
// characters the codeset cannot hold.
#include "platform/text_codec.h"
#include "unit/support/thread_locale.h"

#include <gtest/gtest.h>

#include <thread>

namespace kroui::platform {
namespace {

// Converts sample texts in both directions under a chosen locale and compares the results with
// bytes or Unicode written out by hand. A ThreadLocale sets the codeset for the calling thread and
// puts the old one back at the end of its scope; DecodeNarrow and EncodeNarrow take the codeset
// from there, not from an argument. The tests therefore need the named locales installed. Later
// tests cover long texts, a codeset that changes between calls, threads with different codesets,
// and cutting text without splitting a character.
constexpr const char* Utf8 = "ja_JP.UTF-8";
constexpr const char* Sjis = "ja_JP.SJIS";
constexpr const char* Ascii = "C";

using kroui::test::ThreadLocale;

// Japanese sample texts as Unicode and in Shift-JIS.
const QString Disk = QString::fromUtf8("ディスク");
// Two bytes per character, and the second ones lie in the ASCII range, so a decoder that looked at
// single bytes would take them for letters.
constexpr const char* DiskSjis = "\x83\x66\x83\x42\x83\x58\x83\x4e";
const QString HalfKana = QString::fromUtf8("ｶﾅ");
constexpr const char* HalfKanaSjis = "\xb6\xc5";
const QChar Bad(0xFFFD);

struct DecodeCase {
    const char* locale;
    const char* bytes;
    QString expected;
};

TEST(TextCodec, DecodesInTheThreadsCodeset) {
    // Some literals are split because a \x escape takes in all the hex digits after it: written in
    // one piece, the b after \xff would become part of the escape.
    const DecodeCase cases[] = {
        {Utf8, "ディスク", Disk},
        {Utf8, "", QString()},
        {Utf8,
         "a\xff"
         "b",
         QString("a") + Bad + "b"},
        {Utf8, "\xe3\x81", QString(Bad)}, // cut off at the end
        {Utf8,
         "\xe3\x81"
         "a",
         QString(Bad) + Bad + "a"}, // cut off in the middle: each byte
        {Sjis, DiskSjis, Disk},
        {Sjis, HalfKanaSjis, HalfKana},
        {Sjis,
         "A\x85\x40"
         "B",
         QString("A") + Bad + "@B"}, // unassigned row: the lead byte is bad
        {Sjis, "\xa0x", QString(Bad) + "x"},
        {Sjis, "\x83", QString(Bad)}, // lone lead byte at the end
        {Ascii, "abc", QString("abc")},
        {Ascii, "a\xe3z", QString("a") + Bad + "z"},
    };
    for (const DecodeCase& c : cases) {
        ThreadLocale locale(c.locale);
        // Without this stop the conversion would run under whichever locale the thread had before.
        ASSERT_TRUE(locale.ok()) << c.locale << " missing: run scripts/install-deps.sh";
        EXPECT_EQ(DecodeNarrow(c.bytes), c.expected) << c.locale << " " << c.bytes;
    }
}

TEST(TextCodec, NullDecodesToEmpty) {
    EXPECT_TRUE(DecodeNarrow(nullptr).isEmpty());
}

struct EncodeCase {
    const char* locale;
    QString text;
    QByteArray expected;
};

TEST(TextCodec, EncodesInTheThreadsCodeset) {
    // One question mark stands for one character, not one UTF-16 unit: the emoji takes two units
    // in a QString but gives a single mark, while the four characters of Disk give four in the C
    // locale.
    const EncodeCase cases[] = {
        {Utf8, Disk, QByteArray("ディスク")},
        {Utf8, QString::fromUtf8("😀"), QByteArray("😀")},
        {Utf8, QString(), QByteArray("")},
        {Sjis, Disk, QByteArray(DiskSjis)},
        {Sjis, HalfKana, QByteArray(HalfKanaSjis)},
        {Sjis, QString::fromUtf8("a€b"), QByteArray("a?b")},
        {Sjis, QString::fromUtf8("😀ディスク"), QByteArray("?") + DiskSjis},
        {Sjis, QString::fromUtf8("한국"), QByteArray("??")},
        {Ascii, Disk, QByteArray("????")},
        {Ascii, QString::fromUtf8("A1-ﾃ"), QByteArray("A1-?")},
    };
    for (const EncodeCase& c : cases) {
        ThreadLocale locale(c.locale);
        ASSERT_TRUE(locale.ok()) << c.locale << " missing: run scripts/install-deps.sh";
        const QByteArray encoded = EncodeNarrow(c.text);
        EXPECT_EQ(encoded, c.expected) << c.locale << " " << c.text.toStdString();
        EXPECT_EQ(encoded.constData()[encoded.size()], '\0') << "not zero-terminated";
    }
}

TEST(TextCodec, LongTextsRoundTrip) {
    QString text;
    // Nine full-width characters plus one to four digits per round make 24,890 UTF-16 units in
    // all; the digits keep shifting where the multi-byte characters start.
    for (int i = 0; i < 2000; ++i)
        text += QString::fromUtf8("データ%1　ディスクＡ").arg(i);
    for (const char* name : {Utf8, Sjis}) {
        ThreadLocale locale(name);
        ASSERT_TRUE(locale.ok()) << name;
        EXPECT_EQ(DecodeNarrow(EncodeNarrow(text).constData()), text) << name;
    }
}

// The converter is cached per thread; a change of locale must not reuse the old codeset.
TEST(TextCodec, FollowsALocaleChangeOnTheSameThread) {
    // Each name comes up twice, so going back to an earlier codeset is covered as well as leaving
    // it.
    const char* const order[] = {Utf8, Sjis, Utf8, Sjis};
    for (const char* name : order) {
        ThreadLocale locale(name);
        ASSERT_TRUE(locale.ok()) << name;
        const QByteArray expected = name == Sjis ? QByteArray(DiskSjis) : QByteArray("ディスク");
        EXPECT_EQ(EncodeNarrow(Disk), expected) << name;
        EXPECT_EQ(DecodeNarrow(expected.constData()), Disk) << name;
    }
}

TEST(TextCodec, EachThreadUsesItsOwnLocale) {
    ThreadLocale utf8(Utf8);
    ASSERT_TRUE(utf8.ok());
    QByteArray fromOtherThread;
    std::thread other([&] {
        ThreadLocale sjis(Sjis);
        // If the locale is missing, the array stays empty and the comparison after the join fails.
        if (sjis.ok())
            fromOtherThread = EncodeNarrow(Disk);
    });
    other.join();
    EXPECT_EQ(fromOtherThread, QByteArray(DiskSjis));
    EXPECT_EQ(EncodeNarrow(Disk), QByteArray("ディスク"));
}

// Cut to whole characters within a number of UTF-16 units.
TEST(TextCodec, LeadingCharactersKeepCharactersWhole) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two units
    const QString accented = QStringLiteral("e") + QChar(0x0301);
    // With "ab" and the emoji, three units would end inside its surrogate pair, so only two are
    // kept. A combining accent stays with its letter too: "a" plus the accented e within two units
    // keeps just "a".
    const struct {
        QString text;
        qsizetype maxUnits;
        QString kept;
    } cases[] = {
        {QStringLiteral("short"), 10, QStringLiteral("short")},
        {QStringLiteral("exact"), 5, QStringLiteral("exact")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab") + emoji, 3, QStringLiteral("ab")},
        {QStringLiteral("ab") + emoji + QStringLiteral("c"), 4, QStringLiteral("ab") + emoji},
        {QStringLiteral("a") + accented, 2, QStringLiteral("a")},
        {emoji, 1, QString()},
        {QStringLiteral("ディスク"), 2, QStringLiteral("ディ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingCharacters(c.text, c.maxUnits), c.kept)
            << c.text.toStdString() << " within " << c.maxUnits;
}

} // namespace
} // namespace kroui::platform
