/*
 * Lets kit elements reach the application's outward actions through the kit context alone. The
 * free functions look the hooks object up on every call, so a hook filled in later works from the
 * next call on; with no object or an empty hook they do nothing, or return false or empty
 * addresses.
 */
#include "zanth_kit_hooks.h"

#include "zanth_common/models/user/phone.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/texts_preinstalled.h"

namespace zanth {

// Trimming turns a setting made only of spaces into an empty string. The insurer's name comes from
// the preinstalled texts, not from the deployment.
PortalAddresses PortalAddresses::fromDeployment(const Deployment& deployment) {
    PortalAddresses a;
    a.intranetPortal = deployment.value({"portals", "intranet"}).trimmed();
    a.learningPortal = deployment.value({"portals", "learning"}).trimmed();
    a.serviceDesk = deployment.value({"portals", "serviceDesk"}).trimmed();
    a.insurerAccount = deployment.value({"portals", "insurerAccount"}).trimmed();
    a.insurerName = TextsPreinstalled::insuarance();
    return a;
}

ZanthKitHooks::ZanthKitHooks(KitContext& kit) : QObject(&kit) {}

ZanthKitHooks* ZanthKitHooks::of(const KitContext& kit) {
    return kit.findChild<ZanthKitHooks*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace kit_hooks {

void pop(const KitContext& kit, QWidget* context) {
    // The hook is tested as well as the object, because calling an empty std::function throws
    // std::bad_function_call.
    if (const ZanthKitHooks* hooks = ZanthKitHooks::of(kit); hooks && hooks->pop)
        hooks->pop(context);
}

void launchUrl(const KitContext& kit, const QString& address) {
    if (const ZanthKitHooks* hooks = ZanthKitHooks::of(kit); hooks && hooks->launchUrl)
        hooks->launchUrl(address);
}

void callTo(const KitContext& kit, const Phone& phone) {
    if (const ZanthKitHooks* hooks = ZanthKitHooks::of(kit); hooks && hooks->callTo)
        hooks->callTo(phone);
}

bool isMarketPlaceUser(const KitContext& kit) {
    const ZanthKitHooks* hooks = ZanthKitHooks::of(kit);
    return hooks && hooks->isMarketPlaceUser && hooks->isMarketPlaceUser();
}

PortalAddresses portals(const KitContext& kit) {
    const ZanthKitHooks* hooks = ZanthKitHooks::of(kit);
    return hooks ? hooks->portals : PortalAddresses{};
}

} // namespace kit_hooks

} // namespace zanth
