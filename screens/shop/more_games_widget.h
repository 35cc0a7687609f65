#pragma once

// The more-games panel: pages of icons of other games. An icon slides and
// turns into place when its page comes in, grows and glows under the mouse,
// shows its description and opens its web page when clicked. "Left" and
// "Right" turn the pages once every icon of the page shown has gone.

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/widget.h"

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

class KLVIcon {
public:
    enum State { Hidden = 0, Appearing = 1, Disappearing = 2, Shown = 3 };

    // element: a "link" of the advertising file; link: its web page.
    KLVIcon(const tinyxml2::XMLElement* element, const std::string& link, float delay);
    ~KLVIcon();
    KLVIcon(const KLVIcon&) = delete;
    KLVIcon& operator=(const KLVIcon&) = delete;

    // Its place on the page, and its slide and turn as it comes in from
    // the right ("right") or the left (any other direction).
    void SetLayout(const Point& position, const std::string& direction);
    // Loads the pictures not loaded yet.
    void Upload();
    // Frees the main picture; the hover and pressed ones stay.
    void Release();
    void StartAppearing();
    void StartDisappearing();

    void Update(float dt);
    void Draw() const;
    // The description, relative to the icon.
    void DrawTooltip() const;
    bool MouseDown(const Point& p);
    void MouseUp(const Point& p);
    void MouseMove(const Point& p);
    bool HitTest(const Point& p) const;

    State state = Hidden;
    Point position;
    std::string link;
    float delay;
    float countdown = 0.0f;
    float appearProgress = 0.0f;
    float hoverProgress = 0.0f;
    bool hovered = false;
    bool pressed = false;
    std::string mainFile;
    std::string hoverFile;
    std::string pressedFile;
    std::unique_ptr<RectangleTexture> mainPicture;
    std::unique_ptr<RectangleTexture> hoverPicture;
    std::unique_ptr<RectangleTexture> pressedPicture;
    RectangleTexture* frame = nullptr; // the resources'
    SplinePath<float> slide;
    SplinePath<float> turn;
    std::unique_ptr<TooltipHelper> description;

    static const float kAppearTime;
    static const float kHoverTime;
};

class MoreGamesWidget : public Widget {
public:
    using Page = std::vector<std::shared_ptr<KLVIcon>>;

    // Only the name is read of the element; the layout and the pages come
    // from their files.
    MoreGamesWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~MoreGamesWidget() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<Page>& GetPages() const { return m_pages; }
    int GetCurrentPage() const { return m_current; }
    int GetRequestedPage() const { return m_requested; }
    HandButtonSimple* GetTryButton() const { return m_tryButton.get(); }

    static const char kSettingsFile[];
    static const char kAdvertisingFile[];
    static const char kAdvertisingTextures[];

private:
    // The icons on each page for an icon count of 0 to 5.
    struct LayoutEntry {
        Point position;
        std::string direction;
    };

    void ReadLayout();
    void ReadPages();
    void ReadTryButton(const tinyxml2::XMLElement* element);
    void Turn(int direction);
    // The point to every icon of the page shown, then to the button.
    void PassToAll(void (KLVIcon::*onIcon)(const Point&), void (HandButton::*onButton)(const Point&), const Point& p);
    Page* CurrentPage();

    std::vector<LayoutEntry> m_layout[6];
    std::vector<Page> m_pages;
    int m_current = 0;
    int m_requested = 0;
    RectangleTexture* m_dotActive = nullptr;
    RectangleTexture* m_dotInactive = nullptr;
    std::unique_ptr<HandButtonSimple> m_tryButton;
    std::unique_ptr<RectangleTexture> m_tryPictures[3];
};
