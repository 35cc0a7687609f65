#pragma once

// The short timed overlays of the hidden-object, bonus-quest and altar
// levels: the level's title, points rising from a find, the score counting
// up, an extra life, an assembled artefact fading in and captions in
// letters. A level keeps them in named layers, updates every layer once a
// frame, draws the layers it wants where its drawing wants them and waits
// for a layer to empty to go on (the level plays once "StartLevel" is
// empty).

#include "effects/effect_observer.h"
#include "effects/letter_text.h"
#include "effects/round_caption.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ISpyArtefactAssembled;
class ISpyPanel;
class RectangleTexture;
class RichText;
class ScoreCounter;

class ISpyProcess {
public:
    virtual ~ISpyProcess() = default;
    // True once the process is to be removed.
    virtual bool IsFinished() = 0;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
};

// The only owner of its processes once they are added.
class ISpyProcessesLayer {
public:
    explicit ISpyProcessesLayer(const std::string& name) : m_name(name) {}

    // Appended at the end: drawn over the processes added before.
    void AddProcess(std::unique_ptr<ISpyProcess> process);
    // Each process is updated, then asked whether it has finished, and a
    // finished one leaves the layer at once: it is never drawn after its
    // last update.
    void Update(float dt);
    // First to last.
    void Draw();
    bool HasProcesses() const { return !m_processes.empty(); }
    // Drops every process without any final work; what the processes did
    // when they were made stays done.
    void Clear();

    const std::string& GetName() const { return m_name; }
    int GetCount() const { return static_cast<int>(m_processes.size()); }
    // The process at that place from the first; null past the last.
    const ISpyProcess* GetProcess(int index) const
    {
        return index >= 0 && index < GetCount() ? m_processes[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    std::string m_name;
    std::vector<std::shared_ptr<ISpyProcess>> m_processes;
};

class ISpyProcessesLayers {
public:
    // An empty layer of that name; a name already there keeps its layer.
    void AddLayer(const std::string& name);
    // Every name a level asks for was added by it; null for another.
    std::shared_ptr<ISpyProcessesLayer> GetLayer(const std::string& name) const;
    // Every layer, in name order.
    void UpdateAll(float dt);
    void ClearAll();
    // Appends to the named layer; a layer never added is logged once and the
    // process dropped.
    void AddProcess(const std::string& layer, std::unique_ptr<ISpyProcess> process);
    // Draws the named layer; nothing for one never added.
    void Draw(const std::string& layer) const;
    // Whether the named layer holds a process; false for one never added.
    bool HasProcesses(const std::string& layer) const;

private:
    std::map<std::string, std::shared_ptr<ISpyProcessesLayer>> m_layers;
};

// An extra life: counted, announced by its sample and the "LifeBonus"
// particles at the panel's lives the moment it is made; after a second the
// new count pulses there three times, glowing additively, for two seconds.
class AddLifeProcess : public ISpyProcess {
public:
    static constexpr float kRate = 0.5f;

    explicit AddLifeProcess(ISpyPanel& panel, Core::EffectObserver& observer = Core::effectObserver);
    ~AddLifeProcess() override;

    bool IsFinished() override { return m_progress >= 1.0f; }
    void Draw() override;
    void Update(float dt) override;

    float GetProgress() const { return m_progress; }
    // The glow's opacity and scale at the present progress.
    float GetGlowAlpha() const;
    float GetGlowScale() const;
    const ParticleEffectGroup& GetEffects() const { return m_group; }

private:
    Point m_livesPos;
    float m_progress = -1.0f;
    ParticleEffectGroup m_group;
};

// The score counter counting up by the amount, a point at a time: at 20
// points a second, or within one second for more than 20 points. Draws
// nothing.
class ISpyScoreIncreaser : public ISpyProcess {
public:
    ISpyScoreIncreaser(ScoreCounter& counter, int amount);

    bool IsFinished() override { return m_added >= m_amount; }
    void Draw() override {}
    void Update(float dt) override;

    float GetInterval() const { return m_interval; }
    int GetAdded() const { return m_added; }

private:
    ScoreCounter& m_counter;
    int m_amount;
    float m_interval;
    float m_elapsed = 0.0f;
    int m_added = 0;
};

// Points rising 20 points from just above where they were scored, growing
// in and out and fading, over one second.
class ISpyScoreLevitation : public ISpyProcess {
public:
    static constexpr float kDuration = 1.0f;
    static constexpr float kTextScale = 0.6f;

    ISpyScoreLevitation(const std::string& text, const Point& from);

    bool IsFinished() override { return m_done; }
    void Draw() override;
    void Update(float dt) override;

    const Point& GetPosition() const { return m_position; }
    // Where the text is printed, its scale and opacity at the present time.
    Point GetPrintPoint() const;
    float GetScale() const;
    float GetAlpha() const;

private:
    std::string m_text;
    Point m_position;
    float m_time = 0.0f;
    bool m_done = false;
    SplinePath<float> m_scale;
    SplinePath<float> m_alpha;
};

// An assembled artefact's picture in its panel cell fading from one opacity
// to another after a delay. Draws nothing: the panel draws the cell.
class ISpySmoothAlphaChanger : public ISpyProcess {
public:
    ISpySmoothAlphaChanger(
        float delay, float duration, float from, float to, std::shared_ptr<ISpyArtefactAssembled> target);

    bool IsFinished() override { return m_time > m_delay + m_duration; }
    void Draw() override {}
    void Update(float dt) override;

private:
    float m_delay;
    float m_duration;
    float m_from;
    float m_to;
    std::shared_ptr<ISpyArtefactAssembled> m_target;
    float m_time = 0.0f;
};

// A letter text of the match-3 field's kind as a process: finished when its
// progress reaches 1, its shadow printed with the font's alpha form, and no
// sample. Its kind 9 lingers on eight keys.
class LetterTextProcess : public ISpyProcess {
public:
    LetterTextProcess(
        const std::string& text, const Point& position, const Point& printPoint, float startTime, float rate);

    void SetKind(int kind);
    void SetFont(const std::string& font) { m_text.SetFont(font); }
    void DisableShadow() { m_text.DisableShadow(); }
    void AttachObject(std::shared_ptr<RichText> text) { m_text.AttachObject(std::move(text)); }

    bool IsFinished() override { return m_text.progress >= 1.0f; }
    void Draw() override { m_text.Draw(); }
    void Update(float dt) override { m_text.Update(dt); }

    const LetterText& GetText() const { return m_text; }

private:
    LetterText m_text;
};

// The level's title: the country's name picture, squeezed flat and wide,
// springing to its shape and growing slowly with a dark halo over three
// seconds after half a second's delay, and the round caption 100 points
// below it. Finished when both are.
class LevelStartTextProcess : public ISpyProcess {
public:
    static constexpr float kDuration = 3.0f;
    static constexpr float kStartTime = -0.5f;

    LevelStartTextProcess(const Point& position, int stage, Core::EffectObserver& observer = Core::effectObserver);
    ~LevelStartTextProcess() override;

    bool IsFinished() override;
    void Draw() override;
    void Update(float dt) override;

    float GetTime() const { return m_time; }
    const RoundCaption& GetCaption() const { return m_caption; }
    const RectangleTexture* GetPicture() const { return m_picture; }
    // The picture's opacity and scale at the present time.
    float GetAlpha() const;
    FPoint GetScale() const;

private:
    Point m_position;
    RectangleTexture* m_picture = nullptr;
    float m_time = kStartTime;
    RoundCaption m_caption;
    SplinePath<float> m_scaleX;
    SplinePath<float> m_scaleY;
    SplinePath<float> m_alpha;
};

// The localized "LevelComplete" written in letters over the scene, as the
// match-3 field writes its end word but slower, on the process layer
// "LevelComplete"; the level's jingle plays while the music of the kind's
// track ("ISpy", "Bonus") dips and comes back over six seconds.
void ShowLevelCompleteCaption(ISpyProcessesLayers& layers, const std::string& kind);
