#pragma once

#include "engine/system/input_target.h"

class Layer;

// Hands the input of the window to one layer: the top layer of the screen,
// or none while a transition has detached it. The screen attaches each new
// top layer; with no layer every call does nothing.
class InputRouter : public InputTarget {
public:
    InputRouter() = default;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void OnKey(int code) override;
    void OnMouseDown(const Point& p) override;
    void OnMouseUp(const Point& p) override;
    void OnDoubleClick(const Point& p) override;
    void OnMouseMove(const Point& p) override;

    // Only the screen's top-layer change attaches a layer.
    void Attach(Layer* layer) { m_layer = layer; }
    // No layer receives input until the next top-layer change.
    void Detach() { m_layer = nullptr; }
    Layer* GetLayer() const { return m_layer; }

private:
    Layer* m_layer = nullptr;
};

// The program's router; the input state passes input to it.
extern InputRouter inputRouter;
