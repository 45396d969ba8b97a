#pragma once

#include <functional>

namespace plugins {

enum class ConnectionKind { none, wifi, ethernet, mobile, bluetooth, vpn, other };

// The device's network connection as the application sees it.
class ConnectivityService {
public:
    static constexpr const char* serviceName = "connectivity";

    using Listener = std::function<void(ConnectionKind)>;
    // The service is being destroyed (the engine shuts down): forget it, call it no more.
    using GoneListener = std::function<void()>;

    virtual ~ConnectivityService() = default;
    virtual ConnectionKind current() const = 0;
    // The listener runs on the UI thread after every change the platform reports, until removed;
    // `gone` (may be empty) runs once if the service goes first.
    virtual int addListener(Listener listener, GoneListener gone) = 0;
    virtual void removeListener(int id) = 0;
};

} // namespace plugins
