// SPDX-License-Identifier: MIT
// The dialog's window-free rules: page arithmetic, DIP packing, the default capture folder.
#include "settingsdialog/env_config_rules.h"

#include <gtest/gtest.h>

namespace kroui::envconfig {
namespace {

// Calls the dialog's helper functions with plain values and compares the numbers, flags and paths
// they return. No test shares state with another, and no window or settings store is created.
// Button placement is driven by a parameter table, while the other tests loop over short lists or
// check single values. Inputs sit on and just past the ends of each range, where an off-by-one
// would show.
TEST(SoundQualityButton, OnlyTheFourQualitiesSelectAButton) {
    for (int quality = 0; quality < 4; ++quality)
        EXPECT_EQ(SoundQualityButton(quality), quality);
    for (const int quality : {-1, 4, 100})
        EXPECT_EQ(SoundQualityButton(quality), std::nullopt) << quality;
}

TEST(SoundGroupsWithoutQuality, VolumeMovesUpAndSourceKeepsItsDistance) {
    // The volume group takes the quality group's top, 35. The gap below it stays 181 - 115 = 66,
    // so the source group lands at 35 + 66 = 101.
    const SoundGroupTops tops = SoundGroupsWithoutQuality(35, 115, 181);
    EXPECT_EQ(tops.volume, 35);
    EXPECT_EQ(tops.source, 101);
}

struct PlaceCase {
    int buttons;
    int j;
    FaceButtonPlace place;
};

class FacePlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FacePlacement, MovesThenHides) {
    const PlaceCase& c = GetParam();
    // The arguments are index first, then count, the reverse of the field order in PlaceCase.
    const FaceButtonPlace place = FaceButtonPlacement(c.j, c.buttons);
    EXPECT_EQ(place.dx, c.place.dx);
    EXPECT_EQ(place.dy, c.place.dy);
    EXPECT_EQ(place.visible, c.place.visible);
}

// Counts up to 2 shift by 34 or 45 and by -20, a count of 3 shifts by -20 only, and 4 or more
// leave the button in place. A button shows only while j is below the count, so negative counts
// act like 0.
INSTANTIATE_TEST_SUITE_P(
    Counts, FacePlacement,
    ::testing::Values(PlaceCase{2, 0, {34, -20, true}}, PlaceCase{2, 1, {45, -20, true}},
                      PlaceCase{2, 2, {34, -20, false}}, PlaceCase{1, 0, {34, -20, true}},
                      PlaceCase{1, 1, {45, -20, false}}, PlaceCase{0, 0, {34, -20, false}},
                      PlaceCase{-3, 0, {34, -20, false}}, PlaceCase{3, 1, {0, -20, true}},
                      PlaceCase{3, 3, {0, -20, false}}, PlaceCase{4, 3, {0, 0, true}},
                      PlaceCase{4, 4, {0, 0, false}}, PlaceCase{6, 5, {0, 0, true}},
                      PlaceCase{9, 5, {0, 0, true}}));

TEST(DipBank, BoxIGivesBitI) {
    std::array<bool, 8> boxes{};
    EXPECT_EQ(DipBankValue(boxes), 0);
    boxes[2] = true;
    EXPECT_EQ(DipBankValue(boxes), 4);
    // Bits 0, 2 and 7 give 1 + 4 + 128 = 133.
    boxes[0] = boxes[7] = true;
    EXPECT_EQ(DipBankValue(boxes), 133);
}

TEST(DipBank, BitsAboveSevenHaveNoBox) {
    // Bit 8 is dropped, so 0x1FF comes back as 0xFF.
    const auto boxes = DipBankBoxes(0x1FF);
    for (bool box : boxes)
        EXPECT_TRUE(box);
    EXPECT_EQ(DipBankValue(boxes), 0xFF);
    EXPECT_EQ(DipBankValue(DipBankBoxes(0x100)), 0);
}

TEST(DefaultCaptureFolder, JoinsDocumentsKroScreenAndTitle) {
    struct Case {
        std::optional<QString> documents;
        QString title;
        QString expected;
    };
    // A trailing slash is not doubled, and an empty title leaves the path ending in a slash. A
    // missing and an empty documents folder both give an empty result, not a path starting at the
    // root.
    const Case cases[] = {
        {QStringLiteral("/home/u/Documents"), QStringLiteral("Game"),
         QStringLiteral("/home/u/Documents/KRO/SCREEN/Game")},
        {QStringLiteral("/home/u/Documents/"), QStringLiteral("Game"),
         QStringLiteral("/home/u/Documents/KRO/SCREEN/Game")},
        {QStringLiteral("/home/u/Documents"), QString(),
         QStringLiteral("/home/u/Documents/KRO/SCREEN/")},
        {QStringLiteral("/文書"), QStringLiteral("ゲーム"),
         QStringLiteral("/文書/KRO/SCREEN/ゲーム")},
        {std::nullopt, QStringLiteral("Game"), QString()},
        {QString(), QStringLiteral("Game"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultCaptureFolder(c.documents, c.title), c.expected)
            << c.documents.value_or(QStringLiteral("<none>")).toStdString();
}

} // namespace
} // namespace kroui::envconfig
