/*
 * Turns an hour into a position in a key list and blends the two key colours round it. Bad indices
 * are clamped, and empty lists leave the colour unchanged.
 */
#include "countries/day_keys.h"

#include <algorithm>

namespace Country {

HourPosition LocateHour(float hour, int entries)
{
    HourPosition position;
    if (entries <= 1) {
        // With 0 or 1 entries the position stays {0, 0, 0}, so a single entry uses list[0] on both
        // sides.
        return position;
    }
    const float h = std::min(24.0f, std::max(0.0f, hour));
    // For example, 5 entries at 15:00 give p = 2.5, so i = 2, f = 0.5 and j = 3. At 24:00 p = 4,
    // so i = 4 and j wraps to 0.
    const float p = static_cast<float>(entries - 1) * h / 24.0f;
    position.i = std::min(entries - 1, static_cast<int>(p));
    position.f = p - static_cast<float>(position.i);
    position.j = position.i + 1 == entries ? 0 : position.i + 1;
    return position;
}

const Color& KeyAt(const std::vector<Color>& keys, int index)
{
    const int last = static_cast<int>(keys.size()) - 1;
    return keys[static_cast<size_t>(std::min(last, std::max(0, index)))];
}

bool BlendByHour(const std::vector<Color>& keys, const int* list, size_t entries, float hour, Color& colour)
{
    if (entries == 0 || keys.empty()) {
        return false;
    }
    const HourPosition at = LocateHour(hour, static_cast<int>(entries));
    colour = LerpColor(KeyAt(keys, list[at.i]), KeyAt(keys, list[at.j]), at.f);
    return true;
}

} // namespace Country
