/*
 * Runs the news repository and stores against the stand and checks both sides: the state a store
 * shows and the requests the stand received. Stores are fed by the stand's own content, by replies
 * scripted in advance, or by handleLoadNewsResponse() called directly with no request. Where a
 * test must look at a load midway it uses spawn() and waitUntil(); otherwise runSync() takes the
 * call to its end. A script has to be queued before the call it answers, and clearRequests() comes
 * before calls whose bodies are read by index.
 */
#include "news_stand.h"

#include "common/manual_timers.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/utils/async/spawn.h"

#include <gtest/gtest.h>

namespace zanth::news::testing {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

using NewsStores = NewsStand;

TEST_F(NewsStores, TheSearchesSendTheServicesBodies) {
    ASSERT_TRUE(runSync(repository().loadNews(newsSectionFilter(QStringLiteral("РФ")), 2, 10)).isSuccess());
    const auto byId = runSync(repository().fetchNewsById(101));
    ASSERT_TRUE(byId.isSuccess() && byId.data && *byId.data);
    EXPECT_EQ((*byId.data)->id, 101);
    const auto unknown = runSync(repository().fetchNewsById(999999));
    EXPECT_TRUE(unknown.isSuccess());
    EXPECT_FALSE(unknown.data && *unknown.data) << "an id the service lacks is no failure";
    const auto bodies = searchBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // Compared as text, so a change in the order of the keys or of the sort entries fails as well
    // as a changed value.
    EXPECT_EQ(bj::serialize(bodies[0]),
              R"({"contentInfo":{"type":"news","section":"РФ"},"pageInfo":{"size":10,"page":2,"sort":[)"
              R"({"direction":"DESC","field":"isPinned"},{"direction":"ASC","field":"status"},)"
              R"({"direction":"DESC","field":"isImportant"},{"direction":"DESC","field":"publishDate"}]}})");
    // A lookup by id is the same content search, narrowed to one id and one result.
    EXPECT_EQ(bj::serialize(bodies[1]), R"({"contentInfo":{"id":101,"type":"news"},"pageInfo":{"size":1}})");
    // The second flavour's tabs ask for the first's codes.
    QStringList titles, codes;
    for (CmsNewsSection section : sectionsOf(true)) {
        titles << sectionTitle(section);
        codes << sectionCode(section);
    }
    EXPECT_EQ(titles, (QStringList{"Общие", "ВУЗ"}));
    EXPECT_EQ(codes, (QStringList{"ГО", "РФ"}));
}

TEST_F(NewsStores, TheFeedsRowCountFollowsItsListAndTotal) {
    struct Case {
        int held;
        int total;
        bool loading;
        int rows;
    };
    // An empty list gives 4 rows while loading and 2 once loaded. 7 items of 20 give 7 + 2 = 9
    // rows, and 7 of 7 give 7 + 1 = 8, so a list with more to come has one row more than a
    // complete one.
    const Case cases[] = {{0, 0, true, 4}, {0, 0, false, 2}, {7, 20, false, 9}, {7, 7, false, 8}};
    NewsState& store = news();
    runSync(store.setCurrentFilter(newsSectionFilter(QStringLiteral("ГО"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.held << " of " << c.total << (c.loading ? ", loading" : ""));
        QList<CmsNews> items;
        for (int i = 0; i < c.held; ++i)
            items.push_back(CmsNews::fromJson(newsJson(i + 1)));
        store.handleLoadNewsResponse(ListLoadResult<CmsNews>::success(items, c.total), true);
        // Set after the response is handled, so the case's own flag stands whatever the handling
        // left.
        store.setLoading(c.loading);
        EXPECT_EQ(store.calculatedItemCount(), c.rows);
    }
    store.setLoading(false);
}

TEST_F(NewsStores, TheHomePageShowsAtMostThreeImportantNews) {
    // Replies of 5, 2 and 0 items leave 3, 2 and 0 on the home page. The limit therefore holds
    // even when the service returns more than the 3 asked for, and an empty reply clears what the
    // round before left.
    for (int returned : {5, 2, 0}) {
        SCOPED_TRACE(returned);
        scriptSearch(page(newsRange(1, 1 + returned), returned));
        runSync(news().fetchRecentNews());
        EXPECT_EQ(news().newsForHomePage().size(), std::min(returned, 3));
    }
    const auto body = searchBodies().back();
    EXPECT_EQ(bj::serialize(body.at("contentInfo")), R"({"type":"news","isImportant":true})");
    EXPECT_EQ(body.at("pageInfo").at("size").as_int64(), 3);
}

TEST_F(NewsStores, ANextPageReplacesTheHeldIdsAndAppendsTheRest) {
    NewsState& store = news();
    runSync(store.setCurrentFilter(newsSectionFilter(QStringLiteral("ГО"))));
    // 15 held items end in the middle of a page. With pages of 10 counted from 0, the next request
    // is for page 1, which covers the 11th to the 20th item and so overlaps the last five held.
    store.handleLoadNewsResponse(ListLoadResult<CmsNews>::success(
                                     [] {
                                         QList<CmsNews> held;
                                         for (int id = 1; id <= 15; ++id)
                                             held.push_back(CmsNews::fromJson(newsJson(id)));
                                         return held;
                                     }(),
                                     30),
                                 true);
    // Drops the searches made so far, so that index 0 below is the one loadMore() sends.
    stand.clearRequests();
    // Ids 11 to 15 come again with new titles and 100 to 104 are new, so the list grows from 15 to
    // 15 + 5 = 20. That is still below the total of 30, so more can be loaded.
    bj::array reply = newsRange(11, 16, "Обновлено");
    for (auto& extra : newsRange(100, 105))
        reply.push_back(extra);
    scriptSearch(page(reply, 30));
    runSync(store.loadMore());
    EXPECT_EQ(searchBodies().at(0).at("pageInfo").at("page").as_int64(), 1);
    const QList<CmsNews> list = store.filteredNews();
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list[10].id, 11);
    EXPECT_EQ(list[10].title, QStringLiteral("Обновлено 11")) << "replaced in its place";
    EXPECT_EQ(list[15].id, 100);
    EXPECT_EQ(list[19].id, 104);
    EXPECT_TRUE(store.canLoadMore());
}

// Pages that bring held ids again, or one id twice: each id stays once, at its first place, with
// the page's later copy; the new ones follow in the page's order.
TEST_F(NewsStores, APageMergesEachIdOnceWithItsLatestCopy) {
    struct Case {
        const char* what;
        QList<std::int64_t> held;
        QList<std::pair<std::int64_t, const char*>> page;
        QList<std::pair<std::int64_t, const char*>> merged;
    };
    const Case cases[] = {
        {"new ids only", {1, 2}, {{3, "a"}, {4, "a"}}, {{1, ""}, {2, ""}, {3, "a"}, {4, "a"}}},
        {"held ids in another order", {1, 2, 3}, {{3, "a"}, {1, "a"}, {5, "a"}}, {{1, "a"}, {2, ""}, {3, "a"}, {5, "a"}}},
        {"a held id twice in the page", {1, 2}, {{2, "a"}, {2, "b"}}, {{1, ""}, {2, "b"}}},
        {"a new id twice in the page", {1}, {{7, "a"}, {8, "a"}, {7, "b"}}, {{1, ""}, {7, "b"}, {8, "a"}}},
        {"only held ids", {1, 2, 3}, {{2, "a"}, {3, "a"}}, {{1, ""}, {2, "a"}, {3, "a"}}},
    };
    NewsState& store = news();
    runSync(store.setCurrentFilter(newsSectionFilter(QStringLiteral("ГО"))));
    // An empty title falls back to the one made from the id and stands for a held copy the page
    // did not touch. "a" and "b" tell the page's earlier copy of an id from its later one.
    const auto item = [](std::int64_t id, const char* title) {
        return CmsNews::fromJson(newsJson(id, *title ? std::string(title) : std::string()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<CmsNews> held;
        for (std::int64_t id : c.held)
            held.push_back(item(id, ""));
        // The true makes this list replace the one the case before left. The second call leaves it
        // out and so merges its page into the held list.
        store.handleLoadNewsResponse(ListLoadResult<CmsNews>::success(held, 100), true);
        QList<CmsNews> page;
        for (const auto& [id, title] : c.page)
            page.push_back(item(id, title));
        store.handleLoadNewsResponse(ListLoadResult<CmsNews>::success(page, 100));
        QList<std::pair<std::int64_t, QString>> shown;
        for (const CmsNews& news : store.filteredNews())
            shown.append({news.id, news.title});
        QList<std::pair<std::int64_t, QString>> expected;
        for (const auto& [id, title] : c.merged)
            expected.append({id, item(id, title).title});
        // Ids, titles and order are compared together, so a doubled or misplaced item fails too.
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(NewsStores, ASectionChosenDuringALoadNeverGetsTheOlderReply) {
    NewsState& store = news();
    // Holds the content replies back long enough for the section to change while the first search
    // is still unanswered.
    stand.control("PUT", "/_stand/content/delay", R"({"ms": 400})");
    spawn(&store, store.initialLoadNews(), "test");
    // The filter may change only once the first load has begun, or there would be no older reply
    // to drop.
    ASSERT_TRUE(waitUntil([] { return news().isLoading(); }));
    runSync(store.setCurrentFilter(newsSectionFilter(QStringLiteral("РФ"))));
    ASSERT_TRUE(waitUntil([&] { return !store.isLoading() && !store.filteredNews().isEmpty(); }));
    for (const CmsNews& item : store.filteredNews())
        EXPECT_EQ(item.section, QStringLiteral("РФ")) << item.id;
    EXPECT_FALSE(store.news().value(newsSectionFilter(QStringLiteral("ГО")).uId()).size() > 0)
        << "the dropped reply is filed nowhere";
    const auto bodies = searchBodies();
    // The first search was sent all the same; it is its reply that the store ignores. The second
    // body has to be the one for the newly chosen section.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1].at("contentInfo").at("section").as_string(), "РФ");
}

TEST_F(NewsStores, ASectionLeftMidwayPagesOnWhenChosenAgain) {
    NewsState& store = news();
    runSync(store.initialLoadNews());
    ASSERT_EQ(store.filteredNews().size(), 10);
    ASSERT_TRUE(store.canLoadMore()) << "ГО holds 20";
    // Leaves the section after its first page and comes back. Its ten items and its open end must
    // both survive the detour.
    runSync(store.setCurrentFilter(newsSectionFilter(QStringLiteral("РФ"))));
    runSync(store.setCurrentFilter(newsSectionFilter(QStringLiteral("ГО"))));
    EXPECT_EQ(store.filteredNews().size(), 10);
    EXPECT_TRUE(store.canLoadMore());
    stand.clearRequests();
    // Ten held items make the next page number 1, and its ten bring the list to the section's full
    // 20. Starting again from page 0 would add nothing new.
    runSync(store.loadMore());
    EXPECT_EQ(store.filteredNews().size(), 20);
    EXPECT_EQ(searchBodies().at(0).at("pageInfo").at("page").as_int64(), 1);
}

TEST_F(NewsStores, TheFirstOpeningMarksTheItemViewedEverywhereOnce) {
    // The home page and the banner are filled before the item is opened, so that there are other
    // copies for the mark to reach.
    runSync(news().fetchRecentNews());
    runSync(appeals().loadAppeals(true));
    // A copy of the ids, so it keeps the state from before the reading. The list holds them as
    // text, hence the conversion to a number below.
    const QStringList unreadBefore = appeals().bindableAppealIds().value();
    ASSERT_FALSE(unreadBefore.isEmpty());
    const std::int64_t appeal = unreadBefore.first().toLongLong();
    // From here on the recorded saves are only those caused by opening items.
    stand.clearRequests();

    runSync(news().setCurrentNewsById(101));
    ASSERT_TRUE(item().currentNews());
    EXPECT_TRUE(item().currentNews()->summary->isViewed());
    EXPECT_EQ(item().currentNews()->summary->viewsCount(), 11);
    const auto saves = stand.requests(kEventsSave);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].method, "PUT");
    EXPECT_EQ(saves[0].body, R"({"systemCode":"lumo-cms","objId":"101","objType":"news","type":"view","subtype":"view"})");
    for (const CmsNews& copy : news().newsForHomePage())
        if (copy.id == 101) {
            EXPECT_TRUE(copy.summary->isViewed());
        }
    runSync(news().setCurrentNewsById(101));
    EXPECT_EQ(stand.requests(kEventsSave).size(), 1u) << "a read item sends nothing";

    // Reading the banner's appeal takes it off the banner.
    runSync(news().setCurrentNewsById(appeal));
    EXPECT_FALSE(appeals().bindableAppealIds().value().contains(QString::number(appeal)));
}

TEST_F(NewsStores, ALikeShowsInEveryCopyAtOnceAndAFailureTakesItBack) {
    // The home page's and the feed's copies of one item.
    scriptSearch(page(bj::array{newsJson(7, "Общая", false, 4)}, 1));
    runSync(news().fetchRecentNews());
    scriptSearch(page(bj::array{newsJson(7, "Общая", true, 4)}, 1));
    runSync(news().setCurrentFilter(newsSectionFilter(QStringLiteral("ГО"))));
    // Copying an item copies only the pointer to its summary. home and feed therefore show later
    // changes made in the stores without being read again.
    const CmsNews home = news().newsForHomePage().at(0);
    const CmsNews feed = news().filteredNews().at(0);
    // The two copies need separate summaries. If they shared one, a like would show in both
    // without the store doing anything to spread it.
    ASSERT_NE(home.summary, feed.summary);
    runSync(news().setCurrentNews(feed));

    runSync(item().triggerLike());
    EXPECT_EQ(home.summary->likesCount(), 5);
    EXPECT_EQ(feed.summary->likesCount(), 5);
    EXPECT_TRUE(home.summary->isLiked());

    // Each failure answers one request on its own path. The count goes from 4 to 5 with the like
    // above; the first unlike fails and stays at 5, the second succeeds and gives 4, and the like
    // after it fails on the save path and returns to 4.
    scriptFailure(QStringLiteral("/lumo-history-comments-backend/api/v1/events/delete"));
    scriptFailure(kEventsSave);
    runSync(item().triggerLike()); // the unlike fails: liked again
    EXPECT_TRUE(feed.summary->isLiked());
    EXPECT_EQ(feed.summary->likesCount(), 5);
    runSync(item().triggerLike());
    runSync(item().triggerLike()); // the like fails
    EXPECT_FALSE(home.summary->isLiked());
    EXPECT_EQ(home.summary->likesCount(), 4);
    EXPECT_EQ(feed.summary->likesCount(), 4);
    EXPECT_FALSE(item().error().isEmpty());
}

TEST_F(NewsStores, AFailedFavouriteKeepsTheMark) {
    // Opened before the failure is scripted, because marking an item viewed also uses kEventsSave
    // and could use that failure up.
    runSync(news().setCurrentNewsById(102));
    ASSERT_TRUE(item().currentNews());
    // The test works from either starting mark. Removing a favourite calls events/delete and
    // adding one calls events/save, so the failure goes to the path the next trigger will use.
    const bool before = item().isFavorite();
    scriptFailure(before ? QStringLiteral("/lumo-history-comments-backend/api/v1/events/delete") : kEventsSave);
    runSync(item().triggerFavorite());
    EXPECT_EQ(item().isFavorite(), before);
    EXPECT_TRUE(favorites().hasNetworkError());
    // The scripted failure served one request only, so this second try reaches the stand's normal
    // answer.
    runSync(item().triggerFavorite());
    EXPECT_EQ(item().isFavorite(), !before) << "a change the service took flips it";
}

TEST_F(NewsStores, TheAppealsAreTheUnreadOnesInOrderWithAPlaceholderOnlyOnAReload) {
    testing_support::ManualTimers timers;
    bj::array reply;
    // Items are marked viewed except 3, 5 and 8, which leaves those three as the expected appeals.
    for (int id = 1; id <= 10; ++id)
        reply.push_back(newsJson(id, {}, id != 3 && id != 5 && id != 8));
    // A second unread copy of id 5, which must not appear twice in the ids.
    reply.push_back(newsJson(5));
    // Queued for two requests, the first load and the reload, so both see the same items.
    scriptSearch(page(reply, 11), 2);
    AppealsState& store = appeals();
    // Spawned, because the load stays open until the manual clock moves. runSync() would wait for
    // an end that only the advance() below can bring.
    spawn(&store, store.loadAppeals(true), "test");
    ASSERT_TRUE(waitUntil([&] { return !store.appeals().isEmpty(); }));
    EXPECT_EQ(store.bindableAppealIds().value(), (QStringList{"3", "5", "8"}));
    EXPECT_FALSE(store.showCEOBanner()) << "the first load shows no placeholder";
    timers.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return !store.isLoading(); }));

    spawn(&store, store.loadAppeals(false), "test");
    ASSERT_TRUE(waitUntil([&] { return !store.appeals().isEmpty(); }));
    EXPECT_TRUE(store.showCEOBanner());
    // 900 ms must leave the placeholder showing, and the next 100 ms complete the second that ends
    // it. The turn of the loop in between lets an early end come to light.
    timers.advance(std::chrono::milliseconds(900));
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.showCEOBanner());
    timers.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return !store.isLoading(); }));
    EXPECT_FALSE(store.showCEOBanner());
    EXPECT_EQ(bj::serialize(searchBodies().at(0).at("contentInfo")), R"({"type":"news","section":"От первого лица"})");
}

TEST_F(NewsStores, FavouritesAskPagesOfThirtyAndARefreshLastsItsMinimum) {
    testing_support::ManualTimers timers;
    // Done before the scripts are queued, or the feed's own search would take the first favourites
    // reply.
    runSync(news().setCurrentFilter(newsSectionFilter(QStringLiteral("ГО"))));
    // The replies are used in order: 30 items, then the 31st. The total of 31 tells the store that
    // more remains after the first page and nothing after the second.
    scriptSearch(page(favourites(newsRange(1, 31)), 31));
    scriptSearch(page(favourites(newsRange(31, 32)), 31));
    stand.clearRequests();
    FavoriteNewsState& store = favorites();
    runSync(store.initialize());
    EXPECT_EQ(store.news().size(), 30);
    runSync(store.loadFavorites());
    EXPECT_EQ(store.news().size(), 31);
    // All 31 are already held, so this call must send no search.
    runSync(store.loadFavorites());
    auto bodies = searchBodies();
    ASSERT_EQ(bodies.size(), 2u) << "no third page";
    EXPECT_EQ(bodies[1].at("pageInfo").at("page").as_int64(), 1);
    EXPECT_EQ(bodies[1].at("pageInfo").at("size").as_int64(), 30);

    // Both scripts are used up, so the stand answers the refresh from its own content. Its search
    // is the third since clearRequests().
    expectRefreshWaitsItsMinimum(store, timers, 3u);
}

TEST_F(NewsStores, ALogoutForgetsTheListsAndTheOpenItem) {
    runSync(news().initialLoadNews());
    runSync(news().setCurrentNewsById(101));
    LogoutSteps steps;
    // Both modules add their steps to one LogoutSteps before it runs, so one call covers the
    // stores of both.
    NewsModule().addLogoutSteps(steps, registry());
    stories::StoriesModule().addLogoutSteps(steps, registry());
    steps.disposeInitializedStates();
    // Lets work the steps may have queued on the event loop finish before the state is read.
    QCoreApplication::processEvents();
    // The accessors ask the registry again, so these checks hold whether a store was emptied or
    // replaced by a new one.
    EXPECT_TRUE(news().news().isEmpty());
    EXPECT_FALSE(news().isInitialLoaded());
    EXPECT_FALSE(item().currentNews());
}

} // namespace
} // namespace zanth::news::testing
