// One event's store against the local test back end: a pooled event is shown without a request
// and viewed once; a lazy store swaps in the fresh copy; an unknown id sends nothing; likes move
// the event between the deck and the liked list; favourites go to the user-actions service.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_activities/stores/activity_state.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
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
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace activity_store_stand {

const QString kSearch = "/lumo-cms/api/v1/content/search";
const QString kSave = "/lumo-history-comments-backend/api/v1/events/save";
const QString kDelete = "/lumo-history-comments-backend/api/v1/events/delete";

// Builds one event as a search reply carries it. Chained arg calls fill the lowest marker left, so
// the id goes into both %1 places before the views take %2; event(7, true, 3, 11) is a viewed
// event with 3 views and 11 likes that the user has not liked.
std::string event(int id, bool viewed = false, int views = 3, int likes = 2, bool liked = false) {
    return QStringLiteral(R"({"id":%1,"title":"Мероприятие %1","type":"events","section":"Культура и досуг",)"
                          R"("publishDate":"2024-05-10T10:00:00Z","eventDate":{"startDateEvent":"2024-05-10T10:00:00Z"},"summary":{"viewsCount":%2,"isViewed":%3,)"
                          R"("likesCount":%4,"isLiked":%5}})")
        .arg(id)
        .arg(views)
        .arg(viewed ? "true" : "false")
        .arg(likes)
        .arg(liked ? "true" : "false")
        .toStdString();
}

// Turns the event loop instead of sleeping, because replies and coroutines resume in it. Gives up
// after 10 s and then asks the condition once more, so the result tells whether it holds at the
// end.
bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class ActivityStand : public ::testing::Test {
protected:
    void SetUp() override {
        // The HTTP stack must be registered first: the login and the services the repository is
        // built from come out of the registry. A failed login ends SetUp, and Google Test then
        // skips the test body.
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto login =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        repository = std::make_unique<CmsEventsRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        poster = std::make_unique<ActivitiesState>([this] { return repository.get(); });
    }
    void TearDown() override {
        // The poster reaches the repository through its provider, and the repository was built
        // from the registry's services, so they go in the opposite order to their making.
        poster.reset();
        repository.reset();
        ServiceRegistry::instance().reset();
    }
    // Takes the inside of a JSON array, so several events are passed joined by commas.
    void serve(const std::string& list) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString("[" + list + "]"));
    }
    // The store gets providers rather than pointers to its collaborators. A test keeps the store
    // as a local, so it is gone before TearDown empties repository and poster.
    std::unique_ptr<ActivityState> make(std::int64_t id, bool lazy = false) {
        ActivityState::Collaborators c;
        c.repository = [this] { return repository.get(); };
        c.activities = [this] { return poster.get(); };
        return std::make_unique<ActivityState>(std::move(c), id, lazy);
    }
    // The search requests that asked for one event by id.
    int byIdRequests() {
        int count = 0;
        for (const auto& request : stand.requests(kSearch)) {
            // List loads go to the same path, so an id inside contentInfo tells a request for one
            // event from them.
            const auto body = boost::json::parse(request.body.toStdString()).as_object();
            if (body.at("contentInfo").as_object().contains("id"))
                ++count;
        }
        return count;
    }
    std::vector<boost::json::object> actions(const QString& path) {
        std::vector<boost::json::object> out;
        for (const auto& request : stand.requests(path))
            out.push_back(boost::json::parse(request.body.toStdString()).as_object());
        return out;
    }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsEventsRepository> repository;
    std::unique_ptr<ActivitiesState> poster;
};

TEST_F(ActivityStand, APooledEventShowsWithoutARequestAndIsViewedOnceByExactlyOne) {
    serve(event(7, false, 3, 5, true) + "," + event(8, true, 9));
    runSync(poster->initialize());
    // Drops the poster's own load, so that what is counted below comes from the store.
    stand.clearRequests();

    auto store = make(7);
    runSync(store->initialize());
    ASSERT_TRUE(store->activity());
    EXPECT_EQ(byIdRequests(), 0);
    ASSERT_NE(store->likeState(), nullptr);
    EXPECT_EQ(store->likeState()->count(), 5);
    EXPECT_TRUE(store->likeState()->isLiked());
    ASSERT_TRUE(spinUntil([&] { return store->activity()->isViewed(); }));
    const auto views = actions(kSave);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(boost::json::serialize(views[0]),
              R"({"systemCode":"lumo-cms","objId":"7","objType":"events","type":"view","subtype":"view"})");
    // 3 views served plus the one just sent. The pool must show the same 4, or a list drawn from
    // it would lag behind the event's page.
    EXPECT_EQ(store->activity()->viewsCount(), 4);
    EXPECT_EQ(poster->pooled(7)->viewsCount(), 4);

    // Viewed already: no second view.
    stand.clearRequests();
    auto viewed = make(8);
    runSync(viewed->initialize());
    QCoreApplication::processEvents();
    // Waiting for another load gives a second view, if the store sent one, time to reach the
    // record before it is checked for none.
    runSync(poster->refresh());
    EXPECT_TRUE(actions(kSave).empty());
    EXPECT_EQ(viewed->activity()->viewsCount(), 9);
}

TEST_F(ActivityStand, ALazyStoreShowsThePooledCopyAtOnceAndTakesTheFreshOne) {
    serve(event(7, true, 3, 2));
    runSync(poster->initialize());
    LikeStateLocal* pooledLike = nullptr;
    auto store = make(7, true);
    // The server's copy has changed since the poster loaded it.
    serve(event(7, true, 3, 11));
    stand.clearRequests();
    runSync(store->initialize());
    ASSERT_TRUE(store->activity());
    pooledLike = store->likeState();
    // The fresh copy brings a new like state, so a changed address marks its arrival. The old
    // pointer is compared and not dereferenced, as its object may be gone by then.
    ASSERT_TRUE(spinUntil([&] { return store->likeState() != pooledLike; }));
    EXPECT_EQ(byIdRequests(), 1);
    EXPECT_EQ(store->likeState()->count(), 11);
    EXPECT_EQ(poster->pooled(7)->likesCount(), 11);
    // The fresh copy took the place of the pooled one with the same id instead of joining it.
    EXPECT_EQ(poster->activities().size(), 1);
}

TEST_F(ActivityStand, AnUnknownIdLeavesNoEventAndSendsNothing) {
    serve(event(7));
    auto store = make(404);
    runSync(store->initialize());
    // Cleared after the load, so that the final check covers just the two toggles.
    stand.clearRequests();
    EXPECT_FALSE(store->activity());
    EXPECT_FALSE(store->isLoading());
    ASSERT_NE(store->likeState(), nullptr);
    EXPECT_EQ(store->likeState()->count(), 0);
    EXPECT_FALSE(store->likeState()->isLiked());
    runSync(store->toggleFavorite());
    runSync(store->likeState()->toggleLike());
    EXPECT_EQ(store->likeState()->error(), ActivityState::kNoActivityLikeText);
    EXPECT_FALSE(store->likeState()->isLiked());
    EXPECT_TRUE(stand.requests("/lumo-history-comments-backend").empty());
}

TEST_F(ActivityStand, ALikeTakesADeckEventToTheLikedListAndAnUnlikePutsItBack) {
    // All three are viewed already, so opening one sends no view and the count of kSave at the end
    // holds nothing but the like.
    serve(event(7, true) + "," + event(8, true) + "," + event(9, true));
    runSync(poster->initialize());
    CmsCardSwiperState& deck = poster->activitiesSwiperState();
    deck.initialize();
    ASSERT_TRUE(spinUntil([&] { return deck.swipeItems().size() == 3 && !deck.isLoading(); }));
    const auto deckIds = [&] {
        QList<std::int64_t> ids;
        for (const auto& item : deck.swipeItems())
            ids << item->id;
        return ids;
    };
    auto store = make(7);
    runSync(store->initialize());
    runSync(store->likeState()->toggleLike());
    EXPECT_FALSE(deckIds().contains(7));
    const auto liked = poster->likedActivitiesLocalState().likedActivities();
    ASSERT_FALSE(liked.isEmpty());
    EXPECT_EQ(liked.last().id, 7);
    EXPECT_TRUE(poster->pooled(7)->isLiked());
    EXPECT_EQ(poster->pooled(7)->likesCount(), 3);

    runSync(store->likeState()->toggleLike());
    EXPECT_EQ(deckIds().last(), 7);
    for (const auto& activity : poster->likedActivitiesLocalState().likedActivities())
        EXPECT_NE(activity.id, 7);
    // The like went to the save path and the unlike to the delete path, one request apiece.
    EXPECT_EQ(actions(kSave).size(), 1u);
    EXPECT_EQ(actions(kDelete).size(), 1u);
}

TEST_F(ActivityStand, AFavouriteRingsWhileItRunsAndAFailureIsPostedUnshown) {
    serve(event(7, true));
    runSync(poster->initialize());
    auto store = make(7);
    runSync(store->initialize());
    stand.clearRequests();

    QList<bool> changing;
    // The notifier works as long as this object lives, so it is kept in a local for the whole
    // test. It records the flag at each change, which shows it going up and down again and not
    // just its final value.
    const QPropertyNotifier recording =
        store->bindableIsChanging().addNotifier([&] { changing << store->isChanging(); });
    runSync(store->toggleFavorite());
    EXPECT_EQ(changing, QList<bool>({true, false}));
    EXPECT_TRUE(store->activity()->summary->isFavourite());
    const auto saved = actions(kSave);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("type").as_string(), "favourites");
    EXPECT_EQ(saved[0].at("subtype").as_string(), "favourites");

    // The removal fails: the flag keeps its confirmed value and the failure is not shown.
    testsupport::StandScript refuse;
    refuse.method = "PUT";
    refuse.path = kDelete;
    refuse.status = 500;
    refuse.json = R"({"success":false})";
    stand.script(refuse);
    std::optional<AppException> posted;
    QObject context;
    // The handler writes into posted, so the subscription is a local declared after it and ends
    // first.
    const auto subscription = EventBus::instance().subscribe<AppException>(
        &context, [&](const AppException& failure) { posted = failure; });
    runSync(store->toggleFavorite());
    // The bus delivers in a later turn.
    spinUntil([&] { return posted.has_value(); });
    EXPECT_TRUE(store->activity()->summary->isFavourite());
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->message, ActivityState::kRemoveFavoriteFailure);
    EXPECT_FALSE(posted->show);
    EXPECT_FALSE(store->isChanging());
}

} // namespace activity_store_stand
