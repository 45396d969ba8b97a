/*
 * Builds ready-made Matrix events and a small fake messenger for them to belong to. SampleRoot
 * registers itself as the current MessengerRoot and holds one group, so create it before the views
 * and keep it while they live. The builders are layered: sampleText, sampleAlbum and samplePoll
 * fill a JSON content object and pass it to sampleEvent, which adds sender, id, room, time and
 * status. everyKind joins such events into one chat, and inputsFor pairs an event with a room for
 * a MessageView. The events name the group just by kGroupId, the key it has in SampleRoot.
 */
#pragma once

// Sample messages of every kind over a small made-up messenger: a group with two members and a
// channel, the signed-in user "@me:zanth.test". The gallery, the screens and the benchmark of
// the message views draw them.

#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

#include <boost/json.hpp>

#include <memory>

namespace messenger_samples {

using namespace zanth::messenger;

inline const QString kGroupId = QStringLiteral("!sample-group:zanth.test");
// SampleRoot returns this id from currentUserId, so passing it as the sender is what makes a
// sample the user's own message.
inline const QString kMe = QStringLiteral("@me:zanth.test");
inline const QString kIvan = QStringLiteral("@ivan:zanth.test");

// Answers the MessengerRoot interface from constants and the rooms map, with no server behind it.
// Registration is global and the destructor clears it without looking at who is registered, so
// keep one instance at a time: destroying either of two would leave no root at all.
class SampleRoot final : public MessengerRoot {
public:
    SampleRoot() {
        // Registered before the room is built, so code that asks for the current root during room
        // setup already finds this one. The rooms map is constructed by then but still empty.
        setMessengerRoot(this);
        group = std::make_shared<Room>(Room::Init{kGroupId, std::nullopt, 0, Membership::join, QStringLiteral("Команда")});
        // The map and the group member share one Room, so a change made through either is seen
        // through both.
        rooms.insert(kGroupId, group);
        group->setJoinRules(JoinRules::invite);
        // Members are fed in as state events, the same form a Matrix room delivers them in. The
        // signed-in user is one of the three.
        group->parseStateEvents({member(kMe, QStringLiteral("Я")), member(kIvan, QStringLiteral("Иван Петров")),
                                 member(QStringLiteral("@olga:zanth.test"), QStringLiteral("Ольга Смирнова"))});
    }
    // Clears the global pointer so that it does not go on pointing at a destroyed root.
    ~SampleRoot() override { setMessengerRoot(nullptr); }

    QString currentUserId() const override { return kMe; }
    QString serverId() const override { return QStringLiteral("zanth.test"); }
    QString favoriteRoomId() const override { return QStringLiteral("!fav:zanth.test"); }
    // QMap::value returns a null pointer for an id that is not in the map, and that includes the
    // favourite room's id, since just the group is inserted. Callers must check the result.
    std::shared_ptr<Room> getRoomById(const QString& id) const override { return rooms.value(id); }
    bool isArchivedRoom(const QString&) const override { return false; }
    QList<std::shared_ptr<Room>> joinedRooms() const override { return rooms.values(); }
    QList<std::shared_ptr<Room>> channels() const override { return {}; }
    std::optional<QString> virtualAssistantRoomId() const override { return std::nullopt; }
    std::optional<boost::json::object> globalAccountData(const QString&) const override { return std::nullopt; }
    std::shared_ptr<MessengerPresence> presence(const QString&) const override { return nullptr; }
    QSet<QString> onlineUserIds() const override { return {}; }
    bool isMuteChanging(const QString&) const override { return false; }
    int redactionTimeoutMs() const override { return kDefaultRedactionTimeoutMs; }
    QString webLinkBase() const override { return QStringLiteral("https://portal.zanth.test"); }
    QUrl baseMatrixUri() const override { return QUrl(QStringLiteral("https://hs.zanth.test/_matrix")); }
    QString appName() const override { return QStringLiteral("zanth"); }

    QMap<QString, std::shared_ptr<Room>> rooms;
    std::shared_ptr<Room> group;

private:
    // Builds the join event of one member. The event id is derived from the user id, so it differs
    // per member: "$member-" plus "@olga:zanth.test" gives "$member-@olga:zanth.test".
    static Event member(const QString& id, const QString& name) {
        EventInit init;
        init.type = QStringLiteral("m.room.member");
        init.content["membership"] = "join";
        init.content["displayname"] = zanth::json::fromQString(name);
        init.eventId = QStringLiteral("$member-") + id;
        init.senderId = id;
        // Matrix keys membership by state key, so this has to be the member's own id; with one key
        // for all three, each event would replace the one before it.
        init.stateKey = id;
        init.roomId = kGroupId;
        init.originServerTsMs = 1'700'000'000'000;
        return Event(std::move(init));
    }
};

// Reads a JSON literal and returns its top-level object by value, so the result does not depend on
// the temporary. Malformed text throws, and so does a valid value that is not an object, such as
// an array.
inline boost::json::object parsed(const char* json) {
    return boost::json::parse(json).as_object();
}

// The other message builders end here. The defaults suit a single event shown alone; in a list
// pass an id for each event, because the default "$sample" would repeat.
inline Event sampleEvent(const QString& type, boost::json::object content, const QString& sender = kIvan,
                         const QString& id = QStringLiteral("$sample"),
                         zanth::messenger::EventStatus status = zanth::messenger::EventStatus::TIMELINE,
                         std::optional<boost::json::object> unsignedData = std::nullopt) {
    EventInit init;
    init.type = type;
    init.content = std::move(content);
    init.eventId = id;
    init.senderId = sender;
    init.roomId = kGroupId;
    // The time is given in local time, so it reads as 14:05 in whatever zone the program runs.
    // Each sample gets the same moment, so its place in a chat comes from the list and not from
    // the timestamp.
    init.originServerTsMs = QDateTime(QDate(2026, 12, 17), QTime(14, 5)).toMSecsSinceEpoch();
    init.status = status;
    init.unsignedData = std::move(unsignedData);
    return Event(std::move(init));
}

inline Event sampleText(const QString& body, const QString& sender = kIvan, const QString& id = QStringLiteral("$text"),
                        zanth::messenger::EventStatus status = zanth::messenger::EventStatus::TIMELINE) {
    boost::json::object content;
    content["msgtype"] = "m.text";
    content["body"] = zanth::json::fromQString(body);
    return sampleEvent(QStringLiteral("m.room.message"), std::move(content), sender, id, status);
}

// An album is a text message whose body is the caption and whose photos sit in the "extra" array.
// The id depends on the count alone, so two albums of three would both be "$album3". A count of 0
// gives an empty array.
inline Event sampleAlbum(int count, const QString& caption = {}, const QString& sender = kIvan) {
    boost::json::object content;
    content["msgtype"] = "m.text";
    content["body"] = zanth::json::fromQString(caption);
    boost::json::array extra;
    for (int i = 0; i < count; ++i) {
        boost::json::object photo;
        photo["msgtype"] = "m.image";
        // Numbering starts at 0 for each album, so albums share addresses: three photos use
        // sample0 to sample2, and seven use those again plus sample3 to sample6.
        photo["url"] = zanth::json::fromQString(QStringLiteral("mxc://zanth.test/sample%1").arg(i));
        photo["filename"] = "photo.jpg";
        // True for i = 2, 5, 8 and so on. Those photos are 600 by 800 and the others 800 by 600,
        // which gives larger albums a mix of shapes.
        const bool portrait = i % 3 == 2;
        photo["info"] = boost::json::object{{"w", portrait ? 600 : 800}, {"h", portrait ? 800 : 600}, {"size", 1000},
                                            {"blurhash", "LEHV6nWB2yk8pyo0adR*.7kCMdnj"}};
        extra.push_back(photo);
    }
    content["extra"] = extra;
    return sampleEvent(QStringLiteral("m.room.message"), std::move(content), sender, QStringLiteral("$album%1").arg(count));
}

inline Event samplePoll(bool multiple, bool voted) {
    boost::json::object content = parsed(R"({"poll.start":{"question":{"text":"Куда поедем на выходных?"},
        "kind":"poll.disclosed","answers":[{"id":"a1","text":"В горы"},{"id":"a2","text":"На море"},
        {"id":"a3","text":"Останемся дома"}]}})");
    // A single-choice poll leaves the key out altogether. The limit of 3 equals the number of
    // answers, so one person may pick them all; keep it in step if answers are added.
    if (multiple)
        content["poll.start"].as_object()["max_selections"] = 3;
    std::optional<boost::json::object> unsignedData;
    // Each count has to agree with its voters list: six ids for a1 and two for a2. The third
    // answer is absent, so it has no votes. The signed-in user's vote shows twice for a1, as the
    // "my" id and as an entry in the list.
    if (voted)
        unsignedData = parsed(R"({"m.relations":{"m.vote":{"chunk":{"a1":{"count":6,"my":"$v1",
            "voters":["@ivan:zanth.test","@olga:zanth.test","@me:zanth.test","@a:zanth.test","@b:zanth.test","@c:zanth.test"]},
            "a2":{"count":2,"voters":["@ivan:zanth.test","@olga:zanth.test"]}}}}})");
    return sampleEvent(QStringLiteral("m.poll.start"), std::move(content), kIvan,
                       voted ? QStringLiteral("$pollVoted") : QStringLiteral("$poll"), EventStatus::TIMELINE,
                       unsignedData);
}

// One of every kind the views draw, in an order that reads as a chat.
inline QList<Event> everyKind() {
    // The order is relied upon: the gallery takes the entries at positions 12 to 15 by index. Add
    // new kinds after those, or update the indexes with them.
    QList<Event> out;
    out << makeDateDividerEvent(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    out << sampleEvent(QStringLiteral("m.room.name"), parsed(R"({"name":"Команда"})"), kIvan, QStringLiteral("$name"));
    out << sampleText(QStringLiteral("Привет! Отчёт **готов**: [отчёт](https://example.test/r), команда `make`."),
                      kIvan, QStringLiteral("$t1"));
    out << sampleText(QStringLiteral("Спасибо, @ivan:zanth.test(Иван), посмотрю сегодня вечером."), kMe,
                      QStringLiteral("$t2"));
    out << sampleAlbum(1);
    out << sampleAlbum(3, QStringLiteral("Фото с выезда"));
    out << sampleAlbum(7);
    out << samplePoll(false, false);
    out << samplePoll(true, false);
    out << samplePoll(false, true);
    out << sampleEvent(QStringLiteral("m.call.hangup"), parsed(R"({"reason":"invite_timeout","call_id":"c1"})"), kIvan,
                       QStringLiteral("$call1"));
    out << sampleEvent(QStringLiteral("m.call.hangup"), parsed(R"({"reason":"user_hangup","call_id":"c2","duration":3900})"),
                       kMe, QStringLiteral("$call2"));
    // The body is a JSON document held in a string, so it is parsed twice. The raw literal keeps
    // the backslashes for the first parse, which turns \" into plain quotes and leaves text that
    // can be parsed again. The contact and the meeting work the same way.
    out << sampleEvent(QStringLiteral("m.room.message"),
                       parsed(R"({"msgtype":"m.forward_message","body":"{\"display_name\":\"Ольга Смирнова\",\"text\":\"Встречаемся в 10:00\",\"forward_message_type\":\"m.text\"}"})"),
                       kIvan, QStringLiteral("$fwd"));
    out << sampleEvent(QStringLiteral("m.room.message"),
                       parsed(R"({"msgtype":"m.contact","body":"{\"id\":\"u1\",\"login\":\"olga\",\"name\":\"Ольга\",\"surname\":\"Смирнова\",\"phone\":\"+79001234567\"}"})"),
                       kIvan, QStringLiteral("$contact"));
    out << sampleEvent(QStringLiteral("m.room.message"),
                       parsed(R"({"msgtype":"m.meeting_event","body":"{\"title\":\"Планёрка\"}"})"), kIvan,
                       QStringLiteral("$meeting"));
    // Matrix gives the duration of audio in milliseconds, so 42000 is a recording of 42 seconds.
    out << sampleEvent(QStringLiteral("m.room.message"),
                       parsed(R"({"msgtype":"m.audio","body":"voice.ogg","url":"mxc://zanth.test/v","info":{"duration":42000}})"),
                       kIvan, QStringLiteral("$voice"));
    out << sampleEvent(QStringLiteral("m.room.message"), parsed(R"({})"), kIvan, QStringLiteral("$deleted"),
                       EventStatus::TIMELINE, parsed(R"({"redacted_because":{},"im.zanth_plaza.removed_counter":3})"));
    out << sampleText(QStringLiteral("Отправляю..."), kMe, QStringLiteral("$sending"), EventStatus::SENDING);
    out << sampleText(QStringLiteral("Не ушло"), kMe, QStringLiteral("$failed"), EventStatus::FAILED);
    return out;
}

// Fills just the four inputs the samples share and leaves the rest, callbacks included, at their
// defaults. A caller that needs more sets it on the returned value before building the view.
inline MessageViewInputs inputsFor(const Event& event, const std::shared_ptr<Room>& room) {
    MessageViewInputs in;
    in.event = event;
    in.room = room;
    in.serverId = QStringLiteral("zanth.test");
    in.availableWidth = 452;
    return in;
}

} // namespace messenger_samples
