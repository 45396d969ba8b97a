/*
 * Connects the tour lists and the replay to the program's stores, router and real screens. The
 * route builders make the list pages with a context of handlers; a tapped row comes back through
 * the replay handler to replayProgramIntro, which picks the module's screen and hands the work to
 * replayIntro. The handlers hold the registry by pointer or reference, so it must outlive the
 * routes and the pages.
 */
#include "intro_routes.h"

#include "zanth_calendar/module/calendar_routes.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routeless_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/intro/intro_pages.h"
#include "zanth_core/intro/intro_replay.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/intro_tours.h"
#include "zanth_messenger/module/messenger_home_routes.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_score_motivation/module/score_motivation_wiring.h"
#include "zanth_score_motivation/stores/score_motivation_state.h"

namespace zanth::intro {

IntrosPagesContext introsPagesContext(ServiceRegistry& registry) {
    IntrosPagesContext c;
    c.kit = &registry.get<KitContext>();
    ServiceRegistry* r = &registry;
    // Vesk's tabs have no calendar, so neither has its list.
    c.offersCalendar = [r] {
        // find is used where a missing service is a valid answer: without settings no calendar is
        // offered, and without a score store there is no score.
        const Settings* settings = r->find<Settings>();
        return settings && settings->appTabs().contains(QStringLiteral("calendar"));
    };
    c.haveScoreCurrentQuarter = [r] {
        const auto* score = r->find<score::ScoreMotivationState>();
        return score && score->haveScoreCurrentQuarter();
    };
    c.openMessengerList = [r] { nav::goToHowToUseMessenger(r->get<ZanthRouter>()); };
    c.replay = [r](IntroModule module, int start, std::optional<int> end) { replayProgramIntro(*r, module, start, end); };
    c.close = [r] { r->get<ZanthRouter>().pop(); };
    return c;
}

// Both step numbers count over all versions joined into one list, because a replay sets the tour
// up from the first version. With start 4 and end 7 the steps 4, 5 and 6 are shown.
void replayProgramIntro(ServiceRegistry& registry, IntroModule module, int start, std::optional<int> end) {
    IntroReplayContext c;
    c.state = &registry.get<IntroState>();
    c.module = module;
    c.start = start;
    c.end = end;
    ServiceRegistry* r = &registry;
    switch (module) {
    case IntroModule::calendar:
        // Awaited before the screen is made, so the calendar page is built with this view already
        // chosen. Without a calendar store there is nothing to change and the replay goes on.
        c.before = [r]() -> QCoro::Task<void> {
            if (auto* calendar = r->find<calendar::DazezCalendarState>()) {
                auto changing = calendar->changeCalendarView(CalendarView::TIMETABLE);
                co_await std::move(changing);
            }
        };
        c.screen = [r](std::function<void()> ready) {
            return calendar::buildCalendarPage(*r, std::nullopt, std::move(ready));
        };
        break;
    case IntroModule::scoreMotivation:
        c.screen = [r](std::function<void()> ready) { return score::buildScoreMainPage(*r, std::move(ready)); };
        break;
    case IntroModule::messenger:
        // The messenger page takes ready inside its context, not as an argument, so the context is
        // completed before the page is built.
        c.screen = [r](std::function<void()> ready) -> QWidget* {
            messenger::MessengerPageContext context = messenger::messengerPageContext(*r);
            context.mode = messenger::MessengerPageMode::show;
            context.title = QStringLiteral("Мессенджер");
            context.onReady = std::move(ready);
            return new messenger::MessengerPage(std::move(context));
        };
        break;
    }
    c.open = [r](QWidget* page, std::function<void()> onEscape) {
        return openRoutelessPage(r->find<ZanthModals>(), r->get<KitContext>(), page, std::move(onEscape));
    };
    // The task works on its own copy of the context, since this function may return while the
    // replay is still waiting for the before step.
    spawn(c.state, [c]() -> QCoro::Task<void> {
        auto replaying = replayIntro(c);
        co_await std::move(replaying);
    }, "a tour's replay");
}

void installIntroPages(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("intros_page"), [&registry](const RouterState&) -> QWidget* {
        return new IntrosPage(introsPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("intros_messenger_page"), [&registry](const RouterState&) -> QWidget* {
        // The list is given all versions, the same ones IntroState uses when it has no source of
        // its own, so that step numbers counted here fit the tour that is replayed.
        return new IntrosMessengerPage(introsPagesContext(registry), programIntroVersions(IntroModule::messenger));
    });
}

} // namespace zanth::intro
