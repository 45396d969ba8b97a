/*
 * Builds a line editor whose text can be hidden both on screen and from assistive tools. The
 * constructor gives each editor its own style, which decides how password echo looks, and
 * registers a process-wide accessibility factory on first use. Switching the mask later changes
 * only the echo mode; the style and the accessible interface stay in place.
 */
#include "secret_line_edit.h"

#include "editor_guard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QProxyStyle>

namespace zanth {

namespace {

// The mask character, shown at once (no delay with the last typed character in clear).
class MaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == QStyle::SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Tells assistive tools that this is a protected text, without its value.
class SecretAccessible : public QAccessibleWidget {
public:
    // Derives from the plain widget interface, which offers no text interface through which the
    // characters could be read.
    explicit SecretAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.passwordEdit = true;
        s.editable = true;
        return s;
    }
};

QAccessibleInterface* secretAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("zanth::SecretLineEdit") && object && object->isWidgetType())
        return new SecretAccessible(static_cast<QWidget*>(object));
    // Null lets Qt go on to its other factories for objects of other classes.
    return nullptr;
}

} // namespace

SecretLineEdit::SecretLineEdit(QWidget* parent) : QLineEdit(parent) {
    // The static's initialiser runs once per process, so further editors don't register the
    // factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(secretAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    auto* style = new MaskStyle;
    // setStyle() takes no ownership; as a child, the style is deleted with the editor.
    style->setParent(this);
    setStyle(style);
    new EditorGuard(this);
    setMasked(true);
}

void SecretLineEdit::setMasked(bool masked) {
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace zanth
