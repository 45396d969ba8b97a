// The cabinet's readers and bodies, and the filter sheet's editing cycle on the store alone.
#include "common/run_sync.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_profile/cabinet/models/org_structure_responses.h"
#include "zanth_profile/cabinet/repository/org_structure_repostitory.h"
#include "zanth_profile/cabinet/stores/boss_analyze_state_local.h"
#include "zanth_profile/cabinet/stores/subordinates_filters_state.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using namespace zanth;
using namespace zanth::profile;
using testing_support::runSync;

namespace {

// Boost throws on malformed text, so a mistyped literal fails its test. The readers take a
// pointer, which is why the tests keep each parsed value in a named local for the call.
boost::json::value parse(const char* text) {
    return boost::json::parse(text);
}

TEST(CabinetReaders, AnEmptySubordinatesReplyIsASuccessWithoutItems) {
    // With no keys at all, success reads as true, the list as empty and the three numbers as 0.
    const boost::json::value reply = parse("{}");
    const SubordinatesResponse r = SubordinatesResponse::fromJson(&reply);
    EXPECT_TRUE(r.success);
    EXPECT_TRUE(r.data.isEmpty());
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.page, 0);
    EXPECT_EQ(r.limit, 0);
}

TEST(CabinetReaders, FilterItemsTakeTheirDefaultsAndAnUnknownStatusFailsTheReply) {
    // The status has an id but no name: the name falls back to an empty string, and the two absent
    // lists read as empty ones.
    const boost::json::value ill = parse(R"({"success":true,"data":{"statuses":[{"id":"ILL"}]}})");
    const FiltersDataResponse r = FiltersDataResponse::fromJson(&ill);
    ASSERT_TRUE(r.data);
    ASSERT_EQ(r.data->statuses.size(), 1);
    EXPECT_EQ(r.data->statuses[0].name, QString());
    EXPECT_EQ(r.data->statuses[0].id, AbsenceStatus::ill);
    EXPECT_TRUE(r.data->positions.isEmpty());
    EXPECT_TRUE(r.data->departments.isEmpty());

    // A null id reads as the work status, a position without an id gets an empty one, and an empty
    // department object gives an empty name and id.
    const boost::json::value noIds =
        parse(R"({"data":{"statuses":[{"name":"x","id":null}],"positions":[{"name":"p"}],"departments":[{}]}})");
    const FiltersDataResponse bare = FiltersDataResponse::fromJson(&noIds);
    ASSERT_TRUE(bare.data);
    EXPECT_EQ(bare.data->statuses[0].id, AbsenceStatus::work);
    EXPECT_EQ(bare.data->positions[0], PositionFilter(QStringLiteral("p"), QString()));
    EXPECT_EQ(bare.data->departments[0], zanth::profile::DepartmentFilter(QString(), QString()));

    // A status id that is present but unknown is not defaulted as null is: it throws, and the
    // whole reply is lost with it.
    const boost::json::value foo = parse(R"({"data":{"statuses":[{"id":"FOO"}]}})");
    EXPECT_THROW(FiltersDataResponse::fromJson(&foo), json::ReadError);

    // A reply without data leaves the optional empty, which callers can tell from data whose lists
    // are empty.
    const boost::json::value none = parse(R"({"success":true})");
    EXPECT_FALSE(FiltersDataResponse::fromJson(&none).data);
    EXPECT_FALSE(AbsenceStatsResponse::fromJson(&none).data);
}

TEST(CabinetReaders, TheStatisticsMapHasElevenLabelsAndTheUnknownReasonOnlyAboveZero) {
    // Only two counts are set, yet the map holds eleven entries, so kinds at zero keep their place
    // in it.
    AbsenceStats stats;
    stats.vacationsCount = 4;
    stats.militaryCount = 1;
    const auto eleven = stats.asMap();
    ASSERT_EQ(eleven.size(), 11);
    EXPECT_EQ(eleven.first(), qMakePair(QStringLiteral("Отпуск"), 4.0));
    EXPECT_EQ(eleven.last(), qMakePair(QStringLiteral("Служба в РА"), 1.0));
    // A count above zero for the unknown reason appends a twelfth entry at the end and leaves the
    // eleven before it.
    stats.otherCount = 3;
    const auto twelve = stats.asMap();
    ASSERT_EQ(twelve.size(), 12);
    EXPECT_EQ(twelve.last(), qMakePair(QStringLiteral("Неизвестная причина"), 3.0));
    // Every label is some status's display text, so every kind takes its status's colour.
    for (const auto& [label, value] : twelve)
        EXPECT_TRUE(absenceStatusOfText(label)) << label.toStdString();

    // Changing one count from 1 to 2 must make the values unequal, so the comparison takes in this
    // field as well.
    AbsenceStats other = stats;
    other.militaryCount = 2;
    EXPECT_NE(stats, other);
    // A number is taken as it is, and a null count reads as 0 instead of failing the reply.
    const boost::json::value partial = parse(R"({"data":{"staffCount":1234,"illCount":null}})");
    const AbsenceStatsResponse r = AbsenceStatsResponse::fromJson(&partial);
    ASSERT_TRUE(r.data);
    EXPECT_EQ(r.data->staffCount, 1234);
    EXPECT_EQ(r.data->illCount, 0);
}

TEST(CabinetBodies, FiltersRangesAndPagesAreWrittenAsTheServiceReadsThem) {
    // Null filters still write all three keys with empty arrays, the same text as an empty choice.
    EXPECT_EQ(boost::json::serialize(filtersJson(nullptr)), R"({"statuses":[],"positions":[],"departments":[]})");

    // A status goes out with its display name and its service word, here VACATION, while a
    // position carries its id as a plain string.
    FiltersData filters(FiltersLists{{StatusFilter(QStringLiteral("Отпуск"), AbsenceStatus::vacation)},
                                     {PositionFilter(QStringLiteral("Кассир"), QStringLiteral("p1"))},
                                     {}});
    EXPECT_EQ(boost::json::serialize(filters.toJson()),
              R"({"statuses":[{"name":"Отпуск","id":"VACATION"}],"positions":[{"name":"Кассир","id":"p1"}],)"
              R"("departments":[]})");

    // The hours are chosen close to midnight on both sides: 23:30 and 00:01 must still give the
    // 5th and the 12th, with no shift of day.
    const QDateTime start(QDate(2024, 3, 5), QTime(23, 30));
    const QDateTime end(QDate(2024, 3, 12), QTime(0, 1));
    EXPECT_EQ(intervalDateToJson(start, end),
              (QueryParameters{{QStringLiteral("startDate"), QStringLiteral("2024-03-05")},
                               {QStringLiteral("endDate"), QStringLiteral("2024-03-12")}}));
    // Without dates no parameters are written, not even keys with empty values.
    EXPECT_TRUE(intervalDateToJson(std::nullopt, std::nullopt).isEmpty());

    // The expected text compares the key order too: Boost's objects serialize in the order of
    // insertion, so reordering the writes would break this check.
    PageInfo first;
    first.page = 0;
    first.size = 10;
    EXPECT_EQ(boost::json::serialize(OrgStructureRepostitory::absenceDataBody(nullptr, first)),
              R"({"subordinateFilters":{"statuses":[],"positions":[],"departments":[]},)"
              R"("pageInfo":{"page":0,"size":10}})");
}

// The editing cycle with a reload that only counts.
class FilterCycle : public ::testing::Test {
protected:
    // The loader only notes the refresh flag it was called with, so the length of the list is the
    // number of reloads. The co_return makes the lambda a coroutine although it awaits nothing.
    void SetUp() override {
        state.setLoadData([this](bool refresh) -> QCoro::Task<void> {
            reloads << refresh;
            co_return;
        });
    }
    // Stands in for the sheet being closed: applying runs to its end before the test goes on.
    void closeSheet() { runSync(state.applyFilters()); }
    // A toggle on the edited set: an item not in it is appended, and one already in it is taken
    // out.
    void tick(const AnyEmployeeFilter& item) { SubordinatesFiltersState::triggerFilter(item, state.selectedFilters()); }
    // The positions in the order they were ticked, since that order takes part in the comparison.
    QList<PositionFilter> edited() { return state.selectedFilters().positions().items(); }

    SubordinatesFiltersState state{nullptr};
    QList<bool> reloads;
    const PositionFilter a{QStringLiteral("Кассир"), QStringLiteral("a")};
    const PositionFilter b{QStringLiteral("Контролёр"), QStringLiteral("b")};
};

TEST_F(FilterCycle, TheFirstCloseAppliesTheEmptySetAndAnUntouchedSecondReloadsNothing) {
    // Opening the sheet before anything was applied gives an empty set to edit.
    state.onShowSelectFilters();
    EXPECT_TRUE(state.selectedFilters().isEmpty());
    closeSheet();
    EXPECT_EQ(reloads, QList<bool>{true});
    // The first close leaves an applied set even though it is empty. From then on a close has
    // something to compare with.
    ASSERT_TRUE(state.currentFilters());
    state.onShowSelectFilters();
    closeSheet();
    state.onShowSelectFilters();
    // Ticking the same item twice brings the set back to empty, which equals the applied one, so
    // the third close adds no reload and the count stays 1.
    tick(a);
    tick(a);
    closeSheet();
    EXPECT_EQ(reloads.size(), 1);
}

TEST_F(FilterCycle, OrderCountsAndAChipRemovedShowsUntickedNextTime) {
    state.onShowSelectFilters();
    tick(a);
    tick(b);
    closeSheet();
    ASSERT_EQ(reloads.size(), 1);
    state.onShowSelectFilters();
    // From a, b the first tick leaves b, and the second appends a, giving b, a. The members are
    // the same but the order differs, so closing counts as a change and makes reload number two.
    tick(a);
    tick(a);
    EXPECT_EQ(edited(), (QList<PositionFilter>{b, a}));
    closeSheet();
    EXPECT_EQ(reloads.size(), 2);
    // A chip is removed from the applied set itself; the sheet is rebuilt from it when it opens.
    SubordinatesFiltersState::triggerFilter(a, *state.currentFilters());
    state.onShowSelectFilters();
    EXPECT_EQ(edited(), QList<PositionFilter>{b});
    // A position and a department of one name and id are different values.
    tick(zanth::profile::DepartmentFilter(b.name, b.id));
    // Had the two kinds compared equal, the tick would have removed b. Instead the position stays
    // and one department joins it.
    EXPECT_EQ(state.selectedFilters().positions().rowCount(), 1);
    EXPECT_EQ(state.selectedFilters().departments().rowCount(), 1);
}

TEST_F(FilterCycle, ClearingEmptiesBothSetsAndReloadsEvenWithNothingApplied) {
    // Nothing has been applied yet, and clearing still calls the loader once with refresh set.
    runSync(state.clearCurrentFilters());
    EXPECT_EQ(reloads, QList<bool>{true});
    state.onShowSelectFilters();
    tick(a);
    closeSheet();
    runSync(state.clearCurrentFilters());
    EXPECT_TRUE(state.currentFilters()->isEmpty());
    EXPECT_TRUE(state.selectedFilters().isEmpty());
    // The three reloads are the first clearing, the close that applied a, and the second clearing.
    EXPECT_EQ(reloads.size(), 3);
}

TEST(AnalyticsStore, NothingLoadsBeforeAValidRangeAndTheChartKeepsItsCollapse) {
    BossAnalyzeStateLocal state(nullptr);
    runSync(state.initialize());
    // Initialization alone leaves the range invalid, so the refresh below must return without
    // starting a load.
    EXPECT_FALSE(state.isRangeValid());
    state.refresh();
    EXPECT_FALSE(state.listNetwork().isLoading());
    EXPECT_TRUE(state.isPieChartExpanded());
    // The toggle returns the new state: expanded before the call, it answers false. The next
    // refresh must not expand the chart again.
    EXPECT_FALSE(state.togglePieChart());
    state.refresh();
    EXPECT_FALSE(state.isPieChartExpanded());
    runSync(state.dispose());
}

} // namespace
