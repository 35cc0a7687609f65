#pragma once

#include "gui/factories.h"

// Fills both registries of gui/factories.h with every controller and widget
// type of the game; called once at start-up, before the Lua state exists.
void RegisterFactoryTypes();

// The same types into the given registries.
void RegisterFactoryTypes(ControllerFactory& controllers, WidgetFactory& widgets);
