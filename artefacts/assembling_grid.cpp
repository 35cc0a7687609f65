/*
 * Builds and drives the artefacts being assembled in a level as a list of shared
 * ISpyArtefactAssembling items, each made by MakeItem from the artefact catalogue with its
 * textures loaded at once. A level calls one Build method, and should call SetProcesses before
 * BuildForISpy and AttachToPanel after building, because both reach only the items that exist at
 * that moment. Update advances the grid's own clock and every item; the draw calls pass over the
 * items in build order, and some are wrapped in the fade-in alpha. Lookups by artefact id fall
 * back to the first item, and Release empties the list.
 */
#include "artefacts/assembling_grid.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "artefacts/links.h"
#include "engine/core/conversions.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/system/log.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

// A null element or a missing child gives the default point, so a grid with no "pos" or "spacing"
// puts every item at one spot.
Point ReadChild(const tinyxml2::XMLElement* element, const char* name)
{
    Point point;
    if (const tinyxml2::XMLElement* child = element != nullptr ? element->FirstChildElement(name) : nullptr) {
        ReadXmlInt(child, "x", point.x);
        ReadXmlInt(child, "y", point.y);
    }
    return point;
}

// Used only for the warning; the 2 x 2 layout comes from the loops in BuildForISpy.
constexpr int kISpyItems = 4;

} // namespace

// The grid keeps the effect groups as a plain pointer and does not own them; the settings are
// shared with every item it builds.
AssemblingGrid::AssemblingGrid(
    const tinyxml2::XMLElement* element, std::shared_ptr<const ISpyConstants> settings, AssemblingEffectLinks* effects)
    : m_settings(std::move(settings))
    , m_effects(effects)
    , m_position(ReadChild(element, "pos"))
    , m_spacing(ReadChild(element, "spacing"))
{
}

// Releasing here frees the items' pictures even when the owner never called Release.
AssemblingGrid::~AssemblingGrid() { Release(); }

// The textures load before the item is appended, and the item is returned so the caller can set it
// up further.
AssemblingGrid::ItemPtr AssemblingGrid::MakeItem(
    const std::string& id, const Point& at, int collectMode, bool showCount, int mode)
{
    auto item = std::make_shared<ISpyArtefactAssembling>(&artefactCatalogue.GetArtefact(id), at.x, at.y, m_settings,
        m_effects, collectMode, showCount, true, mode, true, false);
    item->LoadTextures();
    m_items.push_back(item);
    return item;
}

// Rows run from 1 down to 0, so the first two ids take row 1. With position (100, 50) and spacing
// (120, 80) the ids go to (100, 130), (220, 130), (100, 50) and (220, 50). Ids past the fourth are
// ignored. Each item takes m_processes as it stands now.
void AssemblingGrid::BuildForISpy()
{
    m_visible = true;
    const std::vector<std::string> ids = gameInfo.GetLevelArtefacts();
    if (ids.size() < static_cast<size_t>(kISpyItems)) {
        LogError("AssemblingGrid", "the level names " + ToString(static_cast<int>(ids.size()))
                + " artefacts for " + ToString(kISpyItems) + " places; only those are assembled");
    }
    size_t next = 0;
    for (int row = 1; row >= 0; --row) {
        for (int column = 0; column < 2 && next < ids.size(); ++column) {
            const Point at = m_position + Point(column * m_spacing.x, row * m_spacing.y);
            MakeItem(ids[next++], at, 1, true, -1)->SetProcesses(m_processes);
        }
    }
}

// Hidden, so Draw, DrawTooltips and DrawEffects skip it until StartFade; DrawFlights and
// DrawElements do not check visibility.
void AssemblingGrid::BuildForBonus()
{
    m_visible = false;
    MakeItem(gameInfo.GetLevelArtefactId(), m_position, 0, true, 2);
}

void AssemblingGrid::BuildForMatch3()
{
    m_visible = true;
    MakeItem(gameInfo.GetCurrentArtefactId(), m_position, 1, false, 1);
}

// The panel reaches only the items already built.
void AssemblingGrid::AttachToPanel(ArtefactPanel* panel)
{
    m_panel = panel;
    for (const ItemPtr& item : m_items) {
        item->AttachToPanel(panel);
    }
}

void AssemblingGrid::SetProcesses(AssemblingProcessLinks* processes) { m_processes = processes; }

void AssemblingGrid::Update(float dt)
{
    m_now += dt;
    for (const ItemPtr& item : m_items) {
        item->Update(dt);
    }
}

float AssemblingGrid::GetAlpha() const { return std::min((m_now - m_fadeStart) / m_fadeTime, 1.0f); }

void AssemblingGrid::Draw()
{
    if (!m_visible) {
        return;
    }
    g_renderDevice.PushAlpha(std::max(0.0f, GetAlpha()));
    for (const ItemPtr& item : m_items) {
        item->Draw();
    }
    g_renderDevice.PopAlpha();
}

// Has no visibility or fade check, unlike Draw.
void AssemblingGrid::DrawFlights()
{
    for (const ItemPtr& item : m_items) {
        item->DrawFlight();
    }
}

void AssemblingGrid::DrawElements()
{
    for (const ItemPtr& item : m_items) {
        item->DrawElements();
    }
}

void AssemblingGrid::DrawEffects()
{
    if (!m_visible || m_effects == nullptr) {
        return;
    }
    g_renderDevice.PushAlpha(std::max(0.0f, GetAlpha()));
    m_effects->DrawGroup("FlyAssembled");
    g_renderDevice.PopAlpha();
}

void AssemblingGrid::DrawTooltips()
{
    if (!m_visible) {
        return;
    }
    g_renderDevice.PushAlpha(std::max(0.0f, GetAlpha()));
    for (const ItemPtr& item : m_items) {
        item->DrawTooltip();
    }
    g_renderDevice.PopAlpha();
}

void AssemblingGrid::StartFade()
{
    m_visible = true;
    m_fadeStart = m_now;
}

// Vacuously true on an empty grid.
bool AssemblingGrid::AllFinished() const
{
    return std::all_of(m_items.begin(), m_items.end(), [](const ItemPtr& item) { return item->IsFinished(); });
}

bool AssemblingGrid::HasMissingElements() const
{
    return std::any_of(
        m_items.begin(), m_items.end(), [](const ItemPtr& item) { return !item->GetElements().AllCollected(); });
}

bool AssemblingGrid::AnyJustPlaced() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const ItemPtr& item) { return item->AnyJustPlaced(); });
}

// An index out of range gives an empty pointer, not an error.
AssemblingGrid::ItemPtr AssemblingGrid::GetItem(int i) const
{
    return i >= 0 && i < GetItemCount() ? m_items[static_cast<size_t>(i)] : ItemPtr();
}

// An unknown id falls back to the first item, so every id-based call below then acts on that item.
AssemblingGrid::ItemPtr AssemblingGrid::FindItem(const std::string& id) const
{
    for (const ItemPtr& item : m_items) {
        if (item->GetId() == id) {
            return item;
        }
    }
    return m_items.empty() ? ItemPtr() : m_items.front();
}

std::string AssemblingGrid::GetDescription(const std::string& id) const
{
    const ItemPtr item = FindItem(id);
    return item ? item->GetDescription() : std::string();
}

// Adds the item's place, giving grid coordinates; GetElementCentre below returns the item's value
// without that offset.
Point AssemblingGrid::GetElementPosition(const std::string& id, int i) const
{
    const ItemPtr item = FindItem(id);
    return item ? item->GetPosition() + item->GetElementPosition(i) : Point();
}

Point AssemblingGrid::GetElementCentre(const std::string& id, int i) const
{
    const ItemPtr item = FindItem(id);
    return item ? item->GetElementCentre(i) : Point();
}

RectangleTexture* AssemblingGrid::GetElementTexture(const std::string& id, int i) const
{
    const ItemPtr item = FindItem(id);
    return item ? item->GetElementTexture(i) : nullptr;
}

// Counts pieces over all items, whatever has been collected.
int AssemblingGrid::GetElementTotal() const
{
    int total = 0;
    for (const ItemPtr& item : m_items) {
        total += item->GetElementCount();
    }
    return total;
}

void AssemblingGrid::AddElement(const std::string& id, int i)
{
    if (const ItemPtr item = FindItem(id)) {
        item->AddElement(i, true);
    }
}

void AssemblingGrid::PlaceElement(const std::string& id, int i)
{
    if (const ItemPtr item = FindItem(id)) {
        item->PlaceElement(i);
    }
}

void AssemblingGrid::FlyToPanel(const std::string& id)
{
    if (const ItemPtr item = FindItem(id)) {
        item->FlyToPanel();
    }
}

// Only the first item highlights.
void AssemblingGrid::StartHighlight()
{
    if (!m_items.empty()) {
        m_items.front()->StartHighlight();
    }
}

// Only the first item is sent flying.
void AssemblingGrid::StartCrystalFly()
{
    if (!m_items.empty()) {
        m_items.front()->StartCrystalFly();
    }
}

void AssemblingGrid::StartSignatures()
{
    for (const ItemPtr& item : m_items) {
        item->StartSignature();
    }
}

void AssemblingGrid::DebugMouseDown(const Point& p)
{
    for (const ItemPtr& item : m_items) {
        item->DebugMouseDown(p);
    }
}

void AssemblingGrid::DebugMouseMove(const Point& p)
{
    for (const ItemPtr& item : m_items) {
        item->DebugMouseMove(p);
    }
}

void AssemblingGrid::DebugMouseUp(const Point& p)
{
    for (const ItemPtr& item : m_items) {
        item->DebugMouseUp(p);
    }
}

// Other holders of an item, such as callers of GetItem, keep it alive after the clear, but its
// pictures are already released.
void AssemblingGrid::Release()
{
    for (const ItemPtr& item : m_items) {
        item->Release();
    }
    m_items.clear();
}
