// What events, members and views ask of the room they belong to.
#include "event.h"
#include "event_views.h"
#include "messenger_root.h"
#include "room.h"
#include "user.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_messenger/utils/matrix_json.h"

namespace zanth::messenger {

bool Event::isDirectChatEvent() const {
    const auto r = room();
    return r && r->isDirectChat();
}

bool Event::onBehalfOfChannel() const {
    if (!mj::boolean(content(), "on_behalf_of_channel").value_or(false))
        return false;
    const auto r = room();
    return r && r->isChannel();
}

bool Event::threadAllowed() const {
    if (!unsignedData() || !mj::boolean(*unsignedData(), "thread_allowed").value_or(false))
        return false;
    const auto r = room();
    return r && r->isChannel();
}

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

std::optional<QString> roomSenderName(const std::optional<QString>& roomId, const QString& senderId,
                                      bool onBehalfOfChannel, bool shortMine, bool withOnBehalfOfChannel,
                                      bool withRights) {
    const std::shared_ptr<Room> room = roomId ? messengerRoot().getRoomById(*roomId) : nullptr;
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
        if (level == 100)
            words.append(QStringLiteral("(Администратор)"));
        else if (level >= 50 && level <= 99)
            words.append(QStringLiteral("(Модератор)"));
    }
    if (words.isEmpty())
        return name;
    return words.join(QLatin1Char(' '));
}

std::optional<QString> ForwardMessage::from() const {
    if (sourceRoomId) {
        if (const auto room = messengerRoot().getRoomById(*sourceRoomId))
            return room->title();
    }
    return displayName;
}

} // namespace zanth::messenger
