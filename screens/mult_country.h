#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/particle_effect_handle.h"
#include "gui/widget.h"
#include "screens/movie/movie_player.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class ButtonGroup;
class ISpyArtefactAssembling;
class ISpyConstants;
class Layer;
class ParticleEffectGroup;
class RectangleTexture;

namespace Sound {
class SoundSystemImpl;
}

// One subtitle of a scene: a formatted text of the text table shown for
// `time` seconds after a wait of `pause`, centred at `pos`.
struct MultSubtitle {
    std::string text;
    float time = 0.0f;
    float pause = 0.0f;
    Point pos;
};

// A track a scene starts once, `pause` seconds after the scene's start.
struct MultMusic {
    std::string name;
    float pause = 0.0f;
    float countdown = -1.0f; // negative: nothing left to start
};

// A scene of a cutscene: its movie, its track and its timed subtitles and
// music.
struct MultScene {
    std::string movieName;
    std::string musicName;
    std::vector<MultSubtitle> texts;
    std::vector<MultMusic> music;

    // The subtitle being shown (-1 none), its alpha 0..255, the wait
    // before it and the seconds it has left.
    int index = -1;
    float alpha = 0.0f;
    float pause = 0.0f;
    float timeLeft = 1.0f;

    // Subtitles from the first; the music entries' countdowns from their
    // pauses; the scene's track once.
    void Start(Sound::SoundSystemImpl* sound);
    void RestartSubtitles();
    void ResetMusic();
    void Update(float dt, Sound::SoundSystemImpl* sound);
    // Every music entry's track fades out over 0.5 s and waits no more.
    void StopMusic(Sound::SoundSystemImpl* sound);
};

// One country of the cutscenes (the first is the intro) as the history row
// shows it and the cutscene plays it.
struct MultLaying {
    enum { Playing = 0, Selecting = 1, Deselecting = 2, Idle = 3 };

    RectangleTexture* tex = nullptr;
    RectangleTexture* texNoOpen = nullptr;
    RectangleTexture* texNoMult = nullptr;
    bool available = false;
    bool highlight = false;
    bool hover = false;
    Rect hit;
    int index = 0;
    float nameScale = 1.0f;
    std::string countryName; // the caption, from the text table
    std::string crystalName;
    std::vector<MultScene> scenes;
    int currentScene = 0;
    Point position; // lower-left corner, y up
    Point posCrystal;
    float alpha = 1.0f;
    float highlightFade = 0.0f;
    int state = Idle;
};

// The cutscenes of the countries and the game's intro (tag "MultCountry").
// In history mode ("InitHistory") a row of country pictures from which the
// player picks one to watch again; in cutscene mode ("InitMult") the
// cutscene of the stage just reached: three movie scenes with subtitles and
// music, then the roll, the zoom and the country's crystal assembled, and
// "EndMult". The first country is the intro, a timed sequence that moves the
// old menu scene's, the map's and the altar level's layers and tells the
// scripts when to show which ("GoToThalorn", "GoToMap...", ...).
//
// Its configuration is the section "MultCountry" of "MenuEffectOld.xml"
// and, for the intro, "MainMenuFonOld" / "Mult" there. What the files lack
// is logged once, naming the file and the element: a missing country has no
// cutscene to show, a missing scene plays nothing, missing intro times take
// the last one given, a missing layer or widget of the intro is skipped.
class MultCountry : public Widget {
public:
    static constexpr const char* kFileName = "MenuEffectOld.xml";
    static constexpr int kMaxLayings = 8;

    MultCountry(const std::string& name, const tinyxml2::XMLElement* element);
    ~MultCountry() override;

    bool MouseDown(const Point& p) override;
    void MouseDoubleClick(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // --- What tests and the developer readout look at ----------------------
    bool IsHistoryMode() const { return m_history; }
    int GetSelected() const { return m_selected; }
    int GetPrevious() const { return m_previous; }
    int GetSceneState() const { return m_sceneState; }
    int GetSceneNumber() const { return m_sceneNumber; }
    int GetFadeState() const { return m_fadeState; }
    float GetFadeValue() const { return m_fadeValue; }
    float GetStateTimer() const { return m_stateTimer; }
    float GetBetweenTimer() const { return m_betweenTimer; }
    float GetSecondTimer() const { return m_timer2; }
    float GetRollValue() const { return m_rollValue; }
    bool IsRollShown() const { return m_rollFlag; }
    // The crystal's light, which drives its wobble.
    float GetLight() const { return m_light; }
    const std::vector<MultLaying>& GetLayings() const { return m_layings; }
    const MoviePlayer& GetPlayer() const { return m_player; }
    const ISpyArtefactAssembling* GetAssembling() const { return m_assembling.get(); }
    bool IsIntroActive() const { return m_intro.active; }
    int GetIntroPhase() const { return m_intro.phase; }
    int GetIntroMark() const { return m_intro.mark; }
    float GetIntroClock() const { return m_intro.clock; }
    float GetIntroTimer() const { return m_intro.timer; }
    const Layer* GetStageLayer() const { return m_intro.stage; }
    // Mark i of the intro clock, the last one the file gives for a mark
    // past them, 0 without any.
    float IntroTime(int i) const;
    // The city flight and the map flight at u in 0..1.
    FPoint CityFlight(float u) const;
    FPoint MapFlight(float u) const;
    // The scene a laying plays at its current scene index: an empty one
    // for an index past its scenes.
    const MultScene& SceneOf(int laying) const;

private:
    struct IntroConfig {
        float endScaleSity = 1.0f;
        float startScaleSity = 1.0f;
        SplinePath<float> cityX;
        SplinePath<float> cityY;
        std::vector<float> times;
        SplinePath<float> mapX;
        SplinePath<float> mapY;
        float scaleAltar = 1.0f;
        float mapTimerScale = 1.0f;
    };
    struct IntroState {
        bool active = false;
        bool stopped = true;
        int phase = 0;
        bool phaseStarted[8] = {};
        float timer = 0.0f;
        float clock = 0.0f;
        int mark = 1;
        Layer* stage = nullptr;
        bool endPosted = false;
    };

    // --- Configuration ---------------------------------------------------------
    void ReadConfiguration();
    void ReadLaying(const tinyxml2::XMLElement& element, int index);
    void ReadIntroConfiguration();
    void LogFault(const std::string& element, const std::string& what) const;

    // --- Messages ----------------------------------------------------------------
    void InitHistory();
    void InitMult();
    void ReleaseResources();
    void SkipScene();
    void DeveloperKey(int key);

    // --- Cutscene ----------------------------------------------------------------
    MultScene& CurrentScene(int laying);
    bool HasLaying(int laying) const { return laying >= 0 && laying < static_cast<int>(m_layings.size()); }
    // The laying's scene at that index begins: its movie loaded and playing.
    void LoadSceneMovie(int laying);
    void PrepareAssembling(int laying);
    void ReleaseAssembling();
    void FadeOutSelectionMusic(int laying);
    void PickLaying(int picked);
    void UpdateSceneState(float dt);
    void UpdateFade(float dt);
    void UpdateLayings(float dt);
    void PostEndMult();
    void StartCrystalEffects();
    void FinishCrystalEffects();
    void PlaySample(const std::string& name) const;

    // --- Intro -------------------------------------------------------------------
    void StartIntro();
    void EndIntro();
    void SceneThalorn();
    void SceneSityStorm();
    void UpdateIntro(float dt);
    void IntroPhaseAction(float dt);
    void IntroClockStep();
    void SwitchIntroScene(int index);
    void SetStage(const std::string& layer);
    void PlaceStage(float zoom, const FPoint& offset);
    Layer* FindLayer(const std::string& name) const;
    void SendToWidget(const std::string& layer, const std::string& widget, const std::string& message) const;
    void FadeOutIntroTracks() const;
    static FPoint SampleFlight(const SplinePath<float>& x, const SplinePath<float>& y, float u);

    // --- Drawing -----------------------------------------------------------------
    // Black over the movie's window, reaching extendDown points lower.
    void DrawBlackRect(float alpha, int extendDown = 0) const;
    void DrawRoll();
    void DrawCrystal();
    void DrawSubtitles();
    void DrawHistoryRow();
    void DrawLaying(const MultLaying& laying, float lift) const;
    void DrawCaption(const MultLaying& laying) const;
    void DrawIntroFrame();
    void DrawDeveloperReadout() const;

    // --- Configuration -------------------------------------------------------------
    std::unique_ptr<ButtonGroup> m_buttons;
    std::unique_ptr<ButtonGroup> m_skipButtons;
    std::vector<MultLaying> m_layings;
    IntroConfig m_introConfig;
    std::shared_ptr<const ISpyConstants> m_constants;

    // --- Pictures --------------------------------------------------------------------
    RectangleTexture* m_countryFon = nullptr;
    RectangleTexture* m_fon = nullptr;
    RectangleTexture* m_line = nullptr;
    RectangleTexture* m_corks[3] = {}; // left, right, centre
    RectangleTexture* m_shades[3] = {};
    RectangleTexture* m_noMultMap = nullptr;
    RectangleTexture* m_ramka = nullptr;
    RectangleTexture* m_roll = nullptr;
    RectangleTexture* m_titleMask = nullptr;
    RectangleTexture* m_rolls[7] = {};

    // --- State -------------------------------------------------------------------------
    bool m_history = false;
    int m_selected = -1;
    int m_previous = -1;
    int m_sceneState = 0;
    int m_sceneNumber = 1;
    float m_stateTimer = 0.0f;
    float m_betweenTimer = -0.75f;
    float m_timer2 = 0.0f;
    float m_eased = 0.0f;
    float m_rollValue = 0.0f;
    bool m_rollFlag = false;
    int m_fadeState = 0;
    float m_fadeValue = 1.0f;
    float m_selectionClock = 0.0f;
    float m_light = 0.0f;
    MoviePlayer m_player;
    std::shared_ptr<ISpyArtefactAssembling> m_assembling;
    std::unique_ptr<class MultEffectGroups> m_effects;
    std::unique_ptr<ParticleEffectGroup> m_crystalEffects;
    ParticleEffectHandle m_rays;
    ParticleEffectHandle m_stars;
    IntroState m_intro;
    mutable std::set<std::string> m_missingSaid;
};
