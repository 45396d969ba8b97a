#include "settings_fixture.h"
#include "zanth_common/models/user/phone.h"
#include "zanth_common/services/settings/backends.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/services/settings/user_session.h"
#include "support/stand_deployment.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace zanth;

namespace {

QString b64(const char* text) {
    return StringToBase64().encode(QString::fromUtf8(text));
}

// Loopback stands with ports for two environments, and one plain-http origin that must be rejected.
boost::json::object mappingDeployment() {
    boost::json::object deployment = testing_support::testDeployment();
    auto& environments = deployment["environments"].as_object();
    environments["mtest"].as_object()["origin"] = "http://127.0.0.1:18080";
    environments["dev"].as_object()["origin"] = b64("http://[::1]:18443").toStdString();
    environments["veskProd"].as_object()["origin"] = b64("http://veskprod.test.invalid").toStdString();
    return deployment;
}

class BackendsTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::useDeployment(mappingDeployment()); }
    void TearDown() override { testing_support::useDeployment(); }

    // Settings whose secure store already holds this back-end text from an earlier run.
    std::shared_ptr<Settings> withStoredBackend(const std::optional<QString>& stored) {
        const QString prefs = m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(m_count++));
        QSettings(prefs, QSettings::IniFormat).setValue("isFirstRunKey", false);
        QHash<QString, QString> values;
        if (stored)
            values.insert(QStringLiteral("backendUri"), *stored);
        return testing_support::makeSettings(prefs, std::make_shared<InMemorySecureStore>(values));
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

struct MappingCase {
    const char* stored;
    Backends expected;
};

TEST_F(BackendsTest, StoredAddressMapsToItsEnvironment) {
    const MappingCase cases[] = {
        {"https://prod.test.invalid", Backends::prod},
        {"https://prod.test.invalid:443", Backends::prod},
        {"https://PROD.test.invalid:443/", Backends::prod},
        {"https://prod.test.invalid:", Backends::prod},
        {"https://prod.test.invalid:8443", Backends::custom},
        {"http://prod.test.invalid", Backends::custom},
        {"http://prod.test.invalid:443", Backends::custom},
        {"https://fakeprod.test.invalid", Backends::fakeProd},
        {"https://vesk.test.invalid:443", Backends::vesk},
        {"https://custom.test.invalid", Backends::custom},
        {"https://elsewhere.test.invalid", Backends::custom},
        {"http://127.0.0.1:18080", Backends::mtest},
        {"http://127.0.0.1", Backends::custom},
        {"https://127.0.0.1:18080", Backends::custom},
        {"http://[::1]:18443", Backends::dev},
        {"http://veskprod.test.invalid", Backends::custom}, // the deployment's http origin was rejected
        {"not an address", Backends::custom},
    };
    for (const MappingCase& c : cases) {
        const auto settings = withStoredBackend(QString::fromUtf8(c.stored));
        EXPECT_EQ(BackendsName::name(settings->backend()), BackendsName::name(c.expected)) << c.stored;
    }
}

// A stand serving every environment from one origin: each flavour reads its own environment there,
// not the first of the list.
TEST_F(BackendsTest, OnOneOriginForEveryEnvironmentTheFlavoursOwnWins) {
    boost::json::object deployment = testing_support::testDeployment();
    for (auto& environment : deployment["environments"].as_object())
        environment.value().as_object()["origin"] = b64("https://stand.test.invalid").toStdString();
    testing_support::useDeployment(deployment);
    for (const App app : {App::zanth, App::vesk}) {
        QHash<QString, QString> values{{QStringLiteral("backendUri"), QStringLiteral("https://stand.test.invalid")}};
        const QString prefs = m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(m_count++));
        QSettings(prefs, QSettings::IniFormat).setValue("isFirstRunKey", false);
        const auto settings =
            testing_support::makeSettings(prefs, std::make_shared<InMemorySecureStore>(values), app);
        EXPECT_EQ(BackendsName::name(settings->backend()), BackendsName::name(AppExt::defaultBackend(app)));
    }
}

TEST_F(BackendsTest, NothingStoredMeansTheFlavoursDefault) {
    const auto settings = withStoredBackend(std::nullopt);
    EXPECT_EQ(settings->backend(), Backends::prod);
    EXPECT_EQ(settings->backendUri()->toString(), "https://prod.test.invalid");
    EXPECT_EQ(settings->baseMatrixUri()->toString(), "https://prod.test.invalid/_matrix");
}

TEST_F(BackendsTest, StoredAddressIsNormalisedBeforeUse) {
    const auto settings = withStoredBackend(QStringLiteral("https://prod.test.invalid:443"));
    EXPECT_EQ(settings->backendUri()->toString(), "https://prod.test.invalid");
    settings->setBackendUri(QUrl(QStringLiteral("http://127.0.0.1:80")));
    EXPECT_EQ(settings->backendUri()->toString(), "http://127.0.0.1");
    settings->setBackendUri(QUrl(QStringLiteral("http://127.0.0.1:18080")));
    EXPECT_EQ(settings->baseMatrixUri()->toString(), "http://127.0.0.1:18080/_matrix");
}

TEST_F(BackendsTest, AddressesComeFromTheDeployment) {
    const std::pair<Backends, const char*> cases[] = {
        {Backends::prod, "https://prod.test.invalid:443"},
        {Backends::fakeProd, "https://fakeprod.test.invalid:443"},
        {Backends::mtest, "http://127.0.0.1:18080"},
        {Backends::dev, "http://[::1]:18443"},
        {Backends::veskProd, ""},
        {Backends::custom, "https://custom.test.invalid:"},
    };
    for (const auto& [backend, fullUrl] : cases)
        EXPECT_EQ(BackendsName::fullUrl(backend), QString::fromUtf8(fullUrl))
            << BackendsName::toString(backend).toStdString();
    EXPECT_EQ(BackendsName::url(Backends::prod), "https://prod.test.invalid");
    EXPECT_EQ(BackendsName::url(Backends::mtest), "http://127.0.0.1");
}

TEST_F(BackendsTest, SignInValuesPerEnvironment) {
    struct Case {
        Backends backend;
        const char* realm;
        const char* clientId;
        const char* clientSecret;
    };
    const Case cases[] = {
        {Backends::prod, "lumo_prod", "test-main-client", "11111111-1111-4111-8111-111111111111"},
        {Backends::fakeProd, "lumo-tst", "test-main-client", "22222222-2222-4222-8222-222222222222"},
        {Backends::dev, "lumo_preprod", "test-main-client", "33333333-3333-4333-8333-333333333333"},
        {Backends::mtest, "lumobe", "test-main-client", ""},
        {Backends::vesk, "vesk", "dev-vesk-app", "TestVeskSecret000000000000000000"},
        {Backends::veskProd, "vesk", "prod-vesk-app", "TestVeskSecret000000000000000000"},
        {Backends::custom, "", "test-main-client", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackendsName::realm(c.backend), QString::fromUtf8(c.realm))
            << BackendsName::name(c.backend).toStdString();
        EXPECT_EQ(BackendsName::clientId(c.backend), QString::fromUtf8(c.clientId))
            << BackendsName::name(c.backend).toStdString();
        EXPECT_EQ(BackendsName::clientSecret(c.backend), QString::fromUtf8(c.clientSecret))
            << BackendsName::name(c.backend).toStdString();
    }
    EXPECT_EQ(BackendsName::toString(Backends::fakeProd), "Backends.fakeProd");
}

TEST(DeploymentSignIn, ARealmOrVeskClientInTheFileWinsOverTheBuiltInOne) {
    Deployment::setCurrent(Deployment::fromJson(
        R"({"environments": {"prod": {"realm": "stand-realm"}, "vesk": {"realm": "", "clientId": "stand-client"}}})",
        "test"));
    EXPECT_EQ(BackendsName::realm(Backends::prod), "stand-realm");
    EXPECT_EQ(BackendsName::realm(Backends::dev), "lumo_preprod");
    EXPECT_EQ(BackendsName::realm(Backends::vesk), "vesk") << "an empty realm keeps the built-in one";
    EXPECT_EQ(BackendsName::clientId(Backends::vesk), "stand-client");
    EXPECT_EQ(BackendsName::clientId(Backends::veskProd), "prod-vesk-app");
    EXPECT_EQ(BackendsName::realm(Backends::custom), "");
    testing_support::useDeployment();
}

TEST(DeploymentOrigin, AcceptsOnlyOrigins) {
    const std::pair<const char*, bool> cases[] = {
        {"https://h.test.invalid", true},
        {"https://h.test.invalid:8443", true},
        {"https://h.test.invalid/", true},
        {"http://127.0.0.1:9", true},
        {"http://localhost", true},
        {"http://[::1]:9", true},
        {"http://h.test.invalid", false},
        {"http://10.0.0.1:80", false},
        {"ftp://h.test.invalid", false},
        {"https://h.test.invalid/api", false},
        {"https://h.test.invalid?x=1", false},
        {"https://u:p@h.test.invalid", false},
        {"h.test.invalid", false},
        {"", false},
    };
    for (const auto& [text, accepted] : cases) {
        QString why;
        EXPECT_EQ(Deployment::parseOrigin(QString::fromUtf8(text), &why).has_value(), accepted) << text;
        EXPECT_EQ(why.isEmpty(), accepted) << text;
    }
    EXPECT_EQ(Deployment::parseOrigin("https://h.test.invalid")->port, 443);
    EXPECT_EQ(Deployment::parseOrigin("http://localhost")->port, 80);
}

class LoginDomainTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::useDeployment(); }
};

TEST(DeploymentSwitchboard, OnlyElevenDigitsBeginningWith7MakeTheBasePhoneNumber) {
    const struct {
        const char* value;
        std::optional<QString> phone;
    } cases[] = {
        {"74950000000", QString("74950000000")},
        {" 74950000000 ", QString("74950000000")},
        {"84950000000", std::nullopt},
        {"7495000000", std::nullopt},
        {"+74950000000", std::nullopt},
        {"7495000000٣", std::nullopt}, // a digit, but not an ASCII one
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        boost::json::object deployment = testing_support::testDeployment();
        deployment["basePhoneNumber"] = c.value;
        testing_support::useDeployment(deployment);
        EXPECT_EQ(basePhoneNumber().phone(), c.phone) << c.value;
    }
    testing_support::useDeployment();
    EXPECT_EQ(basePhoneNumber().format(), "+7 (495) 000-00-00");
}

TEST_F(LoginDomainTest, ValuesAreBuiltFromTheDomainWords) {
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::go), "@maker.test.invalid");
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::rf), "@rf.maker.test.invalid");
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::corvane), "@maker-it.test.invalid");
    EXPECT_EQ(fakeProdCorvaneValue(), "@corvane.stand.test.invalid");
    EXPECT_EQ(TextsPreinstalled::domain(), "maker");
    EXPECT_EQ(LoginDomainExt::toString(LoginDomain::rf), "LoginDomain.rf");
}

TEST_F(LoginDomainTest, FromValueFallsBackToGo) {
    const std::pair<std::optional<QString>, LoginDomain> cases[] = {
        {QStringLiteral("@rf.maker.test.invalid"), LoginDomain::rf},
        {QStringLiteral("@maker-it.test.invalid"), LoginDomain::corvane},
        {QStringLiteral("@maker.test.invalid"), LoginDomain::go},
        {QStringLiteral("@RF.maker.test.invalid"), LoginDomain::go},
        {QStringLiteral("anything"), LoginDomain::go},
        {QString(), LoginDomain::go},
        {std::nullopt, LoginDomain::go},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LoginDomainExt::fromValue(text), expected)
            << text.value_or(QStringLiteral("<none>")).toStdString();
}

TEST_F(LoginDomainTest, UnconfiguredDomainsMatchNothing) {
    boost::json::object deployment = testing_support::testDeployment();
    deployment.erase("texts");
    testing_support::useDeployment(deployment);
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::rf), "");
    EXPECT_EQ(LoginDomainExt::fromValue(QString()), LoginDomain::go);
    EXPECT_FALSE(isCorvaneUpn(QStringLiteral("someone@anywhere")));
}

TEST_F(LoginDomainTest, VeskHintIgnoresTheDomain) {
    for (LoginDomain domain : LoginDomainExt::values())
        EXPECT_EQ(LoginDomainExt::errorMessageDetails(domain, App::vesk),
                  "Проверьте имя пользователя и пароль");
    EXPECT_NE(LoginDomainExt::errorMessageDetails(LoginDomain::go, App::zanth),
              LoginDomainExt::errorMessageDetails(LoginDomain::rf, App::zanth));
}

TEST(DeploymentFile, BrokenOrMissingGivesEmptyValues) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.json");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"environments\": {\"prod\": ");
    file.close();
    // Well-formed, but over 1 MB: refused with a log line.
    const QString oversized = dir.filePath("oversized.json");
    QFile big(oversized);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(R"({"environments": {"prod": {"origin": ")" +
              QByteArray("https://prod.test.invalid").toBase64() + R"("}}, "padding": ")" +
              QByteArray(Deployment::kMaxFileBytes, 'a') + "\"}");
    big.close();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    for (const QString& path : {broken, dir.filePath("missing.json"), oversized}) {
        Deployment::setCurrent(Deployment::fromFile(path));
        EXPECT_EQ(BackendsName::fullUrl(Backends::prod), "");
        EXPECT_EQ(BackendsName::clientId(Backends::prod), "");
        EXPECT_EQ(AppExt::title(App::zanth), "");
        // Settings still start: no address to map, so the environment is custom.
        auto settings = Settings::create(
            App::zanth, {dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>()});
        testing_support::runSync(settings->initStorage());
        EXPECT_FALSE(settings->backendUri());
        EXPECT_EQ(settings->backend(), Backends::custom);
        EXPECT_FALSE(settings->baseMatrixUri());
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.filter("is larger than").size(), 1) << warnings.join('\n').toStdString();
    // Values of the wrong kind read as empty; the others still count.
    Deployment::setCurrent(Deployment::fromJson(R"({"mainClientId": 5, "veskClientSecret": "s"})", "test"));
    EXPECT_EQ(BackendsName::clientId(Backends::prod), "");
    EXPECT_EQ(BackendsName::clientSecret(Backends::vesk), "s");
    testing_support::useDeployment();
}

// The file scripts/run.sh writes for the stand is one the program takes whole: no value refused or
// missing, and the names it shows read as an installation's, not as placeholders.
TEST(DeploymentFile, TheStandsFileLoadsWithoutAWarning) {
    QTemporaryDir dir;
    const QString path = dir.filePath("deployment.json");
    for (const QStringList& flavour : {QStringList{}, QStringList{QStringLiteral("vesk")}}) {
        testsupport::writeStandDeployment(QUrl(QStringLiteral("http://127.0.0.1:18080")), path, flavour);
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg && type != QtInfoMsg)
                    warnings << text;
            });
        Deployment::setCurrent(Deployment::fromFile(path));
        qInstallMessageHandler(previous);
        EXPECT_TRUE(warnings.isEmpty()) << flavour.join(' ').toStdString() << ": " << warnings.join('\n').toStdString();
        for (const QString& shown : {TextsPreinstalled::insuarance(), TextsPreinstalled::organizationForVcard(),
                                     TextsPreinstalled::universityAppName(), TextsPreinstalled::yourIdeas()}) {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_FALSE(shown.contains(QStringLiteral("Example"))) << shown.toStdString();
        }
        for (const char* link : {"studentPortal", "recruiting"})
            EXPECT_TRUE(Deployment::parseOrigin(Deployment::current().value({"links", link}))) << link;
    }
    testing_support::useDeployment();
}

} // namespace
