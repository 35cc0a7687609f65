#pragma once

#include "artefacts/links.h"
#include "gui/widget.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_object.h"
#include "hidden/ispy_processes.h"
#include "hidden/item_settings.h"
#include "hidden/side_controls.h"

#include <memory>
#include <string>

class ArtefactPanel;
class AssemblingGrid;
class GameMenuButton;
class HintButton;
class ISpyConstants;
class ISpyItemList;
class ISpyLevelFile;
class ISpyStat;

namespace tinyxml2 {
class XMLElement;
}

// The widget of an ordinary hidden-object level, "GameField" of the layer
// "ISpyFieldControl": a picture scene in which the player clicks the hidden
// pieces of the level's artefacts. Found pieces fly to the assembling grid;
// an assembled artefact flies on into its cell of the artefact panel, and
// when every artefact is assembled the level is complete: a caption in
// letters plays, the game state records the level and the statistics open.
// It runs the hidden-object tutorial of the game's first level and the tips
// after it, counts hits, misses and hints in the player's statistics, and
// gives points for finds and a life for every "LifeBonusScores" points.
//
// The level layer's script drives it with "InitLevel", "ReleaseResources",
// "Restart", "Pause", "Continue" and "ShowHint"; its tutorial layers answer
// with "TrainWindowKilled" and "TrainSkipPressed".
class ISpyFieldControl : public Widget, public AssemblingProcessLinks {
public:
    enum State {
        STATE_INIT = 0,
        STATE_INTRO = 1,
        STATE_WELCOME = 2,
        STATE_PLAY = 3,
        STATE_LEVEL_COMPLETE = 4,
        STATE_STATISTICS = 5,
        STATE_DIE = 6,
    };
    enum TrainState {
        TRAIN_NO_MESSAGES_SHOWN = 0,
        TRAIN_HELLO = 1,
        TRAIN_SHOW_ARTEFACTS = 2,
        TRAIN_FIND_PIECE = 3,
        TRAIN_FIND_OTHER = 4,
        TRAIN_ALL_MESSAGES_SHOWN = 5,
        TRAIN_HINT_EXISTS = 6,
        TRAIN_HINT_DELAY = 7,
    };

    // element: the layer file's "ISpyFieldControl" with "Constants",
    // "AssemblingArtefacts", "AssembledArtefacts" and "ItemSettings".
    ISpyFieldControl(const std::string& name, const tinyxml2::XMLElement* element);
    ~ISpyFieldControl() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Builds the level the game state names; nothing while one is built.
    void InitLevel();
    void ReleaseResources();
    // The score counts up on the counter; a life for passing a multiple of
    // "LifeBonusScores", one at most per call.
    void AddScore(int points);
    bool IsMenuAvailable() const { return m_state >= STATE_INIT && m_state <= STATE_PLAY; }
    void FinishTraining();
    void BuildDrawList();
    // Clears the hover states and tooltips before a tutorial window opens.
    void ResetHover();
    void StartPlay();
    void ShowStatistics();

    // The artefact's signature under it, typed letter by letter.
    void AddLetterText(
        const std::string& layer, const Point& position, int kind, std::shared_ptr<RichText> text) override;

    int GetState() const { return m_state; }
    int GetTrainState() const { return m_trainState; }
    bool IsPaused() const { return m_paused; }
    int GetHintPressCount() const { return m_hintPressCount; }
    bool IsHintTipArmed() const { return m_hintTipArmed; }
    bool IsFindTipArmed() const { return m_findTipArmed; }
    bool IsHighlighting() const { return m_highlightObjects; }
    FPoint GetShift() const { return FPoint(m_shiftX, m_shiftY); }
    int GetBlinkItem() const { return m_blinkItem; }
    const ISpyConstants& GetConstants() const { return *m_constants; }
    ISpyEffectGroups& GetEffectGroups() { return m_effectGroups; }
    ISpyProcessesLayers& GetProcessLayers() { return m_processLayers; }
    ISpyItemList* GetItems() const { return m_items.get(); }
    const ISpyDrawList& GetDrawList() const { return m_drawList; }
    AssemblingGrid& GetAssemblingGrid() const { return *m_assemblingGrid; }
    ArtefactPanel& GetArtefactPanel() const { return *m_artefactPanel; }
    ISpyPanel& GetSidePanel() { return m_sidePanel; }
    HintButton& GetHintButton() const { return *m_hintButton; }
    GameMenuButton& GetMenuButton() const { return *m_menuButton; }
    const ScoreCounter& GetScoreCounter() const { return m_scoreCounter; }

private:
    void KeyPress(int key);
    // The developer's keys; true when the key was one of them.
    bool DeveloperKey(int key);
    void ShowHint();
    void TrainWindowKilled();
    void UpdateState(float dt);
    void UpdateTips(float dt);
    bool HintButtonInPlay() const;

    std::shared_ptr<ISpyConstants> m_constants;
    ISpyEffectGroups m_effectGroups;
    std::unique_ptr<ISpyLevelFile> m_levelFile;
    std::unique_ptr<ISpyItemList> m_items;
    ISpyDrawList m_drawList;
    ISpyPanel m_sidePanel;
    std::unique_ptr<AssemblingGrid> m_assemblingGrid;
    std::unique_ptr<ArtefactPanel> m_artefactPanel;
    ItemSettings m_itemSettings;
    std::unique_ptr<GameMenuButton> m_menuButton;
    std::unique_ptr<HintButton> m_hintButton;
    bool m_paused = false;
    ISpyProcessesLayers m_processLayers;
    ScoreCounter m_scoreCounter;
    int m_trainState = TRAIN_NO_MESSAGES_SHOWN;
    int m_state = STATE_INIT;
    std::unique_ptr<CursorReadout> m_cursorReadout;
    float m_shiftX = 0.0f;
    float m_shiftY = 0.0f;
    bool m_highlightObjects = false;
    ISpyStat* m_stat = nullptr;
    bool m_hintTipArmed = false;
    float m_hintTipTime = 0.0f;
    int m_hintPressCount = 0;
    float m_inactionTimeHint = 0.0f;
    float m_findTipTime = 0.0f;
    bool m_findTipArmed = false;
    float m_inactionTimeTutorial = 0.0f;
    float m_blinkTime = 0.0f;
    float m_blinkDelay = 0.0f;
    int m_blinkItem = 0;
    bool m_lifeStepReported = false;
};
