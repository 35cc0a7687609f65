#pragma once

// The start-up loading screen. The application calls InitLoadingScreen once,
// after the common resources are in video memory and before the start
// script; each item the resource manager then reads steps the screen
// (DrawLoadingProgress, engine/resources/loading_progress.h). Until the
// loading screen is built the start-up shows none: both do nothing.
void InitLoadingScreen();
