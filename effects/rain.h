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
};

extern Rain rain;
// The quads of the falling rain.
extern VertexBuffer g_rainVertexBuffer;
