#include "list_model.h"

#include <algorithm>
#include <vector>

namespace zanth {

namespace {

// Marks a longest run of increasing values, in order: those rows need not move. O(n log n).
std::vector<bool> longestIncreasingRun(const QList<int>& values) {
    const qsizetype count = values.size();
    std::vector<qsizetype> tails; // tails[k]: where the run of length k + 1 with the smallest last value ends
    std::vector<qsizetype> previous(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        const auto it = std::lower_bound(tails.begin(), tails.end(), values.at(i),
                                         [&](qsizetype tail, int value) { return values.at(tail) < value; });
        if (it != tails.begin())
            previous[i] = *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<bool> inRun(count, false);
    for (qsizetype i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        inRun[i] = true;
    return inRun;
}

} // namespace

int ListModelBase::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : storedCount();
}

template <typename Apply> void ListModelBase::applying(Apply apply) {
    const bool outer = !m_applying;
    m_applying = true;
    apply();
    if (!outer)
        return;
    m_applying = false;
    Q_EMIT changesApplied();
}

void ListModelBase::applyDiff(QList<int> targetOfRow, int incomingCount) {
    applying([&] { applyDiffSignals(targetOfRow, incomingCount); });
}

void ListModelBase::applyDiffSignals(QList<int>& target, int incomingCount) {

    // Removals, the last run first so that the rows before it keep their numbers.
    for (qsizetype last = target.size() - 1; last >= 0; --last) {
        if (target.at(last) >= 0)
            continue;
        qsizetype first = last;
        while (first > 0 && target.at(first - 1) < 0)
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        removeStored(int(first), int(last - first + 1));
        target.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }

    // Moves: rows on a longest increasing run stay; each other row, taken in its new order, goes
    // right behind the row that comes before it in the new list (already in place by then).
    if (!std::is_sorted(target.cbegin(), target.cend())) {
        const std::vector<bool> stays = longestIncreasingRun(target);
        std::vector<int> rowOfTarget(incomingCount, -1);
        std::vector<bool> settled(incomingCount, false);
        for (qsizetype row = 0; row < target.size(); ++row) {
            rowOfTarget[target.at(row)] = int(row);
            settled[target.at(row)] = stays[row];
        }
        int before = -1; // the kept target that the one being placed follows
        for (int t = 0; t < incomingCount; ++t) {
            const int from = rowOfTarget[t];
            if (from < 0)
                continue;
            if (!settled[t]) {
                int to = 0;
                if (before >= 0) {
                    const int anchor = rowOfTarget[before];
                    to = anchor < from ? anchor + 1 : anchor;
                }
                if (to != from) {
                    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
                    moveStored(from, to);
                    target.move(from, to);
                    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
                        rowOfTarget[target.at(row)] = row;
                    endMoveRows();
                }
            }
            before = t;
        }
    }

    // Insertions: the kept rows are in their new order now, so any incoming row that is not the
    // next kept one is new.
    int row = 0;
    qsizetype kept = 0;
    const auto isNextKept = [&](int incoming) { return kept < target.size() && target.at(kept) == incoming; };
    for (int incoming = 0; incoming < incomingCount;) {
        if (isNextKept(incoming)) {
            ++kept;
            ++row;
            ++incoming;
            continue;
        }
        const int first = incoming;
        while (incoming < incomingCount && !isNextKept(incoming))
            ++incoming;
        const int count = incoming - first;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        insertStored(row, first, count);
        endInsertRows();
        row += count;
    }

    signalChanges(incomingCount);
}

void ListModelBase::applyMove(int from, int to, int count) {
    applying([&] {
        if (from != to) {
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
            moveStored(from, to);
            endMoveRows();
        }
        signalChanges(count);
    });
}

void ListModelBase::signalChanges(int incomingCount) {
    // Changed values of kept keys, one signal per run of rows.
    int changedFirst = -1;
    for (int r = 0; r <= incomingCount; ++r) {
        const bool changed = r < incomingCount && updateStored(r);
        if (changed && changedFirst < 0)
            changedFirst = r;
        if (!changed && changedFirst >= 0) {
            Q_EMIT dataChanged(index(changedFirst), index(r - 1));
            changedFirst = -1;
        }
    }
}

} // namespace zanth
