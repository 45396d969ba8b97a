/*
 * Keeps one observable flag, for which initialize() also serves as a reset, turning a switch
 * already on back off.
 */
#include "zanth_switch_state_local.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

ZanthSwitchStateLocal::ZanthSwitchStateLocal(QObject* parent) : QObject(parent) {
    reserveBindingStorage(this, m_value);
}

QCoro::Task<void> ZanthSwitchStateLocal::initialize() {
    m_value = false;
    co_return;
}

} // namespace zanth
