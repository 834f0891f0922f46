// SPDX-License-Identifier: MIT
#include "resources/lamp_pictures.h"

namespace kroui::resources {
namespace {

// Paints lamp images from small colour tables and returns each list as a static that is built on
// the first call and shared afterwards. Build() pushes one picture and one key per row, so an
// index means the same lamp in both vectors and the row order fixes the numbering: DriveStatusRead
// is 1.
struct Lamp {
    const char* key;
    // Written as 0xAARRGGBB; with alpha 0xFF the premultiplied form is the same number.
    QRgb colour;
};

// A 14 x 5 bar over columns 1 to 14 and rows 6 to 10 of a transparent 16 x 16 cell.
QImage Bar(QRgb colour) {
    QImage picture(LampCell, LampCell, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the cell is cleared before the bar is drawn.
    picture.fill(Qt::transparent);
    for (int y = 6; y <= 10; ++y)
        for (int x = 1; x <= 14; ++x)
            picture.setPixel(x, y, colour);
    return picture;
}

ImageList Build(std::initializer_list<Lamp> lamps) {
    ImageList list;
    for (const Lamp& lamp : lamps) {
        list.Images.push_back(Bar(lamp.colour));
        list.Keys.push_back(QString::fromLatin1(lamp.key));
    }
    return list;
}

} // namespace

const ImageList& DriveStatusImageList() {
    static const ImageList list = Build({{"DriveStatusInactive", 0xFF000000},
                                         {"DriveStatusRead", 0xFF00FF00},
                                         {"DriveStatusWrite", 0xFFFF0000}});
    return list;
}

const ImageList& StatusImageList() {
    static const ImageList list =
        Build({{"StatusInactive", 0xFF000000}, {"StatusActive", 0xFFFF0000}});
    return list;
}

} // namespace kroui::resources
