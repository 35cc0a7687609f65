/*
 * Reads one named level entry from an XML file and checks it. It reads the required numbers, then
 * the chip kinds, then the layout lines, and then checks the layout's pieces and whether any move
 * is possible. A fault that keeps the level from being played is logged and kept in level.faults,
 * and every such fault is collected, not only the first. Lesser problems are logged only, and the
 * input is truncated or skipped. valid is true only when no fault was kept. The rest of the file
 * is small helpers the field builds with: layout character meanings, counting pieces, bonus
 * factors, centring, time by difficulty, debris limits, bonus stage looks and collected serials.
 */
#include "match3/level_data.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "match3/match3_board.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

const char* const kLogTitle = "Match-3 level";

// Where a fault lies: the file, the line in it (0 when there is none) and
// the level's name.
struct FaultPlace {
    // Both names are references, so a FaultPlace must not outlive the strings it was built from.
    // Here it is always built from strings still in scope.
    const std::string& fileName;
    const std::string& levelName;
    int line;
};

void Complain(const FaultPlace& at, const std::string& what)
{
    LogError(kLogTitle,
        at.fileName + (at.line > 0 ? ", line " + std::to_string(at.line) : std::string()) + ", entry \""
            + at.levelName + "\": " + what);
}

// A fault that keeps the level from being played: logged and kept.
void Refuse(Match3LevelEntry& level, const FaultPlace& at, const std::string& what)
{
    Complain(at, what);
    level.faults.push_back(what);
}

// A required number; false (and logged) when it is missing or not a number.
bool ReadRequired(const tinyxml2::XMLElement* entry, const char* name, float& target, Match3LevelEntry& level,
    const FaultPlace& at)
{
    // A value read as infinite or NaN is refused like a missing one.
    if (ReadXmlNumber(entry, name, target) && std::isfinite(target)) {
        return true;
    }
    Refuse(level, at, std::string("the attribute \"") + name + "\" is missing or not a number");
    return false;
}

bool ReadChips(const tinyxml2::XMLElement* entry, Match3LevelEntry& level, const FaultPlace& at)
{
    std::string chips;
    if (!ReadXmlString(entry, "chips", chips)) {
        Refuse(level, at, "the attribute \"chips\" is missing");
        return false;
    }
    // Extra characters are only logged and cut off; they are not a fault.
    if (chips.size() > static_cast<size_t>(kMaxLevelKinds)) {
        Complain(at,
            "\"chips\" names " + std::to_string(chips.size()) + " kinds; the first "
                + std::to_string(kMaxLevelKinds) + " are used");
        chips.resize(kMaxLevelKinds);
    }
    // chips keeps the cut string with any characters that name no kind. kinds keeps only the
    // mapped kinds, in order and with duplicates.
    level.chips = chips;
    std::string skipped;
    for (char c : chips) {
        const int kind = LevelChipKind(c);
        if (kind < 0) {
            skipped += c;
        } else {
            level.kinds.push_back(kind);
        }
    }
    if (level.kinds.empty()) {
        Refuse(level, at, "\"chips\" names no kind");
        return false;
    }
    if (!skipped.empty()) {
        Complain(at, "\"chips\" has characters that name no kind, which are skipped: \"" + skipped + "\"");
    }
    // Worked example: "1123" gives kinds 0, 0, 1, 2, which is 3 different kinds.
    std::vector<int> distinct = level.kinds;
    std::sort(distinct.begin(), distinct.end());
    const int different = static_cast<int>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    if (different < kLeastLevelKinds) {
        Refuse(level, at,
            "\"chips\" names " + std::to_string(different) + " kind" + (different == 1 ? "" : "s") + "; a level needs "
                + std::to_string(kLeastLevelKinds) + ", or its field makes runs by itself");
        return false;
    }
    return true;
}

bool ReadLines(const tinyxml2::XMLElement* entry, Match3LevelEntry& level, const FaultPlace& at,
    std::vector<int>& rowLines)
{
    std::vector<std::string> lines;
    std::vector<int> fileLines;
    for (const tinyxml2::XMLElement* line = entry->FirstChildElement("Line"); line != nullptr;
         line = line->NextSiblingElement("Line")) {
        const char* text = line->GetText();
        lines.emplace_back(text != nullptr ? text : "");
        fileLines.push_back(line->GetLineNum());
    }
    // The first line sets the width, so a missing or empty first line is refused.
    if (lines.empty() || lines.front().empty()) {
        Refuse(level, at, "there is no \"Line\" to give the field its width");
        return false;
    }
    if (lines.size() > static_cast<size_t>(kFieldSize)) {
        Complain(at,
            "it has " + std::to_string(lines.size()) + " lines; the first " + std::to_string(kFieldSize)
                + " are used");
        lines.resize(kFieldSize);
    }
    // The width is the first line's full length, used to judge the other lines; level.width is the
    // same length capped at the grid size.
    const size_t width = lines.front().size();
    if (width > static_cast<size_t>(kFieldSize)) {
        Complain(FaultPlace { at.fileName, at.levelName, fileLines.front() },
            "its first line is " + std::to_string(width) + " cells long; " + std::to_string(kFieldSize)
                + " are used");
    }
    level.width = static_cast<int>(std::min(width, static_cast<size_t>(kFieldSize)));
    level.height = static_cast<int>(lines.size());
    rowLines.assign(static_cast<size_t>(level.height), 0);
    for (int index = 0; index < level.height; ++index) {
        const std::string& text = lines[static_cast<size_t>(index)];
        // A line of another length is only logged. A longer line is cut at the field's width, and
        // a shorter one leaves its missing cells untouched.
        if (index > 0 && text.size() != width) {
            Complain(FaultPlace { at.fileName, at.levelName, fileLines[static_cast<size_t>(index)] },
                "line " + std::to_string(index + 1) + " is " + std::to_string(text.size())
                    + " cells long, not " + std::to_string(width) + "; only its cells inside the field are read");
        }
        // The first line is the top row.
        const int row = level.height - 1 - index;
        // rowLines maps each field row back to its file line, for the messages of later checks.
        // For height 5, the first line (index 0) fills row 4.
        rowLines[static_cast<size_t>(row)] = fileLines[static_cast<size_t>(index)];
        const int cells = std::min(static_cast<int>(text.size()), level.width);
        for (int column = 0; column < cells; ++column) {
            level.layout[column][row] = text[static_cast<size_t>(column)];
        }
    }
    return true;
}

// What a layout character puts in its cell, as the field builds it.
bool IsChipCell(char c)
{
    // The '\0' test is needed because strchr also finds a string's terminator, so '\0' would
    // otherwise count as a chip cell.
    return c != '\0' && std::strchr("1V-+ZXMLBRTA", c) != nullptr;
}

// A chip of one of the level's kinds, which the player's runs clear.
bool IsColourCell(char c)
{
    return c != '\0' && std::strchr("1V-+ZX", c) != nullptr;
}

// A chip that the player can take at the start: no lock, no ice.
bool IsUncoveredCell(char c)
{
    return c != '\0' && std::strchr("1VMLBRTA", c) != nullptr;
}

bool IsChipCellAt(const Match3LevelEntry& level, int column, int row)
{
    // The bounds are checked before layout is indexed, so neighbours off the field count as empty.
    return InField(column, row) && column < level.width && row < level.height
        && IsChipCell(level.layout[column][row]);
}

// Whether any two neighbouring cells could ever be swapped into a run of
// three: a line of three cells that hold chips, one of which the player
// can take and swap with a fourth cell beside it that he can take too. A
// field without one would be reshuffled for ever.
bool CanHoldAMove(const Match3LevelEntry& level)
{
    auto uncovered = [&level](const Point& cell) {
        return IsChipCellAt(level, cell.x, cell.y) && IsUncoveredCell(level.layout[cell.x][cell.y]);
    };
    const Point axes[] = { Point(1, 0), Point(0, 1) };
    const Point sides[] = { Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1) };
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row < level.height; ++row) {
            for (const Point& axis : axes) {
                const Point line[3] = { Point(column, row), Point(column + axis.x, row + axis.y),
                    Point(column + 2 * axis.x, row + 2 * axis.y) };
                // The line counts only when all three of its cells hold chips.
                if (!IsChipCellAt(level, line[1].x, line[1].y) || !IsChipCellAt(level, line[2].x, line[2].y)
                    || !IsChipCellAt(level, column, row)) {
                    continue;
                }
                for (const Point& cell : line) {
                    for (const Point& side : sides) {
                        const Point other = cell + side;
                        // A cell of the line and a neighbour outside the line must both be
                        // uncovered chip cells, so that the player can swap them.
                        if (other != line[0] && other != line[1] && other != line[2] && uncovered(cell)
                            && uncovered(other)) {
                            return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}

// A piece leaves the field by the bottom of its column once nothing lies
// under it: a block under it holds it up for ever, and a piece with no
// chip of the level's kinds under it leaves before the player moves.
void CheckPieces(Match3LevelEntry& level, const FaultPlace& at, const std::vector<int>& rowLines)
{
    int pieces = 0;
    int free = 0;
    for (int column = 0; column < level.width; ++column) {
        // Rows run from the top down, so a column's pieces are met from the highest one.
        for (int row = level.height - 1; row >= 0; --row) {
            if (level.layout[column][row] != 'A') {
                continue;
            }
            ++pieces;
            bool held = false;
            bool cleared = false;
            // The scan stops at the first block below the piece. cleared records whether a colour
            // chip lies above that block.
            for (int below = row - 1; below >= 0 && !held; --below) {
                held = level.layout[column][below] == '*';
                cleared = cleared || IsColourCell(level.layout[column][below]);
            }
            if (held) {
                Refuse(level, FaultPlace { at.fileName, at.levelName, rowLines[static_cast<size_t>(row)] },
                    "the piece in column " + std::to_string(column + 1)
                        + " stands above a block, which holds it up for ever");
                break; // one fault a column: the pieces above it are held too
            }
            // A piece with no colour chip under it falls out of the field before the player moves.
            free += cleared ? 0 : 1;
        }
    }
    // A layout without any piece skips this check.
    if (pieces > 0 && free == pieces) {
        Refuse(level, at, "every piece lies at the bottom of its column: the level is won before any move");
    }
}

} // namespace

int LevelChipKind(char c)
{
    // '1'..'9' map to kinds 0..8 and 'A'..'G' to kinds 9..15; any other character gives -1.
    if (c >= '1' && c <= '9') {
        return c - '1';
    }
    if (c >= 'A' && c <= 'G') {
        return 9 + (c - 'A');
    }
    return -1;
}

Match3LevelEntry ReadMatch3LevelEntry(
    const tinyxml2::XMLElement* root, const std::string& levelName, const std::string& fileName)
{
    Match3LevelEntry level;
    const tinyxml2::XMLElement* entry = nullptr;
    // The first child with the matching name is taken; later entries with the same name are never
    // read.
    for (const tinyxml2::XMLElement* child = root != nullptr ? root->FirstChildElement() : nullptr;
         child != nullptr && entry == nullptr; child = child->NextSiblingElement()) {
        const char* name = child->Attribute("name");
        if (name != nullptr && levelName == name) {
            entry = child;
        }
    }
    if (entry == nullptr) {
        Refuse(level, FaultPlace { fileName, levelName, 0 }, "there is no such entry");
        return level;
    }
    const FaultPlace at { fileName, levelName, entry->GetLineNum() };
    // Every fault is said, not only the first.
    if (ReadRequired(entry, "time", level.time, level, at) && !(level.time > 0.0f)) {
        Refuse(level, at, "\"time\" is not a positive number of seconds");
    }
    // These are read even after a fault, so that every fault gets reported.
    ReadRequired(entry, "sun_inc4", level.sunInc4, level, at);
    ReadRequired(entry, "sun_inc5", level.sunInc5, level, at);
    ReadRequired(entry, "sun_inc6", level.sunInc6, level, at);
    ReadChips(entry, level, at);
    // alpha is optional; hasAlpha records whether it was read.
    level.hasAlpha = ReadXmlNumber(entry, "alpha", level.alpha);
    std::vector<int> rowLines;
    // The layout checks run only once the lines were read, since they rely on the width, the
    // height and rowLines.
    if (ReadLines(entry, level, at, rowLines)) {
        CheckPieces(level, at, rowLines);
        if (!CanHoldAMove(level)) {
            Refuse(level, at, "no two cells of its field can ever be swapped into a run of three");
        }
    }
    level.valid = level.faults.empty();
    return level;
}

Match3LevelEntry LoadMatch3LevelEntry(const std::string& fileName, const std::string& levelName)
{
    tinyxml2::XMLDocument document;
    // A file that cannot be read, or that has no root element, gives an invalid entry with one
    // fault.
    if (document.LoadFile(NativePath(fileName).c_str()) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        Match3LevelEntry level;
        Refuse(level, FaultPlace { fileName, levelName, 0 },
            "the file cannot be read: " + std::string(document.ErrorStr()));
        return level;
    }
    return ReadMatch3LevelEntry(document.RootElement(), levelName, fileName);
}

int LevelCellState(char c)
{
    if (c == '*') {
        return CellBlock;
    }
    // '*' is a block, the chip characters are playable, and every other character is outside the
    // field.
    return IsChipCell(c) ? CellPlayable : CellOutside;
}

int CountLevelPieces(const Match3LevelEntry& level)
{
    int pieces = 0;
    for (const auto& column : level.layout) {
        pieces += static_cast<int>(std::count(std::begin(column), std::end(column), 'A'));
    }
    return pieces;
}

std::string LevelPiecesFault(const Match3LevelEntry& level, const std::string& artefactId, int elements)
{
    const int pieces = CountLevelPieces(level);
    // An empty string means the count matches and there is no fault.
    if (pieces == elements) {
        return std::string();
    }
    return std::to_string(pieces) + " pieces for the " + std::to_string(elements) + " elements of " + artefactId;
}

std::vector<float> ReadBonusFactors(const tinyxml2::XMLElement* root, const std::string& fileName)
{
    std::vector<float> factors;
    for (const tinyxml2::XMLElement* child = root != nullptr ? root->FirstChildElement() : nullptr;
         child != nullptr; child = child->NextSiblingElement()) {
        float value = 0.0f;
        ReadXmlFloat(child, "val", value);
        factors.push_back(value);
    }
    // A short list is padded with zeros, while a longer one is kept whole.
    if (factors.size() < kBonusFactorCount) {
        LogError(kLogTitle,
            fileName + ": " + std::to_string(factors.size()) + " bonus factors instead of "
                + std::to_string(kBonusFactorCount) + "; the missing ones are 0");
        factors.resize(kBonusFactorCount, 0.0f);
    }
    return factors;
}

std::vector<float> LoadBonusFactors(const std::string& fileName)
{
    tinyxml2::XMLDocument document;
    // Reading goes on after a failure. With a null root, ReadBonusFactors returns
    // kBonusFactorCount zeros and logs a second time.
    if (document.LoadFile(NativePath(fileName).c_str()) != tinyxml2::XML_SUCCESS) {
        LogError(kLogTitle, fileName + ": the file cannot be read: " + std::string(document.ErrorStr()));
    }
    return ReadBonusFactors(document.RootElement(), fileName);
}

Point CentredFieldOrigin(int width, int height)
{
    // The field's pixel rectangle is centred on (503, 312); the origin lies half its width to the
    // left and half its height below that point.
    return Point(static_cast<int>(503.0f - static_cast<float>(width * kCellSize) * 0.5f),
        static_cast<int>(312.0f - static_cast<float>(height * kCellSize) * 0.5f));
}

float TimeForDifficulty(float time, float difficulty, float scale)
{
    // Past this many steps any scale but 1 leaves no usable time.
    constexpr float kMostSteps = 64.0f;
    if (!(scale > 0.0f) || !std::isfinite(scale) || !std::isfinite(difficulty)) {
        return time;
    }
    // Worked example: difficulty 2.7 with scale 0.9 is 2 steps, giving time * 0.81. Difficulty
    // -1.2 floors to -2 steps, giving time / 0.81.
    const int steps = static_cast<int>(std::max(-kMostSteps, std::min(kMostSteps, std::floor(difficulty))));
    float scaled = time;
    for (int i = 0; i < steps; ++i) {
        scaled *= scale;
    }
    // Negative steps divide instead of multiply. A result that overflows or reaches 0 falls back
    // to the unscaled time on the return below.
    for (int i = 0; i > steps; --i) {
        scaled /= scale;
    }
    // The level must keep a time that can run out.
    return scaled > 0.0f && std::isfinite(scaled) ? scaled : time;
}

int DebrisLimitForCycle(int cycle, int maxTrashOnField, int addMaxTrashOnCycle)
{
    // Worked example: cycles 0 and 1 allow no debris, cycle 2 allows maxTrashOnField, and cycle 4
    // allows maxTrashOnField + 2 * addMaxTrashOnCycle.
    return cycle < 2 ? 0 : maxTrashOnField + (cycle - 2) * addMaxTrashOnCycle;
}

BonusStageLook BonusStageLookOf(int bonusStage)
{
    // Stages 1 to 6 each have their own pair. Any other stage, 0 included, gets the default pair.
    switch (bonusStage) {
    case 1:
        return { 4, 0.17f };
    case 2:
        return { 2, 0.33f };
    case 3:
        return { 5, 0.5f };
    case 4:
        return { 6, 0.66f };
    case 5:
        return { 3, 0.66f };
    case 6:
        return { 7, 0.66f };
    default:
        return { 1, 0.66f };
    }
}

bool BonusSerialCollected(const std::string& collected, int serial)
{
    // This is a plain substring search, so serial 1 counts as collected when "12" appears in the
    // string.
    return collected.find(std::to_string(serial)) != std::string::npos;
}
