#pragma once

#include "app.h"
#include "zanth_common/models/user/login_domain.h"

#include <QString>

#include <array>
#include <optional>

namespace zanth {

class Settings;

// Operations on LoginDomain. The mail domains are built from the deployment's domain words,
// prefixes and suffixes; a domain whose word the deployment lacks has the empty value.
struct LoginDomainExt {
    static constexpr std::array<LoginDomain, 3> values() {
        return {LoginDomain::go, LoginDomain::rf, LoginDomain::corvane};
    }
    static QString name(LoginDomain domain);     // "go"
    static QString toString(LoginDomain domain); // "LoginDomain.go"
    // "@" + the domain's mail domain.
    static QString value(LoginDomain domain);
    // rf or corvane when the text equals their value; go for anything else.
    static LoginDomain fromValue(const std::optional<QString>& text);
    static QString errorMessageDetails(LoginDomain domain, App app);
    // For the settings' flavour.
    static QString errorMessageDetails(LoginDomain domain, const Settings& settings);
};

// The mail-domain suffix of Corvane users on the fakeProd stand.
QString fakeProdCorvaneValue();

// True when the login contains the Corvane mail domain or the fakeProd Corvane suffix.
bool isCorvaneUpn(const std::optional<QString>& upn);

} // namespace zanth
