/*
 * Holds two process-wide hooks, the widget device links and the maker of effect groups, which
 * other code sets and widgets read. It also reads a decoded picture's pixels as a hit mask, taking
 * the first byte of each pixel.
 */
#include "gui/widget_services.h"

#include "engine/render/image_record.h"

namespace GUI {

namespace {
// Plain pointers with constant initialisation, so they need no place among
// the ordered process-wide objects.
WidgetDeviceLinks* g_device = nullptr;
WidgetEffectGroupMaker g_effectGroupMaker = nullptr;
} // namespace

void SetWidgetDevice(WidgetDeviceLinks* device) { g_device = device; }
WidgetDeviceLinks* GetWidgetDevice() { return g_device; }
void SetWidgetEffectGroupMaker(WidgetEffectGroupMaker maker) { g_effectGroupMaker = maker; }

std::unique_ptr<WidgetEffectGroup> MakeWidgetEffectGroup()
{
    // Until a maker is set, widgets get no effect group instead of a call through null.
    if (g_effectGroupMaker == nullptr) {
        return nullptr;
    }
    return g_effectGroupMaker();
}

int HitMask::ValueAt(int column, int row) const
{
    if (pixels == nullptr || column < 0 || row < 0 || column >= width || row >= height) {
        return 0;
    }
    // Example: width 10 and 4 bytes a pixel, column 3 row 2 gives (2*10+3)*4 = 92; the size_t
    // casts make the product wider than int.
    const std::size_t index =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)) *
        static_cast<std::size_t>(bytesPerPixel);
    return pixels[index];
}

HitMask HitMask::Of(const PictureRecord& picture)
{
    HitMask mask;
    mask.pixels = picture.pixels;
    mask.width = picture.width;
    mask.height = picture.height;
    mask.bytesPerPixel = picture.bytesPerPixel;
    return mask;
}

} // namespace GUI
