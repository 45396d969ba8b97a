#include "zanth_password_text_field_state.h"

namespace zanth {

ZanthPasswordTextFieldState::ZanthPasswordTextFieldState(QObject* parent)
    : ZanthTextFieldStateLocal(parent) {}

bool ZanthPasswordTextFieldState::toggleVisible() {
    m_isVisible = !m_isVisible;
    return m_isVisible;
}

} // namespace zanth
