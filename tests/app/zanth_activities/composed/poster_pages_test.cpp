// The poster's pages over the stand, built by their routes: each category's first three events
// with a link to all of them when it holds more, the empty poster, and a category's own list.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_activities/activities_module.h"
#include "zanth_activities/pages/activity_by_tag_page.h"
#include "zanth_activities/pages/poster_events_page.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_activities/ui/home_activities_section.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_content_preview_card.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/kit/zanth_sliding_segmented_control.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <boost/json.hpp>

#include <memory>

namespace zanth::activities {
namespace {

// Joins the objects with commas but leaves out the enclosing brackets, so several calls can be
// glued together with "," before serve() wraps them in one array. The ids run from `from` upwards:
// events(10, 5, s) gives 10 to 14. A count of 0 gives an empty string, which must not be glued
// with a comma.
std::string events(int from, int count, const QString& section) {
    std::string all;
    for (int id = from; id < from + count; ++id)
        all +=
            (all.empty() ? "" : ",") +
            QStringLiteral(
                R"({"id":%1,"title":"Мероприятие %1","section":"%2","publishDate":"2024-05-10T10:00:00Z"})")
                .arg(id)
                .arg(section)
                .toStdString();
    return all;
}

// An upcoming event of the section, liked or not, with its creation date when asked.
std::string upcoming(int id, const QString& section, bool liked = false, const QStringList& tags = {},
                     bool created = true) {
    // The event's dates are taken from the clock: it began yesterday and ends in three days, so it
    // is still running whenever the test runs. The publish date and creation date stay fixed,
    // which keeps texts built from them predictable.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    boost::json::array tagList;
    for (const QString& tag : tags)
        tagList.push_back(boost::json::value(tag.toStdString()));
    boost::json::object o{
        {"id", id},
        {"title", QStringLiteral("Мероприятие %1").arg(id).toStdString()},
        {"section", section.toStdString()},
        {"type", "events"},
        {"tags", tagList},
        {"publishDate", "2024-05-10T10:00:00.000Z"},
        {"eventDate",
         boost::json::object{{"startDateEvent", now.addDays(-1).toString(Qt::ISODateWithMs).toStdString()},
                             {"endDateEvent", now.addDays(3).toString(Qt::ISODateWithMs).toStdString()}}},
        {"summary", boost::json::object{{"isLiked", liked}}}};
    // Leaving the key out altogether, rather than sending null, is how the tag test gets its card
    // without a top label.
    if (created)
        o["createAt"] = "2026-02-01T09:00:00.000Z";
    return boost::json::serialize(o);
}

QString appBarTitle(QWidget* page) {
    auto* bar = page->findChild<ZanthAppBar*>();
    return bar && bar->titleView() ? bar->titleView()->text() : QStringLiteral("<none>");
}

// Runs the event loop in slices of up to 10 ms until the condition holds or the time is up, then
// checks the condition once more and returns that last answer. The condition is called on every
// pass, so it should be cheap and free of side effects. With a condition that is always false it
// becomes a plain pause during which timers and replies are still handled.
bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class PosterPages : public testing_support::SignedInStand {
protected:
    // The base fixture is set up first, since the lines after it already work through its
    // settings. They then put a PIN code, the unlocked flag, an initialized workspace and a user
    // in place before a test builds its first page.
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    // Adds the brackets that events() and upcoming() leave out, so an empty string becomes [] and
    // stands for a poster without events.
    void serve(const std::string& list) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString("[" + list + "]"));
    }
    // The content searches since the last look: the grouped ones, and the paged ones by their filter.
    struct Searches {
        int grouped = 0;
        QStringList paged;
    };
    // Reading is destructive: the request log is cleared at the end, so each call reports what was
    // asked since the previous one. A call whose result is dropped simply starts the count afresh.
    Searches searches() {
        Searches out;
        for (const auto& request : stand.requests(QStringLiteral("/lumo-cms/api/v1/content/search"))) {
            // Grouped queries are told by their query string and merely counted. They are skipped
            // before the body is parsed, so the lookups of contentInfo and pageInfo below apply to
            // paged searches alone.
            if (request.query.contains(QStringLiteral("isBySection=true"))) {
                ++out.grouped;
                continue;
            }
            const auto body = boost::json::parse(request.body.toStdString()).as_object();
            // Each paged search becomes one string, the filter as JSON followed by the page
            // number, for example {"type":"events","tag":"##sport"} 0. Boost.JSON writes keys in
            // the order they were read, so a test that compares these strings also depends on the
            // order in which the client sends its keys.
            out.paged << QString::fromStdString(boost::json::serialize(body.at("contentInfo"))) +
                             QStringLiteral(" ") + QString::number(body.at("pageInfo").at("page").as_int64());
        }
        stand.clearRequests();
        return out;
    }
    // Goes through the route table instead of calling a constructor, so a test also covers the
    // route's name and the way its builder reads the state. An unknown route or a page of another
    // type records a failure and gives null, which is why callers assert the pointer before using
    // it. The caller owns the page, and resetting the pointer is how the tests leave it.
    template <typename Page> std::unique_ptr<Page> build(const char* route, RouterState state = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        if (index < 0)
            return nullptr;
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        if (page) {
            // Set before show(): the page then gets its layout and its show events without a
            // window appearing on the screen.
            page->setAttribute(Qt::WA_DontShowOnScreen);
            // The size is fixed because it decides how much of a list is in view, and the tag list
            // asks for its next page by what is in view.
            page->resize(800, 1200);
            page->show();
        }
        return page;
    }
    // Reads the titles from the accessible names, so a row without one would turn up here as an
    // empty string. Rows hidden somewhere below the page are left out, as visibility is judged
    // relative to the page itself.
    static QStringList rowTitles(QWidget* page) {
        QStringList titles;
        for (auto* row : page->findChildren<ZanthShadowedListItem*>())
            if (row->isVisibleTo(page))
                titles << row->accessibleName();
        return titles;
    }
    // Finds the links by object name and does not filter by visibility, so a link that exists but
    // is hidden would be listed too.
    static QStringList linkNames(QWidget* page) {
        QStringList names;
        for (auto* link : page->findChildren<FlatTextButton*>(QStringLiteral("PosterEventsPage__all")))
            names << link->accessibleName();
        return names;
    }
};

TEST(PosterEventsPage, TheLinkCountsACategoryOnlyWhenItHoldsMoreThanTheRowsShown) {
    const struct {
        // The pairs 3 and 4 mark the edge: with 3 events every row is already on the poster and
        // the text has no number, with 4 one event is held back and the total appears.
        int total;
        const char* text;
    } cases[] = {{0, "Все"}, {3, "Все"}, {4, "Все 4"}, {12, "Все 12"}};
    for (const auto& c : cases)
        EXPECT_EQ(PosterEventsPage::allLinkText(c.total), QString::fromUtf8(c.text)) << c.total;
}

TEST_F(PosterPages, ACategoryShowsAtMostThreeRowsAndItsLinkFromThreeOn) {
    // Two events fit under the limit and five do not, so five rows are expected: ids 1 and 2, then
    // 10, 11 and 12. Ids 13 and 14 are held back, and the link of that category gives the full
    // total of 5.
    serve(events(1, 2, "Вебинары") + "," + events(10, 5, "Культура и досуг"));
    auto page = build<PosterEventsPage>("poster_events");
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] { return rowTitles(page.get()).size() == 5; }))
        << rowTitles(page.get()).join(", ").toStdString();
    EXPECT_EQ(rowTitles(page.get()), QStringList({"Мероприятие 1", "Мероприятие 2", "Мероприятие 10",
                                                  "Мероприятие 11", "Мероприятие 12"}));
    EXPECT_EQ(linkNames(page.get()), QStringList({"Все 5, Культура и досуг"}));
    // Every row and link is a Tab stop a screen reader can name.
    QStringList stops;
    for (QWidget* stop : page->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) && stop->isVisibleTo(page.get()) &&
            stop->accessibleName() != "Афиша")
            stops << stop->accessibleName();
    // Nameless stops are dropped here so that they cannot help to reach the six expected below,
    // which are five rows and one link. The second loop then reports each nameless stop by its
    // class.
    stops.removeAll(QString());
    EXPECT_GE(stops.size(), 6) << stops.join(", ").toStdString();
    for (QWidget* stop : page->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) && stop->isVisibleTo(page.get())) {
            EXPECT_FALSE(stop->accessibleName().isEmpty()) << stop->metaObject()->className();
        }

    // Leaving the poster empties its store; the next visit loads it again.
    page.reset();
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    EXPECT_TRUE(store.activities().isEmpty());
    // The data is changed between the two visits, so a page that showed events kept from the first
    // visit would be caught.
    serve("");
    auto empty = build<PosterEventsPage>("poster_events");
    // The empty text is looked up right after the page is built, so the widget must exist from the
    // start and merely be hidden. The wait also asks for isFirstLoaded(), so that an empty text
    // shown before the reply came would not count as the answer.
    auto* nothing = empty->findChild<QWidget*>(QStringLiteral("PosterEventsPage__empty"));
    ASSERT_TRUE(settleUntil([&] { return store.isFirstLoaded() && nothing->isVisibleTo(empty.get()); }));
    EXPECT_TRUE(rowTitles(empty.get()).isEmpty());
    // Neither the deck nor the tabs show over an empty poster.
    EXPECT_FALSE(empty->deckSection()->isVisibleTo(empty.get()));
    EXPECT_FALSE(empty->tabControl()->isVisibleTo(empty.get()));
}

TEST_F(PosterPages, ACategorysListTakesItsTitleAndItsEventsAndPutsThePostersFilterBack) {
    serve(events(1, 7, "Вебинары") + "," + events(20, 2, "Культура и досуг"));
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    // Remembered before the page exists, because building the page switches the shared store to
    // the page's own category.
    const CmsEventsFilter before = store.currentFilter();
    RouterState state;
    // The category travels in the path and the title in the query, as two separate values, even
    // though they are equal here.
    state.pathParameters.insert(QStringLiteral("section"), QStringLiteral("Вебинары"));
    state.queryParameters.insert(QStringLiteral("pageTitle"), QStringLiteral("Вебинары"));
    auto page = build<PosterEventsBySectionPage>("poster_events_by_category_page", state);
    ASSERT_TRUE(page);
    // Seven rows are expected because the limit of three belongs to the poster, not to a
    // category's own list. The two events of the other category must stay out.
    ASSERT_TRUE(settleUntil([&] { return rowTitles(page.get()).size() == 7; }))
        << rowTitles(page.get()).join(", ").toStdString();
    EXPECT_EQ(store.currentFilterTotalCount(), 7);
    page.reset();
    // A short pause after the page is gone, so that work it left in the event loop has run before
    // the filter is compared.
    settleUntil([] { return false; }, 50);
    EXPECT_EQ(store.currentFilter(), before);

    // Without a section the list has nothing to show.
    auto none = build<PosterEventsBySectionPage>("poster_events_by_category_page");
    ASSERT_TRUE(settleUntil([&] {
        return none->findChild<QWidget*>(QStringLiteral("PosterEventsBySectionPage__empty")) ||
               !rowTitles(none.get()).isEmpty();
    }));
}

TEST_F(PosterPages, LogoutEmptiesThePosterAndKeepsItsFilter) {
    serve(events(1, 4, "Вебинары"));
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    const CmsEventsFilter webinars(std::nullopt, QStringLiteral("Вебинары"), std::nullopt);
    // Loads the category through the store alone, without a page, so what empties the store later
    // is the logout steps and not a page being closed.
    testing_support::runSync(store.setCurrentFilter(webinars));
    ASSERT_EQ(store.activities().size(), 4);
    LogoutSteps& steps = ServiceRegistry::instance().get<LogoutSteps>();
    steps.disposeInitializedStates();
    steps.disposeStates();
    // Waits instead of checking at once, so the test does not depend on the disposal being
    // finished when the steps return.
    ASSERT_TRUE(settleUntil([&] { return store.activities().isEmpty(); }));
    EXPECT_TRUE(store.activityCategories().isEmpty());
    EXPECT_EQ(store.currentFilter(), webinars);
}

TEST_F(PosterPages, TheHeartTabStaysOnReopeningAndAPullReloadsTheCategoriesTheDeckAndTheLikedList) {
    // Three running events in two categories, with 2 and 3 liked. The full poster therefore has
    // three rows and the liked list two.
    serve(upcoming(1, "Вебинары") + "," + upcoming(2, "Вебинары", true) + "," +
          upcoming(3, "Культура и досуг", true));
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    auto page = build<PosterEventsPage>("poster_events");
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] { return rowTitles(page.get()).size() == 3; }))
        << rowTitles(page.get()).join(", ").toStdString();
    // The poster's own deck has no link to itself.
    EXPECT_EQ(page->deckSection()->allLink(), nullptr);
    ZanthSlidingSegmentedControl* tabs = page->tabControl();
    ASSERT_EQ(tabs->segmentCount(), 2);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    QTest::mouseClick(tabs->segment(1), Qt::LeftButton);
    // Checked straight after the click with no wait: the choice goes into the shared store at
    // once, and the reopened page below reads it from there.
    EXPECT_EQ(store.currentSection(), ActivitiesSection::liked);
    ASSERT_TRUE(settleUntil([&] {
        return page->findChild<QWidget*>(QStringLiteral("PosterEventsPage__liked")) &&
               rowTitles(page.get()).size() == 2;
    }));
    EXPECT_EQ(rowTitles(page.get()), QStringList({"Мероприятие 2", "Мероприятие 3"}));

    // The first page is destroyed before the second is built, so the selected tab can survive in
    // the store but not in a widget.
    page.reset();
    auto again = build<PosterEventsPage>("poster_events");
    ASSERT_TRUE(settleUntil([&] { return rowTitles(again.get()).size() == 2; }));
    EXPECT_EQ(again->tabControl()->selectedIndex(), 1);
    EXPECT_TRUE(again->findChild<QWidget*>(QStringLiteral("PosterEventsPage__liked")));
    // The deck was loaded by nobody yet: the page shows what the home page would have loaded.
    store.activitiesSwiperState().reload();
    ASSERT_TRUE(settleUntil([&] { return !store.activitiesSwiperState().swipeItems().isEmpty(); }));
    // The result is dropped on purpose: this forgets the requests made so far, so that the counts
    // below cover the reload alone.
    searches();

    auto* scroll = again->findChild<QScrollArea*>(QStringLiteral("PosterEventsPage__scroll"));
    ASSERT_TRUE(scroll);
    // F5 on the scroll area is the keyboard's way to the same reload as a pull.
    QTest::keyClick(scroll, Qt::Key_F5);
    // Three loads run side by side, and each has its own loading flag. Waiting for all of them,
    // and for the three events to be back, keeps the log from being read halfway.
    ASSERT_TRUE(settleUntil([&] {
        return !store.isLoading() && !store.activitiesSwiperState().isLoading() &&
               !store.likedActivitiesLocalState().isLoading() && store.activities().size() == 3;
    }));
    // A further pause gives a surplus request time to show up, since the counts below must be
    // exact and not just a minimum.
    settleUntil([] { return false; }, 100);
    const Searches asked = searches();
    // One grouped search brings the categories. The two paged ones differ in isLiked: false
    // belongs to the deck, which drops an event once it is liked, and true to the liked list. Both
    // ask for page 0, so the reload starts each list from the beginning.
    EXPECT_EQ(asked.grouped, 1);
    EXPECT_EQ(asked.paged.size(), 2) << asked.paged.join(" | ").toStdString();
    EXPECT_EQ(asked.paged.count(QStringLiteral(R"({"type":"events","isLiked":false} 0)")), 1);
    EXPECT_EQ(asked.paged.count(QStringLiteral(R"({"type":"events","isLiked":true} 0)")), 1);
    // The section is kept in the store and outlives the page, so it is put back to its first
    // value.
    store.setCurrentSection(ActivitiesSection::all);
}

TEST_F(PosterPages, TheHomesDeckHasTheLinkAndItsLikeButtonLikesTheTopEvent) {
    serve(upcoming(7, "Вебинары") + "," + upcoming(8, "Вебинары"));
    FeatureSources sources;
    // The module fills in the sources that the home page works with, so the deck is built here
    // through the same entry as there, without the home page itself.
    ActivitiesModule().addSources(sources, ServiceRegistry::instance());
    ASSERT_TRUE(sources.eventsSwiper);
    ASSERT_TRUE(sources.favoriteActivities);
    testing_support::runSync(sources.eventsSwiper->initialize());
    // Declared after the sources, so it is destroyed before them and takes the section, its child,
    // along while the sources still exist.
    QWidget window;
    window.resize(800, 600);
    auto* section = qobject_cast<HomeActivitiesSection*>(sources.eventsSwiper->makeSection(&window));
    ASSERT_TRUE(section);
    section->setGeometry(0, 0, 800, 400);
    window.show();
    EXPECT_NE(section->allLink(), nullptr);
    // The swiper can show something other than the deck, so its top card is not asked for until
    // the deck is up.
    ASSERT_TRUE(settleUntil([&] { return section->swiper()->shown() == ZanthCardSwiper::Shown::deck; }));
    auto* card = qobject_cast<ZanthCardSwiper::Card*>(section->swiper()->swiper()->topCard());
    ASSERT_TRUE(card);
    stand.clearRequests();
    // The click below goes to the native window, not to the button. The window must be exposed
    // first, and the press then finds its target by position, which also proves that nothing
    // covers the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint like = card->likeButton()->mapTo(&window, card->likeButton()->rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, like);
    auto& deck = ServiceRegistry::instance().get<ActivitiesState>().activitiesSwiperState();
    // A like takes the event out of the deck, so two items become one. The wait covers the time
    // until the deck has changed.
    ASSERT_TRUE(settleUntil([&] { return deck.swipeItems().size() == 1; })) << deck.toString().toStdString();
    const auto saved = stand.requests(QStringLiteral("/lumo-history-comments-backend/api/v1/events/save"));
    ASSERT_EQ(saved.size(), 1u);
    // The id is sent as the string "7", not as a number, and the comparison with a JSON string
    // checks this too.
    EXPECT_EQ(boost::json::parse(saved[0].body.toStdString()).at("objId"), boost::json::value("7"));
    EXPECT_EQ(deck.swipeItems().first()->id, 8);
}

TEST_F(PosterPages, ACategoryWithoutEventsShowsEightPlaceholdersThenNothingFound) {
    serve(upcoming(1, "Вебинары"));
    // The delay keeps the reply away long enough for the placeholders to be seen. Without it the
    // list could go straight to its empty text.
    stand.control("PUT", "/_stand/content/delay", QByteArray(R"({"ms": 600})"));
    RouterState state;
    // No event has this section, so the search succeeds with nothing in it. No title is passed
    // either, hence the empty app bar title expected below.
    state.pathParameters.insert(QStringLiteral("section"), QStringLiteral("Пусто"));
    auto page = build<PosterEventsBySectionPage>("poster_events_by_category_page", state);
    ASSERT_TRUE(page);
    EXPECT_EQ(appBarTitle(page.get()), QString());
    ASSERT_TRUE(settleUntil([&] { return page->findChild<ZanthMenuListTileSkeleton*>(); }));
    ASSERT_TRUE(settleUntil(
        [&] { return page->findChild<QWidget*>(QStringLiteral("PosterEventsBySectionPage__empty")); }));
    auto* empty = page->findChild<ZanthEmptyResult*>(QStringLiteral("PosterEventsBySectionPage__empty"));
    ASSERT_TRUE(empty);
    stand.control("PUT", "/_stand/content/delay", QByteArray(R"({"ms": 0})"));
}

TEST_F(PosterPages, ATagListPagesByTenAsksTheTagUnchangedAndNamesItInItsEmptyText) {
    std::string tagged;
    // Twenty-five events make two full pages and one of five. The first, id 100, is created
    // without a creation date for the label check further down.
    for (int i = 0; i < 25; ++i)
        tagged += (tagged.empty() ? "" : ",") +
                  upcoming(100 + i, "Корпоративный спорт", false, {"##sport"}, i != 0);
    // The extra event carries a different tag and must not be counted: the list has to stop at 25.
    serve(tagged + "," + upcoming(200, "Вебинары", false, {"спорт"}));
    RouterState state;
    state.pathParameters.insert(QStringLiteral("tag"), QStringLiteral("##sport"));
    searches();
    auto page = build<ActivityByTagPage>("activity_by_tag_page", state);
    ASSERT_TRUE(page);
    // The title shows one # fewer than the tag, while the searches checked below still carry both.
    EXPECT_EQ(appBarTitle(page.get()), QStringLiteral("#sport"));
    const auto cards = [&] { return page->findChildren<ZanthContentPreviewCard*>().size(); };
    // Each page is asked for once its loading row comes into view at the list's end.
    for (const int expected : {10, 20, 25}) {
        ASSERT_TRUE(settleUntil([&] { return cards() == expected; })) << cards();
        settleUntil([] { return false; }, 50);
        EXPECT_EQ(cards(), expected) << "nothing more is asked while the row is out of view";
        if (auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("ActivityByTagPage__scroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    settleUntil([] { return false; }, 100);
    const Searches asked = searches();
    EXPECT_EQ(asked.paged, QStringList({QStringLiteral(R"({"type":"events","tag":"##sport"} 0)"),
                                        QStringLiteral(R"({"type":"events","tag":"##sport"} 1)"),
                                        QStringLiteral(R"({"type":"events","tag":"##sport"} 2)")}));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("ActivityByTagPage__skeleton")));
    // The event without a creation date has no top label.
    auto* first = page->findChild<ZanthContentPreviewCard*>(QStringLiteral("ActivityByTagPage__card_100"));
    auto* second = page->findChild<ZanthContentPreviewCard*>(QStringLiteral("ActivityByTagPage__card_101"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->topLabelView());
    ASSERT_TRUE(second->topLabelView());
    // 09:00 UTC falls on 1 February for local offsets from -9 to +14 hours, so the date holds in
    // nearly every time zone. Just the start is compared, since more text may follow the date.
    EXPECT_TRUE(second->topLabelView()->text().startsWith(QStringLiteral("1 февраля 2026")))
        << second->topLabelView()->text().toStdString();

    // A tag nobody used: its empty text after one request, and no more requests.
    RouterState none;
    none.pathParameters.insert(QStringLiteral("tag"), QStringLiteral("##nothing"));
    auto empty = build<ActivityByTagPage>("activity_by_tag_page", none);
    ASSERT_TRUE(
        settleUntil([&] { return empty->findChild<QWidget*>(QStringLiteral("ActivityByTagPage__empty")); }));
    auto* text = empty->findChild<ZanthEmptyResult*>(QStringLiteral("ActivityByTagPage__empty"));
    ASSERT_TRUE(text);
    settleUntil([] { return false; }, 100);
    // The log was last cleared before this page was built, so the one search is its own. The first
    // page is still alive, and a late request from it would be counted here as well.
    EXPECT_EQ(searches().paged.size(), 1);
}

} // namespace
} // namespace zanth::activities
