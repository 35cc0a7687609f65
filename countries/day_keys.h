#pragma once

// Values that follow the hour of the day: a list of N entries spread evenly
// over the 24 hours (entry k at 24 k / (N - 1) hours), each naming a key
// colour, blended linearly between the two entries round the hour. The sky,
// the clouds, the water and the strips of the country backgrounds all
// follow this rule.

#include "engine/core/value_types.h"

#include <cstddef>
#include <vector>

namespace Country {

// Where an hour falls in a key list: the entries i and j round it and the
// fraction from i to j. j is i + 1, or 0 at 24:00, where i is the last
// entry and the fraction 0.
struct HourPosition {
    int i = 0;
    int j = 0;
    float f = 0.0f;
};

// The hour is clamped to 0..24; a list of at least one entry.
HourPosition LocateHour(float hour, int entries);

// The colour of a key at an index of a list: the index clamped to the keys,
// which must not be empty.
const Color& KeyAt(const std::vector<Color>& keys, int index);

// The blend for the hour of keys[list[i]] to keys[list[j]]. With no entry
// or no key the colour stays as it was (false); an index beyond the keys is
// clamped to them.
bool BlendByHour(const std::vector<Color>& keys, const int* list, size_t entries, float hour, Color& colour);
inline bool BlendByHour(const std::vector<Color>& keys, const std::vector<int>& list, float hour, Color& colour)
{
    return BlendByHour(keys, list.data(), list.size(), hour, colour);
}

} // namespace Country
