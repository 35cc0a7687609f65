/*
 * Runs the scene behind the old main menu: one tall sea picture from the surface down to the
 * altar, which the view dives into and climbs out of, with the opening cutscene's storm, lightning
 * and carried stones laid over it. The constructor loads the pictures and reads the widget's
 * section of the effect file. AcceptMessage turns published names into modes, dives and re-reads;
 * Update advances the intro, the dive, the bubbles and the altar's life; Draw composes the upper
 * view, the lower view, the dive layer, the transit fishes and the altar frame. UpdateDive writes
 * pos, scroll, progress, angle, direction and moving, and the update and draw steps after it read
 * them; stoneCount bounds which stones count as placed in all of them. The section must be read
 * before Init builds the stone stars, and StartMult reads it again before pairing the carried
 * stones with the stones.
 */
#include "menu/main_menu_fon_old.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "effects/slide_transitions.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "gui/controller_manager.h"
#include "gui/controls/button_group.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/screen.h"
#include "menu/menu_button.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"

#include <glm/vec3.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// The depth at which the upper view has scrolled fully away, and the depth
// from which the lower view scrolls in.
constexpr float kViewTurn = 625.0f;
constexpr float kLowerStart = 4209.0f;
// The altar's slot count: it bounds stoneCount, sizes flashTimers and is the count each list in
// the section is checked against.
constexpr int kSevenStones = 7;
// The point every crystal flash is handed when it is made; it is the same for all seven stones.
const Point kAltarTarget(461, 301);

// Linear pictures go through the scene's own loader, which alone takes the clamped flag; the rest
// come straight from the resource manager, and clamped is then ignored.
RectangleTexture* Picture(const char* id, bool linear = true, bool clamped = false)
{
    return linear ? Menu::LinearSceneTexture(id, clamped) : Core::g_resourceManager.GetTexture(id);
}

// A picture that failed to load is skipped here, so every draw step can call this without its own
// null check.
void DrawAt(RectangleTexture* texture, int x, int y)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(Point(x, y));
    }
}

// Lets the effect end its own way; the handle is emptied either way, so a later FinishEffect or
// IsRunning on it finds nothing.
void FinishEffect(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->Finish();
    }
    handle = ParticleEffectHandle();
}

// Unlike FinishEffect, the effect is marked dead at once instead of being asked to finish.
void KillEffect(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->dead = true;
    }
    handle = ParticleEffectHandle();
}

// The position is set before Reset so the effect starts at that point; if the observer makes no
// effect, the empty handle is returned and the caller's Get() checks cover it.
ParticleEffectHandle StartEffectAt(ParticleEffectGroup& group, const std::string& name, float x, float y)
{
    ParticleEffectHandle handle = Core::effectObserver.CreateEffect(&group, name);
    if (ParticleEffect* effect = handle.Get()) {
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
    }
    return handle;
}

} // namespace

// The element argument is unused: the scene's data comes from the effect file, read by
// ReadSection. The four effect groups are made here and destroyed in the destructor.
MainMenuFonOld::MainMenuFonOld(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name),
      buttons(std::make_unique<ButtonGroup>()),
      paper(false),
      diveEffects(std::make_unique<ParticleEffectGroup>()),
      introEffects(std::make_unique<ParticleEffectGroup>()),
      altarEffects(std::make_unique<ParticleEffectGroup>()),
      starEffects(std::make_unique<ParticleEffectGroup>())
{
    (void)element;
    pictures.sea = Picture("#FonSea");
    pictures.sea2 = Picture("#FonSea2");
    pictures.sky = Picture("#FonSky");
    pictures.smoke = Picture("#FonSmoke");
    pictures.ray = Picture("#FonRay");
    pictures.seaBetween = Picture("#FonSeaBetween");
    pictures.seaBetween2 = Picture("#FonSeaBetween2");
    pictures.altarFon = Picture("#AltarFon");
    pictures.altarBesedka = Picture("#AltarBesedka");
    pictures.altarArka = Picture("#AltarArka");
    pictures.altar = Picture("#Altar");
    pictures.menuLeft = Picture("#AltarMenuLeft");
    pictures.menuRight = Picture("#AltarMenuRight");
    pictures.menuTop = Picture("#AltarMenuTop");
    pictures.menuBottom = Picture("#AltarMenuBottom");
    pictures.countryName = Picture("#CountryName0");
    pictures.altarSymbol = Picture("#AltarSimvol");
    pictures.schoolFish = Picture("#Fishka");
    pictures.townCentre = Picture("#TownCenterBig");
    pictures.transitStrip = Picture("#TownSeaTransitStrip");
    pictures.transitStrip2 = Picture("#TownSeaTransitStrip2");
    pictures.bubble = Picture("#Bubble");
    pictures.lightning = Picture("#FlashLighting");
    pictures.rock = Picture("#Skala", false);
    pictures.rock2 = Picture("#Skala2", false);
    // The scroll's default text, shown again whenever the mouse leaves a stone and on Init.
    defaultText = FindPaperText("ScrollAltarText");
    pictures.scroll = Picture("#AltarScroll", true, true);
    // time grows by half of dt in Update and is handed to skyRays.Draw; a random start keeps the
    // rays from beginning at the same point each time.
    time = RandomFloat(10.0f);
    // The first wait before the fish school takes a new track; Update draws a new one each time
    // the school rests longer than this.
    schoolWait = 5.0f + RandomFloat(10.0f);
    // Pictures must be loaded before this, since ReadSection only reads data and resets the dive
    // and bubbles.
    ReadSection();
    // Built after the section is read, once per widget; a later re-read does not rebuild it.
    skyRays.Build();
}

MainMenuFonOld::~MainMenuFonOld()
{
    // The groups own the effects the handles point into, so destroying them here ends every effect
    // still running, including the stars and bubbles.
    for (ParticleEffectGroup* group : { diveEffects.get(), introEffects.get(), altarEffects.get(), starEffects.get() }) {
        group->Destroy();
    }
}

void MainMenuFonOld::PlaySceneSample(const std::string& name)
{
    Sound::g_soundSystem.PlaySample(name);
}

// Maps a depth on keyMove to how far the view is scrolled: the upper view follows depth until 625,
// the scroll then holds at 625 through the stretch between the views, and past 4209 it grows
// again. Examples: 300 gives 300, 2000 gives 625, 4300 gives 4300 - 4209 + 625 = 716. Both joins
// are continuous (4209 gives 625), and Draw and UpdateDiveEffects test scroll == kViewTurn exactly
// to know the view is between the pictures.
float MainMenuFonOld::ScrollOfDepth(float depth)
{
    if (depth < kViewTurn) {
        return depth;
    }
    if (depth <= kLowerStart) {
        return kViewTurn;
    }
    return depth - kLowerStart + kViewTurn;
}

int MainMenuFonOld::StonesOfGameState()
{
    // Before the second cycle one stone is placed per stage passed: stage 3 of cycle 1 gives 2;
    // from cycle 2 on all seven stand.
    const int count = gameInfo.getCycle() < 2 ? gameInfo.getStage() - 1 : kSevenStones;
    // A new profile stands at stage 0: no stone, not a stone before the first.
    return Clamp(0, kSevenStones, count);
}

// Every complaint names the element, the widget and what follows, as "Rays" of "MainMenuFonOld":
// ....
void MainMenuFonOld::LogMissing(const std::string& element, const std::string& what) const
{
    LogError(std::string(kFileName), "\"" + element + "\" of \"" + GetName() + "\": " + what);
}

// --- Reading -------------------------------------------------------------------

void MainMenuFonOld::ReadSection()
{
    // The file is loaded afresh on each call; on failure nothing read earlier is cleared, only the
    // dive is reset.
    tinyxml2::XMLDocument document;
    if (document.LoadFile(NativePath(kFileName).c_str()) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        LogError(std::string(kFileName), "cannot be read: the scene \"" + GetName() + "\" stays empty");
        ResetDive();
        return;
    }
    // The section is the root's child named exactly as this widget, so two widgets with different
    // names read different sections.
    const tinyxml2::XMLElement* section = document.RootElement()->FirstChildElement(GetName().c_str());
    if (section == nullptr) {
        LogError(std::string(kFileName), "has no section \"" + GetName() + "\": the scene stays empty");
        ResetDive();
        return;
    }
    ReadSectionElement(*section);
}

// Each list is cleared before it is read, so a re-read from the debug key or StartMult replaces
// the scene's contents instead of adding to them.
void MainMenuFonOld::ReadSectionElement(const tinyxml2::XMLElement& section)
{
    ReadXmlFloat(&section, "MoveSky", moveSky);
    ReadXmlFloat(&section, "WaterScaleX", waterScaleX);
    ReadXmlFloat(&section, "WaterScaleY", waterScaleY);

    townItems.clear();
    if (const tinyxml2::XMLElement* town = section.FirstChildElement("TownPlane")) {
        Menu::ReadTownPlane(*town, townItems);
    }

    // The button group is replaced, not cleared: the old buttons go with the old group on every
    // re-read.
    buttons = std::make_unique<ButtonGroup>();
    if (const tinyxml2::XMLElement* group = section.FirstChildElement("Button")) {
        for (const tinyxml2::XMLElement* button = group->FirstChildElement("Button"); button != nullptr;
             button = button->NextSiblingElement("Button")) {
            // Each button is read with this widget as its owner and handed over to the group.
            buttons->Add(Menu::ReadMenuButton(*button, this).release());
        }
    }

    // Water is only drawn when the nested Water element is found; an outer Water with no inner one
    // leaves hasWater false.
    hasWater = false;
    if (const tinyxml2::XMLElement* outer = section.FirstChildElement("Water")) {
        if (const tinyxml2::XMLElement* inner = outer->FirstChildElement("Water")) {
            water.Read(*inner);
            hasWater = true;
        }
    }

    // Each Key child gives one y value in order; the gradient is only worked out once there are
    // two keys, since a spline needs a pair to interpolate.
    const auto readKeys = [&section](const char* name, SplinePath<float>& track) {
        track.clear();
        if (const tinyxml2::XMLElement* keys = section.FirstChildElement(name)) {
            for (const tinyxml2::XMLElement* key = keys->FirstChildElement("Key"); key != nullptr;
                 key = key->NextSiblingElement("Key")) {
                track.addKey(Menu::SceneFloat(*key, "y"));
            }
        }
        if (track.getKeyCount() >= 2) {
            track.CalculateGradient(false);
        }
    };
    readKeys("KeyMove", keyMove);
    readKeys("KeyMoveWater", keyMoveWater);
    // KeyMove is logged and KeyMoveWater is not: UpdateDive samples keyMove on every step of a
    // dive.
    if (keyMove.getKeyCount() < 2) {
        LogMissing("KeyMove", "fewer than two keys: the scene cannot dive");
    }

    fishTracks.clear();
    if (section.FirstChildElement("FishTrack") == nullptr) {
        LogMissing("FishTrack", "missing: no fish school swims");
    } else {
        Menu::ReadFishTracks(&section, fishTracks);
    }
    // The school is reset so a re-read does not keep swimming on a track that may no longer exist;
    // with no tracks it stays without one.
    school = Menu::FishSchool();
    if (const Menu::FishTrack* track = Menu::ChooseFishTrack(fishTracks)) {
        school.SetTrack(*track, false);
    }

    strips.clear();
    if (const tinyxml2::XMLElement* list = section.FirstChildElement("Strips")) {
        // Strips are read for the current mode, so a re-read during the intro and one in the menu
        // may give different strips.
        Menu::ReadMenuStrips(*list, PlainMode(), strips);
    }

    fishes.clear();
    // The Fishes element may be missing; the reader is handed the null pointer as it is.
    Menu::ReadSwimmingFishes(section.FirstChildElement("Fishes"), fishes);

    frontGrass.clear();
    backGrass.clear();
    // The first WaterGrass element fills the front grass and whatever element comes right after
    // it, of any name, fills the back grass.
    if (const tinyxml2::XMLElement* front = section.FirstChildElement("WaterGrass")) {
        Menu::ReadWaterGrasses(*front, frontGrass);
        if (const tinyxml2::XMLElement* back = front->NextSiblingElement()) {
            Menu::ReadWaterGrasses(*back, backGrass);
        }
    }

    trees.clear();
    if (const tinyxml2::XMLElement* list = section.FirstChildElement("Tree")) {
        Menu::ReadMenuTrees(*list, trees);
    }

    ReadStones(section);

    // Unlike the other lists, masks sit directly under the section, one LightMask element each.
    lightMasks.clear();
    for (const tinyxml2::XMLElement* mask = section.FirstChildElement("LightMask"); mask != nullptr;
         mask = mask->NextSiblingElement("LightMask")) {
        lightMasks.emplace_back();
        lightMasks.back().Read(*mask);
    }

    frontClouds.clear();
    backClouds.clear();
    // Children named Cloud go to the front, CloudBack to the back; other names are skipped.
    // frontClouds are the ones SetFrontCloudsStorm switches.
    if (const tinyxml2::XMLElement* clouds = section.FirstChildElement("Clouds")) {
        for (const tinyxml2::XMLElement* cloud = clouds->FirstChildElement(); cloud != nullptr;
             cloud = cloud->NextSiblingElement()) {
            const std::string kind = cloud->Name();
            if (kind == "Cloud") {
                frontClouds.emplace_back();
                frontClouds.back().Read(*cloud);
            } else if (kind == "CloudBack") {
                backClouds.emplace_back();
                backClouds.back().Read(*cloud);
            }
        }
    }

    // Reset to the defaults first so a re-read without AltarPlane does not keep the old move and
    // scale.
    hasAltarPlane = false;
    altarPlane = AltarPlane();
    if (const tinyxml2::XMLElement* plane = section.FirstChildElement("AltarPlane")) {
        hasAltarPlane = true;
        altarPlane.move = Menu::SceneChildPoint(*plane, "Move");
        ReadXmlFloat(plane, "ScaleX", altarPlane.scaleX);
        ReadXmlFloat(plane, "ScaleY", altarPlane.scaleY);
    } else {
        LogMissing("AltarPlane", "missing: the altar view is not drawn");
    }

    rays.clear();
    if (const tinyxml2::XMLElement* list = section.FirstChildElement("Rays")) {
        for (const tinyxml2::XMLElement* ray = list->FirstChildElement("Ray"); ray != nullptr;
             ray = ray->NextSiblingElement("Ray")) {
            rays.emplace_back();
            rays.back().Read(*ray);
        }
    }

    keyTracks.clear();
    // Only the KeyStone children of FlashStone are read; the flash for the stone in position i
    // uses keyTracks[i].
    if (const tinyxml2::XMLElement* flash = section.FirstChildElement("FlashStone")) {
        Menu::ReadKeyStoneTracks(flash->FirstChildElement("KeyStone"), keyTracks);
    }

    slotTooltips.clear();
    if (const tinyxml2::XMLElement* list = section.FirstChildElement("SlotToolTips")) {
        for (const tinyxml2::XMLElement* tip = list->FirstChildElement("ToolTips"); tip != nullptr;
             tip = tip->NextSiblingElement("ToolTips")) {
            slotTooltips.emplace_back();
            slotTooltips.back().Read(*tip);
        }
    }

    // Shortages are only logged: the draw and update loops take the minimum of stoneCount and each
    // list's size, so missing entries are simply not used.
    const struct {
        const char* element;
        size_t count;
    } sevens[] = {
        { "Stone", stones.stones.size() },
        { "LightMask", lightMasks.size() },
        { "Rays", rays.size() },
        { "FlashStone", keyTracks.size() },
        { "SlotToolTips", slotTooltips.size() },
    };
    for (const auto& seven : sevens) {
        if (seven.count < static_cast<size_t>(kSevenStones)) {
            LogMissing(seven.element,
                std::to_string(seven.count) + " of the 7 the altar shows: only those present are used");
        }
    }

    // Every read ends with the view back at the surface, a full set of bubbles respawned and fresh
    // flash timers, whether or not the mode asked for it.
    ResetDive();
    bubbles.assign(Menu::kMenuBubbleCount, Menu::MenuBubble());
    for (Menu::MenuBubble& bubble : bubbles) {
        bubble.Respawn(true);
    }
    // Each slot's first flash comes after 5 plus RandomFloat(7) of dt; Update sets the same delay
    // after every flash.
    for (float& timer : flashTimers) {
        timer = 5.0f + RandomFloat(7.0f);
    }
}

void MainMenuFonOld::ReadStones(const tinyxml2::XMLElement& section)
{
    // The stones are replaced wholesale, dropping any hover state they held.
    stones = Menu::AltarStones();
    if (const tinyxml2::XMLElement* list = section.FirstChildElement("Stone")) {
        stones.Read(*list);
    }
    SortLitStones();
}

void MainMenuFonOld::SortLitStones()
{
    // Only the first stoneCount stones are sorted, clamped to the stones read and to zero from
    // below. Example: numbers read as 5, 2, 4, 1 with stoneCount 3 become 2, 4, 5, 1; the fourth
    // keeps its place.
    const size_t lit = std::min(stones.stones.size(), static_cast<size_t>(std::max(stoneCount, 0)));
    // A stable sort keeps stones with equal numbers in the order they were read.
    std::stable_sort(stones.stones.begin(), stones.stones.begin() + static_cast<std::ptrdiff_t>(lit),
        [](const Menu::AltarStone& a, const Menu::AltarStone& b) { return a.number < b.number; });
}

// The carried stones come from the root's Mult section, not the widget's own, and are paired with
// the stones in their present order, so SortLitStones must run first.
void MainMenuFonOld::ReadCarriedStones()
{
    carriedStones.clear();
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* mult = nullptr;
    if (document.LoadFile(NativePath(kFileName).c_str()) == tinyxml2::XML_SUCCESS && document.RootElement()) {
        mult = document.RootElement()->FirstChildElement("Mult");
    }
    const tinyxml2::XMLElement* track = mult != nullptr ? mult->FirstChildElement("FishStoneTrack") : nullptr;
    size_t next = 0;
    // Pairing stops at whichever runs out first, the tracks or the stones.
    for (; track != nullptr && next < stones.stones.size(); track = track->NextSiblingElement("FishStoneTrack")) {
        carriedStones.emplace_back();
        carriedStones.back().Read(stones.stones[next], *track);
        ++next;
    }
    // Fewer tracks than min(stones, 7) is logged; the stones with no track are just not carried.
    if (carriedStones.size() < std::min(stones.stones.size(), static_cast<size_t>(kSevenStones))) {
        LogMissing("Mult", std::to_string(carriedStones.size())
                + " \"FishStoneTrack\" for the stones: only those stones are carried");
    }
    // The snapshot MultMoveStone and EndMult copy back, so each carrying starts from the same
    // places.
    carriedStart = carriedStones;
}

void MainMenuFonOld::BuildIntroFlash()
{
    // The intro's lightning brightness curve: it starts at 0, jumps to 255, dips to a random
    // level, flickers 1 + RandomInt(3) times at 100 plus RandomFloat(155), and ends at 0.
    // DrawUpperView samples it with multTime while that lies between 0 and 1.
    introFlash.clear();
    introFlash.addKey(0.0f);
    introFlash.addKey(255.0f);
    introFlash.addKey(RandomFloat(100.0f));
    const int flickers = 1 + RandomInt(3);
    for (int k = 0; k < flickers; ++k) {
        introFlash.addKey(100.0f + RandomFloat(155.0f));
    }
    introFlash.addKey(0.0f);
    introFlash.CalculateGradient(false);
}

void MainMenuFonOld::BuildShakeTracks()
{
    // Both axes get twelve keys: zero, ten random offsets from RandomRange(-3, 3), zero; starting
    // and ending at zero lets a shake begin and settle without a jump.
    for (SplinePath<float>* track : { &shakeX, &shakeY }) {
        track->clear();
        track->addKey(0.0f);
        for (int k = 0; k < 10; ++k) {
            track->addKey(RandomRange(-3.0f, 3.0f));
        }
        track->addKey(0.0f);
        track->CalculateGradient(false);
    }
}

void MainMenuFonOld::ResetDive()
{
    // moving is left alone: callers set it themselves after the reset.
    pos = 0.0f;
    prevPos = 0.0f;
    scroll = 0.0f;
    progress = 0.0f;
    angle = 0.0f;
    direction = 1;
}

void MainMenuFonOld::ResetRain(bool enabled)
{
    // enabled is the only field that differs between calls: EndMult turns rain on for the menu,
    // the intro turns it off.
    rain.phase = 0.0f;
    rain.intensity = 0.0f;
    rain.stormHalf = false;
    rain.enabled = enabled;
}

void MainMenuFonOld::SetFrontCloudsStorm(bool on)
{
    for (Menu::MenuCloud& cloud : frontClouds) {
        cloud.storm = on ? 1 : 0;
    }
}

void MainMenuFonOld::SetStoneCountFromGameState()
{
    stoneCount = StonesOfGameState();
}

int MainMenuFonOld::RayIndexOfStone(int stone) const
{
    // The ray is looked up by the stone's number, so a sorted stone keeps its own ray's colour.
    const int number = stones.stones[static_cast<size_t>(stone)].number;
    const auto found = stones.indexOfNumber.find(number);
    // A number missing from the map falls back to the stone's position in the list.
    const int index = found != stones.indexOfNumber.end() ? found->second : stone;
    // -1 means no ray for this stone; callers must check before indexing rays. Example: position 2
    // with number 5 mapped to 4 and seven rays gives 4; the same stone unmapped with two rays
    // gives -1.
    return index >= 0 && index < static_cast<int>(rays.size()) ? index : -1;
}

Point MainMenuFonOld::StoneCentre(int stone) const
{
    // The centre is the stone's position plus half its picture; a stone without a picture gives
    // its corner.
    const Menu::AltarStone& s = stones.stones[static_cast<size_t>(stone)];
    Point centre = s.position;
    if (s.texture != nullptr) {
        centre.x += s.texture->GetPictureWidth() / 2;
        centre.y += s.texture->GetPictureHeight() / 2;
    }
    return centre;
}

void MainMenuFonOld::MakeStoneStars()
{
    // One star per placed stone, each tinted with the ray at the same position, when that ray
    // exists.
    const int lit = std::min(stoneCount, static_cast<int>(stones.stones.size()));
    for (int i = 0; i < lit; ++i) {
        const Point centre = StoneCentre(i);
        ParticleEffectHandle star = StartEffectAt(*starEffects, "AltarStoneStar", static_cast<float>(centre.x),
            static_cast<float>(centre.y));
        if (ParticleEffect* effect = star.Get(); effect != nullptr && i < static_cast<int>(rays.size())) {
            TintEffect(*effect, rays[static_cast<size_t>(i)].color);
        }
        stoneStars.push_back(star);
    }
}

void MainMenuFonOld::EndStoneStars()
{
    // Stars are asked to finish, so they fade on their own, and the list is emptied for the next
    // MakeStoneStars.
    for (ParticleEffectHandle& star : stoneStars) {
        FinishEffect(star);
    }
    stoneStars.clear();
}

// --- Messages ------------------------------------------------------------------

void MainMenuFonOld::AcceptMessage(const Message& message)
{
    // The message's publisher name alone chooses what happens; only SetStepX, SetStepY and
    // KeyPress read its data.
    const std::string name = message.getPublisher();
    // NaDno starts a dive in the current direction, which UpdateDive flipped at the last end
    // reached: rays switch on going down and off going up, and the first transit fish waits 30
    // plus RandomFloat(40) of travel.
    if (name == "NaDno") {
        moving = true;
        transitTimer = 30.0f + RandomFloat(40.0f);
        for (Menu::AltarRay& ray : rays) {
            if (direction >= 1) {
                ray.SwitchOn(0.0f);
            } else {
                ray.SwitchOff(0.0f);
            }
        }
    } else if (name == "MainMenu") {
        // Back at the menu the dive stops and stepX, stepY go to 500, which moves the altar
        // frame's panels out by 500 and 750 in DrawAltarFrame.
        moving = false;
        stepX = 500.0f;
        stepY = 500.0f;
    } else if (name == "StartMult") {
        mode = IntroStart;
        stoneCount = kSevenStones;
        // The section is read again with stoneCount already at seven, so all seven stones come
        // sorted and get their carried tracks.
        ReadSection();
        ResetDive();
        storm = 0.0f;
        moving = false;
        // The thunder clock starts 18 units of dt before zero; UpdateIntro only advances it once
        // storm is above 0.
        multTime = -18.0f;
        SortLitStones();
        // The storm pictures are loaded here, not in the constructor; they stay null until the
        // first StartMult, and DrawAt skips them till then.
        pictures.seaStorm = Picture("#SeaStorm");
        pictures.skyStorm = Picture("#SkyStorm");
        ResetRain(false);
        SetFrontCloudsStorm(false);
        appear = 0.0f;
        // Must follow the section re-read and SortLitStones, since it pairs tracks with the stones
        // in their order.
        ReadCarriedStones();
        BuildIntroFlash();
        EndStoneStars();
        multFlame = ParticleEffectHandle();
    } else if (name == "MultMoveDown") {
        // The intro's dive always starts from the surface going down, with every ray lit.
        ResetDive();
        moving = true;
        direction = 1;
        for (Menu::AltarRay& ray : rays) {
            ray.SwitchOn(0.0f);
        }
        stoneCount = kSevenStones;
    } else if (name == "MultStorm") {
        appear = 0.0f;
        multTime = -18.0f;
        storm = 0.01f;
        // storm starts just above 0 so UpdateIntro's storm branch runs; from there storm follows
        // the rain's intensity.
        rain.StartStorm();
        shake = 1.0f;
        // The scene shakes once after 1.5 plus RandomFloat(1) of dt; until then shake is held at
        // 1, which moves nothing.
        shakeTimer = 1.5f + RandomFloat(1.0f);
        BuildShakeTracks();
        SetFrontCloudsStorm(true);
    } else if (name == "MultMoveStone") {
        mode = StonesCarried;
        stoneCount = kSevenStones;
        // The masks are turned off at full level so each can fade from there as its stone is
        // carried in.
        for (Menu::MenuLightMask& mask : lightMasks) {
            mask.on = 0;
            mask.level = 1.0f;
        }
        // The carried stones restart from the snapshot taken by ReadCarriedStones.
        carriedStones = carriedStart;
        ResetRain(false);
        SetFrontCloudsStorm(false);
    } else if (name == "EndMult") {
        KillEffect(multFlame);
        storm = 0.0f;
        // The shake moves the scene only while the intro updates it: an
        // intro that ends mid-shake must not leave the menu's scene askew.
        shakeShift = FPoint();
        mode = PlainMenu;
        // The menu shows the stones the game state asks for, no longer the intro's seven.
        SetStoneCountFromGameState();
        for (Menu::MenuStrip& strip : strips) {
            strip.ClearFixedColor();
        }
        stormColor = Color(255, 255, 255, 0);
        ResetDive();
        moving = false;
        // Bubble and intro effects are killed outright rather than finished, so none linger into
        // the menu; the started flags are cleared so the next dive makes them again.
        KillEffect(diveBubble);
        diveBubbleStarted = false;
        KillEffect(altarBubble);
        altarBubbleStarted = false;
        // The star group is not killed; its stars are finished below by EndStoneStars.
        for (ParticleEffectGroup* group : { diveEffects.get(), introEffects.get(), altarEffects.get() }) {
            group->KillAll();
        }
        EndStoneStars();
        SetFrontCloudsStorm(false);
        carriedStones = carriedStart;
        ResetRain(true);
    } else if (name == "MultPress") {
        mode = IntroPressed;
    } else if (name == "StartDisappear") {
        // Any value strictly between 0 and 1 makes UpdateIntro grow appear by 0.2 per unit of dt
        // until it reaches 1; 0.999 gets there almost at once.
        appear = 0.999f;
    } else if (name == "StartAppear") {
        // Example: from 0.0001 appear takes about 5 units of dt to reach 1, fading the town centre
        // in.
        appear = 0.0001f;
    } else if (name == "Init") {
        SetStoneCountFromGameState();
        // The stones come from the scene's own section whatever this
        // widget's name.
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* section = nullptr;
        if (document.LoadFile(NativePath(kFileName).c_str()) == tinyxml2::XML_SUCCESS && document.RootElement()) {
            section = document.RootElement()->FirstChildElement("MainMenuFonOld");
        }
        if (section != nullptr) {
            ReadStones(*section);
        } else {
            LogMissing("MainMenuFonOld", "no such section: the stones stay as they were");
            SortLitStones();
        }
        MakeStoneStars();
        paper.ShowText(defaultText, pictures.scroll);
    } else if (name == "SetStepX") {
        stepX = StringToFloat(message.getData());
    } else if (name == "SetStepY") {
        stepY = StringToFloat(message.getData());
    } else if (name == "KeyPress" && gameInfo.IsDebugMode()) {
        const int key = StringToInt(message.getData());
        // Cycles the placed stones for testing: 7 wraps to 0. The stones are not re-sorted and no
        // stars are made.
        if (key == 110) {
            stoneCount = stoneCount >= kSevenStones ? 0 : stoneCount + 1;
        } else if (key == 117) {
            ReadSection();
        }
    }
}

// --- Input -----------------------------------------------------------------------

bool MainMenuFonOld::MouseDown(const Point& p)
{
    // Any press but the right button may hit a fish, even during a dive.
    if (!Core::IsRightButton()) {
        for (Menu::SwimmingFish& fish : fishes) {
            fish.HitTest(p);
        }
    }
    // The buttons see presses only while the view stands; otherwise the press is reported as not
    // taken.
    return !moving && buttons->MouseDown(p);
}

void MainMenuFonOld::MouseUp(const Point& p)
{
    buttons->MouseUp(p);
}

void MainMenuFonOld::MouseMove(const Point& p)
{
    buttons->MouseMove(p);
    // taken passes along the loop so later stones know an earlier one already holds the mouse.
    bool taken = false;
    const int lit = std::min(stoneCount, static_cast<int>(stones.stones.size()));
    for (int i = 0; i < lit; ++i) {
        Menu::AltarStone& stone = stones.stones[static_cast<size_t>(i)];
        // Only placed stones react; Hover reports whether the mouse came, stayed or left.
        switch (stone.Hover(p, taken)) {
        case Menu::StoneEntered:
            // The effect moves to this stone only if the paper accepts its text; otherwise the
            // stone is not marked as holding the mouse.
            if (paper.ShowText(FindPaperText(stone.text), stone.scrollPicture)) {
                taken = true;
                FinishEffect(underMouse);
                const Point centre = StoneCentre(i);
                underMouse = StartEffectAt(*starEffects, "AltarStoneUnderMouse", static_cast<float>(centre.x),
                    static_cast<float>(centre.y));
                // The under-mouse effect is tinted through the stone's number, unlike the stars,
                // which use the stone's position.
                const int ray = RayIndexOfStone(i);
                if (ParticleEffect* effect = underMouse.Get(); effect != nullptr && ray >= 0) {
                    TintEffect(*effect, rays[static_cast<size_t>(ray)].color);
                }
            }
            break;
        case Menu::StoneStillOver:
            taken = true;
            break;
        case Menu::StoneLeft:
            // The default text comes back only if this stone's effect is still running, so leaving
            // one stone while entering another keeps the new stone's text.
            if (underMouse.IsRunning()) {
                paper.ShowText(defaultText, pictures.scroll);
                FinishEffect(underMouse);
            }
            break;
        default:
            break;
        }
    }
    // Slot tooltips follow the mouse only in the menu, with the altar in view and no stone holding
    // the mouse; otherwise each shown tooltip is hidden.
    const bool follow = PlainMode() && AltarInView() && !taken;
    for (Menu::SlotTooltip& tip : slotTooltips) {
        if (follow) {
            tip.MouseMove(p);
        } else if (tip.tooltip) {
            tip.tooltip->Hide();
        }
    }
}

// --- Update ------------------------------------------------------------------------

void MainMenuFonOld::UpdateIntro(float dt)
{
    // appear only grows while strictly between 0 and 1, so 0 stays hidden until StartAppear or
    // StartDisappear moves it.
    if (mode == IntroStart && appear > 0.0f && appear < 1.0f) {
        appear = std::min(1.0f, appear + 0.2f * dt);
    }
    // While stones are carried the storm clock and storm level are frozen; only the shake below
    // goes on.
    if (mode == StonesCarried) {
        for (Menu::CarriedStone& stone : carriedStones) {
            stone.Update(dt);
        }
    } else if (storm > 0.0f) {
        // The thunder sounds once, in the frame whose step takes the clock
        // past 0 (a clock that lands near 0 would be within one step of it
        // in two frames).
        const float before = multTime;
        multTime += dt;
        if (before < 0.0f && multTime >= 0.0f) {
            PlaySceneSample("Thunder2");
        }
        // The flame starts after the thunder and is started again whenever it has ended while the
        // storm lasts.
        if (multTime > 0.3f && !multFlame.IsRunning()) {
            multFlame = StartEffectAt(*introEffects, "MultFlame", 190.0f, 280.0f);
        }
        // storm follows the rain: intensity 0.5 gives 0.61, while 0.83 gives about 1.006, capped
        // at 1, and the rain is frozen there.
        storm = rain.intensity * 1.2f + 0.01f;
        if (storm >= 1.0f) {
            storm = 1.0f;
            rain.frozen = true;
        }
        // The storm pictures' alpha follows storm, so storm 0.61 gives alpha 155.
        stormColor.a = static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(storm * 255.0f)));
    }
    // shake runs from 0 to 1 in about 1.43 units of dt; while at or below 1 the shift follows the
    // shake tracks, and past 1 it is held at 1 with no shift.
    shake += 0.7f * dt;
    shakeTimer -= dt;
    shakeShift = FPoint();
    if (shake <= 1.0f) {
        shakeShift = FPoint(shakeX.getGlobalFrame(shake), shakeY.getGlobalFrame(shake));
    } else {
        shake = 1.0f;
    }
    // When the timer runs out the shake restarts from 0 on new tracks; the timer is then set to
    // 1000 so no other shake follows soon.
    if (shakeTimer < 0.0f) {
        shake = 0.0f;
        shakeTimer = 1000.0f;
        BuildShakeTracks();
    }
}

void MainMenuFonOld::UpdateDive(float dt)
{
    if (!moving) {
        return;
    }
    // In the menu the dive runs 1.3 times faster: a full dive there takes 2π / 1.3, about 4.83
    // units of dt.
    angle += static_cast<float>(direction) * dt * (PlainMode() ? 1.3f : 1.0f);
    // At either end the angle is clamped, the direction flipped for the next NaDno and the dive
    // stopped; Update relies on the clamp to find angle exactly equal to kTwoPi at the altar.
    if (angle > kTwoPi) {
        angle = kTwoPi;
        direction = -1;
        moving = false;
    } else if (angle < 0.0f) {
        angle = 0.0f;
        direction = 1;
        moving = false;
    }
    // progress is the eased share of the dive, from 0 at the surface to 1 at the altar.
    progress = ease(angle / kTwoPi, 0.3f, 0.3f);
    prevPos = pos;
    pos = keyMove.getGlobalFrame(progress);
    // prevPos keeps the last depth so Update can move bubbles and transit fishes by this frame's
    // change.
    scroll = ScrollOfDepth(pos);
}

void MainMenuFonOld::UpdateDiveEffects()
{
    // The bubble stream runs while the view stands between the pictures and is started once per
    // stretch: going down it starts at the top of the screen, going up at the bottom.
    if (scroll == kViewTurn) {
        if (!diveBubbleStarted) {
            diveBubbleStarted = true;
            const bool down = direction >= 1;
            diveBubble = StartEffectAt(*diveEffects, down ? "BubbleUp" : "BubbleDown", 400.0f, down ? 0.0f : 600.0f);
        }
    } else if (diveBubbleStarted) {
        diveBubbleStarted = false;
        FinishEffect(diveBubble);
    }
    // Past the turn the lower view is scrolling in.
    if (scroll > kViewTurn) {
        // The intro's dive switches itself to carried stones here; since the mode changes, this
        // fires once.
        if (mode == IntroStart) {
            AcceptMessage(Message("MultMoveStone"));
        }
        if (!altarBubbleStarted) {
            altarBubbleStarted = true;
            altarBubble = StartEffectAt(*altarEffects, "BubbleAltar", 50.0f, 80.0f);
        }
    } else if (scroll < kViewTurn && altarBubbleStarted) {
        altarBubbleStarted = false;
        FinishEffect(altarBubble);
    }
}

void MainMenuFonOld::SwitchTrackAndSlider()
{
    if (!PlainMode()) {
        return;
    }
    // One slide and music change per trip: going down at progress 0.9 the altar layer slides in,
    // going up at 0.1 the menu layer does, and switched blocks repeats.
    if (!switched) {
        const bool down = direction >= 1 && progress >= 0.9f;
        const bool up = direction < 1 && progress <= 0.1f;
        if (down || up) {
            const char* layer = down ? "MainMenuFonOld" : "MyMainMenu";
            // The slider is handed to the kernel's controllers; its layer comes from the GUI
            // manager by name.
            Core::kernel.addController(new MenuPushSlider(Core::guiManager.getLayer(layer), up));
            Sound::g_soundSystem.FadeInTrack(down ? "Altar" : "MainMenu", 2.0f, true);
            switched = true;
        }
    }
    // The latch opens again whenever the view stands between the pictures, ready for the next
    // trip.
    if (scroll == kViewTurn) {
        switched = false;
    }
}

void MainMenuFonOld::Update(float dt)
{
    // 1-2
    if (!PlainMode()) {
        UpdateIntro(dt);
    }
    buttons->Update(dt);
    for (Menu::MenuStrip& strip : strips) {
        strip.Update(dt);
    }
    water.time += water.Speed * dt;
    time += 0.5f * dt;
    // 3-5
    UpdateDive(dt);
    UpdateDiveEffects();
    SwitchTrackAndSlider();
    // 6: crystal flashes from the lit stones while the altar is reached.
    if (angle == kTwoPi) {
        // The count is also bounded by seven since flashTimers has seven entries.
        const int lit = std::min({ stoneCount, static_cast<int>(stones.stones.size()), kSevenStones });
        for (int i = 0; i < lit; ++i) {
            flashTimers[i] -= dt;
            if (flashTimers[i] < 0.0f) {
                flashTimers[i] = 5.0f + RandomFloat(7.0f);
                // A stone with no flash track still has its timer reset but makes no flash.
                if (i < static_cast<int>(keyTracks.size())) {
                    crystalFlashes.push_back(std::make_unique<Menu::CrystalFlash>(
                        keyTracks[static_cast<size_t>(i)], kAltarTarget, stones.stones[static_cast<size_t>(i)].number));
                }
            }
        }
    }
    // 7
    for (auto& flash : crystalFlashes) {
        flash->Update(dt);
    }
    // A flash is dropped once it has no ribbons left.
    crystalFlashes.erase(std::remove_if(crystalFlashes.begin(), crystalFlashes.end(),
                             [](const std::unique_ptr<Menu::CrystalFlash>& flash) { return !flash->HasRibbons(); }),
        crystalFlashes.end());
    if (AltarInView()) {
        for (Menu::SlotTooltip& tip : slotTooltips) {
            tip.Update(dt);
        }
    }
    // 8
    for (Menu::TownPlaneItem& item : townItems) {
        item.Update(dt);
    }
    for (Menu::MenuCloud& cloud : frontClouds) {
        cloud.Update(dt);
    }
    for (Menu::MenuCloud& cloud : backClouds) {
        cloud.Update(dt);
    }
    if (AltarInView()) {
        paper.Update(dt);
        for (Menu::AltarRay& ray : rays) {
            ray.Update(dt);
        }
        for (Menu::WaterGrass& grass : frontGrass) {
            grass.Update(dt);
        }
        for (Menu::WaterGrass& grass : backGrass) {
            grass.Update(dt);
        }
        for (Menu::MenuLightMask& mask : lightMasks) {
            mask.Update(dt);
        }
        school.Update(dt);
        // When the school has rested longer than its wait, it gets a new random track and a new
        // wait of 5 plus RandomFloat(10).
        if (school.restTime > schoolWait) {
            school.restTime = 0.0f;
            schoolWait = 5.0f + RandomFloat(10.0f);
            if (const Menu::FishTrack* track = Menu::ChooseFishTrack(fishTracks)) {
                school.SetTrack(*track, false);
            }
        }
        for (Menu::MenuTree& tree : trees) {
            tree.Update(dt);
        }
    }
    // 9-11
    const float delta = pos - prevPos;
    // A hump over the middle of the dive: progress 0.5 gives sin(π/2) = 1, and 0.2 or 0.8 give 0;
    // outside that range it is 0.
    const float swing = progress > 0.2f && progress < 0.8f ? std::sin((progress - 0.2f) * kPi / 0.6f) : 0.0f;
    // A transit fish is removed when its Update reports true.
    transitFishes.erase(std::remove_if(transitFishes.begin(), transitFishes.end(),
                            [dt, delta, swing](Menu::TransitFish& fish) { return fish.Update(dt, delta, swing); }),
        transitFishes.end());
    // The bubbles stay put until a dive has begun; at the surface delta is 0 anyway.
    if (progress > 0.0f) {
        for (Menu::MenuBubble& bubble : bubbles) {
            bubble.Update(dt, delta);
        }
    }
    for (Menu::SwimmingFish& fish : fishes) {
        fish.Update(dt);
    }
    // 12
    if (!PlainMode()) {
        // The rain only updates outside the menu; EndMult leaves it enabled and reset, but it is
        // not advanced in the menu.
        rain.Update(dt);
    }
}

// --- Draw ----------------------------------------------------------------------------

float MainMenuFonOld::DiveSpeed() const
{
    // Zero at both ends of the dive and 4 at its middle, signed by direction; both the bubbles and
    // the transit fishes use it.
    return static_cast<float>(direction) * 4.0f * std::sin(progress * kPi);
}

void MainMenuFonOld::PushSeaTransform() const
{
    RenderDevice& device = g_renderDevice;
    // a goes from 0 at the surface to 1 at the turn; the sea is scaled about a quarter of its
    // width from 1 towards the water scales. Example: a 0.5 with WaterScaleX 1.4 gives 1.2. The
    // caller must pop the matrix.
    const float a = scroll / kViewTurn;
    const float w = pictures.sea != nullptr ? static_cast<float>(pictures.sea->GetPictureWidth()) : 0.0f;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(w / 4.0f, 0.0f, 0.0f);
    device.Scale(LerpClamped(1.0f, waterScaleX, a), LerpClamped(1.0f, waterScaleY, a), 1.0f);
    device.Translate(-w / 4.0f, 0.0f, 0.0f);
}

void MainMenuFonOld::PushAltarTransform() const
{
    RenderDevice& device = g_renderDevice;
    // f is 0 at the turn, where the plane takes its full move and scale from AltarPlane, and 1 at
    // scroll 1250, where it is drawn as is.
    const float f = (scroll - kViewTurn) / kViewTurn;
    const float dx = LerpClamped(static_cast<float>(altarPlane.move.x), 0.0f, f);
    const float dy = LerpClamped(static_cast<float>(altarPlane.move.y), 0.0f, f);
    const float sx = LerpClamped(altarPlane.scaleX, 1.0f, f);
    const float sy = LerpClamped(altarPlane.scaleY, 1.0f, f);
    const float w = pictures.altarArka != nullptr ? static_cast<float>(pictures.altarArka->GetPictureWidth()) : 0.0f;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(dx, dy, 0.0f);
    // Keeps the arch's centre still while scaling: with width 800 and sx 0.8 the shift is 80, and
    // 400 * 0.8 + 80 = 400.
    device.Translate(w / 2.0f * (1.0f - sx), 0.0f, 0.0f);
    device.Scale(sx, sy, 1.0f);
}

void MainMenuFonOld::DrawUpperView()
{
    RenderDevice& device = g_renderDevice;
    const float a = scroll / kViewTurn;
    const bool stormMode = !PlainMode();
    // 1-3: the sea, the town's reflections, the deep water.
    PushSeaTransform();
    DrawAt(pictures.sea, 0, 0);
    if (stormMode) {
        device.PushColor(stormColor);
        DrawAt(pictures.seaStorm, 0, 0);
        device.PopColor();
    }
    device.PopMatrix();
    for (Menu::TownPlaneItem& item : townItems) {
        item.DrawFirstLayer(a, stormColor);
    }
    if (hasWater) {
        PushSeaTransform();
        water.Draw(storm);
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
    // 4: the sky.
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The sky rises by up to MoveSky as the view turns.
    device.Translate(0.0f, LerpClamped(0.0f, moveSky, a), 0.0f);
    if (stormMode) {
        // The storm darkens the far sea from white towards a dark blue-grey in step with storm.
        device.PushColor(LerpColor(Color(255, 255, 255, 255), Color(40, 40, 60, 255), storm));
    }
    DrawAt(pictures.sea2, 0, 305);
    if (stormMode) {
        device.PopColor();
    }
    DrawAt(pictures.sky, 0, 395);
    if (stormMode) {
        device.PushColor(stormColor);
        DrawAt(pictures.skyStorm, 0, 369);
        device.PopColor();
    }
    device.PopMatrix();
    // 5-7
    for (Menu::MenuCloud& cloud : backClouds) {
        cloud.Draw(a, storm);
    }
    if (stormMode) {
        rain.DrawBolt();
    }
    for (Menu::TownPlaneItem& item : townItems) {
        item.DrawSecondLayer(a, stormMode, stormColor);
    }
    // 8-10
    if (stormMode && appear > 0.0f && pictures.townCentre != nullptr) {
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.Translate(144.0f, 402.0f, 0.0f);
        device.Scale(0.5f, 0.5f, 1.0f);
        // The town centre fades with appear, at half scale.
        device.PushAlpha(appear);
        DrawAt(pictures.townCentre, 0, 0);
        device.PopAlpha();
        device.PopMatrix();
    }
    if (mode == IntroStart) {
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        // The intro's effects drift and grow with the scroll, from scale 1.1 at the surface to 1.3
        // at the turn.
        device.Translate(LerpClamped(0.0f, -20.0f, a), LerpClamped(0.0f, -70.0f, a), 0.0f);
        const float k = LerpClamped(1.1f, 1.3f, a);
        device.Scale(k, k, 1.0f);
        introEffects->DrawAll();
        device.PopMatrix();
    }
    for (Menu::MenuCloud& cloud : frontClouds) {
        cloud.Draw(a, storm);
    }
    if (!stormMode) {
        return;
    }
    // 11: the veil of the storm, the intro's own lightning, the rain.
    const int veil = LerpClampedInt(0, 80, rain.intensity);
    const int haze = LerpClampedInt(0, 10, rain.intensity);
    device.EnableTexture(false);
    device.SetColor(Color(141, 141, 141, static_cast<uint8_t>(veil)));
    device.DrawRect(0, 300, 800, 300);
    const Color top(141, 141, 141, static_cast<uint8_t>(veil));
    const Color bottom(141, 141, 141, static_cast<uint8_t>(haze));
    // The quad over the upper half fades from the haze alpha at y 0 to the veil's at y 300, where
    // the flat rectangle starts. Example: intensity 0.5 gives veil 40 and haze 5.
    const glm::vec3 corners[4] = {
        glm::vec3(0.0f, 0.0f, 0.0f),
        glm::vec3(800.0f, 0.0f, 0.0f),
        glm::vec3(0.0f, 300.0f, 0.0f),
        glm::vec3(800.0f, 300.0f, 0.0f),
    };
    const Color colors[4] = { bottom, bottom, top, top };
    device.DrawQuad(corners, colors, 0.0f, 1.0f, 0.0f, 1.0f);
    device.EnableTexture(true);
    device.SetColor(Color(255, 255, 255, 255));
    // The lightning shows only in the first unit of multTime after the thunder; the whole screen
    // is lit additively at half its alpha, and the blend mode and colour are put back after.
    if (multTime > 0.0f && multTime < 1.0f) {
        const int alpha = Clamp(0, 255, SaturatedTruncate(introFlash.getGlobalFrame(multTime)));
        device.SetBlendMode(kAdditiveBlending);
        device.SetAlphaByte(alpha);
        DrawAt(pictures.lightning, 100, 270);
        device.EnableTexture(false);
        device.SetAlphaByte(alpha / 2);
        device.DrawRect(0, 0, 800, 600);
        device.EnableTexture(true);
        device.SetBlendMode(kNormalBlending);
        device.SetColor(Color(255, 255, 255, 255));
    }
    rain.DrawRain();
    rain.DrawFlash();
}

void MainMenuFonOld::DrawLowerView()
{
    RenderDevice& device = g_renderDevice;
    const bool plain = PlainMode();
    if (!plain) {
        // During the intro the lower view is greyed from 155 at the surface to 255 at the altar.
        const uint8_t grey = static_cast<uint8_t>(Clamp(0, 255, static_cast<int>(progress * 100.0f + 155.0f)));
        device.SetColor(Color(grey, grey, grey, 255));
    }
    DrawAt(pictures.seaBetween, 0, 550);
    // The transit strips show only while the upper view is still on screen.
    if (scroll < kViewTurn) {
        DrawAt(pictures.transitStrip, 0, 1220);
        DrawAt(pictures.transitStrip2, 0, 1249);
    }
    device.SetColor(Color(255, 255, 255, 255));
    const int lit = std::min(stoneCount, static_cast<int>(stones.stones.size()));
    // The school draws in coordinates offset by the scroll less 1250, the same offset Draw gives
    // the lower view.
    const float sceneY = scroll - 1250.0f;
    const auto drawFishes = [&](int pass) {
        device.SetFogEnable(true);
        for (Menu::SwimmingFish& fish : fishes) {
            fish.Draw(pass);
        }
        device.SetFogEnable(false);
    };
    const auto drawSchool = [this, sceneY](int layer) {
        if (pictures.schoolFish != nullptr) {
            pictures.schoolFish->Bind();
            school.DrawLayer(layer, sceneY);
        }
    };
    // Back to front: far fishes and school, then the altar plane's own pieces under
    // PushAltarTransform, then near fishes and front grass without it.
    if (AltarInView() && hasAltarPlane) {
        DrawAt(pictures.altarFon, 0, 0);
        drawFishes(4);
        drawSchool(3);
        PushAltarTransform();
        DrawAt(pictures.altarArka, 10, 164);
        drawFishes(3);
        for (Menu::MenuTree& tree : trees) {
            tree.Draw();
        }
        DrawAt(pictures.altarBesedka, 112, 205);
        drawSchool(2);
        drawFishes(2);
        altarEffects->DrawAll();
        DrawAt(pictures.altar, 0, 0);
        // Masks, stone symbols and stones are limited to the placed stones and to what each list
        // holds.
        const int masks = std::min(lit, static_cast<int>(lightMasks.size()));
        for (int i = 0; i < masks; ++i) {
            lightMasks[static_cast<size_t>(i)].Draw();
        }
        if (plain) {
            // Tooltips are drawn only for empty slots, those at or past stoneCount.
            for (size_t i = static_cast<size_t>(stoneCount); i < slotTooltips.size(); ++i) {
                slotTooltips[i].Draw();
            }
            for (int i = 0; i < lit; ++i) {
                stones.stones[static_cast<size_t>(i)].DrawSymbol();
            }
        } else {
            for (Menu::CarriedStone& stone : carriedStones) {
                stone.DrawSymbol();
            }
        }
        DrawAt(pictures.altarSymbol, 428, 255);
        for (Menu::WaterGrass& grass : backGrass) {
            grass.Draw();
        }
        drawSchool(1);
        if (plain) {
            for (int i = 0; i < lit; ++i) {
                Menu::AltarStone& stone = stones.stones[static_cast<size_t>(i)];
                stone.Draw();
                // Each placed stone is followed by the flashes belonging to its number.
                for (auto& flash : crystalFlashes) {
                    flash->Draw(stone.number);
                }
            }
        } else {
            for (Menu::CarriedStone& stone : carriedStones) {
                stone.Draw();
            }
        }
        // Pops PushAltarTransform, so the near fishes and front grass stay still while the plane
        // moves.
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
        drawFishes(1);
        drawSchool(0);
        for (Menu::WaterGrass& grass : frontGrass) {
            grass.Draw();
        }
    }
    if (hasAltarPlane) {
        PushAltarTransform();
        // The rays show only in the menu with all seven stones placed, and whenever the altar
        // plane exists, even when the altar is not in view.
        if (stoneCount == kSevenStones && plain) {
            for (Menu::AltarRay& ray : rays) {
                ray.Draw();
            }
        }
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
    // Stone stars and the under-mouse effect draw last, over the altar and outside its transform.
    starEffects->DrawAll();
}

void MainMenuFonOld::DrawDiveLayer()
{
    RenderDevice& device = g_renderDevice;
    device.SetFogEnable(false);
    // Drawn only during a dive; in the intro it is greyed like the lower view.
    const float v = DiveSpeed();
    const uint8_t g = PlainMode() ? 255 : static_cast<uint8_t>(Clamp(0, 255, static_cast<int>(progress * 100.0f + 155.0f)));
    const float d = pos - kViewTurn;
    int upperAlpha = 0;
    int lowerAlpha = 255;
    // Between the pictures both alphas follow depth: pos 1000 gives upper 75 and pos 4000 gives
    // lower 41. Below the lower start upper is 255 and lower 0; above the turn they stay 0 and
    // 255.
    if (scroll == kViewTurn) {
        upperAlpha = std::min(255, static_cast<int>(d / 5.0f));
        lowerAlpha = std::min(255, static_cast<int>((kLowerStart - pos) / 5.0f));
    } else if (pos >= kViewTurn) {
        upperAlpha = 255;
        lowerAlpha = 0;
    }
    upperAlpha = Clamp(0, 255, upperAlpha);
    lowerAlpha = Clamp(0, 255, lowerAlpha);
    const Color upper(g, g, g, static_cast<uint8_t>(upperAlpha));
    const Color lower(g, g, g, static_cast<uint8_t>(lowerAlpha));
    // Each strip spans the screen's height from scroll - 600 to scroll, since Draw has already
    // popped the scroll translation.
    const float y0 = scroll - 600.0f;
    const float y1 = scroll;
    // Each strip is a quad whose texture v coordinate slides by shift, so a strip scrolls by
    // changing shift instead of moving.
    const auto strip = [&](RectangleTexture* texture, float left, float right, float uMax, float shift,
                           const Color& bottomColor, const Color& topColor) {
        if (texture == nullptr) {
            return;
        }
        texture->Bind();
        const glm::vec3 corners[4] = {
            glm::vec3(left, y0, 0.0f),
            glm::vec3(right, y0, 0.0f),
            glm::vec3(left, y1, 0.0f),
            glm::vec3(right, y1, 0.0f),
        };
        const Color colors[4] = { bottomColor, bottomColor, topColor, topColor };
        device.DrawQuad(corners, colors, 0.0f, uMax, shift, 1.0f + shift);
    };
    const float seaU = pictures.seaBetween2 != nullptr ? Menu::PictureUShare(*pictures.seaBetween2) : 0.0f;
    const Color white(255, 255, 255, 255);
    // The layers slide at different rates with depth: the far rock at 4/7 of the sea's rate, the
    // near sea at 1.2 times it with an extra offset of 20.
    strip(pictures.seaBetween2, 0.0f, 800.0f, seaU, -d / 512.0f, lower, upper);
    strip(pictures.rock2, 8.0f, 327.0f, 0.6194f, -(4.0f * d / 7.0f) / 512.0f, white, white);
    strip(pictures.rock, 0.0f, 131.0f, 0.5117f, -d / 512.0f, white, white);
    strip(pictures.seaBetween2, 0.0f, 800.0f, seaU, -(1.2f * d + 20.0f) / 512.0f, lower, upper);
    if (pictures.bubble != nullptr) {
        pictures.bubble->Bind();
        // Bubbles take 70 percent of the upper alpha in the first half of the dive and of the
        // lower alpha in the second.
        const int alpha = static_cast<int>(0.7f * static_cast<float>(progress < 0.5f ? upperAlpha : lowerAlpha));
        for (Menu::MenuBubble& bubble : bubbles) {
            bubble.Draw(v, alpha);
        }
    }
    device.SetColor(white);
}

void MainMenuFonOld::DrawTransitFishes()
{
    const float v = DiveSpeed();
    // The timer counts travel, not time: at rest the speed is near zero and no fish comes.
    transitTimer -= std::fabs(v);
    if (transitTimer < 0.0f) {
        // Going down fishes come while the view has left the surface and pos is at most 4200;
        // going up while pos lies between 650 and 4700.
        const bool down = scroll > 0.0f && pos <= 4200.0f && direction >= 1;
        const bool up = pos >= 650.0f && pos < 4700.0f && direction < 0;
        if (down || up) {
            transitTimer = 30.0f + RandomFloat(10.0f);
            Menu::TransitFish fish;
            // Example: going down at progress 1 the fish gets 1.0, and at progress 0 it gets 0.3;
            // going up the same ends give 1.1 and 0.2.
            const float wave = std::sin(kPi * progress / 2.0f);
            if (down) {
                fish.baseY = -50.0f - RandomFloat(50.0f);
                fish.Init(wave * 0.7f + 0.3f);
            } else {
                fish.baseY = 600.0f + RandomFloat(50.0f);
                fish.Init(wave * 0.9f + 0.2f);
            }
            transitFishes.push_back(std::move(fish));
        }
    }
    for (Menu::TransitFish& fish : transitFishes) {
        fish.Draw(v);
    }
    diveEffects->DrawAll();
}

void MainMenuFonOld::DrawAltarFrame()
{
    RenderDevice& device = g_renderDevice;
    // stepY slides the whole frame: the top moves down and the bottom up by stepY, the sides by
    // 1.5 times it. At 0 every panel sits in place; at 500 the sides are 750 away.
    const float side = 1.5f * stepY;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(-side, 0.0f, 0.0f);
    DrawAt(pictures.menuLeft, 0, 0);
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(0.0f, stepY, 0.0f);
    DrawAt(pictures.menuTop, 133, 510);
    // The buttons get the same offset as the top panel so their hit areas and pictures move
    // together.
    buttons->Draw(Point(0, static_cast<int>(stepY)), 1.0f);
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(0.0f, -stepY, 0.0f);
    DrawAt(pictures.menuBottom, 24, 0);
    device.PopMatrix();
    // The paper and its rolls slide with the right panel.
    device.PushMatrix();
    device.Translate(side, 0.0f, 0.0f);
    DrawAt(pictures.menuRight, 236, 0);
    // The paper is told the shift so it can follow the right panel.
    paper.Draw(side, 0.0f);
    device.SetMatrixMode(RenderDevice::World);
    DrawAt(pictures.countryName, 609, 467);
    device.PopMatrix();
}

void MainMenuFonOld::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    // The storm shakes the whole scene.
    device.PushMatrix();
    // The shake translation wraps everything drawn below, the altar frame included.
    device.Translate(shakeShift.x, shakeShift.y, 0.0f);
    // The scroll translation is pushed only when the view has moved, and popped under the same
    // test.
    if (scroll > 0.0f) {
        device.PushMatrix();
        device.Translate(0.0f, scroll, 0.0f);
    }
    // The upper view and its strips, smoke and sky rays are skipped once the view has passed the
    // turn.
    if (scroll < kViewTurn) {
        DrawUpperView();
    }
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The lower view sits 1250 below the scroll's origin: at scroll 1250 it starts at the top of
    // the screen.
    device.Translate(0.0f, -1250.0f, 0.0f);
    DrawLowerView();
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
    if (scroll < kViewTurn) {
        for (Menu::MenuStrip& strip : strips) {
            strip.Draw();
        }
        DrawAt(pictures.smoke, 183, 454);
        skyRays.Draw(time, storm, PlainMode());
    }
    device.SetMatrixMode(RenderDevice::World);
    if (scroll > 0.0f) {
        device.PopMatrix();
    }
    // The dive layer and transit fishes are drawn in screen coordinates, outside the scroll
    // translation.
    if (moving) {
        DrawDiveLayer();
    }
    DrawTransitFishes();
    // The frame and the empty slots' tooltips are drawn over everything, in the menu with the
    // altar in view.
    if (PlainMode() && AltarInView()) {
        DrawAltarFrame();
        for (size_t i = static_cast<size_t>(stoneCount); i < slotTooltips.size(); ++i) {
            if (slotTooltips[i].tooltip) {
                slotTooltips[i].tooltip->Draw();
            }
        }
    }
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
    // Outside the shake, debug mode prints the cursor's coordinates.
    if (gameInfo.IsDebugMode() && device.BindFont("TextInPanel17") != nullptr) {
        const Point cursor = Core::CursorPos();
        device.PrintString(50, 470, std::to_string(cursor.y), 1.0f, 0, false);
        device.PrintString(50, 440, std::to_string(cursor.x), 1.0f, 0, false);
    }
}
