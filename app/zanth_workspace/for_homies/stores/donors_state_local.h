#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

namespace zanth::workspace {

// The donor-day page's store: the network observables only. The page has no content to load in
// this system, so its start, refresh and end do nothing.
class DonorsStateLocal : public NetworkState {
    Q_OBJECT
public:
    explicit DonorsStateLocal(QObject* parent = nullptr);

    void initialize() {}
    void refresh() {}
    void dispose() { m_lifetime.end(); }

private:
    Lifetime m_lifetime;
};

} // namespace zanth::workspace
