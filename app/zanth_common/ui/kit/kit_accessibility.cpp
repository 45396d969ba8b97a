#include "kit_accessibility.h"

#include "scale_tap.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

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

class KitAccessible : public QAccessibleWidget {
public:
    KitAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        const QWidget* w = widget();
        switch (t) {
        case QAccessible::Name: {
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
        const QVariant checked = widget()->property(accessible::kChecked);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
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

QAccessibleInterface* kitFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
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
