#pragma once

// The frame that borders the playable cells of a match-3 field, chosen per
// grid corner from the shape of the grid: each corner where playable and
// other cells meet gets one or two pieces of the frame picture.

#include "engine/core/value_types.h"
#include "engine/render/render_device.h"

#include <functional>
#include <vector>

// One piece: its rectangle in field pixels (from the field's bottom-left
// corner) and its part of the frame picture (512 x 256, tiles of 40 points,
// eleven per row, rows counted from the picture's bottom).
struct FramePiece {
    int piece = 0;
    Rect rect;
    UVRect uv;
};

// Whether the cell (column, row) is part of the field; asked only for cells
// inside the 11 x 11 grid.
using CellInField = std::function<bool(int column, int row)>;

// The pieces for every grid corner (i, j), i and j 0..11, i first, in the
// order of the corner's table entry.
std::vector<FramePiece> BuildFramePieces(const CellInField& inField);

// One piece at grid corner (i, j): its tile, size and shift.
void AddFramePiece(int piece, std::vector<FramePiece>& list, int i, int j);
