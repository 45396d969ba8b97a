#include "zanth_common/stores/base/filter_paging.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

struct Item {
    std::int64_t id = 0;
    QString section;
    QString text;
};

// A filter's pages count up from a restart, a negative total reads as none, and the next page
// follows the count.
TEST(FilterPaging, CountsPagesPerFilterFromARestart) {
    QProperty<QMap<QString, int>> counts(QMap<QString, int>{{"other", 7}});
    QProperty<int> total(99);
    filter_paging::restart(counts, total, "sport");
    EXPECT_EQ(counts.value(), (QMap<QString, int>{{"other", 7}, {"sport", 0}}));
    EXPECT_EQ(total.value(), 0);
    filter_paging::addPage(counts, total, "sport", 50, 120);
    filter_paging::addPage(counts, total, "sport", 50, 120);
    EXPECT_EQ(counts.value().value("sport"), 100);
    EXPECT_EQ(total.value(), 120);
    EXPECT_EQ(filter_paging::nextPage(counts.value(), "sport", 50), 2);
    EXPECT_EQ(filter_paging::nextPage(counts.value(), "unknown", 50), 0);
    filter_paging::addPage(counts, total, "sport", 0, -1);
    EXPECT_EQ(total.value(), 0);
}

// A refreshed section leaves the list; the others stay in their order. No section: nothing goes.
TEST(FilterPaging, ASectionsItemsLeaveForItsRefresh) {
    QProperty<QList<Item>> list(QList<Item>{{1, "a", {}}, {2, "b", {}}, {3, "a", {}}, {4, "c", {}}});
    filter_paging::dropSection(list, std::nullopt);
    EXPECT_EQ(list.value().size(), 4);
    filter_paging::dropSection(list, QStringLiteral("a"));
    ASSERT_EQ(list.value().size(), 2);
    EXPECT_EQ(list.value()[0].id, 2);
    EXPECT_EQ(list.value()[1].id, 4);
}

// A page merges into the first item of each id it holds and appends the new ones in its order,
// a repeated new id merging into the one just appended.
TEST(FilterPaging, APageMergesByIdIntoTheFirstOfEachId) {
    QList<Item> list{{1, {}, "one"}, {2, {}, "two"}, {1, {}, "one again"}};
    const QList<Item> page{{2, {}, "two'"}, {5, {}, "five"}, {1, {}, "one'"}, {5, {}, "five'"}};
    filter_paging::mergeById(list, page, [](QList<Item>& into, qsizetype at, const Item& item) {
        if (at < 0)
            into.push_back(item);
        else
            into[at].text = item.text;
    });
    QStringList texts;
    for (const Item& item : list)
        texts << item.text;
    EXPECT_EQ(texts, (QStringList{"one'", "two'", "one again", "five'"}));
}

} // namespace
