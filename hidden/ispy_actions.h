#pragma once

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"
#include "hidden/ispy_object.h"

#include <memory>
#include <string>
#include <vector>

class ISpyItemList;
class ParticleManager;

namespace Core {
class EffectObserver;
}

// Where the region actions of a level take their particle effects from: the
// program's prototypes and observer unless a test gives its own.
struct ISpyEffectSource {
    ParticleManager* prototypes = nullptr; // null: the program's
    Core::EffectObserver* observer = nullptr; // null: the program's
};

// A particle effect that a region action starts at a point of the scene,
// drawn in the scene's order. The running effect lives in a group of its
// own, destroyed with it.
class ISpyEffect : public ISpyObject {
public:
    explicit ISpyEffect(const ISpyEffectSource& source = ISpyEffectSource());
    ~ISpyEffect() override;

    void Draw(bool highlight) override;
    const std::string& GetId() const override;
    // A reset or a replay of the end state (fromAction false) starts only
    // an effect that loops.
    void Start(bool fromAction) override;
    void Stop() override;
    // "x", "y", "effectId" and the child "color" (white without it).
    void Load(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* defaults) override;

    bool IsRunning() const { return m_running != 0; }
    const ParticleEffectHandle& GetEffect() const { return m_effect; }
    const std::string& GetEffectId() const { return m_effectId; }
    const Point& GetPosition() const { return m_position; }

private:
    Point m_position;
    unsigned char m_running = 0;
    ParticleEffectGroup m_group;
    std::string m_effectId;
    ParticleEffectHandle m_effect;
    Color m_color;
    ParticleManager* m_prototypes;
};

// A sample or a music track that a region action plays, with an optional
// dip of the game's music that returns to full volume over "fadeTime".
class ISpySound : public ISpyObject {
public:
    enum Kind { None = -1, Sample = 0, Track = 1 };

    void Draw(bool highlight) override;
    const std::string& GetId() const override;
    // A track fades in looping; a sample plays, and the music dips, only
    // when an action starts the sound.
    void Start(bool fromAction) override;
    void Stop() override;
    // "sampleId" wins over "trackId"; "fadeTime" and "fadeLevel", else 0.
    void Load(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* defaults) override;

    Kind GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    bool IsPlaying() const { return m_playing != 0; }

private:
    float m_trackFadeIn = 0.5f;
    std::string m_name;
    Kind m_kind = None;
    unsigned char m_playing = 0;
    float m_fadeTime = 0.0f;
    float m_fadeLevel = 0.0f;
};

// One timed step of a region's scene: a picture shown or hidden with a fade,
// an effect started or a sound played, at its time after the region's use.
class ISpyAction {
public:
    enum Type { Unknown = -1, Show = 0, Hide = 1, Effect = 2, PlaySound = 3 };
    enum Phase { Waiting = 0, Running = 1, Done = 2 };

    // `source` names the actions file in the log lines. An action of an
    // unknown type, a sound without "sampleId" or "trackId", or a show or
    // hide whose "objectId" names no item is logged; it does nothing and
    // is done at its end time.
    ISpyAction(const tinyxml2::XMLElement& element, ISpyItemList* items, const tinyxml2::XMLElement* defaults,
        ISpyDrawList* drawList, const std::string& source = "actions file",
        const ISpyEffectSource& effects = ISpyEffectSource());
    ~ISpyAction();
    ISpyAction(const ISpyAction&) = delete;
    ISpyAction& operator=(const ISpyAction&) = delete;

    // t: seconds since the region's use. True once the action is done.
    bool Advance(float t);
    // Back to the state before the region's use.
    void Reset();
    // The end state at once, without fades, one-shot effects or samples.
    void ApplyFinal();
    // "start" and "duration" again, and an effect's or a sound's own
    // attributes; the type, the target and the place stay.
    void Reload(const tinyxml2::XMLElement& element, const tinyxml2::XMLElement* defaults);

    Type GetType() const { return m_type; }
    int GetPhase() const { return m_phase; }
    float GetStart() const { return m_start; }
    float GetDuration() const { return m_duration; }
    ISpyObject* GetTarget() const { return m_target; }

private:
    void ReadTimes(const tinyxml2::XMLElement& element, const tinyxml2::XMLElement* defaults);
    void Place(const tinyxml2::XMLElement& element, ISpyObject* effect);

    Type m_type = Unknown;
    int m_phase = Waiting;
    std::string m_objectId;
    ISpyObject* m_target = nullptr;
    std::unique_ptr<ISpyObject> m_owned;
    float m_start = 0.0f;
    float m_duration = 0.0f;
    ISpyDrawList* m_drawList;
    unsigned char m_finishVisible = 0;
    bool m_startedActive = false;
};

// The actions of one region, in file order, which its use starts.
class ISpyActionList {
public:
    // The "action" children of the region's element.
    ISpyActionList(const tinyxml2::XMLElement& region, ISpyItemList* items,
        const tinyxml2::XMLElement* defaults, ISpyDrawList* drawList,
        const std::string& source = "actions file", const ISpyEffectSource& effects = ISpyEffectSource());

    void Start();
    // Every action is advanced every time; the list stops once all are done.
    void Advance(float dt);
    void ResetAll();
    void ApplyFinalAll();
    // The "action" children to the actions in order; children beyond the
    // actions are logged and ignored.
    void Reload(const tinyxml2::XMLElement& region, const tinyxml2::XMLElement* defaults);
    bool IsRunning() const { return m_running != 0; }

    int GetCount() const { return static_cast<int>(m_actions.size()); }
    ISpyAction& Get(int index) const { return *m_actions[static_cast<size_t>(index)]; }
    float GetClock() const { return m_clock; }

private:
    std::vector<std::unique_ptr<ISpyAction>> m_actions;
    unsigned char m_running = 0;
    float m_clock = 0.0f;
    std::string m_source;
};
