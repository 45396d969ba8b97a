#include "zanth_mail/mail_module.h"

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_mail/module/mail_routes.h"
#include "zanth_mail/repository/dazez_mail_repository.h"
#include "zanth_mail/stores/dazez_mail_state.h"

namespace zanth::mail {

namespace {

QString storedEmail(ServiceRegistry& registry) {
    const auto record = registry.get<Settings>().user();
    if (!record)
        return {};
    try {
        return ZanthUser::fromJson(*record).email.value_or(QString());
    } catch (const std::exception&) {
        return {};
    }
}

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<DazezMailRepository>([&registry] {
        return std::make_shared<DazezMailRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

void registerState(ServiceRegistry& registry) {
    registry.registerLazySingleton<DazezMailState>([&registry] {
        DazezMailState::Collaborators c;
        c.repository = [&registry] { return registry.find<DazezMailRepository>(); };
        c.userEmail = [&registry] { return storedEmail(registry); };
        return std::make_shared<DazezMailState>(std::move(c));
    });
}

// What the home page reads of the mail: the store's own properties, bound when first asked for.
class MailSource final : public HomeMailSource {
public:
    explicit MailSource(ServiceRegistry& registry) : m_registry(registry) {}

    QCoro::Task<void> refresh(bool showPreload) override {
        auto refreshing = state().refresh(showPreload);
        co_await std::move(refreshing);
    }
    QCoro::Task<void> refreshInbox() override {
        state().switchToInbox(true);
        co_return;
    }
    void clearLoading() override { state().setLoading(false); }
    QBindable<bool> bindableLoading() override { return state().bindableIsLoading(); }
    QBindable<bool> bindableHasNetworkError() override { return state().bindableHasNetworkError(); }
    QBindable<QString> bindableError() override { return state().bindableError(); }
    QBindable<bool> bindableHasMailbox() override {
        bind();
        return &m_hasMailbox;
    }
    QBindable<QDateTime> bindableLastSuccessUpdate() override {
        return state().mailboxState().bindableLastSuccessUpdate();
    }
    QBindable<QList<MailboxMessage>> bindableRecentInbox() override {
        return state().mailboxState().bindableInboxMostRecentMessages();
    }
    void openMessage(const QString& href) override { nav::goToMailboxMessagePage(dazezPasswordGate(m_registry), href); }
    void openMailbox() override { nav::goToMailboxPage(dazezPasswordGate(m_registry), false); }

private:
    DazezMailState& state() { return m_registry.get<DazezMailState>(); }
    void bind() {
        if (m_bound)
            return;
        m_bound = true;
        auto* mail = &state();
        m_hasMailbox.setBinding([mail] { return mail->bindableCurrentMailbox().value().has_value(); });
    }

    ServiceRegistry& m_registry;
    bool m_bound = false;
    QProperty<bool> m_hasMailbox;
};

} // namespace

std::vector<RegistryRow> MailModule::rows(const ModuleContext&) const {
    return {
        {"DazezMailRepository", registerRepository},
        {"DazezMailState", registerState},
    };
}

void MailModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installMailRoutes(routes, registry);
}

void MailModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.mail = std::make_shared<MailSource>(registry);
}

} // namespace zanth::mail
