#pragma once

#include <QAccessible>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace zanth {

// What a screen reader hears of a kit element: its role, and where its visible text is not its
// own, the text that names it (a check box's row, a field's label). The kit's accessibility
// factory reads these; "@id…" labels stay the elements' object names for tests and are never read.
namespace accessible {

inline constexpr const char* kRole = "zanthAccessibleRole";
inline constexpr const char* kLabel = "zanthAccessibleLabel";
inline constexpr const char* kChecked = "zanthAccessibleChecked";
inline constexpr const char* kExpanded = "zanthAccessibleExpanded";

// An item read as a whole: its name says what it shows, and of what is inside it only the
// controls (buttons, links, boxes) are its children, so that nothing is read twice.
inline constexpr const char* kWhole = "zanthAccessibleWhole";

inline constexpr const char* kUnavailable = "zanthAccessibleUnavailable";
inline constexpr const char* kBusy = "zanthAccessibleBusy";

inline void setRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRole, int(role));
}

// A kit button, greyed or not: a greyed one is still a button, announced as unavailable rather
// than passed over as a plain box.
inline void setButton(QWidget* widget, bool available) {
    const QVariant before = widget->property(kUnavailable);
    setRole(widget, QAccessible::Button);
    widget->setProperty(kUnavailable, !available);
    if (before.isValid() && before.toBool() == available && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

inline void setLabel(QWidget* widget, const QString& label) {
    widget->setProperty(kLabel, label);
}

// A state that changed tells the assistive technology at once.
inline void setChecked(QWidget* widget, bool checked) {
    const QVariant before = widget->property(kChecked);
    widget->setProperty(kChecked, checked);
    if (before.isValid() && before.toBool() != checked && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

inline void setExpanded(QWidget* widget, bool expanded) {
    const QVariant before = widget->property(kExpanded);
    widget->setProperty(kExpanded, expanded);
    if (before.isValid() && before.toBool() != expanded && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.expanded = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// An element a screen reader gets as a list (role List) of the item widgets it names, in the
// order they are read (the screen's, top to bottom): a view that places its own rows in a
// viewport, whose widget tree holds them in no order. Each item is a ListItem answering to it.
class ReaderItems {
public:
    virtual ~ReaderItems() = default;
    virtual QList<QWidget*> readerItems() const = 0;
    // The item the keyboard stands on; null for none.
    virtual QWidget* readerCurrent() const { return nullptr; }
};

// An "@id…" test label, never read out.
inline bool isTestLabel(const QString& name) {
    return name.startsWith(QLatin1String("@id"));
}

} // namespace accessible

} // namespace zanth
