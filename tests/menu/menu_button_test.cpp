/*
 * Checks how Menu::ReadMenuButton turns a button element into a HandButtonSimple: the name it
 * keeps, the centre it is placed at, and the picture and hit rectangle its Draw gives. The
 * pictures named in the XML are loaded by the fixture's SetUp, so their "#id" references resolve.
 * The elements come from menutest::ParseElement, which keeps their documents alive.
 */
#include "menu/menu_button.h"

#include "gui/controls/hand_button.h"
#include "tests/menu/menu_test_support.h"

#include <string>

namespace {

class MenuButtonTest : public menutest::MenuDrawTest {
protected:
    void SetUp() override
    {
        menutest::MenuDrawTest::SetUp();
        // A margin of 0 makes every pixel opaque and gives no hit mask. "Odd" has odd sides so the
        // halving in the expected centres rounds down: 101 / 2 is 50 and 41 / 2 is 20.
        LoadPictures({ { "Wide", 100, 40, 0 }, { "Odd", 101, 41, 0 }, { "WideOn", 100, 40, 0 } });
    }
};

// The file gives the picture's corner counted from the top; the button is
// placed at its centre.
TEST_F(MenuButtonTest, TheButtonIsCentredOnItsPictureBelowThePositionFromTheTop)
{
    // Each expected centre is x + width / 2 across and 600 - y + height / 2 for y. For "Exit" at
    // (300, 590) with the 101 x 41 picture that is 300 + 50 = 350 and 600 - 590 + 20 = 30. A
    // missing position counts as (0, 0), as "Nowhere" shows.
    const struct {
        const char* xml;
        const char* name;
        Point centre;
    } cases[] = {
        { "<Button name='NewGame'><state normal='#Wide' active='#WideOn' pressed='#WideOn'/>"
          "<position x='0' y='0'/></Button>",
            "NewGame", Point(50, 620) },
        { "<ButtonRight name='Exit'><state normal='#Odd' active='#Odd' pressed='#Odd'/>"
          "<position x='300' y='590'/></ButtonRight>",
            "Exit", Point(350, 30) },
        // Without a normal picture the position itself is the centre.
        { "<Button name='Bare'><position x='20' y='100'/></Button>", "Bare", Point(20, 500) },
        { "<Button name='Nowhere'><state normal='#Wide'/></Button>", "Nowhere", Point(50, 620) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null button stops the whole test at the ASSERT, not just this case, since ASSERT
        // returns from the test body.
        const std::unique_ptr<HandButtonSimple> button = Menu::ReadMenuButton(menutest::ParseElement(c.xml), nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetName(), c.name);
        EXPECT_EQ(button->GetPosition(), c.centre);
    }
}

TEST_F(MenuButtonTest, TheButtonShowsItsNormalPictureWhereItsCentreIs)
{
    const std::unique_ptr<HandButtonSimple> button = Menu::ReadMenuButton(
        menutest::ParseElement("<Button name='B'><state normal='#Wide' active='#WideOn' pressed='#Missing'/>"
                               "<position x='0' y='0'/></Button>"),
        nullptr);
    // "#Missing" was never loaded, so reading the button must name it in the log; the button is
    // still made and drawn.
    EXPECT_NE(TakeLog().find("Missing"), std::string::npos);
    // Drops the draws made while reading, so the last draw below is the button's own.
    TakeDraws();
    const Rect hit = button->Draw(Point(0, 0), 1.0f);
    const std::vector<FakeGfxRecord::Draw> draws = TakeDraws();
    ASSERT_FALSE(draws.empty());
    // The normal picture is drawn, not the active or pressed one. The hit rectangle's corner is
    // the centre (50, 620) less half of 100 x 40, which gives (0, 600).
    EXPECT_EQ(draws.back().texture, PictureHandle("Wide"));
    EXPECT_EQ(hit, Rect(0, 600, 100, 40));
}

} // namespace
