#pragma once

// The widgets of the game's start: the branding splashes the start-up loop
// shows before anything is loaded, and the loading picture inside the frame
// loop, which invites the player to click once the game is ready.

#include "effects/effect_observer.h"
#include "gui/widget.h"
#include "screens/loading_screen.h"

#include <memory>
#include <string>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// The splash pictures one after the other, each fading in from black, shown
// for a while and fading out, then the loading picture, which ends the
// start-up's splash loop once it has faded in. A click between fades
// shortens the picture shown.
class SplashesWidget : public Widget {
public:
    enum Stage { FirstBranding = 0, LoadingPicture = 100, Done = 101 };

    static constexpr float kFadeSpeed = 2.0f;
    static constexpr float kPictureTime = 3.5f;

    // The splash count of settings.ini chooses the branding pictures.
    SplashesWidget(const std::string& name, const tinyxml2::XMLElement* element);
    SplashesWidget(const std::string& name, int splashCount);
    ~SplashesWidget() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Release": every picture goes.
    void AcceptMessage(const Message& message) override;

    int GetStage() const { return m_stage; }
    float GetFade() const { return m_fade; }
    bool IsFading() const { return m_fading; }
    bool IsFadingOut() const { return m_fadingOut; }
    float GetTime() const { return m_time; }

private:
    void Load();
    void StartFadeOut();
    void DrawBranding(const RectangleTexture* picture, const RectangleTexture* wide) const;
    void DrawLoadingPicture() const;
    void DrawSideStrips() const;
    void DrawVeil() const;

    int m_count = 0;
    int m_stage = FirstBranding;
    float m_time = 0.0f;
    float m_fade = 0.0f;
    bool m_fading = true;
    bool m_fadingOut = false;
    bool m_fadingIn = true;
    std::unique_ptr<RectangleTexture> m_branding;
    std::unique_ptr<RectangleTexture> m_brandingWide;
    std::unique_ptr<RectangleTexture> m_splash2;
    std::unique_ptr<RectangleTexture> m_splash3;
    std::unique_ptr<RectangleTexture> m_background;
    std::unique_ptr<RectangleTexture> m_caption;
    std::unique_ptr<RectangleTexture> m_logo;
    std::unique_ptr<RectangleTexture> m_sideLeft;
    std::unique_ptr<RectangleTexture> m_sideRight;
};

// The loading picture with its stones inside the frame loop. "SetMode" "1"
// lets the start-up's progress frames go and asks for a click: the caption
// fades out and a pulsing "click to start" fades in; a click posts "Start".
// Every few seconds a light sweeps over the logo.
class LoadScreenWidget : public Widget {
public:
    LoadScreenWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~LoadScreenWidget() override;

    // Posts "Start"; leaves the click to the widgets under it.
    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Release", "Draw" and "SetMode".
    void AcceptMessage(const Message& message) override;

    int GetMode() const { return m_mode; }
    float GetFade() const { return m_fade; }
    float GetShineTimer() const { return m_shineTimer; }
    float GetShinePos() const { return m_shinePos; }
    const LoadScreenPictures& GetPictures() const { return m_pictures; }
    const ParticleEffectGroup& GetEffects() const { return m_group; }

private:
    void DrawShine();
    void DrawClickText() const;

    LoadScreenPictures m_pictures;
    int m_mode = 0;
    float m_time = 0.0f;
    float m_shineTimer = 0.0f;
    float m_shinePos = -1.0f;
    float m_fade = -1.0f;
    std::string m_clickText;
    ParticleEffectGroup m_group;
};
