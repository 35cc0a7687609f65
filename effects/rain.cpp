#include "effects/rain.h"

#include "engine/core/global_order.h"
#include "engine/render/vertex_buffer.h"

Rain rain AQN_GLOBAL(Rain);
VertexBuffer g_rainVertexBuffer AQN_GLOBAL(RainVertexBuffer);

Rain::Rain() = default;
Rain::~Rain() = default;

void Rain::ResetLightning() {}
