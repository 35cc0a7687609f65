/*
 * Shared helpers for the GUI tests. A program-wide journal records, in order, what Probe widgets
 * see (mouse events, draws, updates and messages) as "name:event" lines, and Entries filters it by
 * event. ProbeWidget is registered with the widget factory under the tag "Probe". LayerElement and
 * MakeLayer parse layer XML, and LayerFixture resets the journal, the message manager and the
 * script link around each test.
 */
#include "tests/gui/gui_test_support.h"

#include "gui/message_manager.h"

namespace guitest {

namespace {

int IntAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    // A missing element or attribute reads as 0.
    return element != nullptr ? element->IntAttribute(name, 0) : 0;
}

// File positions are (x, y from the top); widgets keep (x, 600 - y).
Rect FileRect(const tinyxml2::XMLElement* element)
{
    // A file y of 100 becomes 500 in the widget's coordinates.
    return Rect(IntAttribute(element, "x"), 600 - IntAttribute(element, "y"), IntAttribute(element, "w"),
        IntAttribute(element, "h"));
}

} // namespace

Journal& TheJournal()
{
    // A function-local static, made on first use and shared by every test, which is why the
    // fixture clears it.
    static Journal journal;
    return journal;
}

Journal Entries(const std::string& what)
{
    const std::string suffix = ":" + what;
    Journal found;
    for (const std::string& entry : TheJournal()) {
        // The entry must be longer than the suffix, so "A:up" matches Entries("up") but a bare
        // ":up" does not.
        const bool endsWith = entry.size() > suffix.size()
            && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (endsWith) {
            found.push_back(entry);
        }
    }
    return found;
}

ProbeWidget::ProbeWidget(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name, FileRect(element))
{
    SetRelativePosition(GetPosition());
    const char* label = element != nullptr ? element->Attribute("label") : nullptr;
    m_label = label != nullptr ? label : "";
    // With refuse="true" a press is still recorded, but MouseDown reports that it was not taken.
    m_refuse = element != nullptr && element->BoolAttribute("refuse", false);
}

bool ProbeWidget::MouseDown(const Point& p)
{
    Record("down");
    // The press is recorded before the refusal is checked, so refused presses still appear in the
    // journal.
    return !m_refuse && Widget::MouseDown(p);
}

void ProbeWidget::MouseUp(const Point& p)
{
    Record("up");
    Widget::MouseUp(p);
}

void ProbeWidget::MouseMove(const Point& p)
{
    Record("move");
    Widget::MouseMove(p);
}

void ProbeWidget::MouseDoubleClick(const Point&) { Record("double"); }

void ProbeWidget::Draw() { Record("draw"); }

void ProbeWidget::Update(float) { Record("update"); }

void ProbeWidget::AcceptMessage(const Message& message)
{
    // Recorded as "name:publisher data".
    Record(message.getPublisher() + " " + message.getData());
}

Message ProbeWidget::QueryState(const Message& message)
{
    // Answers with its own name as the publisher, so the caller can tell which probe replied.
    return Message(GetName(), "answer to " + message.getPublisher());
}

void ProbeWidget::Record(const std::string& what) const { TheJournal().push_back(GetName() + ":" + what); }

void RegisterProbe() { widgetFactory.Register({"Probe", &CreateWidgetOf<ProbeWidget>}); }

LayerElement::LayerElement(const std::string& xml)
{
    // A parse failure fails the test without stopping it; the document is kept as a member, so the
    // parsed element stays valid while this object lives.
    EXPECT_EQ(m_document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
}

std::unique_ptr<Layer> MakeLayer(const std::string& xml)
{
    LayerElement element(xml);
    return std::make_unique<Layer>(element.Get());
}

void LayerFixture::SetUp()
{
    RegisterProbe();
    TheJournal().clear();
    Core::MessageManager.Clear();
    GUI::SetScriptLink(&script);
}

void LayerFixture::TearDown()
{
    GUI::SetScriptLink(nullptr);
    Core::MessageManager.Clear();
    TheJournal().clear();
}

} // namespace guitest
