#pragma once

// The match-3 field widget without a device or resources, as the field's
// test files share it: a test player whose current level is "L" of stage 1,
// level files in a folder of the test's own, recorded samples, and a board
// laid out from a board text (tests/match3/match3_test_support.h).

#include "artefacts/artefact_catalogue.h"
#include "effects/game_effect.h"
#include "gui/controller_manager.h"
#include "gui/controls/control_services.h"
#include "gui/timed_action_queue.h"
#include "match3/match3_field.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"
#include "tests/match3/match3_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace fieldtest {

inline const char kPlayer[] = "FieldTester";

inline std::vector<std::string> g_samples;

inline void RecordSample(const std::string& name)
{
    g_samples.push_back(name);
}

inline int Count(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// A level entry named name of the given lines, time and chips.
inline std::string Entry(const std::string& name, const std::vector<std::string>& lines, const std::string& time = "100",
    const std::string& extra = "")
{
    std::string text = "<Level name=\"" + name + "\" time=\"" + time
        + "\" chips=\"12345\" sun_inc4=\"0.04\" sun_inc5=\"0.08\" sun_inc6=\"0.1\" " + extra + ">";
    for (const std::string& line : lines) {
        text += "<Line>" + line + "</Line>";
    }
    return text + "</Level>";
}

// A field on a player of its own whose current level is "L" of stage 1
// with the artefact "Art" of two elements; the level files live in a
// folder of the test's own; samples are recorded.
class FieldTest : public controlstest::ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_activeBefore = gameInfo.activePlayerName;
        AddPlayer(kPlayer);
        m_stagesBefore = gameInfo.stages;
        m_boxesBefore = gameInfo.bonusBoxes;
        LevelInfo level;
        level.levelIds = { "L" };
        level.artefactIds = { "Art" };
        LevelStage stage;
        stage.levels = { level };
        gameInfo.stages = { stage };
        gameInfo.bonusBoxes = { stage };
        Player().stage = 1;
        Player().level = 1;
        Player().number = 1;
        Player().bonusStage = 1;
        Player().bonusLevel = 1;
        Player().currentGameType = "Match3";
        gameInfo.HintsEnabled() = false;
        m_trashBefore = gameInfo.maxTrashOnField;
        m_addTrashBefore = gameInfo.addMaxTrashOnCycle;
        m_scaleBefore = gameInfo.difficultyConstants.difficultyScale;
        gameInfo.difficultyConstants.difficultyScale = 0.875f;
        WriteWholeFile("Artefact.xml",
            "<Artefacts><Artefact idArtefact=\"Art\" path=\"none\\\"><element/><element/></Artefact></Artefacts>");
        artefactCatalogue.Clear();
        Match3::levelFile = m_folder / "level.xml";
        Match3::bonusFactorsFile = m_folder / "GenerateBonusFactors.xml";
        Match3::constantsFile = m_folder / "GameConstants.xml";
        Match3FieldEffects::samplePlayer = &RecordSample;
        g_samples.clear();
        field = std::make_unique<Match3>("GameField", nullptr);
        match3test::PrepareBoard(*field, random);
    }

    void TearDown() override
    {
        field->ReleaseResources();
        field.reset();
        delayedActions.Clear();
        ClearFieldEffects();
        // A won level hands the music's dip to the kernel: run it out.
        Core::kernel.Flush();
        Core::kernel.Update(10.0f);
        Match3::previewMode = false;
        Match3FieldEffects::samplePlayer = &GUI::PlayControlSample;
        Match3::levelFile = "level.xml";
        Match3::bonusFactorsFile = "GenerateBonusFactors.xml";
        Match3::constantsFile = "GameConstants.xml";
        artefactCatalogue.Clear();
        gameInfo.stages = m_stagesBefore;
        gameInfo.bonusBoxes = m_boxesBefore;
        gameInfo.maxTrashOnField = m_trashBefore;
        gameInfo.addMaxTrashOnCycle = m_addTrashBefore;
        gameInfo.difficultyConstants.difficultyScale = m_scaleBefore;
        for (const std::string& name : m_players) {
            gameInfo.profiles.erase(name);
        }
        gameInfo.activePlayerName = m_activeBefore;
        gameInfo.ResetPlayerLookup();
        ControlsFixture::TearDown();
    }

    void AddPlayer(const std::string& name)
    {
        gameInfo.profiles.erase(name);
        gameInfo.profiles.emplace(name, PlayerInfo(name));
        gameInfo.activePlayerName = name;
        gameInfo.ResetPlayerLookup();
        m_players.push_back(name);
    }

    PlayerInfo& Player() { return gameInfo.profiles.at(gameInfo.activePlayerName); }

    void WriteLevels(const std::string& entries)
    {
        WriteWholeFile(m_folder / "level.xml", "<Levels>" + entries + "</Levels>");
    }

    // The catalogue of the working folder: "Art" with two elements.
    void WithArtefacts() { artefactCatalogue.Load(); }

    // "LoadLevel" of the level "L" with these lines.
    void Load(const std::vector<std::string>& lines, const std::string& time = "100")
    {
        WriteLevels(Entry("L", lines, time));
        field->AcceptMessage(Message("LoadLevel"));
    }

    // Frames of a 30th of a second for the given seconds.
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            field->Update(1.0f / 30.0f);
        }
    }

    // The field's board laid out from a board text, at rest and ready.
    void Board(const std::vector<std::string>& rows)
    {
        field->ReleaseCells();
        match3test::BuildBoard(*field, rows);
        field->fieldOrigin = Point(100, 100);
        field->slideOffset = 0.0f;
        field->slideProgress = 0.0f;
        field->fadeTimer = 0.0f;
        field->fieldChanged = false;
        field->wrongMoves = 0;
    }

    // The screen point of a cell's centre.
    Point At(int column, int row) const
    {
        return field->fieldOrigin + Point(column * kCellSize + 20, row * kCellSize + 20);
    }

    TempFolder m_folder;
    match3test::ScriptedRandom random;
    std::unique_ptr<Match3> field;

private:
    std::string m_activeBefore;
    std::vector<std::string> m_players;
    std::vector<LevelStage> m_stagesBefore;
    std::vector<LevelStage> m_boxesBefore;
    int m_trashBefore = 0;
    int m_addTrashBefore = 0;
    float m_scaleBefore = 0.0f;
};

// A small board at rest that holds no run.
inline const std::vector<std::string> kStillBoard = { "0 1 2 3", "2 3 0 1", "0 1 2 3" };

// The effects of the upper list whose name is given.
inline int CountUpperEffects(const std::string& name)
{
    return static_cast<int>(std::count_if(GameEffectList.begin(), GameEffectList.end(),
        [&name](const std::unique_ptr<GameEffect>& effect) { return effect->name == name; }));
}

} // namespace fieldtest
