#include "tools/slicewright/float.h"

#include "engine/core/conversions.h"
#include "tools/slicewright/check.h"

namespace Slicewright {

std::string FloatToString(float value)
{
    if (value == 0.0f) {
        return "0.000000";
    }
    const bool negative = value < 0.0f;
    const float magnitude = negative ? -value : value;
    SLICEWRIGHT_CHECK(magnitude < 1000000.0f, "value < 1000000.0f");
    SLICEWRIGHT_CHECK(magnitude > 0.0000001f, "value > 0.0000001f");

    // The engine's text is "%.6f" cut after eight characters; the checks make
    // sure that cut kept the whole integer part and some decimals.
    const std::string answer = ::FloatToString(magnitude);
    const std::string::size_type dotPos = answer.find('.');
    SLICEWRIGHT_CHECK(dotPos != std::string::npos, "dotPos != std::string::npos");
    SLICEWRIGHT_CHECK(1 <= dotPos && dotPos <= 6, "1 <= dotPos && dotPos <= 6");
    SLICEWRIGHT_CHECK(answer.length() == 8, "answer.length() == 8");
    SLICEWRIGHT_CHECK(answer != "0.000000", "answer != \"0.000000\"");
    return negative ? "-" + answer : answer;
}

} // namespace Slicewright
