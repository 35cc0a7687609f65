/*
 * Reads a strip's frame sizes and playback flags from XML, checks them against the texture's
 * sizes, and turns a frame index into texture coordinates. Attach must follow ReadXml: it stores
 * the sizes and the u/v steps that SetFrame needs, then calls SetMode to show the starting frame.
 * Update adds time and calls Step once for each frame time that has passed. Step picks the next
 * frame, turns round or stops by matching the whole flag value, and each chosen frame goes through
 * SetFrame, which recomputes the coordinates.
 */
#include "engine/resources/strip_frames.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

void StripFrames::ReadXml(const tinyxml2::XMLElement& animation)
{
    for (const tinyxml2::XMLElement* child = animation.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "frames") == 0) {
            ReadXmlInt(child, "width", m_frameWidth);
            ReadXmlInt(child, "height", m_frameHeight);
            ReadXmlInt(child, "count", m_frameCount);
            // SetLast and SetFirst clamp against m_frameCount as it stands, so "count" must be
            // read first, here or in an earlier "frames" element.
            int n = 0;
            if (ReadXmlInt(child, "last", n)) {
                SetLast(n);
            }
            if (ReadXmlInt(child, "first", n)) {
                SetFirst(n);
            }
        } else if (std::strcmp(child->Name(), "playback") == 0) {
            // Starting from the current value keeps a missing "play" at its present value, true by
            // default.
            bool flag = m_playing;
            if (ReadXmlBool(child, "play", flag)) {
                m_playing = flag;
            }
            flag = false;
            if (ReadXmlBool(child, "loop", flag) && flag) {
                // The flag attributes only ever set bits, so a later "playback" element cannot
                // clear a mode an earlier one set.
                m_flags |= Loop;
            }
            flag = true;
            if (ReadXmlBool(child, "forward", flag) && !flag) {
                m_flags |= Backward;
            }
            float fps = 0.0f;
            if (ReadXmlFloat(child, "fps", fps)) {
                // A rate of 0 or less leaves no time per frame, which stops
                // the strip instead of stepping it without end.
                m_secondsPerFrame = fps > 0.0f ? 1.0f / fps : 0.0f;
            }
            flag = false;
            if (ReadXmlBool(child, "pingpong", flag) && flag) {
                m_flags |= PingPong;
            }
        }
    }
}

bool StripFrames::Attach(
    const std::string& id, int pictureWidth, int pictureHeight, int textureWidth, int textureHeight)
{
    const char* problem = nullptr;
    if (m_frameWidth <= 0 || m_frameHeight <= 0 || m_frameCount <= 0) {
        problem = "its frame width, height and count must be above 0";
    } else if (textureWidth <= 0 || textureHeight <= 0) {
        problem = "its texture has no size";
    } else if (pictureWidth < m_frameWidth) {
        problem = "its picture is narrower than one frame";
    }
    if (problem != nullptr) {
        LogError("Animation skipped", "\"" + id + "\": " + problem);
        return false;
    }
    m_pictureWidth = pictureWidth;
    // A picture taller than the texture is cut to the texture's height, which keeps v within 0..1.
    m_pictureHeight = std::min(pictureHeight, textureHeight);
    m_textureWidth = textureWidth;
    m_textureHeight = textureHeight;
    // Example: frames 64 wide on a texture 256 wide give a u step of 0.25.
    m_uStep = static_cast<float>(m_frameWidth) / static_cast<float>(textureWidth);
    m_vStep = static_cast<float>(m_frameHeight) / static_cast<float>(textureHeight);
    // Reapplying the flags read from XML shows the last or first frame now that the sizes are
    // known.
    SetMode(m_flags);
    return true;
}

bool StripFrames::Attached() const
{
    // A last frame of -1 (count 0) or a never-attached texture leaves the strip unattached, and
    // SetFrame then does nothing.
    return m_textureWidth > 0 && m_textureHeight > 0 && m_frameWidth > 0 && m_pictureWidth >= m_frameWidth
        && m_last >= 0;
}

void StripFrames::SetFrame(int i)
{
    if (!Attached()) {
        return;
    }
    // Example with last 7 and first 3: i = 9 wraps to 9 % 8 = 1, and since 1 is below first it
    // becomes 1 + 3 = 4.
    i %= m_last + 1;
    if (i < m_first) {
        i = i + m_first >= 0 ? i + m_first : i + m_last + 1;
    }
    m_current = i;

    // A frame that would reach past the picture's right edge starts the next
    // row. The picture's own width decides, not the padded texture's: the
    // padding holds no frames.
    const int columns = m_pictureWidth / m_frameWidth;
    // Example: picture 256 wide, frames 64 wide, so 4 columns. For i = 9, x = 576 > 192, so
    // rowOffset = ((9 - 4) / 4 + 1) = 2 frame heights and x = 64 * (5 % 4) = 64. That is row 2,
    // column 1.
    long long x = static_cast<long long>(i) * m_frameWidth;
    long long rowOffset = 0;
    if (x > m_pictureWidth - m_frameWidth) {
        rowOffset = static_cast<long long>((i - columns) / columns + 1) * m_frameHeight;
        x = static_cast<long long>(m_frameWidth) * ((i - columns) % columns);
    }
    // Rows are counted from the picture's top edge, which lies below the
    // texture's when the padding above it fills the texture up.
    m_u0 = static_cast<float>(x) / static_cast<float>(m_textureWidth);
    m_u1 = m_u0 + m_uStep;
    // v1 is the frame's top edge measured up from the texture's bottom. Example: picture and
    // texture 128 high, frames 64 high, one row down: v1 = 64 / 128 = 0.5, and v0 = 0.5 - 0.5 = 0.
    m_v1 = static_cast<float>(m_pictureHeight - rowOffset) / static_cast<float>(m_textureHeight);
    m_v0 = m_v1 - m_vStep;
}

void StripFrames::SetFirst(int n)
{
    // Example: with a count of 10, n = 12 gives 0. With a count still at 0, every n gives 0.
    m_first = n < 0 || n > m_frameCount - 1 ? 0 : n;
}

void StripFrames::SetLast(int n)
{
    // With a count of 0, last becomes -1, which Attached treats as not attached.
    m_last = n < 0 || n > m_frameCount - 1 ? m_frameCount - 1 : n;
}

void StripFrames::SetMode(int flags)
{
    m_flags = flags;
    if (m_flags & Backward) {
        m_step = -1;
        SetFrame(m_last);
    } else {
        m_step = 1;
        SetFrame(m_first);
    }
}

void StripFrames::Play(bool playing)
{
    m_playing = playing;
    // The clock sentinel makes the first Update after Play only zero the timer, so time that
    // passed before playing does not skip frames.
    m_timer = -1.0f;
    if (m_flags & Backward) {
        m_step = -1;
        SetFrame(m_last - 1);
    } else {
        m_step = 1;
        SetFrame(0);
    }
}

void StripFrames::Update(float dt)
{
    if (!m_playing) {
        return;
    }
    // The exact compare works because only the sentinel itself is ever stored as -1.
    if (m_timer == -1.0f) {
        m_timer = 0.0f;
    } else {
        m_timer += dt;
    }
    // A rate of 0, a negative rate or NaN all stop the strip here, after the clock has been kept.
    if (!(m_secondsPerFrame > 0.0f)) {
        return;
    }
    // A large dt steps several frames in one call. The loop ends early once Step stops the strip.
    while (m_playing && m_timer >= m_secondsPerFrame) {
        const float left = m_timer - m_secondsPerFrame;
        // A frame time too small to change the clock would never let it run
        // down: count the rest as used.
        m_timer = left < m_timer ? left : 0.0f;
        Step();
    }
}

void StripFrames::Step()
{
    const int next = m_current + m_step;
    // This branch means stepping backward past the first frame. Flags are compared as whole
    // values: Backward alone or PingPong alone stops on the first frame, the listed PingPong
    // combinations turn round, and any other value keeps its step and leaves the wrap to SetFrame.
    if (next <= m_last && next < m_first) {
        if (m_flags == Backward || m_flags == PingPong) {
            m_current = m_first;
            SetFrame(m_first);
            m_playing = false;
        } else if (m_flags == (Backward | PingPong) || m_flags == (PingPong | Loop)
            || m_flags == (Backward | PingPong | Loop)) {
            // After the turn, m_current + m_step moves back inside first..last.
            m_step = -m_step;
        }
    } else if (next > m_last) {
        // This branch means stepping past the last frame. A value of 0 or Backward|PingPong stops
        // on the first frame, the PingPong values listed turn round, and Loop keeps its step.
        // Example for Loop: last + 1 then wraps in SetFrame to 0, or to first if first is above 0.
        if (m_flags == 0 || m_flags == (Backward | PingPong)) {
            m_current = m_first;
            SetFrame(m_first);
            m_playing = false;
        } else if (m_flags == PingPong || m_flags == (PingPong | Loop) || m_flags == (Backward | PingPong | Loop)) {
            m_step = -m_step;
        }
    }
    // A stopped strip already shows the first frame and takes no further step.
    if (m_playing) {
        SetFrame(m_current + m_step);
    }
}
