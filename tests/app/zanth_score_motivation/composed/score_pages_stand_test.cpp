// The score pages over the stand's score module, driven by their own controls.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_score_motivation/pages/score_filters_page.h"
#include "zanth_score_motivation/pages/score_motivation_main_page.h"
#include "zanth_score_motivation/pages/score_thresholds_page.h"
#include "zanth_score_motivation/pages/score_transactions_page.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_score_motivation/ui/score_history_list.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace zanth::score {
namespace {

using testing_support::runSync;
using Kind = ScoreMotivationFilter::Kind;

// PUT on this control path replaces the signed-in user's summary, and DELETE brings back the
// stand's own one.
const QString kIvanSummary = QStringLiteral("/_stand/score-motivation/summaries/ivan.petrov@go.lumo.test");
const QString kHistoryPath = QStringLiteral("/lumo-score-motivation/api/v1/motivation/score/history");

// Pages are built from a context whose hooks record what they are given instead of showing it, so
// a test triggers a control and then looks at the kept sheets, popups and threshold calls.
// Requests still go to the stand over the real repository. The pages load through stores of their
// own, made from collaborators(), while appState stands for the program's shared store and is
// loaded only by the tests that call initialize on it.
class ScorePagesStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // Accruals from October of the year before to June: 2026 has its quarters 1 and 2.
        stand.control("PUT", QStringLiteral("/_stand/clock"), R"({"today": "2026-06-20"})");
        repository = std::make_unique<ScoreMotivationRepository>(api(), userErrors());
        // Tests start without a chosen scheme; those that need one set it before they build the
        // page.
        settings->setMotivationType(std::nullopt);
        appState = std::make_unique<ScoreMotivationState>(collaborators());
    }
    void TearDown() override {
        // The store's callbacks use the repository and the settings, so it is dropped before
        // either of them.
        appState.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // A new set is made on each call, but all sets share this fixture's repository and settings. A
    // scheme stored through one is therefore seen by the others.
    ScoreMotivationState::Collaborators collaborators() {
        ScoreMotivationState::Collaborators c;
        c.repository = [this] { return repository.get(); };
        c.storedType = [this] { return settings->motivationType(); };
        c.storeType = [this](OptionalMotivationType type) { settings->setMotivationType(type); };
        return c;
    }
    ScorePagesContext context() {
        ScorePagesContext c;
        c.kit = &kit;
        c.appState = appState.get();
        // The small business's mailbox comes first and the retail one second; the panel test
        // checks that the thresholds link picks the right one.
        c.mailboxes = {QStringLiteral("msb@lumo.test"), QStringLiteral("retail@lumo.test")};
        c.collaborators = [this] { return collaborators(); };
        c.repository = [this] { return repository.get(); };
        // The fixture takes ownership of the sheet and does not show it; its controls can still be
        // triggered.
        c.showSheet = [this](QWidget* sheet) { sheets.emplace_back(sheet); };
        // The popup is kept and answered at once with popupResult. That stays an invalid QVariant
        // unless a test sets it, which the page must take as a dismissal.
        c.showPopup = [this](QWidget* popup) -> QCoro::Task<QVariant> {
            popups.emplace_back(popup);
            co_return popupResult;
        };
        c.openThresholds = [this](const QString& position, const std::optional<QString>& mailbox) {
            // A missing mailbox is written as a marker, so that it can be told from an empty
            // address.
            thresholds.push_back({position, mailbox.value_or(QStringLiteral("<none>"))});
        };
        return c;
    }
    // The argument is the bare JSON array; the object around it is added here.
    void entries(const char* json) { stand.control("PUT", kIvanSummary, QByteArray("{\"entries\": ") + json + "}"); }
    static void settleUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more turn after the condition holds lets the updates queued by the last state change
        // reach the widgets before they are checked.
        QCoreApplication::processEvents();
    }
    // The total is part of the condition because neither load may be running yet, or the page may
    // be between the two; without it the wait could end too early.
    static void settleLoaded(ScoreMotivationMainPage& page) {
        settleUntil([&page] {
            return !page.state().isLoading() && !page.state().historyNetworkState().isLoading() &&
                   page.state().totalCount().has_value();
        });
    }
    // The cards of the header, by the element each one is.
    static QList<QWidget*> cards(QWidget& page, const QString& element) {
        QList<QWidget*> out;
        // All cards share one object name, and the property tells which element each is. isHidden
        // is asked rather than isVisible because most pages here are never shown: isVisible would
        // then be false for every card, while isHidden tells only of a widget that was itself
        // hidden. The parent is asked too, since a card in a hidden box does not report itself as
        // hidden.
        for (QWidget* w : page.findChildren<QWidget*>(QStringLiteral("ScoreCardBox")))
            if (w->property("scoreCard").toString() == element && !w->isHidden() && w->parentWidget() &&
                !w->parentWidget()->isHidden())
                out << w;
        return out;
    }
    // Hidden views are included, in child order.
    static QStringList texts(QWidget& root, const QString& name) {
        QStringList out;
        for (TextView* view : root.findChildren<TextView*>(name))
            out << view->text();
        return out;
    }

    // The pages, sheets and popups use this kit. It is declared first and so is destroyed after
    // the kept sheets and popups.
    KitContext kit;
    std::unique_ptr<ScoreMotivationRepository> repository;
    std::unique_ptr<ScoreMotivationState> appState;
    std::vector<std::unique_ptr<QWidget>> sheets;
    std::vector<std::unique_ptr<QWidget>> popups;
    QVariant popupResult;
    // Position and mailbox of each request to open the thresholds, the newest last.
    std::vector<std::pair<QString, QString>> thresholds;
};

// A summary with one scheme and one position, so the user has nothing to choose between; the score
// of 12000 is read again in the home page's test.
const char* kOneRetail = R"([{"motivationType": "RETAIL", "positionType": "Старший кассир", "currentPosition": true,
                              "score": 12000, "sold": 31, "thresholdAchieved": true}])";

TEST_F(ScorePagesStand, ThePanelFollowsTheSchemeAndThePositions) {
    // In each row a null summary means the stand's own, which has two retail positions and a small
    // business entry. The height tells the layouts apart: 226 for a single retail position, 150
    // with a card for each of two positions below, 174 for the small business.
    const struct {
        const char* entries;
        OptionalMotivationType stored;
        const char* element;
        int height;
        int positionCards;
    } cases[] = {
        {kOneRetail, MotivationType::retail, "ScoreMotivationMainPage__summaryCard", 226, 0},
        {nullptr, MotivationType::retail, "ScoreMotivationMainPage__summaryCard", 150, 2},
        {nullptr, MotivationType::scoreMsb, "ScoreMotivationMainPage__summaryMSBCard", 174, 0},
        // The small business chosen without its entry: the retail rules.
        {kOneRetail, MotivationType::scoreMsb, "ScoreMotivationMainPage__summaryCard", 226, 0},
    };
    for (const auto& c : cases) {
        // The stand keeps a replaced summary between rows, so the rows with null have to remove
        // the one set before them.
        if (c.entries)
            entries(c.entries);
        else
            stand.control("DELETE", kIvanSummary);
        // The scheme is stored before the page is built, because the page reads it while loading.
        settings->setMotivationType(c.stored);
        ScoreMotivationMainPage page(context());
        page.resize(800, 900);
        settleLoaded(page);
        const QList<QWidget*> panel = cards(page, QString::fromLatin1(c.element));
        ASSERT_EQ(panel.size(), 1) << c.element << " " << c.height;
        EXPECT_EQ(panel[0]->property("designHeight").toInt(), c.height) << c.element;
        EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("ScoreMotivationMainPage__summaryCardExp")).size(),
                  qsizetype(c.positionCards));
        // Only the 226 layout is taken as having the link on the card itself; with two positions
        // the links are found as well, while the small business's card has none.
        const bool link = c.height == 226;
        EXPECT_EQ(!page.findChildren<InkSurface*>(QStringLiteral("ScoreMotivationMainPage__thresholdsLink")).isEmpty(),
                  link || c.positionCards > 0);
        if (link) {
            page.findChild<InkSurface*>(QStringLiteral("ScoreMotivationMainPage__thresholdsLink"))->trigger();
            // Calls pile up over the rows of the table, so the last one is the one just made.
            ASSERT_FALSE(thresholds.empty());
            // The store's current position: none for the small business without its entry.
            EXPECT_EQ(thresholds.back().first, page.state().currentPositionType().value_or(QString()));
            // The mailbox follows the chosen scheme and not the card on show: the last row shows
            // the retail card but must give the small business's address.
            EXPECT_EQ(thresholds.back().second, c.stored == MotivationType::retail ? QStringLiteral("retail@lumo.test")
                                                                                   : QStringLiteral("msb@lumo.test"));
        }
    }
}

TEST_F(ScorePagesStand, AMissingPositionReadsNoValueInTheUserLine) {
    ScoreMotivationMainPage page(context());
    // The page has loaded by now, but appState was never initialized in this test.
    settleLoaded(page);
    EXPECT_EQ(texts(page, QStringLiteral("ScoreMotivationMainPage__appBarBottomView__position")),
              QStringList{QStringLiteral("Нет значения")});
    // The line joins two values, and each missing one is replaced on its own.
    EXPECT_EQ(texts(page, QStringLiteral("ScoreMotivationMainPage__appBarBottomView__details")),
              QStringList{QStringLiteral("Нет значения • Нет значения")});
}

TEST_F(ScorePagesStand, AppliedFiltersShowTheirChipsAndTheCompactCardUntilTheLastGoes) {
    ScoreMotivationMainPage page(context());
    settleLoaded(page);
    // The year and the quarter are given together, so one reload brings the rows for both.
    runSync(page.state().applyFiltersAction(
        {ScoreMotivationFilter::byYear(0, QStringLiteral("2026")), ScoreMotivationFilter::byQuarter(2)}));
    settleLoaded(page);
    QStringList chips;
    // A chip whose parent is hidden no longer counts as shown; the removal loop below skips such
    // chips in the same way.
    for (ZanthChip* chip : page.findChildren<ZanthChip*>(QStringLiteral("ScoreMotivationMainPage__filterChip")))
        if (!chip->parentWidget()->isHidden())
            chips << chip->accessibleName();
    EXPECT_EQ(chips, (QStringList{QStringLiteral("2026"), QStringLiteral("2 квартал")}));
    const QList<QWidget*> compact = cards(page, QStringLiteral("ScoreMotivationMainPage__summaryCard"));
    ASSERT_EQ(compact.size(), 1);
    // The compact card is 84 high, against 150 for the same card without filters. The loop after
    // it counts quarters as (month + 2) / 3 in whole numbers: April gives 6 / 3 = 2 and June 8 / 3
    // = 2, while March gives 5 / 3 = 1 and July 9 / 3 = 3.
    EXPECT_EQ(compact[0]->property("designHeight").toInt(), 84);
    // The quarter's accruals only: April to June.
    for (const ProductDetail& d : page.state().pointsHistoryList())
        EXPECT_EQ((d.itemDate->date().month() + 2) / 3, 2);
    // The last chip goes first, so the quarter is removed before the year it belongs to. The chip
    // is looked up anew on each round, because the row may be rebuilt once the filters change.
    for (int left = 2; left > 0; --left) {
        ZanthChip* last = nullptr;
        for (ZanthChip* chip : page.findChildren<ZanthChip*>(QStringLiteral("ScoreMotivationMainPage__filterChip")))
            if (!chip->parentWidget()->isHidden())
                last = chip;
        ASSERT_TRUE(last);
        last->removeButton()->surface()->trigger();
        // Removing a filter loads the history again, so the next round waits for it.
        settleLoaded(page);
    }
    EXPECT_TRUE(page.state().localFilters().isEmpty());
    // With no filter left the full card is back.
    EXPECT_EQ(cards(page, QStringLiteral("ScoreMotivationMainPage__summaryCard"))[0]->property("designHeight").toInt(), 150);
}

TEST_F(ScorePagesStand, TheCardsScrollAwayWithTheHistoryAndComeBackAtItsTop) {
    // The stand's month, whose accruals the unfiltered history shows.
    zanth::clock::setNow([] { return QDateTime(QDate(2026, 6, 20), QTime(12, 0)); });
    // The base fixture does not release the clock, and a failed ASSERT leaves the test early, so a
    // guard does it on every way out.
    const auto restore = qScopeGuard([] { zanth::clock::setNow({}); });
    settings->setMotivationType(MotivationType::retail);
    ScoreMotivationMainPage page(context());
    // The low window makes the rows overflow, and the page has to be shown for the positions below
    // to be laid out.
    page.resize(800, 500);
    page.show();
    settleLoaded(page);
    QCoreApplication::processEvents();
    QWidget* header = page.collapsingHeader();
    ASSERT_TRUE(header);
    VirtualList* rows = page.history()->list();
    QScrollBar* bar = rows->verticalScrollBar();
    const int height = header->height();
    // The cards must be tall enough for the steps below to tell a partly scrolled header from one
    // that is gone.
    ASSERT_GT(height, 200);
    const int top = page.history()->mapTo(&page, QPoint(0, 0)).y();
    // The header's position is measured from the top of the list: 0 is fully in view, and -100
    // means that 100 pixels have gone off the top.
    const auto headerTop = [&] { return header->mapTo(&page, QPoint(0, 0)).y() - top; };
    EXPECT_EQ(headerTop(), 0);
    // The first row starts right under the cards.
    ASSERT_GT(rows->rowCount(), 0);
    // The list leaves room for the header above its first row, and the inset must equal the
    // header's height, or the cards would cover rows or leave a gap.
    EXPECT_EQ(rows->rowRect(0).top(), height);
    ASSERT_GT(bar->maximum(), 40) << "too few rows to scroll";
    // At most 100 pixels, and at most half the range: a maximum of 300 gives 100, a maximum of 60
    // gives 30.
    const int part = std::min(100, bar->maximum() / 2);
    const int all = bar->maximum();
    const struct {
        int scrolled;
        int headerTop;
    } steps[] = {{part, -part}, {all, -std::min(all, height)}, {part / 2, -(part / 2)}, {0, 0}};
    // With a range of 300 and a header of 226, the offsets would be -100, -226, -50 and 0. The
    // header moves one to one with the list until it is wholly out, stays there, and must come
    // back from beyond that point without drift.
    for (const auto& step : steps) {
        bar->setValue(step.scrolled);
        QCoreApplication::processEvents();
        EXPECT_EQ(headerTop(), step.headerTop) << "scrolled by " << step.scrolled;
    }
    // A wheel turned over the cards scrolls the history.
    QWheelEvent wheel(QPointF(20, 20), header->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes straight to the header, one notch down, so this checks that the header passes
    // the wheel on to the list under it.
    QCoreApplication::sendEvent(header, &wheel);
    QCoreApplication::processEvents();
    EXPECT_GT(bar->value(), 0);
    // How far one notch scrolls is up to the list, so only the link between the bar's value and
    // the header is checked.
    EXPECT_EQ(headerTop(), -std::min(bar->value(), height));

    // Filtered, the chips and the compact card stay above the list.
    runSync(page.state().applyFiltersAction({ScoreMotivationFilter::byYear(0, QStringLiteral("2026"))}));
    settleLoaded(page);
    // The header pointer taken earlier is not used again, since filtering ends the collapsing
    // layout.
    EXPECT_EQ(page.collapsingHeader(), nullptr);
    // The inset has to go together with the header, or an empty strip would stay above the first
    // row.
    EXPECT_EQ(page.history()->topInset(), 0);
}

TEST_F(ScorePagesStand, ADismissedPopupSendsNothing) {
    ScoreMotivationMainPage page(context());
    settleLoaded(page);
    // The page's own loading has already sent requests; from here on only those caused by the
    // popup count.
    stand.clearRequests();
    page.findChild<InkSurface*>(QStringLiteral("ScoreMotivationMainPage__sortingButton"))->trigger();
    // The popup is opened from a coroutine, so the test waits for it to arrive. popupResult was
    // left unset, which makes it dismissed at once.
    settleUntil([this] { return !popups.empty(); });
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(stand.requests(kHistoryPath).empty());
    EXPECT_TRUE(page.state().localFilters().isEmpty());
}

// The filters page's chips are found by the label a user reads, and those in hidden sections are
// left out, so the tests see the choices as offered at that moment.
class ScoreFiltersStand : public ScorePagesStand {
protected:
    // The years are waited for as well as the end of loading, because the year chips come from
    // them and the tests tap one at once.
    std::unique_ptr<ScoreMotivationFiltersPage> open(ScoreFilters applied = {}) {
        auto page = std::make_unique<ScoreMotivationFiltersPage>(context(), applied, MotivationType::retail);
        settleUntil([&page] { return !page->state().isLoading() && !page->state().productYears().isEmpty(); });
        return page;
    }
    static ZanthChoiceChip* chip(QWidget& page, const QString& label) {
        // The section box is two levels above the chip. A label in a hidden section is passed
        // over, and null is returned if no section offers it.
        for (auto* c : page.findChildren<ZanthChoiceChip*>(QStringLiteral("ScoreMotivationFiltersPage__chip")))
            if (c->accessibleName() == label && !c->parentWidget()->parentWidget()->isHidden())
                return c;
        return nullptr;
    }
    static void tap(QWidget& page, const QString& label) {
        ZanthChoiceChip* c = chip(page, label);
        // A failed ASSERT ends only this helper and not the test that called it; the test goes on
        // with the chip untapped.
        ASSERT_TRUE(c) << label.toStdString();
        c->surface()->trigger();
        QCoreApplication::processEvents();
    }
    static QStringList shown(QWidget& page, const QString& section) {
        QStringList labels;
        // Both the section and its parent must not be hidden; the labels then come in child order,
        // which the month test uses to check the sorting.
        for (QWidget* box : page.findChildren<QWidget*>(section))
            if (!box->isHidden() && !box->parentWidget()->isHidden())
                for (auto* c : box->findChildren<ZanthChoiceChip*>())
                    labels << c->accessibleName();
        return labels;
    }
};

TEST_F(ScoreFiltersStand, ApplyIsDisabledUntilAChipAndResetShowsWithOne) {
    auto page = open();
    const ZanthTheme& theme = kit.theme();
    ASSERT_TRUE(page->applyButton());
    EXPECT_FALSE(page->applyButton()->showsEnabled());
    // The theme has no part in the comparison; it is printed on failure to tell which one was in
    // use.
    EXPECT_EQ(page->applyButton()->fill(), QColor(0xFFD9D9D9)) << theme.isDark();
    // Reset follows the chosen chips, so with none chosen there is nothing for it to clear.
    EXPECT_TRUE(page->resetButton()->isHidden());
    tap(*page, QStringLiteral("Кредитные продукты"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->applyButton()->showsEnabled());
    EXPECT_FALSE(page->resetButton()->isHidden());
}

TEST_F(ScoreFiltersStand, APeriodAloneAppliesOneDateFilter) {
    auto page = open();
    ScoreMotivationFilterState& state = page->state();
    // The dates are put into the state directly, past the calendar. The first carries a late hour
    // and the second midnight, and the filter's name must show the days alone.
    state.intervalState().fromState()->saveDate(QDateTime(QDate(2026, 5, 4), QTime(23, 30)));
    state.intervalState().toState()->saveDate(QDateTime(QDate(2026, 5, 10), QTime(0, 0)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->applyButton()->showsEnabled());
    // A period enables Apply but does not bring up Reset, unlike a chip, which does both.
    EXPECT_TRUE(page->resetButton()->isHidden());
    // Applying turns the two dates into a single filter, with no chip needed beside it.
    page->apply();
    const ScoreFilters applied = state.localFilters();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0].kind, Kind::date);
    EXPECT_EQ(applied[0].publicName, QStringLiteral("04.05.2026 - 10.05.2026"));
}

TEST_F(ScoreFiltersStand, QuartersFollowTheYearAndMonthsTheQuartersInOrder) {
    auto page = open();
    // Quarters have no meaning without a year, so the section stays away until one is tapped.
    EXPECT_TRUE(shown(*page, QStringLiteral("ScoreMotivationFiltersPage__quarters")).isEmpty());
    tap(*page, QStringLiteral("2026"));
    // The stand's day is 20 June 2026, so only the two quarters with accruals are offered.
    EXPECT_EQ(shown(*page, QStringLiteral("ScoreMotivationFiltersPage__quarters")),
              (QStringList{QStringLiteral("1 квартал"), QStringLiteral("2 квартал")}));
    EXPECT_TRUE(shown(*page, QStringLiteral("ScoreMotivationFiltersPage__months")).isEmpty());
    // The second quarter is tapped before the first on purpose: the six months must still run from
    // January to June, in calendar order and not in the order of the taps.
    tap(*page, QStringLiteral("2 квартал"));
    tap(*page, QStringLiteral("1 квартал"));
    QStringList months = shown(*page, QStringLiteral("ScoreMotivationFiltersPage__months"));
    ASSERT_EQ(months.size(), 6);
    // Only the stem is compared, so the ending of the month's name is left open.
    EXPECT_TRUE(months[0].startsWith(QStringLiteral("Январ"))) << months[0].toStdString();
    EXPECT_TRUE(months[5].startsWith(QStringLiteral("Июн"))) << months[5].toStdString();
    // A tap on "От" drops all but the product groups.
    tap(*page, QStringLiteral("Менеджер-операционист"));
    // With the year, two quarters, a position and this product group chosen, the tap on the date
    // field has something of each kind to drop and exactly one filter to keep.
    tap(*page, QStringLiteral("Депозиты"));
    page->resize(800, 1200);
    // The page is shown because a real mouse click is sent to the field below, not a trigger call.
    page->show();
    DateInput* from = page->findChild<DateInput*>(QStringLiteral("ScoreMotivationFiltersPage__from"));
    ASSERT_TRUE(from);
    QTest::mouseClick(from->lineEdit(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const ScoreFilters left = page->state().localFilters();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].kind, Kind::category);
    EXPECT_TRUE(shown(*page, QStringLiteral("ScoreMotivationFiltersPage__quarters")).isEmpty())
        << "the year's chip still shows chosen";
}

TEST_F(ScorePagesStand, WithoutACurrentPositionTheThresholdsNameNone) {
    // A position is named here, yet the quarter card reads "no value" and a threshold of 0, so the
    // card does not take its title from this argument. appState was not loaded and has no current
    // position to give.
    ScoreMotivationThresholdsPage page(context(), QStringLiteral("Менеджер-операционист"), std::nullopt);
    settleUntil([&page] { return !page.state().isLoading() && !page.state().productInfo().isEmpty(); });
    QCoreApplication::processEvents();
    // value(0) gives an empty string when no such view exists, so a missing card fails the
    // comparison instead of reading past the list's end.
    EXPECT_EQ(texts(page, QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__title")).value(0),
              QStringLiteral("Баллы за Нет значения"));
    EXPECT_EQ(texts(page, QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__threshold")).value(0),
              QStringLiteral("Порог 0 баллов"));
    EXPECT_EQ(page.findChildren<InkSurface*>(QStringLiteral("ScoreMotivationThresholdsPage__progressCard")).size(), 3);
}

TEST_F(ScorePagesStand, ATransactionsPagePagesTheGroupAndShowsOnlyItsPosition) {
    ScoreMotivationTransactionsPageParam param;
    // This group has 25 accruals on the stand, so its pages hold 10, 10 and 5 rows.
    param.productGroupId = 1;
    param.productGroupName = QStringLiteral("Кредитные продукты");
    param.motivationType = MotivationType::retail;
    param.positionType = QStringLiteral("Менеджер-операционист");
    ScoreMotivationTransactionsPage page(context(), param);
    page.resize(800, 900);
    // Without being shown the list would have no real viewport, and whether its end is in view
    // decides when the next page is asked for.
    page.show();
    settleUntil([&page] { return page.state().totalCount().has_value() && !page.state().historyNetworkState().isLoading(); });
    // The next pages come as the user scrolls to the list's end, not before.
    for (QDeadlineTimer still(300); !still.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The 300 milliseconds of idling above give a page asked for too early the time to show up in
    // the count.
    EXPECT_EQ(stand.requests(kHistoryPath).size(), 1u) << "a page asked for with the list's end out of view";
    VirtualList* rows = page.history()->list();
    // Two turns are enough for the remaining pages; the limit of five keeps a list that never
    // finishes from looping on.
    for (int turn = 0; turn < 5 && page.state().canLoadMore(); ++turn) {
        // The count is taken before scrolling: right after the scroll nothing may be loading yet,
        // and only a grown count tells that the next request has really gone out.
        const std::size_t asked = stand.requests(kHistoryPath).size();
        rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        settleUntil([&] {
            return stand.requests(kHistoryPath).size() > asked && !page.state().historyNetworkState().isLoading();
        });
    }
    EXPECT_FALSE(page.state().canLoadMore());
    std::vector<qint64> pages;
    for (const auto& r : stand.requests(kHistoryPath))
        pages.push_back(boost::json::parse(r.body.toStdString()).at("pageInfo").at("page").as_int64());
    // Each page is asked for once and in order, with none repeated by the scrolling.
    EXPECT_EQ(pages, (std::vector<qint64>{0, 1, 2}));
    EXPECT_EQ(page.state().pointsHistoryList().size(), 25);
    // The store keeps all 25 rows of the group and narrows them to the position afterwards, so
    // paging counts the loaded rows while the list shows fewer.
    const QList<ProductDetail> shownRows = page.state().pointsHistoryListFilteredByType();
    EXPECT_LT(shownRows.size(), 25);
    for (const ProductDetail& d : shownRows)
        EXPECT_EQ(d.positionType, param.positionType);
    EXPECT_EQ(page.history()->rows().size(), shownRows.size());
}

} // namespace
} // namespace zanth::score

namespace zanth::score {
namespace {

// The home page's side: the section the module gives it, over the program's store.
class ScoreHomeStand : public ScorePagesStand {
protected:
    // The section works over appState itself and not over a store of its own, so a scheme chosen
    // in it changes what the whole program sees. The hooks only count openings and keep the
    // sheets.
    std::unique_ptr<HomeScoreMotivationSection> section() {
        HomeScoreMotivationSection::Hooks hooks;
        hooks.openMainPage = [this] { ++opened; };
        hooks.showSheet = [this](QWidget* sheet) { sheets.emplace_back(sheet); };
        hooks.mailboxes = {QStringLiteral("msb@lumo.test"), QStringLiteral("retail@lumo.test")};
        return std::make_unique<HomeScoreMotivationSection>(kit, *appState, hooks);
    }
    int opened = 0;
};

TEST_F(ScoreHomeStand, TheSwitcherTheSheetAndBothCards) {
    // The section is built before the store is loaded, so it has to follow the store's changes and
    // not just read it once.
    auto home = section();
    runSync(appState->initialize());
    QCoreApplication::processEvents();
    const auto shownTexts = [&home](const QString& name) {
        QStringList out;
        // isVisibleTo answers as if the section were on screen, which it never is here; a plain
        // isVisible would be false throughout.
        for (TextView* view : home->findChildren<TextView*>(name))
            if (view->isVisibleTo(home.get()))
                out << view->text();
        return out;
    };
    // The last widget of the name is taken, so that a newly added one wins over an older one still
    // among the children; null means there is none.
    const auto current = [&home](const QString& name) -> QWidget* {
        QWidget* last = nullptr;
        for (QWidget* w : home->findChildren<QWidget*>(name))
            last = w;
        return last;
    };
    EXPECT_EQ(shownTexts(QStringLiteral("HomeScoreMotivationSection__type")).value(0), QStringLiteral("Розничный бизнес"));
    // The sheet from the switcher: the types last to first, the current checked.
    auto* switcher = qobject_cast<InkSurface*>(current(QStringLiteral("HomeScoreMotivationSection__switcher")));
    ASSERT_TRUE(switcher);
    switcher->trigger();
    ASSERT_EQ(sheets.size(), 1u);
    const auto rows = sheets[0]->findChildren<InkSurface*>(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet__row"));
    ASSERT_EQ(rows.size(), 2);
    // The small business is listed first although retail is current, and the checked row says so
    // in its accessible name.
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("МСБ и МБ"));
    EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("Розничный бизнес, выбрано"));
    rows[0]->trigger();
    QCoreApplication::processEvents();
    // One tap must change both the stored scheme, for the next start, and the store, for the pages
    // now open.
    EXPECT_EQ(settings->motivationType(), MotivationType::scoreMsb);
    EXPECT_EQ(appState->motivationType(), MotivationType::scoreMsb);
    // The small business's card: its two figures.
    QWidget* card = current(QStringLiteral("ZanthDashboardScoreMotivation"));
    ASSERT_TRUE(card);
    QStringList labels;
    for (TextView* view : card->findChildren<TextView*>())
        labels << view->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Норматив ОПП")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Норматив КПР")));
    // Thousands are parted by a no-break space, so a plain space in the expected text would not
    // match.
    EXPECT_TRUE(labels.contains(QStringLiteral("4\u00A0850")));
    // A tap on the card opens the main page.
    auto* tap = card->findChild<InkSurface*>(QStringLiteral("ZanthDashboardScoreMotivation__tap"));
    ASSERT_TRUE(tap);
    tap->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(ScoreHomeStand, OneSchemeShowsItsCardWithoutTheSwitcher) {
    // The summary is replaced before the store loads it; one entry leaves a single scheme.
    entries(kOneRetail);
    auto home = section();
    runSync(appState->initialize());
    QCoreApplication::processEvents();
    QWidget* card = nullptr;
    for (QWidget* w : home->findChildren<QWidget*>(QStringLiteral("ZanthDashboardScoreMotivation")))
        card = w;
    ASSERT_TRUE(card);
    QStringList labels;
    for (TextView* view : card->findChildren<TextView*>())
        labels << view->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Заработано баллов")));
    // The escape takes exactly four hex digits, so the zeros after 00A0 are text and the label
    // reads 12 000.
    EXPECT_TRUE(labels.contains(QStringLiteral("12\u00A0000")));
    // The stand's day is pinned months away here: the freshness names its date.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QString& t) { return t.startsWith(QStringLiteral("Актуально на ")); }));
    // Switchers in view are counted, not those that exist: one kept hidden is allowed.
    int switchers = 0;
    for (QWidget* w : home->findChildren<QWidget*>(QStringLiteral("HomeScoreMotivationSection__switcher")))
        switchers += w->isVisibleTo(home.get()) ? 1 : 0;
    EXPECT_EQ(switchers, 0);
}

} // namespace
} // namespace zanth::score

#include "zanth_score_motivation/pages/score_mock_pages.h"

namespace zanth::score {
namespace {

TEST_F(ScorePagesStand, TheTourPicturesCarryTheirKeysAndAskNothing) {
    // Signing in may already have sent requests; only what the pictures do from here on is
    // checked.
    stand.clearRequests();
    // The two flags differ between the pictures: this one has the small business's card and the
    // details sheet, the other has the retail card and no sheet.
    MockScoreMotivationMainPage msb(context(), true, false);
    MockScoreMotivationMainPage retail(context(), false, true);
    MockScoreMotivationThresholdsPage thresholdsMock(context());
    for (const QString& key : {mockKeys::infoIcon, mockKeys::filtersIcon, mockKeys::infoMsbCard, mockKeys::historyList,
                               mockKeys::detailsSheet})
        EXPECT_TRUE(msb.findChild<QWidget*>(key)) << key.toStdString();
    EXPECT_TRUE(retail.findChild<QWidget*>(mockKeys::infoCard));
    EXPECT_FALSE(retail.findChild<QWidget*>(mockKeys::detailsSheet));
    EXPECT_TRUE(thresholdsMock.findChild<QWidget*>(mockKeys::groupCards));
    // Two cards here against three on the real page over the stand, as the picture draws its own
    // fixed content.
    EXPECT_EQ(thresholdsMock.findChildren<InkSurface*>(QStringLiteral("ScoreMotivationThresholdsPage__progressCard")).size(), 2);
    QCoreApplication::processEvents();
    // This is the common beginning of the module's paths, so a call to the summary or to the
    // history would show. It is checked after a turn of the event loop, which gives a queued load
    // the chance to start.
    EXPECT_TRUE(stand.requests(QStringLiteral("/lumo-score-motivation")).empty());
}

} // namespace
} // namespace zanth::score
