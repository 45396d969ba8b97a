/*
 * Builds message events from JSON, through the cache reader fromJson, the client reader
 * fromMatrixEvent, or a filled EventInit, and checks what the accessors derive from them. Events
 * are values: copyWith, withReplacement and redactedBy give back a new event and leave the old one
 * usable, but the reaction groups behind them are reached through pointers and can be shared
 * between copies. The later tests exercise the reaction helpers on their own: sorting, merging,
 * toggling and parsing. The fixture's root supplies the current user and the time-out setting,
 * which events read without being handed them, so a test changes root before it asks the event.
 */
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/utils/reactions_helpers.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::obj;

namespace {

// Time is frozen by the fixture's base class, so two readings within a test agree and exact
// comparisons such as a limit of 900000 ms against 900001 ms hold.
QDateTime clock_now() {
    return zanth::clock::now();
}

// GoogleTest builds a new fixture object for each test, so a test can change root.me or
// root.timeoutMs and the next one starts with a FakeRoot of its own.
class EventModel : public testing_support::FrozenTimeTest {
protected:
    FakeRoot root;
};

// A cache record's send status, read as the cache writes it.
TEST_F(EventModel, StatusOfACacheRecord) {
    struct Case {
        const char* record;
        EventStatus status;
    };
    // A readable "status", as number or text, decides first: "1" gives SENT although the unsigned
    // value beside it is 0. A text that is no number, "abc", falls through to
    // r.message_sending_status, where 1 is SENT and -1 is FAILED. An unknown number such as "7"
    // ends as TIMELINE. With neither value, the presence of "unsigned" matters: the full message
    // without it is SENDING, while an empty one is enough for TIMELINE.
    const Case cases[] = {
        {R"({"type":"m.room.message","event_id":"$a","sender":"@u:s","origin_server_ts":1})",
         EventStatus::SENDING},
        {R"({"type":"m.room.message","unsigned":{}})", EventStatus::TIMELINE},
        {R"({"unsigned":{"r.message_sending_status":-1}})", EventStatus::FAILED},
        {R"({"unsigned":{"r.message_sending_status":"x"}})", EventStatus::TIMELINE},
        {R"({"status":"3"})", EventStatus::ROOM_STATE},
        {R"({"status":3})", EventStatus::ROOM_STATE},
        {R"({"status":"7"})", EventStatus::TIMELINE},
        {R"({"status":"1","unsigned":{"r.message_sending_status":0}})", EventStatus::SENT},
        {R"({"status":"abc","unsigned":{"r.message_sending_status":1}})", EventStatus::SENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Event::fromJson(obj(c.record)).status(), c.status) << c.record;
}

TEST_F(EventModel, RecordFieldsAndTheirFallbacks) {
    // Missing type, id and sender come out as the text "null", not as an empty string, so a check
    // for emptiness would not notice them. The is_fake here stands at the top level of the record,
    // where it has no effect.
    const Event bare = Event::fromJson(obj(R"({"content":[1],"redacts":"$x","is_fake":true})"));
    EXPECT_EQ(bare.type(), "null");
    EXPECT_EQ(bare.eventId(), "null");
    EXPECT_EQ(bare.senderId(), "null");
    EXPECT_TRUE(bare.content().empty()) << "a content that is not an object is empty";
    EXPECT_FALSE(bare.redacts()) << "the record's redacts is not read";
    EXPECT_FALSE(bare.isFake());
    EXPECT_EQ(bare.originServerTs(), clock_now()) << "no time: now";
    EXPECT_FALSE(bare.roomId());

    // The room given by the caller wins over the record's own room_id.
    const Event withRoom = Event::fromJson(
        obj(R"({"room_id":"!own:s","state_key":"","origin_server_ts":"1700000000000"})"), "!given:s");
    EXPECT_EQ(withRoom.roomId(), QStringLiteral("!given:s"));
    // Qt treats a null and an empty QString as equal, so this check does not tell the two apart.
    EXPECT_EQ(withRoom.stateKey(), QString());
    EXPECT_EQ(withRoom.originServerTsMs(), 1700000000000) << "a numeric text is read";

    // Here is_fake sits inside "unsigned", the place it is read from. An event of the redaction
    // type counts as deleted itself and shows the deletion text as its body.
    const Event matrix = Event::fromMatrixEvent(obj(
        R"({"type":"m.room.redaction","redacts":"$x","origin_server_ts":5,"unsigned":{"is_fake":true}})"));
    EXPECT_EQ(matrix.redacts(), QStringLiteral("$x")) << "the client's event keeps redacts";
    EXPECT_TRUE(matrix.isFake());
    EXPECT_TRUE(matrix.isDeleted());
    EXPECT_EQ(matrix.body(), "Сообщение удалено");

    // A time that is present but unusable throws, unlike a missing one, which becomes the current
    // time. The last value still fits a signed 64-bit integer, so the accepted range is narrower
    // than the integer type.
    for (const char* bad : {R"({"origin_server_ts":1.5})", R"({"origin_server_ts":"soon"})",
                            R"({"origin_server_ts":9000000000000000000})"}) {
        EXPECT_THROW(Event::fromJson(obj(bad)), zanth::json::ReadError) << bad;
    }
}

// A record the caller gives up is moved from, not copied: the event must come out the same.
TEST_F(EventModel, AMovedRecordGivesTheSameEventAsACopiedOne) {
    // The first record carries its own room_id besides the given one and has reactions to take out
    // of "unsigned"; the second has its previous content only in "unsigned"; the third has the
    // wrong JSON type in both "content" and "unsigned". Reading must not depend on a field that an
    // earlier step has already moved away.
    for (
        const char* record : {
            R"({"type":"m.room.message","event_id":"$e","sender":"@a:s","room_id":"!r:s","origin_server_ts":7,
                 "content":{"msgtype":"m.text","body":"x"},"prev_content":{"body":"old"},
                 "unsigned":{"is_fake":true,"m.relations":{"m.annotation":{"chunk":[
                     {"type":"m.reaction","key":"+","count":2}]}}}})",
            R"({"type":"m.room.member","state_key":"@b:s","redacts":"$x","unsigned":{"prev_content":{"a":1}}})",
            R"({"content":"not an object","unsigned":[]})",
        }) {
        const boost::json::object raw = obj(record);
        const Event copied = Event::fromMatrixEvent(raw, QStringLiteral("!given:s"));
        // The copy keeps raw intact, and given is not looked at again after it has been moved
        // from.
        boost::json::object given = raw;
        const Event moved = Event::fromMatrixEvent(std::move(given), QStringLiteral("!given:s"));
        EXPECT_EQ(moved.toJson(), copied.toJson()) << record;
        EXPECT_EQ(moved.isFake(), copied.isFake()) << record;
        EXPECT_EQ(moved.reactions().size(), copied.reactions().size()) << record;
    }
}

// What a sync's event keeps of its "unsigned": an "age" alone is stale at once and kept by nothing;
// anything beside it keeps the whole object. Events without reactions share one empty list.
TEST_F(EventModel, AnAgeAloneInUnsignedIsNotKept) {
    const Event aged = Event::fromMatrixEvent(obj(R"({"type":"m.room.message","event_id":"$a","unsigned":{"age":1000}})"));
    EXPECT_FALSE(aged.unsignedData());
    const Event withId = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","event_id":"$b","unsigned":{"age":5,"transaction_id":"t1"}})"));
    // An ASSERT rather than an EXPECT, because the next check dereferences the value and must not
    // run without one.
    ASSERT_TRUE(withId.unsignedData());
    EXPECT_EQ(*withId.unsignedData(), obj(R"({"age":5,"transaction_id":"t1"})"));
    const Event empty = Event::fromMatrixEvent(obj(R"({"type":"m.room.message","event_id":"$c","unsigned":{}})"));
    ASSERT_TRUE(empty.unsignedData()) << "an empty object is what it was";

    // Addresses are compared, not contents: both events must refer to the very same list object.
    EXPECT_EQ(&aged.storedReactions(), &empty.storedReactions());
    const Event reacted = Event::fromMatrixEvent(obj(R"({"type":"m.room.message","event_id":"$d",
        "unsigned":{"m.relations":{"m.annotation":{"chunk":[{"type":"m.reaction","key":"+","count":2}]}}}})"));
    EXPECT_EQ(reacted.storedReactions().size(), 1);
    EXPECT_TRUE(aged.storedReactions().isEmpty()) << "the shared empty list stays empty";
    // The second argument of copyWith brings reactions, and the first, nullopt, leaves the content
    // alone. Were the new group written into the shared list, it would show up on every event
    // without reactions, which the check on empty would reveal.
    const Event addedTo = aged.copyWith(std::nullopt, reacted.storedReactions());
    EXPECT_EQ(addedTo.storedReactions().size(), 1);
    EXPECT_TRUE(empty.storedReactions().isEmpty()) << "a reaction added makes a list of the event's own";
}

TEST_F(EventModel, PrevContentFromPayloadOrUnsigned) {
    // prev_content may arrive as JSON text and is then parsed. Only an object counts: the array
    // "[1]" and the broken "{" both give no value, and neither throws, in contrast to a bad
    // timestamp.
    EXPECT_EQ(Event::fromJson(obj(R"({"prev_content":"{\"a\":1}"})")).prevContent(), obj(R"({"a":1})"));
    EXPECT_FALSE(Event::fromJson(obj(R"({"prev_content":"[1]"})")).prevContent());
    EXPECT_FALSE(Event::fromJson(obj(R"({"prev_content":"{"})")).prevContent());
    EXPECT_EQ(Event::fromJson(obj(R"({"unsigned":{"prev_content":{"b":2}}})")).prevContent(),
              obj(R"({"b":2})"));
    EXPECT_EQ(
        Event::fromJson(obj(R"({"prev_content":{},"unsigned":{"prev_content":{"b":2}}})")).prevContent(),
        obj(R"({"b":2})"))
        << "an empty prev_content gives way to unsigned";
}

TEST_F(EventModel, MessageTypeByTheFirstRuleThatApplies) {
    struct Case {
        const char* event;
        const char* messageType;
    };
    // The event type is looked at before msgtype, so a sticker stays a sticker although its
    // content says m.text, and m.poll.start is shortened to m.poll. For a room message, two image
    // entries in "extra" make an album. One entry of another kind prevents that: image plus audio
    // stays m.music, and image plus the number 7 stays m.text. A msgtype that is missing or not
    // text falls back to m.text.
    const Case cases[] = {
        {R"({"type":"m.sticker","content":{"msgtype":"m.text"}})", "m.sticker"},
        {R"({"type":"m.call.hangup"})", "m.call.hangup"},
        {R"({"type":"m.poll.start","content":{"msgtype":"m.text"}})", "m.poll"},
        {R"({"type":"m.room.message","content":{"msgtype":"m.text","extra":[{"msgtype":"m.image"},{"msgtype":"m.image"}]}})",
         "m.multiphotos"},
        {R"({"type":"m.room.message","content":{"msgtype":"m.music","extra":[{"msgtype":"m.image"},{"msgtype":"m.audio"}]}})",
         "m.music"},
        {R"({"type":"m.room.message","content":{"msgtype":"m.text","extra":[{"msgtype":"m.image"},7]}})",
         "m.text"},
        {R"({"type":"m.room.message","content":{"msgtype":5}})", "m.text"},
        {R"({"type":"m.room.message","content":{}})", "m.text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Event::fromMatrixEvent(obj(c.event)).messageType(), c.messageType) << c.event;
}

TEST_F(EventModel, RelationsOfAThreadCommentThatReplies) {
    // With both relations present, the two accessors answer from different parts: relationshipType
    // names the reply, while relatesToEventId gives the thread root $root and not the quoted
    // $other. Code that needs the quoted message cannot take it from relatesToEventId here.
    const Event comment = Event::fromMatrixEvent(obj(R"({"type":"m.comment","content":{"m.relates_to":{
        "rel_type":"m.thread","event_id":"$root","m.in_reply_to":{"event_id":"$other"}}}})"));
    EXPECT_EQ(comment.relationshipType(), QStringLiteral("m.in_reply_to"));
    EXPECT_TRUE(comment.isReplied());
    EXPECT_EQ(comment.relatesToEventId(), QStringLiteral("$root"));
    EXPECT_EQ(comment.threadTo(), QStringLiteral("$root"));
    EXPECT_FALSE(comment.isReplacing());

    // Without a thread around it, the reply's own target is what relatesToEventId falls back to.
    const Event reply = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","content":{"m.relates_to":{"m.in_reply_to":{"event_id":"$q"}}}})"));
    EXPECT_EQ(reply.relatesToEventId(), QStringLiteral("$q"));
    EXPECT_FALSE(reply.threadTo());

    // Two directions meet in one event: the relation in the content says which older message it
    // replaces, $old, and the bundle in "unsigned" says that it was itself replaced by $new. The
    // replacement time is the bundle's timestamp, given in UTC.
    const Event edit = Event::fromMatrixEvent(obj(R"({"type":"m.room.message","content":{
        "m.relates_to":{"rel_type":"m.replace","event_id":"$old"}},
        "unsigned":{"m.relations":{"m.replace":{"event_id":"$new","origin_server_ts":1700000000000}}}})"));
    EXPECT_EQ(edit.replacingEventId(), QStringLiteral("$old"));
    EXPECT_TRUE(edit.isEdited());
    EXPECT_EQ(edit.replacedDateTime(), QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));

    // Numbers in place of texts in a relation are treated as absent and do not throw.
    const Event wrongTypes = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","content":{"m.relates_to":{"rel_type":1,"event_id":2}}})"));
    EXPECT_FALSE(wrongTypes.relationshipType());
    EXPECT_FALSE(wrongTypes.relatesToEventId());
}

TEST_F(EventModel, OwnMessageTimesOutOfEditingAfterTheRedactionTimeOut) {
    const qint64 now = clock_now().toMSecsSinceEpoch();
    // Makes a text of the current user that is exactly ageMs old, so that age is the only thing
    // that varies between the checks.
    const auto ownTextAt = [&](qint64 ageMs) {
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = obj(R"({"msgtype":"m.text","body":"привет"})");
        init.senderId = root.me.value();
        init.originServerTsMs = now - ageMs;
        return Event(std::move(init));
    };
    // The default limit is 900000 ms, or 15 minutes, and it is inclusive: at exactly 900000 the
    // message can still be edited, and one millisecond later it cannot.
    EXPECT_FALSE(ownTextAt(899999).isRedactTimeOut());
    EXPECT_FALSE(ownTextAt(900000).isRedactTimeOut());
    EXPECT_TRUE(ownTextAt(900001).isRedactTimeOut());
    EXPECT_TRUE(ownTextAt(900000).isEditable());
    EXPECT_FALSE(ownTextAt(900001).isEditable());
    EXPECT_TRUE(ownTextAt(10'000'000).canRedact()) << "no time-out for deleting one's own message";

    // One minute replaces the 15, so a message 60001 ms old is now past the limit although it was
    // well inside the default one.
    root.timeoutMs = 60000;
    EXPECT_TRUE(ownTextAt(60001).isRedactTimeOut()) << "the setting from the server counts";
}

TEST_F(EventModel, WhatTheUserMayEdit) {
    // The messages are sent by the user at the current moment, so neither ownership nor the
    // time-out can be why one of them is refused; only the content decides.
    const auto own = [&](const char* content) {
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = obj(content);
        init.senderId = root.me.value();
        init.originServerTsMs = clock_now().toMSecsSinceEpoch();
        return Event(std::move(init));
    };
    // An image is refused even though it has a body, and a text is refused when its body is empty,
    // while music with a caption may be edited.
    EXPECT_FALSE(own(R"({"msgtype":"m.image","body":"photo.jpg"})").isEditable());
    EXPECT_FALSE(own(R"({"msgtype":"m.text","body":""})").isEditable());
    EXPECT_TRUE(own(R"({"msgtype":"m.music","body":"песня","extra":[{"msgtype":"m.audio"}]})").isEditable());

    // Clearing the user makes root.me equal to the empty sender of a default EventInit. A plain
    // comparison of the two would call the event mine, so an unknown user has to be ruled out as
    // well.
    root.me = QString();
    const Event nobody = Event(EventInit{});
    EXPECT_FALSE(nobody.isMine()) << "no one is mine while the user is unknown, even an empty sender";
}

TEST_F(EventModel, CallDurationOnlyFromWholeSeconds) {
    const Event sixtyFive =
        Event::fromMatrixEvent(obj(R"({"type":"m.call.hangup","content":{"duration":65}})"));
    // The JSON number kind matters: 65 is parsed as an integer, whereas 65.0 is parsed as a
    // floating-point number and gives no duration, just like the text "65".
    EXPECT_EQ(sixtyFive.callDuration(), std::chrono::seconds(65));
    EXPECT_FALSE(Event::fromMatrixEvent(obj(R"({"type":"m.call.hangup","content":{"duration":"65"}})"))
                     .callDuration());
    EXPECT_FALSE(Event::fromMatrixEvent(obj(R"({"type":"m.call.hangup","content":{"duration":65.0}})"))
                     .callDuration());
}

TEST_F(EventModel, TextsOfAnEvent) {
    // An empty body gives way to formatted_body, with its tags left in. An event with neither
    // shows its type as the body.
    const Event formattedOnly = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","content":{"body":"","formatted_body":"<b>x</b>"}})"));
    EXPECT_EQ(formattedOnly.body(), "<b>x</b>");
    EXPECT_EQ(Event::fromMatrixEvent(obj(R"({"type":"m.room.topic","content":{}})")).body(), "m.room.topic");
    const Event edited = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","content":{"body":"old","m.new_content":{"body":"new"}}})"));
    EXPECT_EQ(edited.newContentText(), "new");
    const Event link = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","content":{"body":"см. https://zanth.test/x"}})"));
    EXPECT_TRUE(link.containsLink());
    // The same address in a forwarded message does not count as a link, so the message type is
    // considered as well as the text.
    const Event forward = Event::fromMatrixEvent(obj(
        R"({"type":"m.room.message","content":{"msgtype":"m.forward_message","body":"https://zanth.test/x"}})"));
    EXPECT_FALSE(forward.containsLink());
    const Event album = Event::fromMatrixEvent(obj(
        R"({"type":"m.room.message","content":{"msgtype":"m.multiphotos","body":" подпись ","extra":[{"msgtype":"m.image"}]}})"));
    // The surrounding spaces are kept: copied text is not trimmed.
    EXPECT_EQ(album.copyText(), QStringLiteral(" подпись "));
    EXPECT_FALSE(Event::fromMatrixEvent(obj(R"({"type":"m.room.message","content":{"msgtype":"m.image"}})"))
                     .copyText());
}

// The server bundles the newest edit of a message; the message shows the edit's new content.
TEST_F(EventModel, AnEditedMessageShowsTheNewContentOfItsBundledReplacementFromItsSender) {
    // Wraps the given bundle into a message from @a:s. The extraContent is spliced into the
    // content object right after the body, so it must start with a comma.
    const auto original = [](const char* replacement, const char* extraContent = "") {
        return Event::fromMatrixEvent(obj(std::string(R"({"type":"m.room.message","event_id":"$m","sender":"@a:s",)") +
                                          R"("content":{"msgtype":"m.text","body":"старое")" + extraContent +
                                          R"(},"unsigned":{"m.relations":{"m.replace":)" + replacement + "}}}"));
    };
    // The outer body "* новое" differs from the inner "новое" so that a result taken from the
    // wrong place shows. The thread relation inside the new content is there to prove that it is
    // not carried over to the message.
    const char* byAuthor = R"({"type":"m.room.message","event_id":"$e","sender":"@a:s","origin_server_ts":5,
        "content":{"msgtype":"m.text","body":"* новое","m.new_content":{"msgtype":"m.text","body":"новое",
        "m.relates_to":{"rel_type":"m.thread","event_id":"$x"}},"m.relates_to":{"rel_type":"m.replace","event_id":"$m"}}})";
    struct Case {
        const char* name;
        Event event;
        const char* text;
    };
    const Case cases[] = {
        {"the author's edit", original(byAuthor), "новое"},
        {"another sender's edit is not the message's",
         original(R"({"type":"m.room.message","event_id":"$e","sender":"@b:s","content":{"m.new_content":{"body":"чужое"}}})"),
         "старое"},
        {"an edit of another type",
         original(R"({"type":"m.comment","event_id":"$e","sender":"@a:s","content":{"m.new_content":{"body":"другое"}}})"),
         "старое"},
        {"an older server's bundle names only the edit", original(R"({"event_id":"$e","origin_server_ts":5})"),
         "старое"},
        {"new content that is no object", original(R"({"type":"m.room.message","event_id":"$e","sender":"@a:s","content":{"m.new_content":"x"}})"),
         "старое"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.event.text(), QString::fromUtf8(c.text));
        // Being edited depends on the bundle being there, not on its content being usable: the
        // refused replacements keep the old text and still leave the message marked as edited.
        EXPECT_TRUE(c.event.isEdited());
    }

    // A reply stays a reply: its own relation is kept, the replacement's is not taken.
    const Event reply = original(byAuthor, R"(,"m.relates_to":{"m.in_reply_to":{"event_id":"$q"}})");
    // The extra relation goes into the original's own content, so the text comes from the edit
    // while the reply target $q comes from the message.
    EXPECT_EQ(reply.text(), "новое");
    EXPECT_TRUE(reply.isReplied());
    EXPECT_EQ(reply.relatesToEventId(), "$q");
    const Event plain = original(byAuthor);
    EXPECT_FALSE(plain.relatesToMap()) << "the edit's own thread relation is not the message's";
    // The cache keeps the shown content and reads it back the same.
    EXPECT_EQ(Event::fromJson(plain.toJson()), plain);
}

TEST_F(EventModel, AnEditThatArrivesReplacesTheShownTextOnlyWhenNewer) {
    const Event message = Event::fromMatrixEvent(obj(
        R"({"type":"m.room.message","event_id":"$m","sender":"@a:s","origin_server_ts":1,"content":{"msgtype":"m.text","body":"первое"}})"));
    // Makes an edit whose id, sender, time and target vary, so each refusal below can differ from
    // an accepted edit in the one point being tested. The outer body "* x" should never be shown.
    const auto edit = [](const char* id, const char* sender, std::int64_t ts, const char* body, const char* target = "$m") {
        return Event::fromMatrixEvent(obj(std::string(R"({"type":"m.room.message","event_id":")") + id +
                                          R"(","sender":")" + sender + R"(","origin_server_ts":)" + std::to_string(ts) +
                                          R"(,"content":{"msgtype":"m.text","body":"* x","m.new_content":{"msgtype":"m.text","body":")" +
                                          body + R"("},"m.relates_to":{"rel_type":"m.replace","event_id":")" + target + R"("}}})"));
    };
    // Timestamps decide, not the order of arrival: the edit of time 20 is shown, the one of time
    // 10 that comes after it changes nothing, and the one of time 30 takes over. The refused calls
    // return an event equal to the one they were called on.
    const Event second = message.withReplacement(edit("$e2", "@a:s", 20, "второе"));
    EXPECT_EQ(second.text(), "второе");
    EXPECT_EQ(second.replacedByEventId(), "$e2");
    EXPECT_EQ(second.withReplacement(edit("$e1", "@a:s", 10, "старое")), second) << "an older edit comes late";
    EXPECT_EQ(second.withReplacement(edit("$e3", "@a:s", 30, "третье")).text(), "третье");
    // This edit is newer but from another sender; the next has the right sender but names $other
    // as its target. Either mismatch alone leaves the message as it was.
    EXPECT_EQ(message.withReplacement(edit("$e4", "@b:s", 30, "чужое")), message);
    EXPECT_EQ(message.withReplacement(edit("$e5", "@a:s", 30, "мимо", "$other")), message);
}

TEST_F(EventModel, ARedactedCopyKeepsItsPlaceFieldsAndLosesItsContent) {
    const RoomPtr room = std::make_shared<Room>(QStringLiteral("!r:s"));
    root.add(room);
    const Event message = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.message","event_id":"$m","sender":"@a:s","origin_server_ts":7,
            "content":{"msgtype":"m.text","body":"секрет","m.relates_to":{"m.in_reply_to":{"event_id":"$q"}}},
            "unsigned":{"m.relations":{"m.annotation":{"chunk":[{"type":"m.reaction","key":"👍","count":2}]}}}})"),
        QStringLiteral("!r:s"));
    ASSERT_FALSE(message.reactions().isEmpty());
    // The redaction is filled in field by field; its redacts must name $m, since that is what ties
    // it to the message.
    EventInit init;
    init.type = QStringLiteral("m.room.redaction");
    init.eventId = QStringLiteral("$red");
    init.senderId = QStringLiteral("@a:s");
    init.redacts = QStringLiteral("$m");
    init.roomId = QStringLiteral("!r:s");
    const Event redaction(std::move(init));

    const Event gone = message.redactedBy(redaction);
    EXPECT_EQ(gone.eventId(), "$m");
    EXPECT_EQ(gone.originServerTsMs(), 7);
    EXPECT_EQ(gone.senderId(), "@a:s");
    EXPECT_TRUE(gone.content().empty());
    EXPECT_TRUE(gone.isDeleted());
    EXPECT_EQ(gone.body(), "Сообщение удалено");
    EXPECT_FALSE(gone.isReplied()) << "the quote goes with the content";
    EXPECT_TRUE(gone.reactions().isEmpty());
    // Guards the dereference that follows.
    ASSERT_TRUE(gone.deletedBecause());
    EXPECT_EQ(gone.deletedBecause()->eventId(), "$red");
    EXPECT_TRUE(gone.arrivedRedacted()) << "as the server gives it after the redaction";
    EXPECT_EQ(message.redactedBy(gone), message) << "a redaction of another event";

    // A state event keeps what the redaction rules keep.
    const Event rules = Event::fromMatrixEvent(
        obj(R"({"type":"m.room.join_rules","event_id":"$m","state_key":"","content":{"join_rule":"public","x":1}})"));
    // The same redaction fits this event too, because its id is again $m. Of the content,
    // join_rule survives and the unknown x is dropped, so a redacted state event is not always
    // empty.
    EXPECT_EQ(rules.redactedBy(redaction).content(), obj(R"({"join_rule":"public"})"));
    root.rooms = QMap<QString, RoomPtr>();
}

TEST_F(EventModel, EqualityOverItsValues) {
    const auto record = obj(R"({"type":"m.room.message","event_id":"$a","sender":"@u:s","origin_server_ts":1,
        "content":{"body":"x"},"unsigned":{"m.relations":{"m.annotation":{"chunk":[{"type":"m.reaction","key":"👍","count":1}]}}}})");
    const Event a = Event::fromJson(record);
    const Event b = Event::fromJson(record);
    // The two events hold separate reaction groups, so equality must compare what the groups
    // contain and not their pointers.
    EXPECT_EQ(a, b) << "separate readings of one record";
    EXPECT_NE(a, a.copyWith(obj(R"({"body":"y"})")));
    EXPECT_NE(a, a.copyWith(std::nullopt, std::nullopt, EventStatus::FAILED));
    EXPECT_NE(Event(a.asUser()), a) << "a member is of another class";
    // Although a is const, the group behind the pointer can still be changed. Since b was read
    // separately, its group stays as it was and the two events now differ.
    a.storedReactions().front()->addOurs("$mine");
    EXPECT_NE(a, b) << "the stored groups count";
}

// Reactions.

ReactionGroupPtr group(const char* key, std::int64_t count, std::optional<QString> my = std::nullopt,
                       std::optional<QDateTime> ts = std::nullopt, bool fake = false) {
    ReactionGroup g;
    g.key = QString::fromUtf8(key);
    g.count = count;
    g.my = std::move(my);
    g.ts = std::move(ts);
    g.isFake = fake;
    return makeReactionGroup(std::move(g));
}

// Writes groups as short texts in their given order, a star marking the user's own: key 👍 with
// count 2 and an own reaction becomes "👍:2*". Comparing such lists checks order, counts and
// ownership at once.
QStringList keysOf(const ReactionGroups& groups) {
    QStringList out;
    for (const auto& g : groups)
        out.append(g->key + QLatin1Char(':') + QString::number(g->count) + (g->my ? "*" : ""));
    return out;
}

TEST_F(EventModel, SortingKeepsTiesAndPutsOwnGroupsFirst) {
    // Groups with count 0 are dropped and the rest go by falling count. At equal counts the user's
    // own comes first, so 👍 passes ❤ although it was given later. Ownership only breaks ties: an
    // own group of 2 stays behind another of 3. Otherwise the input order is kept.
    EXPECT_EQ(keysOf(sortReactions({group("❤", 2), group("👍", 2, "$m"), group("🔥", 5), group("0", 0)})),
              (QStringList{"🔥:5", "👍:2*", "❤:2"}));
    EXPECT_EQ(keysOf(sortReactions({group("a", 2), group("b", 2, "$m")})), (QStringList{"b:2*", "a:2"}));
    EXPECT_EQ(keysOf(sortReactions({group("a", 3), group("b", 2, "$m")})), (QStringList{"a:3", "b:2*"}));
    EXPECT_EQ(keysOf(sortReactions({group("a", 1), group("b", 1), group("c", 1)})),
              (QStringList{"a:1", "b:1", "c:1"}));
}

TEST_F(EventModel, ToggleMovesTheUsersOneReaction) {
    // The user holds one reaction at a time, so choosing ❤ also withdraws 👍: 3 falls to 2, ❤ rises
    // from 1 to 2, and the own group wins the tie. The joined group is marked fake and stamped
    // with the current time.
    const ReactionGroups moved = toggleReactions({group("👍", 3, "$m"), group("❤", 1)}, "❤");
    EXPECT_EQ(keysOf(moved), (QStringList{"❤:2*", "👍:2"}));
    EXPECT_TRUE(moved.front()->isFake);
    EXPECT_EQ(moved.front()->ts, clock_now().toUTC());

    // Taking back the only reaction brings the count from 1 to 0, and the empty group disappears
    // from the result.
    EXPECT_TRUE(toggleReactions({group("👍", 1, "$m")}, "👍").isEmpty()) << "the same key takes it back";

    // A key that had no group before gets a new one with neither the fake mark nor a time, unlike
    // the existing group joined above. Its my is a freshly made UUID rather than an id from the
    // server.
    const ReactionGroups fresh = toggleReactions({}, "🔥");
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_FALSE(fresh.front()->isFake);
    EXPECT_FALSE(fresh.front()->ts);
    EXPECT_FALSE(QUuid::fromString(*fresh.front()->my).isNull()) << "a local UUID";
}

TEST_F(EventModel, MergeKeepsTheUsersOwnGroups) {
    // For a key on both sides the counts are not added: 2 and 1 give 2, the larger, whichever side
    // holds it, and the own mark is kept. A group found on one side only is kept too, and the
    // result puts the own group first at equal counts.
    EXPECT_EQ(keysOf(mergeReactions({group("👍", 2)}, {group("👍", 1, "$m")})), (QStringList{"👍:2*"}));
    EXPECT_EQ(keysOf(mergeReactions({group("❤", 1)}, {group("👍", 1, "$m")})), (QStringList{"👍:1*", "❤:1"}));
    EXPECT_EQ(keysOf(mergeReactions({group("👍", 1)}, {group("👍", 2, "$m")})), (QStringList{"👍:2*"}));
}

TEST_F(EventModel, ReadingReactionsRevokesSupersededOwnReactions) {
    const QDateTime t1 = clock_now().addSecs(-300).toUTC();
    const QDateTime t2 = clock_now().toUTC();
    EventInit init;
    // Two own groups at once, the 👍 five minutes older than the ❤. Only the newest may remain the
    // user's.
    init.reactions = ReactionGroups{group("👍", 1, "$old", t1), group("❤", 2, "$new", t2)};
    const Event event(std::move(init));
    // The superseded ids are asked for before reactions(), because once both reads are done the
    // stored group no longer holds $old, as the checks below show.
    EXPECT_EQ(event.ourPrevDoubleReactionIds(), QStringList{"$old"});
    EXPECT_EQ(keysOf(event.reactions()), QStringList{"❤:2*"});
    const auto& stored = event.storedReactions();
    // Withdrawing the own reaction takes the count from 1 to 0. The emptied group stays in the
    // stored list, still in front, and is left out only of what reactions() returns.
    EXPECT_EQ(stored.front()->count, 0) << "the change is made to the stored group";
    EXPECT_FALSE(stored.front()->my);
    EXPECT_FALSE(stored.front()->ts);
}

TEST_F(EventModel, CopiesShareOrMergeTheStoredGroups) {
    EventInit init;
    init.reactions = ReactionGroups{group("👍", 2, "$m")};
    const Event event(std::move(init));
    const Event shared = event.copyWith(obj(R"({"body":"x"})"));
    // The change is made through event but seen through shared: the count falls from 2 to 1 in
    // both, because they point to the same group.
    event.storedReactions().front()->revokeOurs();
    EXPECT_EQ(shared.storedReactions().front()->count, 1) << "a copy without new reactions shares the groups";

    // Puts the own reaction back, so the count is 2 again before the merge. New reactions given to
    // copyWith are merged with the stored ones and do not replace them: 👍 stays at 2 with its own
    // mark, and ❤ is added.
    event.storedReactions().front()->addOurs("$m2");
    const Event merged = event.copyWith(std::nullopt, ReactionGroups{group("❤", 1), group("👍", 1)});
    EXPECT_EQ(keysOf(merged.storedReactions()), (QStringList{"👍:2*", "❤:1"}));
}

TEST_F(EventModel, ReactionGroupJsonRoundTripKeepsTheTime) {
    ReactionGroup g;
    g.key = "👍";
    g.count = 2;
    g.my = "$m";
    // The 123 milliseconds would be lost in a time format that stops at whole seconds, and the
    // equality check would then fail.
    g.ts = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    g.isFake = true;
    EXPECT_EQ(ReactionGroup::fromJson(g.toJson()), g);
    // A time written as text in this other format is dropped without an error, and the group is
    // still read. A "ts" of the wrong JSON type, such as the number 5 below, throws instead.
    EXPECT_FALSE(ReactionGroup::fromJson(obj(R"({"key":"k","count":1,"ts":"2024-01-01T00:00:00Z"})")).ts);

    for (const char* bad :
         {R"({"key":1,"count":1})", R"({"key":"k","count":1.5})", R"({"key":"k","count":1,"my":2})",
          R"({"key":"k","count":1,"isFake":"yes"})", R"({"key":"k","count":1,"ts":5})"}) {
        EXPECT_THROW(ReactionGroup::fromJson(obj(bad)), zanth::json::ReadError) << bad;
    }
}

TEST_F(EventModel, UnsignedReactionsSkipOtherTypesAndRejectNonObjects) {
    // Puts the given items where reaction bundles live inside an "unsigned" object.
    const auto chunk = [](const char* items) {
        return obj((std::string(R"({"m.relations":{"m.annotation":{"chunk":)") + items + "}}}").c_str());
    };
    auto parsed =
        chunk(R"([{"type":"m.reaction","key":"a","count":1},{"type":"other","key":"b","count":5}])");
    EXPECT_EQ(keysOf(parseUnsignedReactions(&parsed)), QStringList{"a:1"});
    // One entry that is not an object voids the whole list, including the good entry before it,
    // while an object of another type is merely skipped.
    parsed = chunk(R"([{"type":"m.reaction","key":"a","count":1},3])");
    EXPECT_TRUE(parseUnsignedReactions(&parsed).isEmpty());
    EXPECT_TRUE(parseUnsignedReactions(nullptr).isEmpty());
}

TEST_F(EventModel, ToggleContextRevokesConfirmedReactionsOnly) {
    // Both groups are the user's own, but the second is marked fake: its id $local is never listed
    // for revoking, whichever key is toggled.
    const ReactionGroups groups{group("👍", 1, "$confirmed"), group("❤", 1, "$local", std::nullopt, true)};
    // Toggling the key already chosen only takes it back, so nothing is sent. A different key
    // needs both steps, revoking the confirmed reaction and sending the new one.
    const auto same = ReactionsContext::toggleReactions(groups, "👍");
    EXPECT_EQ(same.reactionIdsToRevoke, QStringList{"$confirmed"});
    EXPECT_FALSE(same.shouldSendReaction);
    const auto other = ReactionsContext::toggleReactions(groups, "🔥");
    EXPECT_EQ(other.reactionIdsToRevoke, QStringList{"$confirmed"});
    EXPECT_TRUE(other.shouldSendReaction);
}

TEST_F(EventModel, ReactionEventNeedsTargetAndKey) {
    const auto reaction =
        ReactionEvent::fromEvent(Event::fromMatrixEvent(obj(R"({"type":"m.reaction","event_id":"$r",
        "sender":"@u:s","content":{"m.relates_to":{"rel_type":"m.annotation","event_id":"$t","key":"👍"}}})"),
                                                        "!room:s"));
    ASSERT_TRUE(reaction);
    // The room is the one passed to fromMatrixEvent; the JSON itself names none.
    EXPECT_EQ(*reaction, (ReactionEvent{"$r", "$t", "👍", "@u:s", "!room:s"}));
    // The key is a number here, and the outcome is no reaction rather than an exception.
    EXPECT_FALSE(ReactionEvent::fromEvent(Event::fromMatrixEvent(
        obj(R"({"type":"m.reaction","content":{"m.relates_to":{"event_id":"$t","key":1}}})"))));
}

} // namespace
