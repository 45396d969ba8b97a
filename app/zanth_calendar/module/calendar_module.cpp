/*
 * Registers the calendar's stores and repositories as lazy singletons and joins them to the home
 * page, start-up, logout and notification taps. The closures handed out hold the registry by
 * reference and look services up when they run, so the registry must outlive them. Events flow
 * from the repository into the root calendar store, whose events state is replaced on initialize;
 * the home page reads them through properties bound to that store. Code that must not create the
 * root store just to look at it asks isReady first.
 */
#include "zanth_calendar/calendar_module.h"

#include "zanth_calendar/module/calendar_routes.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/ui/calendar_select_user_button.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_calendar/repository/dazez_room_booking_repository.h"
#include "zanth_calendar/repository/schedule_notifications_manager.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"
#include "zanth_common/ui/kit/zanth_modals.h"

namespace zanth::calendar {

namespace {

// The event is taken by value because the caller's temporary is gone once this coroutine suspends.
// After a local reminder it waits a second before the dialog, which gives the calendar page time
// to come up underneath.
QCoro::Task<void> openTappedEvent(ServiceRegistry& registry, DazezCalendarEvent event, bool afterReminder) {
    if (afterReminder) {
        auto waiting = timers::delay(std::chrono::seconds(1));
        co_await std::move(waiting);
    }
    auto showing = showDazezEventInfoDialog(calendarServices(registry), std::move(event), false, true);
    co_await std::move(showing);
}

// Reads the saved record anew on each call, so a change of user is seen without registering
// anything again. A missing record and one that does not parse both come out as no user.
std::optional<ZanthUser> storedUser(ServiceRegistry& registry) {
    const auto record = registry.get<Settings>().user();
    if (!record)
        return std::nullopt;
    try {
        return ZanthUser::fromJson(*record);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The collaborators that can change, such as the current user, the viewed calendar and the
// production calendar ids, are passed as functions and not as values: the repository is built once
// but has to follow later sign-ins, picks and configs.
void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<DazezCalendarRepository>([&registry] {
        DazezCalendarRepository::Collaborators c;
        c.api = &registry.get<ApiClient>();
        c.userErrors = &registry.get<UserErrors>();
        c.currentUser = [&registry] { return storedUser(registry); };
        // An assistant looks at the calendar of the user picked among theirs; their own needs none.
        c.viewedUpn = [&registry]() -> std::optional<QString> {
            // Without a calendar state nobody can have been picked. Asking get for it here would
            // build it merely to read a choice, and its own factory needs this repository.
            if (!registry.isReady<DazezCalendarState>())
                return std::nullopt;
            const DazezCalendarState& root = registry.get<DazezCalendarState>();
            const AssistantsState* assistants = root.assistantsState();
            if (!root.isAssistantsInitialized() || !assistants || !assistants->selectedUser())
                return std::nullopt;
            const std::optional<QString> viewed = assistants->selectedUser()->upn;
            const std::optional<ZanthUser> me = storedUser(registry);
            // Picking oneself counts as no pick, and case is ignored: "ABC" picked by the stored
            // user "abc" gives none. When the stored user cannot be read there is nothing to
            // compare with, and a non-empty pick is returned as it is.
            if (!viewed || viewed->isEmpty() || (me && me->upn && me->upn->compare(*viewed, Qt::CaseInsensitive) == 0))
                return std::nullopt;
            return viewed;
        };
        c.productionCalendarIds = [&registry] {
            const auto* configs = registry.find<DynamicConfigsState>();
            // The configs may not be there yet, or may lack the calendar's entry; both ids are
            // then empty strings. In the pair the app id comes first and the system id second.
            if (!configs || !configs->configs() || !configs->configs()->mobile().apps.calendar)
                return std::pair<QString, QString>();
            const BaseMobileApp& app = *configs->configs()->mobile().apps.calendar;
            return std::pair(app.appId, app.systemId);
        };
        return std::make_shared<DazezCalendarRepository>(std::move(c));
    });
}

void registerDazezNotes(ServiceRegistry& registry) {
    registry.registerLazySingleton<DazezNotesState>([&registry] {
        DazezNotesState::Collaborators c;
        c.checkPassword = [&registry]() -> QCoro::Task<LoadResult<DazezNotesAuthStatus>> {
            auto* repository = registry.find<DazezCalendarRepository>();
            // A missing repository becomes an ordinary failed result with a text for the user, so
            // the gate handles it like a failed check.
            if (!repository)
                co_return LoadResult<DazezNotesAuthStatus>::failure(
                    QStringLiteral("Не удалось проверить установленный пользователем пароль в Dazez Notes"));
            auto checking = repository->checkLNPasswordRequirement();
            co_return co_await std::move(checking);
        };
        return std::make_shared<DazezNotesState>(std::move(c));
    });
}

// The mixin gets lookups instead of pointers, so it can be made before either store exists; each
// lookup may return null.
LoadEventsMixin loadEventsMixin(ServiceRegistry& registry) {
    return LoadEventsMixin({[&registry] { return registry.find<DazezNotesState>(); },
                            [&registry] { return registry.find<DazezCalendarState>(); }});
}

// Another owner's calendar: none of the events shown are theirs, so they go before the load.
QCoro::Task<void> reloadForAnotherOwner(ServiceRegistry& registry) {
    // With no calendar state built there is nothing to forget, but the load below still runs.
    if (registry.isReady<DazezCalendarState>())
        if (DazezCalendarEventsState* events = registry.get<DazezCalendarState>().eventsState())
            events->forgetAll();
    auto loading = loadEventsMixin(registry).loadEvents(true, true, true);
    co_await std::move(loading);
}

// The settings, their repository and the calendar repository come through get and have to be
// registered before the first use of the state. The assistants and the notifications come through
// find and may be null.
void registerCalendarState(ServiceRegistry& registry) {
    registry.registerLazySingleton<DazezCalendarState>([&registry] {
        DazezCalendarState::Collaborators c;
        c.settingsRepository = &registry.get<UserSettingsRepository>();
        c.repository = &registry.get<DazezCalendarRepository>();
        c.settings = &registry.get<Settings>();
        c.assistants = registry.find<AssistantsState>();
        c.notifications = registry.find<ScheduleNotificationsManager>();
        if (c.assistants) {
            // A calendar picked among the user's reloads the events from scratch for its owner.
            c.assistants->setReloadEvents([&registry] { return reloadForAnotherOwner(registry); });
        }
        auto state = std::make_shared<DazezCalendarState>(std::move(c));
        // The app clock moves the current day when the date changes.
        if (auto* clock = registry.find<GlobalTimeState>()) {
            // The callback holds the registry and not the new state, so the clock does not keep a
            // disposed state alive. A tick that finds no ready state, or one without events,
            // changes nothing.
            clock->setSelectCalendarDay([&registry](const QDateTime& now) {
                if (!registry.isReady<DazezCalendarState>())
                    return;
                if (DazezCalendarEventsState* events = registry.get<DazezCalendarState>().eventsState())
                    events->todayDayState().set(now);
            });
        }
        return state;
    });
}

// What the home page reads of the calendar: today's events of the family the root store last
// made, followed across each new initialize.
class CalendarSource final : public HomeCalendarSource {
public:
    explicit CalendarSource(ServiceRegistry& registry) : m_registry(registry) {}

    // follow() goes first, so the bindings already stand when initialize changes what they read.
    QCoro::Task<void> initialize() override {
        DazezCalendarState& root = follow();
        auto initializing = root.initialize();
        co_await std::move(initializing);
    }
    // The mixin takes the clearing flag first and the preload flag last, the reverse of this
    // signature: loadEvents(true, false) here calls loadEvents(false, true, true) there.
    QCoro::Task<void> loadEvents(bool showPreload, bool clearEvents) override {
        follow();
        auto loading = loadEventsMixin(m_registry).loadEvents(clearEvents, true, showPreload);
        co_await std::move(loading);
    }
    // Touches the loading flag alone, and does nothing while the root store has no events state.
    void clearEventsLoading() override {
        if (DazezCalendarEventsState* events = follow().eventsState())
            events->loadNetworkState().setLoading(false);
    }
    // Like the other bindables below, it calls follow() first, so a page may ask for a value
    // before initialize and still get a bound property. The property belongs to this source, which
    // must outlive its observers. Writing through the bindable would remove the binding and freeze
    // the value.
    QBindable<bool> bindableEventsLoading() override {
        follow();
        return &m_loading;
    }
    QBindable<bool> bindableEventsHasNetworkError() override {
        follow();
        return &m_hasError;
    }
    QBindable<QString> bindableEventsError() override {
        follow();
        return &m_error;
    }
    QBindable<QList<HomeCalendarEvent>> bindableCurrentDayEvents() override {
        follow();
        return &m_today;
    }
    QBindable<QDateTime> bindableLastSuccessUpdate() override {
        follow();
        return &m_lastUpdate;
    }
    QBindable<bool> bindableHasUserCalendars() override {
        follow();
        return &m_hasCalendars;
    }
    // The home's selector names the owner in full.
    QWidget* makeUserSelector(QWidget* parent) override {
        CalendarViewContext context{m_registry.get<KitContext>(), follow(), calendarViewHooks(m_registry)};
        return new CalendarSelectUserButton(std::move(context), QMargins(0, 0, 0, 4), false, parent);
    }
    void openCalendar() override { nav::goToCalendarPage(dazezPasswordGate(m_registry)); }
    // Shows the event's dialog without going to the calendar page.
    void openEvent(const QString& id) override { showEventInfo(id); }
    // Searches today's events only, by the same uniqId that m_today hands to the home page. An id
    // that has left the list in the meantime is ignored.
    void showEventInfo(const QString& id) override {
        DazezCalendarEventsState* events = follow().eventsState();
        if (!events)
            return;
        for (const DazezCalendarEvent& event : events->currentDayEvents())
            if (event.uniqId() == id) {
                openDazezEventInfo(calendarServices(m_registry), event);
                return;
            }
    }
    // Returns null when the id is not among today's events or no events are there yet, so the
    // caller has to check. The object name is the same for each item and cannot tell one event
    // from another.
    QWidget* makeEventItem(const QString& id, QWidget* parent) override {
        DazezCalendarEventsState* events = follow().eventsState();
        if (!events)
            return nullptr;
        for (const DazezCalendarEvent& event : events->currentDayEvents()) {
            if (event.uniqId() != id)
                continue;
            auto* item = new DazezCalendarEventItem(m_registry.get<KitContext>(), calendarViewHooks(m_registry), event, parent);
            item->setObjectName(QStringLiteral("HomeCalendarEventItem"));
            return item;
        }
        return nullptr;
    }

private:
    // Binds the section's values to the root store on first use.
    DazezCalendarState& follow() {
        // The store is looked up on each call, but the bindings are made once and keep the pointer
        // from the first call. The registry must therefore hold the same store for as long as this
        // source is used.
        DazezCalendarState& root = m_registry.get<DazezCalendarState>();
        if (m_followed)
            return root;
        m_followed = true;
        DazezCalendarState* r = &root;
        const auto events = [r]() -> DazezCalendarEventsState* {
            // The value is dropped on purpose: reading it inside a binding subscribes the binding
            // to the flag. Without this read the bindings would not run again when initialize
            // makes a new events state, and would go on showing the old one.
            r->bindableIsInitialized().value();
            return r->eventsState();
        };
        // While there is no events state the value is false and the binding depends on the
        // initialized flag alone. Once there is one, the right side of the && is read as well,
        // which subscribes the binding to the loading property.
        m_loading.setBinding([events] {
            DazezCalendarEventsState* e = events();
            return e && e->loadNetworkState().bindableIsLoading().value();
        });
        m_hasError.setBinding([events] {
            DazezCalendarEventsState* e = events();
            return e && e->loadNetworkState().bindableHasNetworkError().value();
        });
        m_error.setBinding([events] {
            DazezCalendarEventsState* e = events();
            return e ? e->loadNetworkState().bindableError().value() : QString();
        });
        m_lastUpdate.setBinding([events] {
            DazezCalendarEventsState* e = events();
            return e ? e->bindableLastSuccessUpdate().value() : QDateTime();
        });
        // Copies the events into the home page's own struct in the store's order, so the page
        // needs none of the calendar's types. The whole list is rebuilt on each change.
        m_today.setBinding([events] {
            QList<HomeCalendarEvent> out;
            DazezCalendarEventsState* e = events();
            if (!e)
                return out;
            for (const DazezCalendarEvent& event : e->bindableCurrentDayEvents().value())
                out << HomeCalendarEvent{event.uniqId(), event.title(), event.start, event.end, event.targetColor()};
            return out;
        });
        // Does not go through the events helper, as the list of calendars belongs to the
        // assistants store. That pointer is read once: if it is null at the first follow(), the
        // value stays false.
        AssistantsState* assistants = root.assistantsState();
        m_hasCalendars.setBinding([assistants] {
            return assistants && !assistants->bindableUserCalendars().value().isEmpty();
        });
        return root;
    }

    ServiceRegistry& m_registry;
    bool m_followed = false;
    QProperty<bool> m_loading{false};
    QProperty<bool> m_hasError{false};
    QProperty<QString> m_error;
    QProperty<QList<HomeCalendarEvent>> m_today;
    QProperty<QDateTime> m_lastUpdate;
    QProperty<bool> m_hasCalendars{false};
};

// What the home page reads of the password gate.
class DazezNotesSource final : public HomeDazezNotesSource {
public:
    // Needs no follow step: it passes on the gate store's own bindable and keeps no copy of the
    // value.
    explicit DazezNotesSource(ServiceRegistry& registry) : m_registry(registry) {}

    QCoro::Task<void> checkPasswordRequirement() override {
        auto checking = m_registry.get<DazezNotesState>().checkPasswordRequirement();
        co_await std::move(checking);
    }
    QBindable<bool> bindablePassEntryRequired() override {
        return m_registry.get<DazezNotesState>().bindableIsPassEntryRequired();
    }

private:
    ServiceRegistry& m_registry;
};

} // namespace

// A row only records a factory; the service is built when it is first asked for. So the calendar
// state can reach for the repository by itself, whichever of the two is used first.
std::vector<RegistryRow> CalendarModule::rows(const ModuleContext&) const {
    return {
        {"DazezCalendarRepository", registerRepository},
        {"DazezRoomBookingRepository",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<DazezRoomBookingRepository>(
                 [] { return std::make_shared<DazezRoomBookingRepository>(); });
         }},
        {"ScheduleNotificationsManager",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<ScheduleNotificationsManager>(
                 [] { return std::make_shared<ScheduleNotificationsManager>(); });
         }},
        {"DazezNotesState", registerDazezNotes},
        {"DazezCalendarState", registerCalendarState},
    };
}

void CalendarModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installCalendarRoutes(routes, registry);
}

void CalendarModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The capture copies the step set so far before the assignment replaces it. Without that copy,
    // and the call at the end, the steps other modules put here would be lost.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (registry.isRegistered<DazezNotesState>()) {
            auto* state = &registry.get<DazezNotesState>();
            // The step is a plain function and cannot await, so dispose is started here and the
            // earlier step runs without waiting for its end.
            spawn(state, state->dispose(), "DazezNotesState::dispose");
        }
        if (previous)
            previous();
    };
    // Unlike the step above, this one is a coroutine, so whoever runs it can wait for the dispose
    // to end. A calendar state that was never built is left unbuilt.
    steps.disposeStoreEnds.emplace_back(QStringLiteral("DazezCalendarState"), [&registry]() -> QCoro::Task<void> {
        if (!registry.isReady<DazezCalendarState>())
            co_return;
        auto disposing = registry.get<DazezCalendarState>().dispose();
        co_await std::move(disposing);
    });
}

// The step is stored under its name, so another one set under the same key would replace it. It
// returns the check's task, which lets the start-up wait for the answer.
void CalendarModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // Started with the other stores (the office flavour names it), before the home page loads.
    steps.otherStates[QStringLiteral("DazezNotesState")] = [&registry] {
        return registry.get<DazezNotesState>().checkPasswordRequirement();
    };
}

// Making the sources touches no store. CalendarSource binds itself on first use, so this may run
// before any of the stores is built.
void CalendarModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.dazezNotes = std::make_shared<DazezNotesSource>(registry);
    sources.calendar = std::make_shared<CalendarSource>(registry);
}

void CalendarModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    // The calendar opens in any case; a calendar notice opens its event's dialog over it, fetched
    // by the notice even when the calendar's month does not hold it; a local reminder's dialog
    // follows the calendar a second later.
    const NotificationTaps::Open open = [&registry](const NotificationPayload& tap) {
        // Comes before the checks below, so a tap without a usable notice still ends on the
        // calendar.
        nav::goToCalendarPage(dazezPasswordGate(registry), true);
        // Gives null for a payload of another type, which then opens no dialog.
        const auto* notice = dynamic_cast<const DazezCalendarNotificationPayload*>(&tap);
        auto* modals = registry.find<ZanthModals>();
        if (!notice || notice->id.isEmpty() || !modals)
            return;
        const bool reminder = tap.entry == AppEntryType::calendarLocalReminder;
        // The event is made from the notice here, while the payload is certain to exist; the
        // coroutine may still be waiting after this handler has returned.
        spawn(modals, openTappedEvent(registry, dazezEventOfNotification(*notice), reminder),
              "a tapped notice's event");
    };
    // One handler serves both entries and tells them apart by tap.entry; only the local reminder
    // gets the delay.
    taps.add(AppEntryType::calendar, open);
    taps.add(AppEntryType::calendarLocalReminder, open);
}

} // namespace zanth::calendar
