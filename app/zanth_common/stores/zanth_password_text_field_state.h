#pragma once

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"

namespace zanth {

// A password field's store: the text field's store plus whether the password shows in clear.
class ZanthPasswordTextFieldState : public ZanthTextFieldStateLocal {
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged BINDABLE bindableIsVisible)
public:
    explicit ZanthPasswordTextFieldState(QObject* parent = nullptr);

    bool isVisible() const { return m_isVisible; }
    QBindable<bool> bindableIsVisible() { return &m_isVisible; }

    // Returns the new value.
    bool toggleVisible();

Q_SIGNALS:
    void isVisibleChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ZanthPasswordTextFieldState, bool, m_isVisible, false,
                                         &ZanthPasswordTextFieldState::isVisibleChanged)
};

} // namespace zanth
