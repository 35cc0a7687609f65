/*
 * Checks the match-3 board's matching and swapping rules. Each test lays out a board text through
 * the shared fixture and then calls FindMatches, Swap, Step or the chip updates directly. It then
 * reads what the recording fakes collected: the running scores, samples, effect requests, queued
 * sun runs, dying chips and tutorial entries. Case tables reuse one fixture, so they clear the
 * board and the recorders before each build. Run advances the board and then the delayed actions,
 * as a frame does; MoveChips only moves chips, so no rules fire during it. The expected points
 * show cell n's centre at 40n + 20 on each axis.
 */
#include "match3/match3_layout.h"
#include "tests/match3/match3_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using match3test::BoardTest;

using Match3MatchingTest = BoardTest;

// Counts exact repeats of a sample name, so a test can require that a sound played once however
// many chips caused it.
size_t CountOf(const std::vector<std::string>& samples, const std::string& name)
{
    return static_cast<size_t>(std::count(samples.begin(), samples.end(), name));
}

// Each row of a case table is the board text, the number of kind-0 chips in the run and the centre
// where its points text should appear.
TEST_F(Match3MatchingTest, RunsScoreByTheirLength)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int chips;
        Point centre;
    };
    const Case cases[] = {
        { "three", { "1 2 1 2", "0 0 0 1" }, 3, Point(60, 20) },
        { "four", { "1 2 1 2 1", "0 0 0 0 1" }, 4, Point(80, 20) },
        { "five in a column", { "0 1", "0 2", "0 1", "0 2", "0 1" }, 5, Point(20, 100) },
        { "six", { "1 2 1 2 1 2", "0 0 0 0 0 0" }, 6, Point(120, 20) },
    };
    // The fixture lives for the whole test, so each case starts from released cells and fresh
    // recorders; otherwise counts and samples would carry over from the case before.
    for (const Case& c : cases) {
        board.ReleaseCells();
        effects = match3test::RecordingEffects();
        gameState = match3test::RecordingGameState();
        // The score display holds the running total that setScore receives, so it must be zeroed,
        // or the second case would report 15 + 40 instead of 40.
        board.scoreDisplay.Reset(0.0f);
        board.scoreDisplay.target = 0.0f;
        board.pendingSunRuns.clear();
        board.chainCount = 0;
        Build(c.rows);

        ASSERT_TRUE(board.FindMatches()) << c.what;
        // Points grow faster than length: three gives 3 x 1 x 5 = 15, four 40, five 75, six 6 x 4
        // x 5 = 120.
        const int points = c.chips * (c.chips - 2) * 5;
        // Runs longer than three fly to the sun (sample ChipToSun, one queued sun run) instead of
        // vanishing in place with one destroy effect per chip.
        const bool big = c.chips > 3;
        EXPECT_EQ(board.chainCount, 1);
        EXPECT_EQ(gameState.scores, std::vector<int>({ points })) << c.what;
        EXPECT_EQ(gameState.numMatches, 1);
        ASSERT_EQ(effects.points.size(), 1u) << c.what;
        EXPECT_EQ(effects.points[0].text, "+" + std::to_string(points));
        EXPECT_EQ(effects.points[0].at, c.centre) << c.what;
        EXPECT_EQ(effects.samples, std::vector<std::string>({ big ? "ChipToSun" : "Match1" })) << c.what;
        EXPECT_EQ(board.pendingSunRuns, big ? std::deque<int>({ c.chips }) : std::deque<int>()) << c.what;
        ASSERT_EQ(board.dyingChips.size(), static_cast<size_t>(c.chips)) << c.what;
        for (size_t i = 0; i < board.dyingChips.size(); ++i) {
            const Chip& chip = *board.dyingChips[i];
            EXPECT_EQ(chip.kind, 0);
            EXPECT_EQ(board.cells[chip.GetCell().x][chip.GetCell().y].chip, nullptr);
            // Every emptied cell waits a tenth of a second before anything refills it.
            EXPECT_FLOAT_EQ(board.cells[chip.GetCell().x][chip.GetCell().y].removalDelay, 0.1f);
            if (big) {
                // One after another toward the sun.
                EXPECT_EQ(chip.state, Chip::FlyingToSun) << c.what;
                // The timers start at 0, -0.1, -0.2 and so on, so the chips leave one tenth apart.
                EXPECT_FLOAT_EQ(chip.timer, -0.1f * static_cast<float>(i)) << c.what;
            } else {
                EXPECT_EQ(chip.state, Chip::Vanishing) << c.what;
            }
        }
        EXPECT_EQ(effects.destroys.size(), big ? 0u : static_cast<size_t>(c.chips));
    }
}

// A row and a column of three that share their corner chip.
TEST_F(Match3MatchingTest, ChipsOfACrossAreTakenOnce)
{
    Build({
        "0 1 2",
        "0 2 1",
        "0 0 0",
    });
    ASSERT_TRUE(board.FindMatches());
    // Five, not six: the shared corner counts once, and the score is 5 x 3 x 5 = 75.
    EXPECT_EQ(board.dyingChips.size(), 5u);
    EXPECT_EQ(gameState.scores, std::vector<int>({ 75 }));
    EXPECT_EQ(effects.samples, std::vector<std::string>({ "ChipToSun" }));
    EXPECT_EQ(board.pendingSunRuns, std::deque<int>({ 5 }));
    ASSERT_EQ(effects.points.size(), 1u);
    // The mean of the five cells: (0 + 0 + 0 + 1 + 2) x 40 / 5 + 20 on both axes.
    EXPECT_EQ(effects.points[0].at, Point(44, 44));
}

// Two separate runs of one kind in one pass score as a single run of six; runs of different kinds
// score each on its own.
TEST_F(Match3MatchingTest, TwoRunsScoreAsOneKindOrAsTwo)
{
    Build({
        "0 0 0 1",
        "1 2 1 2",
        "0 0 0 1",
    });
    ASSERT_TRUE(board.FindMatches());
    // 120 is the six-chip score, 6 x 4 x 5, with one points text and one sample.
    EXPECT_EQ(gameState.scores, std::vector<int>({ 120 }));
    EXPECT_EQ(gameState.numMatches, 1);
    EXPECT_EQ(effects.points.size(), 1u);
    EXPECT_EQ(effects.samples, std::vector<std::string>({ "ChipToSun" }));

    // The game state and the pending sun runs are not reset, so the scores continue from 120 and
    // the six queued by the first board is still there.
    board.ReleaseCells();
    effects = match3test::RecordingEffects();
    board.chainCount = 0;
    Build({
        "1 1 1 0",
        "0 2 0 2",
        "0 0 0 1",
    });
    ASSERT_TRUE(board.FindMatches());
    // Two runs of three at 15 each, added to the running total: 120 + 15 = 135, then 150.
    EXPECT_EQ(gameState.scores, std::vector<int>({ 120, 135, 150 }));
    EXPECT_EQ(gameState.numMatches, 3);
    ASSERT_EQ(effects.points.size(), 2u);
    EXPECT_EQ(effects.points[0].text, "+15");
    EXPECT_EQ(effects.points[0].at, Point(60, 20));
    EXPECT_EQ(effects.points[1].text, "+15");
    EXPECT_EQ(effects.points[1].at, Point(60, 100));
    EXPECT_EQ(effects.samples, std::vector<std::string>({ "Match1" }));
    EXPECT_EQ(board.pendingSunRuns, std::deque<int>({ 6 }));
}

// The double-locked middle chip of the bottom run adds to the score but loses one cover step
// instead of dying; its plain-locked neighbour above is not part of the run.
TEST_F(Match3MatchingTest, LockedChipInARunScoresAndLosesOneStepWhileItsNeighbourKeepsItsLock)
{
    Build({
        "1 2- 1",
        "0 0+ 0",
    });
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(gameState.scores, std::vector<int>({ 15 }));
    EXPECT_EQ(board.dyingChips.size(), 2u);
    EXPECT_EQ(At(1, 0).cover, CoverLock);
    EXPECT_EQ(At(1, 0).state, Chip::Idle);
    // No removal delay, because the cell keeps its chip.
    EXPECT_FLOAT_EQ(board.cells[1][0].removalDelay, 0.0f);
    EXPECT_EQ(At(1, 1).cover, CoverLock);
    ASSERT_EQ(effects.pieces.size(), 1u);
    EXPECT_EQ(effects.pieces[0].sample, "ChipUnlock");
    EXPECT_EQ(effects.pieces[0].at, Point(60, 20));
}

// A chip dropping onto a column run blocks the match until it lands.
TEST_F(Match3MatchingTest, RunWaitsForAChipStillFallingOntoIt)
{
    Build({ "0", "0", "0", "0" });
    Chip& top = At(0, 3);
    top.offset.y = 100.0f;
    top.StartFall(0.0f, 0.0f);
    EXPECT_FALSE(board.CanMatchAt(0, 0));
    EXPECT_FALSE(board.FindMatches());

    // The 1000-frame bound only stops the loop if the chip never lands.
    for (int frame = 0; frame < 1000 && !top.landed; ++frame) {
        board.UpdateChips(1.0f / 256.0f);
    }
    // The landed flag alone releases the match, even while the chip's state still reads Falling.
    EXPECT_EQ(top.state, Chip::Falling);
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.dyingChips.size(), 4u);
}

// The row version: one falling chip in the run holds back the whole run.
TEST_F(Match3MatchingTest, RowRunWaitsForEachOfItsChipsToLand)
{
    Build({ "0 0 0" });
    Chip& last = At(2, 0);
    last.offset.y = 100.0f;
    last.StartFall(0.0f, 0.0f);
    EXPECT_FALSE(board.FindMatches());
    for (int frame = 0; frame < 1000 && !last.landed; ++frame) {
        board.UpdateChips(1.0f / 256.0f);
    }
    EXPECT_TRUE(board.FindMatches());
}

// Column 0 has an unlanded falling 0 at row 1, column 2 has a landed falling 1 at row 1, and cell
// (1, 3) is empty.
TEST_F(Match3MatchingTest, CanMatchAtLooksAtTheChipAndItsKindStackedOnIt)
{
    Build({
        "1 _ 0",
        "0 0 0",
        "0 0 1",
        "0 1 1",
    });
    At(0, 1).StartFall(0.0f, 0.0f);
    At(2, 1).StartFall(0.0f, 0.0f);
    At(2, 1).landed = true;
    struct Case {
        int column;
        int row;
        bool can;
    };
    // (0, 0) is refused because the unlanded chip above it has its kind; (2, 0) is accepted though
    // the chip above it is also falling, since that one has landed. Empty cells and cells off the
    // grid are refused.
    const Case cases[] = {
        { 0, 0, false }, { 0, 1, false }, { 0, 2, true }, { 0, 3, true }, { 1, 0, true }, { 1, 2, true },
        { 1, 3, false }, { 2, 0, true }, { 2, 1, true }, { -1, 0, false }, { 0, 11, false }, { 11, 3, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.CanMatchAt(c.column, c.row), c.can) << c.column << ", " << c.row;
    }
}

// chainCount is set one below the pass number, so this pass's FindMatches makes it equal to pass.
TEST_F(Match3MatchingTest, ChainPicturesAndSamplesFollowThePassCount)
{
    const std::vector<std::string> rows = {
        "2 3 2 3 2 1 1 1",
        "3 2 3 2 3 2 3 2",
        "0 0 0 2 3 2 3 2",
    };
    for (int pass = 1; pass <= 13; ++pass) {
        board.ReleaseCells();
        effects = match3test::RecordingEffects();
        Build(rows);
        board.chainCount = pass - 1;
        ASSERT_TRUE(board.FindMatches());
        std::vector<std::string> samples;
        // Chain pictures appear only on passes 5, 9 and 12, and their sample Chain1 to Chain3
        // plays before the match sample.
        const int picture = pass == 5 ? 0 : pass == 9 ? 1 : pass == 12 ? 2 : -1;
        if (picture >= 0) {
            samples.push_back("Chain" + std::to_string(picture + 1));
            EXPECT_EQ(effects.chainPictures, std::vector<int>({ picture })) << "pass " << pass;
            // ((60 + 260) / 2 + 156) / 2 and ((20 + 100) / 2 + 156) / 2.
            EXPECT_EQ(effects.chainPoints, std::vector<Point>({ Point(158, 108) }));
        } else {
            EXPECT_TRUE(effects.chainPictures.empty()) << "pass " << pass;
        }
        // The match sample number follows the pass but stops at 10, so pass 13 still plays
        // Match10.
        samples.push_back("Match" + std::to_string(std::min(pass, 10)));
        EXPECT_EQ(effects.samples, samples) << "pass " << pass;
        for (const auto& points : effects.points) {
            EXPECT_EQ(points.chainCount, pass);
        }
    }
}

TEST_F(Match3MatchingTest, SevenOfAKindIsASuperMatch)
{
    Build({ "1 2 1 2 1 2 1 2", "0 0 0 0 0 0 1 0", "0 0 0 0 0 0 0 1" });
    ASSERT_TRUE(board.FindMatches());
    // Six in the middle row and seven in the bottom row: one kind, thirteen chips.
    EXPECT_EQ(gameState.superMatches, 1);
    // 13 x 11 x 5 = 715, the six-chip formula applied to thirteen chips.
    EXPECT_EQ(gameState.scores, std::vector<int>({ 13 * 11 * 5 }));

    // The game state is kept, so a count still at one shows that a run of six is no super match.
    board.ReleaseCells();
    Build({ "1 2 1 2 1 2", "0 0 0 0 0 0" });
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(gameState.superMatches, 1);
}

// Outside the second campaign setScore receives the running total (15, then 55). Inside it only
// the display target grows, 55 + 75 = 130, and nothing more is sent.
TEST_F(Match3MatchingTest, ScoreGoesToThePlayerOutsideTheSecondCampaign)
{
    board.AddScore(15);
    board.AddScore(40);
    EXPECT_EQ(gameState.scores, std::vector<int>({ 15, 55 }));
    board.shared.secondCampaign = true;
    board.AddScore(75);
    EXPECT_FLOAT_EQ(board.scoreDisplay.target, 130.0f);
    EXPECT_EQ(gameState.scores.size(), 2u);
}

// Two runs of four of different kinds each queue a sun run, and each is charged through the
// delayed-action queue 0.666 s later.
TEST_F(Match3MatchingTest, EachBigMatchChargesTheSun666MillisecondsLater)
{
    Build({
        "1 1 1 1 0",
        "2 0 2 0 2",
        "0 0 0 0 1",
    });
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.pendingSunRuns, std::deque<int>({ 4, 4 }));
    // 0.665 s has not reached the delay; adding 0.002 s passes it, and both charges pop their
    // queued run in order.
    actions.Update(0.665f);
    EXPECT_TRUE(board.sunCharges.empty());
    actions.Update(0.002f);
    EXPECT_EQ(board.sunCharges, std::vector<int>({ 4, 4 }));
    EXPECT_TRUE(board.pendingSunRuns.empty());
}

// A match that takes the selected chip also clears the selection, and that chip vanishes like the
// others.
TEST_F(Match3MatchingTest, TakenChipThatIsSelectedIsDeselected)
{
    Build({ "1 2 1", "0 0 0" });
    ASSERT_TRUE(At(1, 0).Select(true));
    board.selectedChip = &At(1, 0);
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.selectedChip, nullptr);
    EXPECT_EQ(board.dyingChips[1]->state, Chip::Vanishing);
}

// Swapping the 1 at (1, 0) with the 0 at (1, 1) makes the bottom row 0 0 0 2.
TEST_F(Match3MatchingTest, SwapThatMakesARunGlidesAndIsScoredWhenTheChipsArrive)
{
    Build({
        "2 1 2 1",
        "1 0 2 1",
        "0 1 0 2",
    });
    board.wrongMoves = 2;
    board.chainCount = 3;
    Chip* first = &At(1, 0);
    Chip* second = &At(1, 1);
    ASSERT_TRUE(first->Select(true));
    board.selectedChip = first;

    // A valid swap moves the chips between cells at once, clears the selection, counts the move,
    // zeroes the wrong moves and the chain, and starts the timer.
    ASSERT_TRUE(board.Swap(1, 0, 1, 1));
    EXPECT_EQ(board.ChipAt(1, 1), first);
    EXPECT_EQ(board.ChipAt(1, 0), second);
    EXPECT_EQ(first->state, Chip::Returning);
    // The chip now belongs to (1, 1) but is still drawn at its old spot, 40 units right of the
    // origin, and glides up from there.
    EXPECT_EQ(first->GetPosition(), FPoint(40.0f, 0.0f));
    EXPECT_EQ(board.selectedChip, nullptr);
    EXPECT_EQ(board.moveCount, 1);
    EXPECT_EQ(board.wrongMoves, 0);
    EXPECT_EQ(board.chainCount, 0);
    EXPECT_TRUE(board.timerRunning);
    EXPECT_EQ(effects.samples, std::vector<std::string>({ "ChipMove" }));

    // After 12 frames of 1/64 s the chips are still gliding; two more frames end the glide, and
    // the run is scored as a new chain.
    Run(0.1875f);
    EXPECT_TRUE(gameState.scores.empty());
    Run(0.03125f);
    EXPECT_EQ(gameState.scores, std::vector<int>({ 15 }));
    EXPECT_EQ(board.chainCount, 1);
    EXPECT_EQ(board.tutorialQueue.size(), 1u);
    EXPECT_EQ(board.tutorialQueue.front().name, "TutorialPieces");

    // The emptied cells wait a tenth, the chips above fall and new ones come:
    // kinds 0, 0, 1 leave no run and a move.
    random.ints = { 0, 0, 1 };
    Run(3.0f);
    EXPECT_EQ(Rows(4, 3), std::vector<std::string>({ "0 0 1 1", "2 1 2 1", "1 1 2 2" }));
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_NE(board.ChipAt(column, row), nullptr) << column << ", " << row;
        }
    }
    // The three dead chips are counted as tiles.
    EXPECT_EQ(gameState.tiles, 3);
}

TEST_F(Match3MatchingTest, MoveCheckWaitsForTheEmptiedCells)
{
    // What stays after the run has no move, but the cells below still empty.
    Build({ "1 2 1", "0 0 0" });
    // Setting fieldChanged asks Step to look for runs.
    board.fieldChanged = true;
    board.Step(1.0f / 64.0f);
    EXPECT_EQ(board.dyingChips.size(), 3u);
    // No reshuffle and no no-moves text, though the chips left have no move: the emptied cells
    // still have to refill.
    EXPECT_FALSE(board.reshuffling);
    EXPECT_TRUE(effects.noMovesTexts.empty());
}

// A run whose cells no chip can fill again (the ice above them holds its
// chips) makes nothing fall, so no chip lands to ask for the move check:
// the emptied cells ask for it themselves, and a field left without a move
// is reshuffled rather than waiting for a move that never comes.
TEST_F(Match3MatchingTest, RunThatNothingRefillsStillLooksForMoves)
{
    struct Case {
        const char* what;
        const char* top;
        bool reshuffled;
    };
    const Case cases[] = {
        { "no move left", "2 3 1 2", true },
        { "a move left in the top row", "3 1 3 3", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reshuffle of the case before has its refill still waiting.
        actions.Clear();
        board.ReleaseCells();
        board.reshuffling = false;
        effects.noMovesTexts.clear();
        Build({ c.top, "1x 2x 3x 1", "0 0 0 2" });
        // The ice in the middle row holds its chips, so the emptied bottom cells stay empty.
        board.fieldChanged = true;
        Run(0.5f);
        // Either flag counts as a reshuffle started, so the check holds however far it has got in
        // half a second.
        EXPECT_EQ(board.reshuffling || board.busy, c.reshuffled);
        EXPECT_EQ(effects.noMovesTexts.size(), c.reshuffled ? 1u : 0u);
        if (!c.reshuffled) {
            // With a move left, the field stays as it is with its bottom cells empty, and the
            // change flag is cleared.
            EXPECT_EQ(Rows(4, 3), std::vector<std::string>({ c.top, "1x 2x 3x 1", "_ _ _ 2" }));
            EXPECT_FALSE(board.fieldChanged);
        }
    }
}

// A refused swap still moves both chips toward each other. At 0.2 s each has gone a full cell (+40
// and -40), and by 0.4 s both are back, idle, in cells they never left.
TEST_F(Match3MatchingTest, RefusedSwapBouncesBackInPointFourSeconds)
{
    Build({
        "1 0 2",
        "0 2 1",
    });
    Chip* left = &At(0, 0);
    Chip* right = &At(1, 0);
    EXPECT_FALSE(board.Swap(0, 0, 1, 0));
    EXPECT_EQ(left->state, Chip::SwappingToward);
    EXPECT_EQ(right->state, Chip::SwappingToward);
    EXPECT_EQ(effects.samples, std::vector<std::string>({ "ChipWrongMove" }));
    EXPECT_EQ(board.wrongMoves, 1);

    MoveChips(0.2f);
    EXPECT_FLOAT_EQ(left->offset.x, 40.0f);
    EXPECT_FLOAT_EQ(right->offset.x, -40.0f);
    MoveChips(0.2f);
    EXPECT_EQ(left->state, Chip::Idle);
    EXPECT_EQ(right->state, Chip::Idle);
    EXPECT_EQ(left->GetPosition(), FPoint(0.0f, 0.0f));
    EXPECT_EQ(board.ChipAt(0, 0), left);
    EXPECT_EQ(board.ChipAt(1, 0), right);
}

// Every third wrong move queues the TutorialMatch3 hint in mode 2 and resets the count to zero.
TEST_F(Match3MatchingTest, ThirdWrongMoveQueuesTheMoveHintAndStartsTheCountAgain)
{
    Build({
        "1 0 2 1",
        "0 2 1 0",
    });
    // Each wrong move waits out the 0.4 s bounce; a swap with chips still moving would be refused
    // silently and would not count.
    auto wrongMove = [this]() {
        EXPECT_FALSE(board.Swap(0, 0, 1, 0));
        MoveChips(0.4f);
    };
    wrongMove();
    wrongMove();
    EXPECT_TRUE(board.tutorialQueue.empty());
    wrongMove();
    ASSERT_EQ(board.tutorialQueue.size(), 1u);
    EXPECT_EQ(board.tutorialQueue.front().name, "TutorialMatch3");
    EXPECT_EQ(board.tutorialQueue.front().mode, 2);
    EXPECT_EQ(board.wrongMoves, 0);
    wrongMove();
    wrongMove();
    EXPECT_EQ(board.tutorialQueue.size(), 1u);
    wrongMove();
    EXPECT_EQ(board.tutorialQueue.size(), 2u);

    // While the window holds the text back the count only grows.
    board.suppressed.insert("TutorialMatch3");
    for (int i = 0; i < 4; ++i) {
        wrongMove();
    }
    EXPECT_EQ(board.tutorialQueue.size(), 2u);
    EXPECT_EQ(board.wrongMoves, 4);
}

// Two wrong moves, then a swap that makes the bottom-row run of 0s: the count restarts, so a later
// wrong move makes it 1 and queues no hint.
TEST_F(Match3MatchingTest, CorrectSwapInBetweenStartsTheWrongMovesAgain)
{
    Build({
        "1 0 2 1",
        "0 2 0 2",
    });
    EXPECT_FALSE(board.Swap(2, 1, 3, 1));
    MoveChips(0.4f);
    EXPECT_FALSE(board.Swap(2, 1, 3, 1));
    MoveChips(0.4f);
    EXPECT_TRUE(board.Swap(1, 0, 1, 1));
    EXPECT_EQ(board.wrongMoves, 0);
    MoveChips(0.4f);
    EXPECT_FALSE(board.Swap(2, 0, 2, 1));
    EXPECT_EQ(board.wrongMoves, 1);
    EXPECT_TRUE(board.tutorialQueue.empty());
}

// A silent refusal counts no wrong move and plays no sample, yet it still zeroes the chain and
// starts the timer in every case.
TEST_F(Match3MatchingTest, SwapWithAChipThatCannotMoveIsRefusedSilently)
{
    struct Case {
        const char* what;
        Point a;
        Point b;
    };
    const Case cases[] = {
        { "left of the grid", Point(-1, 0), Point(0, 0) },
        { "right of the grid", Point(10, 0), Point(11, 0) },
        { "above the grid", Point(0, 10), Point(0, 11) },
        { "an empty cell", Point(2, 1), Point(2, 0) },
        { "a locked chip", Point(0, 0), Point(0, 1) },
        { "a falling chip", Point(1, 0), Point(2, 0) },
        { "a returning chip", Point(3, 0), Point(2, 0) },
    };
    Build({
        "0- 1 _ 0",
        "1 0 2 1",
    });
    At(2, 0).StartFall(0.0f, 0.0f);
    At(3, 0).state = Chip::Returning;
    for (const Case& c : cases) {
        // Both flags are set back before each case, so each refusal is shown to set them on its
        // own.
        board.timerRunning = false;
        board.chainCount = 4;
        EXPECT_FALSE(board.Swap(c.a.x, c.a.y, c.b.x, c.b.y)) << c.what;
        EXPECT_EQ(board.wrongMoves, 0) << c.what;
        EXPECT_TRUE(effects.samples.empty()) << c.what;
        EXPECT_EQ(board.chainCount, 0);
        EXPECT_TRUE(board.timerRunning);
    }
    EXPECT_EQ(At(0, 0).state, Chip::Idle);
    EXPECT_EQ(At(0, 1).state, Chip::Idle);
}

// Chips that are not neighbours count as a wrong move but play no sample and do not bounce;
// swapping a chip with itself counts as well.
TEST_F(Match3MatchingTest, SwapOfChipsThatAreNotNeighboursCountsAsAWrongMoveWithoutABounce)
{
    Build({ "0 1 0" });
    EXPECT_FALSE(board.Swap(0, 0, 2, 0));
    EXPECT_EQ(board.wrongMoves, 1);
    EXPECT_TRUE(effects.samples.empty());
    EXPECT_EQ(At(0, 0).state, Chip::Idle);
    EXPECT_FALSE(board.Swap(1, 0, 1, 0));
    EXPECT_EQ(board.wrongMoves, 2);
}

// Three chips dropped into one empty column land together, and calling PlayKnock every frame plays
// only one ChipKnock.
TEST_F(Match3MatchingTest, ChipsLandingTogetherKnockOnce)
{
    Build({ "_", "_", "_" });
    board.FallAndRefill();
    size_t frames = 0;
    while (board.ChipAt(0, 0)->state == Chip::Falling && frames < 1000) {
        board.UpdateChips(1.0f / 64.0f);
        board.PlayKnock();
        ++frames;
    }
    EXPECT_EQ(CountOf(effects.samples, "ChipKnock"), 1u);
}

// In the second campaign dead chips are counted as tiles and local tiles only when they finish
// dying: nothing after 0.4 s, all three after 0.6 s, and then none remain in the dying list.
TEST_F(Match3MatchingTest, DeadChipsCountAsTilesAndLocalTilesInTheSecondCampaign)
{
    Build({ "1 2 1", "0 0 0" });
    board.shared.secondCampaign = true;
    ASSERT_TRUE(board.FindMatches());
    board.DropOutBottom();
    board.UpdateDyingChips(0.4f);
    EXPECT_EQ(gameState.tiles, 0);
    board.UpdateDyingChips(0.2f);
    EXPECT_EQ(gameState.tiles, 3);
    EXPECT_EQ(gameState.localTiles, 3);
    EXPECT_TRUE(board.dyingChips.empty());
}

} // namespace
