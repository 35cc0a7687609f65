#pragma once

// The pictures every country background shares: the sun and the moon, the
// rays and flares of the sun's glow, and the cloud bands.

#include "tools/contentgen/image.h"

namespace ContentGen {

// 512 x 256 atlas of the sky's lights, in the cells the sky reads them from
// (u across, v up from the bottom row): the sun's disc at u 0.5..0.75,
// v 0.5..1; its halo below it, v 0..0.5; the moon's disc at u 0.75..1,
// v 0.5..1; the moon's glow round the middle of the left half,
// u 0.0625..0.4375, v 0.125..0.875. Transparent round each.
Image DrawSkyLightsAtlas();
// 128 x 32 soft white ray, brightest along its middle, fading to both ends.
Image DrawSunRay();
// 64 x 64 soft white flare: a glow with a faint ring.
Image DrawSunFlare();
// 1024 x 256 white clouds on transparency whose right edge meets the left,
// so a band scrolls round; `kind` 1 and 2 are two different skies.
Image DrawCloudBand(int kind);
// 512 x 128 warm light on the clouds' tops, wrapping the same way.
Image DrawCloudLight();

} // namespace ContentGen
