// What the workspace's module hands the program: the return after a long absence reloads the
// calendar's events silently and the mail's inbox.

#include "app/zanth_workspace/home/spy_home_sources.h"
#include "common/qt_printers.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_workspace/workspace_module.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::workspace;
using namespace home_testing;

namespace {

TEST(WorkspaceModuleSteps, TheReturnAfterALongAbsenceReloadsTheEventsAndTheInbox) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    registry.reset();
    HomeRig rig;
    registry.registerSingleton<FeatureSources>(std::make_shared<FeatureSources>(rig.sources));
    registry.registerSingleton<HomeTabsState>(
        std::shared_ptr<HomeTabsState>(rig.homeTabs.get(), [](auto*) {}));
    registry.registerSingleton<HomePageState>(std::shared_ptr<HomePageState>(rig.home.get(), [](auto*) {}));
    StartUpSteps steps;
    WorkspaceModule().addStartUpSteps(steps, registry);
    ASSERT_TRUE(steps.refreshHomeEvents);
    ASSERT_TRUE(steps.refreshMail);
    steps.refreshHomeEvents();
    steps.refreshMail();
    ASSERT_TRUE(QTest::qWaitFor([&rig] { return rig.calls.log.size() == 2; }, 5000));
    EXPECT_EQ(rig.calls.log, QStringList({"calendar no preload clear", "mail inbox"}));

    // Without a mail source the step does nothing.
    registry.reset();
    StartUpSteps none;
    WorkspaceModule().addStartUpSteps(none, registry);
    none.refreshMail();
    none.refreshHomeEvents();
    registry.reset();
}

} // namespace
