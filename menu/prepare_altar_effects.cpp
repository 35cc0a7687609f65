/*
 * Runs the altar screen: it reads the section "MainMenuFon" of "MenuEffect.xml" into fishes,
 * grasses, trees, stones, rays, flash tracks, buttons, a tremble track and slot tooltips, then
 * keeps them moving and draws them in layers. Messages drive it: "Init" works out from the game's
 * cycle, stage and round how many stones are lit, and "NewArtefact" does the same and then drops
 * the next stone into place through NewStone. When that stone lands, UpdateNewStone lights fish
 * and grass, adds a crystal flash and a star, counts the stone and starts the tremble; after the
 * seventh, a longer tremble, the final flashes and then the credits follow. stoneCount is the
 * state nearly every step reads: list positions below it are lit and sorted by number, the rest
 * hidden with their slot tooltips shown. StoneSymbol runs a separate light sequence that
 * CreateStoneSymbols prepares and StartLightAppearing starts.
 */
#include "menu/prepare_altar_effects.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/controller_manager.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "gui/train_window.h"
#include "match3/music_volume_controller.h"
#include "menu/menu_button.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The altar's places: a stoneCount equal to this means every stone is lit, which switches on the
// rays, schedules the final flashes and leads to the credits.
constexpr int kAltarStones = 7;
// Used as pi in sine curves: sin(kAltarHalfTurnPi * progress) is 0 at progress 0, peaks at 0.5 and
// is back near 0 at 1.
constexpr float kAltarHalfTurnPi = 3.1415925f;
const char kAltarSectionFile[] = "MenuEffect.xml";
const char kAltarSectionName[] = "MainMenuFon";
// The darkness, 0..255, of the veil the closing credits roll over: that of
// the veil under the credits the main menu flies in.
constexpr float kCreditsVeilAlpha = 128.0f;

// Logs a list of the section that has fewer entries than the altar's seven
// places.
void LogShortAltarList(const char* what, size_t count)
{
    // Silent for seven or more entries; a list of 5 stones logs "has 5 stones of 7".
    if (count < static_cast<size_t>(kAltarStones)) {
        LogError("Altar scene", std::string("The section \"") + kAltarSectionName + "\" of \"" + kAltarSectionFile + "\" has "
            + std::to_string(count) + " " + what + " of " + std::to_string(kAltarStones)
            + "; only those present take part");
    }
}

// Centre by integer halves of the picture's size from its top-left corner, e.g. a 41 px wide
// picture at x 100 gives x 120; without a picture the corner itself is returned.
Point AltarPictureCentre(const RectangleTexture* picture, const Point& corner)
{
    if (picture == nullptr) {
        return corner;
    }
    return Point(corner.x + picture->GetPictureWidth() / 2, corner.y + picture->GetPictureHeight() / 2);
}

// A missing picture counts as zero size, so positions built from it fall back to the corner.
int AltarPictureWidth(const RectangleTexture* picture) { return picture != nullptr ? picture->GetPictureWidth() : 0; }
int AltarPictureHeight(const RectangleTexture* picture) { return picture != nullptr ? picture->GetPictureHeight() : 0; }

// Binds first because the picture's Draw uses the bound texture; a null picture draws nothing.
void DrawAltarPicture(const RectangleTexture* picture, const Point& at)
{
    if (picture != nullptr) {
        picture->Bind();
        picture->Draw(at);
    }
}

} // namespace

// Samples a track whose keys are spread evenly over t in [0, 1]: with n + 1 keys each segment
// spans 1/n, k picks the segment and the rest of t, rescaled, is the position inside it. E.g. five
// keys (n 4) and t 0.6: step 0.25, k 2, local position (0.6 - 0.5) / 0.25 = 0.4. A single key, or
// t at or past 1, returns the last key's value.
float TrackValueAt(const SplinePath<float>& track, float t)
{
    const int n = track.getKeyCount() - 1;
    if (n < 0) {
        // A tremble before any keys were read moves nothing.
        return 0.0f;
    }
    if (n == 0) {
        return track.keys().back().first;
    }
    const float step = 1.0f / static_cast<float>(n);
    const int k = static_cast<int>(t / step);
    if (k < n) {
        return track.getFrame(k, (t - static_cast<float>(k) * step) / step);
    }
    return track.keys().back().first;
}

// --- The falling stone -------------------------------------------------------

void NewStone::Start(const Menu::AltarStone& stone)
{
    // Takes the stone's picture, place and number, restarts progress and forgets the effect
    // handles of any earlier fall, so Update creates the effects afresh.
    texture = stone.texture;
    x = stone.position.x;
    y = stone.position.y;
    number = stone.number;
    progress = 0.0f;
    bubble = ParticleEffectHandle();
    splash = ParticleEffectHandle();
    silt = ParticleEffectHandle();
    moving = 1;
}

// Returns true only in the frame the stone lands. While falling, progress grows by 1.7 per second,
// so the fall lasts about 0.59 s; once landed (moving 0) progress runs back down at 1 per second,
// and Draw keeps drawing the stone until it reaches 0.
bool NewStone::Update(float dt)
{
    if (moving == 0) {
        progress = std::max(0.0f, progress - dt);
        return false;
    }
    const float width = static_cast<float>(AltarPictureWidth(texture));
    const float height = static_cast<float>(AltarPictureHeight(texture));
    progress += 1.7f * dt;
    // The bubble trail is created again whenever its effect has ended, and is moved to follow the
    // stone every frame.
    if (!bubble.IsRunning()) {
        bubble = Core::effectObserver.CreateEffect(&effects, "BubbleStone");
        if (ParticleEffect* effect = bubble.Get()) {
            effect->Reset();
        }
    }
    if (ParticleEffect* effect = bubble.Get()) {
        effect->posX = static_cast<float>(x) + width * 0.5f;
        // 30 px below the picture's top plus the fall offset of the previous frame, as offsetY is
        // updated only further down.
        effect->posY = static_cast<float>(y) + 30.0f + offsetY;
    }
    // Landing: progress clamps to 1, moving drops to 0, and the splash at the picture's centre and
    // the silt at its top edge each start once if not already running.
    if (progress > 1.0f) {
        progress = 1.0f;
        moving = 0;
        if (!splash.IsRunning()) {
            splash = Core::effectObserver.CreateEffect(&effects, "Splash");
            if (ParticleEffect* effect = splash.Get()) {
                effect->posX = static_cast<float>(x) + width * 0.5f;
                effect->posY = static_cast<float>(y) + height * 0.5f;
                effect->Reset();
            }
        }
        if (!silt.IsRunning()) {
            silt = Core::effectObserver.CreateEffect(&effects, "Il");
            if (ParticleEffect* effect = silt.Get()) {
                effect->posX = static_cast<float>(x) + width * 0.5f;
                effect->posY = static_cast<float>(y);
                effect->Reset();
            }
        }
        return true;
    }
    // Runs only while falling, so offsetY keeps its last value after landing; it goes from 500 at
    // the start of the fall to 0.
    offsetY = LerpClamped(500.0f, 0.0f, ease(progress, 0.0f, 0.5f));
    return false;
}

void NewStone::Draw()
{
    RenderDevice& device = g_renderDevice;
    if (texture != nullptr) {
        texture->Bind();
        // At progress 0.5 the blur spread is 20 and the copies' base alpha a is 50; both are 0 at
        // progress 0 and near 0 at 1.
        const float s = std::sin(kAltarHalfTurnPi * progress);
        const float blur = 20.0f * s;
        const int a = static_cast<int>(50.0f * s);
        const Point at(x, y);
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        // The translations add up, each copy shifted from the one before: relative to offsetY the
        // copies land at +1, +2 and +3 blur, then -0.5, -1 and -1.5 blur. The last entry (alpha
        // -1) draws opaque white, which also leaves the colour reset for the draws after it.
        if (moving != 0) {
            // Blurred copies above and below the stone while it falls.
            const struct {
                float dy;
                int alpha;
            } copies[] = {
                { offsetY + blur, 3 * a },
                { blur, 2 * a },
                { blur, a },
                { -3.5f * blur, 3 * a },
                { -0.5f * blur, 2 * a },
                { -0.5f * blur, -1 },
            };
            // Pushed on its own so the resting draw below starts again from the untranslated
            // matrix.
            device.PushMatrix();
            for (const auto& copy : copies) {
                device.Translate(0.0f, copy.dy, 0.0f);
                if (copy.alpha < 0) {
                    device.SetColor(Color(255, 255, 255, 255));
                } else {
                    device.SetAlphaByte(copy.alpha);
                }
                texture->Draw(at);
            }
            device.PopMatrix();
        }
        // The stone itself at its fall offset, drawn as long as progress is above 0, including the
        // second after landing.
        if (progress > 0.0f) {
            device.Translate(0.0f, offsetY, 0.0f);
            texture->Draw(at);
        }
        device.PopMatrix();
    }
    // The stone's effects are drawn even when it has no picture.
    effects.DrawAll();
}

// --- The stone symbols of the light sequence ---------------------------------

int PrepareAltarEffects::StoneSymbol::Phase(float t, int k, float& alpha, float& glow)
{
    // Maps the sequence time t of symbol k to a phase and its alpha and glow: 0 dark before 0.2k
    // s; 1 fading in over 0.5 s with glow at half the alpha; 2 held with glow from 0.5 to 0.6; 3
    // glow swelling to 1; 4 full; 5 both falling to 0 over 3.7 s; 6 done.
    const float fk = static_cast<float>(k);
    const float b = t - 0.2f * fk;
    if (b < 0.0f) {
        alpha = glow = 0.0f;
        return 0;
    }
    if (b - 0.5f < 0.0f) {
        alpha = 2.0f * b;
        glow = alpha / 2.0f;
        return 1;
    }
    // Phase 2 ends at t 4.0 whatever k is, so every symbol swells together from 4.0 to 4.3 s;
    // phase 4 then ends at 4.4 + 0.1k. For k 2: dark until 0.4 s, fading in until 0.9, held until
    // 4.0, swelling until 4.3, full until 4.6, fading out until 8.3.
    const float c = b - 0.5f - (3.5f - 0.2f * fk);
    if (c < 0.0f) {
        alpha = 1.0f;
        glow = 0.5f + 0.1f * ((t - 4.0f) / (3.5f - 0.2f * fk) + 1.0f);
        return 2;
    }
    if (c - 0.3f < 0.0f) {
        const float u = (t - 4.3f) / 0.3f + 1.0f;
        alpha = 1.0f;
        glow = 0.6f + 0.4f * u * u;
        return 3;
    }
    const float d = c - 0.3f - (0.1f * fk + 0.1f);
    if (d < 0.0f) {
        alpha = glow = 1.0f;
        return 4;
    }
    if (d - 3.7f < 0.0f) {
        const float v = (t - 8.1f - 0.1f * fk) / 3.7f + 1.0f;
        alpha = glow = 1.0f - v * v;
        return 5;
    }
    alpha = glow = 0.0f;
    return 6;
}

void PrepareAltarEffects::StoneSymbol::Update(PrepareAltarEffects& owner, float dt)
{
    // Nothing happens until StartLightAppearing sets running.
    if (running == 0) {
        return;
    }
    time += dt;
    // The place index may exceed the stone and ray lists, which can hold fewer than seven entries,
    // hence both bounds checks; the ray advances only after Draw has switched it on.
    if (stone < static_cast<int>(owner.stones.size())) {
        owner.stones[static_cast<size_t>(stone)].FadeSymbol(dt);
    }
    if (rayStarted != 0 && stone < static_cast<int>(owner.rays.size())) {
        owner.rays[static_cast<size_t>(stone)].Update(dt);
    }
}

void PrepareAltarEffects::StoneSymbol::Draw(PrepareAltarEffects& owner)
{
    if (running == 0) {
        return;
    }
    // Phase changes are acted on here rather than in Update: the place's ray switches on with 0.5
    // on entering phase 1 and off with 0.2 on entering phase 5, each once, as rayStarted and
    // rayStopped latch.
    Menu::AltarRay* ownRay = stone < static_cast<int>(owner.rays.size()) ? &owner.rays[static_cast<size_t>(stone)]
                                                                          : nullptr;
    float alpha = 0.0f;
    float glow = 0.0f;
    const int phase = Phase(time, index, alpha, glow);
    if (phase == 1 && rayStarted == 0) {
        rayStarted = 1;
        if (ownRay != nullptr) {
            ownRay->SwitchOn(0.5f);
        }
    } else if (phase == 5 && rayStopped == 0) {
        rayStopped = 1;
        if (ownRay != nullptr) {
            ownRay->SwitchOff(0.2f);
        }
    }
    if (stone < static_cast<int>(owner.stones.size())) {
        Menu::AltarStone& symbolStone = owner.stones[static_cast<size_t>(stone)];
        RenderDevice& device = g_renderDevice;
        // The symbol is drawn twice, first normally at alpha, then additively at glow, so a glow
        // above alpha brightens it.
        device.PushAlpha(alpha);
        symbolStone.DrawSymbol();
        device.PopAlpha();
        device.PushAlpha(glow);
        device.SetBlendMode(kAdditiveBlending);
        symbolStone.DrawSymbol();
        device.SetBlendMode(kNormalBlending);
        device.PopAlpha();
    }
    if (rayStarted != 0 && ownRay != nullptr) {
        ownRay->Draw();
    }
}

// --- The screen ----------------------------------------------------------------

PrepareAltarEffects::PrepareAltarEffects(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name),
      credits("credits"),
      time(RandomFloat(10.0f)),
      paper(false),
      fon(Menu::LinearSceneTexture("#AltarFon", true)),
      altar(Menu::LinearSceneTexture("#Altar", true)),
      simvol(Menu::LinearSceneTexture("#AltarSimvol", true)),
      hole(Menu::LinearSceneTexture("#AltarHole", true)),
      ray(Menu::LinearSceneTexture("#AltarRay", true)),
      menuLeft(Menu::LinearSceneTexture("#AltarMenuLeft", true)),
      menuRight(Menu::LinearSceneTexture("#AltarMenuRight", true)),
      menuTop(Menu::LinearSceneTexture("#AltarMenuTop", true)),
      menuBottom(Menu::LinearSceneTexture("#AltarMenuBottom", true)),
      countryName(Menu::LinearSceneTexture("#CountryName0", true)),
      fishka(Menu::LinearSceneTexture("#Fishka", true))
{
    // One timer per place, zero until NewFlashTimers gives each a random wait.
    flashTimers.assign(kAltarStones, 0.0f);
    // The background bubbles are created once here and live in backEffects, which
    // "ReleaseResources" kills.
    bubbleAltar = Core::effectObserver.CreateEffect(&backEffects, "BubbleAltar");
    if (ParticleEffect* effect = bubbleAltar.Get()) {
        effect->posX = 50.0f;
        effect->posY = 80.0f;
        effect->Reset();
    }
    ReadSection();
    defaultText = FindPaperText("ScrollAltarText");
    scrollPicture = Core::g_resourceManager.GetTexture("#AltarScroll");
    arrow = Core::g_resourceManager.GetTexture("#ARROW");
}

PrepareAltarEffects::~PrepareAltarEffects() = default;

// Returns null after logging when the file cannot be read or has no such section; every reader
// below takes a null section and then reads empty lists. The returned element lives in document,
// which the caller must keep alive while reading it.
const tinyxml2::XMLElement* PrepareAltarEffects::LoadSection(tinyxml2::XMLDocument& document) const
{
    std::string error;
    if (!LoadXmlFile(document, kAltarSectionFile, error)) {
        LogError("Altar scene", std::string("\"") + kAltarSectionFile + "\" cannot be read (" + error
            + "); the altar shows no scene");
        return nullptr;
    }
    const tinyxml2::XMLElement* section = document.RootElement()->FirstChildElement(kAltarSectionName);
    if (section == nullptr) {
        LogError("Altar scene", std::string("\"") + kAltarSectionFile + "\" has no section \"" + kAltarSectionName
            + "\"; the altar shows no scene");
    }
    return section;
}

void PrepareAltarEffects::ReadStones(const tinyxml2::XMLElement* section)
{
    // Replaces the stones and both number maps together; without a "Stone" container all three end
    // up empty, and any sorting of the old list is lost until SortLitStones runs again.
    Menu::AltarStones read;
    if (const tinyxml2::XMLElement* container = section != nullptr ? section->FirstChildElement("Stone") : nullptr) {
        read.Read(*container);
    }
    stones = std::move(read.stones);
    numberOf = std::move(read.numberOfIndex);
    indexOf = std::move(read.indexOfNumber);
}

void PrepareAltarEffects::SortLitStones()
{
    // Sorts only the first stoneCount entries, the lit ones, by number; equal numbers keep their
    // order, a negative count sorts nothing and a count past the list is capped. E.g. stoneCount 3
    // over numbers 5, 2, 4, 1 gives 2, 4, 5, 1.
    const size_t lit = std::min(stones.size(), static_cast<size_t>(std::max(0, stoneCount)));
    std::stable_sort(stones.begin(), stones.begin() + static_cast<std::ptrdiff_t>(lit),
        [](const Menu::AltarStone& a, const Menu::AltarStone& b) { return a.number < b.number; });
}

void PrepareAltarEffects::DeleteButtons()
{
    // ReadButtons hands raw pointers to the group and they are deleted here; the group is cleared
    // first so it never holds a deleted pointer.
    const std::vector<HandButton*> old = buttons.GetButtons();
    buttons.Clear();
    for (HandButton* button : old) {
        delete button;
    }
}

void PrepareAltarEffects::ReadButtons(const tinyxml2::XMLElement* section)
{
    // Each read deletes the previous buttons first, so reading the section again does not add
    // duplicates.
    DeleteButtons();
    const tinyxml2::XMLElement* container = section != nullptr ? section->FirstChildElement("Button") : nullptr;
    const tinyxml2::XMLElement* first = container != nullptr ? container->FirstChildElement("ButtonAltar") : nullptr;
    for (const tinyxml2::XMLElement* element = first; element != nullptr;
         element = element->NextSiblingElement("ButtonAltar")) {
        buttons.Add(Menu::ReadMenuButton(*element, this).release());
    }
}

void PrepareAltarEffects::ReadTremble(const tinyxml2::XMLElement* section)
{
    trembleX.clear();
    trembleY.clear();
    const tinyxml2::XMLElement* container = section != nullptr ? section->FirstChildElement("KeyTremble") : nullptr;
    const tinyxml2::XMLElement* first = container != nullptr ? container->FirstChildElement("Key") : nullptr;
    // Every sibling after the first "Key" counts, whatever its name; each gives one x and one y
    // key. With no keys both tracks stay empty and TrackValueAt returns 0.
    for (const tinyxml2::XMLElement* key = first; key != nullptr; key = key->NextSiblingElement()) {
        trembleX.addKey(Menu::SceneFloat(*key, "x"));
        trembleY.addKey(Menu::SceneFloat(*key, "y"));
    }
    trembleX.CalculateGradient(false);
    trembleY.CalculateGradient(false);
}

void PrepareAltarEffects::ReadSection()
{
    tinyxml2::XMLDocument document;
    // Most lists are cleared before they are read, so the section can be read again from "Init",
    // the reset key or key 117.
    const tinyxml2::XMLElement* section = LoadSection(document);

    Menu::ReadSwimmingFishes(section != nullptr ? section->FirstChildElement("Fishes") : nullptr, fishes);
    Menu::ReadFishTracks(section, fishTracks);
    // A school track is picked only when there is any; the next pick waits 5 s plus a random part.
    if (const Menu::FishTrack* track = Menu::ChooseFishTrack(fishTracks)) {
        school.SetTrack(*track, false);
    }
    schoolRest = 5.0f + RandomFloat(10.0f);

    frontGrass.clear();
    backGrass.clear();
    if (const tinyxml2::XMLElement* front = section != nullptr ? section->FirstChildElement("WaterGrass") : nullptr) {
        Menu::ReadWaterGrasses(*front, frontGrass);
        // The back grass is the container right after the front one,
        // whatever its name.
        if (const tinyxml2::XMLElement* back = front->NextSiblingElement()) {
            Menu::ReadWaterGrasses(*back, backGrass);
        }
    }

    trees.clear();
    if (const tinyxml2::XMLElement* container = section != nullptr ? section->FirstChildElement("Tree") : nullptr) {
        Menu::ReadMenuTrees(*container, trees);
    }

    ReadStones(section);
    SortLitStones();

    rays.clear();
    if (const tinyxml2::XMLElement* container = section != nullptr ? section->FirstChildElement("Rays") : nullptr) {
        for (const tinyxml2::XMLElement* element = container->FirstChildElement("Ray"); element != nullptr;
             element = element->NextSiblingElement("Ray")) {
            rays.emplace_back();
            rays.back().Read(*element);
            // This speed does not last: CreateStoneSymbols, a few lines on, sets every ray's speed
            // to 5.
            rays.back().speed = 0.3f;
        }
    }

    CreateStoneSymbols();

    const tinyxml2::XMLElement* flashStone = section != nullptr ? section->FirstChildElement("FlashStone") : nullptr;
    Menu::ReadKeyStoneTracks(flashStone != nullptr ? flashStone->FirstChildElement("KeyStone") : nullptr, keyTracks);

    // Reading the tremble here replaces any tremble built before, such as the random one of key
    // 99.
    ReadButtons(section);
    ReadTremble(section);

    slotTooltips.clear();
    const tinyxml2::XMLElement* tips = section != nullptr ? section->FirstChildElement("SlotToolTips") : nullptr;
    for (const tinyxml2::XMLElement* element = tips != nullptr ? tips->FirstChildElement("ToolTips") : nullptr;
         element != nullptr; element = element->NextSiblingElement("ToolTips")) {
        slotTooltips.emplace_back();
        slotTooltips.back().Read(*element);
    }

    // The counts are checked only when a section was found, so a missing file or section is logged
    // once.
    if (section != nullptr) {
        LogShortAltarList("stones", stones.size());
        LogShortAltarList("rays", rays.size());
        LogShortAltarList("key tracks", keyTracks.size());
        LogShortAltarList("slot tooltips", slotTooltips.size());
    }
}

ParticleEffectHandle PrepareAltarEffects::StoneEffect(const char* name, const Menu::AltarStone& stone, int rayIndex)
{
    // Created in sceneEffects at the centre of the stone's picture and, when rayIndex names a ray,
    // tinted with that ray's colour; a failed creation gives back the empty handle.
    ParticleEffectHandle handle = Core::effectObserver.CreateEffect(&sceneEffects, name);
    if (ParticleEffect* effect = handle.Get()) {
        const Point centre = AltarPictureCentre(stone.texture, stone.position);
        effect->posX = static_cast<float>(centre.x);
        effect->posY = static_cast<float>(centre.y);
        effect->Reset();
        if (rayIndex >= 0 && rayIndex < static_cast<int>(rays.size())) {
            TintEffect(*effect, rays[static_cast<size_t>(rayIndex)].color);
        }
    }
    return handle;
}

void PrepareAltarEffects::AddFlash(int track, const Point& target, int owner)
{
    // track selects the key track, and out of range no flash is added; owner goes to the flash,
    // and DrawScene draws flashes per lit stone's number.
    if (track < 0 || track >= static_cast<int>(keyTracks.size())) {
        return;
    }
    crystalFlashes.emplace_back(keyTracks[static_cast<size_t>(track)], target, owner);
}

void PrepareAltarEffects::NewFlashTimers()
{
    // Each place's next flash comes 5 s plus a random part from now; Update counts down only the
    // first stoneCount timers.
    flashTimers.assign(kAltarStones, 0.0f);
    for (float& timer : flashTimers) {
        timer = 5.0f + RandomFloat(7.0f);
    }
}

void PrepareAltarEffects::ShowDefaultStory() { paper.ShowText(defaultText, scrollPicture); }

void PrepareAltarEffects::ShowStoneStory(const Menu::AltarStone& stone, bool guard)
{
    paper.ShowText(FindPaperText(stone.text), stone.scrollPicture);
    if (guard) {
        paper.SetGuard(5.0f);
    }
}

bool PrepareAltarEffects::StartNextStone()
{
    // The next stone is the one at list position stoneCount, the first unlit one; the caller gives
    // up on the new stone when this returns false.
    if (stoneCount < 0 || stoneCount >= static_cast<int>(stones.size())) {
        LogError("Altar scene", "There is no stone at list position " + std::to_string(stoneCount)
            + " to fall into place");
        return false;
    }
    newStone.Start(stones[static_cast<size_t>(stoneCount)]);
    return true;
}

void PrepareAltarEffects::Init()
{
    // The stones are read twice, the second time from a fresh document, which leaves them unsorted
    // until SortLitStones below.
    ReadSection();
    {
        tinyxml2::XMLDocument document;
        ReadStones(LoadSection(document));
    }
    uninitialised = 0;
    creditsRunning = 0;

    // Before cycle 2 the lit count is the stage minus 1, or minus 2 while a new stone is about to
    // fall, as that stone is counted when it lands: stage 4 gives 3, or 2 before NewArtefact drops
    // the third. A negative result becomes 6 with a new stone, so the seventh falls, and 0
    // otherwise.
    if (gameInfo.getCycle() < 2) {
        stoneCount = gameInfo.getStage() - (newArtefactPhase != 0 ? 2 : 1);
        if (stoneCount < 0) {
            stoneCount = newArtefactPhase != 0 ? 6 : 0;
        }
    } else if (gameInfo.getCycle() == 2 && gameInfo.getRound() == 1 && newArtefactPhase != 0) {
        stoneCount = 6;
    } else {
        stoneCount = kAltarStones;
    }
    // A stage stored past the last one must not light stones that are not
    // there.
    stoneCount = std::min(stoneCount, kAltarStones);

    // Stars are made before sorting, so star i sits on the stone at list position i as read and
    // takes ray i's colour.
    const int lit = std::min(stoneCount, static_cast<int>(stones.size()));
    for (int i = 0; i < lit; ++i) {
        stars.push_back(StoneEffect("AltarStoneStar", stones[static_cast<size_t>(i)], i));
    }
    SortLitStones();
    // Unlit stones hide their symbols; with all seven lit every ray is switched on at once
    // instead.
    if (stoneCount < kAltarStones) {
        for (size_t i = static_cast<size_t>(stoneCount); i < stones.size(); ++i) {
            stones[i].symbolVisible = 0;
        }
    } else {
        for (Menu::AltarRay& r : rays) {
            r.SwitchOn(0.0f);
        }
    }
    NewFlashTimers();
    ShowDefaultStory();
    buttons.StartBlick("map", true, 1.0f, 3.0f);
}

// With all seven already lit, stoneCount is pulled back to six so the seventh falls again. If no
// stone can start, the phase is cleared so input and drawing go back to rest. Falling into the
// last place also starts the credits text, which shows only after the landing.
void PrepareAltarEffects::NewArtefact()
{
    newArtefactPhase = 1;
    Init();
    if (stoneCount == kAltarStones) {
        stoneCount = kAltarStones - 1;
    }
    if (!StartNextStone()) {
        newArtefactPhase = 0;
        return;
    }
    Sound::g_soundSystem.PlaySample("NewCrystall");
    ShowStoneStory(stones[static_cast<size_t>(stoneCount)], true);
    if (stoneCount == kAltarStones - 1) {
        credits.Start(FindPaperText("FinalCredits"), true);
    }
}

void PrepareAltarEffects::KeyPress(int key)
{
    // Developer keys, reached only in debug mode with the screen initialised and no stone falling:
    // 110 drops the next stone as NewArtefact does, without reading the section again; 99 kills
    // the scene effects and stars, unlights every stone and reads the section again; 117 only
    // reads the section again.
    if (key == 110) {
        if (stoneCount >= kAltarStones) {
            return;
        }
        NewFlashTimers();
        if (!StartNextStone()) {
            return;
        }
        newArtefactPhase = 1;
        Sound::g_soundSystem.PlaySample("NewCrystall");
        ShowStoneStory(stones[static_cast<size_t>(stoneCount)], true);
    } else if (key == 99) {
        if (ParticleEffect* effect = underMouse.Get()) {
            effect->dead = true;
        }
        underMouse = ParticleEffectHandle();
        sceneEffects.KillAll();
        stars.clear();
        trembleX.clear();
        trembleY.clear();
        trembleX.addKey(0.0f);
        trembleY.addKey(0.0f);
        for (int k = 0; k < 10; ++k) {
            trembleX.addKey(RandomFloat(20.0f) - 10.0f);
            trembleY.addKey(RandomFloat(20.0f) - 10.0f);
        }
        trembleX.addKey(0.0f);
        trembleY.addKey(0.0f);
        trembleX.CalculateGradient(false);
        trembleY.CalculateGradient(false);
        stoneCount = 0;
        // Setting this to seven stops any final flashes still to come.
        finalFlashCount = kAltarStones;
        ReadSection();
        for (size_t i = 0; i < stones.size() && i < static_cast<size_t>(kAltarStones); ++i) {
            stones[i].symbolVisible = 0;
        }
    } else if (key == 117) {
        ReadSection();
    }
}

void PrepareAltarEffects::AcceptMessage(const Message& message)
{
    // Dispatches on the publisher name; other names are ignored.
    const std::string name = message.getPublisher();
    if (name == "Init") {
        Init();
    } else if (name == "NewArtefact") {
        NewArtefact();
    } else if (name == "KeyPress") {
        if (gameInfo.IsDebugMode() && uninitialised == 0 && newArtefactPhase == 0) {
            // The key arrives as a decimal number in the message text; text that is not a number
            // gives 0, which matches no key.
            KeyPress(std::atoi(message.getData().c_str()));
        }
    } else if (name == "ReleaseResources") {
        sceneEffects.KillAll();
        backEffects.KillAll();
        stars.clear();
    } else if (name == "HideTrainWindow") {
        buttons.StartBlick("map", true, 1.0f, 3.0f);
        // Starts a 10 s countdown that Update turns into the map train window and the arrow;
        // "HideTrainWindowOnMap" cancels it.
        mapHintTimer = 10.0f;
        arrowShown = 0;
    } else if (name == "HideTrainWindowOnMap") {
        mapHintTimer = 0.0f;
        arrowShown = 0;
    }
}

// --- Update ------------------------------------------------------------------

void PrepareAltarEffects::UpdateNewStone(float dt)
{
    // Everything below runs once, in the frame the stone lands.
    if (!newStone.Update(dt)) {
        return;
    }
    const int x = newStone.x + AltarPictureWidth(newStone.texture) / 2;
    for (Menu::SwimmingFish& fish : fishes) {
        fish.LightFrom(x);
    }
    for (Menu::WaterGrass& grass : frontGrass) {
        grass.StartFlash();
    }
    // A positive trembleTime starts the shake; Update advances it, and when it passes 1 it starts
    // afterTime, which ends the phase about a second later.
    trembleTime += dt;
    // The flash and star belong to the stone at the position about to be counted; the flash aims
    // at the centre of its symbol.
    if (stoneCount >= 0 && stoneCount < static_cast<int>(stones.size())) {
        const Menu::AltarStone& s = stones[static_cast<size_t>(stoneCount)];
        AddFlash(stoneCount, AltarPictureCentre(s.symbol, s.symbolPosition), stoneCount);
        stars.push_back(StoneEffect("AltarStoneStar", s, stoneCount));
    }
    stoneCount += 1;
    // time runs at half speed, so the final flashes begin 0.8 s after landing and follow each
    // other 0.5 s apart.
    if (stoneCount == kAltarStones) {
        finalFlashCount = 0;
        finalFlashStart = time + 0.4f;
    }
    SortLitStones();
    if (stoneCount == kAltarStones) {
        // Extends the tremble with a longer shake coming to rest: on each axis one 0 key, 25
        // random keys of up to 20 either way, then three settling keys, with the gradients
        // recomputed.
        trembleX.addKey(0.0f);
        trembleY.addKey(0.0f);
        for (int k = 0; k < 25; ++k) {
            trembleX.addKey(RandomFloat(40.0f) - 20.0f);
            trembleY.addKey(RandomFloat(40.0f) - 20.0f);
        }
        for (float value : { -1.0f, 1.0f, 0.0f }) {
            trembleX.addKey(value);
        }
        for (float value : { 5.0f, 2.0f, 0.0f }) {
            trembleY.addKey(value);
        }
        trembleX.CalculateGradient(false);
        trembleY.CalculateGradient(false);
    }
}

void PrepareAltarEffects::Update(float dt)
{
    paper.Update(dt);
    for (Menu::SlotTooltip& tooltip : slotTooltips) {
        tooltip.Update(dt);
    }

    // The veil fades in at 0.5 per second, full after 2 s, and the credits scroll only once it is
    // full. The click delay must fall below 0 before MouseDown lets a click end the game, and the
    // flash sample's volume falls by 0.3 per second until it is at most 0.2.
    if (creditsRunning != 0) {
        if (creditsAlpha < 1.0f) {
            creditsAlpha = std::min(1.0f, creditsAlpha + 0.5f * dt);
        }
        if (creditsAlpha == 1.0f) {
            credits.Update(dt);
        }
        if (creditsClickDelay > 0.0f) {
            creditsClickDelay -= dt;
        }
        if (flashVolume > 0.2f) {
            flashVolume -= 0.3f * dt;
            Sound::g_soundSystem.SetSampleVolumeFactor("CrystallFlash", flashVolume);
        }
    }

    buttons.Update(dt);
    // Half speed: the final flashes, the light hints and the arrow's bounce are timed in this
    // clock.
    time += 0.5f * dt;

    if (appearing != 0) {
        appearTime += dt;
        for (const std::shared_ptr<StoneSymbol>& symbol : stoneSymbols) {
            symbol->Update(*this, dt);
        }
    }

    // At most one final flash per frame, the nth due 0.25n after finalFlashStart; numberOf maps
    // the position to a stone number when it has one.
    if (finalFlashCount < kAltarStones && time > finalFlashStart + 0.25f * static_cast<float>(finalFlashCount)) {
        const auto owner = numberOf.find(finalFlashCount);
        AddFlash(finalFlashCount, Point(462, 300), owner != numberOf.end() ? owner->second : finalFlashCount);
        finalFlashCount += 1;
    }

    for (Menu::WaterGrass& grass : frontGrass) {
        grass.Update(dt);
    }
    for (Menu::WaterGrass& grass : backGrass) {
        grass.Update(dt);
    }

    const int lit = std::min(stoneCount, static_cast<int>(flashTimers.size()));
    for (int i = 0; i < lit; ++i) {
        float& timer = flashTimers[static_cast<size_t>(i)];
        timer -= dt;
        // An expired timer restarts at 5 s plus a random part and sends a flash from that place's
        // track.
        if (timer < 0.0f) {
            timer = 5.0f + RandomFloat(7.0f);
            const auto owner = numberOf.find(i);
            AddFlash(i, Point(461, 301), owner != numberOf.end() ? owner->second : i);
        }
    }

    for (Menu::SwimmingFish& fish : fishes) {
        fish.Update(dt);
    }
    // The school and the trees are kept moving, though nothing draws them.
    school.Update(dt);
    // restTime is left to the school to count; once it passes the chosen rest, a new track is
    // picked.
    if (school.restTime > schoolRest) {
        if (const Menu::FishTrack* track = Menu::ChooseFishTrack(fishTracks)) {
            school.SetTrack(*track, false);
        }
        school.restTime = 0.0f;
        schoolRest = 5.0f + RandomFloat(10.0f);
    }
    for (Menu::MenuTree& tree : trees) {
        tree.Update(dt);
    }

    // The phase ends a second after the tremble has run out: stage 2 then shows the
    // "Adventure-continue" train window, and the seventh stone starts the credits, whose clicks
    // are held back for 1 s.
    if (newArtefactPhase != 0) {
        UpdateNewStone(dt);
        if (afterTime > 0.0f) {
            afterTime += dt;
            if (afterTime > 1.0f) {
                if (gameInfo.getStage() == 2) {
                    ShowTrainWindow("Adventure-continue", "");
                }
                if (stoneCount == kAltarStones) {
                    creditsAlpha = 0.0f;
                    creditsRunning = 1;
                    creditsClickDelay = 1.0f;
                }
                afterTime = 0.0f;
                newArtefactPhase = 0;
            }
        }
    }

    if (mapHintTimer > 0.0f) {
        mapHintTimer -= dt;
        // When the countdown crosses 0, the train window shows and the arrow appears at a fixed
        // point, turned 180 degrees.
        if (mapHintTimer < 0.0f) {
            ShowTrainWindow("AltarMapButton", "");
            arrowAngle = 180.0f;
            arrowPos = Point(283, 550);
            arrowShown = 1;
        }
    }

    if (uninitialised == 0) {
        if (trembleTime > 0.0f) {
            // With all seven lit the shake runs at a fifth of the speed, lasting about 5 s instead
            // of 1.
            trembleTime += stoneCount >= kAltarStones ? 0.2f * dt : dt;
            if (trembleTime > 1.0f) {
                trembleTime = 0.0f;
                afterTime += dt;
            }
        }
        for (auto it = crystalFlashes.begin(); it != crystalFlashes.end();) {
            // A finished flash shows every lit stone's symbol and, with all seven lit, switches
            // the rays on; it is dropped only once it has no ribbons left, so this repeats each
            // frame until then.
            if (it->finished) {
                const int shown = std::min(stoneCount, static_cast<int>(stones.size()));
                for (int i = 0; i < shown; ++i) {
                    stones[static_cast<size_t>(i)].symbolVisible = 1;
                }
                if (stoneCount == kAltarStones) {
                    for (Menu::AltarRay& r : rays) {
                        r.SwitchOn(0.25f);
                    }
                }
            }
            it->Update(dt);
            if (!it->HasRibbons()) {
                it = crystalFlashes.erase(it);
            } else {
                ++it;
            }
        }
        for (Menu::AltarRay& r : rays) {
            r.Update(dt);
        }
    }
}

// --- Drawing -----------------------------------------------------------------

void PrepareAltarEffects::DrawAltar()
{
    RenderDevice& device = g_renderDevice;
    // Background, then the fishes in passes 4, 3 and 2 under fog, the back effects, and the altar
    // picture over them; pass 1 comes later in DrawScene, in front of the stones.
    DrawAltarPicture(fon, Point(0, 0));
    device.SetFogEnable(true);
    for (int pass : { 4, 3, 2 }) {
        for (Menu::SwimmingFish& fish : fishes) {
            fish.Draw(pass);
        }
    }
    device.SetFogEnable(false);
    backEffects.DrawAll();
    DrawAltarPicture(altar, Point(0, 0));
}

void PrepareAltarEffects::DrawScene()
{
    RenderDevice& device = g_renderDevice;
    // stoneCount clamped to the list, the bound of every loop over lit stones here.
    const int lit = std::min(std::max(stoneCount, 0), static_cast<int>(stones.size()));
    if (uninitialised == 0) {
        if (newArtefactPhase == 0) {
            // Slot tooltips from position stoneCount on belong to unlit places.
            for (size_t i = static_cast<size_t>(std::max(stoneCount, 0)); i < slotTooltips.size(); ++i) {
                slotTooltips[i].Draw();
            }
        }
        for (int i = 0; i < lit; ++i) {
            stones[static_cast<size_t>(i)].DrawSymbol();
        }
    }

    // f blends the hole into the symbol picture: once initialised it is 1, symbol only; before
    // that it is 0, or rises over the first second of the light sequence, e.g. appearTime 0.3
    // draws the hole at 0.7 and the symbol at 0.3.
    float f = 1.0f;
    if (uninitialised != 0) {
        f = appearing != 0 ? ClampFloat(0.0f, 1.0f, appearTime) : 0.0f;
    }
    device.PushAlpha(1.0f - f);
    DrawAltarPicture(hole, holePos);
    device.PopAlpha();
    for (const std::shared_ptr<StoneSymbol>& symbol : stoneSymbols) {
        symbol->Draw(*this);
    }
    device.PushAlpha(f);
    DrawAltarPicture(simvol, simvolPos);
    device.PopAlpha();

    for (Menu::WaterGrass& grass : backGrass) {
        grass.Draw();
    }

    // While a stone falls, the first n lit stones of the sorted list draw behind it and the rest
    // in front of it; if n is not below stoneCount the falling stone goes on top. Flashes then
    // draw once, with -1.
    if (newArtefactPhase != 0) {
        const int n = newStone.number;
        if (n < stoneCount) {
            const int before = std::min(std::max(n, 0), lit);
            for (int i = 0; i < before; ++i) {
                stones[static_cast<size_t>(i)].Draw();
            }
            newStone.Draw();
            for (int i = before; i < lit; ++i) {
                stones[static_cast<size_t>(i)].Draw();
            }
        } else {
            for (int i = 0; i < lit; ++i) {
                stones[static_cast<size_t>(i)].Draw();
            }
            newStone.Draw();
        }
        for (Menu::CrystalFlash& flash : crystalFlashes) {
            flash.Draw(-1);
        }
    } else if (uninitialised == 0) {
        // At rest each lit stone draws, followed by the flashes given its number.
        for (int i = 0; i < lit; ++i) {
            Menu::AltarStone& stone = stones[static_cast<size_t>(i)];
            stone.Draw();
            for (Menu::CrystalFlash& flash : crystalFlashes) {
                flash.Draw(stone.number);
            }
        }
    }

    sceneEffects.DrawAll();
    for (Menu::SwimmingFish& fish : fishes) {
        fish.Draw(1);
    }
    for (Menu::WaterGrass& grass : frontGrass) {
        grass.Draw();
    }
    // Rays draw only with all seven lit, the ray texture bound once for all of them.
    if (stoneCount == kAltarStones) {
        if (ray != nullptr) {
            ray->Bind();
        }
        for (Menu::AltarRay& r : rays) {
            r.Draw();
        }
    }
}

void PrepareAltarEffects::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The shake moves only the altar and the scene; the frame, buttons, paper and credits drawn
    // after PopMatrix stay still.
    if (trembleTime > 0.0f) {
        device.Translate(TrackValueAt(trembleX, trembleTime), TrackValueAt(trembleY, trembleTime), 0.0f);
    }
    DrawAltar();
    DrawScene();
    device.SetBlendMode(kNormalBlending);
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();

    if (uninitialised == 0) {
        DrawAltarPicture(menuLeft, Point(0, 0));
        DrawAltarPicture(menuTop, Point(133, 510));
        buttons.Draw(Point(0, 0), 1.0f);
        DrawAltarPicture(menuBottom, Point(24, 0));
        // Placed flush with the right edge of the 800 px wide screen.
        DrawAltarPicture(menuRight, Point(800 - AltarPictureWidth(menuRight), 0));
        paper.Draw(0.0f, 0.0f);
        DrawAltarPicture(countryName, Point(609, 470));
        if (newArtefactPhase == 0 && creditsRunning == 0) {
            for (size_t i = static_cast<size_t>(std::max(stoneCount, 0)); i < slotTooltips.size(); ++i) {
                if (slotTooltips[i].tooltip) {
                    slotTooltips[i].tooltip->Draw();
                }
            }
        }
    }
    if (creditsRunning != 0) {
        // The scroll covers the middle of the screen only: the altar's
        // paper, plaque and frame beside it go dark as the credits come in.
        device.SetTexture(0);
        // The veil's alpha is 128 times creditsAlpha, rounded: 64 halfway through the fade.
        device.PushColor(Color(0, 0, 0, static_cast<uint8_t>(std::lround(kCreditsVeilAlpha * creditsAlpha))));
        device.DrawRect(0, 0, 800, 600);
        device.PopColor();
        credits.Draw(creditsAlpha);
    }
    if (arrowShown != 0) {
        DrawArrow();
    }
    // In debug mode the cursor's coordinates are printed.
    if (gameInfo.IsDebugMode()) {
        device.BindFont("TextInPanel17");
        const Point cursor = Core::CursorPos();
        device.PrintString(50, 440, std::to_string(cursor.x), 1.0f, 0, false);
        device.PrintString(50, 470, std::to_string(cursor.y), 1.0f, 0, false);
    }
}

void PrepareAltarEffects::DrawArrow()
{
    if (arrow == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The arrow bounces: h moves it 0 to 8 px along its own axis, and g squashes it, the width
    // scale between 1.1 and 1.2 and the height between 1 and 0.91.
    const float g = std::fabs(0.1f * std::sin(0.25f * kAltarHalfTurnPi + 11.0f * time));
    const float h = std::fabs(8.0f * std::sin(11.0f * time));
    arrow->Bind();
    const struct {
        int dx;
        int dy;
        float u0;
        float u1;
    } parts[] = {
        { 4, -4, 0.5f, 1.0f }, // the shadow
        { 0, 0, 0.0f, 0.5f },
    };
    device.SetMatrixMode(RenderDevice::World);
    for (const auto& part : parts) {
        device.PushMatrix();
        device.Translate(static_cast<float>(arrowPos.x + part.dx), static_cast<float>(arrowPos.y + part.dy), 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, arrowAngle);
        device.Translate(0.0f, h, 0.0f);
        device.Scale(1.1f + g, 1.0f - 0.9f * g, 1.0f);
        device.DrawTexturedRect(Rect(-32, -4, 64, 54), part.u0, part.u1, 0.065625f, 1.0f);
        device.PopMatrix();
    }
}

// --- The altar level's light sequence ------------------------------------------

void PrepareAltarEffects::CreateStoneSymbols()
{
    // Seven symbols in light order: symbol 0 lights place 3, then 4, 5, 6, 0, 1 and 2, each 0.2 s
    // after the one before. The new symbols are not running, so any sequence under way stops.
    stoneSymbols.clear();
    static const int kPositions[kAltarStones] = { 3, 4, 5, 6, 0, 1, 2 };
    for (int index = 0; index < kAltarStones; ++index) {
        auto symbol = std::make_shared<StoneSymbol>();
        symbol->index = index;
        symbol->stone = kPositions[index];
        stoneSymbols.push_back(std::move(symbol));
    }
    for (Menu::AltarRay& r : rays) {
        r.speed = 5.0f;
    }
    appearing = 0;
}

void PrepareAltarEffects::StartLightAppearing()
{
    // Every symbol restarts at time 0, and a music volume controller for the game track is handed
    // to the kernel.
    appearTime = 0.0f;
    appearing = 1;
    Sound::g_soundSystem.PlaySample("LightAppearing");
    Core::kernel.addController(new MusicVolumeController(gameInfo.GetGameTrackName(""), 3.0f, 0.2f, 1.0f));
    for (const std::shared_ptr<StoneSymbol>& symbol : stoneSymbols) {
        symbol->time = 0.0f;
        symbol->running = 1;
    }
}

void PrepareAltarEffects::FlashAt(const Point& p)
{
    for (Menu::SwimmingFish& fish : fishes) {
        fish.FlashFrom(p);
    }
    for (Menu::WaterGrass& grass : frontGrass) {
        grass.StartFlash();
    }
}

void PrepareAltarEffects::ResetKeyStones()
{
    // Puts the rays back to speed 1 after the 5 the light sequence sets.
    for (Menu::AltarRay& r : rays) {
        r.speed = 1.0f;
    }
}

// --- The mouse -------------------------------------------------------------------

bool PrepareAltarEffects::MouseDown(const Point& p)
{
    // The hover is handled first, so stories and effects follow the click's position; this call is
    // to this class's own MouseMove.
    PrepareAltarEffects::MouseMove(p);
    // During the credits a click sends "GameWin" once the delay has run out and is otherwise
    // swallowed.
    if (creditsRunning != 0) {
        if (creditsClickDelay < 0.0f) {
            Core::MessageManager.putMessage(Message("GameWin"));
        }
        return false;
    }
    if (!Core::IsRightButton()) {
        for (Menu::SwimmingFish& fish : fishes) {
            fish.HitTest(p);
        }
    }
    // Buttons take clicks only when initialised and no stone falls; fishes react to any click but
    // the right button.
    if (uninitialised == 0 && newArtefactPhase == 0) {
        return buttons.MouseDown(p);
    }
    return false;
}

void PrepareAltarEffects::MouseUp(const Point& p) { buttons.MouseUp(p); }

void PrepareAltarEffects::MouseMove(const Point& p)
{
    if (creditsRunning != 0) {
        return;
    }
    buttons.MouseMove(p);
    bool taken = false;
    const int lit = std::min(stoneCount, static_cast<int>(stones.size()));
    // Lit stones are tested from the last list position down, and taken tells each later one that
    // a stone has already claimed the pointer. Entering a stone shows its story and replaces the
    // under-mouse effect, tinted by the ray its number maps to; leaving restores the default story
    // unless the paper is pinned.
    for (int i = lit - 1; i >= 0; --i) {
        Menu::AltarStone& stone = stones[static_cast<size_t>(i)];
        const int r = stone.Hover(p, taken);
        if (r == Menu::StoneEntered) {
            if (paper.ShowText(FindPaperText(stone.text), stone.scrollPicture)) {
                taken = true;
            }
            if (ParticleEffect* effect = underMouse.Get()) {
                effect->Finish();
            }
            const auto index = indexOf.find(stone.number);
            underMouse = StoneEffect("AltarStoneUnderMouse", stone, index != indexOf.end() ? index->second : -1);
        } else if (r == Menu::StoneLeft) {
            if (ParticleEffect* effect = underMouse.Get()) {
                if (!paper.pinned) {
                    ShowDefaultStory();
                }
                effect->Finish();
                underMouse = ParticleEffectHandle();
            }
        } else if (r == Menu::StoneStillOver) {
            taken = true;
        }
    }
    for (Menu::SlotTooltip& tooltip : slotTooltips) {
        // Once a stone has the pointer, the slot tooltips get (0, 0) instead of it, so they do not
        // open under the stone.
        tooltip.MouseMove(taken ? Point(0, 0) : p);
    }
}
