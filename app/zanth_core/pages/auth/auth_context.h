#pragma once

#include <QCoroTask>

#include <functional>

class QString;
class QVariant;
class QWidget;

namespace zanth {

class AuthRepository;
class DynamicConfigsState;
class KitContext;
class LocalAuthService;
class LoginState;
class Settings;
class ZanthModals;
class ZanthRouter;
struct LogoutSteps;

// What the sign-in pages work with; the registration fills it from the registry.
struct AuthContext {
    KitContext* kit = nullptr;
    Settings* settings = nullptr;
    ZanthRouter* router = nullptr;
    AuthRepository* auth = nullptr;
    std::function<LoginState*()> loginState;
    // Null before the window shows them.
    std::function<ZanthModals*()> modals;
    std::function<LogoutSteps*()> logoutSteps;
    // The remote configuration whose availability notice the sign-in and PIN pages show; none:
    // no notice.
    std::function<DynamicConfigsState*()> dynamicConfigs;
    // Loads and stores the signed-in employee after the code check; false when that failed.
    std::function<QCoro::Task<bool>()> loadCurrentUser;
    // The hidden request-log button for the lock screen's corner; none: the corner stays empty.
    std::function<QWidget*(QWidget* parent)> hiddenLogsButton;
};

// Awaits a dialog or a pushed page for its end only.
QCoro::Task<void> awaitDropped(QCoro::Task<QVariant> task);

// Ends a sign-in that cannot go on: logs out, opens the sign-in page and shows the text there.
void endSignInWithMessage(const AuthContext& context, const QString& message);

} // namespace zanth
