#pragma once

#include "hidden/ispy_picture.h"
#include "hidden/ispy_resources.h"

#include <memory>
#include <string>

// A hidden-object level file: its textures ("Resources") and its pictures
// ("objects"), each the first child of that name under a root of any name.
// The path is written as the data writes it, with "\".
class ISpyLevelFile {
public:
    // A file that cannot be read or parsed, or that lacks either part, is
    // logged in one line naming it and gives an empty scene.
    explicit ISpyLevelFile(const std::string& path);
    ISpyLevelFile(const ISpyLevelFile&) = delete;
    ISpyLevelFile& operator=(const ISpyLevelFile&) = delete;

    bool IsLoaded() const { return m_loaded; }
    const std::string& GetPath() const { return m_path; }
    ISpyResources& GetResources() const { return *m_resources; }
    ISpyPictureList& GetPictures() const { return *m_pictures; }

private:
    std::string m_path;
    bool m_loaded = false;
    std::unique_ptr<ISpyResources> m_resources;
    std::unique_ptr<ISpyPictureList> m_pictures;
};
