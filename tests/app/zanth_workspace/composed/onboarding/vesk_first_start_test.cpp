// The Vesk flavour's first start in the whole program against the test back end: the student
// signs in, sets a PIN, and after the splash the onboarding's three pages show; "Дальше" twice and
// "Приступим!" save that it was seen and go on to the messenger.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "app/zanth_core/program_run.h"
#include "common/qt_printers.h"
#include "support/stand_deployment.h"
#include "support/teststand_process.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/pages/auth/login_page.h"
#include "zanth_workspace/onboarding/pages/on_boarding.h"
#include "zanth_workspace/onboarding/ui/expanding_dots_indicator.h"
#include "zanth_workspace/onboarding/ui/on_boarding_carousel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::workspace;
using zanth::program_testing::ProgramRun;

namespace {

// Runs the whole program in its Vesk flavour, from signing in to the messenger, against a back end
// started for this test. The deployment is written and made current before the program starts, and
// each step waits for its route before looking up the page to act on. The helper sends one key
// press per character straight to the given widget, so no input field is involved; it expects
// digits only, since digitValue() is -1 for anything else. The inner scope ends the program before
// the deployment is put back.
void studentTypesDigits(QWidget* to, const QString& digits) {
    for (QChar d : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
        QApplication::sendEvent(to, &press);
    }
}

} // namespace

TEST(VeskFirstStart, TheStudentsOnboardingHasThreePagesAndEndsInTheMessenger) {
    QTemporaryDir dir;
    testsupport::TestStand stand;
    testsupport::writeStandDeployment(stand.baseUrl(), dir.filePath("deployment.json"), QStringList{"vesk"});
    // A fatal assertion inside a called function leaves only that function, so its failure has to
    // be checked here before the file is read.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Deployment::setCurrent(Deployment::fromFile(dir.filePath("deployment.json")));
    {
        ProgramRun run(dir.path(), 1280, App::vesk);
        ASSERT_TRUE(run.reaches("/login")) << run.location().toStdString();
        auto* login = run.find<LoginPage>();
        ASSERT_NE(login, nullptr);
        QLineEdit* phone = login->loginField()->lineEdit();
        phone->setFocus();
        QTest::keyClicks(phone, "79035550190");
        auto* password = login->passwordField()->lineEdit();
        password->setFocus();
        QTest::keyClicks(password, "Vesk-Student7");
        QTest::keyClick(password, Qt::Key_Return);
        ASSERT_TRUE(run.reaches("/login/set-pin-code")) << run.location().toStdString();
        auto* lock = run.find<LockScreen>();
        ASSERT_NE(lock, nullptr);
        // The digits are 24680 twice over, sent in one go to the lock page itself.
        studentTypesDigits(lock, "2468024680");
        ASSERT_TRUE(run.reaches("/login/finish-installation")) << run.location().toStdString();
        // Looked up by name as a plain QWidget, so the page's own type is not needed here.
        QWidget* finish = run.find<QWidget>("FinishInstallationPage");
        ASSERT_NE(finish, nullptr);
        QTest::keyClick(finish, Qt::Key_Return);
        ASSERT_TRUE(run.reaches("/splash")) << run.location().toStdString();
        ASSERT_TRUE(run.reaches("/on-boarding")) << run.location().toStdString();

        OnBoarding* page = nullptr;
        // The route can be reached before the page can be found, so the lookup is repeated for up
        // to five seconds. The assignment inside the condition leaves the found page in the
        // variable.
        ASSERT_TRUE(testsupport::waitUntil([&] { return (page = run.find<OnBoarding>()) != nullptr; }, 5000));
        EXPECT_EQ(page->dots()->count(), 3);
        EXPECT_TRUE(run.showsText("Погружайтесь в мир агро"));
        // Pages 0 and 1 carry the "next" caption; page 2 carries the other one, and its press ends
        // the onboarding. The wait for a resting carousel keeps each press on the page whose
        // caption was just checked.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(testsupport::waitUntil(
                [&] { return !page->carousel()->isMoving() && page->state().currentIndex() == i; }, 5000));
            EXPECT_EQ(page->mainButton()->caption()->text(), "Дальше");
            QTest::mouseClick(page->mainButton()->surface(), Qt::LeftButton);
        }
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !page->carousel()->isMoving() && page->state().currentIndex() == 2; }, 5000));
        EXPECT_EQ(page->mainButton()->caption()->text(), "Приступим!");
        QTest::mouseClick(page->mainButton()->surface(), Qt::LeftButton);
        ASSERT_TRUE(run.reaches("/messenger")) << run.location().toStdString();
        EXPECT_FALSE(run.settings->showOnBoarding());
        const auto saves = stand.requests("/lumo-user-params/api/v1/save");
        // Nothing clears the recorded requests during the run, so this is the only save since the
        // sign-in, not just since the last press.
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_TRUE(saves[0].body.contains(R"("paramGroup":"ONBOARDING")")) << saves[0].body.toStdString();
    }
    // The current deployment is shared by the whole process, so it is set back for later tests,
    // after the program that ran on it has ended.
    testing_support::useDeployment();
}
