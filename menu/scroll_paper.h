#pragma once

#include "engine/core/value_types.h"

#include <string>

class RectangleTexture;
class RichText;

// The sheet of paper between two wooden rolls at the right of the menu
// scenes, the altar screen and the altar level, showing a formatted text with
// an optional picture above it. A new text fades the old one out, the sheet
// grows or shrinks to fit while the rolls wobble, and the new one fades in.
//
// A plain member of its owner. Texts and pictures are the owners' (the text
// table's formatted texts, the resource manager's pictures) and are compared
// by identity: an owner passes the table's own text, never a copy. A missing
// text or picture (null) is drawn as nothing and measured as 0 high.
class ScrollPaper {
public:
    // The content states.
    enum { Opening = 0, Closing = 1, Open = 2 };

    // lower: the altar level's place, 47 points higher on the screen.
    explicit ScrollPaper(bool lower);

    // Asks for new content: the shown one fades out, the sheet takes the new
    // height and the new one fades in. False, with nothing changed, while the
    // guard runs or for the text last asked for.
    bool ShowText(const RichText* text, const RectangleTexture* picture);
    // The content at once, fully open at its height.
    void SetText(const RichText* text, const RectangleTexture* picture);
    // ShowText refuses for the seconds; pinned tells the owner that the
    // guarded content still stands.
    void SetGuard(float seconds);
    void Update(float dt);
    // offsetX moves the sheet and its content sideways, never past the right
    // edge of the screen; the rolls stay. The second value has no effect.
    void Draw(float offsetX, float second);

    // Starts a change of the sheet's height to `height` and places the new
    // picture for it.
    void SetHeight(float height);
    // The height that a text and picture need.
    static float NeededHeight(const RichText* text, const RectangleTexture* picture);

    RectangleTexture* topRoll = nullptr;
    RectangleTexture* bottomRoll = nullptr;
    RectangleTexture* paper = nullptr;
    RectangleTexture* paperEdge = nullptr;
    const RectangleTexture* picture = nullptr; // the new content's
    const RectangleTexture* prevPicture = nullptr; // the shown content's
    RectangleTexture* topShade = nullptr;
    RectangleTexture* bottomShade = nullptr;
    float edgeScroll = 0.0f;
    float targetHeight = 20.0f;
    float halfHeight = 10.0f;
    float startHalfHeight = 10.0f;
    bool pinned = false;
    float guard = 0.0f;
    const RichText* prevText = nullptr;
    const RichText* text = nullptr;
    float fade = 0.0f;
    int x = 575;
    int y = 280;
    float heightT = 1.0f;
    float time = 0.0f;
    Point prevPicturePos;
    Point picturePos;
    // Open with no content until the first text comes: an owner may draw the
    // panel before it has anything to say.
    int state = Open;

private:
    void DrawContent(const RichText* shownText, const RectangleTexture* shownPicture, const Point& picturePoint);
    void DrawRoll(const RectangleTexture* texture, float dx, float dy, float c, float d, float e, float f, float g,
        float h, bool blendReset);
};

// The formatted text of an id for the paper, or null with a logged line
// naming the id.
const RichText* FindPaperText(const std::string& id);
