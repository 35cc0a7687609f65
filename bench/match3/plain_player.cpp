// The sample campaign's match-3 rounds played by a plain player, to see how
// often a new player wins each round and how much the sun helps.
//
// The player: at a human pace (a move every two seconds of game time, and
// never before the field stands still), any swap that makes a run, picked
// at random with no look-ahead; a full sun clicked at once; a lightning,
// bomb or swap in its slot used at once on the chip under the piece nearest
// its way out; the hourglass once a quarter of the time is left.
//
// The field is the game's own widget on the built data folder (level.xml,
// GameConstants.xml, the level lists and the artefacts), driven through its
// mouse handling and advanced frame by frame with its own clock, faster
// than real time: nothing is drawn.
//
// Each seed is a new player who plays the campaign from its first round on,
// as the game keeps his progress: the bonuses he holds, and the difficulty
// that a quick win raises and a lost round lowers. A lost round is played
// again, up to four tries; the hidden-object level and the quest between
// the rounds count as won. With --fresh each round is played by a new
// player placed there instead (one use of each bonus, difficulty 0); with
// --bonus, the levels of the bonus chests, each by a new player placed
// there, a lost level played again with what the game gives after a loss
// (its retry factor, empty in the sample, and bonus chips on the field).
// --rounds measures the rounds named (the campaign passes over the others
// as won); --levels plays another level file; --verbose prints every try.
//
//   bench_match3_plain_player [--seeds N] [--pace SECONDS] [--fresh | --bonus]
//       [--rounds Level_1_2,Level_2_1] [--levels OTHER/level.xml] [--verbose]
//
// It prints a table per round: the first tries won, the rounds won by the
// second try, the median time a won try used of the round's time (the level
// clock, which stands while the field is busy), the sun's uses and the
// bonuses used per try. It exits 1 when a round of the first country is won
// at the first try in fewer than 8 of 10 seeds, or a later round in fewer
// than 6 of 10 (counted per ten seeds), or when the sun was used less than
// once a try in a round; the bonus chests' levels have no such goal. The
// test suite's short run (AQN_BENCH_SHORT=1) plays the first country, a
// couple of seconds on the sanitizer build, and checks the same goals.
#include "artefacts/artefact_catalogue.h"
#include "bench/bench_short.h"
#include "effects/game_effect.h"
#include "engine/core/math_utils.h"
#include "gui/controller_manager.h"
#include "gui/controls/hint_window.h"
#include "gui/message.h"
#include "gui/message_manager.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_field.h"
#include "match3/match3_layout.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The game's frame, in seconds of game time.
constexpr float kFrame = 1.0f / 60.0f;
// Tries of one round before the campaign places the player past it.
constexpr int kMaxTries = 4;
// The hourglass waits until this share of the round's time is left.
constexpr float kTimeBonusShare = 0.25f;

// One try of a round.
struct Try {
    bool won = false;
    // The level clock's seconds used, and the round's whole time.
    float timeUsed = 0.0f;
    float timeAllowed = 0.0f;
    // Seconds of play, from the first move the field allowed to its end.
    double played = 0.0;
    int moves = 0;
    int suns = 0;
    // The sun's charge over the round, in fills of the sun.
    float charge = 0.0f;
    int bonuses = 0;
    int piecesLeft = 0;
    // The columns of the pieces left on the field.
    std::string piecesAt;
    float difficulty = 0.0f;
};

// Every try of a round, by seed.
struct RoundRecord {
    std::string name;
    // The campaign's stage; 0 for a bonus chest's level.
    int stage = 0;
    std::map<int, std::vector<Try>> tries;
};

struct Options {
    int seeds = 10;
    double pace = 2.0;
    bool fresh = false;
    bool bonus = false;
    bool verbose = false;
    std::vector<std::string> rounds;
    std::string levels;
    // Stages played in the campaign mode (the short run: the first alone).
    int lastStage = 7;
};

bool IsPiece(const Chip* chip)
{
    return chip != nullptr && chip->kind <= ChipFirstPiece;
}

// The player at the field. Each frame he looks at the field once; when it
// stands still and his pace allows, he does one thing.
class PlainPlayer {
public:
    PlainPlayer(Match3& field, uint32_t seed, double pace)
        : m_field(field)
        , m_choices(seed)
        , m_pace(pace)
    {
    }

    Try Play()
    {
        Try result;
        result.timeAllowed = m_field.timeToLevel;
        result.difficulty = gameInfo.getDifficultyLevel();
        double now = 0.0;
        double started = -1.0;
        double next = 0.0;
        // A round that never ends is a fault of the game: the clock of a
        // round stands only while the field is busy, and that ends.
        const double limit = 4.0 * m_field.timeToLevel + 120.0;
        while (!m_field.levelEnding && now < limit) {
            Core::kernel.Update(kFrame);
            m_field.Update(kFrame);
            delayedActions.Update(kFrame);
            Core::MessageManager.Clear();
            now += kFrame;
            if (m_field.levelOver || now < next || !AtRest()) {
                continue;
            }
            if (started < 0.0) {
                started = now;
            }
            if (Act(result)) {
                next = now + m_pace;
            }
        }
        if (!m_field.levelEnding) {
            std::fprintf(stderr, "a round did not end in %.0f s of game time\n", limit);
            std::exit(2);
        }
        result.won = m_field.levelOver;
        // A won round drains the clock into points: its time is the one
        // the game recorded.
        result.timeUsed = result.won ? gameInfo.getLevelTime() : m_field.timeToLevel;
        result.played = started >= 0.0 ? now - started : 0.0;
        result.piecesLeft = CountPieces();
        result.piecesAt = PieceColumns();
        result.charge = std::strtof(gameInfo.GetLevelStatValue("Sun").c_str(), nullptr);
        return result;
    }

private:
    // Nothing on the field moves and no match pass is pending; the chips
    // broken by the last run may still fly apart.
    bool AtRest() const
    {
        if (m_field.busy || m_field.fieldChanged || m_field.frozenForTutorial || m_field.fadeTimer < 0.0f
            || m_field.slideOffset != 0.0f || !m_field.hintWindow->IsHidden()) {
            return false;
        }
        for (const auto& column : m_field.cells) {
            for (const Match3Cell& cell : column) {
                if (cell.removalDelay > 0.0f || (cell.chip != nullptr && cell.chip->state != Chip::Idle)) {
                    return false;
                }
            }
        }
        return true;
    }

    void Click(const Point& p)
    {
        m_field.MouseDown(p);
        m_field.MouseUp(p);
    }

    Point CellCentre(const Point& cell) const
    {
        return m_field.fieldOrigin + Point(cell.x * kCellSize + kCellSize / 2, cell.y * kCellSize + kCellSize / 2);
    }

    static Point SlotCentre(const BonusSlot& slot) { return Point(slot.x + slot.size / 2, slot.y + slot.size / 2); }

    const Chip* ChipOf(const Point& cell) const
    {
        const Match3Cell& c = m_field.cells[cell.x][cell.y];
        return c.state == CellPlayable ? c.chip.get() : nullptr;
    }

    bool IsFreeColour(const Point& cell) const
    {
        const Chip* chip = ChipOf(cell);
        return chip != nullptr && IsColourKind(chip->kind) && chip->cover == CoverNone;
    }

    int CountPieces() const
    {
        int pieces = 0;
        for (const auto& column : m_field.cells) {
            for (const Match3Cell& cell : column) {
                pieces += IsPiece(cell.chip.get()) ? 1 : 0;
            }
        }
        return pieces;
    }

    std::string PieceColumns() const
    {
        std::string columns;
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                if (IsPiece(m_field.cells[column][row].chip.get())) {
                    columns += (columns.empty() ? "" : " ") + std::to_string(column) + "/" + std::to_string(row);
                }
            }
        }
        return columns;
    }

    // The cell right under the piece with the fewest playable cells below
    // it (the one nearest its way out), or (-1, -1) when no piece can fall
    // further; a piece above a block never leaves and is passed over.
    Point UnderNearestPiece() const
    {
        Point best(-1, -1);
        int fewest = kFieldSize + 1;
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 1; row < kFieldSize; ++row) {
                if (!IsPiece(ChipOf(Point(column, row)))) {
                    continue;
                }
                int below = 0;
                bool blocked = false;
                for (int r = row - 1; r >= 0; --r) {
                    blocked = blocked || m_field.cells[column][r].state == CellBlock;
                    below += m_field.cells[column][r].state == CellPlayable ? 1 : 0;
                }
                if (!blocked && below > 0 && below < fewest
                    && m_field.cells[column][row - 1].state == CellPlayable) {
                    fewest = below;
                    best = Point(column, row - 1);
                }
            }
        }
        return best;
    }

    bool SlotHolds(int index) const { return m_field.bonusSlots[index].count > 0; }

    int HeldBonuses() const
    {
        int held = 0;
        for (int i = 0; i < kHeldBonusCount; ++i) {
            held += m_field.bonusSlots[i].count;
        }
        return held;
    }

    // A carried bonus that its target refused goes back to its slot, and
    // the swap's first chip, still picked, is let go.
    void PutBack(int index)
    {
        if (m_field.carryingBonus) {
            Click(SlotCentre(m_field.bonusSlots[index]));
        }
        if (m_field.selectedChip != nullptr) {
            Click(CellCentre(m_field.selectedChip->GetCell()));
        }
    }

    // One thing, the most urgent first; false when nothing was done.
    bool Act(Try& result)
    {
        if (m_field.sunFull) {
            Click(Match3Layout::sunPosition);
            if (m_field.killerSunRunning || m_field.busy) {
                ++result.suns;
                return true;
            }
        }
        if (UseBonus()) {
            ++result.bonuses;
            return true;
        }
        if (Swap()) {
            ++result.moves;
            return true;
        }
        return false;
    }

    bool UseBonus()
    {
        const int before = HeldBonuses();
        const Point under = UnderNearestPiece();
        if (SlotHolds(BonusTime) && !m_field.timeBonusRunning
            && m_field.levelTimer.target < kTimeBonusShare * m_field.timeToLevel) {
            Click(SlotCentre(m_field.bonusSlots[BonusTime]));
        } else if (under.x >= 0 && SlotHolds(BonusFlash) && IsFreeColour(under)) {
            Click(SlotCentre(m_field.bonusSlots[BonusFlash]));
            Click(CellCentre(under));
            PutBack(BonusFlash);
        } else if (under.x >= 0 && SlotHolds(BonusBomb)) {
            Click(SlotCentre(m_field.bonusSlots[BonusBomb]));
            Click(CellCentre(under));
            PutBack(BonusBomb);
        } else if (under.x >= 0 && SlotHolds(BonusSwaper) && IsFreeColour(under)) {
            // The chip under the piece exchanged with one whose colour makes
            // a run there.
            std::vector<Point> partners;
            for (int column = 0; column < kFieldSize; ++column) {
                for (int row = 0; row < kFieldSize; ++row) {
                    const Point other(column, row);
                    if (other != under && IsFreeColour(other) && ChipOf(other)->kind != ChipOf(under)->kind
                        && m_field.WouldMatch(under.x, under.y, column, row)) {
                        partners.push_back(other);
                    }
                }
            }
            if (partners.empty()) {
                return false;
            }
            const Point other = partners[std::uniform_int_distribution<size_t>(0, partners.size() - 1)(m_choices)];
            Click(SlotCentre(m_field.bonusSlots[BonusSwaper]));
            Click(CellCentre(under));
            Click(CellCentre(other));
            PutBack(BonusSwaper);
        } else {
            return false;
        }
        return HeldBonuses() < before;
    }

    bool Swap()
    {
        std::vector<std::pair<Point, Point>> swaps;
        auto movable = [this](const Point& cell) {
            const Chip* chip = InField(cell.x, cell.y) ? ChipOf(cell) : nullptr;
            return chip != nullptr && chip->cover == CoverNone && chip->IsSelectable();
        };
        for (int column = 0; column < kFieldSize; ++column) {
            for (int row = 0; row < kFieldSize; ++row) {
                const Point a(column, row);
                if (!movable(a)) {
                    continue;
                }
                for (const Point& b : { Point(column + 1, row), Point(column, row + 1) }) {
                    if (movable(b) && m_field.WouldMatch(a.x, a.y, b.x, b.y)) {
                        swaps.emplace_back(a, b);
                    }
                }
            }
        }
        if (swaps.empty()) {
            return false;
        }
        const auto& pick = swaps[std::uniform_int_distribution<size_t>(0, swaps.size() - 1)(m_choices)];
        const int movesBefore = m_field.moveCount;
        Click(CellCentre(pick.first));
        Click(CellCentre(pick.second));
        if (m_field.selectedChip != nullptr) {
            Click(CellCentre(m_field.selectedChip->GetCell()));
        }
        return m_field.moveCount != movesBefore || m_field.busy;
    }

    Match3& m_field;
    std::mt19937 m_choices;
    double m_pace;
};

// A new player as the game's first start makes one: a new game, one use of
// each bonus, no tutorials (they stop the clock and change nothing else).
void NewPlayer(const std::string& name)
{
    gameInfo.profiles.erase(name);
    gameInfo.profiles.emplace(name, PlayerInfo(name));
    gameInfo.activePlayerName = name;
    gameInfo.ResetPlayerLookup();
    gameInfo.StartNewGame();
    for (int bonus = 0; bonus < kHeldBonusCount; ++bonus) {
        gameInfo.setBonusCount(bonus, 1);
        gameInfo.setBonusBeforeStageCount(bonus, 1);
    }
    gameInfo.HintsEnabled() = false;
    gameInfo.setStage(1);
    gameInfo.setLevel(1);
    gameInfo.setNumber(1);
    gameInfo.SetCurrentGameType("Map");
}

const LevelInfo* CurrentLevel()
{
    const int stage = gameInfo.getStage();
    if (stage < 1 || static_cast<size_t>(stage) > gameInfo.stages.size()) {
        return nullptr;
    }
    return NthEntry(gameInfo.stages[static_cast<size_t>(stage - 1)].levels, gameInfo.getLevel());
}

// One try of the round the player stands at, on a field of its own.
Try PlayTry(uint32_t seed, double pace)
{
    SeedRandom(seed);
    auto field = std::make_unique<Match3>("GameField", nullptr);
    field->shared.findAnimation = nullptr;
    field->AcceptMessage(Message("LoadLevel"));
    if (!field->levelLoaded) {
        std::fprintf(stderr, "the round %s did not load\n", gameInfo.getLevelFileName().c_str());
        std::exit(2);
    }
    PlainPlayer player(*field, seed, pace);
    const Try result = player.Play();
    field->ReleaseResources();
    field.reset();
    delayedActions.Clear();
    ClearFieldEffects();
    Core::MessageManager.Clear();
    // A won round hands the music's dip to the kernel: run it out.
    Core::kernel.Flush();
    Core::kernel.Update(10.0f);
    return result;
}

uint32_t SeedOf(int seed, size_t round, int attempt)
{
    return static_cast<uint32_t>(seed) * 7919u + static_cast<uint32_t>(round) * 131u + static_cast<uint32_t>(attempt);
}

void Report(const Try& t, const std::string& round, int seed, int attempt, bool verbose)
{
    if (verbose) {
        std::printf("  seed %2d %-10s try %d: %s, %5.1f of %5.1f s on the clock, %5.1f s played, %3d moves, "
                    "%d suns (charge %.1f), %d bonuses, difficulty %.2f, %d pieces left %s\n",
            seed, round.c_str(), attempt, t.won ? "won " : "lost", t.timeUsed, t.timeAllowed, t.played, t.moves,
            t.suns, t.charge, t.bonuses, t.difficulty, t.piecesLeft, t.piecesAt.c_str());
        std::fflush(stdout);
    }
}

// The campaign from its first round, once per seed.
void PlayCampaign(const Options& options, std::vector<RoundRecord>& records)
{
    for (int seed = 1; seed <= options.seeds; ++seed) {
        NewPlayer("Plain" + std::to_string(seed));
        size_t roundIndex = 0;
        while (gameInfo.getCycle() == 1 && gameInfo.getStage() >= 1 && gameInfo.getStage() <= options.lastStage) {
            const LevelInfo* level = CurrentLevel();
            if (level == nullptr || level->type != LevelTypeMatch3) {
                gameInfo.CompleteLevel();
                continue;
            }
            const std::string name = gameInfo.getLevelFileName();
            auto record = std::find_if(
                records.begin(), records.end(), [&name](const RoundRecord& r) { return r.name == name; });
            if (record == records.end()) {
                records.push_back(RoundRecord { name, gameInfo.getStage(), {} });
                record = records.end() - 1;
            }
            const bool measured = options.rounds.empty()
                || std::find(options.rounds.begin(), options.rounds.end(), name) != options.rounds.end();
            bool won = false;
            for (int attempt = 1; measured && attempt <= kMaxTries && !won; ++attempt) {
                const Try t = PlayTry(SeedOf(seed, roundIndex, attempt), options.pace);
                Report(t, name, seed, attempt, options.verbose);
                record->tries[seed].push_back(t);
                won = t.won;
            }
            if (!won) {
                // Placed past the round, as if won.
                gameInfo.CompleteLevel();
            }
            ++roundIndex;
        }
    }
}

// Each round by a new player placed at it, once per seed.
void PlayFresh(const Options& options, std::vector<RoundRecord>& records)
{
    for (size_t s = 0; s < gameInfo.stages.size() && static_cast<int>(s) < options.lastStage; ++s) {
        const auto& levels = gameInfo.stages[s].levels;
        for (size_t l = 0; l < levels.size(); ++l) {
            if (levels[l].type != LevelTypeMatch3) {
                continue;
            }
            for (size_t n = 0; n < levels[l].levelIds.size(); ++n) {
                const std::string& name = levels[l].levelIds[n];
                if (!options.rounds.empty()
                    && std::find(options.rounds.begin(), options.rounds.end(), name) == options.rounds.end()) {
                    continue;
                }
                RoundRecord record { name, static_cast<int>(s) + 1, {} };
                for (int seed = 1; seed <= options.seeds; ++seed) {
                    bool won = false;
                    NewPlayer("Plain" + std::to_string(seed));
                    for (int attempt = 1; attempt <= kMaxTries && !won; ++attempt) {
                        gameInfo.setStage(static_cast<int>(s) + 1);
                        gameInfo.setLevel(static_cast<int>(l) + 1);
                        gameInfo.setNumber(static_cast<int>(n) + 1);
                        const Try t = PlayTry(SeedOf(seed, records.size(), attempt), options.pace);
                        Report(t, name, seed, attempt, options.verbose);
                        record.tries[seed].push_back(t);
                        won = t.won;
                    }
                }
                records.push_back(record);
            }
        }
    }
}

// Each level of the bonus chests (the second campaign) by a new player
// placed at it, once per seed; a lost level is played again as the game
// plays it after a loss.
void PlayBonus(const Options& options, std::vector<RoundRecord>& records)
{
    for (size_t box = 0; box < gameInfo.bonusBoxes.size(); ++box) {
        const auto& levels = gameInfo.bonusBoxes[box].levels;
        if (levels.empty() || levels[0].type != LevelTypeMatch3) {
            continue;
        }
        for (size_t n = 0; n < levels[0].levelIds.size(); ++n) {
            const std::string& name = levels[0].levelIds[n];
            if (!options.rounds.empty()
                && std::find(options.rounds.begin(), options.rounds.end(), name) == options.rounds.end()) {
                continue;
            }
            RoundRecord record { name, 0, {} };
            for (int seed = 1; seed <= options.seeds; ++seed) {
                bool won = false;
                NewPlayer("Plain" + std::to_string(seed));
                for (int attempt = 1; attempt <= kMaxTries && !won; ++attempt) {
                    gameInfo.SetCurrentGameType("BonusMatch3");
                    gameInfo.SetBonusLevel(static_cast<int>(box) + 1, static_cast<int>(n) + 1);
                    const Try t = PlayTry(SeedOf(seed, 100 + records.size(), attempt), options.pace);
                    Report(t, name, seed, attempt, options.verbose);
                    record.tries[seed].push_back(t);
                    won = t.won;
                }
            }
            records.push_back(record);
        }
    }
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The table; false when a round misses its goal.
bool PrintTable(const std::vector<RoundRecord>& records)
{
    std::printf("| round | time | first try won | won by 2nd try | median time of a won try | suns per try "
                "(mean, min-max) | bonuses per try | moves a minute |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    bool met = true;
    std::string missed;
    for (const RoundRecord& record : records) {
        if (record.tries.empty()) {
            continue;
        }
        int first = 0;
        int second = 0;
        int tries = 0;
        int suns = 0;
        int sunsLeast = 1000;
        int sunsMost = 0;
        int bonuses = 0;
        int moves = 0;
        double played = 0.0;
        float time = 0.0f;
        std::vector<double> used;
        std::vector<double> shares;
        for (const auto& entry : record.tries) {
            const std::vector<Try>& list = entry.second;
            first += list[0].won ? 1 : 0;
            second += list[0].won || (list.size() > 1 && list[1].won) ? 1 : 0;
            for (const Try& t : list) {
                ++tries;
                suns += t.suns;
                sunsLeast = std::min(sunsLeast, t.suns);
                sunsMost = std::max(sunsMost, t.suns);
                bonuses += t.bonuses;
                moves += t.moves;
                played += t.played;
                // The difficulty scales the campaign's time once for each
                // whole step; a bonus level's first try has its own.
                time = record.stage == 0 ? list[0].timeAllowed
                                         : t.timeAllowed * std::pow(0.875f, -std::floor(t.difficulty));
                if (t.won) {
                    used.push_back(t.timeUsed);
                    shares.push_back(t.timeAllowed > 0.0f ? 100.0 * t.timeUsed / t.timeAllowed : 0.0);
                }
            }
        }
        const int seeds = static_cast<int>(record.tries.size());
        std::printf("| %s | %.0f s | %d of %d | %d of %d | %.0f s (%.0f %%) | %.1f (%d-%d) | %.1f | %.0f |\n",
            record.name.c_str(), time, first, seeds, second, seeds, Median(used), Median(shares),
            static_cast<double>(suns) / tries, sunsLeast, sunsMost, static_cast<double>(bonuses) / tries,
            played > 0.0 ? moves * 60.0 / played : 0.0);
        // 8 of 10 in the first country, 6 of 10 later, as a share of the
        // seeds played; and the sun used once a try at least, on the whole.
        const int goal = record.stage == 1 ? 8 : 6;
        if (record.stage > 0 && (first * 10 < goal * seeds || suns < tries)) {
            met = false;
            missed += " " + record.name;
        }
    }
    std::printf("\n\"time\": the round's time at difficulty 0; a won try's time is the level clock's, which "
                "stands while the field is busy, and its share of that try's time.\n");
    const char* goal = "the first country's rounds won at the first try by 8 of 10 seeds, later rounds by 6 of 10, "
                       "and the sun used once a try or more";
    const bool campaign = std::any_of(
        records.begin(), records.end(), [](const RoundRecord& record) { return record.stage > 0; });
    if (!campaign) {
        std::printf("The bonus chests' levels have no goal here.\n");
    } else if (met) {
        std::printf("Every round met its goal: %s.\n", goal);
    } else {
        std::printf("Below the goal (%s):%s\n", goal, missed.c_str());
    }
    return met;
}

std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seeds" && hasValue) {
            options.seeds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--pace" && hasValue) {
            options.pace = std::max(0.0, std::atof(argv[++i]));
        } else if (arg == "--rounds" && hasValue) {
            options.rounds = SplitCommas(argv[++i]);
        } else if (arg == "--levels" && hasValue) {
            options.levels = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--fresh") {
            options.fresh = true;
        } else if (arg == "--bonus") {
            options.bonus = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            std::fprintf(stderr,
                "usage: %s [--seeds N] [--pace SECONDS] [--fresh | --bonus] [--rounds A,B] [--levels FILE] "
                "[--verbose]\n",
                argv[0]);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (benchcheck::Short()) {
        options.lastStage = 1;
    }
    if (!ReadOptions(argc, argv, options)) {
        return 2;
    }
    // The game's data as the build lays it out; the player's own files are
    // never written.
    std::filesystem::current_path(AQN_DATA_DIR);
    gameInfo.saveEnabled = false;
    gameInfo.LoadGameplayConst();
    gameInfo.LoadDifficulty();
    gameInfo.LoadLevelLists();
    artefactCatalogue.Load();
    if (!options.levels.empty()) {
        Match3::levelFile = options.levels;
    }
    Match3FieldEffects::samplePlayer = nullptr;

    std::vector<RoundRecord> records;
    if (options.bonus) {
        PlayBonus(options, records);
    } else if (options.fresh) {
        PlayFresh(options, records);
    } else {
        PlayCampaign(options, records);
    }
    const bool met = PrintTable(records);
    artefactCatalogue.Clear();
    return met ? 0 : 1;
}
