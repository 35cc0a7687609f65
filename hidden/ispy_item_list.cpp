/*
 * Builds the level's items from its pictures and runs them as one group. The constructor makes one
 * item per picture without a click region, keyed by object id. It keeps the first picture for a
 * repeated id and fills the training slots from the training artefact's elements. AttachToGrid
 * wraps an AssemblingGrid in an AssemblingItemGrid adapter owned by the list, then gives each
 * element its landing point and pivot. Per frame, Update and DrawFlying forward to every item, and
 * the find, hint and lock helpers walk the map in object-id order.
 */
#include "hidden/ispy_item_list.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_picture.h"
#include "hidden/item_grid.h"
#include "artefacts/assembling_grid.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

// The adapter's four methods forward unchanged to the assembling grid it wraps.
Point AssemblingItemGrid::GetElementPosition(const std::string& artefact, int element) const
{
    return m_grid.GetElementPosition(artefact, element);
}

Point AssemblingItemGrid::GetElementCentre(const std::string& artefact, int element) const
{
    return m_grid.GetElementCentre(artefact, element);
}

void AssemblingItemGrid::AddElement(const std::string& artefact, int element)
{
    m_grid.AddElement(artefact, element);
}

void AssemblingItemGrid::PlaceElement(const std::string& artefact, int element)
{
    m_grid.PlaceElement(artefact, element);
}

ISpyItemList::ISpyItemList(const ISpyPictureList& pictures, const ItemSettings& settings,
    ISpyEffectGroups* effectGroups, const ISpyConstants* constants)
    : m_settings(&settings)
    , m_effectGroups(effectGroups)
    , m_constants(constants)
{
    // Without constants, or with an empty id, no training slot is filled.
    const std::string training = constants != nullptr ? constants->GetString("TrainArtefactId") : std::string();
    for (int i = 0; i < pictures.GetCount(); ++i) {
        ISpyPicture& picture = *pictures.Get(i);
        // Pictures of click regions get no item here.
        if (picture.HasAttribute("regionId")) {
            continue;
        }
        const std::string& id = picture.GetAttribute("objectId");
        if (m_items.count(id) != 0) {
            LogError("ISpyItemList", "the object id " + id + " is used again; the first picture keeps it");
            continue;
        }
        auto item = std::make_unique<ISpyItem>(picture, settings);
        ISpyItem* added = item.get();
        m_items.emplace(id, std::move(item));
        if (training.empty() || !added->IsElement() || added->GetArtefactId() != training) {
            continue;
        }
        const int slot = added->GetElementIndex();
        // An unreadable nElement parses to -1 and also ends here.
        if (slot < 0 || slot >= kTrainingSlots) {
            LogError("ISpyItemList", "the training artefact's element " + picture.GetAttribute("nElement") + " of "
                    + id + " has no training slot (0 to 4)");
            continue;
        }
        // A later element with the same index takes the slot over.
        m_training[static_cast<size_t>(slot)] = added;
    }
}

ISpyItemList::~ISpyItemList() = default;

ISpyItem* ISpyItemList::GetItem(const std::string& objectId) const
{
    const auto found = m_items.find(objectId);
    return found != m_items.end() ? found->second.get() : nullptr;
}

void ISpyItemList::AttachToGrid(AssemblingGrid* grid)
{
    // The list owns the adapter, so the pointer each element keeps to it lives as long as the list
    // holds it.
    m_ownGrid = grid != nullptr ? std::make_unique<AssemblingItemGrid>(*grid) : nullptr;
    AttachToGrid(m_ownGrid.get());
}

void ISpyItemList::AttachToGrid(ItemGrid* grid)
{
    m_grid = grid;
    if (grid == nullptr) {
        return;
    }
    for (auto& entry : m_items) {
        ISpyItem& item = *entry.second;
        if (!item.IsElement()) {
            continue;
        }
        const std::string& artefact = item.GetArtefactId();
        const int element = item.GetElementIndex();
        item.SetDestination(grid->GetElementPosition(artefact, element));
        item.AttachToGrid(grid);
        // An element found earlier leaves the scene and is placed in the grid with no flight.
        if (gameInfo.IsElementFound(artefact, element)) {
            item.Remove();
            grid->PlaceElement(artefact, element);
        } else if (item.GetPicture().GetTexture() == nullptr || !item.GetPicture().GetTexture()->HasBiteMask()) {
            // A picture that could not be read shows nothing and takes no
            // click; waiting for it would leave the level unfinishable. The
            // element is placed as if found before, but not recorded as found.
            LogError("ISpyItemList", "the element " + std::to_string(element) + " of " + artefact + " ("
                    + entry.first + ") has no picture to find and is left out of the level");
            item.Remove();
            grid->PlaceElement(artefact, element);
        }
    }
}

void ISpyItemList::SetEffectGroups(ISpyEffectGroups* effectGroups)
{
    m_effectGroups = effectGroups;
    for (auto& entry : m_items) {
        // Only elements get the groups: decoration gets no destination here, so it is never found
        // and never starts a flame.
        if (entry.second->IsElement()) {
            entry.second->SetEffectGroups(effectGroups);
        }
    }
}

bool ISpyItemList::TryFindAny()
{
    // The map is ordered by object id as strings, so "10" is tried before "9".
    for (auto& entry : m_items) {
        if (entry.second->TryFind()) {
            return true;
        }
    }
    return false;
}

void ISpyItemList::Update(float dt)
{
    for (auto& entry : m_items) {
        entry.second->Update(dt);
    }
}

void ISpyItemList::DrawFlying()
{
    for (auto& entry : m_items) {
        entry.second->DrawFlying();
    }
}

bool ISpyItemList::HasFindable() const
{
    for (const auto& entry : m_items) {
        // Locked elements do not count, so while the tutorial locks everything this is false.
        if (entry.second->IsElement() && entry.second->GetState() == ISpyItem::InScene) {
            return true;
        }
    }
    return false;
}

ISpyItem* ISpyItemList::PickFindable() const
{
    ISpyItem* picked = nullptr;
    int candidates = 0;
    for (const auto& entry : m_items) {
        if (!entry.second->IsElement() || entry.second->GetState() != ISpyItem::InScene) {
            continue;
        }
        ++candidates;
        // The k-th candidate replaces the choice with chance 1/k, which
        // leaves every candidate as likely.
        if (1.0f / static_cast<float>(candidates) >= RandomFloat(1.0f)) {
            picked = entry.second.get();
        }
    }
    return picked;
}

bool ISpyItemList::ShowHint()
{
    // The effect is made only for an element to point at: made first, it
    // stayed at the origin of the screen when nothing was left.
    ISpyItem* item = PickFindable();
    if (item == nullptr) {
        return false;
    }
    const ParticleEffectHandle hint =
        m_effectGroups != nullptr ? m_effectGroups->StartEffect("ShowHint", m_hintEffect) : ParticleEffectHandle();
    if (ParticleEffect* effect = hint.Get()) {
        const Point at = RoundToScreen(item->GetPicture().GetCentre());
        effect->posX = static_cast<float>(at.x);
        effect->posY = static_cast<float>(at.y);
        effect->Reset();
    }
    // The sample plays even when no effect could be started.
    GUI::PlayControlSample("hint_ispy");
    return true;
}

void ISpyItemList::LockAll()
{
    for (auto& entry : m_items) {
        entry.second->Lock();
    }
}

void ISpyItemList::UnlockAll()
{
    for (auto& entry : m_items) {
        entry.second->Unlock();
    }
}

void ISpyItemList::UnlockTraining(int n)
{
    // Lock touches only items in the scene, so a flying element is not stopped; n = 1 unlocks slot
    // 0.
    LockAll();
    if (n >= 1 && n <= kTrainingSlots && m_training[static_cast<size_t>(n - 1)] != nullptr) {
        m_training[static_cast<size_t>(n - 1)]->Unlock();
    }
}
