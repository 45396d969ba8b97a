/*
 * Holds one bindable flag that set() writes and observers read or bind to.
 */
#pragma once

#include "zanth_common/stores/base/binding_storage.h"

#include <QObject>
#include <QProperty>

namespace zanth {

// Whether the whole window is blurred (while the application is inactive).
class BlurAppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBlur READ isBlur NOTIFY isBlurChanged BINDABLE bindableIsBlur)
public:
    explicit BlurAppState(QObject* parent = nullptr) : QObject(parent) { reserveBindingStorage(this, m_isBlur); }

    bool isBlur() const { return m_isBlur; }
    QBindable<bool> bindableIsBlur() { return &m_isBlur; }
    bool set(bool value);

Q_SIGNALS:
    void isBlurChanged();

private:
    // Starts as false; the property compares before it stores, so writing the value it already has
    // emits no isBlurChanged.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BlurAppState, bool, m_isBlur, false, &BlurAppState::isBlurChanged)
};

} // namespace zanth
