// The messenger's root store: the login to the homeserver, what the messenger page shows while it
// connects and syncs, the counters of the room list, the tray icon and the direct chats.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_common/services/logout/logout.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/messenger_state_reader.h"
#include "zanth_messenger/stores/messenger_state.h"

using namespace messenger_stand;

namespace {

// A room with a notification count, marked unread or not.
RoomPtr roomWith(const QString& id, Membership membership, std::int64_t count, bool markedUnread) {
    Room::Init init;
    init.id = id;
    init.membership = membership;
    init.notificationCount = count;
    auto room = std::make_shared<Room>(init);
    if (markedUnread) {
        AccountDataEvent flag;
        flag.type = QStringLiteral("m.room.mark_as_unread");
        flag.content = {{"unread", true}};
        room->updateAccountData(QList<AccountDataEvent>{flag});
    }
    return room;
}

} // namespace

class RootStand : public SyncStand {
protected:
    MessengerState& makeRoot() {
        makeStorage();
        MessengerState::Collaborators c;
        c.settings = settings.get();
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        c.client = []() -> MatrixApiExt* {
            auto* wrapper = ServiceRegistry::instance().find<MatrixApiExtWrapper>();
            return wrapper ? &wrapper->matrix() : nullptr;
        };
        c.storage = storage.get();
        c.isCachingAvailable = [this] { return configs->isCachingAvailable(); };
        c.windowStatus = [this] { return windowStatus.get(); };
        c.setTrayIcon = [this](SystemTrayIcon icon) { trayIcons << icon; };
        c.chatBotRoomId = [] { return std::optional<QString>("!bot:t"); };
        c.createDirectChatRoom = [this](QString userId) -> QCoro::Task<LoadResult<QString>> {
            ++created;
            if (holdCreation) {
                auto held = holdCreation->wait();
                co_await held;
            }
            co_return LoadResult<QString>::success(createRoom("Чат с " + userId));
        };
        root = std::make_unique<MessengerState>(std::move(c));
        return *root;
    }
    void TearDown() override {
        root.reset();
        SyncStand::TearDown();
    }

    std::unique_ptr<MessengerState> root;
    QList<SystemTrayIcon> trayIcons;
    int created = 0;
    // When set, a direct chat's creation waits for it.
    std::shared_ptr<Completer> holdCreation;
};

TEST_F(RootStand, ThePageTitleFollowsTheConnectionAndTheColdSync) {
    MessengerState& state = makeRoot();
    EXPECT_EQ(state.pageTitle(), "Мессенджер");
    // Every title the page shows, through the property's notifier: the cold sync may be over before
    // any poll of the state would see it.
    QStringList titles;
    const QPropertyNotifier titleNotifier =
        state.bindablePageTitle().addNotifier([&] {
            // A binding's notifier also runs when an input changed and the title did not.
            if (titles.isEmpty() || titles.last() != state.pageTitle())
                titles << state.pageTitle();
        });
    auto initializing = state.initialize();
    EXPECT_EQ(state.pageTitle(), "Подключение...");
    EXPECT_TRUE(state.showSkeletons());
    runSync(std::move(initializing));
    // Between the end of the connection and the start of the cold sync the cache is read, and the
    // title is the plain one for that while.
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.first(), "Подключение...") << titles.join(" → ").toStdString();
    EXPECT_EQ(titles.count("Синхронизация..."), 1) << titles.join(" → ").toStdString();
    EXPECT_EQ(titles.last(), "Мессенджер") << titles.join(" → ").toStdString();
    EXPECT_EQ(state.pageTitle(), "Мессенджер");
    EXPECT_TRUE(state.isLogged());
    EXPECT_EQ(state.currentUserId(), kMe);
    EXPECT_EQ(state.serverId(), "lumo.test");
    EXPECT_EQ(settings->matrixUserId(), kMe);
    EXPECT_TRUE(state.joinedRoomIds().contains(roomId));
    EXPECT_FALSE(state.showSkeletons());
    EXPECT_FALSE(state.showEmptyRooms());

    // A second connect while logged in asks nothing.
    stand.clearRequests();
    runSync(state.connect());
    EXPECT_TRUE(stand.requests("/_matrix/client/r0/account/whoami").empty());

    runSync(state.logout());
    EXPECT_FALSE(state.isLogged());
    EXPECT_TRUE(state.currentUserId().isEmpty());
    EXPECT_TRUE(state.rooms().isEmpty());
    EXPECT_EQ(stand.requests("/_matrix/client/v3/logout/all").size(), 1u);
}

TEST_F(RootStand, AFailedWhoAmIStaysLoggedOutWithTheErrorShown) {
    testsupport::StandScript refused;
    refused.path = "/_matrix/client/r0/account/whoami";
    refused.status = 401;
    refused.json = R"({"errcode": "M_UNKNOWN_TOKEN", "error": "nope"})";
    stand.script(refused);
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    EXPECT_FALSE(state.isLogged());
    EXPECT_FALSE(state.isConnecting());
    EXPECT_TRUE(state.error().endsWith("Не удалось получить данные текущего пользователя на стороне Matrix"))
        << state.error().toStdString();
    EXPECT_TRUE(state.showError());
    EXPECT_TRUE(syncRequests().empty());
}

TEST_F(RootStand, TheCountersOfTheRoomListLeaveTheAssistantOutAndTheTrayMovesOnlyOnAChange) {
    MessengerState& state = makeRoot();
    runSync(state.initialize()); // not connected yet: the sync store is filled by hand below
    struct Case {
        QList<RoomPtr> rooms;
        std::int64_t unread, marked, badge, notificationBadge;
        int invitations;
    };
    const Case cases[] = {
        {{roomWith("!a:t", Membership::join, 3, true)}, 3, 0, 3, 3, 0},
        {{roomWith("!b:t", Membership::join, 0, true)}, 0, 1, 1, 1, 0},
        {{roomWith("!c:t", Membership::invite, 2, false)}, 2, 0, 2, 2, 1},
        // The assistant's room never counts.
        {{roomWith("!bot:t", Membership::join, 5, true)}, 0, 0, 0, 0, 0},
        {{roomWith("!a:t", Membership::join, 3, true), roomWith("!b:t", Membership::join, 0, true),
          roomWith("!c:t", Membership::invite, 1, false)},
         4,
         1,
         5,
         5,
         1},
    };
    for (const Case& c : cases) {
        state.syncState().reset();
        state.syncState().handleRoomList(c.rooms);
        EXPECT_EQ(state.unreadNotificationsCount(), c.unread);
        EXPECT_EQ(state.markedUnreadRoomCount(), c.marked);
        EXPECT_EQ(state.unreadBadgeCount(), c.badge);
        EXPECT_EQ(state.bottomBarUnreadCount(), c.badge);
        EXPECT_EQ(state.notificationBadge(), c.notificationBadge);
        EXPECT_EQ(state.invitationsCount(), c.invitations);
    }

    // The tray icon hears a change of the count, not every count.
    state.syncState().reset();
    trayIcons.clear();
    const RoomPtr room = roomWith("!t:t", Membership::join, 0, false);
    for (const std::int64_t count : {3, 1, 2, 0, 0, 5}) {
        room->setNotificationCount(count);
        state.syncState().handleRoomList({room});
    }
    EXPECT_EQ(trayIcons, (QList<SystemTrayIcon>{SystemTrayIcon::active, SystemTrayIcon::normal,
                                                SystemTrayIcon::active}));
}

TEST_F(RootStand, TheListsFollowARoomThatChangedSinceTheLastReplyEvenWhenTheReplyLeftItOut) {
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    state.syncState().reset(); // the rooms are handed in below
    RoomPtr a = roomWith("!a:t", Membership::join, 3, false);
    const RoomPtr b = roomWith("!b:t", Membership::join, 0, false);
    state.syncState().handleRoomList({a, b});
    EXPECT_EQ(state.unreadNotificationsCount(), 3);
    EXPECT_TRUE(state.channels().isEmpty());
    EXPECT_EQ(state.joinedRoomIds().size(), 2);

    // Read on this device, made public, invited away: none of it came with the next reply.
    a->setNotificationCount(0);
    a->setJoinRules(JoinRules::public_);
    b->setMembership(Membership::invite);
    AccountDataEvent flag;
    flag.type = QStringLiteral("m.room.mark_as_unread");
    flag.content = {{"unread", true}};
    b->updateAccountData(QList<AccountDataEvent>{flag});
    state.syncState().handleRoomList({roomWith("!c:t", Membership::join, 1, false)});

    EXPECT_EQ(state.unreadNotificationsCount(), 1);
    EXPECT_EQ(state.markedUnreadRoomCount(), 1);
    EXPECT_EQ(state.channels(), QList<RoomPtr>{a});
    EXPECT_EQ(state.roomInvitations(), QList<RoomPtr>{b});
    QStringList joined = state.joinedRoomIds();
    joined.sort();
    EXPECT_EQ(joined, (QStringList{"!a:t", "!c:t"}));

    // A room that left the lists counts no more, and is not held for them.
    const std::weak_ptr<Room> gone = a;
    a.reset();
    state.syncState().removeRoom("!a:t");
    EXPECT_EQ(state.unreadNotificationsCount(), 1);
    EXPECT_TRUE(state.channels().isEmpty());
    EXPECT_TRUE(gone.expired());
}

// The mark alone, set and taken back on this device, with no reply naming the room.
TEST_F(RootStand, TheCountersFollowARoomMarkedUnreadAndBackAlone) {
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    state.syncState().reset();
    const RoomPtr a = roomWith("!a:t", Membership::join, 0, false);
    state.syncState().handleRoomList({a});
    EXPECT_EQ(state.markedUnreadRoomCount(), 0);
    int replies = 0;
    for (const bool unread : {true, false, true}) {
        AccountDataEvent flag;
        flag.type = QStringLiteral("m.room.mark_as_unread");
        flag.content = {{"unread", unread}};
        a->updateAccountData(QList<AccountDataEvent>{flag});
        // A reply of another room: the lists are worked out again.
        state.syncState().handleRoomList({roomWith(QStringLiteral("!c%1:t").arg(++replies), Membership::join, 0, false)});
        EXPECT_EQ(state.markedUnreadRoomCount(), unread ? 1 : 0) << unread;
        EXPECT_EQ(state.notificationBadge(), unread ? 1 : 0) << unread;
    }
}

TEST_F(RootStand, ADirectChatIsMadeOnceAndWrittenToTheDirectMap) {
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    stand.clearRequests();
    const QString peer = "@peer:lumo.test";
    auto first = state.createDirectChat(peer);
    auto second = state.createDirectChat(peer);
    EXPECT_TRUE(state.directChatNetworkState().isLoading());
    runSync(std::move(first));
    runSync(std::move(second));
    EXPECT_EQ(created, 1);
    ASSERT_TRUE(state.createdDirectChatId());
    const QString chat = *state.createdDirectChatId();
    EXPECT_FALSE(state.directChatNetworkState().isLoading());
    const auto puts = stand.requests("/_matrix/client/v3/user/");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].method, "PUT");
    EXPECT_TRUE(puts[0].path.endsWith("/account_data/m.direct"));
    EXPECT_TRUE(
        testsupport::jsonEquals(R"({"@peer:lumo.test": [")" + chat.toStdString() + R"("]})", puts[0].body));
    // The sync pass brought the new room and the map: the next call finds it at once.
    EXPECT_NE(state.getRoomById(chat), nullptr);
    EXPECT_EQ(state.getDirectChatFromUserId(peer), chat);
    runSync(state.createDirectChat(peer));
    EXPECT_EQ(created, 1);
}

// The store is disposed and initialised again while a direct chat of the last run is being
// made: that chat belongs to a run that is over and reaches neither the new run nor the server.
TEST_F(RootStand, AnActionOfTheLastRunStopsWhenItsAwaitEndsInTheNextRun) {
    holdCreation = std::make_shared<Completer>();
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    auto creating = state.createDirectChat(QStringLiteral("@peer:lumo.test"));
    runSync(state.dispose());
    runSync(state.initialize());
    ASSERT_TRUE(state.isLogged());
    stand.clearRequests();
    holdCreation->complete();
    runSync(std::move(creating));
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(state.createdDirectChatId());
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/user/").empty());
    // The new run makes its own.
    holdCreation.reset();
    runSync(state.createDirectChat(QStringLiteral("@peer:lumo.test")));
    EXPECT_TRUE(state.createdDirectChatId());
}

TEST_F(RootStand, TheCompositionRootRegistersTheRootStoreAsWhatTheRepositoryReads) {
    auto& registry = ServiceRegistry::instance();
    MessengerState& state = registry.get<MessengerState>();
    EXPECT_EQ(dynamic_cast<MessengerState*>(&registry.get<MessengerStateReader>()), &state);
    EXPECT_EQ(&messengerRoot(), static_cast<const MessengerRoot*>(&state));
}

// The composed root store makes direct chats through the repository: a room with the peer invited.
TEST_F(RootStand, TheComposedRootStoreCreatesDirectChatsAtTheHomeserver) {
    MessengerState& state = ServiceRegistry::instance().get<MessengerState>();
    runSync(state.initialize());
    stand.clearRequests();
    runSync(state.createDirectChat(QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test")));
    ASSERT_TRUE(state.createdDirectChatId()) << state.directChatNetworkState().error().toStdString();
    const auto created = stand.requests("/_matrix/client/v3/createRoom");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(created[0].body.contains("\"is_direct\":true")) << created[0].body.toStdString();
}

// The program's own logout ends the session at the homeserver and takes the homeserver client
// out of the registry; the next sign-in of the same run, through the sign-in page's own path,
// connects the same root store again, as the first one did.
TEST_F(RootStand, ASignInAfterTheProgramsLogoutConnectsTheComposedRootStoreAgain) {
    auto& registry = ServiceRegistry::instance();
    MessengerState& state = registry.get<MessengerState>();
    runSync(state.initialize());
    ASSERT_TRUE(state.isLogged());
    const QString oldToken = settings->accessToken();
    runSync(runLogout(*settings, registry.get<LogoutSteps>(), true, true));
    ASSERT_FALSE(registry.isRegistered<MatrixApiExtWrapper>());
    EXPECT_FALSE(state.isLogged());
    EXPECT_EQ(stand.requests("/_matrix/client/v3/logout/all").size(), 1u);
    EXPECT_TRUE(settings->accessToken().isEmpty());

    const auto signedIn = runSync(registry.get<AuthRepository>().login(kLogin, "Lumo-2024!"));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    EXPECT_NE(settings->accessToken(), oldToken);
    stand.clearRequests();
    // As the splash does it: the connection first, then the stores.
    runSync(state.connect());
    EXPECT_TRUE(state.isLogged()) << state.error().toStdString();
    EXPECT_FALSE(state.isConnecting());
    runSync(state.initialize());
    runSync(state.syncState().initialize());
    EXPECT_EQ(state.currentUserId(), kMe);
    EXPECT_EQ(stand.requests("/_matrix/client/r0/account/whoami").size(), 1u);
    EXPECT_TRUE(state.joinedRoomIds().contains(roomId));
}

// The list and the open chat share the window: a refresh reads the list again and disposes the
// stores nobody shows, while the open chat's store stays and takes the room the new sync read.
TEST_F(RootStand, ARefreshKeepsTheHeldRoomStoreOnTheNewRoomAndDisposesTheOthers) {
    const QString other = createRoom("Другая");
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    RoomState* open = state.getRoomState(roomId);
    QPointer<RoomState> closed = state.getRoomState(other);
    ASSERT_TRUE(spinUntil([&] { return open->room() && closed->room(); }));
    const RoomPtr before = open->room();
    std::shared_ptr<void> hold = state.holdRoomState(roomId);
    std::shared_ptr<void> secondHold = state.holdRoomState(roomId);
    secondHold.reset();
    EXPECT_TRUE(state.isRoomStateHeld(roomId)) << "held while any page holds it";

    const std::size_t syncsBefore = stand.requests("/_matrix/client/v3/sync").size();
    runSync(state.refresh());
    ASSERT_TRUE(spinUntil([&] { return !state.syncState().isInitializing() && state.getRoomById(roomId); }));
    ASSERT_TRUE(spinUntil([&] { return state.roomStates().size() == 1; })) << "the store nobody shows is gone";
    EXPECT_FALSE(state.roomStates().contains(closed.data()));
    EXPECT_EQ(state.roomStates().first(), open);
    EXPECT_GT(stand.requests("/_matrix/client/v3/sync").size(), syncsBefore);
    EXPECT_NE(open->room(), before) << "not the room of the old read";
    EXPECT_EQ(open->room(), state.getRoomById(roomId));
    EXPECT_TRUE(open->isRoomAvailable());

    hold.reset();
    EXPECT_FALSE(state.isRoomStateHeld(roomId));
    runSync(state.refresh());
    ASSERT_TRUE(spinUntil([&] { return !state.hasRoomState(roomId); })) << "let go, it goes with the next refresh";
}

// The open chat's rows name their senders from the room's members, which the refresh's new read of
// the room lacks until it asks for them: every state of the kept store's room, from the first,
// names the colleague as before, and the new room asks for its own members.
TEST_F(RootStand, ARefreshKeepsTheOpenChatsSenderNamesAtOnce) {
    const QByteArray created = stand.control(
        "POST", "/_stand/homeserver/rooms",
        QByteArray(R"({"creator": ")") + kLogin.toUtf8() +
            R"(", "name": "С Павлом", "preset": "private_chat", "members": ["pavel.kuznetsov@rf.lumo.test"]})");
    const QString room = QString::fromStdString(
        std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        QByteArray(R"({"sender": "pavel.kuznetsov@rf.lumo.test", "roomId": ")") + room.toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "План работ"}})");
    ASSERT_FALSE(sent.isEmpty());
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    RoomState* open = state.getRoomState(room);
    const std::shared_ptr<void> hold = state.holdRoomState(room);
    ASSERT_TRUE(spinUntil([&] { return open->room() && open->room()->participantsFetched(); }));
    QString pavel;
    for (const User& user : open->room()->participants()) {
        if (user.memberId() != kMe)
            pavel = user.memberId();
    }
    ASSERT_FALSE(pavel.isEmpty());
    // As a row reads it: the member of the room the root store knows by the id.
    const auto nameNow = [&] {
        const RoomPtr known = state.getRoomById(room);
        return known ? known->getParticipantById(pavel).calcDisplayname() : QString();
    };
    const QString named = nameNow();
    ASSERT_FALSE(named.isEmpty());
    ASSERT_FALSE(named.contains("lumo.test")) << named.toStdString();
    const RoomPtr before = open->room();
    const auto membersAsked = [&] {
        const auto asked = stand.requests("/_matrix/client/v3/rooms/");
        return std::count_if(asked.begin(), asked.end(), [](const auto& r) { return r.path.endsWith("/members"); });
    };
    const auto askedBefore = membersAsked();

    QStringList seen;
    const QPropertyNotifier recording = open->bindableRoom().addNotifier([&] {
        if (open->room())
            seen << nameNow();
    });
    runSync(state.refresh());
    ASSERT_TRUE(spinUntil([&] { return !state.syncState().isInitializing() && open->room() != before; }));
    ASSERT_FALSE(seen.isEmpty());
    for (const QString& name : seen)
        EXPECT_EQ(name, named) << "a state of the room after the refresh named the sender otherwise";
    ASSERT_TRUE(spinUntil([&] { return open->room()->participantsFetched(); })) << "the new room asks for its members";
    EXPECT_GT(membersAsked(), askedBefore);
    EXPECT_EQ(nameNow(), named);
}

// A server that stops answering while the messenger is open: the title says it connects again
// until a sync gets its reply.
TEST_F(RootStand, TheTitleReadsConnectingWhileTheSyncGetsNoReply) {
    MessengerState& state = makeRoot();
    runSync(state.initialize());
    ASSERT_EQ(state.pageTitle(), "Мессенджер");
    testsupport::StandScript lost;
    lost.path = "/_matrix/client/v3/sync";
    lost.fault = testsupport::StandFault::Drop;
    // Qt's client sends a request again on a dropped connection: every attempt is dropped.
    lost.times = 0;
    const std::int64_t script = stand.script(lost);
    for (int i = 0; i < 2; ++i) {
        runSync(state.syncState().doSync());
        EXPECT_EQ(state.pageTitle(), "Подключение...") << i;
    }
    stand.removeScript(script);
    runSync(state.syncState().doSync());
    EXPECT_EQ(state.pageTitle(), "Мессенджер");
}
