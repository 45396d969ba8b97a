// The poster's store against the local test back end: the grouped load fills the categories, the
// pool and their totals (and the liked list starts its own page); a category pages by 50 until its total; a
// merge keeps an event's place and pictures; a load asked for during another runs once that one ends.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace {

const QString kSearch = "/lumo-cms/api/v1/content/search";

std::string event(int id, const QString& section) {
    return QStringLiteral(
               R"({"id":%1,"title":"Мероприятие %1","section":"%2","publishDate":"2024-05-10T10:00:00Z"})")
        .arg(id)
        .arg(section)
        .toStdString();
}

std::string events(int from, int count, const QString& section) {
    std::string all;
    for (int id = from; id < from + count; ++id)
        all += (all.empty() ? "" : ",") + event(id, section);
    return all;
}

QList<std::int64_t> ids(const QList<BaseCmsActivity>& list) {
    QList<std::int64_t> out;
    for (const BaseCmsActivity& activity : list)
        out << activity.id;
    return out;
}

class ActivitiesStand : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto login =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        repository = std::make_unique<CmsEventsRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        state = std::make_unique<ActivitiesState>([this] { return repository.get(); });
    }
    void TearDown() override {
        state.reset();
        repository.reset();
        ServiceRegistry::instance().reset();
    }
    void serve(const std::string& list) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString("[" + list + "]"));
        stand.clearRequests();
    }
    // The page numbers the paged searches asked for, in order; the grouped query is left out.
    QList<std::int64_t> askedPages() {
        QList<std::int64_t> pages;
        for (const auto& request : stand.requests(kSearch)) {
            const auto body = boost::json::parse(request.body.toStdString()).as_object();
            // The liked list's own pages are not the poster's.
            if (body.at("contentInfo").as_object().contains("isLiked"))
                continue;
            const auto& pageInfo = body.at("pageInfo").as_object();
            if (const auto* page = pageInfo.if_contains("page")) {
                EXPECT_EQ(pageInfo.at("size").as_int64(), 50);
                pages << page->as_int64();
            }
        }
        stand.clearRequests();
        return pages;
    }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsEventsRepository> repository;
    std::unique_ptr<ActivitiesState> state;
};

TEST_F(ActivitiesStand, TheGroupedLoadSkipsTheUnnamedSectionAndKeepsEachCategorysTotal) {
    serve(events(1, 12, "Вебинары") + "," + events(100, 3, "") + "," + events(200, 2, "Культура и досуг"));
    runSync(state->initialize());

    EXPECT_TRUE(state->isFirstLoaded());
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->activityCategories(), QStringList({"Вебинары", "Культура и досуг"}));
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Вебинары"), 12);
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Культура и досуг"), 2);
    // The stand sends each group's first ten: the unnamed section's events stay out of the pool.
    const auto byCategory = state->activitiesByCategory();
    ASSERT_EQ(byCategory.size(), 2);
    EXPECT_EQ(byCategory[0].second.size(), 10);
    EXPECT_EQ(ids(byCategory[1].second), QList<std::int64_t>({200, 201}));
    EXPECT_EQ(state->activities().size(), 12);

    // Entering again after leaving loads again; the filter survives.
    state->dispose();
    EXPECT_TRUE(state->activities().isEmpty());
    EXPECT_TRUE(state->activityCategories().isEmpty());
    EXPECT_FALSE(state->isFirstLoaded());
    // A category opened over the poster while it leaves still gets its events.
    runSync(state->setCurrentFilter(CmsEventsFilter(std::nullopt, QStringLiteral("Вебинары"), std::nullopt)));
    EXPECT_EQ(state->filteredActivities().size(), 12);
    runSync(state->setCurrentFilter(CmsEventsFilter(), false));
    state->dispose();
    runSync(state->initialize());
    EXPECT_EQ(state->activities().size(), 12);
}

TEST_F(ActivitiesStand, ACategoryPagesByFiftyUntilItsTotalAndTheOldFilterComesBackWithoutARequest) {
    serve(events(1, 120, "Культура и досуг") + "," + events(500, 4, "Обучение и развитие"));
    const CmsEventsFilter previous = state->currentFilter();
    runSync(state->setCurrentFilter(
        CmsEventsFilter(std::nullopt, QStringLiteral("Культура и досуг"), std::nullopt)));
    EXPECT_EQ(askedPages(), QList<std::int64_t>({0}));
    EXPECT_EQ(state->currentFilterTotalCount(), 120);
    EXPECT_TRUE(state->canLoadMore());
    EXPECT_EQ(state->filteredActivities().size(), 50);

    runSync(state->loadMore());
    runSync(state->loadMore());
    EXPECT_EQ(askedPages(), QList<std::int64_t>({1, 2}));
    EXPECT_EQ(state->filteredActivities().size(), 120);
    EXPECT_FALSE(state->canLoadMore());
    runSync(state->loadMore());
    EXPECT_TRUE(askedPages().isEmpty());

    runSync(state->setCurrentFilter(previous, false));
    EXPECT_TRUE(askedPages().isEmpty());
    EXPECT_EQ(state->currentFilter(), previous);
    EXPECT_FALSE(state->canLoadMore());
    EXPECT_EQ(state->filteredActivities().size(), 120);

    // A tag filter never pages, whatever the counters say.
    runSync(state->setCurrentFilter(CmsEventsFilter(std::nullopt, std::nullopt, QStringLiteral("спорт"))));
    EXPECT_FALSE(state->canLoadMore());
}

TEST_F(ActivitiesStand, ACategoryAskedForDuringTheGroupedLoadIsLoadedOnceThatEnds) {
    serve(events(1, 60, "Культура и досуг"));
    auto poster = state->initialize();
    // The grouped load runs: the category's own first page waits for it rather than being lost.
    ASSERT_TRUE(state->isLoading());
    auto category = state->setCurrentFilter(
        CmsEventsFilter(std::nullopt, QStringLiteral("Культура и досуг"), std::nullopt));
    runSync(std::move(poster));
    runSync(std::move(category));
    QElapsedTimer waited;
    waited.start();
    while (state->currentFilterTotalCount() == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(askedPages(), QList<std::int64_t>({0}));
    EXPECT_EQ(state->currentFilterTotalCount(), 60);
    EXPECT_TRUE(state->canLoadMore());
}

TEST(ActivitiesState, AnEventArrivingAgainKeepsItsPlaceAndPicturesAndSharesItsSummary) {
    ActivitiesState state(ActivitiesState::RepositoryLookup{});
    const auto read = [](const char* json) {
        return BaseCmsActivity::fromJson(boost::json::parse(json).as_object());
    };
    state.handleLoadActivitiesResponse(ListLoadResult<BaseCmsActivity>::success(
        {read(R"({"id":1,"title":"a","section":"S","additionalAttributes":{"imageHeader":{"id":91}}})"),
         read(R"({"id":2,"title":"b","section":"S"})")},
        2));
    state.handleLoadActivitiesResponse(
        ListLoadResult<BaseCmsActivity>::success(
            {read(R"({"id":1,"title":"a2","section":"S","additionalAttributes":{}})")}, 2),
        true);
    const auto pool = state.activities();
    ASSERT_EQ(ids(pool), QList<std::int64_t>({1, 2}));
    EXPECT_EQ(pool[0].title, "a2");
    ASSERT_TRUE(pool[0].attributes && pool[0].attributes->image());
    EXPECT_EQ(pool[0].attributes->image()->id, 91);
    // A favourites load counts nothing toward the current filter's pages.
    EXPECT_EQ(state.activitiesCounts().value(state.currentFilter().uId()), 2);

    pool[1].summary->setIsFavourite(true);
    EXPECT_EQ(ids(state.favoriteActivities()), QList<std::int64_t>({2}));
    state.favoritesRefresh();
    EXPECT_TRUE(state.favoriteActivities().isEmpty());
}

} // namespace
