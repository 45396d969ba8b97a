/*
 * Builds the donor-day store and runs its initialize() straight from the constructor.
 */
#include "donors_state_local.h"

namespace zanth::workspace {

DonorsStateLocal::DonorsStateLocal(QObject* parent) : NetworkState(parent) {
    initialize();
}

} // namespace zanth::workspace
