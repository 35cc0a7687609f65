#pragma once

#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/system/paths.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// A picture of the built data: rows from the bottom up, as the screen counts
// them, four bytes a pixel (blue, green, red, alpha).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
};

// The picture of a data path, decoded into the buffers; an empty picture
// and a failure when it does not load.
inline Picture ReadPicture(const std::string& path, const DecodeBuffers& buffers)
{
    PictureRecord record;
    ImageLoader loader(record, NativePath(path), buffers);
    Picture picture;
    if (!loader.Load()) {
        ADD_FAILURE() << "the picture " << path << " does not load";
        return picture;
    }
    picture.width = record.width;
    picture.height = record.height;
    picture.pixels.assign(buffers.shared, buffers.shared + static_cast<size_t>(record.width) * record.height * 4);
    return picture;
}

// The path the resource lists give a texture id (without its "#").
inline std::string PathOfTexture(const std::string& id)
{
    for (const char* file : { "Common.xml", "MainMenu.xml", "Screens.xml", "Shop.xml", "Credits.xml", "Map.xml",
             "LevelControls.xml" }) {
        tinyxml2::XMLDocument document;
        if (document.LoadFile(file) != tinyxml2::XML_SUCCESS) {
            continue;
        }
        const tinyxml2::XMLElement* list = document.RootElement()->FirstChildElement("Textures2D");
        for (const tinyxml2::XMLElement* t = list != nullptr ? list->FirstChildElement("texture2D") : nullptr;
             t != nullptr; t = t->NextSiblingElement("texture2D")) {
            if (t->Attribute("id", id.c_str())) {
                return t->Attribute("path");
            }
        }
    }
    ADD_FAILURE() << "no resource list declares the texture " << id;
    return std::string();
}

} // namespace sampledata
