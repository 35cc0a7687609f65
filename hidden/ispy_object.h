#pragma once

#include "engine/core/value_types.h"

#include <list>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Everything a hidden-object scene draws or tests clicks against: the
// findable items, the click regions, and the effects and sounds the region
// actions start. `active` is set while an action animates the object.
class ISpyObject {
public:
    virtual void Draw(bool highlight) = 0;
    virtual const std::string& GetId() const = 0;
    virtual void MouseMove(const Point& p);
    virtual bool HitTest(const Point& p);
    // fromAction: an action starts the object (false for a reset or for the
    // replay of an end state).
    virtual void Start(bool fromAction);
    virtual void Finish(bool visible);
    virtual void SetProgress(float progress);
    virtual ~ISpyObject() = default;
    virtual void Stop();
    virtual void Load(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* defaults);

    bool IsActive() const { return m_active != 0; }

protected:
    unsigned char m_active = 0;
};

// The scene's drawing order over objects owned elsewhere: drawn first to
// last, so later objects lie on top, and asked about the pointer last to
// first.
class ISpyDrawList {
public:
    using Position = std::list<ISpyObject*>::iterator;

    void PushBack(ISpyObject* object) { m_objects.push_back(object); }
    void DrawAll(bool highlight);
    // True at the first object, from the top, that takes the point; the
    // objects below it are not asked.
    bool HitTest(const Point& p);
    void MouseMove(const Point& p);
    // The first object with the id, or End().
    Position Find(const std::string& id);
    // In front of the object with the id, or last when none has it.
    void InsertBefore(const std::string& id, ISpyObject* object);
    // Behind the object with the id, or first when none has it.
    void InsertAfter(const std::string& id, ISpyObject* object);

    Position Begin() { return m_objects.begin(); }
    Position End() { return m_objects.end(); }
    int GetCount() const { return static_cast<int>(m_objects.size()); }
    const std::list<ISpyObject*>& GetObjects() const { return m_objects; }

private:
    std::list<ISpyObject*> m_objects;
};
