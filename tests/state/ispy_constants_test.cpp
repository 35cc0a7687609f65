/*
 * Checks how ISpyConstants gathers named constants, each a name with all of its XML attributes.
 * The constants come from an element, from the first same-named section of a file in the work
 * folder, or from both, and the element's own entries win where a name is in both. The typed
 * getters then convert a constant's attribute text and log names they cannot find. The fixture
 * writes GameplayConst.xml before every test and parses the widget whose Constants element the
 * tests pass in. GetCommon keeps one shared copy of the Common section.
 */
#include "state/ispy_constants.h"

#include "state_test_util.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace {

using namespace state_test;

// Two HiddenObject sections and a TimeBonus outside any section, so a test can tell that only the
// first section's children are taken; Shared differs between HiddenObject and Quest to show which
// section was read.
const char* const kSections = R"(<?xml version="1.0"?>
<Gameplay>
    <TimeBonus value="2"/>
    <HiddenObject>
        <HintFillTime value="5.5"/>
        <HintButtonPos x="10" y="20"/>
        <Shared value="from file"/>
    </HiddenObject>
    <HiddenObject>
        <SecondSection value="never read"/>
    </HiddenObject>
    <Quest><Shared value="quest"/></Quest>
</Gameplay>
)";

// A layer file's "Constants" element.
const char* const kWidget = R"(<Widget>
    <Constants>
        <Shared value="from widget"/>
        <Radius value="-12" unit="px"/>
        <Radius value="99"/>
    </Constants>
</Widget>)";

class ISpyConstantsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The file goes into the work folder, where the constructors that take a file name find
        // it.
        WriteText(work / "GameplayConst.xml", kSections);
        ASSERT_EQ(widget.Parse(kWidget), tinyxml2::XML_SUCCESS);
    }
    const tinyxml2::XMLElement* Constants() const
    {
        return widget.RootElement()->FirstChildElement("Constants");
    }
    tinyxml2::XMLDocument widget;
};

TEST_F(ISpyConstantsTest, AnElementGivesOneConstantPerChildWithAllItsAttributes)
{
    const ISpyConstants c(Constants());
    // Three children but only two names, as Radius appears twice.
    ASSERT_EQ(c.constants.size(), 2u);
    const ISpyConstants::Constant& radius = *c.constants.at("Radius");
    EXPECT_EQ(radius.name, "Radius");
    // The attributes land in a map ordered by name, so unit comes before value whatever their
    // order in the XML.
    EXPECT_EQ(radius.attributes, (std::map<std::string, std::string> { { "unit", "px" }, { "value", "-12" } }))
        << "a name met twice keeps its first constant";
    // A null element is accepted and gives no constants.
    EXPECT_TRUE(ISpyConstants(nullptr).constants.empty());
}

TEST_F(ISpyConstantsTest, AFileSectionIsTheFirstChildOfThatName)
{
    const ISpyConstants c("GameplayConst.xml", "HiddenObject");
    // HintFillTime, HintButtonPos and Shared; the second HiddenObject and the root-level TimeBonus
    // are left out.
    EXPECT_EQ(c.constants.size(), 3u);
    EXPECT_EQ(c.constants.count("SecondSection"), 0u);
    EXPECT_EQ(c.constants.count("TimeBonus"), 0u);
    EXPECT_EQ(c.GetString("Shared"), "from file");
    EXPECT_EQ(ISpyConstants("GameplayConst.xml", "Quest").GetString("Shared"), "quest");
}

TEST_F(ISpyConstantsTest, TheWidgetsOwnConstantsWinOverTheFileSection)
{
    // The element brings Shared and Radius, the section HintFillTime, HintButtonPos and Shared;
    // the shared name counts once, so 2 + 3 - 1 = 4.
    const ISpyConstants c(Constants(), "GameplayConst.xml", "HiddenObject");
    EXPECT_EQ(c.GetString("Shared"), "from widget");
    EXPECT_EQ(c.GetInt("Radius"), -12);
    EXPECT_FLOAT_EQ(c.GetFloat("HintFillTime"), 5.5f) << "names only the file has are added";
    EXPECT_EQ(c.constants.size(), 4u);
    // Without an element of its own a widget has the file's constants.
    EXPECT_EQ(ISpyConstants(nullptr, "GameplayConst.xml", "HiddenObject").GetString("Shared"), "from file");
}

TEST_F(ISpyConstantsTest, AMissingFileOrSectionGivesNoConstantsAndIsReported)
{
    struct Case {
        const char* file;
        const char* section;
        const char* logged;
    } cases[] = {
        { "Missing.xml", "Common", "Missing.xml" },
        { "GameplayConst.xml", "Altar", "no section Altar" },
        { "NoRoot.xml", "Common", "NoRoot.xml holds no root element" },
    };
    // A declaration and a comment parse, but they leave the document without a root element.
    WriteText(work / "NoRoot.xml", "<?xml version='1.0'?><!-- no element -->");
    for (const Case& c : cases) {
        const ISpyConstants constants(Constants(), c.file, c.section);
        EXPECT_EQ(constants.constants.size(), 2u) << "the element's constants stay";
        EXPECT_NE(LogText().find(c.logged), std::string::npos) << c.logged;
    }
}

TEST_F(ISpyConstantsTest, TypedGettersConvertTheValueText)
{
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(R"(<Constants>
        <F1 value="1.25"/><F2 value="-3"/><F3 value="abc"/><F4 value="2.5px"/>
        <I1 value="42"/><I2 value="-17"/><I3 value="abc"/><I4 value="12px"/><I5 value=""/><I6 value="-"/>
        <S1 value="  Text as written "/>
        <B1 value="true"/><B2 value="True"/><B3 value="1"/><B4 value="yes"/>
        <P1 x="15" y="-4"/><P2 x="7"/><P3 x="a" y="3"/>
    </Constants>)"),
        tinyxml2::XML_SUCCESS);
    const ISpyConstants c(doc.RootElement());

    // GetFloat reads a leading number and stops at a unit, so 2.5px gives 2.5; text with no number
    // at all gives 0.
    const struct {
        const char* name;
        float value;
    } floats[] = { { "F1", 1.25f }, { "F2", -3.0f }, { "F3", 0.0f }, { "F4", 2.5f }, { "I1", 42.0f } };
    for (const auto& f : floats) {
        EXPECT_FLOAT_EQ(c.GetFloat(f.name), f.value) << f.name;
    }
    // Unlike GetFloat, GetInt gives 0 for 12px: trailing text, an empty value and a bare sign all
    // fail to convert.
    const struct {
        const char* name;
        int value;
    } ints[] = { { "I1", 42 }, { "I2", -17 }, { "I3", 0 }, { "I4", 0 }, { "I5", 0 }, { "I6", 0 } };
    for (const auto& i : ints) {
        EXPECT_EQ(c.GetInt(i.name), i.value) << i.name;
    }
    EXPECT_EQ(c.GetString("S1"), "  Text as written ");
    // Only the exact lower-case text true is true; True, 1 and yes are all false.
    const struct {
        const char* name;
        bool value;
    } bools[] = { { "B1", true }, { "B2", false }, { "B3", false }, { "B4", false } };
    for (const auto& b : bools) {
        EXPECT_EQ(c.GetBool(b.name), b.value) << b.name;
    }
    EXPECT_EQ(c.GetPoint("P1"), Point(15, -4));
    // Each coordinate is read on its own: a missing y or an unreadable x becomes 0 while the other
    // keeps its value.
    EXPECT_EQ(c.GetPoint("P2"), Point(7, 0));
    EXPECT_EQ(c.GetPoint("P3"), Point(0, 3));
    EXPECT_EQ(LogText().find("unknown constant"), std::string::npos);
}

TEST_F(ISpyConstantsTest, UnknownNamesAndAttributesGiveEmptyValuesAndAreReported)
{
    const ISpyConstants c(Constants());
    EXPECT_EQ(c.GetFloat("Nothing"), 0.0f);
    EXPECT_EQ(c.GetInt("Nothing"), 0);
    EXPECT_EQ(c.GetString("Nothing"), "");
    EXPECT_FALSE(c.GetBool("Nothing"));
    EXPECT_EQ(c.GetPoint("Nothing"), Point());
    // Shared exists but has no x attribute, which logs its own line rather than the unknown-name
    // one.
    EXPECT_EQ(c.GetPoint("Shared"), Point());
    const std::string log = LogText();
    EXPECT_NE(log.find("unknown constant Nothing"), std::string::npos) << log;
    EXPECT_NE(log.find("constant Shared has no x"), std::string::npos) << log;
}

TEST_F(ISpyConstantsTest, TheCommonSectionIsReadOnceAndShared)
{
    WriteText(work / "GameplayConst.xml",
        "<G><Common><AccuracyMaxBonus value='500'/><AccuracyBonusQuant value='0.5'/></Common></G>");
    const auto common = ISpyConstants::GetCommon();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(ISpyConstants::GetCommonInt("AccuracyMaxBonus"), 500);
    EXPECT_FLOAT_EQ(ISpyConstants::GetCommonFloat("AccuracyBonusQuant"), 0.5f);

    WriteText(work / "GameplayConst.xml", "<G><Common><AccuracyMaxBonus value='1'/></Common></G>");
    // Rewriting the file changes nothing: the same object comes back and still gives 500.
    EXPECT_EQ(ISpyConstants::GetCommon(), common);
    EXPECT_EQ(ISpyConstants::GetCommonInt("AccuracyMaxBonus"), 500);
}

} // namespace
