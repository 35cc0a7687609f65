/*
 * Gives each Match3Shared its default services. The random numbers come from the game's global
 * generator through Match3Random, and the effects go to a Match3Effects whose methods all do
 * nothing. Chip animations are looked up among the resource manager's strip animations. Every
 * Match3Shared points at the same two file-level objects until its pointers are replaced, for
 * example by a test. SetLevelKinds and KindCount keep the kind count within the fixed kind table.
 */
#include "match3/match3_shared.h"

#include "engine/core/math_utils.h"
#include "engine/resources/resource_manager.h"

#include <algorithm>

namespace {

// A single instance here serves every Match3Shared that keeps its default pointers.
Match3Random g_gameRandom;
Match3Effects g_noEffects;

} // namespace

int Match3Random::Int(int n)
{
    return RandomInt(n);
}

float Match3Random::Float(float max)
{
    return RandomFloat(max);
}

int Match3Random::Raw()
{
    return RandomRaw();
}

// Each of these does nothing, so a caller only sees effects through a subclass that overrides
// them.
void Match3Effects::PlaySample(const std::string&) {}
void Match3Effects::AddSquareDestroyerD(int, const Point&, const std::string&, float) {}
void Match3Effects::AddSquareDestroyerMy(const Point&) {}
void Match3Effects::AddComboText(int, const Point&) {}
void Match3Effects::AddScoreLevitation(const std::string&, const Point&, int, bool) {}
void Match3Effects::AddNoMovesText(const Point&) {}

const StripAnimation* FindChipAnimation(const std::string& id)
{
    return Core::g_resourceManager.FindResource(Core::g_resourceManager.GetStripAnimations(), id);
}

Match3Shared::Match3Shared() : random(&g_gameRandom), effects(&g_noEffects), findAnimation(&FindChipAnimation) {}

void Match3Shared::SetLevelKinds(const std::vector<int>& kinds)
{
    // The table is zeroed first, so every entry past the count reads 0. With 10 kinds given, the
    // first 8 are kept and the count is 8; with none given, the count is 0.
    std::fill(std::begin(levelKinds), std::end(levelKinds), 0);
    levelKindCount = static_cast<int>(std::min(kinds.size(), static_cast<size_t>(kMaxLevelKinds)));
    std::copy(kinds.begin(), kinds.begin() + levelKindCount, levelKinds);
}

int Match3Shared::KindCount() const
{
    // The clamp is needed because levelKindCount is a public field that can be set directly and
    // starts at 5.
    return std::clamp(levelKindCount, 0, kMaxLevelKinds);
}

int Match3Shared::ColumnTop(int column) const
{
    return column >= 0 && column < kFieldSize ? columnTop[column] : 0;
}
