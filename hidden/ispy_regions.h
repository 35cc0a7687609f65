#pragma once

#include "engine/core/value_types.h"
#include "hidden/ispy_actions.h"
#include "hidden/ispy_object.h"

#include <map>
#include <memory>
#include <string>

class ISpyConstants;
class ISpyItemList;
class ISpyPicture;
class ISpyPictureList;
class TooltipHelper;

// A spot of a bonus-quest or altar scene where the player drops an
// artefact: an invisible mask to hit, an outline that glows while the
// pointer is over it, a tooltip, the artefact it accepts and the actions it
// plays once that artefact lands on it.
class ISpyRegion : public ISpyObject {
public:
    // The constants and the items outlive the region; either may be null.
    ISpyRegion(const ISpyConstants* constants, ISpyItemList* objects);
    ~ISpyRegion() override;

    void Draw(bool highlight) override;
    // The outline's object id, so that actions can be drawn beside it.
    const std::string& GetId() const override;
    void Update(float dt);

    void SetMask(ISpyPicture* picture);
    void SetOutline(ISpyPicture* picture);
    ISpyPicture* GetMask() const { return m_mask; }
    ISpyPicture* GetOutline() const { return m_outline; }
    // An enabled region's mask within the accuracy radius of the point.
    bool Contains(const Point& p) const;
    void HoverOn(const Point& p, bool quiet);
    void HoverOff(bool quiet);
    void MoveTooltip(const Point& p);
    void HideTooltip();
    void DrawTooltip();
    void Use();
    void Reset();
    // Used before: the end state of its actions at once.
    void ApplyUsed();
    bool IsUsed() const { return m_enabled == 0; }
    bool IsRunning() const { return m_actions != nullptr && m_actions->IsRunning(); }
    bool IsHovered() const { return m_hovered != 0; }
    // The outline's pivot, rounded.
    Point GetCentre() const;
    Point GetScorePosition() const { return GetCentre() + m_scoreShift; }
    void StartSweep();
    void StartSweepBack(float delay);
    void LoadActions(const tinyxml2::XMLElement& region, const tinyxml2::XMLElement* defaults,
        ISpyDrawList* drawList, const std::string& source, const ISpyEffectSource& effects);
    void ReloadActions(const tinyxml2::XMLElement& region, const tinyxml2::XMLElement* defaults);
    // The text of id "idArtefact" + "-Region".
    void SetTooltipText(const tinyxml2::XMLElement& region);
    // "x" and "y" of the element; none keeps the shift.
    void SetScoreShift(const tinyxml2::XMLElement* element);

    const std::string& GetRegionId() const { return m_regionId; }
    const std::string& GetArtefactId() const { return m_idArtefact; }
    ISpyActionList* GetActions() const { return m_actions.get(); }
    TooltipHelper& GetTooltip() const { return *m_tooltip; }
    float GetHoverTime() const { return m_hoverTime; }
    // The outline's alpha while hovered: 0.2 rising to 1.0 and back twice a
    // second.
    float GetPulseAlpha() const;
    bool IsSweeping() const { return m_sweeping != 0; }

private:
    [[maybe_unused]] const ISpyConstants* m_constants;
    ISpyPicture* m_mask = nullptr;
    ISpyPicture* m_outline = nullptr;
    std::unique_ptr<ISpyActionList> m_actions;
    unsigned char m_enabled = 1;
    unsigned char m_hovered = 0;
    ISpyItemList* m_objects;
    std::string m_regionId;
    std::string m_idArtefact;
    float m_hoverTime = 0.0f;
    std::unique_ptr<TooltipHelper> m_tooltip;
    Point m_scoreShift;
    unsigned char m_additive = 0;
    int m_accuracyRadius = 0;
    unsigned char m_sweeping = 0;
    float m_sweepTime = 0.0f;
    unsigned char m_sweepOnce = 0;
};

// The click regions of a level by region id, the region under the pointer
// and the uses of regions, which the player's progress records.
class ISpyRegionList {
public:
    // One region per "regionId" of the pictures, with its "mask" and
    // "outline"; a region lacking either is logged and left out.
    ISpyRegionList(const ISpyPictureList& pictures, ISpyItemList* objects, const ISpyConstants* constants,
        const ISpyEffectSource& effects = ISpyEffectSource());

    // Null for an id no region has.
    ISpyRegion* GetRegion(const std::string& id) const;
    ISpyRegion& GetOrCreate(const std::string& id);
    // The actions file: a file that cannot be read is logged and the
    // regions accept nothing; an "idRegion" naming no region is logged and
    // skipped; a region without its element is logged.
    void LoadActions(const std::string& path, ISpyDrawList* drawList);
    // The file again into the actions there are, the tooltips untouched.
    void ReloadActions(const std::string& path);
    // True while the pointer is over a region (or the current region's
    // actions run).
    bool MouseMove(const Point& p, bool quiet);
    // Drops the artefact at the point: true when the hovered region takes it.
    bool Click(const Point& p, const std::string& artefact);
    void HoverOff(bool quiet);
    void HoverOffAll();
    void HoverArtefact(const std::string& artefact);
    ISpyRegion* FindByArtefact(const std::string& artefact) const;
    // The used region's centre; (0, 0), and nothing done, for an artefact no
    // region accepts.
    Point UseArtefact(const std::string& artefact);
    void ResetArtefact(const std::string& artefact);
    void UseRegion(ISpyRegion& region);
    void ResetRegion(ISpyRegion& region);
    bool IsCurrentRunning() const { return m_current != nullptr && m_current->IsRunning(); }
    Point GetScorePosition() const { return m_current != nullptr ? m_current->GetScorePosition() : Point(); }
    void SweepAll();
    void Update(float dt);
    void DrawTooltips();

    ISpyRegion* GetCurrent() const { return m_current; }
    const std::map<std::string, std::unique_ptr<ISpyRegion>>& GetRegions() const { return m_regions; }

private:
    void ReadActions(const std::string& path, ISpyDrawList* drawList, bool reload);

    const ISpyConstants* m_constants;
    std::map<std::string, std::unique_ptr<ISpyRegion>> m_regions;
    ISpyRegion* m_current = nullptr;
    ISpyItemList* m_objects;
    ISpyEffectSource m_effects;
};

// The scene's drawing order of the bonus quest and the altar: the pictures
// in file order, each region where its outline lies, and each item that is
// not an artefact's piece (the pieces fly in from the panel instead).
void FillDrawList(
    const ISpyPictureList& pictures, ISpyItemList& items, ISpyRegionList& regions, ISpyDrawList& drawList);
