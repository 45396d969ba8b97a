#include "zanth_calendar/calendar_module.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/repository/dazez_room_booking_repository.h"
#include "zanth_calendar/repository/schedule_notifications_manager.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::calendar {

namespace {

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

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<DazezCalendarRepository>([&registry] {
        DazezCalendarRepository::Collaborators c;
        c.api = &registry.get<ApiClient>();
        c.userErrors = &registry.get<UserErrors>();
        c.currentUser = [&registry] { return storedUser(registry); };
        // The assistants' viewed user joins here once the calendar's root store exists.
        c.viewedUpn = [] { return std::optional<QString>(); };
        c.productionCalendarIds = [&registry] {
            const auto* configs = registry.find<DynamicConfigsState>();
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
            if (!repository)
                co_return LoadResult<DazezNotesAuthStatus>::failure(
                    QStringLiteral("Не удалось проверить установленный пользователем пароль в Dazez Notes"));
            auto checking = repository->checkLNPasswordRequirement();
            co_return co_await std::move(checking);
        };
        return std::make_shared<DazezNotesState>(std::move(c));
    });
}

// What the home page reads of the password gate.
class DazezNotesSource final : public HomeDazezNotesSource {
public:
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
    };
}

void CalendarModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (registry.isRegistered<DazezNotesState>()) {
            auto* state = &registry.get<DazezNotesState>();
            spawn(state, state->dispose(), "DazezNotesState::dispose");
        }
        if (previous)
            previous();
    };
}

void CalendarModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // Started with the other stores (the office flavour names it), before the home page loads.
    steps.otherStates[QStringLiteral("DazezNotesState")] = [&registry] {
        return registry.get<DazezNotesState>().checkPasswordRequirement();
    };
}

void CalendarModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.dazezNotes = std::make_shared<DazezNotesSource>(registry);
}

} // namespace zanth::calendar
