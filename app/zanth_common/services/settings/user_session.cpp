/*
 * Relates a user to the stored session record and to the deployment's login domains, and supplies
 * the switchboard number. Missing data leads to a plain fallback: not the current user, the go
 * domain, or a Phone without a number.
 */
#include "user_session.h"

#include "deployment.h"
#include "login_domain.h"
#include "settings.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/json.h"

namespace zanth {

namespace {

// A missing field and one that is not a string both count as absent, so isCurrentUser() passes no
// value on for them.
std::optional<QString> storedText(const boost::json::object& record, boost::json::string_view key) {
    const auto* value = record.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return json::toQString(value->get_string());
}

} // namespace

bool isCurrentUser(const ZanthUser& user, const Settings& settings) {
    const auto record = settings.user();
    if (!record)
        return false;
    return user.isCurrentUser(storedText(*record, "userPrincipalName"), storedText(*record, "email"));
}

bool isCorvane(const ZanthUser& user) {
    return isCorvaneUpn(user.upn);
}

LoginDomain userDomain(const ZanthUser& user) {
    if (!user.upn)
        return LoginDomain::go;
    const QString corvane = LoginDomainExt::value(LoginDomain::corvane);
    // The emptiness test matters because contains() is true for an empty text, which would put
    // every user in this domain. Corvane is tried before rf, so a upn containing both texts counts
    // as corvane.
    if (!corvane.isEmpty() && user.upn->contains(corvane))
        return LoginDomain::corvane;
    const QString rf = LoginDomainExt::value(LoginDomain::rf);
    if (!rf.isEmpty() && user.upn->contains(rf))
        return LoginDomain::rf;
    return LoginDomain::go;
}

Phone basePhoneNumber() {
    // A malformed value is no number at all rather than a wrong one to dial.
    const QString digits = Deployment::current().value({"basePhoneNumber"}).trimmed();
    return Phone(Deployment::isSwitchboardNumber(digits) ? std::optional<QString>(digits) : std::nullopt);
}

} // namespace zanth
