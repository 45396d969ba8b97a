/*
 * Checks the paging, error and lifetime rules of the list store CmsSearchByTagState through two
 * subclasses that differ in where a page comes from. The first takes its pages from a queue and
 * pauses on a manual clock, so a test queues the answers, starts a load and advances the clock by
 * 10 ms when the answer is to arrive. Lost connections are collected as events, whose callback a
 * test calls as the retry. The second subclass sends real search requests to the signed-in stand
 * with one item per page, so two news items take two requests.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/stores/base/cms_search_by_tag_state.h"

#include <QCoreApplication>

#include <deque>
#include <vector>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::runSync;

namespace {

CmsBaseFilter newsFilter() {
    CmsBaseFilter filter;
    filter.type = CmsContentType::news;
    return filter;
}

// Pages answered from a queue, each after 10 ms of the manual clock.
class ScriptedSearch final : public CmsSearchByTagState<int> {
public:
    ScriptedSearch() : CmsSearchByTagState<int>(newsFilter()) {}

    // What the dispose of a concrete store does.
    void endLifetime() { m_lifetime.end(); }

    std::deque<ListLoadResult<int>> answers;
    std::vector<int> askedPages;

protected:
    // The page number is recorded before the pause, so askedPages shows what was asked even when
    // the answer is dropped later. The answer is taken after the pause, and front() needs a
    // non-empty queue, so a test must queue one answer for each load that gets this far.
    QCoro::Task<ListLoadResult<int>> loadData() override {
        askedPages.push_back(page());
        auto pause = timers::delay(10ms);
        co_await std::move(pause);
        ListLoadResult<int> next = answers.front();
        answers.pop_front();
        co_return next;
    }
};

// Consecutive numbers starting at from: items(20, 5) gives 20 to 24, so a value also tells its
// place in the whole list.
QList<int> items(int from, int count) {
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list.append(from + i);
    return list;
}

class CmsSearchByTag : public ::testing::Test {
protected:
    void SetUp() override {
        lost = EventBus::instance().subscribe<NoInternetConnectionException>(
            &context, [this](const NoInternetConnectionException& e) { events.push_back(e); });
    }
    // The task is already running when it gets here and stands at the 10 ms pause of loadData.
    // Advancing the clock by the same 10 ms lets it finish; a shorter step would leave the load
    // pending.
    void run(QCoro::Task<void> task) {
        auto running = std::move(task);
        timers.advance(10ms);
    }
    // Called before a test looks at events, so that reports still waiting in the Qt event loop are
    // delivered first.
    void drainEvents() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Declared before the store, so the manual clock is in place when the store is built and
    // outlives it.
    testing_support::ManualTimers timers;
    ScriptedSearch search;
    QObject context;
    Subscription lost;
    std::vector<NoInternetConnectionException> events;
};

} // namespace

TEST_F(CmsSearchByTag, PagesUntilTheTotalAndNoFurther) {
    // Three pages with the total 25: 0 to 9, 10 to 19 and the short one 20 to 24.
    for (int p = 0; p < 3; ++p)
        search.answers.push_back(ListLoadResult<int>::success(items(p * 10, p < 2 ? 10 : 5), 25));
    run(search.initialize());
    EXPECT_TRUE(search.canLoadMore());
    EXPECT_EQ(search.total(), 25);
    run(search.loadMore());
    run(search.loadMore());
    EXPECT_EQ(search.dataCount(), 25);
    EXPECT_FALSE(search.canLoadMore());
    // All 25 of 25 are listed, so this call must return without asking; no fourth answer is queued
    // for it.
    run(search.loadMore());
    EXPECT_EQ(search.askedPages, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(search.data().last(), 24);
}

TEST_F(CmsSearchByTag, CallsWhileALoadRunsAreIgnored) {
    search.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    // The task is kept and the clock stands still, so the load hangs in its pause while the next
    // two calls are made.
    auto first = search.initialize();
    EXPECT_TRUE(search.isLoading());
    auto more = search.loadMore();
    auto refresh = search.refresh();
    // An ignored loadMore must not move the page on, or the following load would skip one.
    EXPECT_EQ(search.page(), 0);
    timers.advance(10ms);
    EXPECT_FALSE(search.isLoading());
    EXPECT_EQ(search.askedPages, (std::vector<int>{0}));
    EXPECT_EQ(search.dataCount(), 10);
}

TEST_F(CmsSearchByTag, EmptyPageKeepsTheTotal) {
    search.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    // This empty page carries the total 0. The store keeps the 25 of the first page, and with 10
    // of 25 listed it still offers more.
    search.answers.push_back(ListLoadResult<int>::success({}, 0));
    run(search.initialize());
    run(search.loadMore());
    EXPECT_EQ(search.total(), 25);
    EXPECT_TRUE(search.canLoadMore());
    EXPECT_EQ(search.dataCount(), 10);
    EXPECT_FALSE(search.isLoading());
}

TEST_F(CmsSearchByTag, ErrorStaysUntilRefreshAndTheFailedPageIsAskedAgain) {
    search.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    search.answers.push_back(ListLoadResult<int>::failure("Не удалось загрузить новости"));
    search.answers.push_back(ListLoadResult<int>::success(items(10, 10), 25));
    search.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    run(search.initialize());
    run(search.loadMore());
    EXPECT_TRUE(search.hasError());
    EXPECT_EQ(search.error(), "Не удалось загрузить новости");
    EXPECT_FALSE(search.isLoading());

    run(search.loadMore());
    EXPECT_EQ(search.error(), "Не удалось загрузить новости"); // a later success keeps it
    EXPECT_EQ(search.askedPages, (std::vector<int>{0, 1, 1}));
    // The repeated page 1 lands right behind the ten items of page 0, so index 10 holds the value
    // 10.
    EXPECT_EQ(search.data()[10], 10);

    run(search.refresh());
    EXPECT_FALSE(search.hasError());
    EXPECT_EQ(search.dataCount(), 10);
    EXPECT_EQ(search.page(), 0);
    // An ordinary failure must not be reported as a lost connection, which shows only after the
    // event loop has run.
    drainEvents();
    EXPECT_TRUE(events.empty());
}

TEST_F(CmsSearchByTag, LostConnectionRetriesTheSamePageOnce) {
    search.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    // The last argument marks the failure as a lost connection: the store then sets no error and
    // publishes an event with a retry callback instead.
    search.answers.push_back(ListLoadResult<int>::failure("нет сети", {}, true));
    search.answers.push_back(ListLoadResult<int>::success(items(10, 10), 25));
    run(search.initialize());
    run(search.loadMore());
    EXPECT_FALSE(search.hasError());
    drainEvents();
    ASSERT_EQ(events.size(), 1u);
    // The retry asks for page 1 again and needs the clock to move before its answer is taken.
    events[0].callback();
    timers.advance(10ms);
    events[0].callback(); // that page is loaded now: nothing more
    timers.advance(10ms);
    EXPECT_EQ(search.askedPages, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(search.dataCount(), 20);
}

TEST_F(CmsSearchByTag, AfterItsLifetimeEndedTheStoreTakesNoLatePageAndNoRetry) {
    // A separate store for the first half, since the second half needs one whose lifetime has not
    // ended yet.
    ScriptedSearch ended;
    ended.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    auto loading = ended.initialize();
    // The lifetime ends while page 0 is still in its pause, so the answer arrives too late and
    // neither items nor total may be taken over.
    ended.endLifetime();
    timers.advance(10ms);
    EXPECT_EQ(ended.dataCount(), 0);
    EXPECT_FALSE(ended.total());

    search.answers.push_back(ListLoadResult<int>::success(items(0, 10), 25));
    search.answers.push_back(ListLoadResult<int>::failure("нет сети", {}, true));
    run(search.initialize());
    run(search.loadMore());
    drainEvents();
    ASSERT_EQ(events.size(), 1u);
    search.endLifetime();
    events[0].callback();
    timers.advance(10ms);
    // Page 1 appears once: the callback kept from before the end asks for nothing.
    EXPECT_EQ(search.askedPages, (std::vector<int>{0, 1}));
}

namespace {

// The stand's two news of the section "Компания".
CmsBaseFilter companyNews() {
    CmsBaseFilter filter = newsFilter();
    filter.section = QStringLiteral("Компания");
    return filter;
}

// News pages of one item from the stand's content search.
class StandNews final : public CmsSearchByTagState<CmsNews> {
public:
    // The registered content repository and error texts.
    StandNews()
        : CmsSearchByTagState<CmsNews>(companyNews()),
          m_repository(ServiceRegistry::instance().get<CmsFavoritesRepository>()),
          m_userErrors(ServiceRegistry::instance().get<UserErrors>()) {}

protected:
    // Builds the request from the store's filter and current page, then hands loadListResult the
    // parser, the request and the mapping to a ListLoadResult. It is no coroutine itself but
    // returns the task it gets, so the body is fixed at the time of the call.
    QCoro::Task<ListLoadResult<CmsNews>> loadData() override {
        boost::json::object body{{"contentInfo", filter().toJson()},
                                 {"pageInfo", boost::json::object{{"page", page()}, {"size", 1}}}};
        // The request lambda owns this copy and the moved body, so it reads no member of the store
        // when it is called.
        const NewCmsRepository repository = m_repository;
        return loadListResult<CmsNews, CmsListResponse<CmsNews>>(
            m_userErrors, QStringLiteral("Не удалось загрузить новости"),
            [](const boost::json::value* json) { return CmsListResponse<CmsNews>::fromJson(json); },
            [repository, body = std::move(body)]() { return repository.cmsPostUri(body); },
            [](const CmsListResponse<CmsNews>& r) {
                return ListLoadResult<CmsNews>::success(r.data, r.total, r.page, r.limit);
            },
            QStringLiteral("Новости по тегу"));
    }

private:
    NewCmsRepository m_repository;
    // Held by reference, so the registered object must outlive this store.
    const UserErrors& m_userErrors;
};

using CmsSearchByTagStand = testing_support::SignedInStand;

} // namespace

// With one item per page, initialize brings 101 and the first loadMore 102. The second loadMore
// finds 2 of 2 listed and sends nothing, hence two requests.
TEST_F(CmsSearchByTagStand, LoadsEveryPageOfTheStand) {
    StandNews news;
    runSync(news.initialize());
    ASSERT_FALSE(news.hasError()) << news.error().toStdString();
    EXPECT_EQ(news.total(), 2);
    runSync(news.loadMore());
    runSync(news.loadMore());
    ASSERT_EQ(news.dataCount(), 2);
    EXPECT_EQ(news.data()[0].id, 101);
    EXPECT_EQ(news.data()[1].id, 102);
    EXPECT_FALSE(news.canLoadMore());
    EXPECT_EQ(stand.requests("/lumo-cms/api/v1/content/search").size(), 2u);
}
