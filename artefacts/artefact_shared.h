#pragma once

// What every artefact picture shares: the element serial counter and the
// glow picture "#Light", fetched once by the first picture read.
class RectangleTexture;

namespace ArtefactShared {

extern int g_nextSerial;
extern bool g_lightFetched;
extern RectangleTexture* g_light;

} // namespace ArtefactShared
