#pragma once

#include "engine/core/value_types.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/widget.h"

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class Layer;
class RectangleTexture;

// Receives the queued messages of the top layer. This one drops them.
class MessageFunc {
public:
    explicit MessageFunc(Layer* layer) : m_layer(layer) {}
    virtual ~MessageFunc() = default;

    MessageFunc(const MessageFunc&) = delete;
    MessageFunc& operator=(const MessageFunc&) = delete;

    virtual void operator()(const Message& message);

protected:
    // The layer that owns this handler.
    Layer* m_layer;
};

// Hands each message to a Lua global function.
class LuaHandlerFunc : public MessageFunc {
public:
    LuaHandlerFunc(Layer* layer, const std::string& functionName)
        : MessageFunc(layer), m_functionName(functionName)
    {
    }

    void operator()(const Message& message) override;

private:
    std::string m_functionName;
};

// One screen's worth of widgets, read from a "Layer" element of a layers
// file: backgrounds, the widgets (children linked to their parents), the
// transform the transitions change, and the handler of the messages that
// arrive while this layer is on top. The layer owns its widgets.
class Layer {
public:
    explicit Layer(const tinyxml2::XMLElement* element);
    virtual ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The backgrounds, then every widget without a parent with its tree.
    virtual void Draw();
    // Every widget in creation order, children included.
    void Update(float dt);

    // From the last created widget to the first; each widget's direct
    // children are offered the press through the base handling before the
    // widget itself. True when a widget took it.
    bool MouseDown(const Point& p);
    void MouseUp(const Point& p);
    void MouseMove(const Point& p);
    // From the first created widget to the last.
    void MouseDoubleClick(const Point& p);
    // Every widget receives the message "KeyPress" with the key as decimal
    // text.
    void KeyPress(int key);
    // Hands the queued messages, newest first, to the handler until the
    // queue is empty; nothing while the start script runs.
    void DispatchMessages();

    // The first widget of that name, or null.
    Widget* getWidget(const std::string& name) const;
    bool IsWidgetExists(const std::string& name) const;
    // The rotation centre moves to the middle of the named widget.
    void UpdateRotateCenter(const std::string& name);
    void ResetPositions();
    // Takes ownership; the first widget of a name stays the one found by it.
    void AddWidget(Widget* widget);

    const std::string& GetName() const { return m_name; }
    const std::vector<Widget*>& GetWidgets() const { return m_widgets; }
    bool HasHandler() const { return m_handler != nullptr; }

    const glm::vec3& GetOffset() const { return m_offset; }
    void SetOffset(const glm::vec3& offset) { m_offset = offset; }
    const glm::vec3& GetRotationCenter() const { return m_rotationCenter; }
    void SetRotationCenter(const glm::vec3& center) { m_rotationCenter = center; }
    // Degrees about the z axis.
    float GetAngle() const { return m_angle; }
    void SetAngle(float degrees) { m_angle = degrees; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }

protected:
    // Gives every widget that names a parent its parent and its place
    // relative to it. A widget whose parent the layer does not hold stays at
    // the top level.
    void LinkParents();

private:
    void ReadControls(const tinyxml2::XMLElement* controls, const std::string& parentName);
    void DrawWideBackground();

    RectangleTexture* m_background = nullptr;
    RectangleTexture* m_wideBackground = nullptr;
    std::map<std::string, Widget*> m_widgetsByName;
    std::vector<Widget*> m_widgets;
    std::unique_ptr<MessageFunc> m_handler;
    std::string m_name;
    glm::vec3 m_offset = glm::vec3(0.0f, 0.0f, 0.0f);
    glm::vec3 m_rotationCenter = glm::vec3(400.0f, 300.0f, 0.0f);
    float m_angle = 0.0f;
    float m_scale = 1.0f;
};
