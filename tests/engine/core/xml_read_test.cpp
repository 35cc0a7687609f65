/*
 * Checks the attribute readers and the XML file loader. Each ReadXml reader takes an element, an
 * attribute name and a target. It returns whether the attribute exists and writes the target only
 * then. ReadXmlNumber also returns false and keeps the target when the text starts with no number.
 * LoadXmlFile fills a document and an error string, and in the cases below it succeeds only when
 * the file parses and has a root element.
 */
#include "engine/core/xml_read.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

class XmlReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One element carries every attribute kind. A failed parse stops each test here, so e is
        // non-null in the test bodies.
        ASSERT_EQ(doc.Parse("<e i='12' bad='abc' f='2.5' t='true' one='1' no='yes' s='hello' empty=''/>"),
            tinyxml2::XML_SUCCESS);
        e = doc.RootElement();
    }
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* e = nullptr;
};

TEST_F(XmlReadTest, PresentAttributesAreConverted)
{
    int i = -1;
    EXPECT_TRUE(ReadXmlInt(e, "i", i));
    EXPECT_EQ(i, 12);
    float f = -1.0f;
    EXPECT_TRUE(ReadXmlFloat(e, "f", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    std::string s = "x";
    EXPECT_TRUE(ReadXmlString(e, "s", s));
    EXPECT_EQ(s, "hello");
    EXPECT_TRUE(ReadXmlString(e, "empty", s));
    EXPECT_EQ(s, "");
}

// Presence decides the result, not validity: "abc" is found, so the reader returns true and writes
// 0.
TEST_F(XmlReadTest, UnreadableTextStillCountsAsPresent)
{
    int i = 77;
    EXPECT_TRUE(ReadXmlInt(e, "bad", i));
    EXPECT_EQ(i, 0);
    float f = 77.0f;
    EXPECT_TRUE(ReadXmlFloat(e, "bad", f));
    EXPECT_FLOAT_EQ(f, 0.0f);
}

TEST_F(XmlReadTest, NumbersKeepTheTargetForTextThatIsNoNumber)
{
    struct Case {
        const char* name;
        bool read;
        int i;
        float f;
    } cases[] = {{"i", true, 12, 12.0f}, {"f", true, 2, 2.5f}, {"bad", false, 77, 77.0f},
                 {"empty", false, 77, 77.0f}, {"missing", false, 77, 77.0f}};
    for (const Case& c : cases) {
        int i = 77;
        float f = 77.0f;
        EXPECT_EQ(ReadXmlNumber(e, c.name, i), c.read) << c.name;
        EXPECT_EQ(ReadXmlNumber(e, c.name, f), c.read) << c.name;
        EXPECT_EQ(i, c.i) << c.name;
        EXPECT_FLOAT_EQ(f, c.f) << c.name;
    }
}

TEST_F(XmlReadTest, BoolTakesTrueAndOne)
{
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {{"t", true}, {"one", true}, {"no", false}, {"i", false}};
    for (const Case& c : cases) {
        // Starting from the opposite value proves that each case writes b.
        bool b = !c.expected;
        EXPECT_TRUE(ReadXmlBool(e, c.name, b));
        EXPECT_EQ(b, c.expected) << c.name;
    }
}

TEST_F(XmlReadTest, MissingAttributeLeavesTargetUnchanged)
{
    int i = 5;
    float f = 6.0f;
    bool b = true;
    std::string s = "keep";
    EXPECT_FALSE(ReadXmlInt(e, "missing", i));
    EXPECT_FALSE(ReadXmlFloat(e, "missing", f));
    EXPECT_FALSE(ReadXmlBool(e, "missing", b));
    EXPECT_FALSE(ReadXmlString(e, "missing", s));
    EXPECT_EQ(i, 5);
    EXPECT_FLOAT_EQ(f, 6.0f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "keep");
    // A missing element behaves like a missing attribute.
    EXPECT_FALSE(ReadXmlInt(nullptr, "i", i));
    EXPECT_EQ(i, 5);
}

// A file that holds only a declaration or a comment fails like a broken or empty one. A missing
// file leaves the document's file-not-found error.
TEST(LoadXmlFileTest, AFileWithoutARootElementIsNoDocument)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    struct Case {
        const char* what;
        const char* text; // nullptr: no file
        bool loads;
        bool missing;
    } cases[] = {
        { "a root", "<?xml version='1.0'?><Root/>", true, false },
        { "declaration and comment only", "<?xml version='1.0'?><!-- nothing -->", false, false },
        { "comment only", "<!-- nothing -->", false, false },
        { "broken", "<Root>", false, false },
        { "empty", "", false, false },
        { "no file", nullptr, false, true },
    };
    for (const Case& c : cases) {
        const std::string path = folder / "file.xml";
        // The path is shared, so the previous case's file is removed before the "no file" case can
        // see it.
        std::filesystem::remove(path);
        if (c.text != nullptr) {
            WriteWholeFile(path, c.text);
        }
        tinyxml2::XMLDocument document;
        std::string error;
        EXPECT_EQ(LoadXmlFile(document, path, error), c.loads) << c.what;
        // The error text is empty exactly when loading succeeds.
        EXPECT_EQ(error.empty(), c.loads) << c.what << ": " << error;
        EXPECT_EQ(document.ErrorID() == tinyxml2::XML_ERROR_FILE_NOT_FOUND, c.missing) << c.what;
        if (c.loads) {
            EXPECT_STREQ(document.RootElement()->Name(), "Root");
        }
    }
}

} // namespace
