#pragma once

// The start-up check that the graphics runtime is new enough. The version is
// a DirectX-style number: major * 65536 + minor * 256 + letter, the letter
// counting 1 for "a", 2 for "b" and 0 for none; 8.0 (0x80000) is the least
// the game runs on.

#include "platform/graphics_driver.h"

#include <cstdint>
#include <functional>
#include <string>

// A file version a.b.c.d as two 32-bit words: (a << 16 | b, c << 16 | d).
struct FileVersion {
    uint32_t high = 0;
    uint32_t low = 0;
};

FileVersion MakeFileVersion(int a, int b, int c, int d);

// -1, 0 or 1 as a is older than, equal to or newer than b.
int CompareFileVersions(const FileVersion& a, const FileVersion& b);

struct DirectXVersion {
    int major = 0;
    int minor = 0;
    char letter = 0; // 'a', 'b', ... or 0

    int Number() const;
};

// The version of a system library; false when the file is not there.
using FileVersionLookup = std::function<bool(const std::string& file, FileVersion& version)>;

// The runtime's version from the versions of its libraries: every row of the
// table that matches overwrites the result, so the last match wins; 0.0 when
// none matches.
DirectXVersion GetDirectXVersionFromFiles(const FileVersionLookup& lookup);

// Where the version comes from.
class GraphicsRuntime {
public:
    virtual ~GraphicsRuntime() = default;
    // The mode of the game window that follows a passed check, told before
    // the check: the runtime may check on that window itself.
    virtual void SetGameWindowMode(bool fullScreen) { static_cast<void>(fullScreen); }
    // False when the version cannot be had at all.
    virtual bool GetDirectXVersion(int& number) = 0;
};

// The answer of an OpenGL driver: one that carries the drawing device
// stands for 8.0, any other for 0. No display to ask is a failure.
bool DirectXVersionFromDriver(const Platform::GraphicsDriverInfo& driver, int& number);

// The runtime of this system: the display's OpenGL driver. Why a driver
// does not do is written to the log. Once the game window's mode is known,
// the driver is asked on the game window, made hidden and kept for the
// main window.
class OpenGLRuntime : public GraphicsRuntime {
public:
    void SetGameWindowMode(bool fullScreen) override;
    bool GetDirectXVersion(int& number) override;

private:
    bool m_modeKnown = false;
    bool m_fullScreen = false;
};

using ErrorBox = std::function<void(const std::string& caption, const std::string& text)>;

// True when the runtime is 8.0 or newer; otherwise shows
// "Required DirectX 8.0 or latest" in an error box and gives false.
bool CheckDirectXVersion(GraphicsRuntime& runtime, const ErrorBox& showError);
