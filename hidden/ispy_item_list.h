#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

class AssemblingGrid;
class ISpyConstants;
class ISpyEffectGroups;
class ISpyItem;
class ISpyPictureList;
class ItemGrid;
struct ItemSettings;

// The items of a level, one per picture that belongs to no click region,
// by object id, and the level's questions about them: the hint, the search
// for something left to find and the locking the tutorial uses. The items of
// the training artefact (the constant "TrainArtefactId") sit in five slots by
// element index.
class ISpyItemList {
public:
    static constexpr int kTrainingSlots = 5;

    // The pictures, settings, groups and constants outlive the list; the
    // constants may be null (no training artefact).
    ISpyItemList(const ISpyPictureList& pictures, const ItemSettings& settings, ISpyEffectGroups* effectGroups,
        const ISpyConstants* constants);
    ~ISpyItemList();
    ISpyItemList(const ISpyItemList&) = delete;
    ISpyItemList& operator=(const ISpyItemList&) = delete;

    // Null for an id no item has.
    ISpyItem* GetItem(const std::string& objectId) const;
    // Every element gets its landing point and turns about its centre; an
    // element the player found before leaves the scene and is placed in the
    // grid without a flight.
    void AttachToGrid(AssemblingGrid* grid);
    void AttachToGrid(ItemGrid* grid);
    void SetEffectGroups(ISpyEffectGroups* effectGroups);
    // Finds the first item, by object id, that can be found.
    bool TryFindAny();
    void Update(float dt);
    void DrawFlying();
    // Whether an element waits in the scene.
    bool HasFindable() const;
    // One of the waiting elements, each as likely; null when none waits.
    ISpyItem* PickFindable() const;
    // Points at a waiting element with the hint effect and its sample;
    // false, and nothing shown, when none waits.
    bool ShowHint();
    void LockAll();
    void UnlockAll();
    // Every item locked but the training artefact's element of slot n - 1;
    // an empty slot leaves everything locked.
    void UnlockTraining(int n);

    const std::map<std::string, std::unique_ptr<ISpyItem>>& GetItems() const { return m_items; }
    ISpyItem* GetTrainingSlot(int index) const { return m_training[static_cast<size_t>(index)]; }

private:
    std::map<std::string, std::unique_ptr<ISpyItem>> m_items;
    ItemGrid* m_grid = nullptr;
    std::unique_ptr<ItemGrid> m_ownGrid;
    [[maybe_unused]] const ItemSettings* m_settings;
    ISpyEffectGroups* m_effectGroups;
    [[maybe_unused]] const ISpyConstants* m_constants;
    std::array<ISpyItem*, kTrainingSlots> m_training {};
    std::string m_hintEffect = "IspyHint";
};
