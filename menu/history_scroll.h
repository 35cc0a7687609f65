#pragma once

#include "engine/core/value_types.h"
#include "gui/controls/arrow_button.h"
#include "gui/controls/kinetic_scroller.h"

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;
class RichText;

// The rolling credits' text is written from kCreditsTextRise points above
// the sheet's rolling offset, and their emblem stands on a line
// kCreditsEmblemDrop points below it: the emblem's foot rolls
// kCreditsEmblemDepth points below the top of the text.
constexpr float kCreditsTextRise = 55.0f;
constexpr float kCreditsEmblemDrop = 85.0f;
constexpr float kCreditsEmblemDepth = kCreditsTextRise + kCreditsEmblemDrop;

// One item of a history page: a picture or a text at its place on the page.
class HistoryImage {
public:
    virtual ~HistoryImage() = default;
    virtual void Draw() const = 0;

    Point position;
};

class HistoryPicture : public HistoryImage {
public:
    void Draw() const override;

    RectangleTexture* texture = nullptr; // the resource manager's
};

class HistoryText : public HistoryImage {
public:
    // Left-aligned, the first line hanging below the position.
    void Draw() const override;

    const RichText* text = nullptr; // the text table's
};

// The paper reading view of the credits and the history pages: a sheet
// between two rolls at the left of the screen. In mode "credits" a text
// rolls up through the sheet by itself above the logo while the sheet
// sways, and at its end the scroll posts "Exit" at every update; a final
// text given first rolls at its own speed before the credits text. In the
// modes "history" and "end" a page of pictures and texts from its file is
// moved by the arrows, the slider and the wheel, and "ShowButton" is posted
// once per Start when the reader nears its end.
//
// No widget: its owner forwards drawing, updating and the mouse.
class HistoryScroll {
public:
    enum Mode { Credits = 0, History = 1, End = 2 };

    // "credits", "history" (HistorySettings.xml) or "end"
    // (EndHistorySettings.xml); any other name is logged and taken as
    // "credits". A page file that is missing gives an empty page, an item
    // without what it needs is skipped; each is logged once.
    explicit HistoryScroll(const std::string& modeName);
    ~HistoryScroll();

    HistoryScroll(const HistoryScroll&) = delete;
    HistoryScroll& operator=(const HistoryScroll&) = delete;

    // A run of the text (mode "credits"; the text table's, or null for
    // none) or of the page (history modes), from its start.
    void Start(const RichText* newText, bool final);
    void Update(float dt);
    void Draw(float alpha);
    // Never takes the click, so that what lies below still sees it.
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    void MouseUp(const Point& p);

    // The scroller's position and range; the height the content travels.
    const KineticScroller& GetScroller() const { return scroller; }

    int mode = Credits;
    RectangleTexture* paper = nullptr;
    RectangleTexture* smallPaper = nullptr;
    RectangleTexture* topShade = nullptr;
    RectangleTexture* bottomShade = nullptr;
    RectangleTexture* allShade = nullptr;
    RectangleTexture* logo = nullptr;
    Point paperPos = Point(85, 300);
    float scroll = 0.0f;
    int height = 200;
    int pageHeight = 0;
    float progress = 0.0f;
    float speed = 0.0f;
    bool finalPending = false;
    const RichText* text = nullptr;
    const RichText* creditsText = nullptr;
    float fade = 0.0f;
    float easeIn = 0.01f;
    float easeOut = 0.01f;
    float wobbleTime = 0.0f;
    std::vector<std::unique_ptr<HistoryImage>> items;
    KineticScroller scroller;
    ArrowButton arrowUp;
    ArrowButton arrowDown;
    RectangleTexture* sliderThumb = nullptr;
    RectangleTexture* sliderTrack = nullptr;
    bool arrowHeld = false;
    bool sliderDragged = false;
    bool buttonShown = false;
    Point lastMouse;

private:
    void ReadPage(const std::string& file);
    // The strip of smallPaper bent round a roll, at the current translation.
    void DrawRolledStrip(float alpha, float curl) const;
    void DrawSlider() const;
    // The thumb's rectangle where it is drawn now.
    Rect ThumbRect() const;
};
