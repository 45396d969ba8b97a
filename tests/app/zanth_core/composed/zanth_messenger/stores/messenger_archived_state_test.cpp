// The archive: rooms added or replaced by id and cached, the local search by title after the
// field's pause, the server's list on a refresh and the no-connection event of an offline one.

#include "app/zanth_messenger/stores/rooms_fixture.h"

using namespace messenger_stand;

namespace {

RoomPtr leftRoom(const QString& id, const QString& name) {
    Room::Init init;
    init.id = id;
    init.membership = Membership::leave;
    init.name = name;
    return std::make_shared<Room>(init);
}

QStringList idsOf(const QList<RoomPtr>& rooms) {
    QStringList ids;
    for (const RoomPtr& room : rooms)
        ids << room->id();
    return ids;
}

} // namespace

TEST(MessengerArchivedState, ALeftRoomAlreadyArchivedIsReplacedInPlaceAndTheCacheGetsWhatWasHanded) {
    QList<QStringList> cached;
    MessengerArchivedState::Collaborators c;
    c.cache = [&](const QList<RoomPtr>& rooms) { cached << idsOf(rooms); };
    MessengerArchivedState archive(std::move(c));
    archive.handleRooms({leftRoom("!a:t", "Альфа"), leftRoom("!b:t", "Бета")});
    const RoomPtr again = leftRoom("!a:t", "Альфа снова");
    archive.handleRooms({again});
    EXPECT_EQ(idsOf(archive.rooms()), (QStringList{"!a:t", "!b:t"}));
    EXPECT_EQ(archive.getRoomById("!a:t"), again);
    EXPECT_EQ(cached, (QList<QStringList>{{"!a:t", "!b:t"}, {"!a:t"}}));
}

TEST(MessengerArchivedState, TheSearchFiltersByTitleAfterThePauseFromTheThirdCharacter) {
    testing_support::ManualTimers timers{QDateTime::currentDateTimeUtc()};
    MessengerArchivedState archive;
    runSync(archive.initialize());
    archive.handleRooms({leftRoom("!a:t", "Абрикос"), leftRoom("!b:t", "Банан"), leftRoom("!c:t", "Арбуз")});
    EXPECT_EQ(archive.displayedRooms().size(), 3);

    struct Step {
        const char* text;
        QStringList shown;
        bool searching;
    };
    const Step steps[] = {
        {"аб", {"!a:t", "!b:t", "!c:t"}, false},
        {"  АБР ", {"!a:t"}, true},
        {"ан", {"!a:t"}, true}, // two characters start nothing: the last search stays
        {"", {"!a:t", "!b:t", "!c:t"}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        archive.searchController().setText(QString::fromUtf8(step.text));
        timers.advance(999ms);
        QCoreApplication::processEvents();
        timers.advance(1ms);
        QCoreApplication::processEvents();
        QStringList shown = idsOf(archive.displayedRooms());
        shown.sort();
        EXPECT_EQ(shown, step.shown);
        EXPECT_EQ(archive.isSearchInProgress(), step.searching);
    }
}

class ArchiveStand : public RoomsStand {};

TEST_F(ArchiveStand, ARefreshShowsTheServersLeftRoomsNewestFirst) {
    MessengerState& state = connectRoot();
    // The rooms are ordered by their last messages' server times: two sends back to back may share
    // a millisecond, so the messages are dated a minute apart.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString older = createRoom("Старая");
    sendMessage(older, "давно", now.addSecs(-120));
    const QString newer = createRoom("Новая");
    sendMessage(newer, "недавно", now.addSecs(-60));
    runSync(state.syncState().doSync());
    for (const QString& id : {newer, older, roomId})
        runSync(state.actionsState().leaveRoom(state.getRoomById(id), false));
    // The sync brings the leaves first: rooms the client still counts as joined are left out.
    runSync(state.syncState().doSync());
    MessengerArchivedState& archive = state.archivedState();
    runSync(archive.refresh());
    EXPECT_TRUE(archive.error().isNull()) << archive.error().toStdString();
    const QStringList shown = idsOf(archive.displayedRooms());
    ASSERT_TRUE(shown.contains(older) && shown.contains(newer)) << shown.join(", ").toStdString();
    EXPECT_LT(shown.indexOf(newer), shown.indexOf(older));
    EXPECT_TRUE(archive.getRoomById(older)->isArchived());
    EXPECT_EQ(state.getRoomById(older)->membership(), Membership::leave);
}

TEST_F(ArchiveStand, AnOfflineRefreshEmptiesTheListAndPostsTheEventWhoseRetryFetches) {
    MessengerState& state = connectRoot();
    MessengerArchivedState& archive = state.archivedState();
    archive.handleRooms({leftRoom("!a:t", "Альфа")});
    listenForNoConnection();
    const std::int64_t drop = dropAll("GET", "/_matrix/client/v3/sync");
    runSync(archive.refresh());
    stand.removeScript(drop);
    ASSERT_TRUE(spinUntil([&] { return !noConnectionEvents.isEmpty(); }));
    EXPECT_TRUE(archive.rooms().isEmpty());
    EXPECT_TRUE(archive.error().isNull());
    EXPECT_FALSE(archive.isLoading());

    stand.clearRequests();
    noConnectionEvents.first().callback();
    ASSERT_TRUE(spinUntil([&] { return !syncRequests().empty(); }));
    ASSERT_TRUE(spinUntil([&] { return !archive.isLoading(); }));
    EXPECT_TRUE(archive.error().isNull());
}

// A direct invitation has no name: the user knows it by its inviter, whose membership comes with
// the invitation. Declined, the server names it no more (no name, no heroes, no member the user
// may still see), yet its archive row reads the inviter's name, after the sync's leave, after the
// server's list of a refresh, and after a start from the cache with no invitation left to ask.
TEST_F(ArchiveStand, ADeclinedDirectInvitationReadsItsInvitersNameInTheArchive) {
    const QByteArray created = stand.control(
        "POST", "/_stand/homeserver/rooms",
        R"({"creator": "natalia.belova@go.lumo.test", "preset": "trusted_private_chat", "is_direct": true,
            "invite": ["@ivan.petrov_go.lumo.test:lumo.test"]})");
    const QString dm = QString::fromStdString(
        std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    // The stand names a person it was given no name for by the login's local part.
    const QString inviter = QStringLiteral("natalia.belova");
    MessengerState& state = connectRoot();
    const RoomPtr invited = state.getRoomById(dm);
    ASSERT_TRUE(invited);
    ASSERT_EQ(invited->membership(), Membership::invite);
    EXPECT_EQ(invited->title(), inviter);

    runSync(state.actionsState().leaveRoom(invited, false));
    runSync(state.syncState().doSync());
    MessengerArchivedState& archive = state.archivedState();
    ASSERT_TRUE(archive.getRoomById(dm)) << "the sync handed the declined invitation to the archive";
    EXPECT_EQ(archive.getRoomById(dm)->title(), inviter);

    runSync(archive.refresh());
    ASSERT_TRUE(archive.error().isNull()) << archive.error().toStdString();
    const RoomPtr listed = archive.getRoomById(dm);
    ASSERT_TRUE(listed) << "the server's list holds the declined invitation";
    EXPECT_NE(listed, invited);
    EXPECT_FALSE(listed->name().has_value()) << "the server gave it a name of its own";
    EXPECT_EQ(listed->title(), inviter);

    // A later start: the archive holds the cached copy, the messenger no invitation to name it by.
    MessengerArchivedState::Collaborators c;
    c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    MessengerArchivedState restarted(std::move(c));
    restarted.handleRooms({Room::fromJson(listed->toJson())});
    EXPECT_EQ(restarted.getRoomById(dm)->title(), inviter);
    runSync(restarted.refresh());
    ASSERT_TRUE(restarted.getRoomById(dm));
    EXPECT_EQ(restarted.getRoomById(dm)->title(), inviter);
}
