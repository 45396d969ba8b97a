/*
 * Checks how the messenger turns events and rooms into what a user reads: date labels, plural
 * forms, day dividers, previews, state-change sentences, icons, and the order and content of room
 * lists. The fixture runs under a frozen clock, so labels that depend on today keep their expected
 * values. Events are built by one helper whose defaults each case overrides, and lists of events
 * are compared as lists of ids. Sentences and folders also depend on the fixture's fake root, so a
 * test fills that before asking for a text or a folder's rooms.
 */
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_messenger/models/messenger_folder.h"
#include "zanth_messenger/models/timeline.h"

#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;
using messenger_testing::stateEvent;

namespace {

// Google Test builds a new fixture for each test, so the rooms one test puts in the root do not
// reach the next.
class Timeline : public testing_support::FrozenTimeTest {
protected:
    // The defaults describe a plain text message from Anna. A case replaces the id, type or
    // content in that order, so to change the content it has to spell out the id and type too.
    Event at(const QDateTime& time, const char* id = "$e", const char* type = "m.room.message",
             const char* content = R"({"msgtype":"m.text","body":"x"})") {
        EventInit init;
        init.type = QString::fromUtf8(type);
        init.eventId = QString::fromUtf8(id);
        // Milliseconds since the epoch name the same instant in any time zone, so a local time can
        // be passed in as it is.
        init.originServerTsMs = time.toMSecsSinceEpoch();
        init.content = obj(content);
        init.roomId = QStringLiteral("!r:s");
        init.senderId = QStringLiteral("@anna:s");
        return Event(std::move(init));
    }
    // Dividers get a new id on each split, so they cannot be compared by id; each is written as
    // "|" and the messages keep their own ids.
    static QStringList ids(const QList<Event>& events) {
        QStringList out;
        for (const Event& e : events)
            out.append(e.type() == QLatin1String("m.datetime_event") ? QStringLiteral("|") : e.eventId());
        return out;
    }

    // Neither MessengerFolder nor actionMessageText is handed this object, yet their expected
    // results come from the rooms stored in it. It has to exist and be filled before they are
    // called.
    FakeRoot root;
};

// Now is 15.05.2024 12:00 in Moscow (a Wednesday).
TEST_F(Timeline, DateLabels) {
    struct Case {
        QDateTime time;
        const char* label;
    };
    // The weekday form ends exactly seven days before this minute. 604800 seconds back is 08.05
    // 23:59:00 and gives the date, while one second later, 08.05 23:59:01, still gives "Ср", the
    // same weekday as today.
    const QDateTime endOfToday = local(2024, 5, 15, 23, 59);
    // Today gives the time with its seconds cut off, so 23:59:30 reads 23:59. Nearby days give the
    // weekday, also in the future (17.05 is "Пт"), other days of this year give day and month, and
    // an earlier year adds its two last digits.
    const Case cases[] = {
        {local(2024, 5, 15, 0, 0), "00:00"},       {local(2024, 5, 15, 23, 59, 30), "23:59"},
        {local(2024, 5, 13, 10, 0), "Пн"},         {endOfToday.addSecs(-7 * 86400 + 1), "Ср"},
        {endOfToday.addSecs(-7 * 86400), "08.05"}, {local(2024, 5, 17, 9, 0), "Пт"},
        {local(2024, 1, 2, 9, 0), "02.01"},        {local(2023, 12, 31, 9, 0), "31.12.23"},
    };
    // The time goes in as UTC, so the label must convert it back to local time first. Midnight of
    // 15.05 in Moscow is 21:00 of 14.05 in UTC, and without the conversion it would read as
    // yesterday.
    for (const Case& c : cases)
        EXPECT_EQ(humanizeMessageDate(c.time.toUTC()), c.label) << c.time.toString(Qt::ISODate);
}

TEST_F(Timeline, PluralTexts) {
    struct Case {
        std::int64_t n;
        const char* seconds;
        const char* minutes;
        const char* more;
        const char* typing;
    };
    // Russian picks the form by the last digits: 1 and 21 share one form, 2, 3 and 22 another, 5
    // and 11 a third. The row for 112 shows that the last two digits count, since 12 takes the
    // form of 5 and not of 2. Zero drops the number from seconds and minutes and leaves the text
    // for more events empty, and one event is spelled out as a word while 21 keeps its digits.
    const Case cases[] = {
        {0, "секунд", "минут", "", "пользователей печатают"},
        {1, "1 секунда", "1 минута", "Еще одно событие", "пользователь печатает"},
        {2, "2 секунды", "2 минуты", "Еще 2 события", "пользователя печатают"},
        {3, "3 секунды", "3 минуты", "Еще 3 события", "пользователя печатают"},
        {5, "5 секунд", "5 минут", "Еще 5 событий", "пользователей печатают"},
        {11, "11 секунд", "11 минут", "Еще 11 событий", "пользователей печатают"},
        {21, "21 секунда", "21 минута", "Еще 21 событие", "пользователь печатает"},
        {22, "22 секунды", "22 минуты", "Еще 22 события", "пользователя печатают"},
        {112, "112 секунд", "112 минут", "Еще 112 событий", "пользователей печатают"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matrixStrings::secondsPlural(c.n), c.seconds) << c.n;
        EXPECT_EQ(matrixStrings::minutesPlural(c.n), c.minutes) << c.n;
        EXPECT_EQ(matrixStrings::oneMoreEvent(c.n), c.more) << c.n;
        // This text holds no number, but both noun and verb still agree with it: 21 gives the
        // singular "пользователь печатает", 22 the plural verb with "пользователя".
        EXPECT_EQ(matrixStrings::usersTyping(c.n), c.typing) << c.n;
    }
}

TEST_F(Timeline, DaysAndDividers) {
    EXPECT_TRUE(groupMessages({}).isEmpty());
    EXPECT_TRUE(sortAndSplitEventsByDate({}).isEmpty());
    // The events come out of order, with Tuesday between two Wednesday messages, so a split that
    // did not sort first would give Wednesday two dividers.
    const QList<Event> events{at(local(2024, 5, 13, 9), "$mon"), at(local(2024, 5, 15, 9), "$wed1"),
                              at(local(2024, 5, 14, 23, 59), "$tue"), at(local(2024, 5, 15, 11), "$wed2")};
    // The newest event comes first and each divider follows the messages of its day. The oldest
    // day gets one as well, so the list ends with a divider.
    EXPECT_EQ(ids(sortAndSplitEventsByDate(events)),
              (QStringList{"$wed2", "$wed1", "|", "$tue", "|", "$mon", "|"}));
    const auto split = sortAndSplitEventsByDate(events);
    // Index 2 is the divider of 15.05, after $wed2 and $wed1.
    EXPECT_EQ(split[2].originServerTs(), local(2024, 5, 15, 0, 0)) << "a divider at its day's local midnight";
    EXPECT_TRUE(split[2].isSystemMessage());
    EXPECT_NE(split[2].eventId(), sortAndSplitEventsByDate(events)[2].eventId()) << "fresh ids each time";
}

TEST_F(Timeline, VisibleEvents) {
    const QDateTime now = zanth::clock::now();
    // All events but the last share one time, so what is kept or dropped depends on type and
    // content. The last is parsed from JSON because its fake_edit mark sits in the unsigned data,
    // which the helper does not set.
    QList<Event> events{
        at(now, "$text"),
        at(now, "$edit", "m.room.message", R"({"m.relates_to":{"rel_type":"m.replace","event_id":"$text"}})"),
        at(now, "$verify", "m.key.verification.start", "{}"),
        at(now, "$missed", "m.call.hangup", R"({"reason":"invite_timeout"})"),
        at(now, "$hangup", "m.call.hangup", R"({"reason":"user_hangup"})"),
        at(now, "$create", "m.room.create", "{}"),
        at(now, "$member", "m.room.member", R"({"membership":"join"})"),
        at(now, "$poll", "m.poll.start", "{}"),
        at(now, "$bot", "m.room.message", R"({"msgtype":"m.start_chatbot","body":""})"),
        Event::fromJson(obj(
            R"({"type":"m.room.message","event_id":"$fakeEdit","unsigned":{"fake_edit":true,"r.message_sending_status":0}})")),
    };
    // Dropped are the edit, the key verification, the call the user hung up, the member joining,
    // the chatbot start and the fake edit. A hangup stays when its reason is invite_timeout, since
    // that is a missed call. The survivors keep their input order.
    EXPECT_EQ(ids(filterEvents(events)), (QStringList{"$text", "$missed", "$create", "$poll"}));
    // The flag takes away one more event here, the creation of the room.
    EXPECT_EQ(ids(filterEvents(events, true)), (QStringList{"$text", "$missed", "$poll"}))
        << "the saved-messages room";
}

TEST_F(Timeline, RoomOrder) {
    auto pinnedOld = std::make_shared<Room>(QStringLiteral("!p:s"));
    // The m.favourite tag is what pins the room. Its last event is months older than the other
    // room's, so by date alone it would come second.
    pinnedOld->updateAccountData(
        QList<AccountDataEvent>{{"m.tag", obj(R"({"tags":{"m.favourite":{}}})"), std::nullopt}});
    pinnedOld->addOrUpdateEventAtInitial(at(local(2024, 1, 1), "$old"));
    auto fresh = std::make_shared<Room>(QStringLiteral("!f:s"));
    fresh->addOrUpdateEventAtInitial(at(local(2024, 5, 15, 11), "$new"));
    // The last event has the same timestamp as in the room above but another id, which gives the
    // comparison a tie.
    auto sameMs = std::make_shared<Room>(QStringLiteral("!s:s"));
    sameMs->addOrUpdateEventAtInitial(at(local(2024, 5, 15, 11), "$new2"));
    // The pinned room starts in second place, so a sort that did nothing would fail the check
    // below.
    QList<RoomPtr> rooms{fresh, pinnedOld};
    sortRooms(rooms);
    EXPECT_EQ(rooms.front(), pinnedOld);
    // The comparators return a signed number: zero for a tie, and a positive one when the first
    // room belongs after the second.
    EXPECT_EQ(roomsSorter(*fresh, *sameMs), 0);
    EXPECT_GT(roomsSorterByLastEventDate(*pinnedOld, *fresh), 0) << "ignoring pins";
}

TEST_F(Timeline, Previews) {
    struct Case {
        const char* content;
        const char* type;
        const char* preview;
    };
    // Several message types carry JSON inside the body string, and a body that cannot be read
    // falls back to a general word such as "Новость" or "Контакт". One field of the wrong type is
    // enough for that: the meeting whose sequence is "x" loses its readable topic and shows
    // "Встреча". The location text begins with a space, which is part of the expected string.
    const Case cases[] = {
        {R"({"msgtype":"m.multiphotos","body":"","extra":[{"msgtype":"m.image"}]})", "m.room.message",
         "Альбом"},
        {R"({"msgtype":"m.music","body":"Песня","extra":[{"msgtype":"m.audio"}]})", "m.room.message",
         "Песня"},
        {R"({"msgtype":"m.news_message","body":"{\"id\":1,\"title\":\"Итоги\"}"})", "m.room.message",
         "Итоги"},
        {R"({"msgtype":"m.news_message","body":"oops"})", "m.room.message", "Новость"},
        {R"({"msgtype":"m.contact","body":"oops"})", "m.room.message", "Контакт"},
        {R"({"msgtype":"m.meeting_event","body":"{\"eventTopic\":\"Планёрка\"}"})", "m.room.message", "Планёрка"},
        {R"({"msgtype":"m.meeting_event","body":"{\"eventTopic\":\"Планёрка\",\"sequence\":\"x\"}"})", "m.room.message", "Встреча"},
        {R"({"msgtype":"m.meeting_event","body":"[]"})", "m.room.message", "Встреча"},
        {R"({"msgtype":"m.forward_message","body":"{}"})", "m.room.message", "Пересланное сообщение"},
        {R"({"msgtype":"m.image"})", "m.room.message", "Изображение"},
        {R"({"msgtype":"m.emote","body":"машет"})", "m.room.message", "* машет"},
        {R"({"poll.start":{"question":{"text":"Когда?"}}})", "m.poll.start", "Когда?"},
        {R"({"reason":"invite_timeout"})", "m.call.hangup", "Неотвеченный звонок"},
        {"{}", "m.call.reject", "Звонок сброшен"},
        {R"({"msgtype":"m.location"})", "m.room.message", " поделился(ась) местоположением"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageTypeText(at(zanth::clock::now(), "$e", c.type, c.content)), c.preview) << c.content;

    // An edited event keeps the old body beside m.new_content, and its unsigned data names the
    // edit that replaced it. The preview has to come from the new content.
    EventInit edited;
    edited.type = "m.room.message";
    edited.content = obj(R"({"body":"старое","m.new_content":{"body":"новое"}})");
    edited.unsignedData = obj(R"({"m.relations":{"m.replace":{"event_id":"$e2"}}})");
    EXPECT_EQ(messageTypeText(Event(edited)), "новое");
}

TEST_F(Timeline, StateChangeSentences) {
    auto room = std::make_shared<Room>(Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::join});
    root.add(room);
    // The events below carry a sender id and no name, so "Анна" can come only from these member
    // events. They have to be parsed before the first sentence is built.
    room->parseStateEvents(
        {memberEvent("!r:s", "@anna:s", "join", "Анна"), memberEvent("!r:s", "@bob:s", "join", "Bob")});
    const auto sentence = [&](const char* sender, const char* type, const char* content) {
        EventInit init;
        init.type = QString::fromUtf8(type);
        init.senderId = QString::fromUtf8(sender);
        init.roomId = QStringLiteral("!r:s");
        init.content = obj(content);
        return actionMessageText(Event(std::move(init)));
    };
    EXPECT_EQ(sentence("@anna:s", "m.room.guest_access", R"({"guest_access":"can_join"})"),
              "Анна изменил(а) правила гостевого доступа на: Гости могут присоединиться");
    // Without a sender the sentence turns impersonal. The first letter is a Latin C joined to
    // Cyrillic text; the Cyrillic letter looks the same but is another character and would fail
    // the comparison.
    EXPECT_EQ(sentence("", "m.room.canonical_alias", "{}"),
              QStringLiteral("C") + "сылка на приглашение была изменена")
        << "a Latin C";
    // For "restricted" the sentence stops before "на:", while "invite" below is shown with its raw
    // enum name.
    EXPECT_EQ(sentence("@anna:s", "m.room.join_rules", R"({"join_rule":"restricted"})"),
              "Анна изменил(а) правила присоединения");
    EXPECT_EQ(sentence("", "m.room.join_rules", R"({"join_rule":"invite"})"),
              "Изменены правила присоединения к чату на: JoinRules.invite");
    EXPECT_EQ(sentence("@anna:s", "m.room.history_visibility", R"({"history_visibility":"world_readable"})"),
              "Анна изменил(а) видимость истории чата на: HistoryVisibility.worldReadable");
    // An empty topic drops the "на:" part, so no sentence ends in a dangling colon.
    EXPECT_EQ(sentence("@anna:s", "m.room.topic", R"({"topic":""})"), "Анна изменил(а) описание чата");
    EXPECT_EQ(sentence("@anna:s", "m.room.name", R"({"name":"Новое"})"),
              "Анна изменил(а) имя чата на: Новое");
    EXPECT_EQ(sentence("@anna:s", "m.room.create", "{}"), "Анна создал(а) чат");
    // Bob is a member with a known name, but a name with Latin letters gives the impersonal
    // sentence that leaves the sender out.
    EXPECT_EQ(sentence("@bob:s", "m.room.create", "{}"), "Чат создан") << "a Latin letter in the name";
    EXPECT_EQ(sentence("@anna:s", "m.call.hangup", "{}"), "Звонок отклонен");
    EXPECT_EQ(sentence("@anna:s", "m.room.power_levels", "{}"), "Анна изменил(а) права доступа к чату");
}

TEST_F(Timeline, IconsSpacersAndStyles) {
    const QDateTime now = zanth::clock::now();
    EXPECT_EQ(typeIcon(at(now, "$e", "m.room.message", R"({"msgtype":"m.forward_message"})"))->codePoint,
              0xE85Du);
    EXPECT_EQ(typeIcon(at(now, "$e", "m.poll.start", "{}"))->codePoint, 0xE8A5u);
    EXPECT_EQ(typeIcon(at(now, "$e", "m.room.message", R"({"msgtype":"m.file"})"))->kind,
              MessageTypeIcon::Kind::file);
    // A plain text message has no icon, so the result is empty. The checks above dereference
    // theirs and need types that have one.
    EXPECT_FALSE(typeIcon(at(now)));
    // The same message differs here only in its status: ROOM_STATE gives a single check, the
    // status it has by default a double one.
    EXPECT_EQ(statusIcon(at(now).copyWith(std::nullopt, std::nullopt, EventStatus::ROOM_STATE)),
              MessageStatusIcon::check);
    EXPECT_EQ(statusIcon(at(now)), MessageStatusIcon::doubleCheck);
    EXPECT_EQ(failMessageForUser(at(now, "$e", "m.room.message", R"({"msgtype":"m.button_selected"})")),
              "Не удалось отобразить выбранные ответ");
    // The expected spacer is 17 characters long: 12 spaces, one no-break space and 4 more spaces.
    EXPECT_EQ(createSpacer(at(now), true, true), QString(12, ' ') + QChar(0x00A0) + QString(4, ' '));
    EXPECT_EQ(dateMeta(at(local(2024, 5, 15, 7, 3))), "07:03");

    const auto medium = messageContentStyle(zanth::MessengerScale::medium);
    EXPECT_EQ(medium.size, 16);
    // 1.25 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(medium.height, 1.25);
    const auto secondary = messageSecondaryStyle(zanth::MessengerScale::large, false);
    EXPECT_EQ(secondary.size, 14);
    EXPECT_EQ(secondary.color, 0xFFBDBDBDu);
    // The explicit size in the last argument, 20, wins over the size that the scale would give.
    EXPECT_EQ(
        messageContentStyle(zanth::MessengerScale::regular, std::nullopt, std::nullopt, 700, 2.0, 20).size,
        20);
}

TEST_F(Timeline, FoldersListJoinedRoomsInTheirOwnOrder) {
    auto a = std::make_shared<Room>(QStringLiteral("!a:s"));
    auto b = std::make_shared<Room>(QStringLiteral("!b:s"));
    // The joined rooms stand in the opposite order to the ids given to the folder. The folder
    // follows the joined list, so the answer is b, then a, and !left:s drops out because no joined
    // room has that id.
    root.joined = QList<RoomPtr>{b, a};
    root.channelRooms = QList<RoomPtr>{a};
    MessengerFolder folder("Работа", {"!a:s", "!b:s", "!left:s"});
    EXPECT_EQ(folder.rooms(), (QList<RoomPtr>{b, a}));
    // With the channel flag set the id list may be empty: the rooms come from the root's channel
    // rooms instead.
    MessengerFolder channels("Каналы", {}, true);
    EXPECT_EQ(channels.rooms(), QList<RoomPtr>{a});
    folder.setRoomIds({"!a:s"});
    EXPECT_EQ(folder.rooms(), QList<RoomPtr>{a});
    // Folders are compared by content, as the other one is a separate object built with the same
    // name and ids.
    EXPECT_TRUE(folder.sameFolder(MessengerFolder("Работа", {"!a:s"})));
}

} // namespace
