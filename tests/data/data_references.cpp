/*
 * Builds, for the tests, an inventory of the game data: the names each data file declares, and the
 * files and names that the program and the data refer to. It then reports the references that lead
 * nowhere. A Collector seeds its lists with the files and names the program uses by itself and
 * reads the fixed files directly. It then reads resource, layer, text and script files in rounds
 * until no read queues a new file, and finishes with the particle, effect and movie files. Every
 * reader appends to one DataReferences, which FindBrokenReferences checks reference list by
 * reference list against the matching declaration sets and the disk.
 */
#include "tests/data/data_references.h"

#include "engine/render/font.h"
#include "engine/resources/frame_sequence_files.h"
#include "engine/system/paths.h"
#include "match3/level_data.h"
#include "screens/movie/movie_resources.h"
#include "tests/support/temp_folder.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <regex>
#include <utility>

namespace sampledata {

namespace {

// The "from" label of every reference that program code makes by itself rather than a data file,
// so a broken one reads "the program: name" in the report.
const char kProgram[] = "the program";

// Resource files the program reads by itself: "Common.xml" at start-up, the
// three sound lists whenever the sound system reloads.
const char* const kProgramResourceFiles[] = { "Common.xml", "Sound.xml", "Music.xml", "SoundBonusEffects.xml" };
// Queued at the start of Collect; their calls pull in the resource, layer and text files that the
// rest of the collection reads.
const char* const kProgramScripts[] = { "start.lua", "start_ss.lua" };
// Read by ReadFonSound, which declares each of its entries both as a sample and as a track.
const char kFonSoundFile[] = "FonSound.xml";
const char kKeyMapFile[] = "KeyMap.xml";
// Read by ReadLevelList, which tells "BonusLevelList.xml" apart by its exact name, since its boxes
// list their rounds in a stage's first entry.
const char* const kLevelListFiles[] = { "LevelList.xml", "BonusLevelList.xml" };
// ReadLevelMap declares the level names from this file; the round ids of the level lists are
// checked against them.
const char kLevelMapFile[] = "level.xml";
// The hidden-object levels that no level list names yet.
const char* const kSampleLevelFiles[] = { "Levels\\ISpy_1.xml", "Levels\\Bonus_1.xml", "Levels\\PrepareAltar.xml" };
// The bonus quests' actions files that no level list names yet, with their
// level files.
const std::pair<const char*, const char*> kSampleActionsFiles[] = {
    { "Levels\\Bonus_1.xml", "Levels\\Bonus_1Actions.xml" },
    { "Levels\\PrepareAltar.xml", "Levels\\PrepareAltarActions.xml" } };
// What the altar level looks up by name: its panel's menu button and script,
// its flashes' pictures, effects, samples and tracks, and its windows.
const char* const kAltarLevelPictures[] = { "AltarMenuNormal", "AltarMenuActive", "AltarMenuPressed",
    "prepare_level_script", "flash_ball", "Energy2", "Energy3" };
// Added in Collect as program references and checked against the effects that the effect files
// declare.
const char* const kAltarLevelEffects[] = { "LoadScreenGlow", "Pechat" };
const char* const kAltarLevelSamples[] = { "PanelSlide", "false_using_click", "Boom", "CrystallFlash", "SunComplete" };
const char* const kAltarLevelTracks[] = { "Altar", "StartPress" };
// Layer names, checked against the "Layer" names that the layer files declare.
const char* const kAltarLevelWindows[] = { "Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots",
    "Train-Prepare-Drag", "Train-Prepare-Use", "Train-Prepare-Finish", "Train-you-win" };
// The only source of artefact declarations; the artefact ids of the level lists, the constants,
// the old menu scene and the help screen are checked against it.
const char kArtefactFile[] = "Artefact.xml";
// The burning captions of the end-of-level statistics.
const char kTextWithEffectsFile[] = "TextWithEffects.xml";
// The glow of the artefacts' pieces, looked up by the program.
const char kArtefactGlowTexture[] = "Light";
// The artefact panel and the assembling: the ticks they look up, the texts
// of their tooltips, the caption's font, the constants sections of the
// levels that own them with the constants naming pictures, a font and an
// artefact, and the altar's wanted artefacts, which the altar level's layer
// names.
const char* const kArtefactTickTextures[] = { "TickPlaced", "TickAssembled" };
// Plain text ids, checked against the "string" ids and the formatted text ids of the text files.
const char* const kPanelTexts[] = { "Artefact-NotAssembled", "Artefact-Placed", "NoCollecting" };
const char kSignatureFont[] = "UnderArtefactISpy";
// Read by both ReadLevelControls and ReadArtefactPanel with the root "GameplayConst"; it is also
// among kOtherProgramFiles, so its absence shows as a missing file.
const char kConstantsFile[] = "GameplayConst.xml";
// ReadArtefactPanel notes any of these sections that the constants file lacks as missing.
const char* const kPanelSections[] = { "HiddenObject", "Quest", "Altar" };
// Each constant's "value" is a "#id" picture; its first character is dropped before the id is
// checked.
const char* const kPanelPictureConstants[] = { "CellTextureId", "CellOffTextureId", "BackArtefactCompleteTexture",
    "BackArtefactIncompleteTexture" };
// Its "element" entries name the wanted artefacts by "artefactId".
const char kAltarWantedFile[] = "Levels\\AltarElementsWanted.xml";
// The match-3 field's own constants, read before the section "Common".
const char kFieldConstantsFile[] = "GameConstants.xml";
// AddProgramFile puts each of these into otherFiles and into the file references, so they are
// checked on disk; nothing here parses them.
const char* const kOtherProgramFiles[] = {
    "settings.ini",
    "GenerateBonusFactors.xml",
    "GameInfoDefault.xml",
    "GameplayConst.xml",
    "Textures\\cur_normal.png",
    "Textures\\cur_active.png",
    "Textures\\cur_press.png",
    // The rain's splash points and its picture.
    "CountryRain.xml",
    "textures\\rain2.png",
    // The country backgrounds and their ambient schedules, which
    // country_data_test.cpp reads through the backgrounds' own readers.
    "backgrounds.xml",
    "Rome.txt",
    "Greece.txt",
    "Troy.txt",
    "Phoenicia.txt",
    "Babylon.txt",
    "EgyptNew.txt",
    "Karfagen.txt",
};
// The pictures every country background looks up by itself.
const char* const kCountryPictures[] = { "Lightings", "NewSunRay", "NewSunGlow" };
// Joined in front of every sample and track path, so the data's sound paths are relative to this
// folder.
const char kSoundFolder[] = "sound\\";
// Samples the transitions and the match-3 level's texts play by their own
// names.
const char* const kProgramSamples[] = { "WindowFade", "PushCrossSlide", "PopCrossSlide", "FlyWindow", "Ready",
    "Go", "LevelComplete", "TimeUp", "ChipUnlock", "IceBreak", "Boom", "FallenVisBonus", "FallenArtefact",
    "SunStart", "PanelSlide", "LevelLost", "ArtefactCollected" };
// What the match-3 level's texts and round caption look up by themselves:
// pictures, fonts, texts and the caption's spark; the bonus panel's icons,
// the time bar's pictures and effects, and the fonts of the score, the bonus
// slots and the side panel's title.
const char* const kTextEffectPictures[] = { "Match3Coin", "ReadyText", "GoText", "Chain1Tex", "Chain2Tex",
    "Chain3Tex", "LightningSmallIcon", "BombSmallIcon", "HourglassSmallIcon", "SwapSmallIcon", "Time", "Bubble",
    "TimeSrez", "TimeSrezBlick", "TimeFix", "squarePieces", "squarePieces2", "flash", "flash_ball", "DotJpg" };
// Fonts the program looks up by itself, checked against the "font" names of the resource files.
const char* const kTextEffectFonts[] = { "ActiveFont", "TextInPanel17", "TimeIsOut", "LevelComplete",
    "UnderArtefact", "scores", "Round", "ScoreBig", "bonus", "CountryName", "TextInPanel20" };
// Checked as plain texts, against the "string" ids and the formatted text ids of the text files.
const char* const kTextEffectTexts[] = { "Round", "NoMovesReshuffle", "YouLoseLife", "HarryUpTimeIsOut",
    "PiecesOfArtefact", "TimeIsOut", "LevelComplete" };
// The match-3 field's tutorials.
const char* const kFieldTutorialTexts[] = { "TutorialTakeSun", "TutorialFullSun" };
// Effects the program starts by name, checked against the "Effect" names of the effect files.
const char* const kProgramEffects[] = { "OneWildDot", "TimeSplash", "ArtefactFlame4", "RainBlow", "Rain",
    "RainNoise", "ChipDestroy", "BonusFlame",
    "StatBoom1", "ArtefactFlame1", "ArtDustMy" };
// The match-3 screen: what the field looks up when it is built (the atlas,
// the side panels, the sun, the slots' plates, the hint's dots and its
// buttons) and what its sun's effects draw; the frame and floor of each
// stage's background number come in kFieldBackgrounds.
const char* const kFieldPictures[] = { "squares_texture", "LeftPanel", "LeftPanel8", "TopPanel", "RightPanel",
    "BottomPanel", "ShadePanel", "SunSimvolBack", "SunSimvol", "SunSimvol1", "SunSimvol2", "SunSimvol3",
    "SunSimvol4", "SunSimvol5", "SunSimvol6", "SunSimvol7", "BonusSubstr1", "BonusSubstr2", "BonusSubstr3",
    "BonusSubstr4", "FramePiece", "GameMenuNormal1", "GameMenuActive1", "GameMenuPressed1", "AddBonusNormal",
    "AddBonusActive", "AddBonusPress", "Energy", "Energy2", "Energy3", "Sun_1", "Sun_2", "Sun_3", "Sun_4",
    "Sun_5", "Sun_6", "Sun_7", "Sun_8" };
// ReadMatch3Screen builds "FieldBG_1" to "FieldBG_7" and "scope_tex1" to "scope_tex7" from this
// count.
const int kFieldBackgrounds = 7;
// Its texts (those it reads when it is built, the title's round and the
// tutorials it queues, each a formatted text), samples and effects.
const char* const kFieldTexts[] = { "NoMovesReshuffle", "NoMovesReshuffle2", "HarryUpTimeIsOut", "LevelComplete",
    "YouLoseLife", "ReadyToUse", "NotReady", "SunNotExist", "Procent", "BombBonus", "TimeBonus", "SwapBonus",
    "FlashBonus", "Round" };
// Formatted text ids, checked against the "text" entries of the text files rather than their plain
// strings.
const char* const kFieldTutorials[] = { "TutorialMatch3", "TutorialTimer", "TutorialPieces", "TutorialIce",
    "TutorialDoubleIce", "TutorialLock", "TutorialDoubleLock", "TutorialDerbis", "TutorialTimeBonus",
    "TutorialLight", "TutorialBomb", "TutorialReshaffle", "TutorialBlock" };
// "Match1" to "Match10" are listed one by one here, not built from a count.
const char* const kFieldSamples[] = { "ChipMove", "ChipWrongMove", "ChipSelect", "ChipKnock", "Hint", "SunAdd",
    "SunRay", "SunChipDestroy", "SunComplete", "ChipToSun", "Chain1", "Chain2", "Chain3", "Match1", "Match2",
    "Match3", "Match4", "Match5", "Match6", "Match7", "Match8", "Match9", "Match10" };
// Added as program effect references in ReadMatch3Screen.
const char* const kFieldEffects[] = { "SunExplode", "SunActive" };
// The sun's burner reads its glow by path.
const char kSunGlowFile[] = "textures\\Particles\\loadglow.png";
// The track of the time left counted into points at a level's end.
const char* const kProgramTracks[] = { "ScoreTick" };
// The bolt of the rain's lightning, and its thunder.
const char kBoltPicture[] = "FlashLighting";
// Added in Collect as sample references of the program.
const char* const kThunderSamples[] = { "Thunder1", "Thunder2", "Thunder3", "Thunder4", "Thunder5" };
// The match-3 field's bonuses: the samples and the blast they start by
// name, and the tutorial of each bonus that arrives.
const char* const kBonusSamples[] = { "TakeBonus", "DropBonus", "TimeBonus", "Bomb", "Boom", "FlashStart", "Flash" };
// Checked against the effect files like the rest of the program's effects.
const char* const kBonusEffects[] = { "BombExplode" };
// Formatted text ids, checked against the "text" entries of the text files.
const char* const kBonusTutorials[] = { "TutorialTakeLight", "TutorialTakeBomb", "TutorialTakeSwaper",
    "TutorialTakeTimeBonus" };
// The controls round a hidden-object scene: the hint button's, the menu
// button's, the side panel's and the bonus quest scroll's pictures, texts,
// samples and effect; the side panel's picture is named by a constant of
// each level's section. The tutorial window opens with its sample.
const char* const kLevelControlPictures[] = { "hint_substr", "ButtonHintISpy", "ButtonHintISpyInactive",
    "ButtonHintISpyActive", "ButtonHintISpyPressed", "GameMenuNormal", "GameMenuActive", "GameMenuPressed",
    "LeftPanel8", "ISpyBonusBackgroundWithCount", "MapPapper", "MapPapperSmall", "MapTopPapper",
    "MapBottomPapper" };
// Paired by index with kScrollLands: entry k of one belongs to entry k of the other, so both
// arrays keep the same length and order.
const char* const kScrollGods[] = { "mars", "apollo", "aphrodite", "el", "semiramis", "amun", "elissa" };
// Used only as suffixes of the "BonusGod" and "BonusCrystal" text ids, in step with kScrollGods.
const char* const kScrollLands[] = { "Rome", "Greece", "Troy", "Phoenicia", "Babylon", "Egypt", "Carthage" };
// Plain text ids, checked against the text files' "string" ids and formatted text ids.
const char* const kLevelControlTexts[] = { "HintReady", "HintNotReady", "Round" };
const char* const kLevelControlSamples[] = { "hint_complete", "TipWindow" };
const char* const kLevelControlEffects[] = { "HintIsActive" };
// The sections whose "PanelBackground" picture ReadLevelControls reads; unlike kPanelSections,
// "Altar" is not among them.
const char* const kLevelControlSections[] = { "HiddenObject", "Quest" };
// What a tutorial window looks up by itself: its frame, shade and arrows,
// and its OK button's pictures when it has one.
const char* const kTrainWindowPictures[] = { "HintWindow", "HintWindowShade", "ARROW" };
// Added only for a tutorial window whose "continue" attribute is exactly "true".
const char* const kTrainWindowButtonPictures[] = { "OkNormal", "OkActive", "OkPressed" };

// The menu scenes' pieces: the caustic light and the fishes' animations and
// bubbles that they look up by name.
const char kCausticPicture[] = "BoxListCaustic";
// Frame-sequence ids, checked against the "FrameAnimations" declarations of the resource files,
// not against the strip animations.
const char* const kMenuFishAnimations[] = { "fish0", "fish1", "fish2", "fish3", "fish4", "fish5" };
// Pushed as an effect name, not as a picture.
const char kMenuFishBubbles[] = "BubbleFish";
// The movie that the movie test widget plays.
const char* const kProgramMovies[] = { "video\\666.xml", "Video/Intro.xml" };
// What the paper scroll and the sea and altar scene records look up by name:
// the paper's sheet, rolls, edge and shades, the storm's deep water, the
// altar's ray, the slots' hint frame, the bubbles, the crystal flashes'
// pictures and sample.
const char* const kMenuScenePictures[] = { "AltarPapper", "MapTopPapper", "MapBottomPapper", "MapPapperSmall",
    "RollShadeTop", "AltarRollShadeBottom", "DeepWater", "AltarRay", "HintWindow", "Bubble", "flash_ball", "Energy2",
    "Energy3" };
// Added as a sample reference once more; a repeated reference only repeats the same check.
const char kCrystalFlashSample[] = "CrystallFlash";
// Parameters of the transitions that name a layer, and those that name a Lua
// function.
const char* const kLayerParameters[] = { "Layer", "Layer1", "Layer2", "Layer3", "Layer4", "FadeName",
    "fadeLayer" };
// Values under these keys are handler names and go into handlers, together with the layers'
// "Script" texts.
const char* const kHandlerParameters[] = { "EndHandler", "CrossHandler" };

using Element = tinyxml2::XMLElement;

// A missing attribute gives an empty string, so every caller has a value to push; an empty name is
// then checked like any other.
std::string Attribute(const Element& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value != nullptr ? value : "";
}

// Calls visit on each child element named name, in document order.
template <class Visit>
void ForEachChild(const Element* parent, const char* name, Visit visit)
{
    // A null parent visits nothing, so callers can pass a FirstChildElement result or a failed
    // Load straight in.
    if (parent == nullptr) {
        return;
    }
    for (const Element* child = parent->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        visit(*child);
    }
}

// Letters, digits and '_', the characters of a Lua name.
bool IsNameCharacter(char c)
{
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Lua source without its comments, from "--" to the end of the line; the
// scripts keep "--" out of their strings.
std::string StripComments(const std::string& source)
{
    // For "a -- b\nc" the loop copies "a ", jumps i to the newline, copies that and goes on,
    // giving "a \nc"; keeping the newline keeps words on either side of a comment apart.
    std::string code;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "--") == 0) {
            i = source.find('\n', i);
            // A comment on a last line without a newline ends the copy there.
            if (i == std::string::npos) {
                break;
            }
        }
        code += source[i];
    }
    return code;
}

// The calls of the functions that name files, layers and sounds whose first
// argument is a string literal: (function, that string).
std::vector<std::pair<std::string, std::string>> ScriptCalls(const std::string& source)
{
    // Only calls of these functions are collected; ReadScript sorts them, and the ones it does not
    // handle by name are the five track functions.
    static const char* const kFunctions[] = { "LoadResource", "LoadLayers", "LoadText", "getLayer", "PlaySample",
        "FadeInTrack", "FadeInTrackContinue", "FadeOutTrack", "PlayTrack", "DelayPlayTrack", "LoadParticles",
        "LoadEffects", "LoadEffectsGroup" };
    const std::string code = StripComments(source);
    std::vector<std::pair<std::string, std::string>> calls;
    for (size_t i = 0; i < code.size(); ++i) {
        // A word starts only at a name character not preceded by one, so a function name inside a
        // longer name never matches; a call written after '.' or ':' still counts.
        if (!IsNameCharacter(code[i]) || (i > 0 && IsNameCharacter(code[i - 1]))) {
            continue;
        }
        size_t end = i;
        while (end < code.size() && IsNameCharacter(code[end])) {
            ++end;
        }
        const std::string word = code.substr(i, end - i);
        // Blanks include newlines, so the '(' and the opening quote may sit on later lines.
        const auto skipBlanks = [&](size_t at) { return code.find_first_not_of(" \t\r\n", at); };
        const size_t open = skipBlanks(end);
        // For `LoadText ( "a.xml" )`, open lands on the '(' and quote on the '"' after the blanks;
        // a call whose first argument is a variable or an expression leaves quote at npos and is
        // skipped.
        const size_t quote = open == std::string::npos || code[open] != '(' ? std::string::npos : skipBlanks(open + 1);
        if (std::find(std::begin(kFunctions), std::end(kFunctions), word) != std::end(kFunctions)
            && quote != std::string::npos && code[quote] == '"') {
            const size_t close = code.find('"', quote + 1);
            // A literal with no closing quote adds nothing.
            if (close != std::string::npos) {
                calls.emplace_back(word, code.substr(quote + 1, close - quote - 1));
            }
        }
        // Moves to the word's last character, so the loop's ++i lands just after the word and no
        // part of it is rescanned.
        i = end - 1;
    }
    return calls;
}

// The parameters of transitions and fades that scripts set as string
// literals, `setString("key", "value")`: (key, value).
std::vector<std::pair<std::string, std::string>> StringParameters(const std::string& source)
{
    // Matches only when both arguments are plain string literals with no '"' inside; a call with a
    // variable key or value is not collected.
    static const std::regex kSetString(R"re(setString\s*\(\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\))re");
    const std::string code = StripComments(source);
    std::vector<std::pair<std::string, std::string>> parameters;
    // Each match yields group 1, the key, and group 2, the value, in the order the calls appear in
    // the code.
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kSetString); it != std::sregex_iterator(); ++it) {
        parameters.emplace_back((*it)[1].str(), (*it)[2].str());
    }
    return parameters;
}

// Collect is its one public entry; every reader writes into m_out, which Collect returns by value.
class Collector {
public:
    // A second call on the same Collector would add to what the first left in m_out, so
    // CollectReferences uses a fresh one each time.
    DataReferences Collect();

private:
    // Loads an XML file that exists; one that does not parse, or whose root
    // is not `root` (when given), is noted as unreadable and gives null.
    const Element* Load(tinyxml2::XMLDocument& document, const std::string& file, const char* root);

    // Every file reference ends up here; FindBrokenReferences checks each name on disk and reports
    // it with its from label.
    void AddFile(const std::string& from, const std::string& file) { m_out.files.push_back({ from, file }); }
    // A file the program opens by its own name.
    void AddProgramFile(const std::string& file)
    {
        // otherFiles holds the files opened by their own names, besides the general file reference
        // labelled "the program".
        m_out.otherFiles.push_back(file);
        AddFile(kProgram, file);
    }
    // declared is shared across files, so a name already declared by any file counts as a
    // duplicate; the report names only the file of the later declaration.
    void Declare(std::set<std::string>& declared, const std::string& file, const std::string& name)
    {
        if (!declared.insert(name).second) {
            m_out.duplicates.push_back(file + ": " + name + " is declared twice");
        }
    }
    // Queues a file for its reader unless it was queued for it already.
    void Queue(std::vector<std::string>& list, const std::string& from, const std::string& file);
    // The picture a particle system names, where the program looks for it.
    void AddParticlePicture(const std::string& file, const Element& system);

    void ReadResourceFile(const std::string& file);
    void ReadSounds(const std::string& file, const Element* sounds);
    void ReadFonSound();
    void ReadLayerFile(const std::string& file);
    // The widgets of a "Controls" element and of those nested in them.
    void ReadControls(const std::string& file, const Element& controls);
    void ReadControl(const std::string& file, const Element& control);
    void ReadTextFile(const std::string& file);
    void ReadScript(const std::string& file);
    void ReadKeyMap();
    void ReadLevelList(const std::string& file);
    void ReadLevelMap();
    // A hidden-object level file: the pictures of its textures, and the
    // textures its pictures name.
    void ReadLevelFile(const std::string& file);
    // An actions file against its level: every region it names has a mask
    // and an outline there, every picture it shows or hides is an item
    // there, and its effects, samples and tracks are declared.
    void ReadActionsFile(const std::string& level, const std::string& file);
    void ReadArtefacts();
    void ReadArtefactPanel();
    void ReadMatch3Screen();
    void ReadLevelControls();
    void ReadShop();
    void ReadOldMenuScene();
    void ReadMainMenu();
    void ReadStartScreens();
    void ReadTextWithEffects();
    void ReadHistoryPages();
    void ReadAltarScreen();
    void ReadMapScene();
    void ReadParticleFile(const std::string& file);
    void ReadEffectFile(const std::string& file);
    void ReadMovie(const std::string& file);
    void ReadMovieTexts(const std::string& movie, const std::string& file);

    // Declarations go into its sets and references into its vectors, in the order they are found.
    DataReferences m_out;
    // Each bonus quest's level file and actions file.
    std::vector<std::pair<std::string, std::string>> m_actions;
    // A file may be queued for more than one reader.
    std::set<std::pair<const std::vector<std::string>*, std::string>> m_queued;
};

// ReadLevelList must run before the level and actions files are read, since it queues bonus levels
// and adds to m_actions. The script loop must finish before the particle and effect files are
// read, since only scripts queue them.
DataReferences Collector::Collect()
{
    // Only queued here; the loop further down reads them.
    for (const char* file : kProgramResourceFiles) {
        Queue(m_out.resourceFiles, kProgram, file);
    }
    for (const char* file : kProgramScripts) {
        Queue(m_out.scripts, kProgram, file);
    }
    for (const char* file : kOtherProgramFiles) {
        AddProgramFile(file);
    }
    for (const char* sample : kProgramSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* picture : kTextEffectPictures) {
        m_out.textureIds.push_back({ kProgram, picture });
    }
    for (const char* font : kTextEffectFonts) {
        m_out.fontNames.push_back({ kProgram, font });
    }
    for (const char* text : kTextEffectTexts) {
        m_out.textIds.push_back({ kProgram, text });
    }
    for (const char* text : kFieldTutorialTexts) {
        m_out.textIds.push_back({ kProgram, text });
    }
    for (const char* effect : kProgramEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    for (const char* track : kProgramTracks) {
        m_out.trackNames.push_back({ kProgram, track });
    }
    m_out.textureIds.push_back({ kProgram, kBoltPicture });
    for (const char* picture : kCountryPictures) {
        m_out.textureIds.push_back({ kProgram, picture });
    }
    // Adds the fixed pictures, texts, samples and effects of the match-3 screen as program
    // references.
    ReadMatch3Screen();
    ReadLevelControls();
    ReadShop();
    ReadOldMenuScene();
    ReadMainMenu();
    // Queues the splash layer file, which the loop below reads along with the layers the scripts
    // load.
    ReadStartScreens();
    for (const char* sample : kThunderSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* sample : kBonusSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* effect : kBonusEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    for (const char* text : kBonusTutorials) {
        m_out.textIds.push_back({ kProgram, text });
    }
    m_out.textureIds.push_back({ kProgram, kCausticPicture });
    for (const char* animation : kMenuFishAnimations) {
        m_out.frameSequenceIds.push_back({ kProgram, animation });
    }
    m_out.effectNames.push_back({ kProgram, kMenuFishBubbles });
    for (const char* picture : kMenuScenePictures) {
        m_out.textureIds.push_back({ kProgram, picture });
    }
    m_out.sampleNames.push_back({ kProgram, kCrystalFlashSample });
    for (const char* picture : kAltarLevelPictures) {
        m_out.textureIds.push_back({ kProgram, picture });
    }
    for (const char* effect : kAltarLevelEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    for (const char* sample : kAltarLevelSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* track : kAltarLevelTracks) {
        m_out.trackNames.push_back({ kProgram, track });
    }
    for (const char* window : kAltarLevelWindows) {
        m_out.layerNames.push_back({ kProgram, window });
    }
    ReadFonSound();
    ReadKeyMap();
    // Read before the level files, since the lists queue the levels and the bonus quests' actions
    // files.
    for (const char* file : kLevelListFiles) {
        ReadLevelList(file);
    }
    // Queue adds a sample level only if no list has queued it already, though it still records the
    // reference.
    for (const char* file : kSampleLevelFiles) {
        Queue(m_out.levelFiles, kProgram, file);
    }
    // ReadLevelFile queues nothing, so this range-for walks a vector that does not grow.
    for (const std::string& file : m_out.levelFiles) {
        ReadLevelFile(file);
    }
    for (const auto& pair : kSampleActionsFiles) {
        m_actions.emplace_back(pair.first, pair.second);
    }
    std::set<std::string> actionsRead;
    // The same actions file may be paired with a level more than once; each pairing is recorded as
    // a reference, but the file is checked only once, against the level of its first pairing.
    for (const auto& [level, actions] : m_actions) {
        Queue(m_out.actionsFiles, level, actions);
        if (actionsRead.insert(actions).second) {
            ReadActionsFile(level, actions);
        }
    }
    ReadLevelMap();
    ReadArtefacts();
    ReadArtefactPanel();
    ReadTextWithEffects();
    ReadHistoryPages();
    ReadAltarScreen();
    ReadMapScene();

    // Scripts name resource, layer and text files; layer files include
    // scripts. Read until nothing new turns up.
    size_t resources = 0;
    // Each counter marks how far its list has been read; entries before it are done.
    size_t layers = 0;
    size_t texts = 0;
    size_t scripts = 0;
    // Indices rather than iterators, because the readers append to the very vectors being walked.
    // Resource and text files queue nothing, layer files queue scripts, and scripts queue files of
    // all four kinds, so a script read late can add a layer file whose includes need one more
    // round.
    while (resources < m_out.resourceFiles.size() || layers < m_out.layerFiles.size()
        || texts < m_out.textFiles.size() || scripts < m_out.scripts.size()) {
        while (resources < m_out.resourceFiles.size()) {
            ReadResourceFile(m_out.resourceFiles[resources++]);
        }
        while (layers < m_out.layerFiles.size()) {
            ReadLayerFile(m_out.layerFiles[layers++]);
        }
        while (texts < m_out.textFiles.size()) {
            ReadTextFile(m_out.textFiles[texts++]);
        }
        while (scripts < m_out.scripts.size()) {
            ReadScript(m_out.scripts[scripts++]);
        }
    }
    // Only scripts queue particle and effect files, so these lists are complete here; neither
    // reader queues any more.
    for (const std::string& file : m_out.particleFiles) {
        ReadParticleFile(file);
    }
    for (const std::string& file : m_out.effectFiles) {
        ReadEffectFile(file);
    }
    // Queued after the old menu scene's movies, so those come first, and a program movie already
    // queued there is not queued twice.
    for (const char* movie : kProgramMovies) {
        Queue(m_out.movies, kProgram, movie);
    }
    // ReadMovie queues only movie scripts, so the movie list stays fixed during this loop.
    for (const std::string& file : m_out.movies) {
        ReadMovie(file);
    }
    return m_out;
}

const Element* Collector::Load(tinyxml2::XMLDocument& document, const std::string& file, const char* root)
{
    // A missing file leaves document empty and returns null, so the caller's ForEachChild or null
    // check skips the whole file.
    if (!FileExists(file)) {
        return nullptr; // reported as a missing file
    }
    // A parse error is recorded with tinyxml2's own message, so the report shows why the file did
    // not load.
    if (document.LoadFile(NativePath(file).c_str()) != tinyxml2::XML_SUCCESS) {
        m_out.unreadable.push_back(file + ": " + document.ErrorStr());
        return nullptr;
    }
    const Element* element = document.RootElement();
    // The root's name is compared exactly, with case.
    if (root != nullptr && std::strcmp(element->Name(), root) != 0) {
        m_out.unreadable.push_back(file + ": its root element is not " + root);
        return nullptr;
    }
    return element;
}

void Collector::Queue(std::vector<std::string>& list, const std::string& from, const std::string& file)
{
    // The reference is recorded on every call, so each naming file gets its own entry, while the
    // list gets each file once.
    AddFile(from, file);
    // The key includes the list's address, so one file can be queued both as a layer file and as a
    // script; the lists are members of m_out and keep their addresses while the Collector lives.
    if (m_queued.insert({ &list, file }).second) {
        list.push_back(file);
    }
}

void Collector::AddParticlePicture(const std::string& file, const Element& system)
{
    // A picture whose path does not begin with "textures" is looked for in
    // the particle folder.
    const std::string texture = Attribute(system, "texture");
    // The test is on the first eight characters and keeps case: "spark.png" becomes
    // textures\Particles\spark.png, while a path that already starts with "textures" is kept as
    // written.
    AddFile(file, texture.compare(0, 8, "textures") == 0 ? texture : "textures\\Particles\\" + texture);
}

void Collector::ReadResourceFile(const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, "Resources");
    if (root == nullptr) {
        return;
    }
    // The manager reads the first section of each name only.
    ForEachChild(root->FirstChildElement("Fonts"), "font", [&](const Element& font) {
        const std::string name = Attribute(font, "name");
        Declare(m_out.fonts, file, name);
        // Each declared font needs a metrics file and a picture file, whose paths FontMetricsPath
        // and FontPicturePath build from its name.
        AddFile(file, FontMetricsPath(name));
        AddFile(file, FontPicturePath(name));
    });
    // Each picture section declares into its own set; of the three, FindBrokenReferences checks
    // "#id" pictures only against rectangleTextures, from "Textures2D".
    const struct {
        const char* section;
        const char* element;
        std::set<std::string>& declared;
    } kPictureKinds[] = {
        { "Textures", "texture", m_out.textures },
        { "Textures2D", "texture2D", m_out.rectangleTextures },
        { "BigTextures", "bigtexture", m_out.bigTextures },
    };
    for (const auto& kind : kPictureKinds) {
        ForEachChild(root->FirstChildElement(kind.section), kind.element, [&](const Element& entry) {
            Declare(kind.declared, file, Attribute(entry, "id"));
            AddFile(file, Attribute(entry, "path"));
        });
    }
    ReadSounds(file, root->FirstChildElement("Sounds"));
    ForEachChild(root->FirstChildElement("Animations"), "animation", [&](const Element& strip) {
        Declare(m_out.stripAnimations, file, Attribute(strip, "id"));
        const std::string texture = Attribute(strip, "texture");
        // A strip's texture is either a "#id" picture, checked against the declarations, or a file
        // path, checked on disk.
        if (!texture.empty() && texture[0] == '#') {
            m_out.textureIds.push_back({ file, texture.substr(1) });
        } else {
            AddFile(file, texture);
        }
    });
    ForEachChild(root->FirstChildElement("FrameAnimations"), "animation", [&](const Element& sequence) {
        const std::string id = Attribute(sequence, "id");
        Declare(m_out.frameSequences, file, id);
        FrameSequenceFiles frames;
        // FrameSequenceFiles works out the frame file names from the element; when it cannot, the
        // sequence stays declared but none of its files is checked.
        if (!frames.ReadXml(sequence, id)) {
            m_out.unreadable.push_back(file + ": the frame animation " + id + " lacks its file names");
            return;
        }
        // One file per frame, named by FrameSequenceFiles for frame k counted from 0.
        for (int k = 0; k < frames.count; ++k) {
            AddFile(file, frames.FileName(k));
        }
    });
}

void Collector::ReadSounds(const std::string& file, const Element* sounds)
{
    ForEachChild(sounds, "sample", [&](const Element& sample) {
        Declare(m_out.samples, file, Attribute(sample, "id"));
        // The path may list several files separated by ';', each joined to the sound folder:
        // "a.ogg;b.ogg" gives sound\a.ogg from begin 0 to end 5, then sound\b.ogg from begin 6 to
        // the end.
        const std::string list = Attribute(sample, "path");
        size_t begin = 0;
        for (;;) {
            const size_t end = list.find(';', begin);
            // When end is npos, the length passed is npos, which takes the rest of the string.
            AddFile(file, kSoundFolder + list.substr(begin, end == std::string::npos ? end : end - begin));
            if (end == std::string::npos) {
                break;
            }
            begin = end + 1;
        }
    });
    // A track has a single path.
    ForEachChild(sounds, "track", [&](const Element& track) {
        Declare(m_out.tracks, file, Attribute(track, "id"));
        AddFile(file, kSoundFolder + Attribute(track, "path"));
    });
}

void Collector::ReadFonSound()
{
    AddProgramFile(kFonSoundFile);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kFonSoundFile, "Resources");
    if (root == nullptr) {
        return;
    }
    // Each entry is a sample and a track of the same name.
    ForEachChild(root->FirstChildElement("Sounds"), "track", [&](const Element& track) {
        // Both sets get the same id, so an id repeated in this file is reported twice, once per
        // set.
        Declare(m_out.samples, kFonSoundFile, Attribute(track, "id"));
        Declare(m_out.tracks, kFonSoundFile, Attribute(track, "id"));
        AddFile(kFonSoundFile, kSoundFolder + Attribute(track, "path"));
    });
}

void Collector::ReadLayerFile(const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    if (root == nullptr) {
        return;
    }
    ForEachChild(root, "include", [&](const Element& include) {
        // An include's text is a script path, queued for the loop in Collect; an include with no
        // text queues an empty name.
        Queue(m_out.scripts, file, include.GetText() != nullptr ? include.GetText() : "");
    });
    ForEachChild(root, "Layer", [&](const Element& layer) {
        Declare(m_out.layers, file, Attribute(layer, "name"));
        ForEachChild(&layer, "Script", [&](const Element& script) {
            // Handler names, gathered here alongside the setString handler values the scripts
            // give.
            m_out.handlers.push_back({ file, script.GetText() != nullptr ? script.GetText() : "" });
        });
        for (const char* background : { "Background", "BackgroundWide" }) {
            ForEachChild(layer.FirstChildElement(background), "texture", [&](const Element& texture) {
                const std::string id = Attribute(texture, "name");
                // Drops the first character, the '#', from a non-empty name; an empty name is kept
                // and checked as it is.
                m_out.textureIds.push_back({ file, id.empty() ? id : id.substr(1) });
            });
        }
        // Each "Controls" child of a layer is read, with the widgets nested below it.
        ForEachChild(&layer, "Controls", [&](const Element& controls) { ReadControls(file, controls); });
    });
}

void Collector::ReadControls(const std::string& file, const Element& controls)
{
    // Every child element is a widget, whatever its tag; a tag that ReadControl does not know and
    // that is not in its fixed-name table adds nothing.
    for (const Element* control = controls.FirstChildElement(); control != nullptr;
         control = control->NextSiblingElement()) {
        ReadControl(file, *control);
        // Only the first nested "Controls" of a widget is followed.
        if (const Element* inner = control->FirstChildElement("Controls")) {
            ReadControls(file, *inner);
        }
    }
}

void Collector::ReadControl(const std::string& file, const Element& control)
{
    const std::string tag = control.Value();
    // A "#id" picture; an attribute left out names none.
    const auto addPicture = [&](const Element* element, const char* attribute) {
        const char* id = element != nullptr ? element->Attribute(attribute) : nullptr;
        if (id != nullptr) {
            // An empty attribute is pushed as an empty id rather than cut.
            m_out.textureIds.push_back({ file, *id == '\0' ? id : id + 1 });
        }
    };
    const auto addFont = [&](const Element* element, const char* attribute) {
        const char* font = element != nullptr ? element->Attribute(attribute) : nullptr;
        if (font != nullptr) {
            m_out.fontNames.push_back({ file, font });
        }
    };
    // A widget text: "#id" a text, "@id" (where the widget reads it) a
    // formatted text, anything else the text itself.
    const auto addText = [&](const Element& text, bool formattedToo) {
        // "#Title" gives the text id Title, "@Tip" the formatted id Tip when formattedToo holds,
        // and a literal such as "Hello" adds nothing, since it is its own text.
        const std::string content = text.GetText() != nullptr ? text.GetText() : "";
        if (!content.empty() && content[0] == '#') {
            m_out.textIds.push_back({ file, content.substr(1) });
        } else if (formattedToo && !content.empty() && content[0] == '@') {
            m_out.formattedTextIds.push_back({ file, content.substr(1) });
        }
    };
    // A button may give a picture and a font for each of four looks; a look left out adds nothing.
    if (tag == "Button") {
        ForEachChild(&control, "state", [&](const Element& state) {
            for (const char* look : { "normal", "active", "pressed", "deactive" }) {
                addPicture(&state, look);
            }
        });
        ForEachChild(&control, "font", [&](const Element& font) {
            for (const char* look : { "normal", "active", "pressed", "deactive" }) {
                addFont(&font, look);
            }
        });
        // Button and check-box texts are taken only as "#id" texts; an "@" text is ignored there.
        ForEachChild(&control, "text", [&](const Element& text) { addText(text, false); });
    } else if (tag == "Text") {
        ForEachChild(&control, "font", [&](const Element& font) { addFont(&font, "name"); });
        // Only "Text" widgets also accept "@id" formatted texts.
        ForEachChild(&control, "text", [&](const Element& text) { addText(text, true); });
    } else if (tag == "StaticTexture" || tag == "StaticTextureWithBlick") {
        // A static texture has one picture, in its first "texture" child.
        addPicture(control.FirstChildElement("texture"), "id");
    } else if (tag == "ListBox") {
        ForEachChild(&control, "font", [&](const Element& font) {
            for (const char* look : { "normal", "active" }) {
                addFont(&font, look);
            }
        });
    } else if (tag == "TextButton") {
        addPicture(control.FirstChildElement("blinkedTextBackground"), "id");
        const Element* text = control.FirstChildElement("text");
        if (text != nullptr) {
            // A text button's text is a formatted id taken from the "id" attribute as written,
            // with no '#' to drop.
            m_out.formattedTextIds.push_back({ file, Attribute(*text, "id") });
        }
    } else if (tag == "CheckBox") {
        ForEachChild(&control, "state", [&](const Element& state) {
            // A check box has an "on" and an "off" picture per state.
            addPicture(&state, "on");
            addPicture(&state, "off");
        });
        ForEachChild(&control, "font", [&](const Element& font) { addFont(&font, "name"); });
        ForEachChild(&control, "text", [&](const Element& text) { addText(text, false); });
    } else if (tag == "Slider") {
        ForEachChild(&control, "state", [&](const Element& state) {
            // A slider's track and handle pictures come from the same "state" element.
            for (const char* look : { "inactive", "active", "manipulator" }) {
                addPicture(&state, look);
            }
        });
    } else if (tag == "EditBox") {
        ForEachChild(&control, "font", [&](const Element& font) { addFont(&font, "name"); });
    } else if (tag == "Panel") {
        // A panel's picture is a "#id" or a picture file of its own; its
        // mask is always a file.
        ForEachChild(&control, "texture", [&](const Element& texture) {
            const std::string name = Attribute(texture, "name");
            if (!name.empty() && name[0] == '#') {
                m_out.textureIds.push_back({ file, name.substr(1) });
            } else {
                // A name without '#' is a picture file, checked on disk.
                AddFile(file, name);
            }
        });
        ForEachChild(&control, "texUnderButton", [&](const Element& marker) { addPicture(&marker, "name"); });
        ForEachChild(&control, "input_mask", [&](const Element& mask) {
            if (const Element* texture = mask.FirstChildElement("texture")) {
                // Only the first "texture" of each mask is read.
                AddFile(file, Attribute(*texture, "name"));
            }
        });
    } else {
        // The widgets that look their pictures up by their own names.
        static const std::map<std::string, std::vector<const char*>> kOwnPictures = {
            { "GameFrame", { "RamkaLeft", "RamkaRight", "RamkaDown", "RamkaUp" } },
            { "CrossCycle", { "CrossBackground", "CrossBackgroundWide", "CrossBigCycle", "CrossMiddleCycle" } },
            { "StartCrossCycle", { "StartCrossBackground", "StartCrossBigCycle", "StartCrossMiddleCycle" } },
            { "BoxList", { "BoxListDot", "label_chest6", "label_chest7", "arrow_left_normal", "arrow_left_active",
                             "arrow_left_pressed", "arrow_right_normal", "arrow_right_active", "arrow_right_pressed" } },
            { "LevelList", { "LevelsBgLine", "LevelsLineBorder", "LevelsSlider", "LevelsSliderSubstr", "arrow_up_normal",
                               "arrow_up_active", "arrow_up_pressed", "arrow_down_normal", "arrow_down_active",
                               "arrow_down_pressed" } },
            { "GameStatistics", { "WINDOW_STAT7", "WINDOW_STAT_BONUS", "UnderButton", "squares_texture", "Match3Coin",
                                    "OptionsOkNormal", "OptionsOkActive", "OptionsOkPressed" } },
        };
        // The from label is "file: tag", so the report shows which widget kind wanted the picture.
        const auto own = kOwnPictures.find(tag);
        if (own != kOwnPictures.end()) {
            for (const char* id : own->second) {
                m_out.textureIds.push_back({ file + ": " + tag, id });
            }
        }
        if (tag == "Water") {
            // The water widget's picture is a fixed path, checked on disk.
            AddFile(file + ": Water", "textures\\Map\\water.jpg");
        }
        if (tag == "BoxList" || tag == "LevelList") {
            const std::string from = file + ": " + tag;
            // Each list widget opens a settings file of its own and looks up a title font, a
            // sample and an effect by fixed names.
            AddProgramFile(tag == "BoxList" ? "MapBoxListSettings.xml" : "LevelListSettings.xml");
            m_out.fontNames.push_back({ from, tag == "BoxList" ? "BonusBoxTitle" : "LevelListTitle" });
            m_out.sampleNames.push_back({ from, tag == "BoxList" ? "LockBoxClick" : "LevelListAppearArtefact" });
            m_out.effectNames.push_back({ from, tag == "BoxList" ? "Box1_lock" : "StatBoom1" });
        }
        if (tag == "GameStatistics") {
            // Its fonts, sounds, bursts, texts and the tips of every level.
            const std::string from = file + ": " + tag;
            for (const char* font : { "HiScore", "ScoreBig", "NamePanel", "ActiveFont" }) {
                m_out.fontNames.push_back({ from, font });
            }
            for (const char* sample : { "StatValue", "StatTotalScore", "stat_outstanding_accuracy" }) {
                m_out.sampleNames.push_back({ from, sample });
            }
            for (const char* effect : { "StatBoom1", "StatBoomTotal" }) {
                m_out.effectNames.push_back({ from, effect });
            }
            for (const char* text : { "Statistics", "Tip", "OutstandingAccuracy" }) {
                m_out.textIds.push_back({ from, text });
            }
            for (const char* caption : { "Tiles", "Matches", "Pieces", "YourTime", "StatTimeBonus", "StatScore",
                     "TotalScore", "ScoreBonus", "LevelBonus", "Bonuses", "Coins", "Accuracy", "AccuracyBonus",
                     "ArtefactsPlaced", "EmptyText" }) {
                m_out.formattedTextIds.push_back({ from, caption });
            }
            for (int level = 1; level <= 28; ++level) {
                // "Tip1" to "Tip28", one formatted text per level.
                m_out.formattedTextIds.push_back({ from, "Tip" + std::to_string(level) });
            }
        }
        if (tag == "ISpyTrainWindow") {
            const std::string from = file + ": " + tag;
            for (const char* id : kTrainWindowPictures) {
                m_out.textureIds.push_back({ from, id });
            }
            // The OK button's pictures are wanted only when the window can be continued.
            if (Attribute(control, "continue") == "true") {
                for (const char* id : kTrainWindowButtonPictures) {
                    m_out.textureIds.push_back({ from, id });
                }
            }
            const std::string text = Attribute(control, "textId");
            // A window without "textId" adds no text reference.
            if (!text.empty()) {
                m_out.formattedTextIds.push_back({ from, text });
            }
        }
    }
}

void Collector::ReadTextFile(const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, "TextResources");
    // A file that does not load gives a null root, which ForEachChild skips, so nothing is
    // declared from it.
    ForEachChild(root, "string", [&](const Element& text) { Declare(m_out.strings, file, Attribute(text, "id")); });
    // A formatted text is also a plain text of its first line.
    ForEachChild(root, "text", [&](const Element& text) {
        Declare(m_out.formattedTexts, file, Attribute(text, "id"));
        // Inserted straight into strings rather than through Declare, so a formatted text sharing
        // an id with a plain string is not reported as a duplicate.
        m_out.strings.insert(Attribute(text, "id"));
    });
}

void Collector::ReadScript(const std::string& file)
{
    // A missing file reads as empty; it is reported as missing.
    const std::string source = ReadWholeFile(NativePath(file));
    // Only keys in kLayerParameters or kHandlerParameters are kept; other parameters hold values,
    // not names.
    for (const auto& [key, value] : StringParameters(source)) {
        if (std::find(std::begin(kLayerParameters), std::end(kLayerParameters), key) != std::end(kLayerParameters)) {
            m_out.layerNames.push_back({ file + ": " + key, value });
        } else if (std::find(std::begin(kHandlerParameters), std::end(kHandlerParameters), key)
            != std::end(kHandlerParameters)) {
            m_out.handlers.push_back({ file + ": " + key, value });
        }
    }
    // ScriptCalls yields only calls of its fixed functions, so the last branch below takes
    // FadeInTrack, FadeInTrackContinue, FadeOutTrack, PlayTrack and DelayPlayTrack.
    for (const auto& [function, name] : ScriptCalls(source)) {
        if (function == "LoadResource") {
            // Queueing here extends the lists that the index loop in Collect is walking, and that
            // loop picks the new files up.
            Queue(m_out.resourceFiles, file, name);
        } else if (function == "LoadLayers") {
            Queue(m_out.layerFiles, file, name);
        } else if (function == "LoadText") {
            Queue(m_out.textFiles, file, name);
        } else if (function == "LoadParticles") {
            Queue(m_out.particleFiles, file, name);
        } else if (function == "LoadEffects" || function == "LoadEffectsGroup") {
            Queue(m_out.effectFiles, file, name);
        } else if (function == "getLayer") {
            // A layer fetched by name, checked against the layers the layer files declare.
            m_out.layerNames.push_back({ file, name });
        } else if (function == "PlaySample") {
            m_out.sampleNames.push_back({ file, name });
        } else {
            // A track started by name, checked against the declared tracks.
            m_out.trackNames.push_back({ file, name });
        }
    }
}

void Collector::ReadKeyMap()
{
    AddProgramFile(kKeyMapFile);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kKeyMapFile, nullptr);
    ForEachChild(root, "Key", [&](const Element& key) {
        // The from label carries the key, as in "KeyMap.xml: key X", so each script name can be
        // traced to its key.
        m_out.keyScripts.push_back({ kKeyMapFile + (": key " + Attribute(key, "key")), Attribute(key, "script") });
    });
}

void Collector::ReadLevelList(const std::string& file)
{
    AddProgramFile(file);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    if (root == nullptr) {
        return;
    }
    // Told apart by its exact file name.
    const bool bonusBoxes = file == "BonusLevelList.xml";
    // Every child of the root is a stage, whatever its tag; first starts over for each stage.
    for (const Element* stage = root->FirstChildElement(); stage != nullptr; stage = stage->NextSiblingElement()) {
        bool first = true;
        ForEachChild(stage, "Levels", [&](const Element& level) {
            const std::string type = Attribute(level, "type");
            // Hidden-object and bonus levels have level files of their own, read later by
            // ReadLevelFile.
            if (type == "ISpy" || type == "Bonus") {
                Queue(m_out.levelFiles, file, Attribute(level, "file"));
            }
            if (type == "Bonus") {
                // The bonus quest's actions file is paired with its level here and read in
                // Collect; an entry without "actions" pairs an empty name.
                m_actions.emplace_back(Attribute(level, "file"), Attribute(level, "actions"));
            }
            // Match-3 rounds are played from level.xml; so are the bonus
            // levels of a box, which its first entry lists.
            if (type == "Match3" || (bonusBoxes && first)) {
                // Round ids, checked against the level names that ReadLevelMap declares.
                ForEachChild(&level, "level", [&](const Element& round) {
                    m_out.levelIds.push_back({ file, Attribute(round, "id") });
                });
            }
            ForEachChild(&level, "artefact", [&](const Element& artefact) {
                m_out.artefactIds.push_back({ file, Attribute(artefact, "id") });
            });
            // Cleared after the stage's first "Levels" entry, whatever its type.
            first = false;
        });
    }
}

void Collector::ReadLevelMap()
{
    AddProgramFile(kLevelMapFile);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kLevelMapFile, nullptr);
    if (root == nullptr) {
        return;
    }
    // Every element from the first "Level" on is a level. The field's chips
    // of each kind it names play the kind's two strips.
    for (const Element* level = root->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement()) {
        // Each level name is declared once; a repeated name is reported as a duplicate of
        // level.xml.
        const std::string name = Attribute(*level, "name");
        Declare(m_out.levels, kLevelMapFile, name);
        for (char c : Attribute(*level, "chips")) {
            // LevelChipKind maps a character of "chips" to a kind, and a negative result means no
            // chip. For kind 3 the level needs "ChipAnim3_b" and "ChipAnim3_r"; a character
            // repeated in "chips" repeats both references.
            const int kind = LevelChipKind(c);
            if (kind >= 0) {
                const std::string strip = "ChipAnim" + std::to_string(kind);
                m_out.stripAnimationIds.push_back({ kLevelMapFile + (": " + name), strip + "_b" });
                m_out.stripAnimationIds.push_back({ kLevelMapFile + (": " + name), strip + "_r" });
            }
        }
    }
}

void Collector::ReadLevelFile(const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    if (root == nullptr) {
        return;
    }
    const Element* resources = root->FirstChildElement("Resources");
    const Element* objects = root->FirstChildElement("objects");
    // Both sections are needed to check anything, so a file lacking either is noted once and left.
    if (resources == nullptr || objects == nullptr) {
        m_out.unreadable.push_back(file + ": it lacks \"Resources\" or \"objects\"");
        return;
    }
    // Declarations are local to this file, so a duplicate is reported only within one level file,
    // and a picture can use only a texture its own file declares.
    std::set<std::string> textures;
    ForEachChild(resources, "texture2D", [&](const Element& texture) {
        Declare(textures, file, Attribute(texture, "id"));
        AddFile(file, Attribute(texture, "path"));
    });
    ForEachChild(objects, "picture", [&](const Element& picture) {
        const std::string texture = Attribute(picture, "textureId");
        // A picture naming an undeclared texture is noted as "file: texture" among the unreadable
        // entries.
        if (textures.count(texture) == 0) {
            m_out.unreadable.push_back(file + ": " + texture);
        }
    });
}

void Collector::ReadActionsFile(const std::string& level, const std::string& file)
{
    tinyxml2::XMLDocument levelDocument;
    // If the level does not load, regions and items stay empty, so every region and every show or
    // hide of the actions file is reported.
    const Element* levelRoot = Load(levelDocument, level, nullptr);
    const Element* objects = levelRoot != nullptr ? levelRoot->FirstChildElement("objects") : nullptr;
    std::map<std::string, std::set<std::string>> regions; // region id: its picture types
    std::set<std::string> items;
    ForEachChild(objects, "picture", [&](const Element& picture) {
        const Element* attributes = picture.FirstChildElement("attributes");
        // A picture with a "regionId" in its attributes is part of a region and is recorded by its
        // "type"; any other picture is an item that actions show or hide by "objectId".
        if (attributes != nullptr && attributes->Attribute("regionId") != nullptr) {
            regions[Attribute(*attributes, "regionId")].insert(Attribute(*attributes, "type"));
        } else {
            items.insert(Attribute(picture, "objectId"));
        }
    });
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    ForEachChild(root, "region", [&](const Element& region) {
        const std::string id = Attribute(region, "idRegion");
        const auto found = regions.find(id);
        // A region needs both a "mask" and an "outline" picture in the level; a region "r1" with
        // only a mask fails the outline test and is noted.
        if (found == regions.end() || found->second.count("mask") == 0 || found->second.count("outline") == 0) {
            m_out.unreadable.push_back(file + ": the region " + id + " has no mask and outline in " + level);
        }
        ForEachChild(&region, "action", [&](const Element& action) {
            const std::string type = Attribute(action, "type");
            if (type == "show" || type == "hide") {
                // Shown or hidden pictures must be items of the level, not region parts.
                if (items.count(Attribute(action, "objectId")) == 0) {
                    m_out.unreadable.push_back(file + ": " + Attribute(action, "objectId") + " is no item of " + level);
                }
            } else if (type == "effect") {
                m_out.effectNames.push_back({ file, Attribute(action, "effectId") });
            } else if (type == "sound") {
                // A sound action names a sample when it has "sampleId" and a track otherwise.
                if (action.Attribute("sampleId") != nullptr) {
                    m_out.sampleNames.push_back({ file, Attribute(action, "sampleId") });
                } else {
                    m_out.trackNames.push_back({ file, Attribute(action, "trackId") });
                }
            } else {
                // Any other action type is noted, so a type this reader does not know shows up in
                // the report.
                m_out.unreadable.push_back(file + ": an action of the type \"" + type + "\"");
            }
        });
    });
}

// The paper scroll of the credits and the history pages: the pictures it
// looks up by their own names, the "Credits" text, and the history pages'
// texts and pictures.
void Collector::ReadHistoryPages()
{
    // The scroll's own pictures, added as program references.
    static const char* const kScrollPictures[] = { "CreditsPapper", "CreditsPapperSmall", "CreditsTopShade",
        "CreditsBottomShade", "CreditsAllShade", "CreditsQuorvaneLogo", "arrow_up_normal", "arrow_up_active",
        "arrow_up_pressed", "arrow_down_normal", "arrow_down_active", "arrow_down_pressed", "LevelsSlider",
        "LevelsSliderSubstr" };
    for (const char* id : kScrollPictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    m_out.formattedTextIds.push_back({ kProgram, "Credits" });
    // Both settings files share one format: each "Image" may name a "#id" picture and a formatted
    // text.
    for (const char* file : { "HistorySettings.xml", "EndHistorySettings.xml" }) {
        AddProgramFile(file);
        tinyxml2::XMLDocument document;
        const Element* root = Load(document, file, nullptr);
        ForEachChild(root, "Image", [&](const Element& image) {
            const std::string texture = Attribute(image, "texture");
            if (!texture.empty()) {
                // The first character, the '#', is dropped.
                m_out.textureIds.push_back({ file, texture.substr(1) });
            }
            const std::string text = Attribute(image, "text");
            if (!text.empty()) {
                m_out.formattedTextIds.push_back({ file, text });
            }
        });
    }
}

// What the altar screen looks up by its own names: the altar, its frame and
// symbol, the hole the symbol fills, the ray, the school's fish, the paper's
// picture and the tip's arrow; the paper's default text and the closing
// credits; the samples of a new stone, of the light and of the flashes; the
// effects of the falling stone, of the altar's floor and of the lit stones;
// the layers of its tutorial windows.
void Collector::ReadAltarScreen()
{
    // Added as program references, checked against the "Textures2D" declarations.
    static const char* const kPictures[] = { "AltarFon", "Altar", "AltarSimvol", "AltarHole", "AltarRay",
        "AltarMenuLeft", "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom", "CountryName0", "Fishka",
        "AltarScroll", "ARROW" };
    static const char* const kSamples[] = { "NewCrystall", "LightAppearing", "CrystallFlash" };
    static const char* const kEffects[] = { "BubbleStone", "Splash", "Il", "BubbleAltar", "AltarStoneStar",
        "AltarStoneUnderMouse" };
    for (const char* id : kPictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (const char* text : { "ScrollAltarText", "FinalCredits" }) {
        m_out.formattedTextIds.push_back({ kProgram, text });
    }
    for (const char* sample : kSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* effect : kEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    // Its tutorial windows, opened by layer name.
    for (const char* layer : { "Adventure-continue", "AltarMapButton" }) {
        // Layer names, checked against the layers that the layer files declare.
        m_out.layerNames.push_back({ kProgram, layer });
    }
}

// What the country map names: its own pictures, fonts, texts, effects,
// samples and tracks, and in its section of the scene file the buttons'
// and records' pictures, the country names and the descriptions.
const char kSceneFile[] = "MenuEffect.xml";
// Pictures the map looks up by itself, added as program references when ReadMapScene runs.
const char* const kMapPictures[] = { "MapBackGround", "MapSea", "MapBorder", "MapBorder8", "MapTopPapper",
    "MapBottomPapper", "MapPapper", "MapPapperSmall", "MapPiramid", "RollShadeTop", "RollShadeBottom",
    "TexBetweenTextTop", "TexBetweenTextBottom", "ARROW", "MapNoActive", "MapCountryNoActive", "MapNoActiveISpy",
    "HintWindow" };
const char* const kMapFonts[] = { "MapCountryActive", "MapCountryNoActive", "Journey", "CountryName",
    "TextInPanel17", "Tutorial" };
const char* const kMapEffects[] = { "FlagEffect", "FlagMove", "MapSplash", "NewCountry", "NewCountry3", "MapRain",
    "MapEgypt", "AllPointMove", "NewArtefact", "BonusFlame" };
const char* const kMapSamples[] = { "MoveRollInMap", "MoveFlagInMap", "NewCountry", "MapAllCollected" };
const char* const kMapTracks[] = { "Map", "StartMap", "AllPointFlash" };

void Collector::ReadMapScene()
{
    // MenuEffect.xml is also read by ReadMainMenu; here only its "Map" and "Mult" sections are
    // read, with no root name required.
    AddProgramFile(kSceneFile);
    const std::string from = kSceneFile;
    for (const char* picture : kMapPictures) {
        m_out.textureIds.push_back({ kProgram, picture });
    }
    for (const char* font : kMapFonts) {
        m_out.fontNames.push_back({ kProgram, font });
    }
    for (const char* effect : kMapEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    for (const char* sample : kMapSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* track : kMapTracks) {
        m_out.trackNames.push_back({ kProgram, track });
    }
    m_out.textIds.push_back({ kProgram, "Journey" });
    m_out.formattedTextIds.push_back({ kProgram, "MapAltarButtonToolTip" });
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kSceneFile, nullptr);
    const Element* map = root != nullptr ? root->FirstChildElement("Map") : nullptr;
    if (map == nullptr) {
        return;
    }
    // Only an attribute that is present counts; its '#' is dropped when it has one, and a value
    // without one is checked as written.
    const auto picture = [&](const Element& element, const char* attribute) {
        if (element.Attribute(attribute) != nullptr) {
            std::string id = Attribute(element, attribute);
            m_out.textureIds.push_back({ from, id.empty() || id[0] != '#' ? id : id.substr(1) });
        }
    };
    for (const Element* group = map->FirstChildElement(); group != nullptr; group = group->NextSiblingElement()) {
        for (const Element* item = group->FirstChildElement(); item != nullptr; item = item->NextSiblingElement()) {
            for (const char* attribute : { "tex", "texDrevko", "name", "nameSmall", "nameISpy", "Texture" }) {
                // "name" is read as a picture only on "CountryFishka" items.
                if (std::string(attribute) != "name" || std::string(item->Name()) == "CountryFishka") {
                    picture(*item, attribute);
                }
            }
            // A button's three looks come from its first "state" child.
            if (const Element* state = item->FirstChildElement("state")) {
                for (const char* look : { "normal", "active", "pressed" }) {
                    picture(*state, look);
                }
            }
            if (item->Attribute("Country") != nullptr) {
                // "Country" names a plain text.
                m_out.textIds.push_back({ from, Attribute(*item, "Country") });
            }
            ForEachChild(item, "Texts", [&](const Element& text) {
                // Each "Texts" child gives a formatted text by its "Text" attribute.
                m_out.formattedTextIds.push_back({ from, Attribute(text, "Text") });
            });
        }
    }
    // root is not null here, since map came from it.
    if (const Element* mult = root->FirstChildElement("Mult")) {
        if (const Element* crystals = mult->FirstChildElement("Crystals")) {
            ForEachChild(crystals, "Crystal", [&](const Element& crystal) { picture(crystal, "tex"); });
        }
    }
}

// Each element of the file is a set of captions: "String" lines, or the
// lines of a formatted text ("FromText") with their "SetEffect" ranges.
void Collector::ReadTextWithEffects()
{
    AddProgramFile(kTextWithEffectsFile);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kTextWithEffectsFile, nullptr);
    const std::string from = kTextWithEffectsFile;
    // Flames and start effects are effect names and "startSound" is a sample, each only when
    // present.
    const auto readEffects = [&](const Element& line) {
        for (const char* attribute : { "leftFlame", "rightFlame", "startEffect" }) {
            if (line.Attribute(attribute) != nullptr) {
                m_out.effectNames.push_back({ from, Attribute(line, attribute) });
            }
        }
        if (line.Attribute("startSound") != nullptr) {
            m_out.sampleNames.push_back({ from, Attribute(line, "startSound") });
        }
    };
    for (const Element* captions = root != nullptr ? root->FirstChildElement() : nullptr; captions != nullptr;
         captions = captions->NextSiblingElement()) {
        // A captions element with a "FromText" child takes its lines from that formatted text, and
        // its "String" children are not read.
        if (const Element* fromText = captions->FirstChildElement("FromText")) {
            m_out.formattedTextIds.push_back({ from, Attribute(*fromText, "textName") });
            ForEachChild(fromText, "SetEffect", readEffects);
            continue;
        }
        ForEachChild(captions, "String", [&](const Element& line) {
            if (line.Attribute("font") != nullptr) {
                // A "String" line without a font adds no font reference.
                m_out.fontNames.push_back({ from, Attribute(line, "font") });
            }
            readEffects(line);
        });
    }
}

// The file names an artefact entry composes from its folder: the whole
// picture and its silhouette unless it belongs to the altar's preparation,
// the small pictures, the list pictures with a substr list, and per piece
// "<n>.png" and with small elements "<n>_small.png".
void Collector::ReadArtefacts()
{
    AddProgramFile(kArtefactFile);
    m_out.textureIds.push_back({ kProgram, kArtefactGlowTexture });
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kArtefactFile, nullptr);
    const std::string from = kArtefactFile;
    ForEachChild(root, "Artefact", [&](const Element& entry) {
        const std::string path = Attribute(entry, "path");
        std::string id = Attribute(entry, "idArtefact");
        // Without "idArtefact", the entry is declared under PathUtils::GetFileName of its path.
        if (id.empty()) {
            id = PathUtils::GetFileName(path);
        }
        Declare(m_out.artefacts, from, id);
        const bool prepare = Attribute(entry, "isPrepareLevel") == "true";
        const bool smallElements = Attribute(entry, "hasSmallElements") == "true";
        // Preparation artefacts have no whole picture or substr pictures; every entry still needs
        // "small.png".
        if (!prepare) {
            for (const char* name : { "full.png", "substr.png", "smallSubstr.png" }) {
                // path is joined to the names directly, so it must end with a separator for them
                // to land inside the folder.
                AddFile(from, path + name);
            }
        }
        AddFile(from, path + "small.png");
        if (Attribute(entry, "isSubstrList") == "true") {
            AddFile(from, path + "substr_list.png");
            AddFile(from, path + "substr_list_active.png");
        }
        // Pieces are numbered from 1 in document order: three "element" children with small
        // elements ask for 1.png, 1_small.png, 2.png, 2_small.png, 3.png and 3_small.png.
        int number = 1;
        ForEachChild(&entry, "element", [&](const Element&) {
            AddFile(from, path + std::to_string(number) + ".png");
            if (smallElements) {
                AddFile(from, path + std::to_string(number) + "_small.png");
            }
            ++number;
        });
    });
}

void Collector::ReadMatch3Screen()
{
    for (const char* id : kFieldPictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (int background = 1; background <= kFieldBackgrounds; ++background) {
        // For background 2 this gives "FieldBG_2" and "scope_tex2".
        m_out.textureIds.push_back({ kProgram, "FieldBG_" + std::to_string(background) });
        m_out.textureIds.push_back({ kProgram, "scope_tex" + std::to_string(background) });
    }
    for (const char* text : kFieldTexts) {
        m_out.textIds.push_back({ kProgram, text });
    }
    for (const char* text : kFieldTutorials) {
        m_out.formattedTextIds.push_back({ kProgram, text });
    }
    for (const char* sample : kFieldSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* effect : kFieldEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    // A path, checked on disk and listed among the program files.
    AddProgramFile(kSunGlowFile);
}

void Collector::ReadLevelControls()
{
    for (const char* id : kLevelControlPictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (size_t country = 0; country < std::size(kScrollGods); ++country) {
        // For country 0 this adds "god-mars", "god-mars-crystal", "BonusGodRome" and
        // "BonusCrystalRome".
        const std::string god = std::string("god-") + kScrollGods[country];
        m_out.textureIds.push_back({ kProgram, god });
        m_out.textureIds.push_back({ kProgram, god + "-crystal" });
        m_out.formattedTextIds.push_back({ kProgram, std::string("BonusGod") + kScrollLands[country] });
        m_out.formattedTextIds.push_back({ kProgram, std::string("BonusCrystal") + kScrollLands[country] });
    }
    for (const char* text : kLevelControlTexts) {
        m_out.textIds.push_back({ kProgram, text });
    }
    for (const char* sample : kLevelControlSamples) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* effect : kLevelControlEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    tinyxml2::XMLDocument constants;
    // When the file, a section or its "PanelBackground" is missing, a reference with an empty id
    // is still added, labelled "GameplayConst.xml: section".
    const Element* root = Load(constants, kConstantsFile, "GameplayConst");
    for (const char* name : kLevelControlSections) {
        const Element* section = root != nullptr ? root->FirstChildElement(name) : nullptr;
        const Element* panel = section != nullptr ? section->FirstChildElement("PanelBackground") : nullptr;
        const std::string id = panel != nullptr ? Attribute(*panel, "value") : "";
        // Drops the '#' from a non-empty value.
        m_out.textureIds.push_back({ std::string(kConstantsFile) + ": " + name, id.empty() ? id : id.substr(1) });
    }
}

// The old menu scene's file, with every picture, text and effect its section
// and the intro's stone tracks name, and what the scene looks up by itself:
// its pictures, the paper's default text, the effects it starts, the thunder
// of the intro's storm and the tracks of the dive. The cutscenes' section in
// the same file, with the movies, tracks, texts and crystals of its scenes,
// and what the cutscenes' screen looks up by itself.
void Collector::ReadOldMenuScene()
{
    static const char kFile[] = "MenuEffectOld.xml";
    static const char* const kScenePictures[] = { "FonSea", "FonSea2", "FonSky", "FonSmoke", "FonRay",
        "FonSeaBetween", "FonSeaBetween2", "AltarFon", "AltarBesedka", "AltarArka", "Altar", "AltarMenuLeft",
        "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom", "CountryName0", "AltarSimvol", "Fishka",
        "TownCenterBig", "TownSeaTransitStrip", "TownSeaTransitStrip2", "Bubble", "FlashLighting", "Skala", "Skala2",
        "AltarScroll", "SeaStorm", "SkyStorm" };
    static const char* const kSceneEffects[] = { "MultFlame", "BubbleUp", "BubbleDown", "BubbleAltar",
        "AltarStoneStar", "AltarStoneUnderMouse" };
    AddProgramFile(kFile);
    for (const char* id : kScenePictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (const char* effect : kSceneEffects) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    m_out.formattedTextIds.push_back({ kProgram, "ScrollAltarText" });
    // The cutscenes' screen: its pictures, texts, fonts, sounds and effects.
    for (const char* id : { "MultCountryFon", "MultFon", "MultLine", "MultLeftCork", "MultRightCork",
             "MultCenterCork", "MultLeftShade", "MultRightShade", "MultCenterShade", "NoMultMap", "MultRamka",
             "MultRoll", "MainMenuTitleMask", "MultRollRome", "MultRollGreece", "MultRollTroy", "MultRollPhoenicia",
             "MultRollBabylon", "MultRollEgypt", "MultRollCarthage" }) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    m_out.textIds.push_back({ kProgram, "ClickToSkip" });
    for (const char* font : { "MultCountryOpen", "MultCountryNoOpen", "CountryName", "TextInPanel17", "Small" }) {
        m_out.fontNames.push_back({ kProgram, font });
    }
    for (const char* sample : { "HistoryLay", "AppearRoll", "AppearCrystall" }) {
        m_out.sampleNames.push_back({ kProgram, sample });
    }
    for (const char* track : { "Map", "StartIntro", "StartThalorn", "StartStorm", "StartMoveDown" }) {
        m_out.trackNames.push_back({ kProgram, track });
    }
    for (const char* effect : { "AssembledDust", "CrystalRays", "CrystalStars", "ArtDustMy" }) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    m_out.sampleNames.push_back({ kProgram, "Thunder2" });
    m_out.trackNames.push_back({ kProgram, "Altar" });
    m_out.trackNames.push_back({ kProgram, "MainMenu" });
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kFile, "MenuEffectOld");
    // Walks every element of the file with an explicit stack instead of recursion.
    std::vector<const Element*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    // Children are pushed in document order and so popped last first; the order of the references
    // does not affect the check.
    while (!pending.empty()) {
        const Element* element = pending.back();
        pending.pop_back();
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            const std::string name = attribute->Name();
            const std::string value = attribute->Value();
            // Tried before the name tests, so a '#' value is a picture whatever the attribute is
            // called; only other values are sorted by name below.
            if (!value.empty() && value[0] == '#') {
                m_out.textureIds.push_back({ kFile, value.substr(1) });
            } else if (name == "text") {
                m_out.formattedTextIds.push_back({ kFile, value });
            } else if (name == "Text" && std::string(element->Name()) == "Text") {
                // A "Text" attribute is a formatted text on a "Text" element and a plain text on
                // any other.
                m_out.formattedTextIds.push_back({ kFile, value });
            } else if (name == "Text") {
                m_out.textIds.push_back({ kFile, value });
            } else if (name == "volnaName") {
                // A wave names two effects, the name itself and the name with "Static": "Wave"
                // needs "Wave" and "WaveStatic".
                m_out.effectNames.push_back({ kFile, value });
                m_out.effectNames.push_back({ kFile, value + "Static" });
            } else if (name == "name" && std::string(element->Name()) == "Effects") {
                m_out.effectNames.push_back({ kFile, value });
            } else if (name == "movieName" && !value.empty()) {
                // Movies found here are read with the program's own movies at the end of Collect.
                Queue(m_out.movies, kFile, value);
            } else if ((name == "musicName" || (name == "Name" && std::string(element->Name()) == "Music"))
                && !value.empty()) {
                // An empty music name adds nothing.
                m_out.trackNames.push_back({ kFile, value });
            } else if (name == "countryName") {
                m_out.textIds.push_back({ kFile, value });
            } else if (name == "crystalName") {
                // Crystals are artefact ids, checked against Artefact.xml.
                m_out.artefactIds.push_back({ kFile, value });
            }
        }
        for (const Element* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            pending.push_back(child);
        }
    }
}

// The main menu's file with the pictures and texts its sections name, and
// what the menu and its scene look up by their own names.
void Collector::ReadMainMenu()
{
    static const char* const kMenuPictures[] = { "FonSeaBetween", "FonSeaBetween2", "AltarFon", "Altar",
        "AltarMenuLeft", "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom", "CountryName0", "AltarSimvol", "Bubble",
        "AltarScroll", "MainMenuLeft", "MainMenuRight", "MainMenuTopPremium", "MainMenuBottom", "UnderStart",
        "UnderAltar", "LogoTextInMenu", "DotJpg", "ARROW", "HintWindow" };
    for (const char* id : kMenuPictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (const char* font : { "Welcome", "WelcomeName", "Tutorial", "TextInPanel17" }) {
        m_out.fontNames.push_back({ kProgram, font });
    }
    for (const char* id : { "ScrollAltarText", "AltarButtonToolTip", "KLVButtonToolTip" }) {
        m_out.formattedTextIds.push_back({ kProgram, id });
    }
    // The same file as ReadMapScene's, but this walk requires the root "MenuEffect".
    const char kMenuFile[] = "MenuEffect.xml";
    AddProgramFile(kMenuFile);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kMenuFile, "MenuEffect");
    // Every picture id of every element, and the stones' stories.
    std::vector<const Element*> open { root };
    // Walks every element depth first; if the file did not load, the walk starts from a null root.
    while (!open.empty()) {
        const Element* element = open.back();
        open.pop_back();
        // Skips the null root of a file that failed to load.
        if (element == nullptr) {
            continue;
        }
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string value = a->Value();
            if (!value.empty() && value[0] == '#') {
                // Any attribute with a '#' value is a picture, labelled with its element's name,
                // as in "MenuEffect.xml: Stone".
                m_out.textureIds.push_back({ std::string(kMenuFile) + ": " + element->Name(), value.substr(1) });
            }
        }
        // Only "Stone" elements have their "text" read, as a formatted text.
        if (std::string(element->Name()) == "Stone" && element->Attribute("text") != nullptr) {
            m_out.formattedTextIds.push_back({ kMenuFile, element->Attribute("text") });
        }
        for (const Element* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            open.push_back(child);
        }
    }
}

// The shop's panels: the offers' files with the pictures and titles they
// name, and what the panels and the screensaver's thumbnails look up by
// their own names.
void Collector::ReadShop()
{
    static const char* const kShopPictures[] = { "StoreCoin", "KLV_Frame", "KLV_DotActive", "KLV_DotInactive",
        "screensavers_normal", "screensavers_active", "screensavers_pressed", "soundtrack_normal",
        "soundtrack_active", "soundtrack_pressed", "wallpapers_normal", "wallpapers_active", "wallpapers_pressed",
        "SmallBackgrounds", "SmallBackgroundsActive", "Lock", "HintWindow" };
    for (const char* id : kShopPictures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (const char* font : { "CountryName", "MapCountryActive", "TreasureOption", "Hint" }) {
        m_out.fontNames.push_back({ kProgram, font });
    }
    m_out.sampleNames.push_back({ kProgram, "hint_ispy" });
    for (int k = 1; k <= 7; ++k) {
        for (const char* kind : { "CountryOn", "CountryOff", "CountryLocked" }) {
            // For k = 1 to 7 this adds "CountryOn1", "CountryOff1" and "CountryLocked1" through
            // "CountryLocked7", 21 ids in all.
            m_out.formattedTextIds.push_back({ kProgram, kind + std::to_string(k) });
        }
    }
    AddProgramFile("MoreGamesSettings.xml");
    const std::pair<const char*, const char*> offers[] = { { "StoreOptions.xml", "#StoreOption" },
        { "TreasureOptions.xml", "#TreasureOption" } };
    for (const auto& [file, stem] : offers) {
        AddProgramFile(file);
        tinyxml2::XMLDocument document;
        const Element* root = Load(document, file, "options");
        // Options are counted from 1 in document order; n moves on in the loop's step together
        // with option.
        int n = 1;
        for (const Element* option = root != nullptr ? root->FirstChildElement("option") : nullptr; option != nullptr;
             option = option->NextSiblingElement("option"), ++n) {
            const std::string from = std::string(file) + ": option " + std::to_string(n);
            for (const char* look : { "Normal", "Active", "Press" }) {
                // stem + 1 skips the '#' of the stem, so option 2 of the store asks for
                // "StoreOption2Normal", "StoreOption2Active" and "StoreOption2Press".
                m_out.textureIds.push_back({ from, std::string(stem + 1) + std::to_string(n) + look });
            }
            const std::string title = Attribute(*option, "title");
            if (!title.empty()) {
                m_out.formattedTextIds.push_back({ from, title });
            }
            const std::string badge = Attribute(*option, "freeTex");
            if (!badge.empty()) {
                // "freeTex" is a "#id"; its first character is dropped.
                m_out.textureIds.push_back({ from, badge.substr(1) });
            }
        }
    }
}

// The splash layer the start-up loads, the pictures the splashes and the
// loading screen open by path, and the loading screen's stones.
void Collector::ReadStartScreens()
{
    // Queued as a layer file, so the loop in Collect reads it and the scripts it includes.
    Queue(m_out.layerFiles, kProgram, "Splashes.xml");
    for (const char* picture : { "..\\screenbranding\\loading.jpg", "..\\screenbranding\\loading_wide.png",
             "textures\\Local\\LoadingFon.png", "textures\\Local\\Loading.png", "textures\\Local\\LogoText.png",
             "textures\\Common\\ws_loading_left.png", "textures\\Common\\ws_loading_right.png" }) {
        // File paths relative to the data folder, checked on disk; the first two start one level
        // above it.
        AddFile(kProgram, picture);
    }
    m_out.textIds.push_back({ kProgram, "ClickToStart" });
    m_out.fontNames.push_back({ kProgram, "ActiveFont" });
    m_out.effectNames.push_back({ kProgram, "LoadScreenGlow" });
    // The hi-score table.
    for (const char* id : { "HiScoresBackGround", "HiScoresOkNormal", "HiScoresOkActive", "HiScoresOkPressed" }) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (const char* font : { "NamePanel", "HiScore", "TextInPanel17" }) {
        m_out.fontNames.push_back({ kProgram, font });
    }
    for (const char* text : { "HiScores", "Cycle", "Round" }) {
        m_out.textIds.push_back({ kProgram, text });
    }
    for (int stage = 1; stage <= 7; ++stage) {
        // "Country1" to "Country7".
        m_out.textIds.push_back({ kProgram, "Country" + std::to_string(stage) });
    }
    m_out.sampleNames.push_back({ kProgram, "HighScores" });
    m_out.effectNames.push_back({ kProgram, "HiScores" });
    // The help screen: its own pictures, those of the levels its
    // demonstrations show, its effects and artefacts, and what HelpData.xml
    // names.
    for (const char* id : { "HelpBackGround", "HelpBonus", "SunSimvol", "haft_outline", "ARROW", "ArtForHint",
             "CurNormal", "DotJpg", "FramePiece", "SunSimvol1", "SunSimvol2", "SunSimvol3", "SunSimvol4", "SunSimvol5",
             "SunSimvol6", "SunSimvol7", "HelpBackNormal", "HelpBackActive", "HelpBackPressed", "HelpRightNormal",
             "HelpRightActive", "HelpRightPressed", "HelpLeftNormal", "HelpLeftActive", "HelpLeftPressed" }) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    for (const char* effect : { "IspyHint", "ArtefactFlame1", "ArtefactFlame3" }) {
        m_out.effectNames.push_back({ kProgram, effect });
    }
    for (const char* artefact : { "Rome4", "Rome5", "Rome1", "RomeCrystal" }) {
        m_out.artefactIds.push_back({ kProgram, artefact });
    }
    const char kHelpFile[] = "HelpData.xml";
    // Drops a leading '#' when there is one and leaves other ids as written.
    const auto hashless = [](const std::string& id) { return !id.empty() && id[0] == '#' ? id.substr(1) : id; };
    AddProgramFile(kHelpFile);
    tinyxml2::XMLDocument help;
    const Element* helpRoot = Load(help, kHelpFile, "Help");
    const Element* lists = helpRoot != nullptr ? helpRoot->FirstChildElement("Lists") : nullptr;
    // Counts every "List" element of "Lists", each a help page.
    int pages = 0;
    for (const Element* list = lists != nullptr ? lists->FirstChildElement("List") : nullptr; list != nullptr;
         list = list->NextSiblingElement("List"), ++pages) {
        m_out.textureIds.push_back({ kHelpFile, hashless(Attribute(*list, "texture")) });
        const Element* texts = list->FirstChildElement("Texts");
        for (const Element* text = texts != nullptr ? texts->FirstChildElement("Text") : nullptr; text != nullptr;
             text = text->NextSiblingElement("Text")) {
            m_out.formattedTextIds.push_back({ kHelpFile, Attribute(*text, "textID") });
        }
    }
    // Checked only when the file loaded: a file with two lists is noted as "HelpData.xml: 2 pages,
    // ...".
    if (helpRoot != nullptr && pages != 3) {
        m_out.unreadable.push_back(std::string(kHelpFile) + ": " + std::to_string(pages)
            + " pages, where the help's demonstrations play three");
    }
    if (const Element* caption = helpRoot != nullptr ? helpRoot->FirstChildElement("Caption") : nullptr) {
        m_out.fontNames.push_back({ kHelpFile, Attribute(*caption, "font") });
        m_out.textIds.push_back({ kHelpFile, hashless(Attribute(*caption, "text")) });
    }
    const char kLoadScreenFile[] = "LoadScreen.xml";
    AddProgramFile(kLoadScreenFile);
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, kLoadScreenFile, "LoadScreen");
    int stones = 0;
    for (const Element* stone = root != nullptr ? root->FirstChildElement("Stone") : nullptr; stone != nullptr;
         stone = stone->NextSiblingElement("Stone")) {
        // Each stone's picture is a file path, checked on disk, not a "#id".
        AddFile(kLoadScreenFile, Attribute(*stone, "stoneTex"));
        ++stones;
    }
    // Exactly seven stones are expected; the count is checked only when the file loaded.
    if (root != nullptr && stones != 7) {
        m_out.unreadable.push_back(std::string(kLoadScreenFile) + ": " + std::to_string(stones)
            + " stones, where the progress frame fills seven");
    }
}

void Collector::ReadArtefactPanel()
{
    for (const char* id : kArtefactTickTextures) {
        m_out.textureIds.push_back({ kProgram, id });
    }
    m_out.fontNames.push_back({ kProgram, kSignatureFont });
    for (const char* id : kPanelTexts) {
        m_out.textIds.push_back({ kProgram, id });
    }
    tinyxml2::XMLDocument constants;
    const Element* root = Load(constants, kConstantsFile, "GameplayConst");
    // Shared by the three sections of GameplayConst.xml and the "Constants" section of the field's
    // constants, which carry the same panel constants.
    const auto readSection = [&](const Element* section, const std::string& from) {
        if (section == nullptr) {
            m_out.unreadable.push_back(from + " is missing");
            return;
        }
        for (const char* constant : kPanelPictureConstants) {
            const Element* picture = section->FirstChildElement(constant);
            // A missing constant still adds a reference, with an empty id.
            const std::string id = picture != nullptr ? Attribute(*picture, "value") : "";
            m_out.textureIds.push_back({ from, id.empty() ? id : id.substr(1) });
        }
        const Element* countFont = section->FirstChildElement("AssemblingCountFont");
        // The font and artefact references are added even when their constants are missing, with
        // empty names.
        m_out.fontNames.push_back({ from, countFont != nullptr ? Attribute(*countFont, "value") : "" });
        const Element* training = section->FirstChildElement("TrainArtefactId");
        m_out.artefactIds.push_back({ from, training != nullptr ? Attribute(*training, "value") : "" });
    };
    for (const char* name : kPanelSections) {
        readSection(root != nullptr ? root->FirstChildElement(name) : nullptr, std::string(kConstantsFile) + ": " + name);
    }
    AddProgramFile(kFieldConstantsFile);
    tinyxml2::XMLDocument fieldConstants;
    const Element* fieldRoot = Load(fieldConstants, kFieldConstantsFile, nullptr);
    readSection(fieldRoot != nullptr ? fieldRoot->FirstChildElement("Constants") : nullptr,
        std::string(kFieldConstantsFile) + ": Constants");

    AddProgramFile(kAltarWantedFile);
    tinyxml2::XMLDocument wanted;
    // Load's result goes straight into ForEachChild; a missing or unreadable file visits nothing.
    ForEachChild(Load(wanted, kAltarWantedFile, nullptr), "element", [&](const Element& element) {
        m_out.artefactIds.push_back({ kAltarWantedFile, Attribute(element, "artefactId") });
    });
}

void Collector::ReadParticleFile(const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    ForEachChild(root, "ParticleSystem", [&](const Element& system) {
        // Each system's name is declared for the effect files that name their systems, and its
        // picture is checked on disk.
        Declare(m_out.particleSystems, file, Attribute(system, "name"));
        AddParticlePicture(file, system);
    });
}

void Collector::ReadEffectFile(const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    if (root == nullptr) {
        return;
    }
    // Systems of the root's own make the effects name their systems.
    const bool byReference = root->FirstChildElement("ParticleSystem") != nullptr;
    ForEachChild(root, "Effect", [&](const Element& effect) {
        Declare(m_out.effects, file, Attribute(effect, "name"));
        ForEachChild(&effect, "ParticleSystem", [&](const Element& system) {
            // Here an effect's systems are names checked against particleSystems, which only
            // ReadParticleFile fills; otherwise each system is written inline and its picture is
            // checked as a file.
            if (byReference) {
                m_out.particleSystemNames.push_back({ file, Attribute(system, "name") });
            } else {
                AddParticlePicture(file, system);
            }
        });
    });
}

void Collector::ReadMovie(const std::string& file)
{
    tinyxml2::XMLDocument document;
    // The root must be "movie".
    const Element* root = Load(document, file, "movie");
    if (root == nullptr) {
        return;
    }
    const std::string script = Attribute(*root, "bindedLua");
    if (!script.empty()) {
        // The movie's bound script goes into its own list, apart from the program's scripts, with
        // a reference from the movie file.
        Queue(m_out.movieScripts, file, script);
    }
    const auto declare = [&](const char* kind, const std::string& id) {
        // Declarations are keyed "movie: kind id", so two movies may use the same id without a
        // clash, and repeats are not reported.
        m_out.movieResources.insert(file + ": " + kind + " " + id);
    };
    const Element* resources = root->FirstChildElement("Resources");
    ForEachChild(resources, "texture", [&](const Element& texture) {
        declare("picture", Attribute(texture, "id"));
        AddFile(file, Attribute(texture, "path"));
    });
    ForEachChild(resources, "Animation", [&](const Element& animation) {
        declare("animation", Attribute(animation, "id"));
        AddFile(file, Attribute(animation, "path"));
    });
    ForEachChild(resources, "FrameAnimation", [&](const Element& animation) {
        declare("animation", Attribute(animation, "id"));
        // MoviePlayerAnimationResource composes the frame names; "step" defaults to 1, while a
        // missing "first" or "count" gives tinyxml2's default of 0.
        const MoviePlayerAnimationResource frames(Attribute(animation, "path"), Attribute(animation, "prefix"),
            Attribute(animation, "extension"), animation.IntAttribute("first"), animation.IntAttribute("count"),
            animation.IntAttribute("step", 1));
        for (int k = 0; k < frames.GetCount(); ++k) {
            AddFile(file, frames.FileName(k));
        }
    });
    ForEachChild(resources, "Effect", [&](const Element& effect) {
        declare("effect", Attribute(effect, "id"));
        ForEachChild(&effect, "ParticleSystem", [&](const Element& system) { AddParticlePicture(file, system); });
    });
    ForEachChild(resources, "TextFile", [&](const Element& texts) {
        const std::string path = Attribute(texts, "path");
        m_out.otherFiles.push_back(path);
        AddFile(file, path);
        // The text file is listed among the other files and read at once, declaring its texts
        // under this movie.
        ReadMovieTexts(file, path);
    });
    // Each object shows a resource of its own kind.
    for (const std::string kind : { "picture", "effect", "animation", "text" }) {
        ForEachChild(root->FirstChildElement("objects"), kind.c_str(), [&](const Element& object) {
            // The from label is the movie file; the name is the same "movie: kind id" key that the
            // declarations use.
            m_out.movieResourceIds.push_back({ file, file + ": " + kind + " " + Attribute(object, "resId") });
        });
    }
}

void Collector::ReadMovieTexts(const std::string& movie, const std::string& file)
{
    tinyxml2::XMLDocument document;
    const Element* root = Load(document, file, nullptr);
    ForEachChild(root, "text", [&](const Element& text) {
        std::string id = Attribute(text, "id");
        // Spaces in a text id become '_', so "Scene one" is declared as "Scene_one", and an
        // object's resId must use the underscore.
        std::replace(id.begin(), id.end(), ' ', '_');
        m_out.movieResources.insert(movie + ": text " + id);
        // The whole text in one child, or a line or more in each child.
        const Element* whole = text.FirstChildElement("text");
        // With a "text" child, only that child is read; otherwise every child element is a line,
        // and the loop's step moves through the siblings.
        for (const Element* line = whole != nullptr ? whole : text.FirstChildElement(); line != nullptr;
             line = whole != nullptr ? nullptr : line->NextSiblingElement()) {
            // Each line's font is a reference; a line without "font" adds an empty name.
            m_out.fontNames.push_back({ file, Attribute(*line, "font") });
        }
    });
}

void AddUndeclared(
    const std::vector<Reference>& references, const std::set<std::string>& declared, std::vector<std::string>& broken)
{
    for (const Reference& reference : references) {
        // A name missing from declared adds "from: name"; a name referenced from several places is
        // reported once per place.
        if (declared.count(reference.name) == 0) {
            broken.push_back(reference.from + ": " + reference.name);
        }
    }
}

} // namespace

DataReferences CollectReferences()
{
    // A fresh Collector per call, so each call starts from empty lists and sets.
    return Collector().Collect();
}

std::vector<std::string> FindBrokenReferences(const DataReferences& references)
{
    std::vector<std::string> broken;
    for (const Reference& file : references.files) {
        // Each file reference is checked on disk by its name; a file named from several places is
        // reported once for each.
        if (!FileExists(file.name)) {
            broken.push_back(file.from + ": " + file.name);
        }
    }
    // Picture ids are checked against the "Textures2D" declarations only.
    AddUndeclared(references.textureIds, references.rectangleTextures, broken);
    AddUndeclared(references.levelIds, references.levels, broken);
    AddUndeclared(references.artefactIds, references.artefacts, broken);
    AddUndeclared(references.layerNames, references.layers, broken);
    AddUndeclared(references.sampleNames, references.samples, broken);
    AddUndeclared(references.trackNames, references.tracks, broken);
    AddUndeclared(references.fontNames, references.fonts, broken);
    AddUndeclared(references.textIds, references.strings, broken);
    AddUndeclared(references.formattedTextIds, references.formattedTexts, broken);
    AddUndeclared(references.particleSystemNames, references.particleSystems, broken);
    AddUndeclared(references.effectNames, references.effects, broken);
    AddUndeclared(references.stripAnimationIds, references.stripAnimations, broken);
    AddUndeclared(references.frameSequenceIds, references.frameSequences, broken);
    AddUndeclared(references.movieResourceIds, references.movieResources, broken);
    // The unreadable entries and then the duplicates follow the reference checks, so the report
    // lists missing files, undeclared names, unreadable data and duplicates in that order.
    broken.insert(broken.end(), references.unreadable.begin(), references.unreadable.end());
    broken.insert(broken.end(), references.duplicates.begin(), references.duplicates.end());
    return broken;
}

} // namespace sampledata
