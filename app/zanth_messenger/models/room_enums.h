#pragma once

#include <QString>

#include <optional>

namespace zanth::messenger {

enum class JoinRules { public_, knock, invite, private_ };
QString joinRulesName(JoinRules rules);
std::optional<JoinRules> joinRulesFromName(const QString& name);

enum class MessengerGuestAccess { canJoin, forbidden };

enum class HistoryVisibility { invited, joined, shared, worldReadable };
QString historyVisibilityName(HistoryVisibility visibility);
std::optional<HistoryVisibility> historyVisibilityFromName(const QString& name);

// The private kind of a room, derived from it; never stored or sent.
enum class RoomType { chat, group, channel };

// The room's notification mode; the index is what the mute toggle sets.
enum class PushRuleState { notify, mentionsOnly, dontNotify };

// The tick of the last own message; the room list picks its icon by the index.
enum class EventOutgoingStatus { failed, pending, succeeded, read };

} // namespace zanth::messenger
