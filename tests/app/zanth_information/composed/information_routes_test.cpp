// The company information inside the whole program over the stand: the salary card's instruction
// opened from the first steps, and the information's stores at logout.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_information/repository/cms_instructions_repository.h"
#include "zanth_information/router/information_redirects.h"
#include "zanth_information/stores/employee_state.h"
#include "zanth_information/stores/instructions_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

namespace zanth::information {
namespace {

using testing_support::runSync;

const QString kUserParamsSave = QStringLiteral("/lumo-user-params/api/v1/save");

// Runs against the services of the program's own registry instead of objects built by the test, so
// changes to a state here are seen by the router, the logout steps and the stores alike.
class InformationInProgram : public testing_support::SignedInStand {
protected:
    // Brings the session past the pin code, with the workspace marked as initialized and the user
    // known, before a test asks the router for a location.
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    static ServiceRegistry& registry() { return ServiceRegistry::instance(); }
    static ZanthRouter& router() { return registry().get<ZanthRouter>(); }
    // Runs the event loop until the condition holds or the time is up, then evaluates it once more
    // for the result. With a condition that is never true it serves as a fixed wait, used where a
    // test must show that nothing happens.
    static bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    // Lists the counts in the order the saves arrived, so a comparison checks both their values
    // and how many there were. A body without a string under EMPLOYEE_STEPS makes the parsing
    // calls throw.
    QStringList savedCounts() {
        QStringList counts;
        for (const auto& r : stand.requests(kUserParamsSave)) {
            const auto body = boost::json::parse(std::string_view(r.body.constData(), size_t(r.body.size())));
            counts << QString::fromStdString(std::string(body.at("params").at("EMPLOYEE_STEPS").as_string()));
        }
        return counts;
    }
};

TEST_F(InformationInProgram, TheSalaryCardOpensThePinnedInstructionAndWithoutOneNothing) {
    router().go(QStringLiteral("/services/information"));
    // The location must have settled before the next navigation, or the later check could not tell
    // which of the two calls led there.
    ASSERT_TRUE(settleUntil([] { return router().location() == QStringLiteral("/services/information"); }));
    auto& repository = registry().get<CmsInstructionsRepository>();
    runSync(nav::goToSalaryCardInstruction(router(), repository));
    EXPECT_TRUE(settleUntil([] { return router().location() == QStringLiteral("/services/instruction/4001"); }))
        << router().location().toStdString();

    router().go(QStringLiteral("/services/information"));
    ASSERT_TRUE(settleUntil([] { return router().location() == QStringLiteral("/services/information"); }));
    // Empties the stand's list of these instructions, so the same call as above now finds nothing
    // to open.
    stand.control("PUT", QStringLiteral("/_stand/content/simpleInstruction"), "[]");
    runSync(nav::goToSalaryCardInstruction(router(), repository));
    // Gives a late navigation time to show itself before the location is compared.
    settleUntil([] { return false; }, 300);
    EXPECT_EQ(router().location(), QStringLiteral("/services/information")) << "an empty list leaves the page";
}

TEST_F(InformationInProgram, LogoutDropsTheListsAndTheCountAndSavesNothingMore) {
    auto& instructions = registry().get<InstructionsState>();
    runSync(instructions.initialize());
    runSync(instructions.loadInstructions());
    runSync(instructions.mainInstructionState()->initialize());
    // More than one entry is needed beforehand, since the first steps entry remains after logout
    // and a list of one would prove nothing.
    ASSERT_GT(instructions.instructions().size(), 1);
    ASSERT_FALSE(instructions.mainInstructionState()->instructions().isEmpty());
    // Set before the employee state is fetched and checked, so that its 4 is seen to come from the
    // settings.
    settings->setPassedSteps(4);
    auto& employee = registry().get<EmployeeState>();
    ASSERT_EQ(employee.passedSteps(), 4);
    // With 4 passed, index 4 is the open fifth step, so going to it raises the count to 5 and
    // sends one save.
    employee.goToEmployeeStep(4);
    ASSERT_TRUE(settleUntil([this] { return savedCounts() == QStringList{"5"}; })) << savedCounts().join(',').toStdString();

    LogoutSteps& steps = registry().get<LogoutSteps>();
    // The references taken above are used again after both calls, so logout is expected to reset
    // these objects in place and not to replace them.
    steps.disposeInitializedStates();
    steps.disposeStates();
    settleUntil([] { return false; }, 300);
    // Fatal, as first() on an empty list is not allowed.
    ASSERT_EQ(instructions.instructions().size(), 1);
    EXPECT_TRUE(instructions.instructions().first().isFirstSteps());
    EXPECT_FALSE(instructions.total().has_value());
    EXPECT_TRUE(instructions.mainInstructionState()->instructions().isEmpty());
    EXPECT_EQ(employee.passedSteps(), 0);
    EXPECT_EQ(employee.currentIndex(), 0);

    // The reset to 0 must not go out as a save of its own, and another wait leaves room for one
    // that comes late.
    settleUntil([] { return false; }, 300);
    EXPECT_EQ(savedCounts(), QStringList{"5"}) << "nothing more is saved once he has left";

    // The next user in the same process starts from none passed, and her first step saves her own.
    ASSERT_TRUE(runSync(registry().get<AuthRepository>().login("anna.sokolova@go.lumo.test", "Sokol#77spring")).isSuccess());
    settings->setUser(boost::json::object{{"userPrincipalName", "anna.sokolova@go.lumo.test"}});
    // Starts the same object again for the new user; the count must then be 0 and not the 5
    // reached before logout.
    employee.initializeIfReset();
    EXPECT_EQ(employee.passedSteps(), 0) << "she read his count";
    employee.goToEmployeeStep(0);
    // The stand keeps the saves of both sessions, so the new count of 1 is expected after the
    // earlier 5.
    EXPECT_TRUE(settleUntil([this] { return savedCounts() == QStringList{"5", "1"}; })) << savedCounts().join(',').toStdString();
}

} // namespace
} // namespace zanth::information
