// Feeds arbitrary bytes to the readers of hidden-object levels, when they
// parse as XML: the root's "Resources" and "objects" as a level file (every
// texture path replaced by one small picture the target writes, so that the
// data names no file of the machine) and its "ItemSettings" as the items'
// tuning. Whatever the data, the pictures are hit-tested and turned about a
// new pivot, and the items found, flown and faded, without a crash and
// with every item in one of its states and every picture's alpha a number.
#include "engine/render/image_loader.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_resources.h"
#include "hidden/item_settings.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const char kPicture[] = "fuzz_picture.tga";

// A 6 x 4 picture, its left half opaque.
void WritePicture()
{
    static bool written = false;
    if (written) {
        return;
    }
    written = true;
    const uint8_t header[18] = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 4, 0, 32, 8 };
    std::ofstream file(kPicture, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const char pixel[4] = { 10, 20, 30, static_cast<char>(x < 3 ? 255 : 0) };
            file.write(pixel, 4);
        }
    }
}

void AbortUnlessFinite(float value)
{
    if (!std::isfinite(value)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    static OwnedDecodeBuffers buffers(1 << 16);
    ImageLoader::SetDecodeBuffers(buffers.View());
    WritePicture();
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), bytes) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        return 0;
    }
    tinyxml2::XMLElement* root = document.RootElement();
    tinyxml2::XMLElement* resources = root->FirstChildElement("Resources");
    for (tinyxml2::XMLElement* texture = resources != nullptr ? resources->FirstChildElement("texture2D") : nullptr;
         texture != nullptr; texture = texture->NextSiblingElement("texture2D")) {
        if (texture->Attribute("path") != nullptr) {
            texture->SetAttribute("path", kPicture);
        }
    }
    const ISpyResources textures(resources, "fuzz.xml");
    ISpyPictureList pictures(root->FirstChildElement("objects"), textures, "fuzz.xml");
    const ItemSettings settings = ItemSettings::Read(root->FirstChildElement("ItemSettings"), "ISpyFieldControl");
    ISpyItemList items(pictures, settings, nullptr, nullptr);
    for (const auto& entry : items.GetItems()) {
        ISpyItem& item = *entry.second;
        item.SetDestination(Point(100, 500));
        const FPoint centre = item.GetPicture().GetCentre();
        const Point at(static_cast<int>(std::fmod(centre.x, 1000.0f)), static_cast<int>(std::fmod(centre.y, 1000.0f)));
        item.HitTest(at);
        item.GetPicture().SetPivot(Point(2, 1));
        item.GetPicture().HitTest(at);
        item.TryFind();
    }
    // A pulse, a flight and a fade, in steps of every size.
    for (const float dt : { 0.0f, 0.01f, 0.3f, 2.0f, 50.0f, 1.0e6f }) {
        items.Update(dt);
    }
    for (const auto& entry : items.GetItems()) {
        const ISpyItem& item = *entry.second;
        if (item.GetState() < ISpyItem::InScene || item.GetState() > ISpyItem::Hidden) {
            std::abort();
        }
        AbortUnlessFinite(item.GetPicture().GetAlpha());
    }
    items.HasFindable();
    items.UnlockTraining(1);
    return 0;
}
