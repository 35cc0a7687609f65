/*
 * Parses a hidden-object level XML file once, in the constructor, and builds the level's textures
 * and pictures from the first "Resources" and "objects" children of the root. On any failure the
 * reason is logged and both elements are set to null. The resources and picture list are still
 * built, from those null elements, and IsLoaded reports false.
 */
#include "hidden/ispy_level_file.h"

#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

ISpyLevelFile::ISpyLevelFile(const std::string& path)
    : m_path(path)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* resources = nullptr;
    const tinyxml2::XMLElement* objects = nullptr;
    std::string why;
    if (document.LoadFile(NativePath(path).c_str()) != tinyxml2::XML_SUCCESS) {
        // ErrorStr can be null, so a fixed reason is used instead; `why` must not stay empty,
        // because a non-empty `why` is the single mark of failure.
        why = document.ErrorStr() != nullptr ? document.ErrorStr() : "it cannot be read";
    } else {
        const tinyxml2::XMLElement* root = document.RootElement();
        resources = root != nullptr ? root->FirstChildElement("Resources") : nullptr;
        objects = root != nullptr ? root->FirstChildElement("objects") : nullptr;
        if (resources == nullptr || objects == nullptr) {
            why = std::string("it has no \"") + (resources == nullptr ? "Resources" : "objects") + "\"";
        }
    }
    if (!why.empty()) {
        LogError("Hidden-object level " + path, why + "; the scene is empty");
        resources = nullptr;
        objects = nullptr;
    }
    m_loaded = why.empty();
    m_resources = std::make_unique<ISpyResources>(resources, path);
    m_pictures = std::make_unique<ISpyPictureList>(objects, *m_resources, path);
}
