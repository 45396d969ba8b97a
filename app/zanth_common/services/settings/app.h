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
    // The product's name in the user's texts: "Мэйнхолле" for the main flavour, the flavour's
    // title for Vesk. Never the stored "appName", which the start overwrites with the App-Name
    // header's value ("brightdesk (Windows messengerOnly)"): that names the installation to the
    // servers, not the product to its user.
    static QString productName(App app);
    static Backends defaultBackend(App app);
    // The installed package name that selects the Vesk flavour; empty when not configured.
    static QString veskPackageId();
};

} // namespace zanth
