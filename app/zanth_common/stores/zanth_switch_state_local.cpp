#include "zanth_switch_state_local.h"

namespace zanth {

ZanthSwitchStateLocal::ZanthSwitchStateLocal(QObject* parent) : QObject(parent) {}

QCoro::Task<void> ZanthSwitchStateLocal::initialize() {
    m_value = false;
    co_return;
}

} // namespace zanth
