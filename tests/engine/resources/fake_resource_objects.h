#pragma once

#include "engine/resources/basic_resource_manager.h"

#include <tinyxml2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Objects for the resource manager that only write down what is done to
// them, one line an event, in one journal shared by all of them. Each is
// named by its kind and the path (or id) it was made from, so that a test can
// tell two objects of one id apart.
struct ResourceJournal {
    std::vector<std::string> lines;
    // Runs inside every upload and release, as loading time would pass.
    std::function<void()> duringLoad;

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
};

struct FakeObject {
    FakeObject(ResourceJournal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    virtual ~FakeObject() { journal.lines.push_back("free " + name); }
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;

    ResourceJournal& journal;
    std::string name;
};

struct FakeTexture : FakeObject {
    using FakeObject::FakeObject;
};
struct FakeRectangleTexture : FakeTexture {
    using FakeTexture::FakeTexture;
};
struct FakeFrameSequence : FakeObject {
    using FakeObject::FakeObject;
};
struct FakeBigTexture : FakeObject {
    using FakeObject::FakeObject;
};
struct FakeStripAnimation : FakeObject {
    using FakeObject::FakeObject;
    FakeRectangleTexture* texture = nullptr;
};

class FakeResourceObjects {
public:
    using Texture = FakeTexture;
    using RectangleTexture = FakeRectangleTexture;
    using FrameSequence = FakeFrameSequence;
    using StripAnimation = FakeStripAnimation;
    using BigTexture = FakeBigTexture;

    explicit FakeResourceObjects(ResourceJournal& journal) : m_journal(&journal) {}

    // Like the real objects, none is made without a "path".
    std::unique_ptr<FakeTexture> CreateTexture(const tinyxml2::XMLElement& element)
    {
        return Make<FakeTexture>("texture", element);
    }
    std::unique_ptr<FakeRectangleTexture> CreateRectangleTexture(const tinyxml2::XMLElement& element, const std::string&)
    {
        return Make<FakeRectangleTexture>("texture2D", element);
    }
    std::unique_ptr<FakeBigTexture> CreateBigTexture(const tinyxml2::XMLElement& element)
    {
        return Make<FakeBigTexture>("bigtexture", element);
    }
    std::unique_ptr<FakeFrameSequence> CreateFrameSequence(const tinyxml2::XMLElement& element, const std::string&)
    {
        return Make<FakeFrameSequence>("frames", element);
    }
    // A strip is made from its "texture": a "#id" of a rectangle texture,
    // which must be known by then; any other value makes none.
    template <class Manager>
    std::unique_ptr<FakeStripAnimation> CreateStripAnimation(
        const tinyxml2::XMLElement& element, const std::string& id, Manager& manager)
    {
        const char* texture = element.Attribute("texture");
        if (texture == nullptr || texture[0] != '#') {
            return nullptr;
        }
        FakeRectangleTexture* found = manager.GetTexture(texture);
        if (found == nullptr) {
            return nullptr;
        }
        auto strip = std::make_unique<FakeStripAnimation>(*m_journal, "strip " + id);
        strip->texture = found;
        return strip;
    }

    void Upload(FakeObject& object, const std::string& path) { Note("upload " + object.name + " from " + path); }
    void Release(FakeObject& object) { Note("release " + object.name); }
    void ReadAhead(FakeObject& object, const std::string& path, bool held)
    {
        Note("read ahead " + object.name + " from " + path + (held ? ", held" : ""));
    }
    void ForgetReadAhead(FakeObject& object) { Note("forget read ahead " + object.name); }

    void AddFont(const Core::FontDeclaration& font) { fonts.push_back(font); }

    std::vector<Core::FontDeclaration> fonts;

private:
    template <class T>
    std::unique_ptr<T> Make(const char* kind, const tinyxml2::XMLElement& element)
    {
        const char* path = element.Attribute("path");
        if (path == nullptr) {
            return nullptr;
        }
        return std::make_unique<T>(*m_journal, std::string(kind) + " " + path);
    }

    void Note(const std::string& line)
    {
        m_journal->lines.push_back(line);
        if (m_journal->duringLoad) {
            m_journal->duringLoad();
        }
    }

    ResourceJournal* m_journal;
};
