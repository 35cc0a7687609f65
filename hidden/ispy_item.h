#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"
#include "hidden/ispy_object.h"

#include <string>

class ISpyEffectGroups;
class ISpyPicture;
class ItemGrid;
class Message;
struct ItemSettings;

// A picture of the scene that is not part of a click region: decoration,
// or an element of an artefact that the player looks for. A found element
// pulses in place, flies to its place in the assembling grid spinning on
// the way (a crystal piece turns through a random angle over a random
// waypoint), tells the grid and the level that it arrived, and fades.
class ISpyItem : public ISpyObject {
public:
    enum State { InScene = 0, Locked = 1, Flying = 2, Fading = 3, Hidden = 4 };

    // The settings and the picture outlive the item.
    ISpyItem(ISpyPicture& picture, const ItemSettings& settings);

    // In the scene or locked: the picture in place, tinted by the highlight
    // when the item is enabled.
    void Draw(bool highlight) override;
    const std::string& GetId() const override { return m_objectId; }
    // Only an element with a destination, in the scene, is hit: within 5
    // points of one of its opaque pixels. A hit finds it.
    bool HitTest(const Point& p) override;
    void Start(bool fromAction) override;
    void Finish(bool visible) override;
    // The picture's alpha.
    void SetProgress(float progress) override;

    void SetDestination(const Point& destination);
    // An element turns about its own centre in the grid's artefact picture.
    void AttachToGrid(ItemGrid* grid);
    void SetEffectGroups(ISpyEffectGroups* groups) { m_effectGroups = groups; }
    // Finds the item when it could be hit.
    bool TryFind();
    void Find();
    void Update(float dt);
    // Flying or fading: the picture where the flight has it.
    void DrawFlying();
    // Found before: hidden for good.
    void Remove();
    bool IsRemoved() const { return m_removed != 0; }
    // Back in the scene unless locked.
    void Restore();
    void Lock();
    void Unlock();

    int GetState() const { return m_state; }
    bool IsElement() const { return m_isElement != 0; }
    const std::string& GetArtefactId() const { return m_idArtefact; }
    int GetElementIndex() const { return m_nElement; }
    bool HasDestination() const { return m_hasDestination != 0; }
    const Point& GetDestination() const { return m_destination; }
    ISpyPicture& GetPicture() const { return *m_picture; }
    // The flight's drawing state.
    const FPoint& GetFlightCorner() const { return m_corner; }
    FPoint GetFlightScale() const { return FPoint(m_scaleX, m_scaleY); }
    float GetFlightAngle() const { return m_extraAngle; }
    const Color& GetFlightColor() const { return m_color; }
    float GetFlightTime() const { return m_flightTime; }
    // The crystal piece's waypoint (the middle key of its path).
    const SplinePath<FPoint>& GetPath() const { return m_path; }
    const ParticleEffectHandle& GetFindEffect() const { return m_findEffect; }

private:
    // Arrival: the grid and the level are told, the flame stops.
    void Arrive();
    void MoveFindEffect();

    ISpyPicture* m_picture;
    int m_state;
    bool m_isEnabled;
    std::string m_objectId;
    Point m_destination;
    unsigned char m_hasDestination = 0;
    int m_nElement = 0;
    std::string m_idArtefact;
    unsigned char m_isElement = 0;
    float m_clock = 0.0f;
    float m_foundAt = 0.0f;
    const ItemSettings* m_settings;
    float m_spin = 0.0f;
    float m_flightTime = 0.0f;
    SplinePath<FPoint> m_path;
    float m_pulseTime = 0.0f;
    SplinePath<float> m_pulseKeys;
    ItemGrid* m_grid = nullptr;
    ISpyEffectGroups* m_effectGroups = nullptr;
    ParticleEffectHandle m_findEffect;
    FPoint m_corner;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_extraAngle = 0.0f;
    Color m_color;
    SplinePath<float> m_rotation;
    unsigned char m_removed = 0;
};

// Gives the message to the widget "GameField" of the named layer; a layer or
// a widget that is not there is logged and the message dropped.
void SendToGameField(const std::string& layerName, const Message& message);
