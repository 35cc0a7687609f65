#include "match3/saved_field_text.h"

#include "match3/chip.h"
#include "match3/match3_shared.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kCoverSteps = 20;

// Decimal digits with an optional leading "-" that fit an int; false for
// anything else, so "3x" or "" are not taken for numbers.
bool ReadWholeInt(const std::string& text, int& value)
{
    if (text.empty() || text == "-") {
        return false;
    }
    for (size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    errno = 0;
    const long long read = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || read < std::numeric_limits<int>::min() || read > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(read);
    return true;
}

bool IsSpecialKind(int kind, int elementCount)
{
    switch (kind) {
    case ChipDebris:
    case ChipFlash:
    case ChipBomb:
    case ChipSwaper:
    case ChipTime:
    case ChipMoneyBag:
        return true;
    default:
        return kind <= ChipFirstPiece && ChipFirstPiece - kind < elementCount;
    }
}

} // namespace

std::string SavedCellToken(const Match3Cell& cell)
{
    switch (cell.state) {
    case CellBlock:
        return "B";
    case CellPlayable:
        break;
    default:
        return "V";
    }
    if (!cell.chip) {
        return "E";
    }
    const Chip& chip = *cell.chip;
    if (chip.kind >= 0) {
        return std::to_string(chip.kind + kCoverSteps * chip.cover);
    }
    std::string token = std::to_string(chip.kind);
    if (chip.bonusSerial > 0) {
        token += "N" + std::to_string(chip.bonusSerial);
    }
    return token;
}

std::string SavedRowLine(const Match3Cell (*cells)[kFieldSize], int row)
{
    std::string line;
    for (int column = 0; column < kFieldSize; ++column) {
        line += SavedCellToken(cells[column][row]);
        line += '|';
    }
    return line;
}

bool ReadSavedToken(const std::string& token, int elementCount, SavedCell& cell, std::string& error)
{
    cell = SavedCell();
    if (token == "E") {
        return true;
    }
    if (token == "B" || token == "V") {
        cell.state = token == "B" ? CellBlock : CellOutside;
        return true;
    }
    const size_t mark = token.find('N');
    int value = 0;
    int serial = 0;
    if (!ReadWholeInt(token.substr(0, mark), value)
        || (mark != std::string::npos && (!ReadWholeInt(token.substr(mark + 1), serial) || serial < 0))) {
        error = "\"" + token + "\" is not a cell";
        return false;
    }
    if (value >= 0) {
        const int kind = value % kCoverSteps;
        const int cover = value / kCoverSteps;
        if (!IsColourKind(kind) || cover > CoverDoubleIce) {
            error = "\"" + token + "\" is no colour chip under a cover";
            return false;
        }
        cell.hasChip = true;
        cell.kind = kind;
        cell.cover = cover;
        return true;
    }
    if (!IsSpecialKind(value, elementCount)) {
        error = "\"" + token + "\" is no chip of this level";
        return false;
    }
    cell.hasChip = true;
    cell.kind = value;
    cell.serial = serial;
    return true;
}

std::vector<std::vector<SavedCell>> ReadSavedLines(
    const std::vector<std::string>& lines, int width, int height, int elementCount, std::vector<std::string>& errors)
{
    width = std::max(0, std::min(width, kFieldSize));
    height = std::max(0, std::min(height, kFieldSize));
    std::vector<std::vector<SavedCell>> grid(
        static_cast<size_t>(width), std::vector<SavedCell>(static_cast<size_t>(height)));
    if (lines.size() < static_cast<size_t>(height)) {
        errors.push_back("the saved field has " + std::to_string(lines.size()) + " lines, the level needs "
            + std::to_string(height) + "; the rows above stay empty");
    }
    for (int row = 0; row < height && row < static_cast<int>(lines.size()); ++row) {
        const std::string& line = lines[static_cast<size_t>(row)];
        size_t position = 0;
        for (int column = 0; column < width; ++column) {
            const std::string where = "row " + std::to_string(row) + ", column " + std::to_string(column);
            if (position >= line.size()) {
                errors.push_back(where + ": no saved token; the cell stays empty");
                continue;
            }
            const size_t end = std::min(line.find('|', position), line.size());
            const std::string token = line.substr(position, end - position);
            position = end + 1;
            std::string error;
            if (!ReadSavedToken(token, elementCount, grid[static_cast<size_t>(column)][static_cast<size_t>(row)],
                    error)) {
                errors.push_back(where + ": " + error + "; the cell stays empty");
            }
        }
    }
    return grid;
}

std::string SavedNumberText(float value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f) {
        return std::to_string(static_cast<long long>(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
