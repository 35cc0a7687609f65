#pragma once

#include "gui/controller.h"
#include "gui/message.h"
#include "gui/widget.h"

#include <cstddef>
#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// A type name and the function that makes an object of that type.
template <typename Creator>
struct FactoryEntry {
    std::string name;
    Creator creator;
};

// The creators of a factory by type name. Names are compared byte by byte,
// so they are case-sensitive.
template <typename CreatorType>
class CreatorTable {
public:
    using Creator = CreatorType;

    // A name already registered keeps its first creator.
    void Register(const FactoryEntry<Creator>& entry) { m_creators.insert({entry.name, entry.creator}); }
    std::size_t GetSize() const { return m_creators.size(); }

protected:
    // Null when no creator has the name.
    Creator Find(const std::string& name) const
    {
        auto it = m_creators.find(name);
        return it == m_creators.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, Creator> m_creators;
};

// Makes widgets from the elements of layer files: the element's tag names
// the type. The widgets belong to whoever asked for them.
class WidgetFactory : public CreatorTable<Widget* (*)(const tinyxml2::XMLElement* element)> {
public:
    // The new widget, or null (logged) when the tag is not a registered type.
    Widget* Create(const tinyxml2::XMLElement* element) const;
};

// The "name" attribute of a widget element; empty when it has none.
std::string WidgetNameOf(const tinyxml2::XMLElement* element);

// The creator of a widget class built from (name, element).
template <typename WidgetClass>
Widget* CreateWidgetOf(const tinyxml2::XMLElement* element)
{
    return new WidgetClass(WidgetNameOf(element), element);
}

// Writes the log line of a type name that no creator has.
void LogUnknownControllerType(const std::string& name);

// Makes objects of a base class from a type name and a set of parameters,
// which the new object reads in its constructor (so the set may go away after
// the call). The objects belong to whoever asked for them.
template <typename Base>
class VarlistObjectFactory : public CreatorTable<Base* (*)(VariableSet& variables)> {
public:
    // The new object, or null (logged) when the name is not a registered type.
    Base* Create(std::string name, VariableSet& variables) const
    {
        const auto creator = this->Find(name);
        if (creator == nullptr) {
            LogUnknownControllerType(name);
            return nullptr;
        }
        return creator(variables);
    }
};

// The creator of a class built from its parameter set.
template <typename Base, typename Class>
Base* CreateFromVariables(VariableSet& variables)
{
    return new Class(variables);
}

using ControllerFactory = VarlistObjectFactory<IController>;

// The two registries (the controller factory is Lua "controlFactory").
extern ControllerFactory controllerFactory;
extern WidgetFactory widgetFactory;

