#pragma once

#include "gui/widget.h"
#include "hidden/ispy_crystal.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_object.h"
#include "hidden/ispy_processes.h"
#include "hidden/item_settings.h"
#include "hidden/side_controls.h"

#include <memory>
#include <string>

class ArtefactPanel;
class AssemblingGrid;
class BonusScroll;
class GameMenuButton;
class HintButton;
class ISpyArtefactAssembled;
class ISpyConstants;
class ISpyItemList;
class ISpyLevelFile;
class ISpyRegion;
class ISpyRegionList;
class ISpyStat;

namespace tinyxml2 {
class XMLElement;
}

// The widget of a bonus quest, "GameField" of the layer "ISpyBonusField":
// a scene with click regions. The player drags each artefact of the panel
// onto the region where it belongs, which plays its actions; once every
// artefact is used the crystal shows up and breaks, its pieces are hidden in
// the scene and found as in a hidden-object level. When the crystal is
// assembled the level is complete; after the statistics the crystal flies
// away and the scripts take over ("BonusCrossFade").
//
// It runs the quest's tutorial on the game's first level and the tips after
// it, the region hint, counts uses, misses and hints in the player's
// statistics and gives points for uses and finds.
class ISpyBonusField : public Widget {
public:
    enum State {
        STATE_INIT = 0,
        STATE_INTRO = 1,
        STATE_WELCOME = 2,
        STATE_PLAY = 3,
        STATE_SHOW_CRYSTAL = 4,
        STATE_ASSEMBLE_CRYSTAL = 5,
        STATE_LEVEL_COMPLETE = 6,
        STATE_STATISTICS = 7,
        STATE_DIE = 8,
    };
    enum TrainState {
        TRAIN_NO_MESSAGES_SHOWN = 0,
        TRAIN_HELLO = 1,
        TRAIN_ITEMS = 2,
        TRAIN_DRAG = 3,
        TRAIN_USE = 4,
        TRAIN_GOODLUCK = 5,
        TRAIN_ALL_MESSAGES_SHOWN = 6,
        TRAIN_HINT_EXISTS = 7,
    };
    // The region hint's phases end this long after it began (level time).
    static constexpr float kHintHoverAt = 0.6f;
    static constexpr float kHintCellEndAt = 4.5f;
    static constexpr float kHintEndAt = 5.0f;

    // element: the layer file's "ISpyBonusField" with "Constants",
    // "AssemblingArtefacts", "AssembledArtefacts" and "ItemSettings".
    ISpyBonusField(const std::string& name, const tinyxml2::XMLElement* element);
    ~ISpyBonusField() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Builds the level the game state names, whatever was built before.
    void InitLevel();
    // Drawing goes on after it.
    void ReleaseResources();
    void AddScore(int points);
    // The artefact carried has just been placed on the current region.
    void UseArtefact();
    bool IsMenuAvailable() const { return m_state >= STATE_INIT && m_state <= STATE_ASSEMBLE_CRYSTAL; }
    void FinishTraining();
    void ResetHover();
    void ReloadActions();
    void RestoreUsedArtefacts();
    // Whether a hint was given.
    bool ShowRegionHint();
    void ShowCrystalPieces();
    // The score processes go and the cell shows its artefact unplaced.
    void ClearScoreLayers(const std::shared_ptr<ISpyArtefactAssembled>& cell);
    // Nothing while a window lies over the level.
    void ShowStatistics();
    void StartPlay();

    int GetState() const { return m_state; }
    int GetTrainState() const { return m_trainState; }
    int GetHintPhase() const { return m_hintPhase; }
    bool IsPaused() const { return m_paused; }
    bool IsHintTipArmed() const { return m_hintTipArmed; }
    bool IsUseTipArmed() const { return m_useTipArmed; }
    float GetInactionTimeTutorial() const { return m_inactionTimeTutorial; }
    FPoint GetShift() const { return FPoint(m_shiftX, m_shiftY); }
    const ISpyConstants& GetConstants() const { return *m_constants; }
    ISpyEffectGroups& GetEffectGroups() { return m_effectGroups; }
    ISpyProcessesLayers& GetProcessLayers() { return m_processLayers; }
    ISpyItemList* GetItems() const { return m_items.get(); }
    ISpyRegionList* GetRegions() const { return m_regions.get(); }
    const ISpyDrawList& GetDrawList() const { return m_drawList; }
    AssemblingGrid& GetAssemblingGrid() const { return *m_assemblingGrid; }
    ArtefactPanel& GetArtefactPanel() const { return *m_artefactPanel; }
    ISpyPanel& GetSidePanel() { return m_sidePanel; }
    HintButton& GetHintButton() const { return *m_hintButton; }
    GameMenuButton& GetMenuButton() const { return *m_menuButton; }
    const ScoreCounter& GetScoreCounter() const { return m_scoreCounter; }
    ISpyCrystal& GetCrystal() { return m_crystal; }
    BonusScroll& GetScroll() const { return *m_scroll; }
    ISpyRegion* GetHintRegion() const { return m_hintRegion; }

private:
    void KeyPress(int key);
    bool DeveloperKey(int key);
    void ShowHint();
    void TrainWindowKilled();
    void UpdateState(float dt);
    void UpdateRegionHint();
    void UpdateTrainingBlink(float dt);
    void UpdateUseTip(float dt);
    // The use of a region the carried artefact was dropped on.
    void CompleteUse();
    void DrawBlinkDelay();
    // Logs each artefact of the panel that no region accepts.
    void CheckRegions() const;
    void FreeScene();

    std::shared_ptr<ISpyConstants> m_constants;
    std::unique_ptr<ISpyLevelFile> m_levelFile;
    std::unique_ptr<ISpyItemList> m_items;
    std::unique_ptr<ISpyRegionList> m_regions;
    ISpyDrawList m_drawList;
    ISpyPanel m_sidePanel;
    std::unique_ptr<ArtefactPanel> m_artefactPanel;
    ISpyEffectGroups m_effectGroups;
    ScoreCounter m_scoreCounter;
    ISpyProcessesLayers m_processLayers;
    std::unique_ptr<GameMenuButton> m_menuButton;
    std::unique_ptr<HintButton> m_hintButton;
    bool m_paused = false;
    int m_trainState = TRAIN_NO_MESSAGES_SHOWN;
    int m_state = STATE_INIT;
    std::unique_ptr<AssemblingGrid> m_assemblingGrid;
    ItemSettings m_itemSettings;
    ISpyCrystal m_crystal;
    std::unique_ptr<CursorReadout> m_cursorReadout;
    float m_shiftX = 0.0f;
    float m_shiftY = 0.0f;
    std::unique_ptr<BonusScroll> m_scroll;
    ISpyStat* m_stat = nullptr;
    int m_hintPhase = 0;
    std::shared_ptr<ISpyArtefactAssembled> m_hintCell;
    ISpyRegion* m_hintRegion = nullptr;
    float m_hintStart = 0.0f;
    bool m_hintTipArmed = false;
    float m_hintTipTime = 0.0f;
    float m_inactionTimeHint = 0.0f;
    float m_blinkTime = 0.0f;
    float m_blinkDelay = 0.0f;
    float m_useTipTime = 0.0f;
    bool m_useTipArmed = false;
    float m_inactionTimeTutorial = 0.0f;
    float m_delayAfterLastUse = 0.0f;
    bool m_lifeStepReported = false;
    bool m_crossFadePending = false;
};
