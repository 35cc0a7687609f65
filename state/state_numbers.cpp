#include "state/state_numbers.h"

#include <cmath>
#include <limits>

namespace {

int ClampToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace

int ClampedTruncate(float value)
{
    return ClampToInt(std::trunc(static_cast<double>(value)));
}

int ClampedFloor(float value)
{
    return ClampToInt(std::floor(static_cast<double>(value)));
}
