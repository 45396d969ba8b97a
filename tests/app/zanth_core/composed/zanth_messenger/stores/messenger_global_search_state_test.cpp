// The messenger page's search: the field's debounced terms through the root store, the three
// sections with their cuts, and replies of an earlier term kept out of a newer term's results.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_messenger/stores/messenger_state.h"

using namespace messenger_stand;

namespace {

const QString kGlobalSearchPath = QStringLiteral("/_matrix/client/v3/search");
const QString kGlobalSearchPublicRoomsPath = QStringLiteral("/_matrix/client/v3/publicRooms");

// A client event as the server's message search answers it.
std::string searchHitJson(const std::string& eventId, const std::string& roomId, std::int64_t ts,
                          const std::string& body) {
    return R"({"rank": 1, "result": {"event_id": ")" + eventId +
           R"(", "type": "m.room.message", "room_id": ")" + roomId +
           R"(", "sender": "@ivan.petrov_go.lumo.test:lumo.test", "origin_server_ts": )" +
           std::to_string(ts) + R"(, "content": {"msgtype": "m.text", "body": ")" + body + R"("}}})";
}

std::string searchReplyJson(const std::vector<std::string>& hits) {
    std::string joined;
    for (const std::string& hit : hits)
        joined += (joined.empty() ? "" : ",") + hit;
    return R"({"search_categories": {"room_events": {"results": [)" + joined + R"(], "count": )" +
           std::to_string(hits.size()) + "}}}";
}

std::string searchPublicRoomsJson(const QStringList& roomIds) {
    std::string chunk;
    for (const QString& id : roomIds)
        chunk += (chunk.empty() ? "" : ",") +
                 (R"({"room_id": ")" + id.toStdString() + R"(", "name": "x", "num_joined_members": 1})");
    return R"({"chunk": [)" + chunk + R"(], "total_room_count_estimate": )" + std::to_string(roomIds.size()) +
           "}";
}

QStringList searchEventIds(const QList<Event>& events) {
    QStringList ids;
    for (const Event& event : events)
        ids << event.eventId();
    return ids;
}

QStringList searchPublicIds(const QList<PublicRoomEntry>& entries) {
    QStringList ids;
    for (const PublicRoomEntry& entry : entries)
        ids << entry.roomId;
    return ids;
}

RoomPtr roomTitled(const QString& id, const QString& name) {
    Room::Init init;
    init.id = id;
    init.membership = Membership::join;
    init.name = name;
    return std::make_shared<Room>(init);
}

} // namespace

class GlobalSearchStand : public SyncStand {
protected:
    MessengerState& root() { return ServiceRegistry::instance().get<MessengerState>(); }

    // Types into the root store's field and lets the pause pass.
    void typeAndPause(MessengerState& state, const QString& text) {
        state.searchController().setText(text);
        timers.advance(1s);
        QCoreApplication::processEvents();
    }

    // A store over a room list of the test's own.
    std::unique_ptr<MessengerGlobalSearchState> makeSearch() {
        MessengerGlobalSearchState::Collaborators c;
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        c.rooms = &knownRooms;
        c.roomsRevision = &revision;
        c.handlePublicRooms = [this](const QList<PublicRoomEntry>& entries) {
            handedPublics << searchPublicIds(entries);
        };
        return std::make_unique<MessengerGlobalSearchState>(std::move(c));
    }
    void scriptReply(const QString& path, const std::string& json, int delayMs = 0) {
        testsupport::StandScript script;
        script.path = path;
        script.json = json;
        script.delayMs = delayMs;
        stand.script(script);
    }

    QProperty<QList<RoomPtr>> knownRooms;
    QProperty<quint64> revision{0};
    QList<QStringList> handedPublics;
};

TEST_F(GlobalSearchStand, RepliesToAnEarlierTermNeverReachTheResultsOfTheNextOne) {
    MessengerState& state = root();
    runSync(state.initialize());
    ASSERT_TRUE(state.isLogged());
    const QString fresh = sendMessage(roomId, "бета свежая");
    // The first term's two requests answer late, with results of their own.
    scriptReply(kGlobalSearchPath,
                searchReplyJson({searchHitJson("$late", roomId.toStdString(), 5, "альфа")}), 1500);
    scriptReply(kGlobalSearchPublicRoomsPath, searchPublicRoomsJson({"!late:lumo.test"}), 1500);
    stand.clearRequests();

    typeAndPause(state, "альфа");
    ASSERT_TRUE(spinUntil([&] { return stand.requests(kGlobalSearchPublicRoomsPath).size() == 1; }));
    ASSERT_TRUE(state.isSearchingMode());
    MessengerGlobalSearchState* search = state.globalSearchState();
    EXPECT_TRUE(search->isLoading());
    EXPECT_TRUE(state.isSearchInputLoading());

    typeAndPause(state, "бета");
    ASSERT_TRUE(spinUntil([&] { return stand.requests(kGlobalSearchPublicRoomsPath).size() == 2; }));
    EXPECT_EQ(state.globalSearchState(), search);
    // Long enough for the late replies to come in as well.
    wait(2500ms);
    ASSERT_TRUE(spinUntil([&] { return !search->isLoading(); }));
    EXPECT_EQ(search->searchTerm(), "бета");
    EXPECT_EQ(searchEventIds(search->messages()), QStringList{fresh});
    EXPECT_EQ(search->foundMessagesLength(), 1);
    EXPECT_TRUE(search->publics().isEmpty());
    EXPECT_EQ(search->foundPublicsLength(), 0);
    EXPECT_FALSE(search->messagesNetworkState().hasNetworkError());
    EXPECT_FALSE(state.isSearchInputLoading());
}

TEST_F(GlobalSearchStand, TheFieldSearchesAfterThePauseFromThreeCharactersAndAnEmptyTermEndsTheSearch) {
    MessengerState& state = root();
    runSync(state.initialize());
    stand.clearRequests();
    const auto searches = [&] { return stand.requests(kGlobalSearchPath).size(); };

    typeAndPause(state, "ко");
    EXPECT_FALSE(state.isSearchingMode());
    state.searchController().setText("ком");
    timers.advance(900ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(state.isSearchingMode()) << "searched before the pause ended";
    timers.advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return searches() == 1u; }));
    ASSERT_TRUE(state.isSearchingMode());
    // The room of the stand is found by its title at once, without the server.
    EXPECT_EQ(state.globalSearchState()->foundRooms().size(), 1);

    // Only the case differs: the root store searches again, the term is the same, nothing is asked.
    typeAndPause(state, "Ком");
    wait(200ms);
    EXPECT_EQ(searches(), 1u);

    // Three blanks are an empty term: the search ends.
    typeAndPause(state, "   ");
    ASSERT_TRUE(spinUntil([&] { return !state.isSearchingMode(); }));
    EXPECT_EQ(searches(), 1u);

    typeAndPause(state, "комн");
    ASSERT_TRUE(spinUntil([&] { return state.isSearchingMode(); }));
    // A refresh during a search would pull the rooms from under the results: it does nothing.
    stand.clearRequests();
    runSync(state.refresh());
    wait(200ms);
    // The poll may still go on from the token; a refresh would start over without one.
    for (const auto& request : syncRequests())
        EXPECT_TRUE(request.query.contains(QLatin1String("since="))) << request.query.toStdString();
    runSync(state.clearSearch());
    EXPECT_FALSE(state.isSearchingMode());
    EXPECT_EQ(state.globalSearchState(), nullptr);
}

TEST_F(GlobalSearchStand, SectionsAreCutToTenUntilExpandedAndOnlyTheMessagesKeepTheirExpansion) {
    QList<RoomPtr> rooms;
    for (int i = 0; i < 11; ++i)
        rooms << roomTitled(QStringLiteral("!r%1:t").arg(i), QStringLiteral("Проект %1").arg(i));
    rooms << roomTitled("!other:t", "Другое");
    knownRooms = rooms;
    QStringList publicIds;
    for (int i = 0; i < 12; ++i)
        publicIds << QStringLiteral("!pub%1:lumo.test").arg(i);
    std::vector<std::string> hits;
    for (int i = 0; i < 12; ++i)
        hits.push_back(searchHitJson("$e" + std::to_string(i), "!r0:t", 100 + i, "проект"));
    hits.push_back(searchHitJson("$e3", "!r0:t", 103, "проект")); // found twice
    scriptReply(kGlobalSearchPath, searchReplyJson(hits));
    scriptReply(kGlobalSearchPublicRoomsPath, searchPublicRoomsJson(publicIds));

    auto search = makeSearch();
    runSync(search->searchByTerm("проект"));
    EXPECT_EQ(search->foundRooms().size(), 11);
    EXPECT_EQ(search->rooms().size(), 10);
    EXPECT_TRUE(search->canToggleRooms());
    EXPECT_EQ(search->publics().size(), 10);
    EXPECT_EQ(search->foundPublicsLength(), 12);
    EXPECT_EQ(handedPublics, QList<QStringList>{publicIds});
    // Newest first, each event once; the count keeps the repeat.
    EXPECT_EQ(search->foundMessagesLength(), 13);
    EXPECT_EQ(search->messages().size(), 10);
    EXPECT_EQ(search->messages().first().eventId(), "$e11");
    EXPECT_TRUE(search->toggleCollapseMessages());
    EXPECT_EQ(searchEventIds(search->messages()).size(), 12);
    EXPECT_EQ(searchEventIds(search->messages()).count("$e3"), 1);
    EXPECT_TRUE(search->toggleCollapseRooms());
    EXPECT_EQ(search->rooms().size(), 11);
    EXPECT_FALSE(search->nothingFound());

    // Public rooms the user comes to know drop out at once, and never more than remain are shown.
    EXPECT_TRUE(search->toggleCollapsePublics());
    QList<RoomPtr> withJoined = knownRooms.value();
    withJoined << roomTitled("!pub0:lumo.test", "x") << roomTitled("!pub1:lumo.test", "x");
    knownRooms = withJoined;
    EXPECT_EQ(search->publics().size(), 10);
    EXPECT_FALSE(searchPublicIds(search->publics()).contains("!pub0:lumo.test"));
    EXPECT_EQ(search->foundPublicsLength(), 12);

    // A new term: rooms and publics are cut again, the messages stay expanded.
    scriptReply(kGlobalSearchPath, searchReplyJson(hits));
    scriptReply(kGlobalSearchPublicRoomsPath, searchPublicRoomsJson(publicIds.mid(0, 11)));
    runSync(search->searchByTerm("про"));
    EXPECT_FALSE(search->isRoomsCollapsed());
    EXPECT_FALSE(search->isPublicsCollapsed());
    EXPECT_TRUE(search->isMessagesCollapsed());
    EXPECT_EQ(search->rooms().size(), 10);
    EXPECT_EQ(search->messages().size(), 12);
}

TEST_F(GlobalSearchStand, AFailedMessageSearchWithNothingElseFoundShowsNothingFound) {
    testsupport::StandScript refused;
    refused.path = kGlobalSearchPath;
    refused.status = 500;
    refused.json = R"({"errcode": "M_UNKNOWN", "error": "search is down"})";
    stand.script(refused);
    knownRooms = QList<RoomPtr>{roomTitled("!a:t", "Отпуск")};
    auto search = makeSearch();
    runSync(search->searchByTerm("несуществующее"));
    EXPECT_TRUE(search->messagesNetworkState().error().contains("Не удалось найти сообщения"))
        << search->messagesNetworkState().error().toStdString();
    EXPECT_FALSE(search->publicRoomsNetworkState().hasNetworkError());
    EXPECT_TRUE(search->nothingFound());
    EXPECT_FALSE(search->isLoading());

    // The local rooms follow the list without a new search.
    knownRooms = QList<RoomPtr>{roomTitled("!a:t", "Отпуск"), roomTitled("!b:t", "Несуществующее место")};
    EXPECT_EQ(search->foundRooms().size(), 1);
    EXPECT_FALSE(search->nothingFound());
}
