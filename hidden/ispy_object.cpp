/*
 * Gives the object base its defaults, where only Start and Finish change state, by setting and
 * clearing the active flag. Also implements the draw list, which draws objects in list order and
 * asks them about the pointer in reverse order, so the topmost object answers first.
 */
#include "hidden/ispy_object.h"

#include <algorithm>
#include <iterator>

void ISpyObject::MouseMove(const Point&) {}

bool ISpyObject::HitTest(const Point&)
{
    return false;
}

void ISpyObject::Start(bool)
{
    m_active = 1;
}

void ISpyObject::Finish(bool)
{
    m_active = 0;
}

void ISpyObject::SetProgress(float) {}

void ISpyObject::Stop() {}

void ISpyObject::Load(const tinyxml2::XMLElement*, const tinyxml2::XMLElement*) {}

void ISpyDrawList::DrawAll(bool highlight)
{
    for (ISpyObject* object : m_objects) {
        object->Draw(highlight);
    }
}

bool ISpyDrawList::HitTest(const Point& p)
{
    // Walks from the back of the list, which is the object drawn last and so lying on top.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if ((*it)->HitTest(p)) {
            return true;
        }
    }
    return false;
}

void ISpyDrawList::MouseMove(const Point& p)
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        (*it)->MouseMove(p);
    }
}

ISpyDrawList::Position ISpyDrawList::Find(const std::string& id)
{
    return std::find_if(m_objects.begin(), m_objects.end(), [&](ISpyObject* o) { return o->GetId() == id; });
}

void ISpyDrawList::InsertBefore(const std::string& id, ISpyObject* object)
{
    m_objects.insert(Find(id), object);
}

void ISpyDrawList::InsertAfter(const std::string& id, ISpyObject* object)
{
    const Position found = Find(id);
    // When no object has the id, the new object goes to the front of the list, so it is drawn
    // first and lies under every other object; otherwise std::next places it just after the found
    // one.
    m_objects.insert(found == m_objects.end() ? m_objects.begin() : std::next(found), object);
}
