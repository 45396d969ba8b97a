// The open room's store and its timeline store against the stand: the root store connected and
// cold-synced, a manual clock, the chat view as a fake with fixed row heights and the
// notification host as the screen hooks.

#include "app/zanth_messenger/stores/fake_timeline_viewport.h"
#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "zanth_common/utils/screen_hooks.h"
#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/router/room_hooks.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/messages/message_quick_actions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

namespace messenger_stand {

namespace {

using Direction = RoomHistoryState::Direction;

// A second user on the stand: whatever he sends reaches the signed-in user through the sync, as
// another person's message does.
const QString kPavelLogin = QStringLiteral("pavel.kuznetsov@rf.lumo.test");

// Joins three things the store needs from outside: the stand as the server, a hand-driven clock
// and fake viewports in place of the chat view. The usual order in a test is to prepare the
// server, connect the root, open() a room, draw() it if the view matters, and then settle() before
// looking.
class RoomStateStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        // The room of every test has Pavel in it, who writes.
        roomId = roomWith("private_chat", {kPavelLogin});
        // Functions rather than pointers, because the storage and the repository are looked up at
        // each call and may be replaced, as the restart tests do.
        backend = std::make_unique<RepositoryRoomBackend>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); },
            [this] { return storage.get(); });
        backend->install();
        // The hooks are shared by the whole process and capture this fixture, so TearDown has to
        // empty them again.
        helpers::screenHooks().activeNotificationIds = [this]() -> QCoro::Task<QList<int>> {
            // A copy: QCoro moves what co_return names.
            QList<int> shown = shownNotifications;
            co_return shown;
        };
        // Takes the notification off the shown list as a real host would, so a test can check both
        // that it was cancelled and that nothing is left.
        helpers::screenHooks().cancelNotification = [this](int id) -> QCoro::Task<void> {
            cancelled << id;
            log << QStringLiteral("cancel");
            shownNotifications.removeAll(id);
            co_return;
        };
    }
    void TearDown() override {
        // Cleared before anything is torn down: a later call would reach into a destroyed fixture.
        helpers::screenHooks().activeNotificationIds = {};
        helpers::screenHooks().cancelNotification = {};
        if (root)
            runSync(root->dispose());
        // The histories keep plain pointers to these viewports, so they may go only once the root
        // has been disposed.
        viewports.clear();
        RoomsStand::TearDown();
        backend.reset();
    }

    // Builds the quoted list by hand: the first member gets no comma, and without members the list
    // is an empty array. The user is the creator.
    QString roomWith(const QByteArray& preset, const QStringList& members = {}) {
        QByteArray list;
        for (const QString& m : members)
            list += (list.isEmpty() ? "\"" : ", \"") + m.toUtf8() + "\"";
        return QString::fromStdString(std::string(
            boost::json::parse(stand
                                   .control("POST", "/_stand/homeserver/rooms",
                                            R"({"creator": ")" + kLogin.toUtf8() + R"(", "name": "Комната", "preset": ")" +
                                                preset + R"(", "members": [)" + list + "]}")
                                   .toStdString())
                .at("room_id")
                .as_string()));
    }
    // The stand fills one room with the given number of events, which is far quicker than sending
    // hundreds one by one.
    QString generatedRoom(int events) {
        const QByteArray reply = stand.control(
            "POST", "/_stand/homeserver/generate",
            R"({"user": ")" + kLogin.toUtf8() + R"(", "rooms": 1, "events": )" + QByteArray::number(events) + "}");
        const auto json = boost::json::parse(reply.toStdString());
        return QString::fromStdString(std::string(json.at("rooms").as_array().at(0).as_string()));
    }
    // The body is pasted into the JSON as it is, so it must not contain quotes or backslashes; use
    // sendContentAs for such contents. Without `sentAt` the time is left to the server.
    QString sendAs(const QString& login, const QString& room, const QString& body,
                   std::optional<QDateTime> sentAt = std::nullopt) {
        const QByteArray date =
            sentAt ? ", \"originServerTs\": " + QByteArray::number(sentAt->toMSecsSinceEpoch()) : QByteArray();
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            R"({"sender": ")" + login.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" + body.toUtf8() +
                R"("})" + date + "}");
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }

    // Takes a whole content object and serialises it, so nested JSON with its quotes survives. The
    // time is required, since the order of the messages usually matters here.
    QString sendContentAs(const QString& login, const QString& room, const boost::json::object& content,
                          std::int64_t sentAtMs) {
        const boost::json::object body{{"sender", login.toStdString()},
                                       {"roomId", room.toStdString()},
                                       {"type", "m.room.message"},
                                       {"content", content},
                                       {"originServerTs", sentAtMs}};
        const QByteArray sent = stand.control("POST", "/_stand/homeserver/send",
                                              QByteArray::fromStdString(boost::json::serialize(body)));
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
    // A forward of `inner` (an event as the forwarding client writes it) of the given kind.
    static boost::json::object forwardOf(const char* kind, const boost::json::object& inner) {
        // The inner event is text inside "text", and that object is again text inside "body". A
        // reader has to parse twice to reach the inner content.
        const boost::json::object body{{"forward_message_type", kind},
                                       {"display_name", "Анна"},
                                       {"text", boost::json::serialize(inner)}};
        return {{"msgtype", "m.forward_message"}, {"body", boost::json::serialize(body)}};
    }

    // The room's store, initialised with its history as the chat screen's route does it.
    RoomState& open(const QString& room, std::optional<QString> initialEventId = std::nullopt) {
        // Asking for the same room again gives the same store, so a second open() is a second
        // initialize() on it, not a fresh start.
        RoomState* state = root->getRoomState(room);
        runSync(state->initialize(initialEventId, std::nullopt, true));
        return *state;
    }
    // The chat view drawn over the store's lists.
    FakeTimelineViewport& draw(RoomState& state, double height = 800) {
        auto viewport = std::make_unique<FakeTimelineViewport>(*state.historyState(), height);
        FakeTimelineViewport& drawn = *viewport;
        viewports.push_back(std::move(viewport));
        // The history gets a plain pointer. The fixture owns the viewport through a unique
        // pointer, so its address stays the same when the vector grows.
        state.historyState()->attachViewport(&drawn);
        return drawn;
    }
    static QString roomPrefix(const QString& room) {
        return QStringLiteral("/_matrix/client/v3/rooms/") + zanth::pathSegment(room);
    }
    MessengerRepository& repository() { return ServiceRegistry::instance().get<MessengerRepository>(); }
    // Moves the clock and waits for the sync step a tick started.
    void step(std::chrono::milliseconds by) {
        // The clock alone is not enough: the sync it starts answers through the event loop, and
        // the test would otherwise read the old state.
        timers.advance(by);
        spinUntil([this] { return !root->syncState().isSyncing(); });
    }
    // Lets the event loop run the started steps, the requests in flight included.
    void settle() { ASSERT_TRUE(settleRooms()); }

    std::vector<testsupport::RecordedRequest> pages(const QString& room) {
        return requestsTo(roomPrefix(room) + "/messages", "GET");
    }
    static QStringList ids(const QList<Event>& events) {
        QStringList out;
        for (const Event& e : events) {
            // The drawn list also holds rows that are not events, such as the unread divider; they
            // have no place in a comparison of ids.
            if (e.eventClass() == EventClass::event)
                out << e.eventId();
        }
        return out;
    }
    // Goes through the same parser as a server event, but touches no server. The texts are pasted
    // in raw, so they must be free of quotes; `extraUnsigned` has to be a complete JSON value.
    static Event message(const QString& id, const QString& room, std::int64_t ts, const QString& body = "текст",
                         const char* extraUnsigned = nullptr) {
        std::string json = R"({"type": "m.room.message", "event_id": ")" + id.toStdString() +
                           R"(", "sender": "@pavel.kuznetsov_rf.lumo.test:lumo.test", "origin_server_ts": )" +
                           std::to_string(ts) + R"(, "content": {"msgtype": "m.text", "body": ")" + body.toStdString() +
                           R"("})";
        if (extraUnsigned)
            json += std::string(R"(, "unsigned": )") + extraUnsigned;
        json += "}";
        return Event::fromMatrixEvent(boost::json::parse(json).as_object(), room);
    }

    std::unique_ptr<RepositoryRoomBackend> backend;
    std::vector<std::unique_ptr<FakeTimelineViewport>> viewports;
    // Stands for the notifications on the screen: the tests fill it, and the cancel hook takes
    // entries out.
    QList<int> shownNotifications;
    // Every id the cancel hook was called with, repeated ones included, so the number of calls can
    // be counted.
    QList<int> cancelled;
    QStringList log;
};

TEST_F(RoomStateStand, AKnownRoomFetchesNothingAndASecondInitializeAddsNoSubscriptionOrTimeline) {
    connectRoot();
    RoomState& state = open(roomId);
    RoomHistoryState* first = state.historyState();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(state.isInitializing());
    EXPECT_TRUE(state.hasSyncEventsSubscription());
    // The second initialisation on an open room must leave the timeline object alone: a new one
    // would lose what is loaded and the viewport attached to it.
    runSync(state.initialize(std::nullopt, std::nullopt, true));
    settle();
    EXPECT_EQ(state.historyState(), first);
    // The root hands out one store per room, so all callers see the same state.
    EXPECT_EQ(root->getRoomState(roomId), &state);
    // The room was known: no single-room sync was asked.
    EXPECT_TRUE(requestsTo(roomPrefix(roomId) + "/sync", "GET").empty());

    // The store listens once: one batch reaches the timeline once.
    const QString id = sendAs(kPavelLogin, roomId, "ещё");
    // The sync runs on the manual clock, so without this step the message would stay on the
    // server.
    step(1s);
    ASSERT_TRUE(spinUntil([&] { return ids(state.events()).contains(id); }));
    EXPECT_EQ(ids(state.events()).count(id), 1);
}

TEST_F(RoomStateStand, AnUnknownRoomInitialisesAndEndsWithoutRoomOrSubscription) {
    connectRoot();
    // The root store's own run starts at once and looks for the room.
    RoomState* state = root->getRoomState(QStringLiteral("!nowhere:lumo.test"));
    // True before the test calls initialize(): asking for the store is enough to set it going.
    EXPECT_TRUE(state->isInitializing());
    // Joins a run that is already under way and returns when the search for the room has ended.
    runSync(state->initialize(std::nullopt, std::nullopt, true));
    settle();
    EXPECT_FALSE(state->isInitializing());
    // A room the root does not know is looked for with a sync of that single room.
    EXPECT_FALSE(requestsTo(roomPrefix("!nowhere:lumo.test") + "/sync", "GET").empty());
    EXPECT_FALSE(state->isRoomInitialized());
    EXPECT_FALSE(state->hasSyncEventsSubscription());
    EXPECT_EQ(state->historyState(), nullptr);
}

TEST_F(RoomStateStand, ATallViewPagesBackThreeTimesAndThenStops) {
    const QString big = generatedRoom(350);
    connectRoot();
    RoomState& state = open(big);
    // The view is made so tall that the loaded pages do not fill it, which keeps the history
    // asking for more.
    draw(state, 8800);
    ASSERT_TRUE(spinUntil([&] { return pages(big).size() >= 3; }));
    // Gives a fourth page the time to show up, so that the count of exactly three means something.
    settle();
    const auto loaded = pages(big);
    ASSERT_EQ(loaded.size(), 3u);
    for (const auto& page : loaded) {
        EXPECT_EQ(queryValue(page, "dir"), "b");
        EXPECT_EQ(queryValue(page, "limit"), "100");
    }
    // An empty "from" means that the first page starts at the newest end.
    EXPECT_EQ(queryValue(loaded[0], "from"), "");
    // Three pages of 100 are 300 events. The room holds at least 350, so the loading ended at its
    // limit and not at the end of the history.
    EXPECT_EQ(state.historyState()->sortedKnownEvents().size(), 300);
    // Every id once in what is drawn.
    const QStringList drawn = ids(state.events());
    // A set drops duplicates, so equal sizes mean that no id is drawn twice, also where two pages
    // meet.
    EXPECT_EQ(QSet<QString>(drawn.cbegin(), drawn.cend()).size(), drawn.size());
}

TEST_F(RoomStateStand, ALiveMessageAtTheNewestEndJoinsTheCentreAndJumpsElseWaitsBelow) {
    connectRoot();
    RoomState& state = open(roomId);
    FakeTimelineViewport& view = draw(state);
    settle();
    RoomHistoryState& history = *state.historyState();

    // At the newest end (the controller's offset of -12 is within 50 px).
    view.scrollTo(-12, TimelineViewport::UserDirection::idle);
    const QString near = sendAs(kPavelLogin, roomId, "рядом");
    step(1s);
    ASSERT_TRUE(spinUntil([&] { return ids(history.events()).contains(near); }));
    // Waits for the jump by itself: the event is in the list first, and the view moves afterwards.
    ASSERT_TRUE(spinUntil([&] { return view.jumps == 1; }));
    // A message next to the reader goes into the central list and must not appear in the one below
    // as well.
    EXPECT_TRUE(ids(history.newestEvents()).isEmpty());

    // Reading older history: the live message goes below and the view stays.
    view.scrollTo(500, TimelineViewport::UserDirection::towardsOldest);
    const QString far = sendAs(kPavelLogin, roomId, "далеко");
    step(1s);
    ASSERT_TRUE(spinUntil([&] { return ids(history.newestEvents()).contains(far); }));
    settle();
    // Still the one jump from before: a reader in older history is not pulled down.
    EXPECT_EQ(view.jumps, 1);
    EXPECT_FALSE(ids(history.events()).contains(far));
    // The message was added below the reader, so the offset has to stay where it was.
    EXPECT_EQ(view.offset(), 500);
}

// One batch holds every kind of change at once: a confirmed own message, one without an id,
// reactions, comments and a redaction. The timeline has to take it as a single change and ask the
// server as little as possible.
TEST_F(RoomStateStand, OneBatchReplacesThePlaceholderRefetchesOncePerEventAndTakesTheRedactedOut) {
    const QString post = sendAs(kPavelLogin, roomId, "пост");
    const QString other = sendAs(kPavelLogin, roomId, "другое");
    connectRoot();
    RoomState& state = open(roomId);
    settle();
    RoomHistoryState& history = *state.historyState();
    // Both posts have to be loaded already, since reactions and comments on events that are not
    // loaded are passed over.
    ASSERT_TRUE(history.knowAboutEvent(post));
    ASSERT_TRUE(history.knowAboutEvent(other));

    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    EventInit placeholder;
    placeholder.eventId = "txn-1";
    placeholder.type = "m.room.message";
    placeholder.content = boost::json::object{{"msgtype", "m.text"}, {"body", "моё"}};
    placeholder.originServerTsMs = now;
    placeholder.roomId = roomId;
    placeholder.isFake = true;
    placeholder.status = EventStatus::SENDING;
    // The transaction id under "unsigned" is what ties the server's copy to this placeholder; the
    // ids of the two events differ.
    placeholder.unsignedData = boost::json::object{{"transaction_id", "txn-1"}};
    history.appendEvent(Event(placeholder), Direction::backwards);
    // The expected list is the present one with two edits: the placeholder's place is taken by
    // "$mine" and the redacted post is left out. It thereby checks the order too.
    QStringList expected = ids(history.knownEvents());
    const qsizetype at = expected.indexOf("txn-1");
    ASSERT_GE(at, 0);
    // In place of the placeholder; the redacted post leaves the timeline.
    expected[at] = "$mine";
    expected.removeAll(post);

    // From here on the requests are those of the batch, which the fetch counts below depend on.
    stand.clearRequests();
    int changes = 0;
    // Begins to count after the placeholder was added. The notifier works for as long as
    // `counting` lives.
    const QPropertyNotifier counting = history.bindableEvents().addNotifier([&] { ++changes; });
    MessengerSyncEvents batch;
    batch.roomId = roomId;
    // Carries "txn-1" under "unsigned", so it replaces the placeholder in its own row and is not
    // added as a new one.
    batch.messages << message("$mine", roomId, now, "моё", R"({"transaction_id": "txn-1"})");
    // An event without an id cannot be told from others, so it must leave no row.
    batch.messages << message("", roomId, now, "без id");
    // Three reactions to one message have to lead to one re-fetch, not three.
    for (int i = 0; i < 3; ++i)
        batch.reactions << ReactionEvent{QString("$r%1").arg(i), other, "👍", kPavel, roomId};
    // Reacts to an event that is not in the timeline: nothing is fetched for it.
    batch.reactions << ReactionEvent{"$r-unknown", "$not-loaded", "👍", kPavel, roomId};
    EventInit comment;
    comment.type = "m.comment";
    comment.content = boost::json::object{{"m.relates_to", {{"event_id", post.toStdString()}}}};
    // Both comments belong to the post that the same batch redacts, so neither may bring it back.
    for (int i = 0; i < 2; ++i) {
        comment.eventId = QString("$c%1").arg(i);
        batch.comments << Event(comment);
    }
    // Taken back on the server too, so that the re-fetches give the redacted copy.
    const QByteArray redacted = stand.control(
        "POST", "/_stand/homeserver/send",
        R"({"sender": ")" + kPavelLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() +
            R"(", "type": "m.room.redaction", "redacts": ")" + post.toUtf8() + R"(", "content": {}})");
    EventInit redaction;
    redaction.eventId = QString::fromStdString(
        std::string(boost::json::parse(redacted.toStdString()).at("event_id").as_string()));
    redaction.type = "m.room.redaction";
    redaction.redacts = post;
    redaction.roomId = roomId;
    batch.redactions << Event(redaction);
    history.handleSyncEvents(batch);

    // The list is published once for the whole batch; one change per event would redraw the view
    // again and again.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ids(history.knownEvents()), expected);
    // The redaction acts on the post and gets no row of its own.
    EXPECT_FALSE(ids(history.events()).contains(redaction.eventId));
    EXPECT_FALSE(ids(history.knownEvents()).contains(post));

    // The reacted message's re-fetch has answered.
    ASSERT_TRUE(spinUntil([&] {
        // The state is null until a re-fetch has been asked for and loading until it is answered,
        // so both are checked.
        const NetworkState* refetch = history.eventLoadedState(other);
        return refetch && !refetch->isLoading();
    }));
    settle();
    const auto fetches = requestsTo(roomPrefix(roomId) + "/event/", "GET");
    QStringList fetched;
    for (const auto& r : fetches)
        fetched << QUrl::fromPercentEncoding(r.path.section('/', -1).toUtf8());
    // The reacted message once; the post's comments ask for it at most once, and nothing brings
    // it back.
    EXPECT_EQ(fetched.count(other), 1);
    EXPECT_LE(fetched.count(post), 1);
    EXPECT_FALSE(fetched.contains("$not-loaded"));
    EXPECT_FALSE(ids(history.knownEvents()).contains(post));

    // The same message from a page and from the sync is one row.
    history.appendEvent(message("$mine", roomId, now, "моё"), Direction::forwards);
    history.appendEvent(message("$mine", roomId, now, "моё"));
    // The event came by the batch and was then added in two more ways; it still has to be one row.
    EXPECT_EQ(ids(history.knownEvents()).count("$mine"), 1);
}

TEST_F(RoomStateStand, AJumpToAnUnloadedEventLoadsItsWindowScrollsAndHighlights) {
    // A view of 800 does not need this many events, so the older part stays unloaded and the jump
    // has something to fetch.
    const QString big = generatedRoom(300);
    const QString old = QString::fromStdString(std::string(
        boost::json::parse(stand.control("GET", "/_stand/homeserver/rooms/" + zanth::pathSegment(big).toUtf8()).toStdString())
            .at("timeline")
            .as_array()
            .at(40)
            .as_object()
            .at("event_id")
            .as_string()));
    connectRoot();
    RoomState& state = open(big);
    FakeTimelineViewport& view = draw(state);
    settle();
    RoomHistoryState& history = *state.historyState();
    // The test depends on this: with the event already loaded no window would be requested.
    ASSERT_FALSE(history.knowAboutEvent(old));
    stand.clearRequests();

    runSync(state.scrollToEventId(old));
    const auto windows = requestsTo(roomPrefix(big) + "/context/", "GET");
    // One request for the window around the event, not page after page back to it.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(queryValue(windows[0], "limit"), "80");
    // Taken after the window was loaded, since an index from before would point at another row.
    const std::optional<int> index = history.indexOfEventId(old);
    ASSERT_TRUE(index);
    EXPECT_EQ(view.scrolledToIndexes, QList<int>{*index});
    EXPECT_EQ(view.highlights, (QList<QPair<int, int>>{{*index, 700}}));
    // The window ends well before the newest message, so the history keeps a token for loading the
    // newer ones.
    EXPECT_TRUE(history.forwardsToken().has_value());

    // The scroll-down button: only more than 60 px above the newest end.
    view.scrollTo(view.minExtent() + 60, TimelineViewport::UserDirection::towardsNewest);
    EXPECT_FALSE(state.showScrollDownButton());
    view.scrollTo(view.minExtent() + 61, TimelineViewport::UserDirection::towardsNewest);
    EXPECT_TRUE(state.showScrollDownButton());

    // Going to the open room with an event asks its store to scroll there.
    const nav::RoomHooks hooks = roomStoreHooks([this] { return root.get(); });
    // The first event of the sorted list sits at index 0, which is the index expected for this
    // second scroll.
    hooks.scrollToEventId(big, history.sortedKnownEvents().first().eventId());
    ASSERT_TRUE(spinUntil([&] { return view.scrolledToIndexes.size() == 2; }));
    EXPECT_EQ(view.scrolledToIndexes.last(), 0);

    // Still missing after two windows: nothing more, no scroll.
    stand.clearRequests();
    runSync(state.scrollToEventId("$missing:lumo.test"));
    // An event the server does not have costs two window requests and then the attempt ends.
    EXPECT_EQ(requestsTo(roomPrefix(big) + "/context/", "GET").size(), 2u);
    EXPECT_EQ(view.scrolledToIndexes.size(), 2);

    // Down to the newest end after a jump into the past: emptied, reloaded from the newest.
    stand.clearRequests();
    // The loaded window does not reach the newest message, so scrolling down cannot get there: the
    // lists are emptied and loaded anew.
    runSync(history.scrollToEnd());
    ASSERT_TRUE(spinUntil([&] { return view.jumps == 1; }));
    const auto reloaded = pages(big);
    ASSERT_GE(reloaded.size(), 1u);
    // An empty "from" again means the newest end, not a continuation from the old window.
    EXPECT_EQ(queryValue(reloaded[0], "from"), "");
    EXPECT_FALSE(history.knowAboutEvent(old));
    // With the newest message loaded there is nothing further forward, so the token is gone.
    EXPECT_FALSE(history.forwardsToken().has_value());
}

TEST_F(RoomStateStand, AMessageTheUserSendsWhileTheRoomIsOpenNeverGetsTheUnreadDivider) {
    // Never read: the newest message at the opening is the first unread one. After the room's
    // creation, which would otherwise be the newest.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(1);
    sendAs(kPavelLogin, roomId, "первое", start);
    const QString newest = sendAs(kPavelLogin, roomId, "второе", start.addSecs(60));
    connectRoot();
    RoomState& state = open(roomId);
    // The divider needs unread notifications at the opening; without them the rest of the test
    // would say nothing.
    ASSERT_GE(state.notificationCount(), 1);
    draw(state);
    settle();
    RoomHistoryState& history = *state.historyState();
    // The list runs newest first, so the event just before the divider in it is the one drawn
    // right below the line. An empty string means that no divider follows an event.
    const auto dividerFollows = [&]() -> QString {
        const QList<Event> drawn = history.events();
        for (qsizetype i = 0; i + 1 < drawn.size(); ++i)
            if (drawn[i + 1].eventClass() == EventClass::unreadDivider)
                return drawn[i].eventId();
        return {};
    };
    ASSERT_EQ(dividerFollows(), newest);

    // 120 seconds after the first message, so the user's own message is the newest in the room.
    const QString mine = sendAs(kLogin, roomId, "мой ответ", start.addSecs(120));
    // The next sync brings it, on the program's clock.
    ASSERT_TRUE(spinUntil([&] {
        // Each round moves the clock by two seconds until a sync has brought the message; a single
        // step could be too early.
        step(2s);
        return history.getEventById(mine).has_value();
    }));
    EXPECT_EQ(dividerFollows(), newest) << "the divider stays above the first message of the others";
}

TEST_F(RoomStateStand, ReadMarkersOnlyWhileUnreadAndOnceScrollingSettles) {
    const QString quiet = roomWith("private_chat", {kPavelLogin});
    // A minute apart, so that "sent later than the marker" is plain.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QString mine = sendAs(kLogin, roomId, "моё", start);
    // The marker on the user's own message makes exactly the three later ones unread.
    runSync(repository().setRoomReadMarker(mine, roomId));
    QStringList unread;
    // They lie 60, 120 and 180 seconds after the own message. The start is ten minutes back, so
    // all three are still in the past.
    for (int i = 0; i < 3; ++i)
        unread << sendAs(kPavelLogin, roomId, QString("новое %1").arg(i), start.addSecs(60 * (i + 1)));
    connectRoot();
    // Other rooms may have unread messages too, so the end compares with this number and not with
    // zero.
    const std::int64_t badgeBefore = root->unreadBadgeCount();

    // A room without unread notifications: nothing is marked however it is scrolled.
    RoomState& calm = open(quiet);
    FakeTimelineViewport& calmView = draw(calm);
    settle();
    // Every event is reported as seen and the view is scrolled both ways: what keeps the marker
    // back is the room having nothing unread.
    for (const Event& e : calm.historyState()->knownEvents())
        calm.historyState()->handleEventVisibilityChanged(true, e);
    calmView.scrollTo(100, TimelineViewport::UserDirection::towardsOldest);
    calmView.scrollTo(0, TimelineViewport::UserDirection::towardsNewest);
    // Far beyond the 200 ms that the marker needs in an unread room, as shown below.
    timers.advance(1500ms);
    settle();
    EXPECT_TRUE(requestsTo(roomPrefix(quiet) + "/read_markers", "POST").empty());

    RoomState& state = open(roomId);
    ASSERT_EQ(state.notificationCount(), 3);
    FakeTimelineViewport& view = draw(state);
    settle();
    RoomHistoryState& history = *state.historyState();
    // The divider stands right above the first unread message (after it in the newest-first list).
    const QList<Event> drawn = history.events();
    // Found by its id, since the position depends on whatever else the room holds.
    qsizetype first = -1;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        if (drawn[i].eventId() == unread[0])
            first = i;
    }
    ASSERT_GE(first, 0);
    // The next line reads the row after the first unread one, so that row has to exist.
    ASSERT_LT(first + 1, drawn.size());
    EXPECT_EQ(drawn[first + 1].eventClass(), EventClass::unreadDivider);

    // The ids are computed from the room and the event, so the store can find the notifications of
    // the messages that were read.
    for (const QString& id : unread)
        shownNotifications << messageNotificationIdFor(roomId, id);
    stand.clearRequests();
    for (const QString& id : unread)
        history.handleEventVisibilityChanged(true, *history.getEventById(id));
    // Several scrolls in a row: the marker has to wait until the last one has settled.
    for (double offset : {30.0, 20.0, 10.0})
        view.scrollTo(offset, TimelineViewport::UserDirection::towardsNewest);
    // 199 ms after the last scroll nothing has gone out, and one millisecond later the marker
    // does: the pause is exactly 200 ms.
    timers.advance(199ms);
    settle();
    EXPECT_TRUE(requestsTo(roomPrefix(roomId) + "/read_markers", "POST").empty());
    timers.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(roomPrefix(roomId) + "/read_markers", "POST").empty(); }));
    settle();
    const auto markers = requestsTo(roomPrefix(roomId) + "/read_markers", "POST");
    // Three seen messages and three scrolls give one marker.
    ASSERT_EQ(markers.size(), 1u);
    const auto body = boost::json::parse(markers[0].body.toStdString()).as_object();
    // It names the newest of the seen messages, which covers the two before it.
    EXPECT_EQ(body.at("m.fully_read").as_string(), unread[2].toStdString());
    // Withdrawn before the marker went out.
    EXPECT_EQ(cancelled.size(), 3);
    EXPECT_TRUE(shownNotifications.isEmpty());

    // The counter falls with the server's answer in the next sync.
    step(1s);
    ASSERT_TRUE(spinUntil([&] { return state.notificationCount() == 0; }));
    EXPECT_EQ(state.room()->badge(), 0);
    // The badge of the whole app goes down by the three messages of this room and by nothing else.
    ASSERT_TRUE(spinUntil([&] { return root->unreadBadgeCount() == badgeBefore - 3; }));
}

TEST_F(RoomStateStand, TypingSendsOneNoticeAndItsStopButNothingInAChannel) {
    const QString channel = roomWith("public_chat");
    connectRoot();
    RoomState& state = open(roomId);
    stand.clearRequests();
    // Three changes within the same moment are one spell of typing and send one notice.
    for (const QString& text : {QStringLiteral("п"), QStringLiteral("пр"), QStringLiteral("при")})
        state.onInputBarChanged(text);
    const QString path = roomPrefix(roomId) + "/typing/";
    ASSERT_TRUE(spinUntil([&] { return requestsTo(path, "PUT").size() == 1; }));
    EXPECT_EQ(boost::json::parse(requestsTo(path, "PUT")[0].body.toStdString()),
              boost::json::parse(R"({"timeout": 30000, "typing": true})"));
    // The stop goes out two seconds after the last change: not at 1999 ms, but at 2000.
    timers.advance(1999ms);
    settle();
    EXPECT_EQ(requestsTo(path, "PUT").size(), 1u);
    timers.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return requestsTo(path, "PUT").size() == 2; }));
    EXPECT_EQ(boost::json::parse(requestsTo(path, "PUT")[1].body.toStdString()),
              boost::json::parse(R"({"typing": false})"));
    // The end of the typing notice leaves the text in the input alone.
    EXPECT_EQ(state.inputText(), "при");

    RoomState& inChannel = open(channel);
    ASSERT_TRUE(inChannel.isChannel());
    inChannel.onInputBarChanged("а");
    // As long as the stop takes in a group, so neither a notice nor its stop was sent.
    timers.advance(2s);
    settle();
    EXPECT_TRUE(requestsTo(roomPrefix(channel) + "/typing/", "PUT").empty());
}

TEST_F(RoomStateStand, SendsFailAndRetryOnceAndAFailedEditGoesBackToTheInput) {
    connectRoot();
    RoomState& state = open(roomId);
    settle();
    RoomHistoryState& history = *state.historyState();

    // Text of blanks alone is refused before anything is sent: no request is kept and no
    // placeholder is drawn.
    state.onInputBarChanged("   ");
    const LoadResult<Event> blank = runSync(state.sendText());
    EXPECT_EQ(blank.errorMessage(), "Пусто");
    EXPECT_TRUE(state.sendingRequests().isEmpty());

    // The send fails: the FAILED placeholder keeps the time of its SENDING one.
    testsupport::StandScript refuse;
    // The script answers one send, which is why the retry below gets through and the same script
    // is given to the stand again for the edit.
    refuse.method = "PUT";
    refuse.path = "/_matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}";
    refuse.status = 500;
    refuse.json = R"({"errcode": "M_UNKNOWN", "error": "нет"})";
    stand.script(refuse);
    state.onInputBarChanged("привет");
    QList<EventStatus> statuses;
    std::optional<std::int64_t> sendingAt;
    // The placeholder is SENDING only while sendText() runs, so its states are collected from the
    // list's changes; afterwards just the last one could be seen.
    const QPropertyNotifier follow = history.bindableEvents().addNotifier([&] {
        for (const Event& e : history.events()) {
            if (e.isFake()) {
                statuses << e.status();
                // Keeps the time of the first SENDING placeholder, to compare it with the failed
                // one.
                if (e.status() == EventStatus::SENDING && !sendingAt)
                    sendingAt = e.originServerTsMs();
            }
        }
    });
    const LoadResult<Event> failed = runSync(state.sendText());
    EXPECT_FALSE(failed.isSuccess());
    // The text has moved into the failed message, so the input is empty although the send failed.
    EXPECT_TRUE(state.inputText().isEmpty());
    ASSERT_EQ(state.sendingRequests().size(), 1);
    // A copy: the list loses this entry when the retry succeeds, and a reference would then point
    // at nothing.
    const SendMessageRequest request = state.sendingRequests().first();
    // A placeholder is filed under its transaction id until the server has given the message an id
    // of its own.
    const std::optional<Event> placeholder = history.getEventById(request.transactionId);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->status(), EventStatus::FAILED);
    ASSERT_TRUE(sendingAt);
    // An unchanged time keeps the message in its place in the timeline when it fails.
    EXPECT_EQ(placeholder->originServerTsMs(), *sendingAt);
    EXPECT_TRUE(statuses.contains(EventStatus::SENDING));

    // The retry goes through: the placeholder and the request go, the server's event stays.
    const LoadResult<Event> retried = runSync(state.sendMessage(request));
    ASSERT_TRUE(retried.isSuccess()) << retried.errorMessage().toStdString();
    EXPECT_TRUE(state.sendingRequests().isEmpty());
    // The placeholder and the server's event have different ids, so both could be drawn if the
    // first were not taken out.
    EXPECT_FALSE(history.knowAboutEvent(request.transactionId));
    EXPECT_TRUE(history.knowAboutEvent(retried.data->eventId()));

    // A failed edit: its text and its target are back in the input.
    const Event target = *retried.data;
    // An edit works on the selection: the event is selected first, then the action puts its text
    // into the input.
    state.setSelectedEvents({target});
    state.editSelectedEventAction();
    EXPECT_EQ(state.inputText(), "привет");
    state.onInputBarChanged("привет!");
    stand.script(refuse);
    const LoadResult<Event> edit = runSync(state.sendText());
    EXPECT_FALSE(edit.isSuccess());
    // Unlike a new message, a failed edit gives its text back. The store's text and that of the
    // field's controller both have to hold it.
    EXPECT_EQ(state.inputText(), "привет!");
    EXPECT_EQ(state.inputController().text(), "привет!");
    ASSERT_TRUE(state.editEvent());
    EXPECT_EQ(state.editEvent()->eventId(), target.eventId());
    // The edit is back in the input, so it must not wait among the failed sends as well.
    EXPECT_TRUE(state.sendingRequests().isEmpty());
    // The edit's placeholder has to be gone from the timeline, too.
    for (const Event& e : history.knownEvents())
        EXPECT_FALSE(e.isFake()) << e.eventId().toStdString();
}

// The playlist is gathered from several shapes of message: a direct voice message, and voice or
// music wrapped in a forward. What cannot be played or parsed is passed over and does not spoil
// the rest.
TEST_F(RoomStateStand, VoiceAndMusicMessagesForwardedOnesTooMakeTheRoomsPlaylist) {
    const boost::json::object voiceContent{
        {"msgtype", "m.audio"}, {"body", "голосовое"}, {"url", "mxc://lumo.test/voice"},
        {"filename", "voice.ogg"}, {"fileInfo", boost::json::object{{"duration", 1000}}}};
    // One a minute, so that their order is their times'.
    std::int64_t at = timers.now().toMSecsSinceEpoch() - 3600 * 1000;
    // Starts an hour back and adds a minute per call, so the messages stay in the past and in a
    // fixed order.
    const auto next = [&at] { return at += 60 * 1000; };
    sendAs(kPavelLogin, roomId, "до", QDateTime::fromMSecsSinceEpoch(next()));
    const QString ownVoice = sendContentAs(kPavelLogin, roomId, voiceContent, next());
    // The song is not in the content itself but in the first entry of "extra", and its address has
    // to be taken from there.
    const boost::json::object music{
        {"type", "m.room.message"}, {"event_id", "$orig-music"}, {"origin_server_ts", 1},
        {"content", {{"msgtype", "m.music"}, {"body", "песня"},
                     {"extra", boost::json::array{boost::json::object{
                                   {"msgtype", "m.audio"}, {"filename", "song.mp3"}, {"url", "mxc://lumo.test/song"}}}}}}};
    const QString forwardedMusic = sendContentAs(kPavelLogin, roomId, forwardOf("m.music", music), next());
    // This inner event has a content and nothing else: no type, id or time of its own.
    const boost::json::object voiceInner{{"content", voiceContent}};
    const QString forwardedVoice = sendContentAs(kPavelLogin, roomId, forwardOf("m.audio", voiceInner), next());
    // A forwarded photo and a forward whose inner text is no JSON play nothing.
    sendContentAs(kPavelLogin, roomId, forwardOf("m.image", {{"content", {{"msgtype", "m.image"}}}}), next());
    // The "text" here is a plain word, so the second parse fails and the message has to be left
    // out.
    sendContentAs(kPavelLogin, roomId,
                  {{"msgtype", "m.forward_message"}, {"body", R"({"forward_message_type": "m.audio", "text": "нет"})"}},
                  next());
    sendAs(kPavelLogin, roomId, "после", QDateTime::fromMSecsSinceEpoch(next()));
    connectRoot();
    RoomState& state = open(roomId);
    settle();

    QStringList ids;
    for (const PlayableMedia& media : state.medias())
        ids << media.eventId();
    // The ids are those of the forwarding messages, not the "$orig-music" inside.
    EXPECT_EQ(ids, (QStringList{forwardedVoice, forwardedMusic, ownVoice})) << "newest first";
    const QList<PlayableMedia> medias = state.medias();
    ASSERT_EQ(medias.size(), 3);
    EXPECT_EQ(medias[0].kind, PlayableMedia::Kind::voice);
    EXPECT_EQ(medias[1].kind, PlayableMedia::Kind::music);
    // The address of the inner song, reached through the forward and "extra".
    EXPECT_EQ(medias[1].message.url, "mxc://lumo.test/song");
    EXPECT_EQ(medias[2].message.url, "mxc://lumo.test/voice");

    // Played, one of them has the rest after it, oldest first: the next one is the newer one.
    runSync(state.playMedia(medias[1]));
    QStringList playlist;
    for (const PlayableMedia& media : root->mediasState().playlist())
        playlist << media.eventId();
    // The reverse of medias(): in a playlist the older message plays first and the newer one
    // follows.
    EXPECT_EQ(playlist, (QStringList{ownVoice, forwardedMusic, forwardedVoice}));
}

TEST_F(RoomStateStand, APublicRoomTheUserHasNotJoinedComesFromTheDirectory) {
    // Anna makes these rooms and adds nobody, so the user is not a member; whether the directory
    // lists a room depends on "visibility" alone.
    const auto room = [this](const char* name, const char* visibility) {
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            QByteArray(R"({"creator": "anna.sokolova@go.lumo.test", "preset": "public_chat", "name": ")") + name +
                R"(", "visibility": ")" + visibility + R"("})");
        return QString::fromStdString(std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    };
    const QString listed = room("Новости", "public");
    const QString unlisted = room("Закрытая", "private");
    connectRoot();

    RoomState* state = root->getRoomState(listed);
    // The room's name is passed along here, which the openings of joined rooms leave empty.
    runSync(state->initialize(std::nullopt, QStringLiteral("Новости"), true));
    settle();
    EXPECT_FALSE(state->isInitializing());
    ASSERT_TRUE(state->isRoomInitialized());
    EXPECT_FALSE(state->isJoined());
    // The user can see the room without having joined it: the room is there, while everything that
    // needs membership stays empty.
    EXPECT_EQ(state->room()->id(), listed);
    // Not joined: no search, subscription or history until the user joins.
    EXPECT_FALSE(state->hasSyncEventsSubscription());
    EXPECT_EQ(state->historyState(), nullptr);
    EXPECT_FALSE(requestsTo("/_matrix/client/v3/directory/list/room/" + zanth::pathSegment(listed), "GET").empty());
    // The root store's run and the route's run asked both: one entry.
    EXPECT_EQ(root->publicChannelsState().rooms().size(), 1);

    // The same steps for a room that is not listed: the search ends, but there is no room to show.
    RoomState* hidden = root->getRoomState(unlisted);
    runSync(hidden->initialize(std::nullopt, QStringLiteral("Закрытая"), true));
    settle();
    EXPECT_FALSE(hidden->isInitializing());
    EXPECT_FALSE(hidden->isRoomInitialized());
    // Still the one entry from before, so the failed search left nothing behind.
    EXPECT_EQ(root->publicChannelsState().rooms().size(), 1);

    // Logout forgets the directory entries.
    runSync(root->dispose());
    EXPECT_TRUE(root->publicChannelsState().rooms().isEmpty());
}

TEST_F(RoomStateStand, TheRoomsLoadedMembersAnswerWithoutAnotherRequest) {
    connectRoot();
    RoomState& state = open(roomId);
    // Empty until the members have been loaded, which goes on after open() has returned.
    ASSERT_TRUE(spinUntil([&] { return state.loadedMembers().has_value(); }));
    QStringList members;
    for (const User& user : *state.loadedMembers())
        members << user.memberId();
    // Sorted because the order in which the members come is not part of what is checked.
    members.sort();
    EXPECT_EQ(members, (QStringList{kMe, kPavel}));
}

TEST_F(RoomStateStand, AnAlbumLosesItsFailedPhotoAndAnEditOfItsCaptionKeepsTheRest) {
    // Only the noisy photo is above the server's upload limit.
    stand.control("PATCH", "/_stand/homeserver/config", R"({"max_upload_size": 400000})");
    // Two kinds of picture: a smooth gradient that JPEG makes small, and noise that it can hardly
    // shrink. Size and noise together put one file above 400000 bytes.
    const auto photo = [](const QString& name, int width, int height, bool noisy) {
        QImage image(width, height, QImage::Format_RGB32);
        // A fixed seed gives the same noise and thus the same file size in every run.
        quint32 seed = 7;
        for (int y = 0; y < height; ++y) {
            // Format_RGB32 keeps each pixel in 32 bits, so a line can be written as QRgb values.
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // The unsigned product wraps around at 32 bits, which is what keeps this simple
                // generator going.
                seed = seed * 1664525u + 1013904223u;
                // The shift drops the lowest byte, which varies least in a generator of this kind.
                row[x] = noisy ? (seed >> 8) : qRgb(x % 256, y % 256, 128);
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        return std::shared_ptr<const MessengerFile>(std::make_shared<MessengerImageFile>(bytes, name));
    };
    connectRoot();
    RoomState& state = open(roomId);
    settle();
    const LoadResult<Event> sent = runSync(state.sendAlbums(
        {photo("a.jpg", 300, 200, false), photo("b.jpg", 1200, 900, true), photo("c.jpg", 300, 200, false)},
        QStringLiteral("Отпуск")));
    // One photo was refused, and the album still counts as sent with the other two.
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    const auto names = [](const boost::json::object& content) {
        QStringList out;
        for (const auto& item : content.at("extra").as_array())
            out << QString::fromStdString(std::string(item.at("body").as_string()));
        return out;
    };
    // The failed photo is taken out and the others keep their order.
    EXPECT_EQ(names(sent.data->content()), (QStringList{"a.jpg", "c.jpg"}));

    stand.clearRequests();
    state.setSelectedEvents({*sent.data});
    state.editSelectedEventAction();
    // For an album the editable text is its caption.
    EXPECT_EQ(state.inputText(), "Отпуск");
    state.onInputBarChanged("Отпуск на море");
    const LoadResult<Event> edited = runSync(state.sendText());
    ASSERT_TRUE(edited.isSuccess()) << edited.errorMessage().toStdString();
    const auto puts = requestsTo(roomPrefix(roomId) + "/send/m.room.message/", "PUT");
    // One request for the edit: the photos are not sent again as messages.
    ASSERT_EQ(puts.size(), 1u);
    const boost::json::object edit = boost::json::parse(puts[0].body.toStdString()).as_object();
    EXPECT_EQ(edit.at("msgtype").as_string(), "m.multiphotos");
    // An edit carries its content twice, outside for clients that do not know edits and under
    // "m.new_content" for the others. The photos have to be in both, or the album would lose them.
    const boost::json::object& replacement = edit.at("m.new_content").as_object();
    EXPECT_EQ(replacement.at("body").as_string(), "Отпуск на море");
    EXPECT_EQ(names(replacement), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(names(edit), (QStringList{"a.jpg", "c.jpg"}));
    // The server's copy bundles the edit: the album shows its new caption and keeps its photos.
    ASSERT_TRUE(edited.data->isEdited());
    EXPECT_EQ(edited.data->text(), "Отпуск на море");
    EXPECT_EQ(names(edited.data->content()), (QStringList{"a.jpg", "c.jpg"}));
}

TEST_F(RoomStateStand, AnotherUsersRedactionTakesTheMessageOutLiveAndFromTheServerWhileAnEditShowsInPlace) {
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    // One second apart, so the order newest first is changed, taken, kept.
    const QString kept = sendAs(kPavelLogin, roomId, "остаётся", QDateTime::fromMSecsSinceEpoch(now - 3000));
    const QString taken = sendAs(kPavelLogin, roomId, "удалят", QDateTime::fromMSecsSinceEpoch(now - 2000));
    const QString changed = sendAs(kPavelLogin, roomId, "старый текст", QDateTime::fromMSecsSinceEpoch(now - 1000));
    connectRoot();
    RoomState& state = open(roomId);
    settle();
    RoomHistoryState& history = *state.historyState();
    // Remembered so that rows added later, such as the edit itself, can be told from the three
    // messages.
    const QStringList before = ids(history.knownEvents());
    ASSERT_TRUE(before.contains(kept) && before.contains(taken) && before.contains(changed));

    // Pavel takes one message back and edits another, as his client does.
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": ")" + kPavelLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() +
                      R"(", "type": "m.room.redaction", "redacts": ")" + taken.toUtf8() + R"(", "content": {}})");
    // The outer body with its star is for clients that do not know edits; the new text is the one
    // under "m.new_content".
    const boost::json::object edit{
        {"msgtype", "m.text"},
        {"body", "* новый текст"},
        {"m.new_content", {{"msgtype", "m.text"}, {"body", "новый текст"}}},
        {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", changed.toStdString()}}}};
    sendContentAs(kPavelLogin, roomId, edit, now);
    stand.clearRequests();
    step(1s);
    // Both effects are awaited together, as they may arrive in different syncs.
    ASSERT_TRUE(spinUntil([&] {
        const auto edited = history.getEventById(changed);
        return !history.getEventById(taken) && edited && edited->text() == "новый текст";
    }));
    settle();
    EXPECT_TRUE(history.getEventById(changed)->isEdited());
    EXPECT_EQ(history.getEventById(kept)->text(), "остаётся");
    QStringList shown;
    // Filtered by the list from before, so new rows do not disturb the comparison of the order.
    for (const QString& id : ids(history.knownEvents())) {
        if (before.contains(id))
            shown << id;
    }
    EXPECT_EQ(shown, (QStringList{changed, kept})) << "the rest keep their order";
    EXPECT_TRUE(requestsTo(roomPrefix(roomId) + "/event/", "GET").empty()) << "shown without a re-fetch";
    // The room keeps events of its own for the room list, beside the timeline, so it has to follow
    // the redaction and the edit as well.
    const std::shared_ptr<Room> room = state.room();
    EXPECT_FALSE(ids(room->initialEvents()).contains(taken));
    ASSERT_TRUE(room->lastDisplayedEvent());
    EXPECT_EQ(room->lastDisplayedEvent()->eventId(), changed);
    EXPECT_EQ(room->lastDisplayedEvent()->text(), "новый текст");

    // What the server gives later (a page, a re-fetch) is the same.
    const LoadResult<Event> refetchedEdit = runSync(repository().fetchEventById(changed, roomId));
    ASSERT_TRUE(refetchedEdit.isSuccess() && refetchedEdit.data);
    EXPECT_EQ(refetchedEdit.data->text(), "новый текст");
    EXPECT_TRUE(refetchedEdit.data->isEdited());
    const LoadResult<Event> refetchedGone = runSync(repository().fetchEventById(taken, roomId));
    ASSERT_TRUE(refetchedGone.isSuccess() && refetchedGone.data);
    // The server still answers for a redacted event, but with a copy marked as deleted.
    EXPECT_TRUE(refetchedGone.data->isDeleted());
    // Both ways into the timeline are tried, adding and updating: each has to refuse the deleted
    // copy.
    history.appendEvent(*refetchedGone.data);
    history.addOrUpdate(*refetchedGone.data);
    settle();
    EXPECT_FALSE(history.getEventById(taken)) << "a deleted copy from the server does not come back";
    EXPECT_FALSE(ids(room->initialEvents()).contains(taken));
}

TEST_F(RoomStateStand, ARoomTheUserLeftNamesItsSendersFromTheMembersTheServerStillGives) {
    const QString said = sendAs(kPavelLogin, roomId, "привет");
    MessengerState& messenger = connectRoot();
    runSync(messenger.actionsState().leaveRoom(messenger.getRoomById(roomId), false));
    // The root learns of the leaving from a sync; until then the membership would still be the old
    // one.
    runSync(messenger.syncState().doSync());
    const std::shared_ptr<Room> room = messenger.getRoomById(roomId);
    ASSERT_TRUE(room);
    ASSERT_EQ(room->membership(), Membership::leave);
    stand.clearRequests();
    // Built by hand, so that asking for its sender is what sets off the loading of the members.
    const Event event = message(said, roomId, QDateTime::currentMSecsSinceEpoch(), "привет");
    // The first calls have no name yet: asking for it starts the request, and a later call finds
    // the answer.
    ASSERT_TRUE(spinUntil([&] { return event.senderName() == QStringLiteral("Кузнецов Павел"); }))
        << event.senderName().value_or("(none)").toStdString();
    settle();
    // The wait above asks for the name many times, yet the members are loaded once.
    EXPECT_EQ(requestsTo(roomPrefix(roomId) + "/members", "GET").size(), 1u) << "asked once";
    EXPECT_TRUE(requestsTo(roomPrefix(roomId) + "/state/", "GET").empty());
}

TEST_F(RoomStateStand, ADraftStaysWithItsRoomUntilLogout) {
    const QString other = createRoom("Другая");
    connectRoot();
    RoomState& a = open(roomId);
    // The field's controller and the store's text are set separately, as typing into the field
    // would do both.
    a.inputController().setText("черновик");
    a.onInputBarChanged("черновик");
    RoomState& b = open(other);
    // A text in the second room must not replace the draft of the first.
    b.onInputBarChanged("другое");
    RoomState& again = open(roomId);
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(again.inputText(), "черновик");
    EXPECT_EQ(again.inputController().text(), "черновик");
    // The badges of every room but the open one. The sum in the lambda leaves out both rooms, and
    // the second one is added by itself.
    EXPECT_EQ(again.othersUnreadNotificationsCount(), b.room()->badge() + [&] {
        std::int64_t sum = 0;
        for (const RoomPtr& r : root->rooms())
            if (r->id() != roomId && r->id() != other)
                sum += r->badge();
        return sum;
    }());
}

} // namespace

} // namespace messenger_stand

using namespace messenger_stand;

// The program ends with one send refused and one still hanging: the next start shows both failed,
// offering "Повторить" and "Отменить"; a retry keeps its transaction id, so the server holds one
// copy; a cancelled one is gone for good; a kept record that does not read costs nothing else.
TEST_F(RoomStateStand, UnconfirmedSendsOutliveARestartAndARetryKeepsItsTransactionId) {
    // Plays the end of the program and its next start. flush() puts the waiting writes on the
    // disk, and the root goes before the storage it points to. Stores obtained earlier are gone
    // afterwards, so each test opens its room again.
    const auto restart = [this] {
        runSync(root->dispose());
        runSync(storage->flush());
        setMessengerRoot(nullptr);
        ServiceRegistry::instance().unregister<MessengerStateReader>();
        root.reset();
        storage.reset();
        connectRoot();
    };
    // The last part of the path is the transaction id, escaped; the list keeps repeated sends.
    const auto sendsTo = [this](const QString& room) {
        QStringList txns;
        for (const auto& request : requestsTo(roomPrefix(room) + "/send/m.room.message/", "PUT"))
            txns << QUrl::fromPercentEncoding(request.path.section(QLatin1Char('/'), -1).toUtf8());
        return txns;
    };
    connectRoot();
    // A pointer, since it has to be set anew after every restart.
    RoomState* state = &open(roomId);
    testsupport::StandScript refuse;
    refuse.method = "PUT";
    refuse.path = "/_matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}";
    refuse.status = 500;
    refuse.json = R"({"errcode": "M_UNKNOWN", "error": "нет"})";
    stand.script(refuse);
    state->onInputBarChanged("не потеряется");
    EXPECT_FALSE(runSync(state->sendText()).isSuccess());
    // The same request as before, but the answer never comes: the send is still open when the
    // program ends.
    testsupport::StandScript hang = refuse;
    hang.fault = testsupport::StandFault::Hang;
    stand.script(hang);
    state->onInputBarChanged("и это тоже");
    // A QCoro task starts at once, so the request goes out though nobody waits for the result. The
    // variable keeps the task until the end of the test.
    auto hanging = state->sendText();
    // The request has to have reached the stand before the restart, or this would test a send that
    // never left.
    ASSERT_TRUE(spinUntil([&] { return sendsTo(roomId).size() == 2; }));
    const QStringList firstTxns = sendsTo(roomId);
    // Beside them the cache holds a record that names nothing.
    storage->storePendingSend(roomId, QStringLiteral("broken"), 1, boost::json::object{{"text", 7}});

    restart();
    state = &open(roomId);
    // Exactly two: the record whose "text" is a number was passed over without harming the others.
    ASSERT_TRUE(spinUntil([&] { return state->sendingRequests().size() == 2; }));
    QList<SendMessageRequest> kept = state->sendingRequests();
    // Both started at one moment of the test's clock: in the order of their texts here.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.text > b.text; });
    EXPECT_EQ(kept[0].text, "не потеряется");
    EXPECT_EQ(kept[1].text, "и это тоже");
    for (const SendMessageRequest& request : kept) {
        SCOPED_TRACE(request.transactionId.toStdString());
        // The old transaction id lets the server recognise a repeated send of the same message.
        EXPECT_TRUE(firstTxns.contains(request.transactionId));
        const std::optional<Event> shown = state->historyState()->getEventById(request.transactionId);
        ASSERT_TRUE(shown);
        // The hanging send is shown as failed too, since after a restart nobody waits for its
        // answer any more.
        EXPECT_EQ(shown->status(), EventStatus::FAILED);
        EXPECT_EQ(shown->body(), *request.text);
        QStringList titles;
        for (const ZanthQuickActionData& action : buildMessageQuickActions(menuFactsOf(*state, *shown, false, false), {}))
            titles << action.title;
        EXPECT_EQ(titles, (QStringList{"Повторить", "Отменить"}));
    }
    EXPECT_TRUE(state->isRoomInitialized()) << "the room list came back with the cache";

    stand.clearRequests();
    const LoadResult<Event> retried = runSync(state->sendMessage(kept[0]));
    ASSERT_TRUE(retried.isSuccess()) << retried.errorMessage().toStdString();
    // One request, under the id of the first try.
    EXPECT_EQ(sendsTo(roomId), QStringList{kept[0].transactionId});
    // Takes away the request and its placeholder together.
    state->cancelFailedSend(kept[1].transactionId);
    EXPECT_TRUE(state->sendingRequests().isEmpty());
    EXPECT_FALSE(state->historyState()->getEventById(kept[1].transactionId));

    // A second restart shows what the storage really holds: neither the message that was sent nor
    // the cancelled one may return.
    restart();
    state = &open(roomId);
    settle();
    EXPECT_TRUE(state->sendingRequests().isEmpty());
    int copies = 0;
    for (const Event& e : state->historyState()->knownEvents()) {
        // What is left in the timeline are server events, with no placeholder among them.
        EXPECT_FALSE(e.isFake()) << e.eventId().toStdString();
        copies += e.body() == "не потеряется" ? 1 : 0;
    }
    // The message was tried twice and is there once.
    EXPECT_EQ(copies, 1);
}

// The program ends with an edit, an album of a picked photo and a recording refused: the next
// start shows each failed with "Повторить" and "Отменить"; the cache kept where the photo is and
// what it was, never its bytes; an edit refused again while the user types something else stays
// failed instead of taking the field; each retry reads what it needs again and sends under its
// own transaction id, which the server sees once; an album whose photo is gone from its place
// stays failed and sends nothing.
TEST_F(RoomStateStand, UnconfirmedEditsAndSendsWithFilesOutliveARestart) {
    // Same order as in the test above: flush before the storage goes, and the root before the
    // storage it points to.
    const auto restart = [this] {
        runSync(root->dispose());
        runSync(storage->flush());
        setMessengerRoot(nullptr);
        ServiceRegistry::instance().unregister<MessengerStateReader>();
        root.reset();
        storage.reset();
        connectRoot();
    };
    // The bodies the server got, by transaction id.
    const auto sendsTo = [this](const QString& room) {
        // Keyed by transaction id, so repeated tries under one id are one entry, the last one.
        QMap<QString, boost::json::object> sends;
        for (const auto& request : requestsTo(roomPrefix(room) + "/send/m.room.message/", "PUT"))
            sends.insert(QUrl::fromPercentEncoding(request.path.section(QLatin1Char('/'), -1).toUtf8()),
                         boost::json::parse(request.body.toStdString()).as_object());
        return sends;
    };
    QTemporaryDir dir;
    const auto writePhoto = [&](const QString& name, QColor colour) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    };
    const QString keptPath = writePhoto("отпуск.png", Qt::blue);
    const QString gonePath = writePhoto("удалю.png", Qt::red);
    // Reads the picture the way a picked file is read, so the request knows the path it came from.
    // That path is what a later start needs.
    const auto album = [](const QString& path) {
        const std::optional<MessengerImageFile> photo = runSync(MessengerImageFile::fromFile(path));
        EXPECT_TRUE(photo);
        return QList<std::shared_ptr<const MessengerFile>>{std::make_shared<const MessengerImageFile>(*photo)};
    };

    connectRoot();
    RoomState* state = &open(roomId);
    settle();
    state->onInputBarChanged("до правки");
    const LoadResult<Event> original = runSync(state->sendText());
    ASSERT_TRUE(original.isSuccess() && original.data) << original.errorMessage().toStdString();

    testsupport::StandScript refuse;
    refuse.method = "PUT";
    refuse.path = "/_matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}";
    refuse.status = 500;
    refuse.json = R"({"errcode": "M_UNKNOWN", "error": "нет"})";
    // With zero the script keeps refusing until it is removed; the default would run out after one
    // send.
    refuse.times = 0;
    // Kept to lift the refusal later, when the retries are meant to succeed.
    const std::int64_t refusing = stand.script(refuse);
    // The edit fails back into the input, as any failed edit does, and the program ends so.
    state->setSelectedEvents({*original.data});
    state->editSelectedEventAction();
    state->onInputBarChanged("после правки");
    EXPECT_FALSE(runSync(state->sendText()).isSuccess());
    EXPECT_EQ(state->inputText(), "после правки");
    // Leaves the edit, which the failed send had put back into the input. Otherwise it would still
    // be there for the sends that follow.
    state->resetInput();
    state->cancelReplyEventAction();
    EXPECT_FALSE(runSync(state->sendAlbums(album(keptPath), QStringLiteral("Отпуск"))).isSuccess());
    EXPECT_FALSE(runSync(state->sendAlbums(album(gonePath), QStringLiteral("Пропавшее"))).isSuccess());
    // Not real audio, just bytes that can be recognised again among the uploads.
    const QByteArray recording = QByteArrayLiteral("OggS голос не выдуман");
    // Built by hand with a transaction id of its own, since there is no recorder in this test.
    SendMessageRequest voice(QString(), roomId);
    voice.messageType = QStringLiteral("m.audio");
    voice.transactionId = generateUniqueTransactionId();
    voice.attachments = {std::make_shared<MessengerVoiceFile>(recording, 1500, QStringLiteral("voice.ogg"),
                                                              QList<double>{0.1, 0.5, 1.0})};
    EXPECT_FALSE(runSync(state->sendMessage(voice)).isSuccess());
    // The bodies of the first tries; their keys are the ids that the retries have to use again.
    const QMap<QString, boost::json::object> refused = sendsTo(roomId);

    // What the cache holds: the photo's place and size, the recording's bytes, sealed.
    QFile photoFile(keptPath);
    ASSERT_TRUE(photoFile.open(QIODevice::ReadOnly));
    const std::string photoBase64 = photoFile.readAll().toBase64().toStdString();
    for (const boost::json::object& record : runSync(storage->restorePendingSends())) {
        const std::string text = boost::json::serialize(record);
        // 24 base64 characters are 18 bytes. A PNG starts with 16 bytes that are the same in every
        // file, followed by its width, so this prefix would show up for either photo if its bytes
        // were stored from the start.
        EXPECT_EQ(text.find(photoBase64.substr(0, 24)), std::string::npos) << "a photo's bytes in the cache";
        if (record.contains("files") && record.at("type") == "m.multiphotos") {
            EXPECT_FALSE(record.at("files").as_array().at(0).as_object().contains("bytes")) << text;
        }
    }
    // Removed after the refused send and before the restart, so the next start finds a record
    // whose file is no longer there.
    ASSERT_TRUE(QFile::remove(gonePath));

    restart();
    state = &open(roomId);
    // The edit, two albums and the recording. The album without its file is restored like the
    // others, since the file is first needed at the retry.
    ASSERT_TRUE(spinUntil([&] { return state->sendingRequests().size() == 4; }))
        << state->sendingRequests().size();
    std::map<QString, SendMessageRequest> kept;
    for (const SendMessageRequest& request : state->sendingRequests()) {
        SCOPED_TRACE(request.transactionId.toStdString());
        EXPECT_TRUE(refused.contains(request.transactionId)) << "the transaction id of the first try";
        const std::optional<Event> shown = state->historyState()->getEventById(request.transactionId);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->status(), EventStatus::FAILED);
        QStringList titles;
        for (const ZanthQuickActionData& action : buildMessageQuickActions(menuFactsOf(*state, *shown, false, false), {}))
            titles << action.title;
        EXPECT_EQ(titles, (QStringList{"Повторить", "Отменить"}));
        // The edit is asked for first, because it has a text like the albums do; the recording has
        // no text to use as a key.
        const QString key = request.editTo ? "edit" : request.messageType == "m.audio" ? "voice" : *request.text;
        kept.emplace(key, request);
    }
    QStringList keys;
    for (const auto& [key, request] : kept)
        keys << key;
    keys.sort();
    // An assertion, since at() below throws for a key that is not there. Latin letters sort before
    // Cyrillic ones, hence this order.
    ASSERT_EQ(keys, (QStringList{"edit", "voice", "Отпуск", "Пропавшее"}));
    // The record also brings back which event the edit is for; without it the retry could not
    // replace anything.
    EXPECT_EQ(kept.at("edit").editTo->eventId(), original.data->eventId());
    EXPECT_EQ(kept.at("edit").text, "после правки");
    EXPECT_TRUE(state->historyState()->getEventById(kept.at("edit").transactionId)->isFakeEdit().value_or(false));

    // Refused again while the user types something else: the edit stays failed, not in the way.
    state->onInputBarChanged("другое");
    EXPECT_FALSE(runSync(state->sendMessage(kept.at("edit"))).isSuccess());
    EXPECT_EQ(state->inputText(), "другое");
    EXPECT_FALSE(state->editEvent());
    // The refused retry has neither lost its request nor added a second one.
    EXPECT_EQ(state->sendingRequests().size(), 4);
    EXPECT_EQ(state->historyState()->getEventById(kept.at("edit").transactionId)->status(), EventStatus::FAILED);
    // From here on the server accepts the sends again.
    stand.removeScript(refusing);
    state->resetInput();

    stand.clearRequests();
    for (const QString& key : {QStringLiteral("edit"), QStringLiteral("Отпуск"), QStringLiteral("voice")}) {
        SCOPED_TRACE(key.toStdString());
        // All three use the request as it was restored, so this also shows that the records are
        // complete.
        const LoadResult<Event> retried = runSync(state->sendMessage(kept.at(key)));
        EXPECT_TRUE(retried.isSuccess()) << retried.errorMessage().toStdString();
        // The placeholder goes with the successful retry.
        EXPECT_FALSE(state->historyState()->getEventById(kept.at(key).transactionId));
    }
    const QMap<QString, boost::json::object> sent = sendsTo(roomId);
    // Three retries, three transaction ids.
    EXPECT_EQ(sent.keys().size(), 3);
    const boost::json::object& edit = sent.value(kept.at("edit").transactionId);
    ASSERT_TRUE(edit.contains("m.new_content"));
    EXPECT_EQ(edit.at("m.new_content").at("body"), "после правки");
    // The edit refers to the id the server gave the original message, which came from before the
    // restart.
    EXPECT_EQ(edit.at("m.relates_to").at("event_id").as_string(), original.data->eventId().toStdString());
    const boost::json::object& photos = sent.value(kept.at("Отпуск").transactionId);
    ASSERT_TRUE(photos.contains("extra")) << boost::json::serialize(photos);
    // The photo was read again from its path, and its name comes from the file.
    EXPECT_EQ(photos.at("extra").as_array().size(), 1u);
    EXPECT_EQ(photos.at("extra").at(0).at("body"), "отпуск.png");
    const boost::json::object& spoken = sent.value(kept.at("voice").transactionId);
    EXPECT_EQ(spoken.at("msgtype"), "m.audio");
    // The duration was kept in the record, as it cannot be read from these bytes.
    EXPECT_EQ(spoken.at("fileInfo").at("duration"), 1500);
    std::vector<QByteArray> uploads;
    // Uploads are separate from the messages, so their bodies are collected by themselves.
    for (const auto& request : requestsTo(QStringLiteral("/_matrix/media/"), "POST"))
        uploads.push_back(request.body);
    EXPECT_EQ(uploads.size(), 2u) << "the photo read again and the recording";
    // Compared byte for byte: the recording came back from the cache unchanged.
    EXPECT_TRUE(std::find(uploads.begin(), uploads.end(), recording) != uploads.end());

    // The photo of the other album is gone: it stays failed, ready to be cancelled, and nothing
    // leaves.
    stand.clearRequests();
    const LoadResult<Event> missing = runSync(state->sendMessage(kept.at("Пропавшее")));
    EXPECT_FALSE(missing.isSuccess());
    // Neither a message nor an upload: the retry ends at reading the file.
    EXPECT_TRUE(sendsTo(roomId).isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("/_matrix/media/"), "POST").empty());
    // The other three are done, so this is the album whose photo was removed.
    ASSERT_EQ(state->sendingRequests().size(), 1);
    EXPECT_EQ(state->historyState()->getEventById(kept.at("Пропавшее").transactionId)->status(), EventStatus::FAILED);

    restart();
    state = &open(roomId);
    ASSERT_TRUE(spinUntil([&] { return state->sendingRequests().size() == 1; }));
    // The failed album outlives another restart, after a failed retry, and still has its first id.
    EXPECT_EQ(state->sendingRequests().first().transactionId, kept.at("Пропавшее").transactionId);
    state->cancelFailedSend(kept.at("Пропавшее").transactionId);
    // The restart right after the cancelling shows that the record is gone from the storage and
    // not merely from the list.
    restart();
    state = &open(roomId);
    settle();
    EXPECT_TRUE(state->sendingRequests().isEmpty());
}
