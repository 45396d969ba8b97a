/*
 * Adds a visibility flag to the text field's store; it starts false, and toggleVisible() returns
 * the value just written.
 */
#include "zanth_password_text_field_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

ZanthPasswordTextFieldState::ZanthPasswordTextFieldState(QObject* parent)
    : ZanthTextFieldStateLocal(parent) {
    reserveBindingStorage(this, m_isVisible);
}

bool ZanthPasswordTextFieldState::toggleVisible() {
    m_isVisible = !m_isVisible;
    return m_isVisible;
}

} // namespace zanth
