#include "auth_pages.h"

#include "zanth_core/logs_pages_routes.h"

#include "auth_context.h"
#include "login_page.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "sms_page.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcAuthPages, "lumo.auth")

QCoro::Task<bool> loadSignedInEmployee(ServiceRegistry* registry) {
    Settings& settings = registry->get<Settings>();
    const Backends backend = settings.backend();
    LoadResult<ZanthUser> user;
    if (backend == Backends::mtest || backend == Backends::fakeProd) {
        auto loading = registry->get<LegacyUsersRepository>().loadCurrentUser();
        user = co_await std::move(loading);
    } else {
        auto loading = registry->get<UsersRepository>().loadCurrentUser();
        user = co_await std::move(loading);
    }
    if (!user.isSuccess() || !user.data)
        co_return false;
    settings.setUser(*user.data);
    co_return true;
}

AuthContext authContextFrom(ServiceRegistry& registry) {
    AuthContext c;
    c.kit = &registry.get<KitContext>();
    c.settings = &registry.get<Settings>();
    c.router = &registry.get<ZanthRouter>();
    c.auth = &registry.get<AuthRepository>();
    ServiceRegistry* r = &registry;
    c.loginState = [r] { return &r->get<LoginState>(); };
    // The window registers its modal routines when it shows the router.
    c.modals = [r] { return r->find<ZanthModals>(); };
    c.logoutSteps = [r] { return &r->get<LogoutSteps>(); };
    c.dynamicConfigs = [r] { return &r->get<DynamicConfigsState>(); };
    c.loadCurrentUser = [r] { return loadSignedInEmployee(r); };
    // The hidden request-log corner watches the whole lock screen; nothing is put into its slot.
    c.hiddenLogsButton = [r](QWidget* corner) -> QWidget* {
        if (corner && corner->parentWidget())
            attachHiddenLogsButton(*r, corner->parentWidget());
        return nullptr;
    };
    return c;
}

} // namespace

void forgetUnreadablePin(Settings& settings) {
    // A stored PIN that is no hash cannot be checked: the user signs in again and sets a new one.
    const QString stored = settings.pinCode();
    if (!stored.isEmpty() && !pin_hash::looksLikeHash(stored)) {
        qCWarning(lcAuthPages) << "the stored PIN is unreadable; a new sign-in is asked for";
        settings.clearUserData(true);
    }
}

void installAuthPages(RouteTable& routes, ServiceRegistry& registry) {
    // The pages' collaborators are looked up when the first of them is built: the sign-in pages
    // are routed before the repositories they use are registered.
    ServiceRegistry* reg = &registry;
    auto made = std::make_shared<std::optional<AuthContext>>();
    auto contextOf = [reg, made]() -> const AuthContext& {
        if (!*made)
            made->emplace(authContextFrom(*reg));
        return **made;
    };
    routes.setBuilder(QStringLiteral("login_page"),
                      [contextOf](const RouterState&) -> QWidget* { return new LoginPage(contextOf()); });
    routes.setBuilder(QStringLiteral("sms_check"), [contextOf](const RouterState&) -> QWidget* {
        const AuthContext& context = contextOf();
        LoginState* login = context.loginState();
        SmsPageStateLocal::Hooks hooks;
        hooks.loadCurrentUser = context.loadCurrentUser;
        ZanthRouter* router = context.router;
        QPointer<LoginState> form(login);
        hooks.onSucceeded = [router, form] {
            // The token is there: the form forgets the password.
            if (form)
                form->passwordField()->controller()->clear();
            QTimer::singleShot(0, router,
                               [router] { nav::goNamedNext(*router, QStringLiteral("set_pin_page")); });
        };
        hooks.onTooManyRetries = [context](const QString& message) {
            QTimer::singleShot(0, context.router,
                               [context, message] { endSignInWithMessage(context, message); });
        };
        auto* store = new SmsPageStateLocal(*context.auth, *context.settings, login->domain(), hooks);
        store->initialize(login->auth2Factor(), login->password(), login->username());
        // The code page keeps its own copy of the password for checks and new codes.
        return new SmsPage(*context.kit, store);
    });
    routes.setBuilder(QStringLiteral("set_pin_page"),
                      [contextOf](const RouterState&) { return createSetPinPage(contextOf()); });
    routes.setBuilder(QStringLiteral("set_biometric"), [contextOf](const RouterState& state) {
        const bool pop = state.extra.typeId() == QMetaType::Bool && state.extra.toBool();
        return createSetBiometricPage(contextOf(), pop);
    });
    routes.setBuilder(QStringLiteral("finish_installation_page"),
                      [contextOf](const RouterState&) { return createFinishInstallationPage(contextOf()); });
    routes.setBuilder(QStringLiteral("license_agreement_page"),
                      [contextOf](const RouterState&) { return createLicenseAgreementPage(contextOf()); });
    routes.setBuilder(QStringLiteral("auth_page"),
                      [contextOf](const RouterState&) { return createAuthPage(contextOf()); });
}

} // namespace zanth
