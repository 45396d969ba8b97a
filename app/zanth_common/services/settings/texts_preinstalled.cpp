/*
 * Serves fixed texts of the current deployment: each accessor passes its key to decoded(), which
 * looks it up under "texts" and undoes the base64.
 */
#include "texts_preinstalled.h"

#include "deployment.h"
#include "string_to_base64.h"

namespace zanth {

namespace {

// An entry that is not valid base64 of UTF-8 comes out empty, so callers must be ready for an
// empty text. For example, "SGk=" gives "Hi".
QString decoded(const char* name) {
    return StringToBase64().decode(Deployment::current().value({"texts", name}));
}

} // namespace

QString TextsPreinstalled::domain() {
    return decoded("domain");
}
QString TextsPreinstalled::corvaneDomain() {
    return decoded("corvaneDomain");
}
QString TextsPreinstalled::androidBundleId() {
    return decoded("androidBundleId");
}
QString TextsPreinstalled::insuarance() {
    return decoded("insuarance");
}
QString TextsPreinstalled::urlForVcard() {
    return decoded("urlForVcard");
}
QString TextsPreinstalled::organizationForVcard() {
    return decoded("organizationForVcard");
}
QString TextsPreinstalled::universityAppName() {
    return decoded("universityAppName");
}
QString TextsPreinstalled::yourIdeas() {
    return decoded("yourIdeas");
}
QString TextsPreinstalled::cardNumber() {
    return decoded("cardNumber");
}

QString TextsPreinstalled::passBlockOfficeSites() {
    return decoded("passBlockOfficeSites");
}

} // namespace zanth
