/*
 * Tests Settings over a preferences file and an in-memory secure store: defaults, first-run wipe,
 * logout, damaged files, write order, file permissions and change signals. The fixture holds on to
 * both stores while tests open Settings on them, so a later open() or restart() stands for the
 * next start of the program. Secure values are answered from a cache and written by queued
 * coroutines, hence flushSecureWrites() before a test looks into the store. A prepared file needs
 * isFirstRunKey=false whenever seeded secure values must outlive the start. SlowStore takes the
 * store's place where the order of writes matters.
 */
#include "lumo_version.h"
#include "settings_fixture.h"
#include "zanth_common/services/service_registry.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

using namespace zanth;
using testing_support::makeSettings;
using testing_support::runSync;

namespace {

// For literals in the tests: bad JSON or a value that is not an object throws and so fails the
// test.
boost::json::object json(const char* text) {
    return boost::json::parse(text).as_object();
}

// Replaces the whole file. It is flushed and closed when `file` goes out of scope, so a Settings
// opened afterwards sees all of it. A failed ASSERT returns from this helper only; the calling
// test goes on.
void writeSettingsFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

class StorageSettingsTest : public ::testing::Test {
protected:
    // The deployment is shared by the whole process, so each test starts by putting the stock one
    // in place, whatever ran before.
    void SetUp() override { testing_support::useDeployment(); }

    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }
    // Does the same as restart(); the two names only tell the reader whether a first or a later
    // run is meant.
    std::shared_ptr<Settings> open(App app = App::zanth) { return makeSettings(prefsPath(), m_store, app); }
    // A new run over the same files.
    std::shared_ptr<Settings> restart(App app = App::zanth) {
        return makeSettings(prefsPath(), m_store, app);
    }

    QTemporaryDir m_dir;
    // Shared with each Settings opened on it, so the contents outlive them. Assigning a new store
    // gives the next open() another keyring over the same preferences.
    std::shared_ptr<InMemorySecureStore> m_store = std::make_shared<InMemorySecureStore>();
};

TEST_F(StorageSettingsTest, DefaultsWithNothingStored) {
    const auto s = open();
    EXPECT_EQ(s->matrixRedactionTimeout(), 900000);
    EXPECT_EQ(s->highScoreGame(), 0);
    EXPECT_EQ(s->passedSteps(), 0);
    EXPECT_EQ(s->version(), "0.0.1");
    EXPECT_EQ(s->themeMode(), ThemeMode::light);
    EXPECT_EQ(s->calendarType(), "TIMETABLE");
    EXPECT_TRUE(s->introsCompleted().empty());
    EXPECT_TRUE(s->notificationsSettingsClaims().empty());
    EXPECT_TRUE(s->callsLog().empty());
    EXPECT_TRUE(s->calendarPlaces().empty());
    EXPECT_EQ(s->accessToken(), "");
    EXPECT_EQ(s->pinCode(), "");
    EXPECT_FALSE(s->isPinCodeEntered());
    // login, domain, matrixUserId and user can be absent, which differs from an empty text; the
    // tokens and the pin code read as empty texts instead.
    EXPECT_FALSE(s->login());
    EXPECT_FALSE(s->domain());
    EXPECT_FALSE(s->matrixUserId());
    EXPECT_FALSE(s->user());
    EXPECT_FALSE(s->useBiometricAuth());
    EXPECT_FALSE(s->fullSentryCoverage());
    EXPECT_FALSE(s->motivationType());
    EXPECT_FALSE(s->matrixVoipSyncFilterId());
    EXPECT_FALSE(s->showOnBoarding());
    EXPECT_FALSE(s->dontDisturb());
    EXPECT_FALSE(s->isLegacyQuizzesEnabled());
    EXPECT_TRUE(s->isMailEnabled());
    EXPECT_TRUE(s->isQuizzesEnabled());
    EXPECT_TRUE(s->isCalendarPushAvailable());
    EXPECT_FALSE(s->isUnlocked());
    EXPECT_FALSE(s->otherStatesInitialized());
    EXPECT_EQ(s->backend(), Backends::prod);
    // The name put into the headers is not the deployment's appName; that one shows up below as
    // the default value "main-app".
    EXPECT_EQ(s->appName(), "brightdesk (Windows messengerOnly)");
    const QMap<QString, QString> headers{{"App-Name", "brightdesk (Windows messengerOnly)"},
                                         {"App-Version", LUMO_VERSION}};
    EXPECT_EQ(s->appInfoHeaders(), headers);

    const DefaultValues defaults = s->defaultValues();
    // The count and the two end names pin the list and its order, so adding a default means
    // updating them. It is an ASSERT because front() and back() need a list that is not empty.
    ASSERT_EQ(defaults.entries().size(), 44u);
    EXPECT_EQ(defaults.entries().front().first, "showOnBoarding");
    EXPECT_EQ(defaults.entries().back().first, "showQuizzes");
    EXPECT_EQ(defaults.value("appName").toString(), "main-app");
    EXPECT_EQ(defaults.value("noticesSettings").toStringList().size(), 9);
}

TEST_F(StorageSettingsTest, FlavoursDiffer) {
    const auto vesk = open(App::vesk);
    EXPECT_FALSE(vesk->isCalendarPushAvailable());
    EXPECT_EQ(vesk->backend(), Backends::veskProd);
    EXPECT_EQ(vesk->defaultValues().value("appName").toString(), "vesk-app");
    QStringList entries;
    // Each default section is a JSON text in a string list, so the entry name has to be parsed out
    // of it.
    for (const QString& text : vesk->defaultValues().value("noticesSettings").toStringList())
        entries << QString::fromStdString(
            std::string(boost::json::parse(text.toStdString()).at("entry").as_string()));
    EXPECT_EQ(entries, QStringList({"all", "news", "checkcode"}));
    EXPECT_FALSE(vesk->appTabs().contains("calendar"));
    // Created without stores and without initStorage(): the tabs depend on the flavour and not on
    // anything stored.
    EXPECT_EQ(Settings::create(App::zanth, {})->appTabs().size(), 5);
}

TEST_F(StorageSettingsTest, NoticesSettingsReadAsRecordsAfterTheReset) {
    const auto entriesOf = [](const std::vector<NoticeSettings>& sections) {
        QStringList entries;
        for (const NoticeSettings& section : sections) {
            // A record built from the entry alone carries the initial flags, so equality shows
            // that the reset left none of them changed.
            EXPECT_EQ(section, NoticeSettings(section.entry)) << "the initial flags";
            entries << AppEntryTypeName::name(section.entry);
        }
        return entries;
    };
    const auto main = open();
    main->resetNoticesSettings();
    EXPECT_EQ(entriesOf(main->noticesSettings()),
              QStringList({"all", "calendar", "quizes", "tasks", "news", "requests", "ideas", "motivation",
                           "checkcode"}));

    // An entry that does not decode or does not read is skipped, the others stay.
    {
        // QSettings writes its changes when destroyed, so the enclosing scope has to end before
        // restart() reads the file.
        QSettings raw(prefsPath(), QSettings::IniFormat);
        raw.setValue("noticesSettings",
                     QStringList({"{\"entry\": \"news\"}", "not json", "{\"showPush\": \"yes\"}"}));
    }
    EXPECT_EQ(entriesOf(restart()->noticesSettings()), QStringList({"news"}));

    // Opens the same preferences file, which now holds the edited list; the reset must replace it
    // with the three sections of this flavour.
    const auto vesk = open(App::vesk);
    vesk->resetNoticesSettings();
    EXPECT_EQ(entriesOf(vesk->noticesSettings()), QStringList({"all", "news", "checkcode"}));
}

TEST_F(StorageSettingsTest, FirstRunEmptiesTheSecureStore) {
    // Text of the preferences file, and whether the start must empty the secure store. A missing
    // marker counts as a first run just like true; only false keeps the old values.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"[General]\nisFirstRunKey=true\n", true},
        {"[General]\nisFirstRunKey=false\n", false},
    };
    for (const auto& [prefs, wipes] : cases) {
        writeSettingsFile(prefsPath(), prefs);
        // Plays a keyring that still holds values from an earlier installation.
        m_store = std::make_shared<InMemorySecureStore>(
            QHash<QString, QString>{{"accessToken", "old"}, {"login", "me"}});
        const auto s = open();
        EXPECT_EQ(s->accessToken(), wipes ? "" : "old") << prefs;
        EXPECT_EQ(m_store->values().isEmpty(), wipes) << prefs;
        // The next start keeps what the store holds.
        m_store = std::make_shared<InMemorySecureStore>(QHash<QString, QString>{{"login", "me"}});
        // Works only if the start before has recorded that the first run is over; a second wipe
        // would lose "me".
        EXPECT_EQ(restart()->login(), "me") << prefs;
    }

    // A keyring that could not be emptied leaves the first run to the next start.
    QFile::remove(prefsPath());
    // With the preferences file gone the next start is a first run again, but the store refuses to
    // be emptied. The marker must not be recorded then, or "old" would still be readable in the
    // run after.
    m_store = std::make_shared<InMemorySecureStore>(QHash<QString, QString>{{"accessToken", "old"}});
    m_store->setAvailable(false);
    open();
    m_store->setAvailable(true);
    EXPECT_EQ(restart()->accessToken(), "");
    EXPECT_TRUE(m_store->values().isEmpty());
}

TEST_F(StorageSettingsTest, ClearUserDataKeepsDeviceChoices) {
    for (const bool removeAuthTokens : {false, true}) {
        // Both passes begin with an empty store and no preferences file, so the second cannot pass
        // on what the first left behind.
        m_store = std::make_shared<InMemorySecureStore>();
        QFile::remove(prefsPath());
        auto s = open();
        // Nearly everything below is set to something other than its default; otherwise a value
        // that clearUserData() missed would look as if it had been reset.
        s->setAccessToken("access");
        s->setRefreshToken("refresh");
        s->setUser(json(R"({"guid":"g","userPrincipalName":"u@maker.test.invalid"})"));
        s->setPinCode("1234");
        s->setUnlocked(true);
        s->setPushToken("push");
        s->setLogin(QStringLiteral("me"));
        s->setDomain(QStringLiteral("@rf.maker.test.invalid"));
        s->setMatrixUserId(QStringLiteral("@me:stand"));
        // This is the fakeProd origin of the test deployment, which is why backend() is expected
        // to be fakeProd after the logout.
        s->setBackendUri(QUrl("https://fakeprod.test.invalid"));
        s->setUseBiometricAuth(true);
        s->setShowOnBoarding(true);
        s->setIntrosCompleted(json(R"({"home":true})"));
        s->setCallsLog(std::vector{json(R"({"call_id":"c"})")});
        s->setFullSentryCoverage(true);
        s->setMotivationType(MotivationType::retail);
        s->setMatrixVoipSyncFilterId(QStringLiteral("filter"));
        s->setMatrixRedactionTimeout(5);
        s->setNotificationsSettingsNews(json(R"({"x":1})"));
        s->setVersion("9.9.9");
        s->setThemeMode(ThemeMode::dark);
        s->setHighScoreGame(7);
        s->setMailEnabled(false);

        s->clearUserData(removeAuthTokens);
        EXPECT_EQ(s->accessToken(), removeAuthTokens ? "" : "access");
        EXPECT_EQ(s->refreshToken(), removeAuthTokens ? "" : "refresh");
        EXPECT_FALSE(s->user());
        EXPECT_FALSE(s->isUnlocked());
        EXPECT_EQ(s->pinCode(), "");
        EXPECT_EQ(s->pushToken(), "");
        // In the running instance the cleared id reads as an empty text that is present. The store
        // no longer has the key, so the next run reports it as absent; both states are checked.
        EXPECT_EQ(s->matrixUserId(), QString());
        EXPECT_FALSE(s->useBiometricAuth());
        EXPECT_FALSE(s->showOnBoarding());
        EXPECT_TRUE(s->introsCompleted().empty());
        EXPECT_TRUE(s->callsLog().empty());
        EXPECT_FALSE(s->fullSentryCoverage());
        EXPECT_FALSE(s->motivationType());
        EXPECT_FALSE(s->matrixVoipSyncFilterId());
        EXPECT_EQ(s->matrixRedactionTimeout(), 900000);
        // What survives a logout.
        EXPECT_EQ(s->login(), "me");
        EXPECT_EQ(s->domain(), "@rf.maker.test.invalid");
        EXPECT_EQ(s->backend(), Backends::fakeProd);
        EXPECT_EQ(s->notificationsSettingsNews(), json(R"({"x":1})"));
        EXPECT_EQ(s->version(), "9.9.9");
        EXPECT_EQ(s->themeMode(), ThemeMode::dark);
        EXPECT_EQ(s->highScoreGame(), 7);
        EXPECT_FALSE(s->isMailEnabled());

        // Clearing only queues the secure writes. They have to finish before m_store is inspected
        // and before the next run reads it.
        runSync(s->flushSecureWrites());
        s.reset();
        EXPECT_FALSE(m_store->values().contains("matrixUserId"));
        // The secure store holds texts, so the flag is there as the word "false" and not as a
        // missing key.
        EXPECT_EQ(m_store->values().value("speechRecognizeDenied"), "false");
        const auto next = restart();
        EXPECT_FALSE(next->matrixUserId());
        EXPECT_EQ(next->accessToken(), removeAuthTokens ? "" : "access");
    }
}

TEST_F(StorageSettingsTest, UserRecord) {
    const auto s = open();
    // One address serves both checks: pix-demo5 before the @ marks the market place user, and
    // maker-it.test.invalid is the deployment's "maker" followed by its corvaneSuffix.
    s->setUser(json(R"({"guid":"g","userPrincipalName":"pix-demo5@maker-it.test.invalid"})"));
    EXPECT_EQ(s->user()->at("guid").as_string(), "g");
    EXPECT_TRUE(s->isMarketPlaceUser());
    EXPECT_TRUE(s->isUserCorvane());
    // Unlocked first, so that the lock which comes with removing the user becomes visible.
    s->setUnlocked(true);
    s->setUser(std::nullopt);
    EXPECT_FALSE(s->isUnlocked());
    EXPECT_FALSE(s->user());
    EXPECT_FALSE(s->isMarketPlaceUser());

    // The whole part before the @ has to match, and an address without @ counts as that part. So
    // pix-demo55@x fails for its extra digit, and x@pix-demo5 for having the name on the wrong
    // side.
    const std::pair<const char*, bool> upns[] = {
        {"pix-demo5", true}, {"pix-demo5@x", true}, {"pix-demo55@x", false}, {"x@pix-demo5", false}};
    for (const auto& [upn, marketPlace] : upns) {
        boost::json::object user{{"guid", "g"}, {"userPrincipalName", upn}};
        s->setUser(user);
        EXPECT_EQ(s->isMarketPlaceUser(), marketPlace) << upn;
    }
    // A stored record that is empty or does not decode reads as no user.
    for (const char* stored : {"", "{broken", "\"text\""}) {
        // The marker keeps the start from wiping the store. Without it each record would be gone
        // before it was read, and the check would pass without testing the decoding.
        writeSettingsFile(prefsPath(), "[General]\nisFirstRunKey=false\n");
        m_store = std::make_shared<InMemorySecureStore>(QHash<QString, QString>{{"user", stored}});
        EXPECT_FALSE(restart()->user()) << stored;
    }
}

TEST_F(StorageSettingsTest, TokenChecksUseTheClock) {
    const auto s = open();
    // Builds a token of three parts divided by dots, with the payload in URL-safe Base64 without
    // padding, the form used in a JWT.
    const auto token = [](const char* payload) {
        return QStringLiteral("h.") +
               QString::fromLatin1(QByteArray(payload).toBase64(QByteArray::Base64UrlEncoding |
                                                                QByteArray::OmitTrailingEquals)) +
               QStringLiteral(".s");
    };
    // The clock counts milliseconds, exp counts seconds. 1'000'000'000'000 ms is 1000000000 s,
    // exactly 60 s before the exp of 1000000060, and still valid. One millisecond later less than
    // a minute is left and the token no longer counts as valid.
    s->setClock([] { return qint64(1'000'000'000'000); });
    s->setAccessToken(token(R"({"exp":1000000060})"));
    // An exp of 0 does not count as expired, although the clock is far past it.
    s->setRefreshToken(token(R"({"exp":0})"));
    EXPECT_TRUE(s->isAccessTokenValid());
    EXPECT_TRUE(s->isRefreshTokenValid());
    s->setClock([] { return qint64(1'000'000'000'001); });
    EXPECT_FALSE(s->isAccessTokenValid());
}

// Records the order operations start in; earlier operations take longer.
class SlowStore final : public SecureStore {
public:
    QCoro::Task<SecureStoreContents> readAll() override { co_return SecureStoreContents{}; }
    // Key and value are taken by value, so they live in the coroutine frame while the operation
    // sleeps; references could dangle by then.
    QCoro::Task<SecureStoreStatus> write(QString key, QString value) override {
        const QString operation = key + "=" + value;
        // QCoro tasks start at once, so run() has noted the operation and counted it as running
        // before the co_await below suspends.
        auto running = run(operation);
        const SecureStoreStatus status = co_await std::move(running);
        // Updated only after success, so `values` shows what a real store would hold after a
        // refused write.
        if (status.ok)
            values.insert(key, value);
        co_return status;
    }
    QCoro::Task<SecureStoreStatus> remove(QString key) override {
        // The leading minus tells a removal from a write, which is noted as key=value.
        const QString operation = "-" + key;
        auto running = run(operation);
        const SecureStoreStatus status = co_await std::move(running);
        if (status.ok)
            values.remove(key);
        co_return status;
    }
    // Not noted in `started`, so the wipe of a first run does not disturb the expected order of
    // the writes.
    QCoro::Task<SecureStoreStatus> removeAll() override { co_return SecureStoreStatus::success(); }

    QHash<QString, QString> values;
    QStringList started;
    // Highest number of operations that were running at once; 1 means that they ran strictly one
    // after another.
    int maxInFlight = 0;
    QString failing; // an operation text that fails

private:
    QCoro::Task<SecureStoreStatus> run(QString operation) {
        started << operation;
        maxInFlight = std::max(maxInFlight, ++m_inFlight);
        // The list already contains this operation, so the first waits 30 ms, the second 20, the
        // third 10 and later ones 0. Were they started together, later writes would end first and
        // "login" could be left with an old value.
        const auto delay = std::chrono::milliseconds(std::max(0, 40 - 10 * int(started.size())));
        auto sleeping = QCoro::sleepFor(delay);
        co_await std::move(sleeping);
        --m_inFlight;
        if (operation == failing)
            co_return SecureStoreStatus::failure("refused", false);
        co_return SecureStoreStatus::success();
    }
    int m_inFlight = 0;
};

TEST_F(StorageSettingsTest, SecureWritesRunInCallOrder) {
    auto store = std::make_shared<SlowStore>();
    // A write in the middle of the queue is refused, to show that those behind it still run.
    store->failing = "pushToken=p";
    const auto s = makeSettings(prefsPath(), store);
    QStringList failures;
    s->setSecureWriteFailureHandler([&](const QString& key, const QString&) { failures << key; });
    s->setLogin(QStringLiteral("first"));
    s->setPushToken("p");
    s->setLogin(QStringLiteral("second"));
    // Nothing is stored for the domain, yet the removal is still queued and appears as "-domain"
    // in the expected order.
    s->setDomain(std::nullopt);
    s->setLogin(QStringLiteral("last"));
    EXPECT_EQ(s->login(), "last"); // the cache answers at once
    runSync(s->flushSecureWrites());
    // All three login writes must arrive; merging them into the last one would break this list.
    EXPECT_EQ(store->started,
              QStringList({"login=first", "pushToken=p", "login=second", "-domain", "login=last"}));
    EXPECT_EQ(store->maxInFlight, 1);
    EXPECT_EQ(store->values.value("login"), "last");
    EXPECT_EQ(failures, QStringList({"pushToken"}));
    // The refused write is missing from the store but keeps its value in the cache for the rest of
    // this run.
    EXPECT_EQ(s->pushToken(), "p");
}

TEST_F(StorageSettingsTest, UnavailableSecureStoreStillStarts) {
    m_store->setAvailable(false);
    const auto s = open();
    int failures = 0;
    s->setSecureWriteFailureHandler([&](const QString&, const QString&) { ++failures; });
    s->setAccessToken("a");
    s->setRefreshToken("r");
    runSync(s->flushSecureWrites());
    EXPECT_EQ(s->accessToken(), "a");
    EXPECT_EQ(s->refreshToken(), "r");
    // Neither of the two writes can be stored, but the handler is expected to hear of it once and
    // not once per key.
    EXPECT_EQ(failures, 1);
}

TEST_F(StorageSettingsTest, UnreadablePreferencesGiveDefaults) {
    // Each key is bad in its own way: a flag that is not a boolean, a number made of letters,
    // broken JSON and an unknown theme. Of the three calendar places only the first decodes; the
    // second is an array and the third has a boolean as its id.
    writeSettingsFile(prefsPath(),
                      "[General]\nshowMail=maybe\nmatrixRedactionTimeoutKey=abc\nintrosCompleted=not json\n"
                      "calendarPlaces=\"{\\\"id\\\":5}\", \"[1]\", \"{\\\"id\\\":true}\"\ntheme=blue\n"
                      "isFirstRunKey=false\n");
    auto s = open();
    EXPECT_TRUE(s->isMailEnabled());
    EXPECT_EQ(s->matrixRedactionTimeout(), 900000);
    EXPECT_TRUE(s->introsCompleted().empty());
    ASSERT_EQ(s->calendarPlaces().size(), 1u); // the entries that do not decode are skipped
    EXPECT_EQ(s->calendarPlaces().front().id, 5) << "an id that is neither a number nor a text does not decode";
    EXPECT_EQ(s->themeMode(), ThemeMode::light);
    // The first run has to be over before the file is replaced, or it could still write its own
    // state over the new contents.
    s.reset();

    // The section header has no closing bracket, which makes the whole file malformed. The
    // showMail=false below it is therefore not used, and the flag stays at its default of true.
    writeSettingsFile(prefsPath(), "[General\nshowMail=false\n");
    s = open();
    EXPECT_TRUE(s->isMailEnabled());
    s->setHighScoreGame(3);
    s->syncPreferences();
    // The damaged file must be kept under a new name, byte for byte and once only, even though a
    // fresh prefs.ini is written after it.
    const QStringList aside = QDir(m_dir.path()).entryList({"prefs.ini.broken-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(m_dir.filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "[General\nshowMail=false\n");
}

TEST_F(StorageSettingsTest, SentryCoverage) {
    // Only the text "true" gives the full rate of 1.0. The value 1, which other readers might take
    // for true, leaves it at 0.1.
    const std::pair<const char*, double> cases[] = {{"", 0.1},
                                                    {"[General]\nsentryCoverage=false\n", 0.1},
                                                    {"[General]\nsentryCoverage=true\n", 1.0},
                                                    {"[General]\nsentryCoverage=1\n", 0.1}};
    for (const auto& [prefs, rate] : cases) {
        // One file per case, named after a hash of its contents, so nothing read for one case can
        // carry over into the next.
        const QString path = m_dir.filePath(QStringLiteral("sentry-%1.ini").arg(qHash(QByteArray(prefs))));
        writeSettingsFile(path, prefs);
        // A static call on a path: the rate can be read without creating a Settings or touching
        // the secure store.
        EXPECT_EQ(runSync(StorageSettings::sentryCoverage(path)), rate) << prefs;
    }
}

TEST_F(StorageSettingsTest, FlavourFollowsThePackageName) {
    // The vesk package id, the installed package name and the expected flavour. The names must be
    // equal in full: "invalid.test.vesk.beta" only starts with the id and gives zanth.
    const std::tuple<const char*, const char*, App> cases[] = {
        {"invalid.test.vesk", "invalid.test.vesk", App::vesk},
        {"invalid.test.vesk", "invalid.test.vesk.beta", App::zanth},
        {"invalid.test.vesk", "invalid.test.main", App::zanth},
        {"", "", App::zanth},
    };
    for (const auto& [veskId, installed, expected] : cases) {
        // testDeployment() builds a new object on each call, so the edits of one row do not reach
        // the next.
        boost::json::object deployment = testing_support::testDeployment();
        deployment["apps"].as_object()["vesk"].as_object()["packageId"] = veskId;
        deployment["package"].as_object()["name"] = installed;
        testing_support::useDeployment(deployment);
        EXPECT_EQ(runSync(Settings::appByPackageName()), expected) << installed;
    }
    // The last row's deployment would otherwise stay installed for tests outside this fixture.
    testing_support::useDeployment();
}

TEST_F(StorageSettingsTest, GetOrRegisterMakesOneInstance) {
    // The registry belongs to the whole process, so an instance left by another test has to go
    // first; otherwise getOrRegister() would return that one.
    ServiceRegistry::instance().unregister<Settings>();
    // getOrRegister() takes no paths, so the stores must be set before its first call. The second
    // call must then return the same pointer and not open them again.
    Settings::setStores({prefsPath(), m_store});
    Settings* first = runSync(Settings::getOrRegister(ServiceRegistry::instance()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(runSync(Settings::getOrRegister(ServiceRegistry::instance())), first);
    EXPECT_EQ(&ServiceRegistry::instance().get<Settings>(), first);
    EXPECT_EQ(first->app(), App::zanth);
    // Undoes both global changes, so that later tests do not get a Settings on this test's store
    // and its deleted directory.
    ServiceRegistry::instance().unregister<Settings>();
    Settings::setStores({});
}

} // namespace

// Only the user may read the preferences: a new file, one Qt has rewritten, one of an earlier
// run and the fresh one beside an unreadable file are all 0600.
TEST_F(StorageSettingsTest, PreferencesFileIsTheUsersAlone) {
    // Owner, group and others; Qt's "user" bits only repeat whichever applies to us.
    const auto mode = [this] {
        return QFileInfo(prefsPath()).permissions() &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Each entry prepares one start: no file at all, a valid file that group and others can read,
    // and a malformed file that others can even write.
    const std::function<void()> before[] = {
        [this] { QFile::remove(prefsPath()); },
        [this] {
            writeSettingsFile(prefsPath(), "[General]\nhighScoreGame=5\n");
            QFile::setPermissions(prefsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
        },
        [this] {
            writeSettingsFile(prefsPath(), "[General\nshowMail=false\n");
            QFile::setPermissions(prefsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadOther | QFileDevice::WriteOther);
        },
    };
    for (std::size_t i = 0; i < std::size(before); ++i) {
        SCOPED_TRACE(i);
        before[i]();
        auto s = open();
        // A changed value forces the file to be written, which is when a replaced file could come
        // back with wider permissions.
        s->setHighScoreGame(7);
        s->syncPreferences();
        EXPECT_EQ(mode(), kOwnerOnly);
        s.reset();
        // Closing the settings may save the file once more, so the permissions are checked again
        // afterwards.
        EXPECT_EQ(mode(), kOwnerOnly);
        // Read through a separate QSettings to show that restricting the file did not stop the
        // write; in the second case 5 has to become 7.
        QSettings written(prefsPath(), QSettings::IniFormat);
        EXPECT_EQ(written.value("highScoreGame").toInt(), 7);
    }
}

TEST_F(StorageSettingsTest, OnlyARealChangeOfAStoredValueIsAnnounced) {
    // What the signals reported, in order of arrival: the keys of the general signal and the
    // values of the three typed ones.
    struct Heard {
        QStringList keys;
        QList<ThemeMode> themes;
        QList<bool> graphics;
        QList<bool> notifications;
    };
    // Connects the general signal and the typed ones together, so a test can see a key announced
    // while its typed signal stays silent. The lambdas write into `heard` by reference.
    const auto listen = [](StorageSettings& s, Heard& heard) {
        QObject::connect(&s, &StorageSettings::valueChanged,
                         [&heard](const QString& key) { heard.keys << key; });
        QObject::connect(&s, &StorageSettings::themeModeChanged,
                         [&heard](ThemeMode m) { heard.themes << m; });
        QObject::connect(&s, &StorageSettings::windowsOptimizedGraphicsModeChanged,
                         [&heard](bool on) { heard.graphics << on; });
        QObject::connect(&s, &StorageSettings::disableWindowsLocalNotificationsChanged,
                         [&heard](bool on) { heard.notifications << on; });
    };

    const auto s = open();
    Heard heard;
    listen(*s, heard);
    s->setThemeMode(ThemeMode::dark);
    s->setThemeMode(ThemeMode::dark);
    s->setWindowsOptimizedGraphicsModeEnabled(true);
    s->setWindowsOptimizedGraphicsModeEnabled(true);
    // Stored for the first time, but it reads as before: the key changed, the flag did not.
    s->setDisableWindowsLocalNotificationsEnabled(false);
    s->setHighScoreGame(5);
    s->setMotivationType(std::nullopt); // nothing there to remove
    s->setAccessToken("token-1");
    s->setAccessToken("token-1");
    s->setDomain(std::nullopt); // nothing there to remove
    s->setDomain(QString("@go.test"));
    s->setDomain(std::nullopt);
    // The repeated theme, graphics and token writes add nothing, nor do the removals of absent
    // values. "domain" is there twice, once for the set and once for the removal.
    EXPECT_EQ(heard.keys,
              (QStringList{"theme", "windowsOptimizedGraphicsMode", "disableWindowsLocalNotifications",
                           "highScoreGame", "accessToken", "domain", "domain"}));
    EXPECT_EQ(heard.themes, QList<ThemeMode>{ThemeMode::dark});
    EXPECT_EQ(heard.graphics, QList<bool>{true});
    EXPECT_TRUE(heard.notifications.isEmpty());

    // The next run reads the file back as text: writing the same values again is no change.
    s->syncPreferences();
    // A value read from an INI file comes back as text, "5" where 5 was stored. The comparison
    // with the new value has to allow for that, or the three writes below would be announced.
    const auto next = restart();
    Heard again;
    listen(*next, again);
    next->setThemeMode(ThemeMode::dark);
    next->setWindowsOptimizedGraphicsModeEnabled(true);
    next->setHighScoreGame(5);
    EXPECT_TRUE(again.keys.isEmpty()) << again.keys.join(", ").toStdString();
    // Removing the stored theme makes it read as light again. That is a real change from dark, so
    // the typed signal carries the default.
    next->setThemeMode(std::nullopt);
    // The file holds false from the first run, so both the key and the flag change this time.
    next->setDisableWindowsLocalNotificationsEnabled(true);
    EXPECT_EQ(again.keys, (QStringList{"theme", "disableWindowsLocalNotifications"}));
    EXPECT_EQ(again.themes, QList<ThemeMode>{ThemeMode::light});
    EXPECT_EQ(again.notifications, QList<bool>{true});
}

TEST_F(StorageSettingsTest, WhatTheSecureStoreBringsAtStartIsAnnounced) {
    // Without the marker this would be a first run, and the seeded token would be wiped instead of
    // announced.
    writeSettingsFile(prefsPath(), "[General]\nisFirstRunKey=false\n");
    m_store = std::make_shared<InMemorySecureStore>(
        QHash<QString, QString>{{"accessToken", "stored"}, {"login", "me"}});
    // Created directly, because makeSettings() would already have run initStorage() and left
    // nothing to observe.
    auto s = Settings::create(App::zanth, {prefsPath(), m_store});
    // Read before the store answered, as a client made early does.
    EXPECT_EQ(s->accessToken(), "");
    s->setLogin(QString("me"));
    QStringList heard;
    // Connected after setLogin(), so its own signal is not recorded and the list holds only what
    // initStorage() announces.
    QObject::connect(s.get(), &StorageSettings::valueChanged, [&heard](const QString& key) { heard << key; });
    runSync(s->initStorage());
    EXPECT_EQ(s->accessToken(), "stored");
    // accessToken goes from empty to "stored" while the store is read, so a client that asked too
    // early learns that it should ask again.
    EXPECT_TRUE(heard.contains("accessToken")) << heard.join(", ").toStdString();
    // The login written before the store answered is no news.
    EXPECT_FALSE(heard.contains("login")) << heard.join(", ").toStdString();
}
