/*
 * Checks that the program's own feature modules fit the start-up order of CompositionRoot, and
 * that featureModuleProblems words each kind of clash between modules as expected. One test runs
 * the check over the modules the program really lists, the other over pairs of planted modules.
 * The planted rows, routes and notification openers do nothing, so the outcome rests on names and
 * entry types alone. Each faulty pair must give exactly one problem, and a fitting pair none.
 */
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/route_table.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/feature_modules.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zanth;

namespace {

// A module made of the names it provides, the routes it builds and the notifications it opens.
class PlantedModule final : public FeatureModule {
public:
    PlantedModule(std::string name, std::vector<std::string> rowNames, QStringList routes = {},
                  std::vector<AppEntryType> taps = {})
        : m_name(std::move(name)), m_rowNames(std::move(rowNames)), m_routes(std::move(routes)),
          m_taps(std::move(taps)) {}

    std::string name() const override { return m_name; }
    std::vector<RegistryRow> rows(const ModuleContext&) const override {
        std::vector<RegistryRow> rows;
        // The row's function is empty: the check needs the name, and running the row would
        // register nothing.
        for (const std::string& name : m_rowNames)
            rows.push_back({name, [](ServiceRegistry&) {}});
        return rows;
    }
    void installRoutes(RouteTable& routes, ServiceRegistry&) const override {
        // A builder that gives no widget is enough here, as no test builds a route.
        for (const QString& route : m_routes)
            routes.setBuilder(route, [](const RouterState&) -> QWidget* { return nullptr; });
    }
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry&) const override {
        for (const AppEntryType entry : m_taps)
            taps.add(entry, [](const NotificationPayload&) {});
    }

private:
    std::string m_name;
    std::vector<std::string> m_rowNames;
    QStringList m_routes;
    std::vector<AppEntryType> m_taps;
};

// Puts each problem on its own line, so one failure prints them all.
std::string joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& problem : problems)
        all += problem + "\n";
    return all;
}

TEST(FeatureModules, TheProgramsModulesFitTheStartUpOrder) {
    const std::vector<std::string> problems =
        featureModuleProblems(featureModules(), CompositionRoot::registryOrder());
    EXPECT_TRUE(problems.empty()) << joined(problems);
    // Both halves of the order have rows of the messenger.
    const std::vector<std::string> built = CompositionRoot::builtNames();
    for (const char* name : {"MatrixApiExtWrapper", "MessengerState", "Settings", "ZanthRouter"})
        EXPECT_NE(std::find(built.begin(), built.end(), name), built.end()) << name;
}

TEST(FeatureModules, EachFaultOfAModuleListIsNamed) {
    // In the first case nobody provides SecondState, and still only the double name is reported: a
    // name in the order without a provider is no problem.
    const std::vector<std::string> order{"FirstState", "SecondState"};
    const struct {
        const char* fault;
        PlantedModule second;
        std::string expected;
    } cases[] = {
        {"a name provided twice",
         {"second", {"FirstState"}},
         "FirstState is provided by both first and second"},
        {"a built name missing from the order",
         {"second", {"SecondState", "StrayState"}},
         "StrayState of second has no place in the start-up order"},
        {"a route with two builders",
         {"second", {"SecondState"}, {"logs_page"}},
         "the route logs_page is built by both first and second"},
        {"an entry type with two openers",
         {"second", {"SecondState"}, {}, {AppEntryType::news}},
         "the notifications of news are opened by both first and second"},
    };
    // Shared by all cases. It comes first in the list, which is why the messages name first before
    // second.
    const PlantedModule first("first", {"FirstState"}, {"logs_page", "login_page"}, {AppEntryType::news});
    for (const auto& c : cases) {
        // The whole list is compared, so an additional problem fails the case just as an absent
        // one does.
        const std::vector<std::string> problems = featureModuleProblems({&first, &c.second}, order);
        EXPECT_EQ(problems, std::vector<std::string>{c.expected}) << c.fault;
    }
    const PlantedModule clean("second", {"SecondState"}, {"auth_page"}, {AppEntryType::tasks});
    EXPECT_TRUE(featureModuleProblems({&first, &clean}, order).empty());
}

} // namespace
