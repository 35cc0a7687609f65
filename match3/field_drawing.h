#pragma once

// Values the drawing of a match-3 field computes from the field's state
// each frame: the texts, fills, pulses and places it draws by.

#include "engine/core/value_types.h"
#include "engine/render/render_device.h"

#include <array>
#include <string>
#include <vector>

// The seven sectors of the sun ring filled from the shown energy e (0..1):
// the first int(7 e) full (255), the next one part-filled, the last on a
// scale of 100 once the other six are full. Values are opacities 0..255.
std::array<int, 7> SunSectorValues(float energy);

// The score as the field shows it: its whole part, the last three digits
// replaced by "K" when it is longer than seven characters.
std::string ScoreText(float score);

// The score in the font "ScoreBig", right-aligned at x 185 on the line
// centred at y 303, shrunk to at most 90 points wide; nothing without the
// font.
void DrawScore(float score);

// The scale of a taken bonus's glow at the slot's flash time.
float SlotGlowScale(float flashTime);

// How a background tile flips in by its appear value (0..255): its opacity
// (0..1), its turns in degrees about x, y and z, and its side in points.
struct TileFlip {
    float alpha = 1.0f;
    float angleX = 0.0f;
    float angleY = 0.0f;
    float angleZ = 0.0f;
    float size = 40.0f;
};
TileFlip TileFlipAt(int appear);

// A cell's own 40-point part of the 440-point field background, which lies
// in a 512 texture: the cell's pixel rectangle over 512.
UVRect BackgroundTileUV(int column, int row);

// The centres of the dots that creep around a hint pair: the outline of the
// two cells (80 x 40 for a horizontal pair, 40 x 80 for a vertical one, from
// the first cell's corner in field pixels), walked from its lower-left
// corner up, along the top, down and back along the bottom, with a dot every
// 1/20 of the walk, moved on by one spacing per second of animTime.
std::vector<FPoint> HintDotCentres(const Point& corner, bool horizontal, float animTime);
