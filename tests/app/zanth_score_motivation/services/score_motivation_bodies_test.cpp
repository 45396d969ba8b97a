/*
 * Builds the request bodies for the score history and the product history and compares them with
 * the expected JSON. Where a whole body is compared as text, the order of its keys counts too,
 * because Boost.JSON writes an object in insertion order. The remaining tests look up single keys
 * or search for a fragment.
 */
#include "zanth_common/utils/clock.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

namespace zanth::score {
namespace {

// A fragment without outer braces, to be joined into a whole body. It fits page 0 only. Accruals
// with the same itemDate are ordered by the second sort key, id.
const std::string kPaging = R"("pageInfo":{"page":0,"size":10,"sort":[{"direction":"DESC","field":"itemDate"},)"
                            R"({"direction":"DESC","field":"id"}]})";

std::string body(bool fillSummary, const ScoreFilters& filters, std::optional<MotivationType> type, qint64 page = 0) {
    return boost::json::serialize(historyBody(fillSummary, filters, type, page));
}

// With no filters each list is still sent as an empty array, and the two dates as empty strings,
// not null.
TEST(ScoreHistoryBody, EveryKindIsPresentAndAnAbsentOneEmpty) {
    EXPECT_EQ(body(true, {}, MotivationType::retail),
              "{" + kPaging +
                  R"(,"fillSummary":true,"productGroups":[],"quarters":[],"years":[],"months":[],"from":"","to":"",)"
                  R"("positions":[],"motivationType":"RETAIL"})");
}

// No scheme is sent as null, but MotivationType::unknown as lower-case "unknown", though the
// summary entry reads it as "UNKNOWN". The spelling for reading can't be reused for this body.
TEST(ScoreHistoryBody, SchemesAreSpelledForTheHistory) {
    const struct {
        std::optional<MotivationType> type;
        const char* expected;
    } cases[] = {
        {std::nullopt, R"("motivationType":null)"},
        {MotivationType::unknown, R"("motivationType":"unknown")"},
        {MotivationType::scoreMsb, R"("motivationType":"SCORE_MSB")"},
    };
    for (const auto& c : cases)
        EXPECT_NE(body(false, {}, c.type).find(c.expected), std::string::npos) << c.expected;
}

// The filters come mixed and each lands in the list of its kind. Years go out as strings and
// months and quarters as numbers; a category keeps only its id, a position all four of its values.
TEST(ScoreHistoryBody, FiltersGoToTheirListsInOrder) {
    const ScoreFilters filters{ScoreMotivationFilter::byMonth(5),
                               ScoreMotivationFilter::byYear(0, QStringLiteral("2026")),
                               ScoreMotivationFilter::byCategory(11, QStringLiteral("Кредитные продукты")),
                               ScoreMotivationFilter::byQuarter(2),
                               ScoreMotivationFilter::byPositionType(4, QStringLiteral("Кассир"), QStringLiteral("77"),
                                                                     MotivationType::retail)};
    const boost::json::object o = historyBody(false, filters, MotivationType::retail, 2);
    EXPECT_EQ(boost::json::serialize(o.at("months")), "[5]");
    EXPECT_EQ(boost::json::serialize(o.at("years")), R"(["2026"])");
    EXPECT_EQ(boost::json::serialize(o.at("productGroups")), R"([{"id":11}])");
    EXPECT_EQ(boost::json::serialize(o.at("quarters")), "[2]");
    EXPECT_EQ(boost::json::serialize(o.at("positions")),
              R"([{"id":4,"positionName":"Кассир","extId":"77","motivationType":"RETAIL"}])");
    EXPECT_EQ(o.at("pageInfo").at("page").as_int64(), 2);
    EXPECT_FALSE(o.at("fillSummary").as_bool());
}

// The calendar day is kept and stamped as midnight UTC, without converting the time. A conversion
// could move the day: 23:30 on 4 May in a zone three hours behind UTC is already 5 May in UTC.
TEST(ScoreHistoryBody, ThePeriodIsTheFirstDateFilterAsMidnightUtcOfItsDays) {
    const QDateTime lateEvening(QDate(2026, 5, 4), QTime(23, 30));
    // The first filter has no end, so "to" stays empty: it is neither taken from the second filter
    // nor read out of the first one's label.
    const ScoreFilters filters{
        ScoreMotivationFilter::byDate(QStringLiteral("04.05.2026 - 10.05.2026"), {}, {}, lateEvening, std::nullopt),
        ScoreMotivationFilter::byDate(QStringLiteral("later"), {}, {}, QDateTime(QDate(2026, 6, 1), QTime(1, 0)),
                                      QDateTime(QDate(2026, 6, 2), QTime(1, 0)))};
    const boost::json::object o = historyBody(false, filters, std::nullopt, 0);
    EXPECT_EQ(o.at("from").as_string(), "2026-05-04T00:00:00.000Z");
    EXPECT_EQ(o.at("to").as_string(), "");
}

TEST(ScoreProductBody, PagingAndTheOneGroup) {
    EXPECT_EQ(boost::json::serialize(productHistoryBody(11, 0)), "{" + kPaging + R"(,"productGroups":[{"id":11}]})");
}

} // namespace
} // namespace zanth::score
