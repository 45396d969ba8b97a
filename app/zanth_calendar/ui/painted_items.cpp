/*
 * Presents rectangles that a widget paints itself to assistive technology as child interfaces. A
 * factory registered with QAccessible wraps the widget in an interface listing its real child
 * widgets first, then one button per item. The item interfaces are made on demand by
 * itemInterface, kept by index through their QAccessible ids, and deleted when setItems replaces
 * the list or the widget dies. They hold no copy of an item, so each query reads the widget's
 * present list and focus.
 */
#include "painted_items.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace zanth::calendar {

// Knows its item only by index. The QPointer turns null when the widget is destroyed, and
// isValid() also covers an index past the list, so it has to be checked before item() is called.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    PaintedItemAccessible(PaintedItemsWidget* owner, int index) : m_owner(owner), m_index(index) {}

    bool isValid() const override { return m_owner && m_index < m_owner->itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_owner && m_owner->window() ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return m_owner->item(m_index).name;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // Rounds outwards to whole pixels: x 10.4 with width 20.2 becomes 10 to 31, so no painted
        // edge is cut off.
        const QRect local = m_owner->item(m_index).rect.toAlignedRect();
        return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.focused = m_owner->hasFocus() && m_owner->focusedItem() == m_index;
        const QRect local = m_owner->item(m_index).rect.toAlignedRect();
        // visibleRegion() leaves out what ancestors clip, so an item scrolled out of view is
        // reported invisible although the widget itself is shown.
        s.invisible = !m_owner->isVisible() || m_owner->visibleRegion().intersected(local).isEmpty();
        s.offscreen = s.invisible;
        return s;
    }

private:
    QPointer<PaintedItemsWidget> m_owner;
    int m_index;
};

// With 2 child widgets and 5 items, children 0 and 1 are the widgets and 2 to 6 the items; child()
// and indexOfChild() must keep to this same order.
class PaintedItemsAccessible : public QAccessibleWidget {
public:
    explicit PaintedItemsAccessible(PaintedItemsWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping) {}

    PaintedItemsWidget* owner() const { return static_cast<PaintedItemsWidget*>(widget()); }
    int childCount() const override { return QAccessibleWidget::childCount() + owner()->itemCount(); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        return owner()->itemInterface(index - widgets);
    }
    // Finds an item by comparing pointers with the cached interfaces, which may create those of
    // lower indexes on the way. An item of another widget gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (auto* item = dynamic_cast<const PaintedItemAccessible*>(child)) {
            for (int i = 0; i < owner()->itemCount(); ++i)
                if (owner()->itemInterface(i) == item)
                    return QAccessibleWidget::childCount() + i;
            return -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override {
        if (owner()->hasFocus() && owner()->focusedItem() >= 0)
            return owner()->itemInterface(owner()->focusedItem());
        return QAccessibleWidget::focusChild();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = owner()->mapFromGlobal(QPoint(x, y));
        // Searched from the end, so where rectangles overlap the later item wins; items also come
        // before child widgets at the same point.
        for (int i = owner()->itemCount() - 1; i >= 0; --i)
            if (owner()->item(i).rect.contains(local))
                return owner()->itemInterface(i);
        return QAccessibleWidget::childAt(x, y);
    }
};

namespace {

// QAccessible offers objects of other classes here too, and null leaves them to other factories.
// The cast also accepts subclasses.
QAccessibleInterface* paintedFactory(const QString&, QObject* object) {
    if (auto* widget = qobject_cast<PaintedItemsWidget*>(object))
        return new PaintedItemsAccessible(widget);
    return nullptr;
}

} // namespace

PaintedItemsWidget::PaintedItemsWidget(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(paintedFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The item interfaces are registered by id without a QObject, so they do not go away with the
// widget by themselves.
PaintedItemsWidget::~PaintedItemsWidget() {
    dropInterfaces();
}

// An index past the end becomes the last item, or -1 when the list is empty. The focus event is
// sent only while the widget has keyboard focus, since otherwise the reader's focus is elsewhere.
void PaintedItemsWidget::setFocusedItem(int index) {
    if (index >= itemCount())
        index = itemCount() - 1;
    if (index == m_focused)
        return;
    m_focused = index;
    update();
    if (hasFocus() && index >= 0 && QAccessible::isActive()) {
        QAccessibleEvent event(itemInterface(index), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Old interfaces go first, because their indexes would point at different items in the new list.
// The focus is clamped directly, not through the virtual setFocusedItem, so no override runs and
// no focus event is sent.
void PaintedItemsWidget::setItems(QList<Item> items) {
    dropInterfaces();
    m_items = std::move(items);
    if (m_focused >= itemCount())
        m_focused = itemCount() - 1;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

QAccessibleInterface* PaintedItemsWidget::itemInterface(int index) const {
    if (index < 0 || index >= itemCount())
        return nullptr;
    auto found = m_interfaces.constFind(index);
    if (found != m_interfaces.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* made = new PaintedItemAccessible(const_cast<PaintedItemsWidget*>(this), index);
    m_interfaces.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

void PaintedItemsWidget::dropInterfaces() {
    for (QAccessible::Id id : std::as_const(m_interfaces))
        QAccessible::deleteAccessibleInterface(id);
    m_interfaces.clear();
}

} // namespace zanth::calendar
