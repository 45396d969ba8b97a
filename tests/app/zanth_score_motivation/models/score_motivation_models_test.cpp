/*
 * Feeds small JSON documents to the score models and checks what comes out: defaults for missing
 * keys, ReadError for wrong types, the order of keys and years, and how filters are named and
 * compared. The summary entry's tests run on a fixture that pins the application clock, because a
 * missing upload time is filled from it. That clock is shared state, so the fixture resets it
 * after each test.
 */
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_score_motivation/models/score_motivation_filter.h"
#include "zanth_score_motivation/models/score_motivation_models.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

namespace zanth::score {
namespace {

// The parsed value is a temporary, so the object is returned by value and outlives it. Malformed
// text, or text whose top level isn't an object, throws here before a model sees it.
boost::json::object object(const char* text) {
    return boost::json::parse(text).as_object();
}

class PinnedClock : public ::testing::Test {
protected:
    // Captures the time by value, since the function stays installed after pin returns. Another
    // call replaces it, which lets one test step through several times.
    void pin(QTime time) {
        clock::setNow([time] { return QDateTime(QDate(2026, 5, 14), time); });
    }
    // GoogleTest runs this even after a failed ASSERT, so no later test inherits the pinned time.
    void TearDown() override { clock::setNow({}); }
};

using SummaryEntry = PinnedClock;

TEST_F(SummaryEntry, MissingKeysTakeTheirDefaults) {
    pin(QTime(10, 0));
    const MotivationScoreModel m = MotivationScoreModel::fromJson(object("{}"));
    // January although the clock stands in May: the default is fixed, not the current month.
    EXPECT_EQ(m.month, 1);
    EXPECT_EQ(m.positionType, QStringLiteral("специалист"));
    EXPECT_EQ(m.personnelNumber, QStringLiteral("000000"));
    EXPECT_EQ(m.positionExtId, QStringLiteral("000000"));
    EXPECT_FALSE(m.motivationType.has_value());
}

// Seconds don't count towards the rounding: 10:41:30 goes up to 10:45, while 10:45:10 is already
// on a multiple of five and only loses its seconds. 10:57 carries into the next hour.
TEST_F(SummaryEntry, AMissingOrUnreadableUploadIsNowRoundedUpToFiveMinutes) {
    const struct {
        QTime now;
        QTime expected;
        const char* json;
    } cases[] = {
        {QTime(10, 41, 30), QTime(10, 45, 0), "{}"},
        {QTime(10, 45, 10), QTime(10, 45, 0), "{}"},
        {QTime(10, 57, 0), QTime(11, 0, 0), "{\"lastUpload\": \"not a date\"}"},
    };
    for (const auto& c : cases) {
        pin(c.now);
        const MotivationScoreModel m = MotivationScoreModel::fromJson(object(c.json));
        EXPECT_EQ(m.lastUpload, QDateTime(QDate(2026, 5, 14), c.expected)) << c.now.toString().toStdString();
    }
}

TEST_F(SummaryEntry, SchemesReadStrictly) {
    pin(QTime(10, 0));
    EXPECT_EQ(MotivationScoreModel::fromJson(object(R"({"motivationType": "UNKNOWN"})")).motivationType,
              MotivationType::unknown);
    EXPECT_EQ(MotivationScoreModel::fromJson(object(R"({"motivationType": "SCORE_MSB"})")).motivationType,
              MotivationType::scoreMsb);
    // A scheme outside the known spellings is an error and doesn't fall back to
    // MotivationType::unknown. Nor is a quoted "12" converted to a number.
    EXPECT_THROW(MotivationScoreModel::fromJson(object(R"({"motivationType": "OTHER"})")), json::ReadError);
    EXPECT_THROW(MotivationScoreModel::fromJson(object(R"({"score": "12"})")), json::ReadError);
    EXPECT_THROW(MotivationScoreModel::fromJson(object(R"({"resultNormKpr": 1})")), json::ReadError);
}

TEST(ScoreAccrual, DocumentNumbersReadAsTheScreensShowThem) {
    const char* product = R"("product": {"id": 7, "name": "Вклад", "productGroup": {"id": 2, "name": "Депозиты"}})";
    const ProductDetail nullText =
        ProductDetail::fromJson(object((std::string("{") + product + R"(, "documentNumber": "NULL"})").c_str()));
    EXPECT_EQ(nullText.documentNumber, QStringLiteral("Нет значения"));
    const ProductDetail none = ProductDetail::fromJson(object((std::string("{") + product + "}").c_str()));
    // A missing key and the text "NULL" give different words, so the two cases stay apart on the
    // screen.
    EXPECT_EQ(none.documentNumber, QStringLiteral("отсутствует"));
    EXPECT_EQ(none.positionType, QStringLiteral("отсутствует"));
    EXPECT_FALSE(none.itemDate.has_value());
    EXPECT_THROW(ProductDetail::fromJson(object(R"({"score": 5})")), json::ReadError);
    // Written back in its key order.
    EXPECT_EQ(boost::json::serialize(none.toJson()),
              R"({"product":{"id":7,"name":"Вклад","productGroup":{"id":2,"name":"Депозиты"},"productDetailName":null},)"
              R"("documentNumber":"отсутствует","score":0,"itemDate":null,"inn":null,"opp":null,"positionType":"отсутствует"})");
}

// Two kinds of nothing: no "data" key leaves the optional unset, while data without "details"
// gives a page with an empty list.
TEST(ScoreHistoryReply, WithoutDataNoPageAndWithoutDetailsAnEmptyOne) {
    const boost::json::value noData = boost::json::parse(R"({"success": true})");
    EXPECT_FALSE(ScoreMotivationHistoryResponse::fromJson(&noData).data.has_value());
    const boost::json::value empty = boost::json::parse(R"({"data": {"score": 3}, "total": 0, "totalPages": 0})");
    const auto read = ScoreMotivationHistoryResponse::fromJson(&empty);
    ASSERT_TRUE(read.data.has_value());
    EXPECT_TRUE(read.data->details.isEmpty());
    const boost::json::value array = boost::json::parse("[1, 2]");
    EXPECT_THROW(ScoreMotivationHistoryResponse::fromJson(&array), json::ReadError);
}

TEST(ScoreFilterOffer, PossibleDatesKeepTheDocumentsOrderAndAreWrittenEmpty) {
    const ScoreMotivationFilters filters = ScoreMotivationFilters::fromJson(object(R"({
        "from": "2023-10-01T00:00:00", "to": "2024-01-31T23:59:00", "productGroups": [{"id": 1, "name": "Кредиты"}],
        "possibleDates": {"2024": {"1": [1]}, "2023": {"4": [10, 11, 12]}}})"));
    ASSERT_EQ(filters.possibleDates.years.size(), 2);
    // 2024 stands first in the document and stays first; sorting the years would swap the two.
    EXPECT_EQ(filters.possibleDates.years[0].year, QStringLiteral("2024"));
    EXPECT_EQ(filters.possibleDates.years[1].year, QStringLiteral("2023"));
    ASSERT_EQ(filters.possibleDates.years[1].quarters.size(), 1);
    EXPECT_EQ(filters.possibleDates.years[1].quarters[0].quarter, 4);
    EXPECT_EQ(filters.possibleDates.years[1].quarters[0].months.size(), 3);
    // Reading and writing aren't symmetric here: two years were read, yet an empty object is
    // written.
    EXPECT_EQ(boost::json::serialize(filters.toJson().at("possibleDates")), "{}");
    EXPECT_THROW(ScoreMotivationFilters::fromJson(object(R"({"from": "2023-10-01T00:00:00", "to": "2024-01-31T00:00:00",
        "productGroups": [], "possibleDates": {"2024": {"first": [1]}}})")),
                 json::ReadError);
}

TEST(ScoreFilters, NamesAndEqualityFollowTheirKind) {
    EXPECT_EQ(ScoreMotivationFilter::byQuarter(3).publicName, QStringLiteral("3 квартал"));
    const QString march = ScoreMotivationFilter::byMonth(3).publicName;
    EXPECT_TRUE(march.startsWith(QStringLiteral("Март"))) << march.toStdString();
    // The same number 3 under another kind is another filter.
    EXPECT_FALSE(ScoreMotivationFilter::byMonth(3) == ScoreMotivationFilter::byQuarter(3));
    EXPECT_TRUE(ScoreMotivationFilter::byYear(0, QStringLiteral("2026")) == ScoreMotivationFilter::byYear(0, QStringLiteral("2026")));
    EXPECT_FALSE(ScoreMotivationFilter::byYear(0, QStringLiteral("2026")) == ScoreMotivationFilter::byCategory(0, QStringLiteral("2026")));
    // Equal filters must hash alike, or a QSet or QHash would fail to find them.
    EXPECT_EQ(qHash(ScoreMotivationFilter::byYear(1, QStringLiteral("2025"))),
              qHash(ScoreMotivationFilter::byYear(1, QStringLiteral("2025"))));
}

} // namespace
} // namespace zanth::score
