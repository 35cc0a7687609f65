/*
 * Advances the map screen once a frame. Update does nothing until m_ready, then runs a fixed
 * sequence: the music fade-in, the new-cycle point walk, the timed tip, marker flashes, the roll
 * and the flag hop, the scenery, the intro crystals, the input lock, the point-flash run and the
 * artefact flights. The helpers share m_stageIndex and m_pointIndex: the cycle walk lowers them,
 * intro arrivals raise the stage, and the flash run starts from them. Effects are begun with
 * StartMapEffect and ended with FinishEffect. m_inputLock is always paired with a one-second
 * m_lockTimer, which Update clears once the timer drops below zero.
 */
#include "menu/map/map.h"

#include "artefacts/artefact_panel.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/sound/sound_system.h"
#include "gui/controls/control_services.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/train_window.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>

namespace {

// The four places the rain drifts from, the first of them not over the
// first country.
const Point kRainPoints[4] = { Point(-4, 436), Point(12, 565), Point(242, 596), Point(200, 397) };

} // namespace

// The order of steps matters where they share state: the roll reads m_moveDelay before UpdateHop
// lowers it in the same frame.
void Map::Update(float dt)
{
    if (!m_ready) {
        return;
    }
    Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem();
    // The music rises by 0.3 per second, so it takes about 3.3 s from silence to full. The track
    // volume is the player's music volume times this scale.
    if (m_musicScale < 1.0f) {
        m_musicScale = std::min(1.0f, m_musicScale + 0.3f * dt);
        if (sound != nullptr) {
            sound->SetMusicTrackVolume(
                "Map", SaturatedTruncate(static_cast<float>(gameInfo.getMusicVolume()) * m_musicScale));
        }
    }
    UpdateNewCycle(dt);
    // A negative m_noticePhase means there is no notice pulse. Otherwise it runs from 0 to pi at 2
    // per second, about 1.6 s. It then restarts while m_noticeShown holds, or parks at -1.
    if (m_noticePhase >= 0.0f) {
        m_noticePhase += 2.0f * dt;
        if (m_noticePhase > kPi) {
            m_noticePhase = m_noticeShown ? 0.0f : -1.0f;
        }
    }
    UpdateTip(dt);
    // On the frame this delay runs out, the new-cycle tutorial window opens and input stays locked
    // for one second.
    if (m_cycleTutorialDelay > 0.0f) {
        m_cycleTutorialDelay -= dt;
        if (m_cycleTutorialDelay <= 0.0f) {
            ShowTrainWindow("MapNewCycle", "");
            m_inputLock = true;
            m_lockTimer = 1.0f;
        }
    }
    for (Menu::MapCountryFishka& marker : m_markers) {
        marker.Update(dt);
    }
    if (!m_introMode) {
        // The new-country effect ends once its clock passes 1, which takes about 1.8 s at 0.55 per
        // second.
        if (m_newCountry.IsRunning()) {
            m_newCountryClock += 0.55f * dt;
            if (m_newCountryClock > 1.0f) {
                FinishEffect(m_newCountry);
            }
        }
        // While the flag rests, the current stage's marker flashes every 2.5 s plus a random part.
        // An out-of-range stage index only re-arms the clock.
        if (!m_moving) {
            m_markerFlashClock -= dt;
            if (m_markerFlashClock < 0.0f) {
                m_markerFlashClock = 2.5f + RandomFloat(1.0f);
                if (m_stageIndex >= 0 && m_stageIndex < static_cast<int>(m_markers.size())) {
                    m_markers[static_cast<size_t>(m_stageIndex)].StartFlash();
                }
            }
        }
        if (m_frame) {
            m_frame->Update(dt);
        }
    }
    m_panel->Update(dt);
    UpdateWeather(dt);
    // The roll follows the hop once its delay has run out.
    if (m_rollActive && m_moveDelay <= 0.0f) {
        // Worked example: progress 0.5 gives -256 * sin(pi / 4), about -181. At 0.4 per second the
        // roll reaches -256 after 2.5 s. The offset then snaps back to 0 and the roll ends.
        m_rollOffset = -256.0f * std::sin(m_rollProgress * kPi / 2.0f);
        m_rollProgress += 0.4f * dt;
        if (m_rollProgress > 1.0f) {
            m_rollProgress = 1.0f;
            m_rollActive = false;
            m_rollOffset = 0.0f;
        }
    } else {
        m_rollOffset = 0.0f;
    }
    UpdateHop(dt);
    m_buttons.Update(dt);
    m_flag.phase += m_flag.timeScale * dt;
    for (Menu::MapVolna& wave : m_waves) {
        wave.phase += wave.timeScale * dt;
    }
    for (Menu::MapBoat& boat : m_boats) {
        boat.phase += boat.timeScale * dt;
    }
    for (Menu::MapCountryText& text : m_texts) {
        text.Update(dt);
    }
    for (Menu::MapCountryNoActive& cover : m_covers) {
        cover.Update(dt);
    }
    // In the intro, each arrival moves m_stageIndex on by one, so the next crystal's report works
    // on the next country.
    if (m_introMode) {
        for (size_t i = 0; i < m_crystals.size(); ++i) {
            const Menu::MapCrystal::Report report = m_crystals[i]->Update(dt);
            const int k = static_cast<int>(i);
            // When a crystal is nearly there, a splash starts at its start point and its own
            // marker flashes. The idle marker flash is pushed back by 25 s plus a random part.
            // NewCountry3 starts at the current stage's cover point.
            if (report == Menu::MapCrystal::NearlyThere) {
                const Point start = StartPoint(k);
                m_mapSplash = StartMapEffect(
                    "MapSplash", static_cast<float>(start.x + 7), static_cast<float>(start.y + 3));
                if (k < static_cast<int>(m_markers.size())) {
                    m_markers[i].StartFlash();
                }
                m_markerFlashClock = 25.0f + RandomFloat(10.0f);
                if (m_stageIndex >= 0 && m_stageIndex < static_cast<int>(m_covers.size())) {
                    const Point at = m_covers[static_cast<size_t>(m_stageIndex)].effectPosition;
                    m_newCountry3 = StartMapEffect("NewCountry3", static_cast<float>(at.x), static_cast<float>(at.y));
                }
            } else if (report == Menu::MapCrystal::Arrived) {
                if (m_stageIndex >= 0 && m_stageIndex < static_cast<int>(m_texts.size())) {
                    m_texts[static_cast<size_t>(m_stageIndex)].SetState(Menu::MapCountryText::Activating);
                }
                if (m_stageIndex >= 0 && m_stageIndex < static_cast<int>(m_covers.size())) {
                    m_covers[static_cast<size_t>(m_stageIndex)].state = Menu::MapCountryNoActive::FadingOut;
                    m_covers[static_cast<size_t>(m_stageIndex)].alpha = 1.0f;
                }
                ++m_stageIndex;
            }
        }
    }
    m_water.time += m_water.Speed * dt;
    // Input unlocks once this timer drops below zero. A timer already at or below zero leaves
    // m_inputLock as it is.
    if (m_lockTimer > 0.0f) {
        m_lockTimer -= dt;
        if (m_lockTimer < 0.0f) {
            m_inputLock = false;
        }
    }
    UpdatePointFlash(dt);
    UpdateFlights(dt);
}

// Walks backwards through the map's points, one step each time m_cycleStep passes 1 at 30 per
// second (every third frame at 60 fps: 0.5, 1.0, 1.5). Below point 0 it moves to the previous
// stage's last point: 4 for stage 0, 8 otherwise. Past point 0 of stage 0 the walk stops with
// m_pointIndex at -1. Example: stage 1, point 0 goes to stage 0, point 4, then 3, 2, 1, 0, then
// stops.
void Map::UpdateNewCycle(float dt)
{
    if (!m_cycleRun) {
        return;
    }
    m_cycleStep += 30.0f * dt;
    if (m_cycleStep <= 1.0f) {
        return;
    }
    m_cycleStep = 0.0f;
    --m_pointIndex;
    if (m_pointIndex >= 0) {
        return;
    }
    if (m_stageIndex <= 0) {
        m_cycleRun = false;
        m_pointIndex = -1;
        return;
    }
    --m_stageIndex;
    m_pointIndex = m_stageIndex == 0 ? 4 : 8;
}

// Runs the timed tip in two phases. When m_tipDelay first runs out, a move to (0, 0) is passed to
// MouseMove, the tip shows, input locks for a second and the delay restarts at timeShowHint. When
// it runs out again, the tip hides and the altar-tip flag in the game info is cleared.
void Map::UpdateTip(float dt)
{
    if (!m_tipShown || !m_tip) {
        return;
    }
    m_tipClock += dt;
    if (m_tipDelay >= 0.0f) {
        m_tipDelay -= dt;
        if (m_tipDelay < 0.0f) {
            if (m_tip->IsShowing()) {
                m_tip->Hide();
                m_tipShown = false;
                gameInfo.SetNeedShowMapAltarTip(false);
            } else {
                MouseMove(Point(0, 0));
                m_tip->Show();
                m_tipDelay = gameInfo.timeShowHint;
                m_lockTimer = 1.0f;
                m_inputLock = true;
            }
        }
    }
    m_tip->Update(dt);
}

// Once m_moveDelay has run out, moves the flag at 0.7 per second (about 1.4 s). x goes linearly
// from start to target, and y adds an arc of 15 * sin(p * pi). Worked example: start (100, 200),
// target (140, 220) and p 0.5 give (120, 225). m_hopSoundsPlayed keeps both sounds to one play per
// hop.
void Map::UpdateHop(float dt)
{
    if (m_moving) {
        if (m_moveDelay > 0.0f) {
            m_moveDelay -= dt;
        } else {
            if (!m_hopSoundsPlayed) {
                m_hopSoundsPlayed = true;
                if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
                    sound->PlaySample("MoveRollInMap");
                    sound->PlaySample("MoveFlagInMap");
                }
            }
            m_moveProgress = std::min(1.0f, m_moveProgress + 0.7f * dt);
            const float p = m_moveProgress;
            m_flagPos.x = static_cast<float>(m_moveStart.x) + static_cast<float>(m_moveTarget.x - m_moveStart.x) * p;
            m_flagPos.y = static_cast<float>(m_moveStart.y) + static_cast<float>(m_moveTarget.y - m_moveStart.y) * p
                + 15.0f * std::sin(p * kPi);
            // FlagMove is restarted if it ends mid-hop, and it is kept 4 units off the flag in x
            // and y.
            if (!m_flagMove.IsRunning()) {
                m_flagMove = m_group.StartEffect("FlagMove");
            }
            if (ParticleEffect* effect = m_flagMove.Get()) {
                effect->posX = m_flagPos.x + 4.0f;
                effect->posY = m_flagPos.y + 4.0f;
            }
            // The splash once per hop; a hop into a new country opens it.
            if (p > 0.6f && !m_splashStarted) {
                m_splashStarted = true;
                m_mapSplash = StartMapEffect("MapSplash", static_cast<float>(m_moveStart.x + 7),
                    static_cast<float>(m_moveStart.y + 3));
                // In round 1 the hop opens a country: the stage minus one passed through Clamp
                // with 0 and 6. It opens at that cover's effect point, or at a default Point when
                // there is no such cover.
                if (gameInfo.getRound() == 1) {
                    const int c = Clamp(0, 6, gameInfo.getStage() - 1);
                    const Point at = c < static_cast<int>(m_covers.size()) ? m_covers[static_cast<size_t>(c)].effectPosition
                                                                          : Point();
                    OpenCountry(c, at);
                }
            }
            if (m_moveProgress >= 1.0f) {
                m_moving = false;
                FinishEffect(m_flagMove);
            }
        }
    }
    // While the flag rests on a point outside the intro, FlagEffect is started again whenever it
    // is not running, so it loops.
    if (!m_moving && m_pointIndex != -1 && !m_introMode && !m_flagEffect.IsRunning()) {
        m_flagEffect = StartMapEffect("FlagEffect", m_flagPos.x + 7.0f, m_flagPos.y + 2.0f);
    }
}

// Every 14 s plus a random part, a flash run starts from the flag's stage and point, unless the
// flag stands at stage 6, point 9 or is moving; the AllPointFlash track fades in with it. The run
// takes a step each time m_flashStep passes 1, growing at 15 per second, or 4 in the intro.
void Map::UpdatePointFlash(float dt)
{
    if (!(m_stageIndex == 6 && m_pointIndex == 9)) {
        m_pointFlashClock -= dt;
        if (m_pointFlashClock < 0.0f) {
            m_pointFlashClock = 14.0f + RandomFloat(10.0f);
            if (!m_moving) {
                m_flashRun = true;
                m_flashStage = m_stageIndex;
                m_flashPoint = m_pointIndex;
                m_flashStep = 0.0f;
                if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
                    sound->FadeInTrack("AllPointFlash", 0.3f, true);
                }
            }
        }
    }
    if (!m_flashRun) {
        return;
    }
    m_flashStep += (m_introMode ? 4.0f : 15.0f) * dt;
    if (m_flashStep <= 1.0f) {
        return;
    }
    m_flashStep = 0.0f;
    // Each step lights the next point with AllPointMove, at the point's position shifted by (6,
    // 4). Past a stage's last point, the run moves to the next stage at point -1 and flashes that
    // stage's marker. A stage without a marker counts 0 points. Example: with 3 points and the run
    // at point 1, one step lights point 2 and the next moves on.
    const int countries = static_cast<int>(m_markers.size());
    const auto pointsOf = [this](int stage) {
        const Menu::MapCountryFishka* marker = Marker(stage);
        return marker != nullptr ? static_cast<int>(marker->points.size()) : 0;
    };
    if (m_flashPoint + 1 >= pointsOf(m_flashStage)) {
        ++m_flashStage;
        m_flashPoint = -1;
        if (m_flashStage < countries) {
            m_markers[static_cast<size_t>(m_flashStage)].StartFlash();
            m_markerFlashClock = 2.5f + RandomFloat(1.0f);
        }
    } else {
        ++m_flashPoint;
        const Point at = PointPosition(m_flashStage, m_flashPoint) - Point(4, 4);
        m_allPointMove = StartMapEffect("AllPointMove", static_cast<float>(at.x + 10), static_cast<float>(at.y + 8));
    }
    // The run ends past the last stage or on the last point of the last stage. The track then
    // fades out over 2 s.
    const bool atLastPoint = m_flashStage >= countries - 1 && m_flashPoint >= pointsOf(countries - 1) - 1;
    if (m_flashStage >= countries || atLastPoint) {
        m_flashRun = false;
        if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
            sound->FadeOutTrack("AllPointFlash", 2.0f);
        }
    }
}

// The rain clock grows 0.2 per second. For its first 7 units (35 s) the rain's x swings out from
// its start point by 130 * sin(clock * pi / 14), reaching +130 at 7. Then the clock restarts and
// the rain toggles: a stopped rain starts at a newly chosen point, and a running one is finished.
void Map::UpdateWeather(float dt)
{
    m_rainClock += 0.2f * dt;
    if (m_rainClock <= 7.0f) {
        if (ParticleEffect* rain = m_mapRain.Get()) {
            rain->posX = static_cast<float>(m_rainPoint.x) + 130.0f * std::sin(m_rainClock * kPi / 14.0f);
        }
    } else {
        m_rainClock = 0.0f;
        if (!m_mapRain.IsRunning()) {
            m_rainPointIndex = gameInfo.getStage() == 1 ? 1 + RandomInt(3) : RandomInt(4);
            m_rainPoint = kRainPoints[m_rainPointIndex];
            m_mapRain = StartMapEffect(
                "MapRain", static_cast<float>(m_rainPoint.x), static_cast<float>(m_rainPoint.y));
        } else {
            FinishEffect(m_mapRain);
        }
    }
    // The Egypt effect toggles each time its clock passes 10, which takes about 25 s at 0.4 per
    // second. The clock then restarts from RandomFloat(1.0).
    m_egyptClock += 0.4f * dt;
    if (m_egyptClock > 10.0f) {
        m_egyptClock = RandomFloat(1.0f);
        if (!m_mapEgypt.IsRunning()) {
            m_mapEgypt = StartMapEffect("MapEgypt", 200.0f, 160.0f);
        } else {
            FinishEffect(m_mapEgypt);
        }
    }
}

// Each flight's progress grows 0.7 per second. A landed flight shows its artefact in the panel
// cell, if that cell is found, and is erased; erase returns the next iterator.
void Map::UpdateFlights(float dt)
{
    if (m_flights.empty()) {
        return;
    }
    for (auto it = m_flights.begin(); it != m_flights.end();) {
        it->progress = std::min(1.0f, it->progress + 0.7f * dt);
        if (it->progress >= 1.0f) {
            if (const ArtefactPanel::CellPtr cell = m_panel->FindCell(it->artefactId)) {
                cell->ShowArtefact();
            }
            it = m_flights.erase(it);
        } else {
            ++it;
        }
    }
    // Because an empty list returns at the top, the code below runs only on the frame the last
    // flight lands.
    if (!m_flights.empty()) {
        return;
    }
    // The last flight has landed: the panel greets a whole stage and the
    // frame marks the next level's cell.
    const int count = gameInfo.GetCurrentLevelArtefactCount();
    if (IsAllCollectedRound(count, gameInfo.getRound())) {
        m_panel->StartFlashIn();
        if (Sound::SoundSystemImpl* sound = GUI::GetControlSoundSystem()) {
            sound->PlaySample("MapAllCollected");
        }
    }
    MakeHighlightFrame(gameInfo.getLevel() - 1, gameInfo.getNumber() - 1, 1.2f);
}
