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

} // namespace
