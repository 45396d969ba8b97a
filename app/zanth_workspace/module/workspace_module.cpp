/*
 * Joins the workspace's home, services, contacts and onboarding to the rest of the app. rows
 * offers factories for the lazy stores, installRoutes gives routes builders that gather a page's
 * context from the registry, and the start-up and logout hooks load and release the stores. The
 * home page and HomePageState share one HomeTabsState. Parts that may be absent are looked up with
 * find and checked for null, while get is used for those the code cannot do without. The lambdas
 * hold the registry by reference, so it must outlive them.
 */
#include "zanth_workspace/workspace_module.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/start_redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/global_time_state.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/messenger_known_channel.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_workspace/home/pages/home_page.h"
#include "zanth_workspace/home/stores/home_page_state.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"
#include "zanth_workspace/module/contacts_wiring.h"
#include "zanth_workspace/module/services_routes.h"
#include "zanth_workspace/onboarding/pages/on_boarding.h"

namespace zanth::workspace {

namespace {

bool isVesk(ServiceRegistry& registry) {
    return registry.get<Settings>().app() == App::vesk;
}

void registerHomeTabs(ServiceRegistry& registry) {
    registry.registerLazySingleton<HomeTabsState>([&registry] {
        HomeTabsState::Collaborators c;
        // Read once, when the store is made, unlike showMail below, which asks the settings at
        // each call.
        c.isVesk = isVesk(registry);
        // The sources are read when used: a module may fill them after this store is made.
        c.calendar = [&registry]() -> HomeCalendarSource* {
            auto* sources = registry.find<FeatureSources>();
            // Null stands for no calendar: either no FeatureSources is registered or its calendar
            // is unset. The pointer is borrowed, and the sources keep the ownership; the mail and
            // the notes below follow the same rule.
            return sources ? sources->calendar.get() : nullptr;
        };
        c.mail = [&registry]() -> HomeMailSource* {
            auto* sources = registry.find<FeatureSources>();
            return sources ? sources->mail.get() : nullptr;
        };
        c.dazezNotes = [&registry]() -> HomeDazezNotesSource* {
            auto* sources = registry.find<FeatureSources>();
            return sources ? sources->dazezNotes.get() : nullptr;
        };
        c.showMail = [&registry] { return registry.get<Settings>().isMailEnabled(); };
        return std::make_shared<HomeTabsState>(std::move(c));
    });
}

void registerHomePage(ServiceRegistry& registry) {
    registry.registerLazySingleton<HomePageState>([&registry] {
        HomePageState::Collaborators c;
        // Copied, so a source set in FeatureSources after this store is made is not seen through
        // the copy. The first request for HomePageState therefore has to come after the modules
        // have filled the sources.
        if (auto* sources = registry.find<FeatureSources>())
            c.sources = *sources;
        // get makes the tabs store if it does not exist yet, so the page's store may be asked for
        // first.
        c.tabs = &registry.get<HomeTabsState>();
        c.isVesk = isVesk(registry);
        // Without UserErrors the coroutine simply finishes, so the store can await it in either
        // case.
        c.reloadUserErrors = [&registry]() -> QCoro::Task<void> {
            if (auto* errors = registry.find<UserErrors>()) {
                auto reloading = errors->reloadUserErrors();
                co_await std::move(reloading);
            }
        };
        c.showMyBoard = [&registry] { return registry.get<Settings>().isMyBoardEnabled(); };
        if (auto* clock = registry.find<GlobalTimeState>())
            c.currentDate = clock->bindableCurrentDate();
        auto state = std::make_shared<HomePageState>(std::move(c));
        // Applied before the store is handed out; a later change of the setting does not reach it
        // through this line.
        state->setDynamicBackground(registry.get<Settings>().animatedBackgroundAtHomePage());
        return state;
    });
}

// The local nav shares its name with the nav namespace. A name before :: is looked up among
// namespaces and types only, so nav::goToProfile still reaches the function while nav.profile sets
// the member.
HomeNavigation homeNavigation(ServiceRegistry& registry) {
    HomeNavigation nav;
    nav.push = [&registry](const QString& route) {
        auto* router = &registry.get<ZanthRouter>();
        // The ideas workspace starts its store on the way in.
        if (route == QLatin1String("your_ideas_page"))
            return nav::goToYourIdeasWorkspace(*router);
        spawn(router, [router, route]() -> QCoro::Task<void> {
            auto pushing = router->pushNamed(route);
            co_await std::move(pushing);
        }, "the home page's push");
    };
    nav.openUrl = [&registry](const QString& url) {
        if (const auto* links = registry.find<helpers::LinkHelpers>())
            links->launchUrl(url);
    };
    nav.openRoom = [&registry](const QString& roomId) {
        nav::goToRoomById(registry.get<ZanthRouter>(), registry.get<DispatchingObserver>(), roomId);
    };
    nav.allChannels = [&registry] {
        registry.get<ZanthRouter>().goNamed(QStringLiteral("messenger_page"));
        registry.get<WorkspaceState>().setCurrentTab(Tabs::chat);
    };
    nav.allNews = [&registry] { nav::goToAllNewsPage(registry.get<ZanthRouter>(), false, false); };
    nav.passEntry = [&registry] { nav::goToLNPassEntryPage(registry.get<ZanthRouter>()); };
    nav.calendarTab = [&registry] { registry.get<WorkspaceState>().setCurrentTab(Tabs::calendar); };
    // The id is text but the details page takes a number: "42" opens item 42, while "42a" or an
    // empty id fails the conversion and the tap does nothing.
    nav.openNewsItem = [&registry](const QString& id) {
        bool number = false;
        const int newsId = id.toInt(&number);
        if (number)
            nav::goToNewsItemDetailById(registry.get<ZanthRouter>(), newsId);
    };
    nav.profile = [&registry] { nav::goToProfile(registry.get<ZanthRouter>()); };
    // Copies push as it is at this moment, so push must be assigned earlier in the function. The
    // search then takes the same path as other pushed routes.
    nav.search = [push = nav.push] { push(QStringLiteral("full_text_search")); };
    return nav;
}

HomePagesContext homePagesContext(ServiceRegistry& registry) {
    HomePagesContext context;
    context.kit = &registry.get<KitContext>();
    context.state = &registry.get<HomePageState>();
    context.tabs = &registry.get<HomeTabsState>();
    if (auto* messenger = registry.find<messenger::MessengerState>())
        context.medias = &messenger->mediasState();
    context.navigation = homeNavigation(registry);
    context.marketPlaceUser = registry.get<Settings>().isMarketPlaceUser();
    const Deployment& deployment = Deployment::current();
    context.links.studentPortal = deployment.value({"links", "studentPortal"});
    context.links.recruiting = deployment.value({"links", "recruiting"});
    context.channelRoomId = &messenger::knownChannelRoomId;
    const RouteTable& routes = registry.get<ZanthRouter>().routes();
    // A route has a page only when it is both declared and given a builder; a declared route
    // without a builder answers false. The answers are fixed when the context is made, so builders
    // must be installed before the home page is built.
    const auto hasPage = [&routes](const char* name) {
        const int index = routes.indexOf(QString::fromLatin1(name));
        return index >= 0 && bool(routes.at(index).builder);
    };
    context.searchHasPage = hasPage("full_text_search");
    context.notificationsHavePage = hasPage("central_notifications_page");
    // The desktop shell's bar over every workspace page shows the product's title and the
    // profile button.
    context.windowTitle = QStringLiteral("Брайтдеск");
    context.windowHasProfile = true;
    return context;
}

OnBoardingContext onBoardingContext(ServiceRegistry& registry) {
    OnBoardingContext context;
    context.kit = &registry.get<KitContext>();
    context.state.isVesk = isVesk(registry);
    context.state.settingsStore = registry.find<UserServiceSettingsState>();
    context.state.settings = &registry.get<Settings>();
    // A registered StartUpEnd that holds a function takes the place of the default, which is the
    // free function nextEnd with the router. The choice is made at the call, so one registered
    // after the page was built still counts.
    context.state.nextEnd = [&registry] {
        if (const auto* end = registry.find<StartUpEnd>(); end && end->nextEnd)
            end->nextEnd();
        else
            nextEnd(registry.get<ZanthRouter>());
    };
    return context;
}

} // namespace

// The order of the rows puts no demand on the stores: a factory runs at the first request, so
// HomePageState can stand before the HomeTabsState it needs.
std::vector<RegistryRow> WorkspaceModule::rows(const ModuleContext&) const {
    return {
        {"HomePageState", registerHomePage},
        {"HomeTabsState", registerHomeTabs},
        {"ContactsState", registerContactsState},
    };
}

void WorkspaceModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("home_page"), [&registry](const RouterState&) -> QWidget* {
        return new HomePage(homePagesContext(registry));
    });
    installServicesRoutes(routes, registry);
    installContactsRoutes(routes, registry);
    routes.setBuilder(QStringLiteral("on_boarding"), [&registry](const RouterState&) -> QWidget* {
        return new OnBoarding(onBoardingContext(registry));
    });
}

void WorkspaceModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // Wraps the step already there. The old function is copied into the new one before the
    // assignment replaces it, so disposals added earlier still run, after this module's own. An
    // empty step is allowed and skipped.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // A store nobody asked for has nothing to release, and get would make one during logout.
        if (registry.isReady<HomeTabsState>())
            registry.get<HomeTabsState>().dispose();
        disposeContactsState(registry);
        if (previous)
            previous();
    };
}

void WorkspaceModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // Not awaited: the messenger's connection does not wait for the home page's loads.
    steps.afterWorkspace.push_back({QStringLiteral("HomePageState"), [&registry] {
                                        return registry.get<HomePageState>().initialize();
                                    }});
    // Keyed by name, so assigning another step under "ContactsState" would replace this one rather
    // than run beside it.
    steps.otherStates[QStringLiteral("ContactsState")] = [&registry] { return initializeContactsState(registry); };
    // Assigned outright, unlike the logout step: a handler set here earlier is replaced, not
    // chained. The refresh does not create the store, so before the store exists the call does
    // nothing.
    steps.refreshHomeEvents = [&registry] {
        if (!registry.isReady<HomePageState>())
            return;
        auto* state = &registry.get<HomePageState>();
        spawn(state, state->loadEvents(), "HomePageState::loadEvents");
    };
    steps.refreshMail = [&registry] {
        auto* sources = registry.find<FeatureSources>();
        if (!sources || !sources->mail)
            return;
        // The lambda holds its own copy of the mail pointer, so the call still goes to the source
        // found above even if the field in FeatureSources changes meanwhile.
        spawn(
            nullptr, [mail = sources->mail] { return mail->refreshInbox(); }, "HomeMailSource::refreshInbox");
    };
}

} // namespace zanth::workspace
