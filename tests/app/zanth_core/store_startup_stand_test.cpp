// The start-up after the unlock against the test back end, through the program's own composition:
// nothing but initializeMainStates starts a store, and the messenger comes up as a whole.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/store_startup.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zanth;
using namespace zanth::messenger;

namespace {

// Keeps the Qt event loop turning until the condition holds or ms have passed. Start-up
// coroutines, poll timers and replies all need this loop; a plain sleep would leave them standing.
bool startUpSpinsUntil(const std::function<bool()>& condition, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The cache file lives in the application's data folder: a folder of the test's own.
class DataHomeOfItsOwn {
public:
    // The old value is saved by the initialisers before the body overwrites it. m_had is kept
    // apart because qgetenv gives an empty array both for an unset variable and for an empty one.
    // The object must exist before the storage works out its path.
    explicit DataHomeOfItsOwn(const QString& path)
        : m_had(qEnvironmentVariableIsSet("XDG_DATA_HOME")), m_old(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", path.toUtf8());
    }
    ~DataHomeOfItsOwn() {
        if (m_had)
            qputenv("XDG_DATA_HOME", m_old);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    bool m_had;
    QByteArray m_old;
};

QString createdRoom(testsupport::TestStand& stand, const QByteArray& body) {
    const QByteArray created = stand.control("POST", "/_stand/homeserver/rooms", body);
    // An answer without a room_id makes at() throw, so a room that was not made ends the test here
    // and not later with an empty id.
    return QString::fromStdString(
        std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
}

} // namespace

// Rooms, a message and a folder are put on the server first, then the start-up runs once, and from
// there the test mostly waits for the stores to catch up. dataHome is declared after dir, so the
// variable is restored before the folder is removed.
TEST(StoreStartUpAtTheStand, TheSignedInStartSyncsAndFillsTheRoomsTheFoldersTheArchiveAndTheCache) {
    QTemporaryDir dir;
    DataHomeOfItsOwn dataHome(dir.filePath("data"));
    testsupport::TestStand stand;
    const QString login = QStringLiteral("ivan.petrov@go.lumo.test");
    const QString roomId =
        createdRoom(stand, R"({"creator": "ivan.petrov@go.lumo.test", "name": "Планёрка"})");
    // Both the whole text and its digits are looked for in the cache file at the end. The digits
    // would be found even if the Cyrillic letters were stored in an escaped form.
    const QByteArray secretText = "планёрка в девять, пароль от стенда 7781";
    // The JSON is joined by hand, which works because the room id and the text hold no quotes or
    // backslashes.
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": "ivan.petrov@go.lumo.test", "roomId": ")" + roomId.toUtf8() +
                      R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" +
                      secretText + R"("}})");

    const QString leftRoomId =
        createdRoom(stand, R"({"creator": "ivan.petrov@go.lumo.test", "name": "Старый проект"})");

    auto settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    ServiceRegistry& registry = ServiceRegistry::instance();
    const auto signedIn = testing_support::runSync(registry.get<AuthRepository>().login(login, "Lumo-2024!"));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    // A folder the user made in an earlier session, on the homeserver.
    const auto foldered = testing_support::runSync(
        registry.get<MessengerRepository>().createFolders({{QStringLiteral("Работа"), {roomId}}}));
    ASSERT_TRUE(foldered.isSuccess()) << foldered.errorMessage().toStdString();
    // The factory hands over a raw pointer to the settings; the test's own shared pointer keeps
    // them alive until after the registry is reset.
    registry.registerLazySingleton<UserServiceSettingsState>([&registry, settings] {
        UserServiceSettingsState::Collaborators collaborators;
        collaborators.settings = settings.get();
        return std::make_shared<UserServiceSettingsState>(registry.get<UserSettingsRepository>(), collaborators);
    });
    // Set to false here so that the true expected after the start-up can only have come from it.
    settings->setAnimatedBackgroundAtHomePage(false);
    // Drops the requests of the sign-in and of the folder's creation, so the counts and ids below
    // belong to the start-up.
    stand.clearRequests();

    // Set only after initializeMainStates has ended normally. If it throws, the flag stays false
    // and the wait below runs out.
    bool mainStatesDone = false;
    spawn(
        nullptr,
        [&registry, &mainStatesDone]() -> QCoro::Task<void> {
            auto starting = initializeMainStates(registry);
            co_await std::move(starting);
            mainStatesDone = true;
        },
        "the test's start-up");
    ASSERT_TRUE(startUpSpinsUntil([&] { return mainStatesDone; }));

    MessengerState& messenger = registry.get<MessengerState>();
    ASSERT_TRUE(messenger.isLogged());
    // The employee's settings came first and are applied before the messenger connects.
    const auto searches = stand.requests("/lumo-user-params/api/v1/search");
    const auto matrix = stand.requests("/_matrix/");
    ASSERT_EQ(searches.size(), 1u);
    ASSERT_FALSE(matrix.empty());
    // The request ids give the order: the one settings search must come before the first request
    // to the homeserver.
    EXPECT_LT(searches[0].id, matrix.front().id);
    EXPECT_TRUE(settings->animatedBackgroundAtHomePage());
    const auto pollSyncs = [&] { return int(stand.requests("/_matrix/client/v3/sync").size()); };
    // The cold sync, then the poll on its own timer.
    ASSERT_TRUE(startUpSpinsUntil([&] { return pollSyncs() >= 3; })) << pollSyncs();
    ASSERT_TRUE(startUpSpinsUntil([&] { return messenger.joinedRoomIds().contains(roomId); }));

    auto* folders = registry.find<MessengerFoldersState>();
    ASSERT_NE(folders, nullptr);
    // Both halves are needed: isLoading() could be false before the load has begun, so a request
    // for the folders must have been seen too.
    ASSERT_TRUE(startUpSpinsUntil(
        [&] { return !stand.requests("/_matrix/client/v2/folders").empty() && !folders->isLoading(); }));
    // "Все чаты" was not created above; the state puts it ahead of the user's own folder.
    EXPECT_EQ(folders->folderNames(), (QStringList{"Все чаты", "Работа"}));

    // A room the user leaves elsewhere reaches the archive with the next poll.
    const auto left = testing_support::runSync(registry.get<MessengerRepository>().leaveRoomById(leftRoomId));
    ASSERT_TRUE(left.isSuccess()) << left.errorMessage().toStdString();
    const auto archived = [&] {
        for (const RoomPtr& room : messenger.archivedState().rooms())
            if (room->id() == leftRoomId)
                return true;
        return false;
    };
    ASSERT_TRUE(startUpSpinsUntil(archived));

    const QString cacheFile = registry.get<MessengerStorage>().databasePath();
    EXPECT_TRUE(cacheFile.startsWith(dir.filePath("data"))) << cacheFile.toStdString();
    // A new QFileInfo for each look, because one object may keep the size it read first.
    ASSERT_TRUE(startUpSpinsUntil([&] { return QFileInfo(cacheFile).size() > 0; }))
        << cacheFile.toStdString();

    // The store's end writes what is queued; the message is in the file only encrypted.
    registry.reset();
    QFile file(cacheFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty file would pass the two searches below without proving anything.
    EXPECT_GT(bytes.size(), 0);
    EXPECT_FALSE(bytes.contains(secretText));
    EXPECT_FALSE(bytes.contains("7781"));
}
