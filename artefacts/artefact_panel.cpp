/*
 * Builds and drives the side panel of artefact cells. FillForLevel and FillForAltar replace the
 * cells, taking pictures from the catalogue by id; RemoveAllCells releases the cells' small
 * textures before dropping them. m_current holds the one cell being carried or flying back.
 * OnMouseDown sets it through StartCarrying, ReturnCurrent starts its flight timed on the panel
 * clock m_now, and DrawCurrent advances that flight and forgets the cell once it reports shown.
 * m_frozen blocks returns and tells the level's field when something is picked.
 */
#include "artefacts/artefact_panel.h"

#include "artefacts/artefact_catalogue.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/controls/control_services.h"
#include "gui/layer.h"
#include "gui/message.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const char kPanelLogTitle[] = "ArtefactPanel";
// A returning artefact flies at 2000 points a second when it is near, up to
// 5000 from 1000 points away.
constexpr float kDropSlowest = 2000.0f;
constexpr float kDropFastest = 5000.0f;
constexpr float kDropFarDistance = 1000.0f;
constexpr float kFlashInStep = 0.05f;
// GetLayout subtracts this from the panel position, so the cell grid starts 15 points to the left
// of it.
const Point kOriginShift(15, 0);

// The cell positions of a stage of n artefacts, in the order of its ids.
std::vector<Point> LayoutFor(int n, const Point& origin, const Point& step)
{
    // With the default step of (60, 59), a 12-cell stage fills three columns bottom-up. The first
    // id goes to origin+(0,177), the fourth to origin+(0,0) and the fifth to origin+(60,177).
    std::vector<Point> positions;
    const int w = step.x;
    const int h = step.y;
    if (n == 12) {
        for (int column = 0; column < 3; ++column) {
            for (int row = 3; row >= 0; --row) {
                positions.push_back(origin + Point(column * w, row * h));
            }
        }
    } else {
        // Any count other than 12 gets these same eight places: two in the left column, four in
        // the middle and two on the right.
        for (const Point& cell : { Point(0, 2 * h), Point(0, h), Point(w, 3 * h), Point(w, 2 * h), Point(w, h),
                 Point(w, 0), Point(2 * w, 2 * h), Point(2 * w, h) }) {
            positions.push_back(origin + cell);
        }
    }
    return positions;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

ArtefactPanel::ArtefactPanel(
    const tinyxml2::XMLElement* element, std::shared_ptr<const ISpyConstants> settings, bool wobbles)
    : m_settings(std::move(settings))
    , m_wobbles(wobbles)
{
    // With a null element, the position stays (0, 0) and no wanted file is set.
    if (element != nullptr) {
        if (const tinyxml2::XMLElement* pos = element->FirstChildElement("pos")) {
            ReadXmlInt(pos, "x", m_position.x);
            ReadXmlInt(pos, "y", m_position.y);
        }
        // "DropSpeedCalculator" may stand here too; the drop speed is fixed.
        if (const tinyxml2::XMLElement* wanted = element->FirstChildElement("ElementsWanted")) {
            m_hasWantedFile = true;
            ReadXmlString(wanted, "file", m_wantedFile);
        }
    }
    // Without settings, the drop range is [0, 0], there is no training id and both cell textures
    // are null.
    if (m_settings) {
        m_dropMaxX = m_settings->GetInt("DropMaxX");
        m_dropMinX = m_settings->GetInt("DropMinX");
        m_trainArtefactId = m_settings->GetString("TrainArtefactId");
        m_cellTexture = Core::g_resourceManager.GetTexture(m_settings->GetString("CellTextureId"));
        m_cellOffTexture = Core::g_resourceManager.GetTexture(m_settings->GetString("CellOffTextureId"));
    }
}

ArtefactPanel::~ArtefactPanel()
{
    // The small textures are released while the cells still know their ids.
    RemoveAllCells();
    m_current.reset();
}

ArtefactPanel::CellPtr ArtefactPanel::MakeCell(const Point& at, bool wobbles) const
{
    auto cell = std::make_shared<ISpyArtefactAssembled>(m_cellTexture, m_cellOffTexture, wobbles);
    cell->SetPosition(at);
    cell->SetSettings(m_settings);
    return cell;
}

// --- Filling --------------------------------------------------------------------------

void ArtefactPanel::FillForLevel(bool withholdLast)
{
    const int n = gameInfo.GetCurrentLevelArtefactCount();
    RemoveAllCells();
    const std::vector<std::string> ids = gameInfo.GetStageArtefacts();
    const std::vector<std::string> found = gameInfo.GetFoundArtefacts();

    // std::max keeps the upper bound at or above 0, as clamp needs its low bound no higher than
    // its high one. For example, round 3 outside a bonus match gives done 2; with withholdLast
    // that becomes 1.
    const bool bonus = gameInfo.GetCurrentGameType() == "BonusMatch3";
    // A round from the saved file may be any number: no fewer than none and
    // no more cells are complete than the level has.
    const long long done = bonus ? static_cast<long long>(gameInfo.GetBoxCompletedLevels(gameInfo.getBonusStage()))
                                 : static_cast<long long>(gameInfo.getRound()) - 1;
    int completed = static_cast<int>(std::clamp<long long>(done, 0, std::max(n, 0)));
    if (withholdLast && completed > 0) {
        --completed;
    }
    // For example, with 12 cells and round 6, completed is 5; since that is above 4 it becomes 8,
    // so cells 0 to 7 show.
    if (!bonus && completed > (n == 12 ? 4 : 2)) {
        completed += 3;
    }

    const std::vector<Point> positions = GetLayout(n);
    if (ids.size() < positions.size()) {
        LogError(kPanelLogTitle,
            "the stage names " + ToString(static_cast<int>(ids.size())) + " artefacts for "
                + ToString(static_cast<int>(positions.size())) + " cells; the other cells stay empty");
    }
    // Extra ids beyond the layout's places are dropped without a log.
    const size_t count = std::min(positions.size(), ids.size());
    for (size_t i = 0; i < count; ++i) {
        const int k = static_cast<int>(i);
        CellPtr cell = MakeCell(positions[i], m_wobbles);
        cell->SetArtefact(&artefactCatalogue.GetArtefact(ids[i]));
        // Cells of completed rounds show, except in a bonus match the cell whose number is the
        // current bonus level. Any other cell shows only if its artefact is already found.
        const bool shown = k < completed ? !(bonus && gameInfo.getBonusLevel() == k + 1) : Contains(found, ids[i]);
        if (shown) {
            cell->ShowArtefact();
        }
        m_cells.push_back(cell);
    }
    // Any carried cell was among the removed ones, so it is forgotten here too.
    m_current.reset();
}

std::vector<Point> ArtefactPanel::GetLayout(int artefactCount) const
{
    return LayoutFor(artefactCount, m_position - kOriginShift, m_cellStep);
}

void ArtefactPanel::RevealAll()
{
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // If several cells hold the training id, the last one wins.
        if (m_cells[i]->GetArtefactId() == m_trainArtefactId) {
            m_trainingIndex = static_cast<int>(i);
        }
        m_cells[i]->StartFadeOut();
        m_cells[i]->ShowArtefact();
    }
    // A carried artefact is forgotten without flying back.
    m_current.reset();
}

void ArtefactPanel::FillForAltar()
{
    RemoveAllCells();
    m_current.reset();
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, NativePath(m_wantedFile), error)) {
        LogError(kPanelLogTitle, "can't read the wanted artefacts \"" + m_wantedFile + "\": " + error);
        return;
    }
    int count = 0;
    for (const tinyxml2::XMLElement* element = document.RootElement()->FirstChildElement("element");
         element != nullptr; element = element->NextSiblingElement("element"), ++count) {
        Point at;
        ReadXmlInt(element, "x", at.x);
        ReadXmlInt(element, "y", at.y);
        CellPtr cell = MakeCell(at, true);
        std::string id;
        ReadXmlString(element, "artefactId", id);
        if (id == m_trainArtefactId) {
            m_trainingIndex = count;
        }
        // These small textures are the ones RemoveAllCells releases later.
        artefactCatalogue.LoadSmallTexturesOf(id);
        cell->SetArtefact(&artefactCatalogue.GetArtefact(id));
        cell->UseLeftTooltip();
        cell->StartFadeOut();
        cell->ShowArtefact();
        m_cells.push_back(cell);
    }
}

void ArtefactPanel::RemoveAllCells()
{
    // Only cells holding an artefact took small textures, so only they release them.
    for (const CellPtr& cell : m_cells) {
        if (cell->HasArtefact()) {
            artefactCatalogue.ReleaseSmallTexturesOf(cell->GetArtefactId());
        }
    }
    m_cells.clear();
}

// --- Per frame ------------------------------------------------------------------------

void ArtefactPanel::Update(float dt)
{
    // m_now is the clock that ReturnCurrent and DrawCurrent time the flight back on.
    m_now += dt;
    for (const CellPtr& cell : m_cells) {
        cell->Update(dt);
    }
}

void ArtefactPanel::DrawCells()
{
    for (const CellPtr& cell : m_cells) {
        cell->DrawBackground();
        cell->DrawContent();
    }
}

void ArtefactPanel::DrawCurrent()
{
    if (!m_current) {
        return;
    }
    // A dragged cell is drawn at the pointer and never cleared here.
    if (m_current->IsDragging()) {
        m_current->DrawDragged(Core::CursorPos());
        return;
    }
    if (m_current->IsDropping()) {
        // UpdateDrop may end the flight, so the state is checked again before drawing.
        m_current->UpdateDrop(m_now);
        if (m_current->IsDropping()) {
            m_current->DrawDropping();
        }
    }
    // Once the cell reports shown it is back home, and forgetting it lets the next click pick
    // again.
    if (m_current->IsShown()) {
        m_current.reset();
    }
}

void ArtefactPanel::DrawTooltips()
{
    for (const CellPtr& cell : m_cells) {
        cell->DrawTooltip();
    }
}

void ArtefactPanel::HideTooltips()
{
    for (const CellPtr& cell : m_cells) {
        cell->HideTooltip();
    }
}

// --- Mouse ----------------------------------------------------------------------------

void ArtefactPanel::StartCarrying(const CellPtr& cell, const Point& grab)
{
    m_current = cell;
    cell->HideTooltip();
    cell->StartDrag(grab);
}

bool ArtefactPanel::OnMouseDown(const Point& p)
{
    if (!m_current) {
        // Overlapping cells give the press to the one drawn on top, so no
        // second cell is left half picked up.
        CellPtr picked;
        // There is no break, so the last match wins; DrawCells draws in list order, which puts
        // later cells on top.
        for (const CellPtr& cell : m_cells) {
            const int state = cell->GetState();
            if (cell->IsNear(p) && (state == ISpyArtefactAssembled::Shown || state == ISpyArtefactAssembled::Appearing)) {
                picked = cell;
            }
        }
        if (!picked) {
            return false;
        }
        StartCarrying(picked, p);
        GUI::PlayControlSample("artefact_picked");
        if (m_frozen) {
            // The tutorial of the level waits for its training artefact.
            if (Layer* below = Core::screen.GetPreviousLayer()) {
                if (Widget* field = below->getWidget("GameField")) {
                    field->AcceptMessage(Message("ArtefactPicked"));
                }
            }
        }
        return true;
    }
    // The panel strip spans DropMinX to DropMaxX inclusive. While frozen, ReturnCurrent does
    // nothing but the click still reports true. A cell already flying back lets clicks fall
    // through as false.
    if (IsCarrying() && (Core::IsRightButton() || (m_dropMinX <= p.x && p.x <= m_dropMaxX))) {
        ReturnCurrent();
        return true;
    }
    return false;
}

bool ArtefactPanel::OnMouseMove(const Point& p, bool withTooltips)
{
    // While something is current, hover and tooltips are left as they are.
    if (m_current) {
        return false;
    }
    int hovered = 0;
    for (const CellPtr& cell : m_cells) {
        const int state = cell->GetState();
        const bool near = cell->IsNear(p);
        const bool pickable = state == ISpyArtefactAssembled::Shown || state == ISpyArtefactAssembled::Appearing;
        // Tooltips also show for unassembled and placed cells, but only pickable cells count as
        // hovered. Every other cell, near or not, gets MouseLeave.
        if (near && (pickable || state == ISpyArtefactAssembled::NotAssembled || state == ISpyArtefactAssembled::Placed)) {
            if (withTooltips) {
                cell->ShowTooltipAt(p);
            }
            if (pickable) {
                ++hovered;
                cell->MouseOver();
                continue;
            }
        }
        if (!near && withTooltips) {
            cell->HideTooltip();
        }
        cell->MouseLeave();
    }
    // Two overlapping pickable cells under the pointer give false.
    return hovered == 1;
}

// --- Carrying -------------------------------------------------------------------------

bool ArtefactPanel::IsCarrying() const { return m_current && m_current->IsDragging(); }

std::string ArtefactPanel::GetCurrentArtefactId() const
{
    return m_current ? m_current->GetArtefactId() : std::string();
}

void ArtefactPanel::PlaceCurrent()
{
    if (m_current) {
        m_current->Place();
        m_current.reset();
    }
}

void ArtefactPanel::ReturnCurrent()
{
    // Only a carried artefact can fly back; a cell that was frozen on its
    // way home is already there.
    if (m_frozen || !IsCarrying()) {
        return;
    }
    const Point grab = m_current->GetGrabCentre();
    const Point pointer = Core::CursorPos();
    const float dx = static_cast<float>(pointer.x - grab.x);
    const float dy = static_cast<float>(pointer.y - grab.y);
    // The distance runs from the grab centre to the pointer. With the lerp, 500 points gives a
    // speed of 3500 and a flight of about 0.14 s. A distance of 0 ends the flight at once.
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float speed = LerpClamped(kDropSlowest, kDropFastest, distance / kDropFarDistance);
    m_current->StartDrop(m_now, m_now + distance / speed, pointer);
    GUI::PlayControlSample("artefact_dropped");
}

void ArtefactPanel::ReleaseCurrent()
{
    // A cell already flying back is not restarted; ReturnCurrent itself still needs a dragged
    // cell.
    if (m_current && !m_current->IsDropping()) {
        ReturnCurrent();
    }
}

void ArtefactPanel::ShowCurrent()
{
    if (m_current) {
        m_current->ShowArtefact();
        m_current.reset();
    }
}

void ArtefactPanel::PickFirstShown()
{
    if (m_current) {
        return;
    }
    for (const CellPtr& cell : m_cells) {
        if (cell->IsShown()) {
            // Unlike a click, this plays no sound and sends no message to the field, and it grabs
            // at the cell's own grab centre.
            StartCarrying(cell, cell->GetGrabCentre());
            return;
        }
    }
}

// --- Queries --------------------------------------------------------------------------

ArtefactPanel::CellPtr ArtefactPanel::FindCell(const std::string& id) const
{
    for (const CellPtr& cell : m_cells) {
        if (cell->GetArtefactId() == id) {
            return cell;
        }
    }
    return CellPtr();
}

Point ArtefactPanel::GetCellPosition(int i) const
{
    if (i < 0 || i >= GetCellCount()) {
        LogError(kPanelLogTitle, "no cell " + ToString(i) + " (" + ToString(GetCellCount()) + " cells)");
        return Point();
    }
    return m_cells[static_cast<size_t>(i)]->GetDrawPosition();
}

bool ArtefactPanel::AllPlaced() const
{
    // An empty panel counts as all placed.
    return std::all_of(m_cells.begin(), m_cells.end(), [](const CellPtr& cell) { return cell->IsPlaced(); });
}

ArtefactPanel::CellPtr ArtefactPanel::FindLastPlaced() const
{
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it) {
        if ((*it)->IsPlaced()) {
            return *it;
        }
    }
    return CellPtr();
}

ArtefactPanel::CellPtr ArtefactPanel::PickRandomShown() const
{
    CellPtr chosen;
    int candidates = 0;
    for (const CellPtr& cell : m_cells) {
        if (!cell->IsShown()) {
            continue;
        }
        ++candidates;
        // This is reservoir sampling: the k-th shown cell replaces the choice with chance 1/k.
        // With three shown cells, each ends chosen with chance 1/3. The first candidate is always
        // taken, since RandomFloat(1.0f) stays at most 1.
        if (1.0f / static_cast<float>(candidates) >= RandomFloat(1.0f)) {
            chosen = cell;
        }
    }
    return chosen;
}

// --- Group operations -----------------------------------------------------------------

void ArtefactPanel::ShowCell(const CellPtr& cell)
{
    if (cell) {
        cell->ShowArtefact();
    }
}

void ArtefactPanel::MarkPlaced(const std::string& id)
{
    // Every cell holding the id is marked, not only the first.
    for (const CellPtr& cell : m_cells) {
        if (cell->GetArtefactId() == id) {
            cell->MarkPlaced();
        }
    }
}

void ArtefactPanel::FadeOutAll()
{
    for (const CellPtr& cell : m_cells) {
        cell->StartFading();
    }
}

void ArtefactPanel::EndAppearAll()
{
    for (const CellPtr& cell : m_cells) {
        cell->EndAppear();
    }
}

void ArtefactPanel::StartFlashIn()
{
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // Cell i waits i times 0.05 s, so the ninth cell (i = 8) starts after 0.4 s.
        m_cells[i]->StartFlashIn(kFlashInStep * static_cast<float>(i));
    }
}

void ArtefactPanel::Freeze()
{
    // m_frozen is what OnMouseDown and ReturnCurrent consult.
    m_frozen = true;
    for (const CellPtr& cell : m_cells) {
        cell->Freeze();
    }
}

void ArtefactPanel::FreezeExceptTraining()
{
    Freeze();
    // The index is only trusted while its cell still holds the training
    // artefact: a panel refilled since, or one that never had it, keeps
    // every cell frozen.
    if (!m_trainArtefactId.empty() && m_trainingIndex >= 0 && m_trainingIndex < GetCellCount()) {
        // m_trainingIndex starts at 1000, so a panel that never recorded one fails the range test
        // above.
        const CellPtr& cell = m_cells[static_cast<size_t>(m_trainingIndex)];
        if (cell->GetArtefactId() == m_trainArtefactId) {
            cell->Unfreeze();
        }
    }
}

void ArtefactPanel::Unfreeze()
{
    m_frozen = false;
    for (const CellPtr& cell : m_cells) {
        cell->Unfreeze();
    }
}
