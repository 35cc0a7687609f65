/*
 * Tracks the state of each piece of one artefact picture while it is being assembled. The
 * picture's element count fixes the number of entries once, at construction. The set's own clock,
 * advanced by Update, stamps MarkPlaced and ends each piece's placed flash after kHoldTime;
 * PlacedProgress reads the same clock. Position, centre, texture and text queries pass through to
 * the picture, which the set points to but only loads or frees through LoadTextures and
 * ReleaseTextures.
 */
#include "artefacts/artefact_element_set.h"

#include "artefacts/artefact_picture.h"

#include <algorithm>

ArtefactElementSet::ArtefactElementSet(ArtefactPicture* picture)
    : m_picture(picture)
    , m_elements(static_cast<size_t>(picture != nullptr ? picture->GetElementCount() : 0))
{
}

void ArtefactElementSet::SetCollected(int i, bool collected)
{
    if (IsValid(i)) {
        At(i).collected = collected;
    }
}

void ArtefactElementSet::MarkPlaced(int i)
{
    if (IsValid(i)) {
        At(i).justPlaced = true;
        At(i).placedAt = m_time;
    }
}

void ArtefactElementSet::ClearFlags(int i)
{
    if (IsValid(i)) {
        At(i).collected = false;
        At(i).justPlaced = false;
    }
}

void ArtefactElementSet::Update(float dt)
{
    m_time += dt;
    for (Element& element : m_elements) {
        // The test is strictly greater: a piece placed at 2.0 stays flagged until an Update takes
        // the clock past 3.5.
        if (element.justPlaced && m_time - element.placedAt > kHoldTime) {
            element.justPlaced = false;
        }
    }
}

bool ArtefactElementSet::AllCollected() const
{
    // An empty set counts as all collected, and AllScattered likewise counts it as all scattered.
    return std::all_of(m_elements.begin(), m_elements.end(), [](const Element& e) { return e.collected; });
}

bool ArtefactElementSet::AnyJustPlaced() const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [](const Element& e) { return e.justPlaced; });
}

float ArtefactElementSet::PlacedProgress(int i) const
{
    // The result is not clamped: placed at 2.0 with the clock at 2.75 gives 0.5, and the value
    // keeps rising past 1 after the flash ends.
    return IsValid(i) ? (m_time - At(i).placedAt) / kHoldTime : 0.0f;
}

bool ArtefactElementSet::AllScattered() const
{
    return std::all_of(m_elements.begin(), m_elements.end(), [](const Element& e) { return e.scatterProgress > 1.0f; });
}

Point ArtefactElementSet::GetPosition(int i) const
{
    return IsValid(i) ? m_picture->GetElement(i).position : Point();
}

Point ArtefactElementSet::GetCentre(int i) const
{
    return IsValid(i) ? m_picture->GetElement(i).centre : Point();
}

RectangleTexture* ArtefactElementSet::GetBigTexture(int i) const
{
    // The pointer leads into the picture's own element, so it lives only as long as the picture
    // does.
    return IsValid(i) ? &m_picture->GetElement(i).bigTexture : nullptr;
}

std::string ArtefactElementSet::GetId() const { return m_picture != nullptr ? m_picture->GetId() : std::string(); }

Point ArtefactElementSet::GetBigShift() const { return m_picture != nullptr ? m_picture->GetBigShift() : Point(); }

std::string ArtefactElementSet::GetDescription() const
{
    return m_picture != nullptr ? m_picture->GetDescriptionText() : std::string();
}

void ArtefactElementSet::LoadTextures()
{
    if (m_picture != nullptr) {
        // Textures are loaded whole-picture first and released in the reverse order.
        m_picture->LoadTextures();
        m_picture->LoadElementTextures();
    }
}

void ArtefactElementSet::ReleaseTextures()
{
    if (m_picture != nullptr) {
        m_picture->ReleaseElementTextures();
        m_picture->ReleaseTextures();
    }
}
