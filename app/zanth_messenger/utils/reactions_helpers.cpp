/*
 * Filters, sorts, parses, merges and toggles the reaction groups of an event. The functions that
 * build a display list end in sortReactions, which also drops groups whose count is 0, so their
 * callers get an ordered list without empty groups. Groups are shared pointers: mergeReactions
 * replaces a group it must alter, while toggleReactions changes the groups in place.
 */
#include "reactions_helpers.h"

#include "matrix_json.h"

#include <QUuid>

#include <algorithm>

namespace zanth::messenger {

ReactionGroups filterReactions(const ReactionGroups& groups) {
    ReactionGroups out;
    out.reserve(groups.size());
    for (const auto& group : groups) {
        if (group->count > 0)
            out.append(group);
    }
    return out;
}

ReactionGroups sortReactions(const ReactionGroups& groups) {
    ReactionGroups out = filterReactions(groups);
    // Stability is what keeps the remaining ties in their order. Counts 2, 5 and 5, with the last
    // one holding the user's reaction, come out as the last, the middle, the first.
    std::stable_sort(out.begin(), out.end(), [](const ReactionGroupPtr& a, const ReactionGroupPtr& b) {
        if (a->count != b->count)
            return a->count > b->count;
        return a->holdsOurs() && !b->holdsOurs();
    });
    return out;
}

ReactionGroups parseUnsignedReactions(const boost::json::object* unsignedData) {
    // A null from any step passes through: mj::array gives null for a null object, so one test of
    // chunk covers a missing path too.
    const auto* annotation = mj::path(unsignedData, {"m.relations", "m.annotation"});
    const auto* chunk = mj::array(annotation, "chunk");
    if (!chunk)
        return {};
    // Checked for the whole list beforehand, so that get_object in the loop cannot meet another
    // type.
    if (std::any_of(chunk->begin(), chunk->end(), [](const auto& item) { return !item.is_object(); }))
        return {};
    ReactionGroups groups;
    for (const auto& item : *chunk) {
        const auto& object = item.get_object();
        if (mj::string(object, "type") == QStringLiteral("m.reaction"))
            groups.append(makeReactionGroup(ReactionGroup::fromJson(object)));
    }
    return sortReactions(groups);
}

ReactionGroups mergeReactions(const ReactionGroups& base, const ReactionGroups& other) {
    ReactionGroups merged = base;
    for (const auto& ours : other) {
        if (!ours->holdsOurs())
            continue;
        const auto found = std::find_if(merged.begin(), merged.end(),
                                        [&](const ReactionGroupPtr& g) { return g->key == ours->key; });
        if (found == merged.end()) {
            merged.append(ours);
            continue;
        }
        // The group is shared with `base`, so the change is made on a copy and the pointer in the
        // new list is swapped.
        ReactionGroup replaced = **found;
        // The larger count wins, not the sum: 3 in one list and 2 in the other give 3.
        replaced.count = std::max(replaced.count, ours->count);
        if (!replaced.my)
            replaced.my = ours->my;
        *found = makeReactionGroup(std::move(replaced));
    }
    return sortReactions(merged);
}

ReactionGroups toggleReactions(const ReactionGroups& groups, const QString& key,
                               std::optional<QString> ourReactionId) {
    ReactionGroups list = groups;
    // The copied list holds the same groups, so revoking here also shows in the list the caller
    // passed.
    for (const auto& group : list) {
        if (group->key != key && group->holdsOurs())
            group->revokeOurs();
    }
    // Used when the user's share is added; when the pick takes the reaction back, the id goes
    // unused.
    const QString id = ourReactionId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const ReactionGroupPtr& g) { return g->key == key; });
    if (found == list.end()) {
        ReactionGroup fresh;
        fresh.key = key;
        fresh.count = 1;
        fresh.my = id;
        list.append(makeReactionGroup(std::move(fresh)));
    } else if ((*found)->holdsOurs()) {
        (*found)->revokeOurs();
    } else {
        (*found)->addOurs(id);
    }
    return sortReactions(list);
}

bool shouldSendReactionFor(const ReactionGroups& groups, const QString& key) {
    // An empty list gives true.
    return std::none_of(groups.begin(), groups.end(),
                        [&](const ReactionGroupPtr& g) { return g->holdsOurs() && g->key == key; });
}

std::optional<QDateTime> fetchOurLastReactionAt(const ReactionGroups& groups) {
    std::optional<QDateTime> latest;
    for (const auto& group : groups) {
        // A group without a time is passed over, so the result is absent when none of the user's
        // groups has one.
        if (group->holdsOurs() && group->ts && (!latest || *group->ts > *latest))
            latest = group->ts;
    }
    return latest;
}

ReactionGroups fetchPrevDoubledReactions(const ReactionGroups& groups) {
    const auto latest = fetchOurLastReactionAt(groups);
    if (!latest)
        return {};
    ReactionGroups out;
    for (const auto& group : groups) {
        if (group->ts && *group->ts < *latest)
            out.append(group);
    }
    return out;
}

} // namespace zanth::messenger
