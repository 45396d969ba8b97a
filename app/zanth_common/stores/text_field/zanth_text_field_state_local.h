#pragma once

#include "focus_node.h"
#include "text_editing_controller.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {

// The store of one form field: the controller the field edits, its focus node, and the
// controller's text mirrored into an observable. The computed values read the trimmed text.
class ZanthTextFieldStateLocal : public QObject, public Disposable {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged BINDABLE bindableText)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged BINDABLE bindableIsEmpty)
    Q_PROPERTY(bool isNotEmpty READ isNotEmpty NOTIFY isNotEmptyChanged BINDABLE bindableIsNotEmpty)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged BINDABLE bindableLength)
public:
    explicit ZanthTextFieldStateLocal(QObject* parent = nullptr);

    // Replaces the controller: fields must be bound to it only after this.
    QCoro::Task<void> initialize(std::optional<QString> initText = std::nullopt);
    QCoro::Task<void> dispose() override;

    // The controller is untouched, so the field keeps showing its own text.
    void setText(const QString& value);
    void setControllerText(const QString& value);
    void reset();

    TextEditingController* controller() const { return m_controller; }
    // Null before initialize().
    FocusNode* focusNode() const { return m_focusNode; }

    QString text() const { return m_text; }
    QBindable<QString> bindableText() { return &m_text; }
    bool isEmpty() const { return m_isEmpty; }
    QBindable<bool> bindableIsEmpty() { return &m_isEmpty; }
    bool isNotEmpty() const { return m_isNotEmpty; }
    QBindable<bool> bindableIsNotEmpty() { return &m_isNotEmpty; }
    int length() const { return m_length; }
    QBindable<int> bindableLength() { return &m_length; }

Q_SIGNALS:
    void textChanged();
    void isEmptyChanged();
    void isNotEmptyChanged();
    void lengthChanged();

private:
    QPointer<TextEditingController> m_controller;
    QPointer<FocusNode> m_focusNode;
    // Holds the mirroring of the controller into the text, from initialize() to dispose().
    Lifetime m_lifetime;

    Q_OBJECT_BINDABLE_PROPERTY(ZanthTextFieldStateLocal, QString, m_text,
                               &ZanthTextFieldStateLocal::textChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ZanthTextFieldStateLocal, bool, m_isEmpty, true,
                                         &ZanthTextFieldStateLocal::isEmptyChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ZanthTextFieldStateLocal, bool, m_isNotEmpty, false,
                                         &ZanthTextFieldStateLocal::isNotEmptyChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ZanthTextFieldStateLocal, int, m_length, 0,
                                         &ZanthTextFieldStateLocal::lengthChanged)
};

} // namespace zanth
