/*
 * Builds the match-3 field widget and handles the messages that the scripts send it. The
 * constructor loads the field's textures, buttons, bonus slots and sun sectors. It then reads the
 * game constants file to build the constants, side panel, assembling grid and artefact panel.
 * AcceptMessage maps each script message to a load, release, pause or save of the level and
 * unlocks the board when flashes and swaps end. Match3FieldEffects puts the board's effect
 * requests into the lower effect list. Match3SunField forwards each sun-effect call to the fields
 * of the Match3 it wraps. Class-wide textures are looked up once and cleared by
 * ForgetClassTextures when the resources are destroyed.
 */
#include "match3/match3_field.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/assembling_grid.h"
#include "effects/chip_destroyers.h"
#include "effects/field_effects.h"
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "effects/round_caption.h"
#include "effects/text_effects.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/hint_window.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "gui/timed_action_queue.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <iterator>

namespace {

const char* const kLogTitle = "Match-3 field";
// Passed to SetAddressMode for every texture that FieldTexture is asked to clamp.
constexpr int kClampedAddress = 1;

// A picture of the resources, set to the filtering and addressing it is
// drawn with; null (logged by the lookup) when there is none.
RectangleTexture* FieldTexture(const std::string& id, bool linear, bool clamped)
{
    // The filter and address mode are set on the object the lookup returns, so they are set again
    // at each call for the same id.
    RectangleTexture* texture = GUI::LookUpLayerTexture(id);
    if (texture != nullptr) {
        if (linear) {
            texture->SetFilter(kLinearFilter);
        }
        if (clamped) {
            texture->SetAddressMode(kClampedAddress);
        }
    }
    return texture;
}

// Construct reads these into texts[] by position, so the order matters: index 0 also becomes the
// "no moves" caption and index 2 is the hurry-up text.
const char* const kTextIds[13] = { "NoMovesReshuffle", "NoMovesReshuffle2", "HarryUpTimeIsOut", "LevelComplete",
    "YouLoseLife", "ReadyToUse", "NotReady", "SunNotExist", "Procent", "BombBonus", "TimeBonus", "SwapBonus",
    "FlashBonus" };

} // namespace

// Relative names; ReadGameConstants passes constantsFile through NativePath before loading it.
std::string Match3::levelFile = "level.xml";
std::string Match3::bonusFactorsFile = "GenerateBonusFactors.xml";
std::string Match3::constantsFile = "GameConstants.xml";

bool Match3::previewMode = false;
float Match3::previewTimer = 0.0f;
// Loaded by the first field constructed while it is null, and set back to null by
// ForgetClassTextures.
RectangleTexture* Match3::squaresTexture = nullptr;
RectangleTexture* Match3::chainTextures[3] = {};
float Match3::animTime = 0.0f;
// -1 means no artefact; ReleaseResources checks the range before releasing that artefact's
// textures and then sets this back to -1.
int Match3::artefactIndex = -1;
Point Match3::artefactOrigin;

// PlaySample checks for null, so setting this to null silences every field sample.
Match3FieldEffects::SamplePlayer Match3FieldEffects::samplePlayer = &GUI::PlayControlSample;

void Match3FieldEffects::PlaySample(const std::string& name)
{
    if (samplePlayer != nullptr) {
        samplePlayer(name);
    }
}

void Match3FieldEffects::AddSquareDestroyerD(int kind, const Point& at, const std::string& sample, float delay)
{
    LowerEffectList.push_back(std::make_unique<SquareDestroyerD>(kind, at.x, at.y, sample, delay));
}

void Match3FieldEffects::AddSquareDestroyerMy(const Point& at)
{
    LowerEffectList.push_back(std::make_unique<SquareDestroyerMy>(at.x, at.y));
}

void Match3FieldEffects::AddComboText(int picture, const Point& at)
{
    // An index outside 0..2, or a chain texture not loaded, gives a null texture and a default
    // Rect for the size. For example, picture 1 uses chainTextures[1] with that texture's own
    // width and height.
    RectangleTexture* texture = picture >= 0 && picture < 3 ? Match3::chainTextures[picture] : nullptr;
    const Rect size = texture != nullptr ? texture->GetRect() : Rect();
    LowerEffectList.push_back(std::make_unique<ComboText>("", at, texture, size.width, size.height));
}

void Match3FieldEffects::AddScoreLevitation(const std::string& text, const Point& at, int chainCount, bool flag)
{
    LowerEffectList.push_back(std::make_unique<ScoreLevitation>(text, at, chainCount, flag));
}

void Match3FieldEffects::AddNoMovesText(const Point& at)
{
    // noMovesText is copied from texts[0] in Construct, so it is empty until the field is
    // constructed.
    auto caption = std::make_unique<LetterText>(noMovesText, at, Point(0, 0), 0.0f, 0.5f);
    caption->SetFont("ActiveFont");
    LowerEffectList.push_back(std::move(caption));
}

// --- Side panel ------------------------------------------------------------

SidePanel::SidePanel()
    : leftTexture(FieldTexture("#LeftPanel", true, true))
    , left8Texture(FieldTexture("#LeftPanel8", true, true))
    , topTexture(FieldTexture("#TopPanel", true, true))
    , rightTexture(FieldTexture("#RightPanel", true, true))
    , bottomTexture(FieldTexture("#BottomPanel", true, true))
{
}

SidePanel::~SidePanel() = default;

void SidePanel::SetTitle(
    const std::string& newTitle, const ISpyConstants* constants, GameInfo& info, bool secondCampaign)
{
    // Reset at each call, so a main-campaign title set after a second-campaign level shows no
    // leftover description.
    description.reset();
    if (secondCampaign) {
        // The bonus artefact is chosen by the bonus stage and level, and its text is looked up
        // under the id plus "-Desc". title and roundLine keep their earlier values on this path.
        const std::string id = info.GetBonusArtefactId(info.getBonusStage(), info.getBonusLevel());
        description = std::make_unique<RichText>(TextTable::GetText(id + "-Desc"), "CountryName", 190, 0.7f);
        firstStage = false;
    } else {
        title = newTitle;
        // For example, round 3 gives the "Round" table text followed by " 3".
        roundLine = TextTable::GetText("Round") + " " + std::to_string(info.getRound());
        firstStage = info.getStage() == 1;
    }
    // With no constants, titlePos keeps its previous value.
    if (constants != nullptr) {
        titlePos = constants->GetPoint("PanelTitlePos");
    }
}

// --- Construction ----------------------------------------------------------

Match3::Match3(const std::string& name, const tinyxml2::XMLElement* element) : Match3(name, element, gameInfo) {}

Match3::Match3(const std::string& name, const tinyxml2::XMLElement* element, GameInfo& gameState)
    : Widget(name)
    , Match3FieldServices(gameState)
    , Match3Board(delayedActions, state, fieldEffects)
{
    // Runs after every base and member is built, so the board already holds its references when
    // the textures and constants are read.
    Construct(element);
}

void Match3::Construct(const tinyxml2::XMLElement* /*element*/)
{
    // The widget reads nothing of its own from the layer element.
    for (int i = 0; i < 13; ++i) {
        texts[i] = TextTable::GetText(kTextIds[i]);
    }
    // A copy: texts[0] is not read again for the caption after this line.
    fieldEffects.noMovesText = texts[0];
    hintWindow = std::make_shared<TutorialWindow>();
    // Seven colours, one for each of the seven sectors built below; AddSectorEffect falls back to
    // a default colour for any index outside them.
    sectorColors = { Color(255, 211, 0), Color(62, 128, 255), Color(255, 223, 0), Color(255, 107, 67),
        Color(254, 94, 235), Color(100, 255, 140), Color(0, 194, 255) };
    // Offsets of each sector's texture from the sun symbol; sector i uses the texture "#SunSimvol"
    // followed by i + 1.
    const Point sectorOffsets[7] = { Point(28, 39), Point(39, 24), Point(40, 6), Point(18, 2), Point(3, 7),
        Point(2, 26), Point(10, 37) };
    for (int i = 0; i < 7; ++i) {
        SunSector sector;
        sector.texture = FieldTexture("#SunSimvol" + std::to_string(i + 1), true, true);
        sector.offset = sectorOffsets[i];
        sunSectors.push_back(sector);
    }
    // Corners by slot index; the last entry is the money bag's slot.
    const Point slotCorners[kBonusSlotCount]
        = { Point(387, 7), Point(293, 7), Point(653, 7), Point(557, 7), Point(120, 280) };
    for (int i = 0; i < kBonusSlotCount; ++i) {
        BonusSlot& slot = bonusSlots[i];
        slot.x = slotCorners[i].x;
        slot.y = slotCorners[i].y;
        slot.index = i;
        // Only held-bonus slots get a background texture; the money bag slot keeps null.
        if (i < kHeldBonusCount) {
            slot.backTexture = FieldTexture("#BonusSubstr" + std::to_string(i + 1), false, false);
        }
    }
    // Sixteen entries, each 0.01.
    sunIncrements.assign(16, 0.01f);
    // The class-wide texture is looked up only while null. The forget callback is registered with
    // it, so the pointer is cleared when the resources are destroyed and looked up again by the
    // next field.
    if (squaresTexture == nullptr) {
        squaresTexture = FieldTexture("#squares_texture", false, false);
        Core::g_resourceManager.ForgetOnDestroy(&Match3::ForgetClassTextures);
    }
    // The cells start outside the field with no chip (the board's own
    // initial state).
    framePieceTexture = FieldTexture("#FramePiece", false, false);
    sunBackTexture = FieldTexture("#SunSimvolBack", true, true);
    timeFixTexture = FieldTexture("#TimeFix", true, false);
    coinTexture = FieldTexture("#Match3Coin", true, false);
    sunSymbolTexture = FieldTexture("#SunSimvol", true, false);
    // The button is handed to menuButtons, which the destructor relies on to release it.
    menuButtons.Add(new HandButtonSimple("Menu", this, 763, 574, FieldTexture("#GameMenuNormal1", false, false),
        FieldTexture("#GameMenuActive1", false, false), FieldTexture("#GameMenuPressed1", false, false), nullptr));
    // Each add button sits at its slot's corner plus this offset; for example, slot 0 at (387, 7)
    // puts its button at (442, 18).
    const Point addOffsets[kHeldBonusCount] = { Point(55, 11), Point(53, 11), Point(54, 11), Point(55, 11) };
    for (int i = 0; i < kHeldBonusCount; ++i) {
        addBonusButtons.push_back(std::make_unique<HandButtonSimple>("AddBonus", this,
            bonusSlots[i].x + addOffsets[i].x, bonusSlots[i].y + addOffsets[i].y,
            FieldTexture("#AddBonusNormal", false, false), FieldTexture("#AddBonusActive", false, false),
            FieldTexture("#AddBonusPress", false, false), nullptr));
    }
    roundCaption = std::make_unique<RoundCaption>();
    // Builds the constants, side panel, grid and panel. The grid is handed assemblingEffects,
    // which finds the groups by name at use, so filling effectGroups below is still seen by it.
    ReadGameConstants();
    shadePanelTexture = FieldTexture("#ShadePanel", true, false);
    // The four named groups that the assembling grid's effects are started in.
    for (const char* group : { "FlyAssembled", "Assembled", "ShowHint", "ScoreLevitation" }) {
        effectGroups[group] = std::make_unique<ParticleEffectGroup>();
    }
    const char* const chainIds[3] = { "#Chain1Tex", "#Chain2Tex", "#Chain3Tex" };
    for (int i = 0; i < 3; ++i) {
        // Each chain texture is looked up only while null, and each new lookup registers the
        // forget callback again.
        if (chainTextures[i] == nullptr) {
            chainTextures[i] = FieldTexture(chainIds[i], false, false);
            Core::g_resourceManager.ForgetOnDestroy(&Match3::ForgetClassTextures);
        }
    }
}

void Match3::ForgetClassTextures()
{
    // Only the pointers are cleared; the next constructed field looks the textures up again.
    squaresTexture = nullptr;
    std::fill(std::begin(chainTextures), std::end(chainTextures), nullptr);
}

void Match3::ReadGameConstants()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = nullptr;
    // On failure root stays null and the read error is logged once here.
    if (document.LoadFile(NativePath(constantsFile).c_str()) == tinyxml2::XML_SUCCESS) {
        root = document.RootElement();
    } else {
        LogError(kLogTitle, constantsFile + " cannot be read: " + std::string(document.ErrorStr()));
    }
    // A missing child is logged only when the file itself was read, so a failed file does not add
    // one log line per child.
    auto child = [&](const char* name) -> const tinyxml2::XMLElement* {
        const tinyxml2::XMLElement* element = root != nullptr ? root->FirstChildElement(name) : nullptr;
        if (root != nullptr && element == nullptr) {
            LogError(kLogTitle, constantsFile + " has no \"" + name + "\"");
        }
        return element;
    };
    // A missing part leaves the field without what it would have built: the
    // constants then come from the common section alone.
    constants = std::make_shared<ISpyConstants>(child("Constants"), "GameplayConst.xml", "Common");
    sidePanel = std::make_unique<SidePanel>();
    assemblingGrid = std::make_unique<AssemblingGrid>(child("AssemblingArtefacts"), constants, &assemblingEffects);
    // Built on the same shared constants as the grid.
    artefactPanel = std::make_unique<ArtefactPanel>(child("AssembledArtefacts"), constants, false);
}

Match3::~Match3()
{
    // The "Menu" button goes with menuButtons. The grid ends its effects in
    // the groups, so it goes first.
    assemblingGrid.reset();
    addBonusButtons.clear();
    hintWindow.reset();
    effects.Destroy();
    sunEffects.Destroy();
    // Each group's effects are destroyed before the map frees the groups themselves.
    for (auto& group : effectGroups) {
        group.second->Destroy();
    }
}

// --- Messages --------------------------------------------------------------

void Match3::AcceptMessage(const Message& message)
{
    // Messages are told apart only by their publisher name; an unknown name changes nothing.
    const std::string name = message.getPublisher();
    if (name == "LoadLevel") {
        // LoadLevel sets levelRefused, which both branches below check.
        LoadLevel();
        // A level that was not opened gets no intro, no clock and no rules.
        if (!levelRefused && playIntro) {
            StartLevel();
        } else if (!levelRefused) {
            // With no intro (after "LoadGame") the board is unlocked and unpaused at once instead
            // of by the intro.
            busy = false;
            fieldChanged = true;
            paused = false;
        }
        // Reset after each load, so only the first load after "LoadGame" skips the intro.
        playIntro = true;
    } else if (name == "UpdateQirBonusesAndMoney") {
        for (int i = 0; i < kHeldBonusCount; ++i) {
            // The slot shows the stock minus bonuses still flying to it; for example, a stock of 3
            // with one in flight shows 2.
            bonusSlots[i].count = info.getBonusQirCount(i) - bonusSlots[i].inFlight;
        }
    } else if (name == "ReleaseResources") {
        ReleaseResources();
    } else if (name == "Reinit") {
        // Unlike "LoadLevel", this always starts the level with its intro and leaves playIntro
        // unchanged.
        ReleaseResources();
        LoadLevel();
        if (!levelRefused) {
            StartLevel();
        }
    } else if (name == "FlashFinish") {
        // The field is refilled before the board is unlocked, so the player cannot act on the gaps
        // left by the flash.
        FallAndRefill();
        busy = false;
        reshuffling = false;
    } else if (name == "SwapFinish") {
        // Only the last pending swap unlocks the board; with two pending, the first "SwapFinish"
        // leaves 1 and the board stays busy.
        --pendingSwaps;
        if (pendingSwaps == 0) {
            busy = false;
            reshuffling = false;
        }
    } else if (name == "Reshuffle") {
        Reshuffle();
    } else if (name == "Complete") {
        // Result 0 is a won level.
        EndLevel(0);
    } else if (name == "LoadGame") {
        playIntro = false;
    } else if (name == "SaveGame") {
        // A level whose data could not be used has nothing to save.
        if (levelLoaded) {
            // Parameter 1 in the second campaign sets the level timer to 0 before the field is
            // written.
            if (message.getIntegerParam() == 1 && shared.secondCampaign) {
                levelTimer.Reset(0.0f);
            }
            SaveField();
        }
    } else if (name == "Pause") {
        paused = true;
        // Pause stops the delayed actions before the effects; "Continue" resumes them in the
        // opposite order.
        delayedActions.Pause();
        effects.PauseAll();
    } else if (name == "Continue") {
        paused = false;
        effects.ResumeAll();
        delayedActions.Resume();
    } else if (name == "SetPreviewSSMode") {
        if (message.getIntegerParam() > 0) {
            previewMode = true;
            // A positive parameter starts the preview with a 20-second timer.
            previewTimer = 20.0f;
        } else {
            previewMode = false;
            // Turning the preview off sends "SetTimeEnabled" 0 to the backgrounds of stage layers
            // 1 to 7.
            for (int stage = 1; stage <= 7; ++stage) {
                SendToBackground(stage, Message("SetTimeEnabled", 0));
            }
        }
    }
    // "Clear", "Tutorial Draw", "Fadeout" and anything else: nothing.
}

Message Match3::QueryState(const Message& message)
{
    if (message.getPublisher() == "LevelRefused") {
        // Answered "1" or "0" from the last "LoadLevel"; every other query goes to the Widget.
        return Message(message.getPublisher(), levelRefused ? "1" : "0");
    }
    return Widget::QueryState(message);
}

void Match3::SendToBackground(int stage, const Message& message)
{
    // A missing layer or "Background" widget means the message is dropped without a log.
    Layer* layer = Core::guiManager.getLayer("StageLayer_" + std::to_string(stage));
    Widget* background = layer != nullptr ? layer->getWidget("Background") : nullptr;
    if (background != nullptr) {
        background->AcceptMessage(message);
    }
}

void Match3::ReleaseResources()
{
    // The selection and dying chips are dropped before ReleaseCells frees the cells they point
    // into.
    selectedChip = nullptr;
    dyingChips.clear();
    ClearFieldEffects();
    // The lightnings and the killer sun just deleted never reach their end,
    // which is what would have counted them off.
    flashCount = 0;
    killerSunRunning = false;
    effects.KillAll();
    sunEffects.KillAll();
    // Cleared and then resumed, so a queue paused by "Pause" does not stay paused for the next
    // level.
    delayedActions.Clear();
    delayedActions.Resume();
    ReleaseCells();
    hintWindow->Hide();
    tutorialQueue.clear();
    // The artefact's textures are released only for an index inside the catalogue.
    if (artefactIndex >= 0 && artefactIndex < artefactCatalogue.GetCount()) {
        ArtefactPicture& artefact = artefactCatalogue.GetArtefactAt(artefactIndex);
        artefact.ReleaseTextures();
        artefact.ReleaseElementTextures();
    }
    artefactIndex = -1;
    collectedPieces = 0;
    assemblingGrid->Release();
    artefactPanel->RemoveAllCells();
    pendingSunRuns.clear();
    backgroundTiles.clear();
    shared.SetLevelKinds({});
    shared.levelKindCount = 0;
    // With this false, "SaveGame" writes nothing until a level loads again.
    levelLoaded = false;
}

void Match3::SetCellAppear(int column, int row, int value)
{
    // Coordinates outside the field are ignored.
    if (InField(column, row)) {
        cells[column][row].appear = value;
    }
}

bool Match3::IsTutorialSuppressed(const std::string& name) const
{
    return hintWindow->IsSuppressed(name);
}

void Match3::PlayFieldSample(const std::string& name)
{
    fieldEffects.PlaySample(name);
}

// --- Effects of the assembling grid ----------------------------------------

ParticleEffectGroup* Match3AssemblingEffects::FindGroup(const std::string& name) const
{
    // An unknown group name gives null.
    const auto found = m_groups.find(name);
    return found != m_groups.end() ? found->second.get() : nullptr;
}

// --- The sun's effects, the hurry-up text and the level's statistics -------

void Match3::AddSectorEffect(int sector)
{
    // An index outside sectorColors gets a default Color.
    const Color color = sector >= 0 && static_cast<size_t>(sector) < sectorColors.size()
        ? sectorColors[static_cast<size_t>(sector)]
        : Color();
    GameEffectList.push_back(std::make_unique<NewSector>(this, 0.4f, color, sector, 1.0f, 10));
}

void Match3::StartSunEffects(bool completed)
{
    if (completed) {
        // The last sector has just filled: the burner flares over the sun.
        GameEffectList.push_back(std::make_unique<SunBurner>(0.5f, &sunField));
        return;
    }
    // The full sun is shown: its ring and its rays.
    const Color ringColor(static_cast<uint8_t>(RandomInt(205)), static_cast<uint8_t>(RandomInt(205) + 50), 0, 255);
    GameEffectList.push_back(std::make_unique<SunRing>(0.2f, ringColor));
    GameEffectList.push_back(std::make_unique<ActiveSun>());
}

void Match3::ShowHurryUpText()
{
    // The lower list draws in field coordinates.
    auto warning = std::make_unique<LetterText>(texts[2], Point(500, 100) - fieldOrigin, Point(0, 0), 0.0f, 0.2f);
    warning->SetKind(6);
    warning->SetFont("TimeIsOut");
    warning->DisableShadow();
    LowerEffectList.push_back(std::move(warning));
}

void Match3::CountLevelStat(const std::string& column)
{
    info.IncLevelStat(column);
}

void Match3::PlaySunSample(const std::string& name, float volumeFactor)
{
    // The volume factor is set for the sample's name before it is played through the field.
    Sound::g_soundSystem.SetSampleVolumeFactor(name, volumeFactor);
    PlayFieldSample(name);
}

// --- What the sun effects reach of the field ------------------------------------

void Match3SunField::AddSunPulse(float amount)
{
    // Pulses add up; nothing here bounds the total.
    m_field.sunPulse += amount;
}

void Match3SunField::CountLevelStat(const std::string& column)
{
    m_field.CountLevelStat(column);
}

void Match3SunField::SetKillerSunRunning(bool running)
{
    m_field.killerSunRunning = running;
}

void Match3SunField::SetSunFull(bool full)
{
    m_field.sunFull = full;
}

void Match3SunField::SetBusy(bool busy)
{
    m_field.busy = busy;
}

Point Match3SunField::GetFieldOrigin() const
{
    return m_field.fieldOrigin;
}

ApproachValue& Match3SunField::SunEnergy()
{
    return m_field.sunEnergy;
}

int Match3SunField::GetSunSectorValue(int index) const
{
    const std::vector<SunSector>& sectors = m_field.sunSectors;
    // An index outside the sectors reads as 0.
    return index >= 0 && static_cast<size_t>(index) < sectors.size() ? sectors[static_cast<size_t>(index)].value : 0;
}

void Match3SunField::SetSunSectorValue(int index, int value)
{
    std::vector<SunSector>& sectors = m_field.sunSectors;
    // An index outside the sectors is ignored.
    if (index >= 0 && static_cast<size_t>(index) < sectors.size()) {
        sectors[static_cast<size_t>(index)].value = value;
    }
}

int Match3SunField::GetSunSectorCount() const
{
    return static_cast<int>(m_field.sunSectors.size());
}

void Match3SunField::DestroyCell(int column, int row)
{
    m_field.DestroyCell(column, row);
}

void Match3SunField::FallAndRefill()
{
    m_field.FallAndRefill();
}

void Match3SunField::StartFieldEffect(const std::string& name, float x, float y)
{
    ParticleEffect* effect = m_field.AddEffect(name).Get();
    // AddEffect may give no effect; the position is set before Reset so the effect starts at that
    // point.
    if (effect) {
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
    }
}

void Match3SunField::PlaySunSample(const std::string& name, float volumeFactor)
{
    m_field.PlaySunSample(name, volumeFactor);
}
