#pragma once

class VertexBuffer;

// The weather of the country backgrounds. It holds its place among the
// program's process-wide objects, with the buffer its falling rain is drawn
// from, until the rain is built.
class Rain {
public:
    Rain();
    ~Rain();
    Rain(const Rain&) = delete;
    Rain& operator=(const Rain&) = delete;

    // Restarts the storm cycle with a calm spell; the storm itself is not
    // built yet, so there is nothing to restart.
    void ResetLightning();

    // Written by the screensaver and the menus: nothing happens while the
    // rain is not enabled, and the bolts strike between boltYMin and
    // boltYMax.
    bool enabled = false;
    int boltYMin = 0;
    int boltYMax = 0;
};

extern Rain rain;
// The quads of the falling rain.
extern VertexBuffer g_rainVertexBuffer;
