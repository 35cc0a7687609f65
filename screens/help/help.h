#pragma once

// The help screen: three pages of a picture with texts, turned by "Left"
// and "Right" with a short cross-fade, each with a demonstration under it
// that plays by itself in a loop: pieces flying out of a match-3 field into
// their artefact while the sun fills, a pointer using the hint button of a
// hidden-object scene, the crystal assembled piece by piece.

#include "effects/effect_observer.h"
#include "engine/core/pulse_state.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "engine/render/rich_text.h"
#include "gui/controls/button_group.h"
#include "gui/widget.h"
#include "hidden/ispy_effect_groups.h"
#include "menu/frame_piece_border.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ArtefactPicture;
class HelpFlyingElement;
class HintButton;
class ISpyArtefactAssembling;
class ISpyConstants;
class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

struct HelpPage {
    RectangleTexture* picture = nullptr; // the resource manager's
    Point position;
    struct Text {
        RichText text;
        Point position; // from the page's position
    };
    std::vector<Text> texts;
};

// A burst of dots round a sun symbol that has just shown.
struct HelpSpark {
    static constexpr int kDots = 7;

    Color color;
    int symbol = 0;
    float size = 1.0f;
    // 0 to 1 over two seconds.
    float life = 0.0f;
    std::array<PulseState, kDots> pulses;

    void Update(float dt);
};

class Help : public Widget {
public:
    static constexpr int kSymbols = 7;
    static constexpr float kStartDelay = 0.7f;
    static constexpr float kFadeSpeed = 5.0f;
    // Where every flight starts, in the widget's drawing space.
    static const FPoint kFlightStart;

    // element: the layer file's "Help" element; its child "Constants" holds
    // the hint button's and the crystal's constants.
    Help(const std::string& name, const tinyxml2::XMLElement* element);
    ~Help() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // ("Right"/"Left", "press"), "Set1" to "Set3", "Init", "Release" and,
    // in developer mode, "KeyPress" 43 and 117.
    void AcceptMessage(const Message& message) override;

    // --- What tests and the benchmark look at ------------------------------
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetPage() const { return m_page; }
    int GetPreviousPage() const { return m_previousPage; }
    float GetFadeProgress() const { return m_fadeProgress; }
    bool IsFading() const { return m_fading; }
    float GetStartDelay() const { return m_startDelay; }
    float GetTime() const { return m_time; }
    const std::vector<HelpPage>& GetPages() const { return m_pages; }
    const ButtonGroup& GetButtons() const { return m_buttons; }
    const std::string& GetCaption() const { return m_caption; }
    const Point& GetCaptionPosition() const { return m_captionPos; }
    // The messages "Set1" to "Set3" the widget has handed itself, in order.
    const std::vector<std::string>& GetSetsSent() const { return m_setsSent; }

    const HelpFlyingElement* GetFlight() const { return m_flight.get(); }
    int GetCollected() const { return m_collected; }
    int GetAdded() const { return m_added; }
    bool IsAssembled() const { return m_assembled; }
    bool IsFadingOut() const { return m_fadingOut; }
    float GetAssembledProgress() const { return m_assembledProgress; }
    float GetAssembledAlpha() const { return m_assembledAlpha; }
    float GetElementFade() const { return m_elementFade; }
    bool IsCrystalFinished() const { return m_crystalFinished; }
    float GetSunProgress() const { return m_sun; }
    int GetSymbolsShown() const { return m_symbolsShown; }
    float GetBounce() const { return m_bounce; }
    float GetShine() const { return m_shine; }
    const std::vector<HelpSpark>& GetSparks() const { return m_sparks; }
    float GetCursorProgress() const { return m_cursor; }
    bool HasClicked() const { return m_clicked; }
    const Point& GetHintPicturePosition() const { return m_hintPicture; }
    FPoint GetCursorPoint(float c) const;
    const HintButton& GetHintButton() const { return *m_hint; }
    const ISpyArtefactAssembling* GetCrystal() const { return m_crystal.get(); }
    const FramePieceBorder& GetBorder() const { return m_border; }
    const ParticleEffectGroup& GetScreenEffects() const { return m_screenGroup; }
    const ParticleEffectGroup& GetTrailEffects() const { return m_trailGroup; }
    // Whether "Init" loaded the textures of "Rome4", "Rome5", "Rome1" and
    // of the crystal.
    bool LoadedByInit(int artefact) const { return m_loadedByInit[static_cast<size_t>(artefact)]; }
    bool CrystalLoadedByInit() const { return m_crystalLoadedByInit; }

private:
    enum Artefact { Rome4, Rome5, Rome1, ArtefactCount };

    void ReadHelpData();
    // The artefacts and the crystal of the demonstrations, from the
    // catalogue, which the game fills before it shows the screen; with
    // report, those still missing are logged.
    void FindArtefacts(bool report);
    void NextPage();
    void PreviousPage();
    void SendSet(int page);
    void Init();
    void Release();
    void DrawPage(const HelpPage& page, int alpha) const;
    void DebugKey(int key);

    // --- The demonstrations ------------------------------------------------
    // The artefact of a page, or null when the catalogue lacks it.
    ArtefactPicture* PictureOf(Artefact artefact) const;
    int ElementCount(Artefact artefact) const;
    void StartFlight(Artefact artefact, int element, const FPoint& to, int kind);
    void StartFlightToPlace(Artefact artefact, int element, const Point& origin, int kind);
    void StartCrystalFlight(int element);
    void StartDemo(int page);
    void StartPage1();
    void StartPage2();
    void StartPage3();
    void UpdateDemo(float dt);
    void UpdatePage1(float dt);
    void UpdatePage2(float dt);
    void UpdateCursor(float dt);
    void UpdatePage3(float dt);
    void DrawDemo();
    void DrawPage1();
    void DrawPage2();
    void DrawPage3();
    void DrawRestingPieces();
    void DrawBonusShine();
    void DrawSun();
    void DrawSpark(const HelpSpark& spark) const;
    // The whole artefact with its wobble, fading with the assembled alpha
    // while it fades out.
    void DrawAssembled(ArtefactPicture& picture, const Point& at) const;
    void DrawPointer() const;
    // Clipped to a rectangle and moved with the "Help" layer.
    void BeginClip(int x, int y, int width, int height, int cornerX, int cornerY) const;
    void EndClip() const;
    // The flight and its trail over the match-3 field and the scene of
    // pages 1 and 2.
    void DrawFieldFlight();
    void AddSpark(int symbol, float size);

    std::shared_ptr<ISpyConstants> m_constants;
    ISpyEffectGroups m_effects;
    std::shared_ptr<ISpyArtefactAssembling> m_crystal;

    RectangleTexture* m_background = nullptr;
    RectangleTexture* m_bonus = nullptr;
    RectangleTexture* m_sunPicture = nullptr;
    RectangleTexture* m_outline = nullptr;
    RectangleTexture* m_arrow = nullptr;
    RectangleTexture* m_hintPictureTexture = nullptr;
    RectangleTexture* m_cursorPicture = nullptr;
    RectangleTexture* m_dot = nullptr;
    std::array<RectangleTexture*, kSymbols> m_symbols {};

    std::vector<HelpPage> m_pages;
    int m_page = 0;
    int m_previousPage = -1;
    float m_fadeProgress = 1.0f;
    bool m_fading = false;
    ButtonGroup m_buttons;
    Point m_captionPos;
    std::string m_captionFont;
    std::string m_caption;
    std::vector<std::string> m_setsSent;

    std::array<int, ArtefactCount> m_artefacts { { -1, -1, -1 } };
    std::array<bool, ArtefactCount> m_loadedByInit {};
    bool m_crystalLoadedByInit = false;

    std::unique_ptr<HintButton> m_hint;
    FramePieceBorder m_border;
    ParticleEffectGroup m_screenGroup;
    ParticleEffectGroup m_trailGroup;
    std::unique_ptr<HelpFlyingElement> m_flight;

    float m_startDelay = 0.0f;
    float m_time = 0.0f;

    // The demonstration that runs: 0, 1 or 2; -1 before the first "Set".
    int m_demo = -1;
    int m_collected = 0;
    int m_added = 0;
    bool m_assembled = false;
    bool m_fadingOut = false;
    float m_assembledProgress = 0.0f;
    float m_assembledAlpha = 255.0f;
    float m_elementFade = 0.0f;
    bool m_crystalFinished = false;

    float m_bounce = -4.0f;
    float m_sun = 0.0f;
    int m_symbolsShown = 0;
    float m_shine = -1.0f;
    std::vector<HelpSpark> m_sparks;
    SplinePath<float> m_bounceCurve;

    float m_cursor = 0.0f;
    bool m_clicked = false;
    Point m_hintPicture;
    SplinePath<float> m_cursorX;
    SplinePath<float> m_cursorY;
    FPoint m_pointer;
    float m_pointerAngle = 0.0f;
};
