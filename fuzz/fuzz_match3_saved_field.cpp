// Feeds arbitrary bytes to the reader of a saved match-3 field: the first
// three bytes give the level's width, height and artefact size (the level's
// cells all playable), the rest is the record, one text per text line: the
// artefact mask, the sun energy, the time and the score, then the saved
// lines. Whatever the record holds, a field read as the level's must be
// one the level can hold: its cells the level's own within the 11 x 11
// field, its pieces the artefact's not yet collected, its numbers within
// what the game writes.
#include "match3/chip.h"
#include "match3/match3_shared.h"
#include "match3/saved_field_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    if (bytes < 3) {
        return 0;
    }
    SavedFieldLevel level;
    level.width = data[0] % 13;
    level.height = data[1] % 13;
    level.elementCount = data[2] % 8;
    level.mostTime = 100.0f;
    for (int column = 0; column < std::min(level.width, kFieldSize); ++column) {
        for (int row = 0; row < std::min(level.height, kFieldSize); ++row) {
            level.cellStates[column][row] = CellPlayable;
        }
    }
    std::vector<std::string> texts(1);
    for (size_t i = 3; i < bytes; ++i) {
        if (data[i] == '\n') {
            texts.emplace_back();
        } else {
            texts.back() += static_cast<char>(data[i]);
        }
    }
    texts.resize(std::max<size_t>(texts.size(), 4));
    SavedMatch3State saved;
    saved.artefactBegin = texts[0];
    saved.sunEnergyText = texts[1];
    saved.timeText = texts[2];
    saved.scoreText = texts[3];
    saved.lines.assign(texts.begin() + 4, texts.end());
    const SavedFieldRead read = ReadSavedField(saved, level);
    if (!read.refusal.empty()) {
        return 0;
    }
    if (read.cells.size() != static_cast<size_t>(std::min(level.width, kFieldSize))) {
        std::abort();
    }
    if (read.collectedPieces < 0 || read.collectedPieces >= (1 << level.elementCount) || !(read.time > 0.0f)
        || read.time > level.mostTime || !(read.sunEnergy >= 0.0f) || read.sunEnergy > 1.0f || !(read.score >= 0.0f)
        || read.score > kMostScore) {
        std::abort();
    }
    for (const std::vector<SavedCell>& column : read.cells) {
        if (column.size() != static_cast<size_t>(std::min(level.height, kFieldSize))) {
            std::abort();
        }
        for (const SavedCell& cell : column) {
            if (cell.state != CellPlayable || cell.cover < CoverNone || cell.cover > CoverDoubleIce
                || cell.serial < 0) {
                std::abort();
            }
            const bool piece = cell.hasChip && cell.kind <= ChipFirstPiece;
            if (cell.hasChip && !IsColourKind(cell.kind) && cell.kind != ChipDebris
                && !(cell.kind <= ChipFlash && cell.kind >= ChipMoneyBag) && !piece) {
                std::abort();
            }
            if (piece
                && (ChipFirstPiece - cell.kind >= level.elementCount
                    || (read.collectedPieces & (1 << (ChipFirstPiece - cell.kind))) != 0)) {
                std::abort();
            }
        }
    }
    return 0;
}
