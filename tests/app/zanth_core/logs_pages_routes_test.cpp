/*
 * Checks the request log on a signed-in test stand: what it holds after the sign-in, when its
 * route opens, and whether five clicks in a page's corner lead to it. The tests take the log
 * store, the router and the logout steps from the service registry, so they look at the same
 * instances the code under test works with. The two lock tests store a user and a PIN first and
 * then flip the unlocked flag, since the route resolves to itself as long as no user is stored.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/pages/logs/log_entry_texts.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_core/logs_pages_routes.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace zanth;
using namespace testing_support;

namespace {

class LogsOnStand : public SignedInStand {
protected:
    LogsState& logs() { return ServiceRegistry::instance().get<LogsState>(); }
    ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }
    // Puts the settings in the state where the lock counts. The unlocked flag is left alone, so
    // each caller sets it next.
    void storeUserAndPin() {
        ZanthUser user;
        user.upn = QStringLiteral("ivan.petrov@go.lumo.test");
        settings->setUser(user);
        settings->setPinCode(QStringLiteral("12345"));
    }
};

TEST_F(LogsOnStand, TheSignInIsLoggedMaskedAndALogoutEmptiesTheLog) {
    const QString access = settings->accessToken();
    const QString refresh = settings->refreshToken();
    // An empty string is contained in every text, so an empty token would fail the mask checks
    // below for the wrong reason.
    ASSERT_FALSE(access.isEmpty());
    QString everything;
    // Shows that the token request was logged at all; an empty log would pass the checks for
    // secrets too.
    bool sawTokenEndpoint = false;
    for (const LogEntry& entry : logs().allLogs()) {
        sawTokenEndpoint =
            sawTokenEndpoint || entry->request.url.contains(QLatin1String("openid-connect/token"));
        everything += logs::copiedReport(*entry) + logs::cardTitle(*entry) + '\n';
    }
    EXPECT_TRUE(sawTokenEndpoint);
    EXPECT_FALSE(everything.contains(QStringLiteral("Lumo-2024!")));
    EXPECT_FALSE(everything.contains(access));
    if (!refresh.isEmpty()) {
        EXPECT_FALSE(everything.contains(refresh));
    }

    runSync(runLogout(*settings, ServiceRegistry::instance().get<LogoutSteps>(), false, true));
    drainEvents();
    EXPECT_TRUE(logs().allLogs().isEmpty());
}

TEST_F(LogsOnStand, TheLogWaitsForThisRunsUnlock) {
    const QString logsLocation = router().namedLocation(QStringLiteral("logs_page"));
    const QString authLocation = router().namedLocation(QStringLiteral("auth_page"));
    EXPECT_EQ(router().resolve(logsLocation, {}).location, logsLocation) << "before any user is stored";
    storeUserAndPin();
    settings->setUnlocked(false);
    EXPECT_EQ(router().resolve(logsLocation, {}).location, authLocation);
    EXPECT_FALSE(isLogsPageAllowed(ServiceRegistry::instance()));
    settings->setUnlocked(true);
    EXPECT_EQ(router().resolve(logsLocation, {}).location, logsLocation);
}

TEST_F(LogsOnStand, TheCornerOverAPageOpensTheLogOnlyWhenUnlocked) {
    storeUserAndPin();
    settings->setUnlocked(false);
    QWidget page;
    page.resize(400, 400);
    page.show();
    attachHiddenLogsButton(ServiceRegistry::instance(), &page);
    router().start(router().namedLocation(QStringLiteral("login_page")));
    // The five clicks below must leave the router here while locked; the same five after the
    // unlock must move it.
    const QString before = router().location();
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(20, 20));
    drainEvents();
    EXPECT_EQ(router().location(), before);

    settings->setUnlocked(true);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(20, 20));
    drainEvents();
    EXPECT_EQ(router().location(), router().namedLocation(QStringLiteral("logs_page")));
}

} // namespace
