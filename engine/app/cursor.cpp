/*
 * Keeps the program's one mouse cursor: three pictures (normal, active, pressed), which one is
 * shown, and drawing it at the mouse. A maker function set with SetPictureMaker creates the
 * pictures inside Load; without a maker they stay empty and Draw draws nothing. Calling Load again
 * reloads the pictures already made from their files instead of making new ones. SetNormal,
 * SetActive and SetPressed only choose which picture Draw uses.
 */
#include "engine/app/cursor.h"

#include "engine/core/global_order.h"

namespace {

// Shared by every Cursor and set only through Cursor::SetPictureMaker.
CursorPictureMaker g_pictureMaker = nullptr;

Cursor g_cursor AQN_GLOBAL(Cursor);

struct PictureSpec {
    const char* file;
    // The point of the picture that lies on the mouse, from its top-left
    // corner.
    int hotX;
    int hotY;
};

// Entry i is loaded into m_pictures[i], and Draw indexes both arrays by m_current, so the two must
// stay in the same order.
const PictureSpec kPictures[3] = {
    { "Textures\\cur_normal.png", 1, 1 },
    { "Textures\\cur_active.png", 12, 0 },
    { "Textures\\cur_press.png", 13, 1 },
};

} // namespace

Cursor& GetCursor()
{
    return g_cursor;
}

Cursor::Cursor() = default;
Cursor::~Cursor() = default;

void Cursor::SetPictureMaker(CursorPictureMaker maker)
{
    g_pictureMaker = maker;
}

void Cursor::Load()
{
    for (int i = 0; i < 3; ++i) {
        if (!m_pictures[i] && g_pictureMaker != nullptr) {
            m_pictures[i] = g_pictureMaker();
        }
        if (!m_pictures[i]) {
            continue;
        }
        m_pictures[i]->Load(kPictures[i].file);
        m_pictures[i]->Upload(true);
        m_pictures[i]->SetLinearFilter();
    }
    // Each Load puts the cursor back on the normal picture.
    m_current = Normal;
}

void Cursor::Draw(const Point& mouse)
{
    CursorPicture* picture = m_pictures[m_current].get();
    // A missing picture, or one whose height is not positive, is skipped.
    if (picture == nullptr || picture->GetHeight() <= 0) {
        return;
    }
    const PictureSpec& spec = kPictures[m_current];
    // Mouse at (100, 300) with a 32-high normal picture: it is drawn at (100 - 1, 300 - 32 + 1) =
    // (99, 269).
    picture->Bind();
    // y grows upward on the logical screen and downward in the picture.
    picture->Draw(mouse.x - spec.hotX, mouse.y - picture->GetHeight() + spec.hotY);
}

void Cursor::SetNormal()
{
    m_current = Normal;
}

void Cursor::SetActive()
{
    m_current = Active;
}

void Cursor::SetPressed()
{
    m_current = Pressed;
}
