#pragma once

// Colours, shapes and paints that several groups of pictures share.

#include "tools/contentgen/image.h"

#include <cstdint>

namespace ContentGen {

constexpr float kPi = 3.14159265358979f;

inline const Rgba kInk = Rgb(16, 16, 20);
inline const Rgba kGold = Rgb(222, 178, 82);
inline const Rgba kGoldDark = Rgb(120, 82, 30);

// A shape whose edge is smoothed over `width` pixels instead of one, for soft
// shadows and glows.
Shape Soft(Shape shape, float width);

Box Whole(const Canvas& canvas);

// A star of `points` points between two radii round (cx, cy), turned by
// `turn` radians.
Shape Star(float cx, float cy, int points, float outer, float inner, float turn);

// Marbled stone: soft cloudy noise crossed by thin veins. 0..1.
float Stone(float x, float y, uint32_t seed);

// A bevelled golden ring round (cx, cy) lit from the top left; `mid` is the
// radius where its slope turns.
Paint GoldLit(float cx, float cy, float mid);

// The plaque a level's side panel holds its title on, sunk into the panel
// over `box`: pale stone, so that a country's gold name with its dark
// outline and the dark round line under it both read on it.
void DrawTitlePlaque(Canvas& canvas, const Box& box, uint32_t seed);

} // namespace ContentGen
