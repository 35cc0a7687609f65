// Feeds arbitrary bytes to the reader of a saved match-3 field: the first
// three bytes give the level's width, height and artefact size, the rest is
// the saved lines, one per text line. Whatever the record holds, every cell
// read must be one the field can hold, and the grid must keep the level's
// size within the 11 x 11 field.
#include "match3/chip.h"
#include "match3/match3_shared.h"
#include "match3/saved_field_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    if (bytes < 3) {
        return 0;
    }
    const int width = data[0] % 13;
    const int height = data[1] % 13;
    const int elementCount = data[2] % 8;
    std::vector<std::string> lines(1);
    for (size_t i = 3; i < bytes; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<std::string> errors;
    const std::vector<std::vector<SavedCell>> grid = ReadSavedLines(lines, width, height, elementCount, errors);
    if (grid.size() != static_cast<size_t>(std::min(width, kFieldSize))) {
        std::abort();
    }
    for (const std::vector<SavedCell>& column : grid) {
        if (column.size() != static_cast<size_t>(std::min(height, kFieldSize))) {
            std::abort();
        }
        for (const SavedCell& cell : column) {
            if (cell.state < CellOutside || cell.state > CellBlock || cell.cover < CoverNone
                || cell.cover > CoverDoubleIce || cell.serial < 0 || (cell.hasChip && cell.state != CellPlayable)) {
                std::abort();
            }
            if (cell.hasChip && !IsColourKind(cell.kind) && cell.kind != ChipDebris
                && !(cell.kind <= ChipFlash && cell.kind >= ChipMoneyBag)
                && !(cell.kind <= ChipFirstPiece && ChipFirstPiece - cell.kind < elementCount)) {
                std::abort();
            }
        }
    }
    return 0;
}
