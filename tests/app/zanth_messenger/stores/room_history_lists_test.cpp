// The timeline store's lists on their own, without a server: rows found again by id after
// removals and replacements, and dividers that keep their ids from one recompute to the next.

#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/stores/room_history_state.h"

#include <QDateTime>

#include <boost/json.hpp>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

const QString kListsRoom = QStringLiteral("!lists:lumo.test");

std::int64_t localMs(int day, int hour) {
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

Event message(const QString& id, std::int64_t ts, const QString& body = QStringLiteral("текст"),
              std::optional<QString> transaction = std::nullopt) {
    boost::json::object json{{"type", "m.room.message"},
                             {"event_id", id.toStdString()},
                             {"sender", "@pavel:lumo.test"},
                             {"origin_server_ts", ts},
                             {"content", {{"msgtype", "m.text"}, {"body", body.toStdString()}}}};
    if (transaction)
        json["unsigned"] = boost::json::object{{"transaction_id", transaction->toStdString()}};
    return Event::fromMatrixEvent(json, kListsRoom);
}

class HistoryLists : public ::testing::Test {
protected:
    HistoryLists() {
        RoomUpdate update;
        update.roomId = kListsRoom;
        update.syncEvents.roomId = kListsRoom;
        room = Room::fromRoomUpdate(update);
        RoomHistoryState::Collaborators c;
        c.room = [this] { return room; };
        c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
        history = std::make_unique<RoomHistoryState>(kListsRoom, std::move(c));
    }
    void batch(const QList<Event>& messages) {
        MessengerSyncEvents b;
        b.roomId = kListsRoom;
        b.messages = messages;
        history->handleSyncEvents(b);
    }
    // The drawn rows: event ids, "|" + id for a divider.
    QStringList rows() const {
        QStringList out;
        for (const Event& e : history->events())
            out << (e.eventClass() == EventClass::event ? e.eventId() : QStringLiteral("|") + e.eventId());
        return out;
    }
    QStringList bodies() const {
        QStringList out;
        for (const Event& e : history->events()) {
            if (e.eventClass() == EventClass::event)
                out << e.text();
        }
        return out;
    }

    std::shared_ptr<Room> room;
    std::unique_ptr<RoomHistoryState> history;
};

TEST_F(HistoryLists, RowsAreFoundByIdAfterRemovalsAndReplacements) {
    batch({message("$a", localMs(13, 9)), message("$b", localMs(13, 10)), message("$c", localMs(13, 11))});
    history->removeEventWithId(QStringLiteral("$b"));
    // Found after the removal moved it: replaced, not added.
    history->updateEventAtLists(message("$c", localMs(13, 11), "исправлено"));
    EXPECT_EQ(bodies(), (QStringList{"исправлено", "текст"}));

    // The own placeholder takes the server's id in place; the next change of that id finds it.
    history->appendEvent(message("txn1", localMs(13, 12), "моё"));
    batch({message("$d", localMs(13, 12), "моё", QStringLiteral("txn1"))});
    EXPECT_FALSE(history->knowAboutEvent("txn1"));
    history->updateEventAtLists(message("$d", localMs(13, 12), "моё, исправлено"));
    EXPECT_EQ(bodies(), (QStringList{"моё, исправлено", "исправлено", "текст"}));

    // The same event from a page and from the sync, and an event without id: one row, no row.
    history->appendEvent(message("$a", localMs(13, 9)), RoomHistoryState::Direction::backwards);
    batch({message("$a", localMs(13, 9)), message("", localMs(13, 13))});
    EXPECT_EQ(bodies().size(), 3);
    EXPECT_EQ(history->sortedKnownEvents().size(), 3);
}

TEST_F(HistoryLists, DividersKeepTheirIdsFromOneRecomputeToTheNext) {
    batch({message("$mon", localMs(13, 9)), message("$tue", localMs(14, 9))});
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 4);
    EXPECT_TRUE(before[1].startsWith('|') && before[3].startsWith('|'));
    EXPECT_NE(before[1], before[3]) << "one id per day";

    // A live message of the same day: the rows around it keep their ids.
    batch({message("$tue2", localMs(14, 10))});
    EXPECT_EQ(rows(), (QStringList{"$tue2", "$tue"} + before.mid(1)));
    // A message of a new day adds one divider; the others stay as they were.
    batch({message("$wed", localMs(15, 9))});
    const QStringList after = rows();
    ASSERT_EQ(after.size(), 7);
    EXPECT_EQ(after.mid(2), (QStringList{"$tue2", "$tue"} + before.mid(1)));
}

// Pages read back, as the server sends them (newest first): each reaches the room as one change,
// and a page that repeats what is held or steps out of the time order doubles and loses nothing.
TEST_F(HistoryLists, PagesReadBackReachTheRoomOnceAndHoldEachEventOnce) {
    const auto page = [](const QList<std::pair<const char*, int>>& events) {
        boost::json::array chunk;
        for (const auto& [id, minute] : events)
            chunk.push_back(boost::json::object{{"type", "m.room.message"},
                                                {"event_id", id},
                                                {"sender", "@pavel:lumo.test"},
                                                {"origin_server_ts", localMs(13, 9) + minute * 60000},
                                                {"content", {{"msgtype", "m.text"}, {"body", "страница"}}}});
        return boost::json::object{{"chunk", std::move(chunk)}};
    };
    int heard = 0;
    const QPropertyNotifier counting = room->bindableInitialEvents().addNotifier([&heard] { ++heard; });
    struct Case {
        QList<std::pair<const char*, int>> events;
        QStringList newestFirst;
    };
    const QList<Case> cases{
        {{{"$e", 50}, {"$d", 40}, {"$c", 30}}, {"$e", "$d", "$c"}},
        // Two held ones again, and two older.
        {{{"$d", 40}, {"$c", 30}, {"$b", 20}, {"$a", 10}}, {"$e", "$d", "$c", "$b", "$a"}},
        // Out of the time order: one newer than all held, one between them.
        {{{"$z", 5}, {"$f", 60}, {"$cc", 35}}, {"$f", "$e", "$d", "$cc", "$c", "$b", "$a", "$z"}},
    };
    for (const Case& c : cases) {
        heard = 0;
        history->handleRoomEventsResponse(page(c.events), RoomHistoryState::Direction::backwards);
        EXPECT_EQ(heard, 1);
        QStringList inRoom;
        for (const Event& e : room->initialEvents())
            inRoom << e.eventId();
        EXPECT_EQ(inRoom, c.newestFirst);
        QStringList known;
        for (const Event& e : history->sortedKnownEvents())
            known << e.eventId();
        EXPECT_EQ(known, c.newestFirst);
    }
}

// Events of one millisecond stand in the order the server streamed them: a sync batch's last is
// the newest, the next batch's above it, a page read back below them all in the page's order.
TEST_F(HistoryLists, EventsOfOneMillisecondStandInTheServersStreamOrder) {
    const auto raw = [](const char* id) {
        return boost::json::object{{"type", "m.room.message"},
                                   {"event_id", id},
                                   {"sender", "@pavel:lumo.test"},
                                   {"origin_server_ts", localMs(13, 9)},
                                   {"content", {{"msgtype", "m.text"}, {"body", id}}}};
    };
    const auto sync = [&](std::initializer_list<const char*> ids) {
        boost::json::array timeline;
        for (const char* id : ids)
            timeline.push_back(raw(id));
        const boost::json::object section{{"timeline", {{"events", timeline}}}};
        const std::optional<RoomUpdate> update =
            RoomUpdate::fromSyncRoomUpdate(section, kListsRoom, SyncSectionKind::joined);
        room->composeSyncEvents(update->syncEvents);
        history->handleSyncEvents(update->syncEvents);
    };
    const auto ids = [](const QList<Event>& events) {
        QStringList out;
        for (const Event& e : events)
            out << e.eventId();
        return out;
    };
    sync({"$s1", "$s2", "$s3"});
    EXPECT_EQ(ids(room->initialEvents()), (QStringList{"$s3", "$s2", "$s1"}));
    EXPECT_EQ(room->lastDisplayedEvent()->eventId(), "$s3");
    sync({"$s4"});
    EXPECT_EQ(room->lastDisplayedEvent()->eventId(), "$s4");
    EXPECT_EQ(ids(history->sortedKnownEvents()), (QStringList{"$s4", "$s3", "$s2", "$s1"}));

    boost::json::array chunk;
    for (const char* id : {"$b1", "$b2"})
        chunk.push_back(raw(id));
    history->handleRoomEventsResponse(boost::json::object{{"chunk", chunk}}, RoomHistoryState::Direction::backwards);
    const QStringList all{"$s4", "$s3", "$s2", "$s1", "$b1", "$b2"};
    EXPECT_EQ(ids(room->initialEvents()), all);
    EXPECT_EQ(ids(history->sortedKnownEvents()), all);
    // The same event fetched again by id, not knowing its place, keeps it; so does one a later
    // sync brings again.
    history->updateEventAtLists(message("$s2", localMs(13, 9), "исправлено"));
    EXPECT_EQ(ids(room->initialEvents()), all);
    EXPECT_EQ(ids(history->sortedKnownEvents()), all);
    sync({"$s2"});
    EXPECT_EQ(ids(room->initialEvents()), all);
    EXPECT_EQ(ids(history->sortedKnownEvents()), all);
    EXPECT_EQ(room->lastDisplayedEvent()->eventId(), "$s4");
}

// Pages read back one by one, the room's days running across their edges, a hidden event, a live
// page below the centre and the room's creation last: drawn, sorted and found as one recompute of
// the same events draws, sorts and finds them.
TEST_F(HistoryLists, PagesReadBackOneByOneDrawAsOneRecomputeOfThemAll) {
    const auto event = [](int n, const char* type = "m.room.message") {
        // Every five hours, so that days start inside pages and at their edges.
        boost::json::object json{{"type", type},
                                 {"event_id", "$h" + std::to_string(n)},
                                 {"sender", "@pavel:lumo.test"},
                                 {"origin_server_ts", localMs(20, 23) - std::int64_t(n) * 5 * 3600000},
                                 {"content", {{"msgtype", "m.text"}, {"body", "история"}}}};
        if (std::string_view(type) == "m.room.create")
            json["state_key"] = "";
        return boost::json::value(std::move(json));
    };
    const auto page = [&](int from, int to) {
        boost::json::array chunk;
        for (int n = from; n < to; ++n)
            chunk.push_back(n == 7 ? event(n, "m.key.verification.start") : event(n));
        return boost::json::object{{"chunk", std::move(chunk)}};
    };
    boost::json::array live;
    live.push_back(event(-1));
    const boost::json::object livePage{{"chunk", live}};
    boost::json::array last = page(20, 23).at("chunk").as_array();
    last.push_back(event(23, "m.room.create"));
    const boost::json::object lastPage{{"chunk", last}};

    history->handleRoomEventsResponse(page(0, 4), RoomHistoryState::Direction::backwards);
    history->handleRoomEventsResponse(livePage, RoomHistoryState::Direction::forwards);
    for (const auto& [from, to] : {std::pair{4, 5}, {5, 9}, {9, 15}, {15, 20}})
        history->handleRoomEventsResponse(page(from, to), RoomHistoryState::Direction::backwards);
    history->handleRoomEventsResponse(lastPage, RoomHistoryState::Direction::backwards);

    RoomUpdate update;
    update.roomId = kListsRoom;
    update.syncEvents.roomId = kListsRoom;
    std::shared_ptr<Room> otherRoom = Room::fromRoomUpdate(update);
    RoomHistoryState::Collaborators c;
    c.room = [&otherRoom] { return otherRoom; };
    c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    RoomHistoryState whole(kListsRoom, std::move(c));
    whole.handleRoomEventsResponse(livePage, RoomHistoryState::Direction::forwards);
    boost::json::array all = page(0, 20).at("chunk").as_array();
    for (const auto& e : last)
        all.push_back(e);
    whole.handleRoomEventsResponse(boost::json::object{{"chunk", all}}, RoomHistoryState::Direction::backwards);

    const auto ids = [](const QList<Event>& events) {
        QStringList out;
        for (const Event& e : events)
            out << (e.eventClass() == EventClass::event ? e.eventId() : QStringLiteral("|") + e.eventId());
        return out;
    };
    ASSERT_EQ(whole.sortedKnownEvents().size(), 25);
    EXPECT_EQ(ids(history->events()), ids(whole.events()));
    EXPECT_EQ(ids(history->newestEvents()), ids(whole.newestEvents()));
    EXPECT_EQ(ids(history->sortedKnownEvents()), ids(whole.sortedKnownEvents()));
    EXPECT_EQ(ids(history->filteredKnownEvents()), ids(whole.filteredKnownEvents()));
    EXPECT_TRUE(history->hasRoomCreateAlready());
    for (const int n : {0, 3, 4, 14, 23})
        EXPECT_EQ(history->indexOfEventId("$h" + QString::number(n)), whole.indexOfEventId("$h" + QString::number(n)));
    for (const int n : {2, 9, 22}) {
        history->handleEventVisibilityChanged(true, *history->getEventById("$h" + QString::number(n)));
        whole.handleEventVisibilityChanged(true, *whole.getEventById("$h" + QString::number(n)));
    }
    EXPECT_EQ(ids(history->visibleEvents()), ids(whole.visibleEvents()));
    EXPECT_EQ(ids(room->initialEvents()), ids(otherRoom->initialEvents()));
}

} // namespace
