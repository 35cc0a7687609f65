#pragma once

#include "effects/particle_effect.h"
#include "screens/movie/key_curve.h"
#include "screens/movie/movie_animation.h"
#include "screens/movie/movie_resources.h"
#include "screens/movie/movie_script.h"

#include <map>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

struct lua_State;
class MoviePlayerObject;

// A command that an object carries out when the movie passes its frame.
struct Trigger {
    bool fired = false;
    MoviePlayerObject* owner = nullptr;
    std::string command;
};

// An object's curves at the movie's progress, and its triggers. Every
// accessor reads its curve at the progress that SetProgress set last (-1,
// before the first key, until the first step).
class ObjectInterpolator {
public:
    // The curves "x", "y", "centerX", "centerY", "xZoom", "yZoom", "alpha",
    // "red", "green", "blue" and "angle" of the object element, and the
    // "trigger" children of its "triggers", each with "command" and its
    // frame "t" (a trigger without "t" has no place and is dropped; of two
    // at one time the first stays).
    ObjectInterpolator(const tinyxml2::XMLElement* element, int frameCount, MoviePlayerObject* owner);
    virtual ~ObjectInterpolator();
    ObjectInterpolator(const ObjectInterpolator&) = delete;
    ObjectInterpolator& operator=(const ObjectInterpolator&) = delete;

    // Fires every trigger whose time lies after the progress of before and
    // not after p, each carrying out its command on the owner as it fires;
    // then the progress is p.
    void SetProgress(float p);
    float GetProgress() const { return m_progress; }

    float GetX() const { return m_x.GetValue(m_progress); }
    float GetY() const { return m_y.GetValue(m_progress); }
    float GetCenterX() const { return m_centerX.GetValue(m_progress); }
    float GetCenterY() const { return m_centerY.GetValue(m_progress); }
    // At least 0.001.
    float GetXZoom() const;
    float GetYZoom() const;
    // Within 0..1.
    float GetAlpha() const;
    // In [0, 360).
    float GetAngle() const;
    // Read and kept; no draw uses them.
    float GetRed() const { return m_red.GetValue(m_progress); }
    float GetGreen() const { return m_green.GetValue(m_progress); }
    float GetBlue() const { return m_blue.GetValue(m_progress); }

    // The triggers by their time.
    const std::map<float, Trigger>& GetTriggers() const { return m_triggers; }

protected:
    // After the triggers of a step, before its progress is kept.
    virtual void OnProgress(float progress);

    int GetFrameCount() const { return m_frameCount; }

private:
    std::map<float, Trigger> m_triggers;
    float m_progress = -1.0f;
    int m_frameCount = 0;
    [[maybe_unused]] MoviePlayerObject* m_owner = nullptr;
    AngleCurve m_angle;
    KeyCurve m_x;
    KeyCurve m_y;
    KeyCurve m_xZoom { 1.0f };
    KeyCurve m_yZoom { 1.0f };
    KeyCurve m_centerX;
    KeyCurve m_centerY;
    KeyCurve m_alpha { 1.0f };
    KeyCurve m_red { 1.0f };
    KeyCurve m_green { 1.0f };
    KeyCurve m_blue { 1.0f };
};

// Of pictures and texts.
class PictureInterpolator : public ObjectInterpolator {
public:
    using ObjectInterpolator::ObjectInterpolator;
};

// Adds the frame rate, "fps".
class AnimationInterpolator : public ObjectInterpolator {
public:
    AnimationInterpolator(const tinyxml2::XMLElement* element, int frameCount, MoviePlayerObject* owner);
    float GetFps() const { return m_fps.GetValue(GetProgress()); }
    // The first key's value: the rate before the movie starts.
    float GetFirstFps() const;

private:
    KeyCurve m_fps;
};

// Adds the emitter's place on the screen, "emitterPosX" and "emitterPosY".
class EffectInterpolator : public ObjectInterpolator {
public:
    EffectInterpolator(const tinyxml2::XMLElement* element, int frameCount, MoviePlayerObject* owner);
    float GetEmitterX() const { return m_emitterX.GetValue(GetProgress()); }
    float GetEmitterY() const { return m_emitterY.GetValue(GetProgress()); }

private:
    KeyCurve m_emitterX;
    KeyCurve m_emitterY;
};

// One object of a movie: a picture, a text, a frame animation or a particle
// effect, placed by its curves and by what its Lua function wrote.
class MoviePlayerObject {
public:
    virtual ~MoviePlayerObject();
    MoviePlayerObject(const MoviePlayerObject&) = delete;
    MoviePlayerObject& operator=(const MoviePlayerObject&) = delete;

    // One step of the movie: the curves move to the progress (triggers
    // passed fire), then the object advances by dt.
    void Update(float progress, float dt);
    // At the curves' place, turn and zoom about the pivot, plus the Lua
    // offsets, moved by the offsets; in the curves' opacity. Nothing while
    // hidden.
    void Draw(int offsetX, int offsetY);
    // "show" and "hide"; other words go to the object's own commands. True
    // when the word was understood.
    bool ExecuteCommand(const std::string& name);
    // Calls the object's Lua function with its Lua object, reset first, and
    // the progress. Nothing when the object has no function or its calls
    // are off; a call that fails turns them off for the rest of the movie.
    // False, with the error, when a call failed.
    bool CallLuaFunction(lua_State* state, float progress, std::string& error);

    const std::string& GetId() const { return m_id; }
    const std::string& GetLuaFunction() const { return m_luaFunction; }
    bool IsVisible() const { return m_visible; }
    bool IsLuaDisabled() const { return m_luaDisabled; }
    const MoviePlayerLuaObject& GetLuaObject() const { return *m_lua; }
    const ObjectInterpolator& GetInterpolator() const { return *m_interpolator; }

protected:
    // Reads "id" and "luaFunction".
    explicit MoviePlayerObject(const tinyxml2::XMLElement* element);

    // The object at the origin of its own frame.
    virtual void DrawAtOrigin() = 0;
    virtual void UpdateObject(float dt) = 0;
    virtual bool Command(const std::string& name);

    std::unique_ptr<ObjectInterpolator> m_interpolator;

private:
    bool m_visible = true;
    bool m_luaDisabled = false;
    std::string m_id;
    std::string m_luaFunction;
    // Shared with Lua, which may keep it past the object.
    std::shared_ptr<MoviePlayerLuaObject> m_lua;
};

// An object that stays as it is between steps.
class MoviePlayerStaticObject : public MoviePlayerObject {
protected:
    using MoviePlayerObject::MoviePlayerObject;
    void UpdateObject(float dt) override;
};

// The "texture" resource named by "resId", over its power-of-two size.
class MoviePlayerPicture : public MoviePlayerStaticObject {
public:
    MoviePlayerPicture(const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources);
    const RectangleTexture* GetTexture() const { return m_texture; }

protected:
    void DrawAtOrigin() override;

private:
    const RectangleTexture* m_texture = nullptr;
};

// The text resource named by "resId", rendered once into a texture of its
// own, aligned by "align" ("left", "right", "center").
class MoviePlayerText : public MoviePlayerStaticObject {
public:
    MoviePlayerText(const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources);
    ~MoviePlayerText() override;
    // Null when the resource was missing.
    const RectangleTexture* GetTexture() const { return m_texture.get(); }

protected:
    void DrawAtOrigin() override;

private:
    MovieTexture m_texture;
};

// An object that moves on by itself between steps and answers "start" and
// "stop".
class MoviePlayerDynamicObject : public MoviePlayerObject {
protected:
    using MoviePlayerObject::MoviePlayerObject;
    void UpdateObject(float dt) override;
    bool Command(const std::string& name) override;
    virtual void Advance(float dt) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool OtherCommand(const std::string& name);
};

// The frames of the animation resource named by "resId", stepped at the
// "fps" curve's rate; looping, and there and back with "pingpong".
class MoviePlayerAnimation : public MoviePlayerDynamicObject {
public:
    MoviePlayerAnimation(const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources);
    ~MoviePlayerAnimation() override;
    const MoviePlayerVariableSpeedAnimation& GetStepper() const { return *m_stepper; }
    bool IsPingPong() const { return m_pingpong; }
    // Null when the frame shown has no texture (an animation without
    // frames).
    const RectangleTexture* GetCurrentFrame() const;

protected:
    void DrawAtOrigin() override;
    void Advance(float dt) override;
    void Start() override;
    void Stop() override;

private:
    std::shared_ptr<const MovieFrameList> m_frames;
    std::unique_ptr<MoviePlayerVariableSpeedAnimation> m_stepper;
    bool m_pingpong = false;
};

// A copy of the "Effect" resource named by "resId", its emitter following
// the "emitterPosX" and "emitterPosY" curves on the screen.
class MoviePlayerEffect : public MoviePlayerDynamicObject {
public:
    MoviePlayerEffect(const tinyxml2::XMLElement* element, int frameCount, const MoviePlayerResources& resources);
    ~MoviePlayerEffect() override;
    const ParticleEffect& GetEffect() const { return m_effect; }

protected:
    void DrawAtOrigin() override;
    void Advance(float dt) override;
    void Start() override;
    void Stop() override;

private:
    const EffectInterpolator& Curves() const;

    ParticleEffect m_effect;
};
