#include "bind.h"

namespace zanth {

Q_LOGGING_CATEGORY(lcBind, "zanth.bind")

void Binding::reset() {
    delete m_subscription.data();
    m_subscription.clear();
}

} // namespace zanth
