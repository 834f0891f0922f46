// SPDX-License-Identifier: MIT
// The settings dialog's rules that need no window: page arithmetic, value packing, paths.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace kroui::envconfig {

// Sound quality as the radio buttons show it: none, low, middle, high.
constexpr int SoundQualityLevels = 4;
// Index 0..3 of the radio button for a stored quality; none for any other value.
std::optional<int> SoundQualityButton(int quality);

// Tops of the sound page's groups after the quality group is hidden: the volume group takes
// the quality group's place and the source group keeps its distance below the volume group.
struct SoundGroupTops {
    int volume;
    int source;
};
SoundGroupTops SoundGroupsWithoutQuality(int qualityTop, int volumeTop, int sourceTop);

// Where face button j (0 = button 1) of a pad sits, relative to its place in the layout,
// when the emulated pad has `buttons` buttons: fewer buttons move to the middle of the pad.
struct FaceButtonPlace {
    int dx;
    int dy;
    bool visible;
};
FaceButtonPlace FaceButtonPlacement(int j, int buttons);

// Bank value of eight DIP boxes: box i gives 2^i.
int DipBankValue(const std::array<bool, 8>& checked);
// Box i shows bit i; bits above 7 have no box.
std::array<bool, 8> DipBankBoxes(int value);

// <documents>/KRO/SCREEN/<title>; empty when the documents folder is unknown.
QString DefaultCaptureFolder(const std::optional<QString>& documents, const QString& title);

} // namespace kroui::envconfig
