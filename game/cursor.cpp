/*
 * Draws the program's own mouse pointer from three pictures, one for each cursor state. Each
 * picture is made through a replaceable maker function, which by default makes rectangle textures.
 * Load makes and uploads the pictures, the Set methods choose the state, and Draw places that
 * state's picture so that its hot spot lies on the mouse. The maker and the hot-spot table are
 * file globals shared by every Cursor.
 */
#include "game/cursor.h"

#include "engine/core/global_order.h"
#include "engine/render/texture.h"

namespace {

// The pictures the game draws: rectangle textures of the render device.
class TextureCursorPicture : public CursorPicture {
public:
    void Load(const std::string& file) override { m_texture.Load(file); }
    void Upload(bool freeMemory) override { m_texture.Upload(freeMemory); }
    void SetLinearFilter() override { m_texture.SetFilter(1); }
    void Bind() override { m_texture.Bind(); }
    void Draw(int x, int y) override { m_texture.Draw(Point(x, y)); }
    int GetHeight() const override { return m_texture.GetPictureHeight(); }

private:
    RectangleTexture m_texture;
};

std::unique_ptr<CursorPicture> MakeTexturePicture()
{
    return std::make_unique<TextureCursorPicture>();
}

// Load reads this only for a slot that is still empty, so a maker set after Load changes nothing
// for pictures already made.
CursorPictureMaker g_pictureMaker = MakeTexturePicture;

Cursor g_cursor AQN_GLOBAL(Cursor);

struct PictureHotSpot {
    const char* file;
    // The point of the picture that lies on the mouse, from its top-left
    // corner.
    int hotX;
    int hotY;
};

// Indexed by State, so the rows must stay in the order Normal, Active, Pressed.
const PictureHotSpot kPictures[3] = {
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
    g_pictureMaker = maker != nullptr ? maker : MakeTexturePicture;
}

void Cursor::Load()
{
    for (int i = 0; i < 3; ++i) {
        if (!m_pictures[i]) {
            m_pictures[i] = g_pictureMaker();
        }
        // A maker that returns null leaves the slot empty, and Draw then draws nothing in that
        // state.
        if (!m_pictures[i]) {
            continue;
        }
        m_pictures[i]->Load(kPictures[i].file);
        m_pictures[i]->Upload(true);
        m_pictures[i]->SetLinearFilter();
    }
    m_current = Normal;
}

void Cursor::Draw(const Point& mouse)
{
    CursorPicture* picture = m_pictures[m_current].get();
    if (picture == nullptr || picture->GetHeight() <= 0) {
        return;
    }
    // Example: mouse (400, 300), a picture 32 high and hot spot (1, 1) draw at (399, 269), so the
    // picture's top row is at 301 and its hot row at 300.
    const PictureHotSpot& hotSpot = kPictures[m_current];
    picture->Bind();
    // y grows upward on the logical screen and downward in the picture.
    picture->Draw(mouse.x - hotSpot.hotX, mouse.y - picture->GetHeight() + hotSpot.hotY);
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
