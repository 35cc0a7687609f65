#pragma once

#include "artefacts/ispy_artefact_assembled.h"
#include "engine/core/value_types.h"

#include <memory>
#include <string>
#include <vector>

class ISpyConstants;
class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// The panel of artefact cells at the side of the map, the match-3 field and
// the hidden-object, bonus-quest and altar levels: one cell per artefact of
// the current stage, or per artefact the altar wants. It lays the cells out,
// decides which artefacts show as assembled, lets the player pick one up
// with a click, carry it with the pointer and let it fly back into its cell.
// Placing a carried artefact belongs to the level that owns the panel.
//
// It is no widget: its owner passes the frame time and forwards its draws
// and mouse calls. Cells are shared, so a level may keep and drive one.
class ArtefactPanel {
public:
    using CellPtr = std::shared_ptr<ISpyArtefactAssembled>;

    // element: the owner's "AssembledArtefacts" (null reads as empty): its
    // child "pos" and the file of its child "ElementsWanted".
    ArtefactPanel(
        const tinyxml2::XMLElement* element, std::shared_ptr<const ISpyConstants> settings, bool wobbles);
    ~ArtefactPanel();
    ArtefactPanel(const ArtefactPanel&) = delete;
    ArtefactPanel& operator=(const ArtefactPanel&) = delete;

    // --- Filling ----------------------------------------------------------
    // The current stage's artefacts; those of completed rounds (less the
    // last with withholdLast) and those already found show as assembled.
    void FillForLevel(bool withholdLast);
    // Every cell fades over to its assembled look.
    void RevealAll();
    // One cell per "element" of the wanted-elements file.
    void FillForAltar();
    // Releases the cells' small pictures too.
    void RemoveAllCells();

    // --- Per frame --------------------------------------------------------
    void Update(float dt);
    // The panel's clock alone, for owners that update the cells themselves.
    void AdvanceTime(float dt) { m_now += dt; }
    void DrawCells();
    // The carried or returning artefact, above everything of the panel.
    void DrawCurrent();
    void DrawTooltips();
    void HideTooltips();

    // --- Mouse --------------------------------------------------------------
    // Picks an assembled artefact, or returns the carried one on a right
    // click or a click over the panel; other clicks are the owner's. True
    // when it picked or returned one.
    bool OnMouseDown(const Point& p);
    // True when the pointer rests on exactly one pickable artefact.
    bool OnMouseMove(const Point& p, bool withTooltips);

    // --- Carrying -----------------------------------------------------------
    bool IsCarrying() const;
    CellPtr GetCurrentCell() const { return m_current; }
    // Empty when nothing is current.
    std::string GetCurrentArtefactId() const;
    void PlaceCurrent();
    // Sends the carried artefact flying back into its cell; nothing while
    // frozen or when nothing is carried.
    void ReturnCurrent();
    void ReleaseCurrent();
    void ShowCurrent();
    void PickFirstShown();

    // --- Queries ------------------------------------------------------------
    CellPtr FindCell(const std::string& id) const;
    // The draw position of cell i; outside the cells (0, 0) and a log line.
    Point GetCellPosition(int i) const;
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    const std::vector<CellPtr>& GetCells() const { return m_cells; }
    bool AllPlaced() const;
    CellPtr FindLastPlaced() const;
    // Uniform among the shown cells; empty when none is shown.
    CellPtr PickRandomShown() const;
    bool IsFrozen() const { return m_frozen; }
    float GetTime() const { return m_now; }
    const Point& GetPosition() const { return m_position; }
    // Where FillForLevel puts the cells of a level of `artefactCount`
    // artefacts (their lower left corners), in the order of the stage's ids;
    // a stage of fewer ids fills the first places.
    std::vector<Point> GetLayout(int artefactCount) const;

    // --- Group operations ---------------------------------------------------
    void ShowCell(const CellPtr& cell);
    void MarkPlaced(const std::string& id);
    void FadeOutAll();
    void EndAppearAll();
    // The cells flash in one after another, 0.05 s apart.
    void StartFlashIn();
    void Freeze();
    // Freezes every cell but the one holding the training artefact.
    void FreezeExceptTraining();
    void Unfreeze();

private:
    CellPtr MakeCell(const Point& at, bool wobbles) const;
    void StartCarrying(const CellPtr& cell, const Point& grab);

    std::shared_ptr<const ISpyConstants> m_settings;
    Point m_position;
    Point m_cellStep = Point(60, 59);
    std::vector<CellPtr> m_cells;
    CellPtr m_current;
    float m_now = 0.0f;
    int m_dropMaxX = 0;
    int m_dropMinX = 0;
    std::string m_trainArtefactId;
    int m_trainingIndex = 1000;
    bool m_frozen = false;
    RectangleTexture* m_cellTexture = nullptr;
    RectangleTexture* m_cellOffTexture = nullptr;
    std::string m_wantedFile;
    bool m_hasWantedFile = false;
    bool m_wobbles;
};
