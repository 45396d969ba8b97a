// The calendar module's wiring: its rows by the start-up order's names, the home page's Dazez
// Notes source over the gate, the start-up's check and the logout's disposal.
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_calendar/calendar_module.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/home/home_sources.h"

#include <gtest/gtest.h>

using namespace zanth;

// Runs the module's hooks against one registry in the order of a session: the rows are registered,
// the home page takes its sources, the start-up step runs and the logout step runs. The notes
// state ties the phases together, since what the start-up step changes is read through the home
// page's source and what logout resets is read from the registry.
TEST(CalendarModule, TheGateIsCheckedAtStartReadByTheHomeAndDisposedAtLogout) {
    const calendar::CalendarModule module;
    ServiceRegistry registry;
    std::vector<std::string> names;
    for (const RegistryRow& row : module.rows({})) {
        names.push_back(row.name);
        row.add(registry);
    }
    // The list is compared whole, so adding, renaming or moving a row in the module fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"DazezCalendarRepository", "DazezRoomBookingRepository",
                                               "ScheduleNotificationsManager", "DazezNotesState",
                                               "DazezCalendarState"}));
    // This has to stand ahead of the first lookup, because a lookup makes the state.
    EXPECT_FALSE(registry.isReady<DazezNotesState>()) << "lazy: made when first looked up";

    FeatureSources sources;
    module.addSources(sources, registry);
    ASSERT_TRUE(sources.dazezNotes);
    EXPECT_FALSE(sources.dazezNotes->bindablePassEntryRequired().value());
    EXPECT_TRUE(sources.calendar) << "the home page's calendar section";

    StartUpSteps steps;
    module.addStartUpSteps(steps, registry);
    ASSERT_TRUE(steps.otherStates.count(QStringLiteral("DazezNotesState")));
    registry.unregister<calendar::DazezCalendarRepository>();
    // Without its client the check fails as not registered.
    testing_support::runSync(steps.otherStates.at(QStringLiteral("DazezNotesState"))());
    EXPECT_TRUE(sources.dazezNotes->bindablePassEntryRequired().value());

    // The pass is already required at this point, so without this change the last expectation
    // would hold even if the disposal did nothing.
    registry.get<DazezNotesState>().setAuthStatus(DazezNotesAuthStatus::authorized);
    LogoutSteps logout;
    module.addLogoutSteps(logout, registry);
    ASSERT_TRUE(logout.disposeInitializedStates);
    logout.disposeInitializedStates();
    EXPECT_TRUE(registry.get<DazezNotesState>().isPassEntryRequired());
}
