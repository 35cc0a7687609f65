#pragma once

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"

#include <memory>
#include <string>

class ISpyArtefactAssembling;
class ISpyConstants;
class ISpyEffectGroups;

// The crystal scene that closes a bonus quest once every artefact is used:
// the screen darkens, the level's crystal shows up in the middle with rays,
// stars and a humming sound, breaks with a crash into its pieces, the screen
// goes black and clears again. It tells the level how far the scene has come
// with "Fader faded everything" (black: the pieces may be laid out) and
// "Fader finished" (over), sent to the "GameField" of the layer the scripts
// name as current. On the game's first level a tutorial window opens after
// the fade and the scene is over only when it closes.
class ISpyCrystal {
public:
    enum State {
        Idle = 0,
        Appearing = 1,
        Breaking = 3,
        Fading = 4,
        WaitingForTutorial = 5,
    };
    static constexpr float kAppearTime = 2.0f;
    static constexpr float kBreakTime = 3.0f;
    static constexpr float kFadeTime = 0.5f;
    // Where the crystal's big-shift point is drawn.
    static constexpr int kCentreX = 520;
    static constexpr int kCentreY = 350;
    // The fader's darkness when the crystal breaks.
    static constexpr float kAppearDarkness = 0.6f;

    // The settings and groups outlive the crystal; the groups may be null.
    ISpyCrystal(std::shared_ptr<const ISpyConstants> settings, ISpyEffectGroups* effectGroups,
        Core::EffectObserver& observer = Core::effectObserver);
    ~ISpyCrystal();
    ISpyCrystal(const ISpyCrystal&) = delete;
    ISpyCrystal& operator=(const ISpyCrystal&) = delete;

    // The crystal of that artefact, whole and idle. An id the catalogue does
    // not know is logged and leaves no crystal: the scene then shows only
    // its fader and effects.
    void Init(const std::string& artefactId, bool showTutorial);
    // The stars and the hum at once; the crystal fades in after the delay.
    void Appear(float delay);
    void Update(float dt);
    // The fader over everything drawn before, then the crystal.
    void Draw();
    // True, and the scene over, when it waited for its tutorial window.
    bool OnTrainWindowClosed();
    // The effects die and the crystal goes; the scene stops.
    void Release();

    int GetState() const { return m_state; }
    float GetClock() const { return m_clock; }
    float GetAppearAt() const { return m_appearAt; }
    float GetBreakAt() const { return m_breakAt; }
    // The fader's darkness now, 0 when idle.
    float GetFaderAlpha() const;
    bool HasCrystal() const { return m_crystal != nullptr; }
    ISpyArtefactAssembling* GetAssembling() const { return m_crystal.get(); }
    const ParticleEffectGroup& GetRays() const { return m_raysGroup; }
    const ParticleEffectGroup& GetStars() const { return m_starsGroup; }

private:
    void Break();
    // The crystal's position plus its big shift.
    FPoint EffectPoint() const;
    void DrawTranslated(float alpha, bool withDust);

    float m_clock = 0.0f;
    std::shared_ptr<const ISpyConstants> m_settings;
    ISpyEffectGroups* m_effectGroups;
    std::shared_ptr<ISpyArtefactAssembling> m_crystal;
    int m_state = Idle;
    float m_appearAt = 0.0f;
    float m_breakAt = 0.0f;
    float m_fadeAt = 0.0f;
    ParticleEffectGroup m_raysGroup;
    ParticleEffectGroup m_starsGroup;
    ParticleEffectHandle m_rays;
    ParticleEffectHandle m_stars;
    bool m_showTutorial = true;
    bool m_raysStarted = false;
};
