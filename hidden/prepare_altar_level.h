#pragma once

#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "gui/widget.h"
#include "hidden/altar_amulet.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_object.h"
#include "hidden/ispy_processes.h"
#include "hidden/item_settings.h"
#include "menu/scene/key_track.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class AltarLevelPanel;
class ArtefactPanel;
class CursorReadout;
class ISpyConstants;
class ISpyItemList;
class ISpyLevelFile;
class ISpyRegionList;
class ISpyStat;
class PrepareAltarEffects;

namespace tinyxml2 {
class XMLElement;
}

// The closing level of a campaign, "GameField" of the layer
// "PrepareAltarLevel": the altar with a slot for every artefact the player
// assembled. The panel slides in, the player drags each artefact onto its
// slot, which plays the slot's actions; when every slot is filled the altar
// lights up, the amulet rises and charges while crystal flashes fly to it, a
// last window opens and the level posts "KillMe". A first visit comes with
// tutorial windows. On the scripts' "StartMult" the same widget presses the
// seven seals of the intro instead.
//
// The altar screen is embedded, never sent "Init": the level updates it,
// passes it clicks and draws it around its own scene.
class PrepareAltarLevel : public Widget {
public:
    enum LevelState { StateStart = 0, StateTutorial = 1, StatePlay = 2, StateAllPlaced = 3, StateFinished = 5 };

    // The fixed files of the scene.
    static constexpr const char* kLevelFile = "Levels\\PrepareAltar.xml";
    static constexpr const char* kActionsFile = "Levels\\PrepareAltarActions.xml";
    static constexpr float kPanelStart = 500.0f;

    // element: the layer file's "PrepareAltarLevel" with "Constants",
    // "AssembledArtefacts", "Amulet" and the "FlashAmulet" tracks.
    PrepareAltarLevel(const std::string& name, const tinyxml2::XMLElement* element);
    ~PrepareAltarLevel() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Builds the scene afresh from the fixed files and the player's used
    // artefacts.
    void InitLevel();
    // The carried artefact lands in its slot; the drop point flashes.
    void PlaceArtefact(const Point& p);

    int GetLevelState() const { return m_levelState; }
    int GetTutorialState() const { return m_tutorialState; }
    bool IsPaused() const { return m_paused; }
    bool IsMultRunning() const { return m_multRunning; }
    bool IsShaking() const { return m_shaking; }
    bool IsIdleWatched() const { return m_idleWatch; }
    float GetIdleDelay() const { return m_idleDelay; }
    float GetPanelSlideX() const { return m_panelSlideX; }
    float GetPanelSlideY() const { return m_panelSlideY; }
    int GetNextTrack() const { return m_nextTrack; }
    float GetFlashTimer() const { return m_flashTimer; }
    int GetPressCount() const { return m_pressCount; }
    const SplinePath<float>& GetShakeX() const { return m_shakeX; }
    const SplinePath<float>& GetShakeY() const { return m_shakeY; }
    Amulet& GetAmulet() { return m_amulet; }
    const std::vector<Menu::KeyTrack>& GetFlashTracks() const { return m_flashTracks; }
    const std::list<CrystalFlash>& GetFlashes() const { return m_flashes; }
    const std::vector<PressRecord>& GetPresses() const { return m_presses; }
    ArtefactPanel& GetArtefactPanel() const { return *m_artefactPanel; }
    AltarLevelPanel& GetAltarPanel() const { return *m_altarPanel; }
    PrepareAltarEffects& GetAltarEffects() const { return *m_altarEffects; }
    ISpyRegionList* GetRegions() const { return m_regions.get(); }
    const ISpyDrawList& GetDrawList() const { return m_drawList; }
    ISpyProcessesLayers& GetProcessLayers() { return m_processLayers; }
    const ISpyConstants& GetConstants() const { return *m_constants; }

private:
    void KeyPress(int key);
    void TrainWindowKilled();
    void StartMult();
    // Refills the presses from the section "Mult" of "MenuEffectOld.xml".
    void ReadPresses();
    void PlayPress(PressRecord& press);
    void UpdateFlashes(float dt);
    void UpdateLevel(float dt);
    void UpdateLevelState(float dt);
    void UpdateBlinks(float dt);
    void UpdateIdle(float dt);
    // A random waiting cell glints; with its slot, the slot sweeps once.
    void BlinkRandomCell(bool withSlot);
    float RandomBlinkDelay() const;
    // The carried artefact dropped on a slot that took it.
    void CompleteUse(const Point& p);
    // Logs each artefact of the panel that no slot accepts.
    void CheckRegions() const;
    void FreeScene();

    std::shared_ptr<ISpyConstants> m_constants;
    std::unique_ptr<AltarLevelPanel> m_altarPanel;
    std::unique_ptr<ArtefactPanel> m_artefactPanel;
    ISpyProcessesLayers m_processLayers;
    ISpyEffectGroups m_effectGroups;
    std::unique_ptr<PrepareAltarEffects> m_altarEffects;
    ItemSettings m_itemSettings;
    std::unique_ptr<ISpyLevelFile> m_levelFile;
    std::unique_ptr<ISpyItemList> m_items;
    std::unique_ptr<ISpyRegionList> m_regions;
    ISpyDrawList m_drawList;
    ISpyStat* m_playerStat = nullptr;
    std::unique_ptr<CursorReadout> m_mouseLabel;
    int m_levelState = StateStart;
    int m_tutorialState = 0;
    bool m_paused = false;
    bool m_endPosted = false;
    float m_panelClock = 0.0f;
    float m_panelSlideX = kPanelStart;
    float m_panelSlideY = kPanelStart;
    bool m_slideSoundPending = true;
    bool m_shaking = false;
    float m_shakeClock = 0.0f;
    float m_shakeDuration = 1.8f;
    SplinePath<float> m_shakeX;
    SplinePath<float> m_shakeY;
    float m_lastUseClock = 0.0f;
    float m_lastUseDelay = 0.0f;
    bool m_amuletStarted = false;
    float m_hintClock = 0.0f;
    float m_hintDelay = 0.0f;
    float m_idleClock = 0.0f;
    float m_idleDelay = 0.0f;
    bool m_idleWatch = false;
    float m_itemBlinkClock = 0.0f;
    float m_itemBlinkDelay = 0.0f;
    float m_slotBlinkClock = 0.0f;
    float m_slotBlinkDelay = 0.0f;
    bool m_multRunning = false;
    float m_pressTimer = 0.0f;
    int m_pressCount = 0;
    std::vector<PressRecord> m_presses;
    ParticleEffectGroup m_ownEffects;
    Amulet m_amulet;
    std::vector<Menu::KeyTrack> m_flashTracks;
    std::list<CrystalFlash> m_flashes;
    int m_nextTrack = 0;
    float m_flashTimer = 0.0f;
};
