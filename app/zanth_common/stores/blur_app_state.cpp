/*
 * Sets the blur flag and hands the given value back.
 */
#include "blur_app_state.h"

namespace zanth {

bool BlurAppState::set(bool value) {
    m_isBlur = value;
    return value;
}

} // namespace zanth
