// The health pages over the stand, built by their routes: the offices twenty at a time with the
// loading row asking for the next page, a pull, a failing server asked once, the office's picture,
// and an office's page with its recommendations' sheets.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_modal_bottom_sheet_info.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_health/pages/for_homies_health_main.h"
#include "zanth_health/pages/for_homies_health_page.h"
#include "zanth_health/ui/health_item_skeleton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <boost/json.hpp>

#include <memory>

namespace zanth::health {
namespace {

// Scripted answers and the request log are both keyed by this path, so it has to stay the path the
// page's search really uses; otherwise pagesAsked() would find nothing to report.
constexpr const char* kSearch = "/lumo-cms/api/v1/content/search";

// Polls instead of waiting for a signal: events are run until the condition holds or the time is
// up. The condition is called many times, so it must only look and change nothing. It is read once
// more at the end, so a state reached in the very last pass still counts.
bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    // A pass is limited to 10 ms, so the condition and the deadline are looked at again even while
    // events keep coming.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets the page's queued rebuilds and the loading row's checks run out.
void drain() {
    // Used before checks that nothing more was asked. There is no condition to wait for in that
    // case, so a fixed 20 passes give an unwanted request its chance to appear in the log.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The centre is taken from the widget's own rectangle, so the widget must already be laid out when
// this is called.
void click(QWidget* stop) { QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center()); }

void tap(ZanthShadowedListItem* row) { click(row->surface()); }

// The press goes to the scale-tap widget when the tile has one, and to the ink surface otherwise.
// The casts give both arms of the conditional one common pointer type.
void tap(ZanthGeneratedMenuListTile* tile) {
    ZanthClickable* clickable = tile->clickable();
    click(clickable->scaleTap() ? static_cast<QWidget*>(clickable->scaleTap()) : static_cast<QWidget*>(clickable->inkSurface()));
}

// Office number id is dated id minutes before 09:00 UTC, so number 1 is the newest at 08:59 and
// number 45 the oldest at 08:15. Newest-first order is therefore the same as id order, and row n
// shows office n + 1. The id is also put into the category, which makes the text of each row
// unique.
std::string offices(int count, const char* category = "Стоматологический кабинет") {
    boost::json::array all;
    for (int id = 1; id <= count; ++id)
        all.push_back(boost::json::object{
            {"id", id},
            {"title", QStringLiteral("Кабинет %1").arg(id).toStdString()},
            {"type", "health"},
            {"publishDate", QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).addSecs(-id * 60).toString(Qt::ISODate).toStdString()},
            {"additionalAttributes",
             boost::json::object{{"category", QStringLiteral("%1 %2").arg(QString::fromUtf8(category)).arg(id).toStdString()}}}});
    return boost::json::serialize(all);
}

// Fixture for a signed-in user with a pin set and the workspace unlocked and initialized. Tests
// first decide what the stand answers, then build a page by its route, and at the end compare the
// log of searches with what the page shows.
class HealthPages : public testing_support::SignedInStand {
protected:
    // The base runs first, because the settings used right after it belong to the base fixture.
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    // May be called again in the middle of a test: the page keeps what it has already loaded, and
    // the new list shows up only with its next request.
    void serve(const std::string& list) {
        stand.control("PUT", "/_stand/content/health", QByteArray::fromStdString(list));
    }
    // The pages the health searches asked for since the last look.
    QList<int> pagesAsked() {
        // Reading also clears the log, so two calls never report the same request: the first test
        // sees {0}, then {1, 2}, then {0}. Each body is checked on the way to ask for the health
        // type and nothing else in contentInfo.
        QList<int> pages;
        for (const auto& request : stand.requests(QString::fromUtf8(kSearch))) {
            const auto body = boost::json::parse(request.body.toStdString()).as_object();
            EXPECT_EQ(boost::json::serialize(body.at("contentInfo")), R"({"type":"health"})");
            pages << int(body.at("pageInfo").at("page").as_int64());
        }
        stand.clearRequests();
        return pages;
    }
    // Takes the builder from the route table, so a test also proves that the route exists and
    // yields the expected page type. An unknown route or another type records a failure and gives
    // null; callers check the pointer before they go on. The caller owns the page.
    template <typename Page> std::unique_ptr<Page> build(const char* route, RouterState state = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        if (index < 0)
            return nullptr;
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        if (page) {
            // With this attribute show() still lays the page out and makes its widgets visible,
            // but no window appears. The fixed size matters: it decides how many rows are in view,
            // and so whether the loading row is reached without scrolling.
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->resize(800, 1200);
            page->show();
        }
        return page;
    }
    // The maximum is the one known at the moment of the call. It grows as pages are added, so a
    // test scrolls again after each page.
    static void scrollToEnd(ForHomiesHealthMain& page) {
        QScrollBar* bar = page.list()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
};

// With 45 offices and pages of 20 the counts run 20, 40, 45, and the last page brings only 5.
TEST_F(HealthPages, TheLoadingRowAsksForTheNextPageUntilAllFortyFiveAreShown) {
    serve(offices(45));
    auto page = build<ForHomiesHealthMain>("for_homies_health_main");
    ASSERT_TRUE(page);
    // Both halves are needed: the count shows that page 0 arrived, and the loading row shows that
    // the list knows there is more.
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == 20 && page->hasLoadingRow(); }));
    drain();
    EXPECT_EQ(pagesAsked(), QList<int>{0}) << "the loading row stays below the view";
    // Each scroll brings the loading row into view once and should cost one request. Waiting for
    // isLoading() to end as well keeps the next scroll from falling into a load that is still
    // running.
    for (int shown : {40, 45}) {
        scrollToEnd(*page);
        ASSERT_TRUE(settleUntil([&] { return page->officeCount() == shown && !page->state().isLoading(); })) << shown;
    }
    drain();
    // Two scrolls, two searches. A page 3 here would mean that the total of 45 did not stop the
    // paging.
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2}));
    EXPECT_FALSE(page->hasLoadingRow()) << "all 45 are shown";
    EXPECT_FALSE(page->state().canLoadMore());
    // After the scrolling row 0 may have no widget, so the list goes back to the top and the test
    // waits until the row is made again.
    page->list()->scrollToRow(0);
    ASSERT_TRUE(settleUntil([&] { return page->row(0) != nullptr; }));
    EXPECT_EQ(page->row(0)->accessibleName(), QStringLiteral("Стоматологический кабинет 1"));

    // A pull asks for page 0 again and shows its answer alone.
    serve(offices(3));
    PullToRefresh* pull = page->list()->findChild<PullToRefresh*>();
    ASSERT_TRUE(pull);
    ASSERT_TRUE(pull->refresh());
    // 45 offices were shown before. Adding the new answer to them would give 48, so a count of 3
    // proves that the old pages were replaced.
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == 3 && !page->state().isLoading(); }));
    drain();
    EXPECT_EQ(pagesAsked(), QList<int>{0});
    EXPECT_FALSE(page->hasLoadingRow());
}

TEST_F(HealthPages, AFailingServerIsAskedOnceUntilAPull) {
    testsupport::StandScript failing;
    failing.method = "POST";
    failing.path = kSearch;
    failing.status = 500;
    failing.json = R"({"success": false, "errors": []})";
    failing.times = 0;
    // The script's id is kept, because the failure has to be lifted before the pull further down.
    const std::int64_t script = stand.script(failing);
    auto page = build<ForHomiesHealthMain>("for_homies_health_main");
    ASSERT_TRUE(page);
    // isLoading() alone could be false before the first search has begun; the error text shows
    // that the search ran and failed.
    ASSERT_TRUE(settleUntil([&] { return !page->state().isLoading() && !page->state().error().isEmpty(); }));
    drain();
    // The loading row stands in view, rebuilt after the failure: it does not ask again by itself.
    ASSERT_TRUE(page->loadingRow());
    EXPECT_EQ(page->officeCount(), 0);
    EXPECT_EQ(pagesAsked(), QList<int>{0});
    // Only the beginning is compared, so whatever the page adds after the category is accepted.
    EXPECT_TRUE(page->state().error().startsWith(QStringLiteral("Не удалось загрузить информацию по категории \"здоровье\"")))
        << page->state().error().toStdString();

    stand.removeScript(script);
    serve(offices(2));
    // The pull lifts the hold that the error put on asking. No page had arrived, so it is page 0
    // that is asked for again.
    ASSERT_TRUE(page->list()->findChild<PullToRefresh*>()->refresh());
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == 2; }));
    EXPECT_EQ(pagesAsked(), QList<int>{0});
}

TEST_F(HealthPages, AnOfficeShowsItsCategorysPictureAndOpensItsPage) {
    // Three shapes of an office: a category with a picture of its own, an empty category, and no
    // attributes at all. The last two must be drawn alike.
    serve(R"([{"id": 1, "title": "Медкабинет", "type": "health", "additionalAttributes": {"category": "Медицинский кабинет",
                "content": "Кабинет на втором этаже", "items": [{"id": "1", "title": "Первая помощь", "content": "Позвоните 2214"},
                                                                {"id": "2", "title": "Пустая"}]}},
              {"id": 2, "title": "Без категории", "type": "health", "additionalAttributes": {"category": ""}},
              {"id": 3, "title": "Без атрибутов", "type": "health"}])");
    auto page = build<ForHomiesHealthMain>("for_homies_health_main");
    // Rows are read directly below, so the wait includes the widget of the last one, not just the
    // count.
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == 3 && !page->hasLoadingRow() && page->row(2); }));
    UIImageView* picture = page->row(0)->pictureView();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->settings().source->endsWith(QStringLiteral("/getFile/lumo-cms/health/medcabinet")))
        << picture->settings().source->toStdString();
    // The request and the loaded image are awaited separately, so a failure tells whether the
    // picture was never asked for or never became an image.
    ASSERT_TRUE(settleUntil([&] { return !stand.requests(QStringLiteral("/storage/api/v1/getFile/lumo-cms/health/medcabinet")).empty(); }));
    ASSERT_TRUE(settleUntil([&] { return !picture->loadedImage().isNull(); })) << "the stand serves the picture";
    // Without a category the row may have no picture view, a view with no source, or one with an
    // empty source; all three count as no picture.
    for (int row : {1, 2}) {
        auto* view = page->row(row)->pictureView();
        EXPECT_TRUE(!view || !view->settings().source || view->settings().source->isEmpty()) << row;
        // Both offices do have a title, yet the row's title is empty: the row shows the category,
        // not the office's own title.
        EXPECT_TRUE(page->row(row)->titleView()->text().isEmpty()) << row;
    }

    // A tap opens the office's page by its route with the item.
    auto& router = ServiceRegistry::instance().get<ZanthRouter>();
    tap(page->row(0));
    ASSERT_TRUE(settleUntil([&] { return router.location().startsWith(QStringLiteral("/services/for-homies-health-main/1")); }))
        << router.location().toStdString();
}

// The list is one stop of Tab: the arrows move through the offices, and Enter opens the current one.
TEST_F(HealthPages, TheKeysMoveThroughTheOfficesAndEnterOpensOne) {
    serve(offices(3));
    auto page = build<ForHomiesHealthMain>("for_homies_health_main");
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == 3 && !page->hasLoadingRow() && page->row(2); }));
    VirtualList* list = page->list();
    EXPECT_TRUE(list->focusPolicy() & Qt::TabFocus);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(page->row(row)->accessibleName(), QStringLiteral("Стоматологический кабинет %1").arg(row + 1));
    // Rows count from 0. Two presses end on row 1 and not row 2, as one of them goes into entering
    // the list at row 0.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 2);
    auto& router = ServiceRegistry::instance().get<ZanthRouter>();
    QTest::keyClick(list, Qt::Key_Return);
    // The path carries the office's id and not its row: row 2 holds office 3.
    ASSERT_TRUE(settleUntil([&] { return router.location().startsWith(QStringLiteral("/services/for-homies-health-main/3")); }))
        << router.location().toStdString();
}

TEST_F(HealthPages, AnOfficesPageShowsItsRecommendationsAndTheirSheets) {
    RouterState state;
    // The office travels to the page in the route's extra, so no list has to be served for this
    // test.
    state.extra = QVariant::fromValue(CmsHealth::fromJson(boost::json::parse(
        R"({"id": 1, "title": "Медкабинет на Лесной", "additionalAttributes": {"category": "Медицинский кабинет",
             "content": "Кабинет на втором этаже", "items": [{"title": "Первая помощь", "content": "Позвоните 2214"},
                                                             {"title": "Пустая"}]}})").as_object()));
    auto page = build<ForHomiesHealthPage>("homies_health_page", state);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->titleView());
    EXPECT_EQ(page->titleView()->text(), QStringLiteral("Медкабинет на Лесной"));
    EXPECT_EQ(page->heading()->text(), QStringLiteral("Методические рекомендации"));
    ASSERT_EQ(page->recommendations().size(), 2);
    const struct {
        int row;
        const char* title;
        const char* text;
    } cases[] = {{0, "Первая помощь", "Позвоните 2214"}, {1, "Пустая", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The sheet is made without a parent page and belongs to the caller, which deletes it at
        // the end of each case.
        QWidget* sheet = ForHomiesHealthPage::recommendationSheet(ServiceRegistry::instance().get<KitContext>(),
                                                                  page->item().items()[c.row]);
        auto* info = qobject_cast<ZanthModalBottomSheetInfo*>(sheet);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->titleView()->text(), QString::fromUtf8(c.title));
        // An item without content may have no text view at all; that is read as an empty text.
        EXPECT_EQ(info->textView() ? info->textView()->text() : QString(), QString::fromUtf8(c.text));
        delete sheet;
    }
    // The row's own tap hands its sheet to be shown.
    std::unique_ptr<QWidget> shown;
    HealthPagesContext context;
    context.kit = &ServiceRegistry::instance().get<KitContext>();
    // The callback takes over the sheet. The pointer it fills is declared before the page and so
    // destroyed after it, which keeps the captured reference valid for the page's whole life.
    context.showSheet = [&shown](QWidget* sheet) { shown.reset(sheet); };
    // Built directly and not by its route, because the test has to hand in its own showSheet.
    ForHomiesHealthPage own(context, page->item());
    own.setAttribute(Qt::WA_DontShowOnScreen);
    own.resize(800, 1200);
    own.show();
    tap(own.recommendations()[0]);
    ASSERT_TRUE(settleUntil([&] { return shown != nullptr; }));
    auto* info = qobject_cast<ZanthModalBottomSheetInfo*>(shown.get());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->titleView()->text(), QStringLiteral("Первая помощь"));

    // The path alone, or an extra of another type, shows the empty item.
    for (const QVariant& extra : {QVariant(), QVariant(QStringLiteral("не офис"))}) {
        RouterState bare;
        bare.extra = extra;
        auto empty = build<ForHomiesHealthPage>("homies_health_page", bare);
        ASSERT_TRUE(empty);
        // A null title view is how an empty item shows itself here, while the heading stays in
        // place.
        EXPECT_EQ(empty->titleView(), nullptr);
        EXPECT_EQ(empty->heading()->text(), QStringLiteral("Методические рекомендации"));
        EXPECT_TRUE(empty->recommendations().isEmpty());
    }
}

// A server that sends far more than a page at once: all of it is in the list, only the rows in view
// have widgets, the last office can be scrolled to, and nothing more is asked.
TEST_F(HealthPages, AnAnswerFarLongerThanAPageIsShownWholeAndAsksForNoMore) {
    constexpr int kOffices = 10000;
    // Read by its limit, this envelope would leave 499 more pages to ask for: 10000 offices at 20
    // a page make 500. The data already holds all of them, so paging has to stop by what was
    // received.
    boost::json::object reply{{"success", true}, {"total", kOffices}, {"page", 0}, {"limit", 20}};
    reply["data"] = boost::json::parse(offices(kOffices));
    testsupport::StandScript huge;
    huge.method = "POST";
    huge.path = kSearch;
    huge.json = boost::json::serialize(reply);
    stand.script(huge);
    auto page = build<ForHomiesHealthMain>("for_homies_health_main");
    ASSERT_TRUE(page);
    // Reading 10000 offices takes longer than a usual page, hence 30 seconds in place of the
    // default 10.
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == kOffices && page->row(0); }, 30000));
    drain();
    EXPECT_FALSE(page->hasLoadingRow());
    EXPECT_EQ(pagesAsked(), QList<int>{0});
    EXPECT_LT(page->list()->createdWidgetCount(), 60) << "rows are made for the view, not for the answer";
    EXPECT_EQ(page->row(0)->accessibleName(), QStringLiteral("Стоматологический кабинет 1"));

    scrollToEnd(*page);
    ASSERT_TRUE(settleUntil([&] { return page->row(kOffices - 1) != nullptr; }));
    EXPECT_EQ(page->row(kOffices - 1)->accessibleName(), QStringLiteral("Стоматологический кабинет %1").arg(kOffices));
    // The object name is built from the id, so the last row, number 9999, is named with 10000.
    EXPECT_EQ(page->row(kOffices - 1)->objectName(), QStringLiteral("ForHomiesHealthMain__item_%1").arg(kOffices));
    EXPECT_EQ(page->row(0), nullptr) << "the first row's widget went back to the pool";
    // The same bound as before the jump to the end: the rows there must reuse widgets, not add a
    // new set.
    EXPECT_LT(page->list()->createdWidgetCount(), 60);
    drain();
    EXPECT_TRUE(pagesAsked().isEmpty());
}

TEST_F(HealthPages, ALostConnectionOffersTheRetryThatAsksForTheSamePage) {
    serve(offices(3));
    std::vector<std::function<void()>> retries;
    QObject context;
    // Subscribed before the page is built, because it is the page's very first search that loses
    // its connection.
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retries.push_back(e.callback); });
    testsupport::StandScript dropped;
    dropped.path = kSearch;
    dropped.fault = testsupport::StandFault::Drop;
    dropped.times = 0;
    const std::int64_t script = stand.script(dropped);
    auto page = build<ForHomiesHealthMain>("for_homies_health_main");
    // Exactly one event for one lost search; a page that kept asking by itself would collect more
    // callbacks.
    ASSERT_TRUE(settleUntil([&] { return retries.size() == 1 && !page->state().isLoading(); }));
    EXPECT_EQ(page->officeCount(), 0);
    stand.removeScript(script);
    // Drops the lost attempts from the log, so the last check counts the retry alone.
    stand.clearRequests();
    // Calls the callback the event carried, as a retry would. The dropped page was page 0, so page
    // 0 is what must be asked for again.
    retries.front()();
    ASSERT_TRUE(settleUntil([&] { return page->officeCount() == 3 && !page->hasLoadingRow(); }));
    EXPECT_EQ(pagesAsked(), QList<int>{0});
}

} // namespace
} // namespace zanth::health
