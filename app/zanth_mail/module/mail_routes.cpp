#include "mail_routes.h"

#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_mail/pages/mailbox_message_page.h"
#include "zanth_mail/pages/mailbox_page.h"
#include "zanth_mail/stores/dazez_mail_state.h"

#include <QPointer>
#include <QTimer>

namespace zanth::mail {

namespace {

// The parent of the location: its path without the last segment.
QString parentLocation(const RouterState& state) {
    QStringList segments = state.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        segments.removeLast();
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

void drop(QObject* owner, QCoro::Task<QVariant> task, const char* label) {
    spawn(owner, [task = std::move(task)]() mutable -> QCoro::Task<void> { co_await std::move(task); }, label);
}

MailboxPageHooks mailboxHooks(ServiceRegistry& registry) {
    MailboxPageHooks hooks;
    ServiceRegistry* r = &registry;
    hooks.openMessage = [r](const QString& href) { nav::goToMailboxMessagePage(dazezPasswordGate(*r), href); };
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    KitContext* kit = &registry.get<KitContext>();
    hooks.showFolders = [modals](QWidget* panel) {
        if (!modals) {
            delete panel;
            return;
        }
        drop(modals, modals->showZanthBottomSheet(panel), "the mail folders' sheet");
    };
    hooks.closeSheet = [kit](QWidget* panel) { modalPop(*kit, panel); };
    hooks.showSnackBar = [modals](const QString& text, char32_t icon) {
        if (!modals)
            return;
        ZanthModals::SnackBarOptions options;
        options.iconData = icon;
        modals->showZanthSnackBar(text, options);
    };
    return hooks;
}

MailboxMessagePageHooks messageHooks(ServiceRegistry& registry) {
    MailboxMessagePageHooks hooks;
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    const QString appName = AppExt::productName(registry.get<Settings>().app());
    hooks.showError = [modals](QString error) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = QStringLiteral("Произошла ошибка");
        dialog.description = error;
        dialog.level = AlertLevel::error;
        dialog.format = AlertFormat::singleButton;
        dialog.confirmText = QStringLiteral("Хорошо");
        auto showing = modals->showAlertDialog(std::move(dialog));
        co_await std::move(showing);
    };
    hooks.showAttachmentNotice = [modals, appName] {
        if (!modals)
            return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = QStringLiteral("Внимание");
        dialog.description = QStringLiteral("Для просмотра вложений пожалуйста перейдите в клиент DazezNotes на вашем рабочем комьютере.") +
                             QStringLiteral("\n\nПросмотр вложений в \"") + appName +
                             QStringLiteral("\" не доступен, приносим свои извинения за неудобства.");
        dialog.level = AlertLevel::info;
        dialog.format = AlertFormat::singleButton;
        dialog.confirmText = QStringLiteral("Хорошо");
        drop(modals, modals->showAlertDialog(std::move(dialog)), "the attachments' notice");
    };
    hooks.showLinkActions = [modals](const QString& link) {
        if (!modals)
            return;
        spawn(modals, [modals, link]() -> QCoro::Task<void> {
            auto showing = modals->showLinkActions(link);
            co_await std::move(showing);
        }, "the letter's link actions");
    };
    return hooks;
}

} // namespace

void installMailRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("mailbox_page"), [&registry](const RouterState&) -> QWidget* {
        auto* page = new MailboxPage(registry.get<KitContext>(), registry.get<DazezMailState>(), mailboxHooks(registry));
        // With the mail switched off the page closes itself after its first frame.
        if (!registry.get<Settings>().isMailEnabled()) {
            ZanthRouter* router = &registry.get<ZanthRouter>();
            QTimer::singleShot(0, page, [router] { router->pop(); });
        }
        return page;
    });
    routes.setBuilder(QStringLiteral("mailbox_message_page"), [&registry](const RouterState& state) -> QWidget* {
        return new MailboxMessagePage(registry.get<KitContext>(), registry.get<DazezMailState>(), state.extra.toString(),
                                      messageHooks(registry));
    });
    if (const int index = routes.indexOf(QStringLiteral("mailbox_message_page")); index >= 0)
        routes.at(index).redirect = [](const RouterState& state) -> std::optional<QString> {
            if (state.extra.isValid() && !state.extra.toString().isEmpty())
                return std::nullopt;
            return parentLocation(state);
        };
}

} // namespace zanth::mail
