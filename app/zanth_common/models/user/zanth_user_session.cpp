// The parts of the people models that read the signed-in session or the deployment; kept apart
// so that the JSON readers build without them.
#include "phone.h"
#include "zanth_user.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

namespace {

std::optional<QString> storedText(const boost::json::object& record, boost::json::string_view key) {
    const auto* value = record.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return json::toQString(value->get_string());
}

} // namespace

bool ZanthUser::isCurrentUser() const {
    const auto* settings = ServiceRegistry::instance().find<Settings>();
    if (!settings)
        return false;
    const auto record = settings->user();
    if (!record)
        return false;
    if (upn && storedText(*record, "userPrincipalName") == upn)
        return true;
    if (email) {
        const auto storedEmail = storedText(*record, "email");
        return storedEmail && storedEmail->toLower() == email->toLower();
    }
    return false;
}

bool ZanthUser::isCorvane() const {
    return isCorvaneUpn(upn);
}

LoginDomain ZanthUser::domain() const {
    if (!upn)
        return LoginDomain::go;
    const QString corvane = LoginDomainExt::value(LoginDomain::corvane);
    if (!corvane.isEmpty() && upn->contains(corvane))
        return LoginDomain::corvane;
    const QString rf = LoginDomainExt::value(LoginDomain::rf);
    if (!rf.isEmpty() && upn->contains(rf))
        return LoginDomain::rf;
    return LoginDomain::go;
}

Phone Phone::basePhoneNumber() {
    // A malformed value is no number at all rather than a wrong one to dial.
    const QString digits = Deployment::current().value({"basePhoneNumber"}).trimmed();
    return Phone(Deployment::isSwitchboardNumber(digits) ? std::optional<QString>(digits) : std::nullopt);
}

} // namespace zanth
