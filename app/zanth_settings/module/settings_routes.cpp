/*
 * Builds the bundle of stores and callbacks that the settings pages work through, and ties route
 * names to pages made with it. The route builders call settingsPagesContext afresh each time they
 * run, so a page gets the stores registered at that moment. Navigation goes through callbacks that
 * hold the router, and dialogs through callbacks that hold a guarded pointer to the modals. The
 * store factories hand their result to the page that calls them, which has to take ownership.
 */
#include "settings_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/stores/settings/places_state.h"
#include "zanth_common/stores/settings/sentry_settings_state.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/kit/calendar_alert_dialog.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_settings/pages/cache_memory_page.h"
#include "zanth_settings/pages/calendar_view_settings_page.h"
#include "zanth_settings/pages/notices_settings_page.h"
#include "zanth_settings/pages/home_tab_settings_page.h"
#include "zanth_settings/pages/messenger_scale_settings_page.h"
#include "zanth_settings/pages/pin_change_pages.h"
#include "zanth_settings/pages/profile_setting_page.h"
#include "zanth_settings/pages/theme_settings_page.h"
#include "zanth_settings/stores/messenger_settings_state.h"
#include "zanth_settings/stores/notices_settings_state.h"

#include <QPointer>
#include <QUrl>

namespace zanth::settings {

namespace {

// Starts the push without waiting for it. The small coroutine around the task drops its result,
// giving spawn a Task<void>; the lambda is mutable because the captured task is moved out of it.
void push(ZanthRouter& router, const QString& name, const QVariant& extra = {}) {
    auto pushing = router.pushNamed(name, {}, {}, extra);
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a settings page's push");
}

} // namespace

// Services fetched with get are required, while those fetched with find may be null and are tested
// where they are used: the home page leaves out a row without service, and the calendar page
// leaves out its fields without places.
SettingsPagesContext settingsPagesContext(ServiceRegistry& registry) {
    Settings& settings = registry.get<Settings>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    SettingsPagesContext c;
    c.kit = &registry.get<KitContext>();
    c.isVesk = settings.app() == App::vesk;
    c.logs = registry.find<LogsState>();
    c.service = registry.find<UserServiceSettingsState>();
    c.theme = registry.find<ThemeState>();
    // Without a messenger the server id keeps its default value.
    if (auto* messenger = registry.find<messenger::MessengerState>())
        c.serverId = messenger->serverId();
    // The factories below capture this pointer and not a reference to the local, so they work
    // after this function returns, as long as the registry's settings live.
    StorageSettings* storage = &settings;
    c.storage = storage;
    // Each call makes a new store with no parent. The caller must adopt it, as CacheMemoryPage
    // does with setParent, or it leaks.
    c.makeSentry = [storage] { return new SentrySettingsState(*storage); };
    c.makeCacheMemory = [] { return new CacheMemoryState(); };
    c.calendarNotices = registry.find<CalendarNoticeSettingsState>();
    c.places = registry.find<PlacesState>();
    // These pointers are read once, here, and copied into the factory, so stores made later from
    // one context share the same collaborators.
    NoticesSettingsGroupState::Collaborators notices;
    notices.repository = registry.find<UserSettingsRepository>();
    notices.storage = storage;
    notices.calendar = c.calendarNotices;
    c.makeNotices = [notices] { return new NoticesSettingsState(notices); };
    // Replaces the location instead of pushing a new one, so moving between tabs does not pile up
    // pages to go back through.
    c.replaceNoticesTab = [router](QString tabKey) {
        auto replacing = router->replace(router->namedLocation(QStringLiteral("notices_settings"), {{QStringLiteral("tabKey"), tabKey}}));
        spawn(router, [replacing = std::move(replacing)]() mutable -> QCoro::Task<void> {
            co_await std::move(replacing);
        }, "the notification page's tab");
    };
    c.close = [router] { router->pop(); };
    c.openCheckOldPin = [router] { nav::goToCheckOldPinPage(*router); };
    c.openLogs = [router] { push(*router, QStringLiteral("logs_page")); };
    c.openMessengerScale = [router] { push(*router, QStringLiteral("messenger_scale_settings_page")); };
    c.openCalendarViewSettings = [router] { push(*router, QStringLiteral("calendar_calendar_view_settings_page")); };
    // The true travels as the route's extra value, not in its path.
    c.openSetNewPin = [router] { push(*router, QStringLiteral("set_new_pin"), QVariant(true)); };
    c.closePinChange = [router] { nav::popDouble(*router); };
    c.followNoticesTab = [router](QObject* page, std::function<void(QString)> show) {
        // The page is the connection's context object, so Qt drops the connection when the page is
        // destroyed and show is not called for a page that is gone.
        QObject::connect(router, &ZanthRouter::pagesChanged, page, [router, show] {
            // Takes the tab from the segment after "notices-settings". For a path
            // /a/notices-settings/mail the segments are a, notices-settings and mail, so at is 1
            // and show gets "mail". The path's segment has a hyphen while the route's name has an
            // underscore; they are separate strings.
            const QStringList segments = QUrl(router->location()).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
            const int at = static_cast<int>(segments.indexOf(QStringLiteral("notices-settings")));
            // Other locations give -1 and leave the tab alone. When nothing follows the segment,
            // value() yields an empty string instead of reading out of range, and show gets that.
            if (at >= 0)
                show(QUrl::fromPercentEncoding(segments.value(at + 1).toUtf8()));
        });
    };
    // The callbacks may be called after the modals are destroyed, or where none were registered. A
    // QPointer is null in both cases, and each callback tests it before use.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    // The caller can await this one and go on once the dialog has closed; with no modals it
    // finishes at once, showing nothing.
    c.showAllOffWarning = [modals]() -> QCoro::Task<void> {
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = QStringLiteral("Отключение всех уведомлений");
        dialog.description = QStringLiteral("Если отключить все уведомления, то все ранее сохраненные настройки в "
                                            "уведомлениях, будут выключены");
        dialog.confirmText = QStringLiteral("Понятно");
        dialog.level = AlertLevel::attention;
        dialog.format = AlertFormat::singleButton;
        auto showing = modals->showAlertDialog(std::move(dialog));
        // With a single button there is no choice to tell apart, so the answer is awaited for its
        // timing and then dropped.
        const QVariant closed = co_await std::move(showing);
        Q_UNUSED(closed);
    };
    c.showTooLateWarning = [modals] {
        if (modals)
            spawn(modals.data(), CalendarAlertDialog::showTooLateWarning(*modals), "the too-late warning");
    };
    // Unlike the warning above, this returns at once and the dialog lives on in a spawned task, so
    // the caller must not count on the text having been read.
    c.showInfo = [modals](QString text) {
        if (!modals)
            return;
        ZanthAlertDialog::Settings dialog;
        dialog.description = std::move(text);
        dialog.confirmText = QStringLiteral("Понятно");
        dialog.level = AlertLevel::info;
        dialog.format = AlertFormat::singleButton;
        auto showing = modals->showAlertDialog(std::move(dialog));
        // The task is tied to the modals and not to the page that asked, since that page may close
        // while the dialog is still up.
        spawn(modals.data(), [showing = std::move(showing)]() mutable -> QCoro::Task<void> {
            const QVariant ignored = co_await std::move(showing);
            Q_UNUSED(ignored);
        }, "the PIN change's alert");
    };
    // Both strings are taken by value, so the coroutine's own frame holds them however late it
    // resumes; references could dangle once it is suspended.
    c.showError = [modals](QString error, QString requestId) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        auto showing = modals->showFailureDialog(std::move(error), std::move(requestId));
        co_await std::move(showing);
    };
    return c;
}

// The builders capture the registry by reference, so it must live as long as the routes do. Each
// returns a new widget without a parent, which the caller has to place.
void installSettingsRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("profile_settings"), [&registry](const RouterState&) -> QWidget* {
        return new ProfileSettingPage(settingsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("check_old_pin"), [&registry](const RouterState&) -> QWidget* {
        return new CheckOldPinPage(settingsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("set_new_pin"), [&registry](const RouterState&) -> QWidget* {
        return new SetNewPinPage(settingsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("theme_settings_page"), [&registry](const RouterState&) -> QWidget* {
        return new ThemeSettingsPage(settingsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("home_settings"), [&registry](const RouterState&) -> QWidget* {
        return new HomeTabSettingsPage(settingsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("messenger_scale_settings_page"), [&registry](const RouterState&) -> QWidget* {
        // The context is built first because the store below needs its serverId; that is copied
        // out before the context is moved into the page.
        SettingsPagesContext context = settingsPagesContext(registry);
        MessengerSettingsState::Collaborators c;
        c.repository = &registry.get<UserSettingsRepository>();
        c.theme = &registry.get<ThemeState>();
        // A user without a Matrix id is passed on as an empty string, not as a missing value.
        c.ownUserId = registry.get<Settings>().matrixUserId().value_or(QString());
        c.serverName = context.serverId;
        // The store is made here and not by a factory in the context; the page adopts it in its
        // constructor.
        return new MessengerScaleSettingsPage(std::move(context), new MessengerSettingsState(std::move(c)));
    });
    routes.setBuilder(QStringLiteral("notices_settings"), [&registry](const RouterState& state) -> QWidget* {
        // The path gives the tab to open with; later changes of location can be followed through
        // followNoticesTab.
        return new NoticesSettingsPage(settingsPagesContext(registry), state.pathParameter(QStringLiteral("tabKey")));
    });
    routes.setBuilder(QStringLiteral("calendar_calendar_view_settings_page"), [&registry](const RouterState&) -> QWidget* {
        return new CalendarViewSettingsPage(settingsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("cache_memory_page"), [&registry](const RouterState&) -> QWidget* {
        return new CacheMemoryPage(settingsPagesContext(registry));
    });
}

} // namespace zanth::settings
