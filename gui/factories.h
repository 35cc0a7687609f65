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

// Makes widgets from the elements of layer files: the element's tag names
// the type. The widgets belong to whoever asked for them.
class WidgetFactory {
public:
    using Creator = Widget* (*)(const tinyxml2::XMLElement* element);

    // A name already registered keeps its first creator.
    void Register(const FactoryEntry<Creator>& entry);
    // The new widget, or null (logged) when the tag is not a registered type.
    Widget* Create(const tinyxml2::XMLElement* element) const;

    bool IsRegistered(const std::string& name) const { return m_creators.count(name) != 0; }
    std::size_t GetSize() const { return m_creators.size(); }

private:
    // Compared byte by byte, so tags are case-sensitive.
    std::map<std::string, Creator> m_creators;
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
class VarlistObjectFactory {
public:
    using Creator = Base* (*)(VariableSet& variables);

    // A name already registered keeps its first creator.
    void Register(const FactoryEntry<Creator>& entry) { m_creators.insert({entry.name, entry.creator}); }
    // The new object, or null (logged) when the name is not a registered type.
    Base* Create(std::string name, VariableSet& variables) const
    {
        auto it = m_creators.find(name);
        if (it == m_creators.end()) {
            LogUnknownControllerType(name);
            return nullptr;
        }
        return it->second(variables);
    }

    bool IsRegistered(const std::string& name) const { return m_creators.count(name) != 0; }
    std::size_t GetSize() const { return m_creators.size(); }

private:
    std::map<std::string, Creator> m_creators;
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

// Fills both registries with every controller and widget type of the game;
// called once at start-up, before the Lua state exists.
void RegisterFactoryTypes();
