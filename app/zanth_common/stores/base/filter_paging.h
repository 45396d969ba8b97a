#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QProperty>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zanth::filter_paging {

// The paging of a content list loaded filter by filter: how many items each filter's pages brought
// (keyed by the filter's uId) and the current filter's total as the service reported it.

// The page a next load of the filter asks for.
inline int nextPage(const QMap<QString, int>& counts, const QString& key, int pageSize) {
    return counts.value(key, 0) / pageSize;
}

// The filter's paging starts over: none of its items counted, its total unknown.
inline void restart(QProperty<QMap<QString, int>>& counts, QProperty<int>& total, const QString& key) {
    QMap<QString, int> changed = counts.value();
    changed[key] = 0;
    counts = changed;
    total = 0;
}

// A page of `received` items came for the filter, of `replyTotal` in all (a negative total is none).
inline void addPage(QProperty<QMap<QString, int>>& counts, QProperty<int>& total, const QString& key,
                    qsizetype received, std::int64_t replyTotal) {
    QMap<QString, int> changed = counts.value();
    changed[key] = changed.value(key, 0) + int(received);
    counts = changed;
    total = int(std::max<std::int64_t>(0, replyTotal));
}

// Takes the section's items out of the list, so that a refresh of the section loads them anew; no
// section: the list stays.
template <typename Item>
void dropSection(QProperty<QList<Item>>& list, const std::optional<QString>& section) {
    if (!section)
        return;
    QList<Item> kept = list.value();
    kept.removeIf([&](const Item& item) { return item.section == *section; });
    list = kept;
}

// Merges a page into a large list by id with one look-up table instead of a walk of the list per
// item: mergeAt(list, at, item) for an id held at `at` (the first of an id wins), mergeAt(list, -1,
// item) for a new one, which it appends.
template <typename Item, typename MergeAt>
void mergeById(QList<Item>& list, const QList<Item>& incoming, MergeAt&& mergeAt) {
    QHash<std::int64_t, qsizetype> index;
    index.reserve(list.size() + incoming.size());
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        index.insert(list[i].id, i);
    for (const Item& item : incoming) {
        const auto found = index.constFind(item.id);
        if (found == index.cend()) {
            index.insert(item.id, list.size());
            mergeAt(list, -1, item);
        } else {
            mergeAt(list, *found, item);
        }
    }
}

} // namespace zanth::filter_paging
