// SPDX-License-Identifier: MIT
// The lamp pictures of the main window, drawn from their colour table. Images, not pixmaps:
// they live in statics that may outlast the application object.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace kroui::resources {

// A list of same-sized pictures addressed by index (the lamp's status value) or by key.
struct ImageList {
    std::vector<QImage> Images;
    std::vector<QString> Keys;
    int Count() const { return static_cast<int>(Images.size()); }
};

constexpr int LampCell = 16;

// Black, green, red: inactive, read, write.
const ImageList& DriveStatusImageList();
// Black, red: inactive, active.
const ImageList& StatusImageList();

} // namespace kroui::resources
