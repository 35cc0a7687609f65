#pragma once

// Every picture of the sample content, drawn by code.

#include "tools/contentgen/image.h"

namespace ContentGen {

enum class CursorState { Normal, Active, Pressed };

// 32 × 32 pointer pictures. The point that lies on the mouse, counted from
// the picture's top-left pixel, is (1, 1) for the arrow, (12, 0) for the
// hand and (13, 1) for the pressed hand.
Image DrawCursor(CursorState state);

// The colours of one wide-screen side pair.
struct SideColours {
    Rgba dark;
    Rgba light;
};

// 170 × 600 side strip; `left` puts the play-area edge on the right.
Image DrawSidePicture(SideColours colours, bool left);
// The two side pictures of the loading screen, 200 × 1024 and 768 × 1024,
// transparent where they would cover the play area.
Image DrawLoadingSide(bool left);
// 256 × 1024; its height sets how tall the loading sides are drawn.
Image DrawSideCommon();

// The wipe background behind the loading cross, opaque, centred on the
// picture: a narrower one is the middle of a wider one.
Image DrawCrossBackground(int width, int height);
// The two spinning rings of the loading cross: 256 × 256 and 128 × 128.
Image DrawCrossBigCycle();
Image DrawCrossMiddleCycle();

// The opening wipe of the game: an 800 × 600 opaque background of warm
// stone with rays from where the rings turn (400, 367 from the top), and its
// two rings, 256 × 256 and 128 × 128.
Image DrawStartCrossBackground();
Image DrawStartCrossBigCycle();
Image DrawStartCrossMiddleCycle();

// One side of a playing field's frame: a bevelled golden bar, upright when
// taller than wide.
Image DrawFrameSide(int width, int height);
// 256 × 256 opaque water whose right edge meets its left and its bottom its
// top, so it tiles without seams.
Image DrawWater();

enum class ButtonState { Normal, Active, Pressed, Deactive };
Image DrawButton(ButtonState state, int width = 200, int height = 60);

Image DrawPanel(int width, int height);
// 392 x 396: the panel of a bonus level's results, large enough to hide
// the field's frame round its eight rows and columns, which it is drawn
// over; above its title, which stands 105 points over its middle, a gold
// coin between two rules.
Image DrawBonusStatisticsWindow();
// The brass seat, 150 x 44, that the statistics window hangs under its OK
// button: drawn 23 points lower than the button's middle, so that the
// button's lower half (rows 0..18, columns 35..115) sits in its dark socket,
// with a riveted ear at each side and a lip below; clear under row 28, where
// the sun of the field's bonus bar shows.
Image DrawButtonSeat();
// The field a new player's name is typed in: a pale inset with a gold rim.
Image DrawNameField(int width, int height);
// A box of dark glass in a gold rim for a list of names: faint lines part
// its rows, the first `firstLine` below its top edge, then every `rowStep`.
Image DrawListBox(int width, int height, int rowStep, int firstLine);
// 128 × 128 golden medallion with a star, transparent round it: the picture
// the title screen's shine sweeps over.
Image DrawMedallion();
// 160 x 96 gold-rimmed plaque that the main menu's first button stands on.
Image DrawUnderStart();
// 32 × 32 gold coin with a raised rim and a bar across its face,
// transparent round it: the coins counted at a level's end.
Image DrawCoin();
// 256 × 32 soft golden glow, brightest along its middle: the background of
// a blinking text.
Image DrawTextGlow();
Image DrawSkyGradient(); // 800 × 600, opaque
Image DrawGoldBar(); // 256 × 16
// 256 × 256 rain streaks that tile seamlessly, on transparency.
Image DrawRainStreaks();
// 128 × 512 lightning bolt from top to bottom, on transparency.
Image DrawLightningBolt();
// The option controls: a check box's empty box and the mark drawn over it
// (32 × 32, transparent round the mark); a slider's groove, the same size as
// the gold bar that fills it, and its handle (24 × 32).
Image DrawCheckBoxOff();
Image DrawCheckBoxOn();
Image DrawSliderTrack(); // 256 × 16
Image DrawSliderHandle(); // 24 × 32

constexpr int kChipKinds = 7;
// 64 × 64 gem-like chips: red round, orange hexagon, yellow triangle, green
// square, blue diamond, purple pentagon, white octagon.
Image DrawChip(int kind);

// The particle pictures: a soft white 32 × 32 spark, and a 64 × 64 grid of
// four 32 × 32 frames numbered 1 to 4 from the top left, row by row.
Image DrawParticleSpark();
Image DrawParticleFrames();

// The box of hints and tooltips, 96 x 80, and its soft shade of the same
// size; the artefact tooltip's box, 128 x 96, with a dark left column.
Image DrawHintWindow();
Image DrawHintWindowShade();
Image DrawArtefactTooltip();

// The artefact panel: a 56 x 56 slot, lit or dark ("off") for an artefact not
// yet assembled, and the 32 x 32 tick of a placed artefact.
Image DrawArtefactCell(bool off);
Image DrawTickPlaced();
// The card behind an artefact being assembled, 176 x 176, plain or golden
// once complete, and the 64 x 64 tick that the card turns over to.
Image DrawAssemblingCard(bool complete);
// 92 x 78 card of an artefact being assembled in a hidden-object level.
Image DrawHiddenAssemblingCard(bool complete);
Image DrawTickAssembled();
// 128 x 64: a golden arrow pointing down in the left half, its shadow in the
// right half.
Image DrawArrow();
// 64 x 64: a small golden arrow pointing down in the top-left 40 x 40.
Image DrawSmallArrow();
// 256 x 512: eight 128 x 128 country icons, two columns of four; the eighth
// (bottom right) is the altar's.
Image DrawCountryIcons();

// 32 x 32 icons of the player's bonuses, transparent round them: the bonus
// panel's counters.
enum class BonusIcon { Lightning, Bomb, Hourglass, Swap };
Image DrawBonusSmallIcon(BonusIcon icon);

// The level's time bar: the liquid column (24 x 512, the height a power of
// two), a soft bubble (16 x 16), the white rim and glint of the liquid's
// surface (16 x 32 each, tinted by the game) and the clamp over its foot
// (32 x 32).
Image DrawTimeLiquid();
Image DrawTimeBubble();
Image DrawTimeEdge();
Image DrawTimeGlint();
Image DrawTimeFix();

// The match-3 field's animations of a chip kind (0..kChipKinds - 1): its
// picture above cut down to 40 × 40, kChipFrames frames side by side. The
// base strip sweeps a glint across the chip; the selection strip pulses it
// larger and brighter and back.
constexpr int kChipFrames = 8;
enum class ChipStrip { Glint, Pulse };
Image DrawChipStrip(int kind, ChipStrip strip);

// The pieces a broken chip bursts into: 256 x 512, sixteen rows of eight
// 32 x 32 shards, kind 0 in the top row, in the chips' colours (kinds past
// the drawn chips repeat them). The covers' and the debris' pieces: 256 x
// 128, four rows, from the bottom debris (-1), ice (-2), lock (-3) and
// double ice (-4).
Image DrawSquarePieces();
Image DrawCoverPieces();
// The lightning: a jagged bolt that tiles along x (128 x 32, white, for
// additive drawing), the glow at its ends (32 x 32) and the soft ray of a
// filled sun sector (128 x 16).
Image DrawFlashBolt();
Image DrawFlashBall();
Image DrawSectorRay();

} // namespace ContentGen
