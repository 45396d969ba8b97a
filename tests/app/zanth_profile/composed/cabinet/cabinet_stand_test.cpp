// The manager's branch of the organisation service over the stand: ivan.petrov's reports, their
// filter values and the absence statistics around the stand's day, and the page stores' loads,
// superseded ones among them.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "cabinet_stand_support.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_profile/cabinet/repository/org_structure_repostitory.h"
#include "zanth_profile/cabinet/stores/boss_analyze_state_local.h"
#include "zanth_profile/cabinet/stores/subordinates_state_local.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json/parse.hpp>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;
using namespace cabinet_support;

namespace {

// Spells out the same prefix that mobile() adds, so the two must change together. It is used where
// the test checks that nothing was sent: a prefix that differed from the real one would name a
// path no request takes, and the check would pass without proving anything.
constexpr const char* kBase = "/lumo-user-auth/api/v1/mobile";

QString at(const char* path) {
    return mobile(path);
}

// Drops what settleFor() returns, so a wait that runs out after its 10 seconds fails nothing by
// itself. The expectations after each call have to check the state that was waited for.
void settle(const std::function<bool()>& done) {
    settleFor(done);
}

// Gives each test a fresh repository over the signed-in stand. Some tests call the repository
// directly through runSync(); others hand its raw pointer to a store that is a local of the test
// body, so the store is gone before TearDown() frees the repository.
class CabinetStand : public SignedInStand {
protected:
    // A fatal failure in the base SetUp() only returns from that function, so it has to be asked
    // about here before api() and userErrors() are used.
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        repository = std::make_unique<OrgStructureRepostitory>(api(), userErrors());
    }
    // The repository was built from the base's api() and userErrors(), so it goes before the base
    // is torn down.
    void TearDown() override {
        repository.reset();
        SignedInStand::TearDown();
    }

    // A range around the stand's day.
    QueryParameters aroundToday() {
        // Seven days either way from midnight today. The range moves with the clock, so it always
        // has today inside it.
        const QDate today = QDate::currentDate();
        return intervalDateToJson(QDateTime(today.addDays(-7), QTime(0, 0)), QDateTime(today.addDays(7), QTime(0, 0)));
    }
    // Saves the start and then the end, each as midnight of a day counted from today, with
    // negative numbers in the past. Nothing orders the two: (5, -5) gives a start ten days after
    // the end, which the inverted range test relies on.
    void pickRange(BossAnalyzeStateLocal& state, int fromDays, int toDays) {
        const QDate today = QDate::currentDate();
        state.range().fromState()->saveDate(QDateTime(today.addDays(fromDays), QTime(0, 0)));
        state.range().toState()->saveDate(QDateTime(today.addDays(toDays), QTime(0, 0)));
    }

    std::unique_ptr<OrgStructureRepostitory> repository;
};

// No filters at all must still send three empty lists, and a chosen status must come back as a
// narrower team.
TEST_F(CabinetStand, TheManagersTeamNarrowsByTheBodysValues) {
    const auto all = runSync(repository->fetchSubordinates(nullptr));
    ASSERT_TRUE(all.isSuccess()) << all.errorMessage().toStdString();
    ASSERT_EQ(all.items->size(), 30);
    const auto withStatus = std::count_if(all.items->begin(), all.items->end(),
                                          [](const ZanthUser& u) { return u.absenceStatus.has_value(); });
    EXPECT_GT(withStatus, 5);
    auto requests = stand.requests(at("/subordinates"));
    ASSERT_EQ(requests.size(), 1u);
    // The body is compared as text, so the order of the keys and the lack of spaces count as well
    // as the values.
    EXPECT_EQ(requests[0].body, QByteArray(R"({"statuses":[],"positions":[],"departments":[]})"));

    const auto offered = runSync(repository->fetchSubordinatesFilters());
    ASSERT_TRUE(offered.isSuccess() && offered.data);
    ASSERT_FALSE(offered.data->statuses.isEmpty());
    ASSERT_FALSE(offered.data->departments.isEmpty());
    // Only the list of statuses is filled; the other two stay empty and so do not narrow the team.
    FiltersData ill(FiltersLists{{StatusFilter(QStringLiteral("Больничный"), AbsenceStatus::ill)}, {}, {}});
    const auto sick = runSync(repository->fetchSubordinates(&ill));
    ASSERT_TRUE(sick.isSuccess());
    // Without this an empty reply would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(sick.items->isEmpty());
    for (const ZanthUser& user : *sick.items)
        EXPECT_EQ(user.absenceStatus, AbsenceStatus::ill);
}

// The numbers hang together: 30 on the staff less 5 working leaves 25 absent, and 25 in tens makes
// pages of 10, 10 and 5.
TEST_F(CabinetStand, TwentyFiveAreAbsentAroundTodayInPagesOfTen) {
    const auto stats = runSync(repository->fetchAbsenceStats(aroundToday(), nullptr));
    ASSERT_TRUE(stats.isSuccess() && stats.data) << stats.errorMessage().toStdString();
    EXPECT_EQ(stats.data->staffCount, 30);
    EXPECT_EQ(stats.data->workingCount, 5);
    // Adds up each labelled share except the one for those at work, so the shares have to agree
    // with the staff and working counts above.
    std::int64_t absent = 0;
    for (const auto& [label, value] : stats.data->asMap())
        absent += label == QStringLiteral("На работе") ? 0 : std::int64_t(value);
    EXPECT_EQ(absent, 25);
    // Pages count from zero, so page 2 is the third one: it skips 20 rows and holds the last 5,
    // while the total stays 25.
    PageInfo page;
    page.page = 2;
    page.size = 10;
    const auto last = runSync(repository->fetchAbsenceData(aroundToday(), nullptr, page));
    ASSERT_TRUE(last.isSuccess());
    EXPECT_EQ(last.total, 25);
    EXPECT_EQ(last.items->size(), 5);
    // The range travels in the query even though the list is a POST; the page goes in the body.
    const auto request = stand.requests(at("/absenceStatistics/list")).at(0);
    EXPECT_TRUE(request.query.startsWith(QStringLiteral("startDate=")));
    EXPECT_TRUE(request.query.contains(QStringLiteral("&endDate=")));
    const auto filters = runSync(repository->fetchAbsenceFilters(aroundToday()));
    ASSERT_TRUE(filters.isSuccess() && filters.data);
    EXPECT_GE(filters.data->statuses.size(), 6);
}

// Covers two ways to fail: a successful reply whose content can't be read, and a refusal by
// status. One unknown status id fails the whole load of filters; it is not skipped.
TEST_F(CabinetStand, AnUnknownStatusAndARefusalComeBackAsFailureTexts) {
    stand.script({.method = QStringLiteral("GET"), .path = at("/subordinates/filters"),
                  .json = R"({"success":true,"data":{"statuses":[{"id":"FOO","name":"?"}]}})"});
    const auto foo = runSync(repository->fetchSubordinatesFilters());
    ASSERT_FALSE(foo.isSuccess());
    // The reader's reason (the unknown status) goes to the log; the user reads the call's text.
    EXPECT_EQ(foo.errorMessage(), QStringLiteral("Не удалось загрузить фильтры подчиненных сотрудников"));

    stand.script({.method = QStringLiteral("POST"), .path = at("/subordinates"), .status = 500,
                  .json = R"({"success":false,"errors":[]})"});
    const auto refused = runSync(repository->fetchSubordinates(nullptr));
    EXPECT_FALSE(refused.isSuccess());
    // Only the beginning is compared, which leaves room for details after the call's own text.
    EXPECT_TRUE(refused.errorMessage().startsWith(QStringLiteral("Не удалось загрузить подчиненных сотрудников")));
}

TEST_F(CabinetStand, ALaterTeamReloadWinsOverAnEarlierSlowOne) {
    SubordinatesStateLocal state(repository.get());
    runSync(state.initialize());
    ASSERT_EQ(state.subordinates().rowCount(), 30);
    // The first reload answers late with the whole team; the filtered one started after it wins.
    stand.script({.method = QStringLiteral("POST"), .path = at("/subordinates"),
                  .json = R"({"success":true,"data":[{"userPrincipalName":"late@go.lumo.test","firstName":"Поздний"}]})",
                  .delayMs = 600});
    // A QCoro task starts when it is called, so this reload is under way before the filters are
    // touched. The task is kept to be awaited later.
    auto slow = state.loadSubordinates();
    state.onShowSelectFilters();
    SubordinatesFiltersState::triggerFilter(StatusFilter(QStringLiteral("Больничный"), AbsenceStatus::ill),
                                            state.selectedFilters());
    runSync(state.applyFilters());
    // Awaited only after the filtered reload, so the late reply has landed by the time the rows
    // are checked. Without this wait the test could end before the old reply had a chance to
    // overwrite anything.
    runSync(std::move(slow));
    ASSERT_GT(state.subordinates().rowCount(), 0);
    for (const ZanthUser& user : state.subordinates().items())
        EXPECT_EQ(user.absenceStatus, AbsenceStatus::ill);
    // The superseded reload must not leave the loading mark up once both have ended.
    EXPECT_FALSE(state.listNetwork().isLoading());
    runSync(state.dispose());
}

TEST_F(CabinetStand, AnalyticsPagesThroughTheAbsentOnesAndDropsAPageThatLandsAfterARefresh) {
    BossAnalyzeStateLocal state(repository.get());
    runSync(state.initialize());
    pickRange(state, -7, 7);
    // The list and the statistics come from separate requests, so the wait covers both before
    // either is read.
    settle([&] { return state.subordinates().rowCount() == 10 && !state.statsNetwork().isLoading(); });
    EXPECT_EQ(state.totalSubordinates(), 25);
    EXPECT_EQ(state.stats().staffCount, 30);
    EXPECT_TRUE(state.isCanLoadMore());
    // Each call appends the next page to the rows already there: 10, then 20, then 25, where the
    // rows meet the total and the paging ends.
    runSync(state.loadSubordinates());
    EXPECT_EQ(state.subordinates().rowCount(), 20);
    runSync(state.loadSubordinates());
    EXPECT_EQ(state.subordinates().rowCount(), 25);
    EXPECT_FALSE(state.isCanLoadMore());
    // Takes the page numbers out of the bodies sent, to show that no page was asked twice or
    // skipped.
    std::vector<int> pages;
    for (const auto& request : stand.requests(at("/absenceStatistics/list")))
        pages.push_back(int(boost::json::parse(request.body.toStdString()).at("pageInfo").at("page").as_int64()));
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));

    // A next page still on its way when the range is picked again must not mix into the new list.
    stand.script({.method = QStringLiteral("POST"), .path = at("/absenceStatistics/list"),
                  .json = R"({"success":true,"total":99,"data":[{"userPrincipalName":"stale@go.lumo.test"}]})",
                  .delayMs = 800});
    // Three list requests have gone out so far, so this is the fourth. The test counts on it being
    // sent although isCanLoadMore() is already false.
    auto stale = state.loadSubordinates();
    // The stand answers the next list request with the stale page: that must be this one, on the
    // wire before the new range's (on a loaded machine the new range's could get there first).
    settle([&] { return stand.requests(at("/absenceStatistics/list")).size() == 4; });
    pickRange(state, -6, 7);
    // The rows stood at 25, so a count of 10 can only mean that the new range's first page has
    // replaced them.
    settle([&] { return state.subordinates().rowCount() == 10 && !state.listNetwork().isLoading(); });
    // Waits out the delayed reply, so the checks below see the list after the stale page has
    // arrived. Had it been taken, there would be an eleventh row or a total of 99.
    runSync(std::move(stale));
    EXPECT_EQ(state.subordinates().rowCount(), 10);
    EXPECT_EQ(state.totalSubordinates(), 25);
    for (const ZanthUser& user : state.subordinates().items())
        EXPECT_NE(user.upn, QStringLiteral("stale@go.lumo.test"));
    runSync(state.dispose());
}

// An inverted range is stopped with an error before any statistics are asked; the second half
// gives the store totals that disagree with the rows.
TEST_F(CabinetStand, AnInvertedRangeSendsNothingAndTotalsBelowTheRowsEndThePaging) {
    BossAnalyzeStateLocal state(repository.get());
    runSync(state.initialize());
    pickRange(state, 5, -5);
    EXPECT_EQ(state.range().error(), IntervalDatePickerStateLocal::kError);
    // One turn of the event loop lets a request that was merely queued go out, so the check below
    // would catch it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(stand.requests(QString::fromLatin1(kBase) + QStringLiteral("/absenceStatistics")).empty());

    // Three rows against a total of 2: the rows are past the total, so no further page is
    // expected. Replies are used in the order they are scripted, so this one serves the first list
    // request.
    stand.script({.method = QStringLiteral("POST"), .path = at("/absenceStatistics/list"),
                  .json = R"({"success":true,"total":2,"data":[{"userPrincipalName":"a@x"},{"userPrincipalName":"b@x"},)"
                          R"({"userPrincipalName":"c@x"}]})"});
    // With times at 0 the reply is given again and again. It claims 50 while the rows stay at 3,
    // so comparing rows with the total alone would go on offering pages without end.
    stand.script({.method = QStringLiteral("POST"), .path = at("/absenceStatistics/list"),
                  .json = R"({"success":true,"total":50,"data":[]})", .times = 0});
    pickRange(state, -3, 3);
    settle([&] { return state.subordinates().rowCount() == 3 && !state.listNetwork().isLoading(); });
    EXPECT_FALSE(state.isCanLoadMore());
    // A total above what the pages hold: an empty page ends the paging.
    runSync(state.loadSubordinates());
    EXPECT_FALSE(state.isCanLoadMore());
    runSync(state.dispose());
}

} // namespace
