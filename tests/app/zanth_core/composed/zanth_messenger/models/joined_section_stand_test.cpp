// A joined room section as the stand's homeserver serves it, parsed into its batch and applied to
// a room: the lists of the batch, and one change per batch for each observer.

#include "app/zanth_messenger/services/messenger_stand_fixture.h"
#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_messenger/models/content_formats.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include <map>
#include <vector>

using namespace zanth::messenger;
using testing_support::kMe;
using testing_support::kPavel;
using testing_support::runSync;

namespace {

const QString kAnna = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");

// Keeps the order and any duplicates, so comparing the result with a list checks the order of a
// batch's events too, not just their presence.
QStringList standSectionIds(const QList<Event>& events) {
    QStringList ids;
    for (const Event& event : events)
        ids.append(event.eventId());
    return ids;
}

// How often each observer of a room heard a change.
struct StandSectionHeard {
    // The notifiers write here through the captured this, so the object has to stay where it is
    // once watch has run.
    std::map<std::string, int> counts;
    // A QPropertyNotifier unsubscribes when destroyed, so each one is kept here for as long as the
    // counting goes on.
    std::vector<QPropertyNotifier> notifiers;

    // The name is captured as a bare pointer, so pass a string literal or something else that
    // outlives the notifier.
    template <typename T> void watch(const char* name, QBindable<T> bindable) {
        // The entry is made before anything changes, so a property that stays silent still shows
        // up with 0 when the map is walked or compared.
        counts[name] = 0;
        // addNotifier doesn't run the handler on registration, unlike subscribe, so the count
        // holds changes made after this point and none for the initial value.
        notifiers.push_back(bindable.addNotifier([this, name] { ++counts[name]; }));
    }
};

} // namespace

// Sends events through the stand's control requests and reads them back with a real sync. The
// helpers work on the room in the field below, so a test has to set that field before it calls
// send or section.
class JoinedSectionStand : public testing_support::MessengerStand {
protected:
    // Returns the new event's id. The content has to be finished JSON, and extra is pasted after
    // it inside the same object, so it starts with its own comma, as in , "txnId":
    // "zanth-test-42-1". Nothing is escaped on the way.
    QString send(const QString& login, const QString& type, const std::string& content,
                 const QString& extra = {}) {
        return text(stand.control("POST", "/_stand/homeserver/send",
                                  QByteArray(R"({"sender": ")") + login.toUtf8() + R"(", "roomId": ")" +
                                      room.toUtf8() + R"(", "type": ")" + type.toUtf8() +
                                      R"(", "content": )" + QByteArray::fromStdString(content) +
                                      extra.toUtf8() + "}"),
                    "event_id");
    }
    // Without a token the reply starts from the beginning; with one it holds what came after it. A
    // failed sync is recorded as a test failure and gives an empty reply, since a fatal assertion
    // can't be used in a function that returns a value.
    zanth::SyncReply sync(std::optional<QString> since) {
        // A timeline long enough for the whole section.
        auto syncing = repository().fetchSync(QStringLiteral(R"({"room": {"timeline": {"limit": 50}}})"),
                                              false, std::move(since));
        auto reply = runSync(std::move(syncing));
        EXPECT_TRUE(reply.isSuccess()) << reply.errorMessage().toStdString();
        return reply.data.value_or(zanth::SyncReply{});
    }
    // Returns a copy, so the section doesn't depend on the reply it came from. A reply without
    // this room records a failure and gives an empty object.
    boost::json::object section(const zanth::SyncReply& reply) {
        const auto* joined = reply.section("join");
        const auto* found = joined ? joined->if_contains(room.toStdString()) : nullptr;
        EXPECT_TRUE(found && found->is_object());
        return found && found->is_object() ? found->get_object() : boost::json::object();
    }

    // The stand's own user: a reaction sent with this login is expected back with kMe as its
    // sender.
    static constexpr const char* kIvan = "ivan.petrov@go.lumo.test";
    static constexpr const char* kPavelLogin = "pavel.kuznetsov@rf.lumo.test";
    static constexpr const char* kAnnaLogin = "anna.sokolova@go.lumo.test";
    QString room;
};

TEST_F(JoinedSectionStand, ASectionGivesItsBatchListsAndAppliedTwiceChangesNothing) {
    room =
        newRoom(R"({"creator": "ivan.petrov@go.lumo.test", "name": "Проект Альфа", "preset": "private_chat",
                       "members": ["pavel.kuznetsov@rf.lumo.test", "anna.sokolova@go.lumo.test"]})");
    // Sent before the first sync, so the later redaction names an event that the second batch
    // doesn't carry.
    const QString gone = send(kPavelLogin, "m.room.message", R"({"msgtype": "m.text", "body": "Опечтка"})");
    const ComposedPoll composed{"Когда?", PollKind::opened, {"Сегодня", "Завтра"}, false};
    // The poll also precedes the token: the vote below arrives without its poll, and the batch can
    // name the poll by id alone.
    const QString poll = send(kIvan, "m.poll.start", boost::json::serialize(composed.toJson()));
    const zanth::SyncReply first = sync(std::nullopt);

    // Everything below comes after the first reply's token.
    const QString m1 = send(kIvan, "m.room.message", R"({"msgtype": "m.text", "body": "Всем привет"})",
                            R"(, "txnId": "zanth-test-42-1")");
    const QString m2 =
        send(kPavelLogin, "m.room.message",
             R"({"msgtype": "m.text", "body": "Привет!", "m.relates_to": {"m.in_reply_to": {"event_id": ")" +
                 m1.toStdString() + R"("}}})");
    const auto reaction = [&](const char* login, const QString& target, const char* key) {
        return send(login, "m.reaction",
                    R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + target.toStdString() +
                        R"(", "key": ")" + key + R"("}})");
    };
    // Two people put the same key on m1, and the batch is expected to keep two separate reactions
    // instead of one grouped entry.
    const QString r1 = reaction(kAnnaLogin, m1, "👍");
    const QString r2 = reaction(kPavelLogin, m1, "👍");
    const QString r3 = reaction(kIvan, m2, "❤");
    // The redacted id goes beside the content, not into it, which is why it is passed as extra.
    const QString redaction = send(kPavelLogin, "m.room.redaction", R"({"reason": "опечатка"})",
                                   R"(, "redacts": ")" + gone + R"(")");
    // The content points at m1, and the batch is expected to list m1 once among its edited events.
    send(kIvan, "m.event.updated", boost::json::serialize(threadStatusChangedContent(m1)));
    // A comment ties itself to m1 by a thread relation and has its own event type, so it belongs
    // in the batch's comments and not in its messages.
    const auto comment = [&](const char* login, const char* body) {
        return send(login, "m.comment",
                    std::string(R"({"msgtype": "m.text", "body": ")") + body +
                        R"(", "m.relates_to": {"rel_type": "m.thread", "event_id": ")" + m1.toStdString() +
                        R"("}})");
    };
    const QString c1 = comment(kAnnaLogin, "Первый");
    const QString c2 = comment(kPavelLogin, "Второй");
    send(kPavelLogin, "poll.response",
         R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" + poll.toStdString() +
             R"("}, "poll.response": {"answers": ["a1"]}})");
    // The one state event sent after the token: its own id is expected in stateEvents, and the id
    // inside its content in pinnedEventIds.
    const QString pin = send(kIvan, "m.room.pinned_events", R"({"pinned": [")" + m1.toStdString() + R"("]})",
                             R"(, "stateKey": "")");
    stand.control("POST", "/_stand/homeserver/typing",
                  R"({"user": "anna.sokolova@go.lumo.test", "roomId": ")" + room.toUtf8() + R"("})");
    // Both users read the same message, which gives the parser two receipts to merge under one
    // event.
    for (const char* login : {kAnnaLogin, kPavelLogin})
        stand.control("POST", "/_stand/homeserver/receipt",
                      QByteArray(R"({"user": ")") + login + R"(", "roomId": ")" + room.toUtf8() +
                          R"(", "eventId": ")" + m1.toUtf8() + R"("})");
    const zanth::SyncReply second = sync(first.nextBatch);
    const boost::json::object fetched = section(second);

    const MessengerSyncEvents batch = parseEvents(room, fetched, SyncSectionKind::joined);
    // Two ids out of everything sent since the token: comments, reactions, the vote and the
    // redaction have to stay out of the messages.
    EXPECT_EQ(standSectionIds(batch.messages), (QStringList{m1, m2}));
    EXPECT_EQ(batch.messages.front().transactionId(), QStringLiteral("zanth-test-42-1"));
    EXPECT_FALSE(batch.messages.back().transactionId()) << "another's transaction id is not served";
    // The reply is listed here in addition to the messages, not instead of them.
    EXPECT_EQ(standSectionIds(batch.repliedEvents), QStringList{m2});
    EXPECT_EQ(standSectionIds(batch.stateEvents), QStringList{pin});
    EXPECT_EQ(batch.pinnedEventIds, QStringList{m1});
    EXPECT_EQ(standSectionIds(batch.comments), (QStringList{c1, c2}));
    EXPECT_EQ(standSectionIds(batch.redactions), QStringList{redaction});
    EXPECT_EQ(batch.editedEventIds, QStringList{m1});
    EXPECT_EQ(batch.pollUpdates, QList<PollUpdateEvent>{PollUpdateEvent{poll}});
    // Each entry holds the reaction's own id, the message it targets, the key, the sender and the
    // room.
    const QList<ReactionEvent> reactions{
        {r1, m1, "👍", kAnna, room}, {r2, m1, "👍", kPavel, room}, {r3, m2, "❤", kMe, room}};
    EXPECT_EQ(batch.reactions, reactions);

    // Counted on the raw section first: with a single receipt event served, the merge checked
    // below would prove nothing.
    int receiptEvents = 0;
    for (const auto& event : fetched.at("ephemeral").at("events").as_array())
        receiptEvents += event.at("type") == "m.receipt" ? 1 : 0;
    EXPECT_EQ(receiptEvents, 2) << "one receipt event per user who read since the token";
    ASSERT_TRUE(batch.ephemerals);
    EXPECT_EQ(batch.ephemerals->userIds, QStringList{kAnna});
    EXPECT_EQ(batch.ephemerals->receipts.keys(), QStringList{m1});
    EXPECT_EQ(batch.ephemerals->receipts.value(m1)->reads().keys(), (QStringList{kAnna, kPavel}))
        << "two receipt events naming one event give one receipt";

    // Both replies applied, the second twice more: one change per batch for each observer.
    messenger_testing::FakeRoot root;
    root.me = kMe;
    auto model = std::make_shared<Room>(room);
    root.add(model);
    // Watching starts while the room is still blank, so the counts below cover the first batch
    // from its first change.
    StandSectionHeard heard;
    heard.watch("membership", model->bindableMembership());
    heard.watch("name", model->bindableName());
    heard.watch("powerLevels", model->bindablePowerLevels());
    heard.watch("participants", model->bindableParticipants());
    heard.watch("initialEvents", model->bindableInitialEvents());
    heard.watch("typingUsersIds", model->bindableTypingUsersIds());
    heard.watch("readReceipts", model->bindableReadReceipts());
    heard.watch("pinnedEventIds", model->bindablePinnedEventIds());
    heard.watch("roomCreatedEvent", model->bindableRoomCreatedEvent());
    heard.watch("title", model->bindableTitle());
    heard.watch("typingText", model->bindableTypingText());
    heard.watch("members", model->bindableMembers());
    heard.watch("lastDisplayedEvent", model->bindableLastDisplayedEvent());
    heard.watch("lastMessageSeenByUsers", model->bindableLastMessageSeenByUsers());
    heard.watch("isRoomCreator", model->bindableIsRoomCreator());
    // The ASSERT leaves just this lambda when the section gives no update; the test itself goes on
    // to its next check.
    const auto apply = [&](const boost::json::object& raw) {
        const auto update = RoomUpdate::fromSyncRoomUpdate(raw, room, SyncSectionKind::joined);
        ASSERT_TRUE(update);
        model->updateFromRoomUpdate(*update);
    };

    // The first batch fills a blank room with many fields at once, yet each property below may
    // announce itself once. A room that notified field by field would count more for values built
    // from several of them.
    apply(section(first));
    for (const char* name : {"membership", "name", "powerLevels", "participants", "initialEvents",
                             "roomCreatedEvent", "title", "members", "lastDisplayedEvent"})
        EXPECT_EQ(heard.counts[name], 1) << name << " after the first batch";
    EXPECT_EQ(model->title(), "Проект Альфа");
    // A copy, so later checks can subtract it: a count of 1 here and 2 after the second batch
    // means one change.
    const auto afterFirst = heard.counts;

    apply(fetched);
    // The upper bound holds for each watched property, including those the second batch has no
    // news for, which may stay at 0.
    for (const auto& [name, count] : heard.counts)
        EXPECT_LE(count - afterFirst.at(name), 1) << name << " after the second batch";
    // These have news in the second batch, so exactly one change is required: messages, typing,
    // receipts and the pin each reach their property.
    for (const char* name : {"initialEvents", "typingUsersIds", "readReceipts", "pinnedEventIds",
                             "typingText", "lastDisplayedEvent"})
        EXPECT_EQ(heard.counts[name] - afterFirst.at(name), 1) << name << " after the second batch";
    EXPECT_EQ(model->typingText(), QStringLiteral("Соколова Анна печатает..."));
    EXPECT_EQ(model->pinnedEventIds(), QStringList{m1});
    const auto afterSecond = heard.counts;
    const QString shown = model->toString();
    const auto stored = model->toJson();

    // The same batch goes in by both routes, the parsed events directly and then the whole update.
    // Neither may count as news, add a duplicate or alter the stored form.
    model->composeSyncEvents(parseEvents(room, fetched, SyncSectionKind::joined));
    apply(fetched);
    EXPECT_EQ(heard.counts, afterSecond) << "the same batch again tells nobody";
    EXPECT_EQ(model->toString(), shown);
    EXPECT_EQ(model->toJson(), stored);
}
