/*
 * Drives a movie through its life: Load reads the root's attributes, resources, objects and
 * script, Update splits the owner's frame time into Steps that move every object along its curves
 * and then call its Lua function, and Draw renders the objects inside the frame's translation and
 * optional zoom. Step unloads the movie once its time has passed the duration. The Lua state is
 * made at construction and lives across every Load until destruction. m_error is shared scratch
 * for every Lua failure message.
 */
#include "screens/movie/movie_player.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/system/paths.h"
#include "screens/movie/movie_script.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every way the program enters Lua titles its failures so.
const std::string kLuaTitle = "LUA: ";

// A frame longer than this is played in steps of kLongFrameStep.
constexpr float kLongFrame = 0.1f;
constexpr float kLongFrameStep = 0.02f;

} // namespace

// The state may be null; every Lua path below checks m_lua before using it.
MoviePlayer::MoviePlayer() : m_lua(MovieScript::NewState()) {}

MoviePlayer::~MoviePlayer()
{
    MovieScript::CloseState(m_lua);
    m_lua = nullptr;
    m_objects.clear();
    m_resources.Release();
}

void MoviePlayer::Load(const std::string& path)
{
    // The new file is read before the old movie is unloaded, and Unload runs whether or not the
    // read succeeded.
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = nullptr;
    if (document.LoadFile(NativePath(path).c_str()) == tinyxml2::XML_SUCCESS) {
        root = document.FirstChildElement();
    }
    // Unload clears time, progress, objects and resources but not duration, frame or frame count,
    // so a failed read keeps the old duration: a missing file after a 5 s movie plays 5 s of
    // nothing.
    Unload();
    // Until a new "Init" succeeds, Step calls no object's Lua function.
    m_initPending = true;
    m_hasScript = false;
    m_path = path;
    m_scriptErrorsSaid.Forget();
    m_loaded = true;
    if (root != nullptr && std::strcmp(root->Name(), "movie") == 0) {
        LoadResources(root->FirstChildElement("Resources"));
        // Reset first because the readers leave a value as it was when its attribute is missing.
        m_duration = 0.0f;
        m_x = 0;
        m_y = 0;
        m_width = 0;
        m_height = 0;
        m_frameCount = 0;
        ReadXmlFloat(root, "duration", m_duration);
        // A NaN would never compare as reached, and infinity would never be reached.
        if (!std::isfinite(m_duration)) {
            // No number of seconds: the movie ends at once, as one of 0 does.
            m_duration = 0.0f;
        }
        ReadXmlInt(root, "x", m_x);
        ReadXmlInt(root, "y", m_y);
        ReadXmlInt(root, "width", m_width);
        ReadXmlInt(root, "height", m_height);
        ReadXmlInt(root, "frameCount", m_frameCount);
        // The objects' keys need the frame count.
        LoadObjects(root->FirstChildElement("objects"));
        std::string script;
        ReadXmlString(root, "bindedLua", script);
        if (!script.empty()) {
            RunScript(script);
        }
    }
    // A paused player ignores this; otherwise a movie of duration 0 unloads here, since time 0
    // already reaches it.
    Update(0.0f);
}

void MoviePlayer::LoadResources(const tinyxml2::XMLElement* resources)
{
    m_resources.Load(resources);
}

void MoviePlayer::LoadObjects(const tinyxml2::XMLElement* objects)
{
    if (objects == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* element = objects->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // Element names match exactly; any other kind is skipped.
        const std::string kind = element->Name();
        if (kind == "picture") {
            m_objects.push_back(std::make_unique<MoviePlayerPicture>(element, m_frameCount, m_resources));
        } else if (kind == "effect") {
            m_objects.push_back(std::make_unique<MoviePlayerEffect>(element, m_frameCount, m_resources));
        } else if (kind == "animation") {
            m_objects.push_back(std::make_unique<MoviePlayerAnimation>(element, m_frameCount, m_resources));
        } else if (kind == "text") {
            m_objects.push_back(std::make_unique<MoviePlayerText>(element, m_frameCount, m_resources));
        }
    }
}

void MoviePlayer::RunScript(const std::string& path)
{
    // Set even when the state is null or the script fails; m_initPending then stays true, so no
    // object function is ever called.
    m_hasScript = true;
    if (m_lua == nullptr) {
        return;
    }
    std::string title;
    if (!MovieScript::RunFile(m_lua, path, title, m_error)) {
        // Keyed by the script path, so one report per path per Load, because Load forgets the
        // keys.
        SayScriptError(path, kLuaTitle + title, "File " + path + "\nMovie " + m_path + "\n" + m_error);
        return;
    }
    if (!MovieScript::CallFunction(m_lua, "Init", m_error)) {
        SayScriptError("Init", kLuaTitle + "Error calling [Init]", "Movie " + m_path + "\n" + m_error);
        return;
    }
    m_initPending = false;
}

void MoviePlayer::SayScriptError(const std::string& key, const std::string& title, const std::string& text)
{
    m_scriptErrorsSaid.Error(key, title, text);
}

void MoviePlayer::Update(float dt)
{
    if (m_paused) {
        return;
    }
    // Exactly 0.1 s is one step; 0.15 s runs 0.02 s steps while more than 0.02 s is left (seven of
    // them), then one of about 0.01 s.
    if (dt > kLongFrame) {
        while (dt > kLongFrameStep) {
            Step(kLongFrameStep);
            dt -= kLongFrameStep;
        }
        Step(dt);
    } else {
        Step(dt);
    }
}

void MoviePlayer::Step(float d)
{
    if (!m_loaded) {
        return;
    }
    // The step after the one that reached the end. A movie without length
    // has reached it before its first step.
    if (m_time >= m_duration && !m_paused) {
        Unload();
        return;
    }
    m_time = std::min(m_time + d, m_duration);
    m_progress = m_time / m_duration;
    for (const auto& object : m_objects) {
        object->Update(m_progress, d);
    }
    if (!m_hasScript || m_initPending || m_lua == nullptr) {
        return;
    }
    // Every object has moved before any function runs; a failure is reported once per function
    // name, and the object turns its own calls off.
    for (const auto& object : m_objects) {
        if (!object->CallLuaFunction(m_lua, m_progress, m_error)) {
            const std::string& function = object->GetLuaFunction();
            SayScriptError(function, kLuaTitle + "Error calling [" + function + "]",
                "Movie " + m_path + "\nObject " + object->GetId() + "\n" + m_error);
        }
    }
}

void MoviePlayer::Draw(int yOffset, float scale)
{
    if (!m_loaded) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(m_x), static_cast<float>(m_y), 0.0f);
    // Translate to the frame's centre, scale, translate back: with width 800, height 600 and scale
    // 2, the point (400, 300) stays put.
    const bool zoomed = scale != 1.0f;
    if (zoomed) {
        const float halfWidth = static_cast<float>(m_width) * 0.5f;
        const float halfHeight = static_cast<float>(m_height) * 0.5f;
        device.PushMatrix();
        device.Translate(halfWidth, halfHeight, 0.0f);
        device.ScaleUniform(scale);
        device.Translate(-halfWidth, -halfHeight, 0.0f);
    }
    for (const auto& object : m_objects) {
        // The offsets cancel the frame translation, so objects sit at their curve coordinates
        // moved down by yOffset; the frame position only moves the zoom centre.
        object->Draw(-m_x, yOffset - m_y);
    }
    // Set again so that the pops act on the world stack pushed above.
    device.SetMatrixMode(RenderDevice::World);
    if (zoomed) {
        device.PopMatrix();
    }
    device.PopMatrix();
    // Back to the logical screen's viewport: in full screen setting it
    // pushes a projection, which is popped at once to leave the stacks as
    // they were.
    device.SetLogicalViewport();
    if (device.IsFullScreen()) {
        device.PopOrtho();
    }
    device.SetMatrixMode(RenderDevice::World);
}

// Keeps the duration, frame, path, script flags and Lua state.
void MoviePlayer::Unload()
{
    m_loaded = false;
    m_time = 0.0f;
    m_progress = 0.0f;
    m_objects.clear();
    m_resources.Release();
}
