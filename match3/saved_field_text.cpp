#include "match3/saved_field_text.h"

#include "engine/core/conversions.h"
#include "engine/system/log.h"
#include "match3/chip.h"
#include "match3/match3_shared.h"
#include "state/state_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCoverSteps = 20;
// Element bits a collected-pieces mask can hold.
constexpr int kMaskElements = 31;

// An int as the game writes it: decimal digits after an optional "-",
// within the int, and nothing else; so not "3x", "+3", " 3" or "".
bool IsWrittenInt(const std::string& text)
{
    const StateWholeNumber number = ParseStateWhole(text);
    return number.found && number.fits && number.text == text && text[0] != '+';
}

// A float text as the game writes it: a number and nothing else.
bool IsWholeFloatText(const std::string& text)
{
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) {
        return false;
    }
    char* end = nullptr;
    std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool IsSpecialKind(int kind)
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
        return kind <= ChipFirstPiece;
    }
}

const char* CellName(int state)
{
    switch (state) {
    case CellPlayable:
        return "a playable cell";
    case CellBlock:
        return "a block";
    default:
        return "no cell of the field";
    }
}

std::string Place(int row, int column)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The texts between the "|"s of a line; a last text without its "|"
// counts too.
std::vector<std::string> SplitTokens(const std::string& line)
{
    std::vector<std::string> tokens;
    size_t position = 0;
    while (position < line.size()) {
        const size_t end = std::min(line.find('|', position), line.size());
        tokens.push_back(line.substr(position, end - position));
        position = end + 1;
    }
    return tokens;
}

// A saved float read by its leading number, as the engine reads it; a text
// with nothing to read or not finite reads as the fallback. What the game
// never writes is noted.
float ReadSavedFloat(const std::string& text, const std::string& what, float fallback, std::vector<std::string>& notes)
{
    float value = 0.0f;
    if (!ReadLeadingNumber(text, value) || !std::isfinite(value)) {
        notes.push_back("the saved " + what + " " + LoggedQuote(text) + " is no number; it reads as "
            + ToString(fallback));
        return fallback;
    }
    if (!IsWholeFloatText(text)) {
        notes.push_back("the saved " + what + " " + LoggedQuote(text) + " is not a number alone; it reads as "
            + ToString(value));
    }
    return value;
}

// A saved value held within lowest..highest, noted when it is not.
float HoldWithin(float value, float lowest, float highest, const std::string& what, const std::string& range,
    std::vector<std::string>& notes)
{
    const float held = std::clamp(value, lowest, highest);
    if (held != value) {
        notes.push_back("the saved " + what + " " + ToString(value) + " is outside " + range + "; it reads as "
            + ToString(held));
    }
    return held;
}

int ElementBits(int elementCount)
{
    const int bits = std::clamp(elementCount, 0, kMaskElements);
    return static_cast<int>((uint32_t { 1 } << bits) - 1);
}

// The mask of collected elements, read by its leading number and held to
// the elements of the level's artefact.
int ReadSavedMask(const std::string& text, int elementCount, std::vector<std::string>& notes)
{
    int mask = 0;
    if (!ReadLeadingNumber(text, mask)) {
        notes.push_back("the saved artefact mask " + LoggedQuote(text) + " is no number; it reads as 0");
        return 0;
    }
    if (!IsWrittenInt(text) || mask < 0) {
        notes.push_back("the saved artefact mask " + LoggedQuote(text)
            + " is not a mask as the game writes it; it reads as " + std::to_string(mask));
    }
    const int held = mask & ElementBits(elementCount);
    if (held != mask) {
        notes.push_back("the saved artefact mask " + std::to_string(mask) + " names elements the level's artefact of "
            + std::to_string(elementCount) + " elements does not have; it reads as " + std::to_string(held));
    }
    return held;
}

// Why the saved lines cannot be the level's, or empty; the level's cells
// go into read.cells.
std::string ReadSavedGrid(const std::vector<std::string>& lines, const SavedFieldLevel& level, SavedFieldRead& read)
{
    const int width = std::clamp(level.width, 0, kFieldSize);
    const int height = std::clamp(level.height, 0, kFieldSize);
    read.cells.assign(static_cast<size_t>(width), std::vector<SavedCell>(static_cast<size_t>(height)));
    if (lines.empty()) {
        return "the player's record holds no saved field";
    }
    if (lines.size() < static_cast<size_t>(height)) {
        return "the saved field has " + std::to_string(lines.size()) + " lines; the level needs "
            + std::to_string(height);
    }
    if (lines.size() != static_cast<size_t>(kFieldSize)) {
        read.notes.push_back("the saved field has " + std::to_string(lines.size()) + " lines, not "
            + std::to_string(kFieldSize) + "; the lines past the field are not read");
    }
    const int rows = std::min(static_cast<int>(lines.size()), kFieldSize);
    for (int row = 0; row < rows; ++row) {
        const std::string& line = lines[static_cast<size_t>(row)];
        const std::vector<std::string> tokens = SplitTokens(line);
        if (row < height && tokens.size() < static_cast<size_t>(width)) {
            return "line " + std::to_string(row) + " of the saved field has " + std::to_string(tokens.size())
                + " cells; the level needs " + std::to_string(width);
        }
        if (tokens.size() != static_cast<size_t>(kFieldSize) || line.empty() || line.back() != '|') {
            read.notes.push_back("line " + std::to_string(row) + " of the saved field " + LoggedQuote(line)
                + " is not " + std::to_string(kFieldSize)
                + " cells each closed by \"|\"; the cells past the field are not read");
        }
        const int columns = std::min(static_cast<int>(tokens.size()), kFieldSize);
        for (int column = 0; column < columns; ++column) {
            const int own = level.cellStates[column][row];
            const std::string& token = tokens[static_cast<size_t>(column)];
            SavedCell cell;
            std::string error;
            std::string note;
            if (!ReadSavedToken(token, cell, error, note)) {
                cell = SavedCell();
                cell.state = own;
                read.notes.push_back(Place(row, column) + ": " + error + "; it reads as " + CellName(own)
                    + (own == CellPlayable ? ", empty" : ""));
            } else if (cell.state != own) {
                return Place(row, column) + " is " + CellName(cell.state) + " in the saved field and "
                    + CellName(own) + " in the level";
            } else if (!note.empty()) {
                read.notes.push_back(Place(row, column) + ": " + note);
            }
            if (column < width && row < height) {
                read.cells[static_cast<size_t>(column)][static_cast<size_t>(row)] = cell;
            }
        }
    }
    return std::string();
}

// Why the pieces on the saved cells and the collected elements cannot be
// the level's artefact, each element once, or empty.
std::string CheckSavedPieces(const SavedFieldRead& read, int elementCount)
{
    const int count = std::max(elementCount, 0);
    std::vector<bool> onField(static_cast<size_t>(count), false);
    const int mask = read.collectedPieces;
    for (size_t column = 0; column < read.cells.size(); ++column) {
        for (size_t row = 0; row < read.cells[column].size(); ++row) {
            const SavedCell& cell = read.cells[column][row];
            if (!cell.hasChip || cell.kind > ChipFirstPiece) {
                continue;
            }
            // The token is a negative int, so this stays within an int.
            const int element = ChipFirstPiece - cell.kind;
            const std::string where = Place(static_cast<int>(row), static_cast<int>(column))
                + " holds the piece of element " + std::to_string(element);
            if (element >= count) {
                return where + ", which the level's artefact of " + std::to_string(count) + " elements does not have";
            }
            if (element < kMaskElements && (mask & (1 << element)) != 0) {
                return where + ", which is collected already";
            }
            if (onField[static_cast<size_t>(element)]) {
                return where + " a second time";
            }
            onField[static_cast<size_t>(element)] = true;
        }
    }
    if (count == 0 || count > kMaskElements) {
        return std::string();
    }
    if (mask == ElementBits(count)) {
        return "every element of the artefact is collected already, so the level is over";
    }
    for (int element = 0; element < count; ++element) {
        if (!onField[static_cast<size_t>(element)] && (mask & (1 << element)) == 0) {
            return "the piece of element " + std::to_string(element)
                + " is neither collected nor on the field, so the level could never be won";
        }
    }
    return std::string();
}

// Why the saved time cannot be the level's, or empty. The game saves a
// level to be continued only while it has time left, so a time of 0 or
// less ("-0" and "-inf" too) is one of a level already lost: continuing it
// would end it at once and count the loss again. A time that is no number
// says nothing of that, and reads as the level's whole time.
std::string CheckSavedTime(const std::string& text)
{
    float time = 0.0f;
    if (ReadLeadingNumber(text, time) && time <= 0.0f) {
        return "the saved time " + LoggedQuote(text)
            + " leaves no time, and the game saves a level to be continued only while it has time left";
    }
    return std::string();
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

bool ReadSavedToken(const std::string& token, SavedCell& cell, std::string& error, std::string& note)
{
    cell = SavedCell();
    note.clear();
    if (token == "E") {
        return true;
    }
    if (token == "B" || token == "V") {
        cell.state = token == "B" ? CellBlock : CellOutside;
        return true;
    }
    // The cell is the token's leading number, read as the game reads its
    // saved ints; what follows the number is passed over.
    const StateWholeNumber number = ParseStateWhole(token);
    if (!number.found || !number.fits) {
        error = LoggedQuote(token) + " is not a cell";
        return false;
    }
    const int value = number.value;
    const size_t mark = token.find('N');
    const std::string serial = mark == std::string::npos ? std::string() : token.substr(mark + 1);
    const bool written = IsWrittenInt(token.substr(0, mark))
        && (mark == std::string::npos || (IsWrittenInt(serial) && serial[0] != '-'));
    if (value >= 0) {
        const int kind = value % kCoverSteps;
        const int cover = value / kCoverSteps;
        if (!IsColourKind(kind) || cover > CoverDoubleIce) {
            error = LoggedQuote(token) + " is no colour chip under a cover";
            return false;
        }
        cell.hasChip = true;
        cell.kind = kind;
        cell.cover = cover;
    } else {
        if (!IsSpecialKind(value)) {
            error = LoggedQuote(token) + " is no chip";
            return false;
        }
        cell.hasChip = true;
        cell.kind = value;
        // A bonus keeps its number only as the game writes it.
        cell.serial = written && mark != std::string::npos ? ParseStateWhole(serial).value : 0;
    }
    if (!written) {
        note = LoggedQuote(token) + " is not a cell as the game writes it; it reads as "
            + std::to_string(value);
    } else if (value >= 0 && mark != std::string::npos) {
        // Only special chips are written with a number; a colour chip's is
        // passed over, as any chip's is.
        note = LoggedQuote(token) + " is a colour chip with a number; it reads as the chip alone";
    }
    return true;
}

SavedFieldRead ReadSavedField(const SavedMatch3State& saved, const SavedFieldLevel& level)
{
    SavedFieldRead read;
    read.refusal = ReadSavedGrid(saved.lines, level, read);
    if (read.refusal.empty()) {
        read.collectedPieces = ReadSavedMask(saved.artefactBegin, level.elementCount, read.notes);
        read.refusal = CheckSavedPieces(read, level.elementCount);
    }
    if (read.refusal.empty()) {
        read.refusal = CheckSavedTime(saved.timeText);
    }
    if (!read.refusal.empty()) {
        read.notes.clear();
        read.cells.clear();
        return read;
    }
    // A level never has more than its time.
    const float most = std::max(level.mostTime, 0.0f);
    read.time = ReadSavedFloat(saved.timeText, "time", most, read.notes);
    read.time = HoldWithin(read.time, 0.0f, most, "time", "the level's " + ToString(most) + " s", read.notes);
    read.score = HoldWithin(ReadSavedFloat(saved.scoreText, "score", 0.0f, read.notes), 0.0f, kMostScore,
        "score", "0.." + ToString(kMostScore), read.notes);
    read.sunEnergy = HoldWithin(ReadSavedFloat(saved.sunEnergyText, "sun energy", 0.0f, read.notes), 0.0f,
        1.0f, "sun energy", "0..1", read.notes);
    return read;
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
