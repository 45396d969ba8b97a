// A logout on a computer several people share, through the program's own composition and its own
// logout steps over the test back end: whoever signs in next, in the same run or after a restart,
// meets nothing of the user who left: no room, no sync token, no cache file, no picture and no
// file of theirs, and no request for the old user's rooms goes out with the new user's token.

#include "app/stand_http_stack.h"
#include "common/environment_of_its_own.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/logs_pages_routes.h"
#include "zanth_core/pages/auth/backend_settings_state.h"
#include "zanth_core/store_startup.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>

using namespace zanth;
using namespace zanth::messenger;

namespace {

const QString kIvan = QStringLiteral("ivan.petrov@go.lumo.test");
const QString kElena = QStringLiteral("elena.orlova@lumo-corvane.test");

bool spinsUntil(const std::function<bool()>& condition, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool hasQueryItem(const testsupport::RecordedRequest& request, const QString& name) {
    return QUrlQuery(request.query).hasQueryItem(name);
}

// How a logout ends the session: the steps a caller of the program runs, and whether the program
// starts again before it.
enum class Ending { logoutButton, rejectedTokenBeforeTheOtherStores, wrongPinsAfterARestart, backEndSwitch };

std::string nameOf(Ending ending) {
    switch (ending) {
    case Ending::logoutButton:
        return "logoutButton";
    case Ending::rejectedTokenBeforeTheOtherStores:
        return "rejectedTokenBeforeTheOtherStores";
    case Ending::wrongPinsAfterARestart:
        return "wrongPinsAfterARestart";
    case Ending::backEndSwitch:
        return "backEndSwitch";
    }
    return "unknown";
}

} // namespace

class NextUserAtTheStand : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override {
        ivanRoom = createdRoom(kIvan, "Только Иван");
        elenaRoom = createdRoom(kElena, "Только Елена");
        sendAs(kIvan, ivanRoom, "пароль от сейфа 4417");
        compose();
    }
    void TearDown() override {
        ServiceRegistry::instance().reset();
        if (stand.isRunning()) {
            EXPECT_EQ(stand.matrixViolations().toStdString(), "[]");
        }
    }

    QString createdRoom(const QString& creator, const QString& name) {
        const QByteArray created =
            stand.control("POST", "/_stand/homeserver/rooms",
                          R"({"creator": ")" + creator.toUtf8() + R"(", "name": ")" + name.toUtf8() + R"("})");
        return QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }
    void sendAs(const QString& sender, const QString& room, const QString& body) {
        stand.control("POST", "/_stand/homeserver/send",
                      R"({"sender": ")" + sender.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                          R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" +
                          body.toUtf8() + R"("}})");
    }

    // A start of the program: its composition over the preferences file and the keyring, both of
    // which outlive it.
    void compose() {
        ServiceRegistry& registry = ServiceRegistry::instance();
        if (settings)
            testing_support::runSync(settings->flushSecureWrites());
        registry.reset();
        testing_support::useDeployment(testing_support::standDeployment(stand));
        settings = testing_support::makeSettings(dir.filePath("prefs.ini"), secureStore);
        settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::fakeProd)));
        CompositionRoot root;
        root.sendCrashReports = false;
        root.compose(registry, settings);
        registry.registerLazySingleton<UserServiceSettingsState>([&registry, s = settings] {
            UserServiceSettingsState::Collaborators collaborators;
            collaborators.settings = s.get();
            return std::make_shared<UserServiceSettingsState>(registry.get<UserSettingsRepository>(),
                                                              collaborators);
        });
        settings->setAnimatedBackgroundAtHomePage(false);
    }

    // Signs in and starts the stores as the splash does, until the room list holds the room.
    void signInAndSync(const QString& login, const QString& password, const QString& room) {
        ServiceRegistry& registry = ServiceRegistry::instance();
        const auto signedIn = testing_support::runSync(registry.get<AuthRepository>().login(login, password));
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
        bool started = false;
        spawn(
            nullptr,
            [&registry, &started]() -> QCoro::Task<void> {
                auto starting = initializeMainStates(registry);
                co_await std::move(starting);
                started = true;
            },
            "the test's start-up");
        ASSERT_TRUE(spinsUntil([&] { return started; }));
        MessengerState& messenger = registry.get<MessengerState>();
        ASSERT_TRUE(messenger.isLogged()) << messenger.error().toStdString();
        ASSERT_TRUE(spinsUntil([&] { return messenger.joinedRoomIds().contains(room); }))
            << messenger.joinedRoomIds().join(' ').toStdString();
    }

    QStringList cacheFiles() const {
        const QString path = ServiceRegistry::instance().get<MessengerStorage>().databasePath();
        QStringList present;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (QFile::exists(path + QLatin1String(suffix)))
                present << path + QLatin1String(suffix);
        }
        return present;
    }

    testsupport::TestStand stand;
    QTemporaryDir dir;
    testing_support::EnvironmentOfItsOwn dataHome{"XDG_DATA_HOME", dir.filePath("data")};
    testing_support::EnvironmentOfItsOwn cacheHome{"XDG_CACHE_HOME", dir.filePath("cache")};
    std::shared_ptr<SecureStore> secureStore = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<Settings> settings;
    QString ivanRoom;
    QString elenaRoom;
};

TEST_P(NextUserAtTheStand, MeetsNothingOfTheUserWhoLeft) {
    ServiceRegistry& registry = ServiceRegistry::instance();
    ASSERT_NO_FATAL_FAILURE(signInAndSync(kIvan, "Lumo-2024!", ivanRoom));
    // What ivan's session left beside the cache: a picture in memory, a viewed attachment.
    const QString picture = stand.baseUrl().toString() + "/_matrix/media/v3/download/lumo.test/ivans";
    registry.get<CacheManagerWrapper>().cacheManger().putFile(picture, "ivan's avatar");
    ASSERT_TRUE(QDir().mkpath(attachmentsFolder()));
    const QString attachment = QDir(attachmentsFolder()).filePath("ivan.pdf");
    {
        QFile file(attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF ivan");
    }
    auto flushing = registry.get<MessengerStorage>().flush();
    testing_support::runSync(std::move(flushing));
    ASSERT_FALSE(cacheFiles().isEmpty());

    switch (GetParam()) {
    case Ending::logoutButton:
        testing_support::runSync(runLogout(*settings, registry.get<LogoutSteps>(), true, true));
        EXPECT_EQ(stand.requests("/_matrix/client/v3/logout/all").size(), 1u);
        break;
    case Ending::rejectedTokenBeforeTheOtherStores:
        // The other stores never started: the logout leaves the stores and the homeserver alone,
        // and still ends the messenger's session on this computer.
        testing_support::runSync(runLogout(*settings, registry.get<LogoutSteps>(), false, false));
        break;
    case Ending::wrongPinsAfterARestart:
        // The program ends with ivan signed in; at its next start the lock page takes three wrong
        // PINs before any store has started.
        compose();
        ASSERT_FALSE(cacheFiles().isEmpty());
        ASSERT_FALSE(settings->accessToken().isEmpty());
        testing_support::runSync(logoutAndMessage(*settings, registry.get<LogoutSteps>(), false,
                                                  "Вы превысили допустимое количество попыток ввода пин-кода"));
        ASSERT_TRUE(spinsUntil([] { return !isLogoutRunning(); }));
        break;
    case Ending::backEndSwitch:
        // The program ends with ivan signed in; at its next start the sign-in page's back-end
        // chooser is saved with another stand and then with this one again, before anyone signs in.
        compose();
        ASSERT_FALSE(cacheFiles().isEmpty());
        for (const Backends backend : {Backends::dev, Backends::fakeProd}) {
            const std::unique_ptr<BackendSettingsState> chooser = makeBackendSettingsState(registry);
            chooser->initialize();
            chooser->setCurrentBackend(backend);
            ASSERT_TRUE(chooser->saveChanges()) << chooser->error().toStdString();
            chooser->dispose();
        }
        ASSERT_EQ(settings->backend(), Backends::fakeProd);
        EXPECT_TRUE(settings->accessToken().isEmpty());
        EXPECT_FALSE(settings->user().has_value());
        break;
    }
    // Gone before anyone can sign in again.
    EXPECT_TRUE(spinsUntil([&] { return cacheFiles().isEmpty(); })) << cacheFiles().join(' ').toStdString();
    EXPECT_FALSE(registry.get<CacheManagerWrapper>().cacheManger().cached(picture));
    EXPECT_FALSE(QFile::exists(attachment));

    stand.clearRequests();
    ASSERT_NO_FATAL_FAILURE(signInAndSync(kElena, "Orlova-2025", elenaRoom));
    MessengerState& messenger = registry.get<MessengerState>();
    EXPECT_EQ(messenger.currentUserId(), "@elena.orlova_lumo-corvane.test:lumo.test");
    EXPECT_FALSE(messenger.joinedRoomIds().contains(ivanRoom));
    EXPECT_FALSE(messenger.syncState().getRoomById(ivanRoom));
    const auto syncs = stand.requests("/_matrix/client/v3/sync");
    ASSERT_FALSE(syncs.empty());
    EXPECT_FALSE(hasQueryItem(syncs.front(), "since")) << syncs.front().query.toStdString();
    // Nothing asked for ivan's room (its members, its history) with elena's token.
    const QString encodedRoom = QString::fromLatin1(QUrl::toPercentEncoding(ivanRoom));
    for (const auto& request : stand.requests("/_matrix/")) {
        EXPECT_FALSE(request.path.contains(encodedRoom) || request.path.contains(ivanRoom) ||
                     request.query.contains(encodedRoom))
            << request.method.toStdString() << ' ' << request.path.toStdString();
    }

    // What the cache keeps now is elena's alone: a start after hers restores her room only.
    auto flushingAgain = registry.get<MessengerStorage>().flush();
    testing_support::runSync(std::move(flushingAgain));
    compose();
    const auto restored = testing_support::runSync(registry.get<MessengerStorage>().restoreFromCache());
    ASSERT_TRUE(restored.isSuccess()) << restored.errorMessage().toStdString();
    QStringList restoredIds;
    for (const RoomPtr& room : restored.data->rooms)
        restoredIds << room->id();
    EXPECT_TRUE(restoredIds.contains(elenaRoom)) << restoredIds.join(' ').toStdString();
    EXPECT_FALSE(restoredIds.contains(ivanRoom)) << restoredIds.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Endings, NextUserAtTheStand,
                         ::testing::Values(Ending::logoutButton, Ending::rejectedTokenBeforeTheOtherStores,
                                           Ending::wrongPinsAfterARestart, Ending::backEndSwitch),
                         [](const ::testing::TestParamInfo<Ending>& info) { return nameOf(info.param); });
