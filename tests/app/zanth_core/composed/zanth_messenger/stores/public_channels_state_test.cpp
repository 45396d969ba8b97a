// The public channels' directory, page by page, merged by room id; the global search hands the
// public rooms it finds to the same store.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/public_channels_state.h"

using namespace messenger_stand;

namespace {

// Serves both as the path a scripted reply matches and as the path whose recorded requests are
// counted, so a test that scripts the directory and one that counts its pages speak of the same
// endpoint.
const QString kPublicRoomsPath = QStringLiteral("/_matrix/client/v3/publicRooms");

// Keeps the store's order and any repeats, so a caller can check where a merged entry landed as
// well as whether it came twice.
QStringList publicRoomIds(const QList<PublicRoomEntry>& entries) {
    QStringList ids;
    for (const PublicRoomEntry& entry : entries)
        ids << entry.roomId;
    return ids;
}

} // namespace

// Adds control over the directory's size. The tests that need an exact size fill it before
// connectRoot, so the store's first page already sees the final number of rooms.
class PublicChannelsStand : public RoomAdminStand {
protected:
    // The world's own public rooms, so that a test fills the directory to the size it needs.
    int listedAlready() {
        // Asks the repository directly, so the count leaves the store under test alone. It is the
        // length of one reply's chunk and follows no token, so it holds as long as the directory
        // fits in that reply.
        auto* repo = ServiceRegistry::instance().find<MessengerRepository>();
        const auto page = runSync(repo->searchPublicRooms(std::nullopt, 1000));
        EXPECT_TRUE(page.isSuccess());
        // EXPECT_TRUE does not stop the function, so a reply without data counts as zero here
        // instead of being dereferenced.
        return page.data ? int(page.data->at("chunk").as_array().size()) : 0;
    }
    // Numbering starts at the present count: with 3 rooms listed and a total of 45, i runs from 3
    // to 44 and 42 rooms are made. A total already reached makes none, and nothing is removed.
    void fillDirectoryTo(int total) {
        for (int i = listedAlready(); i < total; ++i)
            makePublicRoomOfAnna(QStringLiteral("Канал %1").arg(i));
    }
};

TEST_F(PublicChannelsStand, ADirectoryOfFortyFiveLoadsInPagesOfTwentyUntilNoTokenIsLeft) {
    fillDirectoryTo(45);
    MessengerState& state = connectRoot();
    PublicChannelsState& channels = state.publicChannelsState();

    // initialize loads the first page itself; the pages are then 20, 20 and 5.
    runSync(channels.initialize());
    EXPECT_EQ(channels.rooms().size(), 20);
    EXPECT_TRUE(channels.canLoadMore());
    runSync(channels.fetchRooms());
    EXPECT_EQ(channels.rooms().size(), 40);
    runSync(channels.fetchRooms());
    EXPECT_EQ(channels.rooms().size(), 45);
    EXPECT_FALSE(channels.canLoadMore());
    // One call past the end. It must send nothing, which the count of three requests below shows.
    runSync(channels.fetchRooms());

    const auto requests = requestsTo(kPublicRoomsPath, "POST");
    ASSERT_EQ(requests.size(), 3u);
    const boost::json::object first = bodyOf(requests[0]);
    EXPECT_EQ(first.at("limit").as_int64(), 20);
    EXPECT_FALSE(first.contains("filter"));
    // The first page asks with the empty token, the later ones with the server's.
    EXPECT_TRUE(!first.contains("since") || first.at("since").as_string().empty());
    EXPECT_FALSE(bodyOf(requests[1]).at("since").as_string().empty());
    QStringList ids = publicRoomIds(channels.rooms());
    // Had pages overlapped and been appended without merging, this would shrink the list below 45.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 45);
}

TEST_F(PublicChannelsStand, AnEntryThatComesAgainReplacesTheEarlierOneInPlace) {
    MessengerState& state = connectRoot();
    PublicChannelsState& channels = state.publicChannelsState();
    boost::json::object a{{"room_id", "!a:lumo.test"}, {"name", "А"}};
    boost::json::object b{{"room_id", "!b:lumo.test"}, {"name", "Б"}};
    channels.handlePublicRoomsChunk({{"!a:lumo.test", a}, {"!b:lumo.test", b}});
    boost::json::object renamed{{"room_id", "!a:lumo.test"}, {"name", "А2"}};
    // The known room comes second in this chunk yet keeps its first place with the new JSON, while
    // the new one goes to the end. An entry with no name is kept too.
    channels.handlePublicRoomsChunk({{"!c:lumo.test", {{"room_id", "!c:lumo.test"}}}, {"!a:lumo.test", renamed}});
    EXPECT_EQ(publicRoomIds(channels.rooms()), (QStringList{"!a:lumo.test", "!b:lumo.test", "!c:lumo.test"}));
    EXPECT_EQ(channels.rooms().first().json.at("name").as_string(), "А2");
}

TEST_F(PublicChannelsStand, AFailedFirstPageShowsItsErrorAndAFailedLaterPageKeepsTheEntries) {
    fillDirectoryTo(25);
    MessengerState& state = connectRoot();
    PublicChannelsState& channels = state.publicChannelsState();

    testsupport::StandScript failing;
    failing.method = "POST";
    failing.path = kPublicRoomsPath;
    failing.status = 500;
    failing.json = R"({"errcode": "M_UNKNOWN", "error": "сбой каталога"})";
    // Each script call here fails one request: the fetch after it reaches the real directory, so
    // the script is registered again for the later page.
    stand.script(failing);
    runSync(channels.initialize());
    EXPECT_TRUE(channels.isFirstLoadingError());
    // The list must stay loadable after a failure, since the retry goes through the same
    // fetchRooms.
    EXPECT_TRUE(channels.canLoadMore());

    runSync(channels.fetchRooms());
    ASSERT_EQ(channels.rooms().size(), 20);
    stand.script(failing);
    runSync(channels.fetchRooms());
    EXPECT_EQ(channels.rooms().size(), 20);
    EXPECT_TRUE(channels.hasNetworkError());
    EXPECT_FALSE(channels.isFirstLoadingError());
    EXPECT_TRUE(channels.canLoadMore());
    runSync(channels.fetchRooms());
    // 20 + 5 shows the failed page kept its token: starting over would have merged the same 20
    // rooms again.
    EXPECT_EQ(channels.rooms().size(), 25);
    EXPECT_FALSE(channels.hasNetworkError());
}

TEST_F(PublicChannelsStand, ADirectoryReplyWithoutAListAddsNothingAndEndsTheLoading) {
    MessengerState& state = connectRoot();
    PublicChannelsState& channels = state.publicChannelsState();
    testsupport::StandScript odd;
    odd.method = "POST";
    odd.path = kPublicRoomsPath;
    odd.json = R"({"total_room_count_estimate": 3})";
    stand.script(odd);
    runSync(channels.initialize());
    EXPECT_TRUE(channels.rooms().isEmpty());
    EXPECT_FALSE(channels.isLoading());
    // No token in the reply: the directory ended.
    EXPECT_FALSE(channels.canLoadMore());
}

TEST_F(PublicChannelsStand, AGlobalSearchHandsTheUnknownPublicRoomsItFindsToTheStore) {
    const QString found = makePublicRoomOfAnna(QStringLiteral("Поисковый канал"));
    MessengerState& state = connectRoot();
    state.searchController().setText(QStringLiteral("поисковый"));
    runSync(state.search());
    // The hand-over may come after search() has finished, hence the wait.
    ASSERT_TRUE(spinUntil([&] { return state.publicChannelsState().entryById(found).has_value(); }));

    runSync(state.reset());
    EXPECT_TRUE(state.publicChannelsState().rooms().isEmpty());
}

TEST_F(PublicChannelsStand, ASingleRoomIsAddedOnlyWhenTheDirectoryListsIt) {
    const QString listed = makePublicRoomOfAnna(QStringLiteral("Открытый"));
    const QString hidden = makeRoom("anna.sokolova@go.lumo.test", R"("name": "Закрытый", "preset": "private_chat")");
    MessengerState& state = connectRoot();
    PublicChannelsState& channels = state.publicChannelsState();
    // A private room is a lookup without a match: no entry, and no network error either.
    runSync(channels.fetchPublicRoom(hidden, QStringLiteral("Закрытый")));
    EXPECT_TRUE(channels.rooms().isEmpty());
    EXPECT_FALSE(channels.hasNetworkError());
    runSync(channels.fetchPublicRoom(listed, QStringLiteral("Открытый")));
    EXPECT_EQ(publicRoomIds(channels.rooms()), QStringList{listed});
}

// A directory that keeps answering an empty page with a token would be asked for without end.
TEST_F(PublicChannelsStand, AnEmptyPageWithATokenEndsTheList) {
    MessengerState& state = connectRoot();
    PublicChannelsState& channels = state.publicChannelsState();
    testsupport::StandScript empty;
    empty.method = "POST";
    empty.path = kPublicRoomsPath;
    empty.json = R"({"chunk": [], "next_batch": "again"})";
    stand.script(empty);
    runSync(channels.initialize());
    EXPECT_TRUE(channels.rooms().isEmpty());
    EXPECT_FALSE(channels.isLoading());
    EXPECT_FALSE(channels.canLoadMore());
    runSync(channels.fetchRooms());
    EXPECT_EQ(stand.requests(kPublicRoomsPath).size(), 1u) << "no further page is asked for";
}
