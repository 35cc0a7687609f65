#pragma once

// What the widget base needs of the subsystems around it, kept to the few
// operations it calls: the software cursor, the drawing device and the
// particle effect group every widget owns (gui/links.h), and the picture
// read as a hit mask.

#include "gui/links.h"

#include <cstdint>
#include <memory>
#include <string>

struct PictureRecord;

namespace GUI {

// A decoded picture read as a hit mask: rows bottom row first, bytesPerPixel
// bytes a pixel, and the value of a point is the first byte of its pixel.
// The pixels belong to whoever made the view.
struct HitMask {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;

    // 0 outside the picture.
    int ValueAt(int column, int row) const;

    // A view of a picture record's pixel copy, which must hold the record's
    // width x height pixels (as Texture::KeepPixelCopy leaves it). Without a
    // pixel copy every point reads 0.
    static HitMask Of(const PictureRecord& picture);
};

} // namespace GUI
