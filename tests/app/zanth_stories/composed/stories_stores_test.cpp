/*
 * Runs the stories repository, the stories and favourites stores and the strip widget against a
 * scripted stand that answers their HTTP requests. A test queues search replies with scriptSearch,
 * drives an asynchronous call to its end with runSync, then checks both what the store holds and
 * which request bodies the stand recorded. Replies are queued before the call that uses them, so
 * the order of scripting decides which page a load receives. The strip is bound to the store's
 * properties, so its tests also have to let the event loop run before they look at its tiles.
 */
#include "app/zanth_news/composed/news_stand.h"

#include "common/manual_timers.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/repository/cms_stories_repository.h"
#include "zanth_stories/stores/favorite_stories_state.h"
#include "zanth_stories/ui/list_of_stories.h"

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/primitives/focus_order.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace zanth::stories {
namespace {

using news::testing::kSearch;
using news::testing::favourites;
using news::testing::page;
using testing_support::runSync;
namespace bj = boost::json;

// The items argument has three cases. By default the story has one slide, an empty array writes an
// empty list, and nullopt leaves the key out while additionalAttributes itself stays. The last two
// are different inputs for the parser.
bj::object storyJson(std::int64_t id, std::optional<bj::array> items = bj::array{bj::object{{"id", "a"}, {"title", "Слайд"}}},
                     bool viewed = false) {
    bj::object attributes{{"category", "news"}};
    if (items)
        attributes["items"] = *items;
    return bj::object{{"id", id},
                      {"title", "История " + std::to_string(id)},
                      {"type", "stories"},
                      {"status", "PUBLISH"},
                      {"additionalAttributes", attributes},
                      {"summary", bj::object{{"objId", std::to_string(id)}, {"objType", "stories"}, {"isViewed", viewed}}}};
}

// The range is half-open: storiesRange(1, 11) gives the ten stories 1 to 10, so the next page
// starts at 11 without repeating one.
bj::array storiesRange(std::int64_t from, std::int64_t to) {
    bj::array list;
    for (std::int64_t id = from; id < to; ++id)
        list.push_back(storyJson(id));
    return list;
}

// The accessors look the objects up at each call instead of keeping them in members, so nothing is
// resolved before the base fixture has finished its set-up.
class StoriesStores : public news::testing::NewsStand {
protected:
    CmsStoriesRepository& repository() { return registry().get<CmsStoriesRepository>(); }
    FavoriteStoriesState& favorites() { return registry().get<FavoriteStoriesState>(); }
};

// The reply holds four shapes in turn: one slide, an empty slide list, no list, and no attributes
// at all. Only the middle two get the placeholder slide.
TEST_F(StoriesStores, AStoryWithoutSlidesGetsThePlaceholderSlide) {
    bj::array reply{storyJson(1), storyJson(2, bj::array()), storyJson(3, std::nullopt),
                    bj::object{{"id", 4}, {"title", "Без атрибутов"}}};
    scriptSearch(page(reply, 4));
    const auto result = runSync(repository().loadStories(cmsStoriesFilter(), 0));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    const QList<CmsStory>& stories = *result.items;
    ASSERT_EQ(stories.size(), 4);
    EXPECT_EQ(stories[0].storyAttributes->items.at(0).title, QStringLiteral("Слайд"));
    // Positions 1 and 2 are stories 2 and 3. The size is asserted first because reading the first
    // slide of an empty list would be out of range.
    for (int i : {1, 2}) {
        ASSERT_EQ(stories[i].storyAttributes->items.size(), 1) << i;
        EXPECT_EQ(stories[i].storyAttributes->items[0].title, QStringLiteral("Контент отсутствует"));
        EXPECT_EQ(stories[i].storyAttributes->items[0].id, QStringLiteral("0000"));
    }
    // Without additionalAttributes there is nothing to put a placeholder in, so code that reads
    // storyAttributes must first check that it is set.
    EXPECT_FALSE(stories[3].storyAttributes);
    // The body is compared as text, so the order of the keys, the order of the two sort fields and
    // the absence of further keys all count. Pages are numbered from 0.
    EXPECT_EQ(bj::serialize(searchBodies().at(0)),
              R"({"contentInfo":{"type":"stories"},"pageInfo":{"size":10,"page":0,"sort":[)"
              R"({"direction":"DESC","field":"isImportant"},{"direction":"DESC","field":"publishDate"}]}})");
}

// The stand's old-format story names its pictures by whole addresses: they are the stand's own, and
// it serves them.
TEST_F(StoriesStores, TheOldFormatStorysPicturesAreServedByTheStand) {
    std::optional<CmsStory> old;
    // The story's page is not assumed: up to five pages are read, and the loop ends as soon as the
    // story is found.
    for (int page = 0; page < 5 && !old; ++page) {
        const auto result = runSync(repository().loadStories(cmsStoriesFilter(), page));
        ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        // The story is copied out because the result it came in lives only for one round of the
        // loop.
        for (const CmsStory& story : *result.items)
            if (story.id == 2009)
                old = story;
        // An empty page means the list has ended, so asking for later ones would bring nothing.
        if (result.items->isEmpty())
            break;
    }
    ASSERT_TRUE(old && old->storyAttributes);
    QStringList urls;
    ASSERT_TRUE(old->storyAttributes->meshPreviewImage);
    urls << old->storyAttributes->meshPreviewImage->url;
    for (const CmsStoryItem& item : old->storyAttributes->items) {
        ASSERT_TRUE(item.oldImage) << item.id.toStdString();
        urls << item.oldImage->url;
    }
    // Five addresses are the preview's one and one from each of four slides.
    ASSERT_EQ(urls.size(), 5);
    QNetworkAccessManager network;
    // The request must reach the stand directly, even where the machine has a proxy configured.
    network.setProxy(QNetworkProxy::NoProxy);
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_TRUE(url.startsWith(stand.baseUrl().toString())) << "an address the stand answers";
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
        // A reply arrives only while the event loop runs, and the status and body read below are
        // complete only once it has finished.
        ASSERT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // Bytes that cannot be decoded give a null image of width 0, so a positive width shows
        // that a real picture came, not just some body with status 200.
        EXPECT_TRUE(QImage::fromData(reply->readAll()).width() > 0) << "a picture";
        reply->deleteLater();
    }
}

// The announced total is 25 and the pages bring 10, 10 and 5. After the first, 10 of 25 leaves
// more to load; after the third, 25 of 25 ends it.
TEST_F(StoriesStores, PagesFollowTheDeliveredCountUntilTheTotal) {
    StoriesState& store = stories();
    scriptSearch(page(storiesRange(1, 11), 25));
    runSync(store.setCurrentFilter(cmsStoriesFilter()));
    EXPECT_TRUE(store.canLoadMore());
    scriptSearch(page(storiesRange(11, 21), 25));
    runSync(store.loadStories());
    scriptSearch(page(storiesRange(21, 26), 25));
    runSync(store.loadStories());
    EXPECT_EQ(store.filteredStories().size(), 25);
    EXPECT_FALSE(store.canLoadMore());
    const auto bodies = searchBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // Setting the filter already loaded page 0, which is why one filter change and two loads make
    // three requests, the loads asking for pages 1 and 2.
    EXPECT_EQ(bodies[1].at("pageInfo").at("page").as_int64(), 1);
    EXPECT_EQ(bodies[2].at("pageInfo").at("page").as_int64(), 2);
}

TEST_F(StoriesStores, ARefreshDuringALoadAsksTheFirstPageAndDropsTheOlderReply) {
    StoriesState& store = stories();
    testsupport::StandScript slow;
    slow.method = QStringLiteral("POST");
    slow.path = kSearch;
    slow.json = bj::serialize(page(storiesRange(100, 110), 40));
    // The delay keeps the first load in flight long enough for the refresh to overtake it.
    slow.delayMs = 400;
    stand.script(slow);
    // The load is spawned because runSync would wait for its end, and then nothing would overlap.
    spawn(&store, store.loadStories(), "test");
    ASSERT_TRUE(waitUntil([] { return stories().isLoading(); }));
    scriptSearch(page(storiesRange(1, 6), 5));
    runSync(store.refresh());
    waitUntil([&] { return stand.requests(kSearch).size() == 2u; });
    // Waiting 700 ms outlasts the 400 ms delay, so the older reply has had time to arrive before
    // the checks. Checked right after the refresh, the store would look correct even if the late
    // page were added afterwards.
    QDeadlineTimer settle(700);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(searchBodies().at(1).at("pageInfo").at("page").as_int64(), 0);
    EXPECT_EQ(store.stories().size(), 5) << "the overtaken page adds nothing";
    // The count is kept per filter, under its uId. It must be the refresh's 5 and not the 40
    // announced by the overtaken page.
    EXPECT_EQ(store.storiesCounts().value(cmsStoriesFilter().uId()), 5);
    EXPECT_FALSE(store.canLoadMore());
    EXPECT_FALSE(store.isLoading());
}

TEST_F(StoriesStores, MakingAStoryActiveMarksItViewedOnceAndALostOneIsReportedQuietly) {
    StoriesState& store = stories();
    scriptSearch(page(bj::array{storyJson(17)}, 1));
    runSync(store.setCurrentFilter(cmsStoriesFilter()));
    const QString events = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save");
    QStringList failures;
    // Only exceptions with show unset are collected, so a failure meant to be shown to the user
    // would leave the list empty and fail the size check below.
    auto subscription = EventBus::instance().subscribe<AppException>(&store, [&](const AppException& e) {
        if (!e.show)
            failures << e.toString();
    });
    // This is a copy of the story, yet it is expected to turn viewed later: copies share one
    // summary object, and that is how a tile holding its own copy follows the change.
    const CmsStory held = store.filteredStories().at(0);
    ASSERT_FALSE(held.summary->isViewed());
    // The search that filled the store is forgotten here, so the check for no search requests
    // below concerns only the activation.
    stand.clearRequests();
    runSync(store.setActiveStoryId(17));
    ASSERT_EQ(stand.requests(events).size(), 1u);
    EXPECT_EQ(stand.requests(events)[0].body,
              R"({"systemCode":"lumo-cms","objId":"17","objType":"stories","type":"view","subtype":"view"})");
    EXPECT_TRUE(held.summary->isViewed()) << "the tile's ring follows";
    runSync(store.setActiveStoryId(17));
    EXPECT_EQ(stand.requests(events).size(), 1u) << "a viewed story sends nothing";
    EXPECT_TRUE(stand.requests(kSearch).empty()) << "a held story is not fetched";

    // The store holds only story 17, so this id has to be fetched. The failure comes over the
    // event bus and not out of runSync, hence the wait that follows.
    runSync(store.setActiveStoryId(987654));
    waitUntil([&] { return !failures.isEmpty(); }, 2000);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Не удалось загрузить историю"))) << failures[0].toStdString();
    // The changing flag must be cleared on the failing path too, not only after a story was found.
    EXPECT_FALSE(store.isChanging());
}

// The result has layers: whether the request succeeded, whether it carries data, and whether that
// data holds a story. All of them are tested before the id is read.
TEST_F(StoriesStores, TheAppUpdateStoryComesFromItsOwnRouteUntilEmptied) {
    auto fetched = runSync(repository().fetchAppUpdateStory());
    ASSERT_TRUE(fetched.isSuccess());
    ASSERT_TRUE(fetched.data && *fetched.data);
    EXPECT_EQ((*fetched.data)->id, 2099);
    stand.control("DELETE", "/_stand/content/app-update-stories");
    fetched = runSync(repository().fetchAppUpdateStory());
    EXPECT_TRUE(fetched.isSuccess());
    // Either an absent value or a present but empty one counts as no story here, while success
    // stays true.
    EXPECT_FALSE(fetched.data && *fetched.data) << "no story and no error";
}

TEST_F(StoriesStores, FavouritesLoadEveryPageOfThirtyAndTheirRefreshWaitsItsMinimum) {
    testing_support::ManualTimers timers;
    // A total of 31 is the smallest that needs a second page of thirty: 30 stories, then 1. Both
    // replies are queued first because initialize() fetches all the pages within one call.
    scriptSearch(page(favourites(storiesRange(1, 31)), 31));
    scriptSearch(page(favourites(storiesRange(31, 32)), 31));
    FeatureSources sources;
    StoriesModule().addSources(sources, registry());
    runSync(sources.favoriteStories->initialize());
    EXPECT_EQ(sources.favoriteStories->bindableCount().value(), 31);
    const auto bodies = searchBodies();
    ASSERT_EQ(bodies.size(), 2u) << "pages 0 and 1, no third";
    // Unlike the ordinary stories search, this body has the isFavorite mark, pages of 30 and no
    // sort.
    EXPECT_EQ(bj::serialize(bodies[1]), R"({"contentInfo":{"type":"stories","isFavorite":true},"pageInfo":{"size":30,"page":1}})");

    expectRefreshWaitsItsMinimum(favorites(), timers, 3u);
}

// Stories no server should send: a long one is held whole, a malformed page is a failure that
// leaves the held stories alone, and neither pages on by itself.
TEST_F(StoriesStores, BadStoriesNeitherCrashNorReplaceTheHeldOnes) {
    StoriesState& store = stories();
    scriptSearch(page(storiesRange(1, 4), 3));
    runSync(store.setCurrentFilter(cmsStoriesFilter()));
    ASSERT_EQ(store.filteredStories().size(), 3);

    bj::array slides;
    // The 500 descriptions of 2000 characters make about a million characters, so the case tests
    // size while every field keeps its proper type.
    for (int i = 0; i < 500; ++i)
        slides.push_back(bj::object{{"id", "s" + std::to_string(i)}, {"title", "<b>Слайд</b> " + std::to_string(i)},
                                    {"description", std::string(2000, 'x')}});
    bj::object textId = storyJson(5);
    textId["id"] = "пять";
    bj::object textItems = storyJson(6);
    textItems["additionalAttributes"].as_object()["items"] = "нет";
    // The fails field says whether the whole page is refused; no case expects a bad story to be
    // skipped and the rest kept.
    struct Case {
        const char* what;
        bj::object story;
        bool fails;
    };
    const Case cases[] = {
        {"500 slides", storyJson(4, slides), false},
        {"an id that is a text", textId, true},
        {"slides that are a text", textItems, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = store.filteredStories();
        scriptSearch(page(bj::array{c.story}, 3));
        // This load goes straight to the repository to look at the parsed result itself; the
        // store's own handling of a bad page is checked after the loop.
        const auto result = runSync(repository().loadStories(cmsStoriesFilter(), 0));
        EXPECT_EQ(result.isSuccess(), !c.fails) << result.errorMessage().toStdString();
        // A failed result is checked by its message alone, and the loop moves on before the items
        // are dereferenced.
        if (c.fails) {
            EXPECT_TRUE(result.errorMessage().startsWith(QStringLiteral("Не удалось загрузить истории")))
                << result.errorMessage().toStdString();
            continue;
        }
        ASSERT_EQ(result.items->size(), 1);
        ASSERT_TRUE(result.items->at(0).storyAttributes);
        EXPECT_EQ(result.items->at(0).storyAttributes->items.size(), 500);
        EXPECT_EQ(result.items->at(0).storyAttributes->items[0].title, QStringLiteral("<b>Слайд</b> 0"))
            << "a slide's text is kept as written, to be shown as plain text";
    }
    // The store's own load of a malformed page keeps what it held.
    const auto held = store.filteredStories();
    scriptSearch(page(bj::array{textId}, 4));
    runSync(store.loadStories());
    EXPECT_EQ(store.filteredStories().size(), held.size());
    // The record is emptied after the failed load, so any search found below was sent without the
    // test asking for it.
    stand.clearRequests();
    QCoreApplication::processEvents();
    EXPECT_TRUE(stand.requests(kSearch).empty()) << "a failed page is not asked again by itself";
}

// The ids of the tiles Tab goes through, in its order.
std::vector<std::int64_t> tabbedIds(ListOfStories& strip) {
    std::vector<std::int64_t> ids;
    for (QWidget* stop : tabStops(&strip)) {
        // A tab stop may be a widget inside a tile, such as its button, so the parents are climbed
        // until a StorySmall is met. Stops outside any tile are left out.
        QWidget* tile = stop;
        while (tile && !qobject_cast<StorySmall*>(tile))
            tile = tile->parentWidget();
        // The id is the part of the object name after the dash: StorySmall-17 gives 17.
        if (tile)
            ids.push_back(tile->objectName().section(QLatin1Char('-'), 1).toLongLong());
    }
    return ids;
}

// The ids must rise by exactly one: 5, 6, 7 passes, 5, 7 does not. An empty list fails, so a strip
// without tiles cannot pass as being in order.
bool ascendingRun(const std::vector<std::int64_t>& ids) {
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i] != ids[i - 1] + 1)
            return false;
    return !ids.empty();
}

TEST_F(StoriesStores, AStripOfThousandsOfStoriesMakesTheTilesInViewTabsThemInOrderAndAPageAddsOnlyItsOwn) {
    StoriesState& store = stories();
    constexpr int kHeld = 14000;
    // The announced total is ten above the number held, so the strip keeps its trailing
    // placeholder and one more page remains for the end of the test.
    scriptSearch(page(storiesRange(1, kHeld + 1), kHeld + 10));
    runSync(store.setCurrentFilter(cmsStoriesFilter()));
    ASSERT_EQ(store.filteredStories().size(), kHeld);
    KitContext kit;
    int asked = 0;
    ListOfStories::Settings settings;
    settings.stories = store.bindableFilteredStories();
    settings.isLoading = store.bindableIsLoading();
    settings.canLoadMore = store.bindableCanLoadMore();
    // The callback only counts, so the strip cannot load by itself and the test decides when the
    // next page comes.
    settings.loadMore = [&] { ++asked; };
    ListOfStories strip(kit, settings);
    strip.resize(1000, ListOfStories::height);
    strip.show();
    // Handling the first round of events can queue further ones; the second round takes those.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The whole tiles that fit in a width of 1000. The division drops a partly visible tile, which
    // the margin of 8 below covers together with the spare ones.
    const int inView = 1000 / (StorySmall::side + ListOfStories::spacing);
    EXPECT_GE(strip.cellCount(), inView);
    EXPECT_LE(strip.cellCount(), inView + 8) << "only the tiles in view and a few beyond are made";
    EXPECT_EQ(strip.storyCount(), kHeld);
    EXPECT_EQ(asked, 0) << "the trailing placeholder is far out of view";
    std::vector<std::int64_t> ids = tabbedIds(strip);
    EXPECT_TRUE(ascendingRun(ids) && ids.front() == 1) << "Tab goes through the first tiles in order";
    // Tab from the first tile on, past the tiles made at first: each next one is made in time.
    QApplication::setActiveWindow(&strip);
    // Key presses are sent to the focus widget, and there is one only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    auto* first = strip.findChild<StorySmall*>(QStringLiteral("StorySmall-1"));
    ASSERT_TRUE(first && first->button());
    first->button()->setFocus(Qt::TabFocusReason);
    // When the focus is outside every tile the name is empty, which later reads as story 0 and
    // breaks the stepwise check.
    const auto focusedTile = [] {
        QWidget* w = QApplication::focusWidget();
        while (w && !qobject_cast<StorySmall*>(w))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    ASSERT_EQ(focusedTile(), QStringLiteral("StorySmall-1"));
    QStringList visited;
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The strip gets to handle each press, and to make the next tile, before the following Tab
        // is sent.
        QCoreApplication::processEvents();
        visited << focusedTile().section(QLatin1Char('-'), 1);
    }
    // Each press goes on by one story, never past one nor back (the first may stay while the
    // window takes the focus).
    int at = 1;
    bool stepwise = true;
    for (const QString& id : std::as_const(visited)) {
        stepwise = stepwise && (id.toInt() == at || id.toInt() == at + 1);
        at = id.toInt();
    }
    // Thirty presses from story 1 can reach 31 at most; accepting 30 leaves room for the one press
    // that may not move.
    EXPECT_TRUE(stepwise && at >= 30) << visited.join(QLatin1Char(' ')).toStdString();
    EXPECT_LE(strip.cellCount(), inView + 8) << "the tiles Tab left behind go";

    // Far along, then back by a few tiles: those made on the left still come first for Tab. (A
    // focused tile would stay made: the focus is elsewhere.)
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    struct Step {
        int story;
        const char* what;
    };
    for (const Step& step : {Step{7000, "far along the strip"}, Step{6995, "back by a few tiles"}}) {
        strip.scrollToStory(step.story);
        QCoreApplication::processEvents();
        // Tiles given up with deleteLater go only when their deferred deletion is delivered, which
        // processEvents alone does not guarantee. Without this the old tiles would still be found
        // and counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_LE(strip.cellCount(), inView + 8) << step.what;
        EXPECT_FALSE(strip.findChild<QWidget*>(QStringLiteral("StorySmall-1"))) << step.what;
        // Ids start at 1 while positions start at 0, so the story at position 7000 is
        // StorySmall-7001.
        ASSERT_TRUE(strip.findChild<QWidget*>(QStringLiteral("StorySmall-%1").arg(step.story + 1))) << step.what;
        ids = tabbedIds(strip);
        EXPECT_TRUE(ascendingRun(ids)) << step.what;
        EXPECT_TRUE(tabOrderFaults(&strip).isEmpty())
            << step.what << ": " << tabOrderFaults(&strip).join(QStringLiteral("; ")).toStdString();
    }

    // At the end the placeholder asks once; the next page of ten makes no tile of the held stories again.
    strip.scrollToStory(kHeld);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    // The pointer is kept to compare it after the next page: the same address shows that the tile
    // was left in place, not rebuilt under the same name.
    QWidget* lastHeld = strip.findChild<QWidget*>(QStringLiteral("StorySmall-%1").arg(kHeld));
    ASSERT_TRUE(lastHeld);
    // This count goes up with each tile made and, unlike cellCount, does not fall when tiles go,
    // so the difference shows how many the new page cost.
    const int made = strip.createdTileCount();
    scriptSearch(page(storiesRange(kHeld + 1, kHeld + 11), kHeld + 10));
    runSync(store.loadStories());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(strip.storyCount(), kHeld + 10);
    EXPECT_EQ(strip.findChild<QWidget*>(QStringLiteral("StorySmall-%1").arg(kHeld)), lastHeld)
        << "a held story's tile stays";
    EXPECT_GT(strip.createdTileCount(), made);
    EXPECT_LE(strip.createdTileCount(), made + 10) << "a page of ten makes at most its ten tiles";
}

TEST_F(StoriesStores, TheStripShowsATileAStoryAndATrailingPlaceholderWhileMoreCanLoad) {
    StoriesState& store = stories();
    scriptSearch(page(storiesRange(1, 11), 25));
    runSync(store.setCurrentFilter(cmsStoriesFilter()));
    KitContext kit;
    int asked = 0;
    ListOfStories::Settings settings;
    settings.stories = store.bindableFilteredStories();
    settings.isLoading = store.bindableIsLoading();
    settings.canLoadMore = store.bindableCanLoadMore();
    settings.loadMore = [&] { ++asked; };
    ListOfStories strip(kit, settings);
    // The width of 4000 leaves room for all ten tiles and the placeholder, which gives the 11
    // cells expected below.
    strip.resize(4000, ListOfStories::height);
    strip.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.cellCount(), 11);
    EXPECT_EQ(asked, 1) << "the trailing placeholder asks once it was drawn";
    // The placeholder is not named like a tile, so the anchored pattern finds 10 where cellCount
    // gives 11.
    auto tiles = strip.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^StorySmall-")));
    ASSERT_EQ(tiles.size(), 10);

    ListOfStories::Settings empty = settings;
    // The strip below is given the addresses of these properties, so they are declared before it
    // and destroyed after it.
    QProperty<QList<CmsStory>> none;
    QProperty<bool> idle{false};
    empty.stories = &none;
    empty.isLoading = &idle;
    // The canLoadMore binding is still the store's, with 10 of 25 loaded: more to load is not
    // enough to bring placeholders into an empty strip, only loading is.
    ListOfStories nothing(kit, empty);
    EXPECT_EQ(nothing.cellCount(), 0) << "an empty strip that is not loading shows no placeholders";
    // Changing the property is all that happens here; the strip follows through its binding and
    // puts up four placeholders.
    idle = true;
    QCoreApplication::processEvents();
    EXPECT_EQ(nothing.cellCount(), 4);
}

} // namespace
} // namespace zanth::stories
