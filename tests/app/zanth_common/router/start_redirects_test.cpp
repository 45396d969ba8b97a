/*
 * Exercises the start-up redirects in two ways. A table feeds fixed facts to a test rig and
 * compares the location a navigation ends on. Later tests build the main router over stored
 * settings and walk it from the PIN or the login through the splash to the final page. In both, a
 * refused location is carried along as the percent-encoded "next" query and followed only at the
 * end of the road. The facts depend on settings and workspace, so a test changes those first and
 * then navigates.
 */
#include "router_fixture.h"

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_extras.h"
#include "zanth_common/router/start_redirects.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zanth;
using namespace router_testing;

namespace {

// A token whose "exp" lies an hour ahead.
QString validToken() {
    // Base64url without padding, the form a JSON Web Token uses for its parts.
    const auto part = [](const QByteArray& json) {
        return QString::fromLatin1(
            json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // Taken from the clock at run time, in seconds, so the token is still unexpired whenever the
    // test runs.
    const qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600;
    return part(R"({"alg":"none"})") + QLatin1Char('.') + part("{\"exp\":" + QByteArray::number(exp) + "}") +
           QStringLiteral(".c2ln");
}

// The program's router over real settings in a temporary folder, as the start-up builds it.
struct RealRig {
    // The PIN and the user are only ever added: passing false leaves what is stored. The unlocked
    // flag is written on each call, so store(true, true) also locks.
    void store(bool pin, bool user, bool unlocked = false) {
        if (pin)
            settings->setPinCode(QStringLiteral("12345"));
        if (user)
            settings->setUser(boost::json::object{{"upn", "ivanov@test"}, {"displayName", "Иванов"}});
        settings->setUnlocked(unlocked);
    }

    // The order of the members is the order of construction: the folder must exist before the
    // settings file in it, and the redirects need the settings before the router can be built from
    // them. Destruction runs backwards, so the folder goes last. The callback in redirects
    // captures this, so a rig must stay at its address.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings = testing_support::makeSettings(
        dir.filePath(QStringLiteral("prefs.ini")), std::make_shared<InMemorySecureStore>());
    WorkspaceState workspace{allTabs()};
    RedirectState redirects{redirectFactsFrom(*settings, nullptr, [this] { return &workspace; })};
    std::unique_ptr<ZanthRouter> router = buildMainRouter(redirects);
};

// start is the location passed to go, end the whole expected location with its query. An extra
// that is left out is an invalid QVariant, meaning none.
struct RedirectCase {
    const char* name;
    Facts facts;
    const char* start;
    const char* end;
    QVariant extra = {};
};

} // namespace

TEST(StartRedirects, table) {
    const Facts nothing{.pin = false, .user = false, .unlocked = false, .initialized = false};
    const Facts locked{.pin = true, .user = true, .unlocked = false, .initialized = false};
    const Facts unlocked{.pin = true, .user = true, .unlocked = true, .initialized = false};
    const Facts ready{};
    // A user and a valid token but no PIN: the sign-in stopped just before the PIN was chosen, so
    // the expected road leads to "/login/set-pin-code" rather than to the form.
    const Facts interrupted{
        .pin = false, .user = true, .unlocked = false, .initialized = false, .tokenValid = true};
    // An end location shows the last stop of a chain, not each hop. A bare "/messenger" or "/home"
    // is dropped where a deeper place such as "/home/profile" travels on as next. The rows with
    // the text "true" pin down the type check: QVariant would convert that text to a true bool,
    // yet the guards must accept only a real bool.
    const RedirectCase cases[] = {
        {"nothing stored", nothing, "/", "/login"},
        {"the messenger alone is not kept", nothing, "/messenger", "/login"},
        {"a room is kept", nothing, "/messenger/room/x", "/login?next=%2Fmessenger%2Froom%2Fx"},
        {"on-boarding is never kept", nothing, "/on-boarding", "/login"},
        {"locked", locked, "/", "/auth"},
        {"locked, a deep location", locked, "/services/tasks", "/auth?next=%2Fservices%2Ftasks"},
        {"unlocked, not initialised", unlocked, "/messenger/room/x", "/splash?next=%2Fmessenger%2Froom%2Fx"},
        {"ready", ready, "/services/tasks", "/services/tasks"},
        {"splash signed out", nothing, "/splash", "/login?next=%2Fsplash"},
        {"splash locked", locked, "/splash?next=%2Fhome", "/auth"},
        {"auth signed out keeps next", nothing, "/auth?next=%2Fhome%2Fprofile",
         "/login?next=%2Fhome%2Fprofile"},
        {"interrupted sign-in resumes at the PIN", interrupted, "/login?next=%2Fhome%2Fprofile",
         "/login/set-pin-code?next=%2Fhome%2Fprofile"},
        {"second factor pending",
         {.pin = false, .user = true, .unlocked = false, .initialized = false, .twoFactor = true},
         "/login/sms-check",
         "/login/sms-check"},
        {"no second factor", interrupted, "/login/sms-check", "/login/set-pin-code"},
        {"set-pin with a PIN goes on", locked, "/login/set-pin-code", "/auth"},
        {"set_new_pin without true", ready, "/home/profile/settings/set-pin",
         "/home/profile/settings/edit-pin"},
        {"set_new_pin with true", ready, "/home/profile/settings/set-pin", "/home/profile/settings/set-pin",
         true},
        {"set_new_pin with a text", ready, "/home/profile/settings/set-pin?x=1",
         "/home/profile/settings/edit-pin", QStringLiteral("true")},
        {"no_connect without a failure", ready, "/no-connect", "/home"},
        {"no_connect with a failure", ready, "/no-connect", "/no-connect",
         QVariant::fromValue(WithCallbackException{})},
        {"backend settings without true", nothing, "/login/backend-settings", "/login/backend-auth"},
        {"backend settings with true", nothing, "/login/backend-settings", "/login/backend-settings", true},
        {"log detail without an entry", nothing, "/logs/log-detail", "/logs"},
        // An extra of the wrong type: the guarded routes redirect, the others keep it to themselves.
        {"log detail with a text", nothing, "/logs/log-detail", "/logs", QStringLiteral("entry")},
        {"no_connect with a text", ready, "/no-connect", "/home", QStringLiteral("failure")},
        {"backend settings with a text", nothing, "/login/backend-settings", "/login/backend-auth",
         QStringLiteral("true")},
        {"set-biometric with a text", nothing, "/login/set-biometric", "/login/set-biometric",
         QStringLiteral("true")},
        // Its parent has no entry either.
        {"pretty json without its request", nothing, "/logs/log-detail/json", "/logs"},
        {"pretty json with its request", nothing, "/logs/log-detail/json", "/logs/log-detail/json",
         QVariant::fromValue(PrettyJsonPageInit{})},
    };
    for (const RedirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so no stack or location carries over from the row before.
        RouterRig rig(c.facts, false);
        // The router has to be started before it can be sent anywhere; the row itself is tested by
        // the go that follows, which also carries the extra.
        rig.router->start(QStringLiteral("/splash"));
        rig.router->go(QString::fromUtf8(c.start), c.extra);
        EXPECT_EQ(rig.location(), QString::fromUtf8(c.end));
    }
}

// The state is filled by hand, so location and queryParameters must be kept in step. For another
// page the next is appended to the target; for "/login", the path the state already stands on, no
// redirect is expected.
TEST(StartRedirects, nextTransferAndSafeNext) {
    RouterState state;
    state.location = QStringLiteral("/login?next=%2Fhome%2Fprofile");
    state.queryParameters = parseQuery(QStringLiteral("next=%2Fhome%2Fprofile"));
    EXPECT_EQ(nextTransfer(QStringLiteral("/login/sms-check"), state),
              std::optional<QString>(QStringLiteral("/login/sms-check?next=%2Fhome%2Fprofile")));
    EXPECT_EQ(nextTransfer(QStringLiteral("/login"), state), std::nullopt);
    // Only a path inside the program may be accepted. "/messengerX" and "/homework/x" show that a
    // known prefix must end at a segment border, "/home/../login" that dots may not lead out of
    // it, and "/%2Fevil.example" that an encoded second slash counts like a plain one.
    const struct {
        const char* next;
        bool safe;
    } cases[] = {{"/services/tasks", true},   {"/messenger/room/a--b", true},
                 {"/home?x=1", true},         {"https://evil.example/x", false},
                 {"//evil.example", false},   {"/%2Fevil.example", false},
                 {"/home/../login", false},   {"/login", false},
                 {"services/tasks", false},   {"", false},
                 {"/\\evil.example", false},  {"/messengerX", false},
                 {"/messenger", true},        {"/homework/x", false},
                 {"/contacts?type=all", true}};
    for (const auto& c : cases)
        EXPECT_EQ(isSafeNext(QString::fromUtf8(c.next)), c.safe) << c.next;
}

// The start-up's road over real settings: the redirects, the PIN, the splash and the end.
TEST(StartRedirects, startUpWithRealSettings) {
    {
        RealRig rig;
        rig.store(true, true);
        rig.router->start();
        EXPECT_EQ(rig.router->location(), QStringLiteral("/auth"));
    }
    {
        RealRig rig;
        rig.store(true, true);
        rig.router->start(QStringLiteral("/services/tasks"));
        EXPECT_EQ(rig.router->location(), QStringLiteral("/auth?next=%2Fservices%2Ftasks"));
        // Must come before endLoginUser: the redirects judge the next navigation by the settings,
        // and a locked user would be held at "/auth".
        rig.settings->setUnlocked(true);
        nav::endLoginUser(*rig.router);
        EXPECT_EQ(rig.router->location(), QStringLiteral("/splash?next=%2Fservices%2Ftasks"));
        // The splash's work is done here by hand. Without it nextEnd would lead back to the
        // splash, as in the table's "unlocked, not initialised" row.
        rig.workspace.initialize();
        nextEnd(*rig.router);
        EXPECT_EQ(rig.router->location(), QStringLiteral("/services/tasks"));
    }
    {
        RealRig rig;
        rig.router->start(QStringLiteral("/splash"));
        EXPECT_EQ(rig.router->location(), QStringLiteral("/login?next=%2Fsplash"));
        // The user signs in while the login page holds next=/splash. That next is not a place to
        // end on, so the road finishes at "/messenger".
        rig.store(true, true, true);
        nav::endLoginUser(*rig.router);
        rig.workspace.initialize();
        nextEnd(*rig.router);
        EXPECT_EQ(rig.router->location(), QStringLiteral("/messenger"));
    }
    // Already percent-encoded, since they are appended to the query as they stand. Both name
    // another host once decoded, and nextEnd must fall back to "/messenger".
    for (const char* next : {"https%3A%2F%2Fevil.example%2Fx", "%2F%2Fevil.example"}) {
        RealRig rig;
        rig.store(true, true, true);
        rig.workspace.initialize();
        rig.router->start(QStringLiteral("/splash?next=") + QString::fromLatin1(next));
        nextEnd(*rig.router);
        EXPECT_EQ(rig.router->location(), QStringLiteral("/messenger")) << next;
    }
}

TEST(StartRedirects, logoutRedirectsAgain) {
    RealRig rig;
    rig.store(true, true, true);
    rig.workspace.initialize();
    rig.router->start(QStringLiteral("/home/profile"));
    ASSERT_EQ(rig.router->location(), QStringLiteral("/home/profile"));
    rig.settings->clearUserData();
    // Nothing navigates here, so the redirects are asked to run again for the place the router
    // stands on. That place, "/home/profile", becomes the next of the login.
    rig.redirects.doRedirect();
    EXPECT_EQ(rig.router->location(), QStringLiteral("/login?next=%2Fhome%2Fprofile"));
}

// The table's interrupted sign-in again, but with the token's validity worked out from a stored
// token instead of given as a fact.
TEST(StartRedirects, theSignedInUserWithAValidTokenSkipsTheForm) {
    RealRig rig;
    rig.store(false, true);
    rig.settings->setAccessToken(validToken());
    rig.router->start(QStringLiteral("/login"));
    EXPECT_EQ(rig.router->location(), QStringLiteral("/login/set-pin-code"));
}
