#pragma once

#include "bench/render/bench_files.h"
#include "engine/resources/resource_manager.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

// Soft white discs under the given ids, loaded and uploaded as the "Common"
// group of the resource manager; false (and a line on stderr) when one is missing.
inline bool LoadSoftBenchPictures(const char* program, std::initializer_list<const char*> ids)
{
    std::string resources = "<Resources><Textures2D>";
    for (const char* id : ids) {
        WriteSoftBenchDisc(std::string(id) + ".tga");
        resources += std::string("<texture2D id='") + id + "' path='" + id + ".tga'/>";
    }
    std::ofstream("resources.xml") << resources << "</Textures2D></Resources>";
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("resources.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    bool loaded = true;
    for (const char* id : ids) {
        loaded = loaded && Core::g_resourceManager.GetTexture(std::string("#") + id) != nullptr;
    }
    if (!loaded) {
        std::fprintf(stderr, "%s: the effects' pictures did not load\n", program);
    }
    return loaded;
}
