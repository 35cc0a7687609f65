/*
 * The main menu's background scene, read from the menu section named after the widget, through
 * which the view travels from the surface down to an altar and back. AcceptMessage starts and
 * stops the travel and switches between the menu mode and the carried-stone modes. Update turns
 * the travel angle into eased progress, samples the keyMove keys into scroll and maps scroll to
 * viewScroll, which holds still at a plateau. Draw, the mouse handlers and UpdateAltar all read
 * the shared scroll, viewScroll, angle, progress, direction and travelling. Until a section has
 * loaded (m_loaded), only the debug "KeyPress" message has any effect.
 */
#include "menu/main_menu_fon.h"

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
#include "gui/controller_manager.h"
#include "gui/controls/button_group.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "menu/menu_button.h"
#include "menu/menu_effect_file.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// The travel angle runs from 0 to this value going down and back to 0 going up. Reaching either
// end stops the travel and reverses direction.
constexpr float kFullTurn = 6.283185f;
// The scroll where the view stops following the scene and stands while the
// deep water passes, and where it starts following again.
constexpr float kPlateau = 1150.0f;
// kPlateauLength equals kPlateauEnd minus kPlateau (4000 - 1150 = 2850), so viewScroll is
// continuous where following resumes: at scroll 4000 it is 4000 - 2850 = 1150.
constexpr float kPlateauEnd = 4000.0f;
constexpr float kPlateauLength = 2850.0f;
// The scene's picture is drawn this far below the view.
constexpr float kSceneDrop = 1712.0f;
// Above this scroll the altar's resources are wanted, below it the menu's.
constexpr float kAltarGroups = 3000.0f;
// The number of altar slots. It bounds the stone count and the flashTimers indices, and it is the
// count each slot list is checked against.
constexpr int kSlots = 7;
// The point each crystal flash is started from.
const Point kAltarCentre(461, 301);

// A missing texture is returned as null unchanged; a found one has address mode 0 set before it is
// returned.
RectangleTexture* WrappedTexture(const std::string& id)
{
    RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
    if (texture != nullptr) {
        texture->SetAddressMode(0);
    }
    return texture;
}

// Example: a stone at (100, 50) with a 40 x 20 picture has its centre at (120, 60). Without a
// texture the position itself is used.
Point StoneCentre(const Menu::AltarStone& stone)
{
    if (stone.texture == nullptr) {
        return stone.position;
    }
    return stone.position + Point(stone.texture->GetPictureWidth() / 2, stone.texture->GetPictureHeight() / 2);
}

} // namespace

// The scene starts in the menu mode with transitionStarted true, so UpdateAltar starts no
// hand-over until the view has stood on the plateau once. The element argument is not read; the
// section comes from the widget's name instead.
MainMenuFon::MainMenuFon(const std::string& name, const tinyxml2::XMLElement* /*element*/)
    : Widget(name), paper(false), m_buttons(std::make_unique<ButtonGroup>())
{
    m_seaBetween = WrappedTexture("#FonSeaBetween");
    m_seaBetween2 = WrappedTexture("#FonSeaBetween2");
    m_altarFon = Menu::LinearSceneTexture("#AltarFon", true);
    m_altar = Menu::LinearSceneTexture("#Altar", true);
    m_frameLeft = Menu::LinearSceneTexture("#AltarMenuLeft", true);
    m_frameRight = Menu::LinearSceneTexture("#AltarMenuRight", true);
    m_frameTop = Menu::LinearSceneTexture("#AltarMenuTop", true);
    m_frameBottom = Menu::LinearSceneTexture("#AltarMenuBottom", true);
    m_countryName = Menu::LinearSceneTexture("#CountryName0", true);
    m_altarSymbol = Menu::LinearSceneTexture("#AltarSimvol", true);
    m_bubble = Menu::LinearSceneTexture("#Bubble", true);
    mode = ModeMenu;
    transitionStarted = true;
    // The school's next restart comes after 5 seconds plus RandomFloat(10.0f) of rest.
    schoolWait = 5.0f + RandomFloat(10.0f);
    stepY = 300.0f;
    stoneCount = StoneCountFromGameState();
    LoadSection();
    altarText = FindPaperText("ScrollAltarText");
    altarScroll = Menu::LinearSceneTexture("#AltarScroll", true);
}

MainMenuFon::~MainMenuFon()
{
    // The groups' effects belong to the observer, which must not outlive
    // its links to them.
    surfaceBubbleEffects.Destroy();
    altarBubbleEffects.Destroy();
    stoneEffects.Destroy();
}

// Below cycle 2 the placed count is the stage minus one; from cycle 2 on it is all seven. The
// result is clamped to 0..7, so stage 4 of cycle 1 gives 3 and stage 0 gives -1, clamped to 0.
int MainMenuFon::StoneCountFromGameState()
{
    const int count = gameInfo.getCycle() < 2 ? gameInfo.getStage() - 1 : kSlots;
    return std::clamp(count, 0, kSlots);
}

// --- Reading -------------------------------------------------------------------

void MainMenuFon::LoadSection()
{
    // When the section is missing, m_loaded becomes false and the state of an earlier load is left
    // as it was. Otherwise every list is cleared before it is read, so a debug reload does not
    // duplicate entries. Each piece that is missing is logged.
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = Menu::OpenMenuSection(document, GetName());
    m_loaded = section != nullptr;
    if (section == nullptr) {
        return;
    }
    const std::string& name = GetName();

    items.clear();
    hasAltarLight = false;
    // Reset to a default light, so a reload without "AltarLight" keeps no stale light from the
    // last load.
    altarLight = Menu::AltarLight();
    const tinyxml2::XMLElement* town = section->FirstChildElement("TownPlane");
    const tinyxml2::XMLElement* background = town != nullptr ? town->FirstChildElement("Background") : nullptr;
    if (background != nullptr) {
        for (const tinyxml2::XMLElement* item = background->FirstChildElement("Item"); item != nullptr;
             item = item->NextSiblingElement("Item")) {
            items.push_back(Menu::CreateBackgroundItem(*item));
        }
        if (const tinyxml2::XMLElement* light = background->FirstChildElement("AltarLight")) {
            altarLight.Read(*light);
            hasAltarLight = true;
        }
    }
    if (!hasAltarLight) {
        Menu::LogMenuSectionFault(name, "no \"TownPlane/Background/AltarLight\": the altar light is not drawn");
    }

    // A fresh group replaces the old one, dropping the buttons of an earlier load. Each button's
    // unique_ptr hands its button to the group.
    m_buttons = std::make_unique<ButtonGroup>();
    if (const tinyxml2::XMLElement* group = section->FirstChildElement("Button")) {
        for (const tinyxml2::XMLElement* button = group->FirstChildElement("Button"); button != nullptr;
             button = button->NextSiblingElement("Button")) {
            m_buttons->Add(Menu::ReadMenuButton(*button, this).release());
        }
    }

    keyMove.clear();
    if (const tinyxml2::XMLElement* keys = section->FirstChildElement("KeyMove")) {
        for (const tinyxml2::XMLElement* key = keys->FirstChildElement("Key"); key != nullptr;
             key = key->NextSiblingElement("Key")) {
            keyMove.addKey(Menu::SceneFloat(*key, "y"));
        }
    }
    if (keyMove.getKeyCount() == 0) {
        Menu::LogMenuSectionFault(name, "no \"KeyMove/Key\": the view stays at the surface");
    }
    // The gradient is computed even with no keys. ResetView then puts the view back at the
    // surface, going down.
    keyMove.CalculateGradient(false);
    ResetView();

    Menu::ReadFishTracks(section, fishTracks);
    if (fishTracks.empty()) {
        Menu::LogMenuSectionFault(name, "no \"FishTrack\": the fish school is not drawn");
    }
    // The rest time is zeroed so that Update does not restart the school again at once.
    school.restTime = 0.0f;
    RestartSchool();

    Menu::ReadSwimmingFishes(section->FirstChildElement("Fishes"), swimmingFishes);

    ReadStones(*section);
    SortPlacedStones();

    altarPlanes.clear();
    for (const tinyxml2::XMLElement* plane = section->FirstChildElement("AltarPlane"); plane != nullptr;
         plane = plane->NextSiblingElement("AltarPlane")) {
        AltarPlane entry;
        entry.move = Menu::SceneChildPoint(*plane, "Move");
        ReadXmlFloat(plane, "ScaleX", entry.scaleX);
        ReadXmlFloat(plane, "ScaleY", entry.scaleY);
        altarPlanes.push_back(entry);
    }
    if (altarPlanes.empty()) {
        Menu::LogMenuSectionFault(name, "no \"AltarPlane\": the rays are not drawn");
    }

    rays.clear();
    if (const tinyxml2::XMLElement* list = section->FirstChildElement("Rays")) {
        for (const tinyxml2::XMLElement* ray = list->FirstChildElement("Ray"); ray != nullptr;
             ray = ray->NextSiblingElement("Ray")) {
            Menu::AltarRay entry;
            entry.speed = 0.3f;
            entry.Read(*ray);
            rays.push_back(entry);
        }
    }
    const tinyxml2::XMLElement* flashStone = section->FirstChildElement("FlashStone");
    Menu::ReadKeyStoneTracks(flashStone != nullptr ? flashStone->FirstChildElement("KeyStone") : nullptr, flashTracks);

    // Every bubble is replaced with a default one and respawned with true.
    bubbles.assign(Menu::kMenuBubbleCount, Menu::MenuBubble());
    for (Menu::MenuBubble& bubble : bubbles) {
        bubble.Respawn(true);
    }
    // Each slot's first flash comes after 5 seconds plus RandomFloat(7.0f).
    for (float& timer : flashTimers) {
        timer = 5.0f + RandomFloat(7.0f);
    }

    tooltips.clear();
    if (const tinyxml2::XMLElement* list = section->FirstChildElement("SlotToolTips")) {
        for (const tinyxml2::XMLElement* tip = list->FirstChildElement("ToolTips"); tip != nullptr;
             tip = tip->NextSiblingElement("ToolTips")) {
            tooltips.emplace_back();
            tooltips.back().Read(*tip);
        }
    }
    // Each slot list is checked against kSlots. For example, 5 rays log "5 of 7 "Rays/Ray"". The
    // slots past the end of a list get no ray, flash or tooltip.
    const struct {
        size_t count;
        const char* element;
    } slotLists[] = {
        { rays.size(), "\"Rays/Ray\"" },
        { flashTracks.size(), "\"FlashStone/KeyStone\"" },
        { tooltips.size(), "\"SlotToolTips/ToolTips\"" },
    };
    for (const auto& list : slotLists) {
        if (list.count < static_cast<size_t>(kSlots)) {
            Menu::LogMenuSectionFault(name, std::to_string(list.count) + " of 7 " + list.element
                + ": the slots without one go without");
        }
    }
}

// Without a "Stone" element, the stones become a default set, replacing any that were read before.
void MainMenuFon::ReadStones(const tinyxml2::XMLElement& section)
{
    const tinyxml2::XMLElement* container = section.FirstChildElement("Stone");
    if (container == nullptr) {
        stones = Menu::AltarStones();
        return;
    }
    stones.Read(*container);
}

// Only the first `placed` stones are sorted by number; the rest keep their file order. stable_sort
// keeps stones with equal numbers in file order. Example: 9 stones and stoneCount 3 sort only
// stones 0..2.
void MainMenuFon::SortPlacedStones()
{
    const int present = static_cast<int>(stones.stones.size());
    if (present < stoneCount) {
        Menu::LogMenuSectionFault(GetName(), std::to_string(present) + " \"Stone\" for " + std::to_string(stoneCount)
            + " placed stones: only the present ones are placed");
    }
    const int placed = std::min(present, stoneCount);
    std::stable_sort(stones.stones.begin(), stones.stones.begin() + placed,
        [](const Menu::AltarStone& a, const Menu::AltarStone& b) { return a.number < b.number; });
}

// The stones that are both placed and present. Every loop over stones.stones up to this count
// stays in range.
int MainMenuFon::PlacedStones() const
{
    return std::min(stoneCount, static_cast<int>(stones.stones.size()));
}

// Back at the surface and set to travel down (direction 1), with no travel running.
void MainMenuFon::ResetView()
{
    scroll = 0.0f;
    prevScroll = 0.0f;
    viewScroll = 0.0f;
    angle = 0.0f;
    progress = 0.0f;
    travelling = false;
    direction = 1;
}

// When no track is chosen, the school keeps the track it had.
void MainMenuFon::RestartSchool()
{
    if (const Menu::FishTrack* track = Menu::ChooseFishTrack(fishTracks)) {
        school.SetTrack(*track, false);
    }
}

// A running effect is told to finish, and the handle is then cleared so later checks see no
// effect.
void MainMenuFon::FinishEffect(ParticleEffectHandle& handle)
{
    if (ParticleEffect* effect = handle.Get()) {
        effect->Finish();
    }
    handle = ParticleEffectHandle();
}

void MainMenuFon::FinishStoneStars()
{
    for (ParticleEffectHandle& star : stoneStars) {
        FinishEffect(star);
    }
    stoneStars.clear();
}

// One star is made for each placed stone, at its centre. A star is tinted with the colour of the
// ray at the same index when such a ray exists. Handles are kept even when creation gave no
// effect, so FinishStoneStars clears them all.
void MainMenuFon::MakeStoneStars()
{
    for (int i = 0; i < PlacedStones(); ++i) {
        ParticleEffectHandle star = Core::effectObserver.CreateEffect(&stoneEffects, "AltarStoneStar");
        if (ParticleEffect* effect = star.Get()) {
            const Point centre = StoneCentre(stones.stones[i]);
            effect->posX = static_cast<float>(centre.x);
            effect->posY = static_cast<float>(centre.y);
            effect->Reset();
            if (i < static_cast<int>(rays.size())) {
                TintEffect(*effect, rays[i].color);
            }
        }
        stoneStars.push_back(star);
    }
}

// FishStoneTrack number n is paired with stone n. Reading stops at whichever runs out first, so
// there are never more carried stones than stones. A missing "Mult" section leaves none.
void MainMenuFon::ReadCarriedStones()
{
    carriedStones.clear();
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* mult = Menu::OpenMenuSection(document, "Mult");
    if (mult == nullptr) {
        return;
    }
    size_t n = 0;
    for (const tinyxml2::XMLElement* track = mult->FirstChildElement("FishStoneTrack");
         track != nullptr && n < stones.stones.size(); track = track->NextSiblingElement("FishStoneTrack"), ++n) {
        carriedStones.emplace_back();
        carriedStones.back().Read(stones.stones[n], *track);
    }
}

// Rain is switched fully off and unfrozen. "EndMult" then enables it again after calling this.
void MainMenuFon::SwitchRainOff()
{
    rain.phase = 0.0f;
    rain.intensity = 0.0f;
    rain.stormHalf = false;
    rain.enabled = false;
    rain.frozen = false;
}

// --- Messages ------------------------------------------------------------------

void MainMenuFon::AcceptMessage(const Message& message)
{
    // Before a load, only "KeyPress" gets through, so the debug reload key can still load a
    // section that failed.
    const std::string what = message.getPublisher();
    if (!m_loaded && what != "KeyPress") {
        return;
    }
    // Starts the travel. Rays are switched on when going down (direction 1) and off when coming
    // back up.
    if (what == "NaDno") {
        if (hasAltarLight) {
            altarLight.hiding = 1;
        }
        travelling = true;
        for (Menu::AltarRay& ray : rays) {
            if (direction >= 1) {
                ray.SwitchOn(0.0f);
            } else {
                ray.SwitchOff(0.0f);
            }
        }
    } else if (what == "MainMenu") {
        travelling = false;
        stepY = 500.0f;
    } else if (what == "StartMult") {
        scroll = prevScroll = viewScroll = progress = angle = 0.0f;
        altarBubble = ParticleEffectHandle();
        mode = ModeCarried;
        travelling = false;
        direction = 1;
        stoneCount = kSlots;
        SortPlacedStones();
        SwitchRainOff();
        ReadCarriedStones();
        FinishStoneStars();
    } else if (what == "MultMoveDown") {
        scroll = prevScroll = viewScroll = angle = progress = 0.0f;
        travelling = true;
        direction = 1;
        for (Menu::AltarRay& ray : rays) {
            ray.SwitchOn(0.0f);
        }
        stoneCount = kSlots;
        rain.frozen = false;
    } else if (what == "MultStorm") {
        rain.StartStorm();
    } else if (what == "MultMoveStone") {
        mode = ModeStonesMoving;
        stoneCount = kSlots;
        for (Menu::CarriedStone& stone : carriedStones) {
            stone.fading = 1;
        }
        SwitchRainOff();
    } else if (what == "MultPress") {
        mode = ModePress;
    } else if (what == "EndMult") {
        mode = ModeMenu;
        stoneCount = StoneCountFromGameState();
        scroll = prevScroll = viewScroll = progress = angle = 0.0f;
        travelling = false;
        direction = 1;
        FinishEffect(surfaceBubble);
        FinishEffect(altarBubble);
        surfaceBubbleEffects.KillAll();
        altarBubbleEffects.KillAll();
        stoneEffects.KillAll();
        FinishStoneStars();
        SwitchRainOff();
        rain.enabled = true;
    } else if (what == "Init") {
        stoneCount = StoneCountFromGameState();
        tinyxml2::XMLDocument document;
        if (const tinyxml2::XMLElement* section = Menu::OpenMenuSection(document, "MainMenuFon")) {
            ReadStones(*section);
        }
        FinishStoneStars();
        MakeStoneStars();
        SortPlacedStones();
        paper.ShowText(altarText, altarScroll);
    } else if (what == "SetStepY") {
        stepY = StringToFloat(message.getData());
    } else if (what == "KeyPress") {
        if (!gameInfo.IsDebugMode()) {
            return;
        }
        const int key = StringToInt(message.getData());
        if (key == 110 && m_loaded) {
            stoneCount = stoneCount + 1 > kSlots ? 0 : stoneCount + 1;
        } else if (key == 117) {
            LoadSection();
        }
    }
    // "StartDisappear", "StartAppear" and "SetStepX" ask nothing of the scene.
}

// --- Update --------------------------------------------------------------------

void MainMenuFon::Update(float dt)
{
    if (!m_loaded) {
        return;
    }
    m_buttons->Update(dt);
    if (travelling) {
        UpdateTravel(dt);
    }
    if (mode == ModeMenu) {
        UpdateAltar(dt);
    }
    if (viewScroll < 2000.0f) {
        for (const auto& item : items) {
            if (item != nullptr) {
                item->Update(dt);
            }
        }
        if (hasAltarLight) {
            altarLight.Update(dt);
        }
    }
    if (viewScroll > kPlateau) {
        paper.Update(dt);
        for (Menu::AltarRay& ray : rays) {
            ray.Update(dt);
        }
        school.Update(dt);
        // When the school has rested longer than its wait, it gets a new track and a new wait of 5
        // seconds plus RandomFloat(10.0f).
        if (school.restTime > schoolWait) {
            school.restTime = 0.0f;
            schoolWait = 5.0f + RandomFloat(10.0f);
            RestartSchool();
        }
    }
    if (progress > 0.0f) {
        for (Menu::MenuBubble& bubble : bubbles) {
            bubble.Update(dt, scroll - prevScroll);
        }
    }
    for (Menu::SwimmingFish& fish : swimmingFishes) {
        fish.Update(dt);
    }
}

// The angle moves 1.3 times faster in the menu mode than in the carried modes. Reaching 0 also
// resets the altar light.
void MainMenuFon::UpdateTravel(float dt)
{
    angle += static_cast<float>(direction) * dt * (mode == ModeMenu ? 1.3f : 1.0f);
    if (angle > kFullTurn) {
        angle = kFullTurn;
        travelling = false;
        direction = -1;
    } else if (angle < 0.0f) {
        angle = 0.0f;
        travelling = false;
        if (hasAltarLight) {
            altarLight.phase = 0.0f;
            altarLight.hiding = 0;
        }
        direction = 1;
    }
    // Going up, the game is in menu mode for angles above 5.9 or below 0.59; going down, above 5.6
    // or below 0.3. Between these it is in loading mode.
    const bool nearEnd = direction == -1 ? (angle > 5.9f || angle < 0.59f) : (angle > 5.6f || angle < 0.3f);
    if (nearEnd) {
        gameInfo.SetMenuMode();
    } else {
        gameInfo.SetLoadingMode();
    }

    // Worked example: with 5 keys, n is 4. Progress 0.6 gives i = 2 and a fraction of 0.6 * 4 - 2
    // = 0.4 in segment 2. Progress 1 gives i = 4 = n, so the last key is used. With no keys n is
    // -1 and scroll stays where it was.
    progress = ease(angle / kFullTurn, 0.3f, 0.3f);
    prevScroll = scroll;
    const int n = keyMove.getKeyCount() - 1;
    if (n >= 1) {
        const int i = static_cast<int>(progress * static_cast<float>(n));
        if (i < n) {
            scroll = keyMove.getFrame(i, (progress - static_cast<float>(i) / static_cast<float>(n)) * static_cast<float>(n));
        } else {
            scroll = keyMove.keys().back().first;
        }
    } else if (n == 0) {
        scroll = keyMove.keys().back().first;
    }
    // Examples: scroll 800 gives view 800, scroll 2000 stands at 1150, and scroll 5000 gives 5000
    // - 2850 = 2150.
    if (scroll < kPlateau) {
        viewScroll = scroll;
    } else if (scroll <= kPlateauEnd) {
        viewScroll = kPlateau;
    } else {
        viewScroll = scroll - kPlateauLength;
    }

    // The flag makes each crossing of 3000 upload its groups once: the altar's groups going up
    // past it, "MainMenu" coming back below it.
    if (!altarGroupsUploaded && scroll > kAltarGroups) {
        altarGroupsUploaded = true;
        for (const char* group : { "PrepareAltarParticles", "Altar", "AltarSound" }) {
            Core::g_resourceManager.UploadResourceGroup(group);
        }
    } else if (altarGroupsUploaded && scroll < kAltarGroups) {
        altarGroupsUploaded = false;
        Core::g_resourceManager.UploadResourceGroup("MainMenu");
    }
    UpdateBubbleEffects();
}

// On the plateau, a surface bubble is kept running, rising from the top going down or falling from
// the bottom coming up. Beyond the plateau an altar bubble is kept running instead. Below the
// plateau the altar bubble is finished, and off the plateau the surface bubble is finished.
void MainMenuFon::UpdateBubbleEffects()
{
    // The plateau's value is assigned, so the view stands exactly on it.
    if (viewScroll == kPlateau) {
        if (!surfaceBubble.IsRunning()) {
            surfaceBubble = Core::effectObserver.CreateEffect(
                &surfaceBubbleEffects, direction < 1 ? "BubbleDown" : "BubbleUp");
            if (ParticleEffect* effect = surfaceBubble.Get()) {
                effect->posX = 400.0f;
                effect->posY = direction < 1 ? 600.0f : 0.0f;
                effect->Reset();
            }
        }
        return;
    }
    if (viewScroll > kPlateau) {
        // Reached once the view has passed the plateau in the carried mode. The message changes
        // the mode, so this runs only once.
        if (mode == ModeCarried) {
            AcceptMessage(Message("MultMoveStone"));
        }
        if (!altarBubble.IsRunning()) {
            altarBubble = Core::effectObserver.CreateEffect(&altarBubbleEffects, "BubbleAltar");
            if (ParticleEffect* effect = altarBubble.Get()) {
                effect->posX = 50.0f;
                effect->posY = 80.0f;
                effect->Reset();
            }
        }
    } else {
        FinishEffect(altarBubble);
    }
    FinishEffect(surfaceBubble);
}

// Adds a slider controller for the named layer and fades in the track over 2 seconds.
// transitionStarted keeps UpdateAltar from adding a second one during the same pass.
void MainMenuFon::StartTransition(const char* layerName, bool push, const char* track)
{
    transitionStarted = true;
    // The kernel's run flag is the pending mark the hand-over sets.
    Core::kernel.addController(new MenuPushSlider(Core::guiManager.getLayer(layerName), push));
    Sound::g_soundSystem.FadeInTrack(track, 2.0f, true);
}

// A hand-over starts once per pass: going down at progress 0.9 or more to the altar, or going up
// at progress 0.1 or less to the menu. It is re-armed only while the view stands on the plateau.
void MainMenuFon::UpdateAltar(float dt)
{
    if (!transitionStarted) {
        if (direction == 1 && progress >= 0.9f) {
            StartTransition("MainMenuFon", false, "Altar");
        } else if (direction == -1 && progress <= 0.1f) {
            StartTransition("MyMainMenu", true, "MainMenu");
        }
    } else if (viewScroll == kPlateau) {
        transitionStarted = false;
    }

    // The exact comparison holds because UpdateTravel assigns kFullTurn on arrival. Each placed
    // slot's timer counts down. On expiry it is reset, and a flash starts from the slot's track
    // with the stone number mapped from the slot index, or the index itself when no mapping
    // exists.
    if (angle == kFullTurn) {
        for (int i = 0; i < std::min(PlacedStones(), kSlots); ++i) {
            flashTimers[i] -= dt;
            if (flashTimers[i] < 0.0f) {
                flashTimers[i] = 5.0f + RandomFloat(7.0f);
                if (i < static_cast<int>(flashTracks.size())) {
                    const auto number = stones.numberOfIndex.find(i);
                    flashes.emplace_back(flashTracks[i], kAltarCentre,
                        number != stones.numberOfIndex.end() ? number->second : i);
                }
            }
        }
    }
    // A flash is dropped once it has no ribbons left. erase returns the next element, so the loop
    // continues from there.
    for (auto it = flashes.begin(); it != flashes.end();) {
        it->Update(dt);
        it = it->HasRibbons() ? std::next(it) : flashes.erase(it);
    }
    if (viewScroll > kPlateau) {
        for (Menu::SlotTooltip& tooltip : tooltips) {
            tooltip.Update(dt);
        }
    }
}

// --- Drawing -------------------------------------------------------------------

void MainMenuFon::Draw()
{
    if (!m_loaded) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float v = viewScroll;
    if (v > 0.0f) {
        device.SetColor(Color(255, 255, 255, 255));
        device.PushMatrix();
        device.Translate(0.0f, v, 0.0f);
    }
    device.PushMatrix();
    device.Translate(0.0f, -kSceneDrop, 0.0f);
    DrawScene(v);
    device.PopMatrix();
    if (v < kPlateau) {
        for (const auto& item : items) {
            if (item != nullptr) {
                item->Draw();
            }
        }
        if (hasAltarLight) {
            altarLight.Draw();
        }
    }
    if (v < 625.0f) {
        device.SetBlendMode(kNormalBlending);
    }
    if (v > 0.0f) {
        device.PopMatrix();
    }
    DrawBubbles(v);
    if (mode == ModeMenu) {
        if (v > kPlateau) {
            DrawAltarFrame();
        }
        if (v > 625.0f) {
            // Tooltips start at index stoneCount, so only the slots without a placed stone show
            // one. A negative count counts as 0.
            for (size_t i = static_cast<size_t>(std::max(stoneCount, 0)); i < tooltips.size(); ++i) {
                if (tooltips[i].tooltip != nullptr) {
                    tooltips[i].tooltip->Draw();
                }
            }
        }
    }
    // Debug builds print the cursor's coordinates.
    if (gameInfo.IsDebugMode()) {
        const Point cursor = Core::CursorPos();
        device.BindFont("TextInPanel17");
        device.PrintString(50, 470, std::to_string(cursor.y), 1.0f, 0, false);
        device.PrintString(50, 440, std::to_string(cursor.x), 1.0f, 0, false);
    }
}

// Menu bubbles are drawn only during travel. In the carried modes their grey rises from 155 to 255
// with progress. In the first half of the trip they show once scroll is deep (625 or more), in the
// second half only while it is shallower. Example: progress 0.3 and scroll 700 give alpha 255,
// drawn at 0.7 * 255 = 178.
void MainMenuFon::DrawBubbles(float v)
{
    RenderDevice& device = g_renderDevice;
    device.SetFogEnable(false);
    if (travelling) {
        const int grey = mode == ModeMenu ? 255 : static_cast<int>(progress * 100.0f + 155.0f);
        const bool deep = scroll >= 625.0f;
        int alpha = 0;
        if (v == 625.0f) {
            // The older scene's fade at its own plateau, kept as it was.
            const float value = progress < 0.5f ? std::min((scroll - 625.0f) / 5.0f, 255.0f)
                                                : std::min((4109.0f - scroll) / 5.0f, 255.0f);
            alpha = static_cast<int>(value) & 0xff;
        } else if (progress < 0.5f) {
            alpha = deep ? 255 : 0;
        } else {
            alpha = deep ? 0 : 255;
        }
        device.SetColor(Color(static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), 255));
        if (m_bubble != nullptr) {
            m_bubble->Bind();
            // The stretch follows the direction's sign and peaks at 4 at mid-trip (progress 0.5),
            // falling to 0 at both ends.
            const float stretch = static_cast<float>(direction) * 4.0f * std::sin(3.1415925f * progress);
            for (Menu::MenuBubble& bubble : bubbles) {
                bubble.Draw(stretch, static_cast<int>(0.7f * static_cast<float>(alpha)));
            }
        }
    }
    device.SetColor(Color(255, 255, 255, 255));
    surfaceBubbleEffects.DrawAll();
}

// a is (v - 1150) / 1150, so it is 0 at the plateau and 1 at v 2300. It interpolates the first
// altar plane's move and scale towards no move and unit scale.
void MainMenuFon::DrawScene(float v)
{
    RenderDevice& device = g_renderDevice;
    const float a = (v - kPlateau) / kPlateau;
    float mx = 0.0f, my = 0.0f, sx = 1.0f, sy = 1.0f;
    if (!altarPlanes.empty()) {
        const AltarPlane& plane = altarPlanes.front();
        mx = LerpClamped(static_cast<float>(plane.move.x), 0.0f, a);
        my = LerpClamped(static_cast<float>(plane.move.y), 0.0f, a);
        sx = LerpClamped(plane.scaleX, 1.0f, a);
        sy = LerpClamped(plane.scaleY, 1.0f, a);
    }
    Menu::DrawPictureAt(m_seaBetween, 0, 550);
    if (v > kPlateau) {
        Menu::DrawPictureAt(m_altarFon, 0, 0);
        // Fishes are drawn in passes 4 and then 2 with fog on, and in pass 1 after the stones
        // without fog.
        for (int pass : { 4, 2 }) {
            device.SetFogEnable(true);
            for (Menu::SwimmingFish& fish : swimmingFishes) {
                fish.Draw(pass);
            }
            device.SetFogEnable(false);
        }
        altarBubbleEffects.DrawAll();
        Menu::DrawPictureAt(m_altar, 0, 0);
        const int placed = PlacedStones();
        if (mode == ModeMenu) {
            for (size_t i = static_cast<size_t>(std::max(stoneCount, 0)); i < tooltips.size(); ++i) {
                tooltips[i].Draw();
            }
            for (int i = 0; i < placed; ++i) {
                stones.stones[i].DrawSymbol();
            }
        } else {
            for (Menu::CarriedStone& stone : carriedStones) {
                stone.DrawSymbol();
            }
        }
        Menu::DrawPictureAt(m_altarSymbol, 428, 255);
        if (mode == ModeMenu) {
            for (int i = 0; i < placed; ++i) {
                stones.stones[i].Draw();
                // Every flash is offered to each placed stone with that stone's number.
                for (Menu::CrystalFlash& flash : flashes) {
                    flash.Draw(stones.stones[i].number);
                }
            }
        } else {
            for (Menu::CarriedStone& stone : carriedStones) {
                stone.Draw();
            }
        }
        for (Menu::SwimmingFish& fish : swimmingFishes) {
            fish.Draw(1);
        }
    }
    device.SetColor(Color(255, 255, 255, 255));
    if (!altarPlanes.empty()) {
        device.PushMatrix();
        device.Translate(mx, my, 0.0f);
        // Shifting by half * (1 - sx) before scaling keeps the altar's horizontal middle in place.
        // Example: width 800 and sx 0.5 shift by 200, so x 400 lands at 200 + 200 = 400. Rays show
        // only when all seven slots are filled in the menu mode.
        const int half = m_altar != nullptr ? m_altar->GetPictureWidth() / 2 : 0;
        device.Translate(static_cast<float>(half) * (1.0f - sx), 0.0f, 0.0f);
        device.Scale(sx, sy, 1.0f);
        if (stoneCount == kSlots && mode == ModeMenu) {
            for (Menu::AltarRay& ray : rays) {
                ray.Draw();
            }
        }
        device.PopMatrix();
    }
    stoneEffects.DrawAll();
}

// Each frame piece is pushed out by stepY: the left and right by 1.5 times stepY sideways, the top
// down and the bottom up. The buttons move with the top, and the paper and country name move with
// the right. A stepY of 0 draws every piece at its own place.
void MainMenuFon::DrawAltarFrame()
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(-1.5f * stepY, 0.0f, 0.0f);
    Menu::DrawPictureAt(m_frameLeft, 0, 0);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, stepY, 0.0f);
    Menu::DrawPictureAt(m_frameTop, 133, 510);
    m_buttons->Draw(Point(0, 0), 1.0f);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, -stepY, 0.0f);
    Menu::DrawPictureAt(m_frameBottom, 24, 0);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(1.5f * stepY, 0.0f, 0.0f);
    Menu::DrawPictureAt(m_frameRight, 448, 0);
    paper.Draw(1.5f * stepY, 0.0f);
    Menu::DrawPictureAt(m_countryName, 609, 467);
    device.PopMatrix();
}

// --- Mouse ---------------------------------------------------------------------

bool MainMenuFon::MouseDown(const Point& p)
{
    if (!m_loaded) {
        return false;
    }
    // Fishes are hit-tested on every press except a right-button one. During travel, the buttons
    // get no press.
    if (!Core::IsRightButton()) {
        for (Menu::SwimmingFish& fish : swimmingFishes) {
            fish.HitTest(p);
        }
    }
    if (travelling) {
        return false;
    }
    return m_buttons->MouseDown(p);
}

void MainMenuFon::MouseUp(const Point& p)
{
    if (m_loaded) {
        m_buttons->MouseUp(p);
    }
}

void MainMenuFon::MouseMove(const Point& p)
{
    if (!m_loaded) {
        return;
    }
    m_buttons->MouseMove(p);
    HoverStones(p);
}

// `taken` passes along the loop, so stones after one that has claimed the pointer see the claim.
// An entered stone claims it only if the paper accepts its text. Its under-mouse effect then
// replaces the old one and is tinted with the colour of the ray at the stone's index. Leaving
// restores the altar text only while an under-mouse effect is on.
void MainMenuFon::HoverStones(const Point& p)
{
    bool taken = false;
    for (int i = 0; i < PlacedStones(); ++i) {
        Menu::AltarStone& stone = stones.stones[i];
        switch (stone.Hover(p, taken)) {
        case Menu::StoneEntered:
            if (paper.ShowText(FindPaperText(stone.text), stone.scrollPicture)) {
                taken = true;
                FinishEffect(underMouse);
                underMouse = Core::effectObserver.CreateEffect(&stoneEffects, "AltarStoneUnderMouse");
                underMouseOn = true;
                if (ParticleEffect* effect = underMouse.Get()) {
                    const Point centre = StoneCentre(stone);
                    effect->posX = static_cast<float>(centre.x);
                    effect->posY = static_cast<float>(centre.y);
                    effect->Reset();
                    const auto ray = stones.indexOfNumber.find(stone.number);
                    if (ray != stones.indexOfNumber.end() && ray->second >= 0
                        && ray->second < static_cast<int>(rays.size())) {
                        TintEffect(*effect, rays[ray->second].color);
                    }
                }
            }
            break;
        case Menu::StoneLeft:
            if (underMouseOn) {
                paper.ShowText(altarText, altarScroll);
                FinishEffect(underMouse);
                underMouseOn = false;
            }
            break;
        case Menu::StoneStillOver:
            taken = true;
            break;
        default:
            break;
        }
    }
    if (mode == ModeMenu && viewScroll > kPlateau) {
        for (Menu::SlotTooltip& tooltip : tooltips) {
            // While a stone holds the pointer, the tooltips get the point (0, 0) instead of the
            // pointer.
            tooltip.MouseMove(taken ? Point(0, 0) : p);
        }
    }
}
