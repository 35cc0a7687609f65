/*
 * Checks that the resource-group view lists each group of a loaded file, in name order, with only
 * the ids whose pictures or animations have been uploaded into it. The resource file is written
 * once into a temporary folder. Each case then loads it into a fresh manager over fake resource
 * objects, uploads the groups the case names, and compares the view line by line through Describe.
 */
#include "gui/resource_groups.h"

#include "engine/resources/basic_resource_manager_impl.h"
#include "engine/sound/sound_system.h"
#include "tests/engine/resources/fake_resource_objects.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Manager = Core::BasicResourceManager<FakeResourceObjects>;

// "<group>: <id> <id>" for every group of the view, in its order.
std::vector<std::string> Describe(const std::vector<Core::ResourceGroupView>& view)
{
    std::vector<std::string> lines;
    for (const Core::ResourceGroupView& group : view) {
        std::string line = group.name + ":";
        for (const std::string& id : group.uploadedIds) {
            line += " " + id;
        }
        lines.push_back(line);
    }
    return lines;
}

// One case: its trace name, the groups to upload in order, and the expected Describe lines.
struct GroupViewCase {
    const char* name;
    std::vector<std::string> uploads; // groups uploaded after the file is read
    std::vector<std::string> view;
};

TEST(ResourceGroupViewTest, GroupsOfPicturesAndAnimationsWithTheIdsTheyHold)
{
    // "logo" has no group or upload flag and shows under Common straight after reading. "btn"
    // belongs to Menu and, through group2, to Map, and appears under whichever of the two is
    // uploaded. The last case uploads out of name order, yet the view keeps name order.
    const GroupViewCase cases[] = {
        {"as read", {}, {"Common: logo", "Map:", "Menu:", "Shop:", "Sky:"}},
        {"by the second group", {"Map"}, {"Common: logo", "Map: btn", "Menu:", "Shop:", "Sky:"}},
        {"by the first group", {"Menu"}, {"Common: logo", "Map:", "Menu: bg btn", "Shop:", "Sky:"}},
        {"every group", {"Menu", "Map", "Shop", "Sky"},
            {"Common: logo", "Map: btn", "Menu: bg btn", "Shop: fire", "Sky: sky"}},
    };
    TempFolder folder;
    const std::string file = folder / "res.xml";
    WriteWholeFile(file, R"(<Resources>
        <Textures><texture id="bg" path="bg.png" group="Menu" upload="false"/></Textures>
        <Textures2D><texture2D id="btn" path="b.png" group="Menu" group2="Map" upload="false"/>
                    <texture2D id="logo" path="l.png"/></Textures2D>
        <FrameAnimations>
            <animation id="fire" path="f" keys="2" group="Shop" upload="false"/></FrameAnimations>
        <BigTextures><bigtexture id="sky" path="s.png" group="Sky" upload="false"/></BigTextures>
        <Animations><animation id="walk" texture="#logo"/></Animations></Resources>)");
    // A new journal and manager for each case, so uploads from one case never show in the next.
    for (const GroupViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        ResourceJournal journal;
        Manager manager{FakeResourceObjects(journal)};
        manager.SetSoundSystem(nullptr);
        manager.LoadResource(file);
        // The one strip animation ("walk") being read shows that the file was parsed before any
        // group is checked.
        ASSERT_EQ(manager.GetStripAnimations().size(), 1u);
        for (const std::string& group : c.uploads) {
            manager.UploadResourceGroup(group);
        }
        EXPECT_EQ(Describe(Core::ViewResourceGroups(manager)), c.view);
    }
}

} // namespace
