#pragma once

#include "engine/core/value_types.h"

#include <memory>
#include <string>
#include <vector>

class ArtefactPanel;
class AssemblingEffectLinks;
class AssemblingProcessLinks;
class ISpyArtefactAssembling;
class ISpyConstants;
class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// The artefacts being assembled in a level, one item each, laid out from
// the level widget's "AssemblingArtefacts" element. The level builds it for
// its kind, attaches it to its panel and forwards its frame, draws and
// mouse; game code addresses the items by artefact id. It fades in over a
// second of its own clock.
class AssemblingGrid {
public:
    using ItemPtr = std::shared_ptr<ISpyArtefactAssembling>;

    // element: "AssemblingArtefacts" with "pos" and "spacing" (null reads as
    // empty); effects: the owner's effect groups (may be null).
    AssemblingGrid(const tinyxml2::XMLElement* element, std::shared_ptr<const ISpyConstants> settings,
        AssemblingEffectLinks* effects);
    ~AssemblingGrid();
    AssemblingGrid(const AssemblingGrid&) = delete;
    AssemblingGrid& operator=(const AssemblingGrid&) = delete;

    // Four items of the level's artefacts, top row first, left to right.
    void BuildForISpy();
    // The bonus quest's crystal, not drawn until StartFade.
    void BuildForBonus();
    // The current match-3 round's artefact.
    void BuildForMatch3();
    void AttachToPanel(ArtefactPanel* panel);
    void SetProcesses(AssemblingProcessLinks* processes);

    void Update(float dt);
    void Draw();
    void DrawFlights();
    void DrawElements();
    void DrawTooltips();
    // The trails of the artefacts flying to the panel, at the grid's fade;
    // nothing else draws them.
    void DrawEffects();
    void StartFade();

    // True when empty.
    bool AllFinished() const;
    // Whether some item still misses a piece.
    bool HasMissingElements() const;
    bool AnyJustPlaced() const;
    ItemPtr GetItem(int i) const;
    // The item of that artefact, else the first; empty on an empty grid.
    ItemPtr FindItem(const std::string& id) const;
    std::string GetDescription(const std::string& id) const;
    Point GetElementPosition(const std::string& id, int i) const;
    Point GetElementCentre(const std::string& id, int i) const;
    RectangleTexture* GetElementTexture(const std::string& id, int i) const;
    int GetElementTotal() const;
    void AddElement(const std::string& id, int i);
    void PlaceElement(const std::string& id, int i);
    void FlyToPanel(const std::string& id);
    void StartHighlight();
    void StartCrystalFly();
    void StartSignatures();
    void DebugMouseDown(const Point& p);
    void DebugMouseMove(const Point& p);
    void DebugMouseUp(const Point& p);
    // Every item releases its pictures and dust; the grid is empty after.
    void Release();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    bool IsVisible() const { return m_visible; }
    // The items' alpha of the fade-in.
    float GetAlpha() const;
    const Point& GetPosition() const { return m_position; }
    const Point& GetSpacing() const { return m_spacing; }

private:
    ItemPtr MakeItem(const std::string& id, const Point& at, int collectMode, bool showCount, int mode);

    std::shared_ptr<const ISpyConstants> m_settings;
    AssemblingEffectLinks* m_effects;
    std::vector<ItemPtr> m_items;
    Point m_position;
    Point m_spacing;
    ArtefactPanel* m_panel = nullptr;
    bool m_visible = true;
    float m_now = 0.0f;
    float m_fadeStart = 0.0f;
    float m_fadeTime = 1.0f;
    AssemblingProcessLinks* m_processes = nullptr;
};
