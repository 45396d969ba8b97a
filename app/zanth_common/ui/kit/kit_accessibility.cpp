#include "kit_accessibility.h"

#include "scale_tap.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/key_press.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextDocumentFragment>

namespace zanth {

namespace {

// The texts the element shows, in reading order (top to bottom, then left to right).
QString visibleText(const QWidget* widget) {
    QList<const TextView*> views;
    for (const TextView* view : widget->findChildren<const TextView*>()) {
        if (view->isVisibleTo(widget) && !view->text().trimmed().isEmpty())
            views << view;
    }
    auto at = [widget](const TextView* v) { return v->mapTo(widget, QPoint(0, 0)); };
    std::stable_sort(views.begin(), views.end(), [&](const TextView* a, const TextView* b) {
        const QPoint pa = at(a), pb = at(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList parts;
    for (const TextView* view : views)
        parts << view->text().simplified();
    return parts.join(QLatin1Char(' '));
}

QString plain(const QString& maybeRich) {
    if (!Qt::mightBeRichText(maybeRich))
        return maybeRich;
    return QTextDocumentFragment::fromHtml(maybeRich).toPlainText().simplified();
}

// The list a row widget of a VirtualList belongs to, or null.
VirtualList* listOfRow(const QWidget* row) {
    QWidget* viewport = row->parentWidget();
    auto* list = viewport ? qobject_cast<VirtualList*>(viewport->parentWidget()) : nullptr;
    return list && list->viewport() == viewport ? list : nullptr;
}

// The element that reads the row as one of its items, or null.
QWidget* readerListOf(const QWidget* row) {
    for (QWidget* up = row->parentWidget(); up; up = up->parentWidget()) {
        if (const auto* items = dynamic_cast<const accessible::ReaderItems*>(up))
            return items->readerItems().contains(const_cast<QWidget*>(row)) ? up : nullptr;
    }
    return nullptr;
}

bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
        return true;
    default:
        return false;
    }
}

// The controls inside a widget read as a whole, in reading order; a control's own insides are
// its own.
void collectControls(const QWidget* under, QList<QAccessibleInterface*>& controls) {
    for (QObject* object : under->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(under))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face && isControl(face->role()))
            controls << face;
        else
            collectControls(widget, controls);
    }
}

class KitAccessible : public QAccessibleWidget {
public:
    KitAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // A press surface reads as a button once it has a press: the interface may be made (and kept)
    // before the press is set, when the surface is named as it is built.
    QAccessible::Role role() const override {
        if (const QVariant set = widget()->property(accessible::kRole); set.isValid())
            return QAccessible::Role(set.toInt());
        if (const auto* surface = qobject_cast<const InkSurface*>(widget()))
            return surface->isInteractive() ? QAccessible::Button : QAccessible::Client;
        return QAccessibleWidget::role();
    }

    // A list's row answers to its list, not to the list's viewport.
    QAccessibleInterface* parent() const override {
        if (role() == QAccessible::ListItem) {
            if (VirtualList* list = listOfRow(widget()))
                return QAccessible::queryAccessibleInterface(list);
            if (QWidget* list = readerListOf(widget()))
                return QAccessible::queryAccessibleInterface(list);
        }
        return QAccessibleWidget::parent();
    }

    bool whole() const { return widget()->property(accessible::kWhole).toBool(); }
    QList<QAccessibleInterface*> controls() const {
        QList<QAccessibleInterface*> found;
        collectControls(widget(), found);
        return found;
    }

    int childCount() const override {
        return whole() ? int(controls().size()) : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        if (!whole())
            return QAccessibleWidget::child(index);
        const QList<QAccessibleInterface*> found = controls();
        return index >= 0 && index < found.size() ? found.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!whole())
            return QAccessibleWidget::indexOfChild(child);
        return int(controls().indexOf(const_cast<QAccessibleInterface*>(child)));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!whole())
            return QAccessibleWidget::childAt(x, y);
        for (QAccessibleInterface* control : controls())
            if (control->rect().contains(x, y))
                return control;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        const QWidget* w = widget();
        switch (t) {
        case QAccessible::Name: {
            // An element whose name follows what it shows now (a recycled row) says it itself.
            if (w->metaObject()->indexOfMethod("readerText()") >= 0) {
                QString text;
                QMetaObject::invokeMethod(const_cast<QWidget*>(w), "readerText", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, text));
                if (!text.isEmpty())
                    return text;
            }
            if (const QString label = w->property(accessible::kLabel).toString(); !label.isEmpty())
                return label;
            if (const QString own = w->accessibleName(); !own.isEmpty() && !accessible::isTestLabel(own))
                return own;
            if (const auto* view = qobject_cast<const TextView*>(w))
                return view->text();
            if (const QString text = visibleText(w); !text.isEmpty())
                return text;
            // An icon button: its tooltip says what it does.
            return plain(w->toolTip());
        }
        case QAccessible::Description:
            return w->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->property(accessible::kUnavailable).toBool())
            s.disabled = true;
        if (widget()->property(accessible::kBusy).toBool())
            s.busy = true;
        const QVariant checked = widget()->property(accessible::kChecked);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        if (role() == QAccessible::ListItem) {
            if (VirtualList* list = listOfRow(widget())) {
                const int current = list->currentRow();
                s.focusable = true;
                s.selectable = true;
                const bool here = current >= 0 && list->widgetForRow(current) == widget();
                s.selected = here;
                s.focused = here && list->hasFocus();
            } else if (QWidget* list = readerListOf(widget())) {
                const auto* items = dynamic_cast<const accessible::ReaderItems*>(list);
                const bool here = items->readerCurrent() == widget();
                s.focusable = true;
                s.selectable = true;
                s.selected = here;
                s.focused = here && list->hasFocus();
            }
        }
        const QVariant expanded = widget()->property(accessible::kExpanded);
        if (expanded.isValid()) {
            s.expandable = true;
            s.expanded = expanded.toBool();
            s.collapsed = !expanded.toBool();
        }
        return s;
    }

    bool pressable() const {
        if (const KeyPress* keys = KeyPress::of(widget()))
            return keys->hasPress();
        return qobject_cast<const InkSurface*>(widget()) || qobject_cast<const ScaleTap*>(widget());
    }

    bool toggles() const {
        return !qobject_cast<const InkSurface*>(widget()) &&
               widget()->property(accessible::kChecked).isValid() && widget()->isEnabled();
    }

    // The action a screen reader runs comes first: Qt's own list starts with "SetFocus".
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable() && !names.contains(pressAction()))
            names.prepend(pressAction());
        if (toggles() && !names.contains(toggleAction()))
            names.prepend(toggleAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            if (auto* surface = qobject_cast<InkSurface*>(widget())) {
                surface->trigger();
                return;
            }
            if (KeyPress* keys = KeyPress::of(widget())) {
                keys->trigger();
                return;
            }
            // A box or a switch toggles on Space, a card taps on it: the reader's action goes the
            // keyboard's way.
            if (toggles() || qobject_cast<ScaleTap*>(widget())) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(widget(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(widget(), &release);
                return;
            }
        }
        QAccessibleWidget::doAction(action);
    }
};

// A VirtualList as a screen reader gets it: a list whose items are the rows in view, as they are
// built for the screen; nothing is built for the reader, so a long list costs what a short one does.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(VirtualList* list) : QAccessibleWidget(list, QAccessible::List) {}

    VirtualList* list() const { return static_cast<VirtualList*>(widget()); }

    int childCount() const override { return int(list()->shownRows().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<int> rows = list()->shownRows();
        if (index < 0 || index >= int(rows.size()))
            return nullptr;
        QWidget* row = list()->widgetForRow(rows[std::size_t(index)]);
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object())
            return -1;
        const std::vector<int> rows = list()->shownRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (list()->widgetForRow(rows[i]) == child->object())
                return int(i);
        }
        return -1;
    }

    QAccessibleInterface* focusChild() const override {
        const int current = list()->currentRow();
        QWidget* row = current >= 0 && list()->hasFocus() ? list()->widgetForRow(current) : nullptr;
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* row = child(i);
            if (row && row->rect().contains(x, y))
                return row;
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (const QString label = widget()->property(accessible::kLabel).toString(); !label.isEmpty())
                return label;
            if (const QString own = widget()->accessibleName();
                !own.isEmpty() && !accessible::isTestLabel(own))
                return own;
        }
        return QAccessibleWidget::text(t);
    }
};

// A view that names its items itself (accessible::ReaderItems), as a list of them.
class ItemsAccessible : public QAccessibleWidget {
public:
    explicit ItemsAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::List) {}

    const accessible::ReaderItems* items() const {
        return dynamic_cast<const accessible::ReaderItems*>(widget());
    }
    QList<QWidget*> rows() const { return items()->readerItems(); }

    int childCount() const override { return int(rows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> all = rows();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() ? int(rows().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        QWidget* current = widget()->hasFocus() ? items()->readerCurrent() : nullptr;
        return current ? QAccessible::queryAccessibleInterface(current) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* row : rows()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
            if (face && face->rect().contains(x, y))
                return face;
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (const QString label = widget()->property(accessible::kLabel).toString(); !label.isEmpty())
                return label;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* kitFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* list = qobject_cast<VirtualList*>(widget))
        return new ListAccessible(list);
    if (dynamic_cast<accessible::ReaderItems*>(widget))
        return new ItemsAccessible(widget);
    const QVariant role = widget->property(accessible::kRole);
    if (role.isValid())
        return new KitAccessible(widget, QAccessible::Role(role.toInt()));
    // Qt's own widgets (line edits, scroll areas) keep their interfaces.
    const bool ours = QByteArray(widget->metaObject()->className()).startsWith("zanth::") ||
                      widget->metaObject() == &QWidget::staticMetaObject;
    if (!ours)
        return nullptr;
    if (auto* surface = qobject_cast<InkSurface*>(widget))
        return new KitAccessible(widget,
                                 surface->isInteractive() ? QAccessible::Button : QAccessible::Client);
    if (qobject_cast<TextView*>(widget))
        return new KitAccessible(widget, QAccessible::StaticText);
    // A plain element labelled for tests is read by what it shows.
    if (accessible::isTestLabel(widget->accessibleName()))
        return new KitAccessible(widget, QAccessible::Client);
    return nullptr;
}

} // namespace

void installKitAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(kitFactory);
}

} // namespace zanth
