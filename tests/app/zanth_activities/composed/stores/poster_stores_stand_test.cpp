// The poster's smaller stores against the local test back end: the deck lets through upcoming
// events only, likes on a right swipe and hands the card to the liked list; the liked list
// pages once; the favourites page in through the poster's pool.

#include "app/stand_http_stack.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_activities/stores/favorite_activities_state.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace poster_stores_test {

const QString kSearch = "/lumo-cms/api/v1/content/search";
const QString kSave = "/lumo-history-comments-backend/api/v1/events/save";
// The fixture's clock is held at this moment and the event dates are counted from it, so the date
// rule gives the same answer on whatever day the tests run. It is in UTC, as are the dates sent.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());

QString iso(const QDateTime& at) {
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// An event at the given start and end (none when invalid), with a repetition until `until`.
std::string event(int id, const QDateTime& start, const QDateTime& end, const QString& section = "Вебинары",
                  const QDateTime& until = {}, bool liked = false, bool favourite = false) {
    // Stays an empty object when neither date is valid, so an event without dates still has an
    // eventDate.
    boost::json::object date;
    if (start.isValid())
        date["startDateEvent"] = iso(start).toStdString();
    if (end.isValid())
        date["endDateEvent"] = iso(end).toStdString();
    // An until of 10:00 UTC on 2 April 2026 ends the rule with UNTIL=20260402T100000Z; the quotes
    // mark the T as literal text in Qt's format.
    if (until.isValid())
        date["recurrenceRule"] =
            ("FREQ=WEEKLY;INTERVAL=1;UNTIL=" + until.toUTC().toString("yyyyMMdd'T'HHmmss") + "Z")
                .toStdString();
    boost::json::object o{
        {"id", id},
        {"title", QStringLiteral("Мероприятие %1").arg(id).toStdString()},
        {"section", section.toStdString()},
        {"type", "events"},
        {"publishDate", "2024-05-10T10:00:00.000Z"},
        {"eventDate", date},
        {"summary", boost::json::object{{"likesCount", 4}, {"isLiked", liked}, {"isFavourite", favourite}}}};
    return boost::json::serialize(o);
}

// Puts the comma before each part but the first: two parts give "a,b", and no parts give an empty
// string, which serve turns into an empty array.
std::string joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& part : parts)
        all += (all.empty() ? "" : ",") + part;
    return all;
}

// Both overloads keep the list's order, since the tests compare the order of cards as well as
// their presence.
QList<std::int64_t> ids(const QList<CardSwiperItem>& list) {
    QList<std::int64_t> out;
    for (const CardSwiperItem& item : list)
        out << item->id;
    return out;
}

QList<std::int64_t> ids(const QList<BaseCmsActivity>& list) {
    QList<std::int64_t> out;
    for (const BaseCmsActivity& activity : list)
        out << activity.id;
    return out;
}

// With a condition that never holds it is a plain wait that keeps the event loop turning, which is
// how the refresh test uses it with 20 ms.
bool spinUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class PosterStores : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto login =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        repository = std::make_unique<CmsEventsRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        favourites = std::make_unique<CmsFavoritesRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        state = std::make_unique<ActivitiesState>([this] { return repository.get(); });
        // Set after the login and undone in TearDown, because the override belongs to the process
        // and not to the fixture.
        clock::setNow([] { return kNow; });
        // Kept in a member, so the count runs for the whole test.
        noConnection = EventBus::instance().subscribe<NoInternetConnectionException>(
            nullptr, [this](const NoInternetConnectionException&) { ++noConnectionEvents; });
    }
    void TearDown() override {
        clock::setNow({});
        // The state asks its provider for the repository, so it goes first; the registry goes
        // last, since both repositories were made from its services.
        state.reset();
        repository.reset();
        favourites.reset();
        ServiceRegistry::instance().reset();
    }
    void serve(const std::vector<std::string>& list) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString("[" + joined(list) + "]"));
        // Requests made up to here are forgotten, so a test counts from the moment its events are
        // in place.
        stand.clearRequests();
    }
    CmsCardSwiperState& deck() { return state->activitiesSwiperState(); }
    // Starts the reload without awaiting it and then waits for a known count with no load running.
    // A timeout ends this helper and not the test that called it, since ASSERT_TRUE returns from
    // the function it stands in.
    void loadDeck() {
        deck().reload();
        ASSERT_TRUE(spinUntil([&] { return deck().expectedCount().has_value() && !deck().isLoading(); }));
    }
    // What the deck view does once a swipe's animation ends.
    void swipeTop(bool right) {
        // Needs a deck that is not empty. The top is copied before the list is turned, because the
        // later steps still need it: 1000, 1001, 1002 become 1001, 1002, 1000, and onItemSwiped is
        // then told of 1000. The like is started while the card is still on top.
        const CardSwiperItem top = deck().swipeItems().first();
        if (right)
            deck().onSwipeRight(top);
        else
            deck().onSwipeLeft(top);
        QList<CardSwiperItem> cards = deck().swipeItems();
        cards.append(cards.takeFirst());
        deck().bindableSwipeItems().setValue(cards);
        deck().onItemSwiped(top);
    }
    std::vector<testsupport::RecordedRequest> saves() { return stand.requests(kSave); }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsEventsRepository> repository;
    std::unique_ptr<CmsFavoritesRepository> favourites;
    std::unique_ptr<ActivitiesState> state;
    Subscription noConnection;
    int noConnectionEvents = 0;
};

TEST(CmsCardSwiperState, TheDateRuleShowsWhatEndsAWholeSecondAheadOrRepeatsLater) {
    // Sets untilDate straight on a parsed rule, so a case can give any date without going through
    // UNTIL text.
    const auto activity = [](std::optional<QDateTime> start, std::optional<QDateTime> end,
                             std::optional<QDateTime> until = std::nullopt) {
        BaseCmsActivity a;
        std::optional<ICalRecurrenceRule> rule;
        if (until) {
            rule = ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=WEEKLY"));
            rule->untilDate = until;
        }
        a.eventDate = EventDate(start, end, rule);
        return a;
    };
    const QDateTime start = kNow.addDays(-1);
    // The remaining time counts in whole seconds: 1000 ms ahead is shown while 900 ms is not. A
    // past end is outweighed by a repetition that still runs, and an event without a start is
    // hidden even when its end is ahead. The first field names the case in a failure message.
    const struct {
        const char* what;
        BaseCmsActivity activity;
        bool shown;
    } cases[] = {
        {"no start", activity(std::nullopt, kNow.addDays(1)), false},
        {"no end", activity(start, std::nullopt), true},
        {"ends in 1 s", activity(start, kNow.addMSecs(1000)), true},
        {"ends in 0.9 s", activity(start, kNow.addMSecs(900)), false},
        {"ended, repeats until next month", activity(start, kNow.addDays(-1), kNow.addMonths(1)), true},
        {"ended, repetition over", activity(start, kNow.addDays(-1), kNow.addDays(-2)), false},
        {"repeats until 9999",
         activity(start, kNow.addDays(-1), QDateTime(QDate(9999, 12, 31), QTime(0, 0), QTimeZone::utc())),
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CmsCardSwiperState::showActivity(c.activity, kNow), c.shown) << c.what;
    // Content of another kind with both dates over is shown all the same.
    BaseCmsModel other;
    other.eventDate = EventDate(start, kNow.addDays(-1));
    EXPECT_TRUE(CmsCardSwiperState::showActivity(other, kNow));
}

TEST_F(PosterStores, TheDeckKeepsTheUpcomingEventsAndCountsItsBackCards) {
    // 39 upcoming, 8 ended and 3 without a start make 50, exactly the page size asked for below.
    // The date rule drops 11 of them, so both the deck and its expected count stand at 39.
    std::vector<std::string> list;
    for (int i = 0; i < 39; ++i)
        list.push_back(event(1000 + i, kNow.addDays(-1), kNow.addDays(2 + i)));
    for (int i = 0; i < 8; ++i)
        list.push_back(event(2000 + i, kNow.addDays(-3), kNow.addDays(-2)));
    for (int i = 0; i < 3; ++i)
        list.push_back(event(3000 + i, QDateTime(), kNow.addDays(2)));
    serve(list);
    // Before its first reload the deck has no controller: a swipe does nothing.
    deck().swipe(CardSwiperDirection::right, {});
    EXPECT_EQ(deck().controller(), nullptr);

    loadDeck();
    const auto asked = stand.requests(kSearch);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(
        boost::json::parse(asked[0].body.toStdString()),
        boost::json::parse(R"({"contentInfo":{"type":"events","isLiked":false},"pageInfo":{"size":50,"page":0,
                "sort":[{"direction":"DESC","field":"isImportant"},{"direction":"DESC","field":"publishDate"}]}})"));
    EXPECT_EQ(deck().swipeItems().size(), 39);
    EXPECT_EQ(deck().expectedCount(), 39);
    EXPECT_FALSE(deck().canLoadMore());
    // The counts checked in these tests fit the number of cards less one, with 2 as the most: 39
    // cards give 2, two give 1, one gives 0 and an empty deck gives -1.
    EXPECT_EQ(deck().backCardsCount(), 2);
    EXPECT_NE(deck().controller(), nullptr);

    // A left swipe only sends the card to the back, and loads nothing more.
    swipeTop(false);
    EXPECT_EQ(deck().swipeItems().first()->id, 1001);
    EXPECT_EQ(deck().swipeItems().last()->id, 1000);
    EXPECT_EQ(deck().items().size(), 39);
    EXPECT_TRUE(saves().empty());

    const struct {
        int upcoming;
        int backCards;
    } small[] = {{1, 0}, {0, -1}};
    for (const auto& c : small) {
        // The ended event is served in both cases, so the empty deck comes from a reply whose one
        // event was filtered out and not from an empty reply.
        std::vector<std::string> few{event(4000, kNow.addDays(-3), kNow.addDays(-2))};
        for (int i = 0; i < c.upcoming; ++i)
            few.push_back(event(5000 + i, kNow.addDays(-1), kNow.addDays(1)));
        serve(few);
        loadDeck();
        EXPECT_EQ(deck().swipeItems().size(), c.upcoming);
        EXPECT_EQ(deck().backCardsCount(), c.backCards);
        EXPECT_FALSE(deck().isFinished());
    }
}

TEST_F(PosterStores, ARightSwipeLikesOnceMovesTheCardToTheLikedListAndThePoolShowsIt) {
    serve({event(7, kNow.addDays(-1), kNow.addDays(3)), event(8, kNow.addDays(-1), kNow.addDays(4)),
           event(9, kNow.addDays(-1), kNow.addDays(5))});
    // Fills the pool first, as the like is later looked for there. The liked list must also have
    // finished its load, or its reply could land among the changes checked below.
    runSync(state->initialize());
    ASSERT_EQ(state->activities().size(), 3);
    LikedActivitiesLocalState& liked = state->likedActivitiesLocalState();
    ASSERT_TRUE(spinUntil([&] { return !liked.isLoading(); }));
    loadDeck();
    stand.clearRequests();

    // Swiped right twice while the like is on its way: one like, one liked entry.
    const CardSwiperItem top = deck().swipeItems().first();
    ASSERT_EQ(top->id, 7);
    deck().onSwipeRight(top);
    deck().onSwipeRight(top);
    ASSERT_TRUE(spinUntil([&] { return deck().items().size() == 2; }));
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "PUT");
    EXPECT_EQ(
        boost::json::parse(sent[0].body.toStdString()),
        boost::json::parse(
            R"({"systemCode":"lumo-cms","objId":"7","objType":"events","type":"like_dislike","subtype":"like"})"));
    EXPECT_EQ(ids(deck().swipeItems()), QList<std::int64_t>({8, 9}));
    EXPECT_EQ(deck().expectedCount(), 2);
    EXPECT_EQ(deck().backCardsCount(), 1);
    EXPECT_EQ(ids(liked.likedActivities()), QList<std::int64_t>({7}));
    EXPECT_EQ(liked.expectedCount(), 1);
    // The pool, the liked list and the deck's card share one summary: liked, with one like more.
    const std::optional<BaseCmsActivity> pooled = state->pooled(7);
    ASSERT_TRUE(pooled);
    EXPECT_TRUE(pooled->isLiked());
    // 4 likes served plus this one; the second swipe added nothing.
    EXPECT_EQ(pooled->likesCount(), 5);
    EXPECT_TRUE(liked.likedActivities().first().isLiked());
    EXPECT_EQ(liked.likedActivities().first().likesCount(), 5);

    // Unliked on the event's page: back at the deck's end, out of the liked list.
    deck().addItemSwiped(top);
    EXPECT_EQ(ids(deck().swipeItems()), QList<std::int64_t>({8, 9, 7}));
    EXPECT_EQ(deck().expectedCount(), 3);
    EXPECT_TRUE(liked.likedActivities().isEmpty());
    EXPECT_EQ(liked.expectedCount(), 0);
}

TEST_F(PosterStores, ALikeThatFailsLeavesTheCardAndOfflineOnePostsTheNoConnectionEvent) {
    serve({event(7, kNow.addDays(-1), kNow.addDays(3)), event(8, kNow.addDays(-1), kNow.addDays(4))});
    loadDeck();
    testsupport::StandScript drop;
    drop.method = "PUT";
    drop.path = kSave;
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    const std::int64_t dropping = stand.script(drop);
    // Calls the like directly and not through a swipe, so that its result can be read and the
    // deck's order is not changed by the swipe itself.
    const LoadResult<bool> result = runSync(deck().likeTrigger(deck().swipeItems().first()));
    stand.removeScript(dropping);
    EXPECT_TRUE(result.noConnection);
    EXPECT_EQ(noConnectionEvents, 1);
    EXPECT_EQ(ids(deck().swipeItems()), QList<std::int64_t>({7, 8}));
    EXPECT_TRUE(state->likedActivitiesLocalState().likedActivities().isEmpty());
}

TEST_F(PosterStores, TheLikedListTakesOnePageAndCountsWhatJoinsAndLeaves) {
    std::vector<std::string> list;
    // Twelve liked events and one that is not: the request's isLiked filter keeps the last out, so
    // the server's total is 12.
    for (int i = 0; i < 12; ++i)
        list.push_back(event(100 + i, kNow.addDays(-1), kNow.addDays(1), "Вебинары", {}, true));
    list.push_back(event(200, kNow.addDays(-1), kNow.addDays(1)));
    serve(list);
    LikedActivitiesLocalState& liked = state->likedActivitiesLocalState();
    // Added before the first reply: counted from nothing.
    BaseCmsActivity early;
    early.id = 300;
    // reload is not awaited, and nothing here turns the event loop before spinUntil, so the
    // addition comes ahead of the reply. The reply's 12 then join the early one to make 13
    // entries, while the expected count becomes the server's 12.
    liked.reload();
    liked.addActivity(early);
    EXPECT_EQ(liked.expectedCount(), 1);
    ASSERT_TRUE(spinUntil([&] { return !liked.isLoading(); }));
    const auto asked = stand.requests(kSearch);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(boost::json::parse(asked[0].body.toStdString()).at("contentInfo"),
              boost::json::parse(R"({"type":"events","isLiked":true})"));
    EXPECT_EQ(liked.likedActivities().size(), 13);
    EXPECT_EQ(liked.expectedCount(), 12);
    EXPECT_FALSE(liked.canLoadMore());
    runSync(liked.loadMore()); // nothing asks it while canLoadMore is false, and it asks the same page
    liked.reload();
    // The second reload starts the list anew: the early entry, unknown to the server, is gone.
    ASSERT_TRUE(spinUntil([&] { return !liked.isLoading() && liked.expectedCount(); }));
    EXPECT_EQ(liked.likedActivities().size(), 12);
    EXPECT_EQ(liked.expectedCount(), 12);

    // A removal of an event not listed still lowers the count, never below 0.
    liked.removeActivity(999);
    EXPECT_EQ(liked.expectedCount(), 11);
    // Of the ids 100 to 119 the first twelve were listed and the other eight were not; 20 removals
    // from 11 stop at 0.
    for (int i = 0; i < 20; ++i)
        liked.removeActivity(100 + i);
    EXPECT_EQ(liked.expectedCount(), 0);
    EXPECT_TRUE(liked.likedActivities().isEmpty());

    // Logout empties both for the next user.
    loadDeck();
    liked.dispose();
    deck().dispose();
    EXPECT_TRUE(deck().swipeItems().isEmpty());
    EXPECT_FALSE(liked.expectedCount());
}

TEST_F(PosterStores, FavouritesPageByThirtyIntoThePoolAndARefreshWaitsItsMinimum) {
    std::vector<std::string> list;
    // Ids 600 to 644: one page holds 30 and the next the other 15.
    for (int i = 0; i < 45; ++i)
        list.push_back(event(600 + i, kNow.addDays(-1), kNow.addDays(1), "Вебинары", {}, false, true));
    serve(list);
    FavoriteActivitiesState::Collaborators c;
    c.repository = [this] { return favourites.get(); };
    c.activities = [this] { return state.get(); };
    FavoriteActivitiesState favorites(c);
    runSync(favorites.initialize());
    EXPECT_EQ(favorites.activities().size(), 30);
    EXPECT_EQ(favorites.totalCount(), 45);
    EXPECT_TRUE(favorites.canLoadMore());
    // The index names the next page to ask for, so it is 1 once page 0 is in.
    EXPECT_EQ(favorites.pageIndex(), 1);
    // An event another load brought into the pool marked favourite does not skip a page.
    state->handleLoadActivitiesResponse(
        ListLoadResult<BaseCmsActivity>::success(
            {BaseCmsActivity::fromJson(
                boost::json::parse(event(644, kNow, kNow.addDays(1), "Вебинары", {}, false, true))
                    .as_object())},
            1),
        true);
    EXPECT_EQ(favorites.pageIndex(), 1);
    stand.clearRequests();
    runSync(favorites.loadFavorites());
    const auto asked = stand.requests(kSearch);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(boost::json::parse(asked[0].body.toStdString()).at("pageInfo").at("page"),
              boost::json::value(1));
    // The event put into the pool beforehand is held once although the server lists it too, so
    // there are 45 and not 46.
    EXPECT_EQ(favorites.activities().size(), 45);
    EXPECT_FALSE(favorites.canLoadMore());
    stand.clearRequests();
    runSync(favorites.loadFavorites());
    EXPECT_TRUE(stand.requests(kSearch).empty());

    {
        // The refresh's reply comes at once; the refresh still takes its 300 ms.
        testing_support::ManualTimers timers(kNow);
        bool done = false;
        auto refreshing = favorites.refresh();
        auto waiting = [&]() -> QCoro::Task<void> {
            co_await std::move(refreshing);
            done = true;
        }();
        // The reply is in and the count is back at 45, so what still holds the refresh is its
        // minimum time.
        ASSERT_TRUE(spinUntil([&] { return !favorites.isLoading() && favorites.totalCount() == 45; }));
        timers.advance(std::chrono::milliseconds(299));
        // Gives the loop 20 ms of real time, so a refresh that ended early would have set done
        // before the check.
        spinUntil([] { return false; }, 20);
        EXPECT_FALSE(done);
        // 299 + 1 reaches the 300 ms minimum.
        timers.advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(spinUntil([&] { return done; }));
        runSync(std::move(waiting));
    }

    // Offline: one no-connection event, nothing counted.
    testsupport::StandScript drop;
    drop.method = "POST";
    drop.path = kSearch;
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    const std::int64_t dropping = stand.script(drop);
    // Counting from zero leaves out events posted earlier in the test.
    noConnectionEvents = 0;
    runSync(favorites.refresh());
    stand.removeScript(dropping);
    EXPECT_EQ(noConnectionEvents, 1);
    EXPECT_EQ(favorites.totalCount(), 0);
    EXPECT_TRUE(favorites.activities().isEmpty());
}

} // namespace poster_stores_test
