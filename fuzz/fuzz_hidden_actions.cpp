// Feeds arbitrary bytes as the actions file of a small scene of two click
// regions and three items: the file is read into the regions, then read
// again over them, each region is used and played through in steps of every
// size, reset, and its end state replayed. Whatever the file, nothing may
// crash, every action ends in one of its phases and every region is enabled
// again after its reset.
#include "engine/render/image_loader.h"
#include "gui/controller_manager.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_regions.h"
#include "hidden/item_settings.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char kLevel[] = R"(<level><Resources><texture2D id="t" path="fuzz_picture.tga"/></Resources><objects>
<picture x="100" y="100" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="true" objectId="m1"><attributes regionId="r1" type="mask"/></picture>
<picture x="100" y="100" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="true" objectId="o1"><attributes regionId="r1" type="outline"/></picture>
<picture x="200" y="100" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="true" objectId="m2"><attributes regionId="r2" type="mask"/></picture>
<picture x="200" y="100" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="true" objectId="o2"><attributes regionId="r2" type="outline"/></picture>
<picture x="300" y="100" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="false" objectId="a"/>
<picture x="300" y="200" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="true" objectId="b"/>
<picture x="300" y="300" color="#ffffff" angle="0" xZoom="1" yZoom="1" alpha="255" textureId="t" enabled="true"
 visible="true" objectId="c"/></objects></level>)";

// A 4 x 4 opaque picture and the level over it, written once.
void WriteScene()
{
    static bool written = false;
    if (written) {
        return;
    }
    written = true;
    const uint8_t header[18] = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 8 };
    std::ofstream picture("fuzz_picture.tga", std::ios::binary);
    picture.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 16; ++i) {
        const char pixel[4] = { 10, 20, 30, static_cast<char>(255) };
        picture.write(pixel, 4);
    }
    std::ofstream("fuzz_level.xml") << kLevel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    static OwnedDecodeBuffers buffers(1 << 16);
    ImageLoader::SetDecodeBuffers(buffers.View());
    WriteScene();
    std::ofstream("fuzz_actions.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(bytes));

    const ISpyLevelFile level("fuzz_level.xml");
    const ItemSettings settings;
    ISpyItemList items(level.GetPictures(), settings, nullptr, nullptr);
    ISpyDrawList drawList;
    ISpyRegionList regions(level.GetPictures(), &items, nullptr);
    FillDrawList(level.GetPictures(), items, regions, drawList);
    regions.LoadActions("fuzz_actions.xml", &drawList);
    regions.ReloadActions("fuzz_actions.xml");
    for (const auto& entry : regions.GetRegions()) {
        ISpyRegion& region = *entry.second;
        regions.UseRegion(region);
        for (const float dt : { 0.0f, 0.01f, 0.5f, 3.0f, 1.0e6f }) {
            regions.Update(dt);
        }
        regions.ResetRegion(region);
        if (region.IsUsed() || region.IsRunning()) {
            std::abort();
        }
        region.ApplyUsed();
        if (ISpyActionList* actions = region.GetActions()) {
            for (int i = 0; i < actions->GetCount(); ++i) {
                const int phase = actions->Get(i).GetPhase();
                if (phase < ISpyAction::Waiting || phase > ISpyAction::Done) {
                    std::abort();
                }
            }
        }
    }
    regions.MouseMove(Point(100, 100), false);
    // The music dips end and leave the kernel.
    Core::kernel.Flush();
    Core::kernel.Update(1.0e6f);
    return 0;
}
