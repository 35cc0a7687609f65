#include "match3/saved_field_text.h"

#include "engine/core/conversions.h"
#include "match3/chip.h"
#include "match3/match3_shared.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kCoverSteps = 20;
// Element bits a collected-pieces mask can hold.
constexpr int kMaskElements = 31;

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

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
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
        notes.push_back("the saved " + what + " " + Quoted(text) + " is no number; it reads as " + ToString(fallback));
        return fallback;
    }
    if (!IsWholeFloatText(text)) {
        notes.push_back("the saved " + what + " " + Quoted(text) + " is not a number alone; it reads as "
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
        notes.push_back("the saved artefact mask " + Quoted(text) + " is no number; it reads as 0");
        return 0;
    }
    int whole = 0;
    if (!ReadWholeInt(text, whole) || whole < 0) {
        notes.push_back("the saved artefact mask " + Quoted(text) + " is not a mask as the game writes it; it reads as "
            + std::to_string(mask));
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
            read.notes.push_back("line " + std::to_string(row) + " of the saved field " + Quoted(line) + " is not "
                + std::to_string(kFieldSize) + " cells each closed by \"|\"; the cells past the field are not read");
        }
        const int columns = std::min(static_cast<int>(tokens.size()), kFieldSize);
        for (int column = 0; column < columns; ++column) {
            const int own = level.cellStates[column][row];
            const std::string& token = tokens[static_cast<size_t>(column)];
            SavedCell cell;
            std::string error;
            if (!ReadSavedToken(token, cell, error)) {
                cell = SavedCell();
                cell.state = own;
                read.notes.push_back(Place(row, column) + ": " + error + "; it reads as " + CellName(own)
                    + (own == CellPlayable ? ", empty" : ""));
            } else if (cell.state != own) {
                return Place(row, column) + " is " + CellName(cell.state) + " in the saved field and "
                    + CellName(own) + " in the level";
            } else if (cell.hasChip && cell.kind >= 0 && token.find('N') != std::string::npos) {
                // Only special chips are written with a number; a colour
                // chip's is passed over, as for any chip read back.
                read.notes.push_back(
                    Place(row, column) + ": " + Quoted(token) + " is a colour chip with a number; it reads as the chip alone");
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

bool ReadSavedToken(const std::string& token, SavedCell& cell, std::string& error)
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
        error = Quoted(token) + " is not a cell";
        return false;
    }
    if (value >= 0) {
        const int kind = value % kCoverSteps;
        const int cover = value / kCoverSteps;
        if (!IsColourKind(kind) || cover > CoverDoubleIce) {
            error = Quoted(token) + " is no colour chip under a cover";
            return false;
        }
        cell.hasChip = true;
        cell.kind = kind;
        cell.cover = cover;
        return true;
    }
    if (!IsSpecialKind(value)) {
        error = Quoted(token) + " is no chip";
        return false;
    }
    cell.hasChip = true;
    cell.kind = value;
    cell.serial = serial;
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
    if (!read.refusal.empty()) {
        read.notes.clear();
        read.cells.clear();
        return read;
    }
    // The game saves a running level only while time is left, and a level
    // never has more than its time.
    const float most = std::max(level.mostTime, 0.0f);
    read.time = ReadSavedFloat(saved.timeText, "time", most, read.notes);
    if (read.time <= 0.0f) {
        read.notes.push_back("the saved time " + ToString(read.time) + " leaves no time; it reads as 0");
        read.time = 0.0f;
    }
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
