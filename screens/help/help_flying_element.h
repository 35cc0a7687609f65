#pragma once

#include "engine/core/spline.h"
#include "gui/particle_effect_handle.h"

class ArtefactPicture;
class ParticleEffectGroup;

// One element of an artefact flying from where it was found to its place in
// the artefact, on the help screen's demonstrations: it follows curves,
// turns, grows a little before it lands, casts a shadow and trails a flame
// while in the air; the first kind flashes once it has landed.
class HelpFlyingElement {
public:
    // The help page that flies it: the match-3 field, the hidden-object
    // scene, the crystal.
    enum Kind { Match3 = 1, HiddenObject = 2, Crystal = 3 };
    enum State { Flying = 1, Landing = 2 };

    // from and to are where the element's own coordinates count from, in
    // the caller's drawing space. The trail starts in the group at once.
    HelpFlyingElement(const FPoint& from, const FPoint& to, int element, int artefact, ParticleEffectGroup& trails,
        int kind);
    ~HelpFlyingElement();
    HelpFlyingElement(const HelpFlyingElement&) = delete;
    HelpFlyingElement& operator=(const HelpFlyingElement&) = delete;

    void Update(float dt);
    // False while the element flies; the first check at the end of the
    // flight starts the landing and is still false; true once the landing
    // is over too.
    bool HasLanded();
    // At the caller's translation, nothing once landed.
    void Draw();
    void StopTrail();

    int GetKind() const { return m_kind; }
    int GetState() const { return m_state; }
    int GetElement() const { return m_element; }
    float GetProgress() const { return m_progress; }
    float GetSpeed() const { return m_speed; }
    // The curves at a progress of the flight (clamped to 0..1).
    FPoint GetPosition(float p) const;
    float GetAngle(float p) const;
    float GetScale(float p) const;
    const ParticleEffectHandle& GetTrail() const { return m_trail; }

private:
    ArtefactPicture& Picture() const;

    FPoint m_from;
    FPoint m_to;
    int m_element;
    int m_artefact;
    int m_kind;
    int m_state = Flying;
    float m_progress = 0.0f;
    float m_speed = 0.0f;
    SplinePath<float> m_x;
    SplinePath<float> m_y;
    SplinePath<float> m_angle;
    SplinePath<float> m_scale;
    ParticleEffectHandle m_trail;
};
