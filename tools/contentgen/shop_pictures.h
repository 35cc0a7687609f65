#pragma once

// The pictures of the shop's panels and the screensaver's options: the
// offers of the coin store and the treasure, the extras' buttons, the
// country thumbnails and their lock, and the more-games panel's frame,
// dots, badge and game icons.

#include "tools/contentgen/image.h"
#include "tools/contentgen/pictures.h"

#include <vector>

namespace ContentGen {

// The three looks of a pressable picture.
enum class ShopLook { Normal, Active, Press };

// A framed offer card of that size; the seed tints it.
Image DrawOfferCard(int width, int height, int seed, ShopLook look);
// The extras' cards: a picture of the extra above the gold band where its
// name stands (28 high, ending 10 above the card's bottom).
enum class ExtrasKind { Screensavers, Soundtrack, Wallpapers };
constexpr int kExtrasCardWidth = 220;
constexpr int kExtrasCardHeight = 160;
Image DrawExtrasCard(ExtrasKind kind, ShopLook look);
// Where the extras screen shows its cards (their top left corners, in the
// order of ExtrasKind), so that the room's ledges stand under them.
constexpr float kExtrasCardPlaces[3][2] = { { 290.0f, 120.0f }, { 118.0f, 310.0f }, { 480.0f, 290.0f } };
// The seven country thumbnails side by side (297 x 40), plain or lit.
Image DrawCountryThumbnails(bool lit);
// A veil with a padlock in each thumbnail, laid over the locked ones.
Image DrawThumbnailLock();
// The more-games icons and the frame round each: an icon lies centred in
// its frame, under the frame's ring by a couple of points.
constexpr int kGameFrameSide = 132;
constexpr int kGameIconSide = 112;
// The more-games icon frame, open in the middle.
Image DrawGameFrame();
// A page dot, lit or not.
Image DrawPageDot(bool active);
// The bonus boxes' chest, 128 x 128: a wooden chest with an arched lid,
// iron bands and a gold lock, in the middle of clear margins. Locked, its
// lock plate shows a keyhole; unlocked, a key stands in it; open, the lid
// stands raised behind the body and the gold inside glows.
enum class ChestLook { Locked, Unlocked, Open };
Image DrawBoxListChest(ChestLook look);
// A game's picture inside the frame, in the frame's three looks: a scene of
// the game (1 to 4; any other a game still to come) above a dark band
// along its foot that carries the game's name, `title`, centred.
Image DrawGameIcon(int game, ShopLook look, const Image& title);

// The coin store's offer cards, all of one size. The store prints an
// offer's title centred at 112 points above the card's foot and its price
// at 27: the title's ribbon runs between kStoreTitleTop and
// kStoreTitleBottom rows above the foot, the gold band of the price along
// the foot with a dark plate under the price, and the bonuses the offer grants stand in between, their
// middle kStoreIconY above the foot (StoreOptions.xml starts the bought
// bonuses' flights there).
constexpr int kStoreCardWidth = 150;
constexpr int kStoreCardHeight = 150;
constexpr float kStoreTitleTop = 136.0f;
constexpr float kStoreTitleBottom = 110.0f;
constexpr float kStoreIconY = 74.0f;
Image DrawStoreOfferCard(const std::vector<BonusIcon>& bonuses, int seed, ShopLook look);
// The tray under the store's bonus panel, laid with its left edge at x 218
// and its foot 2 points above the screen's: a socket round each of the
// panel's counters (its icon and the count right of it), so that the player
// sees where bought bonuses land while none is held. The sockets' left
// edges, from the tray's.
constexpr int kStoreTrayWidth = 364;
constexpr int kStoreTrayHeight = 54;
constexpr float kStoreSocketWidth = 66.0f;
constexpr float kStoreTraySockets[4] = { 4.0f, 102.0f, 198.0f, 294.0f };
Image DrawStoreBonusTray();
// The treasure's packs: the title's ribbon round 193 points above the
// card's foot (the treasure prints it at 182, and the font's middle lies
// 11 above), the amount below it, a pile of `coins` coins and the band of
// the "$" along the foot.
constexpr int kTreasureCardWidth = 210;
constexpr int kTreasureCardHeight = 230;
constexpr float kTreasureTitleTop = 207.0f;
constexpr float kTreasureTitleBottom = 179.0f;
Image DrawTreasureCard(int coins, int seed, ShopLook look);

// The backdrops of the store, the treasure, the more-games pages and the
// extras, 800 x 600 and opaque: a wall of the room's own (wooden
// panelling, vault stone, a navy lattice, striped green paper) with a rail
// and a darker lower part, the plaque that the screen's heading stands on
// (kShopPlaque, round the heading's middle 45 from the top), and a framed
// recess behind what the screen shows; in the extras' a ledge under each
// card.
enum class ShopRoom { Store, Treasure, MoreGames, Extras };
constexpr int kShopBackdropWidth = 800;
constexpr int kShopBackdropHeight = 600;
constexpr float kShopPlaque[4] = { 250.0f, 14.0f, 550.0f, 76.0f };
Image DrawShopBackdrop(ShopRoom room);
// The more-games pages' arrow buttons, kPageArrowSide square: a round blue
// button in a gold ring with a cream chevron pointing left or right.
constexpr int kPageArrowSide = 64;
Image DrawPageArrow(bool right, ShopLook look);

} // namespace ContentGen
