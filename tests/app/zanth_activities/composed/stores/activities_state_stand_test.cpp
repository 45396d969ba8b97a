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

// The grouped and the paged searches share this path. A scripted answer for it therefore replaces
// whichever of the two the store sends next.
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

// Keeps the order of the list, so comparing the result checks the events' places as well as which
// ones are there.
QList<std::int64_t> ids(const QList<BaseCmsActivity>& list) {
    QList<std::int64_t> out;
    for (const BaseCmsActivity& activity : list)
        out << activity.id;
    return out;
}

class ActivitiesStand : public ::testing::Test {
protected:
    void SetUp() override {
        // The stack is registered before anything is taken from the registry, and the login comes
        // before the store is built so that its searches are signed in. If the login fails, the
        // assertion ends the set-up and the test body is skipped, but TearDown still runs;
        // resetting the empty pointers there does nothing.
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto login =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        repository = std::make_unique<CmsEventsRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        // The store gets a function that looks the repository up, not the repository itself.
        // Ownership stays with the fixture, so the repository has to outlive the store.
        state = std::make_unique<ActivitiesState>([this] { return repository.get(); });
    }
    // Goes backwards through the set-up: the store uses the repository, and the repository was
    // built from objects the registry handed out.
    void TearDown() override {
        state.reset();
        repository.reset();
        ServiceRegistry::instance().reset();
    }
    // Clears the log after the new data is in place, so that a following askedPages() sees just
    // what the store asked for itself.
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
            // A grouped query has no page in its pageInfo, and that is how it is told apart here.
            if (const auto* page = pageInfo.if_contains("page")) {
                EXPECT_EQ(pageInfo.at("size").as_int64(), 50);
                pages << page->as_int64();
            }
        }
        stand.clearRequests();
        return pages;
    }

    // Members are destroyed in reverse order, so the stand, declared first, is the last to go.
    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsEventsRepository> repository;
    std::unique_ptr<ActivitiesState> state;
};

TEST_F(ActivitiesStand, TheGroupedLoadSkipsTheUnnamedSectionAndKeepsEachCategorysTotal) {
    // The three sections differ on purpose: one larger than the ten events a group brings, one
    // without a name, and one that fits whole.
    serve(events(1, 12, "Вебинары") + "," + events(100, 3, "") + "," + events(200, 2, "Культура и досуг"));
    runSync(state->initialize());

    EXPECT_TRUE(state->isFirstLoaded());
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->activityCategories(), QStringList({"Вебинары", "Культура и досуг"}));
    // The total comes from the reply and not from the events held: 12 here, although ten of them
    // are in the pool.
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Вебинары"), 12);
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Культура и досуг"), 2);
    // The stand sends each group's first ten: the unnamed section's events stay out of the pool.
    const auto byCategory = state->activitiesByCategory();
    ASSERT_EQ(byCategory.size(), 2);
    EXPECT_EQ(byCategory[0].second.size(), 10);
    EXPECT_EQ(ids(byCategory[1].second), QList<std::int64_t>({200, 201}));
    // Ten from the first category and two from the second. The three unnamed events would have
    // made it 15.
    EXPECT_EQ(state->activities().size(), 12);

    // Entering again after leaving loads again; the filter survives.
    state->dispose();
    EXPECT_TRUE(state->activities().isEmpty());
    EXPECT_TRUE(state->activityCategories().isEmpty());
    EXPECT_FALSE(state->isFirstLoaded());
    // A category opened over the poster while it leaves still gets its events.
    runSync(state->setCurrentFilter(CmsEventsFilter(std::nullopt, QStringLiteral("Вебинары"), std::nullopt)));
    // All 12 are there, not the ten of a grouped load, because the category's own page has room
    // for 50.
    EXPECT_EQ(state->filteredActivities().size(), 12);
    // The second argument set to false changes the filter without starting a load, so the
    // initialize() below is what fills the store again.
    runSync(state->setCurrentFilter(CmsEventsFilter(), false));
    state->clearError();
    state->dispose();
    runSync(state->initialize());
    EXPECT_EQ(state->activities().size(), 12);
}

TEST_F(ActivitiesStand, ACategoryPagesByFiftyUntilItsTotalAndTheOldFilterComesBackWithoutARequest) {
    // 120 events make pages of 50, 50 and 20, so the last page is a partial one and the end must
    // be found from the total.
    serve(events(1, 120, "Культура и досуг") + "," + events(500, 4, "Обучение и развитие"));
    const CmsEventsFilter previous = state->currentFilter();
    runSync(state->setCurrentFilter(
        CmsEventsFilter(std::nullopt, QStringLiteral("Культура и досуг"), std::nullopt)));
    EXPECT_EQ(askedPages(), QList<std::int64_t>({0}));
    EXPECT_EQ(state->currentFilterTotalCount(), 120);
    EXPECT_TRUE(state->canLoadMore());
    EXPECT_EQ(state->filteredActivities().size(), 50);

    // The first call brings the list to 100 and the second to 120, which equals the total and ends
    // the paging.
    runSync(state->loadMore());
    runSync(state->loadMore());
    EXPECT_EQ(askedPages(), QList<std::int64_t>({1, 2}));
    EXPECT_EQ(state->filteredActivities().size(), 120);
    EXPECT_FALSE(state->canLoadMore());
    // A further call at the end must be harmless: it sends no request, which the empty log below
    // shows.
    runSync(state->loadMore());
    EXPECT_TRUE(askedPages().isEmpty());

    runSync(state->setCurrentFilter(previous, false));
    EXPECT_TRUE(askedPages().isEmpty());
    EXPECT_EQ(state->currentFilter(), previous);
    EXPECT_FALSE(state->canLoadMore());
    // The pool keeps the category's events when the filter goes back, and the old filter lets all
    // 120 through. The four events of the other category were never asked for, so they are not
    // among them.
    EXPECT_EQ(state->filteredActivities().size(), 120);

    // A tag filter never pages, whatever the counters say.
    runSync(state->setCurrentFilter(CmsEventsFilter(std::nullopt, std::nullopt, QStringLiteral("спорт"))));
    EXPECT_FALSE(state->canLoadMore());
}

TEST_F(ActivitiesStand, ACategoryAskedForDuringTheGroupedLoadIsLoadedOnceThatEnds) {
    // Sixty is more than a group's ten and more than one page of 50, so the checks below can tell
    // the category's own page from the grouped load.
    serve(events(1, 60, "Культура и досуг"));
    // Started but not awaited, so that the category is asked for while this load still runs. The
    // assertion on isLoading() makes sure the two really overlap.
    auto poster = state->initialize();
    // The grouped load runs: the category's own first page waits for it rather than being lost.
    ASSERT_TRUE(state->isLoading());
    auto category = state->setCurrentFilter(
        CmsEventsFilter(std::nullopt, QStringLiteral("Культура и досуг"), std::nullopt));
    runSync(std::move(poster));
    runSync(std::move(category));
    QElapsedTimer waited;
    waited.start();
    // Goes on handling events for up to 5 seconds, in case the category's page arrives after both
    // calls have ended. The total stays 0 until then, so it serves as the signal.
    while (state->currentFilterTotalCount() == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Exactly one page 0: the waiting load is neither dropped nor sent twice.
    EXPECT_EQ(askedPages(), QList<std::int64_t>({0}));
    EXPECT_EQ(state->currentFilterTotalCount(), 60);
    EXPECT_TRUE(state->canLoadMore());
}

TEST_F(ActivitiesStand, MalformedRepliesFailWithoutLosingThePoolOrAskingAgain) {
    serve(events(1, 3, "Вебинары"));
    runSync(state->initialize());
    ASSERT_EQ(state->activities().size(), 3);
    const CmsEventsFilter webinars(std::nullopt, QStringLiteral("Вебинары"), std::nullopt);
    // Returns the id of the script so that the caller can remove it again. Each one has to be
    // removed before the next case, or before real data is wanted.
    const auto answer = [this](const std::string& json) {
        testsupport::StandScript script;
        script.method = "POST";
        script.path = kSearch;
        script.json = json;
        script.times = 0;
        return stand.script(script);
    };
    // The replies go wrong at three depths: one event inside the list, the list itself, and the
    // whole body.
    const struct {
        const char* what;
        std::string reply;
    } paged[] = {
        {"an event without an id",
         R"({"success":true,"total":4,"data":[{"title":"Без номера","section":"Вебинары"}]})"},
        {"data of another shape", R"({"success":true,"total":4,"data":{"id":9}})"},
        {"not an object", R"([1,2,3])"},
    };
    for (const auto& c : paged) {
        const std::int64_t id = answer(c.reply);
        runSync(state->setCurrentFilter(webinars));
        stand.removeScript(id);
        EXPECT_TRUE(state->error().startsWith(
            QStringLiteral("Не удалось загрузить мероприятия из CMS по категории Вебинары")))
            << c.what << ": " << state->error().toStdString();
        // The three events loaded before must survive the failure. The first two replies claim a
        // total of 4, and taking that number over would make canLoadMore() true with three events
        // held, so a failed reply must not touch the counters either.
        EXPECT_EQ(state->activities().size(), 3) << c.what;
        EXPECT_FALSE(state->canLoadMore()) << c.what;
        EXPECT_FALSE(state->isLoading()) << c.what;
    }
    stand.clearRequests();
    // Nothing is asked again by itself.
    QElapsedTimer waited;
    waited.start();
    // The loop keeps handling events while it waits, so a retry queued on a timer would get its
    // chance to run and be seen.
    while (waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(stand.requests(kSearch).empty());

    // Groups of a wrong shape: the grouped load fails unseen and the poster keeps what it has.
    runSync(state->setCurrentFilter(CmsEventsFilter(), false));
    // The error of the cases above is still set. It has to go first, or the check for an empty
    // error after the failed refresh would say nothing about that refresh.
    state->clearError();
    state->dispose();
    runSync(state->initialize());
    // Every field of the group has the wrong type: the category is a number, the total a string
    // and the content an object instead of a list.
    const std::int64_t wrong = answer(R"({"success":true,"data":[{"category":5,"total":"x","content":{}}]})");
    runSync(state->refresh());
    stand.removeScript(wrong);
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_FALSE(state->isLoading());
    EXPECT_TRUE(state->isFirstLoaded());

    // 10,000 events in one group, one of them twice, and a negative total: each event once, total 0.
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += (many.empty() ? "" : ",") + event(100000 + i, "Культура и досуг");
    // Makes 10,001 entries for 10,000 different ids, with the repeat as far from its first
    // appearance as possible.
    many += "," + event(100000, "Культура и досуг");
    const std::int64_t big = answer(
        R"({"success":true,"data":[{"category":"Культура и досуг","total":-5,"content":[)" + many + "]}]}");
    runSync(state->refresh());
    stand.removeScript(big);
    // The repeated id is merged into the first. The count also shows that a refresh replaces the
    // pool: the three webinars loaded earlier are not added on top.
    EXPECT_EQ(state->activities().size(), 10000);
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Культура и досуг"), 0);
}

// The stand's own events: dates at the stand's day, so the deck always has upcoming ones and the
// weekly events repeat until next month.
TEST_F(ActivitiesStand, TheStandsEventsStayUpcomingAndRepeatUntilNextMonth) {
    // No serve() before this, so the store reads the events the stand starts with, and the names
    // and totals below are theirs.
    runSync(state->initialize());
    const QStringList categories = state->activityCategories();
    for (const char* name :
         {"Корпоративный спорт", "Вебинары", "Волонтёрство", "Культура и досуг", "Обучение и развитие"})
        EXPECT_TRUE(categories.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Культура и досуг"), 60);
    EXPECT_EQ(state->activitiesTotalCountByCategory().value("Корпоративный спорт"), 12);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int repeating = 0;
    for (const BaseCmsActivity& activity : state->activities()) {
        // One-off events, and those without a date, have no rule to check and are passed over.
        if (!activity.eventDate || !activity.eventDate->recurrenceRule())
            continue;
        ++repeating;
        const auto& until = activity.eventDate->recurrenceRule()->untilDate;
        ASSERT_TRUE(until) << activity.id;
        // The end of the repetition is compared with the current day and not with a fixed date, so
        // the check holds whenever the test runs.
        EXPECT_GT(*until, now.addDays(20)) << activity.id;
        EXPECT_TRUE(CmsCardSwiperState::showActivity(activity, now)) << activity.id;
    }
    // Without this the loop above would also pass if not a single event repeated.
    EXPECT_GE(repeating, 1);
}

TEST(ActivitiesState, AnEventArrivingAgainKeepsItsPlaceAndPicturesAndSharesItsSummary) {
    // The lookup is an empty function, so the store has no repository and no network. The replies
    // are handed straight to its handler instead.
    ActivitiesState state(ActivitiesState::RepositoryLookup{});
    const auto read = [](const char* json) {
        return BaseCmsActivity::fromJson(boost::json::parse(json).as_object());
    };
    state.handleLoadActivitiesResponse(ListLoadResult<BaseCmsActivity>::success(
        {read(R"({"id":1,"title":"a","section":"S","additionalAttributes":{"imageHeader":{"id":91}}})"),
         read(R"({"id":2,"title":"b","section":"S"})")},
        2));
    // Event 1 comes back with a new title and without an image. The last argument marks the reply
    // as one of the favourites load.
    state.handleLoadActivitiesResponse(
        ListLoadResult<BaseCmsActivity>::success(
            {read(R"({"id":1,"title":"a2","section":"S","additionalAttributes":{}})")}, 2),
        true);
    const auto pool = state.activities();
    // The order is still 1, 2, so the repeated event was updated where it stood and not moved to
    // the end. The title is the newer one, while the picture from the first reply, 91, is kept
    // because the second had none to put in its place.
    ASSERT_EQ(ids(pool), QList<std::int64_t>({1, 2}));
    EXPECT_EQ(pool[0].title, "a2");
    ASSERT_TRUE(pool[0].attributes && pool[0].attributes->image());
    EXPECT_EQ(pool[0].attributes->image()->id, 91);
    // A favourites load counts nothing toward the current filter's pages.
    EXPECT_EQ(state.activitiesCounts().value(state.currentFilter().uId()), 2);

    // `pool` is the list the store returned, yet the change made through it shows up in the
    // store's favourites: both refer to the same summary object.
    pool[1].summary->setIsFavourite(true);
    EXPECT_EQ(ids(state.favoriteActivities()), QList<std::int64_t>({2}));
    // The favourites are emptied by the call itself, with no repository there to load them again.
    state.favoritesRefresh();
    EXPECT_TRUE(state.favoriteActivities().isEmpty());
}

} // namespace
