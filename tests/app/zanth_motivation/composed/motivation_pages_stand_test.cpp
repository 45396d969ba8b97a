// The points programme's pages offscreen over the stand, found by what they show.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/clock.h"
#include "zanth_motivation/pages/motivation_detail_pages.h"
#include "zanth_motivation/pages/motivation_page.h"
#include "zanth_motivation/pages/motivation_rating_page.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/ui/motivation_elements.h"
#include "zanth_motivation/ui/motivation_image_view.h"
#include "app/zanth_motivation/composed/motivation_stand_support.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QDeadlineTimer>

#include <algorithm>
#include <memory>

namespace zanth::motivation {
namespace {

using testing_support::runSync;

// Prefix of the service's addresses on the stand. StandScript paths and stand.requests() take it
// in full, while count() adds it itself, so its callers pass just the tail, such as
// "/campaign/list". Passing a full path to count() would double the prefix and match nothing.
const QString kServicePath = QStringLiteral("/lumo-nm/api/v1");

// Builds the real repository and state over the stand's service, then lets a test open one page at
// a time through show(). Tests wait with settleUntil(), look widgets up by object name or shown
// text, and read the stand's record of requests to see what was asked. The state outlives the
// pages, so a second page opened in the same test meets whatever the first one left in it.
class MotivationPagesStand : public testing_support::SignedInStand {
protected:
    // The base goes first because the repository is built from api() and userErrors(). The
    // repository must exist before the state is made from services, and the context is filled
    // last, once there is a state to point at.
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<MotivationRepository>(api(), userErrors());
        // A callback rather than a pointer: it reads the member at the moment of the call, so it
        // gives whatever repository the fixture then holds, and null once that is reset.
        services.repository = [this] { return repository.get(); };
        module = std::make_unique<MotivationState>(services);
        context.kit = &kit;
        context.state = module.get();
        context.services = services;
    }
    // Taken down in the reverse order of building. The page goes while the state it was given is
    // still alive, the state goes while its repository callback still has a repository to return,
    // and the stand's base comes last. Another order would leave a widget or a state holding a
    // pointer to something already destroyed.
    void TearDown() override {
        page.reset();
        module.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Runs the event loop until the condition holds or the time is up, and does not say which. So
    // a caller must check the condition again with an ASSERT or EXPECT, and must test for null
    // before using what it waited for. The condition is tried before any event is handled: if it
    // is true already, the call returns without a turn of the loop. A short limit suits a wait
    // that may rightly end with nothing happening.
    static void settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Takes ownership of the page. The new page is already built when the old one is deleted, so
    // both exist for a moment; a test that needs the old one gone first calls page.reset() itself.
    // Pointers to widgets of the previous page are dead after this call. At 1400 high, a short
    // first page of a list may leave room enough for the list to ask for its next one at once.
    void show(QWidget* made) {
        page.reset(made);
        page->resize(900, 1400);
        page->show();
    }
    // The texts the page shows, in widget order.
    QStringList texts() const {
        QStringList out;
        // Visibility is judged relative to the page, so texts under a hidden tab or a hidden block
        // are left out. The order is that of the widget tree, which need not be the order on the
        // screen.
        for (TextView* view : page->findChildren<TextView*>())
            if (view->isVisibleTo(page.get()) && !view->text().isEmpty())
                out << view->text();
        return out;
    }
    // Compares whole texts: "Призы" does not match a longer text that merely contains the word.
    bool shows(const QString& text) const { return texts().contains(text); }
    // The first visible widget of that name and type, or null. A plain findChild could return a
    // hidden one, such as a block on another tab or one already replaced. Pages rebuild parts of
    // themselves, so tests call this again after a change instead of keeping the old pointer.
    template <typename T> T* named(const QString& name) const {
        for (T* w : page->findChildren<T*>(name))
            if (w->isVisibleTo(page.get()))
                return w;
        return nullptr;
    }
    // Counts requests since the last clearRequests() by method and exact path. The path is
    // compared again here so that a longer address beginning the same way, if requests() returns
    // one, does not add to the number.
    std::size_t count(const QString& method, const QString& path) {
        std::size_t n = 0;
        for (const auto& r : stand.requests(kServicePath + path))
            if (r.method == method && r.path == kServicePath + path)
                ++n;
        return n;
    }

    KitContext kit;
    std::unique_ptr<MotivationRepository> repository;
    MotivationServices services;
    std::unique_ptr<MotivationState> module;
    // Holds bare pointers to the kit and the state above, so both have to outlive any page made
    // from it.
    MotivationPagesContext context;
    std::unique_ptr<QWidget> page;
};

// A slow answer holds the tab in its loading state long enough to be seen, then the same page is
// followed through its tile, a filter chip and the empty answer.
TEST_F(MotivationPagesStand, TheCampaignsTabShowsPlaceholdersThenTilesAndItsChipsFilter) {
    testsupport::StandScript slow;
    slow.path = kServicePath + QStringLiteral("/campaign/list");
    slow.delayMs = 1500;
    slow.json = R"({"success": true, "data": [{"id": 1, "sName": "Медленная"}], "total": 1})";
    slow.times = 2;
    stand.script(slow);
    module->initialize(0);
    show(new MotivationPage(context, 0));
    // The limit of 1000 ms is below the answer's delay of 1500 ms, so the placeholder has to be
    // seen while the list is still on its way. With a longer wait the test could no longer tell a
    // placeholder shown at once from one shown late.
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationLoading")) != nullptr; }, 1000);
    auto* loading = named<QWidget>(QStringLiteral("MotivationLoading"));
    ASSERT_TRUE(loading);
    EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationEmpty")));
    settleUntil([&] { return named<InkSurface>(QStringLiteral("MotivationListTile")) != nullptr; });
    ASSERT_TRUE(named<InkSurface>(QStringLiteral("MotivationListTile")));
    EXPECT_EQ(named<InkSurface>(QStringLiteral("MotivationListTile"))->accessibleName(), QStringLiteral("Медленная"));

    // Forgets the requests of the first load, so that the count of exactly 1 below belongs to the
    // chip alone.
    stand.clearRequests();
    ZanthChoiceChip* competitions = nullptr;
    for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>())
        if (chip->accessibleName() == QStringLiteral("Соревнования"))
            competitions = chip;
    ASSERT_TRUE(competitions);
    // A Tab stop of its own, pressed as a click would.
    const QList<InkSurface*> surfaces = competitions->findChildren<InkSurface*>();
    ASSERT_FALSE(surfaces.isEmpty());
    EXPECT_TRUE(surfaces.first()->focusPolicy() & Qt::TabFocus);
    surfaces.first()->trigger();
    // Both halves are needed. The request alone would let the test go on with the answer still
    // travelling, and an idle state alone is also true before the tap has caused anything.
    settleUntil([&] { return count(QStringLiteral("POST"), QStringLiteral("/campaign/list")) == 1 && !module->campaignsState()->isLoading(); });
    const auto sent = stand.requests(kServicePath + QStringLiteral("/campaign/list"));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(boost::json::serialize(boost::json::parse(sent.back().body.toStdString()).at("type")), R"(["COMPETITION"])");

    // From here the stand has no campaigns. The filter is then changed back through the state
    // rather than by a chip, which makes the tab load again and meet the empty answer.
    stand.control("PUT", QStringLiteral("/_stand/motivation/campaigns"), R"({"count": 0})");
    module->campaignsState()->selectFilterType(MotivationCampaignsFilterType::all);
    settleUntil([&] { return shows(QStringLiteral("Кампаний не найдено")); });
    EXPECT_TRUE(shows(QStringLiteral("Кампаний не найдено")));
}

// A tab whose first page failed says so, with the failure's text and "Повторить", not that there is
// nothing; with the service answering again one press shows the items.
TEST_F(MotivationPagesStand, AFailedFirstPageShowsTheErrorBlockAndOnePressOnItsRetryLoadsTheTab) {
    struct Case {
        const char* what;
        int tab;
        QString path;
        int status;
        QString body;
        QString itemName;
        QString emptyText;
    };
    // Two different ways to fail: an error status with JSON, and status 200 with a body that is
    // not JSON at all. The second would pass for a success if only the status were looked at. Both
    // have to end in the error block and not in the tab's empty text.
    const Case cases[] = {
        {"the campaigns answering 500", 0, QStringLiteral("/campaign/list"), 500, QStringLiteral(R"({"success": false})"),
         QStringLiteral("MotivationListTile"), QStringLiteral("Кампаний не найдено")},
        {"the shop answering with a web page", 1, QStringLiteral("/market/list"), 200,
         QStringLiteral("<html><body>Bad gateway</body></html>"), QStringLiteral("MotivationProductCell"),
         QStringLiteral("Продуктов не найдено")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::StandScript failing;
        failing.method = QStringLiteral("POST");
        failing.path = kServicePath + c.path;
        failing.status = c.status;
        failing.body = c.body;
        failing.times = 0;
        // The number returned is kept so that this one failure can be lifted in the middle of the
        // test.
        const std::int64_t script = stand.script(failing);
        module->initialize(c.tab);
        show(new MotivationPage(context, c.tab));
        ZanthPagedList* paged = nullptr;
        // The page can hold more than one paged list, so the visible one is looked for afresh on
        // each turn. The pointer is cleared first; otherwise a list that has since been hidden
        // would still be taken for the one shown.
        settleUntil([&] {
            paged = nullptr;
            for (ZanthPagedList* list : page->findChildren<ZanthPagedList*>())
                if (list->isVisibleTo(page.get()))
                    paged = list;
            return paged && paged->face() == ZanthPagedList::Face::error;
        });
        ASSERT_TRUE(paged);
        ASSERT_EQ(paged->face(), ZanthPagedList::Face::error);
        EXPECT_FALSE(shows(c.emptyText)) << "a failure read as nothing found";
        ZanthRetryView* block = paged->errorBlock();
        ASSERT_TRUE(block);
        EXPECT_FALSE(block->errorView()->text().trimmed().isEmpty());
        auto* retry = qobject_cast<ZanthActionButton*>(block->retryButton());
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->settings().text, QStringLiteral("Повторить"));

        // The failure is lifted before the press, or the retry would run into it again. Clearing
        // the record as well makes any request found afterwards proof that the button asked the
        // service.
        stand.removeScript(script);
        stand.clearRequests();
        // The error block can exist before the layout has put it on the screen, so the click waits
        // until the button is really visible.
        settleUntil([&] { return retry->isVisible(); });
        QTest::mouseClick(retry->surface(), Qt::LeftButton);
        settleUntil([&] { return named<QWidget>(c.itemName) != nullptr; });
        EXPECT_TRUE(named<QWidget>(c.itemName));
        EXPECT_FALSE(stand.requests(kServicePath + c.path).empty());
        // Read through the pointer found before the retry: the list is expected to change its face
        // from error to rows in place and to drop its error block, not to be replaced by a new
        // list.
        EXPECT_EQ(paged->face(), ZanthPagedList::Face::rows);
        EXPECT_EQ(paged->errorBlock(), nullptr);
        page.reset();
    }
}

// Product 9 is tied to a campaign, so its page shows the reason and a disabled button. Product 1
// has no such tie and is the contrast: an enabled button, a price and no notice.
TEST_F(MotivationPagesStand, ALimitedProductSaysWhyAndCannotBeSpentOn) {
    module->initialize(1);
    show(makeProductPage(context, 9));
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationUnavailable")) != nullptr; });
    EXPECT_TRUE(shows(QStringLiteral("Этот товар доступен только при участии в кампании «Забег на 10 000 шагов»")));
    auto* spend = named<ZanthActionButton>(QStringLiteral("MotivationSpendButton"));
    ASSERT_TRUE(spend);
    EXPECT_FALSE(spend->isEnabled());

    show(makeProductPage(context, 1));
    settleUntil([&] { return named<ZanthActionButton>(QStringLiteral("MotivationSpendButton")) != nullptr; });
    // Looked up again, since the earlier button was deleted together with the first product's
    // page.
    spend = named<ZanthActionButton>(QStringLiteral("MotivationSpendButton"));
    ASSERT_TRUE(spend);
    EXPECT_TRUE(spend->isEnabled());
    EXPECT_TRUE(shows(QStringLiteral("Стоимость")));
    EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationUnavailable")));
}

TEST_F(MotivationPagesStand, AnOrdersStepsEndInTheStepsStillToCome) {
    module->initialize(2);
    // The profile's orders are waited for first, so the pages below open with the orders already
    // in the state.
    settleUntil([&] { return !module->profileState()->isLoading() && !module->profileState()->orders().isEmpty(); });
    // Orders 900 and 903 list the same three steps although 903 has not reached the last one, so
    // the path ahead is shown along with the steps made. Order 902 was cancelled: it ends at
    // "Отменен" after two, with nothing promised after it.
    const struct {
        std::int64_t id;
        QStringList steps;
    } cases[] = {
        {900, {QStringLiteral("Новый"), QStringLiteral("Готов к получению"), QStringLiteral("Получен")}},
        {903, {QStringLiteral("Новый"), QStringLiteral("Готов к получению"), QStringLiteral("Получен")}},
        {902, {QStringLiteral("Новый"), QStringLiteral("Отменен")}},
    };
    for (const auto& c : cases) {
        show(makeOrderPage(context, c.id));
        settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationOrderHistory")) != nullptr; });
        QWidget* history = named<QWidget>(QStringLiteral("MotivationOrderHistory"));
        ASSERT_TRUE(history) << c.id;
        QStringList steps;
        // Steps are named MotivationOrderStep-0, -1 and so on, and the walk stops at the first
        // number not found, so a gap in the numbering would cut the list short. An accessible name
        // may carry more after the first ", ", such as the date, and just the part before it is
        // compared.
        for (int i = 0; auto* step = history->findChild<QWidget*>(QStringLiteral("MotivationOrderStep-%1").arg(i)); ++i)
            steps << step->accessibleName().section(QStringLiteral(", "), 0, 0);
        EXPECT_EQ(steps, c.steps) << c.id;
    }
    // The order at AWAITING_DELIVERY: its one step to come has no date.
    show(makeOrderPage(context, 903));
    // Numbering starts at 0, so this is the third step. Its accessible name is compared whole
    // here, without cutting at ", ", which is what shows that no date follows it.
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationOrderStep-2")) != nullptr; });
    ASSERT_TRUE(named<QWidget>(QStringLiteral("MotivationOrderStep-2")));
    EXPECT_EQ(named<QWidget>(QStringLiteral("MotivationOrderStep-2"))->accessibleName(), QStringLiteral("Получен"));
}

// Two pages in one test: the order filter takes its chips from the statuses the stand gives, and
// the wallet opens on the whole period.
TEST_F(MotivationPagesStand, TheOrdersPageOffersTheStandsStatusesAndTheWalletItsWholePeriod) {
    module->initialize(2);
    show(makeOrdersPage(context));
    // "Все" and four statuses make five chips. Waiting for the full number keeps the test from
    // reading the row before the statuses have come. The comparison below also fixes their order.
    settleUntil([&] { return page->findChildren<ZanthChoiceChip*>().size() == 5; });
    QStringList chips;
    for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>())
        chips << chip->accessibleName();
    EXPECT_EQ(chips, (QStringList{QStringLiteral("Все"), QStringLiteral("Новый"), QStringLiteral("Отменен"),
                                  QStringLiteral("Готов к получению"), QStringLiteral("Получен")}));

    show(makeWalletPage(context));
    // The heading made anew shows once the layout has shown it, a turn of the loop later.
    settleUntil([&] {
        return !module->walletState()->isLoading() && !module->walletState()->transactions().isEmpty() &&
               shows(QStringLiteral("Всё время"));
    });
    EXPECT_TRUE(shows(QStringLiteral("Операции за")));
    EXPECT_TRUE(shows(QStringLiteral("Всё время")));
    auto* period = named<InkSurface>(QStringLiteral("MotivationWalletPeriod"));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->accessibleName(), QStringLiteral("Всё время"));
}

// The heading above the operations is made anew whenever the totals change or fold, long after
// the list under it: Tab still reads it first, the period, the fold, then the operations.
TEST_F(MotivationPagesStand, TheWalletsHeadingMadeAnewKeepsItsPlaceAboveTheOperationsForTab) {
    module->initialize(2);
    show(makeWalletPage(context));
    settleUntil([&] {
        return !module->walletState()->isLoading() && !module->walletState()->transactions().isEmpty() &&
               named<VirtualList>(QStringLiteral("MotivationWalletList"));
    });
    auto* list = named<VirtualList>(QStringLiteral("MotivationWalletList"));
    ASSERT_TRUE(list);
    // True when Tab meets the period, then the fold, then the list. A widget missing from the
    // stops gives -1, which the first two comparisons refuse. firstRow starts at stops.size(),
    // meaning none found, and falls to the lowest place held by the list or anything inside it.
    // With the period at 2, the fold at 3 and the list at 4 it holds; with no stop in the list,
    // firstRow stays at stops.size() and it does not.
    const auto headingBeforeList = [&] {
        const QList<QWidget*> stops = tabStops(page.get());
        const qsizetype period = stops.indexOf(named<InkSurface>(QStringLiteral("MotivationWalletPeriod")));
        const qsizetype toggle = stops.indexOf(named<InkSurface>(QStringLiteral("MotivationWalletStatsToggle")));
        qsizetype firstRow = stops.size();
        for (qsizetype i = 0; i < stops.size(); ++i)
            if (stops[i] == list || list->isAncestorOf(stops[i]))
                firstRow = std::min(firstRow, i);
        return period >= 0 && period < toggle && toggle < firstRow && firstRow < stops.size();
    };
    // The heading made anew shows once the layout has shown it, a turn of the loop later.
    settleUntil(headingBeforeList);
    EXPECT_TRUE(headingBeforeList());
    // The faults are joined into one string and compared with an empty one, so a failure prints
    // which stops are out of order instead of a mere number.
    EXPECT_EQ(tabOrderFaults(page.get()).join(QStringLiteral("; ")).toStdString(), "");
    // Two presses, one in each direction, so the heading is rebuilt both unfolded and folded, and
    // the state ends where it began.
    for (int fold = 0; fold < 2; ++fold) {
        // Found anew on each pass, because the press before it replaced the heading and this
        // button with it.
        auto* toggle = named<InkSurface>(QStringLiteral("MotivationWalletStatsToggle"));
        ASSERT_TRUE(toggle);
        const bool expanded = module->walletState()->isStatsExpanded();
        toggle->trigger();
        ASSERT_NE(module->walletState()->isStatsExpanded(), expanded);
        // The label names what the next press will do, not the present state. If the totals were
        // expanded before the press they are folded after it, so the new button must read
        // "Развернуть"; otherwise "Свернуть".
        const QString folded = expanded ? QStringLiteral("Развернуть") : QStringLiteral("Свернуть");
        settleUntil([&] {
            auto* made = named<InkSurface>(QStringLiteral("MotivationWalletStatsToggle"));
            return made && made->accessibleName() == folded;
        });
        settleUntil(headingBeforeList);
        EXPECT_TRUE(headingBeforeList()) << fold;
        EXPECT_EQ(tabOrderFaults(page.get()).join(QStringLiteral("; ")).toStdString(), "") << fold;
    }
}

// One long path through the reports: paging to the end, choosing a status, choosing it again,
// leaving and coming back, and refreshing. The order matters, as the later parts rely on the
// status chosen earlier being still in the state.
TEST_F(MotivationPagesStand, TheReportsPageTurnsItsPagesAtTheEndAndKeepsItsStatusChosen) {
    module->initialize(2);
    show(makeTaskExecutionsPage(context));
    // Belongs to the profile's state and not to the page, so this reference stays good after the
    // page is replaced further down, and the chosen status is kept with it.
    auto& store = module->profileState()->taskExecutionsState();
    auto* list = page->findChild<VirtualList*>(QStringLiteral("MotivationTaskExecutionsList"));
    ASSERT_TRUE(list);
    // The stand's 24 reports: pages 0, 1 and 2 as the end comes into view, then no more.
    for (int i = 0; i < 6; ++i) {
        settleUntil([&] { return !store.isLoading() && !store.taskExecutions().isEmpty(); });
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Gives a new load 300 ms to begin. After the last page none does, so this wait running
        // out is expected and not an error.
        settleUntil([&] { return store.isLoading(); }, 300);
    }
    settleUntil([&] { return !store.isLoading(); });
    EXPECT_EQ(store.taskExecutions().size(), 24);
    // The page's own requests: the profile asks for its two latest beside them.
    std::vector<std::int64_t> pages;
    for (const auto& r : stand.requests(kServicePath + QStringLiteral("/taskExecution/list"))) {
        const boost::json::value info = boost::json::parse(r.body.toStdString()).at("paramPage").at("pageInfo");
        // Told apart by page size: the profile's short requests go to the same address and would
        // otherwise mix their own page 0 into the sequence.
        if (info.at("size").as_int64() == kExecutionsPageSize)
            pages.push_back(info.at("page").as_int64());
    }
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(count(QStringLiteral("GET"), QStringLiteral("/taskExecution/statuses")), 1u);

    stand.clearRequests();
    // The chips are made anew with each choice: found again before each tap.
    auto tapRejected = [&] {
        for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>())
            if (chip->accessibleName() == QStringLiteral("Отклонено"))
                return chip->findChildren<InkSurface*>().first()->trigger();
        return false;
    };
    ASSERT_TRUE(tapRejected());
    settleUntil([&] { return !store.isLoading() && count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")) == 1; });
    const auto sent = stand.requests(kServicePath + QStringLiteral("/taskExecution/list"));
    ASSERT_EQ(sent.size(), 1u);
    // A change of status has to start again at page 0. Page 2 was the last one read, and carrying
    // that number over to a filtered list of three reports would skip them all.
    const boost::json::value body = boost::json::parse(sent.front().body.toStdString());
    EXPECT_EQ(boost::json::serialize(body.at("filter").at("taskExecution").at("statuses")), R"(["REJECT"])");
    EXPECT_EQ(body.at("paramPage").at("pageInfo").at("page").as_int64(), 0);
    EXPECT_EQ(store.taskExecutions().size(), 3);
    // The chosen chip again: nothing.
    ASSERT_TRUE(tapRejected());
    // One turn of the loop, so that a request wrongly started by the second tap would have a
    // chance to go out before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")), 1u);

    // Left and opened again: still "Отклонено", and its reports.
    show(makeTaskExecutionsPage(context));
    // The reopened page is expected to take the status from the state: the same three reports as
    // before, and not all 24 again.
    settleUntil([&] { return !store.isLoading() && store.statuses().size() == 8; });
    EXPECT_EQ(store.selectedStatus(), MotivationTaskExecutionStatus::rejected);
    EXPECT_EQ(store.taskExecutions().size(), 3);

    // Pulled down (F5 on a desktop): page 0 again, under the status chosen. The reopened page's
    // own load is let through first.
    settleUntil([&] { return !store.isLoading() && count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")) == 2; });
    stand.clearRequests();
    // Needs its own lookup: the list from the start of the test was deleted with the first page.
    auto* shown = page->findChild<VirtualList*>(QStringLiteral("MotivationTaskExecutionsList"));
    ASSERT_TRUE(shown && shown->isVisibleTo(page.get()));
    shown->setFocus();
    QTest::keyClick(shown, Qt::Key_F5);
    settleUntil([&] { return !store.isLoading() && count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")) == 1; });
    const auto again = standsupport::bodies(stand, QStringLiteral("/taskExecution/list"));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front().at("paramPage").at("pageInfo").at("page").as_int64(), 0);
    EXPECT_EQ(boost::json::serialize(again.front().at("filter").at("taskExecution").at("statuses")), R"(["REJECT"])");
    EXPECT_EQ(store.taskExecutions().size(), 3);
}

// The gallery is replaced by a callback that just records its arguments, so the test can compare
// what would be opened with what the strip shows.
TEST_F(MotivationPagesStand, AProductsPicturesTurnOnTheStripAndOpenTheGalleryAtTheOneShown) {
    QStringList galleryUrls;
    int galleryIndex = -1;
    // Set before the page is made, because the context is what the page is built from.
    context.openGallery = [&](const QStringList& urls, int index) {
        galleryUrls = urls;
        galleryIndex = index;
    };
    // The product's answer is held back 1500 ms and the preloader awaited for 1000 ms at most, so
    // it must be seen before the product arrives.
    testsupport::StandScript slow;
    slow.path = kServicePath + QStringLiteral("/product/1");
    slow.delayMs = 1500;
    slow.json = R"({"success": true, "data": {"id": 1, "name": "Толстовка", "price": 900, "isUnavailable": false, "filesInfo": [
        {"id": 601, "fileType": "png"}, {"id": 604, "fileType": "png"}, {"id": 610, "fileType": "png"}]}})";
    stand.script(slow);
    module->initialize(1);
    show(makeProductPage(context, 1));
    // The page's preloader and its title while the product loads.
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationPagePreloader")) != nullptr; }, 1000);
    EXPECT_TRUE(named<QWidget>(QStringLiteral("MotivationPagePreloader")));
    EXPECT_TRUE(shows(kPreloaderTitle));
    settleUntil([&] { return named<MotivationImageView>(QStringLiteral("MotivationImageView")) != nullptr; });
    auto* strip = named<MotivationImageView>(QStringLiteral("MotivationImageView"));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(shows(kPreloaderTitle));
    EXPECT_EQ(strip->urls().size(), 3);
    EXPECT_EQ(strip->counterText(), QStringLiteral("1/3"));
    // The counter starts at 1 but the gallery's index at 0. The strip opens at "1/3", which is
    // index 0; Right moves to index 1, and Space opens the gallery there. Of the files 601, 604
    // and 610, index 1 is 604, the ending checked below.
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Space);
    EXPECT_EQ(galleryIndex, 1);
    EXPECT_EQ(galleryUrls, strip->urls());
    EXPECT_TRUE(galleryUrls.value(1).endsWith(QStringLiteral("/getFile/604"))) << galleryUrls.value(1).toStdString();
}

TEST_F(MotivationPagesStand, ACampaignsDescriptionOffersItsAddressAsALink) {
    module->initialize(0);
    settleUntil([&] { return !module->campaignsState()->isLoading() && !module->campaignsState()->campaigns().isEmpty(); });
    // Picked by id and not by place in the list, so the stand may reorder its campaigns. An
    // optional lets the test stop with a clear failure if there is no campaign 1.
    std::optional<MotivationCampaign> first;
    for (const MotivationCampaign& c : module->campaignsState()->campaigns())
        if (c.id == 1)
            first = c;
    ASSERT_TRUE(first);
    show(makeCampaignInfoPage(context, *first));
    // No waiting here, unlike on most pages: the campaign is handed over complete, so its
    // description is expected as soon as the page is made.
    auto* links = named<QLabel>(QStringLiteral("MotivationDescriptionLinks"));
    ASSERT_TRUE(links);
    EXPECT_TRUE(links->text().contains(QStringLiteral("href=\"https://portal.lumo.test/sport\""))) << links->text().toStdString();
}

// Follows one button through what decides it: the deadline against the clock, the presence of a
// survey, and the status of the report from which the task was opened.
TEST_F(MotivationPagesStand, TheTaskPageOffersItsActionUntilTheDeadlinesDayEnds) {
    module->initialize(0);
    // Opens a task's page and gives its action button, or null if it has none. The wait therefore
    // ends in either of two ways: the button appears, or the task is loaded and there may be no
    // button to come. One more turn of the loop lets the page draw itself from the loaded task
    // before the lookup.
    const auto opened = [&](std::int64_t id, std::optional<MotivationTaskExecution> execution = std::nullopt) {
        page.reset();
        show(makeTaskPage(context, id, execution));
        settleUntil([&] { return named<ZanthActionButton>(QStringLiteral("MotivationTaskAction")) != nullptr ||
                                 (module->taskState()->task() && !module->taskState()->isLoading()); });
        QCoreApplication::processEvents();
        return named<ZanthActionButton>(QStringLiteral("MotivationTaskAction"));
    };
    ZanthActionButton* action = opened(101);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->accessibleName(), QStringLiteral("Подтвердить выполнение"));
    for (const QString& text : {QStringLiteral("Категория"), QStringLiteral("Спорт"), QStringLiteral("Вознаграждение")})
        EXPECT_TRUE(shows(text)) << text.toStdString();
    const std::optional<QDateTime> deadline = module->taskState()->task()->localDeadlineDate();
    ASSERT_TRUE(deadline);
    // The two moments sit on either side of midnight. For a deadline on the 10th, at whatever
    // hour, the button still works at 23:59:30 on the 10th and is disabled at 00:00 on the 11th.
    // So the day counts and the hour does not.
    for (const auto& [now, enabled] : {std::pair{QDateTime(deadline->date(), QTime(23, 59, 30)), true},
                                       {QDateTime(deadline->date().addDays(1), QTime(0, 0)), false}}) {
        // The clock is set before the page is opened, so the page decides under the new time. It
        // is shared by the whole program, which is why it is put back after the loop.
        clock::setNow([now] { return now; });
        action = opened(101);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->isEnabled(), enabled) << now.toString().toStdString();
        // The notice gives the date while the task runs and says it expired once it has not.
        auto* notice = named<QWidget>(QStringLiteral("MotivationDeadline"));
        ASSERT_TRUE(notice);
        if (enabled)
            EXPECT_TRUE(notice->accessibleName().startsWith(QStringLiteral("Срок выполнения до "))) << notice->accessibleName().toStdString();
        else
            EXPECT_EQ(notice->accessibleName(), QStringLiteral("Срок выполнения истёк")) << texts().join(QLatin1Char('|')).toStdString();
    }
    clock::setNow({});

    // A questionnaire can be started; the same task without its survey cannot.
    action = opened(802);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->accessibleName(), QStringLiteral("Перейти к опросу"));
    // Works on a copy: the survey is removed and the task put back into the state, so the page
    // must redraw without being opened again. The button is looked up anew because the redraw may
    // have replaced it; it keeps its words and loses just its use.
    MotivationTask bare = *module->taskState()->task();
    bare.quiz.reset();
    module->taskState()->setTask(bare);
    QCoreApplication::processEvents();
    action = named<ZanthActionButton>(QStringLiteral("MotivationTaskAction"));
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->accessibleName(), QStringLiteral("Перейти к опросу"));

    // Opened from reports: a rejected one names the refusal, a failed check offers its editing.
    const auto reports = runSync(repository->fetchTaskExecutions(0, 30));
    ASSERT_TRUE(reports.items);
    // Each report is taken by value, since the link and the reason are changed below to build the
    // cases.
    for (MotivationTaskExecution e : *reports.items) {
        if (e.status == MotivationTaskExecutionStatus::rejected) {
            e.link = QStringLiteral("https://example.test/photo");
            // A missing reason and one of nothing but spaces both give the general notice. Only
            // the third, which has words in it, adds "по причине" and the reason, so a blank
            // reason cannot leave the sentence hanging.
            const struct {
                std::optional<QString> reason;
                QString notice;
            } refusals[] = {
                {std::nullopt, QStringLiteral("Администратор отклонил Ваше подтверждение")},
                {QStringLiteral("  "), QStringLiteral("Администратор отклонил Ваше подтверждение")},
                {QStringLiteral("Фото не видно"), QStringLiteral("Администратор отклонил Ваше подтверждение по причине Фото не видно")},
            };
            for (const auto& r : refusals) {
                e.rejectionReason = r.reason;
                // A rejected report offers no action at all, so here null is the right answer from
                // opened().
                EXPECT_FALSE(opened(e.task->id, e));
                auto* notice = named<QWidget>(QStringLiteral("MotivationRejectReason"));
                ASSERT_TRUE(notice);
                EXPECT_EQ(notice->accessibleName(), r.notice);
                EXPECT_TRUE(shows(QStringLiteral("Cсылка")));
            }
            // The same reason on a report that was not rejected names no refusal.
            MotivationTaskExecution awarded = e;
            awarded.status = MotivationTaskExecutionStatus::awarded;
            opened(e.task->id, awarded);
            EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationRejectReason")));
        }
        if (e.status == MotivationTaskExecutionStatus::verificationFailed) {
            action = opened(e.task->id, e);
            ASSERT_TRUE(action);
            EXPECT_EQ(action->accessibleName(), QStringLiteral("Редактировать"));
        }
    }
}

// The rating's first page as the service may send it: count entries of a total.
std::string ratingPage(int count, int total, int first = 1) {
    std::string page = R"({"success": true, "total": )" + std::to_string(total) + R"(, "data": [)";
    for (int i = first; i < first + count; ++i)
        page += (i > first ? "," : "") + std::string(R"({"id": "r)") + std::to_string(i) + R"(", "user": {"id": "u)" +
                std::to_string(i) + R"(", "firstName": "Имя)" + std::to_string(i) + R"(", "lastName": "Фамилия"}, "number": )" +
                std::to_string(i) + R"(, "totalUnits": )" + std::to_string(1000 - i) + "}";
    return page + "]}";
}

TEST_F(MotivationPagesStand, TheRatingsPodiumDividerAndPlaceholderFollowItsEntries) {
    module->initialize(0);
    MotivationCampaign competition;
    competition.id = 4;
    competition.type = MotivationCampaignType::competition;
    // On the podium the first place stands in the middle: second, first, third from left to right.
    // With two entries the right side is simply absent. The divider needs a fourth entry to
    // separate from the podium, so three entries of twelve have none although more are promised.
    const struct {
        int count;
        int total;
        QStringList podium; // left to right, by the entries' first names
        bool divider;
        // Whether a further page is due, not what is seen at the end: by then the placeholder has
        // gone in all the cases.
        bool placeholder;
    } cases[] = {
        {1, 1, {QStringLiteral("Имя1")}, false, false},
        {2, 2, {QStringLiteral("Имя2"), QStringLiteral("Имя1")}, false, false},
        {3, 3, {QStringLiteral("Имя2"), QStringLiteral("Имя1"), QStringLiteral("Имя3")}, false, false},
        {4, 4, {QStringLiteral("Имя2"), QStringLiteral("Имя1"), QStringLiteral("Имя3")}, true, false},
        {3, 12, {QStringLiteral("Имя2"), QStringLiteral("Имя1"), QStringLiteral("Имя3")}, false, true},
    };
    for (const auto& c : cases) {
        testsupport::StandScript reply;
        reply.path = kServicePath + QStringLiteral("/rating/list");
        reply.json = ratingPage(c.count, c.total);
        // A page after the first brings nothing new: the placeholder asks once, then paging ends.
        reply.times = c.total > c.count ? 2 : 1;
        stand.script(reply);
        stand.clearRequests();
        show(makeRatingPage(context, MotivationRatingCompetitonFilter{competition}));
        settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationRating__winners")) != nullptr; });
        QWidget* podium = named<QWidget>(QStringLiteral("MotivationRating__winners"));
        ASSERT_TRUE(podium) << c.count;
        QList<QWidget*> winners = podium->findChildren<QWidget*>(QStringLiteral("MotivationRating__tileWinner"));
        // findChildren gives the order in the widget tree, so the winners are sorted by their
        // place on the screen before being read from left to right.
        std::sort(winners.begin(), winners.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        QStringList names;
        static const QRegularExpression firstName(QStringLiteral("Имя\\d+"));
        for (QWidget* w : winners)
            names << firstName.match(w->accessibleName()).captured(0);
        EXPECT_EQ(names, c.podium) << c.count;
        EXPECT_EQ(named<QWidget>(QStringLiteral("MotivationRatingDivider")) != nullptr, c.divider) << c.count;
        // The first three entries stand on the podium, so four entries leave one tile below, and
        // three or fewer leave none.
        EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("MotivationRating__tile")).size(), std::max(0, c.count - 3));
        if (c.placeholder) {
            // With 3 of 12 the placeholder is in view at once and asks for the next page. The same
            // three entries come back, nothing is added, and the placeholder has to go instead of
            // asking again without end.
            settleUntil([&] { return count(QStringLiteral("POST"), QStringLiteral("/rating/list")) == 2; });
            settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationRating__winners")) != nullptr &&
                                     !named<QWidget>(QStringLiteral("MotivationRatingPlaceholder")); });
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationRatingPlaceholder"))) << c.count;
        EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/rating/list")), c.placeholder ? 2u : 1u) << c.count;
    }
    // No competition handed: the empty view, and nothing asked.
    stand.clearRequests();
    show(makeRatingPage(context, std::nullopt));
    // One turn of the loop is enough: without a competition there is no answer to wait for, and a
    // request made by mistake would show up in the count below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(named<QWidget>(QStringLiteral("MotivationEmpty")));
    EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/rating/list")), 0u);
}

// Checks that a further page is added to the rating in place, without rebuilding what the reader
// already sees, and that a refresh does start over.
TEST_F(MotivationPagesStand, AFurtherRatingPageAddsItsTilesBelowTheShownOnesAndAPullStartsOver) {
    module->initialize(0);
    MotivationCampaign competition;
    competition.id = 4;
    competition.type = MotivationCampaignType::competition;
    // Four answers in the order they will be used: entries 1-10, 11-20 and 21-25 of 25, then 1-10
    // once more for the refresh.
    for (const auto& [first, n] : {std::pair{1, 10}, {11, 10}, {21, 5}, {1, 10}}) {
        testsupport::StandScript reply;
        reply.path = kServicePath + QStringLiteral("/rating/list");
        reply.json = ratingPage(n, 25, first);
        stand.script(reply);
    }
    stand.clearRequests();
    // Sized by hand instead of through show(): at 1400 high the first ten entries could fit, and
    // the next page would come without any scrolling.
    page.reset(makeRatingPage(context, MotivationRatingCompetitonFilter{competition}));
    page->resize(600, 500);
    page->show();
    // Sorted by height within the window, since tiles from different pages may have different
    // parents and their own y would not compare. Podium entries carry another name and are not
    // counted: 10 entries give 7 tiles, 20 give 17 and 25 give 22.
    const auto tiles = [&] {
        QList<QWidget*> out = page->findChildren<QWidget*>(QStringLiteral("MotivationRating__tile"));
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
            return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
        });
        return out;
    };
    // Waits for an exact number of tiles together with the podium, then gives what is there even
    // if the time ran out, so the callers check the size. The extra turn lets the layout place the
    // tiles before they are sorted.
    const auto shownTiles = [&](qsizetype n) {
        settleUntil([&] { return tiles().size() == n && named<QWidget>(QStringLiteral("MotivationRating__winners")); });
        QCoreApplication::processEvents();
        return tiles();
    };
    auto* area = page->findChild<QScrollArea*>(QStringLiteral("MotivationRating"));
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    const QList<QWidget*> firstPage = shownTiles(7);
    ASSERT_EQ(firstPage.size(), 7);
    QPointer<QWidget> podium = named<QWidget>(QStringLiteral("MotivationRating__winners"));
    ASSERT_GT(bar->maximum(), 0) << "the first page must not fit, or the next one comes unasked";
    EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/rating/list")), 1u);

    // At the end the next page comes; the shown tiles and the podium stay the same widgets, and the
    // reader stays where they scrolled to.
    std::vector<QPointer<QWidget>> kept(firstPage.begin(), firstPage.end());
    bar->setValue(bar->maximum());
    // Noted before the next page arrives. The added tiles raise the maximum, so this value then
    // lies in the middle of the list, and a jump to the top or to the new end would be noticed.
    const int scrolledTo = bar->value();
    const QList<QWidget*> twoPages = shownTiles(17);
    ASSERT_EQ(twoPages.size(), 17);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(kept[i]) << i;
        EXPECT_EQ(twoPages[i], kept[i].data()) << i;
    }
    EXPECT_EQ(named<QWidget>(QStringLiteral("MotivationRating__winners")), podium.data());
    EXPECT_TRUE(named<QWidget>(QStringLiteral("MotivationRatingDivider")));
    EXPECT_TRUE(named<QWidget>(QStringLiteral("MotivationRatingPlaceholder")));
    settleUntil([&] { return bar->value() == scrolledTo; });
    EXPECT_EQ(bar->value(), scrolledTo);
    QStringList places;
    // The accessible name begins with the place. Three of the twenty entries are on the podium, so
    // the tiles run from 4 to 20.
    for (QWidget* tile : twoPages)
        places << tile->accessibleName().section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(places.first(), QStringLiteral("4"));
    EXPECT_EQ(places.last(), QStringLiteral("20"));

    // The last page ends the list: no placeholder.
    bar->setValue(bar->maximum());
    EXPECT_EQ(shownTiles(22).size(), 22);
    EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationRatingPlaceholder")));

    // F5 pulls the rating afresh from its first page.
    area->setFocus();
    QTest::keyClick(area, Qt::Key_F5);
    EXPECT_EQ(shownTiles(7).size(), 7);
    const auto sent = standsupport::bodies(stand, QStringLiteral("/rating/list"));
    ASSERT_EQ(sent.size(), 4u);
    std::vector<std::int64_t> pages;
    for (const auto& body : sent)
        pages.push_back(body.at("paramPage").at("pageInfo").at("page").as_int64());
    // Pages count from 0. The first three numbers come from reading to the end, and the last 0 is
    // the refresh, which must not go on to page 3.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1, 2, 0}));
}

// The button depends on the report's status first, and then on two separate deadlines, the task's
// and the campaign's, which are made to pass one after the other by moving the clock.
TEST_F(MotivationPagesStand, ACompetitionsButtonFollowsItsReportAndItsTasksDeadline) {
    module->initialize(0);
    const auto campaign = runSync(repository->fetchCampaignById(4));
    ASSERT_TRUE(campaign.data);
    // Opens the competition's page and gives its button's name, or an empty string when there is
    // no button. With neither a report nor a campaign handed over, the page gets just the id, as
    // from a link; with a report alone, the campaign fetched above goes along with it. The title
    // counts as ready too, or a page without a button would hold the wait until its limit.
    const auto opened = [&](std::optional<MotivationTaskExecution> report, std::optional<MotivationCampaign> held = {}) {
        page.reset();
        std::optional<MotivationCampaignRouteExtra> extra;
        if (held || report)
            extra = MotivationCampaignRouteExtra{held.value_or(*campaign.data), report};
        show(makeCompetitionPage(context, 4, extra));
        settleUntil([&] { return named<ZanthActionButton>(QStringLiteral("MotivationCompetitionAction")) != nullptr ||
                                 named<QWidget>(QStringLiteral("MotivationCompetitionTitle")) != nullptr; });
        QCoreApplication::processEvents();
        auto* action = named<ZanthActionButton>(QStringLiteral("MotivationCompetitionAction"));
        return action ? action->accessibleName() : QString();
    };
    MotivationTaskExecution report;
    report.id = 1;
    report.campaign = *campaign.data;
    // No report at all offers to confirm, a draft to continue, a failed check to edit. A report
    // already sent in as created leaves nothing to press, hence the empty name.
    const struct {
        std::optional<MotivationTaskExecutionStatus> status;
        QString button;
    } cases[] = {
        {std::nullopt, QStringLiteral("Подтвердить")},
        {MotivationTaskExecutionStatus::draft, QStringLiteral("Продолжить заполнение")},
        {MotivationTaskExecutionStatus::verificationFailed, QStringLiteral("Редактировать")},
        {MotivationTaskExecutionStatus::created, QString()},
    };
    for (const auto& c : cases) {
        std::optional<MotivationTaskExecution> shown;
        if (c.status) {
            shown = report;
            shown->status = *c.status;
        }
        EXPECT_EQ(opened(shown), c.button) << (c.status ? int(*c.status) : -1) << texts().join('|').toStdString();
    }
    // Read on the page left open by the last case, the one without a button: the prizes and the
    // way to the results do not depend on it.
    EXPECT_TRUE(shows(QStringLiteral("Призы")));
    EXPECT_TRUE(shows(QStringLiteral("Посмотреть результаты соревнования")));
    // Pulled down (F5 on a desktop): the competition's task is asked again, and the page comes back.
    stand.clearRequests();
    auto* area = page->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_F5);
    // The request must have gone, its answer must have been taken in, and the title must be back.
    // Any one of these alone could be true too early, before the refresh has begun or while it is
    // still under way.
    settleUntil([&] { return count(QStringLiteral("POST"), QStringLiteral("/task/listByCampaign")) == 1 &&
                             !module->taskState()->isLoading() && named<QWidget>(QStringLiteral("MotivationCompetitionTitle")); });
    EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/task/listByCampaign")), 1u);
    EXPECT_TRUE(shows(QStringLiteral("Призы")));
    // The task's deadline gone while the campaign still runs: "Хорошо" leads back.
    const std::optional<QDateTime> deadline = module->taskState()->task()->localDeadlineDate();
    ASSERT_TRUE(deadline);
    // The date is copied into the callback, which the clock keeps calling after this line. Now is
    // one day past the task's deadline, while the campaign handed over below ends 30 days past it,
    // so the task is over and the campaign is not.
    clock::setNow([d = *deadline] { return d.addDays(1); });
    MotivationCampaign later = *campaign.data;
    later.deadlineDate = deadline->addDays(30);
    EXPECT_EQ(opened(std::nullopt, later), QStringLiteral("Хорошо"));
    EXPECT_FALSE(shows(QStringLiteral("Соревнование завершилось!")));
    // The campaign over too: the notice, and none of the task's information.
    EXPECT_EQ(opened(std::nullopt), QStringLiteral("Хорошо"));
    EXPECT_TRUE(shows(QStringLiteral("Соревнование завершилось!")));
    EXPECT_FALSE(shows(QStringLiteral("Призы")));
    EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationPrizes")));
    // Back to the real time, as the clock is shared and would otherwise stay shifted for the tests
    // that follow.
    clock::setNow({});
}

TEST_F(MotivationPagesStand, ACategorysTasksComeFiveAPageUntilTheTotalAndNoneTwice) {
    // A page of numbered tasks with a fixed total of 12. The id and the name both come from the
    // number, so a task sent twice is the same task, and would show up as a repeated title.
    const auto tasks = [](int first, int count) {
        std::string data = R"({"success": true, "total": 12, "data": [)";
        for (int i = first; i < first + count; ++i)
            data += (i > first ? "," : "") + std::string(R"({"id": )") + std::to_string(5000 + i) +
                    R"(, "campaignId": 1, "categoryType": "SPORT", "sName": "Задание )" + std::to_string(i) + R"(", "lPrice": 10})";
        return data + "]}";
    };
    // The second page repeats the first's last task: it is shown once, and the same page is asked again.
    for (const auto& [first, n] : {std::pair{0, 5}, {4, 5}, {9, 3}}) {
        testsupport::StandScript reply;
        reply.path = kServicePath + QStringLiteral("/task/listByCampaignAndCategory");
        reply.json = tasks(first, n);
        stand.script(reply);
    }
    // Opened straight away, as from a link: the campaigns are still on their way.
    module->initialize(0);
    show(makeTaskListPage(context, 1, QStringLiteral("SPORT")));
    // The general title stands in until the campaign's name is known, and is checked at once,
    // before the loop has had a turn to bring the campaigns in.
    EXPECT_TRUE(shows(QStringLiteral("Задания")));
    auto* list = page->findChild<VirtualList*>(QStringLiteral("MotivationTaskListPage__items"));
    ASSERT_TRUE(list);
    for (int i = 0; i < 8; ++i) {
        settleUntil([&] { return page->findChildren<InkSurface*>(QStringLiteral("MotivationListTile")).size() > 0; });
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // On turn i the request numbered i + 2 is awaited: the second on the first turn, the third
        // on the next. From then on there is nothing left to ask, the 300 ms run out, and the
        // remaining turns show that paging has stopped.
        settleUntil([&] { return count(QStringLiteral("POST"), QStringLiteral("/task/listByCampaignAndCategory")) > std::size_t(i + 1); }, 300);
    }
    std::vector<std::int64_t> pages;
    for (const auto& r : stand.requests(kServicePath + QStringLiteral("/task/listByCampaignAndCategory"))) {
        const boost::json::value body = boost::json::parse(r.body.toStdString());
        EXPECT_EQ(body.at("categoryType"), "SPORT");
        pages.push_back(body.at("paramPage").at("pageInfo").at("page").as_int64());
    }
    // 5, then 4 new (one repeated): 9 held asks page 1 again, then 12 held and the total is met.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1, 1}));
    QStringList titles;
    // Titles are taken from the model, which has a row for each task held, whether or not it is
    // scrolled into view.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        titles << list->model()->index(row, 0).data().toString();
    EXPECT_EQ(titles.size(), 12);
    // removeDuplicates() returns how many it removed, so 0 means that all twelve titles differ.
    EXPECT_EQ(titles.removeDuplicates(), 0);
    // The campaigns arrive: the campaign's name is the title.
    settleUntil([&] { return shows(QStringLiteral("Здоровый образ жизни")); });
    EXPECT_TRUE(shows(QStringLiteral("Здоровый образ жизни")));
}


TEST_F(MotivationPagesStand, ACategorysLoadingPageShowsFiveCardsBelowTheTasksAlreadyShown) {
    // Two pages of five, each held back 600 ms, so that both loading states last long enough to be
    // looked at.
    for (int first : {0, 5}) {
        testsupport::StandScript reply;
        reply.path = kServicePath + QStringLiteral("/task/listByCampaignAndCategory");
        std::string data = R"({"success": true, "total": 12, "data": [)";
        for (int i = first; i < first + 5; ++i)
            data += (i > first ? "," : "") + std::string(R"({"id": )") + std::to_string(5000 + i) +
                    R"(, "campaignId": 1, "categoryType": "SPORT", "sName": "Задание )" + std::to_string(i) + R"(", "lPrice": 10})";
        reply.json = data + "]}";
        reply.delayMs = 600;
        stand.script(reply);
    }
    module->initialize(0);
    show(makeTaskListPage(context, 1, QStringLiteral("SPORT")));
    auto* list = page->findChild<VirtualList*>(QStringLiteral("MotivationTaskListPage__items"));
    ASSERT_TRUE(list);
    // Gives the cards of the visible loading row, or null when nothing is loading. Asked anew each
    // time, since the row comes and goes between the pages.
    const auto cards = [&]() -> ZanthSkeletonCards* {
        QWidget* loading = named<QWidget>(QStringLiteral("MotivationTaskListLoading"));
        return loading ? loading->findChild<ZanthSkeletonCards*>() : nullptr;
    };
    // The first page on its way: five cards and no tasks yet.
    settleUntil([&] { return cards() != nullptr; }, 500);
    ASSERT_TRUE(cards());
    EXPECT_EQ(cards()->cardCount(), 5);
    EXPECT_FALSE(list->isVisibleTo(page.get()));
    // The second page on its way (the page is tall enough to ask for it at once): five cards
    // again, right under the five tasks shown.
    // The loading row takes its place once the page's layout has run, which a loaded machine may
    // hold back a little after the tasks arrive.
    const auto loadingUnderTasks = [&] {
        QWidget* below = named<QWidget>(QStringLiteral("MotivationTaskListLoading"));
        return below && below->geometry().top() >= list->geometry().bottom() &&
               below->geometry().top() - list->geometry().bottom() <= 40;
    };
    // All of it has to hold at the same moment: the cards alone are also there during the first
    // page, and five rows alone are also there before the loading row is placed.
    settleUntil([&] {
        return list->isVisibleTo(page.get()) && list->model()->rowCount() == 5 && cards() && loadingUnderTasks();
    });
    ASSERT_TRUE(cards());
    EXPECT_EQ(cards()->cardCount(), 5);
    EXPECT_EQ(list->model()->rowCount(), 5);
    EXPECT_TRUE(list->isVisibleTo(page.get()));
    QWidget* loading = named<QWidget>(QStringLiteral("MotivationTaskListLoading"));
    EXPECT_GE(loading->geometry().top(), list->geometry().bottom());
    EXPECT_LE(loading->geometry().top() - list->geometry().bottom(), 40);
    settleUntil([&] { return list->model()->rowCount() == 10 && !cards(); });
    EXPECT_FALSE(cards());
}

// "История операций": the period's totals are chips white on their type's colour with the points
// glyph, 12 apart and 4 between lines; one tapped stands alone with the closing glyph and asks the
// stand for its type, and tapped again brings all back with the untyped request.
TEST_F(MotivationPagesStand, TheWalletsChipsShowEachTypeOnItsColourAndTapInAndOutOfItsFilter) {
    module->initialize(2);
    show(makeWalletPage(context));
    // Collected afresh on every call, because a tap changes which chips are shown and may replace
    // them.
    const auto chips = [&] {
        QList<MotivationWalletChip*> out;
        for (MotivationWalletChip* chip : page->findChildren<MotivationWalletChip*>())
            if (chip->isVisibleTo(page.get()))
                out << chip;
        return out;
    };
    const auto labels = [&] {
        QStringList out;
        for (MotivationWalletChip* chip : chips())
            out << chip->label()->text();
        return out;
    };
    // Looked up by the beginning of the name, as the rest of it may hold a total that depends on
    // the stand's data.
    const auto chip = [&](const QString& prefix) -> MotivationWalletChip* {
        for (MotivationWalletChip* c : chips())
            if (c->accessibleName().startsWith(prefix))
                return c;
        return nullptr;
    };
    // Folded at first: the bar of the totals; unfolded by the heading's toggle, the chips.
    settleUntil([&] { return named<InkSurface>(QStringLiteral("MotivationWalletStatsToggle")) && !module->walletState()->stats().empty(); });
    ASSERT_FALSE(module->walletState()->isStatsExpanded());
    ASSERT_TRUE(named<InkSurface>(QStringLiteral("MotivationWalletStatsToggle"))->trigger());
    settleUntil([&] { return chips().size() == 2; });
    ASSERT_EQ(chips().size(), 2) << labels().join(QStringLiteral(" | ")).toStdString();
    const QRegularExpression total(QStringLiteral(R"(^(Начислено|Списано): \d+$)"));
    for (const QString& label : labels())
        EXPECT_TRUE(total.match(label).hasMatch()) << label.toStdString();
    const struct {
        QString prefix;
        QColor fill;
    } types[] = {{QStringLiteral("Начислено"), QColor(0x4781D9)}, {QStringLiteral("Списано"), QColor(0xFFCB05)}};
    for (const auto& t : types) {
        MotivationWalletChip* c = chip(t.prefix);
        ASSERT_TRUE(c) << t.prefix.toStdString();
        EXPECT_EQ(c->decoration().fill, t.fill) << t.prefix.toStdString();
        // White where it reads on the type's colour, else the dark ink it needs (4.5:1 at least).
        const QColor ink = c->label()->style().colour;
        EXPECT_GE(contrastRatio(ink.rgba(), t.fill.rgba()), 4.5) << t.prefix.toStdString();
        // The glyph has to take the label's colour, whichever of the two inks the contrast called
        // for.
        EXPECT_EQ(c->icon()->colour(), ink);
        EXPECT_EQ(c->icon()->codePoint(), MotivationWalletChip::kPointsGlyph);
        EXPECT_EQ(c->icon()->sizePx(), 16);
        EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus);
    }
    EXPECT_EQ(labels().first().section(QLatin1Char(':'), 0, 0), QStringLiteral("Начислено"));
    auto* flow = dynamic_cast<FlowLayout*>(chips().first()->parentWidget()->layout());
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->itemSpacing(), 12);
    EXPECT_EQ(flow->runSpacing(), 4);

    stand.clearRequests();
    ASSERT_TRUE(chip(QStringLiteral("Начислено"))->trigger());
    // A chosen chip drops its total and reads just "Начислено". Comparing the whole list of labels
    // also shows that the other chip has gone.
    settleUntil([&] { return labels() == QStringList{QStringLiteral("Начислено")}; });
    ASSERT_EQ(labels(), QStringList{QStringLiteral("Начислено")});
    EXPECT_EQ(chips().first()->icon()->codePoint(), MotivationWalletChip::kSelectedGlyph);
    EXPECT_EQ(chips().first()->icon()->sizePx(), 14);
    // The types asked for since the last tap (a page of the earlier list may still have been on its way).
    const auto typesAsked = [&] {
        QStringList out;
        for (const boost::json::value& body : standsupport::bodies(stand, QStringLiteral("/wallet/history"))) {
            const boost::json::value* type = body.as_object().if_contains("historyType");
            out << (type && type->is_string() ? QString::fromStdString(std::string(type->as_string())) : QString());
        }
        return out;
    };
    settleUntil([&] { return typesAsked().contains(QStringLiteral("ADDED")); });
    EXPECT_TRUE(typesAsked().contains(QStringLiteral("ADDED"))) << typesAsked().join(QLatin1Char(',')).toStdString();

    // The filtered load has to finish before the record is cleared. A page of it sent later would
    // land among the requests after the second tap and look like a filter that had stayed on.
    settleUntil([&] { return !module->walletState()->isLoading(); });
    stand.clearRequests();
    ASSERT_TRUE(chips().first()->trigger());
    settleUntil([&] { return chips().size() == 2 && !module->walletState()->isLoading(); });
    EXPECT_EQ(chips().size(), 2);
    const QStringList untyped = typesAsked();
    ASSERT_FALSE(untyped.isEmpty());
    // The number of entries without a type equals the number of all entries, so a single typed
    // request would fail this.
    EXPECT_EQ(untyped.count(QString()), untyped.size()) << untyped.join(QLatin1Char(',')).toStdString();
}

// "Получатель" of ivan.petrov's order: his short name, e-mail and phone, each a row of its picture
// and its text; a recipient the service knows by mail alone shows no phone row.
TEST_F(MotivationPagesStand, AnOrdersRecipientIsRowsOfPictureAndTextForNameMailAndPhone) {
    module->initialize(2);
    settleUntil([&] { return !module->profileState()->isLoading() && !module->profileState()->orders().isEmpty(); });
    show(makeOrderPage(context, 900));
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationOrderRecipient")) != nullptr; });
    QWidget* recipient = named<QWidget>(QStringLiteral("MotivationOrderRecipient"));
    ASSERT_TRUE(recipient);
    const struct {
        const char* row;
        QString picture;
        QString text;
    } rows[] = {
        {"MotivationOrderRecipient__name", QStringLiteral("packages/zanth_common/assets/images/common/user.png"),
         QStringLiteral("Петров И. С.")},
        {"MotivationOrderRecipient__email", QStringLiteral("packages/zanth_common/assets/images/common/message.png"),
         QStringLiteral("Ivan.Petrov@go.lumo.test")},
        {"MotivationOrderRecipient__phone", QStringLiteral("packages/zanth_common/assets/images/common/phone.png"),
         QStringLiteral("79161234567")},
    };
    // -1 means that no row has been seen yet, so the gap is measured from the second row on. As
    // the rows are walked in the order listed, this also proves that name, mail and phone stand
    // one below another.
    int lastBottom = -1;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        QWidget* row = recipient->findChild<QWidget*>(QLatin1String(r.row));
        ASSERT_TRUE(row);
        auto* picture = row->findChild<UIImageView*>();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->settings().source.value_or(QString()), r.picture);
        EXPECT_EQ(picture->size(), QSize(16, 16));
        // The picture loads on its own time, so the test waits for it to leave the loading state
        // and then requires that it loaded, not that it failed.
        settleUntil([&] { return picture->state() != UIImageView::State::loading; });
        EXPECT_EQ(picture->state(), UIImageView::State::loaded) << "no such picture in the program";
        auto* text = row->findChild<TextView*>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), r.text);
        // right() is the last pixel inside a rectangle, hence the extra 1. A 16 pixel picture at 0
        // ends at 15, and a text starting at 24 gives 24 - 15 - 1 = 8. The vertical gap below is
        // counted the same way.
        EXPECT_EQ(text->geometry().left() - picture->geometry().right() - 1, 8);
        if (lastBottom >= 0) {
            EXPECT_EQ(row->geometry().top() - lastBottom - 1, 8);
        }
        lastBottom = row->geometry().bottom();
    }

    // The same rows from an order the profile does not hold, as the service describes its author.
    ZanthUser mailOnly(QStringLiteral("someone"));
    mailOnly.email = QStringLiteral("someone@go.lumo.test");
    // Starts from an order already held, so the rest of its fields are as the page expects, and
    // changes just the id and the author. The profile has no order 4242, so the page must ask the
    // service, which answers with this one.
    MotivationOrder order = module->profileState()->orders().first();
    order.id = 4242;
    order.author = mailOnly;
    testsupport::StandScript reply;
    reply.path = kServicePath + QStringLiteral("/order/4242");
    reply.json = boost::json::serialize(boost::json::object{{"success", true}, {"data", order.toJson()}});
    stand.script(reply);
    show(makeOrderPage(context, 4242));
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationOrderRecipient")) != nullptr; });
    recipient = named<QWidget>(QStringLiteral("MotivationOrderRecipient"));
    ASSERT_TRUE(recipient);
    EXPECT_TRUE(recipient->findChild<QWidget*>(QStringLiteral("MotivationOrderRecipient__email")));
    EXPECT_FALSE(recipient->findChild<QWidget*>(QStringLiteral("MotivationOrderRecipient__phone")));
}

// "Мои задания": the stand's statuses hold the awarded points twice (a task's and a competition's),
// which read alike: one chip "Баллы начислены", and its filter asks for both.
TEST_F(MotivationPagesStand, TheReportsPageShowsOneAwardedChipThatAsksForBothAwardedStatuses) {
    module->initialize(2);
    show(makeTaskExecutionsPage(context));
    auto& store = module->profileState()->taskExecutionsState();
    // Waits until more than one status is known, that is, until the stand's list has come and the
    // row of chips is worth reading.
    settleUntil([&] { return !store.isLoading() && store.statuses().size() > 1; });
    QStringList chips;
    ZanthChoiceChip* awarded = nullptr;
    for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>()) {
        chips << chip->accessibleName();
        if (chip->accessibleName() == QStringLiteral("Баллы начислены"))
            awarded = chip;
    }
    EXPECT_EQ(chips.count(QStringLiteral("Баллы начислены")), 1) << chips.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(chips.removeDuplicates(), 0);
    ASSERT_TRUE(awarded);
    stand.clearRequests();
    ASSERT_TRUE(awarded->findChildren<InkSurface*>().first()->trigger());
    // At least one and not exactly one: three reports may not fill the tall page, and the list may
    // go on to its next page by itself.
    settleUntil([&] { return !store.isLoading() && count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")) >= 1; });
    // The chip's first page and any the list goes on to, each under both codes (a page of the whole
    // list may still have been on its way).
    std::vector<boost::json::value> sent;
    // Requests for the whole list carry no "statuses", so this keeps just those made under the
    // chip, and the first of them must be page 0.
    for (const boost::json::value& body : standsupport::bodies(stand, QStringLiteral("/taskExecution/list")))
        if (body.at("filter").at("taskExecution").as_object().contains("statuses"))
            sent.push_back(body);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().at("paramPage").at("pageInfo").at("page").as_int64(), 0);
    for (const boost::json::value& body : sent) {
        QStringList codes;
        for (const boost::json::value& code : body.at("filter").at("taskExecution").at("statuses").as_array())
            codes << QString::fromStdString(std::string(code.as_string()));
        // Sorted because it matters that both codes are sent, not which of them comes first.
        codes.sort();
        EXPECT_EQ(codes, (QStringList{QStringLiteral("COMPETITION_TASK_COMPLETED"), QStringLiteral("POINTS_AWARDED")}));
    }
}

// The reward square of a task's tile: the number and the bun one row in its middle.
TEST_F(MotivationPagesStand, ATasksRewardSquareCentresItsNumberAndBunAsOneRow) {
    module->initialize(0);
    show(makeCampaignPage(context, 1, std::nullopt));
    settleUntil([&] { return named<TextView>(QStringLiteral("MotivationRewardNumber")) != nullptr; });
    QCoreApplication::processEvents();
    const QList<TextView*> numbers = page->findChildren<TextView*>(QStringLiteral("MotivationRewardNumber"));
    int seen = 0;
    for (TextView* number : numbers) {
        // Hidden squares may not have been laid out, and their geometry would say nothing about
        // the centring.
        if (!number->isVisibleTo(page.get()))
            continue;
        ++seen;
        // The number and the bun are measured inside their common square, so the positions below
        // are relative to it and do not depend on where the tile stands.
        QWidget* square = number->parentWidget();
        auto* bun = square->findChild<QWidget*>(QStringLiteral("MotivationRewardBun"));
        ASSERT_TRUE(bun);
        SCOPED_TRACE(number->text().toStdString());
        EXPECT_EQ(bun->width(), 14);
        const QRect numberBox = number->geometry();
        const QRect bunBox = bun->geometry();
        // One pixel is allowed, since a centre between two pixels has to be rounded to one side.
        EXPECT_NEAR(numberBox.center().y(), square->height() / 2.0, 1.0);
        EXPECT_NEAR(bunBox.center().y(), square->height() / 2.0, 1.0);
        EXPECT_LT(numberBox.right(), bunBox.left());
        const int left = numberBox.left();
        // The free space right of the bun, counted so that it can be compared with the space left
        // of the number. In a square 48 wide, a bun ending at pixel 37 leaves 48 - 1 - 37 = 10, so
        // the number should begin at 10, give or take one.
        const int right = square->width() - 1 - bunBox.right();
        EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
    }
    // Without this the test would pass with no square visible, as the loop would have checked
    // nothing.
    EXPECT_GT(seen, 0);
}
} // namespace
} // namespace zanth::motivation
