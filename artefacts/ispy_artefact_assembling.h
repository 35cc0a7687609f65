#pragma once

#include "artefacts/artefact_element_set.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <memory>
#include <string>

class ArtefactPanel;
class ArtefactPicture;
class AssemblingEffectLinks;
class AssemblingProcessLinks;
class FlightPath;
class ISpyArtefactAssembled;
class ISpyConstants;
class RectangleTexture;
class StateImage;
class TooltipHelper;

// One artefact being assembled in a level: the backing card with the pieces
// found so far, the count of pieces missing, the flash of a piece that
// arrives, the burst of the finished artefact and its flight into its panel
// cell; in the bonus quest, a crystal that flies in, breaks apart and flies
// away. It keeps its own clock; the owner passes the frame time and calls
// its draws. It tells the level what happens through messages to the
// "GameField" of the layer the scripts name as current.
class ISpyArtefactAssembling {
public:
    enum State {
        Show = 0,
        Fly = 1,
        Done = 2,
        AssembleEffect = 3,
        ShowForNextLevel = 4,
        WaitingForStatistics = 5,
        Paused = 6,
    };

    // mode: 1 a match-3 item, 2 to 5 a crystal (2 the bonus quest's);
    // collectMode 0: a found piece flashes in its place and the found pieces
    // are drawn, otherwise the missing ones are. Null effects or a null
    // picture are allowed: nothing is started or drawn for them.
    ISpyArtefactAssembling(ArtefactPicture* picture, int x, int y, std::shared_ptr<const ISpyConstants> settings,
        AssemblingEffectLinks* effects, int collectMode, bool showCount, bool showCompletePicture, int mode,
        bool centreOnPicture, bool keepWithoutPanel);
    ~ISpyArtefactAssembling();
    ISpyArtefactAssembling(const ISpyArtefactAssembling&) = delete;
    ISpyArtefactAssembling& operator=(const ISpyArtefactAssembling&) = delete;

    void AttachToPanel(ArtefactPanel* panel);
    void SetProcesses(AssemblingProcessLinks* processes) { m_processes = processes; }
    void LoadTextures();
    void Release();
    void Reset();
    void CompleteAll(bool withEffect);
    // A piece was found; with record the game state keeps it.
    void AddElement(int i, bool record);
    void PlaceElement(int i);
    void FlyToPanel();
    void Finish();
    void StartAssembleEffect();
    void StartCrystalFly();
    void StartHighlight();
    void Pause(float t);
    void ShowItem() { m_state = Show; }
    void StartSignature();

    bool IsFinished() const { return m_state == Done || m_state == ShowForNextLevel; }
    bool IsDone() const { return m_state == Done; }
    int GetState() const { return m_state; }

    // --- Queries ------------------------------------------------------------
    int GetElementCount() const { return m_elements.GetCount(); }
    // Relative to the item's position, moved by the big shift.
    Point GetElementPosition(int i) const;
    Point GetElementCentre(int i) const { return m_elements.GetCentre(i); }
    RectangleTexture* GetElementTexture(int i) const { return m_elements.GetBigTexture(i); }
    std::string GetId() const { return m_elements.GetId(); }
    std::string GetDescription() const { return m_elements.GetDescription(); }
    Point GetBigShift() const { return m_bigShift; }
    bool AnyJustPlaced() const { return m_elements.AnyJustPlaced(); }
    bool AreTexturesLoaded() const { return m_texturesLoaded; }
    const Point& GetPosition() const { return m_position; }
    int GetRemaining() const { return m_remaining; }
    const ArtefactElementSet& GetElements() const { return m_elements; }
    TooltipHelper* GetTooltip() const { return m_tooltip.get(); }
    const Point& GetCrystalTarget() const { return m_crystalTarget; }
    float GetTime() const { return m_now; }

    // --- Per frame ----------------------------------------------------------
    void Update(float dt);
    void Draw();
    void DrawFlight();
    void DrawElements();
    void DrawTooltip();
    // The country cutscene's two looks of the item.
    void DrawForCutscene(float flash, float speed);
    void DrawForCutsceneOver(float flash, float k);

    // --- Developer dragging of the picture (developer mode only) --------------
    void DebugMouseDown(const Point& p);
    void DebugMouseMove(const Point& p);
    void DebugMouseUp(const Point& p);

    // The count's shift to the left for the number shown.
    static float CountShift(int remaining);

private:
    bool IsCrystal() const { return m_mode >= 2 && m_mode <= 5; }
    bool IsMatch3() const { return m_mode == 1; }
    bool IsBonusCrystal() const { return m_mode == 2; }
    // Where the pieces are drawn from.
    Point PieceOrigin() const;
    void SendToField(const std::string& publisher) const;
    void FadeToComplete();
    // Ends the item on its complete card when it has no cell to fly to.
    bool HasCell() const;
    void EndWithoutCell(const char* why);
    void StartFlight(const Point& from);
    void StartBreakUp();
    void UpdateBreakUp();
    void DrawCard();
    void DrawSubstr(float alpha);
    void DrawPieces(bool collected, bool withShift);
    void DrawCount(float scale);
    void DrawBreakUp();
    void DrawCrystalFlight();
    void DrawTick();

    std::shared_ptr<const ISpyConstants> m_settings;
    AssemblingEffectLinks* m_effects;
    ArtefactElementSet m_elements;
    ArtefactPicture* m_picture;
    Point m_position;
    float m_now = 0.0f;
    float m_flyStart = 0.0f;
    float m_stateStart = 0.0f;
    int m_state = Show;
    std::unique_ptr<FlightPath> m_flight;
    RectangleTexture* m_tickTexture = nullptr;
    RectangleTexture* m_completeBack = nullptr;
    RectangleTexture* m_incompleteBack = nullptr;
    std::unique_ptr<StateImage> m_backImage;
    Point m_tickOffset = Point(25, 17);
    float m_tickTurnTime = 0.8f;
    float m_tickDelay = 1.8f;
    bool m_tickSoundPlayed = false;
    int m_remaining = 0;
    Point m_countPosition;
    ArtefactPanel* m_panel = nullptr;
    std::shared_ptr<ISpyArtefactAssembled> m_cell;
    Point m_centreOffset;
    Point m_circleCentre;
    int m_flyEffect = 0;
    int m_collectMode;
    bool m_showCount;
    bool m_showCompletePicture;
    float m_completeAlpha = 1.0f;
    int m_mode;
    bool m_keepWithoutPanel;
    float m_scatterRunning = 0.0f;
    float m_crystalFlyTime = 0.0f;
    Point m_crystalTarget;
    SplinePath<FPoint> m_flyAway;
    bool m_nowOursSent = false;
    bool m_breakingSent = false;
    bool m_highlighting = false;
    bool m_highlightDone = false;
    float m_highlightStart = 0.0f;
    float m_highlightTime = 1.5f;
    float m_assembleLead = 0.5f;
    float m_assembleTime = 3.0f;
    std::unique_ptr<TooltipHelper> m_tooltip;
    std::string m_countFont;
    Point m_dragOffset;
    Point m_dragGrab;
    bool m_dragging = false;
    Point m_bigShift;
    float m_pauseStart = 0.0f;
    float m_pauseTime = 4.0f;
    AssemblingProcessLinks* m_processes = nullptr;
    bool m_texturesLoaded = false;
};
