#pragma once

class QWidget;

namespace zanth {

class ServiceRegistry;
struct AuthContext;

class RouteTable;
class Settings;

// Installs the sign-in routes' pages: sign-in, code, set PIN, set biometrics, finish, licence and
// the PIN lock. Their collaborators are looked up when the first of them is built.
void installAuthPages(RouteTable& routes, ServiceRegistry& registry);
// A stored PIN that is no hash: the user's data goes, so that a new sign-in is asked for.
void forgetUnreadablePin(Settings& settings);

// The pages themselves, for the routes and the tests.
QWidget* createSetPinPage(const AuthContext& context);
QWidget* createAuthPage(const AuthContext& context);
QWidget* createFinishInstallationPage(const AuthContext& context);
QWidget* createLicenseAgreementPage(const AuthContext& context);
QWidget* createSetBiometricPage(const AuthContext& context, bool popOnFinish);

} // namespace zanth
