#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Which frame of a strip animation shows at which time, and where that frame
// lies in its texture. All frames of a strip lie in one picture, left to
// right, then row after row from the top of the picture downwards. The strip
// animation keeps one of these beside its texture; this part needs no device.
//
// Playback modes are a combination of flags:
//  - 0 plays forward once and ends on the first frame;
//  - Backward (1) plays backward once and ends on the first frame;
//  - Loop (4) and Loop | Backward (5) wrap round for ever;
//  - PingPong (2) bounces at the last frame and stops when it comes back
//    below the first; 6 and 7 bounce for ever; 3 bounces once at the first
//    frame and stops on the first frame when it passes the last.
class StripFrames {
public:
    enum Flag : int {
        Backward = 1,
        PingPong = 2,
        Loop = 4,
    };

    // Reads the "frames" and "playback" children of an "animation" element,
    // in document order. Attributes that are missing keep their values.
    void ReadXml(const tinyxml2::XMLElement& animation);

    // Takes the sizes of the strip's texture (the picture's own sides and the
    // padded texture's) and shows the starting frame. Frames that cannot be
    // shown from such a texture (a frame side or count of 0 or less, a
    // picture narrower than one frame, a texture side of 0) are logged under
    // the animation's id and refused: false, and the strip must not be used.
    bool Attach(const std::string& id, int pictureWidth, int pictureHeight, int textureWidth, int textureHeight);

    // Makes frame i current (wrapped into first..last) and computes its
    // texture coordinates.
    void SetFrame(int i);
    // Out of 0..count - 1: the first frame becomes 0, the last count - 1.
    void SetFirst(int n);
    void SetLast(int n);
    // Sets the flags and shows the last frame (backward) or the first.
    void SetMode(int flags);
    // Starts (or stops) playing from frame 0, or from last - 1 backward; the
    // next Update only restarts the clock.
    void Play(bool playing);
    // Advances by dt seconds as the mode says. A strip without a frame rate
    // does not advance.
    void Update(float dt);

    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }
    int GetFrameCount() const { return m_frameCount; }
    int GetCurrentFrame() const { return m_current; }
    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }
    bool IsPlaying() const { return m_playing; }
    int GetMode() const { return m_flags; }
    int GetStep() const { return m_step; }
    float GetSecondsPerFrame() const { return m_secondsPerFrame; }
    // The current frame's texture coordinates; v grows upwards.
    float GetU0() const { return m_u0; }
    float GetU1() const { return m_u1; }
    float GetV0() const { return m_v0; }
    float GetV1() const { return m_v1; }

private:
    bool Attached() const;
    // One frame's time has passed.
    void Step();

    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_frameCount = 0;
    int m_current = 0;
    int m_first = 0;
    int m_last = 0;
    bool m_playing = true;
    float m_secondsPerFrame = 0.0f;
    float m_timer = -1.0f; // -1: the next Update restarts the clock
    float m_u0 = 0.0f;
    float m_u1 = 0.0f;
    float m_v0 = 0.0f;
    float m_v1 = 0.0f;
    float m_uStep = 0.0f;
    float m_vStep = 0.0f;
    int m_step = 1;
    int m_flags = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};
