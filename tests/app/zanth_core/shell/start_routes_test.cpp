#include "app/settings_helper/file_secure_store.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/stand_deployment.h"
#include "support/teststand_process.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_core/composition_root.h"
#include "zanth_core/my_app.h"
#include "zanth_common/services/settings/pin_hash.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace zanth;

namespace {

const QString kStartRoutesPin = QStringLiteral("13579");

bool startRoutesWaitUntil(const std::function<bool()>& condition, int ms = 20000) {
    return testsupport::waitUntil(condition, ms);
}

// The program's root window offscreen over real settings in a folder, started at a location.
struct StartRoutesRun {
    // Signed in: a session of the stand's user and a PIN stored, as a previous run leaves them.
    StartRoutesRun(const QString& dir, const QString& start, bool signedIn) {
        settings = Settings::create(
            App::zanth,
            {dir + "/prefs.ini", std::make_shared<testing_support::FileSecureStore>(dir + "/secure.json")});
        testing_support::runSync(settings->initStorage());
        ServiceRegistry& registry = ServiceRegistry::instance();
        registry.reset();
        CompositionRoot root;
        root.sendCrashReports = false;
        root.compose(registry, settings);
        if (signedIn)
            signIn();
        QObject::connect(&registry.get<ZanthRouter>(), &ZanthRouter::pagesChanged,
                         [this](ZanthRouter::Change) { seen << location(); });
        registry.get<ZanthRouter>().start(start);
        view = std::make_unique<MyApp>();
        view->resize(1280, 720);
        view->show();
        view->showRouter(registry);
    }
    ~StartRoutesRun() {
        testing_support::runSync(settings->flushSecureWrites());
        view.reset();
        ServiceRegistry::instance().reset();
    }
    void signIn() {
        const QString login = QStringLiteral("ivan.petrov@go.lumo.test");
        settings->setUser(boost::json::object{{"userPrincipalName", login.toStdString()}});
        const auto signedIn = testing_support::runSync(
            ServiceRegistry::instance().get<AuthRepository>().login(login, QStringLiteral("Lumo-2024!")));
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
        settings->setPinCode(pin_hash::hash(kStartRoutesPin));
    }
    ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }
    QString location() { return router().location(); }
    // The location was taken after those matched before, or is the current one: the splash passes
    // on by itself, and on a loaded machine it can be gone before a poll of the location sees it.
    bool reaches(const QString& location) {
        return startRoutesWaitUntil([&] {
            const qsizetype at = seen.indexOf(location, matched);
            if (at >= 0) {
                matched = at + 1;
                return true;
            }
            return this->location() == location;
        });
    }
    void enterPin(const QString& pin) {
        LockScreen* lock = nullptr;
        for (LockScreen* found : view->findChildren<LockScreen*>())
            if (found->isVisible())
                lock = found;
        ASSERT_NE(lock, nullptr);
        for (QChar digit : pin) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
            QApplication::sendEvent(lock, &press);
        }
    }

    std::shared_ptr<Settings> settings;
    std::unique_ptr<MyApp> view;
    QStringList seen; // every location the router took, in order
    qsizetype matched = 0;
};

class StartRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeStandDeployment(stand.baseUrl(), dir.filePath("deployment.json"));
        if (HasFatalFailure())
            return;
        Deployment::setCurrent(Deployment::fromFile(dir.filePath("deployment.json")));
    }
    void TearDown() override { testing_support::useDeployment(); }

    QTemporaryDir dir;
    testsupport::TestStand stand;
};

} // namespace

TEST_F(StartRoutes, StoredUserAndPinStartAtThePinPage) {
    StartRoutesRun run(dir.path(), QStringLiteral("/"), true);
    EXPECT_TRUE(run.reaches("/auth")) << run.location().toStdString();
}

TEST_F(StartRoutes, ALockedDeepLocationWaitsForThePinAndTheSplash) {
    StartRoutesRun run(dir.path(), QStringLiteral("/services/tasks"), true);
    ASSERT_TRUE(run.reaches("/auth?next=%2Fservices%2Ftasks")) << run.location().toStdString();
    run.enterPin(kStartRoutesPin);
    ASSERT_TRUE(run.reaches("/splash?next=%2Fservices%2Ftasks")) << run.location().toStdString();
    EXPECT_TRUE(run.reaches("/services/tasks")) << run.location().toStdString();
}

TEST_F(StartRoutes, TheSplashSignedOutSignsInFirstAndEndsOnTheMessenger) {
    StartRoutesRun run(dir.path(), QStringLiteral("/splash"), false);
    ASSERT_TRUE(run.reaches("/login?next=%2Fsplash")) << run.location().toStdString();
    // The sign-in's end, as the finish page leaves it.
    run.signIn();
    run.settings->setUnlocked(true);
    nav::endLoginUser(run.router());
    ASSERT_TRUE(run.reaches("/splash?next=%2Fsplash")) << run.location().toStdString();
    EXPECT_TRUE(run.reaches("/messenger")) << run.location().toStdString();
}

TEST_F(StartRoutes, AForeignNextEndsOnTheMessenger) {
    for (const char* next : {"https%3A%2F%2Fevil.example%2Fx", "%2F%2Fevil.example"}) {
        SCOPED_TRACE(next);
        const QString start = QStringLiteral("/auth?next=") + QString::fromLatin1(next);
        StartRoutesRun run(dir.path(), start, true);
        ASSERT_TRUE(run.reaches(start)) << run.location().toStdString();
        run.enterPin(kStartRoutesPin);
        EXPECT_TRUE(run.reaches("/messenger")) << run.location().toStdString();
    }
}
