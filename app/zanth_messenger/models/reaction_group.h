#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::messenger {

class Event;

// The reactions with one key on one event, with the signed-in user's own share. Groups are
// shared by the events copied from one another and changed in place by addOurs/revokeOurs.
class ReactionGroup {
public:
    std::int64_t count = 0;
    QString key;
    // The id of the signed-in user's own reaction event with this key.
    std::optional<QString> my;
    // When the signed-in user reacted with this key (UTC).
    std::optional<QDateTime> ts;
    // The own share is local only, not yet confirmed.
    bool isFake = false;

    // "key" (text) and "count" (whole number) are required; "isFake", "my" and "ts" (a text of
    // whole milliseconds since the epoch) may be absent. Throws json::ReadError otherwise.
    static ReactionGroup fromJson(const boost::json::object& json);
    // "ts" is written in the form fromJson reads, so a round trip keeps it.
    boost::json::object toJson() const;
    ReactionGroup copyWith(std::optional<std::int64_t> newCount = std::nullopt,
                           std::optional<std::optional<QString>> newMy = std::nullopt) const;

    void addOurs(const QString& id);
    void revokeOurs();
    bool holdsOurs() const { return my.has_value(); }

    bool operator==(const ReactionGroup&) const = default;
};

using ReactionGroupPtr = std::shared_ptr<ReactionGroup>;
using ReactionGroups = QList<ReactionGroupPtr>;

ReactionGroupPtr makeReactionGroup(ReactionGroup group);
// Lists of groups compared by the groups' values.
bool sameReactions(const ReactionGroups& a, const ReactionGroups& b);

// One "m.reaction" event seen in sync.
struct ReactionEvent {
    QString eventId;
    QString targetEventId;
    QString key;
    std::optional<QString> senderId;
    std::optional<QString> roomId;

    // Needs the relation's target and a text "key" in "m.relates_to".
    static std::optional<ReactionEvent> fromEvent(const Event& event);
    bool operator==(const ReactionEvent&) const = default;
};

// The plan of one toggle of a reaction at the server.
struct ReactionsContext {
    // The ids of the signed-in user's confirmed reactions on the message.
    QStringList reactionIdsToRevoke;
    // The picked key is not yet one of the user's reactions.
    bool shouldSendReaction = false;

    static ReactionsContext toggleReactions(const ReactionGroups& groups, const QString& key);
    bool operator==(const ReactionsContext&) const = default;
};

// The two previews above the input bar.
enum class MessageReactionType { reply, edit };

// Whether the messenger is signed in to the homeserver.
enum class MessengerLoginState { logged, loggedOut };

} // namespace zanth::messenger
