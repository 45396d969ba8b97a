#pragma once

#include "backends.h"

#include <QString>

#include <array>

namespace zanth {

// The two flavours of the application.
enum class App { zanth, vesk };

// What each flavour carries; the texts come from the deployment.
struct AppExt {
    static constexpr std::array<App, 2> values() { return {App::zanth, App::vesk}; }
    static QString name(App app); // "zanth"
    static QString title(App app);
    static QString webAddress(App app);
    static QString appName(App app);
    static Backends defaultBackend(App app);
    // The installed package name that selects the Vesk flavour; empty when not configured.
    static QString veskPackageId();
};

} // namespace zanth
