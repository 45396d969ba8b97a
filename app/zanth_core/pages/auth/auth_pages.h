#pragma once

class QWidget;

namespace zanth {

class ServiceRegistry;
struct AuthContext;

// Installs the sign-in routes' pages: sign-in, code, set PIN, set biometrics, finish, licence and
// the PIN lock.
void registerAuthPages(ServiceRegistry& registry);

// The pages themselves, for the routes and the tests.
QWidget* createSetPinPage(const AuthContext& context);
QWidget* createAuthPage(const AuthContext& context);
QWidget* createFinishInstallationPage(const AuthContext& context);
QWidget* createLicenseAgreementPage(const AuthContext& context);
QWidget* createSetBiometricPage(const AuthContext& context, bool popOnFinish);

} // namespace zanth
