#pragma once

// The hi-score screen: a picture with a title, the ten places of the
// hi-score table fading in one after another while a glow glides down over
// them, and an OK button that posts ("Ok", "press").

#include "effects/effect_observer.h"
#include "engine/core/value_types.h"
#include "gui/controls/button_group.h"
#include "gui/particle_effect_handle.h"
#include "gui/widget.h"

#include <string>
#include <vector>

class RectangleTexture;
struct HiScoresElem;

namespace tinyxml2 {
class XMLElement;
}

// One place of the table as it is shown.
struct HiScoreRow {
    Point pos;
    // Visible from 0, fully at 1; runs on to 2.
    float appear = 0.0f;
    // A place the table does not reach shows its number only.
    bool empty = false;
    std::string name;
    std::string progress;
    std::string cycle;
    std::string score;
};

class HiScores : public Widget {
public:
    static constexpr int kRows = 10;
    // Where a row prints its texts, each centred, from the row's position:
    // the place, the name (3 points lower), the country line, the cycle and
    // the score (3 points lower); the fonts of the place and of the name.
    static constexpr int kPlaceColumn = 0;
    static constexpr int kNameColumn = 100;
    static constexpr int kProgressColumn = 245;
    static constexpr int kCycleColumn = 370;
    static constexpr int kScoreColumn = 490;
    static constexpr char kPlaceFont[] = "TextInPanel17";
    static constexpr char kNameFont[] = "HiScore";

    // The child "Text" gives the title's text id ("name") and its place (a
    // child "position").
    HiScores(const std::string& name, const tinyxml2::XMLElement* element);
    ~HiScores() override;

    // Clicks reach the OK button only while there are rows; none is taken
    // for the layer.
    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Start", "Clear" and "Finish".
    void AcceptMessage(const Message& message) override;

    // The row a hi-score entry gives for its place (1-based).
    static HiScoreRow MakeRow(int place, const HiScoresElem& entry);

    const std::vector<HiScoreRow>& GetRows() const { return m_rows; }
    bool IsFinished() const { return m_finished; }
    float GetEffectTime() const { return m_effectTime; }
    const std::string& GetTitle() const { return m_title; }
    const Point& GetTitlePos() const { return m_titlePos; }
    // The gliding glow while the table moves it, else null.
    const ParticleEffectHandle& GetGlide() const { return m_glide; }
    const ParticleEffectGroup& GetEffects() const { return m_group; }

private:
    void Start();
    // Every row at its full light, the table finished.
    void ShowAll();
    void DrawRow(int place, const HiScoreRow& row) const;

    RectangleTexture* m_background = nullptr; // the resource manager's
    std::string m_title;
    Point m_titlePos { 402, 490 };
    std::string m_cycleWord;
    std::vector<HiScoreRow> m_rows;
    bool m_finished = false;
    float m_effectTime = 0.0f;
    ParticleEffectHandle m_glide;
    ButtonGroup m_buttons;
    ParticleEffectGroup m_group;
};
