#pragma once

#include <string>

namespace Slicewright {

// The fixed-width number text of positions in level files: always eight
// characters (nine with a sign), the decimals cut rather than rounded:
// 5 -> "5.000000", 123.5 -> "123.5000", -12.3 -> "-12.30000", 0 -> "0.000000".
// Magnitudes of 1000000 and more, or of 0.0000001 and less (other than 0),
// stop the run through a failed check.
std::string FloatToString(float value);

} // namespace Slicewright
