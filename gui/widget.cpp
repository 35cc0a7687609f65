/*
 * Implements the base widget's input, placement and drawing. Mouse events walk the child list:
 * MouseDown stops at the first child that takes the press, MouseUp releases and refreshes hover
 * through MouseMove, and MouseMove drags, tracks hover and cursor, re-places the widget from its
 * parent, then recurses. Drawn position, relative position and hit rectangle m_rect are separate
 * fields, and each setter updates a different set of them.
 */
#include "gui/widget.h"

#include "gui/text_table.h"

namespace {
// The logical screen that drags are clamped to and that setPosition flips y against.
const int kScreenWidth = 800;
const int kWidgetScreenHeight = 600;
} // namespace

GUI::WidgetCursorLinks* Widget::s_cursor = nullptr;

Widget::Widget(const std::string& name) : m_effects(GUI::MakeWidgetEffectGroup()), m_name(name) {}

Widget::Widget(const std::string& name, const Rect& rect)
    : m_effects(GUI::MakeWidgetEffectGroup()),
      m_name(name),
      m_width(rect.width),
      m_height(rect.height),
      m_position(rect.x, rect.y),
      m_rect(rect),
      m_initialPosition(rect.x, rect.y)
{
}

Widget::~Widget()
{
    if (m_effects != nullptr) {
        m_effects->Destroy();
    }
}

bool Widget::MouseDown(const Point& p)
{
    // A child that takes the press wins, even when this widget also covers the point.
    for (Widget* child : m_children) {
        if (child->MouseDown(p)) {
            return true;
        }
    }
    if (!HitTest(p) || m_ignorePress) {
        return false;
    }
    m_pressed = true;
    m_pressPoint = p;
    m_pressPosition = m_position;
    if (s_cursor != nullptr) {
        s_cursor->SetPressed();
    }
    return true;
}

void Widget::MouseDoubleClick(const Point&) {}

void Widget::MouseUp(const Point& p)
{
    m_pressed = false;
    for (Widget* child : m_children) {
        child->MouseUp(p);
        child->MouseMove(p);
    }
    MouseMove(p);
}

void Widget::MouseMove(const Point& p)
{
    if (m_pressed && !m_static) {
        // The drag keeps the offset from where the press began. Pressed at (100,100) with the
        // widget at (50,50), a move to (130,90) puts it at (80,40).
        m_position = m_pressPosition + (p - m_pressPoint);
        // Each correction re-bases the drag, so the widget stays under the
        // point where it stopped instead of jumping when the mouse returns.
        auto rebase = [&] {
            m_pressPoint = p;
            m_pressPosition = m_position;
        };
        // Right and top are clamped before left and bottom, so a widget larger than the screen
        // ends at 0 on that axis. A 100-wide widget dragged to x 750 stops at 700.
        if (m_position.x > kScreenWidth - m_width) {
            m_position.x = kScreenWidth - m_width;
            rebase();
        }
        if (m_position.y > kWidgetScreenHeight - m_height) {
            m_position.y = kWidgetScreenHeight - m_height;
            rebase();
        }
        if (m_position.x < 0) {
            m_position.x = 0;
            rebase();
        }
        if (m_position.y < 0) {
            m_position.y = 0;
            rebase();
        }
        m_relativePosition = m_position;
        m_rect = Rect(m_position.x, m_position.y, m_width, m_height);
    }

    if (HitTest(p)) {
        // The hand shows on a hand-cursor widget that takes presses, or on any other widget while
        // it is pressed.
        const bool showHand = (m_handCursor && !m_ignorePress) || (!m_handCursor && m_pressed);
        if (showHand && s_cursor != nullptr) {
            s_cursor->SetActive();
        }
        m_mouseOver = true;
    } else {
        m_mouseOver = false;
    }

    // The widget's rect and position become the parent's position plus its relative position,
    // replacing what the drag above set.
    if (m_parent != nullptr) {
        const Point at = m_parent->GetPosition() + m_relativePosition;
        SetRect(Rect(at.x, at.y, m_width, m_height));
    }

    for (Widget* child : m_children) {
        child->MouseMove(p);
    }
}

void Widget::Draw() {}

void Widget::Rebuild() {}

void Widget::Update(float) {}

void Widget::AcceptMessage(const Message&) {}

Message Widget::QueryState(const Message&) { return Message(); }

void Widget::AddChild(Widget* child) { m_children.push_back(child); }

Widget* Widget::getChild(const std::string& name) const
{
    for (Widget* child : m_children) {
        if (child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

Point Widget::GetParentPosition() const { return m_parent != nullptr ? m_parent->GetPosition() : Point(0, 0); }

void Widget::SetRect(const Rect& rect)
{
    m_rect = rect;
    m_position = Point(rect.x, rect.y);
    m_width = rect.width;
    m_height = rect.height;
}

void Widget::setPosition(const Point& p)
{
    // Flips y: a point 100 from the top becomes y 500 in the bottom-up space.
    m_position = Point(p.x, kWidgetScreenHeight - p.y);
    m_relativePosition = m_position;
    m_rect = Rect(m_position.x, m_position.y, m_width, m_height);
    for (Widget* child : m_children) {
        const Point at = m_position + child->GetRelativePosition();
        child->SetRect(Rect(at.x, at.y, child->GetWidth(), child->GetHeight()));
    }
}

void Widget::ResetPosition()
{
    // The relative position is left as it was.
    m_position = m_initialPosition;
    m_rect = Rect(m_initialPosition.x, m_initialPosition.y, m_width, m_height);
}

void Widget::setInitPosition() { m_initialPosition = m_position; }

void Widget::SetCenterPosition(const Point& p) { m_position = p - Point(m_width / 2, m_height / 2); }

// Integer halves: a width of 5 puts the centre 2 to the right of the position.
Point Widget::GetCenterPosition() const { return m_position + Point(m_width / 2, m_height / 2); }

void Widget::setColor(const Color& color)
{
    m_color = color;
    for (Widget* child : m_children) {
        child->setColor(color);
    }
}

void Widget::SetAlpha(const Color& color) { setColor(color); }

void Widget::SetText(const std::string& text)
{
    // Only the leading '#' is stripped. An id missing from the table, or a table not yet set,
    // gives an empty text.
    if (!text.empty() && text[0] == '#') {
        m_text = TextTable::GetText(text.substr(1));
    } else {
        m_text = text;
    }
}

ParticleEffectHandle Widget::AddEffect(const std::string& name)
{
    if (m_effects == nullptr) {
        return ParticleEffectHandle();
    }
    return m_effects->StartEffect(name);
}

bool Widget::HitTest(const Point& p) const
{
    // The mask is sampled relative to m_position, not m_rect, and a point passes only when its
    // value exceeds the threshold.
    if (m_hitMask != nullptr) {
        if (!m_rect.Contains(p)) {
            return false;
        }
        const Point q = p - m_position;
        return m_hitMask->ValueAt(q.x, q.y) > m_maskThreshold;
    }
    // A 100-wide rectangle with inset 10 hits only its middle 80.
    const Rect shrunk(m_rect.x + m_inset, m_rect.y + m_inset, m_rect.width - 2 * m_inset,
                      m_rect.height - 2 * m_inset);
    return shrunk.Contains(p);
}

void Widget::DrawTree()
{
    Draw();
    if (!m_visible) {
        return;
    }
    for (Widget* child : m_children) {
        child->DrawTree();
    }
    // Without effects or a device, the matrix work below is skipped.
    if (m_effects == nullptr || m_effects->IsEmpty()) {
        return;
    }
    GUI::WidgetDeviceLinks* device = GUI::GetWidgetDevice();
    if (device == nullptr) {
        return;
    }
    // The translation sits inside a pushed world matrix, so drawing after this pop is unaffected.
    device->PushWorldMatrix();
    device->TranslateWorld(static_cast<float>(m_position.x), static_cast<float>(m_position.y), 0.0f);
    m_effects->DrawAll();
    device->PopWorldMatrix();
    device->ForgetBoundTexture();
}

void Widget::SetCursor(GUI::WidgetCursorLinks* cursor) { s_cursor = cursor; }
