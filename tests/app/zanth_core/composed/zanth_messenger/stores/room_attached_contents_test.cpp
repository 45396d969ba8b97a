// What a room holds, by kind: paging by 30, the sync's copies merged once, deletions, and the
// chosen tab kept with the room's store.

#include "room_admin_fixture.h"

#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_details_state.h"

using namespace messenger_stand;

// Fills a room on the stand with links, photos, albums and forwards, then checks what the room's
// stores for attached content hold. Content reaches a store by two ways: a page asked for with
// fetchMessages, or events brought by syncRoot, and the tests cross the two to see that nothing is
// held twice. Sync results arrive later than the call that asks for them, so the tests wait with
// spinUntil before they compare. The stores hang off the root store, so connectRoot has to come
// before contents().
class AttachedContentStand : public RoomAdminStand {
protected:
    // The content is pasted into the request as it stands, so it must be a complete JSON object.
    QString sendContent(const QString& room, const QByteArray& content, std::optional<QDateTime> at = {}) {
        // The fragment brings its own leading comma, so leaving it out when no time is given still
        // yields valid JSON.
        const QByteArray date = at ? ", \"originServerTs\": " + QByteArray::number(at->toMSecsSinceEpoch()) : QByteArray();
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": )" + content + date + "}");
        // at() throws when the answer has no event_id, so a refused send stops the test here
        // instead of passing on an empty id.
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
    // A redaction is an event of its own: the id returned is that of the redaction, not of the
    // event it removes.
    QString redact(const QString& room, const QString& eventId) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.redaction", "redacts": ")" + eventId.toUtf8() + R"(", "content": {}})");
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
    // The links go out oldest first, one second apart, which fixes their order: with a count of 30
    // they span from to from + 29 s, and the last one sent is the newest.
    void sendLinks(int count, const QDateTime& from) {
        for (int i = 0; i < count; ++i)
            sendContent(roomId,
                        R"({"msgtype": "m.text", "body": "см. https://lumo.test/page)" + QByteArray::number(i) + "\"}",
                        from.addSecs(i));
    }
    // Looks the store up anew on each call, so it follows roomId when a test changes it. The root
    // must be connected and must know the room, since the result is dereferenced unchecked.
    RoomAttachedContentsState& contents() {
        return root->getRoomState(roomId)->attachedContentsState();
    }
};

TEST_F(AttachedContentStand, PagesOfThirtyMoveTheOffsetAndAShorterPageEndsThePaging) {
    struct Case {
        int sent;
        bool moreAfterFirst;
        std::int64_t fromAfterFirst;
    };
    // 30 links fill a page exactly, so more may follow and the offset moves to 30. 29 fall short
    // of a page, which ends the paging at once and leaves the offset at 0.
    for (const Case& c : {Case{30, true, 30}, Case{29, false, 0}}) {
        SCOPED_TRACE(c.sent);
        roomId = createRoom(QStringLiteral("Ссылки %1").arg(c.sent));
        sendLinks(c.sent, QDateTime::currentDateTimeUtc().addDays(-1));
        // The first pass connects a root that learns of the room as it starts; in the second pass
        // the root already exists and needs a sync to hear of the new room.
        if (!root)
            connectRoot();
        else
            syncRoot();
        RoomAttachedLinksState& links = contents().linksState();
        runSync(links.fetchMessages());
        EXPECT_EQ(links.links().size(), c.sent);
        EXPECT_EQ(links.canLoadMore(), c.moreAfterFirst);
        EXPECT_EQ(links.from(), c.fromAfterFirst);
        // After exactly 30 links the store can't know that it has them all. The second fetch
        // brings an empty page, which ends the paging without moving the offset or changing the
        // list.
        if (c.moreAfterFirst) {
            runSync(links.fetchMessages());
            EXPECT_FALSE(links.canLoadMore());
            EXPECT_EQ(links.from(), 30);
            EXPECT_EQ(links.links().size(), c.sent);
        }
        EXPECT_FALSE(links.showEmpty());
    }
}

TEST_F(AttachedContentStand, AnEventFromTheSyncAndALaterPageIsHeldOnceAndPlaceholdersNever) {
    // Dated a day back, so that the link sent later is the newest and is expected at the front of
    // the list.
    sendLinks(30, QDateTime::currentDateTimeUtc().addDays(-1));
    MessengerState& state = connectRoot();
    RoomAttachedLinksState& links = contents().linksState();
    runSync(links.fetchMessages());
    ASSERT_EQ(links.messages().size(), 30);

    const QString fresh = sendContent(roomId, R"({"msgtype": "m.text", "body": "новое https://lumo.test/new"})");
    // A text without a link must not be taken in: the count to wait for is 30 + 1 = 31, not 32.
    sendMessage(roomId, "без ссылки");
    syncRoot();
    ASSERT_TRUE(spinUntil([&] { return links.messages().size() == 31; }));
    EXPECT_EQ(links.messages().first().eventId(), fresh);

    // The server's next page now starts with the oldest one already held.
    runSync(links.fetchMessages());
    // The fresh link pushed the others down by one on the server, so offset 30 now falls on the
    // last of 31 links, which is already held. Adding it again would give 32.
    EXPECT_EQ(links.messages().size(), 31);
    QStringList ids;
    for (const Event& event : links.messages())
        ids << event.eventId();
    // A repeated id would shrink this list below 31, which the size of messages() alone would not
    // reveal.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 31);

    // The placeholder has the right type and room and carries a link, so nothing in its content
    // would keep it out of the list.
    EventInit fake;
    fake.type = QStringLiteral("m.room.message");
    fake.eventId = QStringLiteral("~local");
    fake.roomId = roomId;
    fake.isFake = true;
    fake.content = {{"msgtype", "m.text"}, {"body", "https://lumo.test/pending"}};
    runSync(links.handleUpcomingMessages({Event(fake)}));
    EXPECT_EQ(links.messages().size(), 31);
    (void)state;
}

TEST_F(AttachedContentStand, ARedactedAlbumPhotoTakesTheWholeAlbumAndPhotosAreNeverDoubled) {
    const QByteArray image = R"({"msgtype": "m.image", "body": "%1.jpg", "url": "mxc://lumo.test/%1", )"
                             R"("info": {"w": 10, "h": 20, "size": 100, "mimetype": "image/jpeg"}})";
    // Works on a copy, so the template keeps its %1 marks; replace fills both of them, in the body
    // and in the url.
    const auto imageOf = [&](const char* name) { return QByteArray(image).replace("%1", name); };
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    // One event that carries two photos. With the single photo below, that makes three photos but
    // two items, since an album counts as one.
    const QString album = sendContent(roomId,
                                      R"({"msgtype": "m.multiphotos", "body": "альбом", "extra": [)" + imageOf("a") +
                                          ", " + imageOf("b") + "]}",
                                      at);
    const QString single = sendContent(roomId, imageOf("c"), at.addSecs(10));
    connectRoot();
    RoomAttachedVisualsState& visuals = contents().visualsState();
    runSync(visuals.fetchMessages());
    ASSERT_EQ(visuals.photos().size(), 3);
    EXPECT_EQ(visuals.itemCount(), 2);
    // The same page once more: the photos of each event are replaced, not added again.
    runSync(visuals.refresh());
    ASSERT_TRUE(spinUntil([&] { return !visuals.isLoading() && visuals.itemCount() == 2; }));
    // Handing the store its own messages plays a sync that repeats what is already held: the three
    // photos must not become six.
    runSync(visuals.handleUpcomingMessages(visuals.messages()));
    EXPECT_EQ(visuals.photos().size(), 3);

    redact(roomId, album);
    syncRoot();
    // Redacting the one album event removes both of its photos, 3 - 2 = 1, and one item, 2 - 1 =
    // 1.
    ASSERT_TRUE(spinUntil([&] { return visuals.photos().size() == 1; }));
    EXPECT_EQ(visuals.photos().first().id, single);
    EXPECT_EQ(visuals.itemCount(), 1);
}

TEST_F(AttachedContentStand, ContentRepliesOfTheWrongShapeFailWithTheKindsText) {
    connectRoot();
    RoomAttachedAudiosState& audios = contents().audiosState();
    // The scripted answer is valid JSON of the wrong shape, so the failure comes from reading the
    // reply and not from the connection.
    testsupport::StandScript odd;
    odd.method = "GET";
    odd.path = QStringLiteral("/_matrix/client/r0/rooms/{roomId}/content/{kind}");
    odd.json = R"({"chunk": []})";
    stand.script(odd);
    runSync(audios.fetchMessages());
    EXPECT_EQ(audios.error(), "К сожалению, не удалось загрузить аудиофайлы");
    EXPECT_TRUE(audios.showFirstLoadingError());
    // A failed fetch leaves the paging open and the offset at 0, so the same page can be asked for
    // again.
    EXPECT_TRUE(audios.canLoadMore());
    EXPECT_EQ(audios.from(), 0);
}

TEST_F(AttachedContentStand, TheChosenTabOutlivesTheDetailsPageAndTheSyncStopsAtDispose) {
    MessengerState& state = connectRoot();
    // Taken from the room's store before the details page exists, so the reference stays good
    // after the block below destroys the page.
    RoomAttachedContentsState& held = contents();
    {
        RoomDetailsState details(roomId, state);
        runSync(details.initialize());
        TabController* tabs = held.createTabController();
        // A second call hands back the same controller, so a page opened again keeps the tab
        // already chosen.
        EXPECT_EQ(held.createTabController(), tabs);
        // The index is tied both ways: a tap moves the controller, and a move of the controller is
        // read back through currentTabIndex.
        held.onTabItemTapped(2);
        EXPECT_EQ(tabs->index(), 2);
        tabs->setIndex(3);
        EXPECT_EQ(held.currentTabIndex(), 3);
        runSync(details.dispose());
    }
    EXPECT_EQ(held.currentTabIndex(), 3);
    EXPECT_TRUE(held.linksState().isSubscribed());

    // Disposing of the contents, unlike disposing of the details page, resets the tab to 0, drops
    // the controller and ends the sync subscription.
    runSync(held.dispose());
    EXPECT_EQ(held.currentTabIndex(), 0);
    EXPECT_EQ(held.tabController(), nullptr);
    EXPECT_FALSE(held.linksState().isSubscribed());
    held.initialize();
    // initialize is not run to its end here, so the new subscription has to be waited for.
    ASSERT_TRUE(spinUntil([&] { return held.linksState().isSubscribed(); }));
}

// A forwarded text that the sync brings while the media tab is open is kept with the tab's
// messages but shows no photo: the tab stays empty, with its placeholder, rather than an empty
// grid; a photo sent then fills it.
TEST_F(AttachedContentStand, AForwardedTextFromTheSyncLeavesTheMediaTabEmpty) {
    connectRoot();
    RoomAttachedVisualsState& visuals = contents().visualsState();
    runSync(visuals.fetchMessages());
    ASSERT_TRUE(visuals.showEmpty());

    // The body is itself JSON written as a string, hence the escaped quotes: the forwarded message
    // lies inside it, with its own type, m.text.
    sendContent(roomId, R"({"msgtype": "m.forward_message", "body": "{\"display_name\": \"Соколова Анна\", )"
                        R"(\"text\": \"Встречаемся в 10:00\", \"forward_message_type\": \"m.text\"}"})");
    syncRoot();
    // Waiting on messages() proves that the forward has arrived; without it the checks for no
    // photos would pass before the sync had done anything.
    ASSERT_TRUE(spinUntil([&] { return visuals.messages().size() == 1; })) << "the forward came with the sync";
    EXPECT_TRUE(visuals.photos().isEmpty());
    EXPECT_EQ(visuals.itemCount(), 0);
    EXPECT_TRUE(visuals.showEmpty());

    sendContent(roomId, R"({"msgtype": "m.image", "body": "a.jpg", "url": "mxc://lumo.test/a", )"
                        R"("info": {"w": 10, "h": 20, "size": 100, "mimetype": "image/jpeg"}})");
    syncRoot();
    ASSERT_TRUE(spinUntil([&] { return visuals.photos().size() == 1; }));
    // The forward is still among the messages, yet the count is 1 because items are counted from
    // what has photos.
    EXPECT_EQ(visuals.itemCount(), 1);
    EXPECT_FALSE(visuals.showEmpty());
}
