// The merge of a page or a batch into a room's held attachments, newest first.

#include "zanth_messenger/stores/room_attached/sorted_merge.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>
#include <utility>

using zanth::messenger::mergeSortedInto;

namespace {

// A time and where the item came from ('h' held, 'i' incoming), so that ties show their order.
using Item = std::pair<int, char>;

QList<Item> items(std::initializer_list<int> times, char from) {
    QList<Item> out;
    for (const int t : times)
        out.append({t, from});
    return out;
}

QString shown(const QList<Item>& list) {
    QString out;
    for (const auto& [t, from] : list)
        out += QString::number(t) + QLatin1Char(from) + QLatin1Char(' ');
    return out.trimmed();
}

} // namespace

// Every shape a merge meets (an older page after the held items, a newer batch before them, the two
// interleaved, ties at either end, one side empty) gives the order a stable merge gives: newest
// first, a held item before an incoming one of the same time.
TEST(SortedMerge, GivesTheStableMergesOrderForEveryShape) {
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        std::initializer_list<int> incoming;
    };
    const Case cases[] = {
        {"an older page", {90, 80, 70}, {60, 50}},
        {"a newer batch", {90, 80, 70}, {110, 100}},
        {"interleaved", {90, 70, 50}, {100, 80, 60, 40}},
        {"a page tying with the oldest", {90, 80, 70}, {70, 60}},
        {"a batch tying with the newest", {90, 80, 70}, {100, 90}},
        {"all the same time", {50, 50}, {50, 50}},
        {"nothing held", {}, {20, 10}},
        {"nothing incoming", {20, 10}, {}},
    };
    const auto newerFirst = [](const Item& a, const Item& b) { return a.first > b.first; };
    for (const Case& c : cases) {
        QList<Item> held = items(c.held, 'h');
        QList<Item> incoming = items(c.incoming, 'i');
        QList<Item> expected;
        std::merge(held.begin(), held.end(), incoming.begin(), incoming.end(), std::back_inserter(expected),
                   newerFirst);
        const QList<Item> merged = mergeSortedInto(std::move(held), std::move(incoming), newerFirst);
        EXPECT_EQ(shown(merged), shown(expected)) << c.name;
    }
}

// Batches of newer messages land in front one after another, pages of older ones behind: the list
// holds each item once, in order, however the two alternate.
TEST(SortedMerge, AlternatingBatchesAndPagesKeepEveryItemInOrder) {
    const auto newerFirst = [](const Item& a, const Item& b) { return a.first > b.first; };
    QList<Item> held = items({1000}, 'h');
    int newest = 1000;
    int oldest = 1000;
    for (int round = 0; round < 50; ++round) {
        QList<Item> batch;
        for (int k = 3; k >= 1; --k)
            batch.append({newest + k, 'i'});
        newest += 3;
        held = mergeSortedInto(std::move(held), std::move(batch), newerFirst);
        QList<Item> page;
        for (int k = 1; k <= 5; ++k)
            page.append({oldest - k, 'i'});
        oldest -= 5;
        held = mergeSortedInto(std::move(held), std::move(page), newerFirst);
    }
    ASSERT_EQ(held.size(), 1 + 50 * 8);
    for (qsizetype k = 0; k < held.size(); ++k)
        EXPECT_EQ(held.at(k).first, newest - int(k)) << "at " << k;
}
