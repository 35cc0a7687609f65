/*
 * Runs the campaign map: the constructor looks up the map textures, builds the artefact panel from
 * the widget's "Constants" and "AssembledArtefacts" children, and reads its section of
 * MenuEffect.xml. Messages drive it, and none is handled until that section has been read:
 * "SetFlag" places the flag on the path point of the game state's stage, level and round,
 * "InitLevel" fills the panel and the highlight frame, "MoveFlag" starts the hop and sends the
 * finished artefacts flying, and "ReleaseResources" lands them and empties the panel. Path points
 * are counted from each level's artefacts, so PointIndexFor, NextCellIndex and
 * CheckAgainstLevelList must agree with the level list. "StartMult" and "EndMult" run the opening
 * with crystals, and "NewCycle" covers the countries again.
 */
#include "menu/map/map.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "engine/core/conversions.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/links.h"
#include "gui/text_table.h"
#include "gui/train_window.h"
#include "menu/menu_button.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kMapLog = "Map";
const char* const kMapSceneFile = "MenuEffect.xml";
constexpr int kMapCountries = 7;

// A null element gives null, so a widget built with no XML element passes null on to ISpyConstants
// and ArtefactPanel.
const tinyxml2::XMLElement* MapChildOf(const tinyxml2::XMLElement* element, const char* name)
{
    return element != nullptr ? element->FirstChildElement(name) : nullptr;
}

// Points a level owns on its country's path: one per artefact of a match-3
// level, one for any other.
int MapPointsOwned(const LevelInfo& level)
{
    // E.g. a match-3 level with three artefacts owns 3 points, and a level of any other type owns
    // 1 whatever its artefacts.
    return level.type == LevelTypeMatch3 ? static_cast<int>(level.artefactIds.size()) : 1;
}

const LevelStage* MapCampaignStage(int stageIndex)
{
    // Stage indices here count from 0 while NthEntry counts from 1; callers treat a null result as
    // no stage.
    return NthEntry(gameInfo.stages, stageIndex + 1);
}

Sound::SoundSystemImpl* MapSoundSystem()
{
    return GUI::GetControlSoundSystem();
}

void PlayMapSample(const std::string& name)
{
    // Plays nothing when there is no control sound system.
    if (Sound::SoundSystemImpl* sound = MapSoundSystem()) {
        sound->PlaySample(name);
    }
}

} // namespace

Map::Map(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_constants(std::make_shared<ISpyConstants>(MapChildOf(element, "Constants")))
    , m_panel(std::make_unique<ArtefactPanel>(MapChildOf(element, "AssembledArtefacts"), m_constants, false))
{
    const auto texture = [](const char* id) { return Menu::LinearSceneTexture(id, false); };
    m_background = texture("#MapBackGround");
    m_sea = texture("#MapSea");
    m_border = texture("#MapBorder");
    m_border8 = texture("#MapBorder8");
    m_paperTop = texture("#MapTopPapper");
    m_paperBottom = texture("#MapBottomPapper");
    m_paper = texture("#MapPapper");
    m_paperSmall = texture("#MapPapperSmall");
    m_pyramid = texture("#MapPiramid");
    m_rollShadeTop = texture("#RollShadeTop");
    m_rollShadeBottom = texture("#RollShadeBottom");
    m_textTop = texture("#TexBetweenTextTop");
    m_textBottom = texture("#TexBetweenTextBottom");
    m_arrow = texture("#ARROW");
    m_noActive = texture("#MapNoActive");
    m_noActiveISpy = texture("#MapNoActiveISpy");
    texture("#MapCountryNoActive");

    m_rainPoint = Point(200, 397);
    m_pointFlashClock = 5.0f + RandomFloat(5.0f);
    m_rainClock = 1.0f + RandomFloat(6.0f);
    m_egyptClock = 1.0f + RandomFloat(9.0f);
    ReadSection();
}

Map::~Map()
{
    m_crystals.clear();
    m_group.Destroy();
    m_flyGroup.Destroy();
}

// --- Reading ------------------------------------------------------------------------

void Map::ReadSection()
{
    // On a failure here nothing is read and m_ready stays as it was, so on a first read
    // AcceptMessage and input keep ignoring everything.
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, kMapSceneFile, error) || document.RootElement() == nullptr) {
        LogError(kMapLog, std::string(kMapSceneFile) + " cannot be read, the map shows nothing: " + error);
        return;
    }
    // The section is the root's child named like the widget.
    const tinyxml2::XMLElement* section = document.RootElement()->FirstChildElement(GetName().c_str());
    if (section == nullptr) {
        LogError(kMapLog, std::string(kMapSceneFile) + " has no element \"" + GetName() + "\", the map shows nothing");
        return;
    }
    // Logs a missing child naming the file, the widget and the tag, and returns null so that part
    // is skipped.
    const auto required = [&](const char* path) {
        const tinyxml2::XMLElement* child = section->FirstChildElement(path);
        if (child == nullptr) {
            LogError(kMapLog, std::string(kMapSceneFile) + ": \"" + GetName() + "\" has no \"" + path + "\"");
        }
        return child;
    };

    // The group holds raw pointers released from ReadMenuButton, so the old buttons are taken out
    // and deleted here; this lets the 'u' key read the section again without keeping them.
    std::vector<HandButton*> oldButtons = m_buttons.GetButtons();
    m_buttons.Clear();
    for (HandButton* button : oldButtons) {
        delete button;
    }
    if (const tinyxml2::XMLElement* buttons = required("Button")) {
        for (const tinyxml2::XMLElement* b = buttons->FirstChildElement("Button"); b != nullptr;
             b = b->NextSiblingElement("Button")) {
            m_buttons.Add(Menu::ReadMenuButton(*b, this).release());
        }
    }

    m_hasWater = false;
    if (const tinyxml2::XMLElement* water = required("Water")) {
        // Only the first "Water" inside "Water" is read; without one m_hasWater stays false.
        if (const tinyxml2::XMLElement* first = water->FirstChildElement("Water")) {
            m_water.ReadLayers(*first);
            m_hasWater = true;
        }
    }

    // Reset first so a reread without a flag keeps no start points from before.
    m_flag = Menu::MapFlag();
    if (const tinyxml2::XMLElement* flags = required("Flags")) {
        if (const tinyxml2::XMLElement* flag = flags->FirstChildElement("Flag")) {
            m_flag.Read(*flag);
        }
    }
    // Fewer than seven start points is logged; StartPoint gives the origin for a country without
    // one.
    if (static_cast<int>(m_flag.startPoints.size()) < kMapCountries) {
        LogError(kMapLog, std::string(kMapSceneFile) + ": the \"Flag\" of \"" + GetName() + "\" has "
                + ToString(static_cast<int>(m_flag.startPoints.size())) + " start points for 7 countries");
    }

    m_texts.clear();
    m_markers.clear();
    m_covers.clear();
    if (const tinyxml2::XMLElement* country = required("Country")) {
        // One pass over the Country children fills the three lists by tag, skipping other tags;
        // the position in each list is the country index.
        for (const tinyxml2::XMLElement* c = country->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            const std::string tag = c->Name();
            if (tag == "CountryText") {
                m_texts.emplace_back();
                m_texts.back().Read(*c);
            } else if (tag == "CountryFishka") {
                m_markers.emplace_back();
                m_markers.back().Read(*c);
            } else if (tag == "CountryNoActive") {
                m_covers.emplace_back();
                m_covers.back().Read(*c);
            }
        }
    }
    // Each list shorter than seven is logged with its count; Marker, SetFlag and OpenCountry check
    // bounds, so the map still runs.
    const std::pair<const char*, size_t> counts[] = {
        { "CountryText", m_texts.size() }, { "CountryFishka", m_markers.size() }, { "CountryNoActive", m_covers.size() } };
    for (const auto& [tag, count] : counts) {
        if (static_cast<int>(count) < kMapCountries) {
            LogError(kMapLog, std::string(kMapSceneFile) + ": \"" + GetName() + "\" has " + ToString(static_cast<int>(count))
                    + " \"" + tag + "\" for 7 countries");
        }
    }

    m_boats.clear();
    if (const tinyxml2::XMLElement* boats = required("Boats")) {
        for (const tinyxml2::XMLElement* b = boats->FirstChildElement("Boat"); b != nullptr;
             b = b->NextSiblingElement("Boat")) {
            m_boats.emplace_back();
            m_boats.back().Read(*b);
        }
    }
    m_waves.clear();
    if (const tinyxml2::XMLElement* waves = required("Volna")) {
        for (const tinyxml2::XMLElement* w = waves->FirstChildElement("Volna"); w != nullptr;
             w = w->NextSiblingElement("Volna")) {
            m_waves.emplace_back();
            m_waves.back().Read(*w);
        }
    }
    // Set even when parts were missing, so messages and input act on whatever was read.
    m_ready = true;
    CheckAgainstLevelList();
}

void Map::CheckAgainstLevelList()
{
    // For each country the level list covers, sums the points its levels own; the first round
    // stands on the start point (index -1 in PointIndexFor), so a marker needs owned - 1 points
    // but owned texts. E.g. three match-3 levels of 3 artefacts and one other level own 10,
    // needing 9 points and 10 texts.
    const int stages = std::min(kMapCountries, static_cast<int>(gameInfo.stages.size()));
    for (int k = 0; k < stages; ++k) {
        int owned = 0;
        for (const LevelInfo& level : gameInfo.stages[static_cast<size_t>(k)].levels) {
            owned += MapPointsOwned(level);
        }
        const int points = k < static_cast<int>(m_markers.size())
            ? static_cast<int>(m_markers[static_cast<size_t>(k)].points.size()) : 0;
        const int texts = k < static_cast<int>(m_markers.size())
            ? static_cast<int>(m_markers[static_cast<size_t>(k)].texts.size()) : 0;
        if (points < owned - 1 || texts < owned) {
            LogError(kMapLog, "LevelList.xml: stage " + ToString(k + 1) + " has " + ToString(owned) + " rounds, but the \""
                    + "CountryFishka\" " + ToString(k + 1) + " of " + kMapSceneFile + " has " + ToString(points)
                    + " points and " + ToString(texts) + " \"Texts\"");
        }
    }
}

bool Map::IsAllCollectedRound(int count, int round)
{
    // True only for round 6 of an 8-artefact level or round 10 of a 12-artefact level; InitLevel
    // then flashes the panel in.
    return (count == 8 && round == 6) || (count == 12 && round == 10);
}

// --- Positions ------------------------------------------------------------------------

int Map::PointIndexFor(const LevelStage* stage, int level, int number)
{
    // Adds the points owned by the levels before this one, then for a match-3 level the round less
    // one, and subtracts one, since -1 is the start point. E.g. two earlier levels of 3 artefacts,
    // match-3 level 3, round 2: sum 6, p 7, result 6; level 1 round 1 gives -1. A missing earlier
    // level stops the sum.
    int sum = 0;
    const LevelInfo* current = nullptr;
    if (stage != nullptr) {
        for (int k = 1; k < level; ++k) {
            const LevelInfo* before = NthEntry(stage->levels, k);
            if (before == nullptr) {
                break;
            }
            sum += MapPointsOwned(*before);
        }
        current = NthEntry(stage->levels, level);
    }
    const int p = current != nullptr && current->type == LevelTypeMatch3 ? sum + number - 1 : sum;
    return p - 1;
}

const Menu::MapCountryFishka* Map::Marker(int stage) const
{
    return stage >= 0 && stage < static_cast<int>(m_markers.size()) ? &m_markers[static_cast<size_t>(stage)] : nullptr;
}

Point Map::StartPoint(int stage) const
{
    // A country without a start point gives the origin.
    if (stage < 0 || stage >= static_cast<int>(m_flag.startPoints.size())) {
        return Point();
    }
    return m_flag.startPoints[static_cast<size_t>(stage)];
}

Point Map::PointPosition(int stage, int point) const
{
    const Menu::MapCountryFishka* marker = Marker(stage);
    // Points out of range, -1 included, fall back to the country's start point; real points are
    // shifted 4 on both axes.
    if (point < 0 || marker == nullptr || point >= static_cast<int>(marker->points.size())) {
        return StartPoint(stage);
    }
    return marker->points[static_cast<size_t>(point)] + Point(4, 4);
}

bool Map::IsHiddenObjectRound() const
{
    const int stage = gameInfo.getStage();
    const int round = gameInfo.getRound();
    // True for rounds 3 and 6 of stage 1 and rounds 5 and 10 of any later stage.
    return stage == 1 ? (round == 3 || round == 6) : stage > 1 && (round == 5 || round == 10);
}

int Map::NextCellIndex(int level, int number) const
{
    // Adds to number the artefact counts of the first level levels of the current stage, of any
    // type. InitLevel passes 0-based level and round, so level 1, round 0 after a first level of 3
    // artefacts gives cell 3, the first cell after them.
    int a = number;
    if (const LevelStage* stage = MapCampaignStage(m_stageIndex)) {
        for (int k = 0; k < level && k < static_cast<int>(stage->levels.size()); ++k) {
            a += static_cast<int>(stage->levels[static_cast<size_t>(k)].artefactIds.size());
        }
    }
    return a;
}

// --- Effects ---------------------------------------------------------------------------

ParticleEffectHandle Map::StartMapEffect(const std::string& name, float x, float y)
{
    // Starts the effect in m_group and places it at x, y; the handle is returned even when it
    // holds no effect.
    ParticleEffectHandle handle = m_group.StartEffect(name);
    if (ParticleEffect* effect = handle.Get()) {
        effect->posX = x;
        effect->posY = y;
    }
    return handle;
}

void Map::FinishEffect(ParticleEffectHandle& slot)
{
    // Lets a running effect finish and empties the slot either way, so finishing an empty slot
    // does nothing.
    if (ParticleEffect* effect = slot.Get()) {
        effect->Finish();
    }
    slot = ParticleEffectHandle();
}

// --- Messages --------------------------------------------------------------------------

void Map::AcceptMessage(const Message& message)
{
    // Messages are dropped until the section has been read.
    if (!m_ready) {
        return;
    }
    const std::string name = message.getPublisher();
    if (name == "SetFlag") {
        SetFlag();
    } else if (name == "MoveFlag") {
        MoveFlag();
    } else if (name == "StartMusicController") {
        StartMusicController();
    } else if (name == "InitLevel") {
        InitLevel();
    } else if (name == "ReleaseResources") {
        ReleaseResources();
    } else if (name == "StartMult") {
        StartMult();
    } else if (name == "EndMult") {
        EndMult();
    } else if (name == "SetMoveFlag") {
        m_moving = true;
    } else if (name == "ShowAltarToolTip") {
        ShowAltarTip();
    } else if (name == "HideToolTip") {
        // Clears a flag that nothing sets: nothing to do.
    } else if (name == "NewCycle") {
        StartNewCycle();
    } else if (name == "HideNewCycle") {
        m_noticeShown = false;
    } else if (name == "PressAltar") {
        gameInfo.AddActionStat("AMap");
    } else if (name == "KeyPress") {
        if (gameInfo.IsDebugMode()) {
            // The key's code arrives as text in the message data, parsed with atoi, and reaches
            // DeveloperKey only in debug mode.
            DeveloperKey(std::atoi(message.getData().c_str()));
        }
    }
}

void Map::SetFlag()
{
    FinishEffect(m_flagEffect);
    // The game state's stage counts from 1; it is clamped to countries 0..6.
    m_stageIndex = Clamp(0, kMapCountries - 1, gameInfo.getStage() - 1);
    const int point = PointIndexFor(MapCampaignStage(m_stageIndex), gameInfo.getLevel(), gameInfo.getNumber());
    const Menu::MapCountryFishka* marker = Marker(m_stageIndex);
    const int points = marker != nullptr ? static_cast<int>(marker->points.size()) : 0;
    m_pointIndex = point;
    // Index -1, the start point, is valid; anything else outside the marker's points is clamped
    // into -1..points - 1 and logged, e.g. point 12 of 10 points becomes 9.
    if (point < -1 || point >= points) {
        m_pointIndex = Clamp(-1, points - 1, point);
        LogError(kMapLog, "LevelList.xml: the player's stage " + ToString(m_stageIndex + 1) + ", level "
                + ToString(gameInfo.getLevel()) + ", round " + ToString(gameInfo.getNumber()) + " falls on point "
                + ToString(point) + " of the " + ToString(points) + " points of \"CountryFishka\" "
                + ToString(m_stageIndex + 1) + " in " + kMapSceneFile);
    }
    const Point at = PointPosition(m_stageIndex, m_pointIndex);
    // Reaching a start point while moving starts the NewCountry effect at x + 7, y - 5 from it.
    if (m_pointIndex == -1 && m_moving) {
        m_newCountry = StartMapEffect("NewCountry", static_cast<float>(at.x + 7), static_cast<float>(at.y - 5));
        m_newCountryClock = 0.0f;
    }
    // A still flag jumps to the point; a moving one keeps its place and heads for m_moveTarget.
    if (!m_moving) {
        m_flagPos = FPoint(static_cast<float>(at.x), static_cast<float>(at.y));
    }
    m_moveTarget = at;
    if (m_stageIndex < static_cast<int>(m_markers.size())) {
        m_markers[static_cast<size_t>(m_stageIndex)].flash = 0;
    }
    const bool newCountryRuns = m_newCountry.IsRunning();
    // Earlier countries turn active with hidden covers and later ones inactive with shown covers;
    // the current one turns active only when no NewCountry effect runs, and is otherwise left as
    // it is.
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const int k = static_cast<int>(i);
        Menu::MapCountryNoActive* cover = i < m_covers.size() ? &m_covers[i] : nullptr;
        if (k < m_stageIndex || (k == m_stageIndex && !newCountryRuns)) {
            m_texts[i].SetState(Menu::MapCountryText::Active);
            if (cover != nullptr) {
                cover->state = Menu::MapCountryNoActive::Hidden;
            }
        } else if (k > m_stageIndex) {
            m_texts[i].SetState(Menu::MapCountryText::Inactive);
            if (cover != nullptr) {
                cover->state = Menu::MapCountryNoActive::Shown;
            }
        }
    }
    m_rollOffset = 0.0f;
    // Country names are looked up by the 1-based key, e.g. "Country3" for index 2.
    m_countryName = TextTable::GetText("Country" + ToString(m_stageIndex + 1));
}

void Map::MoveFlag()
{
    m_rollOffset = 0.0f;
    m_rollProgress = 0.0f;
    m_rollActive = true;
    // The hop starts from the flag's drawn position, truncated to whole pixels.
    m_moveStart = Point(SaturatedTruncate(m_flagPos.x), SaturatedTruncate(m_flagPos.y));
    m_moveProgress = 0.0f;
    m_mapSplash = ParticleEffectHandle();
    m_newCountry3 = ParticleEffectHandle();
    m_splashStarted = false;
    m_hopSoundsPlayed = false;
    m_moving = true;
    m_moveDelay = 0.7f;

    const int s = gameInfo.getStage() - 1;
    int l = gameInfo.getLevel() - 1;
    int n = gameInfo.getNumber() - 1;
    // On the first round of the first level nothing was finished before, so no flights start and
    // only the marker flash clock is set.
    if (l == 0 && n == 0) {
        m_markerFlashClock = 2.5f + RandomFloat(1.0f);
        return;
    }
    const LevelStage* stage = MapCampaignStage(m_stageIndex);
    // Steps back to the round just finished: round 0 goes to the last round of the level before,
    // counted by its artefacts. E.g. level index 2, round 0, after a level of 4 artefacts gives
    // level index 1, round index 3.
    if (n == 0) {
        --l;
        const LevelInfo* previous = stage != nullptr ? NthEntry(stage->levels, l + 1) : nullptr;
        n = previous != nullptr ? static_cast<int>(previous->artefactIds.size()) : 0;
    }
    --n;
    // The altar tip shows on the second stage once its first level has a finished round, while the
    // game state still asks for it.
    if (s == 1 && l == 0 && n >= 0 && gameInfo.getNeedShowMapAltarTip()) {
        AcceptMessage(Message("ShowAltarToolTip"));
    }
    const LevelInfo* level = stage != nullptr ? NthEntry(stage->levels, l + 1) : nullptr;
    if (level == nullptr) {
        return;
    }
    // A match-3 round sends the artefact of the finished round; an ISpy level sends its artefacts,
    // at most four.
    if (level->type == LevelTypeMatch3) {
        if (const std::string* id = NthEntry(level->artefactIds, n + 1)) {
            StartFlight(*id);
        }
    } else if (level->type == LevelTypeISpy) {
        // One flight per artefact of the level, at most four.
        const size_t count = std::min<size_t>(4, level->artefactIds.size());
        for (size_t i = 0; i < count; ++i) {
            StartFlight(level->artefactIds[i]);
        }
    }
}

void Map::StartFlight(const std::string& artefactId)
{
    const ArtefactPanel::CellPtr cell = m_panel->FindCell(artefactId);
    // An artefact with no panel cell gets no flight.
    if (!cell) {
        return;
    }
    Menu::MapArtefactFlight flight;
    flight.artefactId = artefactId;
    flight.position = cell->GetDrawPosition();
    if (ArtefactPicture* artefact = cell->GetArtefact()) {
        flight.picture = artefact->GetSmallTexture();
    }
    // The flight effect starts 25 pixels into the cell on both axes and the cell fades out, so the
    // artefact seems to leave it; LandFlights shows it again.
    flight.effect = m_flyGroup.StartEffect("NewArtefact");
    if (ParticleEffect* effect = flight.effect.Get()) {
        effect->posX = static_cast<float>(flight.position.x + 25);
        effect->posY = static_cast<float>(flight.position.y + 25);
    }
    cell->StartFadeOut();
    m_flights.push_back(flight);
}

void Map::InitLevel()
{
    m_pointFlashClock = 7.0f + RandomFloat(3.0f);
    m_flights.clear();
    m_cycleTutorialDelay = 0.0f;
    m_noticeShown = false;

    const int s = gameInfo.getStage() - 1;
    const int l = gameInfo.getLevel() - 1;
    const int n = gameInfo.getNumber() - 1;
    const int count = gameInfo.GetCurrentLevelArtefactCount();
    m_firstCountry = s == 0;
    // The very first round of the first country opens that country at a fixed place, unless the
    // flag is moving.
    if (s == 0 && l == 0 && n == 0 && !m_moving) {
        OpenCountry(m_stageIndex, Point(123, 370));
    }
    m_panel->FillForLevel(m_moving);
    m_frame.reset();
    const int round = gameInfo.getRound();
    // While the flag moves, the flash and the frame wait unless this is round 1.
    if (m_moving && round != 1) {
        return;
    }
    if (IsAllCollectedRound(count, round)) {
        m_panel->StartFlashIn();
    }
    // The frame goes on the cell of the next artefact to collect.
    MakeHighlightFrame(l, n, 2.0f);
}

void Map::OpenCountry(int country, const Point& effectAt)
{
    // Out-of-range countries get only the sound and the effect; a valid one also starts activating
    // its text and fading its cover out from full alpha.
    PlayMapSample("NewCountry");
    m_newCountry3 = StartMapEffect("NewCountry3", static_cast<float>(effectAt.x), static_cast<float>(effectAt.y));
    if (country >= 0 && country < static_cast<int>(m_texts.size())) {
        m_texts[static_cast<size_t>(country)].SetState(Menu::MapCountryText::Activating);
    }
    if (country >= 0 && country < static_cast<int>(m_covers.size())) {
        m_covers[static_cast<size_t>(country)].state = Menu::MapCountryNoActive::FadingOut;
        m_covers[static_cast<size_t>(country)].alpha = 1.0f;
    }
}

void Map::MakeHighlightFrame(int level, int number, float tallSpeed)
{
    // Only levels 0 to 2 whose cell exists get a frame; level 1 gets a tall one reaching 182
    // pixels above the cell, with tallSpeed as its fourth argument, and the others a 66 square
    // with 0.5.
    const int a = NextCellIndex(level, number);
    if (a < 0 || a >= m_panel->GetCellCount() || (level != 0 && level != 1 && level != 2)) {
        m_frame.reset();
        return;
    }
    const Point cell = m_panel->GetCellPosition(a);
    const bool tall = level == 1;
    const Rect rect = tall ? Rect(cell.x - 7, cell.y - 182, 66, 238) : Rect(cell.x - 7, cell.y - 7, 66, 66);
    m_frame = std::make_unique<FramePieceBorder>();
    m_frame->Init(rect, Color(255, 255, 32, 0), 5, tall ? tallSpeed : 0.5f, 0.7f, 100);
}

void Map::LandFlights()
{
    // Shows each flying artefact in its cell at once and drops the flights, so none is left
    // mid-air when the panel is emptied.
    for (const Menu::MapArtefactFlight& flight : m_flights) {
        if (const ArtefactPanel::CellPtr cell = m_panel->FindCell(flight.artefactId)) {
            cell->ShowArtefact();
        }
    }
    m_flights.clear();
}

void Map::ReleaseResources()
{
    LandFlights();
    m_panel->RemoveAllCells();
    for (const std::string& id : gameInfo.GetStageArtefacts()) {
        artefactCatalogue.GetArtefact(id).ReleaseTextures();
    }
    FinishEffect(m_flagEffect);
    FinishEffect(m_newCountry);
    m_frame.reset();
    // The flag snaps to its target, so an unfinished hop ends where it was going.
    m_flagPos = FPoint(static_cast<float>(m_moveTarget.x), static_cast<float>(m_moveTarget.y));
    if (Sound::SoundSystemImpl* sound = MapSoundSystem()) {
        sound->FadeOutTrack("AllPointFlash", 2.0f);
    }
}

void Map::StartMult()
{
    m_pointIndex = -1;
    m_stageIndex = 0;
    m_introMode = true;
    m_pointFlashClock = 1000.0f;
    m_crystals.clear();
    tinyxml2::XMLDocument document;
    std::string error;
    const tinyxml2::XMLElement* mult = nullptr;
    if (LoadXmlFile(document, kMapSceneFile, error) && document.RootElement() != nullptr) {
        mult = document.RootElement()->FirstChildElement("Mult");
    }
    if (mult == nullptr) {
        LogError(kMapLog, std::string(kMapSceneFile) + " has no \"Mult\": the opening has no crystals");
    } else {
        // Crystal i starts from country i's start point, with the pause read from "Mult" shared by
        // all.
        const float pause = Menu::SceneFloat(*mult, "mapCrystalPause");
        const tinyxml2::XMLElement* crystals = mult->FirstChildElement("Crystals");
        int i = 0;
        for (const tinyxml2::XMLElement* c = crystals != nullptr ? crystals->FirstChildElement("Crystal") : nullptr;
             c != nullptr; c = c->NextSiblingElement("Crystal"), ++i) {
            m_crystals.push_back(std::make_unique<Menu::MapCrystal>(*c, i, pause, StartPoint(i)));
        }
    }
    // All countries start inactive and covered for the opening.
    for (Menu::MapCountryText& text : m_texts) {
        text.SetState(Menu::MapCountryText::Inactive);
    }
    for (Menu::MapCountryNoActive& cover : m_covers) {
        cover.state = Menu::MapCountryNoActive::Shown;
    }
    m_pointIndex = 0;
    m_stageIndex = 0;
    if (Sound::SoundSystemImpl* sound = MapSoundSystem()) {
        sound->PlayTrack("StartMap", false);
    }
}

void Map::EndMult()
{
    m_crystals.clear();
    m_introMode = false;
}

void Map::StartNewCycle()
{
    // Locks input and puts the flag on country index 6, point 8, while each cover fades in from
    // alpha 0.
    m_noticePhase = 0.0f;
    m_cycleStep = 0.0f;
    m_cycleTutorialDelay = 2.0f;
    m_cycleRun = true;
    m_inputLock = true;
    m_noticeShown = true;
    m_stageIndex = 6;
    m_pointIndex = 8;
    m_lockTimer = 2.0f;
    for (Menu::MapCountryNoActive& cover : m_covers) {
        cover.alpha = 0.0f;
        cover.state = Menu::MapCountryNoActive::FadingIn;
    }
}

void Map::ShowAltarTip()
{
    m_tipShown = true;
    m_tip = std::make_unique<TooltipHelper>("", Point(200, 90), Point(0, 0), Point(0, 0), 240, "#HintWindow", true);
    if (const RichText* text = TextTable::GetFormattedText("MapAltarButtonToolTip")) {
        m_tip->SetRichText(*text);
    }
    m_tip->SetFont("Tutorial");
    m_tip->SetShowDelay(0.0f);
    m_arrowAngle = kAltarTipAngle;
    m_arrowAnchor = kAltarTipAnchor;
    m_tipDelay = 4.0f;
    m_tipClock = 0.0f;
}

void Map::StartMusicController()
{
    Sound::SoundSystemImpl* sound = MapSoundSystem();
    // The "Map" track's volume becomes the music volume times the track's own scale, truncated; a
    // missing track is logged once per map.
    Sound::SoundTrack* track = sound != nullptr ? sound->FindTrack("Map") : nullptr;
    if (track == nullptr) {
        if (!m_musicTrackMissingLogged) {
            m_musicTrackMissingLogged = true;
            LogError(kMapLog, "no music track \"Map\": its volume stays as it is");
        }
        return;
    }
    m_musicScale = track->scale;
    sound->SetMusicTrackVolume("Map", SaturatedTruncate(static_cast<float>(gameInfo.getMusicVolume()) * m_musicScale));
}

void Map::DeveloperKey(int code)
{
    // Replays the normal move: place the flag, fill the level, then start the hop.
    const auto hop = [this] {
        AcceptMessage(Message("SetFlag"));
        AcceptMessage(Message("InitLevel"));
        AcceptMessage(Message("MoveFlag"));
    };
    switch (code) {
    case 'e':
        gameInfo.setLevel(4);
        gameInfo.setNumber(1);
        m_moving = true;
        FinishEffect(m_newCountry);
        hop();
        break;
    case '+':
        if (m_inputLock) {
            break;
        }
        // '+' completes the level and moves on; landing on round 1 of stage 1 after that starts a
        // new cycle.
        gameInfo.CompleteLevel();
        m_moving = true;
        hop();
        if (gameInfo.getRound() == 1 && gameInfo.getStage() == 1) {
            AcceptMessage(Message("NewCycle"));
        }
        break;
    case '-':
        if (m_inputLock) {
            break;
        }
        // '-' steps one round back, else to round 1 of the level before, else to level 4 of the
        // previous stage, wrapping from stage 1 to 7.
        if (gameInfo.getNumber() > 1) {
            gameInfo.setNumber(gameInfo.getNumber() - 1);
        } else if (gameInfo.getLevel() > 1) {
            gameInfo.setLevel(gameInfo.getLevel() - 1);
            gameInfo.setNumber(1);
        } else {
            gameInfo.setStage(gameInfo.getStage() <= 1 ? kMapCountries : gameInfo.getStage() - 1);
            gameInfo.setLevel(4);
            gameInfo.setNumber(1);
        }
        m_moving = true;
        hop();
        break;
    case '*':
        if (m_inputLock) {
            break;
        }
        // '*' moves to the next stage, wrapping from 7 to stage 1, level 1, round 1.
        if (gameInfo.getStage() >= kMapCountries) {
            gameInfo.setStage(1);
            gameInfo.setLevel(1);
            gameInfo.setNumber(1);
        } else {
            gameInfo.setStage(gameInfo.getStage() + 1);
        }
        m_moving = true;
        FinishEffect(m_newCountry);
        hop();
        break;
    case 'm':
        m_pointFlashClock = 0.0f;
        break;
    case 'f':
        if (Script::GetFreeFunctionLinks().setWindowed != nullptr) {
            // 'f' toggles fullscreen through the script link only when it is set; setWindowed gets
            // the old fullscreen value.
            const bool windowed = gameInfo.getFullscreen();
            gameInfo.setFullscreen(!windowed);
            Script::GetFreeFunctionLinks().setWindowed(windowed);
        }
        break;
    case 'u':
        ReadSection();
        break;
    default:
        break;
    }
}

// --- Input ------------------------------------------------------------------------------

bool Map::MouseDown(const Point& p)
{
    if (!m_ready || m_inputLock) {
        return false;
    }
    bool hit = false;
    // A press on the shown tip or on a button hides the tip and tells the game state not to show
    // it again.
    if (m_tipShown && m_tip && m_tip->Contains(p)) {
        hit = true;
    } else {
        hit = m_buttons.MouseDown(p);
    }
    if (hit && m_tip) {
        m_tip->Hide();
        m_tipShown = false;
        gameInfo.SetNeedShowMapAltarTip(false);
    }
    return false;
}

void Map::MouseMove(const Point& p)
{
    if (!m_ready) {
        return;
    }
    if (!m_inputLock) {
        m_buttons.MouseMove(p);
    }
    // The panel gets hover only while no tip is showing.
    if (!m_tip || !m_tip->IsShowing()) {
        m_panel->OnMouseMove(p, true);
    }
}

void Map::MouseUp(const Point& p)
{
    if (m_ready && !m_inputLock) {
        m_buttons.MouseUp(p);
    }
}
