#pragma once

#include "engine/system/log.h"
#include "screens/movie/movie_objects.h"
#include "screens/movie/movie_resources.h"

#include <memory>
#include <string>
#include <vector>

struct lua_State;

// Plays a movie file: its resources, its objects following their curves
// over the movie's frames, their triggers, and its script, which runs in
// the player's own Lua state and may move each object further. The owner
// loads a file, clears the pause, updates and draws the player from its own
// update and draw, and learns from IsLoaded that the movie has ended.
//
// The movie file's root "movie" has "duration" (seconds), the frame "x",
// "y", "width", "height" (only its centre is used, as the centre of the
// zoom), "frameCount" and, optionally, "bindedLua", the script; a missing
// one of these reads 0. Its "Resources" (MoviePlayerResources) and its
// "objects": "picture", "effect", "animation" and "text", drawn in file
// order.
class MoviePlayer {
public:
    MoviePlayer();
    // Closes the Lua state, then lets the objects and resources go.
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Replaces the movie, but not the Lua state, with the file's (a path
    // with "\" or "/"). The player is loaded whatever the file holds: a
    // missing file, or a root not named "movie", gives a movie without
    // objects that keeps the duration of before. The script runs once, then
    // its "Init"; a failure is logged and the movie plays without its
    // script. Last comes an update of 0 s.
    void Load(const std::string& path);
    // The owner's frame time. Nothing while paused; a frame above 0.1 s is
    // played as steps of 0.02 s and the rest.
    void Update(float dt);
    // Moves the movie on by d: the step after the one that reached the
    // duration unloads it (a duration of 0 or less ends the movie at its
    // first step). Each object moves to the progress, then each object's Lua
    // function is called, once the script's "Init" has succeeded; a function
    // that fails is logged once for the movie and not called again for its
    // object.
    void Step(float d);
    // The objects in file order, moved up by yOffset and zoomed by scale
    // about the centre of the movie's frame.
    void Draw(int yOffset, float scale);
    // Not loaded; every object and resource gone.
    void Unload();

    bool IsLoaded() const { return m_loaded; }
    // True from construction; the player never changes it itself.
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    float GetDuration() const { return m_duration; }
    float GetTime() const { return m_time; }
    float GetProgress() const { return m_progress; }
    int GetFrameCount() const { return m_frameCount; }
    const std::string& GetPath() const { return m_path; }
    const std::vector<std::unique_ptr<MoviePlayerObject>>& GetObjects() const { return m_objects; }
    const MoviePlayerResources& GetResources() const { return m_resources; }
    // Null when there was no memory for it.
    lua_State* GetLuaState() const { return m_lua; }
    bool IsInitPending() const { return m_initPending; }
    bool HasScript() const { return m_hasScript; }

private:
    void LoadResources(const tinyxml2::XMLElement* resources);
    void LoadObjects(const tinyxml2::XMLElement* objects);
    void RunScript(const std::string& path);
    // Once per function (or script file) and movie.
    void SayScriptError(const std::string& key, const std::string& title, const std::string& text);

    bool m_loaded = false;
    MoviePlayerResources m_resources;
    std::vector<std::unique_ptr<MoviePlayerObject>> m_objects;
    float m_duration = 0.0f;
    float m_time = 0.0f;
    float m_progress = 0.0f;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_frameCount = 0;
    bool m_paused = true;
    lua_State* m_lua = nullptr;
    bool m_initPending = true;
    bool m_hasScript = false;
    std::string m_path;
    std::string m_error;
    OncePerObject m_scriptErrorsSaid;
};
