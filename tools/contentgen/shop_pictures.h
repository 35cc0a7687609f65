#pragma once

// The pictures of the shop's panels and the screensaver's options: the
// offers of the coin store and the treasure, the extras' buttons, the
// country thumbnails and their lock, and the more-games panel's frame,
// dots, badge and game icons.

#include "tools/contentgen/image.h"

namespace ContentGen {

// The three looks of a pressable picture.
enum class ShopLook { Normal, Active, Press };

// A framed offer card of that size; the seed tints it.
Image DrawOfferCard(int width, int height, int seed, ShopLook look);
// The seven country thumbnails side by side (297 x 40), plain or lit.
Image DrawCountryThumbnails(bool lit);
// A veil with a padlock in each thumbnail, laid over the locked ones.
Image DrawThumbnailLock();
// The more-games icon frame, open in the middle (120 x 100).
Image DrawGameFrame();
// A page dot, lit or not.
Image DrawPageDot(bool active);
// A round "free" badge.
Image DrawFreeBadge();
// A game's picture inside the frame, in the frame's three looks.
Image DrawGameIcon(int seed, ShopLook look);

} // namespace ContentGen
