#pragma once

#include "zanth_messenger/models/reaction_group.h"

#include <QDateTime>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

// Plain routines over an event's reaction groups. The groups are shared objects: the lists
// returned are new, the groups in them are the same ones.
namespace zanth::messenger {

// The groups with a count above 0, in their order.
ReactionGroups filterReactions(const ReactionGroups& groups);
// filterReactions, then by count, largest first; on equal counts a group holding the user's own
// reaction first; other ties keep their order.
ReactionGroups sortReactions(const ReactionGroups& groups);
// unsigned → "m.relations" → "m.annotation" → "chunk", its "m.reaction" items, sorted; empty
// when a step is missing or the chunk holds a non-object. Throws json::ReadError for a
// malformed item.
ReactionGroups parseUnsignedReactions(const boost::json::object* unsignedData);
// Carries the user's own groups of `other` into `base` (which is not changed), then sorts.
ReactionGroups mergeReactions(const ReactionGroups& base, const ReactionGroups& other);
// Applies the user's pick of `key`: the user's other reactions are revoked, the key's group
// gains or loses the user's share (a new group gets `ourReactionId`, a fresh UUID when none).
ReactionGroups toggleReactions(const ReactionGroups& groups, const QString& key,
                               std::optional<QString> ourReactionId = std::nullopt);
// No group with this key holds the user's own reaction.
bool shouldSendReactionFor(const ReactionGroups& groups, const QString& key);
// The latest time among the groups holding the user's own reaction.
std::optional<QDateTime> fetchOurLastReactionAt(const ReactionGroups& groups);
// The groups with a time earlier than fetchOurLastReactionAt: the user's superseded reactions.
ReactionGroups fetchPrevDoubledReactions(const ReactionGroups& groups);

} // namespace zanth::messenger
