#pragma once

// What the widget base needs of the subsystems around it, kept to the few
// operations it calls: the software cursor, the drawing device, the particle
// effect group every widget owns and the picture read as a hit mask. The
// program installs the real objects at start-up; tests install fakes.

#include "gui/particle_effect_handle.h"

#include <cstdint>
#include <memory>
#include <string>

struct PictureRecord;

namespace GUI {

// The software cursor's pictures as a widget switches them.
class WidgetCursor {
public:
    virtual ~WidgetCursor() = default;
    virtual void SetNormal() = 0;
    virtual void SetActive() = 0;
    virtual void SetPressed() = 0;
};

// The drawing device operations a widget makes around its effects.
class WidgetDevice {
public:
    virtual ~WidgetDevice() = default;
    virtual void PushWorldMatrix() = 0;
    virtual void TranslateWorld(float x, float y, float z) = 0;
    virtual void PopWorldMatrix() = 0;
    // The device's last bound texture becomes none.
    virtual void ForgetBoundTexture() = 0;
};

// The group of running particle effects a widget owns. The effects belong to
// whoever runs them; the widget's destructor calls Destroy, which kills them
// and lets their runner forget the group before it goes.
class WidgetEffectGroup {
public:
    virtual ~WidgetEffectGroup() = default;
    virtual bool IsEmpty() const = 0;
    // Draws every effect at the current transform.
    virtual void DrawAll() = 0;
    // Starts a copy of the named effect in this group. A name that no file
    // defines still gives an effect, which ends by itself.
    virtual ParticleEffectHandle StartEffect(const std::string& name) = 0;
    // Ends every effect of the group at once and empties it.
    virtual void Destroy() = 0;
};

using WidgetEffectGroupMaker = std::unique_ptr<WidgetEffectGroup> (*)();

// Installed once at start-up; null (the default) leaves drawing or effects
// out. A widget takes its effect group from the maker when it is built.
void SetWidgetDevice(WidgetDevice* device);
WidgetDevice* GetWidgetDevice();
void SetWidgetEffectGroupMaker(WidgetEffectGroupMaker maker);
std::unique_ptr<WidgetEffectGroup> MakeWidgetEffectGroup();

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
