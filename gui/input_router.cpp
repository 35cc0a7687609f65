/*
 * The program's router: each input call goes to the matching handler of the attached layer, or
 * nowhere while none is attached; the result of the layer's MouseDown is not used here.
 */
#include "gui/input_router.h"

#include "engine/core/global_order.h"
#include "gui/layer.h"

InputRouter inputRouter AQN_GLOBAL(InputRouter);

void InputRouter::OnKey(int code)
{
    if (m_layer != nullptr) {
        m_layer->KeyPress(code);
    }
}

void InputRouter::OnMouseDown(const Point& p)
{
    if (m_layer != nullptr) {
        m_layer->MouseDown(p);
    }
}

void InputRouter::OnMouseUp(const Point& p)
{
    if (m_layer != nullptr) {
        m_layer->MouseUp(p);
    }
}

void InputRouter::OnDoubleClick(const Point& p)
{
    if (m_layer != nullptr) {
        m_layer->MouseDoubleClick(p);
    }
}

void InputRouter::OnMouseMove(const Point& p)
{
    if (m_layer != nullptr) {
        m_layer->MouseMove(p);
    }
}
