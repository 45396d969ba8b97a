// The manager's pages over the stand, driven by their own controls: the cabinet's tiles, the team
// with its filter button, chips and failure dialog, and the analytics with its range, charts,
// total and paging.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "cabinet_stand_support.h"
#include "common/manual_timers.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/completer.h"
#include "zanth_profile/cabinet/pages/analyze_page.h"
#include "zanth_profile/cabinet/pages/boss_page.h"
#include "zanth_profile/cabinet/pages/subordinates_page.h"
#include "zanth_profile/cabinet/repository/org_structure_repostitory.h"
#include "zanth_profile/cabinet/stores/boss_analyze_state_local.h"
#include "zanth_profile/cabinet/stores/subordinates_state_local.h"
#include "zanth_profile/cabinet/ui/cabinet_widgets.h"
#include "zanth_profile/cabinet/ui/subordinates_filters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;
using namespace cabinet_support;

namespace {

// Runs the event loop for the given time instead of sleeping, so layouts, timers and replies go
// on. Tests use it to let things settle and to give an unwanted event its chance to happen.
void pump(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Keeps one page in a plain window over the stand. Navigation, sheets and errors end in recording
// callbacks, which the tests read.
class CabinetPages : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        repository = std::make_unique<OrgStructureRepostitory>(api(), userErrors());
    }
    // The window takes its page with it, and the page holds a pointer to the repository, so the
    // window has to go first.
    void TearDown() override {
        window.reset();
        repository.reset();
        SignedInStand::TearDown();
    }

    // The callbacks capture this fixture, so a page must not outlive it. Visits to pages and
    // employees land in one list, which keeps their order.
    CabinetPagesContext context() {
        CabinetPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.repository = repository.get();
        c.departmentName = [this] { return department; };
        c.openSubordinates = [this] { opened << QStringLiteral("subordinates"); };
        c.openAnalyze = [this] { opened << QStringLiteral("analyze"); };
        c.openEmployee = [this](QString upn) { opened << upn; };
        // Plays the part of the sheet's host: it takes ownership, shows the sheet, holds the
        // caller until closeSheet and then deletes it. The entries in sheets are dead pointers
        // after that.
        c.showSheet = [this](QWidget* sheet) -> QCoro::Task<void> {
            sheets.append(sheet);
            // Qt hides a widget when its parent changes, so show has to come after this.
            sheet->setParent(window.get());
            sheet->show();
            // Holds its own copy of the signal, because closeSheet puts a new one into the field
            // while this coroutine may still refer to the old.
            const Completer closed = sheetClosed;
            auto waiting = closed.wait();
            co_await std::move(waiting);
            delete sheet;
        };
        c.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            errors << error;
            errorRequests << requestId;
            co_return;
        };
        return c;
    }
    // Opens a page in a new window, which owns it. An earlier window and its page are destroyed
    // here. There is no layout, hence the geometry is set by hand.
    template <typename Page> Page* open() {
        window = std::make_unique<QWidget>();
        window->resize(720, 900);
        auto* page = new Page(context(), window.get());
        page->setGeometry(0, 0, 720, 900);
        window->show();
        return page;
    }
    // The team's loads: the POSTs of that path alone, not of the filters' path beside it.
    std::vector<testsupport::RecordedRequest> teamLoads() {
        std::vector<testsupport::RecordedRequest> found;
        // The stand may return longer paths for this one as well, so the path is compared exactly
        // and the method too.
        for (auto& request : stand.requests(mobile("/subordinates"))) {
            if (request.method == QStringLiteral("POST") && request.path == mobile("/subordinates"))
                found.push_back(request);
        }
        return found;
    }
    // Completes the signal, lets the waiting coroutine delete the sheet and its caller go on, and
    // then sets a fresh signal. Without the fresh one the next sheet would close as soon as it
    // opened.
    void closeSheet() {
        sheetClosed.complete();
        pump(50);
        sheetClosed = Signal();
    }

    // A completion the sheet's coroutine waits for.
    using Signal = Completer;

    std::unique_ptr<OrgStructureRepostitory> repository;
    std::unique_ptr<QWidget> window;
    QString department = QStringLiteral("Департамент ИТ");
    QStringList opened;
    QList<QWidget*> sheets;
    Signal sheetClosed;
    QStringList errors;
    QStringList errorRequests;
};

TEST_F(CabinetPages, TheCabinetsTilesLeadToTheTeamAndTheAnalytics) {
    auto* page = open<BossPage>();
    pump(50);
    EXPECT_GT(page->teamTile()->height(), 100);
    // Equal tops mean that the two tiles stand side by side in one row.
    EXPECT_EQ(page->teamTile()->y(), page->analyticsTile()->y());
    EXPECT_EQ(page->teamTile()->accessibleName(), QStringLiteral("Моя команда"));
    EXPECT_EQ(page->analyticsTile()->accessibleName(), QStringLiteral("Аналитические панели"));
    EXPECT_EQ(page->teamTile()->overflowPicture() != nullptr, true);
    testsupport::tap(page->teamTile()->surface());
    testsupport::tap(page->analyticsTile()->surface());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("subordinates"), QStringLiteral("analyze")}));
    EXPECT_EQ(page->teamTile()->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(CabinetPages, TheDepartmentHeaderStopsAtFiveLinesAndIsLeftOutWithoutADepartment) {
    KitContext& kit = ServiceRegistry::instance().get<KitContext>();
    QStringList lines;
    for (int i = 0; i < 7; ++i)
        lines << QStringLiteral("Управление развития филиальной сети номер %1").arg(i);
    BossUserDepartment seven(kit, lines.join(QLatin1Char(' ')));
    // The line breaks make exactly five lines at any width, a measure that does not depend on how
    // words wrap.
    TextView five(QStringLiteral("a\nb\nc\nd\ne"), kit.theme().text(TextRole::bodyLarge).withSize(18).withWeight(500));
    // At a width of 448 the header is as high as five lines measured at 400, plus 24. So 48 of the
    // width and 24 of the height lie outside the text.
    EXPECT_EQ(seven.heightFor(448), five.heightForWidth(400) + 24);
    // A name of blanks alone counts as no department: the height is 0 and no text view is made.
    BossUserDepartment blank(kit, QStringLiteral("   "));
    EXPECT_EQ(blank.heightFor(448), 0);
    EXPECT_EQ(blank.name(), nullptr);
    // Ten kilobytes of a name still end at five lines.
    BossUserDepartment huge(kit, QString(10240, QLatin1Char('x')));
    // One word without a break must be cut as well, so the limit can't rest on wrapping between
    // words.
    EXPECT_EQ(huge.heightFor(448), seven.heightFor(448));
}

TEST_F(CabinetPages, TheTeamShowsItsRowsAndTheFilterButtonWaitsForTheValues) {
    // The filter values come 700 ms late, so the team's rows are there while the button is still
    // busy.
    stand.script({.method = QStringLiteral("GET"), .path = mobile("/subordinates/filters"),
                  .json = R"({"success":true,"data":{"statuses":[{"id":"ILL","name":"Больничный"}]}})", .delayMs = 700});
    auto* page = open<SubordinatesPage>();
    ASSERT_TRUE(settleFor([&] { return page->state().subordinates().rowCount() == 30; }));
    EXPECT_TRUE(page->filtersButton()->isBusy());
    // A tap on the busy button must open nothing, since the sheet would have no values to offer.
    testsupport::tap(page->filtersButton());
    EXPECT_TRUE(sheets.isEmpty());
    ASSERT_TRUE(settleFor([&] { return !page->filtersButton()->isBusy(); }));
    EXPECT_FALSE(page->chipsBar()->isVisible());
    EXPECT_FALSE(page->clearButton()->isVisible());
    // The arrival of the filter values must not make the team load a second time.
    EXPECT_EQ(teamLoads().size(), 1u);

    // A row opens the employee's card; the list is one Tab stop that Enter activates.
    pump(100);
    // The list makes widgets only for rows it has laid out, so the cast may give null and is
    // checked.
    auto* first = qobject_cast<SubordinateTile*>(page->list()->widgetForRow(0));
    ASSERT_TRUE(first);
    testsupport::tap(first->surface());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("@go.lumo.test")));
    EXPECT_TRUE(page->list()->focusPolicy() & Qt::TabFocus);
}

TEST_F(CabinetPages, ChipsComeFromTheSheetAndThreeDeletionsGiveOnePostHalfASecondAfterTheLast) {
    auto* page = open<SubordinatesPage>();
    // Both loads have to end first: the rows, and the filter values without which the button opens
    // no sheet.
    ASSERT_TRUE(settleFor([&] {
        return page->state().subordinates().rowCount() == 30 && !page->state().filtersNetwork().isLoading();
    }));
    testsupport::tap(page->filtersButton());
    ASSERT_EQ(sheets.size(), 1);
    auto* sheet = qobject_cast<SubordinatesFilters*>(sheets[0]);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->shows(), SubordinatesFilters::Shows::sections);
    const QList<QWidget*> rows = sheet->rows();
    ASSERT_GE(rows.size(), 4);
    for (int i = 0; i < 3; ++i)
        testsupport::tap(rows[i]);
    closeSheet();
    // Two loads in all: the first one and a single one for the three ticks, sent when the sheet
    // closes and not at each tick.
    const bool reloaded = settleFor([&] { return teamLoads().size() == 2 && !page->state().listNetwork().isLoading(); }, 3000);
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(page->chips().size(), 3);
    EXPECT_TRUE(page->clearButton()->isVisible());

    // From here on the delay runs only as far as advance moves it, so the half second can be
    // checked to the millisecond.
    ManualTimers timers;
    stand.clearRequests();
    for (int i = 0; i < 3; ++i) {
        // The first chip is fetched anew on each turn, because the deletion before has changed the
        // row of chips.
        ZanthChip* chip = page->chips().value(0);
        ASSERT_TRUE(chip && chip->removeButton());
        testsupport::tap(chip->removeButton());
        pump(20);
        // Each step of 300 ms is shorter than the 500 ms delay, so a request can go out only if a
        // deletion failed to restart the countdown.
        timers.advance(std::chrono::milliseconds(300));
    }
    // The chips and the clear button vanish at once, before any request is sent.
    EXPECT_TRUE(page->chips().isEmpty());
    EXPECT_FALSE(page->clearButton()->isVisible());
    // The loop already advanced 300 ms after the last deletion. With 199 more it stands at 499,
    // one short of the delay, and the next millisecond sends the request.
    timers.advance(std::chrono::milliseconds(199));
    pump(50);
    EXPECT_TRUE(teamLoads().empty());
    timers.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(settleFor([&] { return teamLoads().size() == 1; }));
    EXPECT_EQ(teamLoads()[0].body,
              QByteArray(R"({"statuses":[],"positions":[],"departments":[]})"));
}

// A name's line stands level with its box, whose target is taller than the line, and a name of
// two lines too.
TEST_F(CabinetPages, EachFilterNameStandsLevelWithItsBox) {
    auto* page = open<SubordinatesPage>();
    ASSERT_TRUE(settleFor([&] {
        return page->state().subordinates().rowCount() > 0 && !page->state().filtersNetwork().isLoading();
    }));
    testsupport::tap(page->filtersButton());
    ASSERT_EQ(sheets.size(), 1);
    auto* sheet = qobject_cast<SubordinatesFilters*>(sheets[0]);
    ASSERT_TRUE(sheet && sheet->shows() == SubordinatesFilters::Shows::sections);
    // The wide sheet leaves room for a name on one line, and the narrow one makes long names wrap,
    // so both cases are measured.
    for (const int width : {720, 200}) {
        // A widget whose height does not depend on its width answers -1 here, and then the height
        // of its size hint is used.
        sheet->resize(width, sheet->heightForWidth(width) > 0 ? sheet->heightForWidth(width) : sheet->sizeHint().height());
        pump(20);
        const QList<QWidget*> rows = sheet->rows();
        ASSERT_GE(rows.size(), 4);
        for (int i = 0; i < rows.size(); ++i) {
            auto* name = rows[i]->findChild<TextView*>();
            ZanthCheckbox* box = sheet->checkboxAt(i);
            ASSERT_TRUE(name && box);
            // The text is drawn from the top of its view, as high as its lines.
            const int nameTop = name->mapTo(rows[i], QPoint(0, 0)).y();
            // Half the height of the text itself is added, not half the widget's, since the view
            // may be taller than its lines.
            const int nameCentre = nameTop + name->heightForWidth(name->width()) / 2;
            // Both centres are brought into the row's coordinates, as the name and the box may
            // have different parents.
            const int boxCentre = box->mapTo(rows[i], box->rect().center()).y();
            // Two pixels of difference are allowed, which covers the rounding when heights are
            // halved.
            EXPECT_LE(std::abs(nameCentre - boxCentre), 2)
                << width << " px: " << name->shownText().toStdString() << " at " << nameCentre << ", its box at "
                << boxCentre;
        }
    }
    closeSheet();
}

TEST_F(CabinetPages, AFailedTeamLoadOpensTheDialogInsteadOfReadingAsAnEmptyTeam) {
    // The refusal carries a request id of its own, and its error list is empty, so the dialog's
    // text has to come from the app.
    stand.script({.method = QStringLiteral("POST"), .path = mobile("/subordinates"), .status = 500,
                  .headers = {{QStringLiteral("x-request-id"), QStringLiteral("req-77")}},
                  .json = R"({"success":false,"errors":[]})"});
    auto* page = open<SubordinatesPage>();
    ASSERT_TRUE(settleFor([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Не удалось загрузить подчиненных сотрудников")));
    // After a failure the loader stays blank. The words for an empty team would be untrue here.
    EXPECT_EQ(page->loader()->shows(), SubordinatesLoader::Shows::blank);
    // The error is cleared once it has been handed over, and the wait that follows shows that it
    // is not reported twice.
    EXPECT_FALSE(page->state().listNetwork().hasNetworkError());
    pump(100);
    EXPECT_EQ(errors.size(), 1);
    // An empty answer still says so.
    stand.script({.method = QStringLiteral("POST"), .path = mobile("/subordinates"), .json = R"({"success":true,"data":[]})"});
    // The same page asks again, this time gets an empty list, and only now says that the team is
    // empty.
    page->state().refresh();
    ASSERT_TRUE(settleFor([&] { return page->loader()->shows() == SubordinatesLoader::Shows::empty; }));
}

TEST_F(CabinetPages, ARowLeavesOutABlankPositionAndCutsTheNameAfterThreeLines) {
    KitContext& kit = ServiceRegistry::instance().get<KitContext>();
    SubordinateTile tile(kit, SubordinateTile::Kind::team);
    tile.resize(300, 200);
    ZanthUser user;
    user.role = QStringLiteral("   ");
    // Each of the 400 letters becomes a word of seven letters and a blank, 3200 characters in all,
    // far beyond three lines.
    user.surname = QString(400, QLatin1Char('a')).replace(QLatin1Char('a'), QStringLiteral("Длинная "));
    user.name = QStringLiteral("Фамилия");
    tile.setUser(user);
    // The tile is never shown, so isVisible would be false for every child. isVisibleTo tells
    // whether this one was hidden on its own.
    EXPECT_FALSE(tile.position()->isVisibleTo(&tile));
    EXPECT_EQ(tile.tagText(), QString());
    // One letter in the same style gives the height of a single line, and three times that is the
    // limit for the name.
    TextView probe(QStringLiteral("x"), tile.name()->style());
    EXPECT_LE(tile.name()->heightForWidth(200), 3 * probe.heightForWidth(200));
    user.absenceStatus = AbsenceStatus::ill;
    tile.setUser(user);
    EXPECT_EQ(tile.tagText(), QStringLiteral("Больничный"));

    // The absence list's tag: the status, a blank and the period, or nothing after the blank.
    ZanthUser absent;
    absent.absenceStatus = AbsenceStatus::vacation;
    // The blank after the status stays even without dates, so a comparison of tags has to count it
    // in.
    EXPECT_EQ(SubordinateTile::tagTextOf(absent, SubordinateTile::Kind::absence), QStringLiteral("Отпуск "));
    absent.absenceBeginDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    // A begin date alone reads as "с" and the day, while both dates read as a span with a dash.
    EXPECT_EQ(SubordinateTile::tagTextOf(absent, SubordinateTile::Kind::absence), QStringLiteral("Отпуск с 05.03.2024"));
    absent.absenceEndDate = QDateTime(QDate(2024, 3, 12), QTime(0, 0));
    EXPECT_EQ(SubordinateTile::tagTextOf(absent, SubordinateTile::Kind::absence),
              QStringLiteral("Отпуск 05.03.2024 - 12.03.2024"));
}

// Adds to the page fixture a date range, which the analytics needs before it loads anything.
class AnalyticsPage : public CabinetPages {
protected:
    AnalyzePage* openWithRange(int fromDays, int toDays) {
        auto* page = open<AnalyzePage>();
        pick(page, fromDays, toDays);
        return page;
    }
    // Offsets count from today, so -7 and 7 span the present day whenever the test runs. The range
    // is complete only with the second save.
    void pick(AnalyzePage* page, int fromDays, int toDays) {
        const QDate today = QDate::currentDate();
        page->state().range().fromState()->saveDate(QDateTime(today.addDays(fromDays), QTime(0, 0)));
        page->state().range().toState()->saveDate(QDateTime(today.addDays(toDays), QTime(0, 0)));
    }
    // Asks for at least one row besides the two finished loads, so it can't be used where an empty
    // list is expected.
    bool loaded(AnalyzePage* page) {
        return settleFor([&] {
            return page->state().subordinates().rowCount() > 0 && !page->state().listNetwork().isLoading() &&
                   !page->state().statsNetwork().isLoading();
        });
    }
    // The text is put into the reply as it is, so it has to be a whole JSON object. For example
    // {"staffCount":30} becomes the value of data.
    void scriptStats(const char* counts) {
        stand.script({.method = QStringLiteral("POST"), .path = mobile("/absenceStatistics/count"),
                      .json = std::string(R"({"success":true,"data":)") + counts + "}"});
    }
};

TEST_F(AnalyticsPage, NothingIsSentBeforeBothDatesNorForAnInvertedRange) {
    auto* page = open<AnalyzePage>();
    const QDate today = QDate::currentDate();
    // With one date set, neither the change itself nor an explicit refresh may send a request.
    page->state().range().fromState()->saveDate(QDateTime(today, QTime(0, 0)));
    pump(100);
    page->state().refresh();
    EXPECT_TRUE(stand.requests(mobile("/absenceStatistics")).empty());
    // The end lies three days before the start: the range reports its error, and still nothing is
    // sent.
    page->state().range().toState()->saveDate(QDateTime(today.addDays(-3), QTime(0, 0)));
    pump(100);
    EXPECT_EQ(page->state().range().error(), IntervalDatePickerStateLocal::kError);
    EXPECT_TRUE(stand.requests(mobile("/absenceStatistics")).empty());
    EXPECT_FALSE(page->stats()->isVisibleTo(page));
}

TEST_F(AnalyticsPage, FiveKindsGiveTheRingSixTheDiagramsAndTheTotalIsGroupedTheRussianWay) {
    // Five counts are above zero, 1000, 100, 50, 40 and 44, which together make the staff of 1234.
    // The negative count is no sixth kind, so the ring is still used.
    scriptStats(R"({"staffCount":1234,"workingCount":1000,"vacationsCount":100,"illCount":50,"workTripCount":40,)"
                R"("otherCount":44,"militaryCount":-3})");
    auto* page = openWithRange(-7, 7);
    ASSERT_TRUE(loaded(page));
    pump(50);
    ASSERT_TRUE(page->stats()->segmented());
    // The thousands are parted by a no-break space, which keeps the total on one line.
    EXPECT_EQ(page->stats()->totalShown(), QStringLiteral("1\u00A0234"));
    // Now six kinds are above zero, one more than the ring takes, so the diagrams replace it.
    scriptStats(R"({"staffCount":30,"workingCount":5,"vacationsCount":8,"illCount":4,"workTripCount":4,)"
                R"("restDayCount":2,"decretCount":2})");
    page->state().refresh();
    ASSERT_TRUE(loaded(page));
    pump(50);
    EXPECT_FALSE(page->stats()->segmented());
    EXPECT_TRUE(page->stats()->diagrams());
}

TEST_F(AnalyticsPage, TwentyFiveAbsentLoadPageByPageAsTheListEndComesIntoView) {
    auto* page = openWithRange(-7, 7);
    ASSERT_TRUE(loaded(page));
    // The chart collapsed, so that the list's end is near; it stays collapsed through reloads.
    page->state().togglePieChart();
    // After the first scroll two pages make 20 rows, and after the second the last page adds the
    // remaining 5.
    for (int expected : {20, 25}) {
        pump(50);
        // The row is counted in the view's own model, which can hold a tail row after the people.
        // Bringing its end into view asks for the next page.
        page->list()->scrollToRow(page->rows()->rowCount() - 1);
        ASSERT_TRUE(settleFor([&] { return page->state().subordinates().rowCount() == expected; })) << expected;
    }
    pump(100);
    // With all 25 loaded the tail is gone, so scrolling further has nothing to ask for.
    EXPECT_FALSE(page->rows()->hasTail());
    std::vector<int> pages;
    // Reads the page number out of each body. The exact sequence 0, 1, 2 proves that no page was
    // asked for twice or skipped.
    for (const auto& request : stand.requests(mobile("/absenceStatistics/list")))
        pages.push_back(request.body.contains("\"page\":0") ? 0 : request.body.contains("\"page\":1") ? 1 : 2);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
    page->state().refresh();
    ASSERT_TRUE(loaded(page));
    EXPECT_FALSE(page->state().isPieChartExpanded());
}

TEST_F(AnalyticsPage, FiltersReloadTheListFromItsFirstPageAndLeaveTheChart) {
    auto* page = openWithRange(-7, 7);
    ASSERT_TRUE(loaded(page));
    // The button opens the sheet only when the filter values are there, and their load is separate
    // from those of the list and the chart.
    ASSERT_TRUE(settleFor([&] { return !page->state().filtersNetwork().isLoading(); }));
    // Taken before the filter is applied, as the number the chart's requests must still have at
    // the end.
    const auto statsBefore = stand.requests(mobile("/absenceStatistics/count")).size();
    pump(50);
    ZanthIconButton* button = page->subordinatesHeader()->filtersButton();
    ASSERT_TRUE(button->isEnabled());
    testsupport::tap(button->surface());
    ASSERT_EQ(sheets.size(), 1);
    auto* sheet = qobject_cast<SubordinatesFilters*>(sheets[0]);
    ASSERT_TRUE(sheet && !sheet->rows().isEmpty());
    testsupport::tap(sheet->rows()[0]);
    closeSheet();
    // The first request came from the range and the second from the filter.
    ASSERT_TRUE(settleFor([&] { return stand.requests(mobile("/absenceStatistics/list")).size() == 2; }));
    const auto last = stand.requests(mobile("/absenceStatistics/list")).back();
    EXPECT_TRUE(last.body.contains("\"page\":0"));
    // The first row of the sheet is a status, so the ticked value must turn up in the statuses of
    // the body.
    EXPECT_FALSE(last.body.contains("\"statuses\":[]"));
    // Leaves time for an unwanted request of the statistics before the count is compared.
    pump(100);
    EXPECT_EQ(stand.requests(mobile("/absenceStatistics/count")).size(), statsBefore);
}

} // namespace
