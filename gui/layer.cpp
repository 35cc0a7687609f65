/*
 * Builds a layer from its "Layer" element and runs it each frame. The constructor reads the
 * backgrounds, the handler and the widgets; nested "Controls" are read depth-first, each widget
 * carrying its parent's name. LinkParents then turns those names into parent links and positions,
 * so it must run after every widget is read. Draw, Update and input walk m_widgets in creation
 * order or in reverse. DispatchMessages drains the shared message queue into the handler while
 * this layer is on top.
 */
#include "gui/layer.h"

#include "engine/core/conversions.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/loading_progress.h"
#include "engine/system/log.h"
#include "gui/factories.h"
#include "gui/message_manager.h"
#include "state/game_info.h"

#include <tinyxml2.h>

namespace {

// The logical screen height; LinkParents uses it to undo the (x, 600 - y) form of a child's stored
// position.
const int kScreenHeight = 600;
// The wide background is drawn for a 1080-line picture on a screen whose
// width the centred 4:3 area does not stretch.
const float kWideBackgroundScaleX = 0.71684587f;
// The wide picture is stretched to this many lines: scaleY = 1080 / picture height, so a 540-line
// picture is drawn twice as tall.
const float kWideBackgroundLines = 1080.0f;

// An element with no text gives an empty string, which lets a "Script" element without a function
// name be caught.
std::string TextOf(const tinyxml2::XMLElement* element)
{
    const char* text = element->GetText();
    return text != nullptr ? text : "";
}

// The picture named by the "texture" child's "name"; null when the element
// names none or the resource manager has no such picture.
RectangleTexture* ReadPicture(const tinyxml2::XMLElement* element)
{
    const tinyxml2::XMLElement* texture = element->FirstChildElement("texture");
    const char* id = texture != nullptr ? texture->Attribute("name") : nullptr;
    return id != nullptr ? GUI::LookUpLayerTexture(id) : nullptr;
}

// Binds first so that the draw uses this picture, placed at the origin of the current transform.
void DrawAtOrigin(const RectangleTexture& texture)
{
    texture.Bind();
    texture.Draw(Point(0, 0));
}

// A widget without "dev" is always kept; with one, it is kept only when its value, read by
// StringToBool, equals the debug-mode flag.
bool PassesDeveloperFilter(const tinyxml2::XMLElement* element)
{
    const char* dev = element->Attribute("dev");
    return dev == nullptr || StringToBool(dev) == gameInfo.IsDebugMode();
}

// Whether the widget is the candidate or one of its ancestors, which would
// make the widget its own ancestor.
bool IsInAncestry(const Widget* widget, const Widget* candidate)
{
    // Follows parents already linked earlier in LinkParents; if A already has parent B, linking B
    // under A finds B in A's chain and is refused.
    for (const Widget* at = candidate; at != nullptr; at = at->GetParent()) {
        if (at == widget) {
            return true;
        }
    }
    return false;
}

} // namespace

// The base handler ignores every message, so a layer with a "Handler" element still empties its
// queue.
void MessageFunc::operator()(const Message&) {}

void LuaHandlerFunc::operator()(const Message& message)
{
    const Message copy = message;
    GUI::ScriptLink* link = GUI::GetScriptLink();
    // Without a link the message is dropped and the failure logged under the layer's name.
    if (link == nullptr) {
        LogError("Layer " + m_layer->GetName(), "No Lua host to call the handler " + m_functionName);
        return;
    }
    link->CallHandler(m_functionName, copy);
}

// A null element leaves an unnamed layer with no widgets or handler.
Layer::Layer(const tinyxml2::XMLElement* element)
{
    if (element == nullptr) {
        return;
    }
    const char* name = element->Attribute("name");
    m_name = name != nullptr ? name : "";

    // Children are read in file order; a later background or handler element replaces an earlier
    // one, and unknown tags are ignored.
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag == "Background") {
            m_background = ReadPicture(child);
        } else if (tag == "BackgroundWide") {
            m_wideBackground = ReadPicture(child);
        } else if (tag == "Controls") {
            ReadControls(child, "");
        } else if (tag == "Handler") {
            m_handler = std::make_unique<MessageFunc>(this);
        } else if (tag == "Script") {
            const std::string function = TextOf(child);
            if (function.empty()) {
                LogError("Layer " + m_name, "A \"Script\" element names no function; it is left out");
            } else {
                m_handler = std::make_unique<LuaHandlerFunc>(this, function);
            }
        }
    }
    // Runs once every widget is read, so a parent name resolves whatever the file order of the
    // "Controls" elements.
    LinkParents();
}

Layer::~Layer()
{
    for (Widget* widget : m_widgets) {
        delete widget;
    }
}

void Layer::ReadControls(const tinyxml2::XMLElement* controls, const std::string& parentName)
{
    for (const tinyxml2::XMLElement* child = controls->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // A widget dropped by the filter takes its inner "Controls" with it.
        if (PassesDeveloperFilter(child)) {
            // An unknown type is logged by the factory; the widget and
            // everything inside it are left out and the layer goes on.
            if (Widget* widget = widgetFactory.Create(child)) {
                widget->SetParentName(parentName);
                AddWidget(widget);
                if (const tinyxml2::XMLElement* inner = child->FirstChildElement("Controls")) {
                    ReadControls(inner, widget->GetName());
                }
            }
        }
        // Steps the loading screen once per child element, kept or not, after its subtree.
        DrawLoadingProgress();
    }
}

void Layer::LinkParents()
{
    for (Widget* widget : m_widgets) {
        if (widget->GetParentName().empty()) {
            continue;
        }
        Widget* parent = getWidget(widget->GetParentName());
        if (parent == nullptr || IsInAncestry(widget, parent)) {
            LogError("Layer " + m_name,
                "The widget \"" + widget->GetName() + "\" names the parent \"" + widget->GetParentName()
                    + "\", which the layer cannot give it; it stays at the top level");
            widget->SetParentName("");
            continue;
        }
        widget->SetParent(parent);
        // Widgets keep their file position as (x, 600 - y); a child's file y
        // counts down from its parent's top edge.
        Point relative = widget->GetRelativePosition();
        // Turns the stored y back into an offset from the parent's bottom: parent height 100, file
        // y 20, stored 580 gives 100 + 580 - 600 = 80.
        relative.y = parent->GetRect().height + relative.y - kScreenHeight;
        widget->SetRelativePosition(relative);
        // Until the second pass the rectangle holds only the relative place.
        widget->SetRect(Rect(relative.x, relative.y, widget->GetWidth(), widget->GetHeight()));
        parent->AddChild(widget);
    }
    // Parents come before their children, so a grandchild is placed after
    // its parent has moved.
    for (Widget* widget : m_widgets) {
        if (Widget* parent = widget->GetParent()) {
            // The parent's position plus the offset: a parent at (100, 400) and an offset of (10,
            // 80) place the widget at (110, 480).
            const Point at = parent->GetPosition() + widget->GetRelativePosition();
            widget->SetRect(Rect(at.x, at.y, widget->GetWidth(), widget->GetHeight()));
        }
    }
}

void Layer::Draw()
{
    if (m_background != nullptr) {
        DrawAtOrigin(*m_background);
    }
    // Drawn after the plain background, so on a 4:3 screen it covers it.
    if (m_wideBackground != nullptr) {
        if (g_renderDevice.IsWidescreen()) {
            DrawWideBackground();
        } else {
            // On a 4:3 screen it simply covers the other background.
            DrawAtOrigin(*m_wideBackground);
        }
    }
    for (Widget* widget : m_widgets) {
        // Only roots are drawn here; children are left to their parent's DrawTree.
        if (widget->GetParent() == nullptr) {
            widget->DrawTree();
        }
    }
}

void Layer::DrawWideBackground()
{
    const int pictureHeight = m_wideBackground->GetPictureHeight();
    // A zero height would divide by zero in scaleY.
    if (pictureHeight <= 0) {
        return;
    }
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    // The full viewport lets the picture reach past the centred 4:3 area into the side strips.
    g_renderDevice.SetFullViewport();
    const float scaleY = kWideBackgroundLines / static_cast<float>(pictureHeight);
    g_renderDevice.Scale(kWideBackgroundScaleX, scaleY, 1.0f);
    m_wideBackground->Bind();
    g_renderDevice.DrawRect(0, 0, m_wideBackground->GetTextureWidth(), pictureHeight);
    g_renderDevice.PopMatrix();
    // Back to the centred 4:3 area the frame draws in: pushing the logical
    // viewport sets it, and popping at once leaves the stacks as they were.
    g_renderDevice.SetLogicalViewport();
    g_renderDevice.PopOrtho();
    g_renderDevice.SetMatrixMode(RenderDevice::World);
}

void Layer::Update(float dt)
{
    for (Widget* widget : m_widgets) {
        widget->Update(dt);
    }
}

bool Layer::MouseDown(const Point& p)
{
    // Widgets read from a file sit after their parent, so this reverse walk offers a child its own
    // MouseDown before reaching the parent, whose loop offers it again through the base handling.
    for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
        Widget* widget = *it;
        for (Widget* child : widget->GetChildren()) {
            if (child->Widget::MouseDown(p)) {
                return true;
            }
        }
        if (widget->MouseDown(p)) {
            return true;
        }
    }
    return false;
}

void Layer::MouseUp(const Point& p)
{
    // Release and move reach every widget, with no widget able to stop them.
    for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
        (*it)->MouseUp(p);
    }
}

void Layer::MouseMove(const Point& p)
{
    for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
        (*it)->MouseMove(p);
    }
}

void Layer::MouseDoubleClick(const Point& p)
{
    for (Widget* widget : m_widgets) {
        widget->MouseDoubleClick(p);
    }
}

void Layer::KeyPress(int key)
{
    // Built once for all widgets; key 27 is sent as "27".
    const Message message("KeyPress", std::to_string(key));
    for (Widget* widget : m_widgets) {
        widget->AcceptMessage(message);
    }
}

void Layer::DispatchMessages()
{
    // The test is checked before each message, so the start script starting holds back what is
    // still queued; with no handler each message is taken and dropped.
    while (!Core::MessageManager.IsEmpty() && !GUI::IsStartScriptRunning()) {
        const Message message = Core::MessageManager.TakeNewest();
        if (m_handler != nullptr) {
            (*m_handler)(message);
        }
    }
}

Widget* Layer::getWidget(const std::string& name) const
{
    // The map keeps the first widget of a name, since AddWidget never replaces an entry.
    auto it = m_widgetsByName.find(name);
    return it == m_widgetsByName.end() ? nullptr : it->second;
}

bool Layer::IsWidgetExists(const std::string& name) const { return m_widgetsByName.count(name) != 0; }

void Layer::UpdateRotateCenter(const std::string& name)
{
    const Widget* widget = getWidget(name);
    if (widget == nullptr) {
        LogError("Layer " + m_name, "UpdateRotateCenter: no widget \"" + name + "\"; the centre stays");
        return;
    }
    const Point position = widget->GetPosition();
    // The middle of the widget: at (100, 200) and 50 by 20 the centre is (125, 210).
    const float x = static_cast<float>(position.x) + static_cast<float>(widget->GetWidth()) * 0.5f;
    const float y = static_cast<float>(position.y) + static_cast<float>(widget->GetHeight()) * 0.5f;
    m_rotationCenter = glm::vec3(x, y, 0.0f);
}

void Layer::ResetPositions()
{
    for (Widget* widget : m_widgets) {
        widget->ResetPosition();
    }
}

void Layer::AddWidget(Widget* widget)
{
    m_widgets.push_back(widget);
    // A second widget of the same name stays in m_widgets and is drawn and updated, but the lookup
    // by name finds only the first.
    m_widgetsByName.insert({widget->GetName(), widget});
    // m_name is read before any "Controls", so widgets built by the constructor get the layer's
    // name.
    widget->SetLayerName(m_name);
}
