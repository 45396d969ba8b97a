// The sign-in store: the login it builds for each flavour and domain, sign-in against the test
// back end with and without a second factor, and the back end's texts for every failure.

#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/login_state.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/timers.h"
#include "zanth_core/composition_root.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

// Login domains that give the stand's logins: "@go.lumo.test", "@rf.lumo.test", and on fakeProd
// (the stand) "@corvane.test" for corvane.
void useStandDomains(boost::json::object deployment) {
    // The two names under "texts" are kept Base64 encoded, while the prefixes and suffixes are
    // plain. The deployment passed in must already hold a "texts" object, or as_object throws.
    const auto b64 = [](const char* text) { return QByteArray(text).toBase64().toStdString(); };
    // A login domain is prefix, name and suffix joined: "go." + "lumo" + ".test" gives
    // go.lumo.test. For corvane the back end decides: "lumo" + "-it.test" gives lumo-it.test, and
    // on fakeProd "corvane" + ".test" gives corvane.test.
    deployment["loginDomains"] = {{"goPrefix", "go."},           {"goSuffix", ".test"},
                                  {"rfPrefix", "rf."},           {"rfSuffix", ".test"},
                                  {"corvaneSuffix", "-it.test"}, {"fakeProdCorvaneSuffix", ".test"}};
    deployment["texts"].as_object()["domain"] = b64("lumo");
    deployment["texts"].as_object()["corvaneDomain"] = b64("corvane");
    testing_support::useDeployment(deployment);
}

// The deployment registerHttpStack installs, with the stand's login domains.
void useStandDeployment(const TestStand& stand) {
    auto deployment = testing_support::testDeployment();
    // Pointing fakeProd at the stand's own address sends that back end's requests to the local
    // process. The address is Base64 encoded like the client id below.
    deployment["environments"].as_object()["fakeProd"] = {
        {"origin", stand.baseUrl().toString(QUrl::StripTrailingSlash).toUtf8().toBase64().toStdString()},
        {"clientSecret", "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34"}};
    deployment["mainClientId"] = QByteArray("lumo-mobile-app").toBase64().toStdString();
    // useStandDomains also installs the result, so the environment and client id have to be in
    // place before this call.
    useStandDomains(std::move(deployment));
}

// Reads one field of a URL-encoded form body. The body is split at '&' before decoding, so an
// encoded '&' inside a value does not cut it. Returns the first match, or a null string when the
// field is absent.
QString formField(const testsupport::RecordedRequest& request, const QString& name) {
    for (const QByteArray& pair : request.body.split('&')) {
        const int eq = pair.indexOf('=');
        if (QUrl::fromPercentEncoding(pair.left(eq)) == name)
            return QUrl::fromPercentEncoding(QByteArray(pair.mid(eq + 1)).replace('+', ' '));
    }
    return {};
}

// The text that the expected errors below end with; the app defaults to the flavour LoginStand
// signs in with.
QString hint(LoginDomain domain, App app = App::zanth) {
    return LoginDomainExt::errorMessageDetails(domain, app);
}

// A configuration loader that never reaches a back end.
struct FakeConfigs {
    // Counts loads asked for with analyseError false; reloads counts those with true. The two
    // counters tell a form that is merely opening from a demo sign-in.
    int quietLoads = 0;
    int reloads = 0;
    // Left false, the loader answers with a failure, which is what the tests here use.
    bool loads = false;
    // Zero answers without suspending; a positive delay keeps the load open long enough for a
    // dispose to fall inside it.
    std::chrono::milliseconds answerAfter{0};

    DynamicConfigsState::Loader loader() {
        // The loader captures this object, so a FakeConfigs must outlive the configuration store
        // it feeds.
        return [this](bool analyseError) { return load(analyseError); };
    }
    QCoro::Task<LoadResult<DynamicConfig>> load(bool analyseError) {
        // Counted before the delay, so a test can see that the load has begun while its answer is
        // still outstanding.
        ++(analyseError ? reloads : quietLoads);
        if (answerAfter.count() > 0) {
            auto answering = timers::delay(answerAfter);
            co_await std::move(answering);
        }
        if (!loads)
            co_return LoadResult<DynamicConfig>::failure("unreachable");
        co_return LoadResult<DynamicConfig>::success(DynamicConfig::fromJson(boost::json::object{}));
    }
};

// Turns the event loop until the condition holds; false after five seconds.
bool loopUntil(const std::function<bool()>& condition) {
    // The condition is tested before the first turn, so one that already holds returns at once.
    // Timers and replies are delivered by this same event loop, and a plain sleep would keep them
    // from arriving.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A sign-in store over the services the composition root registered.
std::unique_ptr<LoginState> makeLoginState(Settings& settings, DynamicConfigsState& configs) {
    // The three repositories have to be registered by now, so the fixtures compose the registry in
    // SetUp before they call this.
    auto& registry = ServiceRegistry::instance();
    return std::make_unique<LoginState>(settings, registry.get<AuthRepository>(),
                                        registry.get<UsersRepository>(),
                                        registry.get<LegacyUsersRepository>(), configs);
}

DynamicConfigsState::VersionSource fixedVersion() {
    return [] { return QString("4.2.1"); };
}

// Holds one Settings per flavour and builds login stores on demand, so a test can change stored
// values or the deployment before a store reads them.
class LoginForm : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::makeSettings(dir.filePath("prefs.ini"),
                                                 std::make_shared<InMemorySecureStore>(), App::zanth);
        // A separate ini file and secure store keep this flavour's login and domain apart from
        // those of the other one.
        vesk = zanth::Settings::create(App::vesk,
                                       {dir.filePath("vesk.ini"), std::make_shared<InMemorySecureStore>()});
        runSync(vesk->initStorage());
        useStandDomains(testing_support::testDeployment());
        // The services the form signs in through; no test here reaches a back end.
        auto& registry = ServiceRegistry::instance();
        // The registry is one instance for the whole process, so services left by an earlier test
        // are dropped before new ones are composed.
        registry.reset();
        CompositionRoot root;
        root.sendCrashReports = false;
        root.compose(registry, settings);
        // The callback does nothing, as these tests do not look at what it reports.
        configs = std::make_unique<DynamicConfigsState>(fakeConfigs.loader(), fixedVersion(),
                                                        [](std::optional<bool>) {}, navigator);
    }
    void TearDown() override {
        // The configuration store goes first, while everything it was built from still exists. The
        // deployment is shared by the process and changed by tests, so the default one is put back
        // last.
        configs.reset();
        ServiceRegistry::instance().reset();
        testing_support::useDeployment();
    }
    std::unique_ptr<LoginState> makeLogin(Settings& s) { return makeLoginState(s, *configs); }

    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Settings> vesk;
    FakeConfigs fakeConfigs;
    GlobalDispatchingObserver navigator;
    // Declared after the loader and the navigator it was built with, and therefore destroyed
    // before them.
    std::unique_ptr<DynamicConfigsState> configs;
};

// Signs in over real HTTP against the stand, with one login store made before each test. Only the
// configuration loader is faked. Tests that need a store reading freshly stored values make a
// second one.
class LoginStand : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        // Must follow registerHttpStack, which installs a deployment without the stand's login
        // domains, and come before the login store is made.
        useStandDeployment(stand);
        configs = std::make_unique<DynamicConfigsState>(fakeConfigs.loader(), fixedVersion(),
                                                        [](std::optional<bool>) {}, navigator);
        login = makeLoginState(*settings, *configs);
    }
    void TearDown() override {
        // The store was built from the registry's repositories, so it is released before the
        // registry lets go of them.
        login.reset();
        ServiceRegistry::instance().reset();
        testing_support::useDeployment();
    }

    // Fills in the form, signs in and waits for the end, whatever the outcome. Each call also
    // checks that loading was shown at some point and is over afterwards, so tests of failures
    // cover that too.
    void signIn(const QString& typed, const QString& password, LoginDomain domain = LoginDomain::go) {
        login->loginField()->setControllerText(typed);
        login->passwordField()->setControllerText(password);
        login->setDomain(domain);
        bool showedLoading = false;
        // Loading is false again once login returns, so any moment of it has to be remembered
        // while the call runs.
        const auto watching = QObject::connect(login.get(), &NetworkState::isLoadingChanged,
                                               [&] { showedLoading = showedLoading || login->isLoading(); });
        runSync(login->login());
        // The handler writes to a local variable; left connected, the next loading change would
        // write to it after this function had returned.
        QObject::disconnect(watching);
        EXPECT_TRUE(showedLoading);
        EXPECT_FALSE(login->isLoading());
    }
    // Returns the user name of the latest sign-in request, or an empty string if none was sent.
    // The match is by the start of the path, whatever the realm.
    QString sentUsername() {
        const auto requests = stand.requests("/auth/realms/");
        return requests.empty() ? QString() : formField(requests.back(), "username");
    }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    FakeConfigs fakeConfigs;
    GlobalDispatchingObserver navigator;
    std::unique_ptr<DynamicConfigsState> configs;
    // Declared last, so it is destroyed before the settings, configuration store and stand it
    // works with, even if TearDown did not run.
    std::unique_ptr<LoginState> login;
};

} // namespace

TEST_F(LoginForm, BuildsTheLoginForEachFlavourAndDomain) {
    struct Case {
        App app;
        LoginDomain domain;
        Backends backend;
        const char* expected;
    };
    // In the zanth flavour the typed name gets '@' and the chosen domain, and corvane's domain
    // depends on the back end. In the vesk flavour the name stays bare, whatever domain is chosen.
    const Case cases[] = {
        {App::zanth, LoginDomain::go, Backends::prod, "ivan@go.lumo.test"},
        {App::zanth, LoginDomain::rf, Backends::prod, "ivan@rf.lumo.test"},
        {App::zanth, LoginDomain::corvane, Backends::prod, "ivan@lumo-it.test"},
        {App::zanth, LoginDomain::corvane, Backends::fakeProd, "ivan@corvane.test"},
        {App::zanth, LoginDomain::rf, Backends::fakeProd, "ivan@rf.lumo.test"},
        {App::vesk, LoginDomain::rf, Backends::vesk, "ivan"},
        {App::vesk, LoginDomain::corvane, Backends::fakeProd, "ivan"},
    };
    for (const Case& c : cases) {
        Settings& s = c.app == App::zanth ? *settings : *vesk;
        // The settings are shared by the cases, so each one sets its own back end before the login
        // is built.
        s.setBackendUri(QUrl(BackendsName::fullUrl(c.backend)));
        auto state = makeLogin(s);
        state->loginField()->setControllerText("ivan");
        state->setDomain(c.domain);
        EXPECT_EQ(state->username(), c.expected) << LoginDomainExt::name(c.domain) << " " << int(c.app);
        EXPECT_EQ(state->isDomainRequired(), c.app == App::zanth);
        EXPECT_EQ(state->domainErrorDetails(), hint(c.domain, c.app));
    }
}

TEST_F(LoginForm, StartsFromTheStoredLoginAndDomain) {
    struct Case {
        std::optional<QString> stored;
        LoginDomain expected;
    };
    // Of the stored values here just the rf one selects another domain; a missing or unrecognised
    // one, and here the corvane one as well, falls back to go.
    const Case cases[] = {{std::nullopt, LoginDomain::go},
                          {QString("@rf.lumo.test"), LoginDomain::rf},
                          {QString("@corvane.test"), LoginDomain::go},
                          {QString("garbage"), LoginDomain::go}};
    for (const Case& c : cases) {
        // Stored before the store is made, because it reads both values on construction;
        // initialize is not called here.
        settings->setDomain(c.stored);
        settings->setLogin(QString("anna"));
        auto state = makeLogin(*settings);
        EXPECT_EQ(state->domain(), c.expected) << c.stored.value_or("none");
        EXPECT_EQ(state->loginField()->text(), "anna");
        EXPECT_EQ(state->loginField()->controller()->text(), "anna");
        EXPECT_EQ(state->password(), "");
        EXPECT_TRUE(state->hasAgreement());
        EXPECT_FALSE(state->auth2Factor().has_value());
    }
    auto state = makeLogin(*settings);
    // The setters return the value now in force. A missing domain selects go again, and the false
    // returned by setHasAgreement is the new agreement, not a sign of failure.
    EXPECT_EQ(state->setDomain(LoginDomain::rf), LoginDomain::rf);
    EXPECT_EQ(state->setDomain(std::nullopt), LoginDomain::go);
    EXPECT_FALSE(state->setHasAgreement(false));
    EXPECT_FALSE(state->hasAgreement());
}

TEST_F(LoginForm, RecognisesTheDemoLoginFromTheDeployment) {
    struct Case {
        const char* typed;
        bool demo;
    };
    // The typed text is trimmed, cut at the first '@' and compared as a whole, with case. "
    // pix-demo5 " and "pix-demo5@" both give pix-demo5, while "x@pix-demo5" gives x and
    // "pix-demo55" is simply another name.
    const Case builtIn[] = {{"pix-demo5", true},  {"  pix-demo5 ", true}, {"pix-demo5@rf.lumo.test", true},
                            {"pix-demo5@", true}, {"pix-demo55", false},  {"x@pix-demo5", false},
                            {"", false},          {"PIX-DEMO5", false}};
    auto state = makeLogin(*settings);
    for (const Case& c : builtIn) {
        state->loginField()->setControllerText(c.typed);
        EXPECT_EQ(state->isMarketPlaceUser(), c.demo) << c.typed;
    }
    auto deployment = testing_support::testDeployment();
    // A login named in the deployment replaces the built-in one instead of adding to it, so
    // pix-demo5 stops matching below.
    deployment["marketPlaceLogin"] = "show-case";
    testing_support::useDeployment(deployment);
    EXPECT_EQ(Settings::marketPlaceLogin(), "show-case");
    auto configured = makeLogin(*settings);
    configured->loginField()->setControllerText("show-case@x");
    EXPECT_TRUE(configured->isMarketPlaceUser());
    configured->loginField()->setControllerText("pix-demo5");
    EXPECT_FALSE(configured->isMarketPlaceUser());
}

TEST_F(LoginForm, InitializeLoadsTheConfigurationQuietlyInTheOfficeFlavourOnly) {
    for (Settings* s : {settings.get(), vesk.get()}) {
        // A loader for each flavour starts its counters at zero. These locals hide the fixture's
        // members of the same names.
        FakeConfigs fake;
        GlobalDispatchingObserver navigator;
        DynamicConfigsState configs(
            fake.loader(), [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, navigator);
        auto state = makeLoginState(*s, configs);
        // The fake loader reports a failure here, and initialize must still run to its end.
        runSync(state->initialize());
        // One quiet load for the zanth flavour and none for vesk; the check on reloads makes sure
        // that no load with error analysis took its place.
        EXPECT_EQ(fake.quietLoads, s == settings.get() ? 1 : 0);
        EXPECT_EQ(fake.reloads, 0);
    }
}

TEST_F(LoginStand, SignsInWithoutSecondFactorAndStoresTheEmployee) {
    settings->setDomain(QString("@go.lumo.test"));
    signIn("ivan.petrov", "Lumo-2024!");
    EXPECT_EQ(sentUsername(), "ivan.petrov@go.lumo.test");
    EXPECT_FALSE(login->hasNetworkError()) << login->error();
    EXPECT_FALSE(login->auth2Factor().has_value());
    EXPECT_TRUE(login->hasValidAccessToken());
    const auto user = settings->zanthUser();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->upn, "ivan.petrov@go.lumo.test");
    // Name and domain are stored separately, which lets the next form fill in the bare name and
    // select the domain again.
    EXPECT_EQ(settings->login(), "ivan.petrov");
    EXPECT_EQ(settings->domain(), "@go.lumo.test");
    // The stand is a fakeProd back end: the employee comes from the legacy service.
    EXPECT_EQ(stand.requests("/tarnvik-org-structure/").size(), 1u);
}

TEST_F(LoginStand, KeepsTheSecondFactorDataForTheCodePage) {
    signIn("anna.sokolova", "Sokol#77spring");
    EXPECT_EQ(sentUsername(), "anna.sokolova@go.lumo.test");
    EXPECT_FALSE(login->hasNetworkError()) << login->error();
    // A required second factor is no failure, but no session either: its data is kept without an
    // error, and there is neither a token nor a stored employee.
    ASSERT_TRUE(login->auth2Factor().has_value());
    EXPECT_EQ(login->auth2Factor()->recipient, "+7 *** ***-**-12");
    EXPECT_EQ(login->auth2Factor()->attemptRemain, 3);
    EXPECT_TRUE(login->auth2Factor()->canSendNewCodeDate.has_value());
    EXPECT_FALSE(login->hasValidAccessToken());
    EXPECT_FALSE(settings->zanthUser().has_value());

    // A new attempt starts by dropping the old factor, the tokens and the error.
    login->passwordField()->setControllerText("wrong");
    // The first attempt left no token, so one is planted here; otherwise finding it empty
    // afterwards would prove nothing.
    settings->setAccessToken("stale");
    runSync(login->login());
    EXPECT_EQ(settings->accessToken(), "");
    EXPECT_FALSE(login->auth2Factor().has_value());
    EXPECT_TRUE(login->hasNetworkError());
}

TEST_F(LoginStand, ShowsTheBackEndsTextForEachFailure) {
    const QString fixedUtc = "2031-03-05T09:30:00.000Z";
    // The hour is converted to local time as the store does, so the expected text follows the
    // machine's zone. 09:30 UTC falls on 5 March in zones from -09:30 to +14:00, which lets the
    // date be written out.
    const QString fixedNote =
        "\nПовторите попытку не ранее, чем 5 марта в " +
        QDateTime::fromString(fixedUtc, Qt::ISODateWithMs).toLocalTime().toString("HH:mm");
    // The reply has status 200 and reports its failure in the body. It carries an error code along
    // with second-factor data.
    const std::string envelopeWithDate =
        R"({"success": false, "errors": [{"code": "TFA-E0005", "message": "x"}],
            "data": {"recipient": "+7 *** ***-**-12", "canSendNewCodeDate": ")" +
        fixedUtc.toStdString() + R"(", "attemptRemain": 0}})";
    const QString internal = "Произошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз позднее.";

    struct Case {
        const char* name;
        QString login;
        QString password;
        LoginDomain domain;
        // Prepares the stand for the case; left empty when the stand's normal behaviour already
        // gives the failure.
        std::function<void()> arrange;
        QString expected; // empty: computed by the case's own check below
        // True just for the envelope that brings second-factor data, since the code page can still
        // use it.
        bool keepsFactor;
    };
    // Two forms of text are expected. A refused password or a missing employee gives "Ошибка
    // авторизации", a blank line and the domain's hint; a failed token call gives a line followed
    // by the text for its cause. The attempt limit shows its own text and the retry time instead.
    const Case cases[] = {
        {"refused password",
         "ivan.petrov",
         "nope",
         LoginDomain::go,
         {},
         "Ошибка авторизации\n\n" + hint(LoginDomain::go),
         false},
        {"refused password, rf hint",
         "pavel.kuznetsov",
         "nope",
         LoginDomain::rf,
         {},
         "Ошибка авторизации\n\n" + hint(LoginDomain::rf),
         false},
        {"server texts and retry time", "anna.sokolova", "Sokol#77spring", LoginDomain::go,
         [&] {
             // The known code selects the store's own text; the "x" sent as message must not
             // appear in it.
             stand.script({"POST",
                           "/auth/realms/{realm}/protocol/openid-connect/token",
                           200,
                           {},
                           {},
                           envelopeWithDate});
         },
         "Превышено количество попыток ввода кода. " + fixedNote, true},
        {"envelope without known codes", "anna.sokolova", "Sokol#77spring", LoginDomain::go,
         [&] {
             // The code is unknown and there is no data, so the general text is shown and no
             // second factor is kept.
             stand.script({"POST",
                           "/auth/realms/{realm}/protocol/openid-connect/token",
                           200,
                           {},
                           {},
                           R"({"success": false, "errors": [{"code": "XYZ-E0001", "message": "x"}]})"});
         },
         "Не удалось авторизоваться\nНе удалось отправить код подтверждения", false},
        {"server error", "ivan.petrov", "Lumo-2024!", LoginDomain::go,
         [&] {
             // The body is plain text instead of an envelope. The user gets the internal error
             // text, never "bad gateway".
             stand.script(
                 {"POST", "/auth/realms/{realm}/protocol/openid-connect/token", 502, {}, "bad gateway", {}});
         },
         "Не удалось авторизоваться\n" + internal, false},
        {"gateway refusal", "ivan.petrov", "Lumo-2024!", LoginDomain::go,
         [&] { stand.control("PATCH", "/_stand/auth/config", R"({"refuseWithHtml": true})"); },
         "Не удалось авторизоваться\nДоступ к ресурсу ограничен", false},
        // An account of the sign-in service alone: no directory record, no person of the chats.
        {"signed in, no employee",
         "oleg.morozov",
         "a+b&c=d%e",
         LoginDomain::rf,
         [&] { stand.control("PUT", "/_stand/auth/users/oleg.morozov@rf.lumo.test", R"({"password":"a+b&c=d%e"})"); },
         "Ошибка авторизации\n\n" + hint(LoginDomain::rf),
         false},
        {"employee service fails", "ivan.petrov", "Lumo-2024!", LoginDomain::go,
         [&] {
             // The token call is not scripted and succeeds, so the checks below show that a failed
             // employee load takes the new session away again.
             stand.script({"GET", "/tarnvik-org-structure/rest/org-structure/employee", 500, {}, "down", {}});
         },
         "Ошибка авторизации\n\n" + hint(LoginDomain::go), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's script and settings; the gateway refusal would otherwise go
        // on into the cases after it. The login store is kept, so each case also has to replace
        // the error and second factor left by the one before.
        stand.reset();
        // An empty std::function tests as false, and calling it would throw.
        if (c.arrange)
            c.arrange();
        signIn(c.login, c.password, c.domain);
        EXPECT_TRUE(login->hasNetworkError());
        EXPECT_EQ(login->error(), c.expected);
        EXPECT_EQ(login->auth2Factor().has_value(), c.keepsFactor);
        // No failure leaves a session behind, nor a stored employee.
        EXPECT_EQ(settings->accessToken(), "");
        // The refresh token is checked as well, because a leftover one could bring back a session
        // after a failed sign-in.
        EXPECT_EQ(settings->refreshToken(), "");
        EXPECT_FALSE(settings->zanthUser().has_value());
    }
}

TEST_F(LoginStand, AFailureKeepsTheRequestIdOfTheFailedCall) {
    settings->setFullSentryCoverage(true); // requests carry an x-request-id
    signIn("ivan.petrov", "nope");
    ASSERT_TRUE(login->hasNetworkError());
    const auto token = stand.requests("/auth/realms/");
    ASSERT_FALSE(token.empty());
    EXPECT_FALSE(login->requestId().isEmpty());
    // The id must equal the header the stand received, so a reported failure can be matched to its
    // request.
    EXPECT_EQ(login->requestId(), token.back().header(u"x-request-id"));

    stand.reset();
    stand.script({"GET", "/tarnvik-org-structure/rest/org-structure/employee", 500, {}, "down", {}});
    signIn("ivan.petrov", "Lumo-2024!");
    ASSERT_TRUE(login->hasNetworkError());
    // This time the token call succeeds and the employee call fails, so the id has to come from
    // the second request and not from the first.
    const auto employee = stand.requests("/tarnvik-org-structure/");
    ASSERT_FALSE(employee.empty());
    EXPECT_FALSE(login->requestId().isEmpty());
    EXPECT_EQ(login->requestId(), employee.back().header(u"x-request-id"));
}

TEST_F(LoginStand, ALockedOutUserIsToldWhenToTryAgain) {
    // The password is right but the account is locked for ten minutes, so the reply brings both
    // second-factor data and an error.
    stand.control("PATCH", "/_stand/auth/users/anna.sokolova@go.lumo.test", R"({"lockoutSeconds": 600})");
    signIn("anna.sokolova", "Sokol#77spring");
    ASSERT_TRUE(login->auth2Factor().has_value());
    ASSERT_TRUE(login->auth2Factor()->canSendNewCodeDate.has_value());
    const QDateTime until = login->auth2Factor()->canSendNewCodeDate->toLocalTime();
    // Five seconds either way allow for the time between the stand's reply and this check.
    EXPECT_NEAR(QDateTime::currentDateTime().secsTo(until), 600, 5);
    EXPECT_EQ(login->error(), "Невозможно отправить код. \nПовторите попытку не ранее, чем " +
                                  ExtDateTime::ruFormatAtWithoutYear(until).toLower());
    // Takes what follows the first "чем ", for instance "5 марта в 12:30". The expected text above
    // comes from the same formatter the message may use, so the shape and the lower case are
    // checked separately here.
    const QString when = login->error().section("чем ", 1);
    EXPECT_TRUE(when.contains(" в ")) << login->error();
    EXPECT_EQ(when, when.toLower());
}

TEST_F(LoginStand, DemoLoginWithoutTheStandsConfigurationNeverSignsIn) {
    // Spaces and the part after '@' are ignored, so this still counts as the demo login.
    signIn(" pix-demo5@anything ", "whatever");
    EXPECT_EQ(login->error(), LoginState::kStandConfigsFailed);
    // The fake loader fails, and it was asked exactly once with error analysis. The settings have
    // already moved to the dev back end by then, but no token request follows.
    EXPECT_EQ(fakeConfigs.reloads, 1);
    EXPECT_EQ(settings->backend(), Backends::dev);
    EXPECT_TRUE(stand.requests("/auth/realms/").empty());
}

TEST_F(LoginStand, DisposeAfterAFailedAttemptRestoresTheStoredLogin) {
    settings->setLogin(QString("ivan.petrov"));
    // The fixture's store was made before this login was stored, so a new one is needed to start
    // from it.
    auto state = makeLoginState(*settings, *configs);
    EXPECT_EQ(state->loginField()->text(), "ivan.petrov");
    state->loginField()->setControllerText("someone.else");
    state->passwordField()->setControllerText("nope");
    state->setHasAgreement(false);
    runSync(state->login());
    ASSERT_TRUE(state->hasNetworkError());
    // Dispose puts the form back to its starting state: the stored login replaces the typed one,
    // the password is emptied and the agreement is given again.
    runSync(state->dispose());
    EXPECT_EQ(state->loginField()->text(), "ivan.petrov");
    EXPECT_EQ(state->loginField()->controller()->text(), "ivan.petrov");
    EXPECT_EQ(state->password(), "");
    EXPECT_TRUE(state->hasAgreement());
    EXPECT_FALSE(state->auth2Factor().has_value());
}

TEST_F(LoginStand, ADisposeDuringAnyOfTheSignInsLoadsKeepsItsOutcomeOut) {
    // A successful reply that asks for a second factor; if it got in after the dispose,
    // auth2Factor would be set.
    StandScript slowToken{"POST",
                          "/auth/realms/{realm}/protocol/openid-connect/token",
                          200,
                          {},
                          {},
                          R"({"success": true, "errors": [], "data": {"recipient": "+7 *** ***-**-12",
                              "attemptRemain": 3}})"};
    slowToken.delayMs = 300;
    // If this reply got in after the dispose, the employee would be stored in the settings.
    StandScript slowEmployee{"GET",
                             "/tarnvik-org-structure/rest/org-structure/employee",
                             200,
                             {},
                             {},
                             R"({"success": true, "errors": [], "data": {"userPrincipalName":
                                 "ivan.petrov@go.lumo.test", "lastName": "Петров"}})"};
    slowEmployee.delayMs = 300;

    struct Case {
        const char* name;
        QString login;
        QString password;
        std::function<void()> arrange;
        // Tells when the load under test has begun: the stand has recorded its request, or the
        // fake loader has counted its call.
        std::function<bool()> loadSent;
    };
    const Case cases[] = {
        {"the token reply", "anna.sokolova", "Sokol#77spring", [&] { stand.script(slowToken); },
         [&] { return stand.requests("/auth/realms/").size() == 1; }},
        {"the employee", "ivan.petrov", "Lumo-2024!", [&] { stand.script(slowEmployee); },
         [&] { return stand.requests("/tarnvik-org-structure/").size() == 1; }},
        // Last: the demo login moves the settings to another back end.
        {"the demo login's configuration", "pix-demo5", "whatever",
         [&] {
             // The delay is set just for this case, so the configuration loads of the earlier ones
             // answer at once.
             fakeConfigs.reloads = 0;
             fakeConfigs.answerAfter = std::chrono::milliseconds(300);
         },
         [&] { return fakeConfigs.reloads == 1; }},
    };
    // A completed sign-in stores its own login, so finding this one unchanged shows that the
    // cancelled attempt wrote nothing.
    settings->setLogin(QString("stored.login"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in every round, because the dispose that ended the previous one leaves a form
        // that ignores login.
        runSync(login->initialize()); // the form of the next sign-in
        // loadSent waits for exactly one request, so those of the previous round must not be
        // counted.
        stand.clearRequests();
        c.arrange();
        login->loginField()->setControllerText(c.login);
        login->passwordField()->setControllerText(c.password);
        // Started but not awaited, so that the dispose below can overtake it.
        auto signingIn = login->login();
        // Waiting for the request itself puts the dispose between request and reply; disposing
        // earlier could end the attempt before the load under test had begun.
        ASSERT_TRUE(loopUntil(c.loadSent));

        runSync(login->dispose());
        runSync(std::move(signingIn)); // the late reply has arrived
        EXPECT_FALSE(login->isLoading());
        EXPECT_TRUE(login->error().isNull()) << login->error();
        EXPECT_FALSE(login->auth2Factor().has_value());
        EXPECT_FALSE(settings->zanthUser().has_value());
        EXPECT_EQ(settings->login(), "stored.login");
        EXPECT_EQ(login->loginField()->text(), "stored.login");

        // Until it is initialised again the disposed form signs nobody in.
        const auto asked = stand.requests().size();
        runSync(login->login());
        EXPECT_EQ(stand.requests().size(), asked);
    }

    // The demo case left the settings on another back end; without this the sign-in below would
    // not reach the stand.
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));
    runSync(login->initialize());
    // An ordinary sign-in works after initialize, so dispose closes the form for a while and does
    // not spoil the store.
    signIn("ivan.petrov", "Lumo-2024!");
    EXPECT_FALSE(login->hasNetworkError()) << login->error();
    ASSERT_TRUE(settings->zanthUser().has_value());
    EXPECT_EQ(settings->login(), "ivan.petrov");
}
