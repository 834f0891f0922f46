// SPDX-License-Identifier: MIT
#include "settingsdialog/env_config_rules.h"

namespace kroui::envconfig {

// Pure functions of their arguments: they touch no widget and keep no state, so they can be called
// in any order.
std::optional<int> SoundQualityButton(int quality) {
    if (quality < 0 || quality >= SoundQualityLevels)
        return std::nullopt;
    return quality;
}

SoundGroupTops SoundGroupsWithoutQuality(int qualityTop, int volumeTop, int sourceTop) {
    // Tops of 10, 60 and 130 give volume 10 and source 10 + (130 - 60) = 80.
    return {qualityTop, qualityTop + (sourceTop - volumeTop)};
}

FaceButtonPlace FaceButtonPlacement(int j, int buttons) {
    FaceButtonPlace place{0, 0, j < buttons};
    // The two tests overlap: with 2 buttons, j = 1 gets dx 45 and dy -20; with 3 only dy changes;
    // with 4 both stay 0.
    if (buttons <= 2)
        place.dx = j == 1 ? 34 + 11 : 34;
    if (buttons <= 3)
        place.dy = -20;
    return place;
}

int DipBankValue(const std::array<bool, 8>& checked) {
    int value = 0;
    // Boxes 0 and 3 checked give 1 | 8 = 9.
    for (int i = 0; i < 8; ++i)
        if (checked[i])
            value |= 1 << i;
    return value;
}

std::array<bool, 8> DipBankBoxes(int value) {
    std::array<bool, 8> boxes{};
    for (int i = 0; i < 8; ++i)
        boxes[i] = (value >> i) & 1;
    return boxes;
}

QString DefaultCaptureFolder(const std::optional<QString>& documents, const QString& title) {
    if (!documents || documents->isEmpty())
        return {};
    QString path = *documents;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("KRO/SCREEN/") + title;
}

} // namespace kroui::envconfig
