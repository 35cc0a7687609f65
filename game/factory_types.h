#pragma once

// Fills both registries of gui/factories.h with every controller and widget
// type of the game; called once at start-up, before the Lua state exists.
void RegisterFactoryTypes();
