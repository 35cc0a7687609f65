/*
 * Builds a level's drop regions from the scene pictures that carry a "regionId", pairing each
 * region's "mask" with its "outline" and dropping any region that lacks one of them. The actions
 * file then gives each region its actions, the artefact it accepts, its tooltip text and its score
 * shift. Pointer moves set the list's current region, and a click drops the artefact on that
 * region. Using a region disables it, starts its actions and records the artefact in gameInfo;
 * resetting a region undoes all three. FillDrawList puts each region in the scene's drawing order
 * at the place of its outline picture.
 */
#include "hidden/ispy_regions.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <cmath>
#include <set>
#include <string>

namespace {

const char kRegionsTitle[] = "Click regions";
// GetPulseAlpha takes the cosine of pi / 0.25 * t, which is cos(4*pi*t), so one pulse lasts half a
// second.
constexpr float kPulsePeriod = 0.25f;
constexpr float kMinAlpha = 0.2f;
constexpr float kMaxAlpha = 1.0f;
// DrawSweep is given the elapsed share of this duration, from 0 to 1.
constexpr float kSweepDuration = 1.5f;
constexpr float kPulsePi = 3.1415926f;
// Lives as long as the program, so GetId can return a reference when there is no outline.
const std::string kNoId;
// A drop counts this many pixels around a region's mask at most: on an
// 800x600 screen more reaches into the next region, and every pixel of
// reach costs a square of hit tests at each pointer move.
constexpr int kMaxAccuracyRadius = 32;

// Keeps the configured radius within 0..32: a value of 40 becomes 32 and -3 becomes 0. The list's
// constructor logs any value that this changes.
int AccuracyRadiusOf(const ISpyConstants& constants)
{
    return Clamp(0, kMaxAccuracyRadius, constants.GetInt("AccuracyRadius"));
}

} // namespace

ISpyRegion::ISpyRegion(const ISpyConstants* constants, ISpyItemList* objects)
    : m_constants(constants)
    , m_objects(objects)
    , m_tooltip(std::make_unique<TooltipHelper>("Push me. And then just touch me.", Point(0, 0), Point(10, 5),
          Point(0, 0), 250, "#HintWindow", true))
{
    // Without constants the tooltip keeps its own show delay, the outline is drawn with normal
    // blending and the radius is 0, so a hit must land on the mask's exact pixel.
    if (constants != nullptr) {
        m_tooltip->SetShowDelay(constants->GetFloat("TooltipShowDelayRegion"));
        // Only the exact string "true" turns on additive blending.
        m_additive = constants->GetString("IsAdditiveOutline") == "true" ? 1 : 0;
        m_accuracyRadius = AccuracyRadiusOf(*constants);
    }
    m_tooltip->SetHideDelay(0.05f);
}

ISpyRegion::~ISpyRegion() = default;

float ISpyRegion::GetPulseAlpha() const
{
    // Worked values: at t = 0 the alpha is 0.2, at t = 0.125 it is 0.6 and at t = 0.25 it is 1.0.
    // HoverOn resets t, so every hover starts at the dimmest value.
    return (kMaxAlpha - kMinAlpha) * 0.5f * (1.0f - std::cos(kPulsePi / kPulsePeriod * m_hoverTime))
        + kMinAlpha;
}

void ISpyRegion::Draw(bool)
{
    if (m_outline == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The alpha is pushed and popped around the outline, and the blend mode is set back to normal
    // even when it was never changed.
    if (m_hovered != 0) {
        device.PushAlpha(GetPulseAlpha());
        if (m_additive != 0) {
            device.SetBlendMode(kAdditiveBlending);
        }
        m_outline->Draw(false);
        device.SetBlendMode(kNormalBlending);
        device.PopAlpha();
    }
    // A negative time is the wait set by StartSweepBack, and nothing is drawn during it. DrawSweep
    // gets 2 for a sweep started by StartSweep and 1 for one started by StartSweepBack.
    if (m_sweeping != 0 && m_sweepTime >= 0.0f) {
        m_outline->DrawSweep(m_sweepTime / kSweepDuration, m_sweepOnce != 0 ? 2 : 1);
    }
}

const std::string& ISpyRegion::GetId() const
{
    return m_outline != nullptr ? m_outline->GetAttribute("objectId") : kNoId;
}

// The hover time grows only while hovered. A sweep stops once its time passes 1.5 s, so a sweep
// back with delay d stays active for d + 1.5 s.
void ISpyRegion::Update(float dt)
{
    if (m_actions) {
        m_actions->Advance(dt);
    }
    if (m_hovered != 0) {
        m_hoverTime += dt;
    }
    m_tooltip->Update(dt);
    if (m_sweeping != 0) {
        m_sweepTime += dt;
        if (m_sweepTime > kSweepDuration) {
            m_sweeping = 0;
        }
    }
}

// SetMask and SetOutline both set the region id; the list calls them with the same id for a
// region.
void ISpyRegion::SetMask(ISpyPicture* picture)
{
    m_mask = picture;
    m_regionId = picture->GetAttribute("regionId");
}

void ISpyRegion::SetOutline(ISpyPicture* picture)
{
    m_outline = picture;
    m_regionId = picture->GetAttribute("regionId");
}

// A used region is disabled and so never contains a point, which stops a second drop on it.
bool ISpyRegion::Contains(const Point& p) const
{
    if (m_enabled == 0 || m_mask == nullptr) {
        return false;
    }
    const int r = m_accuracyRadius;
    // This check is cheap and runs before the square of hit tests below.
    if (!m_mask->MayHitNear(p, r)) {
        return false;
    }
    // The loop tests every pixel of a (2r+1) by (2r+1) square: with r = 32 that is 65 * 65 = 4225
    // tests, and with r = 0 it is one test.
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            if (m_mask->HitTest(Point(p.x + i, p.y + j))) {
                return true;
            }
        }
    }
    return false;
}

void ISpyRegion::HoverOn(const Point& p, bool quiet)
{
    m_hoverTime = 0.0f;
    m_hovered = 1;
    if (!quiet) {
        m_tooltip->ShowAt(p);
    }
}

void ISpyRegion::HoverOff(bool quiet)
{
    m_hovered = 0;
    if (!quiet) {
        m_tooltip->Hide();
    }
}

void ISpyRegion::MoveTooltip(const Point& p)
{
    m_tooltip->ShowAt(p);
}

void ISpyRegion::HideTooltip()
{
    m_tooltip->Hide();
}

void ISpyRegion::DrawTooltip()
{
    m_tooltip->Draw();
}

// Use disables the region and starts its actions. Reset enables it again and resets the actions.
// ApplyUsed disables it and jumps the actions to their final state without playing them.
void ISpyRegion::Use()
{
    m_enabled = 0;
    m_tooltip->Hide();
    if (m_actions) {
        m_actions->Start();
    }
}

void ISpyRegion::Reset()
{
    m_enabled = 1;
    if (m_actions) {
        m_actions->ResetAll();
    }
}

void ISpyRegion::ApplyUsed()
{
    m_enabled = 0;
    if (m_actions) {
        m_actions->ApplyFinalAll();
    }
}

Point ISpyRegion::GetCentre() const
{
    // Without an outline the centre is (0, 0).
    return m_outline != nullptr ? RoundToScreen(m_outline->GetCentre()) : Point();
}

void ISpyRegion::StartSweep()
{
    m_sweeping = 1;
    m_sweepTime = 0.0f;
    m_sweepOnce = 1;
}

void ISpyRegion::StartSweepBack(float delay)
{
    m_sweeping = 1;
    // The time starts at minus the delay, and Draw skips the sweep until it reaches 0.
    m_sweepTime = -delay;
    m_sweepOnce = 0;
}

void ISpyRegion::LoadActions(const tinyxml2::XMLElement& region, const tinyxml2::XMLElement* defaults,
    ISpyDrawList* drawList, const std::string& source, const ISpyEffectSource& effects)
{
    // Each call replaces the region's action list. A duplicate "region" element therefore
    // overrides the one read before it.
    m_actions = std::make_unique<ISpyActionList>(region, m_objects, defaults, drawList, source, effects);
    // Cleared first so that an element without "idArtefact" does not keep the previous id.
    m_idArtefact.clear();
    ReadXmlString(&region, "idArtefact", m_idArtefact);
}

void ISpyRegion::ReloadActions(const tinyxml2::XMLElement& region, const tinyxml2::XMLElement* defaults)
{
    // A region that never loaded actions rereads only its artefact id.
    if (m_actions) {
        m_actions->Reload(region, defaults);
    }
    m_idArtefact.clear();
    ReadXmlString(&region, "idArtefact", m_idArtefact);
}

void ISpyRegion::SetTooltipText(const tinyxml2::XMLElement& region)
{
    std::string artefact;
    ReadXmlString(&region, "idArtefact", artefact);
    m_tooltip->SetText(TextTable::GetText(artefact + "-Region"));
}

void ISpyRegion::SetScoreShift(const tinyxml2::XMLElement* element)
{
    if (element != nullptr) {
        m_scoreShift.ReadXml(element);
    }
}

ISpyRegionList::ISpyRegionList(const ISpyPictureList& pictures, ISpyItemList* objects,
    const ISpyConstants* constants, const ISpyEffectSource& effects)
    : m_constants(constants)
    , m_objects(objects)
    , m_effects(effects)
{
    // Compares the raw value with the clamped one, so only an out-of-range value is logged.
    if (constants != nullptr && constants->GetInt("AccuracyRadius") != AccuracyRadiusOf(*constants)) {
        LogError(kRegionsTitle,
            "\"AccuracyRadius\" " + std::to_string(constants->GetInt("AccuracyRadius")) + " is out of 0.."
                + std::to_string(kMaxAccuracyRadius) + "; the regions take "
                + std::to_string(AccuracyRadiusOf(*constants)));
    }
    for (int i = 0; i < pictures.GetCount(); ++i) {
        ISpyPicture* picture = pictures.Get(i);
        if (!picture->HasAttribute("regionId")) {
            continue;
        }
        // A picture with any other "type" still creates its region through GetOrCreate but sets
        // nothing on it. Such a region is erased below unless other pictures give it both parts.
        ISpyRegion& region = GetOrCreate(picture->GetAttribute("regionId"));
        const std::string& type = picture->GetAttribute("type");
        if (type == "mask") {
            region.SetMask(picture);
        } else if (type == "outline") {
            region.SetOutline(picture);
        }
    }
    for (auto it = m_regions.begin(); it != m_regions.end();) {
        ISpyRegion& region = *it->second;
        if (region.GetMask() == nullptr || region.GetOutline() == nullptr) {
            // When both parts are missing, the message names only the "mask".
            LogError(kRegionsTitle,
                "the region " + it->first + " has no "
                    + (region.GetMask() == nullptr ? "\"mask\"" : "\"outline\"")
                    + " picture and is left out");
            it = m_regions.erase(it);
        } else {
            ++it;
        }
    }
}

ISpyRegion* ISpyRegionList::GetRegion(const std::string& id) const
{
    const auto found = m_regions.find(id);
    return found != m_regions.end() ? found->second.get() : nullptr;
}

ISpyRegion& ISpyRegionList::GetOrCreate(const std::string& id)
{
    // Indexing the map inserts an empty pointer for a new id, and the next line fills it.
    std::unique_ptr<ISpyRegion>& region = m_regions[id];
    if (!region) {
        region = std::make_unique<ISpyRegion>(m_constants, m_objects);
    }
    return *region;
}

void ISpyRegionList::LoadActions(const std::string& path, ISpyDrawList* drawList)
{
    ReadActions(path, drawList, false);
}

void ISpyRegionList::ReloadActions(const std::string& path)
{
    ReadActions(path, nullptr, true);
}

void ISpyRegionList::ReadActions(const std::string& path, ISpyDrawList* drawList, bool reload)
{
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(path).c_str()) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        LogError("Actions file " + path,
            std::string(document.ErrorStr() != nullptr ? document.ErrorStr() : "it cannot be read")
                + "; the regions accept nothing");
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* defaults = root->FirstChildElement("defaultAction");
    bool anyAction = false;
    // Collects every id that some element named, so that the loop at the end can report the
    // regions no element named.
    std::set<std::string> named;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("region"); element != nullptr;
         element = element->NextSiblingElement("region")) {
        anyAction = anyAction || element->FirstChildElement("action") != nullptr;
        std::string id;
        ReadXmlString(element, "idRegion", id);
        ISpyRegion* region = GetRegion(id);
        if (region == nullptr) {
            LogError(path, "the region \"" + id + "\" is not in the level file; its actions are left out");
            continue;
        }
        named.insert(id);
        // A reload passes no draw list and keeps the tooltips. The score shift is read in both
        // modes.
        if (reload) {
            region->ReloadActions(*element, defaults);
        } else {
            region->LoadActions(*element, defaults, drawList, path, m_effects);
            region->SetTooltipText(*element);
        }
        region->SetScoreShift(element->FirstChildElement("scoreShift"));
    }
    // Warns only when at least one "region" element has an "action" child.
    if (anyAction && defaults == nullptr) {
        LogError(path, "there is no \"defaultAction\": actions without a start or a duration take 0");
    }
    for (const auto& entry : m_regions) {
        if (named.count(entry.first) == 0) {
            LogError(path, "the region " + entry.first + " has no \"region\" element; it accepts nothing");
        }
    }
}

bool ISpyRegionList::MouseMove(const Point& p, bool quiet)
{
    // While the current region's actions run, every move is swallowed and the hover stays as it
    // is.
    if (IsCurrentRunning()) {
        return true;
    }
    if (m_current != nullptr) {
        // The current region keeps the hover as long as it contains the point, even where another
        // region overlaps it.
        if (m_current->Contains(p)) {
            if (!quiet) {
                m_current->MoveTooltip(p);
            }
            return true;
        }
        m_current->HoverOff(quiet);
    }
    m_current = nullptr;
    // Otherwise the regions are searched in id order, and the first one containing the point
    // becomes current.
    for (const auto& entry : m_regions) {
        if (entry.second->Contains(p)) {
            m_current = entry.second.get();
            m_current->HoverOn(p, quiet);
            return true;
        }
    }
    return false;
}

bool ISpyRegionList::Click(const Point& p, const std::string& artefact)
{
    if (IsCurrentRunning() || Core::IsRightButton()) {
        return false;
    }
    // The drop needs the hovered region to still contain the point and to accept exactly this
    // artefact.
    if (m_current == nullptr || !m_current->Contains(p) || m_current->GetArtefactId() != artefact) {
        return false;
    }
    UseRegion(*m_current);
    return true;
}

void ISpyRegionList::HoverOff(bool quiet)
{
    if (m_current != nullptr) {
        m_current->HoverOff(quiet);
    }
    m_current = nullptr;
}

void ISpyRegionList::HoverOffAll()
{
    for (const auto& entry : m_regions) {
        entry.second->HoverOff(true);
    }
}

void ISpyRegionList::HoverArtefact(const std::string& artefact)
{
    // Makes the region current as if the pointer were over it, with no tooltip. The previous
    // current region is not hovered off here.
    if (ISpyRegion* region = FindByArtefact(artefact)) {
        region->HoverOn(Point(0, 0), true);
        m_current = region;
    }
}

ISpyRegion* ISpyRegionList::FindByArtefact(const std::string& artefact) const
{
    // If several regions accept the same artefact, the first in id order is returned.
    for (const auto& entry : m_regions) {
        if (entry.second->GetArtefactId() == artefact) {
            return entry.second.get();
        }
    }
    return nullptr;
}

Point ISpyRegionList::UseArtefact(const std::string& artefact)
{
    ISpyRegion* region = FindByArtefact(artefact);
    if (region == nullptr) {
        return Point(0, 0);
    }
    UseRegion(*region);
    return region->GetCentre();
}

void ISpyRegionList::ResetArtefact(const std::string& artefact)
{
    if (ISpyRegion* region = FindByArtefact(artefact)) {
        ResetRegion(*region);
    }
}

void ISpyRegionList::UseRegion(ISpyRegion& region)
{
    // Making the region current lets IsCurrentRunning block the pointer until its actions end, and
    // lets GetScorePosition use its shift.
    m_current = &region;
    region.Use();
    gameInfo.AddUsedArtefact(region.GetArtefactId());
}

void ISpyRegionList::ResetRegion(ISpyRegion& region)
{
    region.Reset();
    gameInfo.RemoveUsedArtefact(region.GetArtefactId());
}

void ISpyRegionList::SweepAll()
{
    for (const auto& entry : m_regions) {
        entry.second->StartSweep();
    }
}

void ISpyRegionList::Update(float dt)
{
    for (const auto& entry : m_regions) {
        entry.second->Update(dt);
    }
}

void ISpyRegionList::DrawTooltips()
{
    for (const auto& entry : m_regions) {
        entry.second->DrawTooltip();
    }
}

void FillDrawList(
    const ISpyPictureList& pictures, ISpyItemList& items, ISpyRegionList& regions, ISpyDrawList& drawList)
{
    for (int i = 0; i < pictures.GetCount(); ++i) {
        const ISpyPicture& picture = *pictures.Get(i);
        if (picture.HasAttribute("regionId")) {
            // Each region goes into the list at its outline picture's place, while mask pictures
            // add nothing. A picture with "idArtefact" is skipped, and so is one whose "objectId"
            // names no item.
            if (picture.GetAttribute("type") == "outline") {
                if (ISpyRegion* region = regions.GetRegion(picture.GetAttribute("regionId"))) {
                    drawList.PushBack(region);
                }
            }
        } else if (!picture.HasAttribute("idArtefact")) {
            if (ISpyItem* item = items.GetItem(picture.GetAttribute("objectId"))) {
                drawList.PushBack(item);
            }
        }
    }
}
