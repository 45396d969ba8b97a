/*
 * Decides whether a text starts whole (360 code units pass, 361 do not); showSet can override that
 * later.
 */
#include "zanth_read_more_state_local.h"

namespace zanth {

bool ZanthReadMoreStateLocal::showSet(bool value) {
    m_isShow = value;
    return value;
}

QCoro::Task<void> ZanthReadMoreStateLocal::initialize(QString text) {
    showSet(text.size() <= kMaxWholeLength);
    m_isInitialized = true;
    co_return;
}

} // namespace zanth
