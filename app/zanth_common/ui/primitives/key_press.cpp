#include "key_press.h"

#include "accessible_role.h"
#include "focus_ring.h"

#include <QKeyEvent>
#include <QPainterPath>

namespace zanth {

KeyPress::KeyPress(QWidget* control, QAccessible::Role role)
    : QObject(control), m_control(control), m_role(role) {
    setObjectName(QStringLiteral("KeyPress"));
}

KeyPress* KeyPress::attach(QWidget* control, Press press, QAccessible::Role role, double ringRadius) {
    KeyPress* helper = of(control);
    if (!helper) {
        helper = new KeyPress(control, role);
        control->installEventFilter(helper);
        // Its own children (a glyph, a title) cover most of it: the ring is drawn above them.
        FocusRing::attachOverOwnChildren(control, [ringRadius](const QRectF& box) {
            QPainterPath shape;
            shape.addRoundedRect(box, ringRadius, ringRadius);
            return shape;
        });
        accessible::setRole(control, role);
    }
    helper->setPress(std::move(press));
    return helper;
}

KeyPress* KeyPress::of(const QWidget* control) {
    return control ? control->findChild<KeyPress*>(QStringLiteral("KeyPress"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void KeyPress::setPress(Press press) {
    m_press = std::move(press);
    // As a press surface: the keyboard stops here, a click leaves the focus where it was.
    m_control->setFocusPolicy(m_press ? Qt::TabFocus : Qt::NoFocus);
    // Without a press it is only shown text: a reader should not offer to press it.
    accessible::setRole(m_control, m_press ? m_role : QAccessible::Client);
}

bool KeyPress::trigger() {
    if (!m_press || !m_control->isEnabled())
        return false;
    // The press may delete the control (a page rebuilt around it): it runs from a copy.
    const Press press = m_press;
    press();
    return true;
}

bool KeyPress::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_control || event->type() != QEvent::KeyPress || !m_press)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool activates = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                           key->key() == Qt::Key_Enter;
    if (!activates || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    // Held down, the key would press again and again: one press per stroke.
    if (!key->isAutoRepeat())
        trigger();
    return true;
}

} // namespace zanth
