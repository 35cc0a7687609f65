// Every level of the sample campaign can be won by playing it: the check
// on the shipped data, and on a small campaign with one fault at a time.
#include "tests/data/campaign_check.h"
#include "tests/data/sample_data_support.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace sampledata {
namespace {

namespace fs = std::filesystem;

using CampaignCheckTest = DataFolderTest;

TEST_F(CampaignCheckTest, EveryLevelOfTheSampleCampaignCanBeWon)
{
    // FindUnwinnableLevels reads relative paths, so this checks whatever data the current working
    // folder holds.
    const std::vector<std::string> faults = FindUnwinnableLevels();
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

// A campaign of one stage that can be won: a match-3 round, a hidden-object
// level, a bonus quest closing the stage, and the altar.
const std::map<std::string, std::string> kWinnableCampaign {
    { "Artefact.xml", R"(<Artefacts>
        <Artefact idArtefact="A" path="Art\"><element/><element/></Artefact>
        <Artefact idArtefact="B5" path="Art\"><element/><element/></Artefact>
        <Artefact path="Cry\"><element/></Artefact>
    </Artefacts>)" },
    { "Art/1.png", "" }, { "Art/2.png", "" }, { "Cry/1.png", "" }, { "p.png", "" }, { "m.png", "" },
    { "level.xml", R"(<Levels><Level name="R1" time="60" chips="123" sun_inc4="0.1" sun_inc5="0.1" sun_inc6="0.1">
        <Line>1A1A</Line><Line>1111</Line></Level></Levels>)" },
    { "LevelList.xml", R"(<LevelList><Stage>
        <Levels type="Match3"><level id="R1"/><artefact id="A"/></Levels>
        <Levels type="ISpy" file="Levels\H.xml"><level id="H"/><artefact id="B5"/></Levels>
        <Levels type="Bonus" file="Levels\Q.xml" actions="Levels\QA.xml"><level id="Q"/><artefact id="Cry"/></Levels>
    </Stage></LevelList>)" },
    { "BonusLevelList.xml", R"(<BonusLevelList><Box>
        <Levels type="Match3"><level id="R1"/><artefact id="A"/></Levels>
    </Box></BonusLevelList>)" },
    { "Levels/H.xml", R"(<level><Resources><texture2D id="p" path="p.png"/></Resources>
        <objects artPrefix="B">
            <picture textureId="p" objectId="wall" enabled="false" visible="true"/>
            <picture textureId="p" objectId="b1" enabled="true" visible="true"><attributes idArtefact="B5" nElement="0"/></picture>
            <picture textureId="p" objectId="a1e2" enabled="true" visible="true"/>
        </objects></level>)" },
    { "Levels/Q.xml", R"(<level><Resources><texture2D id="p" path="p.png"/><texture2D id="m" path="m.png"/></Resources>
        <objects>
            <picture textureId="m" objectId="r1mask"><attributes regionId="r1" type="mask"/></picture>
            <picture textureId="m" objectId="r2mask"><attributes regionId="r2" type="mask"/></picture>
            <picture textureId="p" objectId="c1" enabled="true" visible="true"><attributes idArtefact="Cry" nElement="0"/></picture>
        </objects></level>)" },
    { "Levels/QA.xml", R"(<actions><region idRegion="r1" idArtefact="A"/><region idRegion="r2" idArtefact="B5"/></actions>)" },
    { "Levels/AltarElementsWanted.xml", R"(<ElementsWanted><element artefactId="A"/></ElementsWanted>)" },
    { "Levels/PrepareAltar.xml", R"(<level><Resources><texture2D id="m" path="m.png"/></Resources>
        <objects><picture textureId="m" objectId="smask"><attributes regionId="s" type="mask"/></picture></objects></level>)" },
    { "Levels/PrepareAltarActions.xml", R"(<actions><region idRegion="s" idArtefact="A"/></actions>)" },
};

// One broken variant of the winnable campaign: the text from in file becomes to, and expected must
// then appear among the faults.
struct CampaignFault {
    const char* what;
    const char* file;
    const char* from; // replaced in the file, once
    const char* to;
    // Compared whole against each fault line, in the form "level: why".
    const char* expected;
};

// Only the first match of from is changed, so from must pick the intended spot. "<Line>1111" picks
// R1's second row. Example: "1A1A" to "1A11" leaves one A piece for A's 2 elements, so the fault
// reads "1 pieces for the 2 elements of A".
const CampaignFault kCampaignFaults[] = {
    { "fewer pieces than elements", "level.xml", "1A1A", "1A11", "R1: 1 pieces for the 2 elements of A" },
    { "more pieces than elements", "level.xml", "<Line>1111", "<Line>AA11", "R1: 4 pieces for the 2 elements of A" },
    { "a piece above a block", "level.xml", "<Line>1111", "<Line>1*11",
        "R1: the piece in column 2 stands above a block, which holds it up for ever" },
    { "a time of 0", "level.xml", "time=\"60\"", "time=\"0\"", "R1: \"time\" is not a positive number of seconds" },
    { "a time that is no number", "level.xml", "time=\"60\"", "time=\"nan\"",
        "R1: the attribute \"time\" is missing or not a number" },
    { "two kinds of chips", "level.xml", "chips=\"123\"", "chips=\"12\"",
        "R1: \"chips\" names 2 kinds; a level needs 3, or its field makes runs by itself" },
    { "pieces that leave before any move", "level.xml", "<Line>1111", "<Line>0000",
        "R1: every piece lies at the bottom of its column: the level is won before any move" },
    { "a round that does not exist", "LevelList.xml", "id=\"R1\"", "id=\"R2\"", "R2: there is no such entry" },
    { "an artefact that does not exist", "LevelList.xml", "<artefact id=\"A\"/>", "<artefact id=\"Z\"/>",
        "R1: its artefact Z is not in Artefact.xml" },
    { "an artefact without its pieces' pictures", "Artefact.xml", "idArtefact=\"A\" path=\"Art",
        "idArtefact=\"A\" path=\"Gone", "R1: the piece picture Gone/1.png of its artefact A is missing" },
    { "an item of an artefact that does not exist", "Levels/H.xml", "idArtefact=\"B5\"", "idArtefact=\"Y\"",
        "H: the item b1 is a piece of Y, which is not in Artefact.xml" },
    { "an element with no item to find", "Levels/H.xml", "objectId=\"a1e2\" enabled=\"true\"",
        "objectId=\"a1e2\" enabled=\"false\"", "H: element 1 of B5 has no item to find" },
    { "an item without its picture", "Levels/H.xml", "path=\"p.png\"", "path=\"lost.png\"",
        "H: the item b1 has no picture (lost.png is missing)" },
    { "an item whose picture is not declared", "Levels/H.xml", "<texture2D id=\"p\" path=\"p.png\"/>", "",
        "H: the item b1 has no picture (p is not declared)" },
    { "a hidden-object level without its file", "LevelList.xml", "Levels\\H.xml", "Levels\\Gone.xml",
        "H: its file Levels\\Gone.xml is missing" },
    { "a stage's artefact no region of the quest takes", "Levels/QA.xml", "idArtefact=\"B5\"", "idArtefact=\"A\"",
        "Q: no region takes the artefact B5" },
    { "a region without its picture", "Levels/Q.xml", "<texture2D id=\"m\" path=\"m.png\"/>", "",
        "Q: the region picture r2mask has no picture (m is not declared)" },
    { "a crystal piece with no item", "Levels/Q.xml", "idArtefact=\"Cry\"", "idArtefact=\"B5\"",
        "Q: element 0 of Cry has no item to find" },
    { "a bonus chest's round with too few pieces", "BonusLevelList.xml", "<artefact id=\"A\"/>",
        "<artefact id=\"Cry\"/>", "R1: 2 pieces for the 1 elements of Cry" },
    { "an artefact the altar wants with no slot", "Levels/PrepareAltarActions.xml", "idArtefact=\"A\"",
        "idArtefact=\"B5\"", "PrepareAltar: no region takes the artefact A" },
};

// The same fixture also serves the test with no fault, which passes null instead of a parameter.
class CampaignFaultTest : public DataFolderTest, public ::testing::WithParamInterface<CampaignFault> {
protected:
    // Writes the winnable campaign with the fault, if any, and works in it.
    void WriteCampaign(const CampaignFault* fault)
    {
        // The structured binding copies each pair, so text can be edited without touching
        // kWinnableCampaign. Every file is written, changed or not.
        for (auto [name, text] : kWinnableCampaign) {
            if (fault != nullptr && name == fault->file) {
                const size_t at = text.find(fault->from);
                // If from is not in its file, the test fails here, naming the case by its what.
                ASSERT_NE(at, std::string::npos) << fault->what;
                // An empty to deletes the text, e.g. it removes the declaration of texture p.
                text.replace(at, std::string(fault->from).size(), fault->to);
            }
            WriteWholeFile(m_campaign / name, text);
        }
        // The working folder changes only after every file is written, so FindUnwinnableLevels
        // reads this campaign instead of the sample data.
        fs::current_path(m_campaign.Path());
    }

    TempFolder m_campaign;
};

TEST_F(CampaignFaultTest, AWinnableCampaignHasNoFault)
{
    // The baseline for the cases below: with no edit the campaign gives no fault, so each case's
    // fault comes from its single edit.
    WriteCampaign(nullptr);
    const std::vector<std::string> faults = FindUnwinnableLevels();
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

TEST_P(CampaignFaultTest, IsFoundAndNamesTheLevel)
{
    WriteCampaign(&GetParam());
    const std::vector<std::string> faults = FindUnwinnableLevels();
    // Other faults may come with it, e.g. a picture that is not a file also leaves its element
    // with no item. Only the expected line has to be present.
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().expected), faults.end())
        << GetParam().what << ":" << Listed(faults);
}

// Makes one test per entry of kCampaignFaults.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, CampaignFaultTest, ::testing::ValuesIn(kCampaignFaults));

} // namespace
} // namespace sampledata
