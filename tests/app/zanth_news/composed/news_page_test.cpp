/*
 * Runs the news page, with its section tabs, feed and stories strip, against a stand whose
 * content, delays and replies the tests set. The feed and the strip send their searches to the
 * same path, so tests tell them apart by the type in the request body, and several empty the
 * stories first so that a scripted reply reaches the feed. Tests act through clicks, keys and
 * wheel events, wait for the stores to finish, and then compare the widgets, the stores and the
 * recorded requests. Where something must not happen, they let the event loop run for a fixed time
 * before they look.
 */
#include "news_stand.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_news/pages/news_page.h"
#include "zanth_stories/ui/list_of_stories.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace zanth::news::testing {
namespace {

namespace bj = boost::json;

class NewsPages : public NewsStand {
protected:
    // The page goes before the stores it shows.
    void TearDown() override {
        page.reset();
        // Lets events left over from the page's destruction run while the stores still exist.
        QCoreApplication::processEvents();
        NewsStand::TearDown();
    }
    // Builds the page and runs the loop for the default 100 ms. This does not promise that
    // anything has loaded: a test that needs cards or stories waits for them itself.
    void open() {
        NewsPagesContext context;
        context.kit = &kit;
        context.news = &news();
        context.stories = &stories();
        context.cards.kit = &kit;
        context.cards.open = [this](const CmsNews& item) { opened.push_back(item.id); };
        context.openStory = [this](std::int64_t id) { openedStories.push_back(id); };
        // Records the error and finishes at once, which to the page is a dialog the user has
        // already closed.
        context.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            errors << error + QStringLiteral(" | ") + requestId;
            co_return;
        };
        page = std::make_unique<NewsPage>(context);
        page->resize(800, 900);
        page->show();
        settle();
    }
    // Uses up the whole time, even when nothing happens. It suits checks that something stays
    // away, while waitUntil suits things that are bound to come.
    void settle(int ms = 100) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Finds the tab by object name on every call and gives null when there is none. Rows are
    // rebuilt as sections change, so a pointer kept across a change could be stale.
    ZanthClickable* tab(const QString& title) { return page->findChild<ZanthClickable*>(QStringLiteral("NewsTab-") + title); }
    // The tab must be in the page at this moment, since neither lookup is tested for null.
    QColor tabColour(const QString& title) {
        auto* label = tab(title)->findChild<TextView*>(QStringLiteral("NewsTabLabel"));
        return label->style().colour;
    }
    int placeholders() { return int(page->findChildren<NewsSkeleton*>().size()); }
    // Hidden cards are left out. The order is that of the widget tree, which need not be the
    // feed's, so tests that care about order read it from the store.
    QList<NewsItem*> cards() {
        QList<NewsItem*> shown;
        for (NewsItem* card : page->findChildren<NewsItem*>())
            if (card->isVisible())
                shown << card;
        return shown;
    }

    KitContext kit;
    // Declared after the kit, which therefore outlives it.
    std::unique_ptr<NewsPage> page;
    std::vector<std::int64_t> opened;
    std::vector<std::int64_t> openedStories;
    QStringList errors;
};

TEST_F(NewsPages, TheFeedLoadsUnderPlaceholdersAndTheChosenTabIsGreen) {
    // The delay of 500 ms is longer than the 100 ms that open() spends, so the placeholders are
    // counted while the reply is still on its way.
    stand.control("PUT", "/_stand/content/delay", R"({"ms": 500})");
    open();
    EXPECT_EQ(placeholders(), 3) << "three placeholders while the feed loads";
    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty(); }));
    settle();
    EXPECT_EQ(tabColour(QStringLiteral("ГО")), QColor(0xFF42AB44));
    EXPECT_EQ(tabColour(QStringLiteral("РФ")), QColor(kit.theme().colors().secondaryText));
    EXPECT_EQ(page->appBar()->height(), NewsPage::kBarWithStrip);
    EXPECT_EQ(tab(QStringLiteral("РФ"))->inkSurface()->accessibleName(), QStringLiteral("РФ"));
    stand.control("PUT", "/_stand/content/delay", R"({"ms": 0})");

    // A real click on the other tab chooses it at once.
    QTest::mouseClick(tab(QStringLiteral("РФ"))->inkSurface(), Qt::LeftButton);
    // The filter is part of the condition because isLoading() can still be false just after the
    // click, before the new section is asked for.
    ASSERT_TRUE(waitUntil([] { return news().currentFilter().section == QStringLiteral("РФ") && !news().isLoading(); }));
    settle();
    EXPECT_EQ(tabColour(QStringLiteral("РФ")), QColor(0xFF42AB44));
    for (NewsItem* card : cards())
        EXPECT_EQ(card->news()->section, QStringLiteral("РФ"));

    // A section seen before comes back from what is held, without placeholders or a request.
    stand.clearRequests();
    QTest::mouseClick(tab(QStringLiteral("ГО"))->inkSurface(), Qt::LeftButton);
    // A short turn of the loop with no wait on the store: the section has to be back from memory
    // within it, and a request sent in that time would be recorded.
    settle(50);
    EXPECT_EQ(placeholders(), 0);
    EXPECT_FALSE(cards().isEmpty());
    EXPECT_TRUE(stand.requests(kSearch).empty());
}

// Both feed and strip are full before the failure is scripted, so what is on show afterwards can
// be compared with a known state.
TEST_F(NewsPages, AFailedRefreshKeepsTheFeedAndTheStripWithTheError) {
    open();
    ASSERT_TRUE(waitUntil([this] {
        return !cards().isEmpty() && !news().isLoading() && !stories().isLoading() &&
               !page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^StorySmall-"))).isEmpty();
    }));
    // The counts are taken from the stores, not from the widgets, because only part of the feed
    // needs to be on screen.
    const qsizetype shownNews = news().filteredNews().size();
    const qsizetype shownStories = stories().filteredStories().size();
    stand.clearRequests();
    // The feed's first page and the strip's both answered 500.
    scriptFailure(kSearch, 2);
    QTest::keyClick(page->list(), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([this] {
        // At least two searches, since one F5 reloads both the feed and the strip. The error is
        // waited for as well, as it may be reported after loading has ended.
        return stand.requests(kSearch).size() >= 2 && !news().isLoading() && !stories().isLoading() &&
               !errors.isEmpty();
    }));
    settle();
    EXPECT_EQ(news().filteredNews().size(), shownNews);
    EXPECT_EQ(stories().filteredStories().size(), shownStories);
    EXPECT_FALSE(cards().isEmpty()) << "the cards stay under the error";
    EXPECT_TRUE(page->findChildren<ZanthEmptyResult*>().isEmpty() ||
                std::none_of(page->findChildren<ZanthEmptyResult*>().begin(), page->findChildren<ZanthEmptyResult*>().end(),
                             [](QWidget* w) { return w->isVisible(); }))
        << "no \"no news\" under the error";
    EXPECT_FALSE(page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^StorySmall-"))).isEmpty());
    // Pages are numbered from 0. A refresh that carried on from where paging had stopped would
    // send a higher number.
    const auto bodies = searchBodies();
    for (const auto& body : bodies)
        EXPECT_EQ(body.at("pageInfo").at("page").as_int64(), 0) << "a refresh asks the first pages again";

    // A refresh that succeeds puts the first page in place of what was shown.
    stand.clearRequests();
    // Cleared so that the check after the second F5 sees the errors of that refresh alone.
    errors.clear();
    QTest::keyClick(page->list(), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([this] {
        return stand.requests(kSearch).size() >= 2 && !news().isLoading() && !stories().isLoading();
    }));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(cards().isEmpty());
    EXPECT_FALSE(stories().filteredStories().isEmpty());
}

// Separates the tail of a flick, which hits the top while still turning, from a new turn made
// after a pause. The first must leave the feed alone and the second must refresh it once.
TEST_F(NewsPages, AWheelFlickToTheTopReloadsNothingAndATurnAfterARestRefreshesOnce) {
    open();
    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty() && !news().isLoading() && !stories().isLoading(); }));
    VirtualList* list = page->list();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300) << "the feed is long enough to flick";
    bar->setValue(300);
    settle();
    stand.clearRequests();
    // Sends one wheel step upwards: Qt counts in eighths of a degree, so 120 is the usual 15
    // degree notch. The time stamp is the test's own, so the gaps between turns do not depend on
    // how fast the machine runs.
    const auto notch = [list](quint64 at) {
        QWidget* viewport = list->viewport();
        const QPointF where = viewport->rect().center();
        QWheelEvent wheel(where, viewport->mapToGlobal(where), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(at);
        QApplication::sendEvent(viewport, &wheel);
    };
    quint64 at = 50'000;
    // Turns 30 ms apart until the bar reaches the top. The cap of 200 ends the loop if the list
    // does not move, and the ASSERT after it then reports that.
    for (int i = 0; i < 200 && bar->value() > bar->minimum(); ++i, at += 30)
        notch(at);
    ASSERT_EQ(bar->value(), bar->minimum());
    // Eight more turns at the same pace, now with nowhere to scroll. No rest lies between them and
    // the flick, so they still belong to it.
    for (int i = 0; i < 8; ++i, at += 30)
        notch(at);
    settle();
    EXPECT_TRUE(stand.requests(kSearch).empty()) << "the flick's tail at the top reloads nothing";

    // The loop has already moved the time 30 ms past the last turn, so the gap here is the rest
    // time plus 30 ms, just over the limit.
    notch(at + PullToRefresh::kWheelRestMs);
    ASSERT_TRUE(waitUntil([this] { return stand.requests(kSearch).size() >= 2 && !news().isLoading(); }));
    settle();
    // One refresh: the section's first page, the important news and the strip's first page.
    int sectionPages = 0;
    for (const auto& body : searchBodies()) {
        EXPECT_EQ(body.at("pageInfo").at("page").as_int64(), 0) << bj::serialize(body);
        // Of the searches in a refresh, just the section's own names a section. Counting these
        // tells one refresh from two, whatever the total number of requests.
        if (body.at("contentInfo").as_object().contains("section"))
            ++sectionPages;
    }
    EXPECT_EQ(sectionPages, 1);
}

TEST_F(NewsPages, TheEndOfAPageAsksForTheNextOnce) {
    open();
    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty() && !news().isLoading(); }));
    stand.clearRequests();
    VirtualList* list = page->list();
    // The stories strip pages on by itself once its first page shows: only the news count here.
    const auto newsBodies = [this] {
        std::vector<boost::json::value> bodies;
        for (const auto& body : searchBodies())
            if (body.at("contentInfo").at("type") == "news")
                bodies.push_back(body);
        return bodies;
    };
    // The maximum can move as rows are laid out, so the bar is sent to it again on each turn. The
    // loop ends with the first request, or after 200 turns of 30 ms, about 6 seconds.
    for (int i = 0; i < 200 && newsBodies().empty(); ++i) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        settle(30);
    }
    ASSERT_TRUE(waitUntil([] { return news().filteredNews().size() == 20; }));
    settle();
    // Read again after the loop has settled, so a second request for the same page would be in the
    // list. Page 1 is the second page, as counting starts at 0.
    const auto bodies = newsBodies();
    ASSERT_EQ(bodies.size(), 1u) << "one request for the second page";
    EXPECT_EQ(bodies[0].at("pageInfo").at("page").as_int64(), 1);
    // Twenty cards and one row that is not a card. A loading row left at the end would make it 22.
    EXPECT_EQ(page->rows().rowCount(), 21) << "20 of 20: the list ends after the last card";
}

TEST_F(NewsPages, AnEmptySectionSaysSoAndAFailureOpensTheDialogOnce) {
    // No news and no stories: a scripted reply of the search path would go to whichever of the
    // feed and the stories strip asks first, and without stories the strip asks once only.
    stand.control("PUT", "/_stand/content/news", "[]");
    stand.control("PUT", "/_stand/content/stories", "[]");
    open();
    ASSERT_TRUE(waitUntil([this] { return page->findChild<ZanthEmptyResult*>(QStringLiteral("NewsEmpty")) != nullptr; }));
    // The strip's one request has to be out of the way before the failure is scripted below, or
    // the strip might take the reply meant for the feed.
    ASSERT_TRUE(waitUntil([this] {
        for (const auto& body : searchBodies())
            if (body.at("contentInfo").at("type") == "stories")
                return true;
        return false;
    }));
    settle(300);
    auto* empty = page->findChild<ZanthEmptyResult*>(QStringLiteral("NewsEmpty"));
    // All texts of the empty result are gathered, so the check does not depend on which label
    // carries the message. The message names the section that is chosen.
    QStringList texts;
    for (TextView* text : empty->findChildren<TextView*>())
        texts << text->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("По запросу \"ГО\" новостей не найдено"))) << texts.join('|').toStdString();
    EXPECT_EQ(page->rows().rowCount(), 2);

    // One reply with status 500, for the section about to be clicked.
    scriptSearch(bj::object{{"success", false}, {"errors", bj::array()}}, 1, 500);
    QTest::mouseClick(tab(QStringLiteral("РФ"))->inkSurface(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !errors.isEmpty(); }));
    settle(300);
    // The 300 ms before this leave time for a second report of the same failure, which would make
    // the count 2.
    ASSERT_EQ(errors.size(), 1) << "once for the failure";
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Не удалось загрузить новости"))) << errors[0].toStdString();
    // The callback returned straight away, so the dialog counts as closed and the flag must be
    // down again.
    EXPECT_FALSE(news().hasNetworkError()) << "closing the dialog clears the error";
}

TEST_F(NewsPages, CardsOpenTheirItemAndLosingTheFrameFollowsTheViewedMark) {
    open();
    ASSERT_TRUE(waitUntil([this] { return !cards().isEmpty(); }));
    // The loop runs to the end, so this is the last unviewed card found. Any one will do, but
    // there has to be one, as a viewed card has no frame to lose.
    NewsItem* card = nullptr;
    for (NewsItem* shown : cards())
        if (!shown->news()->summary->isViewed())
            card = shown;
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->framed());
    EXPECT_EQ(card->surface()->accessibleName(), card->news()->title);
    QTest::mouseClick(card->surface(), Qt::LeftButton);
    // No wait stands between the click and this check: the card must call back within the click.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], card->news()->id);
    // The mark is set on the summary that the card itself holds, and the frame is read back at
    // once, so it has to follow the mark without a reload.
    card->news()->summary->setIsViewed(true);
    EXPECT_FALSE(card->framed());
}

// Rows are made anew as sections change and pages come: Tab still walks the sections, then the
// cards in the feed's order.
TEST_F(NewsPages, TabWalksTheSectionsThenTheCardsInTheFeedsOrder) {
    open();
    ASSERT_TRUE(waitUntil([this] { return cards().size() >= 3 && !news().isLoading(); }));
    // Qt reports a focus widget only for the active window, so without this the walk could read no
    // names.
    QApplication::setActiveWindow(page.get());
    const auto walk = [this] {
        // A card that takes the focus scrolls into view, so the last walk may have left the
        // sections' row above it: back to the top first.
        page->list()->verticalScrollBar()->setValue(0);
        settle();
        ZanthClickable* first = tab(QStringLiteral("ГО"));
        if (!first)
            return QStringList{QStringLiteral("(no section tabs)")};
        first->inkSurface()->setFocus(Qt::TabFocusReason);
        QStringList names;
        // Five names for two sections and three cards. The name is noted before Tab is pressed, so
        // the first entry is the tab where the walk starts.
        for (int i = 0; i < 5; ++i) {
            QWidget* focused = QApplication::focusWidget();
            names << (focused ? focused->accessibleName() : QStringLiteral("(none)"));
            // The key goes to whichever widget has the focus now, so the walk follows the real
            // chain. If the focus is lost, the remaining entries read "(none)" and the comparison
            // shows where.
            if (focused)
                QTest::keyClick(focused, Qt::Key_Tab);
        }
        return names;
    };
    // Works out the list from the store on each call, so the second comparison uses the feed as it
    // is after the sections were switched.
    const auto expected = [] {
        const QList<CmsNews> feed = news().filteredNews();
        return QStringList{QStringLiteral("ГО"), QStringLiteral("РФ"), feed[0].title, feed[1].title, feed[2].title};
    };
    EXPECT_EQ(walk(), expected());

    page->list()->verticalScrollBar()->setValue(0);
    settle();
    ASSERT_TRUE(tab(QStringLiteral("РФ")));
    QTest::mouseClick(tab(QStringLiteral("РФ"))->inkSurface(), Qt::LeftButton);
    // The first item's section is checked too, because the store may stop loading while the feed
    // still belongs to the section before. Three items are needed for the names in expected().
    ASSERT_TRUE(waitUntil([] { return !news().isLoading() && news().filteredNews().size() >= 3 && news().filteredNews()[0].section == QStringLiteral("РФ"); }));
    QTest::mouseClick(tab(QStringLiteral("ГО"))->inkSurface(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !news().isLoading() && news().filteredNews().size() >= 3 && news().filteredNews()[0].section == QStringLiteral("ГО"); }));
    settle();
    EXPECT_EQ(walk(), expected()) << "after a section's rows came and went";
}

// Replies no server should send: each loads no crash, no endless paging and no stack of dialogs.
TEST_F(NewsPages, BadRepliesNeitherCrashNorPageEndlesslyNorStackDialogs) {
    // The range leaves out its end, so this is nine news, and the broken one makes ten. The other
    // ranges follow the same rule: from 1 to 11 gives the 10 that are expected to be held.
    bj::array textId = newsRange(1, 10);
    bj::object broken = newsJson(10);
    broken["id"] = "десять";
    textId.push_back(broken);
    bj::array huge = newsRange(1, 11);
    // 1 << 20 is 1,048,576 characters.
    const std::string megabyte(1 << 20, 'x');
    huge[0].as_object()["title"] = "<b>Жирный</b> <img src=\"file:///etc/passwd\"> <a href=\"javascript:alert(1)\">ссылка</a>";
    huge[1].as_object()["title"] = megabyte;
    huge[2].as_object()["additionalAttributes"] = bj::object{{"content", megabyte}};
    struct Case {
        const char* what;
        bj::object firstPage;
        int held; // 0: the page fails
        std::optional<bj::object> thereafter = std::nullopt; // every later page
    };
    // One bad id fails its whole page: the nine good news beside it are not held either. In the
    // last case 25 are promised but the same ten ids come again, so the count must stay at 10. The
    // helper is written as testing::page because the fixture's member page hides it inside a test.
    const Case cases[] = {
        {"an id that is a text", testing::page(textId, 30), 0},
        {"data that is no list", bj::object{{"success", true}, {"total", 30}, {"data", "нет"}}, 0},
        {"a 1 MB title and body, markup in a title", testing::page(huge, 10), 10},
        {"10,000 news in one page", testing::page(newsRange(1, 10001), 10000), 10000},
        // More is promised but never comes: a next page without news ends the paging.
        {"a total the pages never reach", testing::page(newsRange(1, 11), 25), 10, testing::page(bj::array{}, 25)},
        {"next pages of the held ids alone", testing::page(newsRange(1, 11), 25), 10, testing::page(newsRange(1, 11), 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page goes before the store is cleared, so the old page does not answer the clearing
        // with requests of its own.
        page.reset();
        QCoreApplication::processEvents();
        errors.clear();
        news().clear();
        // Without stories the strip asks once, before the feed: the scripts reach the feed.
        stand.control("PUT", "/_stand/content/news", "[]");
        stand.control("PUT", "/_stand/content/stories", "[]");
        scriptSearch(c.firstPage);
        // Up to 50 further replies for cases that script their later pages. The value -1 marks a
        // case without such a script, so there is nothing to remove afterwards.
        const std::int64_t later = c.thereafter ? scriptSearch(*c.thereafter, 50) : -1;
        stand.clearRequests();
        open();
        ASSERT_TRUE(waitUntil([] { return !news().isLoading(); }));
        VirtualList* list = page->list();
        // Twenty trips to the bottom, each a chance to ask for more. A feed that asked every time
        // would go far beyond the limit of three searches checked below.
        for (int i = 0; i < 20; ++i) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            settle(30);
        }
        std::size_t newsSearches = 0;
        // The strip's searches are left out, since they say nothing about the feed's paging.
        for (const auto& body : searchBodies())
            newsSearches += body.at("contentInfo").at("type") == "news";
        EXPECT_LE(newsSearches, 3u) << "the feed asks again only a bounded number of times";
        EXPECT_LE(errors.size(), 1) << errors.join(QStringLiteral("; ")).toStdString();
        // The replies that were not used are withdrawn, otherwise the next case would be served
        // with them.
        if (later >= 0)
            stand.removeScript(later);
        // A page that fails must report exactly one error and leave the store empty; a page that
        // is accepted must report none and hold the stated number.
        if (c.held == 0) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Не удалось загрузить новости"))) << errors[0].toStdString();
            EXPECT_TRUE(news().filteredNews().isEmpty()) << "nothing of a malformed page is held";
        } else {
            EXPECT_TRUE(errors.isEmpty());
            EXPECT_EQ(news().filteredNews().size(), c.held);
        }
        // Picks the third case by its address, which works because c is a reference into the
        // array. The index has to follow if the cases are reordered.
        if (&c == &cases[2]) {
            // The markup of a title shows as its own characters.
            list->verticalScrollBar()->setValue(0);
            settle();
            const QString markup = QString::fromStdString(std::string(huge[0].at("title").as_string()));
            QStringList titles;
            for (NewsItem* card : cards())
                titles << card->findChild<TextView*>(QStringLiteral("NewsItemTitle"))->text();
            // The message is cut to 300 characters because one of the titles is a megabyte long.
            EXPECT_TRUE(titles.contains(markup)) << titles.join(QStringLiteral(" | ")).left(300).toStdString();
        }
    }
}

// The stories store is shared with the main page, so the news page may change its filter only
// while it is open. The filter is read once with the page alive and once after it is gone.
TEST_F(NewsPages, TheStripShowsTheStoriesAndLeavingGivesBackTheMainPagesFilter) {
    open();
    ASSERT_TRUE(waitUntil([] { return !stories().isLoading() && !stories().filteredStories().isEmpty(); }));
    settle();
    auto* strip = page->findChild<stories::ListOfStories*>();
    ASSERT_TRUE(strip);
    EXPECT_EQ(stories().currentFilter(), cmsStoriesFilter()) << "the news show every story";
    EXPECT_GE(strip->cellCount(), 10);
    // Destroying the page stands for leaving it, and giving the filter back is tied to that.
    page.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(stories().currentFilter(), stories::StoriesState::mainPageFilter());
}

TEST_F(NewsPages, TheStripAsksTheNextStoriesOnlyWhenItsPlaceholderComesIntoView) {
    // Lists the page numbers of the strip's searches in the order they were sent, which shows
    // repeats and gaps as well as the count.
    const auto storyPages = [this] {
        std::vector<std::int64_t> pages;
        for (const auto& body : searchBodies())
            if (body.at("contentInfo").at("type") == "stories")
                pages.push_back(body.at("pageInfo").at("page").as_int64());
        return pages;
    };
    open();
    ASSERT_TRUE(waitUntil([this] {
        return !stories().isLoading() && !page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^StorySmall-"))).isEmpty();
    }));
    settle(300);
    // Without a further page there would be no placeholder to bring into view, and the rest of the
    // test would prove nothing.
    ASSERT_TRUE(stories().canLoadMore()) << "the stand holds more than a page of stories";
    EXPECT_EQ(storyPages(), std::vector<std::int64_t>{0}) << "the placeholder stands out of view";

    // The wheel to the right over the strip turns it to its end.
    auto* strip = page->findChild<stories::ListOfStories*>();
    ASSERT_TRUE(strip);
    auto* scroll = strip->findChild<QScrollArea*>(QStringLiteral("ListOfStoriesScroll"));
    ASSERT_TRUE(scroll);
    // Stops as soon as a second request is seen, and after 100 turns at the latest. A negative
    // horizontal step of 120 is one notch to the right.
    for (int i = 0; i < 100 && storyPages().size() < 2; ++i) {
        QWidget* viewport = scroll->viewport();
        const QPointF where = viewport->rect().center();
        QWheelEvent wheel(where, viewport->mapToGlobal(where), QPoint(), QPoint(-120, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return storyPages().size() >= 2; }));
    // Compared as a whole list: a page asked for twice would give 0, 1, 1 and fail.
    EXPECT_EQ(storyPages(), (std::vector<std::int64_t>{0, 1}));
}

} // namespace
} // namespace zanth::news::testing
