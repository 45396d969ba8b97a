#pragma once

#include "dispatching_observer.h"

namespace zanth {

// The observer of the root navigator: sign-in, splash, PIN pages, the request log, the
// no-connection page and the full-window pages.
class GlobalDispatchingObserver : public DispatchingObserver {
    Q_OBJECT
public:
    explicit GlobalDispatchingObserver(QObject* parent = nullptr) : DispatchingObserver(parent) {}
};

} // namespace zanth
