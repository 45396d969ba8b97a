// The discounts' query and list stores against the local test back end: the bodies the service
// is asked, the paging of a section in fives, the merge by id, and the favourites beside them.

#include "app/stand_http_stack.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_discounts/repository/cms_discounts_repository.h"
#include "zanth_discounts/stores/discount_state.h"
#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_discounts/stores/favorite_discounts_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace discounts_stores_test {

const QString kSearch = "/lumo-cms/api/v1/content/search";
const QString kCategories = "/lumo-cms/api/v1/content/get-section-events-by-user";
const QString kSave = "/lumo-history-comments-backend/api/v1/events/save";
const QString kDelete = "/lumo-history-comments-backend/api/v1/events/delete";
const QString kShops = QStringLiteral("Магазины");
const QString kHealth = QStringLiteral("Здоровье");

bool spinUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

std::string discount(int id, const QString& section, bool favourite = false) {
    boost::json::object o{
        {"id", id},
        {"title", QStringLiteral("Скидка %1").arg(id).toStdString()},
        {"section", section.toStdString()},
        {"type", "discounts"},
        {"publishDate", QStringLiteral("2026-02-%1T09:00:00.000Z").arg(10 + id % 18).toStdString()},
        {"additionalAttributes", boost::json::object{{"amountOfDiscount", "15%"}}},
        {"summary", boost::json::object{{"likesCount", 1}, {"isFavourite", favourite}}}};
    return boost::json::serialize(o);
}

QList<std::int64_t> ids(const QList<CmsDiscount>& list) {
    QList<std::int64_t> out;
    for (const CmsDiscount& d : list)
        out << d.id;
    return out;
}

boost::json::value bodyOf(const testsupport::RecordedRequest& request) {
    return boost::json::parse(request.body.toStdString());
}

class DiscountsStores : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto login =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        repository = std::make_unique<CmsDiscountsRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        favourites = std::make_unique<CmsFavoritesRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        state = std::make_unique<DiscountsState>([this] { return repository.get(); });
        FavoriteDiscountsState::Collaborators c;
        c.repository = [this] { return favourites.get(); };
        c.discounts = [this] { return state.get(); };
        favoriteState = std::make_unique<FavoriteDiscountsState>(std::move(c));
        noConnection = EventBus::instance().subscribe<NoInternetConnectionException>(
            nullptr, [this](const NoInternetConnectionException&) { ++noConnectionEvents; });
        stand.clearRequests();
    }
    void TearDown() override {
        favoriteState.reset();
        state.reset();
        repository.reset();
        favourites.reset();
        ServiceRegistry::instance().reset();
    }
    void serve(const std::vector<std::string>& list) {
        std::string all;
        for (const std::string& part : list)
            all += (all.empty() ? "" : ",") + part;
        stand.control("PUT", "/_stand/content/discounts", QByteArray::fromStdString("[" + all + "]"));
        stand.clearRequests();
    }
    std::vector<std::int64_t> askedPages() {
        std::vector<std::int64_t> pages;
        for (const auto& request : stand.requests(kSearch))
            pages.push_back(bodyOf(request).at("pageInfo").at("page").as_int64());
        return pages;
    }
    std::vector<testsupport::RecordedRequest> saves() { return stand.requests(kSave); }
    QList<CmsDiscount> listed(const QString& section) {
        for (const auto& [name, list] : state->discountsByCategory())
            if (name == section)
                return list;
        return {};
    }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsDiscountsRepository> repository;
    std::unique_ptr<CmsFavoritesRepository> favourites;
    std::unique_ptr<DiscountsState> state;
    std::unique_ptr<FavoriteDiscountsState> favoriteState;
    Subscription noConnection;
    int noConnectionEvents = 0;
};

TEST_F(DiscountsStores, TheServiceIsAskedForCategoriesPagesAndOneDiscount) {
    const auto categories = runSync(repository->loadAvailableCategories());
    ASSERT_TRUE(categories.isSuccess()) << categories.errorMessage().toStdString();
    const auto gets = stand.requests(kCategories);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].method, "GET");
    EXPECT_EQ(gets[0].query, "type=discounts");
    // The stand's eleven sections of the page's tiles, each once.
    QStringList expected;
    for (DiscountSection section : kDiscountSections)
        expected << categoryName(section);
    QStringList got = *categories.items;
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);

    const auto page = runSync(repository->loadDiscounts(CmsDiscountsFilter::bySection(kShops), 0));
    ASSERT_TRUE(page.isSuccess()) << page.errorMessage().toStdString();
    EXPECT_EQ(page.items->size(), 5);
    EXPECT_EQ(page.total, 7);
    const auto searches = stand.requests(kSearch);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].query, "mobile=true");
    EXPECT_EQ(bodyOf(searches[0]),
              boost::json::parse(R"({"contentInfo":{"type":"discounts","section":"Магазины"},"pageInfo":{"page":)"
                                 R"(0,"size":5,"sort":[{"direction":"DESC","field":"publishDate"}]}})"));

    stand.clearRequests();
    const auto one = runSync(repository->fetchDiscountById(301));
    ASSERT_TRUE(one.isSuccess());
    ASSERT_TRUE(one.data && *one.data);
    EXPECT_EQ((*one.data)->id, 301);
    EXPECT_EQ(bodyOf(stand.requests(kSearch).at(0)),
              boost::json::parse(R"({"contentInfo":{"id":301,"type":"discounts"},"pageInfo":{"page":0,"limit":1}})"));
    // An id the service does not know is no discount, not a failure.
    const auto none = runSync(repository->fetchDiscountById(999999));
    ASSERT_TRUE(none.isSuccess());
    EXPECT_FALSE(none.data && *none.data);
}

TEST_F(DiscountsStores, MalformedRepliesFailWithTheirTextAndLeaveTheListAsItWas) {
    runSync(state->initialize());
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops)));
    ASSERT_EQ(state->discounts().size(), 5);

    // One discount without an id: the page fails as a whole, nothing is counted or added twice.
    boost::json::object noId = boost::json::parse(discount(1, kShops)).as_object();
    noId.erase("id");
    testsupport::StandScript page;
    page.method = "POST";
    page.path = kSearch;
    page.json = R"({"success":true,"total":7,"data":[)" + discount(2, kShops) + "," + boost::json::serialize(noId) +
                "]}";
    stand.script(page);
    runSync(state->loadMore());
    EXPECT_TRUE(state->error().startsWith(QStringLiteral("Не удалось загрузить ставки и льготы")))
        << state->error().toStdString();
    EXPECT_EQ(state->discounts().size(), 5);
    EXPECT_EQ(state->currentFilterCount(), 5);

    // Categories that are not texts: a silent failure, the known ones stay.
    testsupport::StandScript script;
    script.method = "GET";
    script.path = kCategories;
    script.status = 200;
    script.json = R"({"success":true,"data":[1,{"a":2}]})";
    script.times = 0;
    const std::int64_t scripted = stand.script(script);
    runSync(state->initialize());
    stand.removeScript(scripted);
    EXPECT_EQ(state->discountsCategories().size(), 11);
    EXPECT_EQ(noConnectionEvents, 0);
}

TEST_F(DiscountsStores, ASectionPagesInFivesUntilItsTotalAndMergesARepeatedPageById) {
    runSync(state->initialize());
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kHealth)));
    while (state->canLoadMore())
        runSync(state->loadMore());
    EXPECT_EQ(askedPages(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(listed(kHealth).size(), 14);
    EXPECT_EQ(state->currentFilterTotalCount(), 14);
    runSync(state->loadMore());
    EXPECT_EQ(askedPages().size(), 3u);

    // A short page while more exist: the same page is asked again, and its items merge by id.
    std::vector<std::string> list;
    for (int i = 0; i < 8; ++i)
        list.push_back(discount(900 + i, kShops));
    serve(list);
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops)));
    const QList<std::int64_t> firstPage = ids(listed(kShops));
    ASSERT_EQ(firstPage.size(), 5);
    testsupport::StandScript shortPage;
    shortPage.method = "POST";
    shortPage.path = kSearch;
    shortPage.status = 200;
    shortPage.json = R"({"success":true,"total":8,"data":[)" + discount(905, kShops) + "," + discount(906, kShops) + "]}";
    stand.script(shortPage);
    runSync(state->loadMore());
    EXPECT_EQ(state->currentFilterCount(), 7);
    runSync(state->loadMore());
    EXPECT_EQ(askedPages(), (std::vector<std::int64_t>{0, 1, 1}));
    EXPECT_EQ(listed(kShops).size(), 8);
    EXPECT_EQ(ids(listed(kShops)).mid(0, 5), firstPage);
    EXPECT_FALSE(state->canLoadMore()); // 10 counted of 8
}

TEST_F(DiscountsStores, OnlyAListedSectionPagesAndARefreshDropsOnlyItsOwnEntries) {
    serve({discount(1, kShops), discount(2, kShops, true), discount(3, kHealth, true)});
    runSync(state->initialize());
    EXPECT_EQ(state->discountsCategories(), (QStringList{kShops, kHealth}));
    // Held, and fewer than its total, but not listed: nothing more is ever asked, and no group.
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection("Прочее"), false));
    state->handleLoadDiscountsResponse(ListLoadResult<CmsDiscount>::success(
        {CmsDiscount::fromJson(boost::json::parse(discount(4, "Прочее")).as_object())}, 6, 0, 5));
    EXPECT_EQ(state->currentFilterCount(), 1);
    EXPECT_FALSE(state->canLoadMore());
    EXPECT_EQ(state->discountsByCategory().size(), 2);
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops)));
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kHealth)));
    ASSERT_EQ(ids(state->discounts()), (QList<std::int64_t>{4, 2, 1, 3}));
    EXPECT_EQ(ids(state->favoriteDiscount()), (QList<std::int64_t>{2, 3}));

    // Restoring the previous filter without a load: its count is 0 and nothing is asked.
    stand.clearRequests();
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops), false));
    EXPECT_EQ(state->currentFilterCount(), 0);
    EXPECT_EQ(state->currentFilterTotalCount(), 0);
    EXPECT_TRUE(stand.requests(kSearch).empty());

    serve({discount(1, kShops), discount(3, kHealth, true)});
    runSync(state->refreshByCurrentFilter());
    EXPECT_EQ(ids(state->discounts()), (QList<std::int64_t>{4, 3, 1}));
    EXPECT_EQ(ids(state->favoriteDiscount()), (QList<std::int64_t>{3}));
    EXPECT_EQ(state->currentFilterCount(), 1);
}

TEST_F(DiscountsStores, ASectionOpenedWhileTheCategoriesLoadGetsItsFirstPageAfterThem) {
    auto starting = state->initialize();
    ASSERT_TRUE(state->isLoading());
    auto opening = state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops));
    runSync(std::move(starting));
    runSync(std::move(opening));
    ASSERT_TRUE(spinUntil([&] { return listed(kShops).size() == 5 && !state->isLoading(); }));
    EXPECT_TRUE(state->canLoadMore());
    runSync(state->loadMore());
    EXPECT_EQ(listed(kShops).size(), 7);
    EXPECT_FALSE(state->canLoadMore());
    EXPECT_EQ(askedPages(), (std::vector<std::int64_t>{0, 1}));
}

TEST_F(DiscountsStores, FavouritesPageByWhatTheirOwnLoadsDeliveredAndFollowTheSharedSummaries) {
    std::vector<std::string> list;
    for (int i = 0; i < 45; ++i)
        list.push_back(discount(500 + i, i % 2 ? kShops : kHealth, true));
    serve(list);
    // Favourites another list brought in are not counted as delivered.
    runSync(state->initialize());
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops)));
    stand.clearRequests();
    runSync(favoriteState->initialize());
    EXPECT_EQ(favoriteState->totalCount(), 45);
    EXPECT_EQ(favoriteState->pageIndex(), 1);
    runSync(favoriteState->loadFavorites());
    const auto asked = stand.requests(kSearch);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(bodyOf(asked[1]), boost::json::parse(R"({"contentInfo":{"type":"discounts","isFavorite":true},)"
                                                   R"("pageInfo":{"size":30,"page":1}})"));
    EXPECT_EQ(favoriteState->favoriteDiscounts().size(), 45);
    EXPECT_FALSE(favoriteState->canLoadMore());
    // The paging count of the section is the section's own.
    EXPECT_EQ(state->currentFilterCount(), 5);

    // A favourite taken off elsewhere leaves the list at once; the total waits for the next load.
    CmsDiscount held = *state->held(501);
    held.summary->setIsFavourite(false);
    state->updateDiscountItem(held);
    EXPECT_EQ(favoriteState->favoriteDiscounts().size(), 44);
    EXPECT_FALSE(ids(favoriteState->favoriteDiscounts()).contains(501));
    EXPECT_EQ(favoriteState->totalCount(), 45);

    {
        // Answered at once, the refresh still ends after 300 ms.
        testing_support::ManualTimers timers;
        bool done = false;
        auto refreshing = favoriteState->refresh();
        auto waiting = [&]() -> QCoro::Task<void> {
            co_await std::move(refreshing);
            done = true;
        }();
        ASSERT_TRUE(spinUntil([&] { return !favoriteState->isLoading() && favoriteState->totalCount() == 45; }));
        timers.advance(std::chrono::milliseconds(299));
        spinUntil([] { return false; }, 20);
        EXPECT_FALSE(done);
        timers.advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(spinUntil([&] { return done; }));
        runSync(std::move(waiting));
    }

    // The marks were cleared and the first page brought back; the list stays offline.
    const qsizetype held30 = favoriteState->favoriteDiscounts().size();
    EXPECT_EQ(held30, 30);
    testsupport::StandScript drop;
    drop.method = "POST";
    drop.path = kSearch;
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    const std::int64_t dropping = stand.script(drop);
    noConnectionEvents = 0;
    runSync(favoriteState->loadFavorites(true));
    stand.removeScript(dropping);
    EXPECT_EQ(noConnectionEvents, 1);
    EXPECT_EQ(favoriteState->favoriteDiscounts().size(), held30);
}

TEST_F(DiscountsStores, AHeldDiscountShowsAtOnceIsViewedOnceAndItsFavouriteMovesEveryList) {
    serve({discount(700, kShops), discount(701, kShops)});
    runSync(state->initialize());
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops)));
    stand.clearRequests();
    DiscountState::Collaborators c;
    c.repository = [this] { return repository.get(); };
    c.discounts = [this] { return state.get(); };

    DiscountPageStateLocal page(c, 700);
    page.initialize();
    // Shown from the list at once, without the loading frame, and the same object as the list's.
    ASSERT_TRUE(page.discountState()->discount());
    EXPECT_FALSE(page.isPreLoader());
    EXPECT_EQ(page.discountState()->discount()->summary, state->held(700)->summary);
    ASSERT_TRUE(spinUntil([&] { return saves().size() == 1 && !page.discountState()->isLoading(); }));
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(stand.requests(kSearch).size(), 1u); // the silent refresh by id
    EXPECT_EQ(saves().size(), 1u);                 // one view
    EXPECT_EQ(page.discountState()->discount()->viewsCount(), 1);
    EXPECT_TRUE(state->held(700)->isViewed());

    // A favourite joins the list's favourites at once and leaves it at once; the total waits.
    runSync(favoriteState->initialize());
    const int total = favoriteState->totalCount();
    runSync(page.discountState()->toggleFavorite());
    EXPECT_TRUE(ids(state->favoriteDiscount()).contains(700));
    runSync(page.discountState()->toggleFavorite());
    EXPECT_FALSE(ids(favoriteState->favoriteDiscounts()).contains(700));
    EXPECT_EQ(favoriteState->totalCount(), total);
    EXPECT_EQ(stand.requests(kDelete).size(), 1u);

    // A like goes to the service and into the list's summary.
    LikeStateLocal* like = page.discountState()->likeState();
    const qint64 before = like->count();
    runSync(like->toggleLike());
    EXPECT_EQ(state->held(700)->likesCount(), before + 1);
    EXPECT_TRUE(state->held(700)->isLiked());
}

TEST_F(DiscountsStores, AnUnknownDiscountEndsEmptyAndALikeWithoutOneSendsNothing) {
    DiscountState::Collaborators c;
    c.repository = [this] { return repository.get(); };
    c.discounts = [this] { return state.get(); };
    DiscountPageStateLocal page(c, 999999);
    page.initialize();
    EXPECT_TRUE(page.isPreLoader());
    ASSERT_TRUE(spinUntil([&] { return !page.discountState()->isLoading(); }));
    EXPECT_FALSE(page.isPreLoader());
    EXPECT_FALSE(page.discountState()->discount());
    stand.clearRequests();
    const BaseLoadResult refused = runSync(page.discountState()->likeTrigger());
    EXPECT_EQ(refused.error.value_or(QString()), QStringLiteral("Не удалось поставить лайк к данному элементу"));
    EXPECT_TRUE(saves().empty());
    EXPECT_TRUE(stand.requests(kDelete).empty());
}

TEST_F(DiscountsStores, AReplyThatArrivesAfterThePageClosedIsNotWrittenIntoTheList) {
    serve({discount(700, kShops)});
    runSync(state->initialize());
    runSync(state->setCurrentFilter(CmsDiscountsFilter::bySection(kShops)));
    const QString listed700 = state->held(700)->title;
    // The service has a newer copy by now, and is slow to give it.
    boost::json::object newer = boost::json::parse(discount(700, kShops)).as_object();
    newer["title"] = "Скидка 700, обновлённая";
    testsupport::StandScript slow;
    slow.method = "POST";
    slow.path = kSearch;
    slow.json = R"({"success":true,"total":1,"data":[)" + boost::json::serialize(newer) + "]}";
    slow.delayMs = 300;
    slow.times = 0;
    stand.script(slow);
    stand.clearRequests();
    DiscountState::Collaborators c;
    c.repository = [this] { return repository.get(); };
    c.discounts = [this] { return state.get(); };

    DiscountPageStateLocal page(c, 700);
    page.initialize();
    ASSERT_TRUE(page.discountState()->discount());
    auto reloading = page.discountState()->loadDiscountById(700);
    page.dispose();
    runSync(std::move(reloading));
    ASSERT_TRUE(spinUntil([&] { return stand.requests(kSearch).size() == 2; }));
    EXPECT_EQ(state->held(700)->title, listed700) << "a closed page's reply replaced the list's copy";
    EXPECT_EQ(state->discounts().size(), 1);
}

} // namespace discounts_stores_test
