#pragma once

#include "gui/particle_effect_handle.h"

#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class ParticleEffectGroup;

// One line of text of the statistics window, with what makes it appear: a
// delay, then a burn (or a burst) that reveals it, then it stays.
struct EffectText {
    enum StartMode {
        CenterBurn = 0,
        RightBurn = 1,
        StringBoom = 3,
    };
    enum State {
        Waiting = 0,
        Burning = 1,
        Shown = 2,
    };

    // Stores the text and measures it in the record's font.
    void SetText(const std::string& newText);

    bool hasStartEffect = false;
    bool hasRightFlame = false;
    bool hasLeftFlame = false;
    bool hasStartSound = false;
    std::string startEffect;
    std::string rightFlame;
    std::string leftFlame;
    std::string startSound;
    // The flames while they burn; the effect observer owns them.
    ParticleEffectHandle rightFlameEffect;
    ParticleEffectHandle leftFlameEffect;
    std::string text;
    std::string font = "TextInPanel17";
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;
    float hideTime = -1.0f; // never hidden
    float showTime = 0.0f; // the delay before the line starts
    float startTime = 0.0f; // how long it burns
    float time = 0.0f;
    ParticleEffectGroup* group = nullptr;
    int align = 0; // 0 left, 1 right, 2 centre
    bool done = false;
    float x = 0.0f;
    float y = 0.0f;
    bool active = true;
    int startMode = RightBurn;
    int state = Waiting;
};

// The captions that burn into view: lines kept by name, each waiting for its
// delay, then burning outwards from its middle or from its left end with
// flames on the burning edges, or fading in with a burst.
class BurningString {
public:
    BurningString() = default;
    BurningString(const BurningString&) = delete;
    BurningString& operator=(const BurningString&) = delete;

    // The lines of a formatted text ("FromText" with its "SetEffect"
    // ranges) or of "String" children; lines loaded before are dropped.
    void Load(const tinyxml2::XMLElement* element);
    // The group the lines' flames and bursts are made in.
    void SetOwner(ParticleEffectGroup* group);
    // Every line waits again; flames of a burn in progress die at once.
    void Reset();
    // Every line shows at once; flames of a burn in progress die out.
    void FinishAll();
    void Update(float dt);
    // In the order of the lines' names.
    void DrawItems();

    bool IsAllDone() const { return allDone; }
    std::map<std::string, EffectText>& GetLines() { return lines; }

    std::map<std::string, EffectText> lines;
    bool allDone = false;

private:
    void LoadFromText(const tinyxml2::XMLElement* fromText);
    void LoadStrings(const tinyxml2::XMLElement* element);
};
