/*
 * Runs the timed effects of a hidden-object scene, each of which draws itself. Processes live in
 * named layers. A layer holds its processes as shared pointers, updates them in the order they
 * were added and drops each one once IsFinished is true after its update. The layer set updates
 * every layer in UpdateAll but draws only the layer named in each Draw call. The processes here
 * add a life with a glow, count a score up one point at a time, float a score text, fade an
 * assembled artefact, animate a caption's letters, and show the level's opening title picture with
 * its caption.
 */
#include "hidden/ispy_processes.h"

#include "artefacts/ispy_artefact_assembled.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controller_manager.h"
#include "gui/controls/control_services.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "hidden/side_controls.h"
#include "match3/music_volume_controller.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>

namespace {

const char kProcessesLogTitle[] = "ISpyProcessesLayers";
const int kProcessTextCentred = 2;

} // namespace

// --- Layers ----------------------------------------------------------------------

void ISpyProcessesLayer::AddProcess(std::unique_ptr<ISpyProcess> process)
{
    // A null process is ignored; a valid one moves from unique to shared ownership.
    if (process) {
        m_processes.push_back(std::shared_ptr<ISpyProcess>(std::move(process)));
    }
}

void ISpyProcessesLayer::Update(float dt)
{
    // Index loop that advances only when nothing is erased, so the process that slides into slot i
    // is not skipped.
    for (size_t i = 0; i < m_processes.size();) {
        ISpyProcess& process = *m_processes[i];
        process.Update(dt);
        if (process.IsFinished()) {
            m_processes.erase(m_processes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void ISpyProcessesLayer::Draw()
{
    for (const auto& process : m_processes) {
        process->Draw();
    }
}

void ISpyProcessesLayer::Clear() { m_processes.clear(); }

void ISpyProcessesLayers::AddLayer(const std::string& name)
{
    // Adding a name that already exists keeps the existing layer and its processes.
    if (m_layers.count(name) == 0) {
        m_layers.emplace(name, std::make_shared<ISpyProcessesLayer>(name));
    }
}

std::shared_ptr<ISpyProcessesLayer> ISpyProcessesLayers::GetLayer(const std::string& name) const
{
    const auto found = m_layers.find(name);
    // Null for an unknown name, which every caller here checks.
    return found != m_layers.end() ? found->second : nullptr;
}

void ISpyProcessesLayers::UpdateAll(float dt)
{
    for (auto& entry : m_layers) {
        entry.second->Update(dt);
    }
}

void ISpyProcessesLayers::ClearAll()
{
    for (auto& entry : m_layers) {
        entry.second->Clear();
    }
}

void ISpyProcessesLayers::AddProcess(const std::string& layer, std::unique_ptr<ISpyProcess> process)
{
    if (const auto found = GetLayer(layer)) {
        found->AddProcess(std::move(process));
    } else {
        // The process is not handed on, so it is destroyed when this call returns.
        LogError(kProcessesLogTitle, "there is no process layer \"" + layer + "\"; the process is dropped");
    }
}

void ISpyProcessesLayers::Draw(const std::string& layer) const
{
    if (const auto found = GetLayer(layer)) {
        found->Draw();
    }
}

bool ISpyProcessesLayers::HasProcesses(const std::string& layer) const
{
    const auto found = GetLayer(layer);
    return found && found->HasProcesses();
}

// --- AddLifeProcess ------------------------------------------------------------

AddLifeProcess::AddLifeProcess(ISpyPanel& panel, Core::EffectObserver& observer)
    : m_livesPos(panel.GetLivesPosition())
    , m_group(observer)
{
    // Get() can give null; then no effect is placed, but the life is still added.
    if (ParticleEffect* effect = m_group.StartEffect("LifeBonus").Get()) {
        effect->posX = static_cast<float>(m_livesPos.x);
        effect->posY = static_cast<float>(m_livesPos.y);
        effect->Reset();
    }
    // The life is added at construction, so the count rises even if the process is never updated.
    const int lives = gameInfo.getLives() + 1;
    gameInfo.setLives(lives);
    panel.SetLives(lives);
    GUI::PlayControlSample("AddLife");
}

AddLifeProcess::~AddLifeProcess() = default;

void AddLifeProcess::Update(float dt)
{
    // A negative progress advances at one per second, and a non-negative one at kRate per second.
    m_progress += m_progress < 0.0f ? dt : kRate * dt;
}

float AddLifeProcess::GetGlowScale() const
{
    // The scale stays between 1.0 and 1.05, since the subtracted term is at most 0.05.
    return 1.05f - std::fabs(std::cos(m_progress * kTwoPi * 1.5f) * 0.05f);
}

float AddLifeProcess::GetGlowAlpha() const
{
    // Maps a scale of 1.0 to 1.05 onto levels 32 to 192, then to a fraction; for example 1.025
    // gives 80+32 = 112, about 0.44.
    const int level = static_cast<int>((GetGlowScale() - 1.0f) * 160.0f / 0.05f + 32.0f);
    return ClampFloat(0.0f, 1.0f, static_cast<float>(level) / 255.0f);
}

void AddLifeProcess::Draw()
{
    // The glowing count is drawn only once progress is not negative; the effects are drawn on
    // every call.
    if (m_progress >= 0.0f) {
        RenderDevice& device = g_renderDevice;
        device.SetBlendMode(kAdditiveBlending);
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        const float scale = GetGlowScale();
        device.PushAlpha(GetGlowAlpha());
        device.Translate(static_cast<float>(m_livesPos.x), static_cast<float>(m_livesPos.y), 0.0f);
        device.ScaleUniform(scale);
        device.BindFont("ScoreBig");
        device.PrintString(Point(0, 0), std::to_string(gameInfo.getLives()), 1.0f, kProcessTextCentred, true);
        device.SetBlendMode(kNormalBlending);
        device.PopMatrix();
        device.PopAlpha();
    }
    m_group.DrawAll();
}

// --- ISpyScoreIncreaser --------------------------------------------------------

ISpyScoreIncreaser::ISpyScoreIncreaser(ScoreCounter& counter, int amount)
    : m_counter(counter)
    , m_amount(amount)
    , m_interval(amount > 0 ? std::min(0.05f, 1.0f / static_cast<float>(amount)) : 0.05f)
{
}

// Adds one point per elapsed interval until the amount is reached. For example, 200 points use an
// interval of 0.005 s and take 1 s, while 10 points use 0.05 s and take 0.5 s. A large dt adds
// several points at once.
void ISpyScoreIncreaser::Update(float dt)
{
    m_elapsed += dt;
    while (m_elapsed / m_interval > static_cast<float>(m_added) && m_added < m_amount) {
        m_counter.Add(1);
        ++m_added;
    }
}

// --- ISpyScoreLevitation -------------------------------------------------------

ISpyScoreLevitation::ISpyScoreLevitation(const std::string& text, const Point& from)
    : m_text(text)
    , m_position(from + Point(0, 30))
{
    SetSplineKeys(m_scale, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
    SetSplineKeys(m_alpha, { 0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f }, true);
}

void ISpyScoreLevitation::Update(float dt)
{
    m_time += dt;
    // Marked done only once time has passed kDuration.
    if (m_time > kDuration) {
        m_done = true;
    }
}

Point ISpyScoreLevitation::GetPrintPoint() const
{
    // y moves from from.y+30 to from.y+50 over kDuration and is held there afterwards.
    return Point(m_position.x, LerpClampedInt(m_position.y, m_position.y + 20, m_time / kDuration));
}

float ISpyScoreLevitation::GetScale() const { return kTextScale * m_scale.getGlobalFrame(m_time / kDuration); }

float ISpyScoreLevitation::GetAlpha() const
{
    return ClampFloat(0.0f, 1.0f, m_alpha.getGlobalFrame(m_time / kDuration));
}

void ISpyScoreLevitation::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.BindFont("scores");
    device.PushAlpha(GetAlpha());
    device.PrintString(GetPrintPoint(), m_text, GetScale(), kProcessTextCentred, true);
    device.PopAlpha();
}

// --- ISpySmoothAlphaChanger ----------------------------------------------------

ISpySmoothAlphaChanger::ISpySmoothAlphaChanger(
    float delay, float duration, float from, float to, std::shared_ptr<ISpyArtefactAssembled> target)
    : m_delay(delay)
    , m_duration(duration)
    , m_from(from)
    , m_to(to)
    , m_target(std::move(target))
{
}

// Holds `from` during the delay, moves toward `to` over the duration, then holds `to`. A duration
// of 0 skips the middle branch, so nothing is divided by it. For example, delay 1, duration 2 and
// time 2 give the fraction (3−2)/2 = 0.5, halfway.
void ISpySmoothAlphaChanger::Update(float dt)
{
    m_time += dt;
    float value = m_to;
    if (m_time < m_delay) {
        value = m_from;
    } else if (m_time < m_delay + m_duration) {
        value = LerpClamped(m_to, m_from, (m_delay + m_duration - m_time) / m_duration);
    }
    // Without a target, time still advances and nothing is written.
    if (m_target) {
        m_target->SetPlacedAlpha(value);
    }
}

// --- LetterTextProcess ---------------------------------------------------------

LetterTextProcess::LetterTextProcess(
    const std::string& text, const Point& position, const Point& printPoint, float startTime, float rate)
    : m_text(text, position, printPoint, startTime, rate)
{
    m_text.SetShadowAlphaFont();
}

void LetterTextProcess::SetKind(int kind)
{
    // Kinds other than 9 use the text's own setup.
    if (kind != 9) {
        m_text.SetKind(kind);
        return;
    }
    // The letters hold still for longer than the field's before they fly
    // apart.
    m_text.kind = 9;
    SetSplineKeys(m_text.scaleSpline, { 0.55f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 1.15f }, true);
    SetSplineKeys(m_text.alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
    SetSplineKeys(m_text.stretchSpline, { 0.7f, 1.1f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f }, true);
    // Drawn in this order: turn, then x, then y.
    const float lastAngle = RandomFloat(140.0f) - 70.0f;
    const float lastX = RandomFloat(1400.0f) - 700.0f;
    const float lastY = RandomFloat(1000.0f) - 500.0f;
    SetSplineKeys(m_text.angleSpline, { 40.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, lastAngle }, true);
    SetSplineKeys(m_text.offsetXSpline, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, lastX }, false);
    SetSplineKeys(m_text.offsetYSpline, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, lastY }, false);
}

// --- LevelStartTextProcess -----------------------------------------------------

LevelStartTextProcess::LevelStartTextProcess(const Point& position, int stage, Core::EffectObserver& observer)
    : m_position(position)
    , m_picture(GUI::LookUpLayerTexture("#CountryName" + std::to_string(stage)))
    , m_caption(observer)
{
    // A missing title texture leaves only the caption to draw.
    if (m_picture != nullptr) {
        m_picture->SetFilter(kLinearFilter);
        m_picture->SetAddressMode(1);
    }
    m_caption.Start(1.0f, 1.0f);
    m_caption.SetPosition(Point(500, 200));
    SetSplineKeys(m_scaleX, { 3.0f, 0.9f, 1.03f, 1.0f, 1.0f }, true);
    SetSplineKeys(m_scaleY, { 0.1f, 1.1f, 0.97f, 1.0f, 1.0f }, true);
    SetSplineKeys(m_alpha, { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f }, true);
}

LevelStartTextProcess::~LevelStartTextProcess() = default;

void LevelStartTextProcess::Update(float dt)
{
    m_time += dt;
    // A negative time acts as a delay before the caption starts.
    if (m_time > 0.0f) {
        m_caption.Update(dt);
    }
}

// Finished only when both the title's time and the caption are done.
bool LevelStartTextProcess::IsFinished() { return m_time > kDuration && m_caption.IsFinished(); }

float LevelStartTextProcess::GetAlpha() const
{
    return ClampFloat(0.0f, 1.0f, m_alpha.getGlobalFrame(m_time / kDuration));
}

FPoint LevelStartTextProcess::GetScale() const
{
    const float t = m_time / kDuration;
    // The growth runs from 0 to 0.2 over the whole duration.
    const float grown = LerpClamped(0.0f, 0.2f, ease(t, 0.3f, 0.0f));
    // In the first half the splines run at double speed, shifted by the growth; after that the
    // scale is 1 plus the growth on both axes.
    if (t < 0.5f) {
        return FPoint(m_scaleX.getGlobalFrame(2.0f * t + grown), m_scaleY.getGlobalFrame(2.0f * t + grown));
    }
    return FPoint(1.0f + grown, 1.0f + grown);
}

void LevelStartTextProcess::Draw()
{
    const float t = m_time / kDuration;
    if (t >= 0.0f && t <= 1.0f && m_picture != nullptr) {
        RenderDevice& device = g_renderDevice;
        const float alpha = GetAlpha();
        const FPoint scale = GetScale();
        const float halfWidth = static_cast<float>(m_picture->GetPictureWidth()) / 2.0f;
        const float halfHeight = static_cast<float>(m_picture->GetPictureHeight()) / 2.0f;
        const float x = static_cast<float>(m_position.x);
        const float y = static_cast<float>(m_position.y);
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        // Shadow pass, drawn first in black at up to 77/255 of the title's alpha and scaled by
        // (s−0.3)×1.7. For example, s=1 gives 1.19, so the shadow is larger than the title. It is
        // skipped while scale.x is not positive.
        if (scale.x > 0.0f) {
            device.PushMatrix();
            device.Translate(x, y, 0.0f);
            device.Scale((scale.x - 0.3f) * 1.7f, (scale.y - 0.3f) * 1.7f, 1.0f);
            device.Translate(-halfWidth, -halfHeight, 0.0f);
            device.BindAlpha(*m_picture);
            device.PushColor(Color(0, 0, 0, static_cast<uint8_t>(AlphaByte(alpha * 77.0f))));
            m_picture->Draw(Point(0, 0));
            device.PopColor();
            device.PopMatrix();
        }
        // The main pass draws inside the outer matrix pushed above, so the shadow's transform does
        // not reach it.
        device.Translate(x, y, 0.0f);
        device.PushAlpha(alpha);
        device.Scale(scale.x, scale.y, 1.0f);
        device.Translate(-halfWidth, -halfHeight, 0.0f);
        m_picture->Bind();
        m_picture->Draw(Point(0, 0));
        device.PopMatrix();
        device.PopAlpha();
    }
    if (!m_caption.IsFinished()) {
        m_caption.Draw();
    }
}

// --- The level-complete caption ------------------------------------------------

void ShowLevelCompleteCaption(ISpyProcessesLayers& layers, const std::string& kind)
{
    const auto layer = layers.GetLayer("LevelComplete");
    // One process per letter, all for the "LevelComplete" layer; if that layer is missing, the
    // letters are built and discarded, but the sound and the music still start.
    for (const WordLetter& letter : LayOutWordInLetters(TextTable::GetText("LevelComplete"))) {
        auto process = std::make_unique<LetterTextProcess>(
            letter.letter, Point(490, 300), letter.printPoint, letter.startTime, 0.4f);
        process->SetFont("LevelComplete");
        process->SetKind(9);
        if (layer) {
            layer->AddProcess(std::move(process));
        }
    }
    GUI::PlayControlSample("ispy_level_complete");
    Core::kernel.addController(new MusicVolumeController(gameInfo.GetGameTrackName(kind), 6.0f, -2.0f, 1.0f));
}
