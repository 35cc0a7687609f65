#pragma once

#include "engine/core/value_types.h"
#include "gui/widget_services.h"

#include <memory>
#include <string>

// One picture of the cursor, as the texture code gives it.
class CursorPicture {
public:
    virtual ~CursorPicture() = default;
    virtual void Load(const std::string& file) = 0;
    // Uploads the picture to the device; freeMemory drops the copy in memory.
    virtual void Upload(bool freeMemory) = 0;
    virtual void SetLinearFilter() = 0;
    virtual void Bind() = 0;
    // Draws the bound picture with its bottom-left corner at (x, y).
    virtual void Draw(int x, int y) = 0;
    // The height of the picture; 0 when none was loaded.
    virtual int GetHeight() const = 0;
};

using CursorPictureMaker = std::unique_ptr<CursorPicture> (*)();

// The program's own mouse pointer: three pictures (normal, over something
// that can be pressed, pressed) drawn on the logical screen so that a fixed
// point of each lies on the mouse.
class Cursor : public GUI::WidgetCursorLinks {
public:
    enum State { Normal, Active, Pressed };

    Cursor();
    ~Cursor() override;

    // Where the pictures come from; set before Load. By default (and after
    // nullptr) they are rectangle textures.
    static void SetPictureMaker(CursorPictureMaker maker);

    void Load();
    // mouse: logical, y counted from the bottom. A picture that could not be
    // loaded draws nothing.
    void Draw(const Point& mouse);
    void SetNormal() override;
    void SetActive() override;
    void SetPressed() override;
    bool IsActiveOrPressed() const { return m_current != Normal; }
    State GetState() const { return m_current; }

private:
    std::unique_ptr<CursorPicture> m_pictures[3];
    State m_current = Normal;
};

// The program's one cursor.
Cursor& GetCursor();
