/*
 * Models reactions on a message: reading and writing groups, changing the user's own share, and
 * planning a toggle. Groups are held by shared pointers and changed in place, so addOurs and
 * revokeOurs show in each list that holds the group, while copyWith leaves the original alone.
 * toggleReactions only makes a plan; it changes no group.
 */
#include "reaction_group.h"

#include "event.h"
#include "zanth_common/utils/clock.h"
#include "zanth_messenger/utils/matrix_json.h"
#include "zanth_messenger/utils/reactions_helpers.h"

namespace zanth::messenger {

namespace {

// Marked noreturn, so callers can dereference the checked value right after the test.
[[noreturn]] void malformed(const char* what) {
    throw json::ReadError(std::string("reaction group: ") + what);
}

// Text that is no number, or one beyond the limit on either side, gives none, so a bad time costs
// the group its time and not the whole reading.
std::optional<QDateTime> timeFromMsText(const QString& text) {
    bool ok = false;
    const qint64 ms = text.toLongLong(&ok);
    constexpr qint64 kLimitMs = 8'640'000'000'000'000;
    if (!ok || ms > kLimitMs || ms < -kLimitMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

ReactionGroup ReactionGroup::fromJson(const boost::json::object& json) {
    ReactionGroup group;
    const auto* key = json.if_contains("key");
    if (!key || !key->is_string())
        malformed("\"key\" is not a text");
    group.key = json::toQString(key->get_string());
    const auto count = mj::integer(json, "count");
    if (!count)
        malformed("\"count\" is not a whole number");
    group.count = *count;
    if (const auto* fake = json.if_contains("isFake"); fake && !fake->is_null()) {
        if (!fake->is_bool())
            malformed("\"isFake\" is not a bool");
        group.isFake = fake->get_bool();
    }
    if (const auto* my = json.if_contains("my"); my && !my->is_null()) {
        if (!my->is_string())
            malformed("\"my\" is not a text");
        group.my = json::toQString(my->get_string());
    }
    if (const auto* ts = json.if_contains("ts"); ts && !ts->is_null()) {
        if (!ts->is_string())
            malformed("\"ts\" is not a text");
        group.ts = timeFromMsText(json::toQString(ts->get_string()));
    }
    return group;
}

boost::json::object ReactionGroup::toJson() const {
    boost::json::object out;
    out["count"] = count;
    out["key"] = mj::str(key);
    if (my)
        out["my"] = mj::str(*my);
    if (ts)
        out["ts"] = mj::str(QString::number(ts->toMSecsSinceEpoch()));
    out["isFake"] = isFake;
    return out;
}

// The nested optional tells three cases apart: an outer none keeps my, an outer value holding none
// clears it, and an inner text replaces it.
ReactionGroup ReactionGroup::copyWith(std::optional<std::int64_t> newCount,
                                      std::optional<std::optional<QString>> newMy) const {
    ReactionGroup copy = *this;
    if (newCount)
        copy.count = *newCount;
    if (newMy)
        copy.my = *newMy;
    return copy;
}

// The count grows at each call, so holdsOurs has to be false before it. The share stays marked as
// local through isFake.
void ReactionGroup::addOurs(const QString& id) {
    count += 1;
    my = id;
    isFake = true;
    ts = clock::now().toUTC();
}

// Without an own share nothing happens, so a second call does not lower the count again.
void ReactionGroup::revokeOurs() {
    if (!my)
        return;
    count -= 1;
    my.reset();
    ts.reset();
}

ReactionGroupPtr makeReactionGroup(ReactionGroup group) {
    return std::make_shared<ReactionGroup>(std::move(group));
}

bool sameReactions(const ReactionGroups& a, const ReactionGroups& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The pointers are compared first, since shared groups are often the very same object. The
        // order of the groups matters.
        if (a[i] != b[i] && !(*a[i] == *b[i]))
            return false;
    }
    return true;
}

std::optional<ReactionEvent> ReactionEvent::fromEvent(const Event& event) {
    const auto target = event.relatesToEventId();
    const auto key = mj::string(event.relatesToMap(), "key");
    if (!target || !key)
        return std::nullopt;
    return ReactionEvent{event.eventId(), *target, *key, event.senderId(), event.roomId()};
}

ReactionsContext ReactionsContext::toggleReactions(const ReactionGroups& groups, const QString& key) {
    ReactionsContext context;
    for (const auto& group : groups) {
        // Own reactions under other keys are collected too: confirmed ones on two keys put both
        // ids into the plan. Local ones are skipped.
        if (group->holdsOurs() && !group->isFake)
            context.reactionIdsToRevoke.append(*group->my);
    }
    context.shouldSendReaction = shouldSendReactionFor(groups, key);
    return context;
}

} // namespace zanth::messenger
