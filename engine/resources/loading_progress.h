#pragma once

// One step of the start-up loading screen: the resource manager takes one for
// every item it reads. The loading screen installs what a step does (count
// the item and draw a frame while that screen is active); until it does, a
// step does nothing.
using LoadingProgressStep = void (*)();

void SetLoadingProgressStep(LoadingProgressStep step);
void DrawLoadingProgress();
