// What events, members and views ask of the room they belong to.
#include "event.h"
#include "event_views.h"
#include "messenger_root.h"
#include "room.h"
#include "user.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"
#include "zanth_common/utils/json_parse.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::messenger {

// False also when the room is unknown, so false alone does not prove a group chat.
bool Event::isDirectChatEvent() const {
    const auto r = room();
    return r && r->isDirectChat();
}

// The flag in the content is not enough by itself: the room must also be a channel, so a flagged
// event in an ordinary chat still shows its real sender. The flag is tested first, which spares
// the room lookup for events without it.
bool Event::onBehalfOfChannel() const {
    if (!mj::boolean(content(), "on_behalf_of_channel").value_or(false))
        return false;
    const auto r = room();
    return r && r->isChannel();
}

// The same pair of conditions as in onBehalfOfChannel, but the flag is read from the unsigned
// data. Missing data, a missing flag or an unknown room each give false.
bool Event::threadAllowed() const {
    if (!unsignedData() || !mj::boolean(*unsignedData(), "thread_allowed").value_or(false))
        return false;
    const auto r = room();
    return r && r->isChannel();
}

// Own events pass before the room is asked, so this can be true with no room at hand. For events
// of others the room decides, and no room means no.
bool Event::canRedact() const {
    if (isMine())
        return true;
    const auto r = room();
    return r && r->canRedact();
}

std::optional<User> Event::sender() const {
    const auto r = room();
    if (!r)
        return std::nullopt;
    return r->getParticipantById(senderId());
}

std::optional<QString> Event::senderName(bool shortMine, bool withOnBehalfOfChannel, bool withRights) const {
    return roomSenderName(roomId(), senderId(), onBehalfOfChannel(), shortMine, withOnBehalfOfChannel,
                          withRights);
}

// Without a room the level is 0, so a test for a higher level fails instead of granting a right.
std::int64_t User::powerLevel() const {
    const auto r = room();
    return r ? r->getPowerLevelByUserId(memberId()) : 0;
}

bool User::isOwner() const {
    const auto r = room();
    return r && powerLevel() == 100 && r->isRoomCreator();
}

bool User::isCorvane() const {
    return isCorvaneUpn(upn());
}

// Picks the label in a fixed order: the channel, then "Вы", then the member's display name, with
// the role added last. None comes back only when neither a name nor a role was found.
std::optional<QString> roomSenderName(const std::optional<QString>& roomId, const QString& senderId,
                                      bool onBehalfOfChannel, bool shortMine, bool withOnBehalfOfChannel,
                                      bool withRights) {
    const std::shared_ptr<Room> room = roomId ? messengerRoot().getRoomById(*roomId) : nullptr;
    // Returning here keeps both "Вы" and the role suffix off a channel post, even one of the
    // current user. An unknown room or an empty title falls back to the fixed word.
    if (withOnBehalfOfChannel && onBehalfOfChannel) {
        if (room) {
            if (const QString title = room->title(); !title.isEmpty())
                return title;
        }
        return QStringLiteral("Администратор");
    }
    const std::optional<User> participant =
        room ? std::optional<User>(room->getParticipantById(senderId)) : std::nullopt;
    std::optional<QString> name;
    // The test for an empty sender matters: otherwise an event without a sender would match an
    // empty current user id and be labelled as one's own.
    if (shortMine && !senderId.isEmpty() && senderId == messengerRoot().currentUserId())
        name = QStringLiteral("Вы");
    else if (participant)
        name = participant->calcDisplayname();
    if (!withRights)
        return name;
    QStringList words;
    if (name)
        words.append(*name);
    // The role comes from the room's power levels, known with its state; the member's own record
    // may come later, and the suffix must not wait for it. "Вы" names no role.
    const bool shortened = shortMine && !senderId.isEmpty() && senderId == messengerRoot().currentUserId();
    if (room && !shortened) {
        const std::int64_t level = room->getPowerLevelByUserId(senderId);
        // For a member shown as "Anna", level 100 gives "Anna (Администратор)", level 75 gives
        // "Anna (Модератор)" and level 49 leaves "Anna".
        if (level == 100)
            words.append(QStringLiteral("(Администратор)"));
        else if (level >= 50 && level <= 99)
            words.append(QStringLiteral("(Модератор)"));
    }
    // No words means that the name is none too, so the caller gets none and not an empty text.
    if (words.isEmpty())
        return name;
    return words.join(QLatin1Char(' '));
}

// A source room that can still be found gives its present title; otherwise the name stored when
// the message was forwarded is used.
std::optional<QString> ForwardMessage::from() const {
    if (sourceRoomId) {
        if (const auto room = messengerRoot().getRoomById(*sourceRoomId))
            return room->title();
    }
    return displayName;
}

// The forward data names the sender as the room knows them.
QString Event::dataForForwardMessage() const {
    boost::json::object data;
    // No "Вы" here, as the text is stored and read by others, and no role suffix; a channel post
    // still goes under the title of its channel.
    data["display_name"] = mj::str(senderName(false, true, false).value_or(QString()));
    data["send_date"] = mj::str(dates::dateTime2UtcIso8601(originServerTs()));
    if (const auto upn = fetchUserUpn(senderId()))
        data["upn"] = mj::str(*upn);
    else
        data["upn"] = nullptr;
    // Only a channel post names its room. ForwardMessage::from later looks the title up by this
    // id.
    if (onBehalfOfChannel() && roomId())
        data["room_id"] = mj::str(*roomId());
    const QString type = messageType();
    static const QStringList textKinds = {QStringLiteral("m.text"),
                                          QStringLiteral("m.activity_message"),
                                          QStringLiteral("m.meeting_event"),
                                          QStringLiteral("m.contact"),
                                          QStringLiteral("m.news_message"),
                                          QStringLiteral("m.story_message"),
                                          QStringLiteral("m.promotions_and_discounts_message"),
                                          QStringLiteral("m.expo_event_message")};
    if (textKinds.contains(type)) {
        data["text"] = mj::str(text());
        data["forward_message_type"] = mj::str(type);
    } else if (type == QLatin1String("m.forward_message")) {
        // The inner text and type are taken over instead of being wrapped again, so a forward of a
        // forward stays one level deep.
        const ForwardMessage forward = ForwardMessage::fromEvent(*this);
        data["text"] = mj::str(forward.text);
        data["forward_message_type"] = mj::str(forward.forwardMessageType);
        if (forward.sourceRoomId && !forward.sourceRoomId->isEmpty()) {
            data["room_id"] = mj::str(*forward.sourceRoomId);
            data["display_name"] = mj::str(forward.from().value_or(QString()));
        }
    } else if (type == QLatin1String("m.multiphotos") || type == QLatin1String("m.music")) {
        // The whole event travels as text inside the JSON, since its attachments are needed to
        // rebuild it; ForwardMessage::innerEvent parses it back.
        boost::json::object event = toJson();
        if (const auto* extra = content().if_contains("extra"))
            event["extra"] = *extra;
        data["text"] = boost::json::serialize(event);
        data["forward_message_type"] = mj::str(type);
    } else if (type == QLatin1String("m.image") || type == QLatin1String("m.audio") ||
               type == QLatin1String("m.poll")) {
        data["text"] = boost::json::serialize(toJson());
        data["forward_message_type"] = mj::str(type);
    } else {
        // Other kinds carry no forward data of their own: only a body that is itself the data.
        const QByteArray utf8 = body().toUtf8();
        boost::system::error_code ec;
        boost::json::value parsed =
            zanth::json::parseText(std::string_view(utf8.constData(), utf8.size()), ec);
        if (ec || !parsed.is_object())
            throw json::ReadError("a message of this kind cannot be forwarded");
        // This replaces the whole object, so the name, date and upn set above are dropped in
        // favour of what the body holds.
        data = std::move(parsed.get_object());
    }
    return json::serialize(data);
}

} // namespace zanth::messenger
