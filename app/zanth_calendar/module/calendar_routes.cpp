/*
 * Connects the calendar to the rest of the application: it gives route names their page builders,
 * puts the pass entry check in front of three of them, and gathers from the registry what the
 * pages and dialogs need. A page is built over either a CalendarServices bundle or a view context
 * whose hooks open sheets, dialogs and other pages. The builders, the redirects and several hooks
 * hold a reference to the registry and look services up when they run, so the registry must
 * outlive them.
 */
#include "calendar_routes.h"

#include "zanth_calendar/models/ln_pass_entry_mode.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/ui/calendar_services.h"
#include "zanth_calendar/pages/dazez_calendar_page.h"
#include "zanth_calendar/pages/ln_pass_entry_page.h"
#include "zanth_calendar/pages/unaccepted_dazez_events_page.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_day_info.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_events_dialog.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/will_pop_scope_wrapper.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/local_auth_service.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::calendar {

namespace {

// A registry without DazezNotesState counts as no entry required. The answer is worked out again
// at each call, so a change in the notes store takes effect at the next navigation.
bool passEntryRequired(ServiceRegistry& registry) {
    auto* notes = registry.find<DazezNotesState>();
    return notes && notes->isPassEntryRequired();
}

// The calendar's routes lead home while the Dazez Notes password must be entered first.
void guard(RouteTable& routes, ServiceRegistry& registry, const char* name) {
    const int index = routes.indexOf(QString::fromLatin1(name));
    // A name the table does not know is skipped without notice, so a misspelt name here leaves its
    // route without the check.
    if (index < 0)
        return;
    // The earlier redirect is copied out before its slot is overwritten and travels inside the new
    // lambda. The check goes first: while it holds, the answer is /home whatever the earlier
    // redirect would say. Otherwise the earlier one decides, and with none the route opens.
    Redirect previous = routes.at(index).redirect;
    routes.at(index).redirect = [&registry, previous](const RouterState& state) -> std::optional<QString> {
        if (passEntryRequired(registry))
            return QStringLiteral("/home");
        return previous ? previous(state) : std::nullopt;
    };
}

QWidget* buildPage(ServiceRegistry& registry, std::optional<QString> day) {
    return buildCalendarPage(registry, std::move(day), {});
}

} // namespace

// The kit and the calendar's store are needed as references, while the notes store may be null.
// ready may be empty: buildPage passes none, and the page's state tests it before calling.
QWidget* buildCalendarPage(ServiceRegistry& registry, std::optional<QString> day, std::function<void()> ready) {
    CalendarViewContext context{registry.get<KitContext>(), registry.get<DazezCalendarState>(),
                                calendarViewHooks(registry)};
    return new DazezCalendarPage(std::move(context), registry.find<DazezNotesState>(), std::move(day),
                                 std::move(ready));
}

// A service the registry does not hold may leave its pointer null here, so users of the bundle
// cannot take one for granted. The hooks below call this at the moment of the tap instead of
// keeping an old bundle.
CalendarServices calendarServices(ServiceRegistry& registry) {
    CalendarServices services;
    services.kit = registry.find<KitContext>();
    services.modals = registry.find<ZanthModals>();
    services.router = registry.find<ZanthRouter>();
    services.settings = registry.find<Settings>();
    services.calendar = registry.find<DazezCalendarState>();
    services.repository = registry.find<DazezCalendarRepository>();
    services.notes = registry.find<DazezNotesState>();
    services.contacts = registry.find<ContactsState>();
    services.localAuth = registry.find<LocalAuthService>();
    return services;
}

CalendarViewHooks calendarViewHooks(ServiceRegistry& registry) {
    CalendarViewHooks hooks;
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    KitContext* kit = &registry.get<KitContext>();
    hooks.showSheet = [modals](QWidget* sheet) {
        // The hook is handed a bare widget, so with the modals gone it has to delete the sheet
        // itself or the widget would leak.
        if (!modals) {
            delete sheet;
            return;
        }
        spawn(
            modals,
            [modals, sheet]() -> QCoro::Task<void> {
                auto showing = modals->showZanthBottomSheet(sheet);
                co_await std::move(showing);
            },
            "the calendar's sheet");
    };
    hooks.closeSheet = [kit](QWidget* sheet) { modalPop(*kit, sheet); };
    // The conflicting and all-day lists: the events' cards in a dialog.
    hooks.showEvents = [modals, kit, &registry](const QList<DazezCalendarEvent>& events) {
        if (modals)
            goToDazezConflictEventsPage(*modals, *kit, calendarViewHooks(registry), events);
    };
    Settings* settings = &registry.get<Settings>();
    // With no user in the settings the answer is false, so nobody passes for the current user.
    hooks.isCurrentUser = [settings](const ZanthUser& user) {
        const std::optional<ZanthUser> me = settings->zanthUser();
        return me && user.isCurrentUser(me->upn, me->email);
    };
    // A tap and a long press on an event both show its card: the desktop has no detail page.
    hooks.showEventInfo = [&registry](const DazezCalendarEvent& event) { openDazezEventInfo(calendarServices(registry), event); };
    hooks.openEventDetail = [&registry](const DazezCalendarEvent& event, qint64) {
        openDazezEventInfo(calendarServices(registry), event);
    };
    // Without a router this hook stays empty. With one, the QPointer is tested again at the tap,
    // because the router may have been destroyed since the hooks were made.
    if (auto* router = registry.find<ZanthRouter>()) {
        QPointer<ZanthRouter> guarded(router);
        hooks.openUnacceptedEvents = [guarded](const QDateTime& day) {
            if (!guarded)
                return;
            spawn(
                guarded,
                [guarded, day]() -> QCoro::Task<void> {
                    auto pushing = nav::goToUnacceptedDazezEventsPage(*guarded, day);
                    co_await std::move(pushing);
                },
                "the unanswered invitations' page");
        };
    }
    hooks.showDayInfo = [&registry](const QDateTime& day) { openDazezDayInfoDialog(calendarServices(registry), day.date()); };
    // The form of a new meeting and the legend have no screens yet: their hooks stay empty and
    // their buttons hidden.
    return hooks;
}

void installCalendarRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("dazez_calendar_day"),
                      [&registry](const RouterState& state) -> QWidget* {
                          // The day travels as plain text; the page's state parses it, and a text
                          // that is no valid day ends as the current day.
                          return buildPage(registry, state.pathParameters.value(QStringLiteral("day")));
                      });
    routes.setBuilder(QStringLiteral("dazez_calendar"), [&registry](const RouterState&) -> QWidget* {
        return buildPage(registry, std::nullopt);
    });
    routes.setBuilder(QStringLiteral("UnacceptedEventsPage"), [&registry](const RouterState&) -> QWidget* {
        return new UnacceptedDazezEventsPage(calendarServices(registry));
    });
    routes.setBuilder(QStringLiteral("l_n_pass_entry_page"), [&registry](const RouterState& state) -> QWidget* {
        const LNPassEntryMode mode = lnPassEntryModeOf(state.pathParameters.value(QStringLiteral("mode")));
        return new WillPopScopeWrapper(new LNPassEntryPage(calendarServices(registry), mode), true);
    });
    // The pass entry route is left out: with the same redirect it would lead home exactly while
    // the entry is required.
    guard(routes, registry, "dazez_calendar_day");
    guard(routes, registry, "dazez_calendar");
    guard(routes, registry, "UnacceptedEventsPage");
    if (auto* workspace = registry.find<WorkspaceState>())
        workspace->setCalendarPassEntryRequired([&registry] { return passEntryRequired(registry); });
}

} // namespace zanth::calendar
