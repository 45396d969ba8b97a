#pragma once

#include <QAccessible>
#include <QObject>
#include <QWidget>

#include <functional>

namespace zanth {

// The keyboard's way into a control that takes a click but draws itself, without a press surface
// (a rail tab, a link row): while it has a press, Tab stops at it, Enter, Return and Space run the
// press, its focus ring shows when the focus came by keyboard, and a screen reader finds it in its
// role with a press action that runs the same press. Without a press it is none of these.
class KeyPress : public QObject {
    Q_OBJECT
public:
    using Press = std::function<void()>;

    // Attaching twice keeps the first helper and gives it the new press.
    static KeyPress* attach(QWidget* control, Press press, QAccessible::Role role = QAccessible::Button,
                            double ringRadius = 4);
    // The helper of a control, or null.
    static KeyPress* of(const QWidget* control);

    void setPress(Press press);
    bool hasPress() const { return static_cast<bool>(m_press); }
    // Runs the press as a click would; false without one or while the control is disabled.
    bool trigger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyPress(QWidget* control, QAccessible::Role role);

    QWidget* m_control;
    QAccessible::Role m_role;
    Press m_press;
};

} // namespace zanth
