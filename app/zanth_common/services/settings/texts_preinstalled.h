#pragma once

#include <QString>

namespace zanth {

// Fixed texts the deployment keeps base64-encoded; decoded on every access.
struct TextsPreinstalled {
    static QString domain();
    static QString corvaneDomain();
    static QString androidBundleId();
    static QString insuarance();
    static QString urlForVcard();
    static QString organizationForVcard();
    static QString universityAppName();
    static QString yourIdeas();
    static QString cardNumber();
    // The office sites pass blocking serves, as one line.
    static QString passBlockOfficeSites();
};

} // namespace zanth
